/*
 * Draws random test systems that hold one phase of variable composition, and runs the engine on
 * the files made from them. A FileSpec is filled for the chosen model, dataFileText turns it into
 * the data file, and jobOf adds the command file and the summary. For models 1 to 6 the phase
 * composition is chosen first and the gas data are worked back from the engine's own component
 * potentials; models 7 and 8 take mostly fixed data and random amounts. One Random is passed
 * through by reference, so adding, dropping or reordering a draw changes what follows from the
 * same generator state.
 */
#include "variable_phase_jobs.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/free_format_reader.hpp"
#include "common/numbers.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/data_file_reader.hpp"
#include "engine/models/composition_routines.hpp"
#include "engine/models/gdat.hpp"
#include "engine/models/model_parameters.hpp"
#include "engine/potentials/potentials.hpp"
#include "engine/run/run_control.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orvex::check {

namespace {

using reference::Random;
using reference::real;

// The data sets are in calories, so a potential in units of RT becomes a data value by multiplying
// with kR * T. The convexity check for model 7 works in joules and has its own 8.3144.
constexpr double kR = 1.987;       // cal/(mol K)
constexpr double kRgas = 0.08207;  // l atm/(mol K)

struct Gas {
  std::string name;
  DataSet d;
  // One number per entry of FileSpec::elements, argon included, whereas Pure::a stops at the
  // condensed elements.
  std::vector<int> a;  // NE numbers
};
struct Pure {
  std::string name;
  DataSet d;
  std::vector<double> a;  // NEC numbers
};
struct Phase {
  std::string name;
  // Positive entries are counted as the components of the phase when the file is written, so {1,
  // 2, 3} is written as "3 1 2 3".
  std::vector<int> ikokv;  // NEC numbers, the components first
  int model = 0;
  std::vector<double> params;
  std::vector<double> start;  // NEC numbers
};
// The condensed elements must come first in `elements`, with argon after them, because NEC is just
// a count from the front. The gases carry one row of numbers over all elements, the pure phases
// one over the first NEC.
struct FileSpec {
  std::string title;
  std::vector<std::string> elements;
  int NEC = 0;
  std::vector<Gas> gases;
  std::vector<Pure> pure;
  Phase phase;
  // 1 starts the run with the variable phase present, 0 with it absent.
  int NKV0 = 1;
  int ITMAX = 2000;
};

// Only the leading value is set and the temperature-dependent terms are zero, so the Gibbs energy
// is G at the source and at each sink alike. solutionJob relies on this when it turns a potential
// at one temperature directly into a data set.
DataSet constantG(double G) { return {G, 0.0, 0.0, 0.0, 0.0, 298.15}; }

std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i) s += (i ? "," : "") + names[i];
  return s;
}

