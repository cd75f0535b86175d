#include "engine/transport/transport.hpp"

#include "engine/equilibrium/amount_resets.hpp"

#include <cmath>

namespace orvex {

double GasPhase::amount(const Engine& e, int id) const { return e.sol.YGSN(gasPosition(e.sol, id)); }

double GasPhase::pressure(const Engine& e, int id) const { return r * amount(e, id); }

GasPhase gasPhase(const Engine& e, bool exactConstant) {
  const SolverState& v = e.sol;
  GasPhase g;
  for (int i = 1; i <= v.NGA; ++i) g.n += v.YGSN(i);
  const double R = exactConstant ? kGasConstantLatm : kGasConstantLatmSingle;
  g.r = e.run.PMODUS ? e.run.PVSYS / g.n : R * e.run.TSYS / e.run.PVSYS;
  return g;
}

double rateFactor(double T2, double T1, double r2, double r1, double P) {
  // Diffusion-limited transport: the mean temperature to the power 0.8 and
  // the sum of the p/n ratios of both ends.
  return (std::pow((T2 + T1) * 0.5, 0.8) * 0.025 * 0.0018 * (r2 + r1)) / (P * 2.0);
}

void sourceStep(Engine& e) {
  RunState& run = e.run;
  TransportState& t = e.transport;
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  t.T2 = run.TSYS;
  double n = 0;
  for (int i = 1; i <= v.NGA; ++i) n += v.YGSN(i);
  if (run.PMODUS) {
    t.r2 = run.PVSYS / n;
  } else {
    t.r2 = kGasConstantLatmSingle * run.TSYS / run.PVSYS;
    run.PVSYS = t.r2 * n;  // the source pressure from here on
  }
  run.ratio = t.r2;
  // The sink system is the source gas phase.
  for (int k = 1; k <= s.NE; ++k) {
    double b = 0;
    for (int i = 1; i <= v.NGA; ++i) b += v.AGS(i, k) * v.YGSN(i);
    run.BKOMP(k) = b;
  }
  run.PMODUS = true;
  saveSourceState(e);
}

namespace {

// Rate, composition values and component rates of the variable phase at
// position m, filed under its identification number. The rate counts
// formula units: per unit of component 2 (models 1, 3), of components 2 and
// 3 (models 2, 4), of the exchanging pair (model 7) or of the second
// component's stoichiometric number (model 8); a model-6 solution counts
// the amount of its components.
void variablePhaseRate(Engine& e, int m) {
  const SolverState& v = e.sol;
  TransportState& t = e.transport;
  const int id = v.IKV(m);
  auto y = [&](int i) { return v.YKVN(v.IKOKV(i, m), m); };
  double units = 0;
  switch (v.MODKV(m)) {
    case 1:
    case 3:
      units = y(2);
      t.composition(1, id) = y(1) / y(2);
      t.compositionCount(id) = 1;
      break;
    case 2:
    case 4:
      units = y(2) + y(3);
      t.composition(1, id) = y(1) / (y(2) + y(3));
      t.composition(2, id) = y(2) / (y(2) + y(3));
      t.compositionCount(id) = 2;
      break;
    case 7:
      units = (y(1) + y(2)) / v.PKV(7, m);
      t.composition(1, id) = y(1) / (y(1) + y(2));
      t.compositionCount(id) = 1;
      break;
    case 8:
      units = y(2) / v.PKV(8, m);
      t.composition(1, id) = v.XKV8(m);
      t.compositionCount(id) = 1;
      break;
    default:
      for (int i = 1; i <= v.NKOKV(m); ++i) units += y(i);
      break;
  }
  t.RATE(e.sys.NKR + id) = t.F * units;
  for (int i = 1; i <= v.NKOKV(m); ++i) t.componentRate(v.IKOKV(i, m), id) = t.F * y(i);
}

}  // namespace

void evaluateTransport(Engine& e) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  TransportState& t = e.transport;
  double N1 = 0;
  for (int i = 1; i <= v.NGA; ++i) N1 += v.YGSN(i);
  const double P = e.run.PVSYS;
  const double r1 = P / N1;
  t.F = rateFactor(t.T2, e.run.TSYS, t.r2, r1, P);
  for (int j = 1; j <= s.NKR + s.NKV; ++j) t.RATE(j) = 0.0;
  for (int j = 1; j <= v.NKRA; ++j) t.RATE(v.IKR(j)) = t.F * v.YKRN(j);
  for (int id = 1; id <= s.NKV; ++id) {
    t.compositionCount(id) = 0;
    for (int k = 1; k <= MaxNEC; ++k) t.componentRate(k, id) = 0.0;
  }
  for (int m = 1; m <= v.NKVA; ++m) variablePhaseRate(e, m);
}

void storeSourcePressures(Engine& e) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  double pstar = 0;
  for (int i = 1; i <= v.NGA; ++i) pstar += v.AGS(i, s.NE) * v.YGSN(i);
  for (int id = 1; id <= s.NG; ++id) e.transport.q(id) = pstar > 0 ? v.YGSN(gasPosition(v, id)) / pstar : 0.0;
}

void formEfficiencies(Engine& e) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  // p* is the gas part of the balance of the last component, the transport
  // agent's; without it in the gas there is no efficiency to speak of.
  double pstar = 0;
  for (int i = 1; i <= v.NGA; ++i) pstar += v.AGS(i, s.NE) * v.YGSN(i);
  for (int id = 1; id <= s.NG; ++id) {
    const double ratio = pstar > 0 ? v.YGSN(gasPosition(v, id)) / pstar : 0.0;
    e.transport.WTR(id) = e.transport.q(id) - ratio;
  }
}

}  // namespace orvex
