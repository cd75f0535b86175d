#include "engine/minimisation.hpp"

#include "engine/careful_minimisation.hpp"
#include "engine/composition_finish.hpp"
#include "engine/errors.hpp"
#include "engine/linear_solver.hpp"
#include "engine/minimisation_steps.hpp"
#include "engine/phase_changes.hpp"
#include "engine/potential_newton.hpp"
#include "engine/solution_models.hpp"
#include "engine/variable_phase_steps.hpp"

#include <algorithm>
#include <cmath>

namespace orvex {

namespace {
bool mixedCompound(int model) { return model == 7 || model == 8; }
}  // namespace

// Step 3: gas amounts, their sum and the gas part of every balance.
void gasTotals(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  v.NGSUM = 0;
  for (int i = 1; i <= v.NGA; ++i) {
    if (v.YGS(i) <= 0) v.YGS(i) = 1e-29;
    v.NGSUM += v.YGS(i);
  }
  for (int k = 1; k <= s.NE; ++k) {
    double b = 0;
    for (int i = 1; i <= v.NGA; ++i) b += v.AGS(i, k) * v.YGS(i);
    v.BGS(k) = b;
  }
}

// Step 4: gas potentials and their mean.
void gasPotentials(Engine& e) {
  SolverState& v = e.sol;
  const bool pMode = e.run.PMODUS;
  double g = 0;
  for (int i = 1; i <= v.NGA; ++i) {
    const double x = pMode ? v.YGS(i) / v.NGSUM : v.YGS(i);
    if (!(x > 0)) throw TraceAbort("Abbruch: Algorithmus-->G f\u00FCr Gase");
    v.MUGS(i) = v.G0GS(i) + v.LNPF + std::log(x);
    g += v.YGS(i) * v.MUGS(i);
  }
  v.GGSM = g / v.NGSUM;
}

// Step 5: totals, potentials and mean potentials of the present phases of
// variable composition. Returns a model failure code (without the base).
int variablePhasePotentials(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  for (int m = 1; m <= v.NKVA; ++m) {
    if (mixedCompound(v.MODKV(m))) {
      variableTotal78(e, m);
    } else {
      double t = 0;
      for (int k = 1; k <= s.NEC; ++k) t += v.YKV(k, m);
      v.YKVT(m) = t;
    }
  }
  if (int rc = POTMAT(e)) return rc;
  for (int m = 1; m <= v.NKVA; ++m) {
    if (mixedCompound(v.MODKV(m))) {
      meanPotential78(e, m);
    } else {
      double g = 0;
      for (int k = 1; k <= s.NEC; ++k) g += v.YKV(k, m) * v.MUKV(k, m);
      v.GKV(m) = g / v.YKVT(m);
    }
  }
  return 0;
}

// Steps 6 and 7: the linear system, column j holding the coefficients of
// unknown j: POTK(1..NE), the gas total U, the totals of the present
// variable phases, the amounts of the present pure phases.
void buildSystem(Engine& e, int N) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  const int NE = s.NE, NEC = s.NEC;
  v.CMAT.fill(0.0);
  auto& C = v.CMAT;
  // The gas sums are symmetric in k and l (a_ik a_il equals a_il a_ik to
  // the last bit): each is formed once; the variable phases' terms are
  // added to each place on its own.
  for (int k = 1; k <= NE; ++k)
    for (int l = k; l <= NE; ++l) {
      double r = 0;
      for (int i = 1; i <= v.NGA; ++i) r += v.AGS(i, k) * v.AGS(i, l) * v.YGS(i);
      C(l, k) = r;
      C(k, l) = r;
    }
  for (int k = 1; k <= NE; ++k) {
    for (int l = 1; l <= NE; ++l) {
      if (k <= NEC && l <= NEC)
        for (int m = 1; m <= v.NKVA; ++m)
          if (v.MODKV(m) <= 6) C(l, k) += v.DKV(k, l, m);
    }
    C(NE + 1, k) = v.BGS(k) / v.NGSUM;
    if (k <= NEC) {
      for (int m = 1; m <= v.NKVA; ++m) C(NE + 1 + m, k) = v.YKV(k, m) / v.YKVT(m);
      for (int i = 1; i <= v.NKRA; ++i) C(NE + 1 + v.NKVA + i, k) = v.AKR(i, k);
    }
  }
  for (int k = 1; k <= NE; ++k) C(k, NE + 1) = v.BGS(k) / v.NGSUM;
  for (int m = 1; m <= v.NKVA; ++m)
    for (int k = 1; k <= NEC; ++k) C(k, NE + 1 + m) = v.YKV(k, m) / v.YKVT(m);
  for (int i = 1; i <= v.NKRA; ++i)
    for (int k = 1; k <= NEC; ++k) C(k, NE + 1 + v.NKVA + i) = v.AKR(i, k);
  // Right-hand side.
  const int rhs = N + 1;
  for (int k = 1; k <= NE; ++k) {
    double q = e.run.BKOMP(k);
    for (int i = 1; i <= v.NGA; ++i) q += v.AGS(i, k) * v.YGS(i) * v.MUGS(i);
    if (k <= NEC)
      for (int m = 1; m <= v.NKVA; ++m)
        if (v.MODKV(m) != 7)
          for (int l = 1; l <= NEC; ++l) q += v.DKV(k, l, m) * v.MUKV(l, m);
    C(k, rhs) = q;
  }
  C(NE + 1, rhs) = v.GGSM;
  if (!e.run.PMODUS) {
    // At a fixed volume the amount of gas is not tied to a total pressure:
    // the gas row becomes U = NGSUM, so that every species follows the plain
    // Newton step y_i = x_i (1 - mu_i + sum_k a_ik POTK(k)). The mean-potential
    // row of constant pressure would make every assemblage with as many
    // condensed phases as condensed elements singular (a metal with its
    // chloride and the gas, say), although at a fixed volume such an
    // assemblage is a regular equilibrium.
    for (int k = 1; k <= NE; ++k) C(NE + 1, k) = 0.0;
    C(NE + 1, NE + 1) = 1.0;
    C(NE + 1, rhs) = v.NGSUM;
  }
  for (int m = 1; m <= v.NKVA; ++m) C(NE + 1 + m, rhs) = v.GKV(m);
  for (int i = 1; i <= v.NKRA; ++i) C(NE + 1 + v.NKVA + i, rhs) = v.G0KR(i);
}

