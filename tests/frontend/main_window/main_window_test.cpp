// Start-up, close, the calculation kind and constant rules, the option rules
// and the key filters of the main window.
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/job/settings_file.hpp"
#include "tests/support/window_fixture.hpp"

#include <gtest/gtest.h>

#include <array>

namespace pelkaro::test {
namespace {

using MainWindowTest = WindowFixture;

// Takes the column count from the grid itself, so comparing the result with a literal list checks
// the number of columns as well as their texts.
std::vector<std::string> Row(const StringGrid& g, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < g.colCount(); ++c) cells.push_back(g.cell(c, row));
  return cells;
}

// Calls FormCreate and FormShow by hand, because part of the screen is checked between the two:
// the element grid, the labels and the empty graph are ready after FormCreate, while the
// temperature grid is read only after FormShow.
TEST_F(MainWindowTest, FirstStartWithoutConfiguration) {
  MainWindow w(ui, Env());
  w.FormCreate();
  EXPECT_EQ(w.state().Job, JobSettings{});
  EXPECT_EQ(w.CalcKind(), CalculationKind::TemperatureSeries);
  EXPECT_EQ(w.controls().RadioGroup1.Items[calculationKindNumber(w.CalcKind())], "One room, Temperature series");
  EXPECT_EQ(w.ConstantKind(), 1);
  EXPECT_EQ(w.controls().LabeledEdit2.Text, "0.02");
  EXPECT_EQ(w.controls().LabeledEdit1.Text, "");
  // One heading row and twelve element rows. The check has to stop the test on failure, since the
  // loop below reads rows 1 to 12.
  ASSERT_EQ(w.controls().StringGrid1.rowCount(), 13);
  EXPECT_EQ(Row(w.controls().StringGrid1, 0),
            (std::vector<std::string>{" ", "Elements", "n / mmol", "n / mol", "m / mg"}));
  for (int i = 1; i <= 12; ++i) {
    // The texts are compared with their padding, so a changed column width or number format in the
    // grid fails here even if the values are the same.
    EXPECT_EQ(Row(w.controls().StringGrid1, i),
              (std::vector<std::string>{std::to_string(i), "     NN", "0.0", " 0.0000E+000", "    0.000000"}));
  }
  EXPECT_EQ(w.controls().Label1.Caption, "");
  EXPECT_EQ(w.controls().Label2.Caption, "no jobfile");
  EXPECT_EQ(w.state().JobFileName, "no jobfile");
  EXPECT_TRUE(ui.messages.empty());
  // The empty graph area: filled, then the square frame in black.
  const auto& ops = w.controls().Image1.ops();
  // One fill and four lines. A different count ends the test here, because the checks below index
  // ops[0] to ops[4].
  ASSERT_EQ(ops.size(), 5u);
  EXPECT_EQ(ops[0].kind, DrawOp::Kind::FillRect);
  EXPECT_EQ(std::vector<int>({ops[0].x1, ops[0].y1, ops[0].x2, ops[0].y2}), std::vector<int>({0, 0, 536, 440}));
  // Each edge starts where the one before it ended, from (5,5) over (435,5), (435,435) and (5,435)
  // back to (5,5). The comparison includes the direction, so drawing the same square the other way
  // round would fail.
  const int frame[][4] = {{5, 5, 435, 5}, {435, 5, 435, 435}, {435, 435, 5, 435}, {5, 435, 5, 5}};
  // The edges sit one place further on in the list, because ops[0] is the background fill.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ops[i + 1].kind, DrawOp::Kind::Line);
    EXPECT_EQ(std::vector<int>({ops[i + 1].x1, ops[i + 1].y1, ops[i + 1].x2, ops[i + 1].y2}),
              std::vector<int>(std::begin(frame[i]), std::end(frame[i])));
    EXPECT_EQ(ops[i + 1].colour, kBlack);
  }
  // Temperature series: no series page, no transport geometry.
  EXPECT_FALSE(w.controls().Sheet1.Visible);
  EXPECT_FALSE(w.controls().Sheet5.Visible);
  EXPECT_TRUE(w.controls().Sheet2.Visible);
  EXPECT_FALSE(w.controls().ProgressBar1.Visible);
  EXPECT_EQ(w.controls().ComboBox2.text(), "E-6");

