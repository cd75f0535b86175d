/*
 * Writes the small input texts of the engine tests, runs the engine on them and checks what it
 * finds. A test either goes through files, where runIn runs a whole job in a directory and
 * collects its output, or stays in process, where loadSystem fills an Engine that equilibrate and
 * transportInProcess then step through temperatures. The in-process helpers share the state inside
 * that Engine: the job in e.run, the model in e.sys and the solver's amounts and potentials in
 * e.sol. The expect functions read that state after a minimisation, so they must run before the
 * next step changes it.
 */
#include "test_support.hpp"

#include "common/numbers.hpp"
#include "engine/core/engine.hpp"
#include "engine/equilibrium/amount_resets.hpp"
#include "engine/equilibrium/minimisation.hpp"
#include "engine/input/data_file_reader.hpp"
#include "engine/models/composition_routines.hpp"
#include "engine/models/gdat.hpp"
#include "engine/models/solution_models.hpp"
#include "engine/run/run_control.hpp"
#include "engine/transport/transport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace orvex::test {

namespace {

// Ten significant digits, with a point appended when the text has neither point nor exponent: 950
// becomes "950.", while 0.02 and 1e-08 stay as they are.
std::string num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.10g", v);
  std::string s(b);
  if (s.find_first_of(".eE") == std::string::npos) s += ".";
  return s;
}

void dataSet(std::ostringstream& os, const DataSet& d) {
  for (double v : d) os << ' ' << num(v);
  os << '\n';
}

std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i) s += (i ? "," : "") + names[i];
  return s;
}
}  // namespace


// The order of the records is the format: loadSystem reads this text front to back in three calls,
// for the data, the starting amounts and the names.
std::string writeLayout0(const DataFileSpec& s) {
  std::ostringstream os;
  const int NE = static_cast<int>(s.elements.size());
  os << "'" << s.title << "'\n";
  os << ' ' << NE << ' ' << s.NEC << ' ' << s.gases.size() << ' ' << s.phases.size() << ' ' << s.NKR0 << ' '
     << s.variablePhases.size() << ' ' << s.NKV0 << ' ' << s.ITMAX << '\n';
  for (const auto& g : s.gases) dataSet(os, g.data);
  // The stoichiometry rows follow after all the data sets, so a gas is matched with its row by
  // position alone.
  for (const auto& g : s.gases) {
    for (int v : g.stoich) os << ' ' << v;
    os << '\n';
  }
  // Without pure phases this section writes nothing, not even an empty line.
  if (!s.phases.empty()) {
    for (const auto& p : s.phases) dataSet(os, p.data);
    for (const auto& p : s.phases) {
      for (double v : p.stoich) os << ' ' << num(v);
      os << '\n';
    }
  }
  if (!s.variablePhases.empty()) {
    for (const auto& v : s.variablePhases)
      for (const auto& d : v.components) dataSet(os, d);
    for (const auto& v : s.variablePhases) {
      os << ' ' << v.nkokv;
      for (int k : v.ikokv) os << ' ' << k;
      os << '\n' << ' ' << v.model << ' ' << v.params.size() << '\n';
      for (double p : v.params) os << ' ' << num(p);
      os << '\n';
    }
  }
  // Ten amounts to a line. With exactly ten gases the break after the tenth and the one after the
  // loop leave an empty line.
  for (std::size_t i = 0; i < s.gases.size(); ++i) os << ' ' << num(s.gases[i].start) << ((i % 10 == 9) ? "\n" : "");
  os << '\n';
  for (const auto& v : s.variablePhases) {
    for (double y : v.start) os << ' ' << num(y);
    os << '\n';
  }
  std::vector<std::string> gasNames, phaseNames;
  for (const auto& g : s.gases) gasNames.push_back(g.name);
  for (const auto& p : s.phases) phaseNames.push_back(p.name);
  // Pure and variable phases share one name list, the pure ones first, in the order of their data
  // above.
  for (const auto& v : s.variablePhases) phaseNames.push_back(v.name);
  os << "\n'" << joined(s.elements) << "'\n'" << joined(gasNames) << "'\n'" << joined(phaseNames) << "'\n";
  for (const auto& p : s.phases) os << ' ' << num(p.molarMass);
  os << '\n';
  if (!s.variablePhases.empty()) {
    for (const auto& v : s.variablePhases) os << ' ' << v.molarData.size();
    os << '\n';
    for (const auto& v : s.variablePhases) {
      for (double d : v.molarData) os << ' ' << num(d);
      os << '\n';
    }
  }
  return os.str();
}

