// Calculate in the window model with the real engine orvex, when the build
// has it: the command file, the data-file copy, the run, the status and the
// cleanup at close.
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/calculation/engine_runner.hpp"
#include "tests/support/window_fixture.hpp"

#include <gtest/gtest.h>

namespace pelkaro::test {
namespace {

struct EngineIntegrationTest : WindowFixture {
  TempDir data;

  // Gives a window that is ready for Calculate with the real engine. The data file must already be
  // in the data folder. Kind, temperatures and amounts are set after the load, because a load
  // switches to the temperature series and writes 10.0 for each amount.
  std::unique_ptr<MainWindow> TransportWindow(const std::string& dataFile) {
#ifndef PELKARO_ORVEX
    // Keeps the function compilable without the engine. The tests skip before they call it, so the
    // null pointer is not used.
    return nullptr;
#else
    Environment env = Env();
    // The program path has to be in place before the window is built from this environment.
    env.EngineProgram = PELKARO_ORVEX;
    auto w = std::make_unique<MainWindow>(ui, env);
    w->FormCreate();
    w->FormShow();
    ui.openAnswers.push_back(data / dataFile);
    w->Button3Click();
    w->selectRadioGroup1(2);
    w->controls().StringGrid2.setCell(0, 1, "1273");
    w->controls().StringGrid2.setCell(1, 1, "1173");
    w->controls().StringGrid2.setCell(2, 1, "-20");
    const char* amounts[] = {"2.0", "1.0", "1.0"};
    for (int i = 1; i <= 3; ++i) w->controls().StringGrid1.setCell(2, i, amounts[i - 1]);
    w->setCheckBox(Box::ShowListing, false);
    // Drops what the preparation may have reported, so that the tests can compare the whole
    // message list after Calculate.
    ui.messages.clear();
    return w;
#endif
  }
};

TEST_F(EngineIntegrationTest, TransportRunSucceedsAndIsCleanedUpAtClose) {
#ifndef PELKARO_ORVEX
  // GTEST_SKIP returns from the test body, so nothing below runs in such a build.
  GTEST_SKIP() << "orvex is not part of this build";
#endif
  fs::copy_file(TestData("cu-o-cl.dat"), data / "cu-o-cl.dat");
  // A file of the user in the working folder, which the cleanup must leave alone.
  WriteAll(work / "mine.dat", "mine");
  auto w = TransportWindow("cu-o-cl.dat");
  w->Button1Click();
  // If the run fails, the engine's listing is printed with the failure.
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Succeeded) << ReadAll(work / "ausgabe.txt");
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"});
  // The command file must match the stored one byte for byte, so a change of its number format or
  // line ends fails here.
  EXPECT_EQ(ReadAll(work / "gm.tmp"), ReadAll(TestData("cu-o-cl-transport.gm")));
  const RunStatus s = ReadStatus(work.path());
  EXPECT_EQ(s.Status, 0) << s.Message;
  EXPECT_EQ(ReadAll(work / "erf.tmp"), "0 0\r\n");
  EXPECT_NE(ReadAll(work / "ausgabe.txt").find("KVAL Version 6.0"), std::string::npos);
  // Files written by the run are recorded as well, not just those the window wrote; both are among
  // the files gone after FormClose.
  EXPECT_TRUE(w->exchange().isRecorded("TRANSP"));
  EXPECT_TRUE(w->exchange().isRecorded("RC.dat"));
  w->FormClose();
  for (const char* gone :
       {"TRANSP", "RES.DAT", "RC.dat", "gm.tmp", "erf.tmp", "ausgabe.txt", "cu-o-cl.dat", "textfile"})
    EXPECT_FALSE(fs::exists(work / gone)) << gone;
  // The copy of the data file is gone but this one stays, so the cleanup does not simply go by the
  // extension .dat.
  EXPECT_EQ(ReadAll(work / "mine.dat"), "mine");
}

TEST_F(EngineIntegrationTest, EngineErrorBecomesStatusTwoWithCodeAndMessage) {
#ifndef PELKARO_ORVEX
  GTEST_SKIP() << "orvex is not part of this build";
#endif
  // 81 gas species exceed the engine's tables.
  auto lines = readTextLines(TestData("cu-o-cl.dat"));
  // Index 1 is the second line of the data file. Its third number is raised to 81, while the
  // species listed further down stay as they are.
  ASSERT_TRUE(lines.has_value());
  (*lines)[1] = "   3   3  81   7   0   0   0   2000";
  std::string text;
  for (const auto& l : *lines) text += l + "\n";
  WriteAll(data / "too-many.dat", text);
  auto w = TransportWindow("too-many.dat");
  w->Button1Click();
  // The same error text must arrive in the message to the user, in the status file and in the
  // lines made from that status.
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Failed);
  EXPECT_EQ(ui.messages,
            std::vector<std::string>{"Calculation failed\n"
                                     "Error code 1001: Too many elements or species used in the .dat file."});
  const RunStatus s = ReadStatus(work.path());
  // Status 2 stands for an error reported by the engine; the successful run above has 0.
  EXPECT_EQ(s.Status, 2);
  EXPECT_EQ(s.Message, "Error code 1001: Too many elements or species used in the .dat file.");
  EXPECT_EQ(statusMessageLines(s),
            (std::vector<std::string>{"Calculation failed",
                                      "Error code 1001: Too many elements or species used in the .dat file."}));
}

}  // namespace
}  // namespace pelkaro::test