// The standard layout with the name block at the end. The components of
// models 1 to 6 take the data sets {-3000 k, -8 - k, 5 + k, 1.5, -0.3 k}
// (k = 1, 2, ...); models 7 and 8 do not use theirs.
std::string dataFileText(const FileSpec& f) {
  // The order of the sections is the contract with loaded(), which reads data, starting amounts
  // and names one after the other from a single stream. Moving a section here breaks that reading
  // as well as the engine run.
  std::ostringstream os;
  auto dataSet = [&](const DataSet& d) {
    for (double v : d) os << ' ' << real(v);
    os << '\n';
  };
  os << "'" << f.title << "'\n";
  os << ' ' << f.elements.size() << ' ' << f.NEC << ' ' << f.gases.size() << ' ' << f.pure.size() << " 0 1 " << f.NKV0
     << ' ' << f.ITMAX << '\n';
  for (const Gas& g : f.gases) dataSet(g.d);
  for (const Gas& g : f.gases) {
    for (int v : g.a) os << ' ' << v;
    os << '\n';
  }
  for (const Pure& p : f.pure) dataSet(p.d);
  for (const Pure& p : f.pure) {
    for (double v : p.a) os << ' ' << real(v);
    os << '\n';
  }
  for (int k = 1; k <= f.NEC; ++k)
    dataSet(f.phase.model >= 7 ? DataSet{0, 0, 0, 0, 0, 298.15}
                               : DataSet{-3000.0 * k, -8.0 - k, 5.0 + k, 1.5, -0.3 * k, 298.15});
  int n = 0;
  for (int c : f.phase.ikokv) n += c > 0;
  os << ' ' << n;
  for (int c : f.phase.ikokv) os << ' ' << c;
  os << "\n " << f.phase.model << ' ' << f.phase.params.size() << '\n';
  // Six values to a line, with a break after the last one too: 15 parameters give lines of 6, 6
  // and 3, and 36 give six full lines without an empty one.
  for (std::size_t j = 0; j < f.phase.params.size(); ++j)
    os << ' ' << real(f.phase.params[j]) << (j % 6 == 5 || j + 1 == f.phase.params.size() ? "\n" : "");
  for (std::size_t i = 0; i < f.gases.size(); ++i) os << " 1.E-08" << (i % 10 == 9 ? "\n" : "");
  os << '\n';
  for (double v : f.phase.start) os << ' ' << real(v);
  os << "\n\n";
  std::vector<std::string> gasNames, phaseNames;
  for (const Gas& g : f.gases) gasNames.push_back(g.name);
  for (const Pure& p : f.pure) phaseNames.push_back(p.name);
  // The variable phase is named after the pure phases, the order in which their data were written
  // above.
  phaseNames.push_back(f.phase.name);
  os << "'" << joined(f.elements) << "'\n'" << joined(gasNames) << "'\n'" << joined(phaseNames) << "'\n";
  for (std::size_t i = 0; i < f.pure.size(); ++i) os << " 100.";
  os << "\n 1\n 100.\n";
  return os.str();
}

std::string commandFileText(const std::string& dataFileName, bool transport, bool constantPressure,
                            const std::vector<double>& b, double pv, double T, double lastSink, double step) {
  std::ostringstream os;
  // Mode 3 is a transport and mode 2 a series. A series gets the same first and last temperature,
  // so it consists of one step at T. `pv` is read as a pressure or a volume according to the P or
  // V flag.
  os << dataFileName << "\n0 " << (transport ? 3 : 2) << ' ' << b.size() << '\n'
     << (constantPressure ? "P " : "V ") << '\n';
  for (double x : b) os << ' ' << real(x);
  os << '\n' << real(pv) << '\n';
  if (transport)
    os << real(T) << ' ' << real(lastSink) << ' ' << real(step) << '\n';
  else
    os << real(T) << ' ' << real(T) << " 1.\n";
  return os.str();
}

// The job of a data file: its command file, with a transport's 2 to 4
// sinks 10 to 40 K apart drawn here, and the start of its summary (`label`,
// the mode with its pressure or volume, the temperatures).
VariablePhaseJob jobOf(Random& rnd, int model, const std::string& dataFileName, const FileSpec& f,
                       bool constantPressure, bool transport, const std::vector<double>& b, double pv, double T,
                       const std::string& label) {
  VariablePhaseJob job;
  job.model = model;
  job.constantPressure = constantPressure;
  job.transport = transport;
  job.dataFileName = dataFileName;
  job.dataFile = dataFileText(f);
  // Step and sink count are drawn for a series as well, though only a transport uses them, so both
  // modes use up the same draws here. The step is negative: T = 1200, step -25 and a count of 3
  // give sinks at 1175, 1150 and 1125 K.
  const double step = -std::round(rnd.uniform(10, 40));
  const double lastSink = T + step * rnd.integer(2, 4);
  job.commandFile = commandFileText(job.dataFileName, transport, constantPressure, b, pv, T, lastSink, step);
  job.summary = label + (constantPressure ? " P " : " V ") + real(pv) + " at " + real(T) + " K" +
                (transport ? " to " + real(lastSink) + " K" : "");
  return job;
}

