// The cluster simulation: a grid of source temperatures, compositions of an
// observed phase and amounts of a transport agent, one transport pass per
// cell, one line of "Cluster" per sink equilibrium.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// The most cells of one cluster grid; each cell is a whole transport pass.
inline constexpr int kMaxClusterCells = 1000000;
// A grid count beyond kMaxClusterCells, kept without overflowing.
inline constexpr int kTooManyCells = kMaxClusterCells + 1;

// Reads "Clusterparameter" (first pass only), sets ITYP := 3 and creates
// "Cluster" with its header.
// A missing file ends the run with code 6002, a record that cannot be read
// with 6003, each with a message naming the file and what it must hold. A
// step TDSTEP = 0, a grid axis with a negative number of points or a grid
// of more than kMaxClusterCells cells is refused with a message (code 6004).
void readClusterParameters(Engine& e);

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
