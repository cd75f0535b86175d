// What the plot of a record shows, without any window toolkit: the curve of
// one thermodynamic function of the record over a temperature range, the
// axes with their ticks and labels, or a note why there is no curve.
#pragma once

#include "lumbra/core/collection.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumbra::app {

enum class Quantity { HeatCapacity, EnthalpyIncrement, Entropy, GibbsOverRT };

struct QuantityInfo {
  Quantity quantity;
  const char* name;       // as the combo box lists it
  const char* axisLabel;  // with the unit
};
inline constexpr std::array<QuantityInfo, 4> kQuantities = {{
    {Quantity::HeatCapacity, "Cp", "Cp (cal/(mol K))"},
    {Quantity::EnthalpyIncrement, "H - H(298)", "H - H(298) (kcal/mol)"},
    {Quantity::Entropy, "S", "S (cal/(mol K))"},
    {Quantity::GibbsOverRT, "G/RT", "G/RT"},
}};

// The default range of the plot, in K.
inline constexpr double kPlotDefaultLow = 298.15;
inline constexpr double kPlotDefaultHigh = 1500.0;

struct Axis {
  double min = 0, max = 1;    // the ends of the axis (the outer ticks)
  std::vector<double> ticks;  // from min to max
  int decimals = 0;           // of the tick labels
};

// An axis around [lo, hi] with ticks at round steps (1, 2 or 5 times a
// power of ten), at most about `maxTicks` of them. A range of one value is
// widened around it so that a constant curve lies inside the axis.
Axis niceAxis(double lo, double hi, int maxTicks = 8);

// The label of tick `value` with the axis' decimals; never "-0".
std::string tickLabel(double value, int decimals);

struct PlotData {
  std::string title;  // "ZnS: Cp"
  std::string xLabel = "T (K)";
  std::string yLabel;
  std::vector<std::pair<double, double>> points;  // (T, value); empty with a note
  Axis x, y;
  std::string note;  // why there is no curve
};

// The plot of quantity `q` of a record from `Tlow` to `Thigh` (nothing: the
// field's text is not a temperature). A record whose numbers are not
// numbers, or a range that is no range, gives a plot without points and a
// short note.
PlotData recordPlot(const CollectionRecord& fields, Quantity q, std::optional<double> Tlow,
                    std::optional<double> Thigh);

// A temperature typed into a field, in K: a number above 0 with a point or
// a comma as decimal separator; nothing for anything else.
std::optional<double> temperatureValue(std::string_view text);

}  // namespace lumbra::app
