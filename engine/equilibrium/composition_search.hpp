// The outer composition search of a mixed compound (model 7 or 8): between
// two minimisations the composition value moves and the energy of the
// system decides where the next one goes.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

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

}  // namespace orvex
