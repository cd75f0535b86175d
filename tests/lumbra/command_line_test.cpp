// The command-line mode: each form's output and files, its exit status, and
// the refusals (a usage error, a failure, a file that exists already).
#include "lumbra/cli/command_line.hpp"

#include "frontend/core/datafile/record_collection.hpp"
#include "tests/support/temp_files.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace lumbra {
namespace {

namespace fs = std::filesystem;
using pelkaro::testsupport::ReadAll;
using pelkaro::testsupport::TempDir;
using pelkaro::testsupport::WriteAll;

// What one command-line call leaves behind. Both streams are kept apart because the tests check on
// which of them a message appears.
struct Result {
  int status;
  std::string out, err;
};

// Calls the command line inside the test process, with string streams in place of the console. The
// arguments start with the first option; no program name goes in front.
Result run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = runCommandLine(args, out, err);
  return {status, out.str(), err.str()};
}

// A newline at the end of the text adds no empty entry, so the size is the number of lines
// printed; empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(CommandLine, ListsTheSpeciesOfTheElementsOneALine) {
  const Result all = run({"--elements", "Fe,Cl", "--list"});
  ASSERT_EQ(all.status, 0) << all.err;
  const auto l = lines(all.out);
  // Whole lines are compared, so the column widths count too: the name is padded to 15 characters
  // and the kind to 10.
  EXPECT_NE(std::find(l.begin(), l.end(), "FeCl3          gas       200-6000 K"), l.end()) << all.out;
  EXPECT_NE(std::find(l.begin(), l.end(), "Fe2Cl6         gas       200-6000 K"), l.end()) << all.out;
  EXPECT_NE(std::find(l.begin(), l.end(), "Fe(a)          condensed 200-1184 K"), l.end()) << all.out;
  EXPECT_NE(std::find(l.begin(), l.end(), "FeCl2(l)       condensed 950-6000 K"), l.end()) << all.out;
  EXPECT_EQ(l.size(), 16u) << all.out;  // 8 gas species, 8 condensed phases
  // At 850 K only the condensed phases valid there.
  const Result at850 = run({"--elements", "Fe,Cl", "--list", "--temperature", "850"});
  ASSERT_EQ(at850.status, 0);
  // The liquid's data start at 950 K, as its line above shows, so 850 K excludes it and leaves the
  // solid.
  EXPECT_EQ(at850.out.find("FeCl2(l)"), std::string::npos);
  EXPECT_NE(at850.out.find("FeCl2(s)"), std::string::npos);
}

