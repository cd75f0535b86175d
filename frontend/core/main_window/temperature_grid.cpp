/*
 * Turns row 1 of a temperature grid into integers, cell by cell as cell(column, row). One cell
 * that does not parse empties the whole result, so no caller gets a half-read grid.
 */
#include "frontend/core/main_window/temperature_grid.hpp"

#include "frontend/core/base/text_format.hpp"

namespace pelkaro {

std::optional<TemperatureGrid> readTemperatureGrid(const StringGrid& grid) {
  const auto t1 = parseInteger(grid.cell(0, 1));
  const auto t2 = parseInteger(grid.cell(1, 1));
  const auto dt = parseInteger(grid.cell(2, 1));
  // Tests for a missing number, not for zero: a cell holding 0 is accepted.
  if (!t1 || !t2 || !dt) return std::nullopt;
  return TemperatureGrid{*t1, *t2, *dt};
}

std::optional<MeanTemperatureGrid> readMeanTemperatureGrid(const StringGrid& grid) {
  const auto mean1 = parseInteger(grid.cell(0, 1));
  const auto mean2 = parseInteger(grid.cell(1, 1));
  const auto step = parseInteger(grid.cell(2, 1));
  const auto dt = parseInteger(grid.cell(3, 1));
  if (!mean1 || !mean2 || !step || !dt) return std::nullopt;
  return MeanTemperatureGrid{*mean1, *mean2, *step, *dt};
}

}  // namespace pelkaro
