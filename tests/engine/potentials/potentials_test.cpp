// Standard potentials in the three data forms, checked against values
// computed independently in the test (direct formulas or numerical
// integration of the heat capacity).
#include "engine/potentials/potentials.hpp"
#include "engine/core/errors.hpp"
#include "engine/models/gdat.hpp"
#include "engine/potentials/data_ranges.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace orvex {
namespace {

// Simpson integration of f over [a, b].
double integrate(const std::function<double(double)>& f, double a, double b) {
  const int n = 2000;
  const double h = (b - a) / n;
  double s = f(a) + f(b);
  for (int i = 1; i < n; ++i) s += f(a + i * h) * (i % 2 ? 4 : 2);
  return s * h / 3;
}

TEST(HeatCapacityForm, TableOfCases) {
  struct Case {
    const char* name;
    DataSet d;
    double T;
  };
  const Case cases[] = {
      {"CuCl gas", {21770., -56.666, 8.925, 0.121, -0.515, 298.1}, 1273.0},
      {"Cu2O", {-40820., -22.003, 15.379, 4.123, -1.133, 298.1}, 900.0},
      {"below T0", {-37180., -10.240, 12.571, 0.800, -2.832, 298.1}, 200.0},
      {"at T0", {-37180., -10.240, 12.571, 0.800, -2.832, 298.1}, 298.1},
      {"a = 0 ignores b and c", {-5000., -12.5, 0.0, 7.0, 3.0, 298.1}, 1000.0},
      {"a = 0 and T0 = 0", {-5000., -12.5, 0.0, 0.0, 0.0, 0.0}, 700.0},
  };
  for (const auto& c : cases) {
    const auto [H, Sn, a, b, cc, T0] = c.d;
    double expected;
    if (a == 0.0) {
      expected = (H + c.T * Sn) / (1.987 * c.T);
    } else {
      auto cp = [&](double t) { return a + b * 1e-3 * t + cc * 1e5 / (t * t); };
      const double HT = H + integrate(cp, T0, c.T);
      const double ST = -Sn + integrate([&](double t) { return cp(t) / t; }, T0, c.T);
      expected = (HT - c.T * ST) / (1.987 * c.T);
    }
    EXPECT_NEAR(heatCapacityPotential(c.d, c.T), expected, 1e-9 * std::fabs(expected)) << c.name;
  }
  // At T = T0 the integrals vanish exactly.
  const DataSet d{-37180., -10.240, 12.571, 0.800, -2.832, 298.1};
  EXPECT_DOUBLE_EQ(heatCapacityPotential(d, 298.1), (-37180. + 298.1 * -10.240) / (1.987 * 298.1));
}

TEST(TermListForm, RangesAndExponents) {
  // Cp = 30 + 0.01 T - 2e5 T^-2 + 5 T^-1 (exponents 0, 1, -2, -1) up to
  // 800 K, then 40 + 0 T^1 up to 1200 K, then 45 (exponent 0).
  TermData d;
  d.Tr = 298.15;
  d.H = -100000.0;
  d.S = 50.0;
  d.base.n = 4;
  d.base.c = {30.0, 0.01, -2e5, 5.0};
  d.base.e = {0.0, 1.0, -2.0, -1.0};
  d.ntr = 2;
  d.Ttr = {800.0, 1200.0};
  d.ranges[0].n = 2;
  d.ranges[0].c = {40.0, 0.0};
  d.ranges[0].e = {0.0, 1.0};
  d.ranges[1].n = 1;
  d.ranges[1].c = {45.0};
  d.ranges[1].e = {0.0};
  auto cpOf = [&](const TermList& l) {
    return [l](double t) {
      double s = 0;
      for (int i = 0; i < l.n; ++i)
        s += l.c[static_cast<std::size_t>(i)] * std::pow(t, l.e[static_cast<std::size_t>(i)]);
      return s;
    };
  };
  auto expected = [&](double T) {
    // Integrate piecewise: base list up to 800 K, range 1 up to 1200 K, range 2 beyond.
    const double bounds[] = {d.Tr, 800.0, 1200.0, 1e9};
    const std::function<double(double)> cps[] = {cpOf(d.base), cpOf(d.ranges[0]), cpOf(d.ranges[1])};
    double H = d.H, S = d.S;
    for (int k = 0; k < 3 && T > bounds[k]; ++k) {
      const double hi = std::min(T, bounds[k + 1]);
      H += integrate(cps[k], bounds[k], hi);
      S += integrate([&](double t) { return cps[k](t) / t; }, bounds[k], hi);
    }
    return (H - T * S) / (1.987 * static_cast<double>(4.1868f) * T);
  };
  // 800 K (= Ttr(1)) uses the base list only; 1200 K (= Ttr(2)) stays in range 1.
  for (double T : {500.0, 800.0, 1000.0, 1200.0, 1500.0}) {
    const double want = expected(T);
    EXPECT_NEAR(termListPotential(d, T), want, 1e-9 * std::fabs(want)) << T;
  }
}

TEST(TermListForm, KeptRangeSumsGiveTheFullIntegrationBitForBit) {
  // Three further ranges; the sums at the start of each range are kept in
  // the data set after the first temperature that passes them. Every value
  // must equal that of an untouched copy integrating from the reference
  // temperature, whatever the order of the temperatures (higher ranges
  // first, back to lower ones, the range limits themselves).
  TermData pristine;
  pristine.Tr = 298.15;
  pristine.H = -50000.0;
  pristine.S = 80.0;
  pristine.base.n = 3;
  pristine.base.c = {25.0, 0.004, -1.5e5};
  pristine.base.e = {0.0, 1.0, -2.0};
  pristine.ntr = 3;
  pristine.Ttr = {700.0, 1100.0, 1600.0};
  for (int k = 0; k < 3; ++k) {
    pristine.ranges[static_cast<std::size_t>(k)].n = 3;
    pristine.ranges[static_cast<std::size_t>(k)].c = {30.0 + k, 0.002 * (k + 1), 7.0};
    pristine.ranges[static_cast<std::size_t>(k)].e = {0.0, 1.0, -1.0};
  }
  TermData kept = pristine;
  PowerMemo memo;
  for (double T : {2000.0, 1600.0, 1200.0, 400.0, 700.0, 1100.0, 1100.5, 900.0, 1700.0, 699.9, 1500.0, 2500.0}) {
    TermData fresh = pristine;
    const double want = termListPotential(fresh, T);
    EXPECT_EQ(termListPotential(kept, T), want) << T;
    EXPECT_EQ(termListPotential(kept, T, &memo), want) << T;
  }
  EXPECT_EQ(kept.startsKnown, 3);
}

TEST(TermListForm, ExponentZeroAndMinusOneIntegrals) {
  TermList l;
  l.n = 2;
  l.c = {3.0, 7.0};
  l.e = {0.0, -1.0};
  double H = 0, S = 0;
  integrateTerms(l, 300.0, 900.0, H, S);
  // c T^0: H += c (Ta - Tb), S += c ln(Ta/Tb); c T^-1: H += c ln(Ta/Tb), S += -c (1/Ta - 1/Tb).
  EXPECT_DOUBLE_EQ(H, 3.0 * 600.0 + 7.0 * std::log(3.0));
  EXPECT_DOUBLE_EQ(S, 3.0 * std::log(3.0) + 7.0 * (1.0 / 900.0 - 1.0 / 300.0) / -1.0);
}

class PolynomialForm : public ::testing::Test {
 protected:
  // One gas species with two intervals up to 1000 K and 2000 K, in J.
  void SetUp() override {
    const std::string text =
        "Polynomial\n 1 0 1 0\n Cl\nh\nh\nh\nh\nCl2\n 1 2 70.9 2\n"
        " 1000. -4186.8 83.736 4.1868 0.0041868 0 418680.\n"
        " 2000. 4186.8 0 0 0 0 0\n";
    loaded_ = test::loadSystem(text, {1e-3}, true, 1.0, 2);
  }
  std::unique_ptr<test::Loaded> loaded_;
};

TEST_F(PolynomialForm, IntervalByUpperBound) {
  Engine& e = *loaded_->e;
  auto g1 = [](double T) { return (-1000 + 20 * T + T * std::log(T) + 0.001 * T * T + 100000 / T) / (1.987 * T); };
  struct Case {
    double T, expected;
  };
  const Case cases[] = {
      {500, g1(500)}, {1000, g1(1000)}, {1000.5, 1000 / (1.987 * 1000.5)}, {2000, 1000 / (1.987 * 2000)}};
  for (const auto& c : cases) {
    e.run.TSYS = c.T;
    ASSERT_EQ(GDAT(e), 0);
    EXPECT_NEAR(e.sol.G0GS(1), c.expected, 1e-12 * std::fabs(c.expected)) << c.T;
  }
}

TEST_F(PolynomialForm, AboveTheLastIntervalItsPolynomialGoesOn) {
  Engine& e = *loaded_->e;
  for (double T : {2000.1, 2500.0, 1500.0, 3000.0}) {
    e.run.TSYS = T;
    ASSERT_EQ(GDAT(e), 0);
    EXPECT_NEAR(e.sol.G0GS(1), 1000 / (1.987 * T), 1e-12) << T;
  }
  // One note for the listing, at the first temperature beyond the data;
  // the later ones add none.
  ASSERT_EQ(e.run.ranges.pending.size(), 1u);
  EXPECT_EQ(e.run.ranges.pending[0], std::string(kRangeWarningStart) + "Cl2, gas species, at 2000.1 K (data up to 2000 K)");
  e.run.TSYS = 0.0;
  EXPECT_THROW(GDAT(e), TraceAbort);
}

TEST(Gdat, FillsEveryPositionFromTheDataSetStandingThere) {
  test::DataFileSpec s;
  s.elements = {"Cu", "Cl"};
  s.NEC = 2;
  s.gases = {{"CuCl", {21770., -56.666, 8.925, 0.121, -0.515, 298.1}, {1, 1}},
             {"Cl2", {1., -53.289, 8.827, 0.190, -0.741, 298.1}, {0, 2}}};
  s.phases = {{"CuCl", {-37211., -20.922, 6.581, 13.083, 2.195, 298.1}, {1, 1}}};
  auto l = test::loadSystem(test::writeLayout0(s), {1e-3, 1e-3}, true, 1.0);
  Engine& e = *l->e;
  // Exchange the two gas positions: each keeps the potential of its own data.
  std::swap(e.sol.IGS(1), e.sol.IGS(2));
  e.run.TSYS = 1000.0;
  ASSERT_EQ(GDAT(e), 0);
  EXPECT_DOUBLE_EQ(e.sol.G0GS(1), heatCapacityPotential(s.gases[1].data, 1000.0));
  EXPECT_DOUBLE_EQ(e.sol.G0GS(2), heatCapacityPotential(s.gases[0].data, 1000.0));
  EXPECT_DOUBLE_EQ(e.sol.G0KR(1), heatCapacityPotential(s.phases[0].data, 1000.0));
}

TEST(Gdat, ANonPositiveTemperatureRatioWritesTheTraceLineOfItsKind) {
  test::DataFileSpec s;
  s.elements = {"Cl"};
  s.NEC = 1;
  s.gases = {{"Cl2", {1., -53.289, 8.827, 0.190, -0.741, 298.1}, {2}}};
  s.phases = {{"Cl(s)", {-5000., -10.0, 7.0, 0.0, 0.0, 298.1}, {1}}};
  auto l = test::loadSystem(test::writeLayout0(s), {1e-3}, true, 1.0);
  l->e->run.TSYS = -5.0;
  try {
    GDAT(*l->e);
    FAIL();
  } catch (const TraceAbort& t) {
    EXPECT_STREQ(t.what(), "Abbruch: GDAT-->G0GS");
  }
}

// The memo of powers gives std::pow's value bit for bit, for repeated
// arguments and beyond its capacity.
TEST(PowerMemoTest, GivesThePowersOfStdPow) {
  PowerMemo memo;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 100; ++i) {
      const double x = 298.15 + 7.3 * i, y = -2.0 + (i % 7);
      EXPECT_EQ(memo.pow(x, y), std::pow(x, y)) << x << " " << y;
    }
}

}  // namespace
}  // namespace orvex
