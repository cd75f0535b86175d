#include "engine/equilibrium/phase_changes.hpp"

#include "engine/core/constants.hpp"
#include "engine/models/mixed_compounds.hpp"
#include "engine/models/solution_models.hpp"
#include "engine/numerics/linear_solver.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace orvex {

namespace {

// The components listed for the phase at position m: IKOKV(1..n, m) >= 1.
int listedCount(const SolverState& v, int m) {
  int n = 0;
  while (n < MaxNEC && v.IKOKV(n + 1, m) >= 1) ++n;
  return n;
}

// Copies the amounts of the phase at the last present position to position
// m, whose phase has just been swapped behind the present ones.
void takeOverLastVariableAmounts(SolverState& v, int m, bool withNew) {
  for (int k = 1; k <= MaxNEC; ++k) {
    v.YKV(k, m) = v.YKV(k, v.NKVA);
    if (withNew) v.YKVN(k, m) = v.YKVN(k, v.NKVA);
  }
}

}  // namespace

void swapGasPositions(Engine& e, int i, int j) {
  if (i == j) return;
  SolverState& v = e.sol;
  std::swap(v.IGS(i), v.IGS(j));
  std::swap(v.G0GS(i), v.G0GS(j));
  for (int k = 1; k <= MaxNE; ++k) std::swap(v.AGS(i, k), v.AGS(j, k));
  if (v.inertGasPosition == i)
    v.inertGasPosition = j;
  else if (v.inertGasPosition == j)
    v.inertGasPosition = i;
}

void swapPurePositions(Engine& e, int k, int last) {
  if (k == last) return;
  SolverState& v = e.sol;
  std::swap(v.IKR(k), v.IKR(last));
  std::swap(v.G0KR(k), v.G0KR(last));
  for (int c = 1; c <= MaxNEC; ++c) std::swap(v.AKR(k, c), v.AKR(last, c));
}

void SORTKR(Engine& e, int k) { swapPurePositions(e, k, e.sol.NKRA); }

void SORTKV(Engine& e, int k) { swapVariablePositions(e, k, e.sol.NKVA); }

void swapVariablePositions(Engine& e, int k, int last) {
  if (k == last) return;
  SolverState& v = e.sol;
  std::swap(v.IKV(k), v.IKV(last));
  std::swap(v.MODKV(k), v.MODKV(last));
  std::swap(v.NKOKV(k), v.NKOKV(last));
  for (int c = 1; c <= MaxNEC; ++c) {
    std::swap(v.G0KV(c, k), v.G0KV(c, last));
    std::swap(v.IKOKV(c, k), v.IKOKV(c, last));
    std::swap(v.YKV0(c, k), v.YKV0(c, last));
  }
  for (int j = 1; j <= MaxPKV; ++j) std::swap(v.PKV(j, k), v.PKV(j, last));
  std::swap(v.XKV8(k), v.XKV8(last));
}

int dampingStep(Engine& e) {
  SolverState& v = e.sol;
  double lambda = 1.0;
  enum class Kind { None, Gas, Variable, Pure } cand = Kind::None;
  int candPos = 0;

  for (int i = 1; i <= v.NGA; ++i)
    if (v.YGSN(i) < 0) {
      const double li = v.YGS(i) / (v.YGS(i) - v.YGSN(i));
      if (li <= lambda) lambda = li, cand = Kind::Gas, candPos = i;
    }
  for (int m = 1; m <= v.NKVA; ++m) {
    const int n = listedCount(v, m);
    for (int j = 1; j <= n; ++j) {
      const int k = v.IKOKV(j, m);
      // The two exchanging end members of a mixed compound may reach 0.
      const bool endMember = v.MODKV(m) == 7 && j <= 2;
      if (endMember ? v.YKVN(k, m) < 0 : v.YKVN(k, m) <= 0) {
        const double lk = v.YKV(k, m) / (v.YKV(k, m) - v.YKVN(k, m));
        if (lk <= lambda) lambda = lk, cand = Kind::Variable, candPos = m;
      }
    }
  }
  for (int i = 1; i <= v.NKRA; ++i)
    if (v.YKRN(i) < 0) {
      const double li = v.YKR(i) / (v.YKR(i) - v.YKRN(i));
      if (li <= lambda) lambda = li, cand = Kind::Pure, candPos = i;
    }

  int reported = 0;
  if (cand == Kind::Variable) {
    const int m = candPos;
    reported = v.IKV(m);
    removeVariablePhase(e, m, true);
    v.ITAUSCH = -1;
  } else if (cand == Kind::Pure) {
    const int i = candPos;
    if (lambda < 1e-30) reported = v.IKR(i);
    removePurePhase(e, i, true);
    v.ITAUSCH = -2;
  }

  // Gas species keep 1 % of the way to their limit and never reach zero;
  // the limiting condensed species reaches exactly zero and has left.
  for (int i = 1; i <= v.NGA; ++i) v.YGSN(i) = v.YGS(i) + 0.99 * lambda * (v.YGSN(i) - v.YGS(i));
  for (int m = 1; m <= v.NKVA; ++m) {
    const int n = listedCount(v, m);
    for (int j = 1; j <= n; ++j) {
      const int k = v.IKOKV(j, m);
      v.YKVN(k, m) = v.YKV(k, m) + lambda * (v.YKVN(k, m) - v.YKV(k, m));
    }
  }
  for (int i = 1; i <= v.NKRA; ++i) v.YKRN(i) = v.YKR(i) + lambda * (v.YKRN(i) - v.YKR(i));
  return reported;
}

