// Chemical vapour transport between a source at T2 and a sink at T1: the
// source step that makes the source gas phase the sink system, the rate
// factor and transport rates of every sink step, and the transport
// efficiencies of the gas species.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// Quantities of the gas phase of the current equilibrium (new amounts).
struct GasPhase {
  double n = 0;  // total amount of the gas species taken into the calculation
  double r = 0;  // p/n ratio (atm/mol)
  // Partial pressure p_i = r n_i of the gas species with identification number id.
  double pressure(const Engine& e, int id) const;
  double amount(const Engine& e, int id) const;
};

// `exactConstant`: the result listing uses 0.08207 exactly, the run control
// and the summaries its single-precision value.
GasPhase gasPhase(const Engine& e, bool exactConstant);

// The source step of a transport run: the p/n ratio of the source gas phase,
// the sink system made of it, P mode at the source pressure, and the saved
// source state.
void sourceStep(Engine& e);

// After a sink equilibrium: the rate factor F and the transport rates of
// the phases (by identification number) and the composition values of the
// variable phases at the sink.
void evaluateTransport(Engine& e);

// The transport efficiencies: at the source equilibrium the normalised
// pressures q(i) are stored, at a sink equilibrium WTR(i) = q(i) - p(i)/p*.
void storeSourcePressures(Engine& e);
void formEfficiencies(Engine& e);

// The rate factor of a sink step (mol condensed -> mol/(h cm)).
double rateFactor(double T2, double T1, double r2, double r1, double P);

}  // namespace orvex
