// The plot of the selected record: its curve, the axes, the note instead of
// a curve, and the pictures saved as PNG and SVG.
#include "lumbra/app/plot_view.hpp"
#include "lumbra/core/record_functions.hpp"
#include "lumbra_gui_support.hpp"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>
#include <set>

namespace lumbra::app::test {
namespace {

// Axes around ranges of every kind: the ends hold the range, the ticks run
// from end to end in one round step, and there are not too many.
TEST(LumbraPlotAxis, TicksAreRoundAndHoldTheRange) {
  // A zero-width or tiny range is as valid an input as a wide one, so lo may equal hi but is not
  // above it in these cases.
  struct Case {
    double lo, hi;
  };
  // The cases include a range far from zero, one that crosses zero with small numbers, large
  // numbers, and two of zero width, {5, 5} and {0, 0}, which must still widen to an axis whose min
  // lies below its max.
  const Case cases[] = {{298.15, 1500}, {0, 1}, {-120.3, -80.1}, {5, 5}, {-0.004, 0.0031}, {1e5, 3.2e6}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + " .. " + std::to_string(c.hi));
    const Axis a = niceAxis(c.lo, c.hi);
    EXPECT_LE(a.min, c.lo);
    EXPECT_GE(a.max, c.hi);
    EXPECT_LT(a.min, a.max);
    ASSERT_GE(a.ticks.size(), 2u);
    EXPECT_LE(a.ticks.size(), 9u);
    EXPECT_DOUBLE_EQ(a.ticks.front(), a.min);
    EXPECT_NEAR(a.ticks.back(), a.max, 1e-9 * std::abs(a.max));
    const double step = a.ticks[1] - a.ticks[0];
    // Dividing the step by its power of ten leaves the leading factor: a step of 200 has the
    // logarithm 2.301, floored to 2, so 200 / 100 = 2. The 1e-9 keeps a step such as 0.001, whose
    // logarithm may come out a hair below -3, from being floored to -4 and giving 10.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 || std::abs(mantissa - 5) < 1e-6)
        << step;
    // The labels tell the ticks apart.
    std::set<std::string> labels;
    // With too few decimals neighbouring ticks would print alike, and the set would hold fewer
    // labels than there are ticks.
    for (double t : a.ticks) labels.insert(tickLabel(t, a.decimals));
    EXPECT_EQ(labels.size(), a.ticks.size());
  }
  // A tick that rounding leaves just below zero must not be printed as -0.0.
  EXPECT_EQ(tickLabel(-1e-12, 1), "0.0");
  EXPECT_EQ(tickLabel(1500, 0), "1500");
}

TEST(LumbraPlotCurve, FollowsTheRecordsFunctionsOrSaysWhyNot) {
  CollectionRecord r;
  r.formula = "ZnS";
  r.kind = 1;
  r.numbers = {"-48.5", "13.8", "12.16", "1.24", "-1.36", "298.15"};
  const auto plot = recordPlot(r, Quantity::HeatCapacity, 400.0, 1200.0);
  ASSERT_FALSE(plot.points.empty());
  EXPECT_TRUE(plot.note.empty());
  EXPECT_DOUBLE_EQ(plot.points.front().first, 400.0);
  EXPECT_DOUBLE_EQ(plot.points.back().first, 1200.0);
  // Numbers 2 to 4 of the record are the Cp coefficients, the second scaled by 1e-3 and the third
  // by 1e5: at 400 K, 12.16 + 0.496 - 0.85 = 11.806.
  for (const auto& [T, cp] : plot.points) ASSERT_NEAR(cp, 12.16 + 1.24e-3 * T - 1.36e5 / (T * T), 1e-9) << T;
  EXPECT_EQ(plot.yLabel, "Cp (cal/(mol K))");
  EXPECT_EQ(plot.title, "ZnS: Cp");

  // H - H(298) in kcal/mol, as the record's H.
  const auto h = recordPlot(r, Quantity::EnthalpyIncrement, 298.15, 1000.0);
  const HeatCapacityData d = HeatCapacityData::fromRecord(*recordValues(r));
  EXPECT_NEAR(h.points.back().second, (enthalpy(d, 1000) - enthalpy(d, 298.15)) / 1000, 1e-9);
  EXPECT_NEAR(h.points.front().second, 0, 1e-9);

  struct NoCurve {
    const char* number;
    std::optional<double> lo, hi;
  };
  // Only the first case spoils a number. The other two write back the 12.16 that was there, so
  // that the range alone is at fault: reversed, or without a lower end.
  const NoCurve cases[] = {{"x", 298.15, 1500.0}, {"12.16", 1500.0, 298.15}, {"12.16", std::nullopt, 1500.0}};
  for (const NoCurve& c : cases) {
    CollectionRecord bad = r;
    bad.numbers[2] = c.number;
    const auto p = recordPlot(bad, Quantity::Entropy, c.lo, c.hi);
    EXPECT_TRUE(p.points.empty()) << c.number;
    EXPECT_FALSE(p.note.empty()) << c.number;
  }
}

struct PlotGui : LumbraWindowFixture {
  PlotView* Plot() { return W<PlotView>("plot"); }
};

TEST_F(PlotGui, TheSelectedRecordsCurveFollowsTheControls) {
  Open(ExampleCollection());
  W<QTableWidget>("records")->selectRow(1);
  W<QComboBox>("quantity")->setCurrentIndex(3);
  EXPECT_EQ(Plot()->plot().title, "S: G/RT");
  ASSERT_FALSE(Plot()->plot().points.empty());
  EXPECT_DOUBLE_EQ(Plot()->plot().points.front().first, 298.15);
  EXPECT_DOUBLE_EQ(Plot()->plot().points.back().first, 1500.0);
  // The number has a decimal comma, and the curve must follow the text as it is set, without Enter
  // or a change of focus.
  W<QLineEdit>("plotTo")->setText(QStringLiteral("900,5"));
  EXPECT_DOUBLE_EQ(Plot()->plot().points.back().first, 900.5);
  // A start below 0 K must clear the curve and give a note, not leave the last good curve
  // standing.
  W<QLineEdit>("plotFrom")->setText(QStringLiteral("-3"));
  EXPECT_TRUE(Plot()->plot().points.empty());
  EXPECT_FALSE(Plot()->plot().note.empty());
}

TEST_F(PlotGui, ThePictureIsSavedAsPngOrSvgByTheExtension) {
  Open(ExampleCollection());
  W<QTableWidget>("records")->selectRow(0);
  W<QComboBox>("quantity")->setCurrentIndex(2);
  // The answer has to be in place before the click, because the click asks for the file name.
  dialogs.answerSave(temp / "zn.png");
  Click(W<QPushButton>("savePicture"));
  dialogs.answerSave(temp / "zn", 1);  // no extension, the SVG filter chosen
  Click(W<QPushButton>("savePicture"));
  EXPECT_TRUE(dialogs.messages().empty());
  EXPECT_EQ(dialogs.asked.back().parent, window.get());

  const QImage png(QString::fromStdString((temp / "zn.png").string()));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), kPictureSize);
  std::set<QRgb> colours;
  int curve = 0;
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x) {
      const QRgb c = png.pixel(x, y);
      colours.insert(c);
      // Black, white and grey have equal red and blue, so a pixel whose blue exceeds its red by
      // more than 80 is taken as curve: (40, 90, 200) counts, (120, 120, 120) does not.
      if (qBlue(c) > qRed(c) + 80) ++curve;
    }
  EXPECT_GT(colours.size(), 2u);
  EXPECT_GT(curve, 300) << "the curve is drawn";

  const std::string svg = ReadAll(temp / "zn.svg");
  ASSERT_FALSE(svg.empty());
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("Zn: S"), std::string::npos) << "the title";
  EXPECT_NE(svg.find("<path"), std::string::npos) << "the curve";
}

}  // namespace
}  // namespace lumbra::app::test
