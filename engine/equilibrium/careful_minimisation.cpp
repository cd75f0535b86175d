#include "engine/equilibrium/careful_minimisation.hpp"

#include "engine/equilibrium/condensation_limit.hpp"
#include "engine/equilibrium/failure_codes.hpp"
#include "engine/equilibrium/iteration_steps.hpp"
#include "engine/equilibrium/phase_changes.hpp"
#include "engine/equilibrium/potential_newton.hpp"
#include "engine/equilibrium/variable_phase_steps.hpp"
#include "engine/models/mixed_compounds.hpp"
#include "engine/models/solution_models.hpp"
#include "engine/numerics/linear_solver.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace orvex {

namespace {

// A gas amount that changes by less than this fraction of itself in a cycle
// has converged: the Newton step is then far below the accuracy any result
// file shows.
constexpr double kSettled = 1e-10;
// A cycle that no longer lowers the change of the amounts has reached the
// rounding floor when that change is below this.
constexpr double kRoundingFloor = 1e-6;
// Amounts above 1e-8 of the system that change by less than this have
// settled even where traces far below still wander: traces that are the
// excess of one element over a compound holding the rest of it, where that
// excess is at the level of rounding (a gas of Mb3Xd3 with exactly as much
// Mb as Xd).
constexpr double kCountedSettled = 1e-8;
// Driving forces (in RT) above this are taken as zero: rounding in the
// potentials of a converged assemblage is orders of magnitude smaller.
constexpr double kDrivingForceFloor = -1e-9;
// A held-back candidate whose driving force is still below this at the end
// means the careful path has not found the equilibrium.
constexpr double kDrivingForceLimit = -1e-6;
// Exchanges that may raise the energy, when every single exchange from an
// assemblage does: the search then goes on from the lowest of them.
constexpr int kUphillMoves = 3;

enum class Outcome { Converged, Singular, NoConvergence, NoGas, TooManyUnknowns, ModelFailure };

bool mixedCompoundInSystem(const Engine& e) {
  for (int m = 1; m <= e.sys.NKV; ++m)
    if (e.sol.MODKV(m) == 7 || e.sol.MODKV(m) == 8) return true;
  return false;
}

// The gas alone, every species at its starting amount from the data file.
void startFromTheGasAlone(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  v.NKRA = 0;
  v.NKVA = 0;
  v.NGA = s.NG;
  for (int i = 1; i <= s.NG; ++i) v.YGS(i) = v.YGSN(i) = s.YGS0(v.IGS(i));
  for (int i = 1; i <= s.NKR; ++i) v.YKR(i) = v.YKRN(i) = 0.0;
  v.ITAUSCH = 0;
  v.NIT = 0;
  v.LNPF = pressureFactorLog(e);
}

// The gas at the starting amounts of the data file, the condensed phases
// as they are.
void restartTheGas(Engine& e) {
  SolverState& v = e.sol;
  v.NGA = e.sys.NG;
  for (int i = 1; i <= e.sys.NG; ++i) v.YGS(i) = v.YGSN(i) = e.sys.YGS0(v.IGS(i));
}

double relativeChange(double now, double before) {
  const double scale = std::max(std::fabs(now), std::fabs(before));
  return scale > 0 ? std::fabs(now - before) / scale : 0.0;
}

// The largest relative change of an amount in the last cycle, over the
// amounts above `floor` (mol).
double largestChange(const Engine& e, double floor = -HUGE_VAL) {
  const SolverState& v = e.sol;
  double c = 0;
  auto consider = [&](double now, double before) {
    if (now > floor) c = std::max(c, relativeChange(now, before));
  };
  for (int i = 1; i <= v.NGA; ++i) consider(v.YGSN(i), v.YGS(i));
  for (int i = 1; i <= v.NKRA; ++i) consider(v.YKRN(i), v.YKR(i));
  for (int m = 1; m <= v.NKVA; ++m)
    for (int k = 1; k <= e.sys.NEC; ++k) consider(v.YKVN(k, m), v.YKV(k, m));
  return c;
}

// The natural size of every row and unknown of the linear system: each
// element balance relative to the element's amount, the gas total in units
// of the current gas amount, each phase in units of the largest amount the
// job's elements allow. Scaled so, a trace element or a trace of gas beside
// a condensed phase keeps its weight in the elimination.
void naturalScales(const Engine& e, std::array<double, MaxUnknowns>& rows, std::array<double, MaxUnknowns>& units) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  std::size_t j = 0;
  for (int k = 1; k <= s.NE; ++k, ++j) {
    const double size = std::max(e.run.BKOMP(k), v.BGS(k));
    rows[j] = size > 0 ? 1.0 / size : 1.0;
    units[j] = 1.0;
  }
  rows[j] = e.run.PMODUS ? 1.0 : 1.0 / v.NGSUM;
  units[j++] = v.NGSUM;
  for (int m = 1; m <= v.NKVA; ++m, ++j) {
    rows[j] = 1.0;
    units[j] = v.YKVT(m) > 0 ? v.YKVT(m) : 1.0;
  }
  for (int i = 1; i <= v.NKRA; ++i, ++j) {
    double most = HUGE_VAL;
    for (int k = 1; k <= s.NEC; ++k)
      if (v.AKR(i, k) > 0) most = std::min(most, e.run.BKOMP(k) / v.AKR(i, k));
    rows[j] = 1.0;
    units[j] = most > 0 && most < HUGE_VAL ? most : 1.0;
  }
}

