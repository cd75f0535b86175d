// Random jobs with one phase of variable composition, for the property test
// of the engine and the robustness program: every model the engine offers
// (1, 2, 3, 4, 6, 7, 8), at constant pressure or fixed volume, as a single
// equilibrium (a series of one temperature, so that "RES.DAT" lists it) or
// as a transport with two to four sinks.
//
// Models 1 to 6: a phase of the components A, B (C, D) over their monatomic
// gases and argon. The gas data are drawn round a designed equilibrium: a
// random composition z* inside the model's range and random pressures p*,
// with G0_gas/RT = mu_k(z*) - ln p* at the job's temperature (the model's
// own component potentials), shifted by up to 0.2 RT; the amounts are the
// phase at z* (sometimes only a trace of it) plus its vapour.
// Model 7: variations of examples/zn-cd-s-ar.dat, the mixed crystal
// Zn(y)Cd(1-y)S (X = 1, or X = 2 with Zn(y)Cd(2-y)S2), with a constant
// interaction or a Redlich-Kister table, scan mode 0 or 3.
// Model 8: variations of the phase A(x)B over the gases A, B, AB and argon.
#pragma once

#include "random_systems.hpp"

#include <filesystem>
#include <string>

namespace orvex::check {

inline constexpr int kVariableModels[] = {1, 2, 3, 4, 6, 7, 8};

struct VariablePhaseJob {
  int model = 0;
  bool constantPressure = true;
  bool transport = false;
  std::string dataFileName;
  std::string dataFile;     // the data file in the standard layout
  std::string commandFile;  // GM.TMP
  std::string summary;      // one line for messages

  // Writes GM.TMP and the data file into `dir` (which must exist).
  void writeTo(const std::filesystem::path& dir) const;
};

VariablePhaseJob randomVariablePhaseJob(reference::Random& rnd, int model, bool constantPressure, bool transport);

// The end of an engine run: the process exit status, the first line of
// "RC.dat" and, for status 1, the error code.
struct RunOutcome {
  int exitStatus = -1;
  std::string status;
  int code = 0;
  std::string output;  // the engine's standard output
};

// Runs orvex in process in `dir` (GM.TMP and the data file there).
RunOutcome runEngineIn(const std::filesystem::path& dir);

}  // namespace orvex::check
