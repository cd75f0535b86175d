/*
 * Tests the messages of the molar mass calculator for a missing element table and for a
 * coefficient that is too long.
 */
#include "frontend/core/element_table/molar_mass.hpp"

#include "frontend/core/element_table/element_table.hpp"
#include "common/numbers.hpp"
#include "tests/support/front_end_files.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace pelkaro::test {
namespace {

double M(const char* symbol) { return ElementMolarMass(ElementTable(), symbol); }

// Builds the expected message, with three decimals and five blanks on either side.
std::string Result(const std::string& formula, double mass) {
  return "     M(" + formula + ") = " + common::num::fixed(mass, 3) + " g/mol     ";
}

// Cu and O are both unknown here, yet the message appears only once.
TEST(Molmass, MissingTableMakesEverySymbolUnknown) {
  TempDir dir;
  EXPECT_EQ(molmassMessages("CuO", dir / "pse.pse"), std::vector<std::string>{"Unknown Element Symbol"});
}

TEST(Molmass, LongCoefficientIsCutToTenCharacters) {
  // "12345678901" keeps "1234567890".
  EXPECT_EQ(molmassMessages("H12345678901", ElementTable()),
            std::vector<std::string>{Result("H12345678901", 1234567890.0 * M("H"))});
}

}  // namespace
}  // namespace pelkaro::test
