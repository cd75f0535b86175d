// Mixed compounds (models 7 and 8): the outer composition search must end
// at the composition of lowest energy of the system, which the test finds
// itself by a brute-force scan of ESYS over the composition (each point an
// equilibrium at that fixed composition). Also the start of the search,
// the scans that write to standard output, and a scan without any solvable
// composition.
#include "engine/core/errors.hpp"
#include "engine/equilibrium/composition_search.hpp"
#include "engine/equilibrium/standard_iteration.hpp"
#include "engine/models/gdat.hpp"
#include "engine/models/mixed_compounds.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace orvex {
namespace {

using test::DataFileSpec;
using test::VariablePhaseSpec;

constexpr double kT = 1200.0;
constexpr double kV = 1.0;

DataSet constantG(double G) { return {G, 0.0, 0.0, 0.0, 0.0, 298.15}; }

// A and B, their monatomic gases, and one mixed compound of them, present
// from the start: A_y B_(1-y) (model 7) or A_x B (model 8).
DataFileSpec mixedSystem(int model, const std::vector<double>& params, const std::vector<double>& start,
                         int itmax = 2000) {
  DataFileSpec s;
  s.elements = {"A", "B"};
  s.NEC = 2;
  s.NKV0 = 1;
  s.ITMAX = itmax;
  s.gases = {{"A", constantG(0.0), {1, 0}}, {"B", constantG(0.0), {0, 1}}};
  VariablePhaseSpec v;
  v.name = "(A,B)";
  v.components = {constantG(0.0), constantG(0.0)};
  v.nkokv = 2;
  v.ikokv = {1, 2};
  v.model = model;
  v.params = params;
  v.start = start;
  s.variablePhases = {v};
  return s;
}

// Model 7: end members A and B (constant G), the decades, scan mode and an
// interaction of 8 kJ/mol (no miscibility gap at 1200 K).
std::vector<double> model7Params(int k0, int last, int scanMode) {
  std::vector<double> p{1.0};
  for (double g : constantG(-9000.0)) p.push_back(g);
  for (double g : constantG(-10000.0)) p.push_back(g);
  for (double v : {double(k0), double(last), double(scanMode), 0.0, 8000.0}) p.push_back(v);
  return p;
}

struct Result {
  int rc = -1;
  bool present = false;  // the mixed compound is in the final assemblage
  double y = 0, E = 0;
};

// The composition search alone (the long-standing iteration that it
// steers), without the finish of the composition that the engine adds
// after it: these tests pin the search's own rules.
int searchAlone(Engine& e, double T) {
  e.run.TSYS = T;
  EXPECT_EQ(GDAT(e), 0);
  return minimiseStandard(e);
}

// The energy the searches compare is the Helmholtz energy at a fixed volume
// (these systems): G - n_gas RT, with G = sum_k b_k POTK_k at equilibrium.
void expectHelmholtzEnergy(const Engine& e, double E) {
  double gas = 0;
  for (int i = 1; i <= e.sol.NGA; ++i) gas += e.sol.YGSN(i);
  EXPECT_NEAR(E, e.sol.FSYS - gas, 1e-7 * std::fabs(E));
}

Result equilibriumOf7(double y0, int k0, int last, int scanMode, double amountA = 1e-3) {
  auto l = test::loadSystem(
      test::writeLayout0(mixedSystem(7, model7Params(k0, last, scanMode), {y0 * 1e-3, (1 - y0) * 1e-3})),
      {amountA, 2e-3}, false, kV);
  Engine& e = *l->e;
  Result r;
  r.rc = searchAlone(e, kT);
  if (r.rc != 0) return r;
  test::expectEquilibrium(e);
  r.present = e.sol.NKVA == 1;
  r.y = e.sol.Yaktuell;
  r.E = ESYS(e);
  expectHelmholtzEnergy(e, r.E);
  return r;
}

// Energy of the system with the composition held at y: a search whose first
// decade is beyond its last stops at its start.
double energyAt7(double y) {
  const Result r = equilibriumOf7(y, 5, 3, 0);
  EXPECT_EQ(r.rc, 0) << "at y = " << y;
  EXPECT_NEAR(r.y, y, 1e-12);
  return r.E;
}

// The lowest energy on the lattice y0 + j * step, found coarse, then fine.
struct Minimum {
  double y = 0, E = HUGE_VAL;
};
template <class EnergyAt>
Minimum bruteForce(EnergyAt energyAt, double lo, double hi, double coarse, double fine) {
  Minimum c;
  for (double y = lo; y <= hi + 1e-12; y += coarse) {
    const double E = energyAt(y);
    if (E < c.E) c = {y, E};
  }
  Minimum f;
  for (double y = c.y - coarse; y <= c.y + coarse + 1e-12; y += fine) {
    if (y < lo - 1e-12 || y > hi + 1e-12) continue;
    const double E = energyAt(y);
    if (E < f.E) f = {y, E};
  }
  return f;
}

TEST(MixedCompoundSearch, Mod7TestEndsAtTheLowestEnergyOfABruteForceScan) {
  const Minimum m = bruteForce(energyAt7, 0.05, 0.95, 0.05, 1e-4);
  const Result r = equilibriumOf7(0.5, 1, 4, 0);  // decades 0.1 .. 1e-4
  ASSERT_EQ(r.rc, 0);
  EXPECT_NEAR(r.y, m.y, 5e-5) << "brute force minimum at " << m.y;
  EXPECT_LE(r.E, m.E + 1e-9 * std::fabs(m.E));
  // Not a trivial answer: the compound is neither the start nor an end member.
  EXPECT_GT(std::fabs(r.y - 0.5), 0.01);
  EXPECT_GT(r.y, 0.05);
}

TEST(MixedCompoundSearch, ScanMode3EndsAtTheLowestEnergyToo) {
  const Minimum m = bruteForce(energyAt7, 0.05, 0.95, 0.05, 1e-4);
  const Result r = equilibriumOf7(0.95, 1, 4, 3);
  ASSERT_EQ(r.rc, 0);
  EXPECT_NEAR(r.y, m.y, 5e-5) << "brute force minimum at " << m.y;
  EXPECT_LE(r.E, m.E + 1e-9 * std::fabs(m.E));
}

TEST(MixedCompoundSearch, TheFirstStepTurnsWhenItWouldLeaveTheRange) {
  struct Case {
    double y0;
    int d;
  };
  for (const Case c : {Case{0.0, -1}, Case{1.0, 1}, Case{0.5, 1}, Case{0.05, -1}}) {
    auto l =
        test::loadSystem(test::writeLayout0(mixedSystem(7, model7Params(1, 4, 0), {c.y0 * 1e-3, (1 - c.y0) * 1e-3})),
                         {1e-3, 2e-3}, false, kV);
    Engine& e = *l->e;
    e.run.TSYS = kT;
    ASSERT_EQ(GDAT(e), 0);
    beginCompositionSearch(e);
    EXPECT_EQ(e.sol.search.d, c.d) << "y0 = " << c.y0;
    EXPECT_DOUBLE_EQ(e.sol.Yaktuell, c.y0);
    EXPECT_EQ(e.sol.search.k, 1);
    EXPECT_EQ(e.sol.search.kmax, 5);
    // The end members are re-split by y0, their sum kept.
    EXPECT_NEAR(e.sol.YKV(1, 1) + e.sol.YKV(2, 1), 1e-3, 1e-18);
  }
}

// Model 8: A_x B with the built-in reference end member (x = 0) and the end
// member AB (constant G).
std::vector<double> model8Params(double lo, double hi, double start, int k0, int last, int scanMode,
                                 double G = -25000.0) {
  std::vector<double> p{1.0, lo, hi, start, 0.0, double(k0), double(last), double(scanMode)};
  for (double g : constantG(G)) p.push_back(g);
  return p;
}

// In mol and a 1000-l volume: with its composition fixed far from the
// optimum, the millimol-scale system lets the rounding of the element
// potentials (1e-13 of FSYS) keep its minimisation from terminating.
Result equilibriumOf8(const std::vector<double>& params) {
  auto l = test::loadSystem(test::writeLayout0(mixedSystem(8, params, {1.0, 1.0})), {0.6, 1.0}, false, 1000.0);
  Engine& e = *l->e;
  Result r;
  r.rc = searchAlone(e, kT);
  if (r.rc != 0) return r;
  test::expectEquilibrium(e);
  r.y = e.sol.XKV8(1);
  r.E = ESYS(e);
  expectHelmholtzEnergy(e, r.E);
  return r;
}

TEST(MixedCompoundSearch, Modell8EndsAtTheLowestEnergyOfABruteForceScan) {
  // A range of a single point holds x there.
  auto energyAt8 = [](double x) {
    const Result r = equilibriumOf8(model8Params(x, x, x, 3, 4, 0));
    EXPECT_EQ(r.rc, 0) << "at x = " << x;
    EXPECT_NEAR(r.y, x, 1e-12);
    return r.E;
  };
  const Minimum m = bruteForce(energyAt8, 0.1, 0.9, 0.1, 1e-3);
  const Result r = equilibriumOf8(model8Params(0.05, 0.95, 0.5, 1, 4, 0));  // 0.1 .. 0.001
  ASSERT_EQ(r.rc, 0);
  EXPECT_NEAR(r.y, m.y, 5e-4) << "brute force minimum at " << m.y;
  EXPECT_LE(r.E, m.E + 1e-9 * std::fabs(m.E));
  EXPECT_GT(std::fabs(r.y - 0.5), 0.01);
}

TEST(MixedCompoundSearch, RedlichKisterMixingEnthalpyStartsWithTheSymmetricTerm) {
  // Two terms, L1 = 6000 J/mol and L2 = 2000 J/mol (constant):
  // H = y(1 - y) (L1 + L2 (2y - 1)).
  std::vector<double> p = model7Params(1, 4, 0);
  p.resize(p.size() - 2);
  for (double v : {1.0, 2.0, 1.0, 6000.0, 2000.0}) p.push_back(v);
  auto l = test::loadSystem(test::writeLayout0(mixedSystem(7, p, {0.5e-3, 0.5e-3})), {1e-3, 2e-3}, false, kV);
  Engine& e = *l->e;
  e.run.TSYS = kT;
  ASSERT_EQ(GDAT(e), 0);
  const double RT = 1.987 * kT;
  for (double y : {0.2, 0.5, 0.9}) {
    e.sol.Yaktuell = y;
    meanPotential78(e, 1);
    const double H = y * (1 - y) * (6000.0 + 2000.0 * (2 * y - 1)) / 4.1868;
    const double G =
        (1 - y) * -10000.0 / RT + y * -9000.0 / RT + ((1 - y) * std::log(1 - y) + y * std::log(y)) + H / RT;
    EXPECT_NEAR(e.sol.GKV(1), G, 1e-12) << "y = " << y;
  }
}

TEST(MixedCompoundSearch, AModel8ScanThatFillsItsTableRefinesIt) {
  // Scan mode 1 at the second equilibrium of a step keeps its table; steps
  // of 1e-4 from 0.5 fill the 1000 places before the range ends.
  auto l = test::loadSystem(test::writeLayout0(mixedSystem(8, model8Params(0.05, 0.95, 0.5, 4, 5, 1), {1.0, 1.0})),
                            {0.6, 1.0}, false, 1000.0);
  Engine& e = *l->e;
  e.run.amountStep = 2;
  e.transport.source.NKVA = 1;  // the second amount reset returns to the start
  e.transport.source.IKV = e.sol.IKV;
  e.transport.source.IGS = e.sol.IGS;
  e.transport.source.IKR = e.sol.IKR;
  for (int i = 1; i <= 2; ++i) e.transport.source.YGS(i) = e.sol.YGS(i);
  e.transport.source.YKV = e.sol.YKV;
  e.transport.source.NGA = 2;
  e.transport.source.PVSYS = e.run.PVSYS;
  ASSERT_EQ(searchAlone(e, kT), 0);
  EXPECT_LE(e.sol.XKV8(1), 0.5);
  EXPECT_GE(e.sol.XKV8(1), 0.4001 - 1e-9);
  EXPECT_EQ(l->out.str().find("x="), std::string::npos) << "the scan went to its table";
}

// Every scan mode of models 7 and 8, at the first equilibrium of an amount
// step (NEQU = 1) and at a later one (NEQU = 2), from a start on either side
// of the minimum. A search that ends must end at the lowest energy of a
// brute-force scan of the lattice it walks (start + j * finest step); a scan
// that writes its energies must write both sides of its start, its lowest
// energy that of the brute-force scan at its step.
enum class Outcome { Ends, Lists, Stops };
struct ScanCase {
  int model, mode, NEQU;
  double start;
  Outcome outcome;
};

// The energy with the composition held (a search whose first decade is
// beyond its last stops at its start); NaN where that minimisation fails.
// The model-8 end member of these cases: the minimum lies in the middle.
constexpr double kG8 = -25000.0;

double heldEnergy(int model, double y, double amountA) {
  const Result r =
      model == 7 ? equilibriumOf7(y, 5, 3, 0, amountA) : equilibriumOf8(model8Params(y, y, y, 3, 4, 0, kG8));
  if (r.rc != 0) return std::nan("");
  EXPECT_NEAR(r.y, y, 1e-12);
  return r.E;
}

// The lowest energy on start + j * step within [lo, hi] and within `width`
// of `around`. A held composition far from the optimum may miss the
// termination test of its minimisation (the rounding of the element
// potentials); such a point is left out, but only a few may be.
Minimum latticeMinimum(int model, double start, double lo, double hi, double step, double around, double width,
                       double amountA = 1e-3) {
  Minimum best;
  int failed = 0;
  for (int j = -2000; j <= 2000; ++j) {
    const double y = start + j * step;
    if (y < lo - 1e-12 || y > hi + 1e-12 || std::fabs(y - around) > width + 1e-12) continue;
    const double E = heldEnergy(model, y, amountA);
    if (std::isnan(E))
      ++failed;
    else if (E < best.E)
      best = {y, E};
  }
  EXPECT_LE(failed, 2) << "held compositions that did not converge";
  return best;
}

// The second equilibrium of an amount step: each new composition starts
// from the second amount reset, here back to the starting state.
void asLaterEquilibrium(Engine& e) {
  e.run.amountStep = 2;
  auto& src = e.transport.source;
  src.NKVA = e.sol.NKVA;
  src.IKV = e.sol.IKV;
  src.IGS = e.sol.IGS;
  src.IKR = e.sol.IKR;
  for (int i = 1; i <= e.sys.NG; ++i) src.YGS(i) = e.sol.YGS(i);
  src.YKV = e.sol.YKV;
  src.NGA = e.sys.NG;
  src.PVSYS = e.run.PVSYS;
}

struct SearchRun {
  int rc = -1;
  bool stopped = false;
  double y = 0, E = 0;
  std::vector<Minimum> listed;  // the "x= ... Emin=" lines
};

SearchRun runSearch(const ScanCase& c) {
  const bool seven = c.model == 7;
  // Decades 0.1 .. 0.001 for both models (model 7 counts its last one
  // inclusive, model 8 exclusive).
  const DataFileSpec file = seven ? mixedSystem(7, model7Params(1, 3, c.mode), {c.start * 1e-3, (1 - c.start) * 1e-3})
                                  : mixedSystem(8, model8Params(0.05, 0.95, c.start, 1, 4, c.mode, kG8), {1.0, 1.0});
  auto l = seven ? test::loadSystem(test::writeLayout0(file), {1e-3, 2e-3}, false, kV)
                 : test::loadSystem(test::writeLayout0(file), {0.6, 1.0}, false, 1000.0);
  Engine& e = *l->e;
  if (c.NEQU == 2) asLaterEquilibrium(e);
  SearchRun r;
  try {
    r.rc = searchAlone(e, kT);
  } catch (const ImmediateStop&) {
    r.stopped = true;
  }
  if (r.rc == 0) {
    test::expectEquilibrium(e);
    r.y = seven ? e.sol.Yaktuell : e.sol.XKV8(1);
    r.E = ESYS(e);
  }
  for (const std::string& line : test::lines(l->out.str())) {
    const auto at = line.find("Emin=");
    if (line.rfind("x=", 0) != 0 || at == std::string::npos) continue;
    r.listed.push_back({test::listedNumber(line.substr(2, at - 2)), test::listedNumber(line.substr(at + 5))});
  }
  return r;
}

TEST(MixedCompoundSearch, EveryScanModeEndsAtTheLowestEnergyOfABruteForceScan) {
  // The minimum lies near y = 0.33 (model 7) and x = 0.32 (model 8, where
  // the Helmholtz energy puts it); the starts lie below and above it.
  const ScanCase cases[] = {
      {7, 0, 1, 0.15, Outcome::Ends},  {7, 0, 1, 0.85, Outcome::Ends},  {7, 0, 2, 0.15, Outcome::Ends},
      {7, 0, 2, 0.85, Outcome::Ends},  {7, 1, 1, 0.15, Outcome::Lists}, {7, 1, 1, 0.85, Outcome::Lists},
      {7, 1, 2, 0.15, Outcome::Ends},  {7, 1, 2, 0.85, Outcome::Ends},  {7, 2, 1, 0.15, Outcome::Ends},
      {7, 2, 1, 0.85, Outcome::Ends},  {7, 2, 2, 0.15, Outcome::Lists}, {7, 2, 2, 0.85, Outcome::Lists},
      {7, 3, 1, 0.15, Outcome::Ends},  {7, 3, 1, 0.85, Outcome::Ends},  {7, 3, 2, 0.15, Outcome::Ends},
      {7, 3, 2, 0.85, Outcome::Ends},  {8, 0, 1, 0.15, Outcome::Ends},  {8, 0, 1, 0.85, Outcome::Ends},
      {8, 0, 2, 0.15, Outcome::Ends},  {8, 0, 2, 0.85, Outcome::Ends},  {8, 1, 1, 0.25, Outcome::Lists},
      {8, 1, 1, 0.85, Outcome::Lists}, {8, 1, 2, 0.15, Outcome::Stops}, {8, 2, 1, 0.15, Outcome::Ends},
      {8, 2, 1, 0.85, Outcome::Ends},  {8, 2, 2, 0.15, Outcome::Lists}, {8, 2, 2, 0.85, Outcome::Lists},
      {8, 3, 1, 0.85, Outcome::Stops},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + ", scan mode " + std::to_string(c.mode) + ", NEQU " +
                 std::to_string(c.NEQU) + ", start " + std::to_string(c.start));
    const double lo = c.model == 7 ? 0.0 : 0.05, hi = c.model == 7 ? 1.0 : 0.95;
    const SearchRun r = runSearch(c);
    const Minimum coarse = latticeMinimum(c.model, c.start, lo, hi, 0.1, c.start, 1.0);
    switch (c.outcome) {
      case Outcome::Ends: {
        ASSERT_EQ(r.rc, 0);
        ASSERT_FALSE(r.stopped);
        const Minimum fine = latticeMinimum(c.model, c.start, lo, hi, 1e-3, coarse.y, 0.1);
        EXPECT_NEAR(r.y, fine.y, 1.5e-3);
        EXPECT_LE(r.E, fine.E + 1e-9 * std::fabs(fine.E));
        // Not a trivial answer: the minimum lies away from the start.
        EXPECT_GT(std::fabs(fine.y - c.start), 0.1);
        break;
      }
      case Outcome::Lists: {
        ASSERT_TRUE(r.stopped);
        ASSERT_FALSE(r.listed.empty());
        Minimum low, first = r.listed.front(), last = r.listed.front();
        for (const Minimum& p : r.listed) {
          if (p.E < low.E) low = p;
          if (p.y < first.y) first = p;
          if (p.y > last.y) last = p;
        }
        // Both sides of the start, to the ends of the range.
        EXPECT_LE(first.y, lo + 0.1 + 1e-9);
        EXPECT_GE(last.y, hi - 0.1 - 1e-9);
        EXPECT_NEAR(low.y, coarse.y, 1e-9);
        EXPECT_NEAR(low.E, coarse.E, 1e-9 * std::fabs(coarse.E));
        break;
      }
      case Outcome::Stops:
        EXPECT_TRUE(r.stopped);
        EXPECT_TRUE(r.listed.empty());
        break;
    }
  }
}

