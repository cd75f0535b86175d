// VizIdevo's Prepare and Draw (series, limits, scaling kept across redraws,
// picture geometry), its text listing and the export of graph data.
#include "frontend/core/vizidevo/vizidevo_plot.hpp"

#include "frontend/core/base/text_format.hpp"
#include "frontend/core/graphs/graphs_common.hpp"
#include "tests/support/canvas_probe.hpp"
#include "tests/support/result_fixtures.hpp"
#include "tests/support/temp_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pelkaro::viz {
namespace {

using graphs::curveColour;
using test::hasLine;
using test::hasText;
using test::linesOfColour;
using test::textAt;

// The ending of `name` decides how the text is read, ".gas" or ".tra". A failed load is recorded
// with EXPECT, since ASSERT cannot be used in a function that returns a value.
ResultSet load(const std::string& text, const std::string& name) {
  ResultSet s;
  std::istringstream in(text);
  const LoadResult r = loadResultText(in, name, s);
  EXPECT_EQ(r.status, LoadResult::Status::Loaded) << r.message;
  return s;
}

// Six temperatures 1173 ... 1273 K and four gas species; "O2" is absent
// (lg p written as 0) at every temperature.
ResultSet sixRows() {
  // CuCl falls from -3.0 to -3.5 and Cl2 rises from -6.0 to -5.0, while Cu3Cl3 stays at -2.0,
  // which gives the drawing tests a level curve with easily computed pixels.
  test::ResultFileContent f;
  f.gases = {"CuCl", "Cu3Cl3", "O2", "Cl2"};
  f.phases = {"CuO", "Cu2O"};
  f.molarMasses = {79.545, 143.091};
  for (int r = 0; r < 6; ++r) {
    f.T.push_back(1173 + 20 * r);
    f.lgp.push_back({-3.0 - 0.1 * r, -2.0, 0.0, -6.0 + 0.2 * r});
    f.flags.push_back({1, 0});
  }
  return load(test::resultFile(f), "six.gas");
}

// Both row numbers are inclusive. The limits are left untouched, so the first Prepare on this
// state chooses them itself.
PlotState fullRange(const ResultSet& s) {
  PlotState st;
  st.t1Row = 0;
  st.t2Row = s.rows() - 1;
  return st;
}

TEST(VizIdevoPrepare, PartialPressuresAfterLoading) {
  const ResultSet s = sixRows();
  PlotState st = fullRange(s);
  // An empty selection shows every series. The limits 0 and -30 are fixed for this graph and do
  // not follow the data, which lie between -6 and -2 apart from the absent O2.
  Prepare(s, GraphMode::PartialPressures, {}, MigrationUnit::MgPerHour, st);
  EXPECT_EQ(st.upperLimit, "0");
  EXPECT_EQ(st.lowerLimit, "-30");
  EXPECT_EQ(st.ymax, 0);
  EXPECT_EQ(st.ymin, -30);
  EXPECT_EQ(st.xmin, 1173);
  EXPECT_EQ(st.xmax, 1273);
  EXPECT_EQ(st.axisLabel, "lg[p(i)/atm]");
  // Prepare clears the request once it has set the limits, so the next call keeps them.
  EXPECT_FALSE(st.resetLimits);
  ASSERT_EQ(st.series.size(), 4u);
  EXPECT_EQ(st.series[1].label, "Cu3Cl3");
  EXPECT_EQ(st.series[1].values, (std::vector<double>(6, -2.0)));

  Canvas c(kPictureWidth, kPictureHeight);
  Draw(c, s, st);
  // First series black, second blue, third (Cl2; O2 stays at -30 = ymin
  // and is not drawn) green, legend lines at y = 78, 96, 114.
  EXPECT_TRUE(hasLine(c, 455, 78, 465, 78));
  EXPECT_TRUE(hasLine(c, 455, 96, 465, 96));
  EXPECT_TRUE(hasLine(c, 455, 114, 465, 114));
  EXPECT_EQ(textAt(c, 470, 74), "CuCl");
  EXPECT_EQ(textAt(c, 470, 92), "Cu3Cl3");
  EXPECT_EQ(textAt(c, 470, 110), "Cl2");
  EXPECT_FALSE(hasText(c, "O2"));
  // Line width tells the parts of the picture apart: 3 is the sample line in the legend, 2 is a
  // curve. Without the width, black would not identify the first series, as other black lines
  // could match.
  EXPECT_EQ(linesOfColour(c, 3, kBlack).size(), 1u);
  EXPECT_EQ(linesOfColour(c, 3, curveColour(1)).size(), 1u);
  EXPECT_EQ(linesOfColour(c, 3, curveColour(2)).size(), 1u);
  // Cu3Cl3 at lg p = -2: y = 50 + 460 * 2 / 30 = 80; rows at x = 50 + 80 s.
  const auto blue = linesOfColour(c, 2, curveColour(1));
  // Six points joined in sequence give five segments, each 400 / 5 = 80 pixels wide.
  ASSERT_EQ(blue.size(), 5u);
  for (std::size_t i = 0; i < blue.size(); ++i) {
    EXPECT_EQ(blue[i].x1, 50 + 80 * static_cast<int>(i));
    EXPECT_EQ(blue[i].x2, 130 + 80 * static_cast<int>(i));
    EXPECT_EQ(blue[i].y1, 80);
  }
}

TEST(VizIdevoDraw, FrameTicksLabelsAndTexts) {
  const ResultSet s = sixRows();
  PlotState st = fullRange(s);
  Prepare(s, GraphMode::PartialPressures, {}, MigrationUnit::MgPerHour, st);
  Canvas c(kPictureWidth, kPictureHeight);
  Draw(c, s, st);
  // The order of the fills matters: first the whole picture of 528 x 564, then the strips above y
  // = 50 and below y = 510, which cover whatever part of a curve left the box.
  const auto fills = test::opsOf(c, DrawOp::Kind::FillRect);
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(fills[0].x2, 528);
  EXPECT_EQ(fills[0].y2, 564);
  EXPECT_EQ(fills[1].y2, 50);
  EXPECT_EQ(fills[2].y1, 510);
  EXPECT_TRUE(hasLine(c, 1, 1, 527, 1));
  EXPECT_TRUE(hasLine(c, 527, 563, 1, 563));
  EXPECT_TRUE(hasLine(c, 50, 50, 450, 50));
  EXPECT_TRUE(hasLine(c, 450, 510, 50, 510));
  // Ticks divide each axis into fifths, without the ends: 400 / 5 = 80 pixels across and 460 / 5 =
  // 92 down.
  for (int j = 0; j <= 3; ++j) {
    EXPECT_TRUE(hasLine(c, 130 + 80 * j, 510, 130 + 80 * j, 518)) << j;
    EXPECT_TRUE(hasLine(c, 42, 142 + 92 * j, 50, 142 + 92 * j)) << j;
  }
  // The first tick below the top stands for 0 - 30 / 5 = -6, the fourth for -24. A label sits 6
  // pixels above its tick, 142 - 6 = 136; on the temperature axis it starts 14 pixels to the left,
  // 130 - 14 = 116.
  EXPECT_EQ(textAt(c, 10, 136), "  -6.0");
  EXPECT_EQ(textAt(c, 10, 412), " -24.0");
  EXPECT_EQ(textAt(c, 116, 520), "1193.0");
  EXPECT_EQ(textAt(c, 356, 520), "1253.0");
  EXPECT_EQ(textAt(c, 20, 530), "T / K ------>");
  EXPECT_EQ(textAt(c, 170, 20), " generated");
  EXPECT_EQ(textAt(c, 5, 25), "lg[p(i)/atm]");
  EXPECT_EQ(textAt(c, 20, 45), "|");
  EXPECT_EQ(textAt(c, 20, 75), "|");
  EXPECT_EQ(textAt(c, 19, 85), "V");
}

TEST(VizIdevoPrepare, SelectionHidesTheOtherSeries) {
  const ResultSet s = sixRows();
  PlotState st = fullRange(s);
  // The selection is a set of names: its order differs from the file's, yet series and legend keep
  // the file's order. Hidden series stay in st.series, so indexes still match the species.
  Prepare(s, GraphMode::PartialPressures, {"Cl2", "CuCl"}, MigrationUnit::MgPerHour, st);
  EXPECT_TRUE(st.series[0].visible);
  EXPECT_FALSE(st.series[1].visible);
  EXPECT_FALSE(st.series[2].visible);
  EXPECT_TRUE(st.series[3].visible);
  Canvas c(kPictureWidth, kPictureHeight);
  Draw(c, s, st);
  // Two legend entries, black and blue, whatever the species' positions.
  EXPECT_EQ(textAt(c, 470, 74), "CuCl");
  EXPECT_EQ(textAt(c, 470, 92), "Cl2");
  EXPECT_FALSE(hasText(c, "Cu3Cl3"));
  EXPECT_EQ(linesOfColour(c, 3, kBlack).size(), 1u);
  EXPECT_EQ(linesOfColour(c, 3, curveColour(1)).size(), 1u);
  EXPECT_TRUE(linesOfColour(c, 3, curveColour(2)).empty());
  // The solubility graph ignores the selection.
  st.resetLimits = true;
  Prepare(s, GraphMode::Solubility, {"Cl2"}, MigrationUnit::MgPerHour, st);
  for (const auto& series : st.series) EXPECT_TRUE(series.visible);
}

// The range picks rows by their number in the file, and a series keeps a value for each of the six
// rows. Index 2 below is therefore the middle of the three rows drawn, not the third.
TEST(VizIdevoDraw, TemperatureRangeAndPenLiftedOutsideThePicture) {
  ResultSet s = sixRows();
  PlotState st = fullRange(s);
  st.t1Row = 1;
  st.t2Row = 3;
  // Cu3Cl3 is the only visible series and so takes the first colour, black, although it is the
  // second species.
  Prepare(s, GraphMode::PartialPressures, {"Cu3Cl3"}, MigrationUnit::MgPerHour, st);
  EXPECT_EQ(st.xmin, 1193);
  EXPECT_EQ(st.xmax, 1233);
  // Rows 1 to 3 at x = 50, 250, 450; rows outside the range take no part.
  st.series[1].values = {-2, -2, -34, -2, -2, -2};  // -34: y = 571, below 550
  Canvas c(kPictureWidth, kPictureHeight);
  Draw(c, s, st);
  const auto curve = linesOfColour(c, 2, kBlack);
  ASSERT_EQ(curve.size(), 1u);  // the pen is lifted before the low point ...
  EXPECT_EQ(curve[0].x1, 250);  // ... and put down after it, as -34 > ymin - 100
  EXPECT_EQ(curve[0].y1, 571);
  EXPECT_EQ(curve[0].x2, 450);
  EXPECT_EQ(curve[0].y2, 80);
  // The strip below the box is filled white after the curves.
  const auto& ops = c.ops();
  // The loop keeps the last match of each kind, so the comparison covers every curve segment. A
  // segment is known to exist from the ASSERT above; otherwise a lineIndex left at 0 would pass
  // unnoticed.
  std::size_t lineIndex = 0, stripIndex = 0;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (ops[i].kind == DrawOp::Kind::Line && ops[i].width == 2) lineIndex = i;
    if (ops[i].kind == DrawOp::Kind::FillRect && ops[i].y1 == 510) stripIndex = i;
  }
  EXPECT_LT(lineIndex, stripIndex);
}

