/*
 * Runs the calculation engine as a child process and turns what it leaves behind into a status the
 * front end can read. RunEngine removes the old "RC.dat", starts the program in the working
 * directory, waits for it and passes the new "RC.dat" through translateEngineStatus into
 * "erf.tmp". ReadStatus and ReadStatusCode read that file later, and statusKind and
 * statusMessageLines turn the number into a case and a text. The two halves share nothing but the
 * files in the working directory, so the status means this run only after RunEngine has returned.
 * The database tool is started apart from this and leaves no status.
 */
#include "frontend/core/calculation/engine_runner.hpp"

#include "common/case_insensitive_files.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

// The error_code overload makes a missing path count as false instead of throwing. The file type
// is tested too because X_OK also succeeds for a directory that may be searched.
bool isExecutableFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// Waits for the child, also across interruptions by signals.
int waitFor(pid_t pid) {
  // The result is the raw wait status, to be taken apart with WIFEXITED and WEXITSTATUS; -1 means
  // that waiting itself failed.
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

// Waits for the child; when `cancel` is set meanwhile, the child (this one
// process, by its id) is terminated and waited for. `cancelled` tells
// whether that happened.
int waitFor(pid_t pid, const std::atomic<bool>* cancel, bool& cancelled) {
  cancelled = false;
  if (!cancel) return waitFor(pid);
  for (;;) {
    int status = 0;
    // WNOHANG returns 0 while the child still runs, so the loop looks at the cancel flag about
    // every 20 ms. The child has not been collected at that point, so its id cannot have passed to
    // another process when the signal is sent.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (done < 0 && errno != EINTR) return -1;
    if (cancel->load()) {
      ::kill(pid, SIGTERM);
      // Set even if the child ends by itself just before the signal: a run cancelled at the last
      // moment still counts as cancelled.
      cancelled = true;
      return waitFor(pid);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// First whitespace-separated token of a line.
std::string firstToken(const std::string& line) {
  std::istringstream in(line);
  std::string token;
  in >> token;
  return token;
}

}  // namespace

std::optional<fs::path> findProgram(const std::string& name, const fs::path& exeDir, const std::string& pathList) {
  if (!exeDir.empty() && isExecutableFile(exeDir / name)) return exeDir / name;
  std::size_t start = 0;
  // With "/a:/b" the first pass takes "/a" and sets start to 3, the second finds no further colon,
  // takes "/b" and stops. Empty entries, as in "/a::/b", are skipped and do not stand for the
  // current directory.
  while (start <= pathList.size()) {
    const std::size_t end = pathList.find(':', start);
    const std::string dir = pathList.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && isExecutableFile(fs::path(dir) / name)) return fs::path(dir) / name;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<fs::path> findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  // Without a PATH variable the list is empty and only the executable's own directory is searched.
  return findProgram(name, executableDirectory(), path ? path : "");
}

std::string translateEngineStatus(const std::optional<std::string>& rcDat, bool crashed) {
  const std::string failed = "1 0\r\n";
  if (!rcDat || crashed) return failed;
  std::vector<std::string> lines;
  std::istringstream in(*rcDat);
  for (std::string line; std::getline(in, line);) {
    // getline splits at LF only, so the CR of a CR LF line end is taken off here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (lines.empty()) return failed;
  const auto status = parseInteger(firstToken(lines[0]));
  if (!status) return failed;
  // Only 1 goes on to the message lines below; the other cases return at once.
  switch (*status) {
    case 0:
      return "0 0\r\n";
    case 4:
    case 5:
    case 6:
      return "0 " + std::to_string(*status) + "\r\n";
    case 1:
      break;
    default:
      return failed;
  }
  // An error: "Errorcode N" and the message lines follow the status.
  if (lines.size() < 2) return failed;
  // "Errorcode 12" followed by the line "no data" gives "2 0" and "Error code 12: no data".
  // Another first word or a number that does not parse falls back to "1 0".
  std::istringstream codeLine(lines[1]);
  std::string word;
  std::string codeText;
  codeLine >> word >> codeText;
  const auto code = parseInteger(codeText);
  if (word != "Errorcode" || !code) return failed;
  std::string message = "Error code " + std::to_string(*code);
  if (lines.size() > 2 && !trim(lines[2]).empty()) message += ": " + trim(lines[2]);
  return "2 0\r\n" + message + "\r\n";
}

EngineRun RunEngine(const fs::path& program, ExchangeFiles& files, const std::atomic<bool>* cancel, int lockFd) {
  EngineRun run;
  const fs::path& workDir = files.workDir();
  // A status left by an earlier run must not be taken for this run's.
  common::removeAllVariants(workDir, "RC.dat");
  const fs::path erf = files.prepareForWrite("erf.tmp");
  const fs::path listing = files.prepareForWrite("ausgabe.txt");
  // Every failure before the engine runs ends here: "erf.tmp" gets "1 0", so that a later
  // ReadStatus reports a failed run, and `started` stays false.
  const auto failed = [&](std::string why) {
    run.error = std::move(why);
    writeFileBytes(erf, translateEngineStatus(std::nullopt, false));
    return run;
  };

  std::error_code ec;
  // The child changes into the working directory before the program is executed, so a relative
  // path would be looked up there instead of in the front end's directory.
  const fs::path absProgram = fs::absolute(program, ec);
  if (program.empty() || !isExecutableFile(absProgram))
    return failed("Cannot start " + program.string() + ": no such program.");

  // Close-on-exec keeps this descriptor out of the engine; the copy made as its standard output
  // stays open.
  const int out = ::open(listing.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) return failed("Cannot create " + listing.string() + ": " + std::strerror(errno));

  // The child carries these actions out in the order they are added. Standard input comes from
  // /dev/null, so an engine that reads gets end of file instead of waiting for a terminal.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  // The copy shares the lock's open file description (a duplicate loses the
  // close-on-exec flag): the lock ends only when both processes have ended.
  if (lockFd >= 0) posix_spawn_file_actions_adddup2(&actions, lockFd, kEngineLockDescriptor);

  // Must be taken before the start: recordChangedSince compares against it to find what this run
  // wrote.
  const auto before = files.snapshot();
  std::string arg0 = absProgram.string();
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = 0;
  // posix_spawn returns the error number itself, which is why strerror gets `rc` and not errno.
  const int rc = ::posix_spawn(&pid, absProgram.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out);
  if (rc != 0) return failed("Cannot start " + program.string() + ": " + std::strerror(rc));

  run.started = true;
  const int status = waitFor(pid, cancel, run.cancelled);
  // A negative status is tested first because it is no wait status that WIFEXITED could take
  // apart. A failed wait thus counts as a crash, and the exit code is -1 in both cases.
  run.crashed = status < 0 || !WIFEXITED(status);
  run.exitCode = (status >= 0 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  files.recordChangedSince(before, kEngineOutputFiles);

  const fs::path rcDat = common::findExisting(workDir, "RC.dat");
  // A cancelled run is a failed one, whatever it left in "RC.dat".
  writeFileBytes(erf, translateEngineStatus(rcDat.empty() ? std::nullopt : readFileBytes(rcDat),
                                            run.crashed || run.cancelled));
  return run;
}

// Each early return hands back the defaults, status 1 and code 0, which is a failed run.
RunStatus ReadStatus(const fs::path& workDir) {
  RunStatus s;
  const fs::path erf = common::findExisting(workDir, "erf.tmp");
  const auto lines = erf.empty() ? std::nullopt : readTextLines(erf);
  if (!lines || lines->empty()) return s;
  std::istringstream first((*lines)[0]);
  std::string a, b;
  first >> a >> b;
  const auto status = parseInteger(a);
  if (!status) return s;
  // The result import writes the status alone ("3" for no deposition).
  const auto code = b.empty() ? std::optional<int>(0) : parseInteger(b);
  if (!code) return s;
  s.Status = *status;
  s.Code = *code;
  // The kind is taken from the first number, before a code of 4 or more replaces it. "0 4" thus
  // ends as status 4, while "2 0" keeps status 2 and takes its message from the second line.
  if (s.kind() == RunStatusKind::EngineMessage && lines->size() > 1) s.Message = (*lines)[1];
  if (s.Code >= 4) s.Status = s.Code;
  return s;
}

// Unlike ReadStatus this ignores the code: "0 4" gives 0 here and 4 there. The series steps rely
// on it, as a success without a graph still counts as success for them.
int ReadStatusCode(const fs::path& workDir) {
  const fs::path erf = common::findExisting(workDir, "erf.tmp");
  const auto lines = erf.empty() ? std::nullopt : readTextLines(erf);
  if (!lines || lines->empty()) return 1;
  const auto status = parseInteger(firstToken((*lines)[0]));
  return status ? *status : 1;
}

RunStatusKind statusKind(int status) {
  switch (status) {
    case 0:
      return RunStatusKind::Success;
    case 1:
      return RunStatusKind::Failed;
    case 2:
      return RunStatusKind::EngineMessage;
    case 3:
      return RunStatusKind::NoDeposition;
    case 4:
      return RunStatusKind::TooManyGasSpecies;
    case 5:
      return RunStatusKind::ClusterRun;
    case 6:
      return RunStatusKind::TimeDependentRun;
    default:
      return RunStatusKind::OtherFailure;
  }
}

// For EngineMessage the second line is empty when "erf.tmp" held the status line alone.
std::vector<std::string> statusMessageLines(const RunStatus& s) {
  switch (s.kind()) {
    case RunStatusKind::Success:
      return {};
    case RunStatusKind::EngineMessage:
      return {"Calculation failed", s.Message};
    case RunStatusKind::NoDeposition:
      return {"Calculation failed", "No deposition at sink temperature"};
    case RunStatusKind::TooManyGasSpecies:
      return {"Calculation succesful", "More than 22 gaseous Compounds", "Grapic preview not available"};
    case RunStatusKind::ClusterRun:
      return {"Calculation succesful", "Cluster calculation", "Grapic preview not available"};
    case RunStatusKind::TimeDependentRun:
      return {"Calculation succesful", "Time dependent calculation", "Grapic preview not available"};
    case RunStatusKind::Failed:
    case RunStatusKind::OtherFailure:
      break;
  }
  return {"Failure during calculation - terminated"};
}

std::string StartDatabaseTool(const std::string& program) {
  // The tool sees the name as given in argv[0], even when findProgram supplies a full path to
  // start. The string must outlive the spawn call because argv points into it.
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  // A bare name is the tool of this installation (beside pelkaro) before one
  // on the PATH, as for the engine.
  std::string file = program;
  if (program.find('/') == std::string::npos)
    if (const auto found = findProgram(program)) file = found->string();
  // The waiting thread gets a copy of this id, since it outlives the call.
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, file.c_str(), nullptr, nullptr, argv, environ);
  if (rc == ENOENT)
    return "Cannot start the database tool " + program + ": it is not installed (no program " + program +
           " on the PATH).";
  if (rc != 0) return "Cannot start " + program + ": " + std::strerror(rc);
  // The tool runs on its own; a waiting thread collects its end so that no
  // finished process is left behind.
  std::thread([pid] { waitFor(pid); }).detach();
  return {};
}

}  // namespace pelkaro