  // From here on the temperature grid is filled: the defaults 1173, 1273 and 10 belong to the
  // temperature series selected at the start.
  w.FormShow();
  EXPECT_EQ(Row(w.controls().StringGrid2, 0),
            (std::vector<std::string>{"     T1 / K", "     T2 / K", "    Delta T / K"}));
  EXPECT_EQ(Row(w.controls().StringGrid2, 1), (std::vector<std::string>{"1173", "1273", "10"}));
  // One temperature takes T1 alone.
  w.selectRadioGroup1(CalculationKind::OneTemperature);
  // The grid loses its second and third columns instead of showing them empty, and T1 keeps its
  // value.
  EXPECT_EQ(Row(w.controls().StringGrid2, 0), (std::vector<std::string>{"     T1 / K"}));
  EXPECT_EQ(Row(w.controls().StringGrid2, 1), (std::vector<std::string>{"1173"}));
}

// A job on the screen: every field of JobSettings set through the controls.
struct ScreenJob {
  // Both are radio button indices. The kind is 0 for one temperature, 1 for a temperature series
  // and 2 for transport; the constant is 0 for pressure and 1 for volume.
  int kind, constant;
  // Texts as typed into the fields. The value goes to the pressure or the volume field depending
  // on the constant; t2 and dt stay empty where the case does not supply them.
  std::string value, t1, t2, dt;
};

// Makes the two selections before it writes any text, because a selection rewrites the fields:
// choosing a constant puts its default into the matching edit, and choosing transport replaces the
// second and third temperature. In the other order the values of the job would be lost.
void PutOnScreen(MainWindow& w, const ScreenJob& j) {
  w.selectRadioGroup1(j.kind);
  w.selectRadioGroup2(j.constant);
  (j.constant == 0 ? w.controls().LabeledEdit1 : w.controls().LabeledEdit2).Text = j.value;
  w.controls().StringGrid2.setCell(0, 1, j.t1);
  // At one temperature the grid has a single column, so there are no cells for T2 and the step to
  // write to.
  if (j.kind != 0) {
    w.controls().StringGrid2.setCell(1, 1, j.t2);
    w.controls().StringGrid2.setCell(2, 1, j.dt);
  }
}