// An engine holding the data file, for the model's component potentials.
std::unique_ptr<Engine> loaded(const std::string& text, std::ostream& out) {
  // The calls follow the order of the file, and the name block comes last because the reader then
  // stands just behind the starting amounts. The phases are set up only after the data they rest
  // on have been read.
  auto e = makeEngine(".", out);
  std::istringstream in(text);
  common::FreeFormatReader r(in, "job.dat");
  if (readDataFile(*e, r) != 0 || readStartingAmounts(*e, r) != 0)
    throw std::runtime_error("the generated data file is refused");
  e->run.NE = e->sys.NE;
  setUpVariablePhases(*e);
  readNameBlock(*e, r);
  return e;
}

// ---- models 1 to 6 ---------------------------------------------------------

struct Design {
  std::vector<double> params;
  std::vector<double> z;  // composition per formula unit (z2 = 1; z2 + z3 = 1; sum 1)
};

Design designOf(Random& rnd, int model) {
  Design d;
  switch (model) {
    case 1:
      d.params = {-24.45, 26.5, 3.0, 8438.0, -21170.0, 120.0, 1.05, 1.17, 1.05, -62000.0, 12.0, 2.0, 0.5, 0.0, 298.15};
      d.z = {rnd.uniform(1.07, 1.15), 1.0};
      break;
    case 2: {
      d.params = {-4.0,
                  3.0,
                  0.5,
                  -900.0,
                  400.0,
                  30.0,
                  0.95,
                  1.05,
                  1.0,
                  -40000.0,
                  10.0,
                  0.0,
                  0.0,
                  0.0,
                  298.15,
                  -3.0,
                  2.0,
                  -0.2,
                  -700.0,
                  300.0,
                  -20.0,
                  1.02,
                  -45000.0,
                  11.0,
                  0.0,
                  0.0,
                  0.0,
                  298.15,
                  rnd.uniform(0.0, 4000.0)};
      // The range of the phase is a box in x1 and y, so these two are drawn and x follows with the
      // shift 0.02: y = 0.5 and x1 = 1 give x = 1.01 and z = {1.01, 0.5, 0.5}. Keeping y off 0 and
      // 1 leaves both mixing components a positive amount.
      const double y = rnd.uniform(0.08, 0.92), x1 = rnd.uniform(0.96, 1.04);
      d.z = {x1 + (1 - y) * 0.02, y, 1 - y};
      break;
    }
    case 3:
      d.params = {1.8, 2.0, 2.0, -240000.0, 20.0, 0.0, 0.0, 0.0, 298.15};
      d.z = {rnd.uniform(1.82, 1.99), 1.0};
      break;
    case 4: {
      d.params = {1.8,
                  2.0,
                  2.0,
                  -240000.0,
                  20.0,
                  0.0,
                  0.0,
                  0.0,
                  298.15,
                  1.45,
                  1.65,
                  1.5,
                  -190000.0,
                  18.0,
                  0.0,
                  0.0,
                  0.0,
                  298.15,
                  rnd.uniform(0.0, 4000.0)};
      // The same construction as for model 2, with a shift of 1.45 - 1.8 = -0.35: y = 0.5 and x1 =
      // 1.9 give x = 1.725.
      const double y = rnd.uniform(0.08, 0.92), x1 = rnd.uniform(1.82, 1.98);
      d.z = {x1 + (1 - y) * (1.45 - 1.8), y, 1 - y};
      break;
    }
    default: {
      // Pair interactions W12 .. W34 (cal/mol) below 2 RT at every
      // temperature drawn: one phase, no miscibility gap.
      const double base[6] = {2000.0, -1500.0, 500.0, 1000.0, 0.0, 3000.0};
      // Each interaction is written as a full data set, so six of them make 36 parameters. The
      // largest is 3000 * 1.2 = 3600 cal/mol; the coldest sink is 1100 - 4 * 40 = 940 K, where 2
      // RT is about 3736, so the bound still holds there. Wider temperatures or steps need this
      // checked again.
      for (double w : base)
        for (double v : constantG(w * rnd.uniform(0.3, 1.2))) d.params.push_back(v);
      double sum = 0;
      // emplace_back returns the new element, so the sum takes the value just drawn. After the
      // division no fraction is below 0.1 / 3.1, about 0.03, which keeps the logarithms of the
      // mixing terms finite.
      for (int k = 0; k < 4; ++k) sum += d.z.emplace_back(rnd.uniform(0.1, 1.0));
      for (double& z : d.z) z /= sum;
    }
  }
  return d;
}

