// VizIdevo's result data: loading ".gas" and ".tra" files, the name lists,
// stoichiometry from the names, the solvent, the derived quantities and the
// migration-rate units.
#include "frontend/core/vizidevo/vizidevo_data.hpp"

#include "tests/graphs/result_fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace pelkaro::viz {
namespace {

// The name is only passed along for its extension and for messages; no file is opened. The set
// comes in by reference so that a test can look at what a refused load leaves in it.
LoadResult load(const std::string& text, const std::string& name, ResultSet& set) {
  std::istringstream in(text);
  return loadResultText(in, name, set);
}

// EXPECT does not stop the test, so a failed load is reported with its message and the set is
// still returned. Callers that index rows therefore assert the row count first.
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
  // NEC agrees with the flags above: two of the three components occur in a condensed phase.
  EXPECT_EQ(s.NEC, 2);
  EXPECT_EQ(solventChoices(s), (std::vector<std::string>{"Cl"}));
  // The solvent is a zero-based index into the components, so 2 is Cl, whereas the list of choices
  // holds names.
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
    // Each pressure is weighted by the solvent atoms in its species: CuCl 1, Cu3Cl3 3, Cl 1, Cl2
    // 2. The numerator of lambda below counts Cu atoms in the same way, 1 and 3, and the two
    // chlorine species drop out.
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
  // The sign is reference minus row: a species whose pressure relative to Pstar falls from the
  // first row to this one gets a positive efficiency.
  EXPECT_NEAR(s.w[1][1], s.p[0][1] / s.Pstar[0] - s.p[1][1] / s.Pstar[1], 1e-15);
}

TEST(VizIdevoLoad, TransportFileRowsRatesAndUnits) {
  ResultSet s = loaded(test::kCuOClTransport, "cuocl.tra");
  EXPECT_EQ(s.kind, ResultKind::Transport);
  ASSERT_EQ(s.rows(), 3);
  EXPECT_EQ(s.T, (std::vector<double>{1273, 1253, 1233}));
  EXPECT_EQ(s.present[0], (std::vector<int>{1, 1}));
  // The first row is the source, where nothing is deposited; the sinks follow from row 1 on, with
  // one rate for each condensed phase.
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
  // With R = 1e-6 the factors give 10^6 R = 1, then 1 * 1.2 / 12 = 0.1, then 10^3 * 1e-6 * 100 *
  // 0.1 = 0.01. The same set is converted three times in a row, which gives these values only if
  // each conversion starts from rawRate and not from the previous migration.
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
  // The cut falls just before the temperature of the first sink, so only the source block is left.
  // If the fixture's layout changed and the text were not found, nothing would be cut and the row
  // count below would fail.
  text = text.substr(0, text.find("   1253."));
  const ResultSet s = loaded(text, "cuocl.tra");
  ASSERT_EQ(s.rows(), 1);
  for (double w : s.w[0]) EXPECT_EQ(w, 0.0);
  // Written as "not greater than 0", the check also holds for a NaN.
  for (double m : s.migration[0]) EXPECT_FALSE(m > 0);
}

// The comparison is case-sensitive: ".GAS" and ".Tra" are as unknown as ".txt" or no extension.
// Such a name gives NotLoaded and empties the set, unlike a refusal over the header, which leaves
// it alone.
TEST(VizIdevoLoad, ExtensionDecidesTheKindExactly) {
  for (const char* name : {"cuocl.GAS", "cuocl.Tra", "cuocl.txt", "cuocl"}) {
    // The set is filled first, since clearing would not show on an empty one.
    ResultSet s = loaded(test::kCuOClTransport, "before.tra");
    const LoadResult r = load(test::kCuOClGas, name, s);
    EXPECT_EQ(r.status, LoadResult::Status::NotLoaded) << name;
    EXPECT_FALSE(s.loaded()) << name;  // the previous result set is cleared
    EXPECT_EQ(s.rows(), 0) << name;
  }
}

TEST(VizIdevoLoad, RefusalsKeepThePreviousResultSet) {
  std::string variable = test::kCuOClGas;
  // The counts line has four fields of five characters: gas species, components, condensed phases
  // and variable phases. Each replacement is also 20 characters long, so one count changes and no
  // column moves. The counts 23, 13 and 13 are each one above the limit.
  variable.replace(variable.find("    4    3    1    0"), 20, "    4    3    1    1");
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
      {variable, "Result files with non-stoeciometric phases are not implemented yet"},
      {manyGases, "cuocl.gas declares 23 gas species; VizIdevo can show 22 at most"},
      {manyComponents, "cuocl.gas declares 13 components; VizIdevo can show 12 at most"},
      {manyPhases, "cuocl.gas declares 13 condensed phases; VizIdevo can show 12 at most"},
      {" title\r\n    4    x\r\n", "cuocl.gas, line 2: NE: 'x' is not an integer"},
  };
  for (const auto& k : cases) {
    ResultSet s = loaded(test::kCuOClTransport, "before.tra");
    // The directory is given to show that messages carry the bare file name.
    const LoadResult r = load(k.text, "/x/cuocl.gas", s);
    EXPECT_EQ(r.status, LoadResult::Status::Refused);
    EXPECT_EQ(r.message, k.message);
    EXPECT_EQ(s.fileName, "before.tra");
    EXPECT_EQ(s.rows(), 3);
  }
  ResultSet s;
  // A file that cannot be opened counts as refused, not as NotLoaded, because its extension is a
  // known one.
  EXPECT_EQ(loadResultFile("/nonexistent/dir/x.gas", s).status, LoadResult::Status::Refused);
}

