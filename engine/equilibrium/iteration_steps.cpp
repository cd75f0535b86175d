#include "engine/equilibrium/iteration_steps.hpp"

#include "engine/core/constants.hpp"
#include "engine/core/errors.hpp"
#include "engine/models/mixed_compounds.hpp"
#include "engine/models/solution_models.hpp"

#include <algorithm>
#include <cmath>

namespace orvex {

namespace {
bool mixedCompound(int model) { return model == 7 || model == 8; }
}  // namespace

// Gas amounts, their sum and the gas part of every balance.
void gasTotals(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  v.NGSUM = 0;
  for (int i = 1; i <= v.NGA; ++i) {
    if (v.YGS(i) <= 0) v.YGS(i) = kAbsentGasAmount;
    v.NGSUM += v.YGS(i);
  }
  for (int k = 1; k <= s.NE; ++k) {
    double b = 0;
    for (int i = 1; i <= v.NGA; ++i) b += v.AGS(i, k) * v.YGS(i);
    v.BGS(k) = b;
  }
}

// Gas potentials and their mean.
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

// Totals, potentials and mean potentials of the present phases of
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

// The linear system of the cycle, column j holding the coefficients of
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

// The check of the linear system: a place that is not a number, infinite, or so large that adding 1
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

// The new amounts from the solution.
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

// The test of the step: is every new amount positive?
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

// Take the new amounts over.
void acceptNewAmounts(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  for (int i = 1; i <= v.NGA; ++i) v.YGS(i) = v.YGSN(i);
  for (int m = 1; m <= v.NKVA; ++m)
    for (int k = 1; k <= s.NEC; ++k) v.YKV(k, m) = v.YKVN(k, m);
  for (int i = 1; i <= v.NKRA; ++i) v.YKR(i) = v.YKRN(i);
}

double pressureFactorLog(const Engine& e) {
  const double arg = e.run.PMODUS ? e.run.PVSYS : kGasConstantLatmSingle * e.run.TSYS / e.run.PVSYS;
  if (!(arg > 0)) throw TraceAbort("Abbruch: Algorithmus-->Initialisierung ZSYS");
  return std::log(arg);
}

}  // namespace orvex
