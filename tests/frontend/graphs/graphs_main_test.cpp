// Geometry of the main-window graphs (`bilder`, `spezialbilder`), the redraw
// rules of `RadioGroup3Click` and the empty graph area.
#include "frontend/core/graphs/graphs_main.hpp"

#include "frontend/core/graphs/graphs_common.hpp"
#include "tests/support/canvas_probe.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace pelkaro::graphs {
namespace {

using test::hasLine;
using test::hasText;
using test::lines;
using test::linesOfColour;
using test::textAt;

ResultTable table(std::vector<std::string> names, std::vector<double> x, std::vector<std::vector<double>> rows) {
  ResultTable t;
  t.names = std::move(names);
  t.x = std::move(x);
  t.values = std::move(rows);
  return t;
}

// A temperature series 1173 ... 1273 K in steps of 10 (11 rows) with one
// gas species at lg p = -2.
NormalGraphInputs series1173to1273() {
  NormalGraphInputs in;
  in.CalcKind = CalculationKind::TemperatureSeries;
  in.T1 = 1173;
  in.T2 = 1273;
  in.DeltaT = 10;
  in.NG = 1;
  std::vector<double> x;
  std::vector<std::vector<double>> rows;
  for (int t = 1173; t <= 1273; t += 10) {
    x.push_back(t);
    rows.push_back({-2.0});
  }
  in.p = table({"Cl2"}, x, rows);
  return in;
}

TEST(MainGraphFrame, EmptyAreaIsWhiteWithTheOuterFrameOnly) {
  Canvas c(kMainGraphWidth, kMainGraphHeight);
  drawEmptyGraphArea(c);
  const auto fills = test::opsOf(c, DrawOp::Kind::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].x1, 0);
  EXPECT_EQ(fills[0].y1, 0);
  EXPECT_EQ(fills[0].x2, 536);
  EXPECT_EQ(fills[0].y2, 440);
  EXPECT_EQ(fills[0].colour, kWhite);
  const auto ls = lines(c, 1);
  EXPECT_EQ(ls.size(), 4u);
  EXPECT_TRUE(hasLine(c, 5, 5, 435, 5));
  EXPECT_TRUE(hasLine(c, 435, 5, 435, 435));
  EXPECT_TRUE(hasLine(c, 435, 435, 5, 435));
  EXPECT_TRUE(hasLine(c, 5, 435, 5, 5));
  EXPECT_TRUE(test::opsOf(c, DrawOp::Kind::Text).empty());
}

TEST(MainGraphFrame, PlotFrameTicksAndTitles) {
  Canvas c(kMainGraphWidth, kMainGraphHeight);
  ASSERT_TRUE(bilder(c, kPartialPressures, series1173to1273()));
  EXPECT_TRUE(hasLine(c, 40, 10, 430, 10));
  EXPECT_TRUE(hasLine(c, 430, 400, 40, 400));
  for (const int at : {118, 196, 274, 352}) EXPECT_TRUE(hasLine(c, at, 400, at, 408)) << at;  // x ticks
  for (const int at : {88, 166, 244, 322}) EXPECT_TRUE(hasLine(c, 32, at, 40, at)) << at;       // y ticks
  EXPECT_EQ(textAt(c, 8, 410), "T / K ---->");
  EXPECT_EQ(textAt(c, 8, 8), "lg p(i)");
  EXPECT_EQ(textAt(c, 8, 30), "/ atm");
  EXPECT_EQ(textAt(c, 10, 82), "-1.0");
  EXPECT_EQ(textAt(c, 10, 160), "-3.0");
  EXPECT_EQ(textAt(c, 10, 238), "-5.0");
  EXPECT_EQ(textAt(c, 10, 316), "-7.0");
}