// Identification keys of the phases: variable phases 1..NKV, pure phases
// NKV + 1..NKV + NKR.
constexpr int kKeys = MaxNKR + MaxNKV + 1;

int keyOf(const Engine& e, bool variable, int pos) { return variable ? e.sol.IKV(pos) : e.sys.NKV + e.sol.IKR(pos); }

// How often a condensed phase may limit a step and keep 1 % of its amount
// before it leaves.
constexpr int kShrinksBeforeLeaving = 6;

// Shortens a step that would make an amount negative. A condensed phase
// that limits the step keeps 1 % of its amount the first few times, as a
// gas species always does: its equilibrium amount may be a trace (a little
// Cu2O beside CuO, holding the oxygen of the gas) that the Newton step
// overshoots, and a phase that left would leave an assemblage without a
// solution. A phase that limits the step again and again runs out and
// leaves as in the long-standing damping step. The empty sites of a defect
// phase (models 3 and 4) keep 1 % as a gas species does: near its upper
// limit the step may fill them all, where the potential of the non-metal
// has no value, although the equilibrium lies just below the limit.
void shortenStep(Engine& e, std::array<int, kKeys>& limited) {
  SolverState& v = e.sol;
  double lambda = 1.0;
  int key = 0;  // the limiting phase, 0 for a gas species or none
  auto limit = [&](double now, double next, int k) {
    const double l = now / (now - next);
    if (l <= lambda) lambda = l, key = k;
  };
  for (int i = 1; i <= v.NGA; ++i)
    if (v.YGSN(i) < 0) limit(v.YGS(i), v.YGSN(i), 0);
  for (int m = 1; m <= v.NKVA; ++m)
    for (int j = 1; j <= MaxNEC && v.IKOKV(j, m) >= 1; ++j) {
      const int k = v.IKOKV(j, m);
      if (v.YKVN(k, m) <= 0) limit(v.YKV(k, m), v.YKVN(k, m), keyOf(e, true, m));
    }
  for (int i = 1; i <= v.NKRA; ++i)
    if (v.YKRN(i) < 0) limit(v.YKR(i), v.YKRN(i), keyOf(e, false, i));
  for (int m = 1; m <= v.NKVA; ++m)
    for (int b = 1; b <= defectBranches(v, m); ++b) {
      const double now = emptySites(v, m, b, false);
      if (now > 0 && !(emptySites(v, m, b, true) > 0)) limit(now, emptySites(v, m, b, true), 0);
    }
  if (key != 0 && ++limited[static_cast<std::size_t>(key)] > kShrinksBeforeLeaving) {
    dampingStep(e);  // the phase leaves; ITAUSCH records it
    return;
  }
  const double f = 0.99 * lambda;
  for (int i = 1; i <= v.NGA; ++i) v.YGSN(i) = v.YGS(i) + f * (v.YGSN(i) - v.YGS(i));
  for (int m = 1; m <= v.NKVA; ++m)
    for (int j = 1; j <= MaxNEC && v.IKOKV(j, m) >= 1; ++j) {
      const int k = v.IKOKV(j, m);
      v.YKVN(k, m) = v.YKV(k, m) + f * (v.YKVN(k, m) - v.YKV(k, m));
    }
  for (int i = 1; i <= v.NKRA; ++i) v.YKRN(i) = v.YKR(i) + f * (v.YKRN(i) - v.YKR(i));
}

// Gas species eliminated on the way (an overshooting Newton step took them
// below 1e-40 mol) whose amount at the converged potentials counts: they
// come back at that amount, and the cycles go on. True when any came back.
bool reviveEliminatedGas(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  if (v.NGA >= s.NG) return false;
  double total = 0;
  for (int i = 1; i <= v.NGA; ++i) total += v.YGSN(i);
  if (!(total > 0)) return false;
  const double lnTotal = e.run.PMODUS ? std::log(total) : 0.0;
  bool any = false;
  for (int i = v.NGA + 1; i <= s.NG; ++i) {
    double x = lnTotal - v.LNPF - v.G0GS(i);
    for (int k = 1; k <= s.NE; ++k) x += v.AGS(i, k) * v.POTK(k);
    const double y = std::exp(std::min(x, 700.0));
    if (y > 1e-30 * total) {
      v.YGS(i) = v.YGSN(i) = y;
      any = true;
    }
  }
  if (any) v.NGA = s.NG;
  return any;
}

struct Converge {
  Outcome outcome = Outcome::NoConvergence;
  int code = 0;  // model failure code
};

