// The input rules of the temperature grids, the series options and the
// component list of the quantity series.
#include "calculation_support.hpp"

namespace pelkaro::test {
namespace {

using InputRulesTest = CalculationFixture;

TEST_F(InputRulesTest, LeavingTheTemperatureGrid) {
  struct Case {
    // 0 is one temperature, 1 the temperature series and 2 transport. Kind 0 is not checked here
    // at all: even "x" gives no message.
    int kind;
    std::string t1, t2, dt;
    // The whole list is compared, so the order of the messages counts too. One input can break
    // several rules.
    std::vector<std::string> messages;
    std::string label3;  // after the rule
    std::string step;    // cell (2,1) after the rule
  };
  // In transport T1 > T2 means endothermic and asks for a negative step, T1 < T2 means exothermic
  // and asks for a positive one. From 1273 to 1173 a step of 20 therefore has the wrong sign. A
  // series needs T1 < T2 and a positive step. Between 1173 and 1273 the range is 100, so -200 is
  // too large and the cell becomes 100, yet the sign message still appears.
  const Case cases[] = {
      {2, "1273", "1173", "20", {"Endothermic Transport: Delta T must be negative !!"}, "Endothermic Transport", "20"},
      {2, "1173", "1273", "-20", {"Exothermic Transport: Delta T must be positive !!"}, "Exothermic Transport", "-20"},
      {2, "1273", "1173", "-1", {"Delta T too small"}, "Endothermic Transport", "-1"},
      {2,
       "1273",
       "1173",
       "0",
       {"Delta T =0 !", "Endothermic Transport: Delta T must be negative !!"},
       "Endothermic Transport",
       "0"},
      {1, "1173", "1273", "1", {"Delta T too small"}, "", "1"},
      {1, "1273", "1173", "0", {"T1 < T2 !!", "Delta T must be positive !!", "Delta T =0 !"}, "", "0"},
      // A step beyond the range becomes the whole range; the other checks
      // still see the step as typed.
      {1, "1173", "1273", "-200", {"Delta T too high", "Delta T must be positive !!"}, "", "100"},
      {1, "1173", "1273", "10", {}, "", "10"},
      {1, "1173", "12x", "10", {"Wrong Numerical Value"}, "", "10"},
      {0, "x", "", "", {}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t1 + " " + c.t2 + " " + c.dt);
    auto w = Window(c.kind);
    // Emptied first, so that an empty label after the rule shows that a series does not write a
    // transport direction.
    w->controls().Label3.Caption.clear();
    Temperatures(*w, c.t1, c.t2, c.dt);
    w->StringGrid2Exit();
    EXPECT_EQ(ui.messages, c.messages);
    EXPECT_EQ(w->controls().Label3.Caption, c.label3);
    // Apart from a step that is too large, a refused value stays in the cell as the user typed it.
    EXPECT_EQ(w->controls().StringGrid2.cell(2, 1), c.step);
  }
}

TEST_F(InputRulesTest, LeavingTheMeanTemperatureGrid) {
  struct Case {
    // First and last mean temperature, step width and Delta T, in the order of the columns.
    std::vector<std::string> cells;
    std::vector<std::string> messages;
    std::string label4;
  };
  // The sign of Delta T alone decides the direction: -100 is endothermic, 100 exothermic. Each bad
  // cell gives its own message: in the third case -5 and the two zeros fail while 1273 is
  // accepted, which makes three. After a bad cell the label is not touched.
  const Case cases[] = {
      {{"1073", "1273", "20", "-100"}, {}, "Endothermic Transport"},
      {{"1073", "1273", "20", "100"}, {}, "Exothermic Transport"},
      {{"-5", "1273", "0", "0"}, {"Wrong Numerical Value", "Wrong Numerical Value", "Wrong Numerical Value"}, "before"},
      {{"1073", "x", "20", "-100"}, {"Wrong Numerical Value"}, "before"},
  };
  for (const auto& c : cases) {
    auto w = Window(2);
    w->setCheckBox(Box::MeanTemperature, true);
    w->controls().Label4.Caption = "before";
    // A value other than 0, so that the reset is visible. It happens for bad input as well.
    w->controls().ProgressBar1.Position = 3;
    // Switching the option on may already have reported something; only the messages of leaving
    // the grid count here.
    ui.messages.clear();
    for (int col = 0; col < 4; ++col) w->controls().StringGrid3.setCell(col, 1, c.cells[static_cast<std::size_t>(col)]);
    w->StringGrid3Exit();
    EXPECT_EQ(ui.messages, c.messages);
    EXPECT_EQ(w->controls().Label4.Caption, c.label4);
    EXPECT_EQ(w->controls().ProgressBar1.Position, 0);
  }
}

TEST_F(InputRulesTest, MeanTemperatureOption) {
  auto w = Window(2);
  // Two other options are switched on first to show that the mean temperature option takes over
  // from them.
  w->setCheckBox(Box::PartialPressures, true);
  w->setCheckBox(Box::QuantityTransport, true);
  w->setCheckBox(Box::MeanTemperature, true);
  EXPECT_TRUE(w->controls().Sheet3.Visible);
  EXPECT_FALSE(w->controls().Sheet2.Visible);
  EXPECT_EQ(w->controls().PageControl2ActiveSheet, Page::MeanTemperatureRange);
  EXPECT_FALSE(w->controls().CheckBox7.Checked);
  EXPECT_FALSE(w->controls().CheckBox2.Checked);
  // These two boxes are switched on by the option itself, and they go off again with it below.
  EXPECT_TRUE(w->controls().CheckBox4.Checked);
  EXPECT_TRUE(w->controls().CheckBox5.Checked);
  EXPECT_TRUE(w->controls().ProgressBar1.Visible);
  const char* titles[] = {"T(mean)1 / K", "T(mean)2 / K", "Step width / K", " Delta T / K"};
  const char* values[] = {"1073", "1273", "20", "-100"};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(w->controls().StringGrid3.cell(c, 0), titles[c]);
    EXPECT_EQ(w->controls().StringGrid3.cell(c, 1), values[c]);
  }
  EXPECT_EQ(w->controls().Label4.Caption, "Endothermic Transport");
  // The calculation takes the series from this row.
  const CalculationRequest request = w->calculationRequest();
  EXPECT_EQ(request.series, SeriesOption::MeanTemperature);
  EXPECT_EQ(request.meanTemperatures, std::vector<std::string>(std::begin(values), std::end(values)));

