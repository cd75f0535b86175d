#include "engine/equilibrium/composition_finish.hpp"

#include "engine/equilibrium/careful_minimisation.hpp"
#include "engine/equilibrium/composition_search.hpp"
#include "engine/equilibrium/iteration_steps.hpp"
#include "engine/equilibrium/potential_newton.hpp"
#include "engine/equilibrium/standard_iteration.hpp"
#include "engine/models/mixed_compounds.hpp"

#include <cmath>

namespace orvex {

namespace {

// Grid of the driving force over the whole range: fine enough to find the
// right valley where the mixing enthalpy opens a miscibility gap.
constexpr int kGridIntervals = 200;

// The composition is settled when the bracket is this narrow (a fraction of
// the range): far below the last decade any search is given.
constexpr double kSettled = 1e-9;

// The first step from the search's result, as a fraction of the range.
constexpr double kProbe = 1e-7;

// Minimisations at fixed compositions one finish may use.
constexpr int kMaxTrials = 40;

struct Range {
  double lo, hi;
};

Range rangeOfSearched(const Engine& e, int m) {
  const SolverState& v = e.sol;
  if (v.MODKV(m) == 7) return {0.0, v.PKV(7, m)};
  return {v.PKV(3, m), v.PKV(4, m)};
}

int searchedPosition(const Engine& e) { return variablePosition(e.sol, e.sol.search.id); }

// A minimisation result to return to: the solver state and the pressure
// (the amount resets and the inert gas may set it).
struct Snapshot {
  SolverState sol;
  double PVSYS = 0;
  double h = HUGE_VAL;  // c - c* of this result
  double energy = 0;
};

void take(Snapshot& s, const Engine& e, double h) {
  s.sol = e.sol;
  s.PVSYS = e.run.PVSYS;
  s.h = h;
  s.energy = ESYS(e);
}

void restore(Engine& e, const Snapshot& s) {
  e.sol = s.sol;
  e.run.PVSYS = s.PVSYS;
}

// Newton steps on the element potentials (potential_newton.hpp), with every
// gas species in: one that the cycles eliminated comes back at its amount at
// the potentials, however small.
bool polish(Engine& e, int freePosition) {
  SolverState& v = e.sol;
  const int NGA = v.NGA;
  v.NGA = e.sys.NG;
  if (polishWithPotentials(e, freePosition)) return true;
  v.NGA = NGA;
  return false;
}

}  // namespace

double lowestDrivingForceComposition(const Engine& e, int m, double lo, double hi) {
  int best = 0;
  double bestD = HUGE_VAL;
  const double width = hi - lo;
  auto at = [&](int j) { return j == kGridIntervals ? hi : lo + width * j / kGridIntervals; };
  for (int j = 0; j <= kGridIntervals; ++j) {
    const double D = mixedCompoundDrivingForce(e, m, at(j));
    if (D < bestD) bestD = D, best = j;
  }
  // The minimum lies between the neighbours of the lowest grid point: where
  // the slope turns from falling to rising (the logarithms of the mixing
  // entropy make it -inf and +inf at the ends of the range).
  double a = at(best > 0 ? best - 1 : 0), b = at(best < kGridIntervals ? best + 1 : kGridIntervals);
  if (!(mixedCompoundDrivingSlope(e, m, a) < 0)) return a;
  if (!(mixedCompoundDrivingSlope(e, m, b) > 0)) return b;
  for (int i = 0; i < 200; ++i) {
    const double c = 0.5 * (a + b);
    if (c <= a || c >= b) break;
    if (mixedCompoundDrivingSlope(e, m, c) < 0)
      a = c;
    else
      b = c;
  }
  return 0.5 * (a + b);
}

namespace {

class Finish {
 public:
  explicit Finish(Engine& e) : e_(e), NEQU_(e.run.amountStep - 1) {}

