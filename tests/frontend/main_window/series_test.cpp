// The series calculations with a stand-in engine: their checks, the job of
// every step, the series files, the ".ser" copies, the listing collection
// and a step that fails.
#include "calculation_support.hpp"
#include "frontend/core/calculation/series_files.hpp"
#include "tests/support/csv_check.hpp"

namespace pelkaro::test {
namespace {

using SeriesTest = CalculationFixture;

// The result has one number for each element, in the order of the element list. A symbol without a
// number counts as 1, a symbol that occurs twice is added up (OClO gives O 2), an element outside
// the list is ignored, and a fractional number makes the whole formula unusable.
TEST(SeriesFormulaTest, StoichiometricNumbers) {
  const std::vector<std::string> elements = {"Cu", "O", "Cl"};
  struct Case {
    std::string formula;
    std::optional<std::vector<int>> nu;
  };
  const Case cases[] = {
      {"Cl2", std::vector<int>{0, 0, 2}},
      {"Cu3Cl3", std::vector<int>{3, 0, 3}},
      {"CuOCl", std::vector<int>{1, 1, 1}},
      {"OClO", std::vector<int>{0, 2, 1}},
      {"Cu", std::vector<int>{1, 0, 0}},
      {"Cla2", std::vector<int>{0, 0, 2}},  // symbols hold two characters: "a" is dropped
      {"Zn2", std::vector<int>{0, 0, 0}},
      {"Cu0.5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(stoichiometricNumbers(c.formula, elements), c.nu) << c.formula;
}

// Compares headers and rows character by character. A header is three lines in all of these
// layouts, blank ones included, so the first row of a series file is its fourth line.
TEST(SeriesFormulaTest, SeriesFileLayouts) {
  EXPECT_EQ(seriesHeader(SeriesFile::Pressures, false, {"Cl2", "CuCl"}),
            "      n            Cl2        CuCl\r\n     mmol     lg[p(i)]    lg[p(i)]\r\n\r\n");
  EXPECT_EQ(seriesHeader(SeriesFile::Solubilities, false, {"Cu"}),
            "      n             Cu\r\n     mmol    lambda[i]\r\n\r\n");
  EXPECT_EQ(seriesHeader(SeriesFile::MigrationRates, false, {"CuO"}),
            "   n (mmol)       T2        T1         CuO\r\n" + std::string(31, ' ') + "        mg/h\r\n\r\n");
  // This header and the next differ only in their first column, which the flag switches from the
  // amount to the mean temperature.
  EXPECT_EQ(seriesHeader(SeriesFile::Efficiencies, false, {"Cl2"}),
            "   n(mmol)         T2        T1         Cl2\r\n\r\n\r\n");
  EXPECT_EQ(seriesHeader(SeriesFile::Efficiencies, true, {"Cl2"}),
            "   T(mean)        T2        T1         Cl2\r\n\r\n\r\n");
  // Fields of 12 characters each, the amount with six decimals and the values with five.
  EXPECT_EQ(quantityRow(0.02, {-3.5, 0}), "    0.020000    -3.50000     0.00000\r\n");
  // Three fields of 10 characters, then the values in 13. The last argument is the number of
  // decimals of the values: 0.0153 with 3 gives 0.015.
  EXPECT_EQ(transportSeriesRow(false, 0.01, 1273, 1173, {0.0153}, 3),
            "  0.010000      1273      1173        0.015\r\n");
  // With the flag set, the first field is a temperature without decimals, and the half is rounded
  // up: 1072.5 becomes 1073.
  EXPECT_EQ(transportSeriesRow(true, 1072.5, 1123, 1022, {0.5}, 5), "      1073      1123      1022      0.50000\r\n");
}

// Each case breaks one rule and must end with exactly its own message before the engine is
// started. The step checks work on the range: 0.01 to 0.1 is 0.09 mmol, so a width of 0.5 leaves
// no step, while 0.001 would need 90.
TEST_F(SeriesTest, QuantityChecks) {
  struct Case {
    std::string lower, upper, width, component, amountOfO;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"0.1", "0.1", "0.01", "Cl2", "10.0", {"Revise upper/lower value !"}},
      {"0.01", "0.1", "0.5", "Cl2", "10.0", {"No calculation step! Please decrease step width!"}},
      {"0.01", "0.1", "0.001", "Cl2", "10.0", {"Too many calculation steps! Please increase step width !"}},
      {"0.01", "0.1", "0", "Cl2", "10.0", {"Step width must be >0!"}},
      // Amounts are counted in 0.000001 mmol: a smaller step is no step.
      {"0.01", "0.0100005", "0.0000001", "Cl2", "10.0",
       {"Step width below 0.000001 mmol: the amounts of a series are counted in steps of 0.000001 mmol. Please "
        "increase step width!"}},
      {"0.01", "", "0.01", "Cl2", "10.0", {"Wrong Numerical Value"}},
      {"0.01", "0.1", "0.01", "", "10.0", {"Calculation failed"}},
      // 10 mmol of Cl minus 2 x 10 mmol of Cl2.
      {"-10", "0.1", "1", "Cl2", "10.0", {"n(Cl) = 0 !"}},
      {"0.01", "0.1", "0.01", "Cl2", "0", {"n(O) = 0 !"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lower + " " + c.upper + " " + c.width + " " + c.component);
    auto w = Window(0);
    Temperatures(*w, "1173");
    w->setCheckBox(Box::QuantityOneTemperature, true);
    // Adds an empty entry so that the case without a component can be selected by the same search
    // as the others.
    w->controls().ComboBox3.Items.push_back("");
    const auto& items = w->controls().ComboBox3.Items;
    // The index is looked up by name, so the cases do not depend on the order of the list.
    w->controls().ComboBox3.ItemIndex =
        static_cast<int>(std::find(items.begin(), items.end(), c.component) - items.begin());
    w->controls().Edit1.Text = c.lower;
    w->controls().Edit2.Text = c.upper;
    w->controls().Edit3.Text = c.width;
    // Row 2 holds O. The series varies the component, but the amounts of the other elements must
    // be usable too.
    w->controls().StringGrid1.setCell(2, 2, c.amountOfO);
    // Clears what the preparation of the window may have reported, as the whole list is compared.
    ui.messages.clear();
    w->Button1Click();
    EXPECT_EQ(ui.messages, c.messages);
    EXPECT_EQ(Runs(), 0);
    // An input that is turned down counts as a failed calculation, although nothing was run.
    EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Failed);
  }
}

TEST_F(SeriesTest, MeanTemperatureChecks) {
  struct Case {
    // The four cells of the grid in order: first and last mean temperature, step width and Delta
    // T.
    std::vector<std::string> cells;
    std::string amountOfO;
    std::string message;
  };
  // From 1073 to 1273 a width of 2 would need 100 steps, and from 1073 to 1083 a width of 20
  // leaves none. In the last two cases half of Delta T goes to either side of the mean: 30 with
  // -100 gives 80 and -20, -40 with 100 gives -90 and 10, and the message names the temperature
  // below zero.
  const Case cases[] = {
      {{"1073", "1273", "x", "-100"}, "10.0", "Wrong Numerical Value"},
      {{"1073", "1273", "20", "-100"},
       "0",
       "Wrong input, check mole amounts\nn(O) = \"0\" mmol: the amount must be a number other than 0."},
      {{"1073", "1273", "2", "-100"}, "10.0", "Too many calculation steps! Please increase step width !"},
      {{"1073", "1273", "20", "0"}, "10.0", "No temperature gradient !"},
      {{"1273", "1073", "20", "-100"}, "10.0", "T(mean)2 must be > T(mean)1 !"},
      {{"1073", "1083", "20", "-100"}, "10.0", "No calculation step! Please decrease step width!"},
      {{"1073", "1273", "0", "-100"}, "10.0", "Step width must be >0!"},
      {{"1073", "1273", "-20", "-100"}, "10.0", "Step width must be >0!"},
      // The sink of the first step 50 K below a mean of 30 K.
      {{"30", "200", "20", "-100"},
       "10.0",
       "Temperatures must be above 0 K: with T(mean)1 = 30 K and Delta T = -100 K the first step reaches -20 K. Give "
       "a higher T(mean)1."},
      {{"-40", "200", "20", "100"},
       "10.0",
       "Temperatures must be above 0 K: with T(mean)1 = -40 K and Delta T = 100 K the first step reaches -90 K. Give "
       "a higher T(mean)1."},
  };
  for (const auto& c : cases) {
    auto w = Window(2);
    // The option comes before the cells, so the values of the case are the last ones written to
    // the grid.
    w->setCheckBox(Box::MeanTemperature, true);
    for (int col = 0; col < 4; ++col) w->controls().StringGrid3.setCell(col, 1, c.cells[static_cast<std::size_t>(col)]);
    w->controls().StringGrid1.setCell(2, 2, c.amountOfO);
    ui.messages.clear();
    w->Button1Click();
    EXPECT_EQ(ui.messages, std::vector<std::string>{c.message}) << c.cells[0] << " " << c.cells[2];
    EXPECT_EQ(Runs(), 0);
  }
}

TEST_F(SeriesTest, QuantityAtOneTemperature) {
  Succeeds("gasph-three-temperatures", "GASPH");
  auto w = Window(0);
  Temperatures(*w, "1173");
  w->setCheckBox(Box::QuantityOneTemperature, true);
  w->controls().ComboBox3.ItemIndex = 3;  // Cl2
  // Makes sure that the index really means Cl2, because the expected amounts below count two Cl
  // for each unit.
  ASSERT_EQ(w->controls().ComboBox3.text(), "Cl2");
  w->controls().Edit1.Text = "0.01";
  w->controls().Edit2.Text = "0.03";
  w->controls().Edit3.Text = "0.01";
  w->controls().StringGrid1.setCell(2, 3, "1.0");
  w->setCheckBox(Box::Csv, true);  // the series files also as CSV
  ui.messages.clear();
  w->Button1Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"});
  ASSERT_EQ(Runs(), 3);
  // Step k: chlorine 1.0 + 2 (0.01 + 0.01 (k - 1)) mmol; a series of two
  // temperatures T, T + 1 K, of which the first is used.
  for (int k = 1; k <= 3; ++k) {
    // In mol: step 1 has 1.0 + 2 x 0.01 = 1.02 mmol, which is 0.00102 mol, and step 3 has 1.0 + 2
    // x 0.03 = 1.06 mmol.
    const std::string cl = k == 1 ? "0.0010200000" : k == 2 ? "0.0010400000" : "0.0010600000";
    // Only the amount of Cl changes between the steps; Cu and O stay at 10 mmol, written as 0.01
    // mol.
    EXPECT_EQ(CommandFile(k), "small.dat\r\n0       2       3\r\nV \r\n  0.0100000000  0.0100000000  " + cl +
                                  "\r\n  0.02000000\r\n1173.       1174.       1.\r\n");
  }
  const auto p = FileLines(work / "pserie.tmp");
  // Three header lines and one row for each of the three steps.
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[0], "      n            Cl2        CuCl      Cu3Cl3          O2");
  EXPECT_EQ(p[1], "     mmol     lg[p(i)]    lg[p(i)]    lg[p(i)]    lg[p(i)]");
  EXPECT_EQ(p[3], "    0.010000    -6.00000    -4.00000    -3.00000   -30.00000");
  EXPECT_EQ(p[5].substr(0, 12), "    0.030000");
  const auto l = FileLines(work / "lserie.tmp");
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], "      n             Cu           O          Cl");
  // The values are taken over from the engine's own table unchanged. Only the leading column is
  // exchanged, 12 characters for the amount here against 10 there.
  EXPECT_EQ(l[3].substr(12), FileLines(work / "l_small.dat")[2].substr(10));
  // Copies next to the data file, the listing of every step.
  EXPECT_EQ(ReadAll(data / "p_small.ser"), ReadAll(work / "pserie.tmp"));
  EXPECT_EQ(ReadAll(data / "l_small.ser"), ReadAll(work / "lserie.tmp"));
  testsupport::expectCsvHoldsTheTable(data / "p_small-series.csv", data / "p_small.ser", 3,
                                      {"n(Cl2) [mmol]", "Cl2 [lg(p/atm)]", "CuCl [lg(p/atm)]",
                                       "Cu3Cl3 [lg(p/atm)]", "O2 [lg(p/atm)]"});
  testsupport::expectCsvHoldsTheTable(data / "l_small-series.csv", data / "l_small.ser", 3,
                                      {"n(Cl2) [mmol]", "Cu [lg(lambda)]", "O [lg(lambda)]", "Cl [lg(lambda)]"});
  const auto listing = FileLines(work / "ausgabe.txt");
  // Five lines for each step: a rule on the first, the title on the second and the listing on the
  // fifth. Step 3 therefore begins at index 10 and has its title at 11.
  ASSERT_EQ(listing.size(), 15u);
  EXPECT_EQ(listing[0], std::string(81, '-'));
  EXPECT_EQ(listing[1], "Calculation Step 1 n(Cl2) =   0.010000 mmol");
  EXPECT_EQ(listing[4], "listing of run 1");
  EXPECT_EQ(listing[11], "Calculation Step 3 n(Cl2) =   0.030000 mmol");
  EXPECT_TRUE(w->state().SeriesMode);
  EXPECT_TRUE(w->state().SeriesResults);
  EXPECT_EQ(w->state().GraphChoice, 0);
  // Its graphs are those of a calculation at one temperature.
  const auto enabled = w->enabledControls();
  // Copied into vectors so that the four flags are compared, and printed on failure, as one value.
  EXPECT_EQ(std::vector<bool>(std::begin(enabled.RadioGroup3Items), std::end(enabled.RadioGroup3Items)),
            (std::vector<bool>{true, true, false, false}));
  // A series over amounts reports on ProgressBar2, one over mean temperatures on ProgressBar1.
  EXPECT_EQ(w->controls().ProgressBar2.Max, 3);
  EXPECT_EQ(w->controls().ProgressBar2.Position, 3);
  EXPECT_TRUE(HasCurves(*w));
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Succeeded);
  // The graph stays selectable: solubilities over the same amounts.
  w->selectRadioGroup3(1);
  EXPECT_EQ(w->state().GraphChoice, 1);
  EXPECT_TRUE(HasCurves(*w));
}

