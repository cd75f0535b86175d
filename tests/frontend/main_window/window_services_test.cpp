// The main window's own uses of the libraries below it: the molar mass
// calculator of the menu, the engine and database tool started from the
// window, and a FIFO named as the job file of batch mode.
#include "common/numbers.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/calculation/engine_runner.hpp"
#include "frontend/core/element_table/element_table.hpp"
#include "frontend/core/main_window/batch_mode.hpp"
#include "tests/support/fifo_files.hpp"
#include "tests/support/window_fixture.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace pelkaro::test {
namespace {

double M(const char* symbol) { return ElementMolarMass(ElementTable(), symbol); }

std::string Result(const std::string& formula, double mass) {
  return "     M(" + formula + ") = " + common::num::fixed(mass, 3) + " g/mol     ";
}

using MolmassTest = WindowFixture;

TEST_F(MolmassTest, CalculatorMessagesThroughTheMenu) {
  struct Case {
    std::optional<std::string> input;  // nothing: the dialog is cancelled
    std::vector<std::string> messages;
  } cases[] = {
      {"CuMoO4", {Result("CuMoO4", M("Cu") + M("Mo") + 4 * M("O"))}},
      {"Cu0.5", {Result("Cu0.5", 0.5 * M("Cu"))}},
      {"Cu1.5.2", {"Error in Formula"}},
      // Brackets group, nested as deep as needed, with the multiplier after them.
      {"Ca(OH)2", {Result("Ca(OH)2", M("Ca") + 2 * M("O") + 2 * M("H"))}},
      {"K3[Fe(CN)6]", {Result("K3[Fe(CN)6]", 3 * M("K") + M("Fe") + 6 * M("C") + 6 * M("N"))}},
      {"Al2(SO4)3", {Result("Al2(SO4)3", 2 * M("Al") + 3 * M("S") + 12 * M("O"))}},
      {"(NH4)2[Pt(Cl2)3]", {Result("(NH4)2[Pt(Cl2)3]", 2 * M("N") + 8 * M("H") + M("Pt") + 6 * M("Cl"))}},
      {"Cu(OH)", {Result("Cu(OH)", M("Cu") + M("O") + M("H"))}},
      {"Ca(OH2", {"Error in Formula"}},
      {"CaOH)2", {"Error in Formula"}},
      {"Ca(OH]2", {"Error in Formula"}},
      {"Ca()2", {"Error in Formula"}},
      {"Ca(2H)", {"Error in Formula"}},
      {"Ca(OH)1.2.3", {"Error in Formula"}},
      {"CH3COOH", {Result("CH3COOH", 2 * M("C") + 4 * M("H") + 2 * M("O"))}},
      {"K2CuC4H4O10", {Result("K2CuC4H4O10", 2 * M("K") + M("Cu") + 4 * M("C") + 4 * M("H") + 10 * M("O"))}},
      {"Cu O", {Result("Cu O", M("Cu") + M("O"))}},
      // Hydrates: the parts add up, a leading count multiplies its part.
      {"CuSO4\xC2\xB7" "5H2O", {Result("CuSO4\xC2\xB7" "5H2O", M("Cu") + M("S") + 9 * M("O") + 10 * M("H"))}},
      {"CuSO4*5H2O", {Result("CuSO4*5H2O", M("Cu") + M("S") + 9 * M("O") + 10 * M("H"))}},
      {"CuSO4 5H2O", {Result("CuSO4 5H2O", M("Cu") + M("S") + 9 * M("O") + 10 * M("H"))}},
      {"MgSO4.H2O", {Result("MgSO4.H2O", M("Mg") + M("S") + 5 * M("O") + 2 * M("H"))}},
      {"CaSO4*0.5H2O", {Result("CaSO4*0.5H2O", M("Ca") + M("S") + 4.5 * M("O") + M("H"))}},
      {"Fe0.947O", {Result("Fe0.947O", 0.947 * M("Fe") + M("O"))}},
      {"(Ti)1.5O", {Result("(Ti)1.5O", 1.5 * M("Ti") + M("O"))}},
      {"CuSO4*5", {"Error in Formula"}},
      {"CuSO4*5h2O", {"Error in Formula"}},
      // A hydrate dot or a decimal point: neither is guessed.
      {"CuSO4.5H2O",
       {"Error in Formula\n\"CuSO4.5H2O\": a point between a coefficient and a number before an element symbol may "
        "be a hydrate dot or a decimal point.\nWrite a hydrate with \"*\" or \"\xC2\xB7\" (CuSO4*5H2O), a "
        "coefficient with decimals after brackets ((Ti)1.5O)."}},
      {"Xx", {"Unknown Element Symbol"}},
      {"cu", {"Error in Formula"}},
      {"Cuu", {"Error in Formula"}},
      {" Cu", {"Error in Formula"}},
      {"XxCu1.2.3", {"Unknown Element Symbol", "Error in Formula"}},
      {"", {"No Formula given"}},
      {std::nullopt, {"No Formula given"}},
      // Twelve symbols fit; a thirteenth does not.
      {"HHHHHHHHHHHH", {Result("HHHHHHHHHHHH", 12 * M("H"))}},
      {"HHHHHHHHHHHHH", {"Error in Formula"}},
      {"CH3CH2CH2CH2CH2CH2OH", {"Error in Formula"}},
  };
  for (const auto& c : cases) {
    ScriptedUi local;
    MainWindow w(local, Env());
    w.FormCreate();
    local.messages.clear();
    local.inputAnswers.push_back(c.input);
    w.MenuItem13Click();
    EXPECT_EQ(local.messages, c.messages) << c.input.value_or("(cancelled)");
    ASSERT_EQ(local.inputCalls.size(), 3u);
    EXPECT_EQ(local.inputCalls[0], "Molmass Calculation");
    EXPECT_EQ(local.inputCalls[1], "Chemical Formula, e.g. CuMoO4, CaO2H2, K2CuC4H4O10 etc.");
    EXPECT_EQ(local.inputCalls[2], "");
  }
}

using EngineWindowTest = WindowFixture;

TEST_F(EngineWindowTest, MissingOrvexIsAMessageNotACrash) {
  TempDir data;
  fs::copy_file(TestData("cu-o-cl.dat"), data / "cu-o-cl.dat");
  struct Case {
    const char* what;
    fs::path program;  // empty: orvex next to the test program, then on PATH (here the working directory)
    std::string message;
  } cases[] = {
      {"a program that is not there", work / "no-such-engine", "no-such-engine"},
      {"orvex found nowhere", {}, "orvex was found neither next to pelkaro nor on the PATH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testsupport::EnvironmentGuard path("PATH", work.path().string());
    Environment env = Env();
    env.EngineProgram = c.program;
    MainWindow w(ui, env);
    w.FormCreate();
    ui.openAnswers.push_back(data / "cu-o-cl.dat");
    w.Button3Click();
    ui.messages.clear();
    w.Button1Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(c.message), std::string::npos) << ui.messages[0];
    EXPECT_EQ(w.state().LastCalculation, CalculationOutcome::Failed);
    EXPECT_EQ(ReadStatus(work.path()).Status, 1);
  }
}

TEST_F(EngineWindowTest, DatabaseToolThatCannotStartIsReported) {
  Environment env = Env();
  env.DatabaseTool = (work / "no-lumbra").string();
  MainWindow w(ui, env);
  w.FormCreate();
  ui.messages.clear();
  w.Button6Click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("no-lumbra"), std::string::npos);
}

// The status numbers of "erf.tmp" and what they mean; 4 to 6 are successes
// the graphs cannot show, every number without a meaning of its own is a
// terminated run.
TEST(FilesTheUserNames, AFifoJobFileIsRefusedInBatchMode) {
  TempDir dir;
  testsupport::ExpectFifoRefused(dir, {{"a job file in batch mode", [](const fs::path& fifo) {
                                          std::ostringstream out, err;
                                          EXPECT_EQ(runBatch({"--batch", fifo.string()}, out, err), kBatchUsageError);
                                          return err.str();
                                        }}});
}

}  // namespace
}  // namespace pelkaro::test