// The x axis runs from T1 to T2 of the grid: four tick labels at x = 114,
// 192, 270, 348, and the curve from the first row at x = 40 to the last at
// x = 430. lg p = -2 lies at y = (1 + 2) * 39 + 10 = 127.
TEST(MainGraphXAxis, TicksAndCurveRunFromTheFirstTemperatureToTheLast) {
  NormalGraphInputs transport;
  transport.CalcKind = CalculationKind::Transport;
  transport.T1 = 1273;
  transport.T2 = 1173;
  transport.DeltaT = -20;
  transport.p = table({"CuCl"}, {1273, 1253, 1233, 1213, 1193, 1173}, {{-2}, {-2}, {-2}, {-2}, {-2}, {-2}});
  struct Case {
    const char* what;
    NormalGraphInputs in;
    const char* labels[4];
    std::size_t segments;
    int segmentWidth;
  } cases[] = {
      {"series 1173 ... 1273 K in steps of 10", series1173to1273(), {"1193", "1213", "1233", "1253"}, 10, 39},
      {"transport from the source 1273 K down to the last sink 1173 K", transport, {"1253", "1233", "1213", "1193"}, 5,
       78},
  };
  for (const auto& k : cases) {
    Canvas c(kMainGraphWidth, kMainGraphHeight);
    ASSERT_TRUE(bilder(c, kPartialPressures, k.in)) << k.what;
    const int labelX[4] = {114, 192, 270, 348};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(textAt(c, labelX[i], 410), k.labels[i]) << k.what;
    const auto curve = linesOfColour(c, 2, kBlack);
    ASSERT_EQ(curve.size(), k.segments) << k.what;
    EXPECT_EQ(curve.front().x1, 40) << k.what;
    EXPECT_EQ(curve.back().x2, 430) << k.what;
    for (const auto& seg : curve) {
      EXPECT_EQ(seg.y1, 127) << k.what;
      EXPECT_EQ(seg.y2, 127) << k.what;
      EXPECT_EQ(seg.x2 - seg.x1, k.segmentWidth) << k.what;
    }
  }
}

TEST(MainGraphXAxis, UndefinedTemperatureAxisLeavesTheAreaEmpty) {
  struct Case {
    int T1, T2, DeltaT;
  } cases[] = {{1173, 1273, 0}, {1173, 1183, 20}, {1173, 1173, 10}};
  for (const auto& k : cases) {
    NormalGraphInputs in = series1173to1273();
    in.T1 = k.T1;
    in.T2 = k.T2;
    in.DeltaT = k.DeltaT;
    Canvas c(kMainGraphWidth, kMainGraphHeight);
    EXPECT_FALSE(bilder(c, kPartialPressures, in)) << k.T1 << " " << k.T2 << " " << k.DeltaT;
    Canvas empty(kMainGraphWidth, kMainGraphHeight);
    drawEmptyGraphArea(empty);
    EXPECT_EQ(c.ops().size(), empty.ops().size());
  }
}

TEST(MainGraphPartialPressures, SpeciesBelowMinus9AreLeftOutAndLowPointsAreNotJoined) {
  NormalGraphInputs in = series1173to1273();
  in.T1 = 1173;
  in.T2 = 1203;
  in.DeltaT = 10;  // four rows at x = 40, 170, 300, 430
  in.NG = 3;
  in.p = table({"Cu", "CuCl", "Cl2"}, {1173, 1183, 1193, 1203},
               {{-9.5, -8, -2}, {-9.5, -10, -2}, {-9.5, -8, -2}, {-9.5, -8, -2}});
  Canvas c(kMainGraphWidth, kMainGraphHeight);
  ASSERT_TRUE(bilder(c, kPartialPressures, in));
  // "Cu" never rises above -9: no curve, no legend entry. "CuCl" is the
  // first drawn species (black, legend entry 1), "Cl2" the second (blue).
  EXPECT_FALSE(hasText(c, "Cu"));
  EXPECT_EQ(textAt(c, 460, 24), "CuCl");
  EXPECT_EQ(textAt(c, 460, 42), "Cl2");
  EXPECT_EQ(linesOfColour(c, 3, kBlack).size(), 1u);
  EXPECT_TRUE(hasLine(c, 445, 28, 455, 28));
  EXPECT_TRUE(hasLine(c, 445, 46, 455, 46));
  // The point at -10 (y = 439) is joined to neither neighbour; only the
  // segment between the last two rows at -8 (y = 361) is drawn.
  const auto cucl = linesOfColour(c, 2, kBlack);
  ASSERT_EQ(cucl.size(), 1u);
  EXPECT_EQ(cucl[0].x1, 300);
  EXPECT_EQ(cucl[0].y1, 361);
  EXPECT_EQ(cucl[0].x2, 430);
  EXPECT_EQ(cucl[0].y2, 361);
  for (const auto& seg : test::lines(c, 2)) {
    EXPECT_LT(seg.y1, 402);
    EXPECT_LT(seg.y2, 402);
  }
  EXPECT_EQ(linesOfColour(c, 2, curveColour(1)).size(), 3u);
}

