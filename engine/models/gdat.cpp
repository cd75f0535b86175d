#include "engine/models/gdat.hpp"

#include "engine/core/constants.hpp"
#include "engine/core/errors.hpp"
#include "engine/models/model_temperature_steps.hpp"
#include "engine/potentials/data_ranges.hpp"
#include "engine/potentials/potentials.hpp"

namespace orvex {

namespace {

// The logarithm of T/T0 exists only for a positive ratio.
bool ratioPositive(const DataSet& d, double T) { return !hasHeatCapacityData(d) || T / d[5] > 0; }

}  // namespace

int GDAT(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  const double T = e.run.TSYS;
  checkDataRanges(e);

  if (e.run.IFORM > 1) {
    // Interval polynomial form: no phases of variable composition.
    if (!(T > 0)) throw TraceAbort("Abbruch: GDAT-->TSYS");
    for (int j = 1; j <= s.NG; ++j) v.G0GS(j) = polynomialPotential(s, 1, v.IGS(j), T);
    for (int j = 1; j <= s.NKR; ++j) v.G0KR(j) = polynomialPotential(s, 2, v.IKR(j), T);
    return 0;
  }

  if (s.altInput) {
    PowerMemo memo;
    for (int j = 1; j <= s.NG; ++j) v.G0GS(j) = termListPotential(s.altGas(v.IGS(j)), T, &memo);
    // Components of phases with models 1 to 6 carry no term lists of their
    // own in the alternative block: their potential is 0 in this form.
    // Phases of models 7 and 8 get theirs from their temperature step.
    for (int m = 1; m <= s.NKV; ++m)
      if (v.MODKV(m) < 7)
        for (int k = 1; k <= s.NEC; ++k) v.G0KV(k, m) = 0.0;
    for (int j = 1; j <= s.NKR; ++j) v.G0KR(j) = termListPotential(s.altCond(v.IKR(j)), T, &memo);
  } else {
    for (int j = 1; j <= s.NG; ++j) {
      const DataSet& d = s.gasData(1, v.IGS(j));
      if (!ratioPositive(d, T)) throw TraceAbort("Abbruch: GDAT-->G0GS");
      v.G0GS(j) = heatCapacityPotential(d, T);
    }
    for (int m = 1; m <= s.NKV; ++m)
      for (int k = 1; k <= s.NEC; ++k) {
        const DataSet& d = s.kvData(k, v.IKV(m));
        if (!ratioPositive(d, T)) throw TraceAbort("Abbruch: GDAT-->G0KV");
        v.G0KV(k, m) = heatCapacityPotential(d, T);
      }
    for (int j = 1; j <= s.NKR; ++j) {
      const DataSet& d = s.condData(1, v.IKR(j));
      if (!ratioPositive(d, T)) throw TraceAbort("Abbruch: GDAT-->G0KR");
      v.G0KR(j) = heatCapacityPotential(d, T);
    }
  }

  // The temperature steps of the solution models, in position order.
  for (int m = 1; m <= s.NKV; ++m) {
    const int model = v.MODKV(m);
    if (model < 1 || model > 8) return m;
    if (int rc = modelTemperatureStep(e, m)) return rc;
  }
  return 0;
}

}  // namespace orvex
