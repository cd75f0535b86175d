// The calculation service without a window: a request written out by hand,
// a stand-in engine, and the report (outcome, messages in order, files
// written next to the data file, tables, graph) checked field by field.
#include "frontend/core/calculation/calculation_service.hpp"
#include "frontend/core/graphs/graphs_common.hpp"
#include "tests/support/stand_in_engine.hpp"

#include <gtest/gtest.h>

namespace pelkaro::test {
namespace {

// Every test gets a fresh working directory with exchange files bound to it. The order of calls
// matters: a test first names the results the engine is to deliver with Succeeds, then calls
// SetUpEngine, and only then Run. The data file lies in a directory other than the working
// directory, which lets the tests tell results written beside the data from files left in the
// working directory.
struct CalculationServiceTest : ::testing::Test, StandInEngine {
  TempDir work;
  ExchangeFiles files{work.path()};

  // The stand-in engine and the data file "small.dat" (Cu, O, Cl) in place.
  void SetUpEngine() { InstallEngine(); }

  // Gives a request that passes every check as a transport, so a test can spoil one field and know
  // what caused the refusal. The values are texts, as a user types them. Amounts are in mmol:
  // "10.0" reaches the command file as 0.0100000000 mol. The temperatures are source, sink and
  // Delta T, here 1273 down to 1233 in steps of -20.
  CalculationRequest Request(CalculationKind kind) const {
    CalculationRequest r;
    r.kind = kind;
    r.dataFilePath = data / "small.dat";
    r.constantKind = 1;
    r.constantText = "0.02";
    r.elementNames = {"Cu", "O", "Cl"};
    r.amountTexts = {"10.0", "10.0", "20.0"};
    r.temperatures = {"1273", "1233", "-20"};
    r.distance = "12.0";
    r.crossSection = "1.2";
    return r;
  }