TEST(MixedCompoundSearch, AMixedCompoundEliminatedAtATrialCompositionDoesNotEndTheSearch) {
  // With 0.1 mmol of A the A-rich compositions are not stable (y >= 0.85:
  // the phase is eliminated and the gas holds everything), the B-rich ones
  // are. A search that meets such a composition must go on, the descent
  // across the plateau without the phase and past a composition whose
  // minimisation fails.
  constexpr double kA = 1e-4;
  ASSERT_FALSE(equilibriumOf7(0.95, 5, 3, 0, kA).present);
  struct Case {
    int mode;
    double start;
  };
  for (const Case c : {Case{0, 0.95}, Case{0, 0.5}, Case{3, 0.95}, Case{3, 0.5}}) {
    SCOPED_TRACE("scan mode " + std::to_string(c.mode) + ", start " + std::to_string(c.start));
    const Result r = equilibriumOf7(c.start, 1, 3, c.mode, kA);
    ASSERT_EQ(r.rc, 0);
    EXPECT_TRUE(r.present);
    EXPECT_LT(r.y, 0.85);
    const Minimum coarse = latticeMinimum(7, c.start, 0.0, 1.0, 0.1, c.start, 1.0, kA);
    EXPECT_LE(r.E, coarse.E + 1e-9 * std::fabs(coarse.E));
  }
}