// Replaces a computed table by chosen numbers, one inner vector per temperature: four gas species
// for efficiencies, two phases for migration rates. Other modes return the six rows unchanged.
ResultSet withTable(GraphMode mode, std::vector<std::vector<double>> values) {
  ResultSet s = sixRows();
  if (mode == GraphMode::TransportEfficiencies) s.w = std::move(values);
  if (mode == GraphMode::MigrationRates) s.migration = std::move(values);
  return s;
}

TEST(VizIdevoPrepare, SmallEfficienciesAreScaledAndStaySoAcrossRedraws) {
  std::vector<std::vector<double>> w(6, std::vector<double>(4, 0.0));
  w[3][0] = 0.0006;
  w[5][1] = -0.0004;
  const ResultSet s = withTable(GraphMode::TransportEfficiencies, w);
  PlotState st = fullRange(s);
  Prepare(s, GraphMode::TransportEfficiencies, {}, MigrationUnit::MgPerHour, st);
  EXPECT_EQ(st.axisLabel, "10^3*w(i)");
  // 0.0006 * 1000 = 0.6 and -0.0004 * 1000 = -0.4. Scaled values get no margin, unlike the large
  // ones further down. The leading blank comes from padding the text to four characters.
  EXPECT_EQ(st.upperLimit, " 0.6");
  EXPECT_EQ(st.lowerLimit, "-0.4");
  EXPECT_DOUBLE_EQ(st.ymax, 0.6);
  EXPECT_DOUBLE_EQ(st.ymin, -0.4);
  EXPECT_NEAR(st.series[0].values[3], 0.6, 1e-12);
  // A redraw that keeps the limits (new temperature range, typed limits)
  // keeps the factor, so values and limit fields share one unit.
  st.t1Row = 2;
  st.upperLimit = "1.0";
  // Here the typed text sets ymax and is left as typed. The factor must not be chosen anew, or the
  // typed 1.0 would refer to another unit than the curve.
  Prepare(s, GraphMode::TransportEfficiencies, {}, MigrationUnit::MgPerHour, st);
  EXPECT_EQ(st.axisLabel, "10^3*w(i)");
  EXPECT_NEAR(st.series[0].values[3], 0.6, 1e-12);
  EXPECT_EQ(st.ymax, 1.0);
  EXPECT_EQ(st.upperLimit, "1.0");
  // Large efficiencies: margins of 0.1 and no factor.
  w[3][0] = 1.5;
  w[5][1] = -0.75;
  const ResultSet big = withTable(GraphMode::TransportEfficiencies, w);
  st.resetLimits = true;
  // The reset requested above is what allows a new factor; without it the old limits and the
  // factor 1000 would be applied to the new table.
  Prepare(big, GraphMode::TransportEfficiencies, {}, MigrationUnit::MgPerHour, st);
  EXPECT_EQ(st.axisLabel, "w(i)");
  // 1.5 + 0.1 = 1.6 at the top, and -0.75 - 0.1 = -0.85 at the bottom.
  EXPECT_EQ(st.upperLimit, " 1.6");
  EXPECT_EQ(st.lowerLimit, "-0.8");  // -0.85 to one decimal
  EXPECT_DOUBLE_EQ(st.series[0].values[3], 1.5);
  st.upperLimit = "3";
  Prepare(big, GraphMode::TransportEfficiencies, {}, MigrationUnit::MgPerHour, st);
  EXPECT_DOUBLE_EQ(st.series[0].values[3], 1.5);
}

