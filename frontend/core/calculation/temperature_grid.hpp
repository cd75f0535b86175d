// The temperatures typed into the main window's two temperature grids,
// read as integers in K: the row of StringGrid2 (T1 or T(Source), T2 or
// T(Sink), Delta T) and the row of StringGrid3 of the mean-temperature
// series (T(mean)1, T(mean)2, the step width and Delta T). The checks of
// the values are the callers' own (each shows its own messages).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelkaro {

struct TemperatureGrid {
  int T1 = 0;  // T1 of a temperature series, T(Source) of a transport
  int T2 = 0;  // T2, T(Sink)
  int DT = 0;  // Delta T as typed
};

// The first three cells of the row; nothing when one of them is missing or
// not an integer.
std::optional<TemperatureGrid> readTemperatureGrid(const std::vector<std::string>& row);

struct MeanTemperatureGrid {
  int TMean1 = 0;
  int TMean2 = 0;
  int Step = 0;
  int DT = 0;  // T(Sink) - T(Source) of every step
};

// The first four cells of the row; nothing when one of them is missing or
// not an integer.
std::optional<MeanTemperatureGrid> readMeanTemperatureGrid(const std::vector<std::string>& row);

}  // namespace pelkaro
