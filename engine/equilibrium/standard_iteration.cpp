#include "engine/equilibrium/standard_iteration.hpp"

#include "engine/equilibrium/composition_search.hpp"
#include "engine/equilibrium/failure_codes.hpp"
#include "engine/equilibrium/iteration_steps.hpp"
#include "engine/equilibrium/phase_changes.hpp"
#include "engine/numerics/linear_solver.hpp"

#include <cmath>

namespace orvex {

namespace {

// The termination test: has the minimum for the current assemblage been reached?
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

// How a cycle of the iteration ends: the iteration goes on, the minimum is
// reached, or the minimisation fails with a code.
enum class CycleEnd { Continue, Success, Failure };

// The composition search of a mixed compound (models 7 and 8) tries at
// most this many compositions in one minimisation: ten times what a full scan
// table with its refinement takes. A search that has not settled by then
// (data that make the energy fall along the whole range, in steps of 1e-6)
// ends as a minimisation that ran out of iteration cycles.
constexpr int kMaxCompositions = 10000;

bool anotherComposition(Engine& e) { return ++e.sol.search.compositions <= kMaxCompositions; }

// The start of the iteration, also where a composition search starts it
// again: every gas species takes part, no change of the assemblage yet.
void startIteration(Engine& e) {
  SolverState& v = e.sol;
  v.FSYS = 0;
  v.NGA = e.sys.NG;
  v.ITAUSCH = 0;
  v.NIT = 0;
  v.LNPF = pressureFactorLog(e);
}

// Builds and solves the linear system of the cycle. A dependent column
// right after an addition leads to the exchange of a phase (Tausch), after
// which the cycle is repeated without being counted (`repeat`).
CycleEnd solveCycleSystem(Engine& e, int& rc, bool& repeat) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  const int N = s.NE + v.NKRA + v.NKVA + 1;
  if (N > MaxUnknowns) {
    rc = min_code::TooManyUnknowns;
    return CycleEnd::Failure;
  }
  buildSystem(e, N);
  checkNumbers(v, N);
  const int status = householderSolve(v.CMAT.column(1), MaxUnknowns, N, N, v.XVEKT.data());
  if (status == 0) return CycleEnd::Continue;
  const int d = status - s.NE - v.NKVA - 1;
  if ((v.ITAUSCH == 1 && d >= 0) || (v.ITAUSCH == 2 && d == v.NKRA)) {
    if (int c = Tausch(e)) {
      rc = c + min_code::ExchangeBase;
      return CycleEnd::Failure;
    }
    --v.NIT;  // the repeated cycle is not counted
    repeat = true;
    return CycleEnd::Continue;
  }
  rc = status + min_code::DependentBase;
  return CycleEnd::Failure;
}

// At the minimum for the current assemblage: the end of the minimisation,
// or, while a composition search is active, its next composition.
CycleEnd atMinimum(Engine& e, int& rc) {
  if (!compositionSearchActive(e)) {
    ++e.run.amountStep;
    return CycleEnd::Success;
  }
  if (!anotherComposition(e)) {
    rc = min_code::IterationsExceeded;
    return CycleEnd::Failure;
  }
  switch (compositionSearchStep(e)) {
    case SearchOutcome::Finished:
      ++e.run.amountStep;
      return CycleEnd::Success;
    case SearchOutcome::Failed:
      rc = e.sol.search.failureCode;
      return CycleEnd::Failure;
    case SearchOutcome::Continue:
      break;
  }
  return CycleEnd::Continue;
}

// One cycle of the iteration: potentials of the present species at the
// current amounts, the linear system, the new amounts (shortened where one
// would turn negative), the addition and termination tests, the gas
// elimination. `dampingEliminations` counts the phases the damping removed
// since the addition test last ran.
CycleEnd cycle(Engine& e, int& dampingEliminations, int& rc) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  // Count the cycle against ITMAX; after a change of the assemblage every gas species takes part again.
  if (++v.NIT > s.ITMAX) {
    rc = min_code::IterationsExceeded;
    return CycleEnd::Failure;
  }
  if (v.ITAUSCH != 0) v.NGA = s.NG;
  // Gas totals and potentials, then the potentials of the phases of variable composition.
  gasTotals(e);
  gasPotentials(e);
  if (v.NKVA > 0) {
    if (int c = variablePhasePotentials(e)) {
      rc = c + min_code::ModelBase;
      return CycleEnd::Failure;
    }
  }
  bool repeat = false;
  if (solveCycleSystem(e, rc, repeat) == CycleEnd::Failure) return CycleEnd::Failure;
  if (repeat) return CycleEnd::Continue;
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
      return CycleEnd::Failure;
    }
    if (!add.added && converged(e, largePotential, v.search.model != 0)) {
      const CycleEnd end = atMinimum(e, rc);
      if (end != CycleEnd::Continue) return end;
    }
  }
  // Eliminate vanished gas species and take the new amounts over.
  SORTGS(e);
  if (v.NGA == 0) {
    rc = min_code::NoGasLeft;
    return CycleEnd::Failure;
  }
  acceptNewAmounts(e);
  return CycleEnd::Continue;
}

// The long-standing iteration; with `search` the composition search of a
// mixed compound starts with it and steers it.
int iterate(Engine& e, bool search) {
  if (search) beginCompositionSearch(e);
  for (;;) {
    startIteration(e);
    int dampingEliminations = 0;
    int rc = 0;
    CycleEnd end = CycleEnd::Continue;
    while (end == CycleEnd::Continue) end = cycle(e, dampingEliminations, rc);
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

int minimiseStandardAtFixedComposition(Engine& e) { return iterate(e, false); }

}  // namespace orvex
