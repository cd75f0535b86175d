// Calculate with the real engine: a temperature series, a transport and a
// transport without deposit; the tables, the copies next to the data file
// and the graph, checked against the engine's own result files.
#include "e2e_support.hpp"

#include <cmath>
#include <sstream>

namespace pelkaro::test {
namespace {

using CalculationE2ETest = EngineFixture;

// The lg p lines of an engine file: the line after every line that starts a
// temperature block ("   1173.  0.1686E-01"), as numbers, 0 read as -30.
std::vector<std::vector<double>> EngineLgp(const fs::path& file) {
  const auto lines = readTextLines(file).value_or(std::vector<std::string>{});
  std::vector<std::vector<double>> rows;
  for (std::size_t l = 8; l + 1 < lines.size(); ++l) {
    const std::string& s = lines[l];
    if (s.size() < 20 || s[7] != '.' || s.find("E") == std::string::npos) continue;
    std::istringstream in(lines[l + 1]);
    std::vector<double> row;
    for (double v; in >> v;) row.push_back(v == 0 ? -30.0 : v);
    rows.push_back(row);
  }
  return rows;
}

TEST_F(CalculationE2ETest, TemperatureSeries) {
  auto w = Window(1);
  Temperatures(*w, "1173", "1273", "10");
  w->setCheckBox(Box::PartialPressures, true);
  w->setCheckBox(Box::Solubilities, true);
  w->Button1Click();
  ASSERT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"}) << ReadAll(work / "ausgabe.txt");
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Succeeded);

