// Transport of a phase of variable composition: the rate and the
// composition values that "TRANSP" carries for each model, against the
// formulas computed here from the sink amounts and the rate factor.
#include "engine/output/result_writers.hpp"
#include "engine/transport/transport.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace orvex {
namespace {

using test::DataFileSpec;
using test::VariablePhaseSpec;

DataSet constantG(double G) { return {G, 0.0, 0.0, 0.0, 0.0, 298.15}; }

struct Case {
  int model, n;
  std::vector<double> amounts;  // YKVN of the components at the sink
  double pkv7, pkv8, x8;        // model 7: X; model 8: n2 and x
  double units;                 // formula units of the rate
  std::vector<double> values;   // composition values
};

std::vector<Case> cases() {
  return {
      {1, 2, {1.1e-3, 1e-3}, 0, 0, 0, 1e-3, {1.1}},
      {3, 2, {1.9e-3, 1e-3}, 0, 0, 0, 1e-3, {1.9}},
      {2, 3, {1e-3, 0.3e-3, 0.7e-3}, 0, 0, 0, 1e-3, {1.0, 0.3}},
      {4, 3, {1.7e-3, 0.4e-3, 0.6e-3}, 0, 0, 0, 1e-3, {1.7, 0.4}},
      // Zn_y Cd_(2-y) S_1: rate in formula units (Zn + Cd)/2, y = Zn/(Zn + Cd).
      {7, 3, {0.6e-3, 1.4e-3, 1e-3}, 2.0, 0, 0, 1e-3, {0.3}},
      // A_x B_2 C: rate in units of B/2, the composition value x itself.
      {8, 3, {0.37e-3, 2e-3, 1e-3}, 0, 2.0, 0.37, 1e-3, {0.37}},
      {6, 4, {1e-3, 2e-3, 3e-3, 4e-3}, 0, 0, 0, 10e-3, {}},
  };
}

// A sink with one gas species per component, one pure phase and the
// variable phase present.
std::unique_ptr<test::Loaded> sinkWith(const Case& c) {
  DataFileSpec s;
  const std::vector<std::string> symbols{"A", "B", "C", "D"};
  s.elements.assign(symbols.begin(), symbols.begin() + c.n);
  s.NEC = c.n;
  s.NKV0 = 1;
  s.NKR0 = 1;
  for (int k = 0; k < c.n; ++k) {
    std::vector<int> st(static_cast<std::size_t>(c.n), 0);
    st[static_cast<std::size_t>(k)] = 1;
    s.gases.push_back({symbols[static_cast<std::size_t>(k)], constantG(0.0), st});
  }
  std::vector<double> pure(static_cast<std::size_t>(c.n), 0.0);
  pure[0] = 1.0;
  s.phases = {{"A", constantG(-1000.0), pure, 10.0}};
  VariablePhaseSpec v;
  v.name = "(ss)";
  for (int k = 0; k < c.n; ++k) v.components.push_back(constantG(0.0));
  v.nkokv = c.n;
  for (int k = 1; k <= c.n; ++k) v.ikokv.push_back(k);
  v.model = c.model;
  v.params = {1.0};
  v.start.assign(static_cast<std::size_t>(c.n), 1e-3);
  s.variablePhases = {v};
  auto l = test::loadSystem(test::writeLayout0(s), std::vector<double>(static_cast<std::size_t>(c.n), 1e-2), true, 0.5);
  Engine& e = *l->e;
  SolverState& sv = e.sol;
  for (int k = 1; k <= c.n; ++k) {
    sv.YGSN(k) = 1e-4 * k;
    sv.YKVN(k, 1) = c.amounts[static_cast<std::size_t>(k - 1)];
  }
  sv.YKRN(1) = 2e-3;
  sv.PKV(7, 1) = c.pkv7;
  sv.PKV(8, 1) = c.pkv8;
  sv.XKV8(1) = c.x8;
  e.run.TSYS = 1100.0;
  e.transport.T2 = 1200.0;
  e.transport.r2 = 900.0;
  return l;
}

// The transport lines as the front end reads them: rates of the pure
// phases, rates of the variable phases, the present variable phases with
// their composition values, the efficiencies.
struct TranspLines {
  std::vector<double> pureRates, variableRates, values;
  int count = 0, id = 0;
};

TranspLines parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  TranspLines t;
  std::getline(in, line);
  t.pureRates.push_back(std::stod(line));
  std::getline(in, line);
  t.variableRates.push_back(std::stod(line));
  std::getline(in, line);
  t.count = std::stoi(line);
  std::getline(in, line);
  std::istringstream values(line);
  values >> t.id;
  for (double v; values >> v;) t.values.push_back(v);
  return t;
}

TEST(VariablePhaseTransport, RatesAndCompositionValuesFollowTheFormulaOfEachModel) {
  for (const Case& c : cases()) {
    SCOPED_TRACE("model " + std::to_string(c.model));
    auto l = sinkWith(c);
    Engine& e = *l->e;
    evaluateTransport(e);
    // F from the source and sink p/n ratios at the sink pressure P.
    double N1 = 0;
    for (int k = 1; k <= c.n; ++k) N1 += 1e-4 * k;
    const double P = 0.5, r1 = P / N1;
    const double F = std::pow((1200.0 + 1100.0) / 2, 0.8) * 0.025 * 0.0018 * (900.0 + r1) / (2 * P);
    EXPECT_NEAR(e.transport.RATE(2), F * c.units, 1e-12 * F * c.units);
    EXPECT_NEAR(e.transport.RATE(1), F * 2e-3, 1e-12 * F);
    for (int k = 1; k <= c.n; ++k)
      EXPECT_NEAR(e.transport.componentRate(k, 1), F * c.amounts[static_cast<std::size_t>(k - 1)], 1e-12 * F);
    std::ostringstream os;
    writeTransportLines(e, os);
    const TranspLines t = parse(os.str());
    EXPECT_NEAR(t.pureRates[0], F * 2e-3, 5e-4 * F * 2e-3);  // E12.4: four digits
    EXPECT_NEAR(t.variableRates[0], F * c.units, 5e-4 * F * c.units);
    EXPECT_EQ(t.count, 1);
    EXPECT_EQ(t.id, 1);
    ASSERT_EQ(t.values.size(), c.values.size()) << os.str();
    for (std::size_t j = 0; j < c.values.size(); ++j) EXPECT_NEAR(t.values[j], c.values[j], 1e-5) << os.str();
  }
}

TEST(VariablePhaseTransport, AnAbsentPhaseHasRateZeroAndNoLine) {
  auto l = sinkWith(cases()[0]);
  Engine& e = *l->e;
  e.sol.NKVA = 0;
  evaluateTransport(e);
  EXPECT_EQ(e.transport.RATE(2), 0.0);
  std::ostringstream os;
  writeTransportLines(e, os);
  std::istringstream in(os.str());
  std::string line;
  for (int i = 0; i < 3; ++i) std::getline(in, line);
  EXPECT_EQ(line, "   0");
  std::getline(in, line);
  EXPECT_EQ(line.find("     "), 0u) << "the efficiencies follow at once: " << line;
}

}  // namespace
}  // namespace orvex