// The series files of an earlier series on another data file (here a
// transport series with a single phase column) stay in the working
// directory; the graph of a new series reads only its own files.
TEST_F(SeriesTest, SeriesFilesOfAnEarlierSeriesOnAnotherDataFileAreNotRead) {
  // Written before the window exists, with one value column, so it does not match the phases of
  // the data file used below. A graph that read this file would not fit the new series.
  WriteAll(work / "trserie.tmp", "   T(mean)        T2        T1        CuCl\r\n" + std::string(31, ' ') +
                                     "        mg/h\r\n\r\n      1073      1123      1022        0.015\r\n");
  WriteAll(work / "wserie.tmp", "   T(mean)        T2        T1         Cl2\r\n\r\n\r\n"
                                "      1073      1123      1022      0.50000\r\n");
  Succeeds("gasph-three-temperatures", "GASPH");
  auto w = Window(0);
  Temperatures(*w, "1173");
  w->setCheckBox(Box::QuantityOneTemperature, true);
  w->controls().ComboBox3.ItemIndex = 3;  // Cl2
  w->controls().Edit1.Text = "0.01";
  w->controls().Edit2.Text = "0.02";
  w->controls().Edit3.Text = "0.01";
  w->controls().StringGrid1.setCell(2, 3, "1.0");
  ui.messages.clear();
  w->Button1Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"});
  EXPECT_TRUE(HasCurves(*w));
  // Choosing another graph makes the window read the series files a second time, when the old ones
  // still lie beside the new ones.
  w->selectRadioGroup3(1);  // solubilities, drawn again from the files
  // The message of the calculation must remain the only one; an additional one would come from the
  // drawing and is printed on failure.
  EXPECT_EQ(ui.messages.size(), 1u) << ui.messages.back();
  EXPECT_TRUE(HasCurves(*w));
}

