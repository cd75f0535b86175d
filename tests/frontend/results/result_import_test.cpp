// The result import: name rules, the "p_", "l_", "w_", "CVT_" and "ns_"
// tables from small hand-made "GASPH" and "TRANSP" files, the status of a
// transport without deposit, and the refusal of files beyond the tables.
#include "frontend/core/results/result_import.hpp"

#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"
#include "common/numbers.hpp"
#include "tests/support/front_end_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace pelkaro::test {
namespace {

// Runs the result import on small fixture files and compares the tables it returns or writes as
// exact text. A data file parsed by parseImportDataFile supplies names and stoichiometry;
// convertSeries or convertTransport then combines it with an engine text into the p, l, w, CVT and
// ns strings. The helpers below rebuild the expected rows independently of the importer. Refusal
// tests make one edit to a good fixture and look for the file, line or count in the
// ResultFileError. The last tests work through ImportSeries and ImportTransport on a temporary
// directory, where old tables and status files matter as well.
fs::path ImportData(const std::string& name) { return TestData("import/" + name); }

// Splits at CR LF and drops the line ends. Text that stops without one is reported as a test
// failure but still returned as a last line, since end is set to the text size and the loop then
// finishes. Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The number module writes a decimal point in the decimal-comma run too, which a plain printf
// would not.
std::string F(double v, int width, int decimals) {
  std::string s = common::num::fixed(v, decimals);  // "%*.*f"
  common::num::padLeft(s, 0, width);
  return s;
}

// Builds a table row as the import must write it: the temperature in 10 characters without
// decimals, then 12 characters with 5 decimals for each value. Row(1253, {1.5}) is "      1253
// 1.50000", and n values make 10 + 12n characters as long as they fit their fields.
std::string Row(double T, const std::vector<double>& values) {
  std::string s = F(T, 10, 0);
  for (double v : values) s += F(v, 12, 5);
  return s;
}

// lg lambda of the elements Cu, O, Cl of cu-o-cl-small.dat for one row of lg
// p (Cl2, CuCl, Cu3Cl3, O2), formed here from the stoichiometry.
std::vector<double> LgLambda(std::vector<double> lgp) {
  // One row for each gas and one column for each of Cu, O and Cl, so {3, 0, 3} is Cu3Cl3.
  const int nu[4][3] = {{0, 0, 2}, {1, 0, 1}, {3, 0, 3}, {0, 2, 0}};
  double sums[3] = {};
  for (int i = 0; i < 4; ++i) {
    // An lg p of exactly 0 marks an absent species. Without the replacement by -30 it would count
    // as a pressure of 1 and swamp the oxygen sum.
    const double p = std::pow(10.0, lgp[i] == 0 ? -30.0 : lgp[i]);
    for (int k = 0; k < 3; ++k) sums[k] += nu[i][k] * p;
  }
  // Chlorine is the balance element, so its own entry is log10(1) = 0 whatever the pressures are.
  return {std::log10(sums[0] / sums[2]), std::log10(sums[1] / sums[2]), std::log10(sums[2] / sums[2])};
}

ImportDataFile SmallDataFile(ImportVariant v = ImportVariant::Plain) {
  return parseImportDataFile(ReadAll(ImportData("cu-o-cl-small.dat")), "cu-o-cl-small.dat", v);
}

TEST(NameListTest, CharactersEachKindKeeps) {
  struct Case {
    std::string line;
    NameKind kind;
    ImportVariant variant;
    std::vector<std::string> names;
  };
  const auto plain = ImportVariant::Plain, var = ImportVariant::VariablePhases;
  // The first and last characters go as quotes. Phase names lose blanks, parentheses, points and
  // zeros, so Cu0.500O becomes Cu5O; the hyphen of Se-S survives only for phases of the variable
  // variant. Elements lose digits, and the variable variant also shortens Iod to Io.
  const Case cases[] = {
      {"'Cl2,CuCl,Cu3Cl3'", NameKind::Species, plain, {"Cl2", "CuCl", "Cu3Cl3"}},
      {"'Cu,Cu (l),CuCl (l)'", NameKind::Phase, plain, {"Cu", "Cul", "CuCll"}},
      {"'Cu0.500O,Zn(Se-S)'", NameKind::Phase, plain, {"Cu5O", "ZnSeS"}},
      {"'Cu0.500O,Zn(Se-S)'", NameKind::Phase, var, {"Cu5O", "ZnSe-S"}},
      {"'Zn-I,I2'", NameKind::Species, var, {"ZnI", "I2"}},
      {"'Cu,O2,Iod'", NameKind::Element, plain, {"Cu", "O", "Iod"}},
      {"'Cu,O2,Iod'", NameKind::Element, var, {"Cu", "O", "Io"}},
      // The last character is not examined, whatever it is.
      {" Cu,O,Cl", NameKind::Element, plain, {"Cu", "O", "C"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitNameList(c.line, c.kind, c.variant), c.names) << c.line;
}

TEST(ImportDataFileTest, CountsStoichiometryAndNames) {
  const ImportDataFile d = SmallDataFile();
  // Comparing the five counts as one vector shows all of them when a single one has slipped into
  // its neighbour's place.
  EXPECT_EQ(std::vector<int>({d.NE, d.NEC, d.NG, d.NKR, d.NKV}), std::vector<int>({3, 3, 4, 2, 0}));
  EXPECT_EQ(d.nu, (std::vector<std::vector<int>>{{0, 0, 2}, {1, 0, 1}, {3, 0, 3}, {0, 2, 0}}));
  EXPECT_EQ(d.elements, (std::vector<std::string>{"Cu", "O", "Cl"}));
  EXPECT_EQ(d.gases, (std::vector<std::string>{"Cl2", "CuCl", "Cu3Cl3", "O2"}));
  EXPECT_EQ(d.phases, (std::vector<std::string>{"CuO", "CuCll"}));
}

TEST(ImportDataFileTest, UnusableDataFilesAreRefusedWithFileAndLine) {
  // This text parses without error when unchanged, so each refusal below comes from its single
  // edit.
  const std::string good = ReadAll(ImportData("cu-o-cl-small.dat"));
  struct Case {
    std::string from, to, expected;
  };
  const Case cases[] = {
      {"   3   3   4   2", "   13   3   4   2", "line 2: NE = 13"},
      {"   3   3   4   2", "   3   3   81   2", "line 2: NG = 81"},
      {"  3  0  3", "  3  x  3", "line 9"},
      {"'Cu,O,Cl'\n'Cl2,CuCl,Cu3Cl3,O2'\n'CuO,CuCl (l)'\n", "", "name block"},
  };
  for (const auto& c : cases) {
    std::string text = good;
    // If the fixture no longer contains the text to be replaced, find returns npos and replace
    // throws std::out_of_range, so an edit cannot miss unnoticed.
    text.replace(text.find(c.from), c.from.size(), c.to);
    try {
      parseImportDataFile(text, "bad.dat", ImportVariant::Plain);
      ADD_FAILURE() << "accepted: " << c.to;
    } catch (const ResultFileError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.dat"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(SeriesImportTest, ThreeTemperaturesGiveThreeRowsOfPressuresAndSolubilities) {
  const ImportedTables t =
      convertSeries(SmallDataFile(), ReadAll(ImportData("gasph-three-temperatures")), "GASPH", ImportVariant::Plain);
  EXPECT_FALSE(t.noDeposition);
  // A series has no source and sink to compare, so it yields neither efficiencies nor transport
  // rates.
  EXPECT_TRUE(t.w.empty());
  EXPECT_TRUE(t.CVT.empty());

  // The 0 stays in the first row because LgLambda makes the replacement by -30 itself; the check
  // of the pressure table makes it separately in its copy.
  const std::vector<double> lgp[3] = {{-6, -4, -3, 0}, {-5.5, -3.6, -2.8, -12}, {-5, -3.2, -2.6, -11}};
  const double T[3] = {1173, 1223, 1273};
  const auto p = Lines(t.p);
  // Two header lines and three temperatures. The size is asserted first because the lines are
  // indexed afterwards.
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0], "Temperatur         Cl2        CuCl      Cu3Cl3          O2");
  EXPECT_EQ(p[1], "");
  // An lg p of exactly 0 (O2 at 1173 K) is an absent species: -30.
  EXPECT_EQ(p[2], "      1173    -6.00000    -4.00000    -3.00000   -30.00000");
  for (int r = 0; r < 3; ++r) {
    std::vector<double> shown = lgp[r];
    if (shown[3] == 0) shown[3] = -30;
    EXPECT_EQ(p[2 + r], Row(T[r], shown));
  }

  const auto l = Lines(t.l);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0], "Temperatur          Cu           O          Cl");
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(l[2 + r], Row(T[r], LgLambda(lgp[r])));
    // Cl is the last element and a condensed one: lambda = 1.
    EXPECT_EQ(l[2 + r].substr(l[2 + r].size() - 12), "     0.00000");
  }
}

