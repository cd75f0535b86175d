// The amount resets that put the solver back to a defined starting state
// before every step of a temperature series (the starting state) and every
// sink step of a transport (the source state).
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// First amount reset: every species back at its own position, the gas
// species at their starting amounts, the pure phases of the assemblage at 0,
// the variable phases at their starting amounts, the remembered counts.
void firstAmountReset(Engine& e);

// Records the current state as the source state of a transport run.
void saveSourceState(Engine& e);

// Second amount reset: back to the recorded source state.
void secondAmountReset(Engine& e);

}  // namespace orvex