TEST(MainGraphPartialPressures, MissingTableDrawsFrameTitlesAndTicksWithoutCurves) {
  NormalGraphInputs in = series1173to1273();
  in.p.reset();
  Canvas c(kMainGraphWidth, kMainGraphHeight);
  ASSERT_TRUE(bilder(c, kPartialPressures, in));
  EXPECT_TRUE(lines(c, 2).empty());
  EXPECT_TRUE(lines(c, 3).empty());
  EXPECT_EQ(textAt(c, 114, 410), "1193");
  EXPECT_EQ(textAt(c, 8, 8), "lg p(i)");
}

TEST(MainGraphSolubility, ScaleFromTheExtremesAndColoursByElementNumber) {
  NormalGraphInputs in = series1173to1273();
  in.T2 = 1183;  // two rows
  in.NEC = 2;
  in.elementNames = {"Cu", "O"};
  in.l = table({"Cu", "O"}, {1173, 1183}, {{-0.5, -3.2}, {-1.5, -2.2}});
  Canvas c(kMainGraphWidth, kMainGraphHeight);
  ASSERT_TRUE(bilder(c, kSolubility, in));
  // t = 96.8, v = 100.5, w = trunc(3.7 * 1.25) = 4 < 5: step 1, top D = 0.
  EXPECT_EQ(textAt(c, 10, 82), "-1.0");
  EXPECT_EQ(textAt(c, 10, 316), "-4.0");
  EXPECT_EQ(textAt(c, 8, 8), "lg Lambda");
  EXPECT_EQ(textAt(c, 8, 30), "k(i)");
  // Element 1 in colour 1 (blue): -0.5 at y = 0.5 / 5 * 390 + 10 = 49,
  // -1.5 at y = 127.
  const auto cu = linesOfColour(c, 2, curveColour(1));
  ASSERT_EQ(cu.size(), 1u);
  EXPECT_EQ(cu[0].y1, 49);
  EXPECT_EQ(cu[0].y2, 127);
  EXPECT_EQ(linesOfColour(c, 2, curveColour(2)).size(), 1u);
  EXPECT_EQ(textAt(c, 460, 28), "Cu");
  EXPECT_EQ(textAt(c, 460, 50), "O");
  EXPECT_TRUE(hasLine(c, 445, 32, 455, 32));
  EXPECT_TRUE(hasLine(c, 445, 54, 455, 54));
}

TEST(MainGraphSolubility, StepWidthFromTheSpan) {
  struct Case {
    double lo, hi;
    const char* firstLabel;
    const char* lastLabel;
  } cases[] = {
      // w = trunc((hi + 1 - lo) * 1.25); A = w / 5, 2 below 10, 1 below 5
      {-3.2, -0.5, "-1.0", "-4.0"},    // w = 4
      {-6.0, -0.5, "-2.0", "-8.0"},    // w = 8
      {-20.0, -0.5, "-5.0", "-20.0"},  // w = 25: A = 5
  };
  for (const auto& k : cases) {
    NormalGraphInputs in = series1173to1273();
    in.T2 = 1183;
    in.NEC = 1;
    in.l = table({"Cu"}, {1173, 1183}, {{k.hi}, {k.lo}});
    Canvas c(kMainGraphWidth, kMainGraphHeight);
    ASSERT_TRUE(bilder(c, kSolubility, in));
    EXPECT_EQ(textAt(c, 10, 82), k.firstLabel) << k.lo;
    EXPECT_EQ(textAt(c, 10, 316), k.lastLabel) << k.lo;
  }
}

