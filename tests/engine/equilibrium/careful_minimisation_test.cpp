// Equilibria that the long-standing iteration cannot finish: the careful path
// of the minimisation must find them, and agree with answers found without
// the engine: an independent minimiser's amounts (expected.csv of the
// fixtures) and the reference solver of tests/reference, on chosen and on
// random systems. Where no gas phase can exist the run ends with code 4004
// and says why.
#include "engine/equilibrium/failure_codes.hpp"
#include "engine/models/gdat.hpp"
#include "engine_comparison.hpp"
#include "random_systems.hpp"
#include "reference_equilibrium.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

namespace orvex {
namespace {

namespace fs = std::filesystem;
namespace ref = orvex::reference;
using test::TempDir;

const fs::path kCases = fs::path(ORVEX_TESTS_DIR) / "engine" / "equilibria";

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string t; in >> t;) w.push_back(t);
  return w;
}

// A single equilibrium at constant pressure as its command file gives it.
struct CaseJob {
  std::string dataFile;
  std::vector<double> b;
  double P = 0, T = 0;
};

CaseJob readJob(const fs::path& dir) {
  const auto l = test::lines(test::readFile(dir / "GM.TMP"));
  CaseJob j;
  j.dataFile = words(l.at(0)).at(0);
  for (const auto& w : words(l.at(3))) j.b.push_back(test::listedNumber(w));
  j.P = test::listedNumber(words(l.at(4)).at(0));
  j.T = test::listedNumber(words(l.at(5)).at(0));
  return j;
}

