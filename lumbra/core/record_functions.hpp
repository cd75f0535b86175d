// The thermodynamic functions of a record in the heat-capacity form, as the
// engine evaluates them from the data line that data file creation makes of
// the record:
//   Cp(T)   = a + b 1e-3 T + c 1e5 T^-2                      cal/(mol K)
//   H(T)    = H0 + integral of Cp from T0 to T               cal/mol
//   S(T)    = S0 + integral of Cp/T from T0 to T             cal/(mol K)
//   G/RT    = (H(T) - T S(T)) / (1.987 T)
// with H0 = 1000 x number 1 (kcal/mol), S0 = number 2, a, b, c = numbers 3
// to 5 and T0 = number 6. A record whose a is 0 has no heat-capacity
// function: H and S keep their values at T0 and Cp is 0.
#pragma once

#include "lumbra/core/collection.hpp"

#include <array>
#include <vector>

namespace lumbra {

// The gas constant of the engine in cal/(mol K).
inline constexpr double kEngineGasConstantCal = 1.987;

// The values of a record converted for the formulas above: H0 in cal/mol.
struct HeatCapacityData {
  double H0 = 0;  // cal/mol at T0
  double S0 = 0;  // cal/(mol K) at T0
  double a = 0, b = 0, c = 0;
  double T0 = 298.15;  // K
  // From the six values of a record (kcal/mol for H).
  static HeatCapacityData fromRecord(const std::array<double, kRecordNumbers>& values);
};

struct ThermoPoint {
  double T = 0;
  double Cp = 0;          // cal/(mol K)
  double HminusH298 = 0;  // H(T) - H(298.15 K), cal/mol
  double S = 0;           // cal/(mol K)
  double GoverRT = 0;     // G/(1.987 T), dimensionless
};

double heatCapacity(const HeatCapacityData& d, double T);
double enthalpy(const HeatCapacityData& d, double T);
double entropy(const HeatCapacityData& d, double T);
double gibbsOverRT(const HeatCapacityData& d, double T);

// The four quantities at `count` temperatures evenly spaced from `Tlow` to
// `Thigh` (both included; count at least 2). Temperatures must be above 0 K.
std::vector<ThermoPoint> thermoTable(const HeatCapacityData& d, double Tlow, double Thigh, int count);

}  // namespace lumbra