  void run() {
    SolverState& v = e_.sol;
    int m = searchedPosition(e_);
    if (m < 1 || m > e_.sys.NKV) return;
    range_ = rangeOfSearched(e_, m);
    const double width = range_.hi - range_.lo;
    if (!(width > 0)) return;
    tolerance_ = kSettled * width;
    // Close enough: a tenth of a step of the search's last decade. The
    // element potentials of a sink, where the deposit and the traces of the
    // gas are 1e-6 of it, carry a rounding that moves the composition of
    // lowest driving force by about 1e-7.
    settled_ = std::fmax(0.1 * std::pow(10.0, 1 - v.search.kmax), tolerance_);
    // Newton steps on the element potentials give every gas amount and the
    // balances to the rounding, and the potentials the composition is read
    // from with them (the cycles leave a trace of 1e-6 of the gas 1e-6 off).
    polish(e_, 0);
    m = searchedPosition(e_);
    const double c0 = searchedComposition(e_);
    const double h0 = c0 - lowestDrivingForceComposition(e_, m, range_.lo, range_.hi);
    const bool present = m <= v.NKVA;
    // Present at the minimum of its driving force, or absent and stable
    // nowhere: the search's result is the equilibrium.
    if (present && std::fabs(h0) <= settled_) return;
    if (!present && !(minimumDrivingForce(m) < 0)) return;
    take(search_, e_, h0);
    best_ = search_;
    if (!(present && freeFinish())) solve(c0, h0);
    finishWith(c0);
  }

 private:
  double minimumDrivingForce(int m) const {
    return mixedCompoundDrivingForce(e_, m, lowestDrivingForceComposition(e_, m, range_.lo, range_.hi));
  }

  // Newton steps with the composition free, from the present result: where
  // they settle at the composition of lowest driving force over the whole
  // range, that is the equilibrium (and the best result). Otherwise the
  // state is as before.
  bool freeFinish() {
    int m = searchedPosition(e_);
    if (m > e_.sol.NKVA) return false;
    take(trial_, e_, 0.0);
    if (polish(e_, m)) {
      m = searchedPosition(e_);
      const double h = searchedComposition(e_) - lowestDrivingForceComposition(e_, m, range_.lo, range_.hi);
      if (m <= e_.sol.NKVA && std::fabs(h) <= settled_) {
        take(best_, e_, h);
        return true;
      }
    }
    restore(e_, trial_);
    return false;
  }

  // The minimisation with the phase held at c; h = c - c* of its result.
  // It starts from the result nearest to the root so far (a neighbouring
  // composition: a few cycles), and where that fails from the amount reset
  // of the search.
  bool evaluate(double c, double& h) {
    for (const bool reset : {false, true}) {
      if (++trials_ > kMaxTrials) return false;
      e_.run.amountStep = NEQU_;
      if (!reset) {
        restore(e_, best_);
        acceptNewAmounts(e_);
      }
      restartAtComposition(e_, c, reset);
      const int rc = minimiseAtFixedComposition(e_);
      e_.run.amountStep = NEQU_ + 1;
      if (rc != 0) continue;
      polish(e_, 0);
      const int m = searchedPosition(e_);
      h = c - lowestDrivingForceComposition(e_, m, range_.lo, range_.hi);
      if (std::fabs(h) < std::fabs(best_.h)) take(best_, e_, h);
      // Close to the root the Newton steps with the composition free
      // finish it at once.
      if (std::fabs(h) > settled_ && freeFinish()) h = best_.h;
      return true;
    }
    return false;
  }