TEST(VizIdevoPrepare, SmallMigrationRatesAreShownTimes1000) {
  std::vector<std::vector<double>> m(6, std::vector<double>(2, 0.0));
  m[1][0] = 0.25;
  m[2][0] = 0.125;
  const ResultSet s = withTable(GraphMode::MigrationRates, m);
  // The same table is used for all three units, so the unit affects nothing but the label here.
  // Rates in mol are held in 10^-6 mol, hence a further factor of 1000 turns the label into 10^9:
  // 0.25 * 10^-6 mol/h is plotted as 250.
  struct Case {
    MigrationUnit unit;
    const char* label;
  } cases[] = {
      {MigrationUnit::MgPerHour, "TR in 10^3*mg/h"},
      {MigrationUnit::MolPerHour, "TR in 10^9*mol/h"},
      {MigrationUnit::MolPerHourCm, "TR in 10^9*mol/h*cm"},
  };
  for (const auto& k : cases) {
    // Each case needs a fresh state, because a used one would keep its limits and factor.
    PlotState st = fullRange(s);
    Prepare(s, GraphMode::MigrationRates, {}, k.unit, st);
    EXPECT_EQ(st.axisLabel, k.label);
    EXPECT_EQ(st.upperLimit, "250.0");
    EXPECT_EQ(st.lowerLimit, " 0.0");
    EXPECT_DOUBLE_EQ(st.series[0].values[1], 250);
  }
  // With a largest rate of 2.5 the values are shown unscaled, and the upper limit is that rate
  // without a margin.
  m[1][0] = 2.5;
  PlotState st = fullRange(s);
  Prepare(withTable(GraphMode::MigrationRates, m), GraphMode::MigrationRates, {}, MigrationUnit::MgPerHour, st);
  EXPECT_EQ(st.axisLabel, "TR in mg/h");
  EXPECT_EQ(st.upperLimit, " 2.5");
}

