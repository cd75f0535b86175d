// The composition routines of models 1 to 4 and 6, checked against the
// thermodynamics they must obey rather than against their own formulas:
// HESS is the derivative of the component potentials (central
// differences), the potentials are the derivatives of the phase's Gibbs
// energy G = sum z_i mu_i (Euler's theorem for a function of degree one),
// an ideal and a regular solution against potentials computed here.
// Also the warning lines, the wrong number of components, POTMAT and the
// temperature steps.
#include "engine/models/composition_routines.hpp"
#include "engine/models/gdat.hpp"
#include "engine/models/solution_models.hpp"
#include "engine/potentials/potentials.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace orvex {
namespace {

using test::DataFileSpec;
using test::VariablePhaseSpec;

constexpr double kT = 1200.0;

// A constant G (cal/mol): a data set without heat capacity and entropy.
DataSet constantG(double G) { return {G, 0.0, 0.0, 0.0, 0.0, 298.15}; }

// Components of the phases: data sets with heat capacities, all different.
DataSet componentData(int k) { return {-3000.0 * k, -8.0 - k, 5.0 + k, 1.5, -0.3 * k, 298.15}; }

// One condensed element per listed component, a monatomic gas species of
// each, and one phase of variable composition (present from the start).
DataFileSpec systemWith(int model, int n, const std::vector<double>& params) {
  DataFileSpec s;
  const std::vector<std::string> symbols{"A", "B", "C", "D"};
  s.elements.assign(symbols.begin(), symbols.begin() + n);
  s.NEC = n;
  s.NKV0 = 1;
  for (int k = 0; k < n; ++k) {
    std::vector<int> st(static_cast<std::size_t>(n), 0);
    st[static_cast<std::size_t>(k)] = 1;
    s.gases.push_back({symbols[static_cast<std::size_t>(k)], {20000.0 + 1000 * k, -40.0, 4.97, 0, 0, 298.15}, st});
  }
  VariablePhaseSpec v;
  v.name = "(ss)";
  for (int k = 1; k <= n; ++k) v.components.push_back(componentData(k));
  v.nkokv = n;
  for (int k = 1; k <= n; ++k) v.ikokv.push_back(k);
  v.model = model;
  v.params = params;
  v.start.assign(static_cast<std::size_t>(n), 1e-3);
  s.variablePhases = {v};
  return s;
}

std::unique_ptr<test::Loaded> loaded(const DataFileSpec& s) {
  auto l = test::loadSystem(test::writeLayout0(s), std::vector<double>(s.elements.size(), 1e-3), true, 1.0);
  l->e->run.TSYS = kT;
  EXPECT_EQ(GDAT(*l->e), 0);
  return l;
}

// Raw parameters of each model, realistic in size.
std::vector<double> model1Params() {
  // lg a1 = (a_j + b_j/T) x^(j-1); x from 1.05 to 1.17, x0 = 1.05; reference.
  return {-24.45, 26.5, 3.0, 8438.0, -21170.0, 120.0, 1.05, 1.17, 1.05, -62000.0, 12.0, 2.0, 0.5, 0.0, 298.15};
}
std::vector<double> model2Params() {
  return {-4.0, 3.0, 0.5,  -900.0, 400.0, 30.0,  0.95, 1.05,     1.0,  -40000.0, 10.0, 0.0, 0.0,    0.0,   298.15,
          -3.0, 2.0, -0.2, -700.0, 300.0, -20.0, 1.02, -45000.0, 11.0, 0.0,      0.0,  0.0, 298.15, 3000.0};
}
std::vector<double> model3Params() { return {1.8, 2.0, 2.0, -240000.0, 20.0, 0.0, 0.0, 0.0, 298.15}; }
std::vector<double> model4Params() {
  return {1.8,  2.0, 2.0,       -240000.0, 20.0, 0.0, 0.0, 0.0,    298.15, 1.45,
          1.65, 1.5, -190000.0, 18.0,      0.0,  0.0, 0.0, 298.15, 2500.0};
}
std::vector<double> model6Params(const std::array<double, 6>& W) {
  std::vector<double> p;
  for (double w : W) {
    const DataSet d = constantG(w);
    p.insert(p.end(), d.begin(), d.end());
  }
  return p;
}

struct ModelCase {
  const char* name;
  int model, n;
  std::vector<double> params;
  std::vector<std::vector<double>> compositions;  // amounts of the components (mol)
};

std::vector<ModelCase> modelCases() {
  return {
      {"model 1", 1, 2, model1Params(), {{1.1e-3, 1e-3}, {1.06, 1.0}, {1.16e-5, 1e-5}}},
      {"model 2", 2, 3, model2Params(), {{1.0e-3, 0.3e-3, 0.7e-3}, {2.0, 1.6, 0.4}, {0.99e-6, 0.05e-6, 0.95e-6}}},
      {"model 3", 3, 2, model3Params(), {{1.85e-3, 1e-3}, {1.95, 1.0}, {1.99e-6, 1e-6}}},
      // x1 = x - (1 - y) delta with delta = 1.45 - 1.8 lies inside 1.8..2.0.
      {"model 4", 4, 3, model4Params(), {{1.69e-3, 0.4e-3, 0.6e-3}, {1.7, 0.8, 0.2}, {1.64e-6, 0.1e-6, 0.9e-6}}},
      {"model 6",
       6,
       4,
       model6Params({2000.0, -1500.0, 500.0, 1000.0, 0.0, 3000.0}),
       {{1e-3, 2e-3, 3e-3, 4e-3}, {0.7, 0.1, 0.1, 0.1}, {1e-6, 1e-7, 5e-6, 2e-6}}},
  };
}

// Sets the amounts of the phase at position 1 and evaluates it.
void evaluateAt(Engine& e, const std::vector<double>& z) {
  for (std::size_t k = 0; k < z.size(); ++k) e.sol.YKV(static_cast<int>(k) + 1, 1) = z[k];
  int invalid = 0;
  ASSERT_EQ(compositionRoutine(e, 1, 2, invalid), 0);
}

std::vector<double> potentials(Engine& e, const std::vector<double>& z) {
  evaluateAt(e, z);
  std::vector<double> mu;
  for (std::size_t k = 0; k < z.size(); ++k) mu.push_back(e.sol.MUKV(static_cast<int>(k) + 1, 1));
  return mu;
}

TEST(CompositionRoutines, HessIsTheDerivativeOfTheComponentPotentials) {
  for (const ModelCase& c : modelCases()) {
    auto l = loaded(systemWith(c.model, c.n, c.params));
    Engine& e = *l->e;
    for (const auto& z : c.compositions) {
      evaluateAt(e, z);
      std::vector<std::vector<double>> hess(z.size(), std::vector<double>(z.size()));
      double scale = 0;
      for (std::size_t r = 0; r < z.size(); ++r)
        for (std::size_t s = 0; s < z.size(); ++s) {
          hess[r][s] = e.sol.HESS(static_cast<int>(r) + 1, static_cast<int>(s) + 1);
          scale = std::max(scale, std::fabs(hess[r][s]));
        }
      for (std::size_t s = 0; s < z.size(); ++s) {
        const double h = 1e-6 * z[s];
        auto up = z, down = z;
        up[s] += h;
        down[s] -= h;
        const auto muUp = potentials(e, up), muDown = potentials(e, down);
        for (std::size_t r = 0; r < z.size(); ++r) {
          const double numeric = (muUp[r] - muDown[r]) / (2 * h);
          EXPECT_NEAR(hess[r][s], numeric, 1e-6 * scale)
              << c.name << ", HESS(" << r + 1 << "," << s + 1 << ") at z1 = " << z[0];
        }
      }
    }
  }
}

TEST(CompositionRoutines, PotentialsAreTheDerivativesOfTheGibbsEnergyOfThePhase) {
  for (const ModelCase& c : modelCases()) {
    auto l = loaded(systemWith(c.model, c.n, c.params));
    Engine& e = *l->e;
    auto G = [&](const std::vector<double>& z) {
      const auto mu = potentials(e, z);
      double g = 0;
      for (std::size_t k = 0; k < z.size(); ++k) g += z[k] * mu[k];
      return g;
    };
    for (const auto& z : c.compositions) {
      const auto mu = potentials(e, z);
      for (std::size_t s = 0; s < z.size(); ++s) {
        const double h = 1e-5 * z[s];
        auto up = z, down = z;
        up[s] += h;
        down[s] -= h;
        const double numeric = (G(up) - G(down)) / (2 * h);
        EXPECT_NEAR(mu[s], numeric, 1e-6 * (1 + std::fabs(mu[s]))) << c.name << ", mu" << s + 1 << " at z1 = " << z[0];
      }
    }
  }
}

TEST(CompositionRoutines, Model6WithoutInteractionIsAnIdealSolution) {
  // Components with constant G: G0 = H/(R T) independently of the engine.
  DataFileSpec s = systemWith(6, 4, model6Params({0, 0, 0, 0, 0, 0}));
  const std::array<double, 4> H{-12000.0, -3000.0, 4000.0, -25000.0};
  for (int k = 0; k < 4; ++k)
    s.variablePhases[0].components[static_cast<std::size_t>(k)] = constantG(H[static_cast<std::size_t>(k)]);
  auto l = loaded(s);
  for (const std::vector<double>& z : {std::vector<double>{1e-3, 2e-3, 3e-3, 4e-3}, {0.97, 0.01, 0.01, 0.01}}) {
    const auto mu = potentials(*l->e, z);
    const double N = z[0] + z[1] + z[2] + z[3];
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_NEAR(mu[k], H[k] / (1.987 * kT) + std::log(z[k] / N), 1e-12) << "component " << k + 1;
  }
}

TEST(CompositionRoutines, Model6InteractionsAreRegularSolutionEnergiesInCalPerMol) {
  // mu_i = G0_i + ln x_i + (sum_l x_l W_il - sum_(j<l) x_j x_l W_jl) / RT
  // with the interactions W in cal/mol, as their data sets give them.
  const std::array<double, 6> W{2000.0, -1500.0, 500.0, 1000.0, 0.0, 3000.0};
  DataFileSpec s = systemWith(6, 4, model6Params(W));
  for (int k = 0; k < 4; ++k) s.variablePhases[0].components[static_cast<std::size_t>(k)] = constantG(0.0);
  auto l = loaded(s);
  const double w[4][4] = {{0, W[0], W[1], W[2]}, {W[0], 0, W[3], W[4]}, {W[1], W[3], 0, W[5]}, {W[2], W[4], W[5], 0}};
  const std::vector<double> z{0.1, 0.2, 0.3, 0.4};
  const auto mu = potentials(*l->e, z);
  double excess = 0;
  for (int j = 0; j < 4; ++j)
    for (int k = j + 1; k < 4; ++k) excess += z[j] * z[k] * w[j][k];
  for (int i = 0; i < 4; ++i) {
    double own = 0;
    for (int k = 0; k < 4; ++k) own += z[static_cast<std::size_t>(k)] * w[i][k];
    EXPECT_NEAR(mu[static_cast<std::size_t>(i)],
                std::log(z[static_cast<std::size_t>(i)]) + (own - excess) / (1.987 * kT), 1e-12)
        << "component " << i + 1;
  }
}

TEST(CompositionRoutines, Model1RangeLineOnlyOutsideItsTolerance) {
  auto l = loaded(systemWith(1, 2, model1Params()));
  Engine& e = *l->e;
  const double top = 1.17 * 1.00001;
  l->out.str("");
  evaluateAt(e, {top, 1.0});
  EXPECT_EQ(l->out.str(), "");
  evaluateAt(e, {1.18, 1.0});
  EXPECT_EQ(l->out.str(), " ****> PHASE NR.: 1.....ARGUMENT X=    1.1800\n");
}

TEST(CompositionRoutines, Model2AtTheEndsOfItsRangeOfY) {
  auto l = loaded(systemWith(2, 3, model2Params()));
  Engine& e = *l->e;
  l->out.str("");
  // No component 2: evaluated at y = 1e-40 with its line.
  const auto mu = potentials(e, {1e-3, 0.0, 1e-3});
  EXPECT_NE(l->out.str().find(" ****> PHASE NR.: 1.....ARGUMENT Y => 0\n"), std::string::npos) << l->out.str();
  EXPECT_NEAR(mu[1] - potentials(e, {1e-3, 1e-30, 1e-3})[1], std::log(1e-40 / 1e-27), 1e-6);
  // No component 3: 1 - y is held at 1e-40 as well, the potentials stay finite.
  l->out.str("");
  const auto mu3 = potentials(e, {1e-3, 1e-3, 0.0});
  EXPECT_NE(l->out.str().find(".....ARGUMENT Y => 1\n"), std::string::npos) << l->out.str();
  for (double m : mu3) EXPECT_TRUE(std::isfinite(m));
}

TEST(CompositionRoutines, WrongNumberOfComponentsReturnsThePosition) {
  struct Case {
    int model, n;
    std::vector<double> params;
  };
  for (const Case& c : std::vector<Case>{{1, 3, model1Params()},
                                         {2, 2, model2Params()},
                                         {3, 3, model3Params()},
                                         {4, 2, model4Params()},
                                         {6, 3, model6Params({0, 0, 0, 0, 0, 0})}}) {
    auto l = loaded(systemWith(c.model, c.n, c.params));
    int invalid = 0;
    EXPECT_EQ(compositionRoutine(*l->e, 1, 2, invalid), 1) << "model " << c.model << " with " << c.n;
    l->e->sol.YKVT(1) = 3e-3;
    EXPECT_EQ(POTMAT(*l->e), 1) << "model " << c.model;
  }
}

TEST(Potmat, GivesTheInverseOfHessPlusTheReciprocalTotal) {
  auto l = loaded(systemWith(2, 3, model2Params()));
  Engine& e = *l->e;
  const std::vector<double> z{1.0e-3, 0.3e-3, 0.7e-3};
  evaluateAt(e, z);
  double H[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) H[r][c] = e.sol.HESS(r + 1, c + 1) + 1.0 / 2e-3;
  e.sol.YKVT(1) = 2e-3;
  ASSERT_EQ(POTMAT(e), 0);
  // DKV times (HESS + 1/T) is the unit matrix.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double p = 0;
      for (int k = 0; k < 3; ++k) p += e.sol.DKV(r + 1, k + 1, 1) * H[k][c];
      EXPECT_NEAR(p, r == c ? 1.0 : 0.0, 1e-9) << r << "," << c;
    }
}

