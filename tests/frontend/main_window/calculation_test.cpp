// Calculate without a series option: the checks before the run, the results
// of the three calculation kinds, the copies next to the data file, the
// migration-rate table, the messages and the graph, with a stand-in engine.
#include "calculation_support.hpp"
#include "tests/support/csv_check.hpp"

#include <chrono>
#include <functional>
#include <map>
#include <csignal>
#include <thread>

namespace pelkaro::test {
namespace {

using CalculationTest = CalculationFixture;

TEST_F(CalculationTest, JobsRefusedBeforeTheEngineRuns) {
  struct Case {
    const char* what;
    int kind;
    std::string t1, t2, dt;
    std::string amountOfO;
    std::string distance;
    std::vector<std::string> messages;
    bool commandFileWritten;
  };
  const Case cases[] = {
      {"too many steps",
       1,
       "1173",
       "1273",
       "1",
       "10.0",
       "",
       {"Too many calculation steps! Please increase delta T!"},
       false},
      {"no gradient", 1, "1173", "1273", "200", "10.0", "", {"No temperature gradient !"}, false},
      {"not an integer", 1, "1173", "1273.5", "10", "10.0", "", {"Wrong Numerical Value"}, false},
      {"one temperature, not an integer", 0, "abc", "", "", "10.0", "", {"Wrong Numerical Value"}, false},
      {"step 0 in transport", 2, "1273", "1173", "0", "10.0", "12.0", {"Delta T =0 !"}, false},
      {"transport without distance",
       2,
       "1273",
       "1173",
       "-20",
       "10.0",
       "0",
       {"Transport distance (cm) and cross-section (cm^2) must be numbers above 0.\nThe calculation is not started."},
       false},
      // The message names the element and what was typed for it.
      {"zero amount",
       1,
       "1173",
       "1273",
       "50",
       "0.0",
       "",
       {"Wrong input, check mole amounts\nn(O) = \"0.0\" mmol: the amount must be a number other than 0."},
       true},
      // Values the engine would only fail on, with a bare status line.
      {"temperature 0 K", 0, "0", "", "", "10.0", "", {"Wrong Numerical Value\nTemperatures are given in K and must be above 0."}, false},
      {"negative sink temperature",
       2,
       "1273",
       "-20",
       "-100",
       "10.0",
       "12.0",
       {"Wrong Numerical Value\nTemperatures are given in K and must be above 0."},
       false},
      {"geometry that makes the rates overflow",
       2,
       "1273",
       "1173",
       "-20",
       "10.0",
       "4.9e-324",
       {"Transport distance (cm) and cross-section (cm^2) must be numbers above 0.\nThe calculation is not started."},
       false},
      {"amount not a number",
       2,
       "1273",
       "1173",
       "-20",
       "x",
       "12.0",
       {"Wrong input, check mole amounts\nn(O) = \"x\" mmol: the amount must be a number other than 0."},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = Window(c.kind);
    Temperatures(*w, c.t1, c.t2, c.dt);
    w->controls().StringGrid1.setCell(2, 2, c.amountOfO);
    w->controls().LabeledEdit3.Text = c.distance;
    w->Button1Click();
    EXPECT_EQ(ui.messages, c.messages);
    EXPECT_EQ(Runs(), 0);
    EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Failed);
    // A job refused for its amounts keeps the command file and the copy.
    EXPECT_EQ(fs::exists(work / "gm.tmp"), c.commandFileWritten);
    EXPECT_EQ(fs::exists(work / "small.dat"), c.commandFileWritten);
    fs::remove(work / "gm.tmp");
    fs::remove(work / "small.dat");
  }
}

// A pressure or volume that is no number (a pasted decimal comma) is
// refused with the field's name instead of running at another value.
TEST_F(CalculationTest, OutputWindowShownWhenResultsExist) {
  Succeeds("transp-two-sinks", "TRANSP");
  auto w = Window(2);
  Temperatures(*w, "1273", "1233", "-20");
  w->Button1Click();
  ASSERT_TRUE(w->state().ResultsShown);
  ui.windows.clear();
  w->setCheckBox(Box::ShowListing, true);
  EXPECT_EQ(ui.windows, (std::vector<std::pair<std::string, WindowId>>{{"show", WindowId::Output}}));
}

TEST_F(CalculationTest, PressureOrVolumeThatIsNoNumberIsRefused) {
  struct Case {
    int constant;
    std::string text;
    std::string field;
  };
  const Case cases[] = {
      {1, "0,05", "Volume (liter)"},
      {1, "0", "Volume (liter)"},
      {0, "", "Pressure (atm)"},
      {0, "1.0.0", "Pressure (atm)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto w = Window(0);
    Temperatures(*w, "1173");
    w->selectRadioGroup2(c.constant);
    (c.constant == 0 ? w->controls().LabeledEdit1 : w->controls().LabeledEdit2).Text = c.text;
    ui.messages.clear();
    w->Button1Click();
    EXPECT_EQ(ui.messages, std::vector<std::string>{c.field + ": \"" + c.text +
                                                    "\" is not a number above 0 (the decimal separator is a point).\n"
                                                    "The calculation is not started."});
    EXPECT_EQ(Runs(), 0);
    EXPECT_FALSE(fs::exists(work / "gm.tmp"));
    EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Failed);
  }
}

// An engine that cannot be started: its one message, and the calculation
// ends there (no status message, no result handling, no Output window).
TEST_F(CalculationTest, EngineThatCannotBeStartedEndsTheCalculation) {
  for (const bool series : {false, true}) {
    SCOPED_TRACE(series ? "quantity series" : "temperature series");
    auto w = Window(series ? 0 : 1);
    fs::remove(engine / "orvex");
    w->setCheckBox(Box::ShowListing, true);
    if (series) {
      Temperatures(*w, "1173");
      w->setCheckBox(Box::QuantityOneTemperature, true);
      w->controls().ComboBox3.ItemIndex = 3;  // Cl2
      w->controls().Edit1.Text = "0.01";
      w->controls().Edit2.Text = "0.03";
      w->controls().Edit3.Text = "0.01";
    } else {
      Temperatures(*w, "1173", "1273", "50");
    }
    w->controls().Image1.line(40, 10, 430, 400);  // a graph of an earlier calculation
    ui.messages.clear();
    ui.windows.clear();
    w->Button1Click();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Cannot start " + (engine / "orvex").string() +
                                                    ": no such program."});
    EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Failed);
    EXPECT_FALSE(w->state().ResultsShown);
    EXPECT_FALSE(w->state().SeriesResults);
    EXPECT_TRUE(Cleared(*w));
    EXPECT_EQ(std::count(ui.windows.begin(), ui.windows.end(), std::make_pair(std::string("show"), WindowId::Output)),
              0);
  }
}

