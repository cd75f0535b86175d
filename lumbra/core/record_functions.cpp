/*
 * Evaluates a heat-capacity record from its values at T0 by closed-form integrals of Cp. Gibbs
 * energy is built from enthalpy and entropy, and the table calls all four functions at each
 * temperature, so its columns agree with single calls.
 */
#include "lumbra/core/record_functions.hpp"

#include <cmath>
#include <stdexcept>

namespace lumbra {

namespace {
constexpr double kRoomTemperature = 298.15;
// The scale factors of the heat-capacity coefficients b and c.
constexpr double kBScale = 1e-3;
constexpr double kCScale = 1e5;
// With a equal to 0, b and c are ignored too, even when they are not zero.
bool hasHeatCapacity(const HeatCapacityData& d) { return d.a != 0; }
}  // namespace

HeatCapacityData HeatCapacityData::fromRecord(const std::array<double, kRecordNumbers>& v) {
  return {v[0] * 1000.0, v[1], v[2], v[3], v[4], v[5]};
}

double heatCapacity(const HeatCapacityData& d, double T) {
  if (!hasHeatCapacity(d)) return 0;
  return d.a + d.b * kBScale * T + d.c * kCScale / (T * T);
}

double enthalpy(const HeatCapacityData& d, double T) {
  if (!hasHeatCapacity(d)) return d.H0;
  // The c term is subtracted because T^-2 integrates to -1/T.
  return d.H0 + d.a * (T - d.T0) + 0.5 * d.b * kBScale * (T * T - d.T0 * d.T0) - d.c * kCScale * (1.0 / T - 1.0 / d.T0);
}

double entropy(const HeatCapacityData& d, double T) {
  if (!hasHeatCapacity(d)) return d.S0;
  return d.S0 + d.a * std::log(T / d.T0) + d.b * kBScale * (T - d.T0) -
         0.5 * d.c * kCScale * (1.0 / (T * T) - 1.0 / (d.T0 * d.T0));
}

double gibbsOverRT(const HeatCapacityData& d, double T) {
  return (enthalpy(d, T) - T * entropy(d, T)) / (kEngineGasConstantCal * T);
}

std::vector<ThermoPoint> thermoTable(const HeatCapacityData& d, double Tlow, double Thigh, int count) {
  // The negated comparisons also reject NaN.
  if (!(Tlow > 0) || !(Thigh > 0) || count < 2)
    throw std::invalid_argument("thermoTable: temperatures must be above 0 K and the count at least 2");
  std::vector<ThermoPoint> out;
  out.reserve(static_cast<std::size_t>(count));
  const double H298 = enthalpy(d, kRoomTemperature);
  for (int i = 0; i < count; ++i) {
    // Dividing by count - 1 includes both ends: 300 to 500 K with count 3 gives 300, 400 and 500.
    const double T = Tlow + (Thigh - Tlow) * i / (count - 1);
    out.push_back({T, heatCapacity(d, T), enthalpy(d, T) - H298, entropy(d, T), gibbsOverRT(d, T)});
  }
  return out;
}

}  // namespace lumbra
