// Phases of variable composition: the temperature steps of the solution
// models, their composition routines (potentials of the components and
// their derivative matrix), POTMAT, the driving force of an absent phase
// (GDiff) and the rules of the mixed compounds (models 7 and 8) whose
// composition is found by an outer search.
//
// A data file without phases of variable composition never calls these.
// docs/models.md describes the models and their parameters for chemists.
#pragma once

#include "engine/engine.hpp"

namespace orvex {

// Checks the phases of variable composition of the data file just read
// (start of a pass, before any potential is computed): models that this
// engine does not offer (model 5; models 3 and 4 with term-list data), too
// few model parameters for the model, mixing-enthalpy kinds and Redlich-
// Kister tables beyond the tables, reference data sets without a reference
// temperature, mixed compounds that cannot be started. Throws EngineFailure
// with a message that names the data file and the phase.
void setUpVariablePhases(Engine& e);

// Temperature step of the model of the phase at position m (from GDAT):
// turns the raw model parameters into PKV(., m) at TSYS. Returns 0.
int modelTemperatureStep(Engine& e, int m);

// Composition routine of models 1 to 4 and 6 for the phase at position m at
// its amounts YKV(., m): fills MUKV(., m) and HESS (the derivative of the
// component potentials, in the order of IKOKV). mode 2 from POTMAT, mode 1
// from GDiff; `invalid` is set (1 or 2) by models 2 and 4 for a composition
// outside their range of y, and with mode 1 the routine then returns at once.
// Returns m for a phase with the wrong number of components for its model
// (or a model without a composition routine).
int compositionRoutine(Engine& e, int m, int mode, int& invalid);

// Fills MUKV and DKV of the present phases of models 1 to 6 (YKVT must be
// set). Returns 0, or the position m of a phase that could not be evaluated.
int POTMAT(Engine& e);

// Driving force D of the absent phase at position m (models 1 to 4, 6).
// Returns 0, or the composition routine's code (m for an unknown model).
int GDiff(Engine& e, int m, double& D);

// Re-splits the two end members of the model-7 phase at position m by the
// current composition value Yaktuell, keeping their sum (current amounts).
void resplitModel7(Engine& e, int m);

// Rules of the mixed compounds (models 7 and 8) inside the minimisation:
// total amount in formula units, mean potential, and the distribution of a
// new total over the components.
void variableTotal78(Engine& e, int m);
void meanPotential78(Engine& e, int m);
void newAmounts78(Engine& e, int m, double total);

// The mixed compound at position m at the composition value c (y of model
// 7 in 0..X, x of model 8): its mean potential per formula unit (G/RT, the
// GKV of the minimisation), the derivative of that potential by c, and the
// units of its j-th listed component per formula unit.
double mixedCompoundPotential(const Engine& e, int m, double c);
double mixedCompoundSlope(const Engine& e, int m, double c);
double mixedCompoundUnits(const SolverState& v, int m, int component, double c);
// The second derivative of the mean potential by c, and the derivative of
// the units of the j-th listed component by c (+1, -1 or 0).
double mixedCompoundCurvature(const Engine& e, int m, double c);
double mixedCompoundUnitsSlope(const SolverState& v, int m, int component);
// The composition value the mixed compound at position m holds (Yaktuell
// for model 7, XKV8 for model 8).
inline double compositionOfMixedCompound(const SolverState& v, int m) {
  return v.MODKV(m) == 7 ? v.Yaktuell : v.XKV8(m);
}
// Its driving force per formula unit at the element potentials POTK,
// G/RT - sum_k units_k POTK_k, and the derivative of that by c.
double mixedCompoundDrivingForce(const Engine& e, int m, double c);
double mixedCompoundDrivingSlope(const Engine& e, int m, double c);

// Energy of the system divided by RT at the new amounts of the last cycle,
// the quantity the composition searches compare: the Gibbs energy at
// constant pressure, the Helmholtz energy at a fixed volume.
double ESYS(const Engine& e);

// The outer composition search of a model-7 or model-8 phase.
enum class SearchOutcome { Continue, Finished, Failed };
// At the first entry of a minimisation: start the search when a mixed
// compound is in the system.
void beginCompositionSearch(Engine& e);
// The minimisation starts again with the searched phase at the
// composition value c (the search itself is not moved on): from the amount
// reset of the search, or (without `reset`) from the current amounts; and
// the composition value the searched phase has now.
void restartAtComposition(Engine& e, double c, bool reset);
double searchedComposition(const Engine& e);
// True when the termination of a minimisation must ask the search: its
// phase is present.
bool compositionSearchActive(const Engine& e);
// Called when the minimum for the current composition is reached.
SearchOutcome compositionSearchStep(Engine& e);
// Called with the failure code `rc` of a minimisation: true when the search
// takes the failure as a point of its scan and the minimisation starts
// again; false when the failure is final (rc may then hold the search's own
// code, 70 for a scan without any solvable composition).
bool compositionSearchRecovers(Engine& e, int& rc);

// Position of the last phase (highest identification number) with model 7,
// 0 when there is none, and its scan mode (0 when there is none).
int lastModel7Position(const Engine& e);
int model7ScanMode(const Engine& e);

// Sink step of a transport: the model-7 phase is rebalanced by its current
// composition value before the amounts are reset.
void rebalanceModel7(Engine& e);

}  // namespace orvex