// The drawing of the graph area, one text per operation.
std::vector<std::string> Drawing(const MainWindow& w) {
  std::vector<std::string> out;
  for (const DrawOp& op : w.controls().Image1.ops())
    out.push_back(std::to_string(static_cast<int>(op.kind)) + " " + std::to_string(op.x1) + " " +
                  std::to_string(op.y1) + " " + std::to_string(op.x2) + " " + std::to_string(op.y2) + " " +
                  std::to_string(op.colour) + " " + std::to_string(op.width) + " " + op.text);
  return out;
}

// Every file of a directory with its content.
std::map<std::string, std::string> Files(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) out[e.path().filename().string()] = ReadAll(e.path());
  return out;
}

// Cancel while the engine runs, after an earlier calculation that finished:
// the engine process is stopped by its id, the window says so, and the
// window, the working directory's results and the user's files are those
// of the earlier calculation. Its other graph is drawn from its own tables
// as before, also where a series was cancelled after steps that had written
// theirs.
TEST_F(CalculationTest, CancelRestoresTheStateBeforeTheRun) {
  struct Case {
    const char* name;
    int kind;
    std::function<void(MainWindow&)> earlier, next;
    int hangingRun;
    int otherGraph;
  };
  const auto quantitySeries = [](MainWindow& w) {
    Temperatures(w, "1173");
    w.setCheckBox(Box::QuantityOneTemperature, true);
    w.controls().ComboBox3.ItemIndex = 3;  // Cl2
    w.controls().Edit1.Text = "0.01";
    w.controls().Edit2.Text = "0.03";
    w.controls().Edit3.Text = "0.01";
    w.controls().StringGrid1.setCell(2, 3, "1.0");
  };
  const auto meanTemperatureSeries = [](MainWindow& w) {
    w.setCheckBox(Box::MeanTemperature, true);
    const std::string cells[] = {"1073", "1113", "20", "-101"};
    for (int col = 0; col < 4; ++col) w.controls().StringGrid3.setCell(col, 1, cells[col]);
  };
  const Case cases[] = {
      {"temperature series, then a temperature series", 1, [](MainWindow& w) { Temperatures(w, "1173", "1273", "50"); },
       [](MainWindow&) {}, 2, 1},
      {"quantity series, then a quantity series cancelled at its second step", 0, quantitySeries, [](MainWindow&) {}, 5,
       1},
      {"mean-temperature series, then another cancelled at its second step", 2, meanTemperatureSeries,
       [](MainWindow& w) { w.controls().StringGrid3.setCell(1, 1, "1153"); }, 5, 2},
      // Ticking the series option clears the graph; the transport's tables
      // stay and are drawn again.
      {"transport, then a mean-temperature series cancelled at its second step", 2,
       [](MainWindow& w) {
         Temperatures(w, "1273", "1233", "-20");
         w.selectRadioGroup3(3);
       },
       meanTemperatureSeries, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& dir : {work.path(), data.path(), engine.path()})
      for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    Succeeds(c.kind == 2 ? "transp-two-sinks" : "gasph-three-temperatures", c.kind == 2 ? "TRANSP" : "GASPH");
    auto w = Window(c.kind);
    c.earlier(*w);
    w->Button1Click();
    ASSERT_EQ(w->state().LastCalculation, CalculationOutcome::Succeeded) << ui.messages.back();
    c.next(*w);

    // The earlier calculation as the user sees it, and its other graph.
    const int shownGraph = w->controls().RadioGroup3.ItemIndex;
    ui.messages.clear();
    w->selectRadioGroup3(c.otherGraph);
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front();
    ASSERT_FALSE(Cleared(*w));
    const auto otherDrawing = Drawing(*w);
    w->selectRadioGroup3(shownGraph);
    ASSERT_TRUE(HasCurves(*w));
    const auto drawing = Drawing(*w);
    const bool resultsShown = w->state().ResultsShown, seriesMode = w->state().SeriesMode,
               seriesResults = w->state().SeriesResults;
    const int graphChoice = w->state().GraphChoice;
    const auto userFiles = Files(data.path());
    const std::string listing = ReadAll(work / "ausgabe.txt");
    ASSERT_FALSE(listing.empty());
    WriteAll(work / "notes.txt", "the user's own notes\n");
    const auto workFiles = Files(work.path());

    Hangs(c.hangingRun);
    // The runs before the hanging one end by themselves.
    int runsLeft = c.hangingRun - Runs();
    ui.whileRunning = [&] {
      if (--runsLeft > 0) return;
      for (int i = 0; i < 1000 && ReadAll(PidFile()).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      WriteAll(work / "saved-during-the-run.txt", "saved while the engine ran\n");
      w->CancelClick();
    };
    ui.messages.clear();
    w->Button1Click();
    ui.whileRunning = nullptr;
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation cancelled"});
    EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Failed);
    EXPECT_TRUE(w->state().LastRunCancelled);
    EXPECT_EQ(Runs(), c.hangingRun);
    const std::string pidText = ReadAll(PidFile());
    ASSERT_FALSE(pidText.empty());
    const pid_t pid = static_cast<pid_t>(std::stol(pidText));
    EXPECT_EQ(::kill(pid, 0), -1) << "the engine still runs";

    EXPECT_EQ(Drawing(*w), drawing);
    EXPECT_EQ(w->state().ResultsShown, resultsShown);
    EXPECT_EQ(w->state().SeriesMode, seriesMode);
    EXPECT_EQ(w->state().SeriesResults, seriesResults);
    EXPECT_EQ(w->state().GraphChoice, graphChoice);
    EXPECT_EQ(w->controls().RadioGroup3.ItemIndex, shownGraph);
    EXPECT_EQ(Files(data.path()), userFiles);
    EXPECT_EQ(ReadAll(work / "ausgabe.txt"), listing);
    // The working directory as before, with what the user saved meanwhile.
    auto expectedWork = workFiles;
    expectedWork["saved-during-the-run.txt"] = "saved while the engine ran\n";
    EXPECT_EQ(Files(work.path()), expectedWork);
    ui.messages.clear();
    w->selectRadioGroup3(c.otherGraph);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
    EXPECT_EQ(Drawing(*w), otherDrawing);
  }
}