// Closes one window and opens a second one on the same working directory, so whatever the second
// shows has passed through the saved configuration. Every job gets a directory of its own, which
// keeps the configuration of one case from reaching the next.
TEST_F(MainWindowTest, CloseAndRestartRestoreEveryField) {
  const ScreenJob jobs[] = {
      {2, 1, "0.05", "1273", "1173", "-20"},  // transport keeps its temperatures
      {2, 0, "2.5", "1000", "1100", "25"},    // exothermic transport at constant pressure
      {0, 0, "1.5", "900", "", ""},
      {1, 1, "0.02", "1173", "", ""},  // series: after the show T2 = T1 + 100 and step 10
  };
  for (const auto& j : jobs) {
    TempDir dir;
    Environment env = Env();
    env.WorkDir = dir.path();
    {
      // The first window and its user interface end with this block, before the second window
      // starts. The separate interface objects also mean that second.messages holds nothing from
      // the first session.
      ScriptedUi first;
      MainWindow w(first, env);
      w.FormCreate();
      w.FormShow();
      // A job of two elements whose data file is elsewhere.
      JobSettings job;
      job.DataFilePath = "/data/cu-o-cl.dat";
      job.ElementCount = 2;
      job.ElementSymbols[0] = "Cu";
      job.ElementSymbols[1] = "O";
      WriteSettings(dir / "cu-o-cl.jjb", job);
      // The answer has to be queued before the click, as the click opens the file dialog that
      // consumes it.
      first.openAnswers.push_back(dir / "cu-o-cl.jjb");
      w.Button4Click();
      // If the job was not loaded there are no two elements to fill in, so the case stops here.
      ASSERT_EQ(w.controls().Label1.Caption, "/data/cu-o-cl.dat");
      // Comes after the job is loaded, so that the values on the screen at closing time are those
      // of the case and not those of the job file.
      PutOnScreen(w, j);
      // The column is given first, then the row: column 2 is the amount in mmol, row 1 is Cu and
      // row 2 is O.
      w.controls().StringGrid1.setCell(2, 1, "2.5");
      w.controls().StringGrid1.setCell(2, 2, "0.001");
      w.FormClose();
    }
    ScriptedUi second;
    MainWindow w(second, env);
    w.FormCreate();
    w.FormShow();
    EXPECT_TRUE(second.messages.empty());
    EXPECT_EQ(calculationKindNumber(w.CalcKind()), j.kind);
    EXPECT_EQ(w.ConstantKind(), j.constant);
    EXPECT_EQ((j.constant == 0 ? w.controls().LabeledEdit1 : w.controls().LabeledEdit2).Text, j.value);
    // The field of the constant that is not selected must come back empty, not with its default.
    EXPECT_EQ((j.constant == 0 ? w.controls().LabeledEdit2 : w.controls().LabeledEdit1).Text, "");
    EXPECT_EQ(w.controls().Label1.Caption, "/data/cu-o-cl.dat");
    // The data file is remembered over a restart, but the job file opened in the first session is
    // not.
    EXPECT_EQ(w.controls().Label2.Caption, "no jobfile");
    ASSERT_EQ(w.controls().StringGrid1.rowCount(), 3);
    EXPECT_EQ(w.controls().StringGrid1.cell(1, 1), "     Cu");
    // Symbols are padded to two characters, so O is followed by a space.
    EXPECT_EQ(w.controls().StringGrid1.cell(1, 2), "     O ");
    EXPECT_EQ(w.controls().StringGrid1.cell(2, 1), "2.5");
    EXPECT_EQ(w.controls().StringGrid1.cell(2, 2), "0.001");
    EXPECT_EQ(w.controls().StringGrid2.cell(0, 1), j.t1);
    if (j.kind == 2) {
      EXPECT_EQ(w.controls().StringGrid2.cell(1, 1), j.t2);
      EXPECT_EQ(w.controls().StringGrid2.cell(2, 1), j.dt);
      // The comparison is one of texts, which gives the numeric order here because both
      // temperatures have four digits. The case 1273 to 1173 has the hotter source and is
      // endothermic; 1000 to 1100 is exothermic.
      EXPECT_EQ(w.controls().Label3.Caption, j.t1 > j.t2 ? "Endothermic Transport" : "Exothermic Transport");
      EXPECT_EQ(w.controls().LabeledEdit3.Text, "12.0");
      EXPECT_EQ(w.controls().LabeledEdit4.Text, "1.2");
      EXPECT_TRUE(w.controls().Sheet1.Visible);
      EXPECT_TRUE(w.controls().CheckBox6.Visible);
    }
    if (j.kind == 1) {
      // The case wrote empty texts into both cells before closing, so these values can only have
      // been set at the restart: 1173 + 100 = 1273, with step 10.
      EXPECT_EQ(w.controls().StringGrid2.cell(1, 1), std::to_string(std::stoi(j.t1) + 100));
      EXPECT_EQ(w.controls().StringGrid2.cell(2, 1), "10");
    }
    if (j.kind == 0) {
      EXPECT_EQ(w.controls().StringGrid2.colCount(), 1);
      EXPECT_TRUE(w.controls().Sheet5.Visible);
      EXPECT_TRUE(w.controls().CheckBox9.Visible);
    }
  }
}

// Fixes the exact bytes of the configuration, then restarts from it. The layout is one value per
// line with CR LF: data file, kind, constant, its value, three temperatures, number of elements,
// then a line of symbol and amount for each element.
TEST_F(MainWindowTest, CloseBeforeAnyDataFileKeepsTheDefaultElements) {
  Start()->FormClose();
  // The first line is empty because no data file has been chosen; it still has to be written, as
  // the later lines are found by their position.
  EXPECT_EQ(
      ReadAll(work / "pelkaro.cfg"), "\r\n1\r\n1\r\n0.02\r\n1173\r\n1273\r\n10\r\n12\r\n" + [] {
        std::string lines;
        for (int i = 0; i < 12; ++i) lines += "NN 0.0\r\n";
        return lines;
      }());
  // Drops what the first session reported, so the next check concerns the restart alone.
  ui.messages.clear();
  auto w = Start();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(w->state().Job.ElementSymbols, JobSettings{}.ElementSymbols);
  EXPECT_EQ(w->controls().StringGrid1.cell(1, 12), "     NN");
}

