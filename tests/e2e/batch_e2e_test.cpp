// The program pelkaro in batch mode, run as a user's script would run it.
#include "frontend/core/main_window/batch_mode.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "test_support.hpp"
#include "tests/support/csv_check.hpp"

#include <gtest/gtest.h>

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
  EXPECT_EQ(out, "");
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

}  // namespace
}  // namespace pelkaro::test
