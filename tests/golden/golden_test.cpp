// The result files that other programs read (the front end's import, the
// viewer, users' scripts) compared whole, byte for byte, with files kept
// under cases/<name>/expected: a width, a blank or a line that moves shows
// here, where tests that split lines on blanks would let it pass.
//
// Each case is a job under cases/<name>/input, run by the engine in a
// temporary working directory. With GOLDEN_REGENERATE=1 in the environment
// the test writes the files it got into expected/ instead of comparing
// (tests/golden/regenerate); review every changed line by eye before
// committing them.
#include "engine/core/engine.hpp"
#include "engine/run/run_control.hpp"
#include "support/temp_files.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>

namespace orvex {
namespace {

namespace fs = std::filesystem;
using pelkaro::testsupport::ReadAll;
using pelkaro::testsupport::TempDir;
using pelkaro::testsupport::WriteAll;

struct GoldenCase {
  const char* name;
  std::vector<const char*> files;
};

// What each job pins:
// - series-plain: "GASPH" of a series without variable phases (series lines
//   1, 2, 3 and 5) and its "RES.DAT";
// - series-mixed: a series with the model-7 phase: header item 7 (molar-data
//   counts and lines), series line 4, the variable-phase lines and the
//   balance of "RES.DAT", and "Partialdruecke.dat";
// - transport-plain: "TRANSP" without variable phases (its empty second
//   transport line) and "RES.DAT" with the transport blocks;
// - transport-mixed: "TRANSP" with header item 7 and transport line 3,
//   "RES.DAT" of sinks with the variable phase;
// - cluster-mixed: the model-7 variant of the "Cluster" lines over two
//   passes, "Partialdruecke.dat" of both passes, "TRANSP" and "RES.DAT" of
//   the last pass;
// - time-plain: "Zeitverlauf" of three time steps and "TRANSP" of the last.
const GoldenCase kCases[] = {
    {"series-plain", {"RC.dat", "RES.DAT", "GASPH"}},
    {"series-mixed", {"RC.dat", "RES.DAT", "GASPH", "Partialdruecke.dat"}},
    {"transport-plain", {"RC.dat", "RES.DAT", "TRANSP"}},
    {"transport-mixed", {"RC.dat", "RES.DAT", "TRANSP"}},
    {"cluster-mixed", {"RC.dat", "RES.DAT", "TRANSP", "Cluster", "Partialdruecke.dat"}},
    {"time-plain", {"RC.dat", "RES.DAT", "TRANSP", "Zeitverlauf"}},
};

// Test names and failure messages show the job.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// The first line where two texts differ, both versions, for the message.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected), b(actual);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool ga = static_cast<bool>(std::getline(a, la));
    const bool gb = static_cast<bool>(std::getline(b, lb));
    if (!ga && !gb) return "the texts differ in their line ends";
    if (!ga || !gb || la != lb)
      return "line " + std::to_string(line) + "\n  expected: [" + (ga ? la : "<end of file>") + "]\n  actual:   [" +
             (gb ? lb : "<end of file>") + "]";
  }
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, ResultFilesMatchByteForByte) {
  const GoldenCase& c = GetParam();
  const fs::path dir = fs::path(GOLDEN_CASES_DIR) / c.name;
  TempDir work;
  for (const auto& f : fs::directory_iterator(dir / "input")) fs::copy_file(f.path(), work / f.path().filename());
  std::ostringstream out;
  auto engine = makeEngine(work.path(), out);
  ASSERT_EQ(runEngine(*engine), exit_status::Success) << out.str();
  engine.reset();  // closes every file

  const bool regenerate = std::getenv("GOLDEN_REGENERATE") != nullptr;
  if (regenerate) {
    fs::remove_all(dir / "expected");
    fs::create_directories(dir / "expected");
  }
  std::set<std::string> listed;
  for (const char* name : c.files) {
    listed.insert(name);
    ASSERT_TRUE(fs::exists(work / name)) << name << " was not written";
    const std::string actual = ReadAll(work / name);
    if (regenerate) {
      WriteAll(dir / "expected" / name, actual);
      continue;
    }
    ASSERT_TRUE(fs::exists(dir / "expected" / name)) << name << ": no golden file (run tests/golden/regenerate)";
    const std::string expected = ReadAll(dir / "expected" / name);
    EXPECT_TRUE(actual == expected) << name << " differs from its golden file at " << firstDifference(expected, actual);
  }
  // The golden files are exactly the files of the table.
  for (const auto& f : fs::directory_iterator(dir / "expected"))
    EXPECT_TRUE(listed.count(f.path().filename().string()))
        << f.path() << " is not in the table of cases; remove it or list it";
}

INSTANTIATE_TEST_SUITE_P(ResultFiles, Golden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& param) {
                           std::string n = param.param.name;
                           for (char& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace orvex
