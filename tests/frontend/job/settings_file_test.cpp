/*
 * Tests the text form of a job, from JobSettings through formatSettings to parseSettings and back,
 * and the same round trip on disk with WriteSettings and ReadSettings. A job is a fixed sequence
 * of lines: eight for the path, kinds, conditions and element count, then one line per element.
 * Reading faults come back as a status and a message with the file and line, while a failed write
 * throws FileError. Once read, matchElementsToDataFile puts the element lines into the data file's
 * order or refuses the job.
 */
#include "frontend/core/job/settings_file.hpp"

#include "frontend/core/base/file_utils.hpp"
#include "tests/support/front_end_files.hpp"

#include "tests/support/fifo_files.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace pelkaro::test {
namespace {

// Pressure, temperatures and amounts are kept as text, so they are written exactly as typed:
// "10.0" does not turn into "10".
JobSettings TransportJob() {
  JobSettings s;
  s.DataFilePath = "/home/chemist/data/cu-o-cl.dat";
  s.CalcKind = CalculationKind::Transport;
  s.ConstantKind = 1;
  s.PressureOrVolume = "0.02";
  s.Temperature1 = "1273";
  s.Temperature2 = "1173";
  s.TemperatureStep = "-20";
  s.ElementCount = 3;
  s.ElementSymbols[0] = "Cu";
  s.ElementSymbols[1] = "O";
  s.ElementSymbols[2] = "Cl";
  for (int i = 0; i < 3; ++i) s.ElementAmounts[i] = "10.0";
  return s;
}

// The name job.jjb only serves the messages; nothing is opened. Whatever the text does not set is
// taken from base.
SettingsReadResult Parse(const std::string& text, const JobSettings& base = {}) {
  std::istringstream in(text);
  return parseSettings(in, "job.jjb", base);
}

// Eight fixed lines and three element lines make eleven. The calculation kind is written as a
// number, 2 for Transport.
TEST(SettingsFile, TransportJobIsElevenCrLfLines) {
  EXPECT_EQ(formatSettings(TransportJob()),
            "/home/chemist/data/cu-o-cl.dat\r\n2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n3\r\n"
            "Cu 10.0\r\nO 10.0\r\nCl 10.0\r\n");
}

// The first two characters of an element line are the symbol and the rest is the amount. "O 10.0"
// therefore splits into "O " and "10.0", and the symbol comes back with a blank it did not have
// before. The second round trip shows that this happens once and does not add up.
TEST(SettingsFile, ReadBackGivesTheJobWithOneLetterSymbolsKeepingTheirBlank) {
  const auto r = Parse(formatSettings(TransportJob()));
  ASSERT_TRUE(r.ok()) << r.message;
  JobSettings expected = TransportJob();
  expected.ElementSymbols[1] = "O ";  // the blank after a one-letter symbol stays
  EXPECT_EQ(r.settings, expected);
  EXPECT_EQ(r.symbolsRead[0], "Cu");
  EXPECT_EQ(r.symbolsRead[1], "O ");
  // Written again and read again, nothing changes any more.
  const auto again = Parse(formatSettings(r.settings));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.settings, r.settings);
}

TEST(SettingsFile, LineRules) {
  // Integers with the rest of the line ignored, amounts with every blank
  // removed, LF line ends accepted, a symbol line shorter than two characters.
  JobSettings base;
  base.ElementSymbols[3] = "Zn";
  base.ElementAmounts[3] = "7.0";
  // "Cu  1 0.5 " gives the symbol Cu and, with its blanks removed, the amount 10.5; "Cl2.0" splits
  // after two characters without needing a blank. Lines six and seven hold words in place of
  // temperatures, and the job still reads without a fault.
  const auto r = Parse(
      "path with blanks.dat\n0 one temperature\n 0\n1.5\n1173\nnicht belegt\nnicht belegt\n3 elements\n"
      "Cu  1 0.5 \nO\nCl2.0\n",
      base);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.settings.DataFilePath, "path with blanks.dat");
  EXPECT_EQ(r.settings.CalcKind, CalculationKind::OneTemperature);
  EXPECT_EQ(r.settings.ConstantKind, 0);
  EXPECT_EQ(r.settings.ElementAmounts[0], "10.5");
  EXPECT_EQ(r.settings.ElementSymbols[1], "O");
  EXPECT_EQ(r.settings.ElementAmounts[1], "");
  EXPECT_EQ(r.settings.ElementSymbols[2], "Cl");
  EXPECT_EQ(r.settings.ElementAmounts[2], "2.0");
  // Entries beyond the element count keep the base values.
  EXPECT_EQ(r.settings.ElementSymbols[3], "Zn");
  EXPECT_EQ(r.settings.ElementAmounts[3], "7.0");
}

