#include "engine/equilibrium/variable_phase_steps.hpp"

#include "engine/models/composition_routines.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvex {

namespace {

// A phase enters at this fraction of the most its scarcest component
// allows: the Newton step then sets its total in one cycle, while an
// entering amount above what the job holds (1e-8 mol of sulfur beside
// 1e-22 mol in the whole sink) makes the linear system singular to
// rounding.
constexpr double kEnteringShare = 1e-2;

}  // namespace

void sizeEnteringPhase(Engine& e, int m) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  double total = 0;
  for (int k = 1; k <= s.NEC; ++k) total += v.YKVN(k, m);
  double most = HUGE_VAL;  // the largest total the job's amounts allow
  for (int k = 1; k <= s.NEC; ++k)
    if (v.YKVN(k, m) > 0) most = std::min(most, e.run.BKOMP(k) * total / v.YKVN(k, m));
  // A component the job holds none of (an element held back at the source)
  // leaves nothing to scale by: the phase keeps its trial amounts.
  if (!(most > 0) || !(total > kEnteringShare * most)) return;
  const double scale = kEnteringShare * most / total;
  for (int k = 1; k <= s.NEC; ++k) v.YKVN(k, m) *= scale;
}

int defectBranches(const SolverState& v, int m) {
  switch (v.MODKV(m)) {
    case 3:
      return 1;
    case 4:
      return 2;
    default:
      return 0;
  }
}

// With z1 the non-metal and z2, z3 the metals: model 3 has x = z1/z2 below
// its upper limit PKV(5); model 4 has its branches at x1 = x - (1 - y) delta
// and x2 = x + y delta (x = z1/(z2 + z3), y = z2/(z2 + z3), delta =
// PKV(11) - PKV(6)) below PKV(5) and PKV(10). Multiplied by the metal
// amount, each condition is linear in the amounts.
double emptySites(const SolverState& v, int m, int branch, bool newAmounts) {
  auto z = [&](int i) {
    const int k = v.IKOKV(i, m);
    return newAmounts ? v.YKVN(k, m) : v.YKV(k, m);
  };
  if (v.MODKV(m) == 3) return v.PKV(5, m) * z(2) - z(1);
  const double delta = v.PKV(11, m) - v.PKV(6, m);
  const double metal = z(2) + z(3);
  if (branch == 1) return v.PKV(5, m) * metal - (z(1) - delta * z(3));
  return v.PKV(10, m) * metal - (z(1) + delta * z(2));
}

bool emptySitesRemain(const SolverState& v) {
  for (int m = 1; m <= v.NKVA; ++m)
    for (int b = 1; b <= defectBranches(v, m); ++b)
      if (emptySites(v, m, b, false) > 0 && !(emptySites(v, m, b, true) > 0)) return false;
  return true;
}

double worstComponentResidual(Engine& e) {
  SolverState& v = e.sol;
  double worst = 0;
  for (int m = 1; m <= v.NKVA; ++m) {
    if (v.MODKV(m) > 6) continue;
    // The component potentials at the result's amounts (the cycle formed
    // them at the amounts it started from); the phase's working amounts
    // are put back.
    std::array<double, MaxNEC + 1> kept{};
    for (int k = 1; k <= e.sys.NEC; ++k) {
      kept[static_cast<std::size_t>(k)] = v.YKV(k, m);
      v.YKV(k, m) = v.YKVN(k, m);
    }
    int invalid = 0;
    const bool evaluated = compositionRoutine(e, m, 2, invalid) == 0;
    for (int j = 1; j <= v.NKOKV(m) && evaluated; ++j) {
      const int k = v.IKOKV(j, m);
      const double r = std::fabs(v.MUKV(k, m) - v.POTK(k));
      worst = std::isfinite(r) ? std::max(worst, r) : HUGE_VAL;
    }
    for (int k = 1; k <= e.sys.NEC; ++k) v.YKV(k, m) = kept[static_cast<std::size_t>(k)];
  }
  return worst;
}

}  // namespace orvex