// Runs the amount series between two fixed temperatures. The transport files keep both
// temperatures in every row, next to the amount.
TEST_F(SeriesTest, QuantityInTransportWritesTheTemperaturesAsRead) {
  Succeeds("transp-two-sinks", "TRANSP");
  auto w = Window(2);
  // The step of -10 typed here does not survive: ticking the option below replaces it by 1173 -
  // 1273 = -100, which is what the command file must show.
  Temperatures(*w, "1273", "1173", "-10");
  w->setCheckBox(Box::QuantityTransport, true);  // sets Delta T to T(Sink) - T(Source)
  w->controls().ComboBox3.ItemIndex = 2;         // Cl
  w->controls().Edit1.Text = "0.5";
  w->controls().Edit2.Text = "1.0";
  w->controls().Edit3.Text = "0.5";
  ui.messages.clear();
  w->Button1Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"});
  // The amounts 0.5 and 1.0 mmol.
  ASSERT_EQ(Runs(), 2);
  // Step 2 adds 1.0 mmol of Cl to the 10 mmol in the element grid, giving 11 mmol or 0.011 mol. Cl
  // counts once, unlike Cl2 in the test above.
  EXPECT_EQ(CommandFile(2),
            "small.dat\r\n0       3       3\r\nV \r\n  0.0100000000  0.0100000000  0.0110000000\r\n"
            "  0.02000000\r\n1273.       1173.       -100.\r\n");
  const auto tr = FileLines(work / "trserie.tmp");
  ASSERT_EQ(tr.size(), 5u);
  EXPECT_EQ(tr[0], "   n (mmol)       T2        T1         CuO       CuCll");
  // The first sink of every step: 1.5 x 98.999 x 1.2 / 12000 mg/h.
  EXPECT_EQ(tr[3], "  0.500000      1273      1173        0.000       0.015");
  const auto ws = FileLines(work / "wserie.tmp");
  ASSERT_EQ(ws.size(), 5u);
  EXPECT_EQ(ws[3].substr(0, 31), "  0.500000      1273      1173 ");
  // The efficiencies are copied from the engine's table as they stand. Here 31 characters with
  // amount and temperatures replace the 10 characters of the leading column there.
  EXPECT_EQ(ws[3].substr(31), FileLines(work / "w_small.dat")[3].substr(10));
  // The copy of the migration rates has a different prefix from its working file, while the
  // efficiencies keep the w.
  EXPECT_EQ(ReadAll(data / "CVT_small.ser"), ReadAll(work / "trserie.tmp"));
  EXPECT_EQ(ReadAll(data / "w_small.ser"), ReadAll(work / "wserie.tmp"));
  EXPECT_EQ(w->state().GraphChoice, 3);
  EXPECT_TRUE(HasCurves(*w));
}