AdditionResult additionTest(Engine& e, int reported) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  AdditionResult res;
  double best = 0.0;
  int cand = 0;  // 1..NKV a variable phase position, NKV + i a pure phase position

  for (int m = v.NKVA + 1; m <= s.NKV; ++m) {
    if (std::abs(v.ITAUSCH) == 1 && v.IKV(m) == reported) continue;
    double D = 0, G = 0;
    if (v.MODKV(m) == 7 || v.MODKV(m) == 8) {
      // A mixed compound at the composition the minimisation holds fixed is
      // a stoichiometric phase: it comes back when that composition is
      // stable at the current potentials (a trial composition of the
      // search may have eliminated it on the way).
      const double c = compositionOfMixedCompound(v, m);
      G = mixedCompoundPotential(e, m, c);
      D = mixedCompoundDrivingForce(e, m, c);
    } else {
      if (int rc = GDiff(e, m, D)) {
        res.rc = rc;
        return res;
      }
      G = v.GKV(m);
    }
    if (D < best && D / std::fabs(G) < -1e-15) best = D, cand = m;
  }
  for (int i = v.NKRA + 1; i <= s.NKR; ++i) {
    if (std::abs(v.ITAUSCH) == 2 && v.IKR(i) == reported) continue;
    double D = v.G0KR(i);
    for (int k = 1; k <= s.NEC; ++k) D -= v.POTK(k) * v.AKR(i, k);
    if (D < best && D / std::fabs(v.G0KR(i)) < -1e-15) best = D, cand = s.NKV + i;
  }
  if (cand == 0) return res;

  res.added = true;
  if (cand <= s.NKV)
    enterVariablePhase(e, cand);
  else
    enterPurePhase(e, cand - s.NKV);
  return res;
}

void enterVariablePhase(Engine& e, int m) {
  SolverState& v = e.sol;
  v.ITAUSCH = 1;
  ++v.NKVA;
  // The phase starts with the trial composition its search found best.
  for (int k = 1; k <= e.sys.NEC; ++k) v.YKVN(k, v.NKVA) = v.YKV0(k, m);
  SORTKV(e, m);
  if (v.MODKV(v.NKVA) == 7 || v.MODKV(v.NKVA) == 8) enterMixedCompound(e, v.NKVA);
  for (int i = 1; i <= 3; ++i) v.HIST(i, v.NKVA) = 0.0;
  v.NHIST.fill(0);
  v.LEVEL = 1;
}

void enterMixedCompound(Engine& e, int m) {
  SolverState& v = e.sol;
  const double c = compositionOfMixedCompound(v, m);
  // It enters with a thousandth of what the scarcest of its components
  // allows, in its composition: small beside the system, so that the next
  // cycle does not have to take most of it back.
  double units = HUGE_VAL;
  for (int j = 1; j <= v.NKOKV(m); ++j) {
    const double n = mixedCompoundUnits(v, m, j, c);
    if (n > 0) units = std::min(units, std::fabs(e.run.BKOMP(v.IKOKV(j, m))) / n);
  }
  if (!(units < HUGE_VAL) || !(units > 0)) units = 1e-8;
  units *= 1e-3;
  for (int k = 1; k <= e.sys.NEC; ++k) v.YKVN(k, m) = 0.0;
  for (int j = 1; j <= v.NKOKV(m); ++j) v.YKVN(v.IKOKV(j, m), m) = mixedCompoundUnits(v, m, j, c) * units;
}

