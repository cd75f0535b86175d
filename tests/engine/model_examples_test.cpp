// The example transport jobs with phases of variable composition, run as a
// user runs them: every listed equilibrium keeps its element balances, the
// variable phase deposits at every sink, and its composition behaves as the
// chemistry says.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace orvex {
namespace {

using test::example;
using test::lines;

double number(const std::string& s) { return test::listedNumber(s); }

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
    s.T = number(v[i].substr(0, 8));
    s.rate = number(v[i + 3]);
    EXPECT_EQ(v[i + 4], "   1");
    s.x = number(v[i + 5].substr(4));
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
  // The source's crystal (y = 0.5004) holds all but 5e-9 mol of the zinc
  // and leaves 300 times as much cadmium in the gas: the deposits are rich in
  // cadmium.
  EXPECT_LT(s[0].x, 0.1);
}

// The example with its mixed crystal searched in another scan mode: the
// "1.  6.  0." of its model parameters (decades 1 to 6, mode 0) with the
// mode replaced.
std::string zincCadmiumInScanMode(int mode) {
  std::string data = example("zn-cd-s-ar.dat");
  const std::string from = " 1.  6.  0.  0.  12000.";
  const auto at = data.find(from);
  EXPECT_NE(at, std::string::npos);
  data.replace(at, from.size(), " 1.  6.  " + std::to_string(mode) + ".  0.  12000.");
  return data;
}

TEST(ModelExamples, ScanMode3DepositsTheMixedCrystalAsTheDescentDoes) {
  // At a sink the first trial compositions of the scan lie far from the
  // deposit, where the minimisation eliminates the mixed crystal; the scan
  // must go on and find the deposit, as the descent of mode 0 does.
  test::TempDir d0, d3;
  d0.write("zn-cd-s-ar.dat", zincCadmiumInScanMode(0));
  d3.write("zn-cd-s-ar.dat", zincCadmiumInScanMode(3));
  d0.write("GM.TMP", example("zn-cd-s-ar-transport.gm"));
  d3.write("GM.TMP", example("zn-cd-s-ar-transport.gm"));
  const auto r0 = test::runIn(d0);
  const auto r3 = test::runIn(d3);
  ASSERT_EQ(r0.rc, " 0\n") << r0.out;
  ASSERT_EQ(r3.rc, " 0\n") << r3.out;
  EXPECT_EQ(checkBalances(d3.read("RES.DAT"), 4), 6);
  // The source: the scan tried the compositions above its start too and
  // ends where the descent does (y = 0.5002, not the start 0.5000).
  const auto sourceY = [](const std::string& transp) { return number(lines(transp)[14].substr(4)); };
  EXPECT_NEAR(sourceY(d3.read("TRANSP")), sourceY(d0.read("TRANSP")), 1e-5);
  EXPECT_GT(sourceY(d3.read("TRANSP")), 0.50005);
  const auto s0 = sinks(d0.read("TRANSP"));
  const auto s3 = sinks(d3.read("TRANSP"));
  ASSERT_EQ(s0.size(), 5u);
  ASSERT_EQ(s3.size(), 5u);
  for (std::size_t i = 0; i < s3.size(); ++i) {
    SCOPED_TRACE("sink " + std::to_string(i + 1));
    EXPECT_GT(s3[i].rate, 0.0);
    // The energy of the system varies little with the composition of a
    // deposit of a few micromoles: the two searches agree to a few 1e-3.
    EXPECT_NEAR(s3[i].x, s0[i].x, 5e-3);
    EXPECT_NEAR(s3[i].rate, s0[i].rate, 0.02 * s0[i].rate);
  }
}

TEST(ModelExamples, ScanMode2WritesTheEnergiesOfTheWholeRangeAtTheFirstSink) {
  // Mode 2 scans from the second equilibrium on: at the first sink it
  // writes E(y) on both sides of the start, y = 0.0 .. 1.0, then ends.
  test::TempDir dir;
  dir.write("zn-cd-s-ar.dat", zincCadmiumInScanMode(2));
  dir.write("GM.TMP", example("zn-cd-s-ar-transport.gm"));
  const auto r = test::runIn(dir);
  EXPECT_EQ(r.rc, "");
  std::vector<double> E;
  for (int j = 0; j <= 10; ++j) {
    const std::string y = "x=             " + std::string(j == 10 ? "1" : "0") + "." +
                          (j == 10 ? std::string("0") : std::to_string(j)) + "000000000Emin=";
    const auto at = r.out.find(y);
    ASSERT_NE(at, std::string::npos) << y << "\n" << r.out;
    E.push_back(number(r.out.substr(at + y.size(), 25)));
  }
  // Not the energy of the system without the mixed crystal everywhere: the
  // energies differ along the composition.
  EXPECT_GT(*std::max_element(E.begin(), E.end()) - *std::min_element(E.begin(), E.end()), 0.0);
}

TEST(ModelExamples, ZincCadmiumSulfideSeriesWhereATrialCompositionFails) {
  // At 1173 and 1223 K one trial composition of the descent does not
  // converge; the descent goes on past it and every step has its
  // equilibrium, the mixed crystal near y = 0.5 as in the whole source.
  test::TempDir dir;
  dir.write("zn-cd-s-ar.dat", example("zn-cd-s-ar.dat"));
  dir.write("GM.TMP",
            "zn-cd-s-ar.dat\n0 2 4\nV \n  0.0010000000  0.0010000000  0.0020000000  0.0001000000\n0.02\n1173. 1273. "
            "50.\n");
  const auto r = test::runIn(dir);
  ASSERT_EQ(r.rc, " 0\n") << r.out;
  EXPECT_EQ(checkBalances(dir.read("RES.DAT"), 4), 3);
  const auto v = lines(dir.read("GASPH"));
  int steps = 0;
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    if (v[i] == "   1" && v[i + 1].rfind("   1 ", 0) == 0) {
      EXPECT_NEAR(number(v[i + 1].substr(4)), 0.5, 0.01);
      ++steps;
    }
  EXPECT_EQ(steps, 3);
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