// Step 8: a place that is not a number, infinite, or so large that adding 1
// is lost makes the linearisation meaningless. Only the N x (N + 1) block of
// this cycle's system is looked at: buildSystem sets every other place to 0.
bool numbersAreUsable(const SolverState& v, int N) {
  for (int j = 1; j <= N + 1; ++j)
    for (int i = 1; i <= N; ++i) {
      const double x = v.CMAT(i, j);
      if (std::isnan(x) || 1.0 + x == x) return false;
    }
  return true;
}

void checkNumbers(SolverState& v, int N) {
  if (!numbersAreUsable(v, N)) throw TraceAbort("Abbruch: Algorithmus-->nan in Matrix");
}

// Step 11: the new amounts from the solution.
void newAmounts(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  const int NE = s.NE, NEC = s.NEC;
  // At a fixed volume U equals NGSUM by its row; taking the ratio as exactly
  // 1 keeps the rounding of the condensed amounts (often 1e11 times the gas
  // amount of a low vapour pressure) out of the gas amounts.
  const double growth = e.run.PMODUS ? v.XVEKT(NE + 1) / v.NGSUM : 1.0;
  for (int i = 1; i <= v.NGA; ++i) {
    double sum = 0;
    for (int k = 1; k <= NE; ++k) sum += v.AGS(i, k) * v.POTK(k);
    v.YGSN(i) = v.YGS(i) * (growth - v.MUGS(i) + sum);
  }
  for (int m = 1; m <= v.NKVA; ++m) {
    const double T = v.XVEKT(NE + 1 + m);
    if (mixedCompound(v.MODKV(m))) {
      newAmounts78(e, m, T);
      continue;
    }
    // The step gives the phase its new total T and each component a shift
    // sum_l (POTK(l) - MUKV(l)) DKV(k, l); the shifts add up to zero and
    // change the composition by shift / YKVT, as linearised at the present
    // total YKVT. The potentials depend on the composition alone, so on a
    // phase that shrinks (a deposit of 1e-11 mol that entered at 1e-8 mol)
    // the shifts are scaled with it: taken in full, they would move its
    // mole fractions YKVT / T times further than linearised, far outside a
    // homogeneity range of 1e-4, and the phase would leave and come back
    // until the cycles run out. On a phase that grows they stay as they are.
    const double f = std::min(1.0, T / v.YKVT(m));
    for (int k = 1; k <= NEC; ++k) {
      double y = v.YKV(k, m) / v.YKVT(m) * T;
      for (int l = 1; l <= NEC; ++l) y += f * (v.POTK(l) - v.MUKV(l, m)) * v.DKV(k, l, m);
      v.YKVN(k, m) = y;
    }
  }
  for (int i = 1; i <= v.NKRA; ++i) v.YKRN(i) = v.XVEKT(NE + 1 + v.NKVA + i);
}