// A job at one temperature has no T2 and no step, but their two lines are still written, with a
// marker in place of a number, so that the lines after them keep their positions.
TEST_F(MainWindowTest, OneTemperatureJobSavesNichtBelegt) {
  auto w = Start();
  w->selectRadioGroup1(0);
  w->controls().StringGrid2.setCell(0, 1, "1200");
  w->FormClose();
  const auto lines = readTextLines(work / "pelkaro.cfg");
  ASSERT_TRUE(lines.has_value());
  // Guards the indices up to 6 used below.
  ASSERT_GE(lines->size(), 8u);
  EXPECT_EQ((*lines)[1], "0");
  EXPECT_EQ((*lines)[4], "1200");
  EXPECT_EQ((*lines)[5], "nicht belegt");
  EXPECT_EQ((*lines)[6], "nicht belegt");
  // Reads the raw text as well, since the line endings are no longer visible in the split lines
  // above.
  EXPECT_NE(ReadAll(work / "pelkaro.cfg").find("nicht belegt\r\nnicht belegt\r\n"), std::string::npos);
}

TEST_F(MainWindowTest, SwitchingToTransport) {
  auto w = Start();
  w->controls().StringGrid2.setCell(0, 1, "1173");
  // Ticked before the switch, to show that going to transport leaves the choice alone, whereas
  // going on to one temperature takes it away.
  w->setCheckBox(Box::PartialPressures, true);
  w->selectRadioGroup1(2);
  EXPECT_EQ(Row(w->controls().StringGrid2, 0),
            (std::vector<std::string>{"   T (Source) / K", "    T (Sink) / K", "    Delta T / K"}));
  // The source keeps T1, the sink is set 100 K below it and the step turns negative: 1173, 1073,
  // -10.
  EXPECT_EQ(Row(w->controls().StringGrid2, 1), (std::vector<std::string>{"1173", "1073", "-10"}));
  EXPECT_EQ(w->controls().Label3.Caption, "Endothermic Transport");
  EXPECT_EQ(w->controls().LabeledEdit3.Text, "12.0");
  EXPECT_EQ(w->controls().LabeledEdit4.Text, "1.2");
  EXPECT_TRUE(w->controls().Sheet1.Visible);
  EXPECT_FALSE(w->controls().Sheet5.Visible);
  EXPECT_TRUE(w->controls().CheckBox6.Visible && w->controls().CheckBox7.Visible && w->controls().Label5.Visible);
  EXPECT_FALSE(w->controls().CheckBox9.Visible);
  EXPECT_TRUE(w->controls().CheckBox2.Checked);  // partial pressures may be written in transport

  // Back to one temperature: one column, no transport geometry, no tables.
  w->selectRadioGroup1(0);
  EXPECT_EQ(w->controls().StringGrid2.colCount(), 1);
  EXPECT_EQ(w->controls().StringGrid2.cell(0, 1), "1173");
  EXPECT_EQ(w->controls().LabeledEdit3.Text, "");
  EXPECT_EQ(w->controls().Label3.Caption, "");
  EXPECT_FALSE(w->controls().CheckBox2.Checked);
  EXPECT_TRUE(w->controls().Sheet5.Visible);
  EXPECT_TRUE(w->controls().CheckBox9.Visible);
  EXPECT_FALSE(w->controls().CheckBox6.Visible);

  // A series from a text that is not a number starts at 0.
  w->controls().StringGrid2.setCell(0, 1, "abc");
  w->selectRadioGroup1(1);
  // The unreadable text is left in its cell and counts as 0, so T2 becomes 0 + 100 = 100.
  EXPECT_EQ(Row(w->controls().StringGrid2, 1), (std::vector<std::string>{"abc", "100", "10"}));
}

