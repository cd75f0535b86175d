// Runs of whole jobs: the temperatures a series and a transport compute,
// the result files and their layout, and the physics of the transport.
#include "engine/transport/transport.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

namespace orvex {
namespace {

using test::example;
using test::lines;

using test::DataFileSpec;
using test::TempDir;

// The temperatures of the equilibria listed on standard output.
std::vector<int> temperatures(const std::string& out) {
  std::vector<int> t;
  std::regex re("Temperature: +([0-9]+) K");
  for (std::sregex_iterator it(out.begin(), out.end(), re), end; it != end; ++it) t.push_back(std::stoi((*it)[1]));
  return t;
}

const DataSet kClGas{28979., -39.423, 5.687, -0.344, -0.205, 298.1};
const DataSet kCl2Gas{1., -53.289, 8.827, 0.190, -0.741, 298.1};

std::string chlorine() {
  DataFileSpec s;
  s.title = "Chlorine";
  s.elements = {"Cl"};
  s.gases = {{"Cl", kClGas, {1}}, {"Cl2", kCl2Gas, {2}}};
  return test::writeLayout0(s);
}

// The copper-oxygen-chlorine example with its own command file, changed by
// the temperature record and the calculation type.
void copperJob(const TempDir& dir, int ityp, const std::string& temperatures, const std::string& mode = "V ") {
  dir.write("cu-o-cl.dat", example("cu-o-cl.dat"));
  dir.write("GM.TMP", test::commandFile("cu-o-cl.dat", 0, ityp, mode, {0.002, 0.001, 0.001}, mode == "V " ? 0.02 : 0.13,
                                        temperatures));
}

TEST(RunSequence, TemperatureSeries) {
  struct Case {
    std::string record;
    std::vector<int> computed;
    std::vector<int> listed;  // blocks of RES.DAT and GASPH
  };
  const Case cases[] = {
      {"1000. 1100. 50.", {1000, 1050, 1100}, {1000, 1050, 1100}},
      {"1000. 900. -50.", {1000, 950, 900}, {1000, 950, 900}},
      {"1000. 1100. 0.00001", {1000}, {}},  // |DT| < 1e-4: the first temperature only, not listed
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("cl.dat", chlorine());
    dir.write("GM.TMP", test::commandFile("cl.dat", 0, 2, "P ", {1e-3}, 1.0, c.record));
    const auto r = test::runIn(dir);
    ASSERT_EQ(r.exitStatus, 0) << r.out;
    EXPECT_EQ(r.rc, " 0\n");
    EXPECT_EQ(temperatures(r.out), c.computed) << c.record;
    EXPECT_EQ(dir.exists("RES.DAT"), !c.listed.empty()) << c.record;
    // One block per temperature in GASPH: its first line is T as F8.0 and
    // the complementary value as E12.4.
    const auto g = lines(dir.read("GASPH"));
    std::vector<int> blocks;
    for (const auto& l : g)
      if (l.size() == 20 && l[7] == '.') blocks.push_back(std::stoi(l.substr(0, 7)));
    EXPECT_EQ(blocks, c.listed) << c.record;
  }
}

TEST(RunSequence, ASeriesStepAwayFromItsLastTemperatureIsAnError) {
  TempDir dir;
  dir.write("cl.dat", chlorine());
  dir.write("GM.TMP", test::commandFile("cl.dat", 0, 2, "P ", {1e-3}, 1.0, "1000. 900. 50."));
  const auto r = test::runIn(dir);
  EXPECT_EQ(r.exitStatus, exit_status::Failed);
  EXPECT_EQ(r.rc.substr(0, 24), " 1\nErrorcode       9103\n");
  EXPECT_NE(r.rc.find("no temperature of the series is computed"), std::string::npos) << r.rc;
  EXPECT_TRUE(temperatures(r.out).empty());
}

TEST(RunSequence, SingleEquilibriumAndUnknownTypesWriteNoResultFiles) {
  for (int ityp : {1, 0, 7}) {
    TempDir dir;
    dir.write("cl.dat", chlorine());
    dir.write("GM.TMP", test::commandFile("cl.dat", 0, ityp, "P ", {1e-3}, 1.0, "2000. 2100. 50."));
    const auto r = test::runIn(dir);
    ASSERT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.rc, " 0\n");
    EXPECT_EQ(temperatures(r.out), std::vector<int>{2000}) << ityp;
    EXPECT_FALSE(dir.exists("RES.DAT"));
    EXPECT_FALSE(dir.exists("GASPH"));
    EXPECT_FALSE(dir.exists("TRANSP"));
    EXPECT_EQ(r.out.substr(r.out.size() - 17), "KVAL Version 6.0\n");
  }
}

TEST(RunSequence, TransportTemperatures) {
  struct Case {
    std::string record;
    std::vector<int> computed;
  };
  const Case cases[] = {
      {"1273. 1173. -20.", {1273, 1253, 1233, 1213, 1193, 1173}},
      {"1273. 1173. 20.", {1273}},  // a step of the wrong sign: the source only
      {"1273. 1173. 0.", {1273}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    copperJob(dir, 3, c.record);
    const auto r = test::runIn(dir);
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.rc;
    EXPECT_EQ(r.rc, " 0\n");
    EXPECT_EQ(temperatures(r.out), c.computed) << c.record;
  }
}

TEST(RunSequence, AVolumeJobComputesItsSinksAtTheSourcePressure) {
  TempDir dir;
  copperJob(dir, 3, "1273. 1233. -20.");
  ASSERT_EQ(test::runIn(dir).exitStatus, 0);
  const std::string res = dir.read("RES.DAT");
  // The source block names the volume, the sink blocks the source pressure.
  std::regex total(" Total pressure:   p=  ([0-9.D+-]+) atm");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(res, m, total));
  std::string p = m[1];
  p[p.find('D')] = 'E';
  const double source = std::stod(p);
  EXPECT_NE(res.find(" Volume (L) and Temperature (K/\u00B0C):               0.02000   1273 /1000"), std::string::npos);
  std::regex sink(" Pressure \\(atm\\) and Temperature \\(K/\u00B0C\\): +([0-9.]+) +(12[0-9]{2}) /");
  int sinks = 0;
  for (std::sregex_iterator it(res.begin(), res.end(), sink), end; it != end; ++it, ++sinks)
    EXPECT_NEAR(std::stod((*it)[1]), source, 1e-5);
  EXPECT_EQ(sinks, 2);
}

// The TRANSP file split into its parts.
struct Transp {
  std::vector<std::string> header;
  std::vector<std::string> source;              // series lines 1 to 4 and the zero line
  std::vector<std::vector<std::string>> sinks;  // per sink: T line, lg p, rates, variable rates, efficiencies
};

Transp readTransp(const std::string& text, int headerLines, int sourceLines, int sinkLines) {
  const auto l = lines(text);
  Transp t;
  std::size_t i = 0;
  for (; i < static_cast<std::size_t>(headerLines); ++i) t.header.push_back(l[i]);
  for (int k = 0; k < sourceLines; ++k) t.source.push_back(l[i++]);
  while (i < l.size()) {
    t.sinks.emplace_back(l.begin() + static_cast<long>(i), l.begin() + static_cast<long>(i + sinkLines));
    i += static_cast<std::size_t>(sinkLines);
  }
  return t;
}

std::vector<double> numbers(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  for (std::string t; in >> t;) v.push_back(std::stod(t));
  return v;
}

TEST(TransportFiles, TheCopperExampleDepositsCopperChlorideAtEverySink) {
  TempDir dir;
  copperJob(dir, 3, "1273. 1173. -20.");
  const auto r = test::runIn(dir);
  ASSERT_EQ(r.exitStatus, 0);
  // Header 8 lines (no variable phases); source: T, lg p, flags, zero line;
  // sink: T, lg p, rates, empty line (no variable phases), efficiencies.
  const Transp t = readTransp(dir.read("TRANSP"), 8, 4, 5);
  ASSERT_EQ(t.sinks.size(), 5u);
  EXPECT_EQ(t.header[1], "    9    3    7    0");
  EXPECT_EQ(t.header[6], " V ");
  EXPECT_EQ(t.header[7], "  0.2000E-01");
  EXPECT_EQ(t.source[0].substr(0, 8), "   1273.");
  // Source: CuCl(l), CuO and Cu2O present; its efficiencies are zero.
  EXPECT_EQ(t.source[2], "   0   0   0   1   0   1   1");
  EXPECT_EQ(t.source[3], "   0.   0.   0.   0.   0.   0.   0.   0.   0.");
  double previous = 0;
  for (const auto& sink : t.sinks) {
    const auto rates = numbers(sink[2]);
    ASSERT_EQ(rates.size(), 7u);
    EXPECT_GT(rates[3], previous) << "CuCl (l) deposits more the colder the sink";
    previous = rates[3];
    for (int j : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(rates[static_cast<std::size_t>(j)], 0.0);
    EXPECT_EQ(sink[3], "");  // NKV = 0: the line of variable-phase rates is empty
    EXPECT_EQ(numbers(sink[4]).size(), 9u);
  }
  EXPECT_NE(dir.read("RES.DAT").find(" Transport rates of stoichiometric phases ( mol/h * cm ):\n 04  CuCl (l)       "),
            std::string::npos);
}

TEST(TransportFiles, ASinkWithoutDepositHasZeroRatesAndNoRateHeading) {
  // Chlorine with a solid that is never stable: nothing condenses anywhere.
  DataFileSpec s;
  s.title = "Chlorine and an unstable solid";
  s.elements = {"Cl"};
  s.NEC = 1;
  s.gases = {{"Cl", kClGas, {1}}, {"Cl2", kCl2Gas, {2}}};
  s.phases = {{"Cl2(s)", {50000., -20.0, 10.0, 0., 0., 298.1}, {2.0}, 70.9}};
  TempDir dir;
  dir.write("cl.dat", test::writeLayout0(s));
  dir.write("GM.TMP", test::commandFile("cl.dat", 0, 3, "V ", {1e-3}, 0.02, "1273. 1233. -20."));
  const auto r = test::runIn(dir);
  ASSERT_EQ(r.exitStatus, 0) << r.out;
  const Transp t = readTransp(dir.read("TRANSP"), 8, 4, 5);
  ASSERT_EQ(t.sinks.size(), 2u);
  for (const auto& sink : t.sinks) EXPECT_EQ(sink[2], "  0.0000E+00");
  const std::string res = dir.read("RES.DAT");
  EXPECT_NE(res.find(" Chemical transport  -  equilibrium calculation for sink"), std::string::npos);
  EXPECT_NE(res.find(" Transport temperatures:"), std::string::npos);
  EXPECT_EQ(res.find(" Transport rates of stoichiometric phases"), std::string::npos);
}

TEST(SeriesFiles, LayoutOfPressuresAndWrappedLists) {
  // One gas species at 1e-3 atm: lg p = -3.00000 in GASPH and RES.DAT,
  // 0.1000000D-02 in the list of partial pressures.
  DataFileSpec s;
  s.title = "Argon";
  s.elements = {"Ar"};
  s.gases = {{"Ar", {0., -37.0, 4.968, 0., 0., 298.1}, {1}}};
  TempDir dir;
  dir.write("ar.dat", test::writeLayout0(s));
  dir.write("GM.TMP", test::commandFile("ar.dat", 0, 2, "P ", {1e-3}, 1e-3, "1173. 1273. 50."));
  ASSERT_EQ(test::runIn(dir).exitStatus, 0);
  const auto g = lines(dir.read("GASPH"));
  ASSERT_GE(g.size(), 11u);
  EXPECT_EQ(g[1], "    1    1    0    0");
  EXPECT_EQ(g[5], "");  // no pure phases: an empty line of molar masses
  EXPECT_EQ(g[6], " P ");
  EXPECT_EQ(g[7], "  0.1000E-02");
  EXPECT_EQ(g[8].substr(0, 8), "   1173.");
  EXPECT_EQ(g[9], "    -3.00000");
  EXPECT_EQ(g[10], "");              // no phases: an empty line of flags
  EXPECT_EQ(g[11], "  0.1000E-02");  // the gas part of the balance of Ar
  const std::string res = dir.read("RES.DAT");
  EXPECT_NE(res.find(" 1:    -3.00000\n"), std::string::npos);
  EXPECT_NE(res.find("  1:  0.1000000D-02\n"), std::string::npos);
  EXPECT_NE(res.find(" Amounts of stochiometric phases in mol:\n\n"), std::string::npos);
}

TEST(SeriesFiles, ThirtyOneGasSpeciesWrapOntoASecondLine) {
  DataFileSpec s;
  s.title = "Many species";
  s.elements = {"Cl"};
  s.gases = {{"Cl", kClGas, {1}}};
  for (int i = 2; i <= 31; ++i) {
    DataSet d = kCl2Gas;
    d[0] += 1000.0 * i;  // less stable copies of Cl2
    s.gases.push_back({"Cl2_" + std::to_string(i), d, {2}});
  }
  TempDir dir;
  dir.write("many.dat", test::writeLayout0(s));
  dir.write("GM.TMP", test::commandFile("many.dat", 0, 2, "P ", {1e-3}, 1.0, "1500. 1600. 100."));
  const auto r = test::runIn(dir);
  ASSERT_EQ(r.exitStatus, 0);
  // 31 species exceed the displayable 23: status 4.
  EXPECT_EQ(
      r.rc,
      " 4\nNo grafic output possible because the number of vapor species exceeds the displayable amount of 23.\n");
  const auto g = lines(dir.read("GASPH"));
  // Header (8 lines), then per block: T, 30 values, 1 value, flags, balance.
  EXPECT_EQ(g[8].substr(0, 8), "   1500.");
  EXPECT_EQ(g[9].size(), 30u * 12u);
  EXPECT_EQ(g[10].size(), 12u);
  EXPECT_EQ(g[11], "");
  EXPECT_EQ(g[13].substr(0, 8), "   1600.");
}

TEST(TransportPhysics, TheSinkSystemIsTheSourceGasPhaseAtTheSourcePressure) {
  auto l = test::loadSystem(example("cu-o-cl.dat"), {0.002, 0.001, 0.001}, false, 0.02);
  Engine& e = *l->e;
  ASSERT_EQ(test::equilibrate(e, 1273.0), 0);
  const GasPhase g = gasPhase(e, false);
  double gas[4] = {0, 0, 0, 0};
  for (int i = 1; i <= e.sol.NGA; ++i)
    for (int k = 1; k <= 3; ++k) gas[k] += e.sol.AGS(i, k) * e.sol.YGSN(i);
  sourceStep(e);
  EXPECT_TRUE(e.run.PMODUS);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(e.run.BKOMP(k), gas[k], 1e-15 * gas[k]) << k;
  // r2 = RT/V; the pressure from here on is r2 n.
  EXPECT_DOUBLE_EQ(e.transport.r2, static_cast<double>(0.08207f) * 1273.0 / 0.02);
  EXPECT_DOUBLE_EQ(e.run.PVSYS, e.transport.r2 * g.n);
}

TEST(TransportPhysics, RateFactor) {
  // ((1273 + 1173)/2)^0.8 * 0.025 * 0.0018 * (5000 + 5200) / (0.13 * 2) = 520.93136...
  EXPECT_NEAR(rateFactor(1273.0, 1173.0, 5000.0, 5200.0, 0.13), 520.9313606052257, 1e-9);
}

}  // namespace
}  // namespace orvex
