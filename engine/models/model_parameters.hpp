// The raw model parameters of a phase of variable composition (PARKV of the
// data file) and what the solution models read from them: where the
// reference data sets stand, how many parameters a model needs, and the
// potentials of the reference data sets at the system temperature. Shared by
// the set-up at the start of a pass and the temperature steps.
#pragma once

#include "engine/core/engine.hpp"

#include <string>

namespace orvex {

inline constexpr double kLn10 = 2.302585092994046;  // ln 10

// Capacities of the mixing enthalpy of a mixed compound (model 7): the
// Redlich-Kister terms at TSYS are kept in PKV(17..30), and each term has
// at most the six temperature functions 1, T, T ln T, T^2, T^3, 1/T.
inline constexpr int MaxRedlichKisterTerms = MaxPKV - 16;
inline constexpr int MaxRedlichKisterFunctions = 6;
// Where the mixing enthalpy of a model-7 phase stands in PKV.
inline constexpr int kPkvMixing = 16;

// The component numbers c1, c2, ... of the phase at position m.
inline int component(const SolverState& v, int i, int m) { return v.IKOKV(i, m); }

// Length of a reference data set starting at PARKV(p, id): six numbers in
// the heat-capacity form; Tr, H, S, n and n term pairs in the term-list
// form. -1 when the term count is not a whole number in 0..MaxTerms (the
// text in `problem` says why).
int referenceLength(const SystemModel& s, int id, int p, bool termList, std::string& problem);

// G/(RT) at T of the reference data set at PARKV(p, id), in the heat-capacity
// form or in the term-list form (H in J/mol, S in J/(mol K), integrated from
// Tr to T). A heat-capacity data set whose T/T0 is not positive ends the run
// with "Abbruch: GDAT-->G0KV".
double referencePotential(const SystemModel& s, int id, int p, double T, bool termList);

// Position of the first parameter after the reference data set at p.
int afterReference(const SystemModel& s, int id, int p, bool termList);

// Checks the phases of variable composition of the data file just read
// (start of a pass, before any potential is computed): models that this
// engine does not offer (model 5; models 3 and 4 with term-list data), too
// few model parameters for the model, mixing-enthalpy kinds and Redlich-
// Kister tables beyond the tables, reference data sets without a reference
// temperature, mixed compounds that cannot be started. Throws EngineFailure
// with a message that names the data file and the phase.
void setUpVariablePhases(Engine& e);

// Rounds to 5 decimals, half away from zero (the model-8 parameters).
double round5(double v);

}  // namespace orvex