// The warning depends on the first number of the file Variationen: 1 warns, whether spaces or line
// breaks follow, and 0 does not. Text that is not a number, or no file, gives no warning either.
TEST_F(MainWindowTest, SelectingPressureWarnsAboutTheInertGasVariation) {
  struct Case {
    std::optional<std::string> variationen;
    bool warned;
  } cases[] = {
      {"1 0 0\n", true}, {"1\n0\n0\n", true}, {"0 1 1\n", false}, {"x y z\n", false}, {std::nullopt, false},
  };
  for (const auto& c : cases) {
    ui.messages.clear();
    // Removes the file of the case before; without this the last case, which writes none, would
    // still find one.
    fs::remove(work / "Variationen");
    if (c.variationen) WriteAll(work / "Variationen", *c.variationen);
    auto w = Start();
    // Only messages caused by the selection itself are to be compared.
    ui.messages.clear();
    w->selectRadioGroup2(0);
    EXPECT_EQ(w->controls().LabeledEdit1.Text, "1.0");
    EXPECT_EQ(w->controls().LabeledEdit2.Text, "");
    EXPECT_EQ(w->ConstantKind(), 0);  // the selection stays
    const std::vector<std::string> expected =
        c.warned ? std::vector<std::string>{"Variation inert gas in mode pressure=constant not possible. Please set "
                                            "the switch Inertgas = 0 in the file Variationen"}
                 : std::vector<std::string>{};
    EXPECT_EQ(ui.messages, expected) << c.variationen.value_or("(no file)");
    // Going back to constant volume empties the pressure field and puts the default 0.02 into the
    // other one.
    w->selectRadioGroup2(1);
    EXPECT_EQ(w->controls().LabeledEdit1.Text, "");
    EXPECT_EQ(w->controls().LabeledEdit2.Text, "0.02");
  }
}

// Sends texts through the filters key by key and compares what comes back. Return is dropped
// everywhere, while backspace passes even in a field that takes no digits at the moment.
TEST_F(MainWindowTest, KeyFilters) {
  auto w = Start();
  using Filter = char (MainWindow::*)(char);
  struct Case {
    const char* what;
    int kind, constant;
    Filter filter;
    std::string typed;
    const char* passed;  // '\0' marks a dropped key
  } cases[] = {
      // A decimal comma becomes a point: "0,05" must not turn into "005".
      {"pressure field, pressure constant", 1, 0, &MainWindow::LabeledEdit1KeyPress, "1,5a-\r\b", "1.5\0\0\0\b"},
      {"pressure field, volume constant", 1, 1, &MainWindow::LabeledEdit1KeyPress, "1.\b", "\0\0\b"},
      {"volume field, volume constant", 1, 1, &MainWindow::LabeledEdit2KeyPress, "0,05a\r\b", "0.05\0\0\b"},
      {"volume field, pressure constant", 1, 0, &MainWindow::LabeledEdit2KeyPress, "2\b", "\0\b"},
      {"distance field in transport", 2, 1, &MainWindow::LabeledEdit3KeyPress, "12,5x\r\b", "12.5\0\0\b"},
      {"distance field outside transport", 1, 1, &MainWindow::LabeledEdit3KeyPress, "1,\b", "\0\0\b"},
      {"series value fields", 1, 1, &MainWindow::Edit1KeyPress, "0,5-e\r\b", "0.5\0\0\0\b"},
      {"temperature grid", 1, 1, &MainWindow::StringGrid2KeyPress, "-20.a\r\b", "-20\0\0\0\b"},
  };
  for (const auto& c : cases) {
    w->selectRadioGroup1(c.kind);
    w->selectRadioGroup2(c.constant);
    // The filters pass or drop keys; the cells they are typed into change
    // only with what the view then inserts.
    const auto temperatures = w->controls().StringGrid2.row(1);
    std::string passed;
    for (char key : c.typed) passed += ((*w).*(c.filter))(key);
    // The length is passed explicitly because the expected text contains zero characters, at which
    // a plain conversion would stop. One result comes back for each key, so the length of the
    // typed text fits: "1,5a-", return and backspace are 7 keys and give 7 results.
    EXPECT_EQ(passed, std::string(c.passed, c.typed.size())) << c.what;
    EXPECT_EQ(w->controls().StringGrid2.row(1), temperatures) << c.what;
  }
}

