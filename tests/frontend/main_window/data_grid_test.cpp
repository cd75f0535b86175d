// Loading a data file into the element grid, the mol and mass columns, the
// grid's key filter and the "Set" tool.
#include "frontend/core/element_table/element_table.hpp"
#include "common/numbers.hpp"
#include "tests/support/window_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace pelkaro::test {
namespace {

std::string Mass(double mmol, const char* symbol) {
  std::string s = common::num::fixed(mmol * ElementMolarMass(ElementTable(), symbol), 6);  // "%12.6f"
  common::num::padLeft(s, 0, 12);
  return s;
}

struct DataGridTest : WindowFixture {
  TempDir data;
  // The answer must be queued before the click, because Button3Click opens the dialog and takes
  // its result from there. The copy is made without an overwrite option, so a second call in one
  // test throws while the earlier copy is still in the folder.
  std::unique_ptr<MainWindow> LoadExample() {
    fs::copy_file(TestData("cu-o-cl.dat"), data / "cu-o-cl.dat");
    auto w = Start();
    ui.openAnswers.push_back(data / "cu-o-cl.dat");
    w->Button3Click();
    return w;
  }
};

TEST_F(DataGridTest, LoadingTheExampleFillsTheGrid) {
  auto w = LoadExample();
  // An ASSERT, because the next lines index dialogs[0].
  ASSERT_EQ(ui.dialogs.size(), 1u);
  EXPECT_EQ(ui.dialogs[0].Title, "Open Data File");
  EXPECT_EQ(ui.dialogs[0].Filter, "*.dat|*.dat|*.gmn|*.gmn");
  EXPECT_TRUE(ui.messages.empty());
  // Row 0 is the heading, so three elements make four rows and element i stands in row i.
  ASSERT_EQ(w->controls().StringGrid1.rowCount(), 4);
  const char* symbols[] = {"Cu", "O", "Cl"};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(w->controls().StringGrid1.cell(0, i), std::to_string(i));
    EXPECT_EQ(w->controls().StringGrid1.cell(1, i), std::string("     ") + symbols[i - 1]);
    EXPECT_EQ(w->controls().StringGrid1.cell(2, i), "10.0");
    // The mol column is the amount divided by 1000: 10 mmol become 0.01 mol, written with a
    // leading blank and a three-digit exponent.
    EXPECT_EQ(w->controls().StringGrid1.cell(3, i), " 1.0000E-002");
    EXPECT_EQ(w->controls().StringGrid1.cell(4, i), Mass(10.0, symbols[i - 1]));
  }
  // A literal on purpose: the loop above takes its molar masses from the same table, so it would
  // not notice a wrong value there.
  EXPECT_EQ(w->controls().StringGrid1.cell(4, 1), "  635.460000");  // 10 mmol copper
  EXPECT_EQ(w->CalcKind(), CalculationKind::TemperatureSeries);
  EXPECT_EQ(w->controls().Label1.Caption, (data / "cu-o-cl.dat").string());
  EXPECT_EQ(w->controls().Label2.Caption, "no Jobfile");
  EXPECT_EQ(w->state().Job.ElementCount, 3);
  EXPECT_EQ(w->controls().ComboBox1.Items, (std::vector<std::string>{"Cu", "O", "Cl"}));
  // The list is left on its last element after a load, not on its first.
  EXPECT_EQ(w->controls().ComboBox1.text(), "Cl");
  EXPECT_EQ(ReadAll(work / "aus1.tmp"), "3\r\nCu\r\nO\r\nCl\r\n");
}

TEST_F(DataGridTest, LoadingSwitchesTransportToASeriesAndKeepsTemperaturesAndVolume) {
  fs::copy_file(TestData("cu-o-cl.dat"), data / "cu-o-cl.dat");
  auto w = Start();
  // Start from transport, so that the switch to the series is a real change.
  w->selectRadioGroup1(2);
  w->controls().LabeledEdit2.Text = "0.05";
  w->controls().StringGrid2.setCell(0, 1, "1000");
  ui.openAnswers.push_back(data / "cu-o-cl.dat");
  w->Button3Click();
  EXPECT_EQ(w->CalcKind(), CalculationKind::TemperatureSeries);
  EXPECT_EQ(w->controls().StringGrid2.cell(0, 1), "1000");
  // This temperature was not set by the test; it is the window's own start value and has to
  // survive the load just like the typed one.
  EXPECT_EQ(w->controls().StringGrid2.cell(1, 1), "1100");
  EXPECT_EQ(w->controls().LabeledEdit2.Text, "0.05");
  EXPECT_FALSE(w->controls().Sheet1.Visible);
}