// These faults show up only while the temperature rows are being read. By then the previous result
// set is gone, so a refusal here leaves an empty set, where a refusal over the header keeps the
// old one.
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
  // T, lgp and flags are parallel, one entry for each temperature, and must shrink together. Fifty
  // rows is the largest count accepted.
  f.T.pop_back();
  f.lgp.pop_back();
  f.flags.pop_back();
  EXPECT_EQ(loaded(test::resultFile(f), "fifty.gas").rows(), 50);

  std::string bad = test::kCuOClGas;
  // Asterisks are what Fortran prints when a number does not fit its field. The replacement keeps
  // the 12-character width, so the error comes from the text and not from shifted columns.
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
  const LoadResult r = loadResultFile(GRAPHS_TEST_DATA "/cu-o-cl-transport.tra", s);
  ASSERT_EQ(r.status, LoadResult::Status::Loaded) << r.message;
  EXPECT_EQ(s.components, (std::vector<std::string>{"Cu", "O", "Cl"}));
  EXPECT_EQ(s.gasNames.size(), 9u);
  EXPECT_EQ(s.condensedNames, (std::vector<std::string>{"Cu", "Cul", "CuCl", "CuCll", "CuCl2", "CuO", "Cu2O"}));
  EXPECT_EQ(s.NEC, 3);
  EXPECT_EQ(s.solvent, 2);  // no gas-only component: the last one, Cl
  ASSERT_EQ(s.rows(), 6);
  EXPECT_EQ(s.T.front(), 1273);
  EXPECT_EQ(s.T.back(), 1173);
  // Flags and rates follow the order of condensedNames: at the source CuCll, CuO and Cu2O are
  // present, and index 3 in the rates below is CuCll.
  EXPECT_EQ(s.present[0], (std::vector<int>{0, 0, 0, 1, 0, 1, 1}));
  EXPECT_EQ(s.rawRate[1][3], 0.8437e-4);
  EXPECT_EQ(s.rawRate[5][3], 0.2980e-3);
  // No conversion is called here, so this pins what loading itself fills in: mg per hour with s =
  // 12 cm and q = 1.2 cm^2, about 0.835 for this sink.
  EXPECT_NEAR(s.migration[1][3], 1e3 * 0.8437e-4 * 98.999 * 1.2 / 12.0, 1e-12);
  EXPECT_EQ(s.lgp[0][8], -9.36786);
  for (int r2 = 1; r2 < 6; ++r2)
    for (int j : {0, 1, 2, 4, 5, 6})
      EXPECT_EQ(s.migration[static_cast<std::size_t>(r2)][static_cast<std::size_t>(j)], 0.0);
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
  // Component symbols are cut to two letters, so "Clx" gives "Cl" and "Br2" gives "Br". Gas and
  // condensed names lose brackets, and condensed ones also blanks and hyphens, which turns "CuCl
  // (l)" into "CuCll"; the decimal point in "Cu0.500O" stays.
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
  // Coefficients come in the order of comps. A symbol without a number counts 1, a component that
  // does not occur counts 0, and a name with no known symbol, such as "Fe2", gives all zeros.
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
  // The argument is a position in solventChoices, not a component index: choice 0 is Cl, which is
  // component 1. Recompute then brings Pstar and lgLambda into line with the new solvent.
  setSolvent(s, 0);
  Recompute(s);
  EXPECT_EQ(s.solvent, 1);  // Cl
  EXPECT_NEAR(s.Pstar[0], P(0) + 2 * P(2) + P(4), 1e-15);
  // Pstar is now 1e-3 + 2e-4 + 1e-5 = 1.21e-3 and the Cu sum about 1.316e-3, so lambda is above 1
  // and its logarithm positive, about 0.037.
  EXPECT_NEAR(s.lgLambda[0][0], std::log10((P(0) + P(1)) / s.Pstar[0]), 1e-12);
  setSolvent(s, -1);
  EXPECT_EQ(s.solvent, 2);  // no choice made: component NE
}

}  // namespace
}  // namespace pelkaro::viz
