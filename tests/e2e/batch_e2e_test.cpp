// The program pelkaro in batch mode, run as a user's script would run it.
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/main_window/batch_mode.hpp"
#include "frontend/core/vizidevo/vizidevo_data.hpp"
#include "tests/support/front_end_files.hpp"
#include "tests/support/csv_check.hpp"
#ifdef PELKARO_WRITES_PICTURES
#include "tests/support/picture_files.hpp"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

namespace pelkaro::test {
namespace {

struct BatchE2ETest : ::testing::Test {
  TempDir work;
  TempDir data;
  std::string out, err;

  void SetUp() override {
    fs::copy_file(TestData("cu-o-cl.dat"), data / "cu-o-cl.dat");
    fs::copy_file(TestData("cu-o-cl-transport.jjb"), data / "cu-o-cl-transport.jjb");
  }

  // Runs pelkaro with `args` in the working directory; its exit status.
  int Pelkaro(const std::string& args) {
    const std::string engineDir = fs::path(PELKARO_ORVEX).parent_path().string();
    const std::string command = "cd '" + work.path().string() + "' && PATH='" + engineDir + "':\"$PATH\" '" +
                                PELKARO_PROGRAM + "' " + args + " >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    out = ReadAll(work / "stdout.txt");
    err = ReadAll(work / "stderr.txt");
    fs::remove(work / "stdout.txt");
    fs::remove(work / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(BatchE2ETest, ExampleTransportJob) {
  const int status = Pelkaro("--batch '" + (data / "cu-o-cl-transport.jjb").string() +
                             "' --partial-pressures --efficiencies --migration-rates");
  EXPECT_EQ(status, kBatchSucceeded) << err;
  EXPECT_EQ(err, "Calculation successful\n");
  // Standard output holds the summary table (checked in its own test).
  EXPECT_EQ(out.substr(0, 10), " T(sink)/K");
  // The copies next to the data file (the job names it relative to itself).
  EXPECT_EQ(ReadAll(data / "cu-o-cl.tra"), ReadAll(work / "TRANSP"));
  EXPECT_EQ(ReadAll(data / "cu-o-cl.res"), ReadAll(work / "RES.DAT"));
  EXPECT_EQ(ReadAll(data / "p_cu-o-cl.txt"), ReadAll(work / "p_cu-o-cl.dat"));
  EXPECT_EQ(ReadAll(data / "w_cu-o-cl.txt"), ReadAll(work / "w_cu-o-cl.dat"));
  EXPECT_EQ(ReadAll(data / "CVT_cu-o-cl.txt"), ReadAll(work / "CTR_mg_h.txt"));
  EXPECT_FALSE(fs::exists(data / "l_cu-o-cl.txt")) << "not requested";
  // The command file of the job, as the window writes it.
  EXPECT_EQ(ReadAll(work / "gm.tmp"), ReadAll(TestData("cu-o-cl-transport.gm")));
  // The window's configuration is neither read nor written.
  EXPECT_FALSE(fs::exists(work / "pelkaro.cfg"));
}

TEST_F(BatchE2ETest, MissingDataFile) {
  WriteAll(data / "gone.jjb",
           "gone.dat\r\n2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n3\r\nCu 2.0\r\nO  1.0\r\nCl 1.0\r\n");
  EXPECT_EQ(Pelkaro("--batch '" + (data / "gone.jjb").string() + "'"), kBatchCalculationFailed);
  EXPECT_EQ(err, "Data File not found\n" + (data / "gone.dat").string() + "\n");
  EXPECT_FALSE(fs::exists(work / "gm.tmp"));
}

TEST_F(BatchE2ETest, MeanTemperatureSeries) {
  const int status = Pelkaro("--batch '" + (data / "cu-o-cl-transport.jjb").string() +
                             "' --vary-mean-temperature 1073,1153,20,-100 --migration-rates");
  EXPECT_EQ(status, kBatchSucceeded) << err;
  const auto lines = readTextLines(data / "CVT_cu-o-cl.ser");
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(lines->size(), 8u);
  EXPECT_FALSE(fs::exists(data / "w_cu-o-cl.ser")) << "not requested";
}

// The rows of a text table after its header lines, split at blanks.
std::vector<std::vector<std::string>> Rows(const fs::path& table, std::size_t headerLines) {
  std::vector<std::vector<std::string>> rows;
  const auto lines = readTextLines(table).value_or(std::vector<std::string>{});
  for (std::size_t l = headerLines; l < lines.size(); ++l) {
    std::istringstream in(lines[l]);
    std::vector<std::string> row;
    for (std::string w; in >> w;) row.push_back(w);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

TEST_F(BatchE2ETest, TheSummaryNamesWhatDepositsAndTheQuietOptionDropsIt) {
  const std::string job = "--batch '" + (data / "cu-o-cl-transport.jjb").string() + "' ";
  ASSERT_EQ(Pelkaro(job + "--migration-rates"), kBatchSucceeded) << err;
  EXPECT_EQ(err, "Calculation successful\n");
  // One line per sink: its temperature and the phase deposited there with
  // the rate of the migration-rate table (CuCl (l) is its fourth phase).
  WriteAll(work / "summary.txt", out);
  const auto lines = Rows(work / "summary.txt", 1);
  const auto table = Rows(data / "CVT_cu-o-cl.txt", 3);
  ASSERT_EQ(lines.size(), table.size());
  EXPECT_EQ(out.substr(0, out.find('\n')), " T(sink)/K  deposited phase         rate (mg/h)");
  for (std::size_t r = 0; r < table.size(); ++r) {
    EXPECT_EQ(lines[r], (std::vector<std::string>{table[r][0], "CuCl", "(l)", table[r][4]})) << "sink " << r + 1;
  }
  EXPECT_EQ(Pelkaro(job + "--quiet"), kBatchSucceeded);
  EXPECT_EQ(out, "");

  // A temperature series of the same system: the condensed phases at each
  // temperature, from the engine's presence flags.
  WriteAll(data / "series.jjb",
           "cu-o-cl.dat\r\n1\r\n1\r\n0.02\r\n600\r\n1400\r\n400\r\n3\r\nCu 2.0\r\nO  1.0\r\nCl 1.0\r\n");
  ASSERT_EQ(Pelkaro("--batch '" + (data / "series.jjb").string() + "'"), kBatchSucceeded) << err;
  // The engine's own summary of each temperature names the phases present.
  std::string expected = "       T/K  condensed phases\n";
  std::string phases;
  bool inPhases = false;
  for (const std::string& line : readTextLines(work / "ausgabe.txt").value_or(std::vector<std::string>{})) {
    if (line.rfind("Temperature:", 0) == 0) {
      if (!phases.empty()) expected += phases + "\n";
      std::istringstream in(line.substr(12));
      std::string T;
      in >> T;
      phases = std::string(10 - T.size(), ' ') + T + "  ";
      inPhases = false;
    } else if (line.find("name of stoichiometric phase(s):") != std::string::npos) {
      inPhases = true;
    } else if (std::istringstream in(line); inPhases && !line.empty()) {
      // " 03    0.99999999982D-03     CuCl (l)": the name after the amount.
      std::string number, amount, name;
      in >> number >> amount >> std::ws;
      std::getline(in, name);
      name.erase(name.find_last_not_of(' ') + 1);
      phases += (phases.back() == ' ' && phases.size() == 12 ? "" : ", ") + name;
    } else {
      inPhases = false;
    }
  }
  expected += phases + "\n";
  EXPECT_EQ(out, expected);
}

TEST_F(BatchE2ETest, TheGraphGoesIntoAPictureFile) {
#ifndef PELKARO_WRITES_PICTURES
  GTEST_SKIP() << "this build's pelkaro has no picture output";
#else
  const std::string job = "--batch '" + (data / "cu-o-cl-transport.jjb").string() + "' --quiet ";
  ASSERT_EQ(Pelkaro(job + "--graph rates.svg --graph-kind migration-rates"), kBatchSucceeded) << err;
  EXPECT_EQ(err, "Calculation successful\n") << "nothing of Qt's own on standard error";
  const testsupport::SvgDocument svg = testsupport::ReadSvg(work / "rates.svg");
  ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
  EXPECT_EQ(svg.width.toStdString(), "536");
  EXPECT_EQ(svg.height.toStdString(), "440");
  // The captions are text: the unit of the rates, the temperature axis and
  // the deposited phase as the data file names it.
  const auto texts = testsupport::SvgTexts(svg);
  for (const char* caption : {"mg/h", "T / K ---->", "CuCl (l)"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end()) << caption;

  ASSERT_EQ(Pelkaro(job + "--graph pressures.PNG"), kBatchSucceeded) << err;
  EXPECT_EQ(testsupport::PictureFormat(work / "pressures.PNG"), "PNG");

  // A calculation without a graph, and a graph the calculation does not have.
  WriteAll(data / "one.jjb",
           "cu-o-cl.dat\r\n0\r\n1\r\n0.02\r\n1273\r\n\r\n\r\n3\r\nCu 2.0\r\nO  1.0\r\nCl 1.0\r\n");
  EXPECT_EQ(Pelkaro("--batch '" + (data / "one.jjb").string() + "' --graph one.svg"), kBatchCalculationFailed);
  EXPECT_NE(err.find("--graph: this calculation has no graph"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(work / "one.svg"));
#endif
}

TEST_F(BatchE2ETest, DataUsedOutsideTheirRangeAreNamedOnceAfterTheCalculation) {
  // The heat-capacity data of Cu(g) made to begin at 1500 K: every sink of
  // the transport (1273 K down to 1173 K) uses them below their range.
  std::string text = ReadAll(data / "cu-o-cl.dat");
  const std::size_t first = text.find("298.1");
  ASSERT_NE(first, std::string::npos);
  text.replace(first, 5, "1500.");
  WriteAll(data / "cu-o-cl.dat", text);
  ASSERT_EQ(Pelkaro("--batch '" + (data / "cu-o-cl-transport.jjb").string() + "' --quiet"), kBatchSucceeded) << err;
  EXPECT_EQ(err,
            "Calculation successful\n"
            "data used outside their range: Cu, gas species, at 1273 K (data from 1500 K)\n");
}

TEST_F(BatchE2ETest, CsvTablesHoldTheNumbersOfTheTextTables) {
  const int status = Pelkaro("--batch '" + (data / "cu-o-cl-transport.jjb").string() +
                             "' --partial-pressures --migration-rates --csv");
  ASSERT_EQ(status, kBatchSucceeded) << err;
  testsupport::expectCsvHoldsTheTable(
      data / "p_cu-o-cl.csv", data / "p_cu-o-cl.txt", 2,
      {"T [K]", "Cu [lg(p/atm)]", "CuCl [lg(p/atm)]", "Cu3Cl3 [lg(p/atm)]", "Cl [lg(p/atm)]", "Cl2 [lg(p/atm)]",
       "O2 [lg(p/atm)]", "O [lg(p/atm)]", "OCl [lg(p/atm)]", "CuO [lg(p/atm)]"});
  testsupport::expectCsvHoldsTheTable(data / "CVT_cu-o-cl.csv", data / "CVT_cu-o-cl.txt", 3,
                                      {"T [K]", "Cu [mg/h]", "Cu (l) [mg/h]", "CuCl [mg/h]", "CuCl (l) [mg/h]",
                                       "CuCl2 [mg/h]", "CuO [mg/h]", "Cu2O [mg/h]"});
  EXPECT_FALSE(fs::exists(data / "w_cu-o-cl.csv")) << "not requested";
  // A series: its files as CSV, the mean temperature and both ends of each step.
  ASSERT_EQ(Pelkaro("--batch '" + (data / "cu-o-cl-transport.jjb").string() +
                    "' --vary-mean-temperature 1073,1153,20,-100 --efficiencies --csv"),
            kBatchSucceeded)
      << err;
  const auto header = testsupport::linesOf(data / "w_cu-o-cl-series.csv").at(0);
  EXPECT_EQ(header.substr(0, 38), "T(mean) [K],T(Source) [K],T(Sink) [K],");
  testsupport::expectCsvHoldsTheTable(data / "w_cu-o-cl-series.csv", data / "w_cu-o-cl.ser", 3,
                                      testsupport::csvRecord(header));
}

TEST_F(BatchE2ETest, FailuresAndUsage) {
  struct Case {
    std::string args;
    int status;
    std::string errContains;
  };
  const std::string job = "'" + (data / "cu-o-cl-transport.jjb").string() + "'";
  const Case cases[] = {
      {"--batch", kBatchUsageError, "pelkaro: --batch needs a job file"},
      {"--batch " + job + " --tables", kBatchUsageError, "pelkaro: unknown option '--tables'"},
      {"--batch " + job + " --vary-quantity Cl2,0.1", kBatchUsageError, "pelkaro: --vary-quantity needs"},
      {"--batch " + job + " --vary-quantity Xe,0.1,0.5,0.1", kBatchUsageError, "pelkaro: 'Xe' is not a component"},
      {"--batch " + job + " --distance 0", kBatchUsageError, "pelkaro: --distance needs a number from 1e-06"},
      {"--batch " + job + " --distance 4.9e-324", kBatchUsageError, "pelkaro: --distance needs a number from 1e-06"},
      {"--batch " + job + " --cross-section 1e308", kBatchUsageError, "pelkaro: --cross-section needs a number"},
      // A mistyped --batch neither opens the window nor aborts without one.
      {"--btach " + job, kBatchUsageError, "pelkaro: unknown option '--btach'"},
      {"--batch '" + (data / "none.jjb").string() + "'", kBatchUsageError, "none.jjb"},
      // Refused by the calculation's own checks: no engine run.
      {"--batch " + job + " --vary-mean-temperature 1073,1073,20,-100", kBatchCalculationFailed,
       "T(mean)2 must be > T(mean)1 !"},
      {"--batch " + job + " --vary-mean-temperature -20,100,20,-100", kBatchCalculationFailed,
       "Temperatures must be above 0 K"},
      {"--batch " + job + " --vary-quantity Cl2,0.1,0.1000005,0.0000001", kBatchCalculationFailed,
       "Step width below 0.000001 mmol"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Pelkaro(c.args), c.status) << c.args << "\n" << err;
    EXPECT_NE(err.find(c.errContains), std::string::npos) << c.args << "\n" << err;
    EXPECT_FALSE(fs::exists(work / "RC.dat")) << c.args;
  }
  EXPECT_EQ(Pelkaro("--help"), 0);
  EXPECT_EQ(out, batchUsage());
}

// What stands in the working directory or next to the data file must not
// abort the program or let it report a success it did not achieve.
TEST_F(BatchE2ETest, FilesInTheWayEndWithAMessageAndExitStatusOne) {
  const std::string job = "'" + (data / "cu-o-cl-transport.jjb").string() + "'";
  struct Case {
    const char* what;
    fs::path blocked;  // a directory is made under this name
    std::string errContains;
  };
  const Case cases[] = {
      {"erf.tmp is a directory", work / "erf.tmp", "erf.tmp"},
      {"the data file's copy is a directory", work / "cu-o-cl.dat", "cu-o-cl.dat"},
      {"the .tra copy is a directory", data / "cu-o-cl.tra", (data / "cu-o-cl.tra").string()},
      // The engine cannot write its status: its message, not its closing
      // banner, is shown.
      {"RC.dat is a directory", work / "RC.dat",
       "The engine's last message: Status file \"RC.dat\" cannot be created in the working directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(c.blocked);  // a copy an earlier case left there
    fs::create_directory(c.blocked);
    const int status = Pelkaro("--batch " + job);
    EXPECT_EQ(status, kBatchCalculationFailed) << err;
    EXPECT_NE(err.find(c.errContains), std::string::npos) << err;
    EXPECT_EQ(err.find("Calculation successful"), std::string::npos) << err;
    fs::remove_all(c.blocked);
  }
}

// The amounts go to the data file's elements by symbol, whatever the order
// of the job's element lines; a job with other symbols is refused.
TEST_F(BatchE2ETest, JobElementsAreMatchedBySymbol) {
  WriteAll(data / "reordered.jjb",
           "cu-o-cl.dat\r\n2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n3\r\nCl 1.0\r\nO  1.0\r\nCu 2.0\r\n");
  EXPECT_EQ(Pelkaro("--batch '" + (data / "reordered.jjb").string() + "'"), kBatchSucceeded) << err;
  EXPECT_EQ(ReadAll(work / "gm.tmp"), ReadAll(TestData("cu-o-cl-transport.gm")));
  WriteAll(data / "foreign.jjb",
           "cu-o-cl.dat\r\n2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n3\r\nCl 1.0\r\nO  1.0\r\nZn 2.0\r\n");
  EXPECT_EQ(Pelkaro("--batch '" + (data / "foreign.jjb").string() + "'"), kBatchUsageError) << err;
  EXPECT_NE(err.find("are not those of the data file (Cu, O, Cl)"), std::string::npos) << err;
}

// The example of a mixed crystal: its migration-rate table lists the pure
// phases and closes with a note naming the mixed crystal; the CSV form
// holds the rows.
TEST_F(BatchE2ETest, MigrationRatesOfAVariablePhaseSystemAsCsv) {
  fs::copy_file(TestData("zn-cd-s-ar.dat"), data / "zn-cd-s-ar.dat");
  WriteAll(data / "zn.jjb",
           "zn-cd-s-ar.dat\r\n2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n4\r\nZn 1.0\r\nCd 1.0\r\nS  2.0\r\n"
           "Ar 0.1\r\n");
  ASSERT_EQ(Pelkaro("--batch '" + (data / "zn.jjb").string() + "' --migration-rates --csv --quiet"), kBatchSucceeded)
      << err;
  const auto text = testsupport::linesOf(data / "CVT_zn-cd-s-ar.txt");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back().rfind("Pure phases only; not listed (variable composition): ", 0), 0u) << text.back();
  const auto csv = testsupport::linesOf(data / "CVT_zn-cd-s-ar.csv");
  ASSERT_EQ(csv.size(), 6u);  // the header and the sinks 1253 ... 1173 K
  EXPECT_EQ(csv[1].substr(0, 5), "1253,");
  EXPECT_EQ(csv[5].substr(0, 5), "1173,");
}

// VizIdevo on the ".tra" copy of the mixed-crystal transport: the
// composition y of Zn(y)Cd(1-y)S at the source and every sink is the one of
// the engine's listing of the same run (".res": the amounts of Zn and Cd in
// the crystal, 7 digits each; the ".tra" has 5 decimals).
TEST_F(BatchE2ETest, VizIdevoShowsTheCompositionOfTheMixedCrystalAsTheListingHasIt) {
  fs::copy_file(TestData("zn-cd-s-ar.dat"), data / "zn-cd-s-ar.dat");
  WriteAll(data / "zn.jjb",
           "zn-cd-s-ar.dat\r\n2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n4\r\nZn 1.0\r\nCd 1.0\r\nS  2.0\r\n"
           "Ar 0.1\r\n");
  ASSERT_EQ(Pelkaro("--batch '" + (data / "zn.jjb").string() + "' --quiet"), kBatchSucceeded) << err;
  std::vector<double> listedY;
  const auto res = testsupport::linesOf(data / "zn-cd-s-ar.res");
  for (std::size_t l = 0; l + 1 < res.size(); ++l) {
    if (res[l].find("Amounts of the components of the phases of variable composition") == std::string::npos) continue;
    std::string amounts = res[l + 1].substr(res[l + 1].find(':') + 1);
    std::replace(amounts.begin(), amounts.end(), 'D', 'E');
    std::istringstream in(amounts);
    double zn = 0, cd = 0;
    in >> zn >> cd;
    listedY.push_back(zn / (zn + cd));
  }
  ASSERT_EQ(listedY.size(), 6u) << "the source and five sinks";
  viz::ResultSet set;
  const viz::LoadResult r = viz::loadResultFile((data / "zn-cd-s-ar.tra").string(), set);
  ASSERT_EQ(r.status, viz::LoadResult::Status::Loaded) << r.message;
  ASSERT_EQ(set.rows(), 6);
  for (int row = 0; row < 6; ++row) {
    const auto c = viz::compositionOf(set, 0, row);
    ASSERT_EQ(c.size(), 1u) << row;
    EXPECT_EQ(c[0].name, "y");
    EXPECT_NEAR(c[0].value, listedY[static_cast<std::size_t>(row)], 6e-6) << row;
    if (row > 0) {
      EXPECT_GT(set.rawRate[static_cast<std::size_t>(row)][2], 0) << "deposited at sink " << row;
    }
  }
}

// A data file under an exchange file's name in the working directory is
// refused and kept, whatever the letter case.
TEST_F(BatchE2ETest, ADataFileNamedLikeAnExchangeFileIsKept) {
  const std::string content = ReadAll(data / "cu-o-cl.dat");
  for (const char* name : {"res.dat", "GASPH", "Gm.Tmp"}) {
    SCOPED_TRACE(name);
    WriteAll(work / name, content);
    std::string job = ReadAll(data / "cu-o-cl-transport.jjb");
    job.replace(0, job.find('\r'), (work / name).string());
    WriteAll(data / "clash.jjb", job);
    EXPECT_EQ(Pelkaro("--batch '" + (data / "clash.jjb").string() + "'"), kBatchCalculationFailed);
    EXPECT_NE(err.find("has the name of the exchange file"), std::string::npos) << err;
    EXPECT_EQ(ReadAll(work / name), content);
    fs::remove(work / name);
  }
}

}  // namespace
}  // namespace pelkaro::test
