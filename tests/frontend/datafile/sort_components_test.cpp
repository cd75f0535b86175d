// The window "Sort Components" on its own: lists, buttons and the files it
// writes.
#include "frontend/core/datafile/sort_components.hpp"

#include "tests/support/datafile_test_support.hpp"

#include <gtest/gtest.h>

namespace pelkaro::test {
namespace {

using Pair = SortComponents::Pair;
using Items = std::vector<std::string>;

// The window reads the order files when it is constructed, so each test creates it itself and can
// change the files first. The two files differ in their line ends, CR LF and LF, and both forms
// must be read.
struct SortComponentsTest : ::testing::Test {
  TempDir work;
  ScriptedUi ui;
  // Must stay declared after work: members are initialised in the order of declaration, and this
  // one takes the path of the directory.
  ExchangeFiles files{work.path()};

  SortComponentsTest() {
    WriteAll(work / "k_feste.txt", "Cu\r\nO\r\nCl\r\n");
    WriteAll(work / "k_gase.txt", "Ar\nHe\n");
  }
};

// ListBox1 and ListBox2 form the condensed pair, fed from k_feste.txt, and ListBox3 and ListBox4
// the gas pair, fed from k_gase.txt. The first list of a pair holds what is still to be placed,
// the second the chosen order.
TEST_F(SortComponentsTest, OpensWithTheInitialOrderAndTheFirstEntriesSelected) {
  SortComponents s(ui, files);
  EXPECT_EQ(s.ListBox1.Items, (Items{"Cu", "O", "Cl"}));
  EXPECT_EQ(s.ListBox1.ItemIndex, 0);
  EXPECT_EQ(s.ListBox3.Items, (Items{"Ar", "He"}));
  EXPECT_EQ(s.ListBox3.ItemIndex, 0);
  EXPECT_TRUE(s.ListBox2.Items.empty());
  EXPECT_TRUE(s.ListBox4.Items.empty());
  EXPECT_FALSE(s.Released());
}

TEST_F(SortComponentsTest, MoveTakesTheSelectedEntryAndSelectsTheNextOne) {
  SortComponents s(ui, files);
  s.ListBox1.ItemIndex = 1;
  s.MoveClick(Pair::Condensed);
  EXPECT_EQ(s.ListBox1.Items, (Items{"Cu", "Cl"}));
  EXPECT_EQ(s.ListBox2.Items, (Items{"O"}));
  EXPECT_EQ(s.ListBox1.ItemIndex, 1);  // Cl now stands there
  // Takes Cl at index 1. Only Cu is left, so the index falls back to 0.
  s.MoveClick(Pair::Condensed);
  EXPECT_EQ(s.ListBox1.ItemIndex, 0);  // the last one was taken: the new last is selected
  s.MoveClick(Pair::Condensed);
  // The second list keeps the order of the clicks, not that of the file.
  EXPECT_EQ(s.ListBox2.Items, (Items{"O", "Cl", "Cu"}));
  EXPECT_TRUE(s.ListBox1.Items.empty());
  EXPECT_EQ(s.ListBox1.ItemIndex, -1);
  // Nothing selected: nothing moves.
  s.MoveClick(Pair::Condensed);
  EXPECT_EQ(s.ListBox2.Items.size(), 3u);
  // The list still has entries here, so it is the missing selection alone that must stop the move.
  s.ListBox3.ItemIndex = -1;
  s.MoveClick(Pair::Gas);
  EXPECT_EQ(s.ListBox3.Items, (Items{"Ar", "He"}));
  EXPECT_TRUE(s.ListBox4.Items.empty());
  // The pairs are independent.
  s.ListBox3.ItemIndex = 1;
  s.MoveClick(Pair::Gas);
  EXPECT_EQ(s.ListBox4.Items, (Items{"He"}));
  EXPECT_EQ(s.ListBox2.Items, (Items{"O", "Cl", "Cu"}));
}

TEST_F(SortComponentsTest, KeepOrderAppendsTheRestAndBackStartsThePairAgain) {
  SortComponents s(ui, files);
  s.ListBox1.ItemIndex = 2;
  s.MoveClick(Pair::Condensed);
  // Cl is already placed; the remaining Cu and O go behind it in their present order.
  s.KeepOrderClick(Pair::Condensed);
  EXPECT_EQ(s.ListBox2.Items, (Items{"Cl", "Cu", "O"}));
  EXPECT_TRUE(s.ListBox1.Items.empty());
  s.KeepOrderClick(Pair::Gas);
  EXPECT_EQ(s.ListBox4.Items, (Items{"Ar", "He"}));

  // Back restores the order read at the start, Cu, O, Cl, and does not merely append the placed
  // entries to what is left.
  s.BackClick(Pair::Condensed);
  EXPECT_EQ(s.ListBox1.Items, (Items{"Cu", "O", "Cl"}));
  EXPECT_EQ(s.ListBox1.ItemIndex, 0);
  EXPECT_TRUE(s.ListBox2.Items.empty());
  EXPECT_EQ(s.ListBox4.Items, (Items{"Ar", "He"})) << "Back of one pair leaves the other";
}

TEST_F(SortComponentsTest, ContinueNeedsEveryComponentPlaced) {
  SortComponents s(ui, files);
  // Only the gases are placed, so one unfinished pair is enough to refuse.
  s.KeepOrderClick(Pair::Gas);
  s.ContinueClick();
  EXPECT_EQ(ui.messages, (Items{"Running Order incomplete"}));
  EXPECT_FALSE(s.Released());
  // The refusal comes before anything is written: no sort.tmp, and the order file keeps its old
  // content.
  EXPECT_FALSE(fs::exists(work / "sort.tmp"));
  EXPECT_EQ(ReadAll(work / "k_feste.txt"), "Cu\r\nO\r\nCl\r\n");
}

TEST_F(SortComponentsTest, ContinueSavesTheChosenOrder) {
  SortComponents s(ui, files);
  s.ListBox1.ItemIndex = 2;
  s.MoveClick(Pair::Condensed);
  s.KeepOrderClick(Pair::Condensed);
  s.ListBox3.ItemIndex = 1;
  s.MoveClick(Pair::Gas);
  s.KeepOrderClick(Pair::Gas);
  s.ContinueClick();
  EXPECT_TRUE(s.Released());
  EXPECT_TRUE(ui.messages.empty());
  // "0" reports a confirmed order; an abort writes "1" instead.
  EXPECT_EQ(ReadAll(work / "sort.tmp"), "0\r\n");
  EXPECT_EQ(ReadAll(work / "k_feste.txt"), "Cl\r\nCu\r\nO\r\n");
  // The file was set up with LF alone; saving writes CR LF whatever the line ends were before.
  EXPECT_EQ(ReadAll(work / "k_gase.txt"), "He\r\nAr\r\n");
  EXPECT_EQ(ui.windows, (std::vector<std::pair<std::string, WindowId>>{{"hide", WindowId::SortComponents}}));
  for (const char* name : {"sort.tmp", "k_feste.txt", "k_gase.txt"}) EXPECT_TRUE(files.isRecorded(name)) << name;
  // A released window takes no further clicks.
  s.AbortClick();
  // An abort that was still accepted would have replaced the "0" by "1".
  EXPECT_EQ(ReadAll(work / "sort.tmp"), "0\r\n");
}

TEST_F(SortComponentsTest, AbortAndTheCloseButtonDeleteTheOrderFiles) {
  for (const bool closeButton : {false, true}) {
    // The first pass deletes both files, so they are written anew for the second.
    WriteAll(work / "k_feste.txt", "Cu\r\n");
    WriteAll(work / "k_gase.txt", "Ar\r\n");
    // Each pass needs its own window, since a released one ignores further clicks.
    SortComponents s(ui, files);
    if (closeButton)
      s.FormClose();
    else
      s.AbortClick();
    EXPECT_TRUE(s.Released());
    EXPECT_EQ(ReadAll(work / "sort.tmp"), "1\r\n");
    EXPECT_FALSE(fs::exists(work / "k_feste.txt"));
    EXPECT_FALSE(fs::exists(work / "k_gase.txt"));
  }
}

TEST_F(SortComponentsTest, AnOrderThatCannotBeSavedIsReportedAndTheWindowStays) {
  SortComponents s(ui, files);
  s.KeepOrderClick(Pair::Condensed);
  s.KeepOrderClick(Pair::Gas);
  // A directory where the order file belongs cannot be written.
  fs::remove(work / "k_gase.txt");
  // The entry x keeps the directory from being empty, so it cannot be removed or replaced like a
  // plain file.
  fs::create_directories(work / "k_gase.txt" / "x");
  s.ContinueClick();
  EXPECT_FALSE(s.Released());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("k_gase.txt"), std::string::npos) << ui.messages[0];
  // A "0" in sort.tmp would announce an order whose gas file was never saved.
  EXPECT_FALSE(fs::exists(work / "sort.tmp")) << "no confirmed order without its files";
  // After the failed save the window must still take clicks, or the user could not leave it.
  s.AbortClick();
  EXPECT_TRUE(s.Released());
}

TEST_F(SortComponentsTest, MissingOrderFilesGiveEmptyLists) {
  // The fixture has written the file already, so it is removed before the window reads it.
  fs::remove(work / "k_feste.txt");
  SortComponents s(ui, files);
  EXPECT_TRUE(s.ListBox1.Items.empty());
  // With no entries the index is -1, the value for no selection, and the gas pair is filled as
  // usual.
  EXPECT_EQ(s.ListBox1.ItemIndex, -1);
  EXPECT_EQ(s.ListBox3.Items, (Items{"Ar", "He"}));
}

}  // namespace
}  // namespace pelkaro::test