// The number of amounts on the second line is taken from the vector, so the two agree: {0.001,
// 0.003, 0.0001} gives a count of 3.
std::string commandFile(const std::string& dataFile, int iform, int ityp, const std::string& mode,
                        const std::vector<double>& amounts, double pv, const std::string& temperatures) {
  std::ostringstream os;
  os << dataFile << "\n" << iform << ' ' << ityp << ' ' << amounts.size() << "\n" << mode << "\n";
  for (double a : amounts) os << ' ' << num(a);
  os << "\n" << num(pv) << "\n" << temperatures << "\n";
  return os.str();
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

double listedNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Without a following blank find_first_of returns npos and the whole rest is taken; "950. K"
  // gives "950.".
  text = text.substr(0, text.find_first_of(" \t\r\n"));
  double x = 0;
  if (!common::num::parseReal(text, x)) throw std::runtime_error("not a number: '" + std::string(text) + "'");
  return x;
}

void copyJob(const TempDir& dir, const std::filesystem::path& folder, const std::string& dataFile) {
  dir.write("GM.TMP", readFile(folder / "GM.TMP"));
  dir.write(dataFile, readFile(folder / dataFile));
}

std::string example(const std::string& name) { return readFile(std::filesystem::path(ORVEX_EXAMPLES_DIR) / name); }

// A final line break adds no empty last line: "a\nb\n" gives two lines, and an empty text gives
// none.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

RunResult runIn(const TempDir& dir) {
  std::ostringstream out;
  auto engine = makeEngine(dir.path(), out);
  RunResult r;
  r.exitStatus = runEngine(*engine);
  r.out = out.str();
  r.rc = dir.read("RC.dat");
  return r;
}

std::unique_ptr<Loaded> loadSystem(const std::string& dataText, const std::vector<double>& amounts, bool pMode,
                                   double pv, int iform) {
  // On the heap, because the engine is made with the stream beside it, whose address must not
  // change when the result is returned. Loaded declares the stream first, so the engine is
  // destroyed before it.
  auto l = std::make_unique<Loaded>();
  l->e = makeEngine(".", l->out);
  Engine& e = *l->e;
  e.run.IFORM = iform;
  std::istringstream in(dataText);
  common::FreeFormatReader r(in, "test.dat");
  // EXPECT rather than ASSERT, which needs a function returning void; a failed read is recorded
  // and loading goes on.
  EXPECT_EQ(readDataFile(e, r), 0);
  EXPECT_EQ(readStartingAmounts(e, r), 0);
  readNameBlock(e, r);
  e.run.ITYP = 1;
  e.run.PMODUS = pMode;
  e.run.modeText = pMode ? "P " : "V ";
  e.run.PVSYS = pv;
  e.run.NE = e.sys.NE;
  // The solver's arrays count from 1, so amounts[0] goes to BKOMP(1).
  for (std::size_t k = 0; k < amounts.size(); ++k) e.run.BKOMP(static_cast<int>(k) + 1) = amounts[k];
  e.run.resetNKRA = e.sol.NKRA;
  e.run.resetNKVA = e.sol.NKVA;
  return l;
}

int equilibrate(Engine& e, double T) {
  // Set before GDAT, which gets its temperature only through the engine.
  e.run.TSYS = T;
  EXPECT_EQ(GDAT(e), 0);
  e.sol.HIST.fill(0.0);
  e.sol.NHIST.fill(0);
  e.sol.LEVEL = 1;
  return minimise(e);
}

namespace {

// The amount of element k in the result: gas, pure phases and phases of
// variable composition.
double elementTotal(const Engine& e, int k) {
  const SolverState& v = e.sol;
  double total = 0;
  for (int i = 1; i <= v.NGA; ++i) total += v.AGS(i, k) * v.YGSN(i);
  // Condensed phases hold only components 1 to NEC; with NEC = 2 and NE = 3 the third element is
  // counted in the gas alone. YKVN already holds amounts of components, so it needs no
  // stoichiometric factor.
  if (k <= e.sys.NEC) {
    for (int i = 1; i <= v.NKRA; ++i) total += v.AKR(i, k) * v.YKRN(i);
    for (int m = 1; m <= v.NKVA; ++m) total += v.YKVN(k, m);
  }
  return total;
}

}  // namespace

