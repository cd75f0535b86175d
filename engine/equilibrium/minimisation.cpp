/*
 * Runs the standard iteration, then lets its return code, the search flag and four accuracy tests
 * decide whether the result stands, is refined or is computed anew.
 */
#include "engine/equilibrium/minimisation.hpp"

#include "engine/equilibrium/careful_minimisation.hpp"
#include "engine/equilibrium/composition_finish.hpp"
#include "engine/equilibrium/potential_newton.hpp"
#include "engine/equilibrium/standard_iteration.hpp"
#include "engine/equilibrium/variable_phase_steps.hpp"

#include <cmath>

namespace orvex {

int minimise(Engine& e) {
  e.sol.recovery = RecoveryNote{};
  e.sol.composition = CompositionNote{};
  const int rc = minimiseStandard(e);
  // An active search returns here on success and failure alike, so the tests and the careful path
  // below are skipped.
  if (e.sol.search.active) {
    if (rc != 0) return rescueComposition(e, rc);
    finishComposition(e);
    return 0;
  }
  if (rc == 0) {
    const double imbalance = worstElementBalance(e);
    const double components = e.sol.NKVA > 0 ? worstComponentResidual(e) : 0.0;
    const double residual = std::fmax(worstGasResidual(e), components);
    // The Newton prediction is evaluated only when the other three tests pass.
    if (imbalance > kBalanceTolerance || residual > kResidualTolerance || eliminatedGasWouldReturn(e) ||
        predictedNewtonChange(e) > kKeepTolerance)
      refineCarefully(e, imbalance, residual, components);
    // Stays 0 even when a refinement ran.
    return 0;
  }
  if (!recoverable(rc)) return rc;
  return minimiseCarefully(e, rc);
}

}  // namespace orvex