void enterPurePhase(Engine& e, int i) {
  SolverState& v = e.sol;
  v.ITAUSCH = 2;
  ++v.NKRA;
  v.YKRN(v.NKRA) = 0.0;
  SORTKR(e, i);
}

void removeVariablePhase(Engine& e, int m, bool withNew) {
  SolverState& v = e.sol;
  SORTKV(e, m);
  takeOverLastVariableAmounts(v, m, withNew);
  if (v.MODKV(m) == 7) resplitModel7(e, m);
  --v.NKVA;
}

void removePurePhase(Engine& e, int i, bool withNew) {
  SolverState& v = e.sol;
  SORTKR(e, i);
  v.YKR(i) = v.YKR(v.NKRA);
  if (withNew) v.YKRN(i) = v.YKRN(v.NKRA);
  --v.NKRA;
}

int Tausch(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  const int oldKV = v.ITAUSCH == 1 ? v.NKVA - 1 : v.NKVA;
  const int oldKR = v.ITAUSCH == 2 ? v.NKRA - 1 : v.NKRA;
  // The gas phase is one of the old phases only at constant pressure and
  // without gas-only elements; at a fixed volume its composition is free.
  const bool gasColumn = s.NE == s.NEC && e.run.PMODUS;

  // Columns: element compositions of the old phases; right-hand side: the
  // composition of the new phase.
  constexpr int kRows = MaxNEC;
  constexpr int kCols = 1 + MaxNKV + MaxNKR + 1;
  std::array<double, kRows * kCols> a{};
  std::array<double, kCols> coef{};
  auto A = [&](int r, int c) -> double& { return a[static_cast<std::size_t>((c - 1) * kRows + (r - 1))]; };
  int n = 0;
  if (gasColumn) {
    ++n;
    for (int k = 1; k <= s.NEC; ++k) A(k, n) = v.BGS(k) / v.NGSUM;
  }
  for (int m = 1; m <= oldKV; ++m) {
    ++n;
    for (int k = 1; k <= s.NEC; ++k) A(k, n) = v.YKV(k, m) / v.YKVT(m);
  }
  for (int i = 1; i <= oldKR; ++i) {
    ++n;
    for (int k = 1; k <= s.NEC; ++k) A(k, n) = v.AKR(i, k);
  }
  for (int k = 1; k <= s.NEC; ++k) A(k, n + 1) = v.ITAUSCH == 1 ? v.YKV(k, v.NKVA) / v.YKVT(v.NKVA) : v.AKR(v.NKRA, k);
  if (householderSolve(a.data(), kRows, s.NEC, n, coef.data()) != 0) return 1;

  // The old phase that runs out first when the new one grows leaves.
  double bestRatio = 0;
  int leave = 0;
  for (int c = 1; c <= n; ++c) {
    double amount;
    int col = c;
    if (gasColumn && col == 1)
      amount = v.NGSUM;
    else {
      if (gasColumn) --col;
      amount = col <= oldKV ? v.YKVT(col) : v.YKR(col - oldKV);
    }
    const double cj = coef[static_cast<std::size_t>(c - 1)];
    const double r = cj <= 1e-40 ? 1e35 : amount / cj;
    if (leave == 0 || r < bestRatio) bestRatio = r, leave = c;
  }
  // Without an old phase (no column) nothing can make room for the new
  // phase: the exchange fails instead of removing a phase that is not there.
  if (leave == 0) return 1;
  if (gasColumn) {
    if (leave == 1) return 2;
    --leave;
  }
  if (leave <= oldKV)
    removeVariablePhase(e, leave, false);
  else
    removePurePhase(e, leave - oldKV, false);
  return 0;
}

void SORTGS(Engine& e) {
  SolverState& v = e.sol;
  int i = 1;
  while (i <= v.NGA) {
    if (std::fabs(v.YGSN(i)) < kEliminatedGasAmount) {
      const int last = v.NGA;
      swapGasPositions(e, i, last);
      v.YGSN(i) = v.YGSN(last);
      v.YGS(last) = kEliminatedGasAmount;
      v.YGSN(last) = kEliminatedGasAmount;
      --v.NGA;
      if (i == last) break;
      continue;  // position i holds another species now: look again
    }
    ++i;
  }
}

}  // namespace orvex