void expectEquilibrium(const Engine& e, double balanceTol) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  for (int k = 1; k <= s.NE; ++k) {
    const double b = e.run.BKOMP(k);
    EXPECT_LE(std::fabs(elementTotal(e, k) - b), balanceTol * std::fabs(b)) << "balance of component " << k;
  }
  for (int i = 1; i <= v.NKRA; ++i) EXPECT_GT(v.YKRN(i), 0.0) << "present phase " << v.IKR(i);
  // Positions 1 to NKRA are the present phases and those up to NKR the absent ones; IKR turns a
  // position into the phase's number.
  for (int i = v.NKRA + 1; i <= s.NKR; ++i) {
    double D = v.G0KR(i);
    for (int k = 1; k <= s.NEC; ++k) D -= v.POTK(k) * v.AKR(i, k);
    // A negative value passes only as rounding: with G0KR = -50 it may reach -5e-14.
    EXPECT_TRUE(D >= 0 || D / std::fabs(v.G0KR(i)) >= -1e-15)
        << "absent phase " << v.IKR(i) << " has driving force " << D;
  }
  for (int i = 1; i <= v.NGA; ++i) {
    // P mode takes the logarithm of the mole fraction, V mode that of the amount itself. An amount
    // of zero gives minus infinity and fails the check.
    double mu = v.G0GS(i) + v.LNPF + std::log(e.run.PMODUS ? v.YGSN(i) / gasPhase(e, true).n : v.YGSN(i));
    for (int k = 1; k <= s.NE; ++k) mu -= v.AGS(i, k) * v.POTK(k);
    EXPECT_LT(std::fabs(mu), 1e-6) << "gas species " << v.IGS(i) << " off its equilibrium";
  }
}

namespace {

// Driving force of the phase at position m at its amounts YKV(., m), the
// element potentials POTK; false where the model has no value there.
bool drivingForceAt(Engine& e, int m, double& D) {
  SolverState& v = e.sol;
  int invalid = 0;
  if (compositionRoutine(e, m, 1, invalid) != 0 || invalid != 0) return false;
  double S = 0;
  for (int j = 1; j <= v.NKOKV(m); ++j) S += v.YKV(v.IKOKV(j, m), m);
  D = 0;
  for (int j = 1; j <= v.NKOKV(m); ++j) {
    const int k = v.IKOKV(j, m);
    // Weighted by mole fraction, so D does not depend on the size of the phase: amounts 1e-8 and
    // 3e-8 weigh 0.25 and 0.75, and differences of 0.2 and -0.1 give D = -0.025.
    D += v.YKV(k, m) / S * (v.MUKV(k, m) - v.POTK(k));
  }
  return true;
}

// The lowest driving force of the absent phase at position m over a grid
// of its compositions: x of models 1 and 3 over its range (model 3 below
// its upper limit), x1 of models 2 and 4 over the range of branch 1 and y
// over (0, 1), at 1e-8 mol as the addition test takes them.
double lowestDrivingForce(Engine& e, int m) {
  SolverState& v = e.sol;
  const int c1 = v.IKOKV(1, m), c2 = v.IKOKV(2, m), c3 = v.IKOKV(3, m);
  const double lo = v.PKV(4, m), hi = v.PKV(5, m);
  const bool twoComponents = v.MODKV(m) == 1 || v.MODKV(m) == 3;
  const double top = v.MODKV(m) == 3 || v.MODKV(m) == 4 ? 1.0 - 1e-9 : 1.0;  // defects: below the upper limit
  // With two components y is not used, and the single entry makes the inner loop run once for each
  // x1.
  std::vector<double> ys{0.5};
  if (!twoComponents) {
    ys = {1e-6, 1e-4, 1e-3, 1 - 1e-3, 1 - 1e-4, 1 - 1e-6};
    for (int j = 1; j < 200; ++j) ys.push_back(j / 200.0);
  }
  // Stays HUGE_VAL if the model has no value at any grid point.
  double lowest = HUGE_VAL;
  for (int a = 0; a <= 400; ++a) {
    const double x1 = lo + (hi - lo) * top * a / 400.0;
    for (double y : ys) {
      if (twoComponents) {
        v.YKV(c1, m) = x1 * 1e-8;
        v.YKV(c2, m) = 1e-8;
      } else {
        // The shift grows from 0 at y = 1 to PKV(11) - PKV(6) at y = 0. With x1 = 1, a difference
        // of 0.002 and y = 0.25 the amounts are 1.0015e-8, 0.25e-8 and 0.75e-8.
        v.YKV(c1, m) = (x1 + (1 - y) * (v.PKV(11, m) - v.PKV(6, m))) * 1e-8;
        v.YKV(c2, m) = y * 1e-8;
        v.YKV(c3, m) = (1 - y) * 1e-8;
      }
      double D = 0;
      if (drivingForceAt(e, m, D)) lowest = std::min(lowest, D);
    }
  }
  return lowest;
}

}  // namespace