// The missing symbol is written as blanks that fill its two columns. Without them the first digits
// of the amount would be read as the symbol.
TEST(SettingsFile, EmptySymbolKeepsTheAmountInPlace) {
  JobSettings s = TransportJob();
  s.ElementSymbols[1] = "";
  const auto r = Parse(formatSettings(s));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.settings.ElementSymbols[1], "  ");
  EXPECT_EQ(r.settings.ElementAmounts[1], "10.0");
}

// Malformed means that a line is missing or is not an integer, OutOfRange that the integer is not
// allowed. "2.0" is malformed, although words after a blank are ignored. A file that ends early is
// blamed on the first line it lacks.
TEST(SettingsFile, FaultsNameTheFileAndLine) {
  const std::string head = "d.dat\r\n2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n";
  struct Case {
    std::string text;
    SettingsReadResult::Status status;
    const char* where;  // expected in the message
  } cases[] = {
      {"", SettingsReadResult::Status::Malformed, "job.jjb, line 1:"},
      {"d.dat\r\n", SettingsReadResult::Status::Malformed, "line 2: the file ends before the calculation kind"},
      {"d.dat\r\ntwo\r\n", SettingsReadResult::Status::Malformed, "line 2: the calculation kind must be an integer"},
      {"d.dat\r\n2.0\r\n", SettingsReadResult::Status::Malformed, "line 2:"},
      {"d.dat\r\n3\r\n", SettingsReadResult::Status::OutOfRange, "line 2: the calculation kind 3"},
      {"d.dat\r\n2\r\n\r\n", SettingsReadResult::Status::Malformed, "line 3:"},
      {"d.dat\r\n2\r\n-1\r\n", SettingsReadResult::Status::OutOfRange, "line 3:"},
      {"d.dat\r\n2\r\n1\r\n0.02\r\n1273\r\n", SettingsReadResult::Status::Malformed, "line 6:"},
      {head, SettingsReadResult::Status::Malformed, "line 8: the file ends before the number of elements"},
      {head + "13\r\n", SettingsReadResult::Status::OutOfRange, "line 8: the job announces 13 elements"},
      {head + "0\r\n", SettingsReadResult::Status::OutOfRange, "line 8:"},
      {head + "3\r\nCu 1\r\nO 1\r\n", SettingsReadResult::Status::Malformed, "line 11: the file ends before"},
  };
  for (const auto& c : cases) {
    const auto r = Parse(c.text);
    EXPECT_EQ(r.status, c.status) << c.text;
    EXPECT_NE(r.message.find(c.where), std::string::npos) << r.message;
  }
}

TEST(SettingsFile, WriteAndReadAFile) {
  TempDir dir;
  WriteSettings(dir / "pelkaro.cfg", TransportJob());
  EXPECT_EQ(ReadAll(dir / "pelkaro.cfg"), formatSettings(TransportJob()));
  // The text is first written to a neighbour file ending in .part, which must be gone after a
  // successful write.
  EXPECT_FALSE(fs::exists(dir / "pelkaro.cfg.part"));
  const auto r = ReadSettings(dir / "pelkaro.cfg", {});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.settings.Temperature2, "1173");
  // A file that cannot be opened for reading is an ordinary result with a status, not an
  // exception.
  EXPECT_EQ(ReadSettings(dir / "missing.cfg", {}).status, SettingsReadResult::Status::CannotOpen);
}