NormalGraphInputs transportWith(std::vector<std::string> names, std::vector<std::vector<double>> w) {
  NormalGraphInputs in;
  in.CalcKind = CalculationKind::Transport;
  in.T1 = 1273;
  in.DeltaT = -20;
  in.T2 = 1273 - 20 * static_cast<int>(w.size() - 1);
  std::vector<double> x;
  for (std::size_t r = 0; r < w.size(); ++r) x.push_back(1273 - 20.0 * static_cast<double>(r));
  in.w = table(std::move(names), x, std::move(w));
  return in;
}

TEST(MainGraphEfficiencies, TitleAndFactorFollowTheLargestMagnitude) {
  struct Case {
    double lo, hi;
    const char* title;
    const char* labels[4];
  } cases[] = {
      // u = 0.003 < 0.005: x 10^6, B = 3000, C = -2000, E = 5003
      {-0.002, 0.003, "10^6*w(i)", {"2001", "1001", "   1", "-999"}},
      // u = 0.3: x 10^3, B = 300, C = -100, E = 403
      {-0.1, 0.3, "10^3*w(i)", {" 221", " 141", "  61", " -19"}},
      // u = 8: no factor, B = 8, C = -2, E = 13
      {-2.0, 8.0, "w(i)", {"   7", "   5", "   3", "   1"}},
  };
  for (const auto& k : cases) {
    Canvas c(kMainGraphWidth, kMainGraphHeight);
    ASSERT_TRUE(bilder(c, kTransportEfficiencies, transportWith({"CuCl", "Cl2"}, {{0, 0}, {k.lo, k.hi}})));
    EXPECT_EQ(textAt(c, 8, 8), k.title) << k.hi;
    const int labelY[4] = {82, 160, 238, 316};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(textAt(c, 10, labelY[i]), k.labels[i]) << k.hi << " " << i;
  }
}

TEST(MainGraphEfficiencies, OneScaleForBothSignsAndAllZeroSpeciesLeftOut) {
  // Values -0.002 ... 0.003 become -2000 ... 3000 (B = 3000, E = 5003):
  // y = ((B + 1) - 10^6 w) / E * 390 + 10, truncated: 0 at y = 243,
  // -0.002 at 399, 0.003 at 10.
  Canvas c(kMainGraphWidth, kMainGraphHeight);
  ASSERT_TRUE(bilder(c, kTransportEfficiencies,
                     transportWith({"CuCl", "O2", "Cl2"}, {{0, 0, 0}, {-0.002, 0, 0.003}, {-0.0002, 0, 0.0002}})));
  const auto first = linesOfColour(c, 2, curveColour(0));   // CuCl
  const auto second = linesOfColour(c, 2, curveColour(1));  // Cl2; O2 is all 0
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[0].y1, 243);
  EXPECT_EQ(first[0].y2, 399);
  EXPECT_EQ(second[0].y2, 10);
  // A small negative value lies below the zero line, a small positive one
  // above it, at the same distance.
  EXPECT_GT(first[1].y2, first[0].y1);
  EXPECT_LT(second[1].y2, second[0].y1);
  EXPECT_NEAR(first[1].y2 - 243, 243 - second[1].y2, 1);
  EXPECT_FALSE(hasText(c, "O2"));
  EXPECT_EQ(textAt(c, 460, 24), "CuCl");
  EXPECT_EQ(textAt(c, 460, 42), "Cl2");
}

