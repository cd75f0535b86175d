// The data file text: data lines, starting amounts, the name block and the
// separation of values that fill their field.
#include "frontend/core/datafile/datafile_text.hpp"

#include "tests/support/datafile_test_support.hpp"

#include <gtest/gtest.h>

namespace pelkaro::test {
namespace {

TEST(DataFileText, DataLineConvertsTheRecordForTheEngine) {
  struct Case {
    std::array<double, kRecordNumbers> values;
    const char* line;
  };
  const Case cases[] = {
      // Enthalpy in cal/mol as a whole number with its point, the entropy
      // with its sign inverted.
      {{-137.168, 19.955, 9.482, 2.081, 18.742, 298.1},
       "     -137168.     -19.955       9.482       2.081      18.742       298.1"},
      {{31.163, 38.474, 4.967, 0, 0, 298.15},
       "       31163.     -38.474       4.967       0.000       0.000       298.1"},
      // No minus sign in front of zeros.
      {{0, 0, 0, 0, -0.0001, 298.1}, "           0.       0.000       0.000       0.000       0.000       298.1"},
      // Rounding to whole calories and three decimals.
      {{1.2346, -0.0004, 1.23456, 0, 0, 1000.04},
       "        1235.       0.000       1.235       0.000       0.000      1000.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(dataLine(c.values), c.line);
}

TEST(DataFileText, ValuesThatFillTheirFieldStaySeparated) {
  // Without the blank the engine would read "12345678." and the entropy as
  // one value.
  const std::string line = dataLine({123456789.012, -12345678.9, 0, 0, 0, 298.1});
  EXPECT_EQ(line, "123456789012. 12345678.900       0.000       0.000       0.000       298.1");
  std::string coefficients;
  for (int c : {1, 100, 2}) appendField(coefficients, std::to_string(c), 3);
  EXPECT_EQ(coefficients, "  1 100  2");
  std::string first;
  appendField(first, "100.000", 7);
  EXPECT_EQ(first, "100.000");
}

TEST(DataFileText, StartingAmountsTenToALine) {
  const std::string v = "0.1E-07";
  const auto row = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + v;
    return s;
  };
  struct Case {
    int NG;
    std::vector<int> perLine;
  };
  const Case cases[] = {{1, {1}}, {3, {3}}, {10, {10}}, {11, {10, 1}}, {21, {10, 10, 1}}, {22, {10, 10, 2}}};
  for (const auto& c : cases) {
    std::string expected;
    for (int n : c.perLine) expected += row(n) + "\n";
    EXPECT_EQ(startingAmountLines(c.NG), expected) << "NG = " << c.NG;
  }
  EXPECT_EQ(startingAmountLines(0), "");
}

TEST(DataFileText, WholeFileInTheEnginesLayout) {
  CreationSystem s;
  s.components = {"Cu", "Cl", "Ar"};
  s.NEC = 2;
  GasSpecies g;
  g.data = {-61.791, 102.629, 31.762, 0.017, -1.853, 298.1};
  g.coefficients = {3, 3, 0};
  g.name = "Cu3Cl3";
  s.gases = {g};
  GasSpecies ar;
  ar.data = {0, 37.007, 4.967, 0, 0, 298.15};
  ar.coefficients = {0, 0, 1};
  ar.name = "Ar";
  s.gases.push_back(ar);
  CondensedPhase c;
  c.data = {-36.113, 19.955, 9.482, 2.081, 18.742, 298.1};
  c.coefficients = {1, 1};
  c.name = "CuCl (l)";
  c.molarMass = 98.996;
  s.condensed = {c};
  EXPECT_EQ(dataFileText(s),
            "'System Cu-Cl-Ar'\n"
            "   3   2   2   1   0   0   0   2000\n"
            "      -61791.    -102.629      31.762       0.017      -1.853       298.1\n"
            "           0.     -37.007       4.967       0.000       0.000       298.1\n"
            "  3  3  0\n"
            "  0  0  1\n"
            "      -36113.     -19.955       9.482       2.081      18.742       298.1\n"
            "  1.000  1.000\n"
            "0.1E-07 0.1E-07\n"
            "\n"
            "'Cu,Cl,Ar'\n"
            "'Cu3Cl3,Ar'\n"
            "'CuCl (l)'\n"
            "    98.99600\n");
}

}  // namespace
}  // namespace pelkaro::test