// Because the neighbour file comes first, a failure there happens before the old job is touched.
TEST(SettingsFile, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  WriteAll(dir / "job.jjb", "old job");
  fs::create_directory(dir / "job.jjb.part");  // the neighbour file cannot be created
  EXPECT_THROW(WriteSettings(dir / "job.jjb", TransportJob()), FileError);
  EXPECT_EQ(ReadAll(dir / "job.jjb"), "old job");
}

// The element lines of a job follow the data file's element list by symbol;
// a job whose symbols are not exactly the data file's is refused unchanged.
TEST(JobElementsTest, FollowTheDataFileBySymbolOrAreRefused) {
  const std::vector<std::string> data{"Cu", "O", "Cl"};
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> lines;  // symbol, amount
    std::vector<std::string> amounts;                        // in the data file's order; empty: refused
  };
  // Symbols must match exactly, including letter case, and each must occur once. In the second
  // case Cl 2.0, O 1.0, Cu 1.0 is sorted to Cu, O, Cl, so the amounts become 1.0, 1.0, 2.0.
  const Case cases[] = {
      {"the data file's order", {{"Cu", "1.0"}, {"O", "2.0"}, {"Cl", "3.0"}}, {"1.0", "2.0", "3.0"}},
      {"another order", {{"Cl", "2.0"}, {"O", "1.0"}, {"Cu", "1.0"}}, {"1.0", "1.0", "2.0"}},
      {"a blank symbol", {{"", "2.0"}, {"O", "1.0"}, {"Cu", "1.0"}}, {}},
      {"a symbol twice", {{"Cu", "2.0"}, {"O", "1.0"}, {"Cu", "1.0"}}, {}},
      {"a foreign symbol", {{"Zn", "2.0"}, {"O", "1.0"}, {"Cu", "1.0"}}, {}},
      {"one element missing", {{"O", "1.0"}, {"Cu", "1.0"}}, {}},
      {"letter case differs", {{"CU", "1.0"}, {"O", "1.0"}, {"Cl", "1.0"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsReadResult read;
    read.settings.ElementCount = static_cast<int>(c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      read.settings.ElementSymbols[i] = c.lines[i].first;
      read.settings.ElementAmounts[i] = c.lines[i].second;
      read.symbolsRead[i] = c.lines[i].first;
    }
    // Copied before the call, since matchElementsToDataFile changes its argument in place; a
    // refused job is compared with this copy.
    const SettingsReadResult before = read;
    const std::string refused = matchElementsToDataFile(read, data);
    if (c.amounts.empty()) {
      EXPECT_NE(refused.find("are not those of the data file (Cu, O, Cl)"), std::string::npos) << refused;
      EXPECT_EQ(read.settings.ElementAmounts, before.settings.ElementAmounts);
      EXPECT_EQ(read.settings.ElementSymbols, before.settings.ElementSymbols);
    } else {
      EXPECT_EQ(refused, "");
      // Symbols, symbolsRead and amounts must move together, or an amount would end up with
      // another element.
      for (std::size_t k = 0; k < data.size(); ++k) {
        EXPECT_EQ(read.settings.ElementSymbols[k], data[k]);
        EXPECT_EQ(read.symbolsRead[k], data[k]);
        EXPECT_EQ(read.settings.ElementAmounts[k], c.amounts[k]);
      }
    }
  }
}

// Opening a FIFO for reading normally blocks until a writer appears, so a job path that names one
// could hang the program. ReadSettings reports the refusal in its message, which the lambda hands
// to the shared check.
TEST(FilesTheUserNames, AFifoJobFileIsRefused) {
  TempDir dir;
  testsupport::ExpectFifoRefused(
      dir, {{"a job file", [](const fs::path& fifo) { return ReadSettings(fifo, JobSettings{}).message; }}});
}

}  // namespace
}  // namespace pelkaro::test
