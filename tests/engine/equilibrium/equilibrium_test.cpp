// Physics of single equilibria, each compared with a value computed
// independently in the test from the same data: a gas dissociation in P and
// V mode, a vapour pressure, and an assemblage that must change.
#include "engine/core/errors.hpp"
#include "engine/equilibrium/iteration_steps.hpp"
#include "engine/potentials/potentials.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace orvex {
namespace {

using test::DataFileSpec;

// Data of the copper-oxygen-chlorine example (cal/mol; H, -S, a, b, c, T0).
const DataSet kCuGas{80630., -39.734, 4.929, 0.036, 0.051, 298.1};
const DataSet kClGas{28979., -39.423, 5.687, -0.344, -0.205, 298.1};
const DataSet kCl2Gas{1., -53.289, 8.827, 0.190, -0.741, 298.1};
const DataSet kO2Gas{40., -49.127, 7.746, 0.727, -1.603, 298.1};
const DataSet kOGas{59546., -38.459, 4.979, -0.006, 0.258, 298.1};
const DataSet kCuOGas{73194., -56.050, 8.901, 0.154, -0.432, 298.1};
const DataSet kCu{-9., -7.894, 5.346, 1.499, 0.225, 298.1};
const DataSet kCuO{-37180., -10.240, 12.571, 0.800, -2.832, 298.1};
const DataSet kCu2O{-40820., -22.003, 15.379, 4.123, -1.133, 298.1};

double g0(const DataSet& d, double T) { return heatCapacityPotential(d, T); }

std::string chlorine() {
  DataFileSpec s;
  s.elements = {"Cl"};
  s.NEC = 0;
  s.gases = {{"Cl", kClGas, {1}}, {"Cl2", kCl2Gas, {2}}};
  return test::writeLayout0(s);
}

TEST(Dissociation, ChlorineAtConstantPressure) {
  for (double T : {1500.0, 2000.0, 2500.0}) {
    for (double P : {0.01, 1.0}) {
      auto l = test::loadSystem(chlorine(), {1e-3}, true, P);
      ASSERT_EQ(test::equilibrate(*l->e, T), 0);
      test::expectEquilibrium(*l->e);
      // Cl2 = 2 Cl: pCl^2 / pCl2 = K, pCl + pCl2 = P.
      const double K = std::exp(-(2 * g0(kClGas, T) - g0(kCl2Gas, T)));
      const double pCl = (-K + std::sqrt(K * K + 4 * K * P)) / 2;
      EXPECT_NEAR(test::partialPressure(*l->e, 1), pCl, 1e-6 * pCl) << T << " K, " << P << " atm";
      EXPECT_NEAR(test::partialPressure(*l->e, 2), P - pCl, 1e-6 * (P - pCl)) << T << " K, " << P << " atm";
    }
  }
}

TEST(Dissociation, ChlorineAtConstantVolume) {
  const double b = 1e-3, V = 0.02;
  for (double T : {1500.0, 2000.0, 2500.0}) {
    auto l = test::loadSystem(chlorine(), {b}, false, V);
    ASSERT_EQ(test::equilibrate(*l->e, T), 0);
    test::expectEquilibrium(*l->e);
    // n1 + 2 n2 = b, p_i = c n_i with c = RT/V: c n1^2 = K n2.
    const double c = static_cast<double>(0.08207f) * T / V;
    const double K = std::exp(-(2 * g0(kClGas, T) - g0(kCl2Gas, T)));
    const double a = 2 * c / K;
    const double n1 = (-1 + std::sqrt(1 + 4 * a * b)) / (2 * a);
    const double n2 = (b - n1) / 2;
    EXPECT_NEAR(test::partialPressure(*l->e, 1), c * n1, 1e-6 * c * n1) << T;
    EXPECT_NEAR(test::partialPressure(*l->e, 2), c * n2, 1e-6 * c * n2) << T;
  }
}

TEST(Dissociation, DoublingTheVolumeLowersEveryGasPotentialByLn2) {
  auto small = test::loadSystem(chlorine(), {1e-3}, false, 0.02);
  auto large = test::loadSystem(chlorine(), {1e-3}, false, 0.04);
  small->e->run.TSYS = large->e->run.TSYS = 2000.0;
  EXPECT_NEAR(pressureFactorLog(*small->e) - pressureFactorLog(*large->e), std::log(2.0), 1e-12);
}

TEST(GasSpecies, AnAmountOfZeroEntersTheCycleAs1e29) {
  auto l = test::loadSystem(chlorine(), {1e-3}, true, 1.0);
  Engine& e = *l->e;
  e.sol.YGS(1) = e.sol.YGSN(1) = 0.0;  // its logarithm would not exist
  ASSERT_EQ(test::equilibrate(e, 2000.0), 0);
  test::expectEquilibrium(e);
  EXPECT_GT(test::partialPressure(e, 1), 0.01);
}

TEST(GasSpecies, AVanishingSpeciesLeavesTheCalculationAndKeeps1e40) {
  // Cl3 far too unstable to exist: its amount falls below 1e-40 mol and the
  // gas elimination takes it out; chlorine is still in equilibrium.
  DataFileSpec s;
  s.elements = {"Cl"};
  s.gases = {{"Cl", kClGas, {1}}, {"Cl2", kCl2Gas, {2}}, {"Cl3", {400000., -60.0, 10.0, 0., 0., 298.1}, {3}}};
  auto l = test::loadSystem(test::writeLayout0(s), {1e-3}, true, 1.0);
  Engine& e = *l->e;
  ASSERT_EQ(test::equilibrate(e, 1500.0), 0);
  test::expectEquilibrium(e);
  EXPECT_EQ(e.sol.NGA, 2);
  EXPECT_EQ(e.sol.IGS(3), 3);
  EXPECT_EQ(e.sol.YGSN(3), 1e-40);
  const double T = 1500.0, P = 1.0;
  const double K = std::exp(-(2 * g0(kClGas, T) - g0(kCl2Gas, T)));
  const double pCl = (-K + std::sqrt(K * K + 4 * K * P)) / 2;
  EXPECT_NEAR(test::partialPressure(e, 1), pCl, 1e-6 * pCl);
}

TEST(VapourPressure, OverPureCopper) {
  DataFileSpec s;
  s.elements = {"Cu"};
  s.NEC = 1;
  s.gases = {{"Cu", kCuGas, {1}}};
  s.phases = {{"Cu", kCu, {1.0}, 63.546}};
  for (double T : {1000.0, 1200.0, 1300.0}) {
    auto l = test::loadSystem(test::writeLayout0(s), {1e-3}, false, 0.02);
    ASSERT_EQ(test::equilibrate(*l->e, T), 0);
    test::expectEquilibrium(*l->e);
    const double p = std::exp(-(g0(kCuGas, T) - g0(kCu, T)));
    EXPECT_NEAR(test::partialPressure(*l->e, 1), p, 1e-6 * p) << T;
    EXPECT_GT(test::pureAmount(*l->e, 1), 0.99e-3);
  }
}

// Cu and O with the three condensed phases Cu, Cu2O and CuO; the data file
// starts with copper metal present, which is wrong at both temperatures.
std::string copperOxygen() {
  DataFileSpec s;
  s.elements = {"Cu", "O"};
  s.NEC = 2;
  s.NKR0 = 1;
  s.gases = {{"Cu", kCuGas, {1, 0}}, {"O2", kO2Gas, {0, 2}}, {"O", kOGas, {0, 1}}, {"CuO", kCuOGas, {1, 1}}};
  s.phases = {{"Cu", kCu, {1.0, 0.0}, 63.546}, {"Cu2O", kCu2O, {2.0, 1.0}, 143.09}, {"CuO", kCuO, {1.0, 1.0}, 79.55}};
  return test::writeLayout0(s);
}

TEST(PhaseAssemblage, CopperOxidesBelowAndAboveTheDecompositionOfCuO) {
  const double V = 0.02;
  // 1173 K: CuO and Cu2O coexist at their own oxygen pressure.
  {
    auto l = test::loadSystem(copperOxygen(), {2e-3, 1.1e-3}, false, V);
    ASSERT_EQ(test::equilibrate(*l->e, 1173.0), 0);
    const Engine& e = *l->e;
    test::expectEquilibrium(e);
    EXPECT_EQ(test::pureAmount(e, 1), 0.0);
    EXPECT_GT(test::pureAmount(e, 2), 0.0);
    EXPECT_GT(test::pureAmount(e, 3), 0.0);
    const double T = 1173.0;
    const double pO2 = std::exp(-(2 * g0(kCu2O, T) + g0(kO2Gas, T) - 4 * g0(kCuO, T)));
    EXPECT_NEAR(test::partialPressure(e, 2), pO2, 1e-6 * pO2);
  }
  // 1400 K: CuO has given its oxygen to the gas; only Cu2O is left.
  {
    auto l = test::loadSystem(copperOxygen(), {2e-3, 1.1e-3}, false, V);
    ASSERT_EQ(test::equilibrate(*l->e, 1400.0), 0);
    const Engine& e = *l->e;
    test::expectEquilibrium(e);
    EXPECT_EQ(test::pureAmount(e, 1), 0.0);
    EXPECT_EQ(test::pureAmount(e, 3), 0.0);
    EXPECT_NEAR(test::pureAmount(e, 2), 1e-3, 1e-5);
    const double T = 1400.0;
    const double decomposition = std::exp(-(2 * g0(kCu2O, T) + g0(kO2Gas, T) - 4 * g0(kCuO, T)));
    const double pO2 = test::partialPressure(e, 2);
    EXPECT_LT(pO2, decomposition);
    // The oxygen left over from Cu2O is in the gas, nearly all as O2.
    EXPECT_NEAR(pO2, 0.5e-4 * static_cast<double>(0.08207f) * T / V, 0.02 * pO2);
  }
}

TEST(PhaseAssemblage, ConstantPressureJustBelowTheDecompositionPressureOfCuO) {
  // At a total pressure just below the oxygen pressure of CuO/Cu2O the gas
  // (nearly pure O2) cannot hold CuO: Cu2O is left with the oxygen in excess
  // of it in the gas, although the data file starts with copper metal.
  const double T = 1173.0;
  const double decomposition = std::exp(-(2 * g0(kCu2O, T) + g0(kO2Gas, T) - 4 * g0(kCuO, T)));
  auto l = test::loadSystem(copperOxygen(), {2e-3, 1.1e-3}, true, decomposition * 0.999);
  ASSERT_EQ(test::equilibrate(*l->e, T), 0);
  test::expectEquilibrium(*l->e);
  EXPECT_EQ(test::pureAmount(*l->e, 1), 0.0);
  EXPECT_EQ(test::pureAmount(*l->e, 3), 0.0);
  EXPECT_NEAR(test::pureAmount(*l->e, 2), 1e-3, 1e-6);
  EXPECT_NEAR(test::partialPressure(*l->e, 2), decomposition * 0.999, 1e-3 * decomposition);
}

}  // namespace
// The check of the linear system of a cycle: a place in its N x (N + 1)
// block that is not a number, infinite, or so large that adding 1 is lost
// ends the run with the trace line; an ordinary system passes.
TEST(CycleChecks, ANumberThatIsNoNumberInTheSystemEndsTheRun) {
  auto v = std::make_unique<SolverState>();
  v->CMAT.fill(0.0);
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 3; ++i) v->CMAT(i, j) = i + 0.5 * j;
  EXPECT_NO_THROW(checkNumbers(*v, 3));
  for (const double bad : {std::nan(""), HUGE_VAL, 1e300}) {
    v->CMAT(2, 4) = bad;  // the right-hand side of row 2
    EXPECT_THROW(checkNumbers(*v, 3), TraceAbort) << bad;
  }
}

}  // namespace orvex