// Converging an assemblage: Newton cycles for the present assemblage until the amounts have
// settled. A phase that runs out leaves on the way.
Converge convergeAssemblage(Engine& e, int& cycles) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  v.FSYS = 0;
  v.NGA = s.NG;  // gas species eliminated before come back
  // The careful path has the job's budget of iteration cycles (ITMAX) for
  // all its cycles together.
  double bestChange = HUGE_VAL;
  int sinceBest = 0;
  std::array<double, MaxUnknowns> last{};  // the last cycle's solution
  int lastN = 0;
  int revivals = 0;
  bool countedSettled = false;
  std::array<int, kKeys> limited{};
  // One assemblage that has not settled after a tenth of the budget (at
  // least 100 cycles) will not: the rest is left for the other trials.
  const int own = std::max(100, s.ITMAX / 10);
  for (int c = 1; cycles < s.ITMAX && c <= own; ++c) {
    ++cycles;
    if (v.ITAUSCH != 0) v.NGA = s.NG, lastN = 0;
    v.ITAUSCH = 0;
    gasTotals(e);
    gasPotentials(e);
    if (v.NKVA > 0)
      if (const int rc = variablePhasePotentials(e)) return {Outcome::ModelFailure, rc};
    const int N = s.NE + v.NKRA + v.NKVA + 1;
    if (N > MaxUnknowns) return {Outcome::TooManyUnknowns};
    buildSystem(e, N);
    // A trial whose amounts ran out of range (an overshooting step of an
    // assemblage that cannot stand) fails as a trial; the search goes on.
    if (!numbersAreUsable(v, N)) return {Outcome::Singular};
    std::array<double, MaxUnknowns> rows{}, units{};
    naturalScales(e, rows, units);
    if (solveScaled(v.CMAT.column(1), MaxUnknowns, N, rows.data(), units.data(), v.XVEKT.data()) != 0) {
      // Singular to rounding: where the last cycle solved the same system,
      // the potentials its data leave undetermined keep their values (a gas
      // of nearly one species fixes only a sum of its elements' potentials
      // beyond the last digit of the job's amounts).
      if (lastN != N) return {Outcome::Singular};
      if (solveScaledNear(v.CMAT.column(1), MaxUnknowns, N, rows.data(), units.data(), last.data(), v.XVEKT.data()) !=
          0)
        return {Outcome::Singular};
    }
    for (int j = 0; j < N; ++j) last[static_cast<std::size_t>(j)] = v.XVEKT(j + 1);
    lastN = N;
    for (int k = 1; k <= s.NE; ++k) v.POTK(k) = v.XVEKT(k);
    newAmounts(e);
    double F = 0;
    for (int k = 1; k <= s.NE; ++k) F += e.run.BKOMP(k) * v.POTK(k);
    v.EPS = F - v.FSYS;
    v.FSYS = F;
    if (!stepIsAdmissible(e) || !emptySitesRemain(v)) {
      shortenStep(e, limited);
    } else {
      // Settled; or at the floor that rounding leaves: a gas of nearly one
      // species (Cu3Cl3 with a trace of chlorine) determines the difference
      // of two element potentials only through the trace, and the cycle
      // then alternates at the level of rounding.
      const double change = largestChange(e);
      if (change < 0.5 * bestChange) {
        bestChange = change;
        sinceBest = 0;
      } else {
        ++sinceBest;
      }
      countedSettled = largestChange(e, 1e-8 * amountOfTheSystem(e)) <= kCountedSettled;
      if (change <= kSettled || (sinceBest >= 8 && change <= kRoundingFloor)) {
        if (revivals >= 3 || !reviveEliminatedGas(e)) return {Outcome::Converged};
        ++revivals;
        bestChange = HUGE_VAL;
        sinceBest = 0;
        lastN = 0;
      }
    }
    SORTGS(e);
    if (v.NGA == 0) return {Outcome::NoGas};
    acceptNewAmounts(e);
  }
  // At the end of the assemblage's budget, amounts above 1e-8 of the system
  // that no longer change are its equilibrium, while traces far below may
  // wander for ever (see kCountedSettled).
  return {countedSettled ? Outcome::Converged : Outcome::NoConvergence};
}

// The quantity the minimisation lowers, in RT units: G at constant
// pressure, G - pV (the Helmholtz energy) at a fixed volume. At converged
// potentials it is sum_k b_k pi_k, less the gas amount at a fixed volume.
double energy(const Engine& e) {
  const SolverState& v = e.sol;
  double f = v.FSYS;
  if (!e.run.PMODUS)
    for (int i = 1; i <= v.NGA; ++i) f -= v.YGSN(i);
  return f;
}

// A candidate of the addition: a variable phase (position <= NKV) or a pure
// phase (NKV + position), with its identification key and driving force.
struct Candidate {
  bool variable = false;
  int key = 0;  // identification number, pure phases after NKV
  double D = 0;
};

int positionOf(const Engine& e, const Candidate& c) {
  const SolverState& v = e.sol;
  if (c.variable) {
    for (int m = 1; m <= e.sys.NKV; ++m)
      if (v.IKV(m) == c.key) return m;
  } else {
    for (int i = 1; i <= e.sys.NKR; ++i)
      if (v.IKR(i) == c.key - e.sys.NKV) return i;
  }
  return 0;
}

