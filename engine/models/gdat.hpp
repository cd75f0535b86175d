// GDAT: everything in the system that depends on the temperature alone,
// computed once per equilibrium before the minimisation: the standard
// potentials of every species and phase at its position, then the
// temperature steps of the solution models.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// GDAT: fills G0GS, G0KV and G0KR at e.run.TSYS for the species at each
// position, then runs the model temperature step of every phase of variable
// composition. Returns 0, or the position m of a variable phase whose model
// number is unknown (the run control adds error_stage::Potentials, or
// error_stage::SinkPotentials in a sink step). A temperature whose
// logarithm cannot be taken writes the trace line "Abbruch: GDAT-->..." and
// ends the run (TraceAbort).
int GDAT(Engine& e);

}  // namespace orvex