  // The root of h from the search's result (c0, h0). A first small step
  // towards the composition of lowest driving force measures the slope of
  // h: about 1 where the phase is a small part of the system (the element
  // potentials hardly follow its composition), very large where the phase
  // holds nearly all of two elements (a change of its composition in the
  // sixth decimal changes what is left in the gas several times over).
  // Secant steps follow, limited to the step to the lowest driving force,
  // until h changes sign; then Anderson-Bjorck inside the bracket.
  bool solve(double c0, double h0) {
    double a = c0, ha = h0;
    double b = clamp(c0 - std::copysign(std::fmin(std::fabs(h0), kProbe * (range_.hi - range_.lo)), h0));
    double hb = 0;
    if (!evaluateToward(a, b, hb)) return false;
    for (int step = 0; (hb > 0) == (ha > 0); ++step) {
      if (std::fabs(hb) <= settled_) return true;
      if (step == 12) return false;
      // The secant step, where h rises with c; otherwise (or beyond it) the
      // step to the lowest driving force.
      const double slope = (hb - ha) / (b - a);
      double next = b - hb;
      if (slope > 0 && std::fabs(hb / slope) < std::fabs(hb)) next = b - 2 * hb / slope;
      next = clamp(next);
      if (next == b) return false;
      a = b, ha = hb;
      b = next;
      if (!evaluateToward(a, b, hb)) return false;
    }
    while (std::fabs(b - a) > tolerance_) {
      if (std::fabs(hb) <= settled_) return true;
      double c = b - hb * (b - a) / (hb - ha);
      const double lo = std::fmin(a, b), hi = std::fmax(a, b);
      if (!(c > lo && c < hi)) c = 0.5 * (a + b);
      double hc = 0;
      if (!evaluate(c, hc)) return false;
      if ((hc > 0) != (hb > 0)) {
        a = b, ha = hb;
      } else {
        const double f = 1 - hc / hb;
        ha *= f > 0 ? f : 0.5;
      }
      b = c, hb = hc;
    }
    return true;
  }

  // Evaluates at b; a composition whose minimisation fails is replaced by
  // points halfway back towards a.
  bool evaluateToward(double a, double& b, double& hb) {
    for (int i = 0; i < 4; ++i) {
      if (evaluate(b, hb)) return true;
      if (trials_ > kMaxTrials) return false;
      b = 0.5 * (a + b);
    }
    return false;
  }

  double clamp(double c) const { return std::fmin(range_.hi, std::fmax(range_.lo, c)); }

  // Holds the best result found, where it is not higher in energy than the
  // search's: a finish that lost its way keeps the search's result.
  void finishWith(double c0) {
    const double slack = 1e-10 * (std::fabs(search_.energy) + 1);
    const bool better = std::fabs(best_.h) < std::fabs(search_.h) && best_.energy <= search_.energy + slack;
    restore(e_, better ? best_ : search_);
    e_.run.amountStep = NEQU_ + 1;
    SolverState& v = e_.sol;
    const double c = searchedComposition(e_);
    if (c != c0) v.composition = {true, v.search.id, v.search.model, c0, c};
  }

  Engine& e_;
  const int NEQU_;
  Range range_{};
  double tolerance_ = 0;  // the bracket is narrow enough
  double settled_ = 0;    // |h| is small enough
  int trials_ = 0;
  Snapshot search_, best_, trial_;
};

}  // namespace

void finishComposition(Engine& e) { Finish(e).run(); }

int minimiseAtFixedComposition(Engine& e) {
  CompositionSearch& q = e.sol.search;
  const bool active = q.active;
  q.active = false;
  int rc = minimiseStandardAtFixedComposition(e);
  // At a fixed composition the mixed compound is a stoichiometric phase,
  // which the careful path takes like any other.
  if (rc != 0 && recoverable(rc)) rc = minimiseCarefully(e, rc);
  q.active = active;
  return rc;
}

int rescueComposition(Engine& e, int code) {
  CompositionSearch& q = e.sol.search;
  if (!recoverable(code)) return code;
  const int m = searchedPosition(e);
  if (m < 1 || m > e.sys.NKV) return code;
  const double c = q.EminGlobal < HUGE_VAL ? q.YBEST : q.start;
  const int NEQU = e.run.amountStep;
  restartAtComposition(e, c, true);
  if (minimiseAtFixedComposition(e) != 0) {
    e.run.amountStep = NEQU;
    return code;
  }
  finishComposition(e);
  CompositionNote& note = e.sol.composition;
  note.id = q.id;
  note.model = q.model;
  note.from = c;
  if (!note.moved) note.to = searchedComposition(e);
  note.failedCode = code;
  return 0;
}

}  // namespace orvex
