// The outer composition search of a mixed compound (model 7 or 8): between
// two minimisations the composition value moves by 10^-k and the energy of
// the system, ESYS, decides where the next one goes.
//
// - Mod7Test: descent over decades k..kmax: steps on while the energy falls,
//   turns and refines the decade when it rises.
// - Mod7Scan (model-7 scan modes 1, 2 and 3): tabulates the energy along the
//   composition, on both sides of the start. Modes 1 and 2 write the table
//   to standard output and end the engine when both sides reach the end of
//   the range; mode 3 keeps it and refines round its lowest point, again on
//   both sides of it.
// - Modell8: the tabulating scan of a model-8 phase.
//
// Every search ends at the lowest energy it has evaluated. A trial
// composition at which the minimisation eliminates the phase is a point
// like any other (the energy without the phase); the search goes on.
#include "engine/equilibrium/composition_search.hpp"

#include "common/fixed_format.hpp"
#include "engine/core/errors.hpp"
#include "engine/equilibrium/amount_resets.hpp"
#include "engine/models/mixed_compounds.hpp"
#include "engine/models/solution_models.hpp"

#include <cmath>

namespace orvex {

namespace fmt = common::fmt;

namespace {

inline constexpr int kNoSolvableComposition = 70;

double stepOf(int k) { return std::pow(10.0, -k); }

// Position of the phase the search works on.
int searchPosition(const Engine& e) { return variablePosition(e.sol, e.sol.search.id); }

int scanModeOf(const SolverState& v, int m) {
  return static_cast<int>(v.MODKV(m) == 7 ? v.PKV(6, m) : v.PKV(7 + v.NKOKV(m), m));
}

// The amounts of the searched phase follow its composition value, in the
// current and the new amounts.
void placeComposition(Engine& e, int m) {
  SolverState& v = e.sol;
  if (m > e.sys.NKV) return;
  const int c1 = v.IKOKV(1, m), c2 = v.IKOKV(2, m);
  if (v.MODKV(m) == 7) {
    resplitModel7(e, m);
    v.YKVN(c2, m) = v.YKV(c2, m);
  } else {
    v.YKV(c1, m) = v.YKV(c2, m) / v.PKV(8, m) * v.XKV8(m);
  }
  v.YKVN(c1, m) = v.YKV(c1, m);
}

// The minimisation goes on from a defined start at the new composition:
// the first amount reset in the first minimisation of an amount step, the
// second (the source state of a transport) after it.
void newComposition(Engine& e, const char* trace) {
  RunState& run = e.run;
  SolverState& v = e.sol;
  if (run.amountStep == 1)
    firstAmountReset(e);
  else
    secondAmountReset(e);
  if (run.switches.inertGas && run.inert.species != 0 && v.inertGasPosition != 0) {
    const int p = v.inertGasPosition;
    v.YGS(p) = v.YGSN(p) = run.BKOMP(run.inert.component) / v.AGS(p, run.inert.component);
    // At constant pressure the inert gas keeps the p/n ratio of the run,
    // once the run has one (from the source step of a transport).
    if (run.PMODUS && run.ratio > 0) {
      double n = 0;
      for (int i = 1; i <= v.NGA; ++i) n += v.YGS(i);
      run.PVSYS = run.ratio * n;
    }
    const double arg = run.PMODUS ? run.PVSYS : kGasConstantLatmSingle * run.TSYS / run.PVSYS;
    if (!(run.PVSYS > 0) || !(arg > 0)) throw TraceAbort(trace);
    v.LNPF = std::log(arg);
  }
  placeComposition(e, searchPosition(e));
}

// A point of the scan: the energy after a success, the failure otherwise;
// into the table or as a line on standard output.
void recordPoint(Engine& e, bool table, int rc, double value) {
  CompositionSearch& q = e.sol.search;
  if (rc != 0) {
    if (table) {
      q.ESCAN(q.tableIndex) = 0.0;
      q.YSCAN(q.tableIndex) = value;
      q.SOLVED(q.tableIndex) = false;
    } else {
      e.out << "x=" << fmt::F(25, 10, value) << "Error --> jump to next step\n";
    }
    return;
  }
  q.ESYS = ESYS(e);
  if (table) {
    q.ESCAN(q.tableIndex) = q.ESYS;
    q.YSCAN(q.tableIndex) = value;
    q.SOLVED(q.tableIndex) = true;
    ++q.solvedPoints;
  } else {
    e.out << "x=" << fmt::F(25, 10, value) << "Emin=" << fmt::D(25, 16, q.ESYS) << '\n';
  }
}

// The range of the composition value of the searched phase.
struct Range {
  double lo, hi;
  bool holds(double y) const { return y >= lo && y <= hi; }
};

Range rangeOf(const SolverState& v, int m) {
  if (v.MODKV(m) == 7) return {0.0, v.PKV(7, m)};
  return {v.PKV(3, m), v.PKV(4, m)};
}

// Refines the table round its lowest solved point with the next decade,
// or ends the search when the last decade is done. The refined sweep runs
// over both neighbours of the best point, best + 10^-k .. best - 10^-k in
// steps of 10^-(k+1) (as far as the range allows): the lowest energy of a
// finer step may lie on either side of the best point of the coarser one.
SearchOutcome refineTable(Engine& e, double& value, Range r) {
  CompositionSearch& q = e.sol.search;
  const int last = q.tableIndex - 1;
  int best = 0;
  for (int i = 1; i <= last; ++i)
    if (q.SOLVED(i) && (best == 0 || q.ESCAN(i) < q.ESCAN(best))) best = i;
  if (best == 0) {
    q.failureCode = kNoSolvableComposition;
    return SearchOutcome::Failed;
  }
  const double centre = q.YSCAN(best);
  ++q.k;
  q.solvedPoints = 0;
  if (q.k >= q.kmax) {
    q.finished = true;
    value = centre;
    return SearchOutcome::Continue;
  }
  const double step = stepOf(q.k);
  int j = 10;
  while (j > 0 && !r.holds(centre + j * step * q.d)) --j;
  q.origin = centre + j * step * q.d;
  q.sweepStep = 0;
  q.otherSide = true;  // the sweep ends with its table or with the range
  q.tableLimit = j + 11;
  value = q.origin;
  q.ESCAN.fill(0.0);
  q.YSCAN.fill(0.0);
  q.SOLVED.fill(false);
  q.tableIndex = 1;
  return SearchOutcome::Continue;
}

// The next point of a scan: one step further from the origin; when that
// leaves the range on the first side, the sweep turns and goes on from the
// origin the other way. False when both sides are done.
bool nextScanPoint(CompositionSearch& q, double& y, Range r) {
  ++q.sweepStep;
  y = q.origin - q.sweepStep * stepOf(q.k) * q.d;
  if (r.holds(y)) return true;
  if (q.otherSide) return false;
  q.otherSide = true;
  q.d = -q.d;
  q.sweepStep = 1;
  y = q.origin - stepOf(q.k) * q.d;
  return r.holds(y);
}

[[noreturn]] void scanComplete(const char* routine) {
  throw ImmediateStop(std::string(routine) +
                      ": the scan has reached the end of the composition range; its energies are listed above.");
}

// One step of Mod7Test from y; a step that would leave [lo, hi] turns.
void takeStep(CompositionSearch& q, double& y, double lo, double hi) {
  while (q.k < q.kmax) {
    const double next = y - stepOf(q.k) * q.d;
    if (next >= lo && next <= hi) {
      y = next;
      return;
    }
    if (q.improved) {
      q.d = -q.d;
      q.improved = false;
      continue;
    }
    ++q.k;
    q.d = -q.d;
  }
}

// Where the phase is absent both at the best point and here, the energy is
// that of the system without it, the same at every such composition: the
// descent cannot tell a direction and would stop on the plateau. It walks
// on in its direction at its decade, from the best point the other way once
// the range ends, and finishes at the best point when the phase is absent
// on both sides.
void walkPlateau(CompositionSearch& q, double& y, Range r) {
  y -= stepOf(q.k) * q.d;
  if (r.holds(y)) return;
  if (!q.plateauTurned) {
    q.plateauTurned = true;
    q.d = -q.d;
    y = q.YBEST - stepOf(q.k) * q.d;
    if (r.holds(y)) return;
  }
  q.finished = true;
  y = q.YBEST;
}

// `rc` is the code of the minimisation at y: a composition that could not
// be solved is a point no better than the best one (the caller lets that
// happen only once there is a best point).
SearchOutcome Mod7Test(Engine& e, int m, int rc = 0) {
  CompositionSearch& q = e.sol.search;
  double& y = e.sol.Yaktuell;
  const double X = e.sol.PKV(7, m);
  const bool absent = searchPosition(e) > e.sol.NKVA;
  if (rc == 0) q.ESYS = ESYS(e);
  if (rc == 0 && absent && q.bestAbsent) {
    walkPlateau(q, y, {0.0, X});
  } else if (rc == 0 && q.ESYS < q.EminGlobal) {
    q.improved = true;
    q.bestAbsent = absent;
    q.EminGlobal = q.ESYS;
    q.YBEST = y;
    q.stepCounter = 0;
    takeStep(q, y, 0.0, X);
    // No decade left to step in: the composition just reached is the result.
    if (q.k >= q.kmax) {
      q.finished = true;
      y = q.YBEST;
    }
  } else {
    // Back to where the energy was lower, then the other way or finer.
    q.d = -q.d;
    y -= stepOf(q.k) * q.d;
    if ((q.improved && q.totalSteps > 1) || q.stepCounter > 2) {
      ++q.k;
      q.stepCounter = 1;
    }
    q.improved = false;
    if (q.k >= q.kmax) {
      q.finished = true;
      y = q.YBEST;
    } else {
      takeStep(q, y, 0.0, X);
    }
  }
  newComposition(e, "Abbruch: Mod7Test-->ZSYS");
  ++q.stepCounter;
  ++q.totalSteps;
  return SearchOutcome::Continue;
}

SearchOutcome Mod7Scan(Engine& e, int m, int rc) {
  CompositionSearch& q = e.sol.search;
  double& y = e.sol.Yaktuell;
  const int mode = scanModeOf(e.sol, m);
  const bool table = mode == 3;
  const Range r = rangeOf(e.sol, m);
  recordPoint(e, table, rc, y);
  ++q.tableIndex;
  if (table && q.tableIndex > q.tableLimit) {
    if (refineTable(e, y, r) == SearchOutcome::Failed) return SearchOutcome::Failed;
  } else if (!nextScanPoint(q, y, r)) {
    if (!table) scanComplete("Mod7Scan");
    if (refineTable(e, y, r) == SearchOutcome::Failed) return SearchOutcome::Failed;
  }
  newComposition(e, "Abbruch: Mod7Scan-->ZSYS");
  return SearchOutcome::Continue;
}

SearchOutcome Modell8(Engine& e, int m, int rc) {
  CompositionSearch& q = e.sol.search;
  double& x = e.sol.XKV8(m);
  const int mode = scanModeOf(e.sol, m);
  const int NEQU = e.run.amountStep;
  const bool lines = (mode == 1 && NEQU == 1) || (mode == 2 && NEQU == 2);
  const Range r = rangeOf(e.sol, m);
  recordPoint(e, !lines, rc, x);
  ++q.tableIndex;
  // Every scan that fills the table refines it when the table is full.
  if (!lines && q.tableIndex > q.tableLimit) {
    if (refineTable(e, x, r) == SearchOutcome::Failed) return SearchOutcome::Failed;
  } else if (!nextScanPoint(q, x, r)) {
    if (!(mode == 0 || (mode == 2 && NEQU == 1))) scanComplete("Modell8");
    if (refineTable(e, x, r) == SearchOutcome::Failed) return SearchOutcome::Failed;
  }
  newComposition(e, "Abbruch: Modell8-->ZSYS");
  return SearchOutcome::Continue;
}

// Does model 7 scan (rather than descend) in this minimisation?
bool model7Scans(const Engine& e, int m) {
  const int mode = scanModeOf(e.sol, m);
  const int NEQU = e.run.amountStep;
  return (mode == 1 && NEQU == 1) || (mode == 2 && NEQU >= 2) || mode == 3;
}

}  // namespace

void beginCompositionSearch(Engine& e) {
  SolverState& v = e.sol;
  CompositionSearch& q = v.search;
  q.reset();
  int m = lastModel7Position(e);
  if (m != 0) {
    q.model = 7;
  } else {
    for (int j = 1; j <= e.sys.NKV; ++j)
      if (v.MODKV(j) == 8 && (m == 0 || v.IKV(j) > v.IKV(m))) m = j;
    if (m == 0) return;
    q.model = 8;
  }
  q.active = true;
  q.id = v.IKV(m);
  q.EminGlobal = HUGE_VAL;
  if (q.model == 7) {
    const double a1 = v.YKV0(v.IKOKV(1, m), m), a2 = v.YKV0(v.IKOKV(2, m), m);
    const double X = v.PKV(7, m);
    v.Yaktuell = a1 / (a1 + a2) * X;
    q.k = static_cast<int>(v.PKV(4, m));
    q.kmax = static_cast<int>(1 + v.PKV(5, m));
    const double first = v.Yaktuell - stepOf(q.k);
    q.d = (first >= 0 && first <= X) ? 1 : -1;
  } else {
    q.k = static_cast<int>(v.PKV(6, m));
    q.kmax = static_cast<int>(v.PKV(7, m));
    const double first = v.XKV8(m) - stepOf(q.k);
    q.d = first < v.PKV(3, m) ? -1 : (first <= v.PKV(4, m) ? 1 : -1);
  }
  q.origin = q.model == 7 ? v.Yaktuell : v.XKV8(m);
  q.start = q.origin;
  q.returnsWithReset = m <= v.NKVA;
  placeComposition(e, m);
}

void restartAtComposition(Engine& e, double c, bool reset) {
  SolverState& v = e.sol;
  const int m = searchPosition(e);
  if (v.search.model == 7)
    v.Yaktuell = c;
  else
    v.XKV8(m) = c;  // follows the phase through the exchanges of the reset
  if (reset)
    newComposition(e, v.search.model == 7 ? "Abbruch: Mod7Test-->ZSYS" : "Abbruch: Modell8-->ZSYS");
  else
    placeComposition(e, m);
}

double searchedComposition(const Engine& e) {
  const SolverState& v = e.sol;
  return compositionOfMixedCompound(v, searchPosition(e));
}

bool compositionSearchActive(const Engine& e) {
  const CompositionSearch& q = e.sol.search;
  if (!q.active) return false;
  if (searchPosition(e) <= e.sol.NKVA) return true;
  // Eliminated at a trial composition: that point is the energy without the
  // phase, and the search goes on (the reset before the next composition
  // brings the phase back), so that the result does not depend on a trial
  // point. A search that has finished ends here.
  return q.returnsWithReset && !q.finished;
}

SearchOutcome compositionSearchStep(Engine& e) {
  CompositionSearch& q = e.sol.search;
  if (!q.active || q.finished) return SearchOutcome::Finished;
  const int m = searchPosition(e);
  SearchOutcome out;
  if (q.model == 7)
    out = model7Scans(e, m) ? Mod7Scan(e, m, 0) : Mod7Test(e, m);
  else
    out = Modell8(e, m, 0);
  if (out == SearchOutcome::Continue) e.sol.NIT = 0;
  return out;
}

bool compositionSearchRecovers(Engine& e, int& rc) {
  CompositionSearch& q = e.sol.search;
  if (!q.active || q.finished || rc == kNoSolvableComposition) return false;
  const int m = searchPosition(e);
  if (m > e.sys.NKV) return false;
  // The descent takes a composition that cannot be solved as a point no
  // better than its best one and goes on, so that one trial point does not
  // end the equilibrium; before it has a solved point the failure stands.
  if (q.model == 7 && !model7Scans(e, m)) {
    if (!(q.EminGlobal < HUGE_VAL)) return false;
    Mod7Test(e, m, rc);
    return true;
  }
  if (e.hooks.scanPointFailed) e.hooks.scanPointFailed(e, rc);
  if (q.model == 7) placeComposition(e, searchPosition(e));
  const int pos = searchPosition(e);
  const SearchOutcome out = q.model == 7 ? Mod7Scan(e, pos, rc) : Modell8(e, pos, rc);
  if (out == SearchOutcome::Failed) {
    rc = q.failureCode;
    return false;
  }
  return true;
}

}  // namespace orvex