TEST(CommandLine, WritesTheExactDataFileAndNeverReplacesAFile) {
  TempDir dir;
  const fs::path file = dir / "fecl.dat";
  const Result r = run({"--elements", "Fe,Cl", "--temperature", "850", "--data-file", file.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("8 gas species, 3 condensed phases"), std::string::npos) << r.out;
  const std::string text = ReadAll(file);
  // rfind with position 0 matches only at the very start of the text. The title is built from the
  // arguments: Fe,Cl and 850 give "Fe-Cl 850 K".
  EXPECT_EQ(text.rfind("'altInput_System Fe-Cl 850 K'\n", 0), 0u);
  // The quotes and newlines around both lists make this an exact check: an extra, missing or
  // reordered name fails, as does a line between the gases and the phases.
  EXPECT_NE(text.find("\n'Cl,Cl2,Fe,FeCl,FeCl2,FeCl3,Fe2Cl4,Fe2Cl6'\n'Fe(a),FeCl2(s),FeCl3(l)'\n"), std::string::npos);

  // A second run refuses, and the file stays as it was.
  WriteAll(file, "the user's own file");
  const Result again = run({"--elements", "Fe,Cl", "--data-file", file.string()});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;
  // The text differs from anything the command writes, so an overwrite shows here even if the
  // status still reported a refusal.
  EXPECT_EQ(ReadAll(file), "the user's own file");

  // Without a temperature: every condensed phase.
  const Result all = run({"--elements", "Fe,Cl", "--data-file", (dir / "all.dat").string()});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_NE(all.out.find("8 gas species, 8 condensed phases"), std::string::npos) << all.out;
}

TEST(CommandLine, WritesFittedRecordsThatDataFileCreationReads) {
  TempDir dir;
  const fs::path rec = dir / "fecl.rec";
  const Result r = run({"--elements", "Fe,Cl", "--fit", "600:1400", "--rec", rec.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto read = pelkaro::readCollection(rec);
  // Must stop the test on failure, since the records are indexed below.
  ASSERT_EQ(read.status, pelkaro::CollectionReadResult::Status::Read) << read.problem;
  // 8 gas species and the 5 condensed phases with data between 600 and
  // 1400 K; the others are named as left out.
  ASSERT_EQ(read.records.size(), 13u);
  // The gases come first, in the order Cl, Cl2, Fe, FeCl, FeCl2, FeCl3, which puts FeCl3 at index
  // 5. The condensed phases fill 8 to 12.
  EXPECT_EQ(read.records[5].formula, "FeCl3");
  EXPECT_EQ(read.records[5].kind, 0);
  EXPECT_EQ(read.records[12].formula, "FeCl3(l)");
  EXPECT_NE(read.records[12].kind, 0);
  // Leaving a phase out is reported on the error stream, yet the status stays 0. Fe(l) has data
  // only from 1809 K, above the whole range.
  EXPECT_NE(r.err.find("left out: Fe(l)"), std::string::npos) << r.err;
  // The price of each fit is shown.
  EXPECT_NE(r.out.find("FeCl3          FeCl3        0.0"), std::string::npos) << r.out;
  // 8 gases and 5 phases are within the limits of 22 and 12, so no note is due.
  EXPECT_EQ(r.out.find("Note:"), std::string::npos) << r.out;
  EXPECT_EQ(run({"--elements", "Fe,Cl", "--fit", "600:1400", "--rec", rec.string()}).status, 1);
  // More species than data file creation takes: written, with a note.
  const Result many = run({"--elements", "C,H,O", "--fit", "298.15:1000", "--rec", (dir / "cho.rec").string()});
  EXPECT_EQ(many.status, 0);
  EXPECT_NE(many.out.find("Note: data file creation takes at most 22 gas species and 12 condensed phases"),
            std::string::npos)
      << many.out;
}

TEST(CommandLine, FailuresAndUsageErrors) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    // 2 for a usage error, 1 for a well-formed request that fails.
    int status;
    const char* message;
  } const cases[] = {
      {{"--list"}, 2, "Give the elements"},
      {{"--elements", "Fe,Cl"}, 2, "Give one of --list"},
      {{"--elements", "Fe,Cl", "--list", "--data-file", "x.dat"}, 2, "Give one of --list"},
      {{"--elements", "FE,Cl", "--list"}, 2, "FE"},
      {{"--elements", "Fe,Cl", "--fit", "1400:600", "--rec", "x.rec"}, 2, "HIGH above LOW"},
      {{"--elements", "Fe,Cl", "--fit", "600-1400", "--rec", "x.rec"}, 2, "LOW:HIGH"},
      {{"--elements", "Fe,Cl", "--rec", "x.rec"}, 2, "--rec needs the range"},
      {{"--elements", "Fe,Cl", "--list", "--temperature", "-5"}, 2, "above 0 K"},
      {{"--elements", "Fe,Cl", "--list", "--temperature"}, 2, "--temperature needs a value"},
      {{"--frobnicate"}, 2, "Unknown argument '--frobnicate'"},
      {{"--elements", "Fe,Xq", "--list"}, 1, "no species with the element Xq"},
      {{"--elements", "Fe", "--list", "--thermo", (dir / "none.inp").string()}, 1, "none.inp"},
      {{"--elements", "Ar", "--data-file", (dir / "ar.dat").string()}, 1, "No condensed phase"},
  };
  for (const auto& c : cases) {
    const Result r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Compares two truth values, so it works both ways: the usage text must accompany status 2 and
    // must be absent with status 1.
    EXPECT_EQ(r.err.find("Usage:") != std::string::npos, c.status == 2) << r.err;
  }
  // The Ar case has to fail before its output file is created.
  EXPECT_FALSE(fs::exists(dir / "ar.dat"));

  const Result help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--data-file"), std::string::npos);
  const Result corrections = run({"--corrections"});
  EXPECT_EQ(corrections.status, 0);
  // The name keeps the coefficient file's spelling, FeCL3. The two values differ by the factor
  // 4.184, the joules in a calorie: 253132 x 4.184 = 1059104.288.
  EXPECT_NE(corrections.out.find("FeCL3 (gas): Hf(298.15) -1059104.288 -> -253132 J/mol"), std::string::npos)
      << corrections.out;
}

}  // namespace
}  // namespace lumbra
