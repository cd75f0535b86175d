// The cluster simulation: a grid of source temperatures, compositions of an
// observed phase and amounts of a transport agent, one transport pass per
// cell, one line of "Cluster" per sink equilibrium.
#pragma once

#include "engine/engine.hpp"

namespace orvex {

// Reads "Clusterparameter" (first pass only) and sets ITYP := 3. Returns 0,
// 2 when the file is missing, 3 when a record cannot be read (the run
// control adds 6000). A step TDSTEP = 0 or a grid axis with a negative
// number of points is refused with a message (code 6004).
int readClusterParameters(Engine& e);

// Moves the grid on by one cell for this pass: the amounts of the observed
// phase and the agent, the source and sink temperatures.
int advanceCluster(Engine& e);

// Lines of "Cluster": a sink equilibrium (with its transport rate), a failed
// source equilibrium, a failed sink equilibrium.
void recordClusterSink(Engine& e);
void recordClusterSourceFailure(Engine& e);
void recordClusterSinkFailure(Engine& e);

// The grid counts of a parameter set (exposed for the tests).
void clusterCounts(ClusterState& c);

}  // namespace orvex
