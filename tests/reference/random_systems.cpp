/*
 * Draws random chemical systems and jobs from a seeded generator and hands them out in two forms:
 * input text for the engine and a Problem for the reference solver. randomSystem makes the
 * species, randomEquilibrium and randomTransport add amounts and conditions, and the dataFile,
 * commandFile and problem methods then write the result without drawing again. The draws share the
 * one Random passed by reference, so a seed fixes a job only as long as the number and order of
 * draws stay the same.
 */
#include "random_systems.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

namespace orvex::reference {

namespace {

constexpr double kR = 1.987;  // cal/(mol K)

// Zero counts are left out and a count of one is not written, so {1, 2} over Ma, Mb gives MaMb2.
std::string formula(const std::vector<std::string>& el, const std::vector<double>& a) {
  std::string s;
  for (std::size_t k = 0; k < el.size(); ++k) {
    if (a[k] == 0) continue;
    s += el[k];
    if (a[k] != 1) s += std::to_string(static_cast<int>(a[k]));
  }
  return s;
}

}  // namespace

std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

double Random::uniform(double lo, double hi) {
  // The top 53 bits fill a double's mantissa exactly, so u runs from 0 to 1 - 2^-53.
  const double u = static_cast<double>(next() >> 11) * 0x1.0p-53;
  return lo + (hi - lo) * u;
}

// Needs hi >= lo: with hi = lo - 1 the modulus would be zero.
int Random::integer(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }

// Both bounds must be positive. Each decade is equally likely: from 0.01 to 10, a third of the
// draws fall below 0.1.
double Random::logUniform(double lo, double hi) { return std::pow(10.0, uniform(std::log10(lo), std::log10(hi))); }

double SpeciesData::potential(double T) const { return (H - T * S) / (kR * T); }

double RToverV(double T, double V) { return static_cast<double>(0.08207f) * T / V; }

RandomSystem randomSystem(Random& rnd) {
  RandomSystem sys;
  const int nCond = rnd.integer(2, 4);
  // With four condensed elements the second draw is skipped, so NE never exceeds 4.
  const bool gasOnly = nCond < 4 && rnd.uniform(0, 1) < 0.3;
  const char* names[] = {"Ma", "Mb", "Xc", "Xd"};
  for (int k = 0; k < nCond; ++k) sys.elements.push_back(names[k]);
  if (gasOnly) sys.elements.push_back("Ng");
  sys.NEC = nCond;
  const std::size_t NE = sys.elements.size();

  // Potentials at a reference temperature, then entropies that put the gas
  // species above the condensed phases in entropy, as in nature.
  const double Tref = 1000;
  std::vector<double> e(NE), h(NE);
  for (std::size_t k = 0; k < NE; ++k) {
    e[k] = rnd.uniform(-30, -5);  // the element's own condensed phase
    h[k] = rnd.uniform(-2, 22);   // its volatility: ln p of the monatomic gas over it
  }
  auto addGas = [&](const std::vector<double>& a, double g) {
    SpeciesData s;
    s.a = a;
    s.name = formula(sys.elements, a);
    s.S = rnd.uniform(35, 75);
    // Inverts potential() at Tref, whatever S was drawn: g = -10 and S = 50 give H = -19870 +
    // 50000 = 30130, and (30130 - 50000) / 1987 is -10 again.
    s.H = g * kR * Tref + Tref * s.S;
    sys.gas.push_back(s);
  };
  auto addCondensed = [&](const std::vector<double>& a, double g) {
    SpeciesData s;
    s.a = a;
    s.name = formula(sys.elements, a) + "(s)";
    s.S = rnd.uniform(5, 40);
    s.H = g * kR * Tref + Tref * s.S;
    sys.condensed.push_back(s);
  };
  std::set<std::vector<double>> gasFormulas, condFormulas;
  for (std::size_t k = 0; k < NE; ++k) {
    std::vector<double> a(NE, 0.0);
    a[k] = 1;
    gasFormulas.insert(a);
    // Over the element's own phase pi = e, so at Tref ln p = e - (e + h) = -h.
    addGas(a, e[k] + h[k]);
    if (static_cast<int>(k) < nCond && rnd.uniform(0, 1) < 0.8) {
      condFormulas.insert(a);
      addCondensed(a, e[k]);
    }
  }
  // Molecules: one or two elements, one to three atoms of each.
  const int nMolecules = rnd.integer(2, 8);
  // Rejected formulas use up tries, so the bound of 40 ends the loop even when few new ones turn
  // up.
  for (int t = 0; t < 40 && static_cast<int>(sys.gas.size()) < static_cast<int>(NE) + nMolecules; ++t) {
    std::vector<double> a(NE, 0.0);
    const int k1 = rnd.integer(0, static_cast<int>(NE) - 1);
    a[static_cast<std::size_t>(k1)] = rnd.integer(1, 3);
    if (rnd.uniform(0, 1) < 0.7) {
      const int k2 = rnd.integer(0, static_cast<int>(NE) - 1);
      // Added, not assigned, because k2 may equal k1: 3 + 3 atoms then make a six-atom molecule of
      // one element.
      a[static_cast<std::size_t>(k2)] += rnd.integer(1, 3);
    }
    double atoms = 0, g = 0;
    for (std::size_t k = 0; k < NE; ++k) atoms += a[k], g += a[k] * (e[k] + h[k]);
    if (atoms < 2 || !gasFormulas.insert(a).second) continue;
    // Each atom beyond the first lowers the potential below that of the free atoms: three atoms
    // and a draw of 10 give g - 20.
    addGas(a, g - rnd.uniform(2, 18) * (atoms - 1));
  }
  // Compounds of the condensed elements.
  const int nCompounds = rnd.integer(1, 5);
  // An element phase skipped above leaves room for one more compound: three elements with one
  // skipped and nCompounds = 2 allow 5 - 2 = 3 compounds.
  for (int t = 0; t < 40 && static_cast<int>(condFormulas.size()) < nCond + nCompounds; ++t) {
    std::vector<double> a(NE, 0.0);
    const int k1 = rnd.integer(0, nCond - 1);
    const int k2 = rnd.integer(0, nCond - 1);
    a[static_cast<std::size_t>(k1)] = rnd.integer(1, 3);
    a[static_cast<std::size_t>(k2)] += rnd.integer(1, 3);
    double atoms = 0, g = 0;
    for (std::size_t k = 0; k < NE; ++k) atoms += a[k], g += a[k] * e[k];
    if (!condFormulas.insert(a).second) continue;
    // A negative draw puts the compound above its elements, so some compounds are unstable against
    // them: -0.5 with four atoms gives g + 2.
    addCondensed(a, g - rnd.uniform(-0.5, 4) * atoms);
  }
  // A condensed element needs a phase that holds it.
  for (int k = 0; k < nCond; ++k) {
    bool held = false;
    for (const auto& c : sys.condensed) held = held || c.a[static_cast<std::size_t>(k)] > 0;
    // Catches an element whose own phase was skipped and that no compound took up.
    if (!held) {
      std::vector<double> a(NE, 0.0);
      a[static_cast<std::size_t>(k)] = 1;
      addCondensed(a, e[static_cast<std::size_t>(k)]);
    }
  }
  return sys;
}

std::string RandomSystem::dataFile(const std::string& title) const {
  std::ostringstream os;
  os << "'" << title << "'\n";
  os << ' ' << elements.size() << ' ' << NEC << ' ' << gas.size() << ' ' << condensed.size() << " 0 0 0 2000\n";
  // H, -S, a, b, c, T0: without a heat-capacity function G = H - T S.
  auto dataSet = [&](const SpeciesData& s) { os << ' ' << real(s.H) << ' ' << real(-s.S) << " 0. 0. 0. 298.1\n"; };
  for (const auto& g : gas) dataSet(g);
  for (const auto& g : gas) {
    for (double a : g.a) os << ' ' << static_cast<int>(a);
    os << '\n';
  }
  for (const auto& c : condensed) dataSet(c);
  for (const auto& c : condensed) {
    // Only the first NEC counts are written. Nothing is lost, since condensed formulas are drawn
    // from those elements alone.
    for (int k = 0; k < NEC; ++k) os << ' ' << real(c.a[static_cast<std::size_t>(k)]);
    os << '\n';
  }
  for (std::size_t i = 0; i < gas.size(); ++i) os << " 1.0E-08" << ((i % 10 == 9) ? "\n" : "");
  os << "\n\n'";
  for (std::size_t k = 0; k < elements.size(); ++k) os << (k ? "," : "") << elements[k];
  os << "'\n'";
  for (std::size_t i = 0; i < gas.size(); ++i) os << (i ? "," : "") << gas[i].name;
  os << "'\n'";
  for (std::size_t j = 0; j < condensed.size(); ++j) os << (j ? "," : "") << condensed[j].name;
  os << "'\n";
  for (std::size_t j = 0; j < condensed.size(); ++j) os << " 100.";
  os << '\n';
  return os.str();
}

// Potentials are evaluated at T here, as Problem carries no temperature. b needs one amount per
// element, in the order of elements.
Problem RandomSystem::problem(double T, const std::vector<double>& b, bool constantPressure,
                              double pressureOrVolume) const {
  Problem p;
  p.b = b;
  p.constantPressure = constantPressure;
  if (constantPressure)
    p.P = pressureOrVolume;
  else
    p.RToverV = RToverV(T, pressureOrVolume);
  for (const auto& g : gas) p.gas.push_back({g.name, g.a, g.potential(T)});
  for (const auto& c : condensed) p.condensed.push_back({c.name, c.a, c.potential(T)});
  return p;
}

// Type 3 writes the source temperature, last sink and step, so it needs a job from
// randomTransport; randomEquilibrium leaves the last two at zero.
std::string RandomJob::commandFile(const std::string& dataFileName, int ityp) const {
  std::ostringstream os;
  os << dataFileName << "\n0 " << ityp << ' ' << b.size() << '\n' << (constantPressure ? "P " : "V ") << '\n';
  for (double x : b) os << ' ' << real(x);
  os << '\n' << real(pv) << '\n';
  if (ityp == 3)
    os << real(T) << ' ' << real(lastSink) << ' ' << real(step) << '\n';
  else
    os << real(T) << '\n';
  return os.str();
}

namespace {
// Every amount is positive, so the reference solver drops no element.
std::vector<double> randomAmounts(Random& rnd, const RandomSystem& sys) {
  std::vector<double> b;
  for (std::size_t k = 0; k < sys.elements.size(); ++k)
    b.push_back(static_cast<int>(k) < sys.NEC ? rnd.logUniform(1e-4, 3e-3) : rnd.logUniform(1e-5, 1e-3));
  return b;
}
}  // namespace

RandomJob randomEquilibrium(Random& rnd) {
  RandomJob j;
  j.system = randomSystem(rnd);
  j.b = randomAmounts(rnd, j.system);
  j.constantPressure = rnd.uniform(0, 1) < 0.5;
  // The range follows the draw before it: pv is a pressure in atm or a volume in litres.
  j.pv = j.constantPressure ? rnd.logUniform(0.01, 10) : rnd.logUniform(0.003, 0.3);
  j.T = std::round(rnd.uniform(500, 1600));
  return j;
}

RandomJob randomTransport(Random& rnd) {
  RandomJob j;
  j.system = randomSystem(rnd);
  j.b = randomAmounts(rnd, j.system);
  j.constantPressure = false;
  j.pv = rnd.logUniform(0.005, 0.5);
  j.T = std::round(rnd.uniform(700, 1500));
  j.step = -std::round(rnd.uniform(10, 50));
  // A whole number of steps below the source: 1000 K with step -30 and 4 steps ends at 880 K. The
  // lowest possible sink is 700 - 6 * 50 = 400 K.
  j.lastSink = j.T + j.step * rnd.integer(2, 6);
  return j;
}

std::string real(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, res.ptr);
  // 3 becomes "3.", while 0.5 and 1e-05 stay as they are; the n also leaves inf and nan unchanged.
  if (s.find_first_of(".eEn") == std::string::npos) s += ".";
  return s;
}

}  // namespace orvex::reference