TEST_F(CalculationTest, MissingDataFile) {
  auto w = Window(1);
  w->controls().Label1.Caption = (data / "gone.dat").string();
  w->Button1Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Data File not found\n" + (data / "gone.dat").string()});
  EXPECT_EQ(Runs(), 0);
  EXPECT_FALSE(fs::exists(work / "gm.tmp"));
}

TEST_F(CalculationTest, ZeroAmountsAcceptedForAClusterSimulation) {
  Succeeds("gasph-three-temperatures", "GASPH");
  auto w = Window(1);
  Temperatures(*w, "1173", "1273", "50");
  w->controls().StringGrid1.setCell(2, 2, "0.0");
  WriteAll(work / "Clusterparameter", "1\n");
  WriteAll(work / "Variationen", "0 0 0 0 0\n");
  w->Button1Click();
  EXPECT_EQ(Runs(), 0) << "the cluster switch is off";
  ui.messages.clear();
  WriteAll(work / "Variationen", "0 0 1 0 0\n");
  w->Button1Click();
  EXPECT_EQ(Runs(), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"});
}

TEST_F(CalculationTest, TemperatureSeriesLeavesTablesCopiesAndGraph) {
  Succeeds("gasph-three-temperatures", "GASPH");
  auto w = Window(1);
  Temperatures(*w, "1173", "1273", "50");
  w->setCheckBox(Box::PartialPressures, true);
  w->setCheckBox(Box::Solubilities, true);
  w->Button1Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"});
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Succeeded);
  EXPECT_EQ(CommandFile(1),
            "small.dat\r\n0       2       3\r\nV \r\n  0.0100000000  0.0100000000  0.0100000000\r\n  0.02000000\r\n"
            "1173.       1273.       50.\r\n");
  EXPECT_EQ(ReadAll(data / "small.res"), "listing of the equilibria\n");
  EXPECT_EQ(ReadAll(data / "small.gas"), ReadAll(ImportData("gasph-three-temperatures")));
  EXPECT_EQ(ReadAll(data / "p_small.txt"), ReadAll(work / "p_small.dat"));
  EXPECT_EQ(ReadAll(data / "l_small.txt"), ReadAll(work / "l_small.dat"));
  EXPECT_EQ(FileLines(data / "p_small.txt").size(), 5u);
  EXPECT_TRUE(w->state().ResultsShown);
  EXPECT_TRUE(HasCurves(*w));
  EXPECT_EQ(w->state().GraphChoice, 0);
  // Only the requested tables go next to the data file; the copies are the
  // user's and survive the cleanup at close.
  EXPECT_FALSE(fs::exists(data / "w_small.txt"));
  w->FormClose();
  EXPECT_TRUE(fs::exists(data / "small.res"));
  EXPECT_TRUE(fs::exists(data / "p_small.txt"));
  EXPECT_TRUE(fs::exists(data / "small.dat"));
}

