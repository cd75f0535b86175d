// Pieces shared by the main-window graphs and the VizIdevo viewer: the curve
// colour table and the conversion of real coordinates to whole pixels. The
// fixed-width number texts of the tick labels, listings and exports are
// formatFixed and formatInteger (base/text_format.hpp).
#pragma once

#include "frontend/core/graphs/canvas.hpp"

#include <string>

namespace pelkaro::graphs {

// Colour of curve number `number` (0 black, 1 blue, 2 green, 3 red, ... 21
// blue); numbers outside 0..21 give black. The main window and VizIdevo use
// the same table.
Rgb curveColour(int number);

// A coordinate computed in reals, truncated towards zero as the graphs'
// geometry prescribes. Values far outside the picture are clamped to
// +-1e9 pixels so that the conversion to int is always defined (NaN gives
// 0; the graphs leave non-finite points out before they get here).
int truncPixel(double v);

// A scale number of an axis (a truncated extreme or span), truncated
// towards zero and clamped to +-1e15 so that the conversion is defined and
// the axis arithmetic cannot overflow, whatever a table holds; NaN gives 0.
long long truncScale(double v);

}  // namespace pelkaro::graphs