// Readable graphs: every curve colour stands out on the white picture
// (contrast at least 3:1, as for graphics on screen), long y tick labels
// take a smaller font instead of running into the axis, and the y titles
// lie over the curves on a white ground.
TEST(MainGraphReadability, ColoursLabelsAndTitles) {
  const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  for (int n = 0; n < 22; ++n) {
    const Rgb rgb = curveColour(n);
    const double L = 0.2126 * linear(((rgb >> 16) & 0xFF) / 255.0) + 0.7152 * linear(((rgb >> 8) & 0xFF) / 255.0) +
                     0.0722 * linear((rgb & 0xFF) / 255.0);
    EXPECT_GE(1.05 / (L + 0.05), 3.0) << "colour " << n << " " << std::hex << rgb;
  }

  // Rates up to 14.7 mg/h: labels of six characters ("14.698").
  NormalGraphInputs in;
  in.CalcKind = CalculationKind::Transport;
  in.T1 = 1273;
  in.T2 = 1233;
  in.DeltaT = -20;
  in.NKR = 1;
  in.molarMasses = {100};
  in.crossSection = 1.2;
  in.distance = 12.0;
  in.CVT = table({"CuO"}, {1253, 1233}, {{1469.8, 100}, {0, 0}});
  Canvas c(kMainGraphWidth, kMainGraphHeight);
  ASSERT_TRUE(bilder(c, kMigrationRates, in));
  const auto& ops = c.ops();
  std::size_t lastCurve = 0, titleText = 0;
  int labelSize = 0, labelLength = 0;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (ops[i].kind == DrawOp::Kind::Line && ops[i].width == 2) lastCurve = i;
    if (ops[i].kind == DrawOp::Kind::Text && ops[i].x1 == 8 && ops[i].y1 == 30) titleText = i;
    if (ops[i].kind == DrawOp::Kind::Text && ops[i].x1 == 10 && ops[i].y1 == 82) {
      labelSize = ops[i].fontSize;
      labelLength = static_cast<int>(ops[i].text.size());
    }
  }
  ASSERT_EQ(labelLength, 6) << textAt(c, 10, 82);
  // Six characters of at least 0.57 of the font height each end before the
  // axis only below 9 pixels.
  EXPECT_LE(labelSize, 8);
  EXPECT_GE(labelSize, 7);
  EXPECT_GT(titleText, lastCurve) << "the title is drawn before the curves";
  ASSERT_GE(titleText, 2u);
  EXPECT_EQ(ops[titleText - 1].kind, DrawOp::Kind::FillRect);  // on white
  EXPECT_EQ(ops[titleText - 1].colour, kWhite);

  // Short labels keep the normal size.
  in.CVT = table({"CuO"}, {1253, 1233}, {{45, 0}, {20, 0}});
  ASSERT_TRUE(bilder(c, kMigrationRates, in));
  EXPECT_EQ(textAt(c, 10, 82), "0.361");
  for (const DrawOp& op : c.ops()) {
    if (op.kind == DrawOp::Kind::Text && op.x1 == 10 && op.y1 == 82) {
      EXPECT_EQ(op.fontSize, 10);
    }
  }
}