// Uses an odd Delta T, so that halving it leaves a remainder and the rounding becomes visible in
// the command files, the series file and the listing.
TEST_F(SeriesTest, MeanTemperatureSteps) {
  Succeeds("transp-two-sinks", "TRANSP");
  auto w = Window(2);
  w->setCheckBox(Box::MeanTemperature, true);
  const std::string cells[] = {"1073", "1113", "20", "-101"};
  for (int col = 0; col < 4; ++col) w->controls().StringGrid3.setCell(col, 1, cells[col]);
  ui.messages.clear();
  w->Button1Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"});
  // The means are 1073, 1093 and 1113; the upper limit is included.
  ASSERT_EQ(Runs(), 3);
  // T(Source) = T(mean) - trunc(Delta T / 2), T(Sink) = T(Source) + Delta T.
  EXPECT_TRUE(CommandFile(1).ends_with("1123.       1022.       -101.\r\n")) << CommandFile(1);
  // Half of -101 is cut to -50, so step 3 has its source at 1113 + 50 = 1163 and its sink at 1163
  // - 101 = 1062.
  EXPECT_TRUE(CommandFile(3).ends_with("1163.       1062.       -101.\r\n")) << CommandFile(3);
  const auto tr = FileLines(work / "trserie.tmp");
  ASSERT_EQ(tr.size(), 6u);
  EXPECT_EQ(tr[0], "   T(mean)        T2        T1         CuO       CuCll");
  // Source and sink of step 1 have their true mean at 1072.5, which this file shows as 1073.
  EXPECT_EQ(tr[3], "      1073      1123      1022        0.000       0.015");
  EXPECT_EQ(tr[5].substr(0, 30), "      1113      1163      1062");
  const auto listing = FileLines(work / "ausgabe.txt");
  ASSERT_GE(listing.size(), 2u);
  // The listing gives the same mean without its fraction, so it says 1072 where the series file
  // says 1073.
  EXPECT_EQ(listing[1], "Calculation Step 1  Mean Temperature: 1072 K");
  EXPECT_EQ(w->controls().ProgressBar1.Max, 3);
  // A transport series has the graphs of efficiencies and migration rates
  // alone.
  EXPECT_TRUE(w->state().SeriesResults);
  const auto enabled = w->enabledControls();
  EXPECT_EQ(std::vector<bool>(std::begin(enabled.RadioGroup3Items), std::end(enabled.RadioGroup3Items)),
            (std::vector<bool>{false, false, true, true}));
  // The file keeps the squeezed name; the legend on screen shows the name as
  // the data file writes it.
  const auto& ops = w->controls().Image1.ops();
  // Searches the drawing operations for a text that equals the name exactly, so a longer or
  // shorter spelling does not count.
  const auto legend = [&](const std::string& name) {
    return std::any_of(ops.begin(), ops.end(),
                       [&](const DrawOp& op) { return op.kind == DrawOp::Kind::Text && op.text == name; });
  };
  EXPECT_TRUE(legend("CuCl (l)"));
  EXPECT_FALSE(legend("CuCll"));
  // Unticking the option forgets the series: its graph and results go.
  w->setCheckBox(Box::MeanTemperature, false);
  EXPECT_FALSE(w->state().SeriesResults);
  EXPECT_TRUE(Cleared(*w));
}