  // Switching off must undo both sides: the request no longer asks for a series and the normal
  // temperature page is back.
  w->setCheckBox(Box::MeanTemperature, false);
  EXPECT_EQ(w->calculationRequest().series, SeriesOption::None);
  EXPECT_TRUE(w->controls().Sheet2.Visible);
  EXPECT_FALSE(w->controls().Sheet3.Visible);
  EXPECT_EQ(w->controls().PageControl2ActiveSheet, Page::Temperatures);
  EXPECT_FALSE(w->controls().CheckBox4.Checked);
  EXPECT_FALSE(w->controls().CheckBox5.Checked);
  EXPECT_FALSE(w->controls().ProgressBar1.Visible);
}

TEST_F(InputRulesTest, QuantityOptionInTransport) {
  auto w = Window(2);
  // The step differs from the whole range of -100, so that the test can tell the user's value from
  // the one the option writes.
  Temperatures(*w, "1273", "1173", "-10");
  w->setCheckBox(Box::MeanTemperature, true);
  w->setCheckBox(Box::QuantityTransport, true);
  // The two series options exclude each other; the one chosen last wins.
  EXPECT_FALSE(w->controls().CheckBox6.Checked);
  EXPECT_TRUE(w->controls().Sheet4.Visible);
  EXPECT_EQ(w->controls().PageControl2ActiveSheet, Page::QuantityRange);
  EXPECT_TRUE(w->controls().CheckBox4.Checked && w->controls().CheckBox5.Checked);
  EXPECT_EQ(w->controls().Label6.Caption, "T(Source) = 1273 K");
  EXPECT_EQ(w->controls().Label7.Caption, "T(Sink) = 1173 K");
  // The option replaces the step by the full difference, T2 - T1 = 1173 - 1273 = -100.
  EXPECT_EQ(w->controls().StringGrid2.cell(2, 1), "-100");
  EXPECT_EQ(w->controls().Label8.Caption, "dT = -100 K");
  // The elements and gas species of the data file, each once.
  EXPECT_EQ(w->controls().ComboBox3.Items, (std::vector<std::string>{"Cu", "O", "Cl", "Cl2", "CuCl", "Cu3Cl3", "O2"}));
  EXPECT_EQ(w->controls().ComboBox3.ItemIndex, 0);

  // Editing the temperatures updates the page.
  Temperatures(*w, "1253", "1173", "-10");
  // The helper has just written -10 into the step cell again. The rule computes 1173 - 1253 = -80
  // from the new temperatures.
  w->StringGrid2EditingDone();
  EXPECT_EQ(w->controls().Label8.Caption, "dT = -80 K");

  w->setCheckBox(Box::QuantityTransport, false);
  EXPECT_FALSE(w->controls().Sheet4.Visible);
  EXPECT_FALSE(w->controls().CheckBox4.Checked || w->controls().CheckBox5.Checked);
  // The step the user had before the option is back for normal runs.
  EXPECT_EQ(w->controls().StringGrid2.cell(2, 1), "-10");
  // A second round shows that the computed -80 is not kept as the user's own step: switching off
  // still brings back -10.
  w->setCheckBox(Box::QuantityTransport, true);
  EXPECT_EQ(w->controls().StringGrid2.cell(2, 1), "-80");
  w->setCheckBox(Box::QuantityTransport, false);
  EXPECT_EQ(w->controls().StringGrid2.cell(2, 1), "-10");
}

TEST_F(InputRulesTest, QuantityOptionAtOneTemperature) {
  auto w = Window(0);
  Temperatures(*w, "1173");
  w->setCheckBox(Box::QuantityOneTemperature, true);
  EXPECT_TRUE(w->controls().Sheet4.Visible);
  // At one temperature the option uses another pair of boxes than in transport, and the pair used
  // there stays off.
  EXPECT_TRUE(w->controls().CheckBox2.Checked && w->controls().CheckBox3.Checked);
  EXPECT_FALSE(w->controls().CheckBox4.Checked || w->controls().CheckBox5.Checked);
  EXPECT_TRUE(w->controls().ProgressBar2.Visible);
  EXPECT_EQ(w->controls().Label6.Caption, "T = 1173 K");
  // There is no sink at one temperature, so the second label stays empty.
  EXPECT_EQ(w->controls().Label7.Caption, "");
  // The same seven components as in transport, since they come from the same data file.
  EXPECT_EQ(w->controls().ComboBox3.Items.size(), 7u);
  w->setCheckBox(Box::QuantityOneTemperature, false);
  EXPECT_FALSE(w->controls().CheckBox2.Checked || w->controls().CheckBox3.Checked);
  EXPECT_FALSE(w->controls().Sheet4.Visible);
}

TEST_F(InputRulesTest, ComponentListNeedsTheDataFile) {
  auto w = Window(2);
  // The component list is read from the path shown in this label, so changing the caption is
  // enough to point it at a missing file.
  w->controls().Label1.Caption = (data / "gone.dat").string();
  w->setCheckBox(Box::QuantityTransport, true);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Data File not found\n" + (data / "gone.dat").string()});
  // The option does not fall back to other components when the file cannot be found.
  EXPECT_TRUE(w->controls().ComboBox3.Items.empty());
}

}  // namespace
}  // namespace pelkaro::test