TEST(MainGraphMigrationRates, LargestRateOf045MilligramPerHour) {
  // CVT_ rates x 10^6; q = 1.2 cm^2, s = 12 cm, M = 100 g/mol: the graph
  // value q * t * M / s = 10 t (10^-3 mg/h); t = 45 gives 0.45 mg/h.
  NormalGraphInputs in;
  in.CalcKind = CalculationKind::Transport;
  in.T1 = 1273;
  in.T2 = 1233;
  in.DeltaT = -20;
  in.NKR = 3;
  in.molarMasses = {100, 100, 50};
  in.crossSection = 1.2;
  in.distance = 12.0;
  in.CVT = table({"CuO", "Cu2O", "CuCl"}, {1253, 1233}, {{45, 0, 10}, {20, 0, 0}});
  Canvas c(kMainGraphWidth, kMainGraphHeight);
  ASSERT_TRUE(bilder(c, kMigrationRates, in));
  EXPECT_EQ(textAt(c, 10, 82), "0.361");
  EXPECT_EQ(textAt(c, 10, 160), "0.271");
  EXPECT_EQ(textAt(c, 10, 238), "0.181");
  EXPECT_EQ(textAt(c, 10, 316), "0.091");
  EXPECT_EQ(textAt(c, 8, 8), " TR");
  EXPECT_EQ(textAt(c, 8, 30), "mg/h");
  // CuO in colour 1 from the source (0 at y = 400) to 450 and 200 of 451:
  // (1 - 450/451) * 390 + 10 = 10.86 and (1 - 200/451) * 390 + 10 = 227.05,
  // truncated.
  const auto cuo = linesOfColour(c, 2, curveColour(1));
  ASSERT_EQ(cuo.size(), 2u);
  EXPECT_EQ(cuo[0].x1, 40);
  EXPECT_EQ(cuo[0].y1, 400);
  EXPECT_EQ(cuo[0].y2, 10);
  EXPECT_EQ(cuo[1].y2, 227);
  // Cu2O never deposits: no curve, no legend; CuCl is second (colour 2).
  EXPECT_FALSE(hasText(c, "Cu2O"));
  EXPECT_EQ(textAt(c, 460, 28), "CuO");
  EXPECT_EQ(textAt(c, 460, 50), "CuCl");
  EXPECT_EQ(linesOfColour(c, 3, curveColour(2)).size(), 1u);
}

TEST(MainGraphMigrationRates, VariablePhasesUseMolePerHour) {
  NormalGraphInputs in;
  in.CalcKind = CalculationKind::Transport;
  in.T1 = 1273;
  in.T2 = 1253;
  in.DeltaT = -20;
  in.NKR = 1;
  in.NKV = 1;
  in.crossSection = 1.2;
  in.distance = 12.0;
  in.CVT = table({"CuO", "MixPhase"}, {1253}, {{0.5, 2.0}});  // 10^-6 mol/h x 10^3 = 50, 200
  Canvas c(kMainGraphWidth, kMainGraphHeight);
  ASSERT_TRUE(bilder(c, kMigrationRates, in));
  EXPECT_EQ(textAt(c, 8, 30), "10^-6*mol/h");
  // A = trunc(200 + 1) = 201, step 40: labels 0.161 ... 0.041
  EXPECT_EQ(textAt(c, 10, 82), "0.161");
  const auto mix = linesOfColour(c, 2, curveColour(2));
  ASSERT_EQ(mix.size(), 1u);
  EXPECT_EQ(mix[0].y2, 11);  // (1 - 200/201) * 390 + 10 = 11.94, truncated
}

SeriesGraphInputs quantitySeries(bool endOfSeries) {
  SeriesGraphInputs in;
  in.kind = SeriesKind::QuantityOneTemperature;
  in.component = "Cl2";
  in.lower = 0.01;
  in.upper = 0.1;
  in.width = 0.01;
  in.endOfSeries = endOfSeries;
  std::vector<double> x;
  std::vector<std::vector<double>> rows;
  for (int k = 0; k < 10; ++k) {
    x.push_back(0.01 + 0.01 * k);
    rows.push_back({-3.0 + 0.1 * k});
  }
  in.pserie = table({"CuCl"}, x, rows);
  return in;
}

TEST(SeriesGraphXAxis, QuantitySeriesTicksTitlesAndEnds) {
  for (bool end : {false, true}) {
    Canvas c(kMainGraphWidth, kMainGraphHeight);
    ASSERT_TRUE(spezialbilder(c, kPartialPressures, quantitySeries(end)));
    // L = 10000, U' = 100000 (x 10^-6 mmol): labels (L + k * 18000) / 10^6
    EXPECT_EQ(textAt(c, 114, 410), "  0.0280");
    EXPECT_EQ(textAt(c, 192, 410), "  0.0460");
    EXPECT_EQ(textAt(c, 270, 410), "  0.0640");
    EXPECT_EQ(textAt(c, 348, 410), "  0.0820");
    EXPECT_EQ(textAt(c, 8, 410), end ? "n(Cl2) / mmol" : "n(Cl2) / mmol ---->");
    EXPECT_EQ(textAt(c, 8, 30), " /atm");
    const auto curve = linesOfColour(c, 2, kBlack);
    ASSERT_EQ(curve.size(), 9u);
    EXPECT_EQ(curve.front().x1, 40);
    EXPECT_EQ(curve.back().x2, 430);
  }
}

