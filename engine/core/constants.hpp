// Numbers that several parts of the engine share, named once.
#pragma once

#include "engine/core/system_model.hpp"

#include <cmath>

namespace orvex {

// The amount (mol) that stands for a gas species outside the calculation
// wherever its amount enters a sum or a logarithm: a present species whose
// amount is not positive at the start of a cycle, and a species eliminated
// from the gas (SORTGS) in the saved source state and in the records of the
// time-dependent simulation. Small enough to change no balance, positive so
// that its logarithm exists.
inline constexpr double kAbsentGasAmount = 1e-29;

// The amount (mol) a gas species keeps when SORTGS eliminates it, and below
// which a new amount counts as vanished.
inline constexpr double kEliminatedGasAmount = 1e-40;

// A coefficient of a heat-capacity data set (H, -S, a, b, c, T0) whose
// magnitude is at most this counts as absent: a data set without its
// leading heat-capacity coefficient a has no Cp function (G = H + T S),
// one without T0 no reference temperature.
inline constexpr double kAbsentCoefficient = 1e-35;

// Whether a data set (or its leading heat-capacity coefficient a) has a
// Cp function, so that its potential needs ln(T/T0) and the temperatures
// from T0 on.
inline bool hasHeatCapacityData(double a) { return std::fabs(a) > kAbsentCoefficient; }
inline bool hasHeatCapacityData(const DataSet& d) { return hasHeatCapacityData(d[2]); }

}  // namespace orvex