TEST(TransportImportTest, SourceAndTwoSinks) {
  const ImportedTables t =
      convertTransport(SmallDataFile(), ReadAll(ImportData("transp-two-sinks")), "TRANSP", ImportVariant::Plain);
  ASSERT_FALSE(t.noDeposition);
  const std::vector<double> lgp[3] = {{-5, -3, -2.5, -8}, {-5.1, -3.1, -2.6, -8.2}, {-5.2, -3.3, -2.7, -8.4}};
  const double T[3] = {1273, 1253, 1233};

  // The first three tables hold two header lines, the source and two sinks, which makes five
  // lines. The rate table has no source row and therefore only four.
  const auto p = Lines(t.p), l = Lines(t.l), w = Lines(t.w), cvt = Lines(t.CVT);
  ASSERT_EQ(p.size(), 5u);
  ASSERT_EQ(l.size(), 5u);
  ASSERT_EQ(w.size(), 5u);
  ASSERT_EQ(cvt.size(), 4u);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(p[2 + r], Row(T[r], lgp[r]));
    EXPECT_EQ(l[2 + r], Row(T[r], LgLambda(lgp[r])));
  }
  // The efficiencies are those of the engine's efficiency lines; the source
  // row is 0 everywhere.
  EXPECT_EQ(w[0], "Temperatur         Cl2        CuCl      Cu3Cl3          O2");
  EXPECT_EQ(w[2], Row(1273, {0, 0, 0, 0}));
  // These values can only come from the efficiency line. The lg p of Cl2, CuCl and Cu3Cl3 all fall
  // by 0.1 from source to first sink, so efficiencies formed from the pressures would be 0 for all
  // three.
  EXPECT_EQ(w[3], Row(1253, {0.00010, 0.00722, -0.00223, -0.00030}));
  EXPECT_EQ(w[4], Row(1233, {0.00020, 0.01383, -0.00421, -0.00061}));
  // Transport rates x 10^6 at the sinks only: 1.5E-06 becomes 1.50000.
  EXPECT_EQ(cvt[0], "Temperatur         CuO       CuCll");
  EXPECT_EQ(cvt[2], "      1253     0.00000     1.50000");
  EXPECT_EQ(cvt[3], "      1233     0.00000     2.50000");
}

