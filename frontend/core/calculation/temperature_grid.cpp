#include "frontend/core/calculation/temperature_grid.hpp"

#include "frontend/core/base/text_format.hpp"

namespace pelkaro {

namespace {

// The integers of the first `count` cells; nothing when one is missing or
// not an integer.
std::optional<std::vector<int>> integers(const std::vector<std::string>& row, std::size_t count) {
  if (row.size() < count) return std::nullopt;
  std::vector<int> values;
  for (std::size_t i = 0; i < count; ++i) {
    const auto v = parseInteger(row[i]);
    if (!v) return std::nullopt;
    values.push_back(*v);
  }
  return values;
}

}  // namespace

std::optional<TemperatureGrid> readTemperatureGrid(const std::vector<std::string>& row) {
  const auto v = integers(row, 3);
  if (!v) return std::nullopt;
  return TemperatureGrid{(*v)[0], (*v)[1], (*v)[2]};
}

std::optional<MeanTemperatureGrid> readMeanTemperatureGrid(const std::vector<std::string>& row) {
  const auto v = integers(row, 4);
  if (!v) return std::nullopt;
  return MeanTemperatureGrid{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}

}  // namespace pelkaro