// Controls that do not apply are disabled instead of swallowing keys or
// snapping back.
TEST_F(MainWindowTest, ControlsThatDoNotApplyAreDisabled) {
  // One window serves all the cases, so each is reached by switching from the one before and
  // nothing may be left over from it.
  auto w = Start();
  // The graphs after a series are checked with the series (series_test.cpp).
  struct Case {
    int kind, constant;
    // Pressure and volume exclude each other and follow the constant alone; the geometry fields
    // follow the kind and are open in transport only.
    bool pressure, volume, geometry;
    // The four entries of RadioGroup3 in order; the last two need a transport calculation.
    std::array<bool, 4> graphs;
  } cases[] = {
      {0, 1, false, true, false, {true, true, false, false}}, {1, 0, true, false, false, {true, true, false, false}},
      {1, 1, false, true, false, {true, true, false, false}}, {2, 1, false, true, true, {true, true, true, true}},
      {2, 0, true, false, true, {true, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.constant));
    w->selectRadioGroup1(c.kind);
    w->selectRadioGroup2(c.constant);
    const auto e = w->enabledControls();
    EXPECT_EQ(e.LabeledEdit1, c.pressure);
    EXPECT_EQ(e.LabeledEdit2, c.volume);
    EXPECT_EQ(e.LabeledEdit3, c.geometry);
    EXPECT_EQ(e.LabeledEdit4, c.geometry);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e.RadioGroup3Items[i], c.graphs[static_cast<std::size_t>(i)]) << i;
    // A disabled field is one whose key filter takes nothing.
    EXPECT_EQ(w->LabeledEdit1KeyPress('1') != kKeyDropped, c.pressure);
    EXPECT_EQ(w->LabeledEdit2KeyPress('1') != kKeyDropped, c.volume);
    EXPECT_EQ(w->LabeledEdit3KeyPress('1') != kKeyDropped, c.geometry);
  }
}

// Ticking a box is a request: one that does not apply to the current kind stays unticked, without
// an error. The steps build on each other, since every switch of the kind starts from the boxes
// left by the step before.
TEST_F(MainWindowTest, ResultTableOptionsFollowTheCalculationKind) {
  auto w = Start();
  // Temperature series: partial pressures and solubilities, no transport tables.
  w->setCheckBox(Box::PartialPressures, true);
  w->setCheckBox(Box::Solubilities, true);
  w->setCheckBox(Box::Efficiencies, true);
  w->setCheckBox(Box::MigrationRates, true);
  EXPECT_TRUE(w->controls().CheckBox2.Checked && w->controls().CheckBox3.Checked);
  EXPECT_FALSE(w->controls().CheckBox4.Checked || w->controls().CheckBox5.Checked);
  // Transport: all four, until a mean-temperature series is chosen.
  w->selectRadioGroup1(2);
  w->setCheckBox(Box::Efficiencies, true);
  w->setCheckBox(Box::MigrationRates, true);
  EXPECT_TRUE(w->controls().CheckBox4.Checked && w->controls().CheckBox5.Checked);
  // Choosing the mean-temperature series unticks partial pressures and solubilities, and the next
  // lines show that partial pressures cannot be ticked again while it is on.
  w->setCheckBox(Box::MeanTemperature, true);
  EXPECT_FALSE(w->controls().CheckBox2.Checked || w->controls().CheckBox3.Checked);
  w->setCheckBox(Box::PartialPressures, true);
  EXPECT_FALSE(w->controls().CheckBox2.Checked);
  // One temperature: only with the quantity series.
  w->selectRadioGroup1(0);
  w->setCheckBox(Box::PartialPressures, true);
  EXPECT_FALSE(w->controls().CheckBox2.Checked);
  // Set directly on the control, not through setCheckBox, so that just the rule for the partial
  // pressures is tried here.
  w->controls().CheckBox9.Checked = true;
  w->setCheckBox(Box::PartialPressures, true);
  EXPECT_TRUE(w->controls().CheckBox2.Checked);
  w->setCheckBox(Box::Efficiencies, true);
  EXPECT_FALSE(w->controls().CheckBox4.Checked);
}