  const auto p = Rows(work / "p_cu-o-cl.dat", 2, 10, 10);
  const auto l = Rows(work / "l_cu-o-cl.dat", 2, 10, 10);
  ASSERT_EQ(p.size(), 11u);
  ASSERT_EQ(l.size(), 11u);
  const auto lgp = EngineLgp(work / "GASPH");
  ASSERT_EQ(lgp.size(), 11u);
  for (std::size_t r = 0; r < 11; ++r) {
    EXPECT_EQ(p[r][0], 1173 + 10.0 * static_cast<double>(r));
    ASSERT_EQ(p[r].size(), 10u) << "temperature and nine gas species";
    for (std::size_t i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(p[r][i + 1], lgp[r][i]);
    ASSERT_EQ(l[r].size(), 4u) << "temperature and three condensed elements";
    EXPECT_EQ(l[r][3], 0.0) << "Cl is the last element: its own balance";
  }
  EXPECT_EQ(FileLines(work / "p_cu-o-cl.dat")[0],
            "Temperatur          Cu        CuCl      Cu3Cl3          Cl         Cl2          O2           O         "
            "OCl         CuO");
  // The copies next to the data file.
  EXPECT_EQ(ReadAll(data / "cu-o-cl.res"), ReadAll(work / "RES.DAT"));
  EXPECT_EQ(ReadAll(data / "cu-o-cl.gas"), ReadAll(work / "GASPH"));
  EXPECT_EQ(ReadAll(data / "p_cu-o-cl.txt"), ReadAll(work / "p_cu-o-cl.dat"));
  EXPECT_EQ(ReadAll(data / "l_cu-o-cl.txt"), ReadAll(work / "l_cu-o-cl.dat"));
  EXPECT_TRUE(HasCurves(*w));
}

TEST_F(CalculationE2ETest, SolubilitiesInTheBalanceOfAGasOnlyComponent) {
  // Zn-S-Ar: argon, the last component, occurs only in the gas, so
  // lambda(Zn) = p(Zn) / p(Ar) and lambda(S) = (p(S) + 2 p(S2)) / p(Ar).
  auto w = Window(1, {"1.0", "1.0", "0.1"}, "zn-s-ar.dat");
  Temperatures(*w, "1173", "1273", "20");
  w->Button1Click();
  ASSERT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"}) << ReadAll(work / "ausgabe.txt");
  const auto p = Rows(work / "p_zn-s-ar.dat", 2, 10, 10);
  const auto l = Rows(work / "l_zn-s-ar.dat", 2, 10, 10);
  ASSERT_EQ(p.size(), 6u);
  ASSERT_EQ(l.size(), 6u);
  for (std::size_t r = 0; r < p.size(); ++r) {
    const double Zn = std::pow(10, p[r][1]), S = std::pow(10, p[r][2]), S2 = std::pow(10, p[r][3]),
                 Ar = std::pow(10, p[r][4]);
    ASSERT_EQ(l[r].size(), 3u);
    EXPECT_NEAR(l[r][1], std::log10(Zn / Ar), 2e-5);
    EXPECT_NEAR(l[r][2], std::log10((S + 2 * S2) / Ar), 2e-5);
  }
}

TEST_F(CalculationE2ETest, TransportWithAllTables) {
  auto w = Window(2);
  Temperatures(*w, "1273", "1173", "-20");
  for (Box box : {Box::PartialPressures, Box::Solubilities, Box::Efficiencies, Box::MigrationRates})
    w->setCheckBox(box, true);
  w->selectRadioGroup3(3);
  w->Button1Click();
  ASSERT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"}) << ReadAll(work / "ausgabe.txt");

  for (const char* t : {"p_cu-o-cl.dat", "l_cu-o-cl.dat", "w_cu-o-cl.dat"})
    EXPECT_EQ(FileLines(work / t).size(), 8u) << t << ": source and five sinks";
  const auto w_ = Rows(work / "w_cu-o-cl.dat", 2, 10, 10);
  ASSERT_EQ(w_.size(), 6u);
  for (std::size_t i = 1; i < w_[0].size(); ++i) EXPECT_EQ(w_[0][i], 0.0);
  // The efficiencies are the engine's, formed from its unrounded amounts:
  // the last line of every sink block of TRANSP, to the printed digits.
  const auto transp = FileLines(work / "TRANSP");
  std::vector<std::vector<double>> engineW;
  for (std::size_t l = 12; l < transp.size(); ++l) {
    if (transp[l].size() > 8 && transp[l][7] == '.' && transp[l].find('E') != std::string::npos) {
      std::istringstream in(transp[l + 4]);
      std::vector<double> row;
      for (double v; in >> v;) row.push_back(v);
      engineW.push_back(row);
    }
  }
  ASSERT_EQ(engineW.size(), 5u);
  for (std::size_t r = 0; r < 5; ++r) {
    ASSERT_EQ(engineW[r].size(), 9u);
    for (std::size_t i = 0; i < 9; ++i)
      EXPECT_EQ(w_[r + 1][i + 1], engineW[r][i]) << r << " " << i;
  }

  // Transport rates x 10^6 at the five sinks, and their migration rates in
  // mg/h next to the data file: q t M / (s 1000) with the molar mass of
  // "textfile", s = 12 cm, q = 1.2 cm^2.
  const auto cvt = Rows(work / "CVT_cu-o-cl.dat", 2, 10, 10);
  ASSERT_EQ(cvt.size(), 5u);
  const auto rates = Rows(data / "CVT_cu-o-cl.txt", 3, 10, 11);
  ASSERT_EQ(rates.size(), 5u);
  const double M[] = {63.546, 63.546, 98.999, 98.999, 134.452, 79.5454, 143.0914};
  bool deposits = false;
  for (std::size_t r = 0; r < 5; ++r) {
    ASSERT_EQ(cvt[r].size(), 8u);
    ASSERT_EQ(rates[r].size(), 8u);
    EXPECT_EQ(rates[r][0], 1253 - 20.0 * static_cast<double>(r));
    for (std::size_t j = 0; j < 7; ++j) {
      EXPECT_NEAR(rates[r][j + 1], 1.2 * cvt[r][j + 1] * M[j] / 12000, 5e-4);
      deposits = deposits || rates[r][j + 1] > 0;
    }
  }
  EXPECT_TRUE(deposits);
  EXPECT_EQ(ReadAll(data / "cu-o-cl.tra"), ReadAll(work / "TRANSP"));
  EXPECT_EQ(ReadAll(data / "cu-o-cl.res"), ReadAll(work / "RES.DAT"));
  for (const char* t : {"p_cu-o-cl.txt", "l_cu-o-cl.txt", "w_cu-o-cl.txt"}) EXPECT_TRUE(fs::exists(data / t)) << t;
  EXPECT_EQ(w->state().GraphChoice, 3);
  EXPECT_TRUE(HasCurves(*w));
}

TEST_F(CalculationE2ETest, ATransportStepAwayFromTheSinkIsRefusedBeforeTheRun) {
  // A step of the wrong sign would let the engine compute the source only
  // and end with "No deposition at sink temperature": it is refused first.
  auto w = Window(2);
  Temperatures(*w, "1173", "1273", "-20");
  w->setCheckBox(Box::PartialPressures, true);
  w->Button1Click();
  EXPECT_EQ(ui.messages,
            std::vector<std::string>{"Delta T = -20 K leads away from T(Sink) = 1273 K: the sink is hotter than "
                                     "T(Source) = 1173 K.\nPlease change Delta T to a positive value, or exchange the "
                                     "source and sink temperatures.\nThe calculation is not started."});
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Failed);
  EXPECT_FALSE(fs::exists(work / "RC.dat")) << "the engine did not run";
  EXPECT_FALSE(fs::exists(data / "cu-o-cl.tra"));
  EXPECT_FALSE(fs::exists(data / "p_cu-o-cl.txt"));
  EXPECT_FALSE(HasCurves(*w));
  // With the sign that leads to the sink the same temperatures run.
  ui.messages.clear();
  Temperatures(*w, "1173", "1273", "20");
  w->Button1Click();
  EXPECT_TRUE(fs::exists(work / "RC.dat"));
  EXPECT_TRUE(fs::exists(data / "cu-o-cl.tra"));
}

TEST_F(CalculationE2ETest, PhaseOfVariableComposition) {
  // ZnS(x), a nonstoichiometric sulfide, with liquid zinc and argon.
  const std::string notice = "Calculation with non-stoechiometric phases\nSome output files are not available";
  auto w = Window(2, {"1.0", "1.0", "0.1"}, "zns-x-ar.dat");
  Temperatures(*w, "1273", "1173", "-20");
  w->selectRadioGroup3(3);
  w->Button1Click();
  ASSERT_EQ(ui.messages, (std::vector<std::string>{notice, "Calculation successful"})) << ReadAll(work / "ausgabe.txt");
  const auto cvtLines = FileLines(work / "CVT_zns-x-ar.dat");
  ASSERT_EQ(cvtLines.size(), 7u);
  EXPECT_EQ(cvtLines[0].substr(0, 12), "Temperatur  ");
  const auto cvt = Rows(work / "CVT_zns-x-ar.dat", 2, 10, 10);
  for (const auto& row : cvt) EXPECT_EQ(row.size(), 3u) << "Zn (l) and ZnS(x)";
  EXPECT_GT(cvt[0][2], 0) << "ZnS(x) deposits at the first sink";
  // x of the variable phase at the last sink, its rate at the first.
  const std::string ns = ReadAll(work / "ns_zns-x-ar.dat");
  ASSERT_EQ(ns.size(), 24u);
  EXPECT_DOUBLE_EQ(std::stod(ns.substr(12)), cvt[0][2]);
  EXPECT_GT(std::stod(ns.substr(0, 12)), 0);
  EXPECT_EQ(FileLines(work / "p_zns-x-ar.dat").size(), 8u);
  EXPECT_TRUE(HasCurves(*w));

  ui.messages.clear();
  w->selectRadioGroup1(1);
  Temperatures(*w, "1173", "1273", "20");
  w->Button1Click();
  ASSERT_EQ(ui.messages, (std::vector<std::string>{notice, "Calculation successful"})) << ReadAll(work / "ausgabe.txt");
  EXPECT_EQ(Rows(work / "p_zns-x-ar.dat", 2, 10, 10).size(), 6u);
  const auto l = Rows(work / "l_zns-x-ar.dat", 2, 10, 10);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0].size(), 3u) << "Zn and S";
}

TEST_F(CalculationE2ETest, EngineErrorReachesTheUser) {
  // A component without any amount is refused by the front end; a negative
  // one reaches the engine, which reports it.
  auto w = Window(1, {"2.0", "-1.0", "1.0"});
  Temperatures(*w, "1173", "1273", "50");
  w->Button1Click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].rfind("Calculation failed\nError code ", 0), 0u) << ui.messages[0];
  EXPECT_EQ(w->state().LastCalculation, CalculationOutcome::Failed);
  EXPECT_FALSE(fs::exists(data / "cu-o-cl.gas"));
}

}  // namespace
}  // namespace pelkaro::test
