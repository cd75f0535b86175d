// One engine: the system model, the solver state, the run-control state and
// the files of a run, for one working directory. Several engines can live
// in one process (the tests run many); nothing is global.
#pragma once

#include "engine/core/cluster_time_state.hpp"
#include "engine/core/run_state.hpp"
#include "engine/core/solver_state.hpp"
#include "engine/core/system_model.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>

namespace orvex {

// The open files of a run. Closing a file that is not open does nothing.
struct RunFiles {
  std::ofstream rc;          // "RC.dat"
  std::ofstream res;         // "RES.DAT"
  std::ofstream series;      // "GASPH" or "TRANSP"
  std::ofstream partial;     // "Partialdruecke.dat"
  std::ofstream cluster;     // "Cluster"
  std::ofstream timeCourse;  // "Zeitverlauf"
  // "GASPH"/"TRANSP" has been opened for this pass and has no header yet.
  // Every pass of a cluster or time-dependent run opens the file afresh, so
  // every pass writes its header.
  bool seriesHeaderDue = false;

  void closeAll();
};

// The state to which the second amount reset returns: the source
// equilibrium of a transport run (positions, amounts, counts, PVSYS).
struct SavedState {
  Vec1<int, MaxNG> IGS;
  Vec1<int, MaxNKR> IKR;
  Vec1<int, MaxNKV> IKV;
  Vec1<double, MaxNG> YGS;
  Vec1<double, MaxNKR> YKR;
  Mat1<double, MaxNEC, MaxNKV> YKV;
  int NGA = 0, NKRA = 0, NKVA = 0;
  double PVSYS = 0;
};

// Quantities of a transport run, from the source step to the end of the pass.
struct TransportState {
  double T2 = 0;                               // source temperature (K)
  double r2 = 0;                               // p/n ratio of the source gas phase (atm/mol)
  double F = 0;                                // rate factor of the current sink step
  Vec1<double, MaxNG> q;                       // p(i)/p* at the source, by identification number
  Vec1<double, MaxNG> WTR;                     // transport efficiencies, by identification number
  Vec1<double, MaxNKR + MaxNKV> RATE;          // transport rates, by identification number
  Mat1<double, 2, MaxNKV> composition;         // composition values of the variable phases at the sink
  Vec1<int, MaxNKV> compositionCount;          // how many values each phase has
  Mat1<double, MaxNEC, MaxNKV> componentRate;  // component rates of the variable phases
  SavedState source;
};

// Bounds of the work of one run, so that no input makes the engine run (and
// write) without end. The defaults serve every real job; the whole-pass fuzz
// target lowers them.
struct RunLimits {
  // Equilibria (source, series and sink minimisations) of one run, over all
  // passes: a series with a step of 0.0001 K would otherwise write gigabytes.
  long long maxEquilibria = 100000;
  // Iteration cycles of one minimisation: the data file's ITMAX is lowered
  // to this. By default the data file's own value bounds it (the reader
  // refuses an ITMAX above 100000 with 9118).
  int maxIterations = 2147483647;
};

struct Engine;

// What the minimisation reports to the run control while it runs, without
// calling up into it: the run control sets these when a pass starts; an
// engine that only minimises (as the tests use it) leaves them empty.
struct RunHooks {
  // A trial composition of the scan of a mixed compound failed with the
  // minimisation's code `rc`, and the scan goes on at its next point: the
  // run control may vary the inert gas first.
  std::function<void(Engine&, int rc)> scanPointFailed;
};

struct Engine {
  Engine(std::filesystem::path dir, std::ostream& output) : workDir(std::move(dir)), out(output) {}

  std::filesystem::path workDir;
  std::ostream& out;  // the engine's standard output: summaries and trace lines

  SystemModel sys;
  SolverState sol;
  RunState run;
  TransportState transport;
  ClusterState cluster;
  TimeState time;
  RunFiles files;
  RunLimits limits;
  RunHooks hooks;
};

// Engines are large (fixed tables): create them on the heap.
inline std::unique_ptr<Engine> makeEngine(std::filesystem::path workDir, std::ostream& out) {
  return std::make_unique<Engine>(std::move(workDir), out);
}

// Process exit statuses of orvex.
namespace exit_status {
inline constexpr int Success = 0;       // final status 0, 4, 5 or 6 in "RC.dat"
inline constexpr int Failed = 1;        // status 1: an error code and its message in "RC.dat"
inline constexpr int TraceAbort = 2;    // an "Abbruch:" trace line; "RC.dat" left without status
inline constexpr int StoppedEarly = 3;  // a driver stopped the engine at once; "RC.dat" left without status
}  // namespace exit_status

}  // namespace orvex