TEST_F(CalculationTest, TemperatureSeriesWithFewerRowsThanSteps) {
  Succeeds("gasph-three-temperatures", "GASPH");
  auto w = Window(1);
  Temperatures(*w, "1173", "1273", "25");  // 4 steps, the engine gave 3 temperatures
  w->Button1Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation failed!\n2Temperature steps calculated !"});
  EXPECT_TRUE(Cleared(*w));
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Failed);
  EXPECT_TRUE(fs::exists(data / "small.gas"));
}

TEST_F(CalculationTest, TransportLeavesTablesMigrationRatesAndGraph) {
  Succeeds("transp-two-sinks", "TRANSP");
  auto w = Window(2);
  Temperatures(*w, "1273", "1233", "-20");
  for (Box box : {Box::PartialPressures, Box::Solubilities, Box::Efficiencies, Box::MigrationRates})
    w->setCheckBox(box, true);
  w->controls().LabeledEdit3.Text = "12.0";
  w->controls().LabeledEdit4.Text = "1.2";
  w->selectRadioGroup3(3);
  w->Button1Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"});
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Succeeded);
  EXPECT_EQ(ReadAll(data / "small.tra"), ReadAll(ImportData("transp-two-sinks")));
  EXPECT_TRUE(fs::exists(data / "small.res"));
  for (const char* t : {"p_small.txt", "l_small.txt", "w_small.txt"}) EXPECT_EQ(FileLines(data / t).size(), 5u) << t;
  // The "CVT_" copy holds the migration rates in mg/h: 1.5 x 98.999 x 1.2 / 12000.
  EXPECT_EQ(ReadAll(data / "CVT_small.txt"),
            "Temperature         CuO       CuCll\r\n"
            "                   mg/h        mg/h\r\n"
            "\r\n"
            "      1253        0.000       0.015\r\n"
            "      1233        0.000       0.025\r\n");
  EXPECT_EQ(w->state().GraphChoice, 3);
  EXPECT_TRUE(HasCurves(*w));
}

