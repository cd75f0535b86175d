#include "engine/solution_models.hpp"

namespace orvex {

// The solution models are not part of this build yet; the run control
// refuses data files with phases of variable composition before any of
// these can be reached.

int modelTemperatureStep(Engine& /*e*/, int m) { return m; }

int POTMAT(Engine& e) { return e.sol.NKVA > 0 ? 1 : 0; }

int GDiff(Engine& /*e*/, int m, double& D) {
  D = 0;
  return m;
}

void resplitModel7(Engine& /*e*/, int /*m*/) {}

void setEnteringEndMembers(Engine& /*e*/, int /*m*/) {}

void variableTotal78(Engine& /*e*/, int /*m*/) {}
void meanPotential78(Engine& /*e*/, int /*m*/) {}
void newAmounts78(Engine& /*e*/, int /*m*/, double /*total*/) {}

void beginCompositionSearch(Engine& e) { e.sol.search.active = false; }
bool compositionSearchActive(const Engine& e) { return e.sol.search.active; }
SearchOutcome compositionSearchStep(Engine& /*e*/) { return SearchOutcome::Finished; }
bool compositionSearchRecovers(Engine& /*e*/, int /*rc*/) { return false; }

}  // namespace orvex