// Why a candidate is held back from the addition for now.
enum class Held : std::uint8_t {
  No,
  // Its entry converged to no better assemblage: its negative driving force
  // says the equilibrium is not reached yet.
  Tried,
  // Alone it ran out again at once: the amount it would take is below the
  // rounding of the element balances. A gas whose potential of an element
  // is fixed by traces (as much O as C, all of it as CO, leaves the carbon
  // potential to C, CH and C2 at 1e-40 mol) shows a driving force of graphite
  // of many RT, while the graphite of the equilibrium is 1e-17 mol: the
  // assemblage without the phase is the equilibrium within the balances.
  RunsOut,
};

// The next candidate: the absent phase with the most negative driving force at the
// converged potentials, held-back phases aside. `rc` receives a model
// failure of the driving-force search of a variable phase.
bool bestCandidate(Engine& e, const std::array<Held, kKeys>& held, const std::array<bool, kKeys>& excluded,
                   Candidate& best, double& heldWorst, int& rc) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  bool found = false;
  heldWorst = 0;
  auto consider = [&](bool variable, int key, double D) {
    if (!(D < kDrivingForceFloor) || excluded[static_cast<std::size_t>(key)]) return;
    if (held[static_cast<std::size_t>(key)] != Held::No) {
      if (held[static_cast<std::size_t>(key)] == Held::Tried) heldWorst = std::min(heldWorst, D);
      return;
    }
    if (!found || D < best.D) best = {variable, key, D}, found = true;
  };
  for (int m = v.NKVA + 1; m <= s.NKV; ++m) {
    if (v.MODKV(m) == 7 || v.MODKV(m) == 8) {
      // At the composition the minimisation holds: a stoichiometric phase.
      const double c = compositionOfMixedCompound(v, m);
      const double D = mixedCompoundDrivingForce(e, m, c);
      if (D / std::fabs(mixedCompoundPotential(e, m, c)) < -1e-15) consider(true, keyOf(e, true, m), D);
      continue;
    }
    double D = 0;
    if ((rc = GDiff(e, m, D)) != 0) return false;
    consider(true, keyOf(e, true, m), D);
  }
  for (int i = v.NKRA + 1; i <= s.NKR; ++i) {
    double D = v.G0KR(i);
    for (int k = 1; k <= s.NEC; ++k) D -= v.POTK(k) * v.AKR(i, k);
    // The same relative floor as the long-standing addition test.
    if (D / std::fabs(v.G0KR(i)) < -1e-15) consider(false, keyOf(e, false, i), D);
  }
  return found;
}

// Are the compositions of the present condensed phases (without the one
// at `leaving`, a key; 0 for none) and of the candidate independent, and
// does the phase rule leave room for them? At constant pressure the gas
// counts as one more phase, so the condensed phases may number at most the
// components less one. The gas composition itself is not a column: it
// follows the potentials and would make an independent phase look
// dependent while the assemblage is still far from converged.
bool compositionsIndependent(const Engine& e, int leaving, const Candidate& c) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  std::array<std::array<double, MaxNE>, MaxNEC + MaxNKV + 2> cols{};
  int n = 0;
  auto add = [&](auto value) {
    auto& col = cols[static_cast<std::size_t>(n++)];
    for (int k = 1; k <= s.NE; ++k) col[static_cast<std::size_t>(k - 1)] = value(k);
  };
  int components = 0;
  for (int k = 1; k <= s.NE; ++k)
    if (e.run.BKOMP(k) > 0) ++components;
  const int maxCols = static_cast<int>(cols.size());
  for (int m = 1; m <= v.NKVA; ++m) {
    if (keyOf(e, true, m) == leaving) continue;
    if (n >= maxCols) return false;
    double t = 0;
    for (int k = 1; k <= s.NEC; ++k) t += v.YKVN(k, m);
    add([&](int k) { return k <= s.NEC ? v.YKVN(k, m) / t : 0.0; });
  }
  for (int i = 1; i <= v.NKRA; ++i) {
    if (keyOf(e, false, i) == leaving) continue;
    if (n >= maxCols) return false;
    add([&](int k) { return k <= s.NEC ? v.AKR(i, k) : 0.0; });
  }
  if (n >= maxCols) return false;
  const int pos = positionOf(e, c);
  if (c.variable && (v.MODKV(pos) == 7 || v.MODKV(pos) == 8)) {
    std::array<double, MaxNEC + 1> units{};
    for (int l = 1; l <= v.NKOKV(pos); ++l)
      units[static_cast<std::size_t>(v.IKOKV(l, pos))] =
          mixedCompoundUnits(v, pos, l, compositionOfMixedCompound(v, pos));
    add([&](int k) { return k <= s.NEC ? units[static_cast<std::size_t>(k)] : 0.0; });
  } else if (c.variable) {
    double t = 0;
    for (int k = 1; k <= s.NEC; ++k) t += v.YKV0(k, pos);
    add([&](int k) { return k <= s.NEC ? v.YKV0(k, pos) / t : 0.0; });
  } else {
    add([&](int k) { return k <= s.NEC ? v.AKR(pos, k) : 0.0; });
  }
  if (n + (e.run.PMODUS ? 1 : 0) > components) return false;
  // Gram-Schmidt, done twice, on columns of unit length.
  std::array<std::array<double, MaxNE>, MaxNEC + MaxNKV + 2> q{};
  for (int j = 0; j < n; ++j) {
    auto col = cols[static_cast<std::size_t>(j)];
    double norm0 = 0;
    for (double x : col) norm0 += x * x;
    norm0 = std::sqrt(norm0);
    if (!(norm0 > 0)) return false;
    for (int pass = 0; pass < 2; ++pass)
      for (int t = 0; t < j; ++t) {
        double d = 0;
        for (int k = 0; k < s.NE; ++k)
          d += col[static_cast<std::size_t>(k)] * q[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)];
        for (int k = 0; k < s.NE; ++k)
          col[static_cast<std::size_t>(k)] -= d * q[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)];
      }
    double norm = 0;
    for (double x : col) norm += x * x;
    norm = std::sqrt(norm);
    if (!(norm > 1e-9 * norm0)) return false;
    for (int k = 0; k < s.NE; ++k)
      q[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] = col[static_cast<std::size_t>(k)] / norm;
  }
  return true;
}