  // Builds a new service for each call, so two runs in one test share only the directories and the
  // exchange files. The hooks are moved into the service; a null cancel pointer stands for a run
  // that nobody can cancel.
  CalculationReport Run(const CalculationRequest& r, CalculationHooks hooks = {},
                        const std::atomic<bool>* cancel = nullptr) {
    CalculationService service(work.path(), files, engine / "orvex", std::move(hooks));
    return service.run(r, cancel);
  }
};

TEST_F(CalculationServiceTest, ATransportReportsItsFilesTablesAndGraph) {
  Succeeds("transp-two-sinks", "TRANSP");
  SetUpEngine();
  CalculationRequest r = Request(CalculationKind::Transport);
  r.tables = {true, true, true, true};
  const CalculationReport report = Run(r);

  EXPECT_EQ(report.outcome, CalculationOutcome::Succeeded);
  EXPECT_TRUE(report.accepted);
  EXPECT_TRUE(report.engineRan);
  EXPECT_FALSE(report.cancelled);
  EXPECT_EQ(report.status.kind(), RunStatusKind::Success);
  // A success leaves this list empty, because its message is kept in messagesAfterGraph. Code that
  // shows only one of the two lists would lose either the refusals or the success message.
  EXPECT_TRUE(report.messages.empty());
  EXPECT_EQ(report.messagesAfterGraph, std::vector<std::string>{"Calculation successful"});
  EXPECT_EQ(report.graph, GraphAction::NormalGraph);
  EXPECT_EQ(report.listing, ListingWindow::Hide);
  EXPECT_EQ(report.resultsShown, std::optional<bool>(true));
  EXPECT_EQ(report.dataFileName, std::optional<std::string>("small.dat"));
  EXPECT_FALSE(report.seriesStarted);
  // The command file holds the request: kind 3 (transport), constant volume,
  // the amounts in mol and the temperature grid.
  EXPECT_EQ(CommandFile(1),
            "small.dat\r\n0       3       3\r\nV \r\n  0.0100000000  0.0100000000  0.0200000000\r\n  0.02000000\r\n"
            "1273.       1233.       -20.\r\n");
  // All six files lie beside the data file, and the vector comparison fixes their order too: the
  // two result files first, then one text file for each of the four tables switched on above.
  const std::vector<fs::path> written = {data / "small.res",   data / "small.tra",   data / "p_small.txt",
                                         data / "l_small.txt", data / "w_small.txt", data / "CVT_small.txt"};
  EXPECT_EQ(report.filesWritten, written);
  for (const auto& file : written) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_EQ(report.tables, (std::vector<std::string>{"p_small.dat", "l_small.dat", "w_small.dat", "CVT_small.dat"}));
}

TEST_F(CalculationServiceTest, RequestsRefusedBeforeTheEngineRuns) {
  // Each row spoils the valid request through change and gives the full message expected. The
  // accepted flag separates two stages of refusal: a bad volume or an unusable data file leaves it
  // false, while bad temperatures, amounts, transport sizes or series values leave it true
  // although the engine does not start.
  struct Case {
    const char* what;
    std::function<void(CalculationRequest&)> change;
    std::string message;
    bool accepted;
  };
  // The direction rows check the sign of Delta T against sink minus source. From 1173 to 1273 the
  // difference is +100, so -20 is refused; from 1273 to 1233 it is -40, so +20 is refused.
  const Case cases[] = {
      {"a decimal comma in the volume", [](CalculationRequest& r) { r.constantText = "0,02"; },
       "Volume (liter): \"0,02\" is not a number above 0 (the decimal separator is a point).\n"
       "The calculation is not started.",
       false},
      {"no data file", [](CalculationRequest& r) { r.dataFilePath = r.dataFilePath.parent_path() / "gone.dat"; },
       "Data File not found\n" + (data / "gone.dat").string(), false},
      // 17 MiB (the file is sparse): beyond what a data file can need.
      {"a data file of 17 MiB",
       [&](CalculationRequest& r) {
         // The path is changed before the copy is made, so the request and the file on disk agree.
         // Overwriting is allowed, so a copy that is already there does not make the step throw.
         r.dataFilePath = data / "huge.dat";
         fs::copy_file(TestData("cu-o-cl.dat"), r.dataFilePath, fs::copy_options::overwrite_existing);
         // Growing the copy keeps its valid beginning and fills the rest with zero bytes. The size
         // is 17 * 1048576 = 17825792 bytes, just one MiB above the limit named in the message.
         fs::resize_file(r.dataFilePath, std::uintmax_t{17} << 20);
       },
       "The data file " + (data / "huge.dat").string() +
           " holds 17 MiB; data files of up to 16 MiB are read (the largest system this program computes needs "
           "less than 1 MiB).\nThe calculation is not started.",
       false},
      {"Delta T 0", [](CalculationRequest& r) { r.temperatures[2] = "0"; }, "Delta T =0 !", true},
      {"a temperature that is no integer", [](CalculationRequest& r) { r.temperatures[1] = "1233.5"; },
       "Wrong Numerical Value", true},
      {"no distance", [](CalculationRequest& r) { r.distance = "0"; },
       "Transport distance (cm) and cross-section (cm^2) must be numbers above 0.\nThe calculation is not started.",
       true},
      {"no chlorine", [](CalculationRequest& r) { r.amountTexts[2] = "0"; },
       "Wrong input, check mole amounts\nn(Cl) = \"0\" mmol: the amount must be a number other than 0.", true},
      {"a mean-temperature series without a step",
       [](CalculationRequest& r) {
         // Choosing a series brings its own fields into the checks. A step of 0 would never get
         // from 1073 to 1273, so it has to be caught before the first engine run.
         r.series = SeriesOption::MeanTemperature;
         r.meanTemperatures = {"1073", "1273", "0", "-100"};
       },
       "Step width must be >0!", true},
      {"a sink hotter than the source with a falling Delta T",
       [](CalculationRequest& r) { r.temperatures = {"1173", "1273", "-20"}; },
       "Delta T = -20 K leads away from T(Sink) = 1273 K: the sink is hotter than T(Source) = 1173 K.\n"
       "Please change Delta T to a positive value, or exchange the source and sink temperatures.\n"
       "The calculation is not started.",
       true},
      {"a quantity series whose Delta T leads away from the sink",
       [](CalculationRequest& r) {
         // The series fields are usable by themselves (10 to 30 in steps of 10), which leaves the
         // sign of Delta T as the reason for the refusal. The message must be the same as without
         // a series.
         r.series = SeriesOption::QuantityTransport;
         r.component = "Cl";
         r.lower = "10";
         r.upper = "30";
         r.width = "10";
         r.temperatures = {"1173", "1273", "-20"};
       },
       "Delta T = -20 K leads away from T(Sink) = 1273 K: the sink is hotter than T(Source) = 1173 K.\n"
       "Please change Delta T to a positive value, or exchange the source and sink temperatures.\n"
       "The calculation is not started.",
       true},
      {"a sink colder than the source with a rising Delta T",
       [](CalculationRequest& r) { r.temperatures = {"1273", "1233", "20"}; },
       "Delta T = 20 K leads away from T(Sink) = 1233 K: the sink is colder than T(Source) = 1273 K.\n"
       "Please change Delta T to a negative value, or exchange the source and sink temperatures.\n"
       "The calculation is not started.",
       true},
  };
  // The engine is put in place although no row may start it. Without it, a request that slipped
  // through the checks could fail for lack of a program and look like a refusal.
  SetUpEngine();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CalculationRequest r = Request(CalculationKind::Transport);
    c.change(r);
    const CalculationReport report = Run(r);
    // Comparing the whole vector demands exactly one message, so a refused request must not go on
    // to collect further complaints.
    EXPECT_EQ(report.messages, std::vector<std::string>{c.message});
    EXPECT_TRUE(report.messagesAfterGraph.empty());
    EXPECT_EQ(report.accepted, c.accepted);
    EXPECT_EQ(report.outcome, CalculationOutcome::Failed);
    EXPECT_FALSE(report.engineRan);
    EXPECT_EQ(report.graph, GraphAction::Keep);
    EXPECT_TRUE(report.filesWritten.empty());
    // The rows share one fixture, so a count of 0 here also says that none of the rows before this
    // one started the engine.
    EXPECT_EQ(Runs(), 0);
  }
}

// The bounds 0.01 and 0.03 with a width of 0.01 give three steps, both ends included, and the
// engine runs once for each. These decimal fractions are not exact in binary, so counting steps by
// cutting off a quotient could lose the last one.
TEST_F(CalculationServiceTest, AQuantitySeriesReportsItsProgressAndGraph) {
  Succeeds("gasph-three-temperatures", "GASPH");
  SetUpEngine();
  CalculationRequest r = Request(CalculationKind::OneTemperature);
  r.temperatures = {"1173"};
  r.series = SeriesOption::QuantityOneTemperature;
  r.component = "Cl2";
  r.lower = "0.01";
  r.upper = "0.03";
  r.width = "0.01";
  r.tables.partialPressures = true;
  std::vector<std::string> progress;
  CalculationHooks hooks;
  // The hook is called four times for three steps, because the series reports 0/3 before it counts
  // the first one. The flag is false for a series at one temperature, hence no "transport " prefix
  // in the expected texts. The lambda refers to the local vector, so it must not be called after
  // this test has ended.
  hooks.progress = [&](bool transport, long long k, long long n) {
    progress.push_back((transport ? "transport " : "") + std::to_string(k) + "/" + std::to_string(n));
  };
  const CalculationReport report = Run(r, hooks);

  EXPECT_EQ(report.outcome, CalculationOutcome::Succeeded);
  EXPECT_EQ(Runs(), 3);
  EXPECT_EQ(progress, (std::vector<std::string>{"0/3", "1/3", "2/3", "3/3"}));
  EXPECT_TRUE(report.seriesStarted);
  EXPECT_TRUE(report.seriesResults);
  EXPECT_TRUE(report.messages.empty());
  EXPECT_EQ(report.messagesAfterGraph, std::vector<std::string>{"Calculation successful"});
  EXPECT_EQ(report.graph, GraphAction::SeriesGraph);
  EXPECT_EQ(report.graphChoice, graphs::kPartialPressures);
  EXPECT_EQ(report.seriesGraph.kind, graphs::SeriesKind::QuantityOneTemperature);
  EXPECT_EQ(report.seriesGraph.component, "Cl2");
  // Comparing doubles exactly works here because the bounds are read from "0.01" and "0.03" and
  // not computed: they must be the same values as the literals.
  EXPECT_EQ(report.seriesGraph.lower, 0.01);
  EXPECT_EQ(report.seriesGraph.upper, 0.03);
  // Only the partial pressure file is written beside the data file, while the report lists two
  // series tables to show. The two lists answer different questions and need not have the same
  // length.
  EXPECT_EQ(report.filesWritten, std::vector<fs::path>{data / "p_small.ser"});
  EXPECT_EQ(report.tables, (std::vector<std::string>{"pserie.tmp", "lserie.tmp"}));
  // The normal calculation's data file name is not the series' to set.
  EXPECT_FALSE(report.dataFileName.has_value());
  EXPECT_EQ(FileLines(work / "pserie.tmp").size(), 6u);  // three header lines, three steps
}

TEST_F(CalculationServiceTest, ACancelBeforeTheRunStartsNoEngine) {
  // The engine is prepared to succeed, so the cancel flag is the only thing that can keep it from
  // running.
  Succeeds("transp-two-sinks", "TRANSP");
  SetUpEngine();
  const std::atomic<bool> cancel{true};
  const CalculationReport report = Run(Request(CalculationKind::Transport), {}, &cancel);
  // A cancelled run has the outcome Failed as well, so the cancelled flag is what tells it from a
  // real failure.
  EXPECT_TRUE(report.cancelled);
  EXPECT_EQ(report.messages, std::vector<std::string>{"Calculation cancelled"});
  EXPECT_EQ(report.outcome, CalculationOutcome::Failed);
  EXPECT_FALSE(report.engineRan);
  EXPECT_FALSE(report.resultsShown.has_value());  // the window keeps what it showed
  EXPECT_EQ(Runs(), 0);
}

TEST_F(CalculationServiceTest, AnExchangeFileNameForTheDataFileIsRefusedAndTheFileKept) {
  // The data file lies in the working directory under the name of a file
  // that every run deletes or overwrites there.
  Succeeds("transp-two-sinks", "TRANSP");
  SetUpEngine();
  const std::string content = ReadAll(data / "small.dat");
  // The first text is the name given to the data file, the second the name that the message must
  // quote. Upper and lower case do not count in the comparison: "RES.DAT" clashes with "res.dat",
  // and the message shows the engine's spelling instead of the user's.
  const std::pair<const char*, const char*> names[] = {
      {"res.dat", "res.dat"}, {"RES.DAT", "res.dat"},   {"Transp", "Transp"},           {"GASPH", "Gasph"},
      {"Cluster", "Cluster"}, {"rc.DAT", "RC.dat"},     {"GM.TMP", "gm.tmp"},           {"textfile", "textfile"},
      {"erf.tmp", "erf.tmp"}, {"Ausgabe.txt", "ausgabe.txt"}};
  for (const auto& [name, clash] : names) {
    SCOPED_TRACE(name);
    const fs::path file = work / name;
    WriteAll(file, content);
    CalculationRequest r = Request(CalculationKind::Transport);
    r.dataFilePath = file;
    const CalculationReport report = Run(r);
    EXPECT_EQ(report.messages, std::vector<std::string>{"The data file " + file.string() +
                                                        " has the name of the exchange file \"" + clash +
                                                        "\" that a calculation deletes or overwrites in the working "
                                                        "directory.\nPlease copy or rename the data file to another "
                                                        "name and choose it again.\nThe calculation is not started."});
    EXPECT_FALSE(report.accepted);
    EXPECT_EQ(report.outcome, CalculationOutcome::Failed);
    EXPECT_EQ(Runs(), 0);
    // The content can only be compared if the file is still there, so a deleted file ends the test
    // at this point.
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadAll(file), content);
    // Removing the file keeps the rows apart. On a file system that ignores case, "res.dat" and
    // "RES.DAT" would otherwise be one file.
    fs::remove(file);
  }
  // A name that merely contains one of them is the user's to choose.
  fs::copy_file(data / "small.dat", data / "res.dat.old");
  // The whole name is compared, so "res.dat.old" must get through to a successful run although it
  // begins with "res.dat".
  CalculationRequest r = Request(CalculationKind::Transport);
  r.dataFilePath = data / "res.dat.old";
  EXPECT_EQ(Run(r).outcome, CalculationOutcome::Succeeded);
}

