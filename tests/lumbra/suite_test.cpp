// The database tool with the rest of the suite: a collection of fitted NASA
// records goes through the main window's data file creation (with "Sort
// Components") and the engine computes the README's example transport over
// it, as it does over the exact-form data file; both agree to what the fit
// costs.
#include "engine_runs.hpp"
#include "lumbra/cli/command_line.hpp"
#include "tests/support/datafile_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace lumbra {
namespace {

namespace fs = std::filesystem;
using pelkaro::SortComponents;
using test::WriteAll;

// The README's example transport (source 1273 K, sinks 1253 ... 1173 K,
// 0.02 l, Cu 0.002, O 0.001, Cl 0.001 mol) with 1e-6 mol of argon: data file
// creation wants a component that occurs only in gas species.
std::string transportJob(const std::string& dataFile) {
  return dataFile +
         "\n0       3       3\nV \n  0.0020000000  0.0010000000  0.0010000000  0.0000010000\n"
         "  0.02000000\n1273.       1173.       -20.\n";
}

struct SuiteFixture : pelkaro::test::CreationFixture {};

TEST_F(SuiteFixture, FittedRecordsBecomeADataFileForTheExampleTransport) {
  const fs::path rec = data / "cuocl.rec";
  std::ostringstream out, err;
  ASSERT_EQ(runCommandLine({"--elements", "Cu,O,Cl,Ar", "--temperature", "1173:1273", "--fit", "298.15:2000", "--rec",
                            rec.string()},
                           out, err),
            0)
      << err.str();
  // "Sort Components": the condensed components in the order Cu, O, Cl, as
  // the example's amounts are given; Ar as it stands.
  ASSERT_TRUE(CreateFrom(rec, {[](SortComponents& s) {
                           for (const char* e : {"Cu", "O", "Cl"}) {
                             const auto& items = s.ListBox1.Items;
                             s.ListBox1.ItemIndex =
                                 static_cast<int>(std::find(items.begin(), items.end(), e) - items.begin());
                             s.MoveClick(SortComponents::Pair::Condensed);
                           }
                           s.KeepOrderClick(SortComponents::Pair::Gas);
                           s.ContinueClick();
                         }}))
      << err.str();
  ASSERT_TRUE(ui.shown(pelkaro::WindowId::DataFiles));

  test::TempDir fitted, exact;
  fs::copy_file(work / "datenfile.tmp", fitted / "cuocl.dat");
  WriteAll(fitted / "GM.TMP", transportJob("cuocl.dat"));
  std::ostringstream out2;
  ASSERT_EQ(runCommandLine({"--elements", "Cu,O,Cl,Ar", "--temperature", "1173:1273", "--data-file",
                            (exact / "exact.dat").string()},
                           out2, err),
            0)
      << err.str();
  WriteAll(exact / "GM.TMP", transportJob("exact.dat"));

  const test::EngineListing a = test::runEngine(fitted.path());
  const test::EngineListing b = test::runEngine(exact.path());
  for (const auto* l : {&a, &b}) {
    EXPECT_EQ(l->exitCode, 0) << l->output;
    EXPECT_EQ(l->rc, " 0\n") << l->output;
  }
  // The last sink (1173 K) of both: the main gas species agree to what
  // deviations of G/RT below 0.01 allow (a factor e^0.03 on an amount).
  for (const char* species : {"Cu3Cl3", "O2"}) {
    ASSERT_TRUE(a.amounts.count(species) && b.amounts.count(species)) << species << "\n" << a.output;
    EXPECT_NEAR(std::log(a.amounts.at(species) / b.amounts.at(species)), 0.0, 0.03) << species;
  }
}

}  // namespace
}  // namespace lumbra