void removeByKey(Engine& e, int key) {
  SolverState& v = e.sol;
  for (int m = 1; m <= v.NKVA; ++m)
    if (keyOf(e, true, m) == key) {
      removeVariablePhase(e, m, true);
      return;
    }
  for (int i = 1; i <= v.NKRA; ++i)
    if (keyOf(e, false, i) == key) {
      removePurePhase(e, i, true);
      return;
    }
}

void enter(Engine& e, const Candidate& c) {
  const int pos = positionOf(e, c);
  if (c.variable)
    enterVariablePhase(e, pos);
  else
    enterPurePhase(e, pos);
  // The cycle starts from the current amounts: the entering phase with its
  // starting amount in the current amounts as well, a phase of variable
  // composition with no more than its share of what the job holds.
  SolverState& v = e.sol;
  if (c.variable) {
    sizeEnteringPhase(e, v.NKVA);
    for (int k = 1; k <= e.sys.NEC; ++k) v.YKV(k, v.NKVA) = v.YKVN(k, v.NKVA);
  } else {
    v.YKR(v.NKRA) = v.YKRN(v.NKRA);
  }
}

// The present phases as a set of keys (one bit each).
std::uint64_t assemblageOf(const Engine& e) {
  std::uint64_t a = 0;
  for (int m = 1; m <= e.sol.NKVA; ++m) a |= std::uint64_t{1} << keyOf(e, true, m);
  for (int i = 1; i <= e.sol.NKRA; ++i) a |= std::uint64_t{1} << keyOf(e, false, i);
  return a;
}

// The present phases, by key.
std::array<int, MaxNKR + MaxNKV> presentKeys(const Engine& e, int& n) {
  std::array<int, MaxNKR + MaxNKV> keys{};
  n = 0;
  for (int m = 1; m <= e.sol.NKVA; ++m) keys[static_cast<std::size_t>(n++)] = keyOf(e, true, m);
  for (int i = 1; i <= e.sol.NKRA; ++i) keys[static_cast<std::size_t>(n++)] = keyOf(e, false, i);
  return keys;
}

// Elements of the data file that the job holds none of (at a sink, an
// element that stays in a condensed phase at the source). Their balance row
// would be empty, and the linear system singular, once their gas species
// have died out; the careful path therefore carries such an element at a
// trace 1e-20 of the job's amount, far below every digit of the results,
// and never lets a condensed phase holding it enter. The job's amount is
// restored when the minimisation ends.
class AbsentElements {
 public:
  explicit AbsentElements(Engine& e) : e_(e) {
    const SystemModel& s = e.sys;
    double total = 0;
    for (int k = 1; k <= s.NE; ++k) total += std::max(e.run.BKOMP(k), 0.0);
    for (int k = 1; k <= s.NE; ++k) {
      if (e.run.BKOMP(k) > 0) continue;
      absent_[static_cast<std::size_t>(k)] = true;
      e.run.BKOMP(k) = 1e-20 * total;
    }
    for (int i = 1; i <= s.NKR; ++i)
      for (int k = 1; k <= s.NEC; ++k)
        if (absent_[static_cast<std::size_t>(k)] && e.sol.AKR(i, k) != 0)
          phases[static_cast<std::size_t>(keyOf(e, false, i))] = true;
    for (int m = 1; m <= s.NKV; ++m)
      for (int j = 1; j <= MaxNEC && e.sol.IKOKV(j, m) >= 1; ++j)
        if (absent_[static_cast<std::size_t>(e.sol.IKOKV(j, m))])
          phases[static_cast<std::size_t>(keyOf(e, true, m))] = true;
  }
  ~AbsentElements() {
    for (int k = 1; k <= e_.sys.NE; ++k)
      if (absent_[static_cast<std::size_t>(k)]) e_.run.BKOMP(k) = 0.0;
  }
  AbsentElements(const AbsentElements&) = delete;
  AbsentElements& operator=(const AbsentElements&) = delete;

