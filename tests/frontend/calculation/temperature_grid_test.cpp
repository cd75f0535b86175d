// The temperature grids read as integers: every cell of row 1 must be one.
#include "frontend/core/calculation/temperature_grid.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelkaro {
namespace {

// The cells of a grid row as the window and batch mode hand them on.
std::vector<std::string> rowOf(std::initializer_list<const char*> row) { return {row.begin(), row.end()}; }

TEST(TemperatureGrid, ReadsTheThreeCellsOfRowOne) {
  struct Case {
    std::initializer_list<const char*> row;
    std::optional<TemperatureGrid> expected;
  } cases[] = {
      {{"1273", "1173", "-20"}, TemperatureGrid{1273, 1173, -20}},
      {{" 900 ", "+1000", "0"}, TemperatureGrid{900, 1000, 0}},  // blanks and a sign; Delta T 0 is the caller's check
      {{"1273", "1173.0", "-20"}, std::nullopt},                 // a point makes it no integer
      {{"1273", "", "-20"}, std::nullopt},
      {{"1273", "1173", "x"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto grid = readTemperatureGrid(rowOf(c.row));
    ASSERT_EQ(grid.has_value(), c.expected.has_value()) << *c.row.begin();
    if (!grid) continue;
    EXPECT_EQ(grid->T1, c.expected->T1);
    EXPECT_EQ(grid->T2, c.expected->T2);
    EXPECT_EQ(grid->DT, c.expected->DT);
  }
}

TEST(TemperatureGrid, ReadsTheFourCellsOfTheMeanTemperatureGrid) {
  const auto grid = readMeanTemperatureGrid(rowOf({"1073", "1273", "20", "-100"}));
  ASSERT_TRUE(grid.has_value());
  EXPECT_EQ(grid->TMean1, 1073);
  EXPECT_EQ(grid->TMean2, 1273);
  EXPECT_EQ(grid->Step, 20);
  EXPECT_EQ(grid->DT, -100);
  EXPECT_FALSE(readMeanTemperatureGrid(rowOf({"1073", "1273", "20", "-1e2"})).has_value());
  EXPECT_FALSE(readMeanTemperatureGrid(rowOf({"1073", "1273", "20"})).has_value());  // no fourth cell
}

}  // namespace
}  // namespace pelkaro
