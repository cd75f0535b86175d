// One engine: the system model, the solver state, the run-control state and
// the files of a run, for one working directory. Several engines can live
// in one process (the tests run many); nothing is global.
#pragma once

#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <memory>

#include "engine/run_state.hpp"
#include "engine/solver_state.hpp"
#include "engine/system_model.hpp"

namespace orvex {

// The open files of a run. Closing a file that is not open does nothing.
struct RunFiles {
  std::ofstream rc;           // "RC.dat"
  std::ofstream res;          // "RES.DAT"
  std::ofstream series;       // "GASPH" or "TRANSP"
  std::ofstream partial;      // "Partialdruecke.dat"
  std::ofstream cluster;      // "Cluster"
  std::ofstream timeCourse;   // "Zeitverlauf"

  void closeAll();
};

struct Engine {
  Engine(std::filesystem::path dir, std::ostream& output) : workDir(std::move(dir)), out(output) {}

  std::filesystem::path workDir;
  std::ostream& out;  // the engine's standard output: summaries and trace lines

  SystemModel sys;
  SolverState sol;
  RunState run;
  RunFiles files;
};

// Engines are large (fixed tables): create them on the heap.
inline std::unique_ptr<Engine> makeEngine(std::filesystem::path workDir, std::ostream& out) {
  return std::make_unique<Engine>(std::move(workDir), out);
}

// Process exit statuses of orvex.
namespace exit_status {
inline constexpr int Success = 0;        // final status 0, 4, 5 or 6 in "RC.dat"
inline constexpr int Failed = 1;         // status 1: an error code and its message in "RC.dat"
inline constexpr int TraceAbort = 2;     // an "Abbruch:" trace line; "RC.dat" left without status
inline constexpr int StoppedEarly = 3;   // a driver stopped the engine at once; "RC.dat" left without status
}  // namespace exit_status

}  // namespace orvex
