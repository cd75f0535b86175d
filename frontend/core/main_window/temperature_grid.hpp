// The temperatures typed into the main window's two temperature grids,
// read as integers in K: StringGrid2 (T1 or T(Source), T2 or T(Sink),
// Delta T) and StringGrid3 of the mean-temperature series (T(mean)1,
// T(mean)2, the step width and Delta T). Each grid has one row of values,
// row 1, below its titles. The checks of the values are the callers' own
// (each shows its own messages).
#pragma once

#include "frontend/core/main_window/controls.hpp"

#include <optional>

namespace pelkaro {

struct TemperatureGrid {
  int T1 = 0;  // T1 of a temperature series, T(Source) of a transport
  int T2 = 0;  // T2, T(Sink)
  int DT = 0;  // Delta T as typed
};

// The three cells of row 1; nothing when one of them is not an integer.
std::optional<TemperatureGrid> readTemperatureGrid(const StringGrid& grid);

struct MeanTemperatureGrid {
  int TMean1 = 0;
  int TMean2 = 0;
  int Step = 0;
  int DT = 0;  // T(Sink) - T(Source) of every step
};

// The four cells of row 1; nothing when one of them is not an integer.
std::optional<MeanTemperatureGrid> readMeanTemperatureGrid(const StringGrid& grid);

}  // namespace pelkaro
