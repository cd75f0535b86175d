// Starting the engine orvex and reading the status of its run.
//
// The engine leaves its status in "RC.dat" and its listing on standard
// output. The front end reads the status from "erf.tmp" and the listing from
// "ausgabe.txt"; RunEngine makes both: the engine's standard output goes into
// "ausgabe.txt", and after the run "RC.dat" is translated into "erf.tmp":
//
//   RC.dat                              erf.tmp
//   0                                   "0 0"
//   4, 5, 6 (successes of a kind)       "0 4", "0 5", "0 6"
//   1, "Errorcode N", message lines     "2 0", then "Error code N: <first message line>"
//   empty, missing or anything else     "1 0"
//
// A run that ended by a signal (a crash) is a failure whatever "RC.dat" says.
#pragma once

#include "frontend/core/base/exchange_registry.hpp"

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelkaro {

// The files the engine writes into the working directory. Only these are
// recorded as its exchange files after a run: a file that the user saves
// into the working directory while the engine runs stays his.
inline const std::vector<std::string> kEngineOutputFiles = {
    "RC.dat",  "RES.DAT",     "GASPH",  "TRANSP", "Partialdruecke.dat",
    "Cluster", "Zeitverlauf", "fort.3", "For015", "For003"};

// The program `name` next to the front end's executable (`exeDir`) when it
// is there, else the first executable of that name on `pathList` (the PATH
// variable: directories separated by ':'); nothing when there is none.
std::optional<std::filesystem::path> findProgram(const std::string& name, const std::filesystem::path& exeDir,
                                                 const std::string& pathList);
// findProgram with the running executable's directory and the PATH variable.
std::optional<std::filesystem::path> findProgram(const std::string& name);

struct EngineRun {
  bool started = false;
  std::string error;  // why the program could not be started
  bool crashed = false;
  bool cancelled = false;  // stopped by the user (the cancel flag)
  int exitCode = 0;
};

// Starts `program` without arguments and without a shell in the working
// directory of `files`, with its standard output in "ausgabe.txt", waits for
// its end and writes "erf.tmp" from "RC.dat". The engine's output files that
// the run created or changed are recorded as exchange files. When the
// program cannot be started, "erf.tmp" holds status 1.
// When `cancel` is given and becomes true while the engine runs (set from
// another thread), the engine process is terminated by its id; the run then
// counts as failed ("erf.tmp" status 1) and `cancelled` is set.
// `lockFd` (WorkDirLock::fd) is handed to the engine as its descriptor 3:
// the working directory stays locked while the engine lives, so that a run
// started after the front end was killed does not work beside its engine.
EngineRun RunEngine(const std::filesystem::path& program, ExchangeFiles& files,
                    const std::atomic<bool>* cancel = nullptr, int lockFd = -1);

// The descriptor under which the engine holds the working directory's lock.
inline constexpr int kEngineLockDescriptor = 3;

// The "erf.tmp" text for the "RC.dat" text of a run (nothing when there is
// no "RC.dat"); `crashed` marks a run that ended by a signal.
std::string translateEngineStatus(const std::optional<std::string>& rcDat, bool crashed);

// What the status of "erf.tmp" says about the run.
enum class RunStatusKind {
  Success,            // 0: results in place
  Failed,             // 1: the run failed or ended on a trace line
  EngineMessage,      // 2: failed, with the engine's message
  NoDeposition,       // 3: the import found no deposition at the sinks
  TooManyGasSpecies,  // 4: success; more than 22 gas species, no graph
  ClusterRun,         // 5: success of a cluster calculation, no graph
  TimeDependentRun,   // 6: success of a time-dependent calculation, no graph
  OtherFailure,       // any other status: the run was terminated
};

// The kind of a status number.
RunStatusKind statusKind(int status);

struct RunStatus {
  int Status = 1;
  int Code = 0;
  std::string Message;  // line 2 of "erf.tmp" for status 2

  RunStatusKind kind() const { return statusKind(Status); }
  // A success whose results the graphs cannot show (4 to 6).
  bool succeededWithoutGraph() const {
    const RunStatusKind k = kind();
    return k == RunStatusKind::TooManyGasSpecies || k == RunStatusKind::ClusterRun ||
           k == RunStatusKind::TimeDependentRun;
  }
};

// Reads "erf.tmp" of the working directory: status S and code C from line 1
// (C is 0 when the line holds S alone, as the result import writes "3");
// for S = 2 the message from line 2; C >= 4 becomes the status. A missing or
// unreadable "erf.tmp" is a failed run (status 1).
RunStatus ReadStatus(const std::filesystem::path& workDir);
// The first integer of "erf.tmp" only, as the series calculations read it;
// 1 when the file is missing or unreadable.
int ReadStatusCode(const std::filesystem::path& workDir);

// The lines of the message a normal calculation shows for a status; none
// for success (0).
std::vector<std::string> statusMessageLines(const RunStatus& status);

// Starts `program` without arguments and without waiting: a bare name is
// looked for beside the front end's executable first, then on PATH.
// Returns an empty text when started, else why it could not be started.
std::string StartDatabaseTool(const std::string& program = "lumbra");

}  // namespace pelkaro