  std::array<bool, kKeys> phases{};  // condensed phases that may not enter, by key

 private:
  Engine& e_;
  std::array<bool, MaxNE + 1> absent_{};
};

}  // namespace

bool recoverable(int code) {
  return code == min_code::IterationsExceeded || code == min_code::NoGasLeft || code == min_code::ExchangeBase + 1 ||
         code == min_code::ExchangeBase + 2 ||
         (code > min_code::DependentBase && code <= min_code::DependentBase + MaxUnknowns);
}

namespace {

// The search over assemblages from a converged state: phases enter at
// converged potentials until no absent phase has a negative driving force.
class AssemblageSearch {
 public:
  AssemblageSearch(Engine& e, int& cycles, const std::array<bool, kKeys>& excluded)
      : e_(e), v_(e.sol), cycles_(cycles), excluded_(excluded) {}

  // Returns 0 with the equilibrium in the solver state, a model failure
  // (with its base) or -1 when the search ends without the equilibrium.
  int run() {
    remember(assemblageOf(e_));
    const int limit = 50 + 10 * (e_.sys.NKR + e_.sys.NKV);
    for (int round = 0; round < limit; ++round) {
      Candidate c;
      double heldWorst = 0;
      int rc = 0;
      const bool any = bestCandidate(e_, held_, excluded_, c, heldWorst, rc);
      if (rc != 0) return rc + min_code::ModelBase;
      if (!any && heldWorst < kDrivingForceLimit && uphill_ < kUphillMoves) {
        // Every candidate is held back: each single exchange converges to a
        // higher energy, although a phase still has a negative driving
        // force. The equilibrium lies two exchanges away; the next exchange
        // may go uphill to an assemblage not reached before.
        ++uphill_;
        uphillRound_ = true;
        held_.fill(Held::No);
        continue;
      }
      if (!any) return heldWorst < kDrivingForceLimit ? -1 : 0;
      const Trial t = tryCandidate(c);
      // Keep the new assemblage where its energy is lower, or hold the
      // candidate back.
      if (t.improved) {
        uphillRound_ = false;
        v_ = *trial_;
        remember(assemblageOf(e_));
        held_.fill(Held::No);
      } else {
        held_[static_cast<std::size_t>(c.key)] = t.ranOut ? Held::RunsOut : Held::Tried;
      }
    }
    return -1;
  }

 private:
  struct Trial {
    bool improved = false;  // a better assemblage is in trial_
    bool ranOut = false;    // alone, the candidate left again at once, at the energy of now
    double bestEnergy = 0;
  };

  // The candidate enters, alone or in place of a present phase, with the
  // trial compositions of the driving-force searches. Alone where the
  // compositions allow; in place of a present phase where they do not, or
  // where the phase alone does not converge (a gas of nearly one species
  // fixes its element's potential: two condensed phases of the same two
  // elements cannot both stand beside it).
  Trial tryCandidate(const Candidate& c) {
    // Copies of the solver state for the trials, made when a phase first
    // enters: a converged result that no phase joins (the refinement of a
    // standard result, nearly always) needs none.
    if (current_) {
      *current_ = v_;
    } else {
      current_ = std::make_unique<SolverState>(v_);
      trial_ = std::make_unique_for_overwrite<SolverState>();
    }
    now_ = energy(e_);
    here_ = assemblageOf(e_);
    int n = 0;
    const auto keys = presentKeys(e_, n);
    // A trial counts when it converges to an assemblage not seen before at a
    // Gibbs energy that is not higher (within rounding: a trace element
    // changes the energy by less than its last digit); the lowest wins.
    Trial t;
    t.bestEnergy = uphillRound_ ? HUGE_VAL : now_ + 1e-12 * std::fabs(now_);
    if (compositionsIndependent(e_, 0, c)) attempt(c, 0, t);
    if (!t.improved)
      for (int j = 0; j < n; ++j) attempt(c, keys[static_cast<std::size_t>(j)], t);
    return t;
  }

  // One trial: the candidate enters in place of the phase `leaving` (a key;
  // 0 for none) and the assemblage converges. The solver state is the
  // current one again afterwards.
  void attempt(const Candidate& c, int leaving, Trial& t) {
    if (!compositionsIndependent(e_, leaving, c)) return;
    if (leaving != 0) removeByKey(e_, leaving);
    enter(e_, c);
    Outcome outcome = convergeAssemblage(e_, cycles_).outcome;
    if (outcome == Outcome::Singular || outcome == Outcome::NoGas) {
      // The gas of the old assemblage may hold only traces of the elements
      // the leaving phase gives back, or the first steps may overshoot and
      // condense all of it: start the gas afresh.
      v_ = *current_;
      if (leaving != 0) removeByKey(e_, leaving);
      enter(e_, c);
      restartTheGas(e_);
      outcome = convergeAssemblage(e_, cycles_).outcome;
    }
    if (leaving == 0 && outcome == Outcome::Converged && assemblageOf(e_) == here_ &&
        std::fabs(energy(e_) - now_) <= 1e-12 * std::fabs(now_))
      t.ranOut = true;
    if (outcome == Outcome::Converged && energy(e_) <= t.bestEnergy && !seen(assemblageOf(e_))) {
      t.bestEnergy = energy(e_);
      *trial_ = v_;
      t.improved = true;
    }
    v_ = *current_;
  }

