/*
 * Checks the helpers that turn numbers into fixed-width text and turn user text back into numbers.
 * Most tests run a table of cases through one function and stream the input with the expectation,
 * so that a failure names its row. For the fixed-point and integer formatters and the two pad
 * functions the width is a minimum: a text that does not fit is written whole, not cut. The tests
 * share no state and can run in any order.
 */
#include "frontend/core/base/text_format.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace pelkaro {
namespace {

// The width counts the point and the sign: 0.02 with 8 decimals takes 10 characters, so a field of
// 12 gets two blanks in front. Width 0 gives no padding at all.
TEST(TextFormat, FixedPointIsRightAlignedAndWidensWhenTooLong) {
  struct Case {
    double value;
    int width, decimals;
    const char* expected;
  } cases[] = {
      {0.02, 12, 8, "  0.02000000"},
      {1.5, 12, 8, "  1.50000000"},
      {0.001, 14, 10, "  0.0010000000"},
      {1.2345, 14, 10, "  1.2345000000"},
      {12345.678, 14, 10, "12345.6780000000"},  // too wide: written in full
      {-0.5, 8, 3, "  -0.500"},
      {635.46, 12, 6, "  635.460000"},
      {99990.0, 12, 6, "99990.000000"},
      {79.5454, 0, 3, "79.545"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatFixed(c.value, c.width, c.decimals), c.expected) << c.value;
}

// The result tables hold non-finite values as "Nan", "+Inf" and "-Inf",
// right-aligned in their field, which their readers read back.
TEST(TextFormat, FixedPointWritesNonFiniteValuesAsTheTablesHoldThem) {
  // A NaN is written without a sign even when it was negated, whereas an infinity carries its sign
  // in both directions.
  struct Case {
    double value;
    int width;
    const char* expected;
  } cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), 12, "         Nan"},
      {-std::numeric_limits<double>::quiet_NaN(), 6, "   Nan"},
      {std::numeric_limits<double>::infinity(), 12, "        +Inf"},
      {-std::numeric_limits<double>::infinity(), 10, "      -Inf"},
      {std::numeric_limits<double>::infinity(), 2, "+Inf"},  // too wide: written in full
  };
  for (const auto& c : cases) EXPECT_EQ(formatFixed(c.value, c.width, 5), c.expected) << c.width;
}

TEST(TextFormat, IntegersAreRightAligned) {
  EXPECT_EQ(formatInteger(1273, 10), "      1273");
  EXPECT_EQ(formatInteger(-20, 4), " -20");
  EXPECT_EQ(formatInteger(123456, 3), "123456");
  EXPECT_EQ(formatInteger(7), "7");
}

TEST(TextFormat, ScientificTwelveCharacters) {
  // The 12 characters are one for the sign (blank or minus), six for the mantissa, then E, the
  // exponent's sign and three exponent digits.
  struct Case {
    double value;
    const char* expected;
  } cases[] = {
      {0.01, " 1.0000E-002"},   {0.0, " 0.0000E+000"},    {-0.0025, "-2.5000E-003"},
      {1234.5, " 1.2345E+003"}, {1e-300, " 1.0000E-300"}, {0.000001, " 1.0000E-006"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatScientific12(c.value), c.expected) << c.value;
    EXPECT_EQ(formatScientific12(c.value).size(), 12u);
  }
}

TEST(TextFormat, NumbersAndIntegersFromUserText) {
  EXPECT_EQ(parseNumber("10.0"), 10.0);
  EXPECT_EQ(parseNumber(" 2.5 "), 2.5);
  EXPECT_EQ(parseNumber("1."), 1.0);
  EXPECT_EQ(parseNumber(".5"), 0.5);
  EXPECT_EQ(parseNumber("1E-3"), 0.001);
  // The whole text must be a number: "1.5.2" and "12a" start with one and are still refused.
  for (const char* bad : {"", "abc", "1.5.2", ".", "1,5", "nan", "inf", "1D3", "12a"})
    EXPECT_FALSE(parseNumber(bad).has_value()) << bad;
  EXPECT_EQ(numberOrZero("x"), 0.0);

  EXPECT_EQ(parseInteger("1173"), 1173);
  EXPECT_EQ(parseInteger(" -20 "), -20);
  // "12.0" is refused although its value is whole, and 99999999999 is beyond the range of a 32-bit
  // integer.
  for (const char* bad : {"", "12.0", "1173K", "--1", "99999999999"})
    EXPECT_FALSE(parseInteger(bad).has_value()) << bad;
  EXPECT_EQ(integerOrZero("nicht belegt"), 0);
}

TEST(TextFormat, PaddingAlignsInTheWidthAndKeepsALongerTextWhole) {
  EXPECT_EQ(padLeft("CuCl", 8), "    CuCl");
  EXPECT_EQ(padRight("CuCl", 8), "CuCl    ");
  EXPECT_EQ(padLeft("Cu3Cl3(g)", 4), "Cu3Cl3(g)");
  EXPECT_EQ(padRight("Cu3Cl3(g)", 4), "Cu3Cl3(g)");
  EXPECT_EQ(padLeft("", 3), "   ");
}

TEST(TextFormat, RemoveCharRemovesEveryOccurrence) {
  EXPECT_EQ(RemoveChar(" 1 0.5 ", ' '), "10.5");
  EXPECT_EQ(RemoveChar("     Cu", ' '), "Cu");
  EXPECT_EQ(RemoveChar("abc", ' '), "abc");
  EXPECT_EQ(RemoveChar("", ' '), "");
}

}  // namespace
}  // namespace pelkaro
