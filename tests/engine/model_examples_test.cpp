// The example transport jobs with phases of variable composition, run as a
// user runs them: every listed equilibrium keeps its element balances, the
// variable phase deposits at every sink, and its composition behaves as the
// chemistry says.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace orvex {
namespace {

using test::example;
using test::lines;

double number(std::string s) {
  for (char& c : s)
    if (c == 'D') c = 'E';
  return std::stod(s);
}

// Every block of "RES.DAT": the amounts of the elements and the totals of
// the balance analysis agree.
int checkBalances(const std::string& res, int NE) {
  const auto v = lines(res);
  int blocks = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != " Amounts of elements (mol):") continue;
    std::vector<double> b;
    for (std::size_t at = 0; at + 19 <= v[i + 1].size(); at += 19) b.push_back(number(v[i + 1].substr(at, 19)));
    std::size_t j = i;
    while (v[j] != " Balance analysis:") ++j;
    for (int k = 0; k < NE; ++k) {
      const std::string& l = v[j + 2 + static_cast<std::size_t>(k)];
      const double total = number(l.substr(l.size() - 20));
      // The listing holds 8 digits; the minimisation ends when the last
      // step changed no gas amount by 1e-3, which leaves the balance of a
      // trace component (1e-8 mol beside 1e-4 mol of argon) good to 1e-6.
      EXPECT_NEAR(total, b[static_cast<std::size_t>(k)], 1e-6 * b[static_cast<std::size_t>(k)])
          << "component " << k + 1 << " in block " << blocks + 1;
    }
    ++blocks;
  }
  return blocks;
}

struct Sink {
  double T = 0, rate = 0, x = 0;
};

// The sink blocks of "TRANSP" with one variable phase and one line per
// list: temperature, variable-phase rate and its composition value.
std::vector<Sink> sinks(const std::string& transp) {
  const auto v = lines(transp);
  std::vector<Sink> out;
  // Header of 10 lines, source block of 6.
  for (std::size_t i = 16; i + 6 < v.size(); i += 7) {
    Sink s;
    s.T = std::stod(v[i].substr(0, 8));
    s.rate = std::stod(v[i + 3]);
    EXPECT_EQ(v[i + 4], "   1");
    s.x = std::stod(v[i + 5].substr(4));
    out.push_back(s);
  }
  return out;
}

test::RunResult runExample(const test::TempDir& dir, const std::string& data, const std::string& job) {
  dir.write(data, example(data));
  dir.write("GM.TMP", example(job));
  return test::runIn(dir);
}

TEST(ModelExamples, ZincCadmiumSulfideMixedCrystal) {
  test::TempDir dir;
  const auto r = runExample(dir, "zn-cd-s-ar.dat", "zn-cd-s-ar-transport.gm");
  ASSERT_EQ(r.rc, " 0\n") << r.out;
  EXPECT_EQ(checkBalances(dir.read("RES.DAT"), 4), 6);
  const auto s = sinks(dir.read("TRANSP"));
  ASSERT_EQ(s.size(), 5u);
  for (std::size_t i = 0; i < s.size(); ++i) {
    EXPECT_EQ(s[i].T, 1253.0 - 20.0 * static_cast<double>(i));
    EXPECT_GT(s[i].rate, 0.0);
    EXPECT_GT(s[i].x, 0.0);
    EXPECT_LT(s[i].x, 1.0);
    // Colder sinks condense more of the more volatile CdS: the deposit
    // grows and its zinc fraction falls.
    if (i > 0) {
      EXPECT_GT(s[i].rate, s[i - 1].rate);
      EXPECT_LT(s[i].x, s[i - 1].x);
    }
  }
  // The first deposit is richer in zinc than the source (y = 0.5).
  EXPECT_GT(s[0].x, 0.6);
}

TEST(ModelExamples, NonstoichiometricZincSulfide) {
  test::TempDir dir;
  const auto r = runExample(dir, "zns-x-ar.dat", "zns-x-ar-transport.gm");
  ASSERT_EQ(r.rc, " 0\n") << r.out;
  EXPECT_EQ(checkBalances(dir.read("RES.DAT"), 3), 6);
  const auto s = sinks(dir.read("TRANSP"));
  ASSERT_EQ(s.size(), 5u);
  for (std::size_t i = 0; i < s.size(); ++i) {
    EXPECT_GT(s[i].rate, 0.0);
    // The deposit stays inside the homogeneity range 0.9999 .. 1.0001.
    EXPECT_NEAR(s[i].x, 1.0, 1e-4);
    if (i > 0) {
      EXPECT_GT(s[i].rate, s[i - 1].rate);
    }
  }
}

}  // namespace
}  // namespace orvex