TEST(MixedCompoundSearch, ADescentThatFindsThePhaseNowhereWalksItsRangeOnceAtTheFirstDecade) {
  // In a large volume everything evaporates: the phase is eliminated at
  // every composition. A dimer A2 in the gas gives the energy without the
  // phase a rounding that depends on the start of each minimisation, so the
  // energies of those points differ in the last digits. Such a difference is
  // no improvement: the descent must not refine on it (it used to go on to
  // finer decades, and in the Zn-Cd-S-Ar transport at 7000 K to walk the
  // range in steps of 1e-6, some 10^6 points per sink).
  struct Case {
    double volume, dimerG;
  };
  for (const Case c : {Case{1e2, -60000.0}, Case{1e2, -150000.0}, Case{1e4, -60000.0}, Case{1e6, -150000.0}}) {
    SCOPED_TRACE("V = " + std::to_string(c.volume) + " l, G(A2) = " + std::to_string(c.dimerG));
    DataFileSpec file = mixedSystem(7, model7Params(1, 6, 0), {0.5e-3, 0.5e-3});
    file.gases.push_back({"A2", constantG(c.dimerG), {2, 0}});
    auto l = test::loadSystem(test::writeLayout0(file), {1e-3, 2e-3}, false, c.volume);
    Engine& e = *l->e;
    ASSERT_EQ(test::equilibrate(e, kT), 0);
    test::expectEquilibrium(e);
    EXPECT_EQ(e.sol.NKVA, 0);
    // The start 0.5, then in steps of 0.1 to one end of the range and from
    // the start to the other: 11 points.
    EXPECT_LE(e.sol.search.totalSteps, 11);
  }
}

