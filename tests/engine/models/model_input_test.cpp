// Data files whose phases of variable composition do not fit their models:
// each run ends with its code and message in "RC.dat". Models the engine
// does not offer and parameters that do not fit are refused before the run
// starts; a wrong number of components and an unknown model number end the
// run where the long-standing codes say.
#include "engine/core/errors.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace orvex {
namespace {

using test::DataFileSpec;
using test::VariablePhaseSpec;

// Only the first value and the last, the reference temperature, are nonzero: with no entropy and
// no heat-capacity terms the Gibbs energy stays G at every temperature.
DataSet constantG(double G) { return {G, 0.0, 0.0, 0.0, 0.0, 298.15}; }

// 15 values, the last six of them a data set like that of constantG, but with a nonzero heat
// capacity. The case without reference temperature relies on that order.
std::vector<double> model1Params() {
  return {-24.45, 26.5, 3.0, 8438.0, -21170.0, 120.0, 1.05, 1.17, 1.05, -62000.0, 12.0, 2.0, 0.5, 0.0, 298.15};
}
// Exactly 29 values, the number model 2 needs; the cases below drop the last one or append a
// thirtieth, so a changed count here would change what they test.
std::vector<double> model2Params() {
  return {-4.0, 3.0, 0.5,  -900.0, 400.0, 30.0,  0.95, 1.05,     1.0,  -40000.0, 10.0, 0.0, 0.0,    0.0,   298.15,
          -3.0, 2.0, -0.2, -700.0, 300.0, -20.0, 1.02, -45000.0, 11.0, 0.0,      0.0,  0.0, 298.15, 3000.0};
}
// The engine checks the first value, start, as the sum of the two exchanging components per
// formula unit; the default 1.0 passes. The kind of mixing enthalpy stands next to last, before
// its one coefficient.
std::vector<double> model7Params(double kind, double start = 1.0) {
  std::vector<double> p{start, 1.0};  // X and the stoichiometric number of C
  for (double g : constantG(-9000.0)) p.push_back(g);
  for (double g : constantG(-10000.0)) p.push_back(g);
  for (double v : {1.0, 3.0, 0.0, kind, 8000.0}) p.push_back(v);
  return p;
}

// A sound three-element system around one variable phase, so that a case fails only for what it
// changes. Three component data sets and three start amounts are given even when n is 2.
DataFileSpec system3(int model, int n, const std::vector<double>& params) {
  DataFileSpec s;
  s.title = "System A-B-C";
  s.elements = {"A", "B", "C"};
  s.NEC = 3;
  s.NKV0 = 1;
  s.gases = {{"A", constantG(0.0), {1, 0, 0}}, {"B", constantG(0.0), {0, 1, 0}}, {"C", constantG(0.0), {0, 0, 1}}};
  VariablePhaseSpec v;
  v.name = "(ss)";
  v.components = {constantG(-5000.0), constantG(-5000.0), constantG(-5000.0)};
  v.nkokv = n;
  // With n = 2 the third place is filled with 0, which refers to no component.
  v.ikokv = {1, 2, n == 3 ? 3 : 0};
  v.model = model;
  v.params = params;
  v.start = {1e-3, 1e-3, 1e-3};
  s.variablePhases = {v};
  return s;
}

// The file is built by a function, so each case gets its own fresh data when its turn comes. The
// message is a borrowed pointer and its text must outlive the table.
struct Case {
  const char* what;
  std::function<DataFileSpec()> file;
  int code;
  const char* message;  // a part of the message in "RC.dat"
};

TEST(VariablePhaseInput, FilesThatDoNotFitTheirModelEndWithCodeAndMessage) {
  // Two cases point into this string, so it has to be declared before the table and stay unchanged
  // while the loop runs.
  const std::string model403x =
      "You used a model number for a variable phase, that is not defined (>7), or there was a problem with the "
      "calculation of a variable phase, that uses the model that is equal to the last digit of the error code (403x).";
  const std::vector<Case> cases = {
      {"model 1 with three components", [] { return system3(1, 3, model1Params()); }, 4031, model403x.c_str()},
      {"model 2 with two components", [] { return system3(2, 2, model2Params()); }, 4031, model403x.c_str()},
      {"model 9", [] { return system3(9, 2, {1.0}); }, 3001,
       "You used a model number for a variable phase, that is not defined (>7)"},
      {"model 5", [] { return system3(5, 3, model2Params()); }, input_code::UnusableModel,
       "phase of variable composition 1 uses model 5, which this engine does not offer"},
      {"model 3 with term-list data",
       [] {
         DataFileSpec s = system3(3, 2, {1.8, 2.0, 2.0, -240000.0, 20.0, 0.0, 0.0, 0.0, 298.15});
         // Set after system3, which writes a title of its own.
         s.title = "altInput_ System A-B-C";
         return s;
       },
       input_code::UnusableModel, "uses model 3, which needs the heat-capacity data form"},
      {"model 2 with 28 parameters",
       [] {
         auto p = model2Params();
         // 29 values become 28.
         p.pop_back();
         return system3(2, 3, p);
       },
       input_code::ModelParameters, "has 28 model parameters; model 2 needs 29."},
      {"model 2 with one bound of y",
       [] {
         auto p = model2Params();
         // A thirtieth value gives one bound of the range without the other.
         p.push_back(0.1);
         return system3(2, 3, p);
       },
       input_code::ModelParameters, "the range of y needs both its bounds"},
      {"model 7 with mixing enthalpy kind 2", [] { return system3(7, 3, model7Params(2.0)); },
       input_code::ModelParameters, "gives the kind of mixing enthalpy 2"},
      {"model 7 starting without either end member",
       [] {
         DataFileSpec s = system3(7, 3, model7Params(0.0));
         // The third component keeps its 1e-3 mol, so the phase as a whole is not empty; only the
         // two that exchange are.
         s.variablePhases[0].start = {0.0, 0.0, 1e-3};
         return s;
       },
       input_code::ModelParameters, "starts with 0 mol of both exchanging components"},
      {"model 7 with a sum of 0 per formula unit", [] { return system3(7, 3, model7Params(0.0, 0.0)); },
       input_code::ModelParameters, "it must be positive"},
      // A search over 0..3e9 in steps of 10^-k had no end.
      {"model 7 with a sum of 3e9 per formula unit", [] { return system3(7, 3, model7Params(0.0, 3e9)); },
       input_code::ModelParameters, "has the sum 3e+09 of its two exchanging components"},
      {"a reference data set without reference temperature",
       [] {
         auto p = model1Params();
         // Index 14 is parameter 15 counted from one. The a-value at index 11 stays 2.0, so only
         // the temperature is missing.
         p[14] = 0.0;  // T0 of the data set at parameters 10..15, with a = 2
         return system3(1, 2, p);
       },
       1002, "Missing reference-temperature or a-value of the Cp-function of any species."},
  };
  // The checks in the loop are EXPECTs, so a failing case does not hide the ones after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    dir.write("abc.dat", test::writeLayout0(c.file()));
    dir.write("GM.TMP", test::commandFile("abc.dat", 0, 1, "V ", {1e-3, 1e-3, 1e-3}, 1.0, "1200."));
    const auto r = test::runIn(dir);
    EXPECT_EQ(r.exitStatus, exit_status::Failed);
    char head[40];
    // The code is right-aligned in ten places: 4031 gets six blanks of padding. The whole head
    // takes 24 characters, well within the buffer.
    std::snprintf(head, sizeof head, " 1\nErrorcode %10d\n", c.code);
    // Only the start is compared, since the message text follows it; an "RC.dat" that is too short
    // simply compares unequal.
    EXPECT_EQ(r.rc.substr(0, std::string(head).size()), head) << r.rc;
    EXPECT_NE(r.rc.find(c.message), std::string::npos) << r.rc;
    EXPECT_NE(r.out.find(" Program interrupted, error detected: "), std::string::npos);
  }
}

}  // namespace
}  // namespace orvex
