// The Gibbs energy minimisation with element potentials as Lagrange
// multipliers, as the run control calls it: the long-standing iteration
// (standard_iteration.hpp), the careful path where that fails or leaves a
// result to refine (careful_minimisation.hpp), and the equilibrium
// composition of a mixed compound after its search (composition_finish.hpp).
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// Minimises the Gibbs energy at e.run.TSYS from the current amounts.
// Returns 0 with the equilibrium in YGSN, YKRN, YKVN, POTK and FSYS, or a
// failure code. Non-positive arguments of logarithms and matrix entries that
// are not numbers end the run with a trace line (TraceAbort).
//
// The long-standing iteration runs first; where it ends with a failure that
// a regular equilibrium must not give (too many cycles, a failed exchange,
// a dependent column, every gas species eliminated), the careful path of
// careful_minimisation.hpp computes the equilibrium again from the gas
// alone and e.sol.recovery records that it did.
int minimise(Engine& e);

}  // namespace orvex