TEST(MixedCompoundSearch, ASearchThatHasNotSettledAfter10000CompositionsEndsWithCode1) {
  // First decade 6: steps of 1e-6 from y = 0.999 towards the minimum near
  // the middle, some 5e5 compositions. The search is bounded: it ends as a
  // minimisation out of iteration cycles (4001) instead of running on.
  const Result r = equilibriumOf7(0.999, 6, 7, 0);
  EXPECT_EQ(r.rc, 1);
  // With its first decade at 1 the same search finds the minimum.
  const Result coarse = equilibriumOf7(0.999, 1, 7, 0);
  ASSERT_EQ(coarse.rc, 0);
  EXPECT_TRUE(coarse.present);
  EXPECT_LT(coarse.y, 0.9);
}

TEST(MixedCompoundRun, ATransportWhoseSourceHoldsNoMixedCrystalComputesEverySink) {
  // Zn-Cd-S-Ar from a source at 3000 K: the mixed crystal (Zn,Cd)S is
  // eliminated at the source. Its amounts at elimination are negative; the
  // sinks used to start from them and fail with 4051.
  test::TempDir dir;
  std::ifstream data(std::string(ORVEX_EXAMPLES_DIR) + "/zn-cd-s-ar.dat");
  ASSERT_TRUE(data);
  dir.write("zn-cd-s-ar.dat", std::string(std::istreambuf_iterator<char>(data), {}));
  dir.write("GM.TMP",
            "zn-cd-s-ar.dat\n0 3 4\nV \n  0.0010000000  0.0010000000  0.0020000000  0.0001000000\n"
            "0.02\n3000. 2960. -20.\n");
  const auto r = test::runIn(dir);
  EXPECT_EQ(r.exitStatus, exit_status::Success) << r.rc;
  EXPECT_EQ(r.rc.substr(0, 2), " 0") << r.rc;
  EXPECT_NE(r.out.find("Temperature: 2960 K"), std::string::npos) << r.out;
}

