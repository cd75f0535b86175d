#include "engine/run/variations.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/free_format_reader.hpp"
#include "engine/equilibrium/amount_resets.hpp"
#include "engine/models/solution_models.hpp"

#include <fstream>
#include <ostream>

namespace orvex {

namespace {

constexpr double kSmallestTrial = 1e-9;  // mol of the inert element
constexpr double kLargestTrial = 1.0;

double workingGasSum(const SolverState& v) {
  double n = 0;
  for (int i = 1; i <= v.NGA; ++i) n += v.YGS(i);
  return n;
}

// In P mode the variations keep the ratio p/n of the source gas: the
// pressure follows the amount of gas. Before the first transport step there
// is no such ratio; the pressure then stays as the job gives it.
void followPressure(Engine& e) {
  if (!e.run.PMODUS || !e.run.transportFlag) return;
  InertGasState& ig = e.run.inert;
  if (!ig.pressureKept) {
    ig.keptPressure = e.run.PVSYS;
    ig.pressureKept = true;
  }
  e.run.PVSYS = e.run.ratio * workingGasSum(e.sol);
}

// The reset before a retry: the starting state in V mode, the source state
// in P mode once there is one.
void resetForRetry(Engine& e) {
  if (!e.run.PMODUS || !e.run.transportFlag)
    firstAmountReset(e);
  else
    secondAmountReset(e);
}

}  // namespace

int readSwitches(Engine& e) {
  RunSwitches& sw = e.run.switches;
  sw = RunSwitches{};
  const auto path = common::findExisting(e.workDir, "Variationen");
  std::ifstream in;
  if (!path.empty()) in.open(path);
  if (path.empty() || !in) {
    e.out << "No \"Variationen\"-file found --> continue without variations\n";
    return 0;
  }
  int v[5];
  try {
    common::FreeFormatReader r(in, "Variationen");
    r.beginRead();
    r.integers(v, 5, "switch");
  } catch (const common::ReadError&) {
    return 1;
  }
  sw.inertGas = v[0] == 1;
  sw.mixing = v[1] == 1;
  sw.cluster = v[2] == 1;
  sw.partialPressures = v[3] == 1;
  sw.timeDependent = v[4] == 1;
  if (sw.mixing) e.run.mixing.counter = 0;
  if (sw.timeDependent && sw.cluster) e.out << "Cluster- and timedependent simulatiosible at the same time (yet)!\n";
  return 0;
}

void findInertGas(Engine& e) {
  const SystemModel& s = e.sys;
  InertGasState& ig = e.run.inert;
  ig = InertGasState{};
  e.run.switches.inertGas = false;
  bool several = false;
  for (int k = s.NEC + 1; k <= s.NE; ++k) {
    int count = 0, species = 0;
    bool bound = false;
    for (int i = 1; i <= s.NG; ++i) {
      if (s.AGS(i, k) == 0) continue;
      for (int l = 1; l <= s.NE; ++l)
        if (l != k && s.AGS(i, l) != 0) bound = true;
      ++count;
      species = i;
    }
    if (bound || count == 0) continue;
    if (count == 1) {
      ig.species = species;
      ig.component = k;
      e.run.switches.inertGas = true;
    } else {
      several = true;
    }
  }
  if (ig.species != 0) {
    const int atoms = s.AGS(ig.species, ig.component);
    ig.setAmount = e.run.BKOMP(ig.component);
    e.sys.YGS0(ig.species) = ig.setAmount / atoms;
    const int pos = gasPosition(e.sol, ig.species);
    e.sol.YGS(pos) = e.sol.YGSN(pos) = e.sys.YGS0(ig.species);
    e.sol.inertGasPosition = pos;
  } else if (several) {
    e.out << "You have defined an inertgas with more than 1 species. Such an inertgas does not work with the "
             "automatic inertgasvariaton, which is therefore deactivated. If an error occurs you should consider "
             "defining the inertgas with only 1 species.\n";
  } else {
    e.out << "No inertgas detected, inertgasvariation is deactivated. If an error occurs you should consider "
             "defining a inertgas!\n";
  }
}

int inertGasVariation(Engine& e, int rc) {
  InertGasState& ig = e.run.inert;
  if (ig.species == 0) return rc;
  double& b = e.run.BKOMP(ig.component);
  if (b >= kLargestTrial) {
    b = ig.setAmount;
    ig.ladder = 1;
    ig.toggle = 0;
    return rc;
  }
  resetForRetry(e);
  b = static_cast<double>(ig.ladder) * kSmallestTrial;
  if (ig.toggle == 1) {
    ig.ladder *= 2;
    ig.toggle = 0;
  } else {
    ig.ladder *= 5;
    ig.toggle = 1;
  }
  const int atoms = e.sys.AGS(ig.species, ig.component);
  const int pos = gasPosition(e.sol, ig.species);
  e.sol.YGS(pos) = e.sol.YGSN(pos) = b / atoms;
  followPressure(e);
  return 0;
}

namespace {

// The first split of a mixing variation follows from the start amounts of
// the two end members: all of the one that is 0 in the job, the other, or
// half and half.
void startMixing(MixingState& mx) {
  mx.S = mx.a1Start + mx.a2Start;
  if (mx.a1Start == 0)
    mx.state = 1;
  else if (mx.a2Start == 0)
    mx.state = 2;
  else if (mx.S * 0.5 == mx.a1Start)
    mx.state = 3;
  else
    mx.state = 4;
  mx.f0 = mx.a1Start / mx.S;
}

// Back to a starting point for the new split: the amounts of the first
// step at fixed volume; at constant pressure in a transport, the second
// reset, with the inert gas at the amount its gas species holds now.
void restartForNewSplit(Engine& e) {
  SolverState& v = e.sol;
  if (!e.run.PMODUS && e.run.amountStep == 1) {
    firstAmountReset(e);
  } else if (e.run.PMODUS && e.run.amountStep > 1 && e.run.transportFlag) {
    secondAmountReset(e);
    const InertGasState& ig = e.run.inert;
    if (ig.species != 0)
      e.run.BKOMP(ig.component) = e.sys.AGS(ig.species, ig.component) * v.YGS(gasPosition(v, ig.species));
    followPressure(e);
  }
}

}  // namespace

int mixingVariation(Engine& e, int rc) {
  const int m = lastModel7Position(e);
  if (m == 0) return rc;
  SolverState& v = e.sol;
  MixingState& mx = e.run.mixing;
  const int c1 = v.IKOKV(1, m), c2 = v.IKOKV(2, m);
  double& a1 = v.YKV0(c1, m);
  double& a2 = v.YKV0(c2, m);
  if (mx.counter == 0) startMixing(mx);
  const double S = mx.S;
  int code = 0;
  bool gaveUp = false;
  switch (mx.state) {
    case 2:
      a1 = 0, a2 = S;
      mx.state = 5;
      break;
    case 3:
      if (mx.counter == 1 || mx.counter == 3) {
        a1 = S, a2 = 0;
        mx.state = 6;
        mx.counter = 0;
      } else {
        a1 = 0, a2 = S;
      }
      break;
    case 4:
      a1 = a2 = S * 0.5;
      mx.counter = 1;
      mx.state = 3;
      break;
    case 5:
      a1 = a2 = S * 0.5;
      mx.state = 6;
      mx.counter = 0;
      break;
    case 6: {
      // A scan of the composition in steps of 0.1 of x.
      const double X = v.PKV(7, m);
      const double d = mx.f0 < X * 0.5 ? mx.counter * 0.1 : X - mx.counter * 0.1;
      if (d <= 1e-5 || d >= X - 1e-5) {
        a1 = mx.a1Start, a2 = mx.a2Start;
        mx.counter = -1;
        gaveUp = true;
        code = rc;
      } else {
        a1 = (d / X) * S;
        a2 = ((X - d) / X) * S;
      }
      break;
    }
    default:  // state 1 and anything unexpected
      a1 = S, a2 = 0;
      mx.state = 5;
      break;
  }
  ++mx.counter;
  if (gaveUp) return code;

  restartForNewSplit(e);
  const double X = v.PKV(7, m);
  v.Yaktuell = (a1 + a2) > 0 ? X * a1 / (a1 + a2) : 0.0;
  resplitModel7(e, m);
  return 0;
}

void clearVariationState(Engine& e) {
  e.run.mixing.counter = 0;
  e.run.inert.ladder = 1;
  e.run.inert.toggle = 0;
}

void showInertGasAtItsSetAmount(Engine& e) {
  InertGasState& ig = e.run.inert;
  // Only while a trial amount stands in for the amount of the job.
  if (!e.run.switches.inertGas || ig.species == 0 || e.run.BKOMP(ig.component) == ig.setAmount) return;
  const int pos = gasPosition(e.sol, ig.species);
  ig.savedAmount = e.sol.YGSN(pos);
  ig.savedPressure = e.run.PVSYS;
  ig.savedComponent = e.run.BKOMP(ig.component);
  e.sol.YGSN(pos) = ig.setAmount / e.sys.AGS(ig.species, ig.component);
  e.run.BKOMP(ig.component) = ig.setAmount;
  if (e.run.PMODUS && ig.pressureKept) e.run.PVSYS = ig.keptPressure;
  ig.shown = true;
}

void restoreInertGasAfterOutput(Engine& e) {
  InertGasState& ig = e.run.inert;
  if (!ig.shown) return;
  e.sol.YGSN(gasPosition(e.sol, ig.species)) = ig.savedAmount;
  e.run.PVSYS = ig.savedPressure;
  e.run.BKOMP(ig.component) = ig.savedComponent;
  ig.shown = false;
  ig.pressureKept = false;
}

}  // namespace orvex
