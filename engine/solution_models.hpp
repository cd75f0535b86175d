// Phases of variable composition: the temperature steps of the solution
// models, their composition routines (potentials of the components and
// their derivative matrix), POTMAT, the driving force of an absent phase
// (GDiff) and the rules of the mixed compounds (models 7 and 8) whose
// composition is found by an outer search.
//
// A data file without phases of variable composition never calls these.
#pragma once

#include "engine/engine.hpp"

namespace orvex {

// Temperature step of the model of the phase at position m (from GDAT).
int modelTemperatureStep(Engine& e, int m);

// Fills MUKV and DKV of the present phases of models 1 to 6.
int POTMAT(Engine& e);

// Driving force D of the absent phase at position m (models 1 to 6).
int GDiff(Engine& e, int m, double& D);

// Re-splits the two end members of the model-7 phase at position m by the
// current composition value, keeping their sum.
void resplitModel7(Engine& e, int m);

// End members of a model-7 or model-8 phase entering at position m.
void setEnteringEndMembers(Engine& e, int m);

// Rules of the mixed compounds (models 7 and 8) inside the minimisation:
// total amount in formula units, mean potential, and the distribution of a
// new total over the components.
void variableTotal78(Engine& e, int m);
void meanPotential78(Engine& e, int m);
void newAmounts78(Engine& e, int m, double total);

// The outer composition search of a model-7 or model-8 phase.
enum class SearchOutcome { Continue, Finished, Failed };
// At the first entry of a minimisation: start the search when a mixed
// compound is present.
void beginCompositionSearch(Engine& e);
// True when the termination of a minimisation must ask the search.
bool compositionSearchActive(const Engine& e);
// Called when the minimum for the current composition is reached.
SearchOutcome compositionSearchStep(Engine& e);
// Called with the failure code of a minimisation: true when the search takes
// the failure as a point of its scan and the minimisation starts again.
bool compositionSearchRecovers(Engine& e, int rc);

}  // namespace orvex