// Step 13: is every new amount positive?
bool stepIsAdmissible(const Engine& e) {
  const SolverState& v = e.sol;
  for (int i = 1; i <= v.NGA; ++i)
    if (!(v.YGSN(i) > 0)) return false;
  for (int m = 1; m <= v.NKVA; ++m)
    for (int j = 1; j <= MaxNEC && v.IKOKV(j, m) >= 1; ++j) {
      const double y = v.YKVN(v.IKOKV(j, m), m);
      const bool endMember = v.MODKV(m) == 7 && j <= 2;
      if (endMember ? !(y >= 0) : !(y > 0)) return false;
    }
  for (int i = 1; i <= v.NKRA; ++i)
    if (!(v.YKRN(i) > 0)) return false;
  return true;
}

namespace {
// Step 15: has the minimum for the current assemblage been reached?
//
// With a mixed compound in the system the energy may settle only to the
// rounding of the element potentials, which for amounts of a few millimol
// and a small Gibbs energy (a fixed volume) lies above 1e-13 of it: the
// energy then wanders by 1e-12 of itself from cycle to cycle while no gas
// amount above 1e-8 of the gas moves by more than 1e-9 of itself, until
// ITMAX ends the minimisation. Amounts settled that far are the minimum.
// (Smaller amounts wander by the rounding of the whole gas.)
bool converged(const Engine& e, bool largePotential, bool mixedCompound) {
  const SolverState& v = e.sol;
  if (largePotential) return false;
  if (v.EPS / std::fabs(v.FSYS) <= -1e-13 && !mixedCompound) return false;
  double change = 0;  // of the amounts above 1e-8 of the gas
  for (int i = 1; i <= v.NGA; ++i) {
    const double c = std::fabs(v.YGSN(i) - v.YGS(i)) / v.YGS(i);
    if (c >= 0.001) return false;
    if (mixedCompound && v.YGS(i) > 1e-8 * v.NGSUM) change = std::fmax(change, c);
  }
  return v.EPS / std::fabs(v.FSYS) > -1e-13 || change < 1e-9;
}

}  // namespace

// Step 16: take the new amounts over.
void acceptNewAmounts(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  for (int i = 1; i <= v.NGA; ++i) v.YGS(i) = v.YGSN(i);
  for (int m = 1; m <= v.NKVA; ++m)
    for (int k = 1; k <= s.NEC; ++k) v.YKV(k, m) = v.YKVN(k, m);
  for (int i = 1; i <= v.NKRA; ++i) v.YKR(i) = v.YKRN(i);
}

namespace {
enum class CycleEnd { Continue, Success, Failure, Restart };
}  // namespace

double pressureFactorLog(const Engine& e) {
  const double arg = e.run.PMODUS ? e.run.PVSYS : kGasConstantLatmSingle * e.run.TSYS / e.run.PVSYS;
  if (!(arg > 0)) throw TraceAbort("Abbruch: Algorithmus-->Initialisierung ZSYS");
  return std::log(arg);
}

namespace {

// The composition search of a mixed compound (models 7 and 8) tries at
// most this many compositions in one minimisation: ten times what a full scan
// table with its refinement takes. A search that has not settled by then
// (data that make the energy fall along the whole range, in steps of 1e-6)
// ends as a minimisation that ran out of iteration cycles.
constexpr int kMaxCompositions = 10000;

bool anotherComposition(Engine& e) { return ++e.sol.search.compositions <= kMaxCompositions; }

}  // namespace