// With results, ticking "Show calculation output" shows the listing
// (calculation_test.cpp); without, it shows nothing.
TEST_F(MainWindowTest, OutputWindowNotShownWithoutResults) {
  auto w = Start();
  // Unticked first, so that the second call is a real change whatever the box showed at the start.
  w->setCheckBox(Box::ShowListing, false);
  w->setCheckBox(Box::ShowListing, true);
  EXPECT_TRUE(ui.windows.empty());
}

// While VizIdevo is open, the quit button only gives a message. After FormClose the same button
// hides the main window.
TEST_F(MainWindowTest, QuitWaitsForVizIdevo) {
  auto w = Start();
  w->Button8Click();
  w->Button2Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Please Close VizIdevo"});
  w->FormClose();  // frees VizIdevo
  // Forgets the window calls made so far, so that the final check sees only those of the second
  // quit.
  ui.windows.clear();
  w->Button2Click();
  EXPECT_EQ(ui.windows, (std::vector<std::pair<std::string, WindowId>>{{"hide", WindowId::Main}}));
}

TEST_F(MainWindowTest, ViewFileCopiesIntoOfTmp) {
  auto w = Start();
  TempDir elsewhere;
  WriteAll(elsewhere / "result.res", "listing\r\n");
  // One answer for each of the three clicks, taken in this order: a file, a cancelled dialog and a
  // file that does not exist.
  ui.openAnswers = {elsewhere / "result.res", std::nullopt, elsewhere / "gone.txt"};
  w->Button10Click();
  EXPECT_EQ(ReadAll(work / "of.tmp"), "listing\r\n");
  EXPECT_EQ(ui.dialogs.back().Title, "Open asci file");
  EXPECT_EQ(ui.dialogs.back().Filter,
            "Text *.txt|*.txt|Data *.dat|*.dat|Results *.res|*.res|Series results *.ser|*.ser");
  // The viewer is hidden before it is shown, and the order is part of the check.
  EXPECT_EQ(ui.windows, (std::vector<std::pair<std::string, WindowId>>{{"hide", WindowId::FileViewer},
                                                                       {"show", WindowId::FileViewer}}));
  ui.windows.clear();
  w->Button10Click();  // cancelled
  w->Button10Click();  // a file that cannot be read: a message, no viewer
  EXPECT_TRUE(ui.windows.empty());
  // The list must not be empty before back() is called on it.
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().find("gone.txt"), std::string::npos);
}

TEST_F(MainWindowTest, UnusableConfigurationStartsWithDefaultsAndSaysWhy) {
  struct Case {
    std::string cfg;
    const char* reason;
  } cases[] = {
      {"d.dat\r\n2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n13\r\n", "13 elements"},
      {"d.dat\r\n2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n3\r\nCu 1\r\n", "line 10"},
      {"d.dat\r\nzwei\r\n", "line 2"},
  };
  for (const auto& c : cases) {
    WriteAll(work / "pelkaro.cfg", c.cfg);
    ui.messages.clear();
    MainWindow w(ui, Env());
    w.FormCreate();
    EXPECT_EQ(w.state().Job, JobSettings{});
    EXPECT_EQ(w.controls().StringGrid1.rowCount(), 13);
    // Exactly one message, which must name both the file and the reason.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("pelkaro.cfg"), std::string::npos) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find(c.reason), std::string::npos) << ui.messages[0];
  }
}

TEST_F(MainWindowTest, AboutWindow) {
  auto w = Start();
  // The menu item leads to a single window call, with no hide before it as the file viewer has.
  w->MenuItem8Click();
  EXPECT_EQ(ui.windows, (std::vector<std::pair<std::string, WindowId>>{{"show", WindowId::About}}));
}

}  // namespace
}  // namespace pelkaro::test
