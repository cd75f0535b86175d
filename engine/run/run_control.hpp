// The order of a run of the engine: the start of the process, the passes
// (command file, data file, equilibria of a series or of a transport) and
// the end with the status in "RC.dat".
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// Runs the engine in e.workDir and returns the process exit status
// (exit_status::...). Everything the run reports goes to e.out and the
// files of the working directory.
int runEngine(Engine& e);

// One pass from opening "RC.dat" to the end of its equilibria. Returns true when a driver (cluster, time-dependent) asks for
// another pass.
bool runPass(Engine& e);

// The start of a pass: "RC.dat", the command file, the data file and the
// starting amounts, the result files.
void startPass(Engine& e);

}  // namespace orvex