TEST(VizIdevoDraw, SeriesAtYminAndRangesWithoutExtentDrawNoCurves) {
  // A transport with only its source: every rate 0, limits 0 and 0.
  std::string text = test::kCuOClTransport;
  // Cutting the text before the first sink leaves one row, so the temperature range has no extent
  // either. Draw has to leave out curves and legend, as placing a point would divide by zero, but
  // still draws the axis texts.
  const ResultSet source = load(text.substr(0, text.find("   1253.")), "src.tra");
  PlotState st = fullRange(source);
  Prepare(source, GraphMode::MigrationRates, {}, MigrationUnit::MgPerHour, st);
  EXPECT_EQ(st.ymax, st.ymin);
  Canvas c(kPictureWidth, kPictureHeight);
  Draw(c, source, st);
  EXPECT_TRUE(test::lines(c, 2).empty());
  EXPECT_TRUE(test::lines(c, 3).empty());
  EXPECT_EQ(textAt(c, 20, 530), "T / K ------>");
  // Equal typed limits on a normal file: no curves, no crash.
  const ResultSet s = sixRows();
  st = fullRange(s);
  Prepare(s, GraphMode::PartialPressures, {}, MigrationUnit::MgPerHour, st);
  st.upperLimit = st.lowerLimit = "-5";
  // Prepare is what turns the typed texts into ymax and ymin, so it has to run again before Draw.
  Prepare(s, GraphMode::PartialPressures, {}, MigrationUnit::MgPerHour, st);
  Draw(c, s, st);
  EXPECT_TRUE(test::lines(c, 2).empty());
}

