// The example transport jobs with phases of variable composition, run as a
// user runs them: every listed equilibrium keeps its element balances, the
// variable phase deposits at every sink, and its composition behaves as the
// chemistry says. Transports of ZnS(x) that were refused before are run as
// well, and in process, where each of their equilibria is checked.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvex {
namespace {

namespace fs = std::filesystem;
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

// A transport from a sulfur-rich source at 1190 K (0.74 mmol Zn, 1.78 mmol
// S, 0.034 l): ZnS(x) deposits about 3e-11 mol at each sink, from a gas
// that carries 6e-11 mol of zinc beside 1e-3 mol of sulfur. Refused at its
// first sink before (code 4001): the phase entered at 1e-8 mol, and the
// step that shrank it to its deposit moved its composition 300 times
// further than linearised, far outside its homogeneity range.
TEST(ModelExamples, NonstoichiometricZincSulfideFromASulfurRichSource) {
  test::TempDir dir;
  test::copyJob(dir, fs::path(ORVEX_TESTS_DIR) / "engine" / "equilibria" / "znsx_transport_1190", "zns-x-ar.dat");
  const auto r = test::runIn(dir);
  ASSERT_EQ(r.rc, " 0\n") << r.out;
  const std::string res = dir.read("RES.DAT");
  EXPECT_EQ(checkBalances(res, 3), 6);
  // The source as an independent minimiser has it: all zinc in ZnS(x),
  // x = 1.0000549.
  const auto v = lines(res);
  const auto at =
      std::find(v.begin(), v.end(), " Amounts of the components of the phases of variable composition in mol:");
  ASSERT_NE(at, v.end());
  const double zn = number(at[1].substr(4, 15)), s = number(at[1].substr(19, 15));
  EXPECT_NEAR(zn, 7.3661e-4, 1e-8);
  EXPECT_NEAR(s / zn, 1.0000549, 2e-6);
  const auto deposits = sinks(dir.read("TRANSP"));
  ASSERT_EQ(deposits.size(), 5u);
  for (std::size_t i = 0; i < deposits.size(); ++i) {
    EXPECT_EQ(deposits[i].T, 1170.0 - 20.0 * static_cast<double>(i));
    EXPECT_GT(deposits[i].rate, 0.0);
    EXPECT_NEAR(deposits[i].x, 1.0, 1e-4);
  }
}

// Transports of ZnS(x) over the temperature range of the data, from
// zinc-rich and sulfur-rich sources at a fixed volume and at constant
// pressure, each refused before at a sink with the code given. Every
// equilibrium, source and sinks, is checked on its own: balances, the gas
// at the element potentials, the component potentials of a present ZnS(x)
// equal to the element potentials, no absent phase below zero.
struct ZincSulfideTransport {
  double T2;
  std::vector<double> b;  // Zn, S, Ar (mol)
  bool pMode;
  double pv;  // atm or l
  int refusedWith;
};

void PrintTo(const ZincSulfideTransport& c, std::ostream* os) {
  *os << c.T2 << " K, Zn " << c.b[0] << " S " << c.b[1] << (c.pMode ? " mol, P " : " mol, V ") << c.pv
      << " (refused with " << c.refusedWith << ")";
}

class ZincSulfideTransports : public ::testing::TestWithParam<ZincSulfideTransport> {};

TEST_P(ZincSulfideTransports, FindEveryEquilibrium) {
  const ZincSulfideTransport& c = GetParam();
  auto l = test::loadSystem(example("zns-x-ar.dat"), c.b, c.pMode, c.pv);
  int equilibria = 0;
  const int rc = test::transportInProcess(*l->e, c.T2, c.T2 - 100.0, -20.0, [&](Engine& e) {
    SCOPED_TRACE("at " + std::to_string(e.run.TSYS) + " K");
    ++equilibria;
    test::expectVariablePhaseEquilibrium(e, 1e-9, 1e-6);
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(equilibria, 6);
}

INSTANTIATE_TEST_SUITE_P(RefusedBefore, ZincSulfideTransports,
                         ::testing::Values(ZincSulfideTransport{850.0, {0.003, 0.001, 0.0001}, false, 0.02, 4052},
                                           ZincSulfideTransport{950.0, {0.001, 0.003, 0.0001}, false, 0.02, 4051},
                                           ZincSulfideTransport{950.0, {0.001, 0.003, 0.0001}, true, 1.0, 4001},
                                           ZincSulfideTransport{1050.0, {0.001, 0.003, 0.0001}, false, 0.02, 4001},
                                           ZincSulfideTransport{1150.0, {0.003, 0.001, 0.0001}, true, 1.0, 4052},
                                           ZincSulfideTransport{1250.0, {0.003, 0.001, 0.0001}, true, 1.0, 4001},
                                           ZincSulfideTransport{1450.0, {0.003, 0.001, 0.0001}, false, 0.02, 4001}));

}  // namespace
}  // namespace orvex