TEST_F(DataGridTest, CancelledDialogChangesNothing) {
  auto w = Start();
  const auto before = w->controls().StringGrid1.cell(1, 1);
  // An empty answer stands for a dialog closed without a choice.
  ui.openAnswers.push_back(std::nullopt);
  w->Button3Click();
  // The start grid has its heading and twelve rows, the largest number of elements a data file may
  // list.
  EXPECT_EQ(w->controls().StringGrid1.rowCount(), 13);
  EXPECT_EQ(w->controls().StringGrid1.cell(1, 1), before);
  // The start caption has a small j, while a load writes "no Jobfile". The spelling therefore
  // shows that the load did not get as far as the captions.
  EXPECT_EQ(w->controls().Label2.Caption, "no jobfile");
}

TEST_F(DataGridTest, SymbolInSmallLettersStaysAndWeighs9999) {
  WriteAll(data / "lower.dat", "title\n 2 2 0 0 0 0 0 100\n'Cu,cl'\n");
  auto w = Start();
  ui.openAnswers.push_back(data / "lower.dat");
  w->Button3Click();
  ASSERT_EQ(w->controls().StringGrid1.rowCount(), 3);
  EXPECT_EQ(w->controls().StringGrid1.cell(1, 2), "     cl");
  // The lookup respects case, so "cl" does not get the mass of chlorine: 10 mmol times 9999 is
  // 99990. With six decimals this fills the 12 characters exactly, so no blank stands in front.
  EXPECT_EQ(w->controls().StringGrid1.cell(4, 2), "99990.000000");
}

TEST_F(DataGridTest, UnloadableDataFilesAreRefusedWithTheGridUnchanged) {
  // Thirteen symbols are one more than the limit, the smallest list that must be refused.
  std::string many = "title\n13 13 0 0 0 0 0 100\n'H,He,Li,Be,B,C,N,O,F,Ne,Na,Mg,Al'\n";
  WriteAll(data / "many.dat", many);
  WriteAll(data / "nolist.dat", "title\n 1 1 0 0 0 0 0 100\n");
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"many.dat", "lists 13 elements; at most 12 elements are possible"},
      {"nolist.dat", "has no element list"},
      {"missing.dat", "Cannot open the data file"},
  };
  for (const auto& c : cases) {
    // Each case starts from a freshly loaded window, so one refusal cannot hide behind the effects
    // of another.
    auto w = LoadExample();
    fs::remove(data / "cu-o-cl.dat");  // so that LoadExample can copy it again
    // The kind and the amount are moved away from what a load would write (the series and "10.0"),
    // so that even a partly performed load shows up below.
    w->selectRadioGroup1(2);
    w->controls().StringGrid1.setCell(2, 2, "5.0");
    ui.messages.clear();
    ui.openAnswers.push_back(data / c.file);
    w->Button3Click();
    ASSERT_EQ(ui.messages.size(), 1u) << c.file;
    EXPECT_NE(ui.messages[0].find(c.reason), std::string::npos) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find(c.file), std::string::npos) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find("The data file was not loaded."), std::string::npos) << ui.messages[0];
    ASSERT_EQ(w->controls().StringGrid1.rowCount(), 4) << c.file;
    EXPECT_EQ(w->controls().StringGrid1.cell(1, 3), "     Cl");
    EXPECT_EQ(w->controls().StringGrid1.cell(2, 2), "5.0");
    EXPECT_EQ(w->state().Job.ElementCount, 3);
    EXPECT_EQ(w->CalcKind(), CalculationKind::Transport);
    // The path of the last good load stays, although that file has been removed from the disk
    // meanwhile.
    EXPECT_EQ(w->controls().Label1.Caption, (data / "cu-o-cl.dat").string());
    EXPECT_EQ(w->state().Job.DataFilePath, (data / "cu-o-cl.dat").string());
    EXPECT_EQ(w->controls().Label2.Caption, "no Jobfile");
  }
}

