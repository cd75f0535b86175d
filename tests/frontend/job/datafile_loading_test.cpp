/*
 * Checks how the element list, the name block and the header of a data file are read and turned
 * into working files. The element list goes to aus1.tmp as a count followed by one symbol per
 * line. The text from that list to the end of the data file goes to textfile, which
 * readComponentList also writes while gathering elements and gas species. A file that cannot be
 * opened is reported by a status, false or a message, whereas a malformed header throws
 * common::ReadError.
 */
#include "frontend/core/job/datafile_loading.hpp"

#include "common/free_format_reader.hpp"
#include "tests/support/front_end_files.hpp"

#include <gtest/gtest.h>

namespace pelkaro::test {
namespace {

struct DataFileLoading : ::testing::Test {
  TempDir work;
  TempDir data;
  ExchangeFiles files{work.path()};
};

TEST_F(DataFileLoading, ElementListOfTheExampleFile) {
  const auto r = WriteElementListFile(TestData("cu-o-cl.dat"), files);
  EXPECT_EQ(r.status, ElementListResult::Status::Written);
  EXPECT_EQ(r.symbols, (std::vector<std::string>{"Cu", "O", "Cl"}));
  EXPECT_EQ(ReadAll(work / "aus1.tmp"), "3\r\nCu\r\nO\r\nCl\r\n");
  EXPECT_TRUE(files.isRecorded("aus1.tmp"));
}

// The scan stops before the last character, which is normally the closing apostrophe. Without one,
// a letter is lost: "Cu,O,Cl" ends in "C". Each comma closes a symbol even if nothing stands
// before it, so two commas in a row keep a place in the list.
TEST_F(DataFileLoading, SplittingTheElementList) {
  struct Case {
    std::string text;  // after the opening apostrophe
    std::vector<std::string> symbols;
  } cases[] = {
      {"Cu,O,Cl'", {"Cu", "O", "Cl"}}, {"Cu, O ,Cl2'", {"Cu", "O", "Cl"}},  // blanks and digits ignored
      {"cl,O'", {"cl", "O"}},                                               // small letters stay as written
      {"Cu,O,Cl", {"Cu", "O", "C"}},                                        // the last character is not examined
      {"Cu,,O'", {"Cu", "", "O"}},     {"'", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitElementList(c.text), c.symbols) << c.text;
}

// The title line is never taken for the list, even in apostrophes. With too many elements the
// count is still reported, 13 here, but no file is written, so a caller can name the number in a
// message.
TEST_F(DataFileLoading, FilesWithoutAListOrWithTooManyElementsWriteNothing) {
  WriteAll(data / "nolist.dat", "'title in apostrophes'\n 1 1 1 0 0 0 0 100\nno list here\n");
  WriteAll(data / "many.dat", "title\n13 13 0 0 0 0 0 100\n'H,He,Li,Be,B,C,N,O,F,Ne,Na,Mg,Al'\n");
  WriteAll(data / "twelve.dat", "title\n12 12 0 0 0 0 0 100\n'H,He,Li,Be,B,C,N,O,F,Ne,Na,Mg'\n");
  struct Case {
    const char* file;
    ElementListResult::Status status;
    int count;
  } cases[] = {
      {"nolist.dat", ElementListResult::Status::NoElementList, 0},
      {"many.dat", ElementListResult::Status::TooManyElements, 13},
      {"missing.dat", ElementListResult::Status::CannotOpen, 0},
  };
  for (const auto& c : cases) {
    const auto r = WriteElementListFile(data / c.file, files);
    EXPECT_EQ(r.status, c.status) << c.file;
    EXPECT_EQ(r.count, c.count) << c.file;
    EXPECT_FALSE(fs::exists(work / "aus1.tmp")) << c.file;
  }
  // Twelve is the largest count accepted. This has to run after the loop, because it writes
  // aus1.tmp into the shared directory and the loop checks that the file is absent.
  const auto twelve = WriteElementListFile(data / "twelve.dat", files);
  EXPECT_EQ(twelve.status, ElementListResult::Status::Written);
  EXPECT_EQ(twelve.count, 12);
}

// Every line of the name block is written with CR LF, whatever ended it in the source. In the
// mixed file the block starts at 'A', its two empty lines are kept, and the final x gains the line
// end it lacked.
TEST_F(DataFileLoading, NameBlockFromTheElementListToTheEnd) {
  ASSERT_TRUE(WriteNameBlockFile(TestData("cu-o-cl.dat"), files));
  EXPECT_EQ(ReadAll(work / "textfile"),
            "'Cu,O,Cl'\r\n'Cu,CuCl,Cu3Cl3,Cl,Cl2,O2,O,OCl,CuO'\r\n'Cu,Cu (l),CuCl,CuCl (l),CuCl2,CuO,Cu2O'\r\n"
            "    63.54600    63.54600    98.99900    98.99900   134.45200    79.54540   143.09140\r\n");
  // A title line in apostrophes is not the name block; CR LF input stays CR LF.
  WriteAll(data / "crlf.dat", "'title'\r\n 1 1\r\n'A,B'\r\nlast\r\n");
  ASSERT_TRUE(WriteNameBlockFile(data / "crlf.dat", files));
  EXPECT_EQ(ReadAll(work / "textfile"), "'A,B'\r\nlast\r\n");
  // Mixed line ends, empty lines and a last line without its end.
  WriteAll(data / "mixed.dat", "t\n 1\r\n\n'A'\n\r\n\nx");
  ASSERT_TRUE(WriteNameBlockFile(data / "mixed.dat", files));
  EXPECT_EQ(ReadAll(work / "textfile"), "'A'\r\n\r\n\r\nx\r\n");
  EXPECT_EQ(ReadElementSymbols(data / "mixed.dat"), (std::vector<std::string>{"A"}));
  EXPECT_FALSE(WriteNameBlockFile(data / "missing.dat", files));
}

// The sixth integer after the title line decides: 1 and 2 give true, 0 gives false. A data file
// that is missing counts as having no variable phases and does not throw.
TEST_F(DataFileLoading, VariablePhasesFromTheHeader) {
  struct Case {
    const char* header;
    bool variable;
  } cases[] = {
      {"3 2 5 2 0 1 0 2000", true},
      {"3 2 5 2 0 0 0 2000", false},
      {"3 2 5 2\n 0 2 0 2000", true},  // free format: the header may span lines
  };
  for (const auto& c : cases) {
    WriteAll(data / "h.dat", std::string("title\n") + c.header + "\n");
    EXPECT_EQ(HasVariablePhases(data / "h.dat"), c.variable) << c.header;
  }
  EXPECT_FALSE(HasVariablePhases(TestData("cu-o-cl.dat")));
  EXPECT_FALSE(HasVariablePhases(data / "missing.dat"));
  // The faults are a letter in sixth place, a header that ends after three numbers, and 1.0 where
  // an integer is required. Each error must name the data file.
  for (const char* bad : {"3 2 5 2 0 x 0 2000", "3 2 5", "3 2 5 2 0 1.0 0 2000"}) {
    WriteAll(data / "bad.dat", std::string("title\n") + bad + "\n");
    try {
      HasVariablePhases(data / "bad.dat");
      // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining headers are still
      // tried.
      ADD_FAILURE() << "no error for " << bad;
    } catch (const common::ReadError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.dat"), std::string::npos) << e.what();
    }
  }
}

// The components of a quantity series: the elements and gas species of the
// data file, each once; a data file that is not there or has no such lists
// gives no names and the message for the user.
TEST_F(DataFileLoading, ComponentsOfAQuantitySeries) {
  // Elements come first, then the gas species in file order without those already listed. The nine
  // gas names include Cu, Cl and O again, so 3 + 6 = 9 names remain.
  const auto list = readComponentList(TestData("cu-o-cl.dat").string(), files);
  EXPECT_EQ(list.message, "");
  EXPECT_EQ(list.names,
            (std::vector<std::string>{"Cu", "O", "Cl", "CuCl", "Cu3Cl3", "Cl2", "O2", "OCl", "CuO"}));
  EXPECT_TRUE(files.isRecorded("textfile"));

  WriteAll(data / "no-lists.dat", "'title'\n 1 1 0 0 0 0 0 100\n");
  struct Case {
    std::string dataFile;
    std::string message;
  } cases[] = {
      {"", "Data File not found"},
      {(data / "gone.dat").string(), "Data File not found\n" + (data / "gone.dat").string()},
      {(data / "no-lists.dat").string(),
       "The data file " + (data / "no-lists.dat").string() + " has no element and gas-name lists."},
  };
  for (const Case& c : cases) {
    // Clears the name block left by the read before, so that no case can draw its names from an
    // older textfile.
    fs::remove(work / "textfile");
    const auto refused = readComponentList(c.dataFile, files);
    EXPECT_TRUE(refused.names.empty()) << c.dataFile;
    EXPECT_EQ(refused.message, c.message) << c.dataFile;
  }
}

}  // namespace
}  // namespace pelkaro::test
