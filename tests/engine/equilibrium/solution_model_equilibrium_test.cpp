// Phases of variable composition inside the minimisation. Each system is
// built round a known answer: a phase at the composition z* with gas
// species whose standard potentials put their partial pressures at p* when
// the phase is at z*. The minimisation must find z* and p* again, whether
// the phase is present from the start or has to enter through the addition
// test (GDiff). An ideal solution is also checked against Raoult's law, and
// jobs far from the design that were refused before find their equilibria.
#include "engine/models/composition_routines.hpp"
#include "engine/models/gdat.hpp"
#include "engine/models/mixed_compounds.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace orvex {
namespace {

using test::DataFileSpec;
using test::VariablePhaseSpec;

constexpr double kT = 1200.0;
constexpr double kV = 1.0;                                    // litres
const double kRTV = static_cast<double>(0.08207f) * kT / kV;  // atm per mol of gas

DataSet constantG(double G) { return {G, 0.0, 0.0, 0.0, 0.0, 298.15}; }

struct Design {
  const char* name;
  int model;
  std::vector<double> params;
  std::vector<double> target;  // z*, mol
  std::vector<double> start;   // starting amounts of the phase
  double pTarget;              // p* of every gas species, atm
};

std::vector<double> model6(const std::array<double, 6>& W) {
  std::vector<double> p;
  for (double w : W)
    for (double v : constantG(w)) p.push_back(v);
  return p;
}

std::vector<Design> designs() {
  return {
      {"model 1",
       1,
       {-24.45, 26.5, 3.0, 8438.0, -21170.0, 120.0, 1.05, 1.17, 1.05, -62000.0, 12.0, 2.0, 0.5, 0.0, 298.15},
       {1.1e-3, 1e-3},
       {1.07e-3, 1e-3},
       1e-3},
      {"model 2",
       2,
       {-4.0, 3.0, 0.5,  -900.0, 400.0, 30.0,  0.95, 1.05,     1.0,  -40000.0, 10.0, 0.0, 0.0,    0.0,   298.15,
        -3.0, 2.0, -0.2, -700.0, 300.0, -20.0, 1.02, -45000.0, 11.0, 0.0,      0.0,  0.0, 298.15, 3000.0},
       {1.0e-3, 0.3e-3, 0.7e-3},
       {1e-3, 0.5e-3, 0.5e-3},
       1e-3},
      {"model 3", 3, {1.8, 2.0, 2.0, -240000.0, 20.0, 0.0, 0.0, 0.0, 298.15}, {1.9e-3, 1e-3}, {1.85e-3, 1e-3}, 1e-3},
      {"model 4",
       4,
       {1.8, 2.0, 2.0, -240000.0, 20.0, 0.0, 0.0, 0.0, 298.15, 1.45, 1.65, 1.5, -190000.0, 18.0, 0.0, 0.0, 0.0, 298.15,
        2500.0},
       {1.69e-3, 0.4e-3, 0.6e-3},
       {1.65e-3, 0.5e-3, 0.5e-3},
       1e-3},
      {"model 6",
       6,
       model6({2000.0, -1500.0, 500.0, 1000.0, 0.0, 3000.0}),
       {1e-3, 2e-3, 3e-3, 4e-3},
       {2.5e-3, 2.5e-3, 2.5e-3, 2.5e-3},
       1e-3},
  };
}

DataFileSpec systemOf(const Design& d, const std::vector<double>& gasG, bool presentAtStart) {
  const int n = static_cast<int>(d.target.size());
  DataFileSpec s;
  const std::vector<std::string> symbols{"A", "B", "C", "D"};
  s.elements.assign(symbols.begin(), symbols.begin() + n);
  s.NEC = n;
  s.NKV0 = presentAtStart ? 1 : 0;
  for (int k = 0; k < n; ++k) {
    std::vector<int> st(static_cast<std::size_t>(n), 0);
    st[static_cast<std::size_t>(k)] = 1;
    s.gases.push_back({symbols[static_cast<std::size_t>(k)], constantG(gasG[static_cast<std::size_t>(k)]), st});
  }
  VariablePhaseSpec v;
  v.name = "(ss)";
  for (int k = 1; k <= n; ++k) v.components.push_back({-3000.0 * k, -8.0 - k, 5.0 + k, 1.5, -0.3 * k, 298.15});
  v.nkokv = n;
  for (int k = 1; k <= n; ++k) v.ikokv.push_back(k);
  v.model = d.model;
  v.params = d.params;
  v.start = d.start;
  s.variablePhases = {v};
  return s;
}

// Gas data (constant G, cal/mol) that put every gas species at p* when the
// phase is at z*: G0_gas/RT = mu_k(z*) - ln p*.
std::vector<double> designedGasData(const Design& d) {
  auto l = test::loadSystem(test::writeLayout0(systemOf(d, std::vector<double>(d.target.size(), 0.0), true)), d.target,
                            false, kV);
  Engine& e = *l->e;
  e.run.TSYS = kT;
  EXPECT_EQ(GDAT(e), 0);
  for (std::size_t k = 0; k < d.target.size(); ++k) e.sol.YKV(static_cast<int>(k) + 1, 1) = d.target[k];
  int invalid = 0;
  EXPECT_EQ(compositionRoutine(e, 1, 2, invalid), 0);
  std::vector<double> G;
  for (std::size_t k = 0; k < d.target.size(); ++k)
    G.push_back(1.987 * kT * (e.sol.MUKV(static_cast<int>(k) + 1, 1) - std::log(d.pTarget)));
  return G;
}

TEST(VariablePhaseEquilibrium, FindsTheDesignedCompositionAndPressures) {
  for (const Design& d : designs()) {
    const auto gasG = designedGasData(d);
    std::vector<double> amounts;
    for (double z : d.target) amounts.push_back(z + d.pTarget / kRTV);
    for (bool present : {true, false}) {
      SCOPED_TRACE(std::string(d.name) + (present ? ", present from the start" : ", entering"));
      auto l = test::loadSystem(test::writeLayout0(systemOf(d, gasG, present)), amounts, false, kV);
      Engine& e = *l->e;
      ASSERT_EQ(test::equilibrate(e, kT), 0) << l->out.str();
      test::expectEquilibrium(e);
      ASSERT_EQ(e.sol.NKVA, 1);
      for (std::size_t k = 0; k < d.target.size(); ++k) {
        const int c = static_cast<int>(k) + 1;
        EXPECT_NEAR(e.sol.YKVN(c, 1), d.target[k], 1e-6 * d.target[k]) << "component " << c;
        EXPECT_NEAR(test::partialPressure(e, c), d.pTarget, 1e-6 * d.pTarget) << "gas " << c;
      }
      // The energy the composition searches compare is, at this fixed
      // volume, the Helmholtz energy of the system: the Gibbs energy (sum
      // over the elements of amount times potential) less n_gas RT.
      double gas = 0;
      for (int i = 1; i <= e.sol.NGA; ++i) gas += e.sol.YGSN(i);
      EXPECT_NEAR(ESYS(e), e.sol.FSYS - gas, 1e-7 * std::fabs(e.sol.FSYS));
    }
  }
}

TEST(VariablePhaseEquilibrium, IdealSolutionFollowsRaoultsLaw) {
  // Four components with constant G0 in an ideal solution (model 6, no
  // interaction) over their monatomic gases: p_i = x_i p_i(pure) with
  // p_i(pure) = exp(G0_solid - G0_gas).
  const std::array<double, 4> solid{-8000.0, -9000.0, -10000.0, -11000.0};
  DataFileSpec s;
  s.elements = {"A", "B", "C", "D"};
  s.NEC = 4;
  s.NKV0 = 1;
  for (int k = 0; k < 4; ++k) {
    std::vector<int> st(4, 0);
    st[static_cast<std::size_t>(k)] = 1;
    s.gases.push_back({s.elements[static_cast<std::size_t>(k)], constantG(0.0), st});
  }
  VariablePhaseSpec v;
  v.name = "(A,B,C,D)";
  for (double g : solid) v.components.push_back(constantG(g));
  v.nkokv = 4;
  v.ikokv = {1, 2, 3, 4};
  v.model = 6;
  v.params = model6({0, 0, 0, 0, 0, 0});
  v.start = {1e-3, 1e-3, 1e-3, 1e-3};
  s.variablePhases = {v};
  auto l = test::loadSystem(test::writeLayout0(s), {1e-3, 2e-3, 3e-3, 4e-3}, false, kV);
  Engine& e = *l->e;
  ASSERT_EQ(test::equilibrate(e, kT), 0);
  test::expectEquilibrium(e);
  double N = 0;
  for (int k = 1; k <= 4; ++k) N += e.sol.YKVN(k, 1);
  for (int k = 1; k <= 4; ++k) {
    const double pure = std::exp(solid[static_cast<std::size_t>(k - 1)] / (1.987 * kT));
    const double p = e.sol.YKVN(k, 1) / N * pure;
    EXPECT_NEAR(test::partialPressure(e, k), p, 1e-6 * p) << "component " << k;
  }
}

// Jobs far from the design (amounts a tenth to ten times the designed ones
// and in other ratios, 800 to 1500 K, a fixed volume or constant pressure)
// that the minimisation refused with the code given, although each has an
// equilibrium: a phase that shrank from 1e-8 mol to its deposit, or from the
// source's amount to a sink's, moved its composition far outside its range
// (4001, 4031, 4051..4053); a defect phase beside a gas of its excess
// non-metal was stepped past its upper limit, where all of its sites are
// filled (model 3); a gas phase that must exist (the non-metal in excess
// over what the phase can hold) was eliminated (4003). Each equilibrium,
// source and sinks, is checked on its own.
struct FarFromTheDesign {
  std::size_t design;  // index in designs()
  bool presentAtStart;
  std::vector<double> b;  // mol
  bool pMode;
  double pv;  // atm or l
  double T;
  bool transport;  // source at T, sinks down to T - 100 K
  int refusedWith;
};

void PrintTo(const FarFromTheDesign& c, std::ostream* os) {
  *os << designs()[c.design].name << (c.presentAtStart ? " present" : " entering") << (c.pMode ? ", P " : ", V ")
      << c.pv << (c.transport ? ", transport from " : ", one equilibrium at ") << c.T << " K (refused with "
      << c.refusedWith << ")";
}

class FarFromTheDesignJobs : public ::testing::TestWithParam<FarFromTheDesign> {};

TEST_P(FarFromTheDesignJobs, FindEveryEquilibrium) {
  const FarFromTheDesign& c = GetParam();
  const Design d = designs()[c.design];
  auto l = test::loadSystem(test::writeLayout0(systemOf(d, designedGasData(d), c.presentAtStart)), c.b, c.pMode, c.pv);
  Engine& e = *l->e;
  if (!c.transport) {
    ASSERT_EQ(test::equilibrate(e, c.T), 0) << l->out.str();
    test::expectVariablePhaseEquilibrium(e, 1e-9, 1e-6);
    return;
  }
  int equilibria = 0;
  const int rc = test::transportInProcess(e, c.T, c.T - 100.0, -20.0, [&](Engine& at) {
    SCOPED_TRACE("at " + std::to_string(at.run.TSYS) + " K");
    ++equilibria;
    test::expectVariablePhaseEquilibrium(at, 1e-9, 1e-6);
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(equilibria, 6);
}

INSTANTIATE_TEST_SUITE_P(
    RefusedBefore, FarFromTheDesignJobs,
    ::testing::Values(
        FarFromTheDesign{0, false, {3.4329422073e-4, 7.8557426026e-4}, true, 0.1446846, 971.0, true, 4001},
        FarFromTheDesign{0, true, {1.0203568472e-2, 1.1763935897e-4}, false, 2.249773e-2, 842.0, true, 4031},
        FarFromTheDesign{
            1, true, {1.2842863595e-3, 8.2993459964e-5, 2.0060952439e-4}, false, 2.48479e-2, 1128.0, true, 4001},
        FarFromTheDesign{
            1, false, {6.418081357e-3, 1.1422332723e-4, 3.8458458464e-4}, false, 4.407727e-2, 1256.0, true, 4053},
        FarFromTheDesign{2, true, {6.5416637068e-3, 1.2614952061e-4}, true, 2.489742, 1199.0, false, 4003},
        FarFromTheDesign{2, false, {9.2374970503e-4, 3.3509733451e-4}, false, 2.24457e-3, 992.0, false, 4001},
        FarFromTheDesign{2, true, {3.3780494922e-3, 1.9980220124e-4}, false, 0.1120488, 1118.0, true, 4031},
        FarFromTheDesign{2, true, {2.009240166e-3, 3.2481764614e-4}, false, 9.023808e-3, 931.0, true, 4052}));

}  // namespace
}  // namespace orvex