TEST(VizIdevoDraw, NonFinitePointsLiftThePen) {
  const ResultSet s = sixRows();
  PlotState st = fullRange(s);
  Prepare(s, GraphMode::PartialPressures, {"CuCl"}, MigrationUnit::MgPerHour, st);
  // Set after Prepare, which fills the values itself. Rows 0 and 1 form the only pair of
  // neighbours that are both finite; rows 3 and 5 each stand alone and leave no segment.
  st.series[0].values = {-3, -3, NAN, -3, -INFINITY, -3};
  Canvas c(kPictureWidth, kPictureHeight);
  Draw(c, s, st);
  const auto curve = linesOfColour(c, 2, kBlack);
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_EQ(curve[0].x1, 50);
  EXPECT_EQ(curve[0].x2, 130);
}

TEST(VizIdevoListing, GasFileListsThePresentPhases) {
  const ResultSet s = load(test::kCuOClGas, "cuocl.gas");
  // At 1273 K no phase is present, yet the temperature keeps its line. Each entry is followed by
  // an empty line, and a gas file gets no heading.
  EXPECT_EQ(buildListing(s, {}), (std::vector<std::string>{"  1173.0 K:   CuO  ", "", "  1273.0 K:   ", ""}));
}

TEST(VizIdevoListing, TransportResultsAndSolubilityDifference) {
  ResultSet s = load(test::kCuOClTransport, "cuocl.tra");
  ListingOptions o;
  // Loading has already formed the rates in mg/h: 10^3 * 10^-6 * 100 g/mol * 1.2 / 12 = 0.010 at
  // 1253 K. CuCll is present at the source but not at the sinks, so it appears once.
  EXPECT_EQ(buildListing(s, o), (std::vector<std::string>{
                                    "Transport results:",
                                    "",
                                    "  1273.0 K (Source):   CuO  CuCll  ",
                                    "",
                                    "  1253.0 K:   CuO       0.010 mg/h  ",
                                    "",
                                    "  1233.0 K:   CuO       0.020 mg/h  ",
                                    "",
                                }));
  o.withMigrationRates = false;
  EXPECT_EQ(buildListing(s, o)[4], "  1253.0 K:   CuO  ");
  o.withMigrationRates = true;
  o.unit = MigrationUnit::MolPerHourCm;
  // The table has to be converted to the unit that the options name, or number and unit text would
  // not belong together. Per cm, the rate is 10^6 * 10^-6 = 1.000, without q / s.
  ConvertMigrationRates(s, 12.0, 1.2, o.unit);
  EXPECT_EQ(buildListing(s, o)[4], "  1253.0 K:   CuO       1.000*10^-6 mol/h*cm  ");
  o.listSolubilityDifference = true;
  const std::vector<std::string> both = buildListing(s, o);
  // Eight lines of transport results, then seven more: an empty separator, the heading at index 9,
  // and the entries of the two sinks from index 11 on. The source is the reference and has no
  // entry.
  ASSERT_EQ(both.size(), 8u + 7u);
  EXPECT_EQ(both[8], "");
  EXPECT_EQ(both[9], "Difference of solubility T(Source) - T:");
  // Every partial pressure at 1253 K is that of the source times 10^-0.1, so
  // each solubility (sum of nu p over the balance pressure P*) is the
  // source's: the differences are 0.
  EXPECT_EQ(both[11], "  1253.0 K:    Cu     0.0000 O     0.0000 Cl     0.0000");
  o.listTransportResults = false;
  // Without the first part there is no separator, and the heading moves to index 0.
  EXPECT_EQ(buildListing(s, o)[0], "Difference of solubility T(Source) - T:");
  o.listSolubilityDifference = false;
  EXPECT_TRUE(buildListing(s, o).empty());
}