// The first two steps succeed and the third does not. The series stops there: no further runs, no
// copies next to the data file and no graph, while the working files keep the rows already
// written.
TEST_F(SeriesTest, AStepThatFailsEndsTheSeries) {
  Succeeds("transp-two-sinks", "TRANSP");
  // Replaces the return code from the line above for run 3 only, so that this step alone reports
  // an error.
  EngineFile("RC.dat", " 1\nErrorcode       4001\nMinimisation failed.\n", 3);
  auto w = Window(2);
  w->setCheckBox(Box::MeanTemperature, true);
  const std::string cells[] = {"1073", "1153", "20", "-100"};  // 5 steps
  for (int col = 0; col < 4; ++col) w->controls().StringGrid3.setCell(col, 1, cells[col]);
  ui.messages.clear();
  w->Button1Click();
  // The engine's code and message come with the step.
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation failed during step 3\nError code 4001: Minimisation failed."});
  // Steps 4 and 5 are never started.
  EXPECT_EQ(Runs(), 3);
  EXPECT_EQ(FileLines(work / "trserie.tmp").size(), 5u);  // three header lines, two rows
  EXPECT_EQ(FileLines(work / "wserie.tmp").size(), 5u);
  // After a failure the file holds the plain listing of the failing run, not the collection with a
  // title for each step.
  EXPECT_EQ(ReadAll(work / "ausgabe.txt"), "listing of run 3\n");
  EXPECT_FALSE(fs::exists(data / "CVT_small.ser"));
  EXPECT_FALSE(w->state().SeriesResults);
  // The bar is moved to its end although only three of the five steps were run.
  EXPECT_EQ(w->controls().ProgressBar1.Position, 5);
  EXPECT_TRUE(Cleared(*w));
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Failed);
}