VariablePhaseJob solutionJob(Random& rnd, int model, bool constantPressure, bool transport) {
  // The job is designed backwards: composition, temperature and partial pressures are chosen, then
  // the gas data that put the phase close to equilibrium with them. The gases therefore carry
  // placeholder data until the engine has been asked for the potentials, and jobOf must come after
  // they are replaced.
  const Design d = designOf(rnd, model);
  const int n = static_cast<int>(d.z.size());
  const std::vector<std::string> symbols{"A", "B", "C", "D"};
  FileSpec f;
  f.title = "System model " + std::to_string(model);
  f.elements.assign(symbols.begin(), symbols.begin() + n);
  f.elements.push_back("Ar");
  f.NEC = n;
  for (int k = 0; k < n; ++k) {
    std::vector<int> a(static_cast<std::size_t>(n + 1), 0);
    a[static_cast<std::size_t>(k)] = 1;
    // One monatomic gas per component, so the potential of an element is simply that of its gas,
    // G/RT + ln p. The zero here is overwritten below.
    f.gases.push_back({symbols[static_cast<std::size_t>(k)], constantG(0.0), a});
  }
  std::vector<int> ar(static_cast<std::size_t>(n + 1), 0);
  ar.back() = 1;
  f.gases.push_back({"Ar", {0.0, -37.007, 4.967, 0.0, 0.0, 298.15}, ar});
  f.phase.name = "(ss)";
  for (int k = 1; k <= n; ++k) f.phase.ikokv.push_back(k);
  f.phase.model = model;
  f.phase.params = d.params;
  const double units = rnd.logUniform(3e-6, 3e-3);  // formula units of the phase at z*
  // The start has the designed composition but a fixed size of 1e-3 formula units, independent of
  // `units`, so the engine still has to find the amount.
  for (double z : d.z) f.phase.start.push_back(z * 1e-3);
  f.NKV0 = rnd.uniform(0, 1) < 0.75 ? 1 : 0;

  const double T = std::round(rnd.uniform(1100, 1300));
  // Gas data from the designed equilibrium at T.
  std::vector<double> p;
  for (int k = 0; k < n; ++k) p.push_back(rnd.logUniform(1e-4, 1e-2));
  {
    // Declared before the engine that is given it, so that it is destroyed after it.
    std::ostringstream quiet;
    auto e = loaded(dataFileText(f), quiet);
    // The order matters: GDAT evaluates the standard data at TSYS, and the composition routine
    // then needs both these and the amounts in YKV before MUKV can be read.
    e->run.TSYS = T;
    if (GDAT(*e) != 0) throw std::runtime_error("GDAT refuses the generated system");
    for (int k = 1; k <= n; ++k) e->sol.YKV(k, 1) = d.z[static_cast<std::size_t>(k - 1)];
    int invalid = 0;
    if (compositionRoutine(*e, 1, 2, invalid) != 0) throw std::runtime_error("composition routine refuses");
    // Equal potentials in gas and phase require G/RT = mu - ln p. With mu = -10, p = 1e-3 and T =
    // 1200 that is -3.09, or about -7370 cal/mol. The random shift of up to 0.2 RT moves the real
    // equilibrium off the designed point, so z* is near the answer but not the answer itself.
    for (int k = 1; k <= n; ++k)
      f.gases[static_cast<std::size_t>(k - 1)].d = constantG(
          kR * T * (e->sol.MUKV(k, 1) - std::log(p[static_cast<std::size_t>(k - 1)]) + rnd.uniform(-0.2, 0.2)));
  }
  // Amounts: the phase at z* and its vapour with argon.
  std::vector<double> b;
  const double argon = rnd.logUniform(1e-5, 1e-3);
  double pv = 0, psum = 0;
  for (double pk : p) psum += pk;
  // Four pressures of at most 0.01 sum to at most 0.04, so the lower limit is 0.2 and pv - psum,
  // the share left to argon and the divisor below, stays at 0.16 or more.
  if (constantPressure)
    pv = rnd.uniform(std::max(0.2, 2 * psum), 2.0);
  else
    pv = rnd.logUniform(0.01, 0.5);
  for (int k = 0; k < n; ++k) {
    const double pk = p[static_cast<std::size_t>(k)];
    // At constant pressure the amount scales with argon: 1e-4 mol argon at 1 atm beside 0.01 atm
    // of a gas means 1e-6 mol of it. At constant volume it is the ideal gas law: 0.01 atm in 0.1 l
    // at 1200 K is about 1.0e-5 mol.
    const double gas = constantPressure ? argon * pk / (pv - psum) : pk * pv / (kRgas * T);
    b.push_back(units * d.z[static_cast<std::size_t>(k)] + gas);
  }
  b.push_back(argon);

  VariablePhaseJob job = jobOf(rnd, model, "m" + std::to_string(model) + ".dat", f, constantPressure, transport, b, pv,
                               T, "model " + std::to_string(model));
  job.summary +=
      ", " + real(units) + " formula units at z*, phase " + (f.NKV0 ? "present" : "absent") + " at the start";
  return job;
}