TEST(SeriesGraphXAxis, MeanTemperatureSeries) {
  SeriesGraphInputs in;
  in.kind = SeriesKind::MeanTemperature;
  in.TMean1 = 1073;
  in.TMean2 = 1273;
  in.TMeanStep = 20;
  std::vector<double> x;
  std::vector<std::vector<double>> rows;
  for (int k = 0; k < 11; ++k) {
    x.push_back(1073 + 20 * k);
    rows.push_back({0.1 * k, 0});
  }
  in.trserie = table({"CuO", "Cu2O"}, x, rows);
  Canvas c(kMainGraphWidth, kMainGraphHeight);
  ASSERT_TRUE(spezialbilder(c, kMigrationRates, in));
  EXPECT_EQ(textAt(c, 114, 410), "1113");
  EXPECT_EQ(textAt(c, 348, 410), "1233");
  EXPECT_EQ(textAt(c, 8, 410), "(T1+T2)/2 / K ---->");
  // Largest 1.0 mg/h: internal 1000, A = 1200, step 240.
  EXPECT_EQ(textAt(c, 10, 82), "0.960");
  EXPECT_EQ(textAt(c, 10, 316), "0.240");
  const auto cuo = linesOfColour(c, 2, curveColour(1));
  ASSERT_EQ(cuo.size(), 10u);
  EXPECT_EQ(cuo.back().x2, 430);
  // (1 - 1000/1200) * 390 + 10 is 75 on paper; in doubles it lies just
  // below and truncates to 74.
  EXPECT_EQ(cuo.back().y2, 74);
  EXPECT_FALSE(hasText(c, "Cu2O"));
}

TEST(SeriesGraphMigrationRates, AllZeroDrawsNothingAndTinyRatesStillHaveAnAxis) {
  SeriesGraphInputs in;
  in.kind = SeriesKind::MeanTemperature;
  in.TMean1 = 1073;
  in.TMean2 = 1113;
  in.TMeanStep = 20;
  in.trserie = table({"CuO"}, {1073, 1093, 1113}, {{0}, {0}, {0}});
  Canvas c(kMainGraphWidth, kMainGraphHeight);
  EXPECT_FALSE(spezialbilder(c, kMigrationRates, in));
  EXPECT_TRUE(lines(c, 2).empty());
  // 0.0005 mg/h: 1.2 * 0.5 truncates to 0, which would divide by zero; the
  // axis keeps A = 1 and the curve stays at finite points.
  in.trserie = table({"CuO"}, {1073, 1093, 1113}, {{0}, {0.0005}, {0.0002}});
  ASSERT_TRUE(spezialbilder(c, kMigrationRates, in));
  const auto cuo = linesOfColour(c, 2, curveColour(1));
  ASSERT_EQ(cuo.size(), 2u);
  EXPECT_EQ(cuo[0].y2, 205);  // half of A = 1: (1 - 0.5) * 390 + 10
}

TEST(SeriesGraph, EfficienciesUseLegendSpacing22AndMissingDataLeavesTheAreaEmpty) {
  SeriesGraphInputs in = quantitySeries(false);
  in.kind = SeriesKind::QuantityTransport;
  in.wserie = table({"CuCl", "Cl2"}, {0.01, 0.02}, {{0.1, -0.2}, {0.2, -0.1}});
  Canvas c(kMainGraphWidth, kMainGraphHeight);
  ASSERT_TRUE(spezialbilder(c, kTransportEfficiencies, in));
  EXPECT_EQ(textAt(c, 460, 28), "CuCl");
  EXPECT_EQ(textAt(c, 460, 50), "Cl2");
  EXPECT_FALSE(spezialbilder(c, kSolubility, in));  // no "lserie.tmp"
  EXPECT_TRUE(test::opsOf(c, DrawOp::Kind::Text).empty());
}

