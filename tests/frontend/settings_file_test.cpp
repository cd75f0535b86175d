#include "frontend/core/settings_file.hpp"

#include "frontend/core/file_utils.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace pelkaro::test {
namespace {

JobSettings TransportJob() {
  JobSettings s;
  s.DataFilePath = "/home/chemist/data/cu-o-cl.dat";
  s.CalcKind = 2;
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

// "job.jjb" is not opened; it is the name that fault messages quote. `base` supplies the values of
// entries the text does not reach.
SettingsReadResult Parse(const std::string& text, const JobSettings& base = {}) {
  std::istringstream in(text);
  return parseSettings(in, "job.jjb", base);
}

TEST(SettingsFile, TransportJobIsElevenCrLfLines) {
  EXPECT_EQ(formatSettings(TransportJob()),
            "/home/chemist/data/cu-o-cl.dat\r\n2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n3\r\n"
            "Cu 10.0\r\nO 10.0\r\nCl 10.0\r\n");
}

TEST(SettingsFile, ReadBackGivesTheJobWithOneLetterSymbolsKeepingTheirBlank) {
  const auto r = Parse(formatSettings(TransportJob()));
  ASSERT_TRUE(r.ok()) << r.message;
  // "O 10.0" is cut after two characters into "O " and "10.0", whereas "Cu 10.0" gives "Cu" and "
  // 10.0", whose blank is then removed.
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
  const auto r = Parse(
      "path with blanks.dat\n0 one temperature\n 0\n1.5\n1173\nnicht belegt\nnicht belegt\n3 elements\n"
      "Cu  1 0.5 \nO\nCl2.0\n",
      base);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.settings.DataFilePath, "path with blanks.dat");
  // The text after the number may be ignored because a blank ends the integer; "2.0" in the fault
  // cases below is refused.
  EXPECT_EQ(r.settings.CalcKind, 0);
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

// An empty symbol must be written as two blanks. With a single one the line would be " 10.0", read
// as the symbol " 1" and the amount "0.0".
TEST(SettingsFile, EmptySymbolKeepsTheAmountInPlace) {
  JobSettings s = TransportJob();
  s.ElementSymbols[1] = "";
  const auto r = Parse(formatSettings(s));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.settings.ElementSymbols[1], "  ");
  EXPECT_EQ(r.settings.ElementAmounts[1], "10.0");
}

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
  EXPECT_FALSE(fs::exists(dir / "pelkaro.cfg.part"));
  const auto r = ReadSettings(dir / "pelkaro.cfg", {});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.settings.Temperature2, "1173");
  // Reading reports a missing file through the status, while a failed write throws FileError.
  EXPECT_EQ(ReadSettings(dir / "missing.cfg", {}).status, SettingsReadResult::Status::CannotOpen);
}

TEST(SettingsFile, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  WriteAll(dir / "job.jjb", "old job");
  fs::create_directory(dir / "job.jjb.part");  // the neighbour file cannot be created
  // The directory occupies the name the new text is first written to, so the write fails before
  // job.jjb itself is touched.
  EXPECT_THROW(WriteSettings(dir / "job.jjb", TransportJob()), FileError);
  EXPECT_EQ(ReadAll(dir / "job.jjb"), "old job");
}

}  // namespace
}  // namespace pelkaro::test