// The efficiency lines of a "TRANSP" text as written: the line after the
// empty line of the variable-phase rates in each sink block.
std::vector<std::vector<std::string>> EfficiencyFields(const std::string& transp) {
  std::vector<std::vector<std::string>> out;
  std::vector<std::string> lines;
  std::istringstream in(transp);
  for (std::string l; std::getline(in, l);) {
    // getline splits at LF only; the CR has to go, or the empty line searched for below would not
    // be empty.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  // Empty lines among the first ten are passed over. The bound i + 1 keeps the following line in
  // range, so an empty line at the very end adds no entry.
  for (std::size_t i = 10; i + 1 < lines.size(); ++i)
    if (lines[i].empty()) {
      std::istringstream fields(lines[i + 1]);
      out.emplace_back();
      for (std::string f; fields >> f;) out.back().push_back(f);
    }
  return out;
}

TEST(TransportImportTest, EfficienciesOfTheCuOClExampleAreTheEnginesToThePrintedDigits) {
  // TRANSP of examples/cu-o-cl-transport.gm as the engine wrote it. Formed
  // from the 5 decimals of lg p, w(O2) at 1253 K would read -6.40640.
  const std::string transp = ReadAll(TestData("cu-o-cl-transport.tra"));
  ASSERT_FALSE(transp.empty());
  const ImportDataFile data = parseImportDataFile(ReadAll(TestData("cu-o-cl.dat")), "cu-o-cl.dat", ImportVariant::Plain);
  const auto w = Lines(convertTransport(data, transp, "TRANSP", ImportVariant::Plain).w);
  const auto engine = EfficiencyFields(transp);
  ASSERT_EQ(engine.size(), 5u);
  // Two header lines and the source row come before the sinks, which is why sink r is read from
  // w[3 + r] below.
  ASSERT_EQ(w.size(), 2u + 1 + engine.size());
  EXPECT_EQ(w[0], "Temperatur          Cu        CuCl      Cu3Cl3          Cl         Cl2          O2           O"
                  "         OCl         CuO");
  for (std::size_t r = 0; r < engine.size(); ++r) {
    const std::string& row = w[3 + r];
    // Checked before the fields are cut out by position: 10 characters of temperature and 12 for
    // each species.
    ASSERT_EQ(row.size(), 10 + 12 * engine[r].size()) << row;
    // The fields are compared as trimmed text, so even a difference in the last printed digit
    // fails.
    for (std::size_t i = 0; i < engine[r].size(); ++i)
      EXPECT_EQ(trim(row.substr(10 + 12 * i, 12)), engine[r][i]) << "sink " << r + 1 << ", species " << i + 1;
  }
  // O2 is the sixth species, so its field starts at 10 + 12 * 5 = 70. The value separates the
  // engine's figure from one formed out of rounded pressures, which differs in the fourth decimal.
  EXPECT_EQ(trim(w[3].substr(10 + 12 * 5, 12)), "-6.40577");
}

TEST(TransportImportTest, AnEfficiencyFieldOfAsterisksIsFormedFromThePartialPressures) {
  std::string text = ReadAll(ImportData("transp-two-sinks"));
  // Fourteen asterisks replace a field of fourteen characters, so the fields after it keep their
  // columns.
  text.replace(text.find("      -0.00223"), 14, "**************");
  const auto w = Lines(convertTransport(SmallDataFile(), text, "TRANSP", ImportVariant::Plain).w);
  // w(Cu3Cl3, 1253 K) = p(1)/S(1) - p(2)/S(2), S the balance pressure of Cl.
  const std::vector<double> lgp[2] = {{-5, -3, -2.5, -8}, {-5.1, -3.1, -2.6, -8.2}};
  // The factors 2, 1 and 3 are the chlorine atoms in Cl2, CuCl and Cu3Cl3. O2 contains none, so
  // lg[3] does not enter.
  const auto S = [](const std::vector<double>& lg) {
    return 2 * std::pow(10, lg[0]) + std::pow(10, lg[1]) + 3 * std::pow(10, lg[2]);
  };
  // Both quotients are about 0.301, so the result is 0 to five decimals, clearly apart from the
  // -0.00223 that the asterisks replaced.
  const double formed = std::pow(10, lgp[0][2]) / S(lgp[0]) - std::pow(10, lgp[1][2]) / S(lgp[1]);
  EXPECT_EQ(w[3], Row(1253, {0.00010, 0.00722, formed, -0.00030}));
  // Only the one field is formed anew; the next sink keeps the efficiencies of its own line.
  EXPECT_EQ(w[4], Row(1233, {0.00020, 0.01383, -0.00421, -0.00061}));
}

TEST(TransportImportTest, NoSinkBlockMeansNoDeposition) {
  const ImportedTables t =
      convertTransport(SmallDataFile(), ReadAll(ImportData("transp-source-only")), "TRANSP", ImportVariant::Plain);
  EXPECT_TRUE(t.noDeposition);
  EXPECT_TRUE(t.p.empty() && t.l.empty() && t.w.empty() && t.CVT.empty());
}

TEST(VariableImportTest, SeriesReadsTheExtraLinesOfTheVariablePhases) {
  const ImportDataFile d =
      parseImportDataFile(ReadAll(ImportData("zn-se-i-variable.dat")), "zn-se-i.dat", ImportVariant::VariablePhases);
  EXPECT_EQ(d.NKV, 1);
  EXPECT_EQ(d.elements, (std::vector<std::string>{"Zn", "Se", "Io"}));
  const ImportedTables t =
      convertSeries(d, ReadAll(ImportData("gasph-variable")), "GASPH", ImportVariant::VariablePhases);
  const auto p = Lines(t.p), l = Lines(t.l);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0], "Temperatur          I2        ZnI2         Se2");
  EXPECT_EQ(p[3], Row(1193, {-2.9, -1.9, -5.9}));
  // Zn and Se are the condensed elements; I (the last) is the balance.
  ASSERT_EQ(l.size(), 4u);
  // The balance element gets no column here, unlike Cl in the small Cu-O-Cl file, which is itself
  // a condensed element.
  EXPECT_EQ(l[0], "Temperatur          Zn          Se");
  // S counts iodine atoms: 2 * 0.001 + 2 * 0.01 = 0.022. That gives lg(0.01 / 0.022) = -0.34242
  // for Zn and lg(0.000002 / 0.022) = -4.04139 for Se.
  const double pI2 = 1e-3, pZnI2 = 1e-2, pSe2 = 1e-6, S = 2 * pI2 + 2 * pZnI2;
  EXPECT_EQ(l[2], Row(1173, {std::log10(pZnI2 / S), std::log10(2 * pSe2 / S)}));
}

