// The switch file, the inert gas and its variation ladder, the mixing
// variation, the cluster grid and the time-dependent simulation.
#include "engine/input/data_file_reader.hpp"
#include "engine/run/cluster.hpp"
#include "engine/run/variations.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace orvex {
namespace {

using test::example;
using test::lines;

using test::DataFileSpec;
using test::TempDir;

TEST(SwitchFile, WhichSwitchesComeOn) {
  struct Case {
    const char* text;
    bool inert, mixing, cluster, partial, time;
  };
  // Blanks, commas and line breaks all separate the five values, and text after the fifth is
  // ignored.
  const Case cases[] = {
      {"1 0 0 0 0", true, false, false, false, false},
      {"2 0 0 0 0", false, false, false, false, false},  // only exactly 1 switches on
      {"0 1 0 1 0", false, true, false, true, false},
      {"0,0,1,0,1\n", false, false, true, false, true},
      {"0 0\n0 0 1 trailing", false, false, false, false, true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("Variationen", c.text);
    std::ostringstream out;
    auto e = makeEngine(dir.path(), out);
    ASSERT_EQ(readSwitches(*e), 0) << c.text;
    const RunSwitches& s = e->run.switches;
    EXPECT_EQ(s.inertGas, c.inert) << c.text;
    EXPECT_EQ(s.mixing, c.mixing) << c.text;
    EXPECT_EQ(s.cluster, c.cluster) << c.text;
    EXPECT_EQ(s.partialPressures, c.partial) << c.text;
    EXPECT_EQ(s.timeDependent, c.time) << c.text;
    // The message is expected at position 0, as the very first output, and only when both switches
    // are on. It does not change them: the checks above still find both set.
    EXPECT_EQ(out.str().find("Cluster- and timedependent"), c.cluster && c.time ? 0u : std::string::npos) << c.text;
  }
  // Four values, a decimal number and a letter are all refused with return value 1, the
  // counterpart of the 0 asserted above.
  for (const char* bad : {"1 0 0 0", "1 0 0 0 1.0", "1 0 x 0 0"}) {
    TempDir dir;
    dir.write("Variationen", bad);
    std::ostringstream out;
    auto e = makeEngine(dir.path(), out);
    EXPECT_EQ(readSwitches(*e), 1) << bad;
  }
}

// A system with the gas-only components given by `gases` (stoichiometry
// over Cu, Cl, X, Y).
std::unique_ptr<test::Loaded> inertSystem(const std::vector<test::GasSpec>& gases) {
  // NEC = 2 lets only Cu and Cl occur in condensed phases, which is why CuCl has two coefficients
  // while the gases have four. X and Y are thereby gas-only and can be inert. Their amounts are
  // 0.5 and 0.2 mol.
  DataFileSpec s;
  s.elements = {"Cu", "Cl", "X", "Y"};
  s.NEC = 2;
  s.gases = gases;
  s.phases = {{"CuCl", {-37211., -20.922, 6.581, 13.083, 2.195, 298.1}, {1, 1}}};
  return test::loadSystem(test::writeLayout0(s), {1e-3, 1e-3, 0.5, 0.2}, false, 0.02);
}

TEST(InertGas, DetectionCases) {
  // The species share one set of thermodynamic data, because the cases differ only in their
  // stoichiometry.
  const DataSet g{0., -37.0, 4.968, 0., 0., 298.1};
  struct Case {
    const char* name;
    std::vector<test::GasSpec> gases;
    int species;
    const char* note;
  };
  // The number expected is the position of the inert species in the gas list, counted from 1, and
  // 0 means none was found. X alone is species 2. In the last case X and Y2 both qualify and Y2,
  // species 3, wins.
  const Case cases[] = {
      {"one species of X", {{"CuCl", g, {1, 1, 0, 0}}, {"X", g, {0, 0, 1, 0}}}, 2, nullptr},
      {"two species of X",
       {{"CuCl", g, {1, 1, 0, 0}}, {"X", g, {0, 0, 1, 0}}, {"X2", g, {0, 0, 2, 0}}},
       0,
       "You have defined an inertgas with more than 1 species."},
      {"X bound in XCl",
       {{"CuCl", g, {1, 1, 0, 0}}, {"X", g, {0, 0, 1, 0}}, {"XCl", g, {0, 1, 1, 0}}},
       0,
       "No inertgas detected, inertgasvariation is deactivated."},
      {"a later component replaces an earlier one",
       {{"CuCl", g, {1, 1, 0, 0}}, {"X", g, {0, 0, 1, 0}}, {"Y2", g, {0, 0, 0, 2}}},
       3,
       nullptr},
  };
  for (const auto& c : cases) {
    auto l = inertSystem(c.gases);
    Engine& e = *l->e;
    e.run.switches.inertGas = true;
    findInertGas(e);
    EXPECT_EQ(e.run.inert.species, c.species) << c.name;
    // A detection that finds nothing usable also clears the switch, so the variation does not run
    // later without a species.
    EXPECT_EQ(e.run.switches.inertGas, c.species != 0) << c.name;
    if (c.note) {
      EXPECT_NE(l->out.str().find(c.note), std::string::npos) << c.name;
    }
  }
  // The inert gas starts with the amount of its element: Y2 holds 0.2 mol Y.
  auto l = inertSystem(cases[3].gases);
  findInertGas(*l->e);
  EXPECT_DOUBLE_EQ(l->e->run.inert.setAmount, 0.2);
  // The species amount counts molecules, the set amount counts atoms: 0.2 mol of Y gives 0.2 / 2 =
  // 0.1 mol of Y2.
  EXPECT_DOUBLE_EQ(l->e->sys.YGS0(3), 0.1);
}

// Calls the variation as a run with failing minimisations would. A return of 0 means a new trial
// amount has been set and the calculation can be repeated; the incoming code 41 comes back once
// the ladder is used up.
TEST(InertGas, LadderOfTrialAmountsAndTheGiveUp) {
  const DataSet g{0., -37.0, 4.968, 0., 0., 298.1};
  auto l = inertSystem({{"CuCl", g, {1, 1, 0, 0}}, {"X", g, {0, 0, 1, 0}}});
  Engine& e = *l->e;
  // This is the amount that has to be back in place after the give-up.
  e.run.BKOMP(3) = 0.5;
  findInertGas(e);
  ASSERT_EQ(e.run.inert.species, 2);
  std::vector<double> trials;
  int rc = 0;
  while ((rc = inertGasVariation(e, 41)) == 0) {
    trials.push_back(e.run.BKOMP(3));
    // X has one atom per molecule, so both amounts are the same number.
    EXPECT_DOUBLE_EQ(e.sol.YGSN(2), e.run.BKOMP(3));  // the species follows its element
  }
  // Nine decades with the steps 1 and 5 make 18 amounts, and 1.0 is the nineteenth. The ladder
  // does not skip 0.5, although that was the amount to begin with.
  const std::vector<double> expected = {1e-9, 5e-9, 1e-8, 5e-8, 1e-7, 5e-7, 1e-6, 5e-6, 1e-5, 5e-5,
                                        1e-4, 5e-4, 1e-3, 5e-3, 1e-2, 5e-2, 0.1,  0.5,  1.0};
  // Has to stop the test on a mismatch, since the loop below indexes both lists with the same
  // counter.
  ASSERT_EQ(trials.size(), expected.size());
  // The tolerance is relative because the amounts span nine powers of ten; a fixed one would be
  // too loose for 1e-9 or too strict for 1.
  for (std::size_t i = 0; i < trials.size(); ++i) EXPECT_NEAR(trials[i], expected[i], 1e-12 * expected[i]) << i;
  EXPECT_EQ(rc, 41);  // the failure stands
  EXPECT_DOUBLE_EQ(e.run.BKOMP(3), 0.5);
  // The step counter is back at its first value, which lets a later failure use the whole ladder
  // again.
  EXPECT_EQ(e.run.inert.ladder, 1);
  // After the give-up the ladder starts again at 1e-9 mol.
  ASSERT_EQ(inertGasVariation(e, 41), 0);
  EXPECT_DOUBLE_EQ(e.run.BKOMP(3), 1e-9);
}

// Repeats the variation with a standing failure 45 and records the two starting fractions after
// each call that returns 0.
TEST(MixingVariation, SplitsOfAPhaseStartedAt03And07) {
  // A model-7 phase of Cu and Cl (composition range 0..1) is enough for the
  // sequence of starting splits.
  DataFileSpec s;
  s.elements = {"Cu", "Cl"};
  s.NEC = 2;
  s.gases = {{"CuCl", {21770., -56.666, 8.925, 0.121, -0.515, 298.1}, {1, 1}}};
  test::VariablePhaseSpec v;
  v.name = "mixed";
  v.components = {{-9000., -10., 6., 0., 0., 298.1}, {-9000., -10., 6., 0., 0., 298.1}};
  v.ikokv = {1, 2};
  v.model = 7;
  v.params = {1.0};
  v.start = {0.3, 0.7};
  s.variablePhases = {v};
  std::istringstream in(test::writeLayout0(s));
  std::ostringstream out;
  auto e = makeEngine(".", out);
  common::FreeFormatReader r(in, "t.dat");
  // Both calls use the same reader, and the starting amounts are read from where the data part
  // ended, so their order is fixed.
  ASSERT_EQ(readDataFile(*e, r), 0);
  ASSERT_EQ(readStartingAmounts(*e, r), 0);
  e->sol.PKV(7, 1) = 1.0;  // upper bound of x
  // The test fills in the variation state by hand. The two start values are what the give-up
  // restores, and counter 0 means that no split has been tried yet.
  e->run.mixing.a1Start = 0.3;
  e->run.mixing.a2Start = 0.7;
  e->run.mixing.counter = 0;
  std::vector<std::pair<double, double>> splits;
  int rc;
  while ((rc = mixingVariation(*e, 45)) == 0) splits.emplace_back(e->sol.YKV0(1, 1), e->sol.YKV0(2, 1));
  // Twelve splits are expected: the middle, the two ends, then 0.1 to 0.9 in steps of 0.1. At k =
  // 5 the even split comes up a second time.
  std::vector<std::pair<double, double>> expected = {{0.5, 0.5}, {0.0, 1.0}, {1.0, 0.0}};
  for (int k = 1; k <= 9; ++k) expected.emplace_back(0.1 * k, 1.0 - 0.1 * k);
  ASSERT_EQ(splits.size(), expected.size());
  for (std::size_t i = 0; i < splits.size(); ++i) {
    EXPECT_NEAR(splits[i].first, expected[i].first, 1e-12) << i;
    EXPECT_NEAR(splits[i].second, expected[i].second, 1e-12) << i;
  }
  // The thirteenth call finds no split left and hands the failure code back.
  EXPECT_EQ(rc, 45);
  EXPECT_DOUBLE_EQ(e->sol.YKV0(1, 1), 0.3);  // the give-up puts the split back
  EXPECT_DOUBLE_EQ(e->sol.YKV0(2, 1), 0.7);
  EXPECT_EQ(e->run.mixing.counter, 0);
}

// Checks the number of points on each axis and their product NCYC. An axis that is not used has
// the count 0 but enters the product as 1, so 3, 0 and 3 give 9.
TEST(ClusterGrid, AxesAndCounts) {
  struct Case {
    ClusterParameters p;
    int T, X, N, NCYC;
  };
  auto params = [](int tqmin, int tqmax, int tqstep, double x1, double x2, double dx, double n1, double n2, double ns,
                   int kh) {
    ClusterParameters p;
    // These settings give sinks 10, 20 and 30 K below a source, yet NCYC is 1 for a single source
    // temperature. The sinks are therefore not part of the count.
    p.TQMIN = tqmin, p.TQMAX = tqmax, p.TQSTEP = tqstep, p.TDSTEP = -10, p.TDIFF = 30;
    p.X1 = x1, p.X2 = x2, p.DX = dx, p.N1 = n1, p.N2 = n2, p.Nschritt = ns, p.KH = kh;
    return p;
  };
  // Both ends of an axis belong to it: 500 to 600 by 50 gives 3 points. The X axis goes from the
  // larger X1 down to X2 with a positive DX, so 0.8 to 0.2 by 0.2 gives 4. Equal ends give one
  // point, unless the axis is all zero. The last row multiplies 3 * 4 * 3 = 36.
  const Case cases[] = {
      {params(500, 600, 50, 0, 0, 0, 0, 0, 0, 0), 3, 0, 0, 3},
      {params(500, 600, 0, 0, 0, 0, 0, 0, 0, 0), 1, 0, 0, 1},  // TQSTEP = 0: one source temperature
      {params(500, 500, 10, 0.8, 0.2, 0.2, 0, 0, 0, 0), 1, 4, 0, 4},
      {params(500, 500, 10, 0.5, 0.5, 0.1, 0, 0, 0, 0), 1, 1, 0, 1},
      {params(500, 520, 10, 0, 0, 0, 0.001, 0.001, 0, 3), 3, 0, 1, 3},
      {params(500, 520, 10, 0, 0, 0, 0.001, 0.003, 0.001, 3), 3, 0, 3, 9},
      {params(500, 520, 10, 0, 0, 0, 0.001, 0.003, 0.001, 0), 3, 0, 0, 3},  // KH = 0: no agent axis
      {params(500, 520, 10, 0.8, 0.2, 0.2, 0.001, 0.003, 0.001, 3), 3, 4, 3, 36},
  };
  for (const auto& c : cases) {
    ClusterState s;
    s.p = c.p;
    clusterCounts(s);
    EXPECT_EQ(s.Tzyklus, c.T);
    EXPECT_EQ(s.Xzyklus, c.X);
    EXPECT_EQ(s.Nzyklus, c.N);
    EXPECT_EQ(s.NCYC, c.NCYC);
  }
}

// Writes the three files the copper jobs have in common. Tests that need a different data or
// command file overwrite it afterwards.
void copperJob(const TempDir& dir, const std::string& variationen) {
  dir.write("cu-o-cl.dat", example("cu-o-cl.dat"));
  dir.write("GM.TMP", example("cu-o-cl-transport.gm"));
  dir.write("Variationen", variationen);
}

TEST(ClusterRun, SourceTemperaturesLinesAndStatus5) {
  // Every pass of a cluster simulation is a transport, also when the
  // command file asks for a single equilibrium.
  for (const char* type : {"0 3 3", "0 1 3"}) {
    TempDir dir;
    copperJob(dir, "0 0 1 0 0\n");
    std::string gm = example("cu-o-cl-transport.gm");
    // The text replaced is 17 characters long, the three numbers with 7 blanks between each pair.
    // The first type keeps the values and changes only the spacing; the second sets ITYP to 1.
    gm.replace(gm.find("0       3       3"), 17, type);
    dir.write("GM.TMP", gm);
    // 950, 975, 1000 deg C; sinks 10 K apart down to 20 K below; 1e-4 mol CuO observed.
    dir.write("Clusterparameter", "950 1000 25 -10 20\n0 0 0 0.0001 6\n0 0 0 0\n");
    const auto r = test::runIn(dir);
    // On failure at most the last 2000 characters of the output are shown. The size test keeps the
    // start position from wrapping round when the output is shorter.
    ASSERT_EQ(r.exitStatus, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    EXPECT_EQ(r.rc, " 5\n Clustersimulation successful.\n");
    const auto c = lines(dir.read("Cluster"));
    // One header and 3 sources with 2 sinks each make 7 lines.
    ASSERT_EQ(c.size(), 7u) << type;
    EXPECT_EQ(c[0],
              "T source [\u00B0C];T sink [\u00B0C];transport agent amount [mol];transport rate [mol/(h*cm);byproducts");
    // Temperatures are right-aligned in four places, so source, semicolon and sink take up the
    // first 9 characters. The sinks of one source come together, the hotter one first.
    const char* cells[] = {" 950; 940", " 950; 930", " 975; 965", " 975; 955", "1000; 990", "1000; 980"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c[static_cast<std::size_t>(i + 1)].substr(0, 9), cells[i]);
    // No agent; the observed CuO does not move; CuCl (l) deposits.
    for (int i = 1; i <= 6; ++i)
      EXPECT_EQ(c[static_cast<std::size_t>(i)].substr(9), ";.0000E+00;.0000E+00; CuCl (l)            ") << i;
    // No summaries on standard output in a cluster run.
    EXPECT_EQ(r.out.find("Minimum reached after"), std::string::npos);
  }
}

TEST(ClusterRun, AFailedSourceWritesALineForEverySinkOfTheCell) {
  TempDir dir;
  copperJob(dir, "0 0 1 0 0\n");
  // ITMAX 1 lets every minimisation fail.
  std::string data = example("cu-o-cl.dat");
  // The replacement is padded to four characters so that the columns after it stay where they
  // were.
  data.replace(data.find("2000"), 4, "   1");
  dir.write("cu-o-cl.dat", data);
  // One source at 1000 and a sink step of -1 down to 3 K below give the sinks 999, 998 and 997,
  // with a single agent amount of 0.001 mol.
  dir.write("Clusterparameter", "1000 1000 0 -1 3\n0 0 0 0 1\n0.001 0.001 0 5\n");
  const auto r = test::runIn(dir);
  // Failed cells do not fail the run. It still ends with status 5, and the failure shows only in
  // the lines of the table.
  ASSERT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.rc, " 5\n Clustersimulation successful.\n");
  const auto c = lines(dir.read("Cluster"));
  ASSERT_EQ(c.size(), 4u);
  // The temperatures and the agent amount are still written, and the three marks stand in for the
  // results. The table thus keeps a row for each sink that could not be computed.
  EXPECT_EQ(c[1], "1000; 999;.1000E-02;xxx;yyy;zzz");
  EXPECT_EQ(c[2], "1000; 998;.1000E-02;xxx;yyy;zzz");
  EXPECT_EQ(c[3], "1000; 997;.1000E-02;xxx;yyy;zzz");
}

TEST(ClusterRun, RefusedParameters) {
  struct Case {
    const char* parameters;
    int code;
    const char* mentions;
  };
  // A zero sink step could never reach the last sink, and 600 to 500 with a step of +50 runs the
  // wrong way; both give 6004. A first record with four of its five values gives 6003, and a
  // missing file gives 6002.
  const Case cases[] = {
      {"500 600 50 0 20\n0 0 0 0 1\n0 0 0 0\n", 6004, "TDSTEP = 0"},
      {"600 500 50 -10 20\n0 0 0 0 1\n0 0 0 0\n", 6004, "against its step"},
      {"500 600 50 -10\n", 6003, nullptr},
      {nullptr, 6002, nullptr},
  };
  for (const auto& c : cases) {
    TempDir dir;
    copperJob(dir, "0 0 1 0 0\n");
    // The null entry leaves the file out altogether, which is a different case from an empty file.
    if (c.parameters) dir.write("Clusterparameter", c.parameters);
    const auto r = test::runIn(dir);
    EXPECT_EQ(r.exitStatus, exit_status::Failed);
    EXPECT_EQ(r.rc.substr(0, 24), " 1\nErrorcode       " + std::to_string(c.code) + "\n");
    if (c.mentions) {
      EXPECT_NE(r.rc.find(c.mentions), std::string::npos) << r.rc;
    }
  }
}

TEST(TimeSimulation, MovesCopperChlorideToTheSinkUntilTheEndTime) {
  TempDir dir;
  copperJob(dir, "0 0 0 0 1\n");
  // Mode 1 with a step of 60 minutes and an end time of 240 minutes gives 240 / 60 = 4 passes and
  // as many lines.
  dir.write("Zeit", "1 60. 240. 1. 1. 0\n");
  const auto r = test::runIn(dir);
  ASSERT_EQ(r.exitStatus, 0) << r.out;
  EXPECT_EQ(r.rc, " 6\n Timedependent simulation successful.\n");
  EXPECT_NE(r.out.find("--Timedependent simulation activated--"), std::string::npos);
  const auto z = lines(dir.read("Zeitverlauf"));
  ASSERT_EQ(z.size(), 4u);  // 60, 120, 180, 240 minutes
  // Starts at the amount of chlorine in the job, so the first line too must show a loss.
  double previousCl = 1e-3;
  for (std::size_t i = 0; i < z.size(); ++i) {
    std::istringstream in(z[i]);
    // A line holds the time, a rate, then the amounts of Cu, O and Cl at the source and the same
    // three at the sink.
    double t, rate1, src[3], sink[3];
    in >> t >> rate1 >> src[0] >> src[1] >> src[2] >> sink[0] >> sink[1] >> sink[2];
    EXPECT_DOUBLE_EQ(t, 60.0 * static_cast<double>(i + 1));
    // What leaves the source has to turn up at the sink: the sums stay at the starting amounts of
    // 2e-3 mol Cu, 1e-3 mol O and 1e-3 mol Cl.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(src[k] + sink[k], k == 0 ? 2e-3 : 1e-3, 1e-15);  // nothing lost
    EXPECT_LT(src[2], previousCl);         // chlorine leaves the source with CuCl
    EXPECT_NEAR(sink[0], sink[2], 1e-15);  // CuCl arrives: as much Cu as Cl
    previousCl = src[2];
  }
}

TEST(TimeSimulation, EndsWhenNothingIsTransportedAnyMore) {
  // Copper and chlorine in argon (without copper vapour): once the chlorine
  // has gone over to the sink the copper left at the source moves no more.
  DataFileSpec s;
  // Argon comes after the NEC = 2 condensable components, so it occurs in the gas only and no
  // phase can take it up.
  s.title = "System Cu-Cl-Ar";
  s.elements = {"Cu", "Cl", "Ar"};
  s.NEC = 2;
  s.gases = {{"CuCl", {21770., -56.666, 8.925, 0.121, -0.515, 298.1}, {1, 1, 0}},
             {"Cu3Cl3", {-61791., -102.629, 31.762, 0.017, -1.853, 298.1}, {3, 3, 0}},
             {"Cl", {28979., -39.423, 5.687, -0.344, -0.205, 298.1}, {0, 1, 0}},
             {"Cl2", {1., -53.289, 8.827, 0.190, -0.741, 298.1}, {0, 2, 0}},
             {"Ar", {0., -37.006, 4.967, 0., 0., 298.15}, {0, 0, 1}}};
  s.phases = {{"Cu", {-9., -7.894, 5.346, 1.499, 0.225, 298.1}, {1, 0}, 63.546},
              {"CuCl (l)", {-36113., -19.955, 9.482, 2.081, 18.742, 298.1}, {1, 1}, 98.999}};
  TempDir dir;
  dir.write("cu-cl.dat", test::writeLayout0(s));
  // Copper is in excess: 5e-4 mol Cl can bind 5e-4 of the 2e-3 mol Cu as CuCl. The temperature
  // step of -100 leads from 1273 straight to the single sink at 1173.
  dir.write("GM.TMP", test::commandFile("cu-cl.dat", 0, 3, "V ", {2e-3, 5e-4, 1e-4}, 0.02, "1273. 1173. -100."));
  dir.write("Variationen", "0 0 0 0 1\n");
  // The end time is 6000 / 60 = 100 steps away, which leaves room for the transport to stop well
  // before it.
  dir.write("Zeit", "1 60. 6000. 2. 1. 0\n");
  const auto r = test::runIn(dir);
  // Stopping for lack of transport has an exit status of its own and leaves no status text, unlike
  // the status 6 of a simulation that reaches its end time.
  EXPECT_EQ(r.exitStatus, exit_status::StoppedEarly) << r.out;
  EXPECT_EQ(r.rc, "");
  // Nothing deposits at the sink any more.
  EXPECT_EQ(r.out.substr(r.out.size() - 47), "Keine Transport beobachtet, Simulation beendet\n");
  const auto z = lines(dir.read("Zeitverlauf"));
  ASSERT_GE(z.size(), 1u);
  std::istringstream last(z.back());
  // The lines list only the NEC components, here Cu and Cl, so there are two amounts per side and
  // none for argon.
  double t, rate1, src[2], sink[2];
  last >> t >> rate1 >> src[0] >> src[1] >> sink[0] >> sink[1];
  EXPECT_GT(z.size(), 1u);
  EXPECT_LT(t, 6000.0);
  EXPECT_LT(src[1], 1e-9);  // the chlorine is at the sink
  // The whole chlorine supply of 5e-4 mol has arrived.
  EXPECT_NEAR(sink[1], 5e-4, 1e-9);
}

TEST(TimeSimulation, AMissingOrBadTimeFileStopsAtOnce) {
  struct Case {
    const char* zeit;
    const char* message;
  };
  // The step count is the end time over the time step. For 600 and 1e-30 it is 6e32, and for 1e30
  // and 60 it is about 1.7e28; both are far above the limit of 10000.
  const Case cases[] = {{nullptr, "No \"Zeit\"-file found --> stopping programm"},
                        {"1 60. x 1. 1. 0\n", "Wrong input in \"Zeit\"-file"},
                        {"1 0. 240. 1. 1. 0\n", "Wrong input in \"Zeit\"-file"},
                        // More steps to the end time than a simulation computes:
                        // refused before the first pass (it ran 10000 passes).
                        {"1 1e-30 600. 1. 1. 0\n", "min is 6.0e+32 steps of DTIME = 1e-30 min away"},
                        {"1 60. 1e30 1. 1. 0\n", "a simulation computes at most 10000 steps"}};
  for (const auto& c : cases) {
    TempDir dir;
    copperJob(dir, "0 0 0 0 1\n");
    if (c.zeit) dir.write("Zeit", c.zeit);
    const auto r = test::runIn(dir);
    EXPECT_EQ(r.exitStatus, exit_status::StoppedEarly);
    // These stops leave no error code in the status text, so the reason can be found on standard
    // output only.
    EXPECT_EQ(r.rc, "");
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

TEST(TimeSimulation, AnotherModeEndsAfterOnePass) {
  TempDir dir;
  copperJob(dir, "0 0 0 0 1\n");
  // Same times as in the copper run above, but with mode 2, so any difference comes from the mode
  // alone.
  dir.write("Zeit", "2 60. 240. 1. 1. 0\n");
  const auto r = test::runIn(dir);
  ASSERT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.rc, " 6\n Timedependent simulation successful.\n");
  EXPECT_NE(r.out.find("Time mode 2 takes no time step"), std::string::npos);
  // No time step means no line in the course of the simulation, even though the run reports
  // success.
  EXPECT_EQ(dir.read("Zeitverlauf"), "");
}

TEST(PartialPressureFile, OneLinePerEquilibrium) {
  TempDir dir;
  copperJob(dir, "0 0 0 1 0\n");
  const auto r = test::runIn(dir);
  ASSERT_EQ(r.exitStatus, 0);
  const auto p = lines(dir.read("Partialdruecke.dat"));
  // The job goes from 1273 to 1173 in steps of -20, which gives sinks at 1253, 1233, 1213, 1193
  // and 1173.
  ASSERT_EQ(p.size(), 7u);  // header, source and five sinks
  EXPECT_EQ(p[0].substr(0, 30), " T;Cu          ;CuCl        ;C");
  // The file gives temperatures in degrees Celsius: the source at 1273 K appears as 1000 and the
  // last sink at 1173 K as 900.
  EXPECT_EQ(p[1].substr(0, 19), "1000;0.3764559E-08;");
  EXPECT_EQ(p[6].substr(0, 5), " 900;");
}

}  // namespace
}  // namespace orvex
