// Standard chemical potentials G(T)/(R T) from the data sets.
#pragma once

#include "engine/core/engine.hpp"
#include "engine/core/system_model.hpp"

namespace orvex {

inline constexpr double kR = 1.987;  // cal/(mol K)
// The conversion J -> cal of the term-list form, in single precision.
inline constexpr double kJoulePerCalSingle = static_cast<double>(4.1868f);

// G/(R T) of one heat-capacity data set (H, -S, a, b, c, T0) at T; the
// caller checks that T/T0 is positive when a is not 0.
double heatCapacityPotential(const DataSet& d, double T);

// Powers x^y already computed in one evaluation of the standard potentials:
// every species of a term-list data file takes the same powers of T and of
// the range limits, and std::pow gives the same value for the same
// arguments, so the results are those without the memo, bit for bit.
class PowerMemo {
 public:
  double pow(double x, double y);

 private:
  static constexpr int kSize = 64;
  double x_[kSize] = {}, y_[kSize] = {}, value_[kSize] = {};
  int n_ = 0;
};

// G/(R T) of a term-list data set at T, integrating through its ranges.
double termListPotential(const TermData& d, double T, PowerMemo* memo = nullptr);

// Adds the integrals of Cp dT and Cp/T dT of a term list from Tb to Ta.
void integrateTerms(const TermList& list, double Tb, double Ta, double& H, double& S, PowerMemo* memo = nullptr);

// G/(R T) of species i of `kind` (1 gas, 2 condensed) in the interval
// polynomial form; above the last interval that interval's polynomial.
double polynomialPotential(const SystemModel& s, int kind, int i, double T);

}  // namespace orvex
