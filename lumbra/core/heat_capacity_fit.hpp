// The heat-capacity form (Cp = a + b 1e-3 T + c 1e5 T^-2) fitted to a NASA
// species over a temperature range, as a record of a collection.
//
// H and S equal the NASA values at the middle of the range; a, b and c
// minimise the squared deviation of G/RT over the range (G/RT is linear in
// them once H and S are fixed at one temperature). The record then carries
// the values of the fitted functions at T0 = 298.1 K, rounded as the record
// and the data file keep them, and the largest deviation of G/RT is that of
// the rounded record, so that it is the price the user pays.
#pragma once

#include "lumbra/core/collection.hpp"
#include "lumbra/core/glenn_import.hpp"
#include "lumbra/core/record_functions.hpp"

#include <string>

namespace lumbra {

// The reference temperature of fitted records, written with one decimal as
// the data line keeps it.
inline constexpr double kFitReferenceTemperature = 298.1;

struct HeatCapacityFit {
  HeatCapacityData data;       // rounded as in the record (H to 1 cal/mol)
  CollectionRecord record;     // formula, kind and the six number texts
  double Tlow = 0, Thigh = 0;  // the range fitted (the requested range within the species' data)
  double maxDeviation = 0;     // largest |G/RT(record) - G/RT(NASA)| over the range
  double deviationAt = 0;      // temperature of the largest deviation
};

// Fits species `s` over [Tlow, Thigh] cut to the temperatures its data
// hold. Throws std::invalid_argument with a message naming the species when
// the range holds none of its data, or less than 1 K of it, or the fitted
// coefficients do not fit the 10 characters of a record.
HeatCapacityFit fitHeatCapacity(const ImportedSpecies& s, double Tlow, double Thigh);

// The deviation of a heat-capacity data set from a NASA species: the
// largest |G/RT| difference over [Tlow, Thigh], sampled every kelvin (and at
// both ends; over ranges of more than 5000 K at 5000 even steps). Returns the deviation and where it is.
std::pair<double, double> largestDeviation(const HeatCapacityData& d, const ImportedSpecies& s, double Tlow,
                                           double Thigh);

}  // namespace lumbra