  // The assemblages reached so far: none is entered twice, so the search
  // cannot go round in a circle.
  bool seen(std::uint64_t a) const {
    return std::find(visited_.begin(), visited_.begin() + nVisited_, a) != visited_.begin() + nVisited_;
  }
  void remember(std::uint64_t a) {
    if (nVisited_ < visited_.size()) visited_[nVisited_++] = a;
  }

  Engine& e_;
  SolverState& v_;
  int& cycles_;
  const std::array<bool, kKeys>& excluded_;
  std::unique_ptr<SolverState> current_, trial_;
  std::array<Held, kKeys> held_{};
  std::array<std::uint64_t, 256> visited_{};
  std::size_t nVisited_ = 0;
  int uphill_ = 0;            // rounds in which an exchange may raise the energy
  bool uphillRound_ = false;  // this round's exchange may
  double now_ = 0;            // the energy of the assemblage a candidate joins
  std::uint64_t here_ = 0;    // that assemblage
};

int searchAssemblages(Engine& e, int& cycles, const std::array<bool, kKeys>& excluded) {
  return AssemblageSearch(e, cycles, excluded).run();
}

void finish(Engine& e, int cycles, RecoveryNote note) {
  SolverState& v = e.sol;
  v.NIT = cycles;
  v.ITAUSCH = 0;
  v.recovery = note;
  ++e.run.amountStep;
}

}  // namespace

int minimiseCarefully(Engine& e, int failedCode) {
  // A mixed compound whose composition search steers the minimisation
  // keeps the long-standing path; at a fixed composition it is a
  // stoichiometric phase.
  if (mixedCompoundInSystem(e) && e.sol.search.active) return failedCode;
  if (noGasPhaseIsStable(e)) return min_code::NoGasPhase;
  const AbsentElements absent(e);
  int cycles = 0;
  startFromTheGasAlone(e);
  const Converge first = convergeAssemblage(e, cycles);
  if (first.outcome == Outcome::ModelFailure) return first.code + min_code::ModelBase;
  if (first.outcome == Outcome::NoGas) return min_code::NoGasPhase;
  if (first.outcome != Outcome::Converged) return failedCode;
  const int rc = searchAssemblages(e, cycles, absent.phases);
  if (rc > 0) return rc;
  if (rc < 0) return failedCode;
  polishWithPotentials(e);
  finish(e, cycles, {RecoveryKind::Recovered, failedCode, 0.0, 0.0});
  return 0;
}

double elementInEquilibrium(const Engine& e, int k) {
  const SolverState& v = e.sol;
  double total = 0;
  for (int i = 1; i <= v.NGA; ++i) total += v.AGS(i, k) * v.YGSN(i);
  if (k <= e.sys.NEC) {
    for (int i = 1; i <= v.NKRA; ++i) total += v.AKR(i, k) * v.YKRN(i);
    for (int m = 1; m <= v.NKVA; ++m) total += v.YKVN(k, m);
  }
  return total;
}

double worstElementBalance(const Engine& e) {
  double worst = 0;
  for (int k = 1; k <= e.sys.NE; ++k) {
    const double b = e.run.BKOMP(k);
    if (b > 0) worst = std::max(worst, std::fabs(elementInEquilibrium(e, k) - b) / b);
  }
  return worst;
}

double worstGasResidual(const Engine& e) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  double gas = 0, all = 0;
  for (int i = 1; i <= v.NGA; ++i) gas += v.YGSN(i);
  for (int k = 1; k <= s.NE; ++k) all += std::max(e.run.BKOMP(k), 0.0);
  if (!(gas > 0)) return 0.0;
  const double lnTotal = e.run.PMODUS ? std::log(gas) : 0.0;
  double worst = 0;
  for (int i = 1; i <= v.NGA; ++i) {
    if (!(v.YGSN(i) > 1e-14 * all)) continue;  // below, a species carries no digit of any result
    double d = v.LNPF + std::log(v.YGSN(i)) - lnTotal + v.G0GS(i);
    for (int k = 1; k <= s.NE; ++k) d -= v.AGS(i, k) * v.POTK(k);
    worst = std::max(worst, std::fabs(d));
  }
  return worst;
}