TEST_F(CalculationTest, TheCsvBoxWritesACsvBesideEveryTableCopy) {
  Succeeds("transp-two-sinks", "TRANSP");
  auto w = Window(2);
  Temperatures(*w, "1273", "1233", "-20");
  for (Box box : {Box::PartialPressures, Box::Solubilities, Box::Efficiencies, Box::MigrationRates, Box::Csv})
    w->setCheckBox(box, true);
  ASSERT_EQ(w->controls().CheckBox10.Caption, "CSV");
  w->Button1Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"});
  using testsupport::expectCsvHoldsTheTable;
  const std::vector<std::string> gases = {"Cl2", "CuCl", "Cu3Cl3", "O2"};
  const auto header = [](const char* x, const std::vector<std::string>& names, const std::string& unit) {
    std::vector<std::string> h = {x};
    for (const auto& n : names) h.push_back(n + " " + unit);
    return h;
  };
  expectCsvHoldsTheTable(data / "p_small.csv", data / "p_small.txt", 2, header("T [K]", gases, "[lg(p/atm)]"));
  expectCsvHoldsTheTable(data / "l_small.csv", data / "l_small.txt", 2,
                         header("T [K]", {"Cu", "O", "Cl"}, "[lg(lambda)]"));
  expectCsvHoldsTheTable(data / "w_small.csv", data / "w_small.txt", 2, header("T [K]", gases, "[w]"));
  // The migration rates in mg/h, the phases named as the data file writes them.
  expectCsvHoldsTheTable(data / "CVT_small.csv", data / "CVT_small.txt", 3,
                         header("T [K]", {"CuO", "CuCl (l)"}, "[mg/h]"));
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Succeeded);
}

