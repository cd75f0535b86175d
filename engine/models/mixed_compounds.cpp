// The mixed compounds: model 7, two end members that exchange components
// c1 and c2 on one sublattice (c1_y c2_(X-y) c3_n3 ...), and model 8, an
// end member with c1 mixed with a built-in reference (c1_x c2_n2 ...). Their
// composition value (Yaktuell, XKV8) is fixed during one minimisation, so
// inside it they behave like a stoichiometric phase: a total in formula
// units, a mean potential per formula unit, amounts in fixed proportions.
// The outer search (composition_search.cpp) compares the energy of the
// system, ESYS, between minimisations.
#include "engine/models/mixed_compounds.hpp"

#include "engine/core/errors.hpp"
#include "engine/models/model_parameters.hpp"
#include "engine/potentials/potentials.hpp"

#include <cmath>

namespace orvex {

namespace {

// Formula units per mol of the listed components of a model-7 phase.
double model7FormulaAtoms(const SolverState& v, int m) {
  double atoms = v.PKV(7, m);
  for (int k = 3; k <= v.NKOKV(m); ++k) atoms += v.PKV(5 + k, m);
  return atoms;
}

// Mixing enthalpy of a model-7 phase (cal/mol) at the end-member fraction y.
double mixingEnthalpy7(const SolverState& v, int m, double y) {
  if (v.PKV(3, m) == 0) return v.PKV(kPkvMixing, m) * y * (1 - y);
  // Redlich-Kister: sum of L_k (2y - 1)^(k-1) y (1 - y), the first term the
  // regular (symmetric) one.
  const int K1 = static_cast<int>(v.PKV(kPkvMixing, m));
  double h = 0, power = 1;
  for (int k = 1; k <= K1; ++k) {
    h += power * y * (1 - y) * v.PKV(kPkvMixing + k, m);
    power *= 2 * y - 1;
  }
  return h;
}

}  // namespace

void variableTotal78(Engine& e, int m) {
  SolverState& v = e.sol;
  if (v.MODKV(m) == 7) {
    double sum = 0;
    for (int k = 1; k <= v.NKOKV(m); ++k) sum += v.YKV(v.IKOKV(k, m), m);
    v.YKVT(m) = sum / model7FormulaAtoms(v, m);
  } else {
    v.YKVT(m) = v.YKV(v.IKOKV(2, m), m) / v.PKV(8, m);
  }
}

double mixedCompoundPotential(const Engine& e, int m, double c) {
  const SolverState& v = e.sol;
  const double T = e.run.TSYS;
  const double RT = kR * T;
  if (v.MODKV(m) == 7) {
    const double y = c / v.PKV(7, m);
    double Smisch = 0;
    if (c > 0 && c < v.PKV(7, m)) {
      if (!(y > 0) || !(1 - y > 0)) throw TraceAbort("Abbruch: Algorithmus-->Initialisierung ZSYS");
      Smisch = kR * ((1 - y) * std::log(1 - y) + y * std::log(y));
    }
    const double Hmisch = mixingEnthalpy7(v, m, y);
    return (1 - y) * v.PKV(2, m) + y * v.PKV(1, m) + (T * Smisch + Hmisch) / RT;
  }
  // Model 8: the built-in reference end member (cal/mol, its constants in
  // single precision) mixed with the end member PKV(1).
  const double x = c;
  const double k = static_cast<double>(7.495f);
  const double H8 = 4330 + k * (T - 693);
  const double S8 = static_cast<double>(17.923f) + k * std::log(T / 693);
  const double Hm = (1 - x) * x * v.PKV(5, m);
  const double Sm = (x > 0 && x != 1) ? -kR * ((1 - x) * std::log(1 - x) + x * std::log(x)) : 0.0;
  return (1 - x) * (H8 - T * S8) / RT + x * v.PKV(1, m) + (Hm - T * Sm) / RT;
}

void meanPotential78(Engine& e, int m) {
  SolverState& v = e.sol;
  v.GKV(m) = mixedCompoundPotential(e, m, compositionOfMixedCompound(v, m));
}

double mixedCompoundSlope(const Engine& e, int m, double c) {
  const SolverState& v = e.sol;
  const double RT = kR * e.run.TSYS;
  if (v.MODKV(m) == 7) {
    const double X = v.PKV(7, m);
    const double y = c / X;
    // d/dy' of (1 - y') G2 + y' G1 + (1 - y') ln(1 - y') + y' ln y' + H(y')/RT,
    // then dy'/dc = 1/X.
    double dH;
    if (v.PKV(3, m) == 0) {
      dH = v.PKV(kPkvMixing, m) * (1 - 2 * y);
    } else {
      // d/dy' of sum L_k (2y' - 1)^(k-1) y' (1 - y').
      const int K1 = static_cast<int>(v.PKV(kPkvMixing, m));
      const double u = 2 * y - 1, w = y * (1 - y);
      double power = 1, lower = 0;  // (2y'-1)^(k-1) and (k-1)(2y'-1)^(k-2)
      dH = 0;
      for (int k = 1; k <= K1; ++k) {
        dH += v.PKV(kPkvMixing + k, m) * (2 * lower * w + power * (1 - 2 * y));
        lower = k * power;
        power *= u;
      }
    }
    return (v.PKV(1, m) - v.PKV(2, m) + std::log(y) - std::log1p(-y) + dH / RT) / X;
  }
  const double T = e.run.TSYS;
  const double k = static_cast<double>(7.495f);
  const double H8 = 4330 + k * (T - 693);
  const double S8 = static_cast<double>(17.923f) + k * std::log(T / 693);
  return -(H8 - T * S8) / RT + v.PKV(1, m) + (1 - 2 * c) * v.PKV(5, m) / RT + std::log(c) - std::log1p(-c);
}

double mixedCompoundCurvature(const Engine& e, int m, double c) {
  const SolverState& v = e.sol;
  const double RT = kR * e.run.TSYS;
  if (v.MODKV(m) == 7) {
    const double X = v.PKV(7, m);
    const double y = c / X;
    double d2H;
    if (v.PKV(3, m) == 0) {
      d2H = -2 * v.PKV(kPkvMixing, m);
    } else {
      // d2/dy'2 of L_k u^(k-1) w, u = 2y' - 1, w = y'(1 - y'):
      // 4(k-1)(k-2) u^(k-3) w + 4(k-1) u^(k-2) (1 - 2y') - 2 u^(k-1).
      const int K1 = static_cast<int>(v.PKV(kPkvMixing, m));
      const double u = 2 * y - 1, w = y * (1 - y);
      d2H = 0;
      for (int k = 1; k <= K1; ++k) {
        const double p1 = k >= 2 ? std::pow(u, k - 2) : 0.0;
        const double p2 = k >= 3 ? std::pow(u, k - 3) : 0.0;
        d2H += v.PKV(kPkvMixing + k, m) *
               (4.0 * (k - 1) * (k - 2) * p2 * w + 4.0 * (k - 1) * p1 * (1 - 2 * y) - 2 * std::pow(u, k - 1));
      }
    }
    return (1 / y + 1 / (1 - y) + d2H / RT) / (X * X);
  }
  return 1 / c + 1 / (1 - c) - 2 * v.PKV(5, m) / RT;
}

double mixedCompoundUnitsSlope(const SolverState& v, int m, int component) {
  if (component == 1) return 1.0;
  if (component == 2 && v.MODKV(m) == 7) return -1.0;
  return 0.0;
}

double mixedCompoundUnits(const SolverState& v, int m, int component, double c) {
  const int n = v.NKOKV(m);
  if (v.MODKV(m) == 7) {
    if (component == 1) return c;
    if (component == 2) return v.PKV(7, m) - c;
    return component <= n ? v.PKV(5 + component, m) : 0.0;
  }
  if (component == 1) return c;
  return component <= n ? v.PKV(6 + component, m) : 0.0;
}

double mixedCompoundDrivingForce(const Engine& e, int m, double c) {
  const SolverState& v = e.sol;
  double D = mixedCompoundPotential(e, m, c);
  for (int j = 1; j <= v.NKOKV(m); ++j) D -= mixedCompoundUnits(v, m, j, c) * v.POTK(v.IKOKV(j, m));
  return D;
}

double mixedCompoundDrivingSlope(const Engine& e, int m, double c) {
  const SolverState& v = e.sol;
  const double dmu = v.MODKV(m) == 7 ? v.POTK(v.IKOKV(1, m)) - v.POTK(v.IKOKV(2, m)) : v.POTK(v.IKOKV(1, m));
  return mixedCompoundSlope(e, m, c) - dmu;
}

void newAmounts78(Engine& e, int m, double total) {
  SolverState& v = e.sol;
  if (v.MODKV(m) == 7) {
    v.YKVN(v.IKOKV(1, m), m) = v.Yaktuell * total;
    v.YKVN(v.IKOKV(2, m), m) = (v.PKV(7, m) - v.Yaktuell) * total;
    for (int k = 3; k <= v.NKOKV(m); ++k) v.YKVN(v.IKOKV(k, m), m) = v.PKV(5 + k, m) * total;
  } else {
    v.YKVN(v.IKOKV(1, m), m) = total * v.XKV8(m);
    for (int k = 2; k <= v.NKOKV(m); ++k) v.YKVN(v.IKOKV(k, m), m) = total * v.PKV(6 + k, m);
  }
}

double ESYS(const Engine& e) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  const RunState& run = e.run;
  // The inert gas counts with its set amount (its working amount is the
  // variation's trial value).
  const bool inert = run.switches.inertGas && run.inert.species != 0 && v.inertGasPosition != 0;
  auto gasAmount = [&](int i) {
    if (inert && i == v.inertGasPosition) return run.inert.setAmount / v.AGS(i, run.inert.component);
    return v.YGSN(i);
  };
  double N = 0;
  for (int i = 1; i <= s.NG; ++i)
    if (gasAmount(i) > 0) N += gasAmount(i);
  double E = 0;
  for (int i = 1; i <= s.NG; ++i) {
    const double n = gasAmount(i);
    if (!(n > 0)) continue;
    const double x = run.PMODUS ? n / N : n;
    E += n * (v.LNPF + v.G0GS(i) + std::log(x));
  }
  // At a fixed volume the energy that the equilibrium minimises is the
  // Helmholtz energy A = G - pV = G - n_gas RT: the gas sum above is G.
  if (!run.PMODUS) E -= N;
  for (int i = 1; i <= v.NKRA; ++i) E += v.YKRN(i) * v.G0KR(i);
  for (int m = 1; m <= v.NKVA; ++m) {
    const int c1 = v.IKOKV(1, m), c2 = v.IKOKV(2, m);
    double units;
    switch (v.MODKV(m)) {
      case 7:
        units = (v.YKVN(c1, m) + v.YKVN(c2, m)) / v.PKV(7, m);
        break;
      case 8:
        units = v.YKVN(c2, m) / v.PKV(8, m);
        break;
      default:
        // Models 1 to 6: GKV is the mean potential per mol of components.
        units = 0;
        for (int k = 1; k <= v.NKOKV(m); ++k) units += v.YKVN(v.IKOKV(k, m), m);
        break;
    }
    E += units * v.GKV(m);
  }
  return E;
}

}  // namespace orvex
