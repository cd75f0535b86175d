// The time-dependent simulation: one source/sink transport step per pass;
// the deposit of each step moves from the source inventory to the sink
// inventory, and "Zeitverlauf" records the course.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// Start of the first pass: reads "Zeit" and creates "Zeitverlauf". A missing
// or unreadable "Zeit" stops the engine at once (no status).
void initialiseTimeSimulation(Engine& e);

// Before the source minimisation once time has passed: the source starts
// from its last equilibrium with the condensed elements of its inventory.
void resetTimeSource(Engine& e);

// Transport preparation: the inventory of the source is its system.
void saveTimeSource(Engine& e);

// After the transport lines of the sink step: moves the deposit, advances
// the time and writes a line of "Zeitverlauf". Stops the engine when
// nothing was transported. Records the sink for the steady-state test.
void timeStep(Engine& e);

// True while the run control must start another pass.
bool timeSimulationGoesOn(const Engine& e);

}  // namespace orvex
