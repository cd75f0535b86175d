/*
 * Checks how the engine is found, started and judged. A run leaves RC.dat, which is translated
 * into erf.tmp, and the status is then read back from erf.tmp; the first tests feed these steps
 * with plain text. The RunEngineTest cases go the whole way with small shell scripts as engines,
 * so real processes, signals and locks are involved and a POSIX system is needed. RunEngine has to
 * return before the status is read, because the status is passed on only through the file. A run
 * without a usable status counts as failed.
 */
#include "frontend/core/calculation/engine_runner.hpp"
#include "frontend/core/base/file_utils.hpp"

#include "tests/support/front_end_files.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace pelkaro::test {
namespace {

TEST(EngineStatus, TranslationOfRcDat) {
  // The expected text begins with "0 n" for a success with status n, "2 0" for an error with a
  // code, whose message follows on the next line, and "1 0" when nothing more is known. Only the
  // first message line is kept: of the error 4001 the sentence about its reasons is dropped. Lines
  // end in CR LF whichever ending RC.dat used, and a crash outweighs a status of 0.
  struct Case {
    const char* what;
    std::optional<std::string> rc;
    bool crashed;
    std::string erf;
  } cases[] = {
      {"success", " 0\n", false, "0 0\r\n"},
      {"many gas species",
       " 4\nNo grafic output possible because the number of vapor species exceeds the displayable amount of 23.\n",
       false, "0 4\r\n"},
      {"cluster", " 5\n Clustersimulation successful.\n", false, "0 5\r\n"},
      {"time dependent", " 6\n Timedependent simulation successful.\n", false, "0 6\r\n"},
      {"error with message", " 1\nErrorcode       1001\nToo many elements or species used in the .dat file.\n", false,
       "2 0\r\nError code 1001: Too many elements or species used in the .dat file.\r\n"},
      {"error with two message lines, CR LF",
       " 1\r\nErrorcode       4001\r\nMaximum number of iteration cycles exceeded.\r\nThis might be because of 2 "
       "reasons:\r\n",
       false, "2 0\r\nError code 4001: Maximum number of iteration cycles exceeded.\r\n"},
      {"error without message", " 1\nErrorcode       1004\n", false, "2 0\r\nError code 1004\r\n"},
      {"error status alone", " 1\n", false, "1 0\r\n"},
      {"empty", "", false, "1 0\r\n"},
      {"missing", std::nullopt, false, "1 0\r\n"},
      {"not a number", "ok\n", false, "1 0\r\n"},
      {"unknown status", " 3\n", false, "1 0\r\n"},
      {"crash after a success line", " 0\n", true, "1 0\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(translateEngineStatus(c.rc, c.crashed), c.erf) << c.what;
}

TEST(EngineStatus, ReadingErfTmp) {
  TempDir work;
  // Two readers look at the same file and may answer differently. For "0 4" ReadStatus gives 4,
  // while ReadStatusCode gives the leading 0, so a series step takes a run without a graph as a
  // success. For "0 x" the second number cannot be read: the first reader reports a failure, the
  // second still returns 0.
  struct Case {
    std::optional<std::string> erf;
    int status, code;
    std::string message;
    int statusCode;  // what a series step sees
  } cases[] = {
      {"0 0\r\n", 0, 0, "", 0},
      {"0 4\r\n", 4, 4, "", 0},
      {"0 6 rest of line\r\n", 6, 6, "", 0},
      {"2 0\r\nError code 1001: Too many elements\r\n", 2, 0, "Error code 1001: Too many elements", 2},
      {"1 0\r\n", 1, 0, "", 1},
      {"3\r\nNo depositon at sink temperature\r\n", 3, 0, "", 3},  // written by the result import
      {"0 x\r\n", 1, 0, "", 0},
      {"", 1, 0, "", 1},
      {std::nullopt, 1, 0, "", 1},
  };
  for (const auto& c : cases) {
    // The file is removed first and written only if the row has a text; otherwise the row for a
    // missing file would read what the row before it left.
    fs::remove(work / "erf.tmp");
    if (c.erf) WriteAll(work / "erf.tmp", *c.erf);
    const RunStatus s = ReadStatus(work.path());
    EXPECT_EQ(s.Status, c.status) << c.erf.value_or("(none)");
    EXPECT_EQ(s.Code, c.code) << c.erf.value_or("(none)");
    EXPECT_EQ(s.Message, c.message) << c.erf.value_or("(none)");
    EXPECT_EQ(ReadStatusCode(work.path()), c.statusCode) << c.erf.value_or("(none)");
  }
}

TEST(EngineStatus, MessagesOfANormalCalculation) {
  // Status 2 passes the engine's own message on as the second line, whereas 3 brings a fixed
  // sentence. An unknown number such as 7 ends in the same line as a plain failure, and a success
  // gives no line at all.
  struct Case {
    int status;
    const char* message;
    std::vector<std::string> lines;
  } cases[] = {
      {0, "", {}},
      {1, "", {"Failure during calculation - terminated"}},
      {2, "Error code 1001", {"Calculation failed", "Error code 1001"}},
      {3, "", {"Calculation failed", "No deposition at sink temperature"}},
      {4, "", {"Calculation succesful", "More than 22 gaseous Compounds", "Grapic preview not available"}},
      {5, "", {"Calculation succesful", "Cluster calculation", "Grapic preview not available"}},
      {6, "", {"Calculation succesful", "Time dependent calculation", "Grapic preview not available"}},
      {7, "", {"Failure during calculation - terminated"}},
  };
  for (const auto& c : cases) {
    RunStatus s;
    s.Status = c.status;
    s.Message = c.message;
    EXPECT_EQ(statusMessageLines(s), c.lines) << c.status;
  }
}

// A working directory with a stand-in for orvex.
struct RunEngineTest : ::testing::Test {
  TempDir work;
  TempDir bin;
  // Built from the path of work, so it has to be declared after it: members are initialised in the
  // order of their declaration.
  ExchangeFiles files{work.path()};

  // Writes the script into a directory of its own, which keeps the program out of the working
  // directory whose files are checked. Calling it again with the same name replaces the script, as
  // the table of runs below does for each row.
  fs::path Engine(const std::string& body, const std::string& name = "orvex") {
    const fs::path p = bin / name;
    WriteScript(p, body);
    return p;
  }
};

TEST_F(RunEngineTest, StatusOfEachKindOfRunReachesErfTmp) {
  struct Case {
    const char* rcDat;  // printf format of RC.dat; nullptr: the engine writes none
    int status;
    std::string message;
  } cases[] = {
      {" 0\\n", 0, ""},
      {" 4\\nNo grafic output possible\\n", 4, ""},
      {" 5\\n Clustersimulation successful.\\n", 5, ""},
      {" 6\\n Timedependent simulation successful.\\n", 6, ""},
      {" 1\\nErrorcode       7001\\nWrong format in the Variationen file.\\n", 2,
       "Error code 7001: Wrong format in the Variationen file."},
      {"", 1, ""},
      {nullptr, 1, ""},
  };
  for (const auto& c : cases) {
    // An old status must never count for this run.
    WriteAll(work / "RC.dat", " 0\n");
    // The backslashes are doubled in the table so that the shell's printf, and not the C++
    // compiler, makes the line ends. An empty text still creates an empty RC.dat, whereas a null
    // pointer leaves the command out, so both cases are covered.
    const std::string write = c.rcDat ? std::string("printf '") + c.rcDat + "' > RC.dat\n" : std::string();
    const auto program = Engine("echo ' KVAL Version 6.0'\n" + write);
    const EngineRun run = RunEngine(program, files);
    EXPECT_TRUE(run.started) << run.error;
    const RunStatus s = ReadStatus(work.path());
    EXPECT_EQ(s.Status, c.status) << (c.rcDat ? c.rcDat : "(no RC.dat)");
    EXPECT_EQ(s.Message, c.message);
    // What the engine prints on its standard output is collected in this file, separately from the
    // status.
    EXPECT_EQ(ReadAll(work / "ausgabe.txt"), " KVAL Version 6.0\n");
  }
}

TEST_F(RunEngineTest, RunsInTheWorkingDirectoryWithoutAShellAndRecordsItsFiles) {
  // A directory and a program name that a shell would split or expand.
  const fs::path odd = bin / "my engines $HOME; x";
  fs::create_directory(odd);
  // The user saves a note into the working directory while the engine runs.
  WriteScript(odd / "orvex 6",
              "pwd\necho \"args:$#\"\nprintf ' 0\\n' > RC.dat\necho res > RES.DAT\necho g > GASPH\n"
              "echo note > notes.txt\n");
  WriteAll(work / "mine.dat", "the user's");
  const EngineRun run = RunEngine(odd / "orvex 6", files);
  ASSERT_TRUE(run.started) << run.error;
  // The path is made canonical because the script's pwd may print the resolved directory when the
  // temporary one is reached through a symbolic link. "args:0" shows that the blank in the
  // program's name did not turn a part of it into an argument.
  EXPECT_EQ(ReadAll(work / "ausgabe.txt"), fs::canonical(work.path()).string() + "\nargs:0\n");
  EXPECT_EQ(ReadStatus(work.path()).Status, 0);
  for (const char* n : {"RC.dat", "RES.DAT", "GASPH", "erf.tmp", "ausgabe.txt"}) EXPECT_TRUE(files.isRecorded(n)) << n;
  // Neither the file that was there before nor the note written during the run may be recorded. A
  // new file in the directory is therefore no proof that it belongs to the run.
  EXPECT_FALSE(files.isRecorded("mine.dat"));
  EXPECT_FALSE(files.isRecorded("notes.txt"));
}

TEST_F(RunEngineTest, CrashIsAFailureWhateverRcDatSays) {
  // The script writes a success status and then kills itself with a signal that cannot be caught,
  // so the file and the way the process ended contradict each other. The run counts as started and
  // crashed, and the failure must win.
  const auto program = Engine("printf ' 0\\n' > RC.dat\nkill -KILL $$\n");
  const EngineRun run = RunEngine(program, files);
  EXPECT_TRUE(run.started);
  EXPECT_TRUE(run.crashed);
  EXPECT_EQ(ReadStatus(work.path()).Status, 1);
  EXPECT_EQ(ReadStatusCode(work.path()), 1);
}

TEST_F(RunEngineTest, TheEngineOfAKilledFrontEndKeepsTheDirectoryLocked) {
  // The stand-in engine says when it has started, works a while and then
  // leaves its status.
  const auto program = Engine("touch started\nsleep 2\nprintf ' 0\\n' > RC.dat\n");
  // A real second process is needed, because the test has to kill the front end without ending
  // itself. The child leaves through _exit, which skips the clean-up of the objects it shares by
  // copy with the test, such as the temporary directories.
  const pid_t frontEnd = ::fork();
  ASSERT_GE(frontEnd, 0);
  if (frontEnd == 0) {
    // A front end that locks the directory for its calculation, as the
    // calculation service does.
    const WorkDirLock lock(work.path());
    // Passing on the descriptor of the lock lets the engine hold the lock too. It then lasts until
    // the engine ends, even if the front end that took it is gone.
    RunEngine(program, files, nullptr, lock.fd());
    ::_exit(0);
  }
  // Polls up to 1000 times with 10 ms between, about 10 seconds, and asks once more at the end. A
  // slow machine only makes the test longer.
  const auto waitUntil = [](const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
  };
  // Killing earlier could hit the child before it had taken the lock or started the engine, and
  // the test would prove nothing.
  ASSERT_TRUE(waitUntil([&] { return fs::exists(work / "started"); }));
  // kill -9 of the front end while its engine works.
  ::kill(frontEnd, SIGKILL);
  ::waitpid(frontEnd, nullptr, 0);
  // RC.dat is written after the engine's sleep of 2 seconds, so its absence shows that the engine
  // is still at work when the lock is tried next.
  EXPECT_FALSE(fs::exists(work / "RC.dat"));
  EXPECT_FALSE(WorkDirLock(work.path()).locked()) << "a rerun would start beside the engine still working";
  // The lock ends with the engine.
  EXPECT_TRUE(waitUntil([&] { return WorkDirLock(work.path()).locked(); }));
  EXPECT_EQ(ReadAll(work / "RC.dat"), " 0\n");
}

TEST_F(RunEngineTest, MissingProgramIsReportedAndLeavesAFailedStatus) {
  WriteAll(work / "erf.tmp", "0 0\r\n");  // from an earlier, successful run
  // No process runs, and yet erf.tmp must be rewritten: the old "0 0" in it would otherwise pass
  // for the success of this run.
  const EngineRun run = RunEngine(bin / "orvex", files);
  EXPECT_FALSE(run.started);
  EXPECT_NE(run.error.find("orvex"), std::string::npos) << run.error;
  EXPECT_EQ(ReadStatus(work.path()).Status, 1);
  EXPECT_EQ(ReadStatusCode(work.path()), 1);
}

TEST_F(RunEngineTest, ProgramIsFoundNextToTheFrontEndFirstThenOnPath) {
  TempDir exeDir;
  TempDir path1;
  TempDir path2;
  WriteScript(path2 / "orvex", "");
  // A file of the right name that cannot be executed is passed over and the search goes on to
  // path2. The empty entry between the two colons must not stop it either.
  WriteAll(path1 / "orvex", "not executable");
  EXPECT_EQ(findProgram("orvex", exeDir.path(), path1.path().string() + "::" + path2.path().string()), path2 / "orvex");
  WriteScript(exeDir / "orvex", "");
  EXPECT_EQ(findProgram("orvex", exeDir.path(), path2.path().string()), exeDir / "orvex");
  EXPECT_EQ(findProgram("orvex", fs::path(), ""), std::nullopt);
  EXPECT_EQ(findProgram("orvex", work.path(), path1.path().string()), std::nullopt);
}

TEST_F(RunEngineTest, DatabaseToolStartsWithoutWaiting) {
  const fs::path marker = work / "started";
  const auto tool = Engine("touch '" + marker.string() + "'\n", "lumbra");
  // An empty text means that the tool was started; a failure returns a message that names the
  // program, as the last check shows.
  EXPECT_EQ(StartDatabaseTool(tool.string()), "");
  // The tool runs on its own; wait for its trace (no speed is checked).
  for (int i = 0; i < 600 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(marker));
  const std::string error = StartDatabaseTool((bin / "no-such-lumbra").string());
  EXPECT_NE(error.find("no-such-lumbra"), std::string::npos) << error;
}

TEST(RunStatusKinds, EveryStatusNumberHasItsKind) {
  // Numbers outside 0 to 6, negative ones included, fall into OtherFailure. Only 4, 5 and 6 count
  // as successes without a graph; 0 is a success too but has one, so succeededWithoutGraph is no
  // general test for success.
  struct Case {
    int status;
    RunStatusKind kind;
    bool withoutGraph;
  } cases[] = {
      {0, RunStatusKind::Success, false},           {1, RunStatusKind::Failed, false},
      {2, RunStatusKind::EngineMessage, false},     {3, RunStatusKind::NoDeposition, false},
      {4, RunStatusKind::TooManyGasSpecies, true},  {5, RunStatusKind::ClusterRun, true},
      {6, RunStatusKind::TimeDependentRun, true},   {7, RunStatusKind::OtherFailure, false},
      {4012, RunStatusKind::OtherFailure, false},   {-1, RunStatusKind::OtherFailure, false},
  };
  for (const auto& c : cases) {
    RunStatus s;
    s.Status = c.status;
    EXPECT_EQ(statusKind(c.status), c.kind) << c.status;
    EXPECT_EQ(s.kind(), c.kind) << c.status;
    EXPECT_EQ(s.succeededWithoutGraph(), c.withoutGraph) << c.status;
  }
}

}  // namespace
}  // namespace pelkaro::test