TEST(Potmat, AMatrixThatCannotBeInvertedEndsWithThePosition) {
  // An activity of component 1 that does not depend on x: HESS is 0 and
  // HESS + 1/T has rank one.
  auto p = model1Params();
  for (int j : {1, 2, 4, 5}) p[static_cast<std::size_t>(j)] = 0.0;
  auto l = loaded(systemWith(1, 2, p));
  Engine& e = *l->e;
  e.sol.YKV(1, 1) = 1.1e-3;
  e.sol.YKV(2, 1) = 1e-3;
  e.sol.YKVT(1) = 2.1e-3;
  EXPECT_EQ(POTMAT(e), 1);
}

TEST(Potmat, APhaseBehindAMixedCompoundGetsItsMatrix) {
  DataFileSpec s = systemWith(1, 2, model1Params());
  VariablePhaseSpec mixed = s.variablePhases[0];
  mixed.model = 7;
  mixed.params = {1.0, -20000, -10, 0, 0, 0, 298.15, -21000, -10, 0, 0, 0, 298.15, 2, 3, 0, 0, 0};
  s.variablePhases.insert(s.variablePhases.begin(), mixed);
  s.NKV0 = 2;
  auto l = loaded(s);
  Engine& e = *l->e;
  ASSERT_EQ(e.sol.MODKV(1), 7);
  for (int m = 1; m <= 2; ++m) {
    e.sol.YKV(1, m) = 1.1e-3;
    e.sol.YKV(2, m) = 1e-3;
  }
  e.sol.YKVT(1) = 1e-3;
  e.sol.YKVT(2) = 2.1e-3;
  ASSERT_EQ(POTMAT(e), 0);
  EXPECT_NE(e.sol.DKV(1, 1, 2), 0.0);
  EXPECT_NE(e.sol.MUKV(1, 2), 0.0);
  EXPECT_EQ(e.sol.DKV(1, 1, 1), 0.0);  // the mixed compound has none
}

