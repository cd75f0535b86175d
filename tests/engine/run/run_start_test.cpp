// The start of a run: the command file, the switch file, the status file
// and the error report as a user sees them.
#include "engine/core/errors.hpp"
#include "engine/input/command_file.hpp"
#include "engine/run/status_file.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orvex {
namespace {

using test::example;

using test::TempDir;

// Nothing is written to the directory, so the run fails at the command file with code 9101. The
// missing switch file is only reported on standard output and does not stop it.
TEST(RunStart, AnEmptyDirectoryFailsWithAStatusThatSaysWhatIsMissing) {
  TempDir dir;
  const auto r = test::runIn(dir);
  EXPECT_EQ(r.exitStatus, exit_status::Failed);
  // The first 24 characters hold the status line and the code line: 3 for the status with its line
  // break, 9 for the word, 7 blanks, 4 digits and a line break. The text after them is searched,
  // not compared in full.
  EXPECT_EQ(r.rc.substr(0, 24), " 1\nErrorcode       9101\n");
  EXPECT_NE(r.rc.find("Command file \"GM.TMP\" not found"), std::string::npos) << r.rc;
  EXPECT_NE(r.out.find("No \"Variationen\"-file found --> continue without variations"), std::string::npos);
  EXPECT_NE(r.out.find(" Program interrupted, error detected:       9101"), std::string::npos);
  // The version line must be the last thing printed, also after an error. It is 21 characters long
  // with its line break.
  EXPECT_EQ(r.out.substr(r.out.size() - 21), "  KVAL   Version 6.0\n");
}

TEST(RunStart, TooManyGasSpeciesGiveCode1001InRcDatByteForByte) {
  TempDir dir;
  // The file stops after its header and lists no species, so the error has to come from the count
  // 81 alone, before any species is read.
  std::string text = "'System'\n 1 1 81 0 0 0 0 100\n";
  dir.write("big.dat", text);
  dir.write("GM.TMP", test::commandFile("big.dat", 0, 1, "P ", {1e-3}, 1.0, "1000."));
  const auto r = test::runIn(dir);
  EXPECT_EQ(r.exitStatus, exit_status::Failed);
  EXPECT_EQ(r.rc, " 1\nErrorcode       1001\nToo many elements or species used in the .dat file.\n");
}

TEST(RunStart, ASwitchFileWithALetterGivesCode7001ByteForByte) {
  TempDir dir;
  // There is no GM.TMP here either. Getting 7001 instead of 9101 shows that the switch file is
  // read before the command file is looked for.
  dir.write("Variationen", "1 0 a 0 0\n");
  const auto r = test::runIn(dir);
  EXPECT_EQ(r.exitStatus, exit_status::Failed);
  EXPECT_EQ(r.rc,
            " 1\nErrorcode       7001\nWrong format in the Variationen file. Maybe there is a  number missing or the "
            "numbers are no integers.\n");
}

TEST(RunStart, ACutOffHeaderNamesTheDataFileTheRecordAndTheLine) {
  TempDir dir;
  dir.write("cut.dat", example("cu-o-cl.dat").substr(0, 30));
  // The name cu-o-cl.dat is 11 characters long. Replacing just those leaves the rest of the
  // example job, with its CR LF line ends, as it was.
  dir.write("GM.TMP", example("cu-o-cl-transport.gm").replace(0, 11, "cut.dat"));
  const auto r = test::runIn(dir);
  EXPECT_EQ(r.exitStatus, exit_status::Failed);
  EXPECT_EQ(r.rc.substr(0, 24), " 1\nErrorcode       9112\n");
  EXPECT_NE(r.rc.find("Data file cut.dat, line 2: record 2, NKR: the file ends before this value"), std::string::npos)
      << r.rc;
}

TEST(RunStart, AMissingDataFileIsNamed) {
  TempDir dir;
  dir.write("GM.TMP", example("cu-o-cl-transport.gm"));
  const auto r = test::runIn(dir);
  EXPECT_EQ(r.exitStatus, exit_status::Failed);
  EXPECT_NE(r.rc.find("Errorcode       9111\nData file \"cu-o-cl.dat\" named in record 1 of \"GM.TMP\" not found"),
            std::string::npos)
      << r.rc;
}

TEST(RunStart, ErrorMessagesAreWrittenInUtf8WithTheirLineBreaks) {
  const auto lines = errorMessageLines(4070);
  ASSERT_EQ(lines.size(), 1u);
  // The two bytes C2 B4 are the acute accent in UTF-8. The escape ends before the letter s because
  // s is no hexadecimal digit.
  EXPECT_NE(lines[0].find("it\xC2\xB4s"), std::string::npos);
  EXPECT_EQ(errorMessageLines(1003).size(), 2u);
  EXPECT_EQ(errorMessageLines(4001).size(), 5u);
  // Two codes may share one text, so a message does not identify its code.
  EXPECT_EQ(errorMessageLines(4036), errorMessageLines(4030));
  EXPECT_EQ(errorMessageLines(3002),
            std::vector<std::string>{"You used a model number for a variable phase, that is not defined (>7)"});
  // These codes have no text of their own and give an empty list, not an error. A caller has to
  // cope with zero lines.
  EXPECT_TRUE(errorMessageLines(1004).empty());
  EXPECT_TRUE(errorMessageLines(6002).empty());
  EXPECT_TRUE(errorMessageLines(8001).empty());
  EXPECT_TRUE(errorMessageLines(102).empty());
}

// Gives a test one engine on its own temporary directory. The directory and the stream are
// declared before the engine because its initialiser uses both, and they are destroyed after it.
class CommandFile : public ::testing::Test {
 protected:
  // Can be called repeatedly in one test. The calls share the same engine, so a test that needs
  // untouched fields has to reset e_->run itself.
  void read(const std::string& text) {
    dir_.write("GM.TMP", text);
    readCommandFile(*e_);
  }
  TempDir dir_;
  std::ostringstream out_;
  std::unique_ptr<Engine> e_ = makeEngine(dir_.path(), out_);
};

TEST_F(CommandFile, ReadsTheExampleTransportJob) {
  read(example("cu-o-cl-transport.gm"));  // CR LF line ends
  const RunState& r = e_->run;
  EXPECT_EQ(r.DATFIL, "cu-o-cl.dat");
  EXPECT_EQ(r.IFORM, 0);
  EXPECT_EQ(r.ITYP, 3);
  EXPECT_EQ(r.NE, 3);
  EXPECT_FALSE(r.PMODUS);
  EXPECT_DOUBLE_EQ(r.BKOMP(1), 0.002);
  EXPECT_DOUBLE_EQ(r.BKOMP(3), 0.001);
  EXPECT_DOUBLE_EQ(r.PVSYS, 0.02);
  EXPECT_DOUBLE_EQ(r.TMAX, 1273.0);  // source
  EXPECT_DOUBLE_EQ(r.TSYS, 1173.0);
  EXPECT_DOUBLE_EQ(r.TMIN, 1173.0);  // last sink temperature
  EXPECT_DOUBLE_EQ(r.DT, -20.0);
}

TEST_F(CommandFile, ModeRecord) {
  struct Case {
    const char* line;
    bool pMode;
  };
  // A capital V in the first column, followed by a blank, a CR or the line end, switches PMODUS
  // off. Other content, even an empty line, a small v or a V in the second column, leaves the run
  // in P mode.
  const Case cases[] = {{"V ", false}, {"V", false}, {"V \r", false}, {"v ", true},
                        {"VX", true},  {"", true},   {"P ", true},    {" V", true}};
  for (const auto& c : cases) {
    read(std::string("x.dat\n0 1 1\n") + c.line + "\n 0.1\n 1.0\n 1000.\n");
    EXPECT_EQ(e_->run.PMODUS, c.pMode) << '"' << c.line << '"';
  }
}

TEST_F(CommandFile, TemperatureRecordByType) {
  struct Case {
    int ityp;
    double tsys, tmax, dt;
  };
  // Record 6 holds 1000 1100 50: ITYP 2 reads TSYS, TMAX, DT; 3 to 5 read
  // TMAX, TSYS, DT; every other type reads TSYS only.
  const Case cases[] = {{1, 1000, 0, 0},     {2, 1000, 1100, 50}, {3, 1100, 1000, 50},
                        {4, 1100, 1000, 50}, {6, 1000, 0, 0},     {0, 1000, 0, 0}};
  for (const auto& c : cases) {
    // Without the reset the 1100 that type 4 stores in TMAX could still be there when type 6
    // expects 0.
    e_->run = RunState{};
    read("x.dat\n0 " + std::to_string(c.ityp) + " 1\nP \n 0.1\n 1.0\n 1000. 1100. 50.\n");
    EXPECT_DOUBLE_EQ(e_->run.TSYS, c.tsys) << c.ityp;
    // TMIN follows TSYS for each type in the table, including those that read a single
    // temperature.
    EXPECT_DOUBLE_EQ(e_->run.TMIN, c.tsys) << c.ityp;
    EXPECT_DOUBLE_EQ(e_->run.TMAX, c.tmax) << c.ityp;
    EXPECT_DOUBLE_EQ(e_->run.DT, c.dt) << c.ityp;
  }
}

TEST_F(CommandFile, RecordsSpreadOverLinesAndTheDataFileNameIsCutAt30Characters) {
  // Record 2 takes IFORM and ITYP from one line and NE from the next, and the temperatures also
  // run over two lines. The word after the last value needed is ignored.
  read("a-data-file-with-a-very-long-name.dat\n0 2\n 2\nV \n 0.1\n 0.2\n 1.0\n 1000. 1100.\n 50. trailing\n");
  EXPECT_EQ(e_->run.DATFIL, "a-data-file-with-a-very-long-n");
  EXPECT_EQ(e_->run.NE, 2);
  EXPECT_DOUBLE_EQ(e_->run.BKOMP(2), 0.2);
  EXPECT_DOUBLE_EQ(e_->run.DT, 50.0);
}

TEST_F(CommandFile, MalformedRecordsNameTheRecordAndTheLine) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {"x.dat\n0 1.5 1\n", "record 2 (IFORM, ITYP, NE), line 2"},
      {"x.dat\n0 1 11\nP \n", "NE = 11"},
      {"x.dat\n0 1 1\nP \n abc\n", "record 4 (amounts of the components), line 4"},
      {"x.dat\n0 1 2\nP \n 0.1 -0.1\n 1.\n 1000.\n", "record 4 (amounts of the components), line 4: the amount of component 2 is negative"},
      {"x.dat\n0 1 1\nP \n 0.1\n", "record 5 (pressure or volume), line 4: the file ends here"},
      {"x.dat\n0 2 1\nP \n 0.1\n 1.\n 1000. 1100.\n", "record 6 (temperatures)"},
      {"", "record 1"},
  };
  for (const auto& c : cases) {
    try {
      read(c.text);
      // Reached only if the bad text was accepted without an exception.
      ADD_FAILURE() << c.mentions;
    } catch (const EngineFailure& f) {
      EXPECT_EQ(f.code(), input_code::CommandFileRecord);
      EXPECT_NE(f.message().find(c.mentions), std::string::npos) << f.message();
    }
  }
}

TEST_F(CommandFile, TheLowerCaseNameOfTheFrontEndIsFound) {
  dir_.write("gm.tmp", "x.dat\n0 1 1\nP \n 0.1\n 1.0\n 1000.\n");
  readCommandFile(*e_);
  EXPECT_DOUBLE_EQ(e_->run.TSYS, 1000.0);
}

TEST(OrvexProgram, ExitsNonZeroAndLeavesAFailureStatusInAnEmptyDirectory) {
  TempDir dir;
  // The program works in its current directory, hence the cd first. The quotes keep paths with
  // blanks whole, and both output streams go to out.txt.
  const std::string cmd = "cd '" + dir.path().string() + "' && '" + ORVEX_BINARY + "' > out.txt 2>&1";
  const int rc = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code. WEXITSTATUS has a meaning only after a
  // normal exit, so this check has to stop the test.
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  EXPECT_EQ(dir.read("RC.dat").substr(0, 3), " 1\n");
  EXPECT_NE(dir.read("out.txt").find("  KVAL   Version 6.0"), std::string::npos);
}

}  // namespace
}  // namespace orvex
