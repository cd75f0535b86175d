// The temperature steps of the solution models: the raw model parameters of
// the data file (PARKV, by identification number) become the parameters at
// the system temperature (PKV, by position).
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// Temperature step of the model of the phase at position m (from GDAT):
// turns the raw model parameters into PKV(., m) at TSYS. Returns 0.
int modelTemperatureStep(Engine& e, int m);

}  // namespace orvex