TEST(GDiff, AStableAbsentPhaseRefinesRoundItsLowestTrialAndKeepsItsStartingAmounts) {
  // Element potentials far below the phase: no trial composition has a
  // negative driving force, the same D = 0 comes back every cycle and the
  // stagnation memory asks for a refinement.
  DataFileSpec s = systemWith(2, 3, model2Params());
  s.NKV0 = 0;
  auto l = loaded(s);
  Engine& e = *l->e;
  for (int k = 1; k <= 3; ++k) e.sol.POTK(k) = -1000.0;
  l->out.str("");
  double D = -1;
  int calls = 0;
  while (e.sol.LEVEL == 1 && calls < 20) {
    ASSERT_EQ(GDiff(e, 1, D), 0);
    EXPECT_EQ(D, 0.0);
    ++calls;
  }
  EXPECT_EQ(calls, 9);  // 3 repetitions a call, refinement from 25 on
  const std::string out = l->out.str();
  EXPECT_EQ(out.substr(0, 47), " >>> ERWEIT. PHASENAUFNAHME-TEST:  1 <<<  IN= 2") << out;
  // The interval closed round one inner grid point: narrower than 1.
  const double W = std::stod(out.substr(out.find("HDIF=") + 5));
  EXPECT_LT(W, 1.0);
  EXPECT_GT(W, 0.0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(e.sol.YKV0(k, 1), 1e-3) << "starting amount of component " << k;
}

TEST(TemperatureSteps, ParametersAtTheSystemTemperature) {
  {
    auto l = loaded(systemWith(1, 2, model1Params()));
    const SolverState& v = l->e->sol;
    EXPECT_DOUBLE_EQ(v.PKV(1, 1), 8438.0 / kT - 24.45);
    EXPECT_DOUBLE_EQ(v.PKV(2, 1), -21170.0 / kT + 26.5);
    EXPECT_DOUBLE_EQ(v.PKV(3, 1), 120.0 / kT + 3.0);
    EXPECT_DOUBLE_EQ(v.PKV(5, 1), 1.17);
    EXPECT_DOUBLE_EQ(v.PKV(7, 1), heatCapacityPotential({-62000.0, 12.0, 2.0, 0.5, 0.0, 298.15}, kT));
  }
  {
    auto p = model2Params();
    p.push_back(0.1);
    p.push_back(0.9);
    auto l = loaded(systemWith(2, 3, p));
    const SolverState& v = l->e->sol;
    EXPECT_DOUBLE_EQ(v.PKV(8, 1), -700.0 / kT - 3.0);
    EXPECT_DOUBLE_EQ(v.PKV(11, 1), 1.02);
    EXPECT_DOUBLE_EQ(v.PKV(13, 1), 3000.0);
    EXPECT_DOUBLE_EQ(v.PKV(14, 1), 0.1);
    EXPECT_DOUBLE_EQ(v.PKV(15, 1), 0.9);
    auto without = loaded(systemWith(2, 3, model2Params()));
    EXPECT_EQ(without->e->sol.PKV(14, 1), 0.0);
    EXPECT_EQ(without->e->sol.PKV(15, 1), 1.0);
  }
  {
    auto l = loaded(systemWith(6, 4, model6Params({2000.0, -1500.0, 500.0, 1000.0, 0.0, 3000.0})));
    EXPECT_DOUBLE_EQ(l->e->sol.PKV(2, 1), -1500.0 / (1.987 * kT));
  }
}

TEST(TemperatureSteps, MixedCompounds) {
  // Model 7 with a third component (stoichiometric number 1), end members
  // with constant G, a Redlich-Kister table of two terms (J/mol).
  DataFileSpec s = systemWith(1, 3, {});
  VariablePhaseSpec& v = s.variablePhases[0];
  v.model = 7;
  v.params = {1.0, 1.0};  // X, n3
  for (double g : constantG(-50000.0)) v.params.push_back(g);
  for (double g : constantG(-60000.0)) v.params.push_back(g);
  for (double p : {2.0, 4.0, 3.0, 1.0, 2.0, 3.0, 1000.0, -2.0, 300.0, 0.5, 0.0, 0.0}) v.params.push_back(p);
  auto l = loaded(s);
  const SolverState& e = l->e->sol;
  EXPECT_DOUBLE_EQ(e.PKV(1, 1), -50000.0 / (1.987 * kT));
  EXPECT_DOUBLE_EQ(e.PKV(2, 1), -60000.0 / (1.987 * kT));
  EXPECT_EQ(e.PKV(3, 1), 1.0);
  EXPECT_EQ(e.PKV(4, 1), 2.0);
  EXPECT_EQ(e.PKV(5, 1), 4.0);
  EXPECT_EQ(e.PKV(6, 1), 3.0);
  EXPECT_EQ(e.PKV(7, 1), 1.0);
  EXPECT_EQ(e.PKV(8, 1), 1.0);
  EXPECT_EQ(e.PKV(16, 1), 2.0);
  EXPECT_NEAR(e.PKV(17, 1), (1000.0 - 2.0 * kT + 300.0 * kT * std::log(kT)) / 4.1868, 1e-9);
  EXPECT_NEAR(e.PKV(18, 1), 0.5 / 4.1868, 1e-12);

  // Model 8: rounded stoichiometric numbers and range, its start value.
  DataFileSpec s8 = systemWith(1, 2, {});
  VariablePhaseSpec& w = s8.variablePhases[0];
  w.model = 8;
  w.params = {1.0000049, 0.1, 0.9, 0.3333333, 1500.0, 2.0, 4.0, 0.0};
  for (double g : constantG(-30000.0)) w.params.push_back(g);
  auto l8 = loaded(s8);
  const SolverState& e8 = l8->e->sol;
  EXPECT_EQ(e8.PKV(8, 1), 1.0);
  EXPECT_EQ(e8.PKV(3, 1), 0.1);
  EXPECT_EQ(e8.PKV(2, 1), 0.33333);
  EXPECT_EQ(e8.XKV8(1), 0.33333);
  EXPECT_EQ(e8.PKV(6, 1), 2.0);
  EXPECT_EQ(e8.PKV(7, 1), 4.0);
  EXPECT_EQ(e8.PKV(9, 1), 0.0);
  EXPECT_DOUBLE_EQ(e8.PKV(1, 1), -30000.0 / (1.987 * kT));
}

}  // namespace
}  // namespace orvex
