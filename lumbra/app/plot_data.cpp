/*
 * Turns a record and a temperature range into plain plot data: points, axes and labels, or a note.
 * recordPlot() checks its input step by step, and the first check that fails returns a plot with a
 * note and usable axes. Otherwise it samples the record, takes the chosen quantity from each
 * sample and lets niceAxis() fit both axes.
 */
#include "lumbra/app/plot_data.hpp"

#include "common/numbers.hpp"
#include "frontend/core/base/text_format.hpp"
#include "lumbra/core/record_functions.hpp"

#include <algorithm>
#include <cmath>

namespace lumbra::app {

namespace {

constexpr int kCurvePoints = 241;

// Rounds up to the next 1, 2 or 5 times a power of ten: 171.7 has power 100, 100 is too small, so
// 200. The small tolerance keeps a value that is round but for rounding errors.
double roundStep(double rough) {
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= rough * (1 - 1e-9)) return m * power;
  return 10 * power;
}

double valueOf(const ThermoPoint& p, Quantity q) {
  switch (q) {
    case Quantity::HeatCapacity:
      return p.Cp;
    case Quantity::EnthalpyIncrement:
      return p.HminusH298 / 1000.0;  // kcal/mol as the record's H
    case Quantity::Entropy:
      return p.S;
    case Quantity::GibbsOverRT:
      return p.GoverRT;
  }
  return 0;
}

const QuantityInfo& infoOf(Quantity q) {
  for (const QuantityInfo& i : kQuantities)
    if (i.quantity == q) return i;
  return kQuantities.front();
}

}  // namespace

Axis niceAxis(double lo, double hi, int maxTicks) {
  if (lo > hi) std::swap(lo, hi);
  // A constant curve at 5 gets half = 1 and so the range 4 to 6.
  if (!(hi - lo > 1e-12 * std::max(1.0, std::abs(hi)))) {
    const double half = std::max(1.0, std::abs(lo) * 0.05);
    lo -= half;
    hi += half;
  }
  // n ticks enclose n - 1 steps: 298.15 to 1500 gives 171.7, step 200, and ticks from 200 to 1600.
  const double step = roundStep((hi - lo) / std::max(1, maxTicks - 1));
  Axis a;
  a.min = std::floor(lo / step + 1e-9) * step;
  a.max = std::ceil(hi / step - 1e-9) * step;
  const int count = static_cast<int>(std::lround((a.max - a.min) / step));
  // Multiplied from the index, so rounding errors do not add up along the axis.
  for (int i = 0; i <= count; ++i) a.ticks.push_back(a.min + i * step);
  a.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
  return a;
}

std::string tickLabel(double value, int decimals) {
  std::string s = common::num::fixed(value, decimals);
  // Nothing but minus, zeros and point is a zero: -0.001 with 2 decimals gives "0.00".
  if (s.find_first_not_of("-0.") == std::string::npos) return common::num::fixed(0.0, decimals);
  return s;
}

PlotData recordPlot(const CollectionRecord& fields, Quantity q, std::optional<double> Tlow,
                    std::optional<double> Thigh) {
  PlotData plot;
  const QuantityInfo& info = infoOf(q);
  plot.title = pelkaro::trim(fields.formula) + ": " + info.name;
  plot.yLabel = info.axisLabel;
  plot.x = niceAxis(Tlow.value_or(kPlotDefaultLow), Thigh.value_or(kPlotDefaultHigh));
  plot.y = niceAxis(0, 1);
  const auto values = recordValues(fields);
  if (!values) {
    plot.note = "No curve: the record has numbers that are not numbers.";
    return plot;
  }
  if (!Tlow || !Thigh || !(*Thigh > *Tlow)) {
    plot.note = "No curve: give temperatures above 0 K, the first below the second.";
    return plot;
  }
  const HeatCapacityData data = HeatCapacityData::fromRecord(*values);
  if (!(data.T0 > 0)) {
    plot.note = "No curve: the reference temperature T0 is not above 0 K.";
    return plot;
  }
  double lo = 0, hi = 0;
  for (const ThermoPoint& p : thermoTable(data, *Tlow, *Thigh, kCurvePoints)) {
    const double v = valueOf(p, q);
    // One value that is not finite drops the points gathered so far, as a plot with a note has
    // none.
    if (!std::isfinite(v)) {
      plot.points.clear();
      plot.note = "No curve: the values of this record are not finite in this range.";
      return plot;
    }
    // The first value sets both bounds; starting from 0 would stretch the axis down or up to zero.
    lo = plot.points.empty() ? v : std::min(lo, v);
    hi = plot.points.empty() ? v : std::max(hi, v);
    plot.points.emplace_back(p.T, v);
  }
  plot.x = niceAxis(*Tlow, *Thigh);
  plot.y = niceAxis(lo, hi);
  return plot;
}

std::optional<double> temperatureValue(std::string_view text) {
  std::string t(text);
  std::replace(t.begin(), t.end(), ',', '.');
  const auto v = pelkaro::parseNumber(t);
  // Written so that NaN is refused along with zero and negative numbers.
  if (!v || !(*v > 0)) return std::nullopt;
  return v;
}

}  // namespace lumbra::app