TEST_F(CalculationTest, TransportStepCountChecks) {
  struct Case {
    const char* fixture;
    std::string dt;
    std::vector<std::string> messages;
    bool succeeded;
  };
  // The first sink block alone: a source and one sink.
  std::string oneSink = ReadAll(ImportData("transp-two-sinks"));
  oneSink.erase(oneSink.find("   1233."));
  const Case cases[] = {
      {"one-sink",
       "-20",
       {"Only one temperature step calculated !\nAt least one partial pressure might be < E-30 atm.\nPlease change "
        "Delta T !"},
       false},
      {"transp-two-sinks", "-20", {"Calculation failed!\n2 Temperature steps calculated !"}, false},
      {"transp-two-sinks", "-50", {"Calculation successful"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture + (" " + c.dt));
    fs::remove_all(engine / "run");
    if (std::string(c.fixture) == "one-sink")
      EngineFile("TRANSP", oneSink);
    else
      EngineFixture(c.fixture, "TRANSP");
    EngineFile("RC.dat", " 0\n");
    auto w = Window(2);
    Temperatures(*w, "1273", "1173", c.dt);
    w->Button1Click();
    EXPECT_EQ(ui.messages, c.messages);
    EXPECT_EQ(w->state().ResultsShown, c.succeeded);
    EXPECT_EQ(w->state().LastCalculation, c.succeeded ? CalculationOutcome::Succeeded : CalculationOutcome::Failed);
    EXPECT_EQ(HasCurves(*w), c.succeeded);
  }
}

TEST_F(CalculationTest, TransportWithoutDepositLeavesNoTablesOfAnEarlierRun) {
  Succeeds("transp-two-sinks", "TRANSP", 1);
  Succeeds("transp-source-only", "TRANSP", 2);
  auto w = Window(2);
  Temperatures(*w, "1273", "1233", "-20");
  w->Button1Click();  // tables in the working directory, none copied
  ASSERT_EQ(w->state().LastCalculation, CalculationOutcome::Succeeded);
  ASSERT_TRUE(fs::exists(work / "p_small.dat"));
  ui.messages.clear();
  w->setCheckBox(Box::PartialPressures, true);
  w->Button1Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation failed\nNo deposition at sink temperature"});
  EXPECT_EQ(ReadAll(work / "erf.tmp"), "3\r\nNo depositon at sink temperature\r\n");
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Failed);
  EXPECT_FALSE(w->state().ResultsShown);
  EXPECT_TRUE(Cleared(*w));
  // The transport file of this run is copied; the tables of the first run
  // are gone and cannot be copied as if they belonged to it.
  EXPECT_EQ(ReadAll(data / "small.tra"), ReadAll(ImportData("transp-source-only")));
  EXPECT_FALSE(fs::exists(work / "p_small.dat"));
  EXPECT_FALSE(fs::exists(data / "p_small.txt"));
}