// expected.csv: kind,name,mol (a condensed phase with 0 mol is absent).
std::map<std::string, double> readExpected(const fs::path& file) {
  std::map<std::string, double> m;
  for (const auto& line : test::lines(test::readFile(file))) {
    if (line.empty() || line[0] == '#' || line.rfind("kind,", 0) == 0) continue;
    const auto a = line.find(',');
    const auto b = line.find(',', a + 1);
    m[line.substr(a + 1, b - a - 1)] = test::listedNumber(line.substr(b + 1));
  }
  return m;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class EquilibriumCases : public ::testing::TestWithParam<const char*> {};

// The run ends with status 0 and the amounts agree with the independent
// minimiser to 1e-6 (species above 1e-8 of the system), with the same
// condensed phases; the reference solver of the tests agrees as well.
TEST_P(EquilibriumCases, AgreeWithTheIndependentMinimiser) {
  const fs::path dir = kCases / GetParam();
  const CaseJob job = readJob(dir);
  {
    TempDir run;
    test::copyJob(run, dir, job.dataFile);
    const auto r = test::runIn(run);
    EXPECT_EQ(r.exitStatus, 0) << r.out;
    EXPECT_EQ(r.rc, " 0\n") << r.out;
  }
  ref::EngineSystem eng(test::readFile(dir / job.dataFile));
  const ref::EngineResult got = eng.equilibrium(job.b, true, job.P, job.T);
  ASSERT_EQ(got.code, 0);
  const SystemModel& s = eng.engine().sys;
  std::map<std::string, double> engine;
  for (int i = 1; i <= s.NG; ++i) engine[trimmed(s.NAMGS(i))] = got.gas[static_cast<std::size_t>(i - 1)];
  for (int i = 1; i <= s.NKR; ++i) engine[trimmed(s.NAMKR(i))] = got.condensed[static_cast<std::size_t>(i - 1)];

  const auto expected = readExpected(dir / "expected.csv");
  double total = 0;
  for (const auto& [name, n] : expected) total += n;
  for (const auto& [name, n] : expected) {
    ASSERT_TRUE(engine.count(name)) << name;
    const double mine = engine[name];
    if (n > 1e-8 * total)
      EXPECT_NEAR(mine, n, 1e-6 * n) << GetParam() << ": " << name;
    else
      EXPECT_LT(mine, 1e-8 * total) << GetParam() << ": " << name << " should be absent or a trace";
  }

  const ref::Problem p = ref::problemOf(eng.engine());
  const ref::Equilibrium reference = ref::solve(p);
  ASSERT_TRUE(reference.found) << reference.note;
  const ref::Agreement a = ref::compare(p, reference, got);
  EXPECT_TRUE(a.ok(1e-6)) << a.detail;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EquilibriumCases,
                         ::testing::Values("alcl_650", "cuclo_900", "fecl_850", "fecl_950", "ticl_750"));

// Where the long-standing iteration fails, the listing says in one line that
// the careful path found the equilibrium: RES.DAT and standard output carry
// it, the files other programs read do not. In the Fe-Cl transport from
// 800 K the sinks need the careful path.
TEST(CarefulPath, TheListingSaysThatItFoundTheEquilibrium) {
  const std::string line = " Careful path: the standard iteration failed (code 40";
  {
    const fs::path dir = kCases / "fecl_950";
    TempDir run;
    test::copyJob(run, dir, "fecl_950.dat");
    const auto r = test::runIn(run);
    ASSERT_EQ(r.exitStatus, 0) << r.out;
    EXPECT_NE(r.out.find(std::string(41, '=') + "\n" + line), std::string::npos) << r.out;
  }
  const fs::path dir = fs::path(ORVEX_EXAMPLES_DIR) / "transport-fecl-800-750";
  TempDir run;
  test::copyJob(run, dir, "fecl_800_750.dat");
  const auto r = test::runIn(run);
  ASSERT_EQ(r.exitStatus, 0) << r.out;
  EXPECT_NE(run.read("RES.DAT").find(" Results:\n==========\n" + line), std::string::npos);
  EXPECT_NE(r.out.find(std::string(41, '=') + "\n" + line), std::string::npos);
  EXPECT_EQ(run.read("TRANSP").find("Careful"), std::string::npos);
}

// A job that the long-standing iteration solves keeps its result and its
// count of iteration cycles: the careful path is not taken.
TEST(CarefulPath, IsNotTakenWhereTheStandardIterationSucceeds) {
  const fs::path dir = kCases / "alcl_650";
  const CaseJob job = readJob(dir);
  ref::EngineSystem eng(test::readFile(dir / job.dataFile));
  ASSERT_EQ(eng.equilibrium(job.b, true, job.P, job.T).code, 0);
  EXPECT_EQ(eng.engine().sol.recovery.kind, RecoveryKind::None);
}

// The copper example at 800 K and 1 atm: the vapour pressure over CuCl,
// CuO and Cu2O is far below 1 atm, so no gas phase exists. The reference
// says so as well; the run ends with code 4004 and names T and P.
TEST(NoGasPhase, EverythingCondensesAtOneAtmosphere) {
  TempDir run;
  run.write("cu-o-cl.dat", test::example("cu-o-cl.dat"));
  run.write("GM.TMP", test::commandFile("cu-o-cl.dat", 0, 1, "P ", {0.002, 0.001, 0.001}, 1.0, "800."));
  const auto r = test::runIn(run);
  EXPECT_EQ(r.exitStatus, exit_status::Failed);
  EXPECT_EQ(r.rc.substr(0, 24), " 1\nErrorcode       4004\n") << r.rc;
  EXPECT_NE(r.rc.find("At 800 K and 1 atm no gas phase is stable"), std::string::npos) << r.rc;

  ref::EngineSystem eng(test::example("cu-o-cl.dat"));
  const ref::EngineResult got = eng.equilibrium({0.002, 0.001, 0.001}, true, 1.0, 800.0);
  EXPECT_EQ(got.code, min_code::NoGasPhase);
  const ref::Equilibrium reference = ref::solve(ref::problemOf(eng.engine()));
  EXPECT_TRUE(reference.noGasPhase) << reference.note;

  // At a pressure below the vapour pressure the same amounts have a gas.
  const ref::EngineResult low = eng.equilibrium({0.002, 0.001, 0.001}, true, 1e-9, 800.0);
  const ref::Equilibrium lowReference = ref::solve(ref::problemOf(eng.engine()));
  ASSERT_TRUE(lowReference.found) << lowReference.note;
  EXPECT_EQ(low.code, 0);
}

// The condensation limit on a compound AB2 with the exact stoichiometry of
// the job (the degenerate case: the compound alone holds every element).
// The gas is AB2 with traces of A and B2 (their standard potentials put
// them 1e-11 below AB2 at the vapour pressure), so the lowest pressure a gas
// can have is the vapour pressure exp(G0_cond - G0_gas) of AB2: above it
// everything condenses, below it the compound evaporates completely.
TEST(NoGasPhase, TheLimitOfAStoichiometricCompoundIsItsVapourPressure) {
  test::DataFileSpec d;
  d.elements = {"A", "B"};
  d.NEC = 2;
  // G0/RT at 1000 K: gas (H - T S)/RT with Cp = 0.
  // G0/RT = -55.36 (AB2 gas), -50.33 (AB2 solid), -5.17 (A and B2: half the
  // solid's plus 20, so that p(A) p(B2) = exp(-40) atm^2 over the solid).
  d.gases = {{"AB2", {-50000., -60., 0, 0, 0, 298.1}, {1, 2}},
             {"A", {-10270., 0., 0, 0, 0, 298.1}, {1, 0}},
             {"B2", {-10270., 0., 0, 0, 0, 298.1}, {0, 2}}};
  d.phases = {{"AB2(s)", {-70000., -30., 0, 0, 0, 298.1}, {1., 2.}}};
  const std::string text = test::writeLayout0(d);
  ref::EngineSystem eng(text);
  // The vapour pressure from the engine's own standard potentials.
  eng.engine().run.TSYS = 1000.0;
  ASSERT_EQ(GDAT(eng.engine()), 0);
  const double pstar = std::exp(eng.engine().sol.G0KR(1) - eng.engine().sol.G0GS(1));
  ASSERT_GT(pstar, 1e-6);
  ASSERT_LT(pstar, 1e3);
  struct Case {
    double factor;
    bool noGas;
  };
  for (const Case c : {Case{1.01, true}, Case{0.99, false}, Case{10.0, true}, Case{0.1, false}}) {
    const double P = c.factor * pstar;
    const ref::EngineResult got = eng.equilibrium({1e-3, 2e-3}, true, P, 1000.0);
    EXPECT_EQ(got.code, c.noGas ? min_code::NoGasPhase : 0) << c.factor;
    const ref::Equilibrium reference = ref::solve(ref::problemOf(eng.engine()));
    EXPECT_EQ(reference.noGasPhase, c.noGas) << c.factor;
    if (!c.noGas) {
      ASSERT_EQ(got.code, 0);
      EXPECT_NEAR(got.gas[0], 1e-3, 1e-12) << "all of AB2 in the gas below its vapour pressure";
      EXPECT_LT(got.condensed[0], 1e-12);
    }
  }
}

// The reference solver itself against closed forms: the dissociation
// A2 = 2 A at constant pressure (p_A^2 / p_A2 = K, p_A + p_A2 = P) and the
// same gas over solid A, whose vapour fixes p_A = exp(g_s - g_A).
TEST(ReferenceSolver, AgreesWithClosedForms) {
  ref::Problem p;
  p.b = {1e-3};
  p.gas = {{"A", {1.0}, -10.0}, {"A2", {2.0}, -21.0}};
  p.constantPressure = true;
  p.P = 0.5;
  const double K = std::exp(2 * 10.0 - 21.0);  // exp(g_A2 - 2 g_A) with g = G0/RT
  const double pA = (-K + std::sqrt(K * K + 4 * K * p.P)) / 2;
  const ref::Equilibrium r = ref::solve(p);
  ASSERT_TRUE(r.found) << r.note;
  const double n = r.gas[0] + r.gas[1];
  EXPECT_NEAR(r.gas[0] / n * p.P, pA, 1e-12);
  EXPECT_NEAR(r.gas[0] + 2 * r.gas[1], 1e-3, 1e-16);

  // With the solid (g_s = -12) at a fixed volume: p_A = exp(-2), p_A2 = exp(-3).
  p.condensed = {{"A(s)", {1.0}, -12.0}};
  p.constantPressure = false;
  p.RToverV = 1e4;  // atm/mol: a small ampoule, the solid stays
  const ref::Equilibrium s2 = ref::solve(p);
  ASSERT_TRUE(s2.found) << s2.note;
  EXPECT_NEAR(s2.gas[0] * p.RToverV, std::exp(-2.0), 1e-12);
  EXPECT_NEAR(s2.gas[1] * p.RToverV, std::exp(-3.0), 1e-12);
  EXPECT_NEAR(s2.condensed[0], 1e-3 - (std::exp(-2.0) + 2 * std::exp(-3.0)) / p.RToverV, 1e-15);
}

// The property test: random but plausible systems (2 to 4 elements, gas and
// condensed phases that compete) at constant pressure and at fixed volume.
// Wherever the reference finds an equilibrium the engine finds the same
// one; where the reference finds no gas phase stable, the engine says so.
TEST(RandomSystems, TheEngineFindsWhatTheReferenceFinds) {
  ref::Random rnd(20261215);
  for (int c = 0; c < 50; ++c) {
    ref::RandomJob job = ref::randomEquilibrium(rnd);
    job.constantPressure = c % 2 == 0;
    if (!job.constantPressure && job.pv > 1) job.pv = 0.02;
    const ref::Problem p = job.system.problem(job.T, job.b, job.constantPressure, job.pv);
    const ref::Equilibrium reference = ref::solve(p);
    ref::EngineSystem eng(job.system.dataFile());
    const ref::EngineResult got = eng.equilibrium(job.b, job.constantPressure, job.pv, job.T);
    SCOPED_TRACE("random system " + std::to_string(c));
    ASSERT_TRUE(reference.found || reference.noGasPhase) << reference.note;
    if (reference.noGasPhase) {
      EXPECT_EQ(got.code, min_code::NoGasPhase);
      continue;
    }
    ASSERT_EQ(got.code, 0);
    const ref::Agreement a = ref::compare(p, reference, got);
    EXPECT_TRUE(a.ok(1e-6)) << a.detail;
  }
}

// Random transport jobs: every sink the reference solves, the engine solves
// with the same result.
TEST(RandomSystems, EverySinkOfARandomTransportIsFound) {
  ref::Random rnd(77);
  for (int c = 0; c < 12; ++c) {
    const ref::RandomJob job = ref::randomTransport(rnd);
    ref::EngineSystem eng(job.system.dataFile());
    const auto steps = eng.transport(job);
    for (const auto& st : steps) {
      SCOPED_TRACE("random transport " + std::to_string(c) + " at " + std::to_string(st.T) + " K");
      const ref::Problem p = job.system.problem(st.T, st.b, st.constantPressure, st.pv);
      const ref::Equilibrium reference = ref::solve(p);
      ASSERT_TRUE(reference.found || reference.noGasPhase) << reference.note;
      if (reference.noGasPhase) {
        EXPECT_EQ(st.result.code, min_code::NoGasPhase);
        continue;
      }
      ASSERT_EQ(st.result.code, 0);
      const ref::Agreement a = ref::compare(p, reference, st.result);
      EXPECT_TRUE(a.ok(1e-6)) << a.detail;
    }
  }
}

// Sinks of random transport jobs that the engine once missed or got wrong,
// drawn from the robustness program's sequence (`equilibriaBefore` random
// equilibria, then transport jobs up to `transport`):
// - traces that are the small excess of one element over a gas compound
//   holding nearly all of two (Ma4 beside Ma3Mb, Mb3 beside MaMb2):
//   balances that miss by 1e-9 leave such a trace 3e-5 from its
//   equilibrium amount, although the iteration's own tests are met
//   (231, 318, 43, 217), and a trace 1e-12 mol beside a small deposit
//   that the linearised cycles leave 5e-6 off at their rounding floor (97);
// - a gas of Mb3Xd3 with exactly as much Mb as Xd, whose traces wander at
//   the level of rounding and never settle (346: code 4054 before);
// - a condensed phase that cannot join the present one beside a gas of
//   nearly one species, only replace it (348: code 4051 before);
// - a gas whose trace element c (1.7e-9 mol) sits almost wholly in Ma3Xc,
//   where the reference once took an assemblage with a phase at -1.7e-13
//   mol, a ten-thousandth of the element (185);
// - a deposit of 2.4e-13 mol of Ma6(s) whose refinement cycles did not
//   settle, so that the standard result with balances off by 1e-5 was kept
//   (237 of seed 7: 1 % off before).
struct TraceCase {
  int equilibriaBefore;
  int transport;
  unsigned long long seed = 20261215;
};

class TraceSinks : public ::testing::TestWithParam<TraceCase> {};

TEST_P(TraceSinks, AreSettledToTheReferenceAmounts) {
  ref::Random rnd(GetParam().seed);
  for (int c = 0; c < GetParam().equilibriaBefore; ++c) ref::randomEquilibrium(rnd);
  ref::RandomJob job;
  for (int c = 0; c <= GetParam().transport; ++c) job = ref::randomTransport(rnd);
  ref::EngineSystem eng(job.system.dataFile());
  const auto steps = eng.transport(job);
  ASSERT_GT(steps.size(), 1U);
  for (const auto& st : steps) {
    SCOPED_TRACE("sink at " + std::to_string(st.T) + " K");
    const ref::Problem p = job.system.problem(st.T, st.b, st.constantPressure, st.pv);
    const ref::Equilibrium reference = ref::solve(p);
    ASSERT_TRUE(reference.found) << reference.note;
    ASSERT_EQ(st.result.code, 0);
    const ref::Agreement a = ref::compare(p, reference, st.result);
    EXPECT_TRUE(a.ok(1e-6)) << a.detail;
  }
}

INSTANTIATE_TEST_SUITE_P(RobustnessSequence, TraceSinks,
                         ::testing::Values(TraceCase{0, 231}, TraceCase{0, 318}, TraceCase{2000, 43},
                                           TraceCase{2000, 217}, TraceCase{2000, 97}, TraceCase{2000, 346},
                                           TraceCase{2000, 348}, TraceCase{2000, 185},
                                           TraceCase{2000, 237, 7}),
                         [](const ::testing::TestParamInfo<TraceCase>& i) {
                           return "seed" + std::to_string(i.param.seed) + "transport" + std::to_string(i.param.transport) +
                                  "after" + std::to_string(i.param.equilibriaBefore) + "equilibria";
                         });

// Random equilibria the engine once missed, got wrong or aborted on, by
// seed and position in the robustness program's sequence:
// - 364 (seed 7): the first cycles after an exchange condensed all the gas
//   (4012 before); the trial now starts its gas afresh;
// - 576 (seed 7): every single exchange from the assemblage reached raised
//   the energy although a phase had a negative driving force: the
//   equilibrium was two exchanges away (4012 before);
// - 1291 (seed 99): the standard iteration eliminated Xc2Ng2 in an early
//   cycle and ended without it, though it holds 1.7e-5 mol (a wrong result
//   reported as success before);
// - 1438 (seed 1234): a trial exchange of the careful path ran its amounts
//   out of range ("nan in Matrix" aborted the run before).
struct EquilibriumCase {
  unsigned long long seed;
  int index;
};

class MissedEquilibria : public ::testing::TestWithParam<EquilibriumCase> {};

TEST_P(MissedEquilibria, AreFoundAsTheReferenceFindsThem) {
  ref::Random rnd(GetParam().seed);
  ref::RandomJob job;
  for (int c = 0; c <= GetParam().index; ++c) job = ref::randomEquilibrium(rnd);
  job.constantPressure = GetParam().index % 2 == 0;
  if (!job.constantPressure && job.pv > 1) job.pv = 0.02;
  const ref::Problem p = job.system.problem(job.T, job.b, job.constantPressure, job.pv);
  const ref::Equilibrium reference = ref::solve(p);
  ASSERT_TRUE(reference.found) << reference.note;
  ref::EngineSystem eng(job.system.dataFile());
  ref::EngineResult got;
  ASSERT_NO_THROW(got = eng.equilibrium(job.b, job.constantPressure, job.pv, job.T));
  ASSERT_EQ(got.code, 0);
  const ref::Agreement a = ref::compare(p, reference, got);
  EXPECT_TRUE(a.ok(1e-6)) << a.detail;
}

INSTANTIATE_TEST_SUITE_P(RobustnessSequence, MissedEquilibria,
                         ::testing::Values(EquilibriumCase{7, 364}, EquilibriumCase{7, 576},
                                           EquilibriumCase{99, 1291}, EquilibriumCase{1234, 1438}),
                         [](const ::testing::TestParamInfo<EquilibriumCase>& i) {
                           return "seed" + std::to_string(i.param.seed) + "equilibrium" + std::to_string(i.param.index);
                         });

// As much O as C, all of it as CO: the gas alone leaves the potential of
// carbon to C, CH and C2 at about 1e-40 mol, where graphite shows a driving
// force of about -22 RT, while the equilibrium holds graphite at 1e-17 mol.
// Entering graphite, the phase runs out at once. The equilibrium is the gas
// within the rounding of the balances, and the engine finds it as the
// reference does (it ended with 4012 or 4053). NASA data of C, H, O (and N)
// with graphite and one liquid that stays absent.
struct BoundaryCase {
  const char* file;
  bool constantPressure;
  double pv;
  double T;
};

class GraphiteAtTheBoundary : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(GraphiteAtTheBoundary, IsFoundAsTheReferenceFindsIt) {
  const BoundaryCase& c = GetParam();
  ref::EngineSystem eng(test::readFile(kCases / "graphite_boundary" / c.file));
  const std::vector<double> b(static_cast<std::size_t>(eng.engine().sys.NE), 0.001);
  ref::EngineResult got;
  ASSERT_NO_THROW(got = eng.equilibrium(b, c.constantPressure, c.pv, c.T));
  ASSERT_EQ(got.code, 0);
  const ref::Problem p = ref::problemOf(eng.engine());
  const ref::Equilibrium reference = ref::solve(p);
  ASSERT_TRUE(reference.found) << reference.note;
  const ref::Agreement a = ref::compare(p, reference, got);
  EXPECT_TRUE(a.ok(1e-6)) << a.detail;
}

INSTANTIATE_TEST_SUITE_P(EqualCarbonAndOxygen, GraphiteAtTheBoundary,
                         ::testing::Values(BoundaryCase{"c-h-o.dat", true, 1.0, 800},
                                           BoundaryCase{"c-h-o.dat", true, 1.0, 1150},
                                           BoundaryCase{"c-h-o.dat", false, 0.02, 807},
                                           BoundaryCase{"c-h-o-n.dat", true, 1.0, 801},
                                           BoundaryCase{"c-h-o-n.dat", false, 0.02, 1000}),
                         [](const ::testing::TestParamInfo<BoundaryCase>& i) {
                           return std::string(i.param.file[6] == 'n' ? "CHON" : "CHO") +
                                  (i.param.constantPressure ? "_P_" : "_V_") + std::to_string(int(i.param.T)) + "K";
                         });

}  // namespace
}  // namespace orvex
