// The long-standing iteration of the Gibbs energy minimisation: in every
// cycle the potentials of the present species are linearised around the
// current amounts, one symmetric linear system of at most 20 unknowns gives
// the element potentials and the new totals, a step that would make an
// amount negative is shortened, and the assemblage of phases changes one
// phase at a time.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// The long-standing iteration alone, without the careful path, from the
// current amounts. With a mixed compound in the system its composition
// search starts with the iteration and steers it. Returns 0 with the
// equilibrium in YGSN, YKRN, YKVN, POTK and FSYS, or a failure code
// (min_code).
int minimiseStandard(Engine& e);

// The same iteration with no composition search: every mixed compound stays
// at the composition it holds.
int minimiseStandardAtFixedComposition(Engine& e);

}  // namespace orvex