TEST_F(DataGridTest, TypingIntoAnAmountCell) {
  auto w = LoadExample();
  // The filter sees the cell before the key; the click brings the columns up
  // to date.
  std::string cell;
  // '2' and '5' pass, the comma comes back as a point, and 'x' and the return key are dropped,
  // which leaves "2.5".
  for (char key : std::string("2,5x\r")) {
    const char passed = w->StringGrid1KeyPress(key);
    if (passed != kKeyDropped) cell += passed;
    EXPECT_EQ(w->controls().StringGrid1.cell(3, 1), " 1.0000E-002");
  }
  EXPECT_EQ(cell, "2.5");
  w->controls().StringGrid1.setCell(2, 1, cell);
  w->StringGrid1Click();
  // 2.5 mmol are 0.0025 mol.
  EXPECT_EQ(w->controls().StringGrid1.cell(3, 1), " 2.5000E-003");
  EXPECT_EQ(w->controls().StringGrid1.cell(4, 1), Mass(2.5, "Cu"));
  // Backspace has to pass unchanged, or the user could not correct a cell.
  EXPECT_EQ(w->StringGrid1KeyPress(kKeyBackspace), kKeyBackspace);
  // A text that is not a number counts as 0.
  w->controls().StringGrid1.setCell(2, 2, "2.5.1");
  w->StringGrid1Click();
  EXPECT_EQ(w->controls().StringGrid1.cell(3, 2), " 0.0000E+000");
  EXPECT_EQ(w->controls().StringGrid1.cell(4, 2), "    0.000000");
}

TEST_F(DataGridTest, SetToolWritesThePresetIntoTheSelectedRow) {
  auto w = LoadExample();
  // The presets fall by a factor of ten per item, from 10.0 at item 0 to 0.000001 at item 7.
  const char* values[] = {"10.0", "1.0", "0.1", "0.01", "0.001", "0.0001", "0.00001", "0.000001"};
  for (int item = 0; item < 8; ++item) {
    // The element list counts from 0 and the grid has a heading row, so item 1 is written to row
    // 2.
    w->controls().ComboBox1.ItemIndex = 1;  // O
    w->controls().ComboBox2.ItemIndex = item;
    // Emptied in each round, so that the focus seen below comes from this click and not from the
    // one before.
    w->controls().FocusedControl.clear();
    w->Button11Click();
    EXPECT_EQ(w->controls().StringGrid1.cell(2, 2), values[item]) << w->controls().ComboBox2.Items[item];
    EXPECT_EQ(w->controls().FocusedControl, "Button1");
  }
  w->controls().ComboBox2.ItemIndex = 4;  // "E-3"
  w->Button11Click();
  // The tool also brings the computed columns up to date without a click into the grid: 0.001 mmol
  // are 1E-6 mol.
  EXPECT_EQ(w->controls().StringGrid1.cell(3, 2), " 1.0000E-006");
  EXPECT_EQ(w->controls().StringGrid1.cell(4, 2), Mass(0.001, "O"));
  // The rows above and below the chosen element keep their amounts.
  EXPECT_EQ(w->controls().StringGrid1.cell(2, 1), "10.0");
  EXPECT_EQ(w->controls().StringGrid1.cell(2, 3), "10.0");
}

// A cell outside the grid is refused with an exception naming the cell and
// the grid's size; the cells inside stay as they were.
TEST(StringGridCells, SettingACellOutsideTheGridIsRefusedLoudly) {
  StringGrid grid(3, 2);
  grid.setCell(2, 1, "1273");
  // With 3 columns and 2 rows the valid cells run from (0, 0) to (2, 1). The cases lie one step
  // beyond each of the four edges.
  struct Case {
    int col, row;
  } outside[] = {{3, 1}, {0, 2}, {-1, 0}, {0, -1}};
  for (const auto& c : outside) {
    try {
      grid.setCell(c.col, c.row, "x");
      // Reached only when setCell did not throw. It records the failure and lets the loop go on to
      // the remaining cases.
      ADD_FAILURE() << "accepted (" << c.col << ", " << c.row << ")";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("(" + std::to_string(c.col) + ", " + std::to_string(c.row) + ")"),
                std::string::npos)
          << e.what();
      EXPECT_NE(std::string(e.what()).find("3 columns and 2 rows"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(grid.cell(2, 1), "1273");
  EXPECT_EQ(grid.cell(3, 1), "");  // reading outside gives an empty text
  // With four rows the last valid row is 3, which was outside before.
  grid.setRowCount(4);
  grid.setCell(0, 3, "Cl");  // inside once the grid has grown
  EXPECT_EQ(grid.cell(0, 3), "Cl");
}

}  // namespace
}  // namespace pelkaro::test
