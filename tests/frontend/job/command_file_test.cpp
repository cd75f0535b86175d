/*
 * Pins down the exact bytes of the command file gm.tmp and the state in which PrepareEngineFiles
 * leaves the working directory. Inputs derived from TransportInput are checked as text through
 * formatCommandFile or as a file through WriteCommandFile, which also records the file in
 * ExchangeFiles. The PrepareEngineFiles tests share a fixture with one directory to work in and
 * one holding the source data. They use the record in ExchangeFiles to tell files the program put
 * there from files that belong to the user.
 */
#include "frontend/core/job/command_file_writer.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "tests/support/front_end_files.hpp"

#include <gtest/gtest.h>

namespace pelkaro::test {
namespace {

// Base input that other tests change field by field. In the output, ConstantKind 1 becomes the
// letter V and 0 becomes P. In the header line the first 3 is ITYP and the second is the number of
// amounts.
CommandFileInput TransportInput() {
  CommandFileInput in;
  in.DataFileName = "cu-o-cl.dat";
  in.ITYP = 3;
  in.ConstantKind = 1;
  in.PressureOrVolume = 0.02;
  in.AmountsMol = {0.002, 0.001, 0.001};
  in.T1 = 1273;
  in.T2 = 1173;
  in.DT = -20;
  return in;
}

TEST(CommandFile, TransportExampleByteForByte) {
  TempDir work;
  ExchangeFiles files(work.path());
  WriteCommandFile(TransportInput(), files);
  EXPECT_EQ(ReadAll(work / "gm.tmp"), ReadAll(TestData("cu-o-cl-transport.gm")));
  EXPECT_EQ(ReadAll(work / "gm.tmp"),
            "cu-o-cl.dat\r\n0       3       3\r\nV \r\n  0.0020000000  0.0010000000  0.0010000000\r\n"
            "  0.02000000\r\n1273.       1173.       -20.\r\n");
  EXPECT_TRUE(files.isRecorded("gm.tmp"));
}

// Amounts take 14 columns with 10 decimals, the pressure or volume 12 columns with 8. A number
// that is too wide is written in full, not cut: 12345.678 needs 16 characters and so follows
// 1.2345000000 without a blank. ITYP 1 writes T1 alone, while ITYP 2 adds T2 and DT.
TEST(CommandFile, FieldWidthsAndKinds) {
  struct Case {
    const char* what;
    CommandFileInput input;
    std::string expected;
  };
  CommandFileInput pressure = TransportInput();
  pressure.ConstantKind = 0;
  pressure.PressureOrVolume = 1.5;
  pressure.ITYP = 1;
  pressure.T1 = 1173;
  pressure.AmountsMol = {1.2345, 12345.678};  // 1234.5 mmol fits, 12345678 mmol does not
  CommandFileInput series = TransportInput();
  series.ITYP = 2;
  series.T1 = 1173;
  series.T2 = 1273;
  series.DT = 10;
  series.PressureOrVolume = 123.456789123;  // fills the field
  series.AmountsMol = {0.01};
  const Case cases[] = {
      {"pressure, one temperature, a number too wide", pressure,
       "cu-o-cl.dat\r\n0       1       2\r\nP \r\n  1.234500000012345.6780000000\r\n  1.50000000\r\n1173.\r\n"},
      {"series, a volume as wide as its field", series,
       "cu-o-cl.dat\r\n0       2       1\r\nV \r\n  0.0100000000\r\n123.45678912\r\n1173.       1273.       10.\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatCommandFile(c.input), c.expected) << c.what;
}

TEST(CommandFile, UnwritableCommandFileIsReported) {
  TempDir work;
  ExchangeFiles files(work.path());
  fs::create_directory(work / "gm.tmp");  // stands in for a file that cannot be created
  EXPECT_THROW(WriteCommandFile(TransportInput(), files), FileError);
}

struct PrepareEngineFilesTest : ::testing::Test {
  TempDir work;
  TempDir data;
  // Must stay declared after work, because members are initialised in declaration order and this
  // one needs the path.
  ExchangeFiles files{work.path()};
  void SetUp() override { fs::copy_file(TestData("cu-o-cl.dat"), data / "cu-o-cl.dat"); }
};

TEST_F(PrepareEngineFilesTest, CopiesTheDataFileWritesTheNameBlockAndRemovesOldResults) {
  for (const char* old : {"GASPH", "Transp", "RES.DAT", "Cluster"}) WriteAll(work / old, "old result");
  PrepareEngineFiles(data / "cu-o-cl.dat", "cu-o-cl.dat", false, files);
  EXPECT_EQ(ReadAll(work / "cu-o-cl.dat"), ReadAll(data / "cu-o-cl.dat"));
  EXPECT_TRUE(files.isRecorded("cu-o-cl.dat"));
  EXPECT_EQ(ReadAll(work / "textfile").substr(0, 11), "'Cu,O,Cl'\r\n");
  for (const char* old : {"GASPH", "Transp", "RES.DAT"}) EXPECT_FALSE(fs::exists(work / old)) << old;
  EXPECT_TRUE(fs::exists(work / "Cluster"));
  // Same call with the flag set to true: now Cluster goes as well. The copy left by the first call
  // is still in place and is accepted.
  PrepareEngineFiles(data / "cu-o-cl.dat", "cu-o-cl.dat", true, files);
  EXPECT_FALSE(fs::exists(work / "Cluster"));
}

TEST_F(PrepareEngineFilesTest, DataFileInTheWorkingDirectoryIsNotCopied) {
  fs::copy_file(TestData("cu-o-cl.dat"), work / "mine.dat");
  // Source and target are one path here, so the file must keep its bytes and must not be recorded.
  files.setUserDataFile(work / "mine.dat");
  PrepareEngineFiles(work / "mine.dat", "mine.dat", true, files);
  EXPECT_EQ(ReadAll(work / "mine.dat"), ReadAll(TestData("cu-o-cl.dat")));
  EXPECT_FALSE(files.isRecorded("mine.dat"));
}

TEST_F(PrepareEngineFilesTest, DifferentUserFileOfTheSameNameIsNotOverwritten) {
  WriteAll(work / "cu-o-cl.dat", "the user's own, different data file");
  // Caught by hand because the message has to name the clashing file, which EXPECT_THROW alone
  // would not check.
  try {
    PrepareEngineFiles(data / "cu-o-cl.dat", "cu-o-cl.dat", true, files);
    FAIL() << "the user's file would have been overwritten";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("different file named cu-o-cl.dat"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadAll(work / "cu-o-cl.dat"), "the user's own, different data file");
  // A user's file with the same bytes is simply used, and stays the user's.
  fs::copy_file(data / "cu-o-cl.dat", work / "cu-o-cl.dat", fs::copy_options::overwrite_existing);
  PrepareEngineFiles(data / "cu-o-cl.dat", "cu-o-cl.dat", true, files);
  EXPECT_FALSE(files.isRecorded("cu-o-cl.dat"));
}

TEST_F(PrepareEngineFilesTest, MissingDataFileIsReported) {
  EXPECT_THROW(PrepareEngineFiles(data / "gone.dat", "gone.dat", true, files), FileError);
}

}  // namespace
}  // namespace pelkaro::test
