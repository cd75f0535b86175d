// The three series calculations with the real engine: series files with the
// right rows and columns, the ".ser" copies, the listing collection.
#include "e2e_support.hpp"

namespace pelkaro::test {
namespace {

using SeriesE2ETest = EngineFixture;

// ASSERT_NE needs a void function and returns from this one only: after a missing component the
// calling test is marked failed but runs on with the old selection.
void SelectComponent(MainWindow& w, const std::string& component) {
  const auto& items = w.controls().ComboBox3.Items;
  const auto it = std::find(items.begin(), items.end(), component);
  ASSERT_NE(it, items.end()) << component;
  w.controls().ComboBox3.ItemIndex = static_cast<int>(it - items.begin());
}

// Counts the lines that begin with "Calculation Step ", one per step of a series in the collected
// listing. A listing that cannot be read counts as 0.
int StepLines(const fs::path& listing) {
  int n = 0;
  for (const auto& line : readTextLines(listing).value_or(std::vector<std::string>{}))
    if (line.rfind("Calculation Step ", 0) == 0) ++n;
  return n;
}

TEST_F(SeriesE2ETest, QuantityAtOneTemperature) {
  auto w = Window(0);
  Temperatures(*w, "1173");
  w->setCheckBox(Box::QuantityOneTemperature, true);
  SelectComponent(*w, "Cl2");
  w->controls().Edit1.Text = "0.01";
  w->controls().Edit2.Text = "0.05";
  w->controls().Edit3.Text = "0.01";
  // The exact comparison below allows one message only, so whatever the settings above produced
  // must go before the run starts.
  ui.messages.clear();
  w->Button1Click();
  ASSERT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"}) << ReadAll(work / "ausgabe.txt");

  const auto p = Rows(work / "pserie.tmp", 3, 12, 12);
  const auto l = Rows(work / "lserie.tmp", 3, 12, 12);
  // The sizes are asserted, not just expected, because the loop and the checks on p[4] index these
  // rows. 0.01 to 0.05 in steps of 0.01 gives 5 amounts.
  ASSERT_EQ(p.size(), 5u);
  ASSERT_EQ(l.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_NEAR(p[k][0], 0.01 * static_cast<double>(k + 1), 1e-9);
    EXPECT_EQ(p[k].size(), 10u) << "amount and nine gas species";
    EXPECT_EQ(l[k].size(), 4u) << "amount and three elements";
  }
  // The last row is the first temperature of the last step's tables.
  const auto lastTable = Rows(work / "p_cu-o-cl.dat", 2, 10, 10);
  ASSERT_EQ(lastTable.size(), 2u) << "T and T + 1 K";
  EXPECT_EQ(lastTable[0][0], 1173);
  // Column 0 is left out since it holds the amount in the series and the temperature in the table.
  // The rest can be compared exactly because both sides are read back from printed text.
  EXPECT_EQ(std::vector<double>(p[4].begin() + 1, p[4].end()),
            std::vector<double>(lastTable[0].begin() + 1, lastTable[0].end()));
  // More chlorine, more chlorine in the gas.
  EXPECT_GT(p[4][5], p[0][5]) << "lg p(Cl2)";
  EXPECT_EQ(ReadAll(data / "p_cu-o-cl.ser"), ReadAll(work / "pserie.tmp"));
  EXPECT_EQ(ReadAll(data / "l_cu-o-cl.ser"), ReadAll(work / "lserie.tmp"));
  EXPECT_EQ(StepLines(work / "ausgabe.txt"), 5);
  EXPECT_TRUE(w->state().SeriesResults);
  EXPECT_TRUE(HasCurves(*w));
}

TEST_F(SeriesE2ETest, QuantityInTransport) {
  auto w = Window(2);
  Temperatures(*w, "1273", "1173", "-20");
  w->setCheckBox(Box::QuantityTransport, true);
  // Ticking the box replaces the step of -20 entered above by the whole span, 1173 - 1273 = -100,
  // so the temperatures must be entered before it.
  EXPECT_EQ(w->controls().StringGrid2.cell(2, 1), "-100");
  SelectComponent(*w, "Cl");
  w->controls().Edit1.Text = "0.5";
  w->controls().Edit2.Text = "1.5";
  w->controls().Edit3.Text = "0.5";
  ui.messages.clear();
  w->Button1Click();
  ASSERT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"}) << ReadAll(work / "ausgabe.txt");
  // The amount fills the first 10 characters and the two temperatures the next 20, which Rows
  // skips; the values start at 31.
  const auto tr = Rows(work / "trserie.tmp", 3, 10, 31);
  const auto ws = Rows(work / "wserie.tmp", 3, 10, 31);
  ASSERT_EQ(tr.size(), 3u);
  ASSERT_EQ(ws.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(tr[k][0], 0.5 * static_cast<double>(k + 1), 1e-9);
    EXPECT_EQ(tr[k].size(), 8u) << "amount and seven phases";
    EXPECT_EQ(ws[k].size(), 10u) << "amount and nine gas species";
  }
  const auto lines = FileLines(work / "trserie.tmp");
  EXPECT_EQ(lines[3].substr(10, 20), "      1273      1173");
  EXPECT_EQ(ReadAll(data / "CVT_cu-o-cl.ser"), ReadAll(work / "trserie.tmp"));
  EXPECT_EQ(ReadAll(data / "w_cu-o-cl.ser"), ReadAll(work / "wserie.tmp"));
  EXPECT_EQ(w->state().GraphChoice, 3);
  EXPECT_TRUE(HasCurves(*w));
}

TEST_F(SeriesE2ETest, MeanTemperature) {
  auto w = Window(2);
  w->setCheckBox(Box::MeanTemperature, true);  // 1073 ... 1273 K in steps of 20 K, Delta T -100 K
  ui.messages.clear();
  w->Button1Click();
  ASSERT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"}) << ReadAll(work / "ausgabe.txt");
  const auto lines = FileLines(work / "trserie.tmp");
  // Three header lines and 11 mean temperatures: (1273 - 1073) / 20 + 1 = 11.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0].substr(0, 30), "   T(mean)        T2        T1");
  // Each mean lies midway between T2 and T1, which are 100 K apart: 1073 + 50 = 1123 and 1073 - 50
  // = 1023.
  EXPECT_EQ(lines[3].substr(0, 30), "      1073      1123      1023");
  EXPECT_EQ(lines[13].substr(0, 30), "      1273      1323      1223");
  const auto tr = Rows(work / "trserie.tmp", 3, 10, 31);
  double largest = 0;
  for (const auto& row : tr) {
    EXPECT_EQ(row.size(), 8u);
    // Starts at 1 because column 0 is the mean temperature, which would make the check for a value
    // above 0 pass on its own.
    for (std::size_t j = 1; j < row.size(); ++j) largest = std::max(largest, row[j]);
  }
  EXPECT_GT(largest, 0);
  EXPECT_EQ(FileLines(work / "wserie.tmp").size(), 14u);
  EXPECT_EQ(StepLines(work / "ausgabe.txt"), 11);
  EXPECT_NE(ReadAll(work / "ausgabe.txt").find("Calculation Step 1  Mean Temperature: 1073 K"), std::string::npos);
  EXPECT_TRUE(fs::exists(data / "CVT_cu-o-cl.ser"));
  // The bar ends at the number of steps, the same 11 as in the listing.
  EXPECT_EQ(w->controls().ProgressBar1.Position, 11);
  EXPECT_TRUE(HasCurves(*w));
  // The other transport graph of the series, and back.
  w->selectRadioGroup3(2);
  EXPECT_EQ(w->state().GraphChoice, 2);
  // The choice is turned back to index 2, the graph selected just before.
  w->selectRadioGroup3(0);  // no partial pressures in a transport series
  EXPECT_EQ(w->controls().RadioGroup3.ItemIndex, 2);
}

}  // namespace
}  // namespace pelkaro::test