TEST(VizIdevoExport, GraphDataColumnsAndUnscaledValues) {
  ResultSet s = load(test::kCuOClTransport, "cuocl.tra");
  const std::vector<std::string> pp = exportGraphData(s, GraphMode::PartialPressures, MigrationUnit::MgPerHour);
  ASSERT_EQ(pp.size(), 5u);
  // A name or value takes 12 characters, right-aligned, so long names such as Cu3Cl3 stay in line
  // with their numbers.
  EXPECT_EQ(pp[0], "Temperature        CuCl      Cu3Cl3          Cl         Cl2");
  EXPECT_EQ(pp[1], "");
  EXPECT_EQ(pp[2], "      1273    -3.00000    -2.00000    -5.00000    -6.00000");
  // Migration rates: only phases deposited somewhere; 0.01 mg/h is shown
  // x 1000 in the graph but exported as it is.
  const std::vector<std::string> mr = exportGraphData(s, GraphMode::MigrationRates, MigrationUnit::MgPerHour);
  // CuCll is missing because its rate is 0 in every row. Title and empty line come first, which
  // puts the column names at index 2 in this mode, not at 0.
  EXPECT_EQ(mr,
            (std::vector<std::string>{"Migration rates in mg/h", "", "Temperature         CuO", "",
                                      "      1273     0.00000", "      1253     0.01000", "      1233     0.02000"}));
  const std::vector<std::string> sol = exportGraphData(s, GraphMode::Solubility, MigrationUnit::MgPerHour);
  // All three components occur in a condensed phase (Cl in "CuCl (l)").
  EXPECT_EQ(sol[0], "Temperature          Cu           O          Cl");
  // The table still holds mg/h at this point; what is checked is the title for the requested unit.
  EXPECT_EQ(exportGraphData(s, GraphMode::MigrationRates, MigrationUnit::MolPerHour)[0],
            "Migration rates in 10^-6 mol/h");
}