TEST_F(CalculationTest, StatusMessagesOfTheEngine) {
  struct Case {
    std::string rcDat;
    std::string message;
    CalculationOutcome outcome;
    bool resCopied;
  };
  const Case cases[] = {
      {" 1\nErrorcode       4001\nMinimisation failed.\n", "Calculation failed\nError code 4001: Minimisation failed.",
       CalculationOutcome::Failed, false},
      // No status: the engine's last line of output (the stand-in's listing
      // here, a trace line "Abbruch: ..." in a real run) is shown with it.
      {"", "Failure during calculation - terminated\nThe engine's last message: listing of run 2",
       CalculationOutcome::Failed, false},
      {" 4\nNo grafic output possible\n",
       "Calculation succesful\nMore than 22 gaseous Compounds\nGrapic preview not available",
       CalculationOutcome::Succeeded, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    fs::remove_all(engine / "run");
    fs::remove(data / "small.res");
    EngineFile("RC.dat", c.rcDat);
    EngineFile("RES.DAT", "listing\n");
    EngineFixture("gasph-three-temperatures", "GASPH");
    auto w = Window(1);
    Temperatures(*w, "1173", "1273", "50");
    w->Button1Click();
    EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(w->state().LastCalculation, c.outcome);
    EXPECT_FALSE(w->state().ResultsShown);
    EXPECT_TRUE(Cleared(*w));
    EXPECT_EQ(fs::exists(data / "small.res"), c.resCopied);
    EXPECT_FALSE(fs::exists(work / "p_small.dat")) << "a run that is not status 0 is not imported";
  }
}

TEST_F(CalculationTest, OneTemperatureCopiesTheListing) {
  EngineFile("RC.dat", " 0\n");
  auto w = Window(0);
  Temperatures(*w, "1173");
  w->Button1Click();
  EXPECT_TRUE(
      CommandFile(1).ends_with("0       1       3\r\nV \r\n  0.0100000000  0.0100000000  0.0100000000\r\n"
                               "  0.02000000\r\n1173.\r\n"))
      << CommandFile(1);
  EXPECT_EQ(ReadAll(data / "small.res"), "listing of run 1\n");
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"});
  EXPECT_TRUE(Cleared(*w));
  // With the Output window on, the listing is shown instead of a message.
  ui.messages.clear();
  w->setCheckBox(Box::ShowListing, true);
  ui.windows.clear();
  w->Button1Click();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.windows,
            (std::vector<std::pair<std::string, WindowId>>{{"hide", WindowId::Output}, {"show", WindowId::Output}}));
}

TEST_F(CalculationTest, APressureOrVolumeThatIsNoPositiveNumberIsRefusedBeforeTheRun) {
  // 1e30 l: a number above 0 that no calculation can use; the engine would
  // only fail on it after the run had started.
  for (const char* volume : {"0", "-1", "1,5", "x", "", "1e30"}) {
    SCOPED_TRACE(volume);
    auto w = Window(1);
    Temperatures(*w, "1173", "1273", "50");
    w->controls().LabeledEdit2.Text = volume;
    w->Button1Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Volume (liter): \"" + std::string(volume) +
                                  "\" is not a number above 0 (the decimal separator is a point).\n"
                                  "The calculation is not started.");
    EXPECT_EQ(Runs(), 0);
    EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Failed);
  }
}

// A copy next to the data file that cannot be written leaves the previous
// run's file there: the calculation names the file and is no success.
TEST_F(CalculationTest, ACopyThatCannotBeWrittenIsNoSuccess) {
  Succeeds("gasph-three-temperatures", "GASPH");
  auto w = Window(1);
  Temperatures(*w, "1173", "1273", "50");
  fs::create_directory(data / "small.gas");  // stands where the copy goes
  w->Button1Click();
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Failed);
  bool named = false;
  for (const auto& m : ui.messages) {
    EXPECT_EQ(m.find("Calculation successful"), std::string::npos) << m;
    named = named || m.find((data / "small.gas").string()) != std::string::npos;
  }
  EXPECT_TRUE(named);
}

// Two calculations in one working directory would read each other's files:
// while one holds the directory, a second is refused before it writes.
TEST_F(CalculationTest, ABusyWorkingDirectoryRefusesASecondCalculation) {
  Succeeds("gasph-three-temperatures", "GASPH");
  auto w = Window(1);
  Temperatures(*w, "1173", "1273", "50");
  {
    const WorkDirLock other(work.path());
    ASSERT_TRUE(other.locked());
    w->Button1Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("is busy: another calculation runs there"), std::string::npos) << ui.messages[0];
    EXPECT_EQ(Runs(), 0);
    EXPECT_FALSE(fs::exists(work / "gm.tmp"));
  }
  ui.messages.clear();
  w->Button1Click();  // released: the calculation runs
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Succeeded);
  EXPECT_EQ(Runs(), 1);
}

TEST_F(CalculationTest, ACopyNeverReplacesTheDataFile) {
  // A data file whose name ends in ".res" would be overwritten by the
  // listing of a one-temperature calculation.
  EngineFile("RC.dat", " 0\n");
  auto w = Window(0, "cu-o-cl-small.dat", "small.res");
  Temperatures(*w, "1173");
  w->Button1Click();
  EXPECT_EQ(ReadAll(data / "small.res"), ReadAll(ImportData("cu-o-cl-small.dat")));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_NE(ui.messages[0].find("would replace the data file"), std::string::npos) << ui.messages[0];
}