// ---- models 7 and 8 --------------------------------------------------------

// Zn_y Cd_(X-y) S_X with X = 1 or 2: the end members ZnS and CdS (scaled by X).
VariablePhaseJob mixedCrystalJob(Random& rnd, bool constantPressure, bool transport) {
  FileSpec f;
  f.title = "System Zn-Cd-S-Ar";
  f.elements = {"Zn", "Cd", "S", "Ar"};
  f.NEC = 3;
  f.gases = {{"Zn", {31163.0, -38.474, 4.967, 0.0, 0.0, 298.15}, {1, 0, 0, 0}},
             {"Cd", {26718.0, -40.077, 4.967, 0.0, 0.0, 298.15}, {0, 1, 0, 0}},
             {"S", {66238.0, -40.108, 5.401, 0.0, 0.0, 298.15}, {0, 0, 1, 0}},
             {"S2", {30733.0, -54.528, 8.718, 0.16, -0.899, 298.15}, {0, 0, 2, 0}},
             {"Ar", {0.0, -37.007, 4.967, 0.0, 0.0, 298.15}, {0, 0, 0, 1}}};
  f.pure = {{"Zn(l)", {1370.0, -11.61, 7.499, 0.0, 0.0, 298.15}, {1, 0, 0}},
            {"Cd(l)", {1338.0, -14.504, 7.1, 0.0, 0.0, 298.15}, {0, 1, 0}}};
  const double X = rnd.uniform(0, 1) < 0.8 ? 1.0 : 2.0;
  // Drawn ahead of the mixing parameters because the convexity test below needs it.
  const double T = std::round(rnd.uniform(900, 1450));
  f.phase.name = X == 1 ? "Zn(y)Cd(1-y)S" : "Zn(y)Cd(2-y)S2";
  f.phase.ikokv = {1, 2, 3};
  f.phase.model = 7;
  auto& p = f.phase.params;
  p = {X, X};
  // The energies belong to a formula unit with X sulphur atoms, so X = 2 doubles them, -49230
  // becoming -98460. The reference temperature is appended apart because it must not be scaled.
  for (double v : {-49230.0, -13.789, 12.159, 1.24, -1.36}) p.push_back(X * v);
  p.push_back(298.15);
  for (double v : {-38691.0, -15.51, 12.499, 1.24, -1.36}) p.push_back(X * v);
  p.push_back(298.15);
  const double lastDecade = rnd.uniform(0, 1) < 0.7 ? 6 : 5;
  const double scanMode = rnd.uniform(0, 1) < 0.75 ? 0 : 3;
  p.insert(p.end(), {1.0, lastDecade, scanMode});
  std::string mixing;
  if (rnd.uniform(0, 1) < 0.75) {
    const double A = rnd.uniform(0, 14000);  // J/mol, below 2 RT at 900 K
    p.insert(p.end(), {0.0, A});
    mixing = "A " + real(A) + " J/mol";
  } else {
    // Redlich-Kister with the functions 1 and T; a draw whose Gibbs energy
    // of mixing is not convex everywhere (a miscibility gap) is drawn again.
    for (;;) {
      const int K1 = rnd.integer(2, 3);
      // Pairs of a constant and a factor of T, one pair per term. All three pairs are drawn
      // whatever K1 is, and the resize drops the last pair when K1 is 2.
      std::vector<double> c{
          rnd.uniform(0, 10000), rnd.uniform(-2, 2), rnd.uniform(-2500, 2500), 0.0, rnd.uniform(-1000, 1000), 0.0};
      c.resize(static_cast<std::size_t>(2 * K1));
      bool convex = true;
      // The sinks lie at most 4 * 40 = 160 K below T, inside this span. The curvature divided by
      // RT is linear in 1/T, so a bound kept at both ends is kept in between.
      for (double Tc : {T, T - 200}) {
        const double RT = 8.3144 * Tc;
        auto H = [&](double x) {
          double s = 0, t = 1;
          for (int k = 0; k < K1; ++k, t *= 2 * x - 1) s += (c[2 * k] + c[2 * k + 1] * Tc) * t;
          return x * (1 - x) * s;
        };
        for (double x = 0.001; x < 1; x += 0.001) {
          // Second derivative of the excess energy by central difference; ideal mixing adds 1 / (x
          // (1 - x)), which is 4 at x = 0.5. A constant term of 10000 J/mol at 1000 K gives 4 -
          // 20000 / 8314 = 1.6 and passes. Asking for 0.5 instead of 0 keeps draws away from a
          // nearly flat Gibbs energy, where the minimiser is poorly defined.
          const double h = 1e-4, d2 = (H(x + h) - 2 * H(x) + H(x - h)) / (h * h);
          convex = convex && 1 / (x * (1 - x)) + d2 / RT > 0.5;
        }
      }
      if (!convex) continue;
      p.insert(p.end(), {1.0, static_cast<double>(K1), 2.0});
      p.insert(p.end(), c.begin(), c.end());
      mixing = "Redlich-Kister " + std::to_string(K1) + " terms";
      break;
    }
  }
  const double f0 = rnd.uniform(0.02, 0.98);
  f.phase.start = {f0 * 1e-3, (1 - f0) * 1e-3, X * 1e-3};
  // The amounts are drawn without regard to the formula of the crystal, so either the metals or
  // sulphur can be in excess.
  std::vector<double> b{rnd.logUniform(1e-4, 7e-3), rnd.logUniform(1e-4, 4e-3), rnd.logUniform(3e-4, 3e-3),
                        rnd.logUniform(1e-5, 4e-4)};
  const double pv = constantPressure ? rnd.logUniform(0.1, 4.0) : rnd.logUniform(0.004, 0.2);
  VariablePhaseJob job =
      jobOf(rnd, 7, "zn-cd-s-ar.dat", f, constantPressure, transport, b, pv, T, "model 7 X=" + real(X));
  job.summary += ", " + mixing + ", scan mode " + real(scanMode) + ", last decade " + real(lastDecade) + ", start y " +
                 real(f0 * X);
  return job;
}

