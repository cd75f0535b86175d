// A whole session in a working directory that also holds the user's own
// files: loading, calculating with a stand-in engine, loading again and
// closing must leave every file of the user as it was. The data file is the
// small Cu-O-Cl system whose GASPH the stand-in writes.
#include "frontend/core/base/file_utils.hpp"
#include "tests/support/window_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelkaro::test {
namespace {

struct UserFilesTest : WindowFixture {
  TempDir data;
  TempDir bin;

  // The user's data file, and the stand-in for orvex: writes what the engine
  // writes for a temperature series of it from 1173 to 1273 K in steps of
  // 50 K.
  static std::string DataFile() { return ReadAll(TestData("import/cu-o-cl-small.dat")); }
  Environment EnvWithEngine() {
    WriteScript(bin / "orvex",
                "echo ' KVAL Version 6.0'\n"
                "printf ' 0\\n' > RC.dat\n"
                "echo res > RES.DAT\n"
                "cp '" +
                    TestData("import/gasph-three-temperatures").string() +
                    "' GASPH\n"
                    "echo p > Partialdruecke.dat\n"
                    // The user saves a note while the engine computes.
                    "echo note > late-notes.txt\n");
    Environment env = Env();
    env.EngineProgram = bin / "orvex";
    return env;
  }

  // A temperature series calculated.
  void Calculate(MainWindow& w) {
    w.selectRadioGroup1(CalculationKind::TemperatureSeries);
    const char* temperatures[] = {"1173", "1273", "50"};
    for (int c = 0; c < 3; ++c) w.controls().StringGrid2.setCell(c, 1, temperatures[c]);
    w.Button1Click();
    EXPECT_EQ(w.state().LastCalculation, CalculationOutcome::Succeeded);
    EXPECT_TRUE(w.state().ResultsShown);
  }
};

TEST_F(UserFilesTest, UserFilesSurviveASession) {
  const std::string mine = "'my own data file'\n 1 1 0 0 0 0 0 100\n'Cu'\n";
  const std::string notes = "notes on the Cu-O-Cl transport\r\n";
  WriteAll(work / "mine.dat", mine);
  WriteAll(work / "notes.txt", notes);
  WriteAll(data / "cu-o-cl.dat", DataFile());

  {
    MainWindow w(ui, EnvWithEngine());
    w.FormCreate();
    w.FormShow();
    ui.openAnswers.push_back(data / "cu-o-cl.dat");
    w.Button3Click();
    Calculate(w);
    EXPECT_TRUE(fs::exists(work / "cu-o-cl.dat"));  // the copy for the engine
    EXPECT_TRUE(fs::exists(work / "RES.DAT"));
    ui.openAnswers.push_back(data / "cu-o-cl.dat");
    w.Button3Click();  // loading again clears the results of the last run
    EXPECT_FALSE(fs::exists(work / "RES.DAT"));
    Calculate(w);
    w.FormClose();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0];
  }
  EXPECT_EQ(ReadAll(work / "mine.dat"), mine);
  EXPECT_EQ(ReadAll(work / "notes.txt"), notes);
  EXPECT_EQ(ReadAll(data / "cu-o-cl.dat"), DataFile());
  // What the program and the engine wrote is gone; the configuration stays.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(work.path())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"late-notes.txt", "mine.dat", "notes.txt", "pelkaro.cfg"}));
}

TEST_F(UserFilesTest, DataFileChosenInTheWorkingDirectorySurvives) {
  WriteAll(data / "cu-o-cl.dat", DataFile());
  {
    MainWindow w(ui, EnvWithEngine());
    w.FormCreate();
    // First from elsewhere: the program makes its copy in the working directory ...
    ui.openAnswers.push_back(data / "cu-o-cl.dat");
    w.Button3Click();
    Calculate(w);
    // ... which the user then chooses as his data file.
    ui.openAnswers.push_back(work / "cu-o-cl.dat");
    w.Button3Click();
    Calculate(w);
    w.FormClose();
  }
  EXPECT_EQ(ReadAll(work / "cu-o-cl.dat"), DataFile());

  // The next program run starts with that data file and must not delete it
  // either.
  {
    ScriptedUi again;
    MainWindow w(again, EnvWithEngine());
    w.FormCreate();
    EXPECT_EQ(w.controls().Label1.Caption, (work / "cu-o-cl.dat").string());
    Calculate(w);
    w.FormClose();
  }
  EXPECT_EQ(ReadAll(work / "cu-o-cl.dat"), DataFile());
}

TEST_F(UserFilesTest, ADataFileNamedLikeAnExchangeFileIsNotLoaded) {
  // Loading writes the element list "aus1.tmp"; a data file of that name
  // (any letter case) would be lost before Calculate could refuse it.
  const std::string content = DataFile();
  WriteAll(work / "AUS1.TMP", content);
  MainWindow w(ui, EnvWithEngine());
  w.FormCreate();
  const std::string before = w.controls().Label1.Caption;
  ui.messages.clear();
  ui.openAnswers.push_back(work / "AUS1.TMP");
  w.Button3Click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "The data file " + (work / "AUS1.TMP").string() +
                                " has the name of the exchange file \"aus1.tmp\" that a calculation deletes or "
                                "overwrites in the working directory.\nPlease copy or rename the data file to "
                                "another name and choose it again.\nThe data file was not loaded.");
  EXPECT_EQ(w.controls().Label1.Caption, before);
  EXPECT_EQ(ReadAll(work / "AUS1.TMP"), content);
}

}  // namespace
}  // namespace pelkaro::test
