// Data used outside the temperature range they hold: the engine computes
// there all the same and the listing says so in one line per data set and
// run. Each job runs twice, on data whose range excludes the temperatures
// of the job and on data that describe the same functions over a range
// that includes them: the first run gains the warning lines and nothing
// else, the second none.
#include "common/numbers.hpp"
#include "engine/models/gdat.hpp"
#include "engine/potentials/data_ranges.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace orvex {
namespace {

using test::lines;

// Heat-capacity data (H, -S, a, b, c, T0) in cal of chlorine, atomic and
// diatomic, and of a solid that never forms (its enthalpy lies far above
// that of the gas).
const DataSet kCl = {28979., -39.423, 5.687, -0.344, -0.205, 298.1};
const DataSet kCl2 = {1., -53.289, 8.827, 0.190, -0.741, 298.1};
const DataSet kCl2Solid = {30000., -10.0, 12.0, 2.0, -1.0, 298.1};

// H(T) and S(T) of a heat-capacity data set (Kirchhoff's integrals of Cp =
// a + b 1e-3 T + c 1e5 T^-2 from T0).
double enthalpy(const DataSet& d, double T) {
  return d[0] + d[2] * (T - d[5]) + 0.0005 * d[3] * (T * T - d[5] * d[5]) - 1e5 * d[4] * (1 / T - 1 / d[5]);
}
double entropy(const DataSet& d, double T) {
  return -d[1] + d[2] * std::log(T / d[5]) + 0.001 * d[3] * (T - d[5]) - 5e4 * d[4] * (1 / (T * T) - 1 / (d[5] * d[5]));
}

// The same Cp function with its reference state moved to T0: the data of
// the species are then said to begin at T0.
DataSet from(const DataSet& d, double T0) { return {enthalpy(d, T0), -entropy(d, T0), d[2], d[3], d[4], T0}; }

std::string num(double v) {
  std::string s = common::num::shortest(v);
  if (s.find_first_of(".e") == std::string::npos) s += '.';
  return s;
}

std::string line(const DataSet& d) {
  std::string s;
  for (double v : d) s += ' ' + num(v);
  return s + '\n';
}

// Standard layout with the name block at the end: Cl and Cl2 gas, the
// solid "Cl2(s)", one element.
std::string standardLayout(const std::string& title, const DataSet& cl2, const DataSet& solid) {
  return "'" + title + "'\n 1 1 2 1 0 0 0 2000\n" + line(kCl) + line(cl2) + " 1\n 2\n" + line(solid) + " 2.\n" +
         " 1e-8 1e-8\n\n'Cl'\n'Cl,Cl2'\n'Cl2(s)'\n 70.9\n";
}

// The term-list block of the same species: Cp terms in J (a T^0, b 1e-3 T,
// c 1e5 T^-2), H and S at the reference temperature Tr.
std::string termData(const char* name, const DataSet& d, double Tr) {
  const double J = 4.1868;
  return std::string(" '") + name + "' 0 " + num(Tr) + ' ' + num(J * enthalpy(d, Tr)) + ' ' + num(J * entropy(d, Tr)) +
         " 3 " + num(J * d[2]) + " 0 " + num(J * d[3] * 1e-3) + " 1 " + num(J * d[4] * 1e5) + " -2\n";
}

// The polynomial layout (coefficients in J) of the same species: G = A + B T
// + C T ln T + D T^2 + F/T is G = H(T) - T S(T) of the heat-capacity data.
std::string polynomial(const DataSet& d, double shift) {
  const double a = d[2], b = d[3], c = d[4], T0 = d[5], J = 4.1868;
  const double A = d[0] + shift - a * T0 - 0.0005 * b * T0 * T0 + 1e5 * c / T0;
  const double B = a + a * std::log(T0) + d[1] + 0.001 * b * T0 - 5e4 * c / (T0 * T0);
  return num(J * A) + ' ' + num(J * B) + ' ' + num(-J * a) + ' ' + num(-J * 0.0005 * b) + " 0 " + num(-J * 5e4 * c);
}

// Every species has an interval up to 600 K with other data (G raised by
// 2000 cal/mol) and the right one up to `last`; the inside variant repeats
// the right one up to 3000 K. The result above `last` must come from the
// right one, whichever file the engine reads.
std::string polynomialLayout(double last, bool inside) {
  auto species = [&](const char* name, const char* head, const DataSet& d) {
    std::string s = std::string(name) + "\n " + head + "\n 600. " + polynomial(d, 2000.0) + "\n " + num(last) + ' ' +
                    polynomial(d, 0.0) + '\n';
    if (inside) s += " 3000. " + polynomial(d, 0.0) + '\n';
    return s;
  };
  const char* n = inside ? "3" : "2";
  return std::string("Chlorine\n 1 0 2 1\n Cl\nh\nh\nh\nh\n") +
         species("Cl", (std::string("1 ") + n + " 35.45 1").c_str(), kCl) +
         species("Cl2", (std::string("2 ") + n + " 70.9 2").c_str(), kCl2) +
         species("Cl2(s)", (std::string("3 ") + n + " 70.9 2").c_str(), kCl2Solid);
}

enum class Form { HeatCapacity, TermList, Polynomial };

// The data file of `form`; `limit` is where the data of Cl2 and of the
// solid begin (heat-capacity and term-list forms) or where the data of
// every species end (polynomial form). `inside`: the same functions with a
// range that holds every temperature of the jobs.
std::string dataFile(Form form, double limit, bool inside) {
  switch (form) {
    case Form::HeatCapacity:
      return inside ? standardLayout("System Cl", kCl2, kCl2Solid)
                    : standardLayout("System Cl", from(kCl2, limit), from(kCl2Solid, limit));
    case Form::TermList: {
      const double Tr = inside ? 298.1 : limit;
      return standardLayout("altInput_System Cl", kCl2, kCl2Solid) + termData("Cl", kCl, 298.1) +
             termData("Cl2", kCl2, Tr) + termData("Cl2(s)", kCl2Solid, Tr);
    }
    case Form::Polynomial:
      return polynomialLayout(limit, inside);
  }
  return {};
}

std::vector<std::string> warningsIn(const std::string& text) {
  std::vector<std::string> w;
  for (const auto& l : lines(text))
    if (l.rfind(kRangeWarningStart, 0) == 0) w.push_back(l.substr(std::string(kRangeWarningStart).size()));
  return w;
}

// A text split at blanks and colons; numbers stay numbers.
std::vector<std::string> tokens(std::string l) {
  std::replace(l.begin(), l.end(), ':', ' ');
  std::istringstream in(l);
  std::vector<std::string> t;
  for (std::string w; in >> w;) t.push_back(w);
  return t;
}

// One unit in the last written digit of a number such as "0.1234567D-03",
// "-12.34567" or "1273".
double lastDigit(const std::string& t) {
  const std::size_t x = t.find_first_of("DEde");
  const std::string mantissa = t.substr(0, x);
  const std::size_t point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  int exponent = 0;
  if (x != std::string::npos) common::num::parseInteger(t.substr(x + 1 + (t[x + 1] == '+')), exponent);
  return std::pow(10.0, exponent - decimals);
}

// The listing of the run outside the ranges without its warning lines is
// that of the run inside, to the last written digit (the two data files
// describe the same functions, rounded differently where a reference state
// moved).
void expectSameResults(const std::string& outside, const std::string& inside) {
  std::vector<std::string> a;
  for (const auto& l : lines(outside))
    if (l.rfind(kRangeWarningStart, 0) != 0) a.push_back(l);
  const auto b = lines(inside);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 20u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto ta = tokens(a[i]), tb = tokens(b[i]);
    ASSERT_EQ(ta.size(), tb.size()) << a[i] << '\n' << b[i];
    for (std::size_t j = 0; j < ta.size(); ++j) {
      double x = 0, y = 0;
      if (!common::num::parseReal(ta[j], x) || !common::num::parseReal(tb[j], y)) {
        EXPECT_EQ(ta[j], tb[j]) << a[i];
        continue;
      }
      EXPECT_LE(std::fabs(x - y), 1.001 * lastDigit(ta[j])) << a[i] << '\n' << b[i];
    }
  }
}