TEST_F(CalculationTest, VariablePhasesUseTheirImportAndRefuseTheSeries) {
  Succeeds("transp-variable", "TRANSP");
  auto w = Window(2, "zn-se-i-variable.dat", "znse.dat");
  Temperatures(*w, "1273", "1233", "-20");
  w->setCheckBox(Box::MigrationRates, true);
  w->Button1Click();
  // The migration-rate table holds the pure phases only, and says so in the
  // window and in the file: the mixed crystal's rate needs its composition.
  EXPECT_EQ(ui.messages,
            (std::vector<std::string>{"Calculation with non-stoechiometric phases\nSome output files are not available",
                                      "Migration rates: CVT_znse.txt holds the pure phases only.\n"
                                      "Pure phases only; not listed (variable composition): ZnSe-S",
                                      "Calculation successful"}));
  EXPECT_EQ(ReadAll(work / "ns_znse.dat"), "    0.400000     2.50000");
  EXPECT_EQ(FileLines(work / "CVT_znse.dat")[0], "Temperatur          ZnSe      ZnSe-S");
  // The migration rates of the pure phase: 1.0 x 144.35 x 1.2 / 12000.
  const auto rates = FileLines(data / "CVT_znse.txt");
  ASSERT_EQ(rates.size(), 6u);
  EXPECT_EQ(rates[0], "Temperature        ZnSe");
  EXPECT_EQ(rates[3], "      1253        0.014");
  EXPECT_EQ(rates[5], "Pure phases only; not listed (variable composition): ZnSe-S");

  ui.messages.clear();
  w->setCheckBox(Box::MeanTemperature, true);
  w->Button1Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Special calculation not available with non-stoechiometric phases"});
  EXPECT_EQ(Runs(), 1);
}

TEST_F(CalculationTest, MigrationRatesOfPurePhasesOnlyAreWrittenAsCsvToo) {
  // The note that closes the table of a system with a variable phase is
  // no row of its CSV form.
  Succeeds("transp-variable", "TRANSP");
  auto w = Window(2, "zn-se-i-variable.dat", "znse.dat");
  Temperatures(*w, "1273", "1233", "-20");
  w->setCheckBox(Box::MigrationRates, true);
  w->setCheckBox(Box::Csv, true);
  w->Button1Click();
  EXPECT_EQ(ui.messages,
            (std::vector<std::string>{"Calculation with non-stoechiometric phases\nSome output files are not available",
                                      "Migration rates: CVT_znse.txt holds the pure phases only.\n"
                                      "Pure phases only; not listed (variable composition): ZnSe-S",
                                      "Calculation successful"}));
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Succeeded);
  const auto csv = FileLines(data / "CVT_znse.csv");
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_EQ(csv[0], "T [K],ZnSe [mg/h]");
  EXPECT_EQ(csv[1].substr(0, 5), "1253,");
  EXPECT_EQ(csv[2].substr(0, 5), "1233,");
}

TEST_F(CalculationTest, TimeDependentTransportOfAVariablePhaseTakesOneSinkStep) {
  Succeeds("transp-variable", "TRANSP");
  auto w = Window(2, "zn-se-i-variable.dat", "znse.dat");
  Temperatures(*w, "1273", "1233", "-10");
  WriteAll(work / "magic", "");
  w->Button1Click();
  EXPECT_EQ(w->controls().StringGrid2.cell(2, 1), "-40");
  ASSERT_GE(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1], "Zeitabhängige Berechnung einer nichtstöchiometrischen Phase");
  EXPECT_NE(CommandFile(1).find("1273.       1233.       -40."), std::string::npos);
}

}  // namespace
}  // namespace pelkaro::test