TEST_F(CalculationServiceTest, DataFileNamesLongerThanTheEngineReadsAreRefused) {
  Succeeds("transp-two-sinks", "TRANSP");
  SetUpEngine();
  // The limit counts the extension but not the directory: 26 letters and ".dat" make 30
  // characters, 27 letters make 31. Testing both sides of the limit catches a comparison that is
  // off by one.
  const std::string name30 = std::string(26, 'a') + ".dat";  // 30 characters: the engine reads all
  const std::string name31 = std::string(27, 'a') + ".dat";
  fs::copy_file(data / "small.dat", data / name30);
  fs::copy_file(data / "small.dat", data / name31);

  CalculationRequest r = Request(CalculationKind::Transport);
  r.dataFilePath = data / name31;
  CalculationReport report = Run(r);
  EXPECT_EQ(report.messages,
            std::vector<std::string>{"The data file name \"" + name31 +
                                     "\" has 31 characters; the engine reads at most 30.\n"
                                     "Please copy or rename the data file to a shorter name and choose it again.\n"
                                     "The calculation is not started."});
  EXPECT_FALSE(report.accepted);
  EXPECT_EQ(Runs(), 0);

  r.dataFilePath = data / name30;
  report = Run(r);
  EXPECT_EQ(report.outcome, CalculationOutcome::Succeeded);
  EXPECT_EQ(Runs(), 1);
  // The first line of the command file kept from run 1 must be the full 30-character name, which
  // shows that the front end did not shorten it on the way to the engine.
  EXPECT_EQ(FileLines(engine / "gm.1").at(0), name30);
}

}  // namespace
}  // namespace pelkaro::test