struct Case {
  const char* name;
  Form form;
  double limit;
  int ityp;
  const char* temperatures;
  std::vector<std::string> expected;  // the warning lines after their fixed start
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DataRangeWarning : public ::testing::TestWithParam<Case> {};

TEST_P(DataRangeWarning, OneLinePerDataSetAndRunResultsUnchanged) {
  const Case& c = GetParam();
  const int iform = c.form == Form::Polynomial ? 2 : 0;
  std::string res[2];
  for (const bool inside : {false, true}) {
    test::TempDir dir;
    dir.write("cl.dat", dataFile(c.form, c.limit, inside));
    dir.write("GM.TMP", test::commandFile("cl.dat", iform, c.ityp, "P ", {1e-3}, 1.0, c.temperatures));
    const auto r = test::runIn(dir);
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.rc;
    const auto expected = inside ? std::vector<std::string>{} : c.expected;
    // The summary on standard output carries the lines, once each.
    EXPECT_EQ(warningsIn(r.out), expected) << (inside ? "inside" : "outside");
    if (c.ityp == 1) {
      EXPECT_FALSE(dir.exists("RES.DAT"));  // one equilibrium has no listing
      continue;
    }
    res[inside] = dir.read("RES.DAT");
    EXPECT_EQ(warningsIn(res[inside]), expected) << (inside ? "inside" : "outside");
  }
  if (c.ityp != 1) expectSameResults(res[0], res[1]);
}

const std::vector<std::string> kBelow700 = {"Cl2, gas species, at 700 K (data from 900 K)",
                                            "Cl2(s), condensed phase, at 700 K (data from 900 K)"};

INSTANTIATE_TEST_SUITE_P(
    Forms, DataRangeWarning,
    ::testing::Values(
        // 700 and 800 K lie below the data, 900 K at their start, 1000 K in them.
        Case{"HeatCapacitySeriesIntoTheData", Form::HeatCapacity, 900.0, 2, "700. 1000. 100.", kBelow700},
        Case{"HeatCapacitySeriesDownward",
             Form::HeatCapacity,
             900.0,
             2,
             "1000. 700. -100.",
             {"Cl2, gas species, at 800 K (data from 900 K)", "Cl2(s), condensed phase, at 800 K (data from 900 K)"}},
        Case{"HeatCapacityOneEquilibrium", Form::HeatCapacity, 900.0, 1, "700.", kBelow700},
        Case{"TermListSeriesIntoTheData", Form::TermList, 900.0, 2, "700. 1000. 100.", kBelow700},
        // The interval bounds are kept per kind: every species ends at 1000 K.
        Case{"PolynomialSeriesBeyondTheData",
             Form::Polynomial,
             1000.0,
             2,
             "900. 1200. 100.",
             {"Cl, gas species, at 1100 K (data up to 1000 K)", "Cl2, gas species, at 1100 K (data up to 1000 K)",
              "Cl2(s), condensed phase, at 1100 K (data up to 1000 K)"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Phases of variable composition, with GDAT at one temperature: models 1
// to 6 use the data sets of their components, models 7 and 8 those of
// their end members (within the model parameters, or the term-list block).
test::DataFileSpec solutionSystem(int model, const DataSet& a, const DataSet& b, const std::vector<double>& params) {
  test::DataFileSpec s;
  s.elements = {"A", "B"};
  s.NEC = 2;
  s.NKV0 = 1;
  const DataSet g = {0.0, 0.0, 0.0, 0.0, 0.0, 298.15};
  s.gases = {{"A", g, {1, 0}}, {"B", g, {0, 1}}};
  test::VariablePhaseSpec v;
  v.name = "AB(ss)";
  v.components = {a, b};
  v.ikokv = {1, 2};
  v.model = model;
  v.params = params;
  v.start = {1e-3, 1e-3};
  s.variablePhases = {v};
  return s;
}

const DataSet kFrom800 = {-5000.0, -10.0, 6.0, 1.0, 0.0, 800.0};  // Cp from 800 K
const DataSet kNoCp = {-5000.0, -10.0, 0.0, 0.0, 0.0, 800.0};     // no Cp function: any T

std::vector<double> model1(const DataSet& reference) {
  std::vector<double> p = {-24.45, 26.5, 3.0, 8438.0, -21170.0, 120.0, 1.05, 1.17, 1.05};
  p.insert(p.end(), reference.begin(), reference.end());
  return p;
}

// Model 7 with two components: the end members' data sets follow the sum
// of the exchanging components; then the decades, the scan mode, the kind
// of mixing enthalpy and its value.
std::vector<double> model7(const DataSet& first, const DataSet& second) {
  std::vector<double> p = {1.0};
  p.insert(p.end(), first.begin(), first.end());
  p.insert(p.end(), second.begin(), second.end());
  for (double v : {1.0, 3.0, 0.0, 0.0, 8000.0}) p.push_back(v);
  return p;
}

// The term-list data set of the same Cp function (in J), from T0 on.
TermData termList(const DataSet& d) {
  const double J = 4.1868;
  TermData t;
  t.Tr = d[5];
  t.H = J * d[0];
  t.S = -J * d[1];
  t.base.n = 3;
  t.base.c = {J * d[2], J * d[3] * 1e-3, J * d[4] * 1e5};
  t.base.e = {0.0, 1.0, -2.0};
  return t;
}

TEST(DataRangeOfSolutions, ComponentsAndEndMembersOncePerRun) {
  struct Solution {
    const char* what;
    test::DataFileSpec file;
    std::vector<std::string> at600;  // lines at 600 K, after the fixed start
    // The term-list form: the end members' data of the alternative block,
    // given as the heat-capacity data sets they integrate.
    std::vector<DataSet> termListEndMembers = {};
  };
  const DataSet at298 = {-5000.0, -10.0, 6.0, 1.0, 0.0, 298.15};
  const Solution cases[] = {
      {"model 1: its components",
       solutionSystem(1, kNoCp, kFrom800, model1(at298)),
       {"AB(ss), component B, at 600 K (data from 800 K)"}},
      // The components' data sets are not used by model 7: only the end member counts.
      {"model 7: its end members",
       solutionSystem(7, kFrom800, kFrom800, model7(at298, kFrom800)),
       {"AB(ss), end member 2, at 600 K (data from 800 K)"}},
      {"model 7 inside", solutionSystem(7, at298, at298, model7(at298, kNoCp)), {}},
      {"model 7, term-list form",
       solutionSystem(7, at298, at298, model7(at298, at298)),
       {"AB(ss), end member 1, at 600 K (data from 800 K)"},
       {kFrom800, at298}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto l = test::loadSystem(test::writeLayout0(c.file), {1e-3, 1e-3}, true, 1.0);
    Engine& e = *l->e;
    if (!c.termListEndMembers.empty()) {
      e.sys.altInput = true;  // the gases' term lists are empty: G = 0 from T = 0 on
      for (int j = 1; j <= 2; ++j) e.sys.altKv(j, 1) = termList(c.termListEndMembers[static_cast<std::size_t>(j - 1)]);
    }
    for (double T : {600.0, 900.0, 500.0}) {
      e.run.TSYS = T;
      ASSERT_EQ(GDAT(e), 0) << T;
    }
    // Nothing was written between the temperatures: all lines still wait.
    std::vector<std::string> got;
    for (const auto& line : e.run.ranges.pending) got.push_back(line.substr(std::string(kRangeWarningStart).size()));
    EXPECT_EQ(got, c.at600);
  }
}

}  // namespace
}  // namespace orvex