TEST(MainGraphScales, AbsurdTableValuesKeepTheAxisArithmeticDefined) {
  // A table value of 1e163 (a corrupted file) once made the axis scales
  // overflow their integer conversion; they are clamped to 1e15 now.
  NormalGraphInputs in = transportWith({"CuCl"}, {{0}, {1e163}});
  in.NKR = 1;
  in.molarMasses = {79.545};
  in.crossSection = 1.2;
  in.distance = 12;
  in.l = in.CVT = in.p = in.w;
  for (int item = 0; item < 4; ++item) {
    Canvas c(kMainGraphWidth, kMainGraphHeight);
    EXPECT_TRUE(bilder(c, item, in)) << item;
  }
  Canvas c(kMainGraphWidth, kMainGraphHeight);
  ASSERT_TRUE(bilder(c, kTransportEfficiencies, in));
  // B = 10^15, C = 0, E = 10^15 + 3: labels (B + 1) - k * trunc(E / 5)
  EXPECT_EQ(textAt(c, 10, 82), "800000000000001");
  struct Case {
    double v;
    long long scale;
    int pixel;
  } cases[] = {
      {12.9, 12, 12},
      {-12.9, -12, -12},
      {1e163, 1000000000000000LL, 1000000000},
      {-INFINITY, -1000000000000000LL, -1000000000},
      {NAN, 0, 0},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(truncScale(k.v), k.scale) << k.v;
    EXPECT_EQ(truncPixel(k.v), k.pixel) << k.v;
  }
}

TEST(RadioGroup3Click, RedrawRules) {
  using D = GraphRedraw::Draw;
  struct Case {
    const char* what;
    GraphSelectionState state;
    int item;
    int selection;
    D draw;
  } cases[] = {
      {"temperature series, solubility", {true, false, false, CalculationKind::TemperatureSeries, 0}, 1, 1, D::Bilder},
      {"temperature series has no efficiencies", {true, false, false, CalculationKind::TemperatureSeries, 1}, 2, 1, D::Bilder},
      {"temperature series has no migration rates", {true, false, false, CalculationKind::TemperatureSeries, 0}, 3, 0, D::Bilder},
      {"transport, migration rates", {true, false, false, CalculationKind::Transport, 0}, 3, 3, D::Bilder},
      {"one temperature draws nothing", {true, false, false, CalculationKind::OneTemperature, 0}, 1, 1, D::Nothing},
      {"no results", {false, false, false, CalculationKind::Transport, 0}, 3, 3, D::Nothing},
      {"series mode without series results", {true, true, false, CalculationKind::Transport, 0}, 3, 3, D::Nothing},
      {"transport series, efficiencies", {false, true, true, CalculationKind::Transport, 3}, 2, 2, D::Spezialbilder},
      {"transport series has no partial pressures", {false, true, true, CalculationKind::Transport, 3}, 0, 3, D::Spezialbilder},
      {"transport series has no solubilities", {false, true, true, CalculationKind::Transport, 2}, 1, 2, D::Spezialbilder},
      {"one-temperature series, solubility", {false, true, true, CalculationKind::OneTemperature, 0}, 1, 1, D::Spezialbilder},
      {"one-temperature series has no migration rates", {false, true, true, CalculationKind::OneTemperature, 1}, 3, 1, D::Spezialbilder},
  };
  for (const auto& k : cases) {
    const GraphRedraw r = RadioGroup3Click(k.state, k.item);
    EXPECT_EQ(r.selection, k.selection) << k.what;
    EXPECT_EQ(r.draw, k.draw) << k.what;
  }
}

}  // namespace
}  // namespace pelkaro::graphs