// A_x B with the built-in reference end member, over the gases A, B, AB, Ar.
VariablePhaseJob model8Job(Random& rnd, bool constantPressure, bool transport) {
  FileSpec f;
  f.title = "System A-B-Ar model 8";
  f.elements = {"A", "B", "Ar"};
  f.NEC = 2;
  // The leading values are tied together: gas A lies 37000 above A(s), and AB lies 25000 below the
  // sum of A and B. Changing one of them alone shifts these differences.
  f.gases = {{"A", {9725.56346085955, -34.0, 4.97, 0.0, 0.0, 298.15}, {1, 0, 0}},
             {"B", {34330.0, -41.9230003356934, 4.99499988555908, 0.0, 0.0, 693.0}, {0, 1, 0}},
             {"AB", {19055.56346085955, -45.0, 8.9, 0.0, 0.0, 298.15}, {1, 1, 0}},
             {"Ar", {0.0, -37.0, 4.97, 0.0, 0.0, 298.15}, {0, 0, 1}}};
  f.pure = {{"A(s)", {-27274.43653914045, -10.0, 5.0, 0.0, 0.0, 298.15}, {1, 0}}};
  const double T = std::round(rnd.uniform(950, 1100));
  // Half of the jobs use the fixed limit and the rest draw one, separately for each end. The lower
  // limit is at most 0.1 and the upper at least 0.9, so the range from which x0 is drawn is never
  // empty.
  const double lo = rnd.uniform(0, 1) < 0.5 ? 0.05 : rnd.uniform(0.01, 0.1);
  const double hi = rnd.uniform(0, 1) < 0.5 ? 0.95 : rnd.uniform(0.9, 0.99);
  const double x0 = rnd.uniform(lo, hi);
  const double W = rnd.uniform(-3000, 1500);
  const double lastDecade = rnd.uniform(0, 1) < 0.6 ? 5 : 6;
  const double H = -25944.43653914045 + rnd.uniform(-1000, 1000);
  f.phase.name = "A(x)B";
  f.phase.ikokv = {1, 2};
  f.phase.model = 8;
  f.phase.params = {1.0, lo, hi, x0, W, 1.0, lastDecade, 0.0, H, -20.0, 7.5, 0.0, 0.0, 298.15};
  // A ratio of 0.5, which lies inside the range for every pair of limits drawn above.
  f.phase.start = {0.0005, 0.001};
  std::vector<double> b{rnd.logUniform(1e-4, 6e-3), rnd.logUniform(1e-4, 3e-3), rnd.logUniform(1e-5, 7e-4)};
  const double pv = constantPressure ? rnd.logUniform(0.1, 3.0) : rnd.logUniform(0.05, 2.0);
  VariablePhaseJob job = jobOf(rnd, 8, "m8-ab.dat", f, constantPressure, transport, b, pv, T, "model 8");
  job.summary += ", x in [" + real(lo) + ", " + real(hi) + "] from " + real(x0) + ", W " + real(W) +
                 " cal/mol, last decade " + real(lastDecade);
  return job;
}

}  // namespace