// The Zn-Cd-S-Ar transport as orvex wrote it: the mixed crystal
// Zn(y)Cd(1-y)S deposits at every sink.
ResultSet mixedCrystalTransport() {
  std::ifstream in(PELKARO_TEST_DATA_DIR "/zn-cd-s-ar-transport.tra", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return load(text.str(), "zn-cd-s-ar.tra");
}

TEST(VizIdevoListing, MixedCrystalWithItsCompositionAtSourceAndSinks) {
  ResultSet s = mixedCrystalTransport();
  ListingOptions o;
  o.writtenNames = true;
  const std::vector<std::string> mg = buildListing(s, o);
  // Heading, source and their empty lines make 4, five sinks with an empty line each make 10, and
  // the closing remark adds 2. Sink n, counted from 0, is therefore at index 4 + 2 * n.
  ASSERT_EQ(mg.size(), 4u + 2 * 5 + 2);
  EXPECT_EQ(mg[2], "  1273.0 K (Source):   Zn(y)Cd(1-y)S (y = 0.50043)  ");
  // No molar mass for mg/h: the rate in 10^-6 mol/h, q/s = 0.1 cm, and a
  // closing line that says so.
  EXPECT_EQ(mg[4], "  1253.0 K:   Zn(y)Cd(1-y)S (y = 0.03782)       1.737*10^-6 mol/h  ");
  // 0.1737e-3 * 10^6 * 0.1 = 17.370. The same number appears below for 1253 K per cm, where
  // 0.1737e-4 * 10^6 is not multiplied by q / s.
  EXPECT_EQ(mg[12], "  1173.0 K:   Zn(y)Cd(1-y)S (y = 0.00411)      17.370*10^-6 mol/h  ");
  EXPECT_EQ(mg[14],
            "Zn(y)Cd(1-y)S: rates in 10^-6 mol/h; its molar mass follows its composition, so the graph in "
            "mg/h leaves it out");
  o.unit = MigrationUnit::MolPerHourCm;
  ConvertMigrationRates(s, 12.0, 1.2, o.unit);
  const std::vector<std::string> mol = buildListing(s, o);
  EXPECT_EQ(mol[4], "  1253.0 K:   Zn(y)Cd(1-y)S (y = 0.03782)      17.370*10^-6 mol/h*cm  ");
  EXPECT_EQ(mol.size(), 4u + 2 * 5) << "no closing line";
  // The file's names in the saved listing.
  o.writtenNames = false;
  EXPECT_EQ(buildListing(s, o)[4], "  1253.0 K:   ZnyCd1yS (y = 0.03782)      17.370*10^-6 mol/h*cm  ");
  // The CSV form: the composition as a record of its own.
  const std::vector<std::string> csv = listingCsv(s, o);
  // The CSV uses the written name even though writtenNames is false here. The source has no rate,
  // so its last two fields are empty.
  EXPECT_EQ(csv[1], "1273,present at the source,Zn(y)Cd(1-y)S,,");
  EXPECT_EQ(csv[2], "1273,composition y,Zn(y)Cd(1-y)S,0.50043,");
  EXPECT_EQ(csv[3], "1253,migration rate,Zn(y)Cd(1-y)S,17.370,1e-6 mol/(h cm)");
  EXPECT_EQ(csv[4], "1253,composition y,Zn(y)Cd(1-y)S,0.03782,");
}

TEST(VizIdevoPrepare, MigrationRatesOfAMixedCrystalInMolUnitsOnly) {
  ResultSet s = mixedCrystalTransport();
  PlotState st = fullRange(s);
  ConvertMigrationRates(s, 12.0, 1.2, MigrationUnit::MolPerHour);
  Prepare(s, GraphMode::MigrationRates, {}, MigrationUnit::MolPerHour, st);
  // The pure phases Zn and Cd come first and the mixed crystal after them, at index 2.
  ASSERT_EQ(st.series.size(), 3u);
  EXPECT_EQ(st.series[2].label, "Zn(y)Cd(1-y)S");
  EXPECT_NEAR(st.series[2].values[1], 1.737, 1e-9);
  // The largest rate, 17.37 at the last sink, to one decimal.
  EXPECT_EQ(st.upperLimit, "17.4");
  // Zn and Cd deposit nothing and get no column. The export uses the file's form of the name, the
  // graph the written one.
  EXPECT_EQ(exportGraphData(s, GraphMode::MigrationRates, MigrationUnit::MolPerHour)[2], "Temperature    ZnyCd1yS");
  // In mg/h it has no values: neither curve nor exported column.
  ConvertMigrationRates(s, 12.0, 1.2, MigrationUnit::MgPerHour);
  st.resetLimits = true;
  Prepare(s, GraphMode::MigrationRates, {}, MigrationUnit::MgPerHour, st);
  // Starts at row 1 because row 0 is the source, where nothing is deposited.
  for (std::size_t r = 1; r < st.series[2].values.size(); ++r) EXPECT_TRUE(std::isnan(st.series[2].values[r]));
  Canvas c(kPictureWidth, kPictureHeight);
  Draw(c, s, st);
  // A series without a finite value must not leave a legend entry for a curve that is not there.
  EXPECT_FALSE(hasText(c, "Zn(y)Cd(1-y)S"));
  EXPECT_EQ(exportGraphData(s, GraphMode::MigrationRates, MigrationUnit::MgPerHour)[2], "Temperature");
}

TEST(VizIdevoExport, LinesAreWrittenWithCrLf) {
  const testsupport::TempDir dir;
  const auto path = dir / "export.txt";
  writeTextLines(path, {"Temperature         CuO", "", "      1273     0.00000"});
  // Binary mode keeps the CR characters visible to the comparison on platforms where text mode
  // would convert line ends.
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator are needed; without them the line could be
  // parsed as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The last line ends with CR LF too, and an empty entry becomes a bare CR LF.
  EXPECT_EQ(text, "Temperature         CuO\r\n\r\n      1273     0.00000\r\n");
  EXPECT_THROW(writeTextLines("/nonexistent/dir/x.txt", {"a"}), std::runtime_error);
}

}  // namespace
}  // namespace pelkaro::viz
