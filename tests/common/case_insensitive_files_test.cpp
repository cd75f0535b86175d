/*
 * Checks finding, replacing and deleting files whose names differ only in case. Each test works on
 * real files in its own temporary directory, which the fixture creates before and removes after
 * it.
 */
#include "common/case_insensitive_files.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class ExchangeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("exchange-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                     "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers of an interrupted run, which would upset the file counts.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the text is written before the
  // test goes on.
  void touch(const std::string& name, const std::string& text = "x") { std::ofstream(dir_ / name) << text; }
  fs::path dir_;
};

TEST_F(ExchangeFiles, FindsAFileWhateverTheCaseOfItsName) {
  touch("gm.tmp");
  EXPECT_EQ(common::findExisting(dir_, "GM.TMP").filename(), "gm.tmp");
  EXPECT_EQ(common::findExisting(dir_, "gm.tmp").filename(), "gm.tmp");
  EXPECT_TRUE(common::findExisting(dir_, "RES.DAT").empty());
}

TEST_F(ExchangeFiles, PrefersTheExactSpelling) {
  // Both spellings can exist side by side only on a file system that distinguishes case.
  touch("GASPH");
  touch("Gasph");
  EXPECT_EQ(common::findExisting(dir_, "Gasph").filename(), "Gasph");
  EXPECT_EQ(common::findExisting(dir_, "GASPH").filename(), "GASPH");
}

TEST_F(ExchangeFiles, WritingReplacesEveryCaseVariant) {
  touch("Transp", "old");
  touch("transp", "older");
  const fs::path p = common::prepareForWrite(dir_, "TRANSP");
  std::ofstream(p) << "new";
  int count = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    (void)e;
    ++count;
  }
  // One file left means both older variants are gone, not just one.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(common::findExisting(dir_, "Transp").filename(), "TRANSP");
}

TEST_F(ExchangeFiles, DeletingRemovesEveryVariantAndNothingElse) {
  touch("res.dat");
  touch("RES.DAT");
  touch("mine.dat");
  EXPECT_EQ(common::removeAllVariants(dir_, "Res.Dat"), 2);
  EXPECT_TRUE(fs::exists(dir_ / "mine.dat"));
  // A second removal finds nothing and reports 0 rather than failing.
  EXPECT_EQ(common::removeAllVariants(dir_, "res.dat"), 0);
}

}  // namespace