namespace {

// The amounts of an equilibrium by identification number: gas species,
// pure phases, then the components of each variable phase.
std::array<double, MaxNG + MaxNKR + MaxNKV * MaxNEC> amountsById(const Engine& e, const SolverState& v) {
  const SystemModel& s = e.sys;
  std::array<double, MaxNG + MaxNKR + MaxNKV * MaxNEC> a{};
  for (int p = 1; p <= v.NGA; ++p) a[static_cast<std::size_t>(v.IGS(p) - 1)] = v.YGSN(p);
  for (int p = 1; p <= v.NKRA; ++p) a[static_cast<std::size_t>(MaxNG + v.IKR(p) - 1)] = v.YKRN(p);
  for (int p = 1; p <= v.NKVA; ++p)
    for (int k = 1; k <= s.NEC; ++k)
      a[static_cast<std::size_t>(MaxNG + MaxNKR + (v.IKV(p) - 1) * MaxNEC + k - 1)] = v.YKVN(k, p);
  return a;
}

using Amounts = std::array<double, MaxNG + MaxNKR + MaxNKV * MaxNEC>;

// The largest relative difference between two sets of amounts by
// identification number in an amount above 1e-8 of the system (1 for a
// species one of them lacks).
double largestDifference(const Amounts& a, const Amounts& b) {
  double system = 0;
  for (double x : a) system += x;
  double worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double big = std::max(std::fabs(a[i]), std::fabs(b[i]));
    if (big > 1e-8 * system) worst = std::max(worst, std::fabs(a[i] - b[i]) / big);
  }
  return worst;
}

// The amounts, potentials and energy the Newton steps on the element
// potentials change: what it takes to give a result back without a copy of
// the whole solver state.
class PolishedPart {
 public:
  explicit PolishedPart(const SolverState& v)
      : YGS_(v.YGS), YGSN_(v.YGSN), YKR_(v.YKR), YKRN_(v.YKRN), POTK_(v.POTK), FSYS_(v.FSYS) {}
  void restore(SolverState& v) const {
    v.YGS = YGS_, v.YGSN = YGSN_, v.YKR = YKR_, v.YKRN = YKRN_, v.POTK = POTK_, v.FSYS = FSYS_;
  }

 private:
  Vec1<double, MaxNG> YGS_, YGSN_;
  Vec1<double, MaxNKR> YKR_, YKRN_;
  Vec1<double, MaxNE> POTK_;
  double FSYS_;
};

// Would an absent pure phase enter at the current potentials? (Systems
// without phases of variable composition: the test changes nothing.)
bool pureCandidateExists(Engine& e) {
  Candidate c;
  double heldWorst = 0;
  int rc = 0;
  return bestCandidate(e, std::array<Held, kKeys>{}, std::array<bool, kKeys>{}, c, heldWorst, rc) || rc != 0;
}

}  // namespace

void refineCarefully(Engine& e, double imbalance, double residual, double componentResidual) {
  if (mixedCompoundInSystem(e)) return;
  SolverState& v = e.sol;
  const int standardCycles = v.NIT;
  const Amounts standardAmounts = amountsById(e, v);
  // The refined result replaces the standard one only where it changes an
  // amount that counts by more than kKeepTolerance: a result the standard
  // iteration got right stays as it was, to the last printed digit.
  auto changedEnough = [&](double& change) {
    change = largestDifference(amountsById(e, v), standardAmounts);
    if (!(worstElementBalance(e) <= std::max(imbalance, kBalanceTolerance * 1e-3))) return false;
    if (change > kKeepTolerance) return true;
    // A phase of variable composition whose component potentials missed
    // the element potentials: a composition 1e-6 from its minimum changes
    // its amounts by less than kKeepTolerance, and the refined result
    // holds it at the minimum.
    return componentResidual > kResidualTolerance && worstComponentResidual(e) < componentResidual;
  };
  auto keep = [&](int cycles, double change) {
    finish(e, standardCycles + cycles, {RecoveryKind::Refined, 0, imbalance, residual, change});
    --e.run.amountStep;  // the standard iteration has counted this equilibrium
  };
  double change = 0;
  // Pure phases only: the Newton steps on the element potentials in the
  // standard result's own assemblage finish it in a few steps where no gas
  // species it eliminated and no absent phase belongs to the equilibrium.
  if (e.sys.NKV == 0) {
    const PolishedPart saved(v);
    if (polishWithPotentials(e) && !eliminatedGasWouldReturn(e) && !pureCandidateExists(e)) {
      if (changedEnough(change))
        keep(0, change);
      else
        saved.restore(v);
      return;
    }
    saved.restore(v);
  }
  // Otherwise the careful cycles go on from the standard result.
  const auto standard = std::make_unique<SolverState>(v);
  acceptNewAmounts(e);
  int cycles = 0;
  const Converge c = convergeAssemblage(e, cycles);
  if (c.outcome == Outcome::Converged && searchAssemblages(e, cycles, std::array<bool, kKeys>{}) == 0) {
    polishWithPotentials(e);
    if (changedEnough(change)) {
      keep(cycles, change);
      return;
    }
  }
  v = *standard;  // keep the standard result when the cycles do not improve it
  // Where the cycles did not settle (a trace wandering at their rounding
  // floor), the Newton steps may still finish the standard result in its
  // own assemblage.
  if (c.outcome != Outcome::Converged && polishWithPotentials(e)) {
    if (changedEnough(change)) {
      keep(0, change);
      return;
    }
    v = *standard;
  }
}

}  // namespace orvex