namespace {

// The long-standing iteration; with `search` the composition search of a
// mixed compound starts with it and steers it.
int iterate(Engine& e, bool search) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  if (search) beginCompositionSearch(e);
  for (;;) {  // the start, also the re-entry point of the composition searches
    v.FSYS = 0;
    v.NGA = s.NG;
    v.ITAUSCH = 0;
    v.NIT = 0;
    int dampingEliminations = 0;
    v.LNPF = pressureFactorLog(e);

    int rc = 0;
    CycleEnd end = CycleEnd::Continue;
    while (end == CycleEnd::Continue) {
      // Count the cycle against ITMAX; after a change of the assemblage every gas species takes part again.
      if (++v.NIT > s.ITMAX) {
        rc = min_code::IterationsExceeded;
        end = CycleEnd::Failure;
        break;
      }
      if (v.ITAUSCH != 0) v.NGA = s.NG;
      // Gas totals and potentials, then the potentials of the phases of variable composition.
      gasTotals(e);
      gasPotentials(e);
      if (v.NKVA > 0) {
        if (int c = variablePhasePotentials(e)) {
          rc = c + min_code::ModelBase;
          end = CycleEnd::Failure;
          break;
        }
      }
      // The linear system of this cycle, checked for numbers that cannot be used.
      const int N = s.NE + v.NKRA + v.NKVA + 1;
      if (N > MaxUnknowns) {
        rc = min_code::TooManyUnknowns;
        end = CycleEnd::Failure;
        break;
      }
      buildSystem(e, N);
      checkNumbers(v, N);
      // Solve it; a dependent column after an addition leads to the exchange of a phase.
      const int status = householderSolve(v.CMAT.column(1), MaxUnknowns, N, N, v.XVEKT.data());
      if (status != 0) {
        const int d = status - s.NE - v.NKVA - 1;
        if ((v.ITAUSCH == 1 && d >= 0) || (v.ITAUSCH == 2 && d == v.NKRA)) {
          if (int c = Tausch(e)) {
            rc = c + min_code::ExchangeBase;
            end = CycleEnd::Failure;
            break;
          }
          --v.NIT;  // the repeated cycle is not counted
          continue;
        }
        rc = status + min_code::DependentBase;
        end = CycleEnd::Failure;
        break;
      }
      // Element potentials, new amounts and the change of the energy.
      v.ITAUSCH = 0;
      bool largePotential = false;
      for (int k = 1; k <= s.NE; ++k) {
        v.POTK(k) = v.XVEKT(k);
        if (v.POTK(k) >= 10.0) largePotential = true;
      }
      newAmounts(e);
      double F = 0;
      for (int k = 1; k <= s.NE; ++k) F += e.run.BKOMP(k) * v.POTK(k);
      v.EPS = F - v.FSYS;
      const bool rise = v.EPS > 0;
      v.FSYS = F;
      // A step that would make an amount negative is shortened (damping).
      const bool damped = !stepIsAdmissible(e);
      int reported = 0;
      if (damped) {
        reported = dampingStep(e);
        if (reported != 0) ++dampingEliminations;
      }
      // Addition test and termination test; a composition search moves on here.
      if (dampingEliminations > 10) {
        dampingEliminations = 0;
      } else if (largePotential || (!rise && !damped && v.EPS / std::fabs(v.FSYS) > -0.001)) {
        const AdditionResult add = additionTest(e, reported);
        if (add.rc != 0) {
          rc = add.rc + min_code::ModelBase;
          end = CycleEnd::Failure;
          break;
        }
        if (!add.added && converged(e, largePotential, v.search.model != 0)) {
          if (!compositionSearchActive(e)) {
            ++e.run.amountStep;
            end = CycleEnd::Success;
            break;
          }
          if (!anotherComposition(e)) {
            rc = min_code::IterationsExceeded;
            end = CycleEnd::Failure;
            break;
          }
          switch (compositionSearchStep(e)) {
            case SearchOutcome::Finished:
              ++e.run.amountStep;
              end = CycleEnd::Success;
              break;
            case SearchOutcome::Failed:
              rc = v.search.failureCode;
              end = CycleEnd::Failure;
              break;
            case SearchOutcome::Continue:
              break;
          }
          if (end != CycleEnd::Continue) break;
        }
      }
      // Eliminate vanished gas species and take the new amounts over.
      SORTGS(e);
      if (v.NGA == 0) {
        rc = min_code::NoGasLeft;
        end = CycleEnd::Failure;
        break;
      }
      acceptNewAmounts(e);
    }
    if (end == CycleEnd::Success) return 0;
    if (e.sol.search.compositions > kMaxCompositions) return min_code::IterationsExceeded;
    // A failure inside a composition search may restart the minimisation.
    if (compositionSearchRecovers(e, rc)) {
      if (anotherComposition(e)) continue;
      return min_code::IterationsExceeded;
    }
    return rc;
  }
}

}  // namespace

int minimiseStandard(Engine& e) { return iterate(e, true); }

int minimiseAtFixedComposition(Engine& e) {
  CompositionSearch& q = e.sol.search;
  const bool active = q.active;
  q.active = false;
  int rc = iterate(e, false);
  // At a fixed composition the mixed compound is a stoichiometric phase,
  // which the careful path takes like any other.
  if (rc != 0 && recoverable(rc)) rc = minimiseCarefully(e, rc);
  q.active = active;
  return rc;
}

int minimise(Engine& e) {
  e.sol.recovery = RecoveryNote{};
  e.sol.composition = CompositionNote{};
  const int rc = minimiseStandard(e);
  if (e.sol.search.active) {
    if (rc != 0) return rescueComposition(e, rc);
    finishComposition(e);
    return 0;
  }
  if (rc == 0) {
    const double imbalance = worstElementBalance(e);
    const double components = e.sol.NKVA > 0 ? worstComponentResidual(e) : 0.0;
    const double residual = std::fmax(worstGasResidual(e), components);
    if (imbalance > kBalanceTolerance || residual > kResidualTolerance || eliminatedGasWouldReturn(e) ||
        predictedNewtonChange(e) > kKeepTolerance)
      refineCarefully(e, imbalance, residual, components);
    return 0;
  }
  if (!recoverable(rc)) return rc;
  return minimiseCarefully(e, rc);
}

}  // namespace orvex