void expectVariablePhaseEquilibrium(Engine& e, double balanceTol, double potentialTol) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  double system = 0;
  for (int k = 1; k <= s.NE; ++k) system += e.run.BKOMP(k);
  // Balances: a trace element of a sink (1e-17 mol of sulfur beside 1e-3
  // mol of zinc) is held to what the unpivoted linear solutions of the
  // standard iteration leave of the large amounts, up to 1e-10 of the
  // system.
  for (int k = 1; k <= s.NE; ++k) {
    // For amounts of 0.001, 0.003 and 0.0001 mol the system is 0.0041 mol; at a balanceTol of 1e-9
    // the first may be off by 1e-12 + 4.1e-13 mol.
    const double b = e.run.BKOMP(k);
    EXPECT_LE(std::fabs(elementTotal(e, k) - b), balanceTol * b + 1e-10 * system) << "balance of component " << k;
  }
  for (int i = 1; i <= v.NKRA; ++i) EXPECT_GT(v.YKRN(i), 0.0) << "present phase " << v.IKR(i);
  for (int i = v.NKRA + 1; i <= s.NKR; ++i) {
    double D = v.G0KR(i);
    for (int k = 1; k <= s.NEC; ++k) D -= v.POTK(k) * v.AKR(i, k);
    EXPECT_GE(D, -potentialTol) << "absent phase " << v.IKR(i);
  }
  const double gas = gasPhase(e, true).n;
  for (int i = 1; i <= v.NGA; ++i) {
    if (!(v.YGSN(i) > 1e-14 * system)) continue;  // below, a species carries no digit of any result
    double mu = v.G0GS(i) + v.LNPF + std::log(e.run.PMODUS ? v.YGSN(i) / gas : v.YGSN(i));
    for (int k = 1; k <= s.NE; ++k) mu -= v.AGS(i, k) * v.POTK(k);
    EXPECT_LT(std::fabs(mu), potentialTol) << "gas species " << v.IGS(i) << " off its equilibrium";
  }
  // The phase checks below overwrite YKV and MUKV, so the solver state is copied here and put back
  // after the last phase, for a caller that continues from it.
  const SolverState saved = e.sol;
  for (int m = 1; m <= v.NKVA; ++m) {
    for (int j = 1; j <= v.NKOKV(m); ++j) {
      const int k = v.IKOKV(j, m);
      EXPECT_GT(v.YKVN(k, m), 0.0) << "component " << k << " of present phase " << v.IKV(m);
      // The composition routine works on YKV while the result of the minimisation is in YKVN, so
      // the amounts are copied before the call.
      v.YKV(k, m) = v.YKVN(k, m);
    }
    int invalid = 0;
    ASSERT_EQ(compositionRoutine(e, m, 2, invalid), 0);
    for (int j = 1; j <= v.NKOKV(m); ++j) {
      const int k = v.IKOKV(j, m);
      EXPECT_NEAR(v.MUKV(k, m), v.POTK(k), potentialTol) << "component " << k << " of present phase " << v.IKV(m);
    }
  }
  for (int m = v.NKVA + 1; m <= e.sys.NKV; ++m)
    EXPECT_GE(lowestDrivingForce(e, m), -potentialTol) << "absent phase " << v.IKV(m);
  e.sol = saved;
}

int transportInProcess(Engine& e, double T2, double lastSink, double dT,
                       const std::function<void(Engine&)>& atEquilibrium) {
  if (const int rc = equilibrate(e, T2)) return rc;
  // Before sourceStep, so that the callback still sees the source equilibrium.
  atEquilibrium(e);
  sourceStep(e);
  // dT must be negative for the loop to end. T2 = 850, dT = -20 and lastSink = 750 give sinks at
  // 830, 810, 790, 770 and 750, six equilibria with the source.
  for (double T = T2 + dT; T >= lastSink; T += dT) {
    e.run.resetNKRA = e.sol.NKRA;
    e.run.resetNKVA = e.sol.NKVA;
    e.run.TSYS = T;
    EXPECT_EQ(GDAT(e), 0);
    e.sol.HIST.fill(0.0);
    e.sol.NHIST.fill(0);
    e.sol.LEVEL = 1;
    // The amounts are adjusted between the preparation that equilibrate also does and the
    // minimisation, so equilibrate cannot be called here.
    rebalanceModel7(e);
    secondAmountReset(e);
    if (const int rc = minimise(e)) return rc;
    atEquilibrium(e);
  }
  return 0;
}

double partialPressure(const Engine& e, int id) {
  const GasPhase g = gasPhase(e, true);
  return g.pressure(e, id);
}

double pureAmount(const Engine& e, int id) {
  const int pos = purePosition(e.sol, id);
  // YKRN counts only up to position NKRA; a phase beyond it is absent, whatever its entry holds.
  return pos <= e.sol.NKRA ? e.sol.YKRN(pos) : 0.0;
}

}  // namespace orvex::test