TEST(VariableImportTest, TransportGivesRatesOfAllPhasesAndTheCompositionTable) {
  const ImportDataFile d =
      parseImportDataFile(ReadAll(ImportData("zn-se-i-variable.dat")), "zn-se-i.dat", ImportVariant::VariablePhases);
  const ImportedTables t =
      convertTransport(d, ReadAll(ImportData("transp-variable")), "TRANSP", ImportVariant::VariablePhases);
  const auto cvt = Lines(t.CVT);
  ASSERT_EQ(cvt.size(), 4u);
  // The variant's label is 12 characters wide; the variable phase's name
  // follows a blank.
  EXPECT_EQ(cvt[0], "Temperatur  " + std::string("        ZnSe") + "      ZnSe-S");
  // The rows keep a temperature field of 10 characters, so each value ends two characters left of
  // its name in the header.
  EXPECT_EQ(cvt[2], "      1253     1.00000     2.50000");
  EXPECT_EQ(cvt[3], "      1233     3.00000     3.50000");
  EXPECT_EQ(Lines(t.p).size(), 5u);
  // x of the last sink, the rate of the variable phase at the first sink;
  // one line without a line end.
  EXPECT_EQ(t.ns, "    0.400000     2.50000");
}

TEST(ImportLimitsTest, FilesBeyondTheTablesAreRefused) {
  struct Case {
    const char* file;
    std::string counts;
    bool transport;
    std::string expected;
  };
  const Case cases[] = {
      {"gasph-three-temperatures", "   23    3    2    0", false, "declares 23 gas species; the result tables hold 22"},
      {"gasph-three-temperatures", "    4    3   13    0", false,
       "declares 13 condensed phases; the result tables hold 12"},
      {"transp-two-sinks", "   23    3    2    0", true, "declares 23 gas species"},
      {"transp-two-sinks", "    4    3   13    0", true, "declares 13 condensed phases"},
  };
  for (const auto& c : cases) {
    std::string text = ReadAll(ImportData(c.file));
    // Both the old and the new counts are four fields of five characters, so the line keeps its
    // layout and only the declared number changes.
    text.replace(text.find("    4    3    2    0"), 20, c.counts);
    try {
      if (c.transport)
        convertTransport(SmallDataFile(), text, "TRANSP", ImportVariant::Plain);
      else
        convertSeries(SmallDataFile(), text, "GASPH", ImportVariant::Plain);
      ADD_FAILURE() << "accepted " << c.counts;
    } catch (const ResultFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  // The variant counts its variable phases too: 12 pure and 1 variable, or
  // a count of variable phases beyond any table.
  const ImportDataFile varData =
      parseImportDataFile(ReadAll(ImportData("zn-se-i-variable.dat")), "z.dat", ImportVariant::VariablePhases);
  // The first line exceeds the limit by one, as 12 + 1 = 13. In the second, adding 1 to the
  // largest 32-bit int would overflow, so the check must not rest on a plain int sum.
  for (const char* counts : {"    3    3   12    1", "    3    3    1 2147483647"}) {
    for (const char* file : {"transp-variable", "gasph-variable"}) {
      std::string var = ReadAll(ImportData(file));
      var.replace(var.find("    3    3    1    1"), 20, counts);
      try {
        // The returned tables are dropped; only the exception matters here.
        file[0] == 't' ? convertTransport(varData, var, "TRANSP", ImportVariant::VariablePhases)
                       : convertSeries(varData, var, "GASPH", ImportVariant::VariablePhases);
        ADD_FAILURE() << file << " accepted " << counts;
      } catch (const ResultFileError& e) {
        EXPECT_NE(std::string(e.what()).find("condensed and variable phases; the result tables hold 12"),
                  std::string::npos)
            << e.what();
      }
    }
  }
  // Counts of values the import skips are not tables: an absurd one ends
  // at the end of the file.
  std::string manyAmounts = ReadAll(ImportData("gasph-three-temperatures"));
  manyAmounts.replace(manyAmounts.find("    4    3    2    0"), 20, "    4 2000000000    2    0");
  // Only ResultFileError passes. Reserving memory for the declared count and failing with
  // std::bad_alloc would not.
  EXPECT_THROW(convertSeries(SmallDataFile(), manyAmounts, "GASPH", ImportVariant::Plain), ResultFileError);
}

TEST(ImportLimitsTest, MalformedEngineFilesNameFileAndLine) {
  struct Case {
    const char* file;
    std::string from, to, expected;
  };
  // Asterisks in an lg p are refused, whereas in an efficiency field they are replaced by a formed
  // value, because nothing else in the file can supply a pressure. The last case cuts two
  // efficiencies off their line, so a short line must be noticed too.
  const Case cases[] = {
      {"gasph-three-temperatures", "    -5.50000", "************", "GASPH, line 14: lg p"},
      {"transp-two-sinks", "  0.1500E-05", "  0.15x0E-05", "TRANSP, line 15: a transport rate"},
      {"transp-two-sinks", "       -0.00421       -0.00061\r\n", "\r\n", "TRANSP, line 22: a transport efficiency"},
  };
  for (const auto& c : cases) {
    std::string text = ReadAll(ImportData(c.file));
    text.replace(text.find(c.from), c.from.size(), c.to);
    // rfind with start 0 can match only at the beginning, so this tests for the prefix and picks
    // the converter.
    const bool transport = std::string(c.file).rfind("transp", 0) == 0;
    try {
      transport ? convertTransport(SmallDataFile(), text, "TRANSP", ImportVariant::Plain)
                : convertSeries(SmallDataFile(), text, "GASPH", ImportVariant::Plain);
      ADD_FAILURE() << "accepted " << c.to;
    } catch (const ResultFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  // An empty engine file: nothing was computed.
  EXPECT_THROW(convertSeries(SmallDataFile(), "", "GASPH", ImportVariant::Plain), ResultFileError);
}

// The importers on the files of a working directory.
struct ImportFilesTest : ::testing::Test {
  // Must stay before files, which is built from its path: members are initialised in the order of
  // their declaration.
  TempDir work;
  ExchangeFiles files{work.path()};

  // copy_file throws if the target already exists, so a test can put each name only once unless it
  // removes the file first.
  void Put(const std::string& fixture, const std::string& name) { fs::copy_file(ImportData(fixture), work / name); }
};

TEST_F(ImportFilesTest, TablesAreWrittenUnderTheDataFileName) {
  Put("cu-o-cl-small.dat", "small.dat");
  Put("transp-two-sinks", "TRANSP");
  const ImportResult r = ImportTransport(files, "small.dat");
  ASSERT_EQ(r.status, ImportResult::Status::Written) << r.message;
  for (const char* prefix : {"p_", "l_", "w_", "CVT_"}) {
    EXPECT_TRUE(fs::exists(work / (std::string(prefix) + "small.dat"))) << prefix;
    EXPECT_TRUE(files.isRecorded(std::string(prefix) + "small.dat")) << prefix;
  }
  // The data file declares no variable phases, so there is no composition table to write.
  EXPECT_FALSE(fs::exists(work / "ns_small.dat"));
  EXPECT_EQ(Lines(ReadAll(work / "CVT_small.dat")).size(), 4u);
}

TEST_F(ImportFilesTest, NoDepositionWritesStatusThreeAndRemovesTheTablesOfTheLastRun) {
  Put("cu-o-cl-small.dat", "small.dat");
  // Tables left by an earlier run; if they stayed, they would pass for the result of this one.
  for (const char* prefix : {"p_", "l_", "w_", "CVT_"}) WriteAll(work / (std::string(prefix) + "small.dat"), "old");
  WriteAll(work / "erf.tmp", "0 0\r\n");
  Put("transp-source-only", "TRANSP");
  const ImportResult r = ImportTransport(files, "small.dat");
  EXPECT_EQ(r.status, ImportResult::Status::NoDeposition);
  // The status file is replaced as a whole, and nothing of the earlier "0 0" remains.
  EXPECT_EQ(ReadAll(work / "erf.tmp"), "3\r\nNo depositon at sink temperature\r\n");
  for (const char* prefix : {"p_", "l_", "w_", "CVT_"})
    EXPECT_FALSE(fs::exists(work / (std::string(prefix) + "small.dat"))) << prefix;
}

TEST_F(ImportFilesTest, MissingFilesFailWithoutTables) {
  Put("gasph-three-temperatures", "Gasph");  // the engine's file in another letter case
  ImportResult r = ImportSeries(files, "small.dat");
  EXPECT_EQ(r.status, ImportResult::Status::Failed);
  EXPECT_NE(r.message.find("small.dat"), std::string::npos) << r.message;
  Put("cu-o-cl-small.dat", "small.dat");
  r = ImportSeries(files, "small.dat");
  // Success here means that "Gasph" was found for GASPH, on file systems that distinguish letter
  // case as well.
  EXPECT_EQ(r.status, ImportResult::Status::Written) << r.message;
  fs::remove(work / "Gasph");
  r = ImportSeries(files, "small.dat");
  EXPECT_EQ(r.status, ImportResult::Status::Failed);
  EXPECT_NE(r.message.find("GASPH"), std::string::npos) << r.message;
  // The successful run before had written this table. The failed one must take it away, so that
  // old values are not shown as new.
  EXPECT_FALSE(fs::exists(work / "p_small.dat"));
}

}  // namespace
}  // namespace pelkaro::test
