// The composition routines of models 1 to 4 and 6: the potentials of the
// components of a phase of variable composition and their derivative matrix.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// Composition routine of models 1 to 4 and 6 for the phase at position m at
// its amounts YKV(., m): fills MUKV(., m) and HESS (the derivative of the
// component potentials, in the order of IKOKV). mode 2 from POTMAT, mode 1
// from GDiff; `invalid` is set (1 or 2) by models 2 and 4 for a composition
// outside their range of y, and with mode 1 the routine then returns at once.
// Returns m for a phase with the wrong number of components for its model
// (or a model without a composition routine).
int compositionRoutine(Engine& e, int m, int mode, int& invalid);

}  // namespace orvex