void VariablePhaseJob::writeTo(const std::filesystem::path& dir) const {
  // Binary mode keeps the line ends as written on every platform. Both streams are temporaries
  // that close at the end of their statement, so the files are complete on return. The directory
  // must exist already, since ofstream creates none.
  std::ofstream(dir / "GM.TMP", std::ios::binary) << commandFile;
  std::ofstream(dir / dataFileName, std::ios::binary) << dataFile;
}

VariablePhaseJob randomVariablePhaseJob(Random& rnd, int model, bool constantPressure, bool transport) {
  if (model == 7) return mixedCrystalJob(rnd, constantPressure, transport);
  if (model == 8) return model8Job(rnd, constantPressure, transport);
  // Takes every model number other than 7 and 8.
  return solutionJob(rnd, model, constantPressure, transport);
}

RunOutcome runEngineIn(const std::filesystem::path& dir) {
  RunOutcome r;
  std::ostringstream out;
  {
    // The inner block destroys the engine before the output is collected and RC.dat is opened, so
    // whatever it finishes or closes on destruction is done by then.
    auto e = makeEngine(dir, out);
    r.exitStatus = runEngine(*e);
  }
  r.output = out.str();
  // Without an RC.dat the returned path is empty, and status and code keep their initial values.
  const auto rc = common::findExisting(dir, "RC.dat");
  std::ifstream in(rc);
  std::string line;
  if (!rc.empty() && std::getline(in, line)) {
    // The status is the first line without leading blanks and without trailing blanks or carriage
    // returns; a line of blanks alone gives an empty status.
    const auto first = line.find_first_not_of(' ');
    r.status = first == std::string::npos ? "" : line.substr(first);
    while (!r.status.empty() && (r.status.back() == ' ' || r.status.back() == '\r')) r.status.pop_back();
    // The code is the text after the last blank of a line starting with "Errorcode", so "Errorcode
    // 12" yields 12. The loop runs to the end of the file, so a later such line is parsed as well.
    while (std::getline(in, line))
      if (line.rfind("Errorcode", 0) == 0) common::num::parseInteger(line.substr(line.find_last_of(' ') + 1), r.code);
  }
  return r;
}

}  // namespace orvex::check