// Here the engine itself reports no error: the second run delivers a result with a source but no
// deposit at the sink, and the series has to treat that as a failure of the step.
TEST_F(SeriesTest, NoDepositionFailsTheStep) {
  Succeeds("transp-two-sinks", "TRANSP");
  Succeeds("transp-source-only", "TRANSP", 2);
  auto w = Window(2);
  // The grid cells are not touched, so the series runs with the temperatures the window offers.
  w->setCheckBox(Box::MeanTemperature, true);
  ui.messages.clear();
  w->Button1Click();
  EXPECT_EQ(ui.messages,
            std::vector<std::string>{"Calculation failed during step 2\nNo deposition at sink temperature"});
  // Three header lines and the row of step 1; the failing step adds none.
  EXPECT_EQ(FileLines(work / "trserie.tmp").size(), 4u);
}

// The engine succeeds but nothing is transported. The outcome still counts as succeeded, yet there
// are no series results to draw, and a message about the rates takes the place of the usual
// success message.
TEST_F(SeriesTest, AllMigrationRatesZero) {
  std::string noRates = ReadAll(ImportData("transp-two-sinks"));
  // Both rates are replaced by a zero of the same 10 characters, which keeps the columns of the
  // file in place. The searched texts must occur in the data: a search without a hit would make
  // replace() throw.
  for (const char* rate : {"0.1500E-05", "0.2500E-05"}) noRates.replace(noRates.find(rate), 10, "0.0000E+00");
  EngineFile("TRANSP", noRates);
  EngineFile("RC.dat", " 0\n");
  auto w = Window(2);
  w->setCheckBox(Box::MeanTemperature, true);
  // Moves the upper mean temperature to 1093 and leaves the other cells as they are.
  w->controls().StringGrid3.setCell(1, 1, "1093");
  ui.messages.clear();
  w->Button1Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"All Migration rates at 0 mg/h"});
  EXPECT_FALSE(w->state().SeriesResults);
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Succeeded);
}

}  // namespace
}  // namespace pelkaro::test
