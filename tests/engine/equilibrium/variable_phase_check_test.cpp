// Phases of variable composition against an independent check
// (tests/reference/variable_phase_check): the element potentials from the
// listed gas phase, the driving force of each phase minimised over its
// whole composition range.
//
// 1. The check itself: an ideal mixed compound (models 7 and 8 without
//    mixing enthalpy) has its minimiser and minimum in closed form; a
//    composition off by 1e-5 is flagged, one off by the rounding of the
//    listing is not.
// 2. The jobs of tests/engine/variable-phases (expected.csv: the composition
//    at the true minimum, from a separate solver).
// 3. Random variations of systems of every model, P and V mode, single
//    equilibria and transports: every job must end with success and every
//    listed equilibrium must pass the check.
#include "variable_phase_check.hpp"
#include "common/fixed_format.hpp"
#include "engine/models/gdat.hpp"
#include "test_support.hpp"
#include "variable_phase_jobs.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

namespace orvex {
namespace {

namespace fs = std::filesystem;
using check::VariablePhase;

// ---- 1. the check on cases with a known answer -------------------------------

constexpr double kT = 1100.0;

DataSet constantG(double G) { return {G, 0.0, 0.0, 0.0, 0.0, 298.15}; }

// A mixed compound of the components A, B (and C for model 7) over their
// monatomic gases: model 7 A_y B_(X-y) C_X without mixing enthalpy, or
// model 8 A_x B with the mixing coefficient 0 and x in [0.01, 0.99].
test::DataFileSpec idealMixedCompound(int model, double X, double G1, double G2) {
  test::DataFileSpec s;
  s.elements = model == 7 ? std::vector<std::string>{"A", "B", "C"} : std::vector<std::string>{"A", "B"};
  const int n = static_cast<int>(s.elements.size());
  s.NEC = n;
  s.NKV0 = 1;
  for (int k = 0; k < n; ++k) {
    std::vector<int> a(static_cast<std::size_t>(n), 0);
    a[static_cast<std::size_t>(k)] = 1;
    s.gases.push_back({s.elements[static_cast<std::size_t>(k)], constantG(0.0), a});
  }
  test::VariablePhaseSpec v;
  v.name = "(mixed)";
  v.components.assign(static_cast<std::size_t>(n), constantG(0.0));
  v.nkokv = n;
  for (int k = 1; k <= n; ++k) v.ikokv.push_back(k);
  v.model = model;
  if (model == 7) {
    // X, n3, the end members A_X C_X and B_X C_X, decades 1..6, scan mode
    // 0, constant interaction 0.
    v.params = {X, X};
    for (double d : constantG(G1)) v.params.push_back(d);
    for (double d : constantG(G2)) v.params.push_back(d);
    for (double d : {1.0, 6.0, 0.0, 0.0, 0.0}) v.params.push_back(d);
    v.start = {0.5e-3, 0.5e-3, 1e-3};
  } else {
    // n2 = 1, x in [0.01, 0.99] from 0.5, mixing 0, decades 1..7 (the last
    // step 1e-6, as model 7's), scan mode 0, the end member A B.
    v.params = {1.0, 0.01, 0.99, 0.5, 0.0, 1.0, 7.0, 0.0};
    for (double d : constantG(G1)) v.params.push_back(d);
    v.start = {0.5e-3, 1e-3};
  }
  v.molarData = {100.0};
  s.variablePhases = {v};
  return s;
}

struct IdealCase {
  const char* name;
  int model;
  double X;
  double G1, G2;           // end members (cal/mol); model 8 takes G2 from its built-in reference
  std::vector<double> pi;  // element potentials (RT)
};

// Model 7: per formula unit D = (1-f) b + f a + (1-f) ln(1-f) + f ln f -
// n3 pi_C with a = G1/RT - X pi_A, b = G2/RT - X pi_B and f = y/X: the
// minimum lies at f = e^-a / (e^-a + e^-b) and is -ln(e^-a + e^-b) - n3 pi_C.
// Model 8 likewise with a = G1/RT - pi_A and b the reference end member.
std::vector<IdealCase> idealCases() {
  return {
      {"model 7 balanced", 7, 1.0, -50000.0, -48000.0, {-3.0, -2.2, -20.0}},
      {"model 7 rich in A", 7, 1.0, -50000.0, -48000.0, {1.5, -6.0, -20.0}},
      {"model 7 almost pure B", 7, 1.0, -50000.0, -40000.0, {-15.8, -2.0, -20.0}},  // y near 1e-4
      {"model 7 X = 2", 7, 2.0, -90000.0, -85000.0, {-2.0, -1.4, -19.0}},
      {"model 8", 8, 1.0, -26000.0, 0.0, {-6.0, -3.0}},
      {"model 8 rich in A", 8, 1.0, -26000.0, 0.0, {-3.0, -3.0}},
  };
}

void PrintTo(const IdealCase& c, std::ostream* os) { *os << c.name; }

struct IdealAnswer {
  double c;  // y (model 7) or x (model 8)
  double D;
};

IdealAnswer idealAnswer(const IdealCase& c) {
  const double RT = 1.987 * kT;
  double a = 0, b = 0, rest = 0;
  if (c.model == 7) {
    a = c.G1 / RT - c.X * c.pi[0];
    b = c.G2 / RT - c.X * c.pi[1];
    rest = c.X * c.pi[2];
  } else {
    // The built-in end member: H = 4330 + 7.495 (T - 693) cal/mol, S =
    // 17.923 + 7.495 ln(T/693) cal/(mol K), the model taking 7.495 and
    // 17.923 in single precision.
    const double c1 = static_cast<double>(7.495f), c2 = static_cast<double>(17.923f);
    const double H = 4330.0 + c1 * (kT - 693.0), S = c2 + c1 * std::log(kT / 693.0);
    a = c.G1 / RT - c.pi[0];
    b = (H - kT * S) / RT;
    rest = c.pi[1];
  }
  const double f = 1 / (1 + std::exp(a - b));
  return {c.model == 7 ? c.X * f : f, -std::log(std::exp(-a) + std::exp(-b)) - rest};
}

class IdealMixing : public ::testing::TestWithParam<IdealCase> {
 protected:
  void SetUp() override {
    const IdealCase& c = GetParam();
    loaded_ = test::loadSystem(test::writeLayout0(idealMixedCompound(c.model, c.X, c.G1, c.G2)),
                               std::vector<double>(c.pi.size(), 1e-3), true, 1.0);
    loaded_->e->run.TSYS = kT;
    ASSERT_EQ(GDAT(*loaded_->e), 0);
  }
  VariablePhase phase() const { return VariablePhase(*loaded_->e, 1); }
  // Amounts of the elements of the phase at composition c (1 formula unit).
  std::vector<double> amountsAt(double c) const {
    const IdealCase& p = GetParam();
    if (p.model == 7) return {c, p.X - c, p.X};
    return {c, 1.0};
  }
  std::unique_ptr<test::Loaded> loaded_;
};

TEST_P(IdealMixing, MinimumIsTheClosedForm) {
  const IdealAnswer want = idealAnswer(GetParam());
  const VariablePhase::Minimum m = phase().minimum(GetParam().pi);
  ASSERT_EQ(m.c.size(), 1u);
  EXPECT_NEAR(m.c[0], want.c, 1e-9 * std::max(1.0, want.c));
  EXPECT_NEAR(m.D, want.D, 1e-9 * std::max(1.0, std::fabs(want.D)));
}

TEST_P(IdealMixing, FlagsACompositionOffBy1e5AndNotTheRoundingOfTheListing) {
  const IdealCase& c = GetParam();
  const IdealAnswer want = idealAnswer(c);
  const VariablePhase p = phase();
  // The element potentials of an equilibrium with the phase present: the
  // last one moved so that the minimum of D is 0.
  std::vector<double> pi = c.pi;
  pi.back() += want.D / (c.model == 7 ? c.X : 1.0);
  // Present at the minimiser as the listing's 7 digits give it: holds.
  {
    const auto at = amountsAt(test::listedNumber(common::fmt::D(15, 7, want.c)));
    const check::PhaseVerdict v = check::judge(p, pi, &at);
    EXPECT_TRUE(v.holds) << v.text();
  }
  for (double shift : {1e-5, -1e-5}) {
    const double y = want.c + shift;
    if (y <= 0 || y >= (c.model == 7 ? c.X : 0.99)) continue;
    const auto at = amountsAt(y);
    const check::PhaseVerdict v = check::judge(p, pi, &at);
    EXPECT_FALSE(v.holds) << "shift " << shift << ": " << v.text();
    EXPECT_NEAR(v.distance, 1e-5, 1e-9);
    EXPECT_LT(std::fabs(v.Dreported), check::kDrivingForceTolerance) << "only the composition shows the fault";
  }
}

TEST_P(IdealMixing, AnAbsentPhaseHoldsOnlyWithoutNegativeDrivingForce) {
  const IdealCase& c = GetParam();
  const double D = idealAnswer(c).D;
  // Lower the potential of the last element until the phase is unstable by
  // 0.01 RT, raise it until it is stable by as much.
  for (double margin : {-0.01, 0.01}) {
    std::vector<double> pi = c.pi;
    const double nLast = c.model == 7 ? c.X : 1.0;
    pi.back() += (D - margin) / nLast;
    const check::PhaseVerdict v = check::judge(phase(), pi, nullptr);
    EXPECT_NEAR(v.Dmin, margin, 1e-6);
    EXPECT_EQ(v.holds, margin > 0) << v.text();
  }
}

INSTANTIATE_TEST_SUITE_P(VariablePhaseCheck, IdealMixing, ::testing::ValuesIn(idealCases()), [](const auto& tp) {
  std::string s = tp.param.name;
  for (char& ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
});

TEST(VariablePhaseCheck, ElementPotentialsLeaveOutASpeciesOffTheFit) {
  // Elements A, B; species A, B, AB, A2 with mu = sum a pi for pi = (-3,
  // -5); A2 carries a stale pressure (off by 2 RT).
  const std::vector<std::vector<double>> a{{1, 0}, {0, 1}, {1, 1}, {2, 0}};
  std::vector<double> mu{-3.0, -5.0, -8.0, -6.0 + 2.0};
  const check::ElementPotentials p = check::elementPotentials(a, mu);
  ASSERT_TRUE(p.determined);
  EXPECT_EQ(p.dropped, 1);
  EXPECT_NEAR(p.pi[0], -3.0, 1e-12);
  EXPECT_NEAR(p.pi[1], -5.0, 1e-12);
  // Without a usable species of B its potential stays open; A's is still
  // had from A and A2.
  mu = {-3.0, std::nan(""), std::nan(""), -6.0};
  const check::ElementPotentials q = check::elementPotentials(a, mu);
  ASSERT_TRUE(q.determined);
  EXPECT_EQ(q.undetermined, std::vector<int>{2});
  EXPECT_NEAR(q.pi[0], -3.0, 1e-12);
  EXPECT_TRUE(std::isnan(q.pi[1]));
}

// A model-2 equilibrium that the engine gets right, run and listed; then
// its listed amount of component 2 is raised so that y moves by 1e-5.
TEST(VariablePhaseCheck, FlagsAListingWhoseCompositionIsOffBy1e5) {
  reference::Random rnd(7);
  const check::VariablePhaseJob job = check::randomVariablePhaseJob(rnd, 2, true, false);
  test::TempDir dir;
  job.writeTo(dir.path());
  const check::RunOutcome r = check::runEngineIn(dir.path());
  ASSERT_EQ(r.status, "0") << r.output;
  const check::RunVerdict before = check::checkRun(dir.path());
  ASSERT_TRUE(before.holds()) << before.text();
  ASSERT_EQ(before.equilibria.size(), 1u);
  ASSERT_TRUE(before.equilibria[0].phases[0].present);

  std::string res = dir.read("RES.DAT");
  const std::string heading = " Amounts of the components of the phases of variable composition in mol:\n";
  const std::size_t at = res.find(heading);
  ASSERT_NE(at, std::string::npos);
  // " 1:" and the amounts of A, B, C as D15.7.
  const std::size_t b = at + heading.size() + 4 + 15;
  const double a1 = test::listedNumber(res.substr(at + heading.size() + 4, 15));
  const double a2 = test::listedNumber(res.substr(b, 15));
  const double a3 = test::listedNumber(res.substr(b + 15, 15));
  // y = a2/(a2 + a3) up by 1e-5 with a2 + a3 kept: x stays.
  const double y = a2 / (a2 + a3) + 1e-5;
  res.replace(b, 30, common::fmt::D(15, 7, y * (a2 + a3)) + common::fmt::D(15, 7, (1 - y) * (a2 + a3)));
  dir.write("RES.DAT", res);
  const check::RunVerdict after = check::checkRun(dir.path());
  ASSERT_EQ(after.equilibria.size(), 1u);
  const check::PhaseVerdict& v = after.equilibria[0].phases[0];
  EXPECT_FALSE(after.holds()) << after.text();
  EXPECT_NEAR(v.reported[1] - before.equilibria[0].phases[0].reported[1], 1e-5, 2e-7) << v.text();
  EXPECT_NEAR(v.reported[0], a1 / (a2 + a3), 1e-6);
}

// ---- 2. the jobs with a known true equilibrium --------------------------------

const fs::path kCases = fs::path(ORVEX_TESTS_DIR) / "engine" / "variable-phases";

struct Expected {
  int equilibrium = 0;
  double T = 0;
  int phase = 0, model = 0;
  std::string present;  // "1" or "trace"
  double composition = 0;
  std::string tolerance;  // a number, or "sink"
};

std::map<std::string, std::vector<Expected>> expectedRows() {
  std::map<std::string, std::vector<Expected>> rows;
  std::istringstream in(test::readFile(kCases / "expected.csv"));
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ls(line);
    for (std::string cell; std::getline(ls, cell, ',');) f.push_back(cell);
    if (f.size() < 9) continue;
    Expected e;
    e.equilibrium = static_cast<int>(test::listedNumber(f[1]));
    e.T = test::listedNumber(f[2]);
    e.phase = static_cast<int>(test::listedNumber(f[3]));
    e.model = static_cast<int>(test::listedNumber(f[4]));
    e.present = f[5];
    e.composition = test::listedNumber(f[7]);
    e.tolerance = f[8];
    rows[f[0]].push_back(e);
  }
  return rows;
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& [name, rows] : expectedRows()) names.push_back(name);
  return names;
}

class KnownEquilibria : public ::testing::TestWithParam<std::string> {};

TEST_P(KnownEquilibria, ComposeAsTheTrueMinimumAndEverySinkPassesTheCheck) {
  const std::string name = GetParam();
  const fs::path folder = kCases / name;
  std::string dataFile;
  for (const auto& f : fs::directory_iterator(folder))
    if (f.path().extension() == ".dat") dataFile = f.path().filename().string();
  test::TempDir dir;
  test::copyJob(dir, folder, dataFile);
  const check::RunOutcome r = check::runEngineIn(dir.path());
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_TRUE(r.status == "0" || r.status == "4") << "status " << r.status << ", code " << r.code;
  const check::RunVerdict v = check::checkRun(dir.path());
  ASSERT_TRUE(v.problem.empty()) << v.problem;
  const auto rows = expectedRows();
  for (const Expected& x : rows.at(name)) {
    SCOPED_TRACE("equilibrium " + std::to_string(x.equilibrium) + " at " + std::to_string(static_cast<int>(x.T)) +
                 " K");
    ASSERT_LT(static_cast<std::size_t>(x.equilibrium), v.equilibria.size()) << "not listed";
    const check::EquilibriumVerdict& e = v.equilibria[static_cast<std::size_t>(x.equilibrium)];
    ASSERT_EQ(static_cast<int>(e.T), static_cast<int>(x.T));
    ASSERT_TRUE(e.problem.empty()) << e.problem;
    const check::PhaseVerdict& p = e.phases[static_cast<std::size_t>(x.phase - 1)];
    ASSERT_EQ(p.model, x.model);
    if (x.tolerance != "sink") {
      // The single equilibrium or the source: the true composition.
      ASSERT_TRUE(p.present) << p.text();
      EXPECT_NEAR(p.reported[0], x.composition, test::listedNumber(x.tolerance)) << p.text();
    } else if (x.present == "trace" && !p.present) {
      // Stable only in amounts below 1e-12 mol: the engine may leave it out,
      // although its absence changes the gas phase of a trace element (the
      // driving force it leaves is in the text).
      SUCCEED() << p.text();
    } else {
      EXPECT_TRUE(p.holds) << p.text();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(VariablePhaseJobs, KnownEquilibria, ::testing::ValuesIn(caseNames()),
                         [](const auto& tp) { return tp.param; });

// A Zn-Cd-S-Ar transport whose composition search fails at a trial
// composition of its second sink (a dependent column, 4053, which ended the
// whole job): the equilibrium is computed at the search's best composition,
// finished from the element potentials, and the listing says so.
TEST(VariablePhaseJobs, ASearchThatFailsAtATrialCompositionIsRescuedAndTheListingSaysSo) {
  test::TempDir dir;
  test::copyJob(dir, fs::path(ORVEX_TESTS_DIR) / "engine" / "equilibria" / "zncds_rescue_928", "zn-cd-s-ar.dat");
  const check::RunOutcome r = check::runEngineIn(dir.path());
  ASSERT_EQ(r.status, "0") << "code " << r.code;
  const std::string res = dir.read("RES.DAT");
  EXPECT_NE(res.find(" Composition search of Zn(y)Cd(1-y)S: a minimisation failed (code 4053); the equilibrium was "
                     "computed at y = "),
            std::string::npos)
      << res;
  const check::RunVerdict v = check::checkRun(dir.path());
  EXPECT_EQ(v.equilibria.size(), 5u);
  EXPECT_TRUE(v.holds()) << v.text();
}

// ---- 3. random variations of every model ---------------------------------------

struct RandomCase {
  int index;
  int model;
  bool constantPressure, transport;
};

void PrintTo(const RandomCase& c, std::ostream* os) {
  *os << "job " << c.index << ": model " << c.model << (c.constantPressure ? ", P, " : ", V, ")
      << (c.transport ? "transport" : "single equilibrium");
}

// Two jobs of each model, mode and kind (56 in all), each from its own seed
// so that a case can be rerun alone.
std::vector<RandomCase> randomCases() {
  std::vector<RandomCase> cases;
  for (int i = 0; i < 56; ++i) cases.push_back({i, check::kVariableModels[i % 7], (i / 7) % 2 == 0, (i / 14) % 2 == 1});
  return cases;
}

class RandomVariablePhases : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomVariablePhases, EndWithSuccessAndPassTheCheck) {
  const RandomCase& c = GetParam();
  reference::Random rnd(20260424ULL + static_cast<unsigned>(c.index));
  const check::VariablePhaseJob job = check::randomVariablePhaseJob(rnd, c.model, c.constantPressure, c.transport);
  SCOPED_TRACE(job.summary);
  test::TempDir dir;
  job.writeTo(dir.path());
  const check::RunOutcome r = check::runEngineIn(dir.path());
  EXPECT_TRUE(r.exitStatus == 0 && (r.status == "0" || r.status == "4"))
      << "status " << r.status << ", code " << r.code << "\nGM.TMP:\n"
      << job.commandFile;
  const check::RunVerdict v = check::checkRun(dir.path());
  EXPECT_TRUE(v.holds()) << v.text() << "GM.TMP:\n" << job.commandFile << job.dataFileName << ":\n" << job.dataFile;
}

INSTANTIATE_TEST_SUITE_P(VariablePhaseCheck, RandomVariablePhases, ::testing::ValuesIn(randomCases()),
                         [](const auto& tp) {
                           const RandomCase& c = tp.param;
                           return "model" + std::to_string(c.model) + (c.constantPressure ? "_P_" : "_V_") +
                                  (c.transport ? "transport_" : "single_") + std::to_string(c.index);
                         });

}  // namespace
}  // namespace orvex