TEST(MixedCompoundRun, ScanMode1WritesTheEnergiesAndStopsWithoutStatus) {
  test::TempDir dir;
  dir.write("ab.dat", test::writeLayout0(mixedSystem(7, model7Params(1, 3, 1), {0.3e-3, 0.7e-3})));
  dir.write("GM.TMP", test::commandFile("ab.dat", 0, 1, "V ", {1e-3, 2e-3}, kV, "1200."));
  const auto r = test::runIn(dir);
  EXPECT_EQ(r.exitStatus, exit_status::StoppedEarly);
  EXPECT_EQ(r.rc, "");
  // y = 0.3, 0.2, 0.1, 0.0 (d = +1 from 0.3), each with its energy.
  for (const char* y :
       {"x=             0.3000000000Emin=", "x=             0.2000000000Emin=", "x=             0.1000000000Emin="})
    EXPECT_NE(r.out.find(y), std::string::npos) << y << "\n" << r.out;
  const std::size_t at = r.out.find("Emin=");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(r.out.substr(at + 5 + 21, 2), "D-") << r.out.substr(at, 40);  // D25.16 of an energy about -0.01
}

TEST(MixedCompoundRun, AScanWithoutAnySolvableCompositionEndsWithCode4070) {
  // One iteration cycle is never enough: every point of the scan fails.
  test::TempDir dir;
  dir.write("ab.dat", test::writeLayout0(mixedSystem(7, model7Params(1, 3, 3), {0.3e-3, 0.7e-3}, 1)));
  dir.write("GM.TMP", test::commandFile("ab.dat", 0, 1, "V ", {1e-3, 2e-3}, kV, "1200."));
  const auto r = test::runIn(dir);
  EXPECT_EQ(r.exitStatus, exit_status::Failed);
  EXPECT_EQ(r.rc.substr(0, 24), " 1\nErrorcode       4070\n");
  EXPECT_NE(r.rc.find("The scanmode 3 (alternative solution finder) for model 7 could not find any solveable"),
            std::string::npos)
      << r.rc;
}

}  // namespace
}  // namespace orvex
