// Whether a gas phase can exist at all at the given total pressure.
//
// At constant pressure and temperature, when every element of the job also
// occurs in condensed phases, the elements can be held by condensed phases
// alone. The cheapest such assemblage is the optimum of a linear programme:
// minimise sum_j n_j G0_j/RT subject to sum_j n_j A_jk = b_k, n_j >= 0. Its
// dual solution pi is the set of element potentials the condensed phases
// impose, and the vapour pressure over that assemblage is
// sum_i exp(a_i.pi - G0_i/RT). When it stays below the total pressure, the
// condensed assemblage with no gas at all is the equilibrium: no gas phase
// is stable at that pressure (a lower pressure or a fixed volume lets one
// form). The linear programme is small (at most 8 rows and 30 columns) and
// is solved by the two-phase simplex method with Bland's rule, written here
// because it is twenty lines of tableau arithmetic.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// True when, at the pressure PVSYS of a constant-pressure job and the
// standard potentials of the current temperature, no gas phase is stable:
// the condensed phases hold every element at a lower Gibbs energy and their
// vapour pressure lies below PVSYS. False when a gas phase must exist (an
// element only in gas species, a composition the pure phases cannot
// express) or when the question cannot be settled this way (phases of
// variable composition in the system).
bool noGasPhaseIsStable(const Engine& e);

}  // namespace orvex
