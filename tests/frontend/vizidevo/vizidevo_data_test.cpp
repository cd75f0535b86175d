// VizIdevo's result data: loading ".gas" and ".tra" files, the name lists,
// stoichiometry from the names, the solvent, the derived quantities and the
// migration-rate units.
#include "frontend/core/vizidevo/vizidevo_data.hpp"

#include "tests/support/result_fixtures.hpp"

#include "tests/support/fifo_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace pelkaro::viz {
namespace {

std::string ReadText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

LoadResult load(const std::string& text, const std::string& name, ResultSet& set) {
  std::istringstream in(text);
  return loadResultText(in, name, set);
}

ResultSet loaded(const std::string& text, const std::string& name) {
  ResultSet set;
  const LoadResult r = load(text, name, set);
  EXPECT_EQ(r.status, LoadResult::Status::Loaded) << r.message;
  return set;
}

TEST(VizIdevoLoad, CuOClExampleFlagsSolventAndDerivedQuantities) {
  const ResultSet s = loaded(test::kCuOClGas, "/data/cuocl.gas");
  EXPECT_EQ(s.kind, ResultKind::Gas);
  EXPECT_EQ(s.title, " Cu-O-Cl gas phase");
  EXPECT_EQ(s.components, (std::vector<std::string>{"Cu", "O", "Cl"}));
  EXPECT_EQ(s.gasNames, (std::vector<std::string>{"CuCl", "Cu3Cl3", "Cl", "Cl2"}));
  EXPECT_EQ(s.condensedNames, (std::vector<std::string>{"CuO"}));
  EXPECT_EQ(s.molarMasses, (std::vector<double>{79.545}));
  // Cu and O occur in CuO; Cl is the only gas-only component and the solvent.
  EXPECT_EQ(s.inCondensed, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(s.NEC, 2);
  EXPECT_EQ(solventChoices(s), (std::vector<std::string>{"Cl"}));
  EXPECT_EQ(s.solvent, 2);
  ASSERT_EQ(s.rows(), 2);
  EXPECT_EQ(s.T, (std::vector<double>{1173, 1273}));
  EXPECT_EQ(s.present[0], (std::vector<int>{1}));
  EXPECT_EQ(s.present[1], (std::vector<int>{0}));
  // A lg p written as 0 is an absent species: -30.
  EXPECT_EQ(s.lgp[0][3], -30.0);
  EXPECT_EQ(s.lgp[1][3], -6.0);
  for (int r = 0; r < 2; ++r) {
    const auto& p = s.p[static_cast<std::size_t>(r)];
    const double Pstar = p[0] + 3 * p[1] + p[2] + 2 * p[3];
    EXPECT_DOUBLE_EQ(s.Pstar[static_cast<std::size_t>(r)], Pstar);
    EXPECT_NEAR(s.lgLambda[static_cast<std::size_t>(r)][0], std::log10((p[0] + 3 * p[1]) / Pstar), 1e-12);
    // No gas species holds oxygen: its solubility is 0, lg lambda -inf.
    EXPECT_TRUE(std::isinf(s.lgLambda[static_cast<std::size_t>(r)][1]));
  }
  EXPECT_NEAR(s.p[0][0], 1e-3, 1e-15);
  EXPECT_NEAR(s.p[1][1], std::pow(10.0, -1.5), 1e-15);
  // Row 1 is the reference of the efficiencies.
  for (double w : s.w[0]) EXPECT_EQ(w, 0.0);
  EXPECT_NEAR(s.w[1][1], s.p[0][1] / s.Pstar[0] - s.p[1][1] / s.Pstar[1], 1e-15);
}

TEST(VizIdevoLoad, TransportFileRowsRatesAndUnits) {
  ResultSet s = loaded(test::kCuOClTransport, "cuocl.tra");
  EXPECT_EQ(s.kind, ResultKind::Transport);
  ASSERT_EQ(s.rows(), 3);
  EXPECT_EQ(s.T, (std::vector<double>{1273, 1253, 1233}));
  EXPECT_EQ(s.present[0], (std::vector<int>{1, 1}));
  EXPECT_EQ(s.rawRate[0], (std::vector<double>{0, 0}));
  EXPECT_EQ(s.rawRate[1], (std::vector<double>{1e-6, 0}));
  EXPECT_EQ(s.rawRate[2], (std::vector<double>{2e-6, 0}));
  EXPECT_EQ(s.condensedNames, (std::vector<std::string>{"CuO", "CuCll"}));
  // Migration rates, s = 12 cm, q = 1.2 cm^2, M(CuO) = 100 g/mol, R = 1e-6.
  struct Case {
    MigrationUnit unit;
    double expected;
  } cases[] = {
      {MigrationUnit::MolPerHourCm, 1.0},  // 10^6 R
      {MigrationUnit::MolPerHour, 0.1},    // 10^6 R q / s
      {MigrationUnit::MgPerHour, 0.01},    // 10^3 R M q / s
  };
  for (const auto& k : cases) {
    ConvertMigrationRates(s, 12.0, 1.2, k.unit);
    EXPECT_NEAR(s.migration[1][0], k.expected, 1e-12) << static_cast<int>(k.unit);
    EXPECT_NEAR(s.migration[2][0], 2 * k.expected, 1e-12);
    EXPECT_EQ(s.migration[0][0], 0.0);
    EXPECT_EQ(s.migration[1][1], 0.0);
  }
}

TEST(VizIdevoLoad, TransportWithOnlyTheSourceBlockHasOneRow) {
  std::string text = test::kCuOClTransport;
  text = text.substr(0, text.find("   1253."));
  const ResultSet s = loaded(text, "cuocl.tra");
  ASSERT_EQ(s.rows(), 1);
  for (double w : s.w[0]) EXPECT_EQ(w, 0.0);
  for (double m : s.migration[0]) EXPECT_FALSE(m > 0);
}

TEST(VizIdevoLoad, ExtensionDecidesTheKindExactly) {
  for (const char* name : {"cuocl.GAS", "cuocl.Tra", "cuocl.txt", "cuocl"}) {
    ResultSet s = loaded(test::kCuOClTransport, "before.tra");
    const LoadResult r = load(test::kCuOClGas, name, s);
    EXPECT_EQ(r.status, LoadResult::Status::NotLoaded) << name;
    EXPECT_FALSE(s.loaded()) << name;  // the previous result set is cleared
    EXPECT_EQ(s.rows(), 0) << name;
  }
}

TEST(VizIdevoLoad, RefusalsKeepThePreviousResultSet) {
  std::string manyVariable = test::kCuOClGas;
  manyVariable.replace(manyVariable.find("    4    3    1    0"), 20, "    4    3    1    4");
  std::string manyTogether = test::kCuOClGas;
  manyTogether.replace(manyTogether.find("    4    3    1    0"), 20, "    4    3   11    2");
  std::string manyGases = test::kCuOClGas;
  manyGases.replace(manyGases.find("    4    3    1    0"), 20, "   23    3    1    0");
  std::string manyComponents = test::kCuOClGas;
  manyComponents.replace(manyComponents.find("    4    3    1    0"), 20, "    4   13    1    0");
  std::string manyPhases = test::kCuOClGas;
  manyPhases.replace(manyPhases.find("    4    3    1    0"), 20, "    4    3   13    0");
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {manyVariable, "cuocl.gas declares 4 phases of variable composition; VizIdevo can show 3 at most"},
      {manyTogether, "cuocl.gas declares 13 condensed phases; VizIdevo can show 12 at most"},
      {manyGases, "cuocl.gas declares 23 gas species; VizIdevo can show 22 at most"},
      {manyComponents, "cuocl.gas declares 13 components; VizIdevo can show 12 at most"},
      {manyPhases, "cuocl.gas declares 13 condensed phases; VizIdevo can show 12 at most"},
      {" title\r\n    4    x\r\n", "cuocl.gas, line 2: NE: 'x' is not an integer"},
  };
  for (const auto& k : cases) {
    ResultSet s = loaded(test::kCuOClTransport, "before.tra");
    const LoadResult r = load(k.text, "/x/cuocl.gas", s);
    EXPECT_EQ(r.status, LoadResult::Status::Refused);
    EXPECT_EQ(r.message, k.message);
    EXPECT_EQ(s.fileName, "before.tra");
    EXPECT_EQ(s.rows(), 3);
  }
  ResultSet s;
  EXPECT_EQ(loadResultFile("/nonexistent/dir/x.gas", s).status, LoadResult::Status::Refused);
}

TEST(VizIdevoLoad, MoreThanFiftyTemperaturesAndMalformedRowsAreRefused) {
  test::ResultFileContent f;
  f.gases = {"CuCl"};
  f.phases = {"CuO"};
  f.molarMasses = {79.545};
  for (int r = 0; r < 51; ++r) {
    f.T.push_back(1000 + 5 * r);
    f.lgp.push_back({-3.0});
    f.flags.push_back({1});
  }
  ResultSet s = loaded(test::kCuOClGas, "before.gas");
  LoadResult r = load(test::resultFile(f), "many.gas", s);
  EXPECT_EQ(r.status, LoadResult::Status::Refused);
  EXPECT_EQ(r.message, "many.gas holds more than 50 temperatures; VizIdevo can show 50 at most");
  EXPECT_FALSE(s.loaded());
  f.T.pop_back();
  f.lgp.pop_back();
  f.flags.pop_back();
  EXPECT_EQ(loaded(test::resultFile(f), "fifty.gas").rows(), 50);

  std::string bad = test::kCuOClGas;
  bad.replace(bad.find("    -2.50000"), 12, "    ********");
  r = load(bad, "bad.gas", s);
  EXPECT_EQ(r.status, LoadResult::Status::Refused);
  EXPECT_EQ(r.message, "bad.gas, line 14: lg p: '********' is not a number");
  EXPECT_FALSE(s.loaded());
}

TEST(VizIdevoLoad, TransportFileWrittenByTheEngine) {
  // TRANSP of examples/cu-o-cl-transport.gm as orvex wrote it: name lists
  // without apostrophes in 500-character lines, CuCl (l) deposited at every
  // sink.
  ResultSet s;
  const LoadResult r = loadResultFile(PELKARO_TEST_DATA_DIR "/cu-o-cl-transport.tra", s);
  ASSERT_EQ(r.status, LoadResult::Status::Loaded) << r.message;
  EXPECT_EQ(s.components, (std::vector<std::string>{"Cu", "O", "Cl"}));
  EXPECT_EQ(s.gasNames.size(), 9u);
  EXPECT_EQ(s.condensedNames, (std::vector<std::string>{"Cu", "Cul", "CuCl", "CuCll", "CuCl2", "CuO", "Cu2O"}));
  EXPECT_EQ(s.NEC, 3);
  EXPECT_EQ(s.solvent, 2);  // no gas-only component: the last one, Cl
  ASSERT_EQ(s.rows(), 6);
  EXPECT_EQ(s.T.front(), 1273);
  EXPECT_EQ(s.T.back(), 1173);
  EXPECT_EQ(s.present[0], (std::vector<int>{0, 0, 0, 1, 0, 1, 1}));
  EXPECT_EQ(s.rawRate[1][3], 0.8437e-4);
  EXPECT_EQ(s.rawRate[5][3], 0.2980e-3);
  EXPECT_NEAR(s.migration[1][3], 1e3 * 0.8437e-4 * 98.999 * 1.2 / 12.0, 1e-12);
  EXPECT_EQ(s.lgp[0][8], -9.36786);
  for (int r2 = 1; r2 < 6; ++r2)
    for (int j : {0, 1, 2, 4, 5, 6})
      EXPECT_EQ(s.migration[static_cast<std::size_t>(r2)][static_cast<std::size_t>(j)], 0.0);
}

TEST(VizIdevoLoad, EfficienciesOfATransportFileAreTheEnginesWithItsSolvent) {
  // Formed from the 5 decimals of lg p, w(O2) at 1253 K would be -6.40640;
  // the engine formed -6.40577 from the gas amounts.
  ResultSet s;
  ASSERT_EQ(loadResultFile(PELKARO_TEST_DATA_DIR "/cu-o-cl-transport.tra", s).status, LoadResult::Status::Loaded);
  EXPECT_EQ(s.w[1], (std::vector<double>{0.0, 0.00722, -0.00223, -0.00030, -0.00011, -6.40577, 0.0, -0.0, 0.0}));
  EXPECT_EQ(s.w[5][5], -54.92106);
  for (double w : s.w[0]) EXPECT_EQ(w, 0.0);
  // A field the engine filled with asterisks is formed from the pressures.
  std::string text = ReadText(PELKARO_TEST_DATA_DIR "/cu-o-cl-transport.tra");
  text.replace(text.find("      -6.40577"), 14, "**************");
  s = loaded(text, "stars.tra");
  EXPECT_NEAR(s.w[1][5], s.p[0][5] / s.Pstar[0] - s.p[1][5] / s.Pstar[1], 1e-12);
  EXPECT_NEAR(s.w[1][5], -6.40640, 5e-6);
  EXPECT_EQ(s.w[1][1], 0.00722);
}

TEST(VizIdevoLoad, EfficienciesForAnotherSolventAreFormedFromThePressures) {
  // Components Cu, Cl, I; the engine's efficiencies are those of I.
  test::ResultFileContent f;
  f.transport = true;
  f.components = " 'Cu,Cl,I'";
  f.gases = {"CuCl", "CuI", "Cl2", "I2"};
  f.phases = {"Cu"};
  f.molarMasses = {63.546};
  f.T = {1100, 1000};
  f.lgp = {{-3, -3.5, -4, -2}, {-3.2, -3.6, -4.1, -2.1}};
  f.flags = {{1}, {}};
  f.rates = {{0}, {1e-6}};
  ResultSet s = loaded(test::resultFile(f), "cu.tra");
  EXPECT_EQ(s.w[1], (std::vector<double>{0, 0, 0, 0}));  // the generated file's efficiency lines
  setSolvent(s, 0);                                      // Cl
  Recompute(s);
  const auto q = [&](int r, int k) {
    const auto& p = s.p[static_cast<std::size_t>(r)];
    return p[static_cast<std::size_t>(k)] / (p[0] + 2 * p[2]);
  };
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(s.w[1][static_cast<std::size_t>(k)], q(0, k) - q(1, k), 1e-12) << k;
}

// The Zn-Cd-S-Ar transport of examples/zn-cd-s-ar-transport.gm as orvex
// wrote it: liquid Zn and Cd, and the mixed crystal Zn(y)Cd(1-y)S, the only
// deposit at every sink.
TEST(VizIdevoVariablePhases, TransportFileWithAMixedCrystal) {
  ResultSet s;
  const LoadResult r = loadResultFile(PELKARO_TEST_DATA_DIR "/zn-cd-s-ar-transport.tra", s);
  ASSERT_EQ(r.status, LoadResult::Status::Loaded) << r.message;
  EXPECT_EQ(s.NKR, 2);
  EXPECT_EQ(s.NKV, 1);
  EXPECT_EQ(s.condensedShown, (std::vector<std::string>{"Zn (l)", "Cd (l)", "Zn(y)Cd(1-y)S"}));
  EXPECT_EQ(s.molarMasses, (std::vector<double>{65.38, 112.411}));
  EXPECT_EQ(s.compositionNames, (std::vector<std::vector<std::string>>{{"y"}}));
  // Zn, Cd and S are condensed (S only in the mixed crystal); Ar is the
  // solvent.
  EXPECT_EQ(s.inCondensed, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(s.NEC, 3);
  EXPECT_EQ(s.solvent, 3);
  ASSERT_EQ(s.rows(), 6);
  EXPECT_EQ(s.present[0], (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(s.lgp[5][0], -7.25952);
  // The composition y at the source and every sink, as RES.DAT of the same
  // run gives it from the driving force ("Composition of Zn(y)Cd(1-y)S ...:
  // y = 0.5004268"); the result file has 5 decimals.
  const double engineY[] = {0.5004268, 0.0378243, 0.0094489, 0.0059833, 0.0047251, 0.0041066};
  for (int row = 0; row < 6; ++row) {
    const auto c = compositionOf(s, 0, row);
    ASSERT_EQ(c.size(), 1u) << row;
    EXPECT_EQ(c[0].name, "y");
    EXPECT_NEAR(c[0].value, engineY[row], 5e-6) << row;
  }
  EXPECT_EQ(compositionText(s, 0, 1), "y = 0.03782");
  // Its raw rates; pure phases deposit nothing.
  EXPECT_EQ(s.rawRate[1], (std::vector<double>{0, 0, 0.1737e-4}));
  EXPECT_EQ(s.rawRate[5], (std::vector<double>{0, 0, 0.1737e-3}));
  // Migration rates: in mol units as for any phase; in mg/h not formed (the
  // molar mass follows the composition), the rate in 10^-6 mol/h kept.
  ConvertMigrationRates(s, 12.0, 1.2, MigrationUnit::MolPerHourCm);
  EXPECT_NEAR(s.migration[1][2], 17.37, 1e-9);
  ConvertMigrationRates(s, 12.0, 1.2, MigrationUnit::MolPerHour);
  EXPECT_NEAR(s.migration[1][2], 1.737, 1e-9);
  ConvertMigrationRates(s, 12.0, 1.2, MigrationUnit::MgPerHour);
  EXPECT_TRUE(std::isnan(s.migration[1][2]));
  EXPECT_NEAR(s.migrationMolPerHour[1][2], 1.737, 1e-9);
  EXPECT_EQ(s.migration[1][0], 0.0);
  // The engine's efficiencies (Ar as solvent).
  EXPECT_EQ(s.w[1], (std::vector<double>{0.00005, 0.00126, 0.0, 0.00065, 0.0}));
  // Solubilities of Zn, Cd and S in the balance of Ar.
  const auto& p = s.p[1];
  EXPECT_NEAR(s.lgLambda[1][2], std::log10((p[2] + 2 * p[3]) / p[4]), 1e-12);
}

TEST(VizIdevoVariablePhases, SeriesFileWithAMixedCrystal) {
  // GASPH of a series 1173 ... 1273 K of the same job at fixed volume.
  ResultSet s;
  const LoadResult r = loadResultFile(PELKARO_TEST_DATA_DIR "/zn-cd-s-ar-series.gas", s);
  ASSERT_EQ(r.status, LoadResult::Status::Loaded) << r.message;
  ASSERT_EQ(s.rows(), 3);
  EXPECT_EQ(s.T, (std::vector<double>{1173, 1223, 1273}));
  const double engineY[] = {0.5000831, 0.5001951, 0.5004268};  // RES.DAT of that run
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(s.present[static_cast<std::size_t>(row)], (std::vector<int>{0, 0, 1}));
    const auto c = compositionOf(s, 0, row);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_NEAR(c[0].value, engineY[row], 5e-6);
  }
  EXPECT_EQ(s.lgp[2][4], -0.28202);
}

TEST(VizIdevoVariablePhases, CompositionLinesAndTheirNames) {
  std::string text = ReadText(PELKARO_TEST_DATA_DIR "/zn-cd-s-ar-transport.tra");
  // Two values on the line (models 2 and 4 write x and y).
  std::string pair = text;
  pair.replace(pair.find("   1        0.03782"), 19, "   1        0.03782        0.50000");
  ResultSet s = loaded(pair, "pair.tra");
  EXPECT_EQ(compositionText(s, 0, 1), "x = 0.03782, y = 0.50000");
  EXPECT_EQ(compositionText(s, 0, 2), "y = 0.00945");
  // Faults in the composition lines are refused with file and line.
  struct Case {
    std::string from, to, expected;
  } cases[] = {
      {"   1        0.03782", "   2        0.03782", "does not begin with the number of a phase"},
      {"   1        0.03782", "   1        0.0x782", "'0.0x782' is not a number"},
      {"  0.1737E-04\n   1\n", "  0.1737E-04\n   2\n", "is not between 0 and NKV"},
  };
  for (const auto& k : cases) {
    std::string bad = text;
    bad.replace(bad.find(k.from), k.from.size(), k.to);
    const LoadResult r = load(bad, "bad.tra", s);
    EXPECT_EQ(r.status, LoadResult::Status::Refused) << k.to;
    EXPECT_NE(r.message.find(k.expected), std::string::npos) << r.message;
  }
}

TEST(VizIdevoNames, CompositionVariablesOfANameAreDropped) {
  struct Case {
    std::string name, without;
    std::vector<std::string> variables;
  } cases[] = {
      {"Zn(y)Cd(1-y)S", "ZnCdS", {"y"}},
      {"ZnS(x)", "ZnS", {"x"}},
      {"A(x)B", "AB", {"x"}},
      {"Cu(y)Fe(1-y)O(x) (s)", "CuFeO ", {"x", "y"}},  // sorted; (s) is a state mark
      {"ZnSe-S", "ZnSe-S", {}},
      {"Ca(OH)2", "Ca(OH)2", {}},  // a group of elements stays
  };
  for (const auto& k : cases) {
    std::vector<std::string> variables;
    EXPECT_EQ(withoutCompositionVariables(k.name, &variables), k.without) << k.name;
    EXPECT_EQ(variables, k.variables) << k.name;
  }
}

TEST(VizIdevoNames, ListParsing) {
  struct Case {
    std::string line;
    NameList kind;
    std::vector<std::string> names;
  } cases[] = {
      {" 'Cu,O,Cl'", NameList::Components, {"Cu", "O", "Cl"}},
      {" 'Clx,Br2,I'", NameList::Components, {"Cl", "Br", "I"}},
      {" 'CuCl,Cu3Cl3,Cl2,(O2)'", NameList::Gases, {"CuCl", "Cu3Cl3", "Cl2", "O2"}},
      {" 'CuCl (l),Cu0.500O,Cu-O'", NameList::Condensed, {"CuCll", "Cu0.500O", "CuO"}},
  };
  for (const auto& k : cases) EXPECT_EQ(parseNameList(k.line, k.kind), k.names) << k.line;
}

TEST(VizIdevoNames, StoichiometryFromNames) {
  const std::vector<std::string> comps = {"Cu", "O", "Cl"};
  struct Case {
    std::string name;
    bool condensed;
    std::vector<double> coeff;
  } cases[] = {
      {"Cu3Cl3", false, {3, 0, 3}},  {"CuCll", true, {1, 0, 1}},  // CuCl (l): a symbol keeps two letters
      {"Cu2O", true, {2, 1, 0}},     {"Cu0.500O", true, {0.5, 1, 0}},
      {"ClCuCl2", false, {1, 0, 2}},                                // the last occurrence wins
      {"OCl", false, {0, 1, 1}},     {"Cu0.5O", false, {5, 1, 0}},  // gas names have no "." in coefficients
      {"Fe2", false, {0, 0, 0}},
  };
  for (const auto& k : cases) EXPECT_EQ(stoichiometryFromName(k.name, comps, k.condensed), k.coeff) << k.name;
}

TEST(VizIdevoSolvent, ChoicesAreTheGasOnlyComponentsInOrder) {
  test::ResultFileContent f;
  f.components = " 'Cu,Cl,I'";
  f.gases = {"CuCl", "CuI", "Cl2", "I2", "ClI"};
  f.phases = {"Cu"};
  f.molarMasses = {63.546};
  f.T = {1000};
  f.lgp = {{-3, -3.5, -4, -2, -5}};
  f.flags = {{1}};
  ResultSet s = loaded(test::resultFile(f), "cu.gas");
  EXPECT_EQ(s.NEC, 1);
  EXPECT_EQ(solventChoices(s), (std::vector<std::string>{"Cl", "I"}));
  EXPECT_EQ(s.solvent, 2);  // the last gas-only component, I
  auto P = [&](int k) { return std::pow(10.0, f.lgp[0][static_cast<std::size_t>(k)]); };
  EXPECT_NEAR(s.Pstar[0], P(1) + 2 * P(3) + P(4), 1e-15);
  setSolvent(s, 0);
  Recompute(s);
  EXPECT_EQ(s.solvent, 1);  // Cl
  EXPECT_NEAR(s.Pstar[0], P(0) + 2 * P(2) + P(4), 1e-15);
  EXPECT_NEAR(s.lgLambda[0][0], std::log10((P(0) + P(1)) / s.Pstar[0]), 1e-12);
  setSolvent(s, -1);
  EXPECT_EQ(s.solvent, 2);  // no choice made: component NE
}

TEST(FilesTheUserNames, AFifoResultFileIsRefused) {
  testsupport::TempDir dir;
  testsupport::ExpectFifoRefused(dir, {{"a result file in VizIdevo", [](const std::filesystem::path& fifo) {
                                          ResultSet set;
                                          return loadResultFile(fifo.string(), set).message;
                                        }}});
}

}  // namespace
}  // namespace pelkaro::viz
