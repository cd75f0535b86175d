#include "engine/equilibrium/amount_resets.hpp"

#include "engine/core/constants.hpp"
#include "engine/equilibrium/phase_changes.hpp"

namespace orvex {

namespace {

// Brings every species to the position `target` gives it, exchanging two
// positions at a time as the solver does.
template <int N, class Swap>
void restorePositions(Vec1<int, N>& map, int count, const Vec1<int, N>& target, Swap swap) {
  for (int i = 1; i <= count; ++i) {
    if (map(i) == target(i)) continue;
    for (int j = i + 1; j <= count; ++j)
      if (map(j) == target(i)) {
        swap(i, j);
        break;
      }
  }
}

template <int N>
Vec1<int, N> identity() {
  Vec1<int, N> id;
  for (int i = 1; i <= N; ++i) id(i) = i;
  return id;
}

}  // namespace

void firstAmountReset(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  restorePositions(v.IGS, s.NG, identity<MaxNG>(), [&](int i, int j) { swapGasPositions(e, i, j); });
  for (int i = 1; i <= s.NG; ++i) {
    v.YGS(i) = s.YGS0(i);
    v.YGSN(i) = s.YGS0(i);
  }
  restorePositions(v.IKR, s.NKR, identity<MaxNKR>(), [&](int i, int j) { swapPurePositions(e, i, j); });
  v.NGA = s.NG;
  v.NKRA = e.run.resetNKRA;
  v.NKVA = e.run.resetNKVA;
  for (int i = 1; i <= v.NKRA; ++i) {
    v.YKR(i) = 0.0;
    v.YKRN(i) = 0.0;
  }
  for (int m = 1; m <= v.NKVA; ++m)
    for (int k = 1; k <= s.NEC; ++k) {
      v.YKV(k, m) = v.YKV0(k, m);
      v.YKVN(k, m) = v.YKV0(k, m);
    }
}

void saveSourceState(Engine& e) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  SavedState& src = e.transport.source;
  src.IGS = v.IGS;
  src.IKR = v.IKR;
  src.IKV = v.IKV;
  for (int i = 1; i <= s.NG; ++i) src.YGS(i) = i <= v.NGA ? v.YGSN(i) : kAbsentGasAmount;
  // The condensed phases start again from the starting assemblage.
  src.NKRA = e.run.resetNKRA;
  src.NKVA = e.run.resetNKVA;
  for (int i = 1; i <= s.NKR; ++i) src.YKR(i) = i <= v.NKRA ? v.YKRN(i) : 0.0;
  // A variable phase that the source equilibrium eliminated keeps the
  // amounts it had when it left, negative ones among them; the sink would
  // start with a phase of negative amount. It starts from the job's
  // starting amounts instead.
  for (int m = 1; m <= s.NKV; ++m) {
    bool usable = true;
    if (m > v.NKVA)  // eliminated: usable only with every component's amount above 0
      for (int j = 1; j <= v.NKOKV(m); ++j) {
        const int k = v.IKOKV(j, m);
        if (k >= 1 && k <= s.NEC && !(v.YKVN(k, m) > 0)) usable = false;
      }
    for (int k = 1; k <= s.NEC; ++k) src.YKV(k, m) = usable ? v.YKVN(k, m) : v.YKV0(k, m);
  }
  src.NGA = s.NG;
  src.PVSYS = e.run.PVSYS;
}

void secondAmountReset(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  const SavedState& src = e.transport.source;
  restorePositions(v.IGS, s.NG, src.IGS, [&](int i, int j) { swapGasPositions(e, i, j); });
  restorePositions(v.IKR, s.NKR, src.IKR, [&](int i, int j) { swapPurePositions(e, i, j); });
  restorePositions(v.IKV, s.NKV, src.IKV, [&](int i, int j) { swapVariablePositions(e, i, j); });
  for (int i = 1; i <= s.NG; ++i) {
    v.YGS(i) = src.YGS(i);
    v.YGSN(i) = src.YGS(i);
  }
  for (int i = 1; i <= s.NKR; ++i) {
    v.YKR(i) = src.YKR(i);
    v.YKRN(i) = src.YKR(i);
  }
  for (int m = 1; m <= s.NKV; ++m)
    for (int k = 1; k <= s.NEC; ++k) {
      v.YKV(k, m) = src.YKV(k, m);
      v.YKVN(k, m) = src.YKV(k, m);
    }
  v.NGA = src.NGA;
  v.NKRA = src.NKRA;
  v.NKVA = src.NKVA;
  e.run.PVSYS = src.PVSYS;
}

}  // namespace orvex
