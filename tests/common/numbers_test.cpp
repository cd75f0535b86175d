// The number module: exact, locale-free reading and writing of the numbers
// of both programs' files. The front end's test programs run a second time
// under a decimal-comma locale (tests/support/decimal_comma.hpp); these
// cases then show that the module ignores it.
#include "common/numbers.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <random>
#include <string>

namespace {

using namespace common::num;

struct RealText {
  const char* text;
  bool ok;
  double value;
};

const RealText kReals[] = {
    {"10", true, 10.0},
    {"63.546", true, 63.546},
    {"1.", true, 1.0},
    {".5", true, 0.5},
    {"-.5", true, -0.5},
    {"+2.25", true, 2.25},
    {"1E-3", true, 1e-3},
    {"1e+3", true, 1e3},
    {"1.5D+02", true, 150.0},
    {"-2.5d-1", true, -0.25},
    {"1D300", true, 1e300},
    {"0.0020000000", true, 0.002},
    {"1e-400", true, 0.0},     // below the smallest double: zero
    {"-1e-400", true, -0.0},
    {"0.0000000000e999", true, 0.0},
    {"4.9e-324", true, 4.9e-324},
    {"1e400", false, 0},       // beyond double
    {"0.001e310", true, 1e307},
    {"10000000000e-320", true, 1e-310},
    {"1e99999999999999999999", false, 0},
    {"1e-99999999999999999999", true, 0.0},
    {"0,5", false, 0},         // a comma never is the decimal separator
    {"1,000", false, 0},
    {"", false, 0},
    {"-", false, 0},
    {".", false, 0},
    {"e5", false, 0},
    {"1e", false, 0},
    {"1e+", false, 0},
    {"1.2.3", false, 0},
    {"++1", false, 0},
    {"inf", false, 0},
    {"nan", false, 0},
    {"0x10", false, 0},
    {"1 ", false, 0},
    {" 1", false, 0},
    {"12abc", false, 0},
};

TEST(NumberModule, ReadsRealsOfTheFilesAndRefusesEverythingElse) {
  for (const RealText& c : kReals) {
    double v = -777.0;
    const bool ok = parseReal(c.text, v);
    EXPECT_EQ(ok, c.ok) << "'" << c.text << "'";
    if (ok && c.ok) {
      EXPECT_EQ(v, c.value) << "'" << c.text << "'";
      EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << "'" << c.text << "'";
    }
    if (!ok) {
      EXPECT_EQ(v, -777.0) << "a refused text must leave the target alone: '" << c.text << "'";
    }
  }
}

TEST(NumberModule, ReadsALongMantissaExactly) {
  const std::string digits = "0." + std::string(200, '0') + "15";
  double v = 0;
  ASSERT_TRUE(parseReal(digits, v));
  EXPECT_EQ(v, 1.5e-201);
}

struct IntegerText {
  const char* text;
  bool ok;
  long long value;
};

const IntegerText kIntegers[] = {
    {"0", true, 0},           {"42", true, 42},          {"-7", true, -7},
    {"+7", true, 7},          {"2147483647", true, 2147483647LL},
    {"-2147483648", true, -2147483648LL},
    {"2147483648", false, 0}, {"-2147483649", false, 0}, {"1.", false, 0},
    {"1e3", false, 0},        {"", false, 0},            {"+", false, 0},
    {"-", false, 0},          {"+-1", false, 0},         {"--1", false, 0},
    {"1 ", false, 0},         {"0x1", false, 0},
};

TEST(NumberModule, ReadsIntegersWithinTheirRange) {
  for (const IntegerText& c : kIntegers) {
    int v = -777;
    const bool ok = parseInteger(c.text, v);
    EXPECT_EQ(ok, c.ok) << "'" << c.text << "'";
    if (ok && c.ok) {
      EXPECT_EQ(v, c.value) << "'" << c.text << "'";
    }
  }
  long long big = 0;
  EXPECT_TRUE(parseInteger("30000000000000", big));
  EXPECT_EQ(big, 30000000000000LL);
  EXPECT_FALSE(parseInteger("99999999999999999999", big));
}

struct Written {
  double value;
  int decimals;
  const char* fixedText;
  const char* scientificText;
};

const Written kWritten[] = {
    {0.002, 10, "0.0020000000", "2.0000000000e-03"},
    {63.546, 3, "63.546", "6.355e+01"},
    {-0.5, 0, "-0", "-5e-01"},
    {2.5, 0, "2", "2e+00"},          // ties of the exact binary value to even
    {0.125, 2, "0.12", "1.25e-01"},
    {1e300, 1, nullptr, "1.0e+300"},  // the fixed form: checked by its length below
    {-0.0, 2, "-0.00", "-0.00e+00"},
};

TEST(NumberModule, WritesWithAPointAndCorrectRounding) {
  for (const Written& c : kWritten) {
    if (c.fixedText) {
      EXPECT_EQ(fixed(c.value, c.decimals), c.fixedText) << c.value;
    }
    EXPECT_EQ(scientific(c.value, c.decimals), c.scientificText) << c.value;
  }
  EXPECT_EQ(fixed(1e300, 1).size(), 303u);
  std::string line = "x";
  appendInteger(line, -9223372036854775807LL - 1);
  EXPECT_EQ(line, "x-9223372036854775808");
  std::string padded = "ab12";
  padLeft(padded, 2, 5);
  EXPECT_EQ(padded, "ab   12");
  padLeft(padded, 2, 3);
  EXPECT_EQ(padded, "ab   12");
}

// Byte for byte what the C library writes in its "C" locale, for values over
// the whole range of double: the files of both programs stay as they were.
TEST(NumberModule, WritesWhatTheCLibraryWritesInTheCLocale) {
  const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  ASSERT_NE(c, static_cast<locale_t>(0));
  const locale_t previous = uselocale(c);
  std::mt19937_64 random(14);
  std::uniform_int_distribution<int> exponent(-320, 300);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> decimals(0, 17);
  char buf[512];
  int mismatches = 0;
  for (int i = 0; i < 20000 && mismatches < 5; ++i) {
    const double v = mantissa(random) * std::pow(10.0, exponent(random));
    const int d = decimals(random);
    std::snprintf(buf, sizeof buf, "%.*e", d, v);
    if (scientific(v, d) != buf) ++mismatches, ADD_FAILURE() << "%." << d << "e of " << buf;
    if (std::fabs(v) < 1e30) {
      std::snprintf(buf, sizeof buf, "%.*f", d, v);
      if (fixed(v, d) != buf) ++mismatches, ADD_FAILURE() << "%." << d << "f of " << buf;
    }
    double back = 0;
    std::snprintf(buf, sizeof buf, "%.17e", v);
    ASSERT_TRUE(parseReal(buf, back)) << buf;
    EXPECT_EQ(back, v) << buf;
  }
  uselocale(previous);
  freelocale(c);
}

// Whatever locale the process has adopted (the decimal-comma run adopts a
// comma locale first), the module reads and writes points.
TEST(NumberModule, IgnoresTheLocaleOfTheProcess) {
  double v = 0;
  ASSERT_TRUE(parseReal("63.546", v));
  EXPECT_EQ(v, 63.546);
  EXPECT_FALSE(parseReal("63,546", v));
  EXPECT_EQ(fixed(0.002, 10), "0.0020000000");
  EXPECT_EQ(scientific(-1.0e-2, 4), "-1.0000e-02");
}

}  // namespace
