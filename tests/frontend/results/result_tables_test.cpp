// Readers of the result tables and series files the main-window graphs draw
// from, and of the counts and molar masses they need.
#include "frontend/core/results/result_tables.hpp"

#include "common/numbers.hpp"
#include "tests/support/temp_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pelkaro {
namespace {

// "%W.Df": the number module writes the expected texts with a point in the
// decimal-comma run too (the common tests compare it with the C library).
std::string fmt(const char* f, double v) {
  // The doubled percent sign matches the literal one, so "%12.5f" yields width 12 and decimals 5.
  int width = 0, decimals = 0;
  std::sscanf(f, "%%%d.%df", &width, &decimals);
  std::string s = common::num::fixed(v, decimals);
  common::num::padLeft(s, 0, width);
  return s;
}
// Right-aligns a name in 12 characters, so "CuO" gets nine blanks. The min keeps the unsigned
// subtraction from wrapping round for a longer name, which is then appended whole.
std::string name12(const std::string& n) { return std::string(12 - std::min<std::size_t>(12, n.size()), ' ') + n; }

// A "p_" table as the result import writes it.
std::string resultTable(const std::vector<std::string>& names, const std::vector<std::vector<double>>& rows) {
  // The first number of each row is the temperature and the rest belong to the names in order. An
  // empty second header line follows the names, as the reader expects for TableLayout::Result.
  std::string s = "Temperatur";
  for (const auto& n : names) s += name12(n);
  s += "\r\n\r\n";
  for (const auto& r : rows) {
    s += fmt("%10.0f", r[0]);
    for (std::size_t i = 1; i < r.size(); ++i) s += fmt("%12.5f", r[i]);
    s += "\r\n";
  }
  return s;
}

TEST(ResultTableReader, ReadsNamesTemperaturesAndValues) {
  std::istringstream in(resultTable({"Cl2", "CuCl", "Cu3Cl3"}, {{1273, -1.5, -2.25, -30}, {1253, -1.6, -2.5, -3.125}}));
  const ResultTable t = parseResultTable(in, "p_cu.dat", TableLayout::Result, 3);
  EXPECT_EQ(t.names, (std::vector<std::string>{"Cl2", "CuCl", "Cu3Cl3"}));
  ASSERT_EQ(t.rows(), 2u);
  EXPECT_EQ(t.x[0], 1273);
  EXPECT_EQ(t.x[1], 1253);
  // Exact comparison works because these values have at most five decimals and so read back from
  // the text as the same doubles.
  EXPECT_EQ(t.values[0], (std::vector<double>{-1.5, -2.25, -30}));
  EXPECT_EQ(t.values[1], (std::vector<double>{-1.6, -2.5, -3.125}));
}

// The importers write the names after "Temperatur" (10 characters): the
// series and the migration rates read them from there, whole; the graphs
// read from 12 and keep the last ten characters of a longer name.
TEST(ResultTableReader, NamesAreReadFromWhereTheCallerSays) {
  const std::string text = "TemperaturCu2Cl2O3H4ab         CuO\r\n\r\n      1253     1.00000     2.00000\r\n";
  struct Case {
    std::size_t nameStart;
    std::vector<std::string> names;
  } cases[] = {
      {kNamesAfterTemperatur, {"Cu2Cl2O3H4ab", "CuO"}},
      {kNamesAfterVariableLabel, {"2Cl2O3H4ab", "CuO"}},
  };
  // The long name fills characters 10 to 21 of the header. Read from 12 it loses its first two,
  // "Cu", while the values stay the same because nameStart concerns only the header.
  for (const auto& c : cases) {
    std::istringstream in(text);
    const ResultTable t = parseResultTable(in, "CVT_cu.dat", TableLayout::Result, 2, c.nameStart);
    EXPECT_EQ(t.names, c.names) << c.nameStart;
    ASSERT_EQ(t.rows(), 1u);
    EXPECT_EQ(t.values[0], (std::vector<double>{1.0, 2.0}));
  }
}

TEST(ResultTableReader, NonFiniteValuesAreKeptAndTrailingBlankLinesSkipped) {
  // Here the lines end in LF alone. The last one holds only blanks and must not be taken for a row
  // without a temperature.
  std::istringstream in("Temperatur        Cu         O\n\n      1273         Nan        -Inf\n   \n");
  const ResultTable t = parseResultTable(in, "l_cu.dat", TableLayout::Result, 2);
  ASSERT_EQ(t.rows(), 1u);
  EXPECT_TRUE(std::isnan(t.values[0][0]));
  EXPECT_TRUE(std::isinf(t.values[0][1]));
}

TEST(ResultTableReader, MalformedRowsNameTheFileAndTheLine) {
  struct Case {
    const char* text;
    int columns;
    const char* message;
  } cases[] = {
      {"Temperatur        Cu\n\n      1273    -1.00000\n      1253    ********\n", 1, "p_cu.dat, line 4: column 1"},
      {"Temperatur        Cu         O\n\n      1273    -1.00000\n", 2, "p_cu.dat, line 3: column 2 is missing"},
      {"Temperatur        Cu\n\n        ab    -1.00000\n", 1, "p_cu.dat, line 3: the first column"},
  };
  for (const auto& k : cases) {
    std::istringstream in(k.text);
    try {
      parseResultTable(in, "p_cu.dat", TableLayout::Result, k.columns);
      ADD_FAILURE() << "no error for " << k.text;
    } catch (const ResultFileError& e) {
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
    }
  }
}

TEST(ResultTableReader, SeriesFileLayouts) {
  // "pserie.tmp": 10-character label, 12-character amounts.
  std::string pserie = "      n   " + name12("CuCl") + name12("Cl2") + "\r\n     mmol     lg[p(i)]    lg[p(i)]\r\n\r\n";
  // The amount takes 12 characters with six decimals, against 10 without decimals for a
  // temperature. The three series files in this test also have three header lines where a result
  // table has two.
  pserie += fmt("%12.6f", 0.01) + fmt("%12.5f", -2.5) + fmt("%12.5f", -4.0) + "\r\n";
  std::istringstream pin(pserie);
  const ResultTable p = parseResultTable(pin, "pserie.tmp", TableLayout::QuantitySeries, 2);
  EXPECT_EQ(p.names, (std::vector<std::string>{"CuCl", "Cl2"}));
  ASSERT_EQ(p.rows(), 1u);
  EXPECT_DOUBLE_EQ(p.x[0], 0.01);
  EXPECT_EQ(p.values[0], (std::vector<double>{-2.5, -4.0}));

  // "wserie.tmp" of a quantity series: a 31-character label, and a name
  // that fills its whole field.
  std::string wserie = "   n(mmol)         T2        T1" + name12("CuCl") + name12("Cu3Cl3Cl2O2x") + "\r\n\r\n\r\n";
  wserie += fmt("%10.6f", 0.02) + "      1273      1173 " + fmt("%12.5f", 0.125) + fmt("%12.5f", -0.5) + "\r\n";
  std::istringstream win(wserie);
  const ResultTable w = parseResultTable(win, "wserie.tmp", TableLayout::TransportSeries, 2);
  // The two names touch in the header as "CuClCu3Cl3Cl2O2x", so they can be told apart only by
  // field width and not by blanks.
  EXPECT_EQ(w.names, (std::vector<std::string>{"CuCl", "Cu3Cl3Cl2O2x"}));
  ASSERT_EQ(w.rows(), 1u);
  EXPECT_DOUBLE_EQ(w.x[0], 0.02);
  // Only the amount and the species values are kept here; the two temperatures between them must
  // not turn up as values.
  EXPECT_EQ(w.values[0], (std::vector<double>{0.125, -0.5}));

  // "trserie.tmp" of a mean-temperature series: a 30-character label.
  std::string trserie = "   T(mean)        T2        T1" + name12("CuO") + "\r\n" + std::string(31, ' ') +
                        "        mg/h\r\n\r\n" + "      1073      1123      1023 " + fmt("%12.3f", 0.25) + "\r\n";
  std::istringstream tin(trserie);
  const ResultTable tr = parseResultTable(tin, "trserie.tmp", TableLayout::TransportSeries, 1);
  // The same layout has to find the names after a label of 30 characters as well as after one of
  // 31, although the values start at character 31 in both files.
  EXPECT_EQ(tr.names, (std::vector<std::string>{"CuO"}));
  EXPECT_EQ(tr.x, (std::vector<double>{1073}));
  EXPECT_EQ(tr.values[0], (std::vector<double>{0.25}));
}

class GraphFilesTest : public ::testing::Test {
 protected:
  testsupport::TempDir tmp_;
  // Binary mode keeps the line ends as given on every platform. The temporary stream closes at the
  // end of the statement, so the file is complete before a reader opens it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  // Refers to the path of tmp_ and so must be declared after it.
  const std::filesystem::path& dir_ = tmp_.path();
};

TEST_F(GraphFilesTest, MissingTableIsNulloptAndCountsAndMolarMassesAreRead) {
  // A missing table is an ordinary case and gives nullopt, while a missing data file throws, as
  // checked at the end of this test.
  EXPECT_FALSE(readResultTable(dir_ / "p_none.dat", TableLayout::Result, 3).has_value());
  write("cu.dat", "'System Cu-O-Cl'\r\n   3   2   9   7   0   1   0   2000\r\n");
  const DataFileCounts c = readDataFileCounts(dir_ / "cu.dat");
  EXPECT_EQ(c.NE, 3);
  EXPECT_EQ(c.NEC, 2);
  EXPECT_EQ(c.NG, 9);
  EXPECT_EQ(c.NKR, 7);
  // NKV is the sixth number of the line; the 0 before it is passed over.
  EXPECT_EQ(c.NKV, 1);
  write("textfile", "'Cu,O,Cl'\n'Cu,CuCl'\n'Cu,CuO'\n    63.54600    79.54540\n");
  EXPECT_EQ(readMolarMasses(dir_ / "textfile", 2), (std::vector<double>{63.546, 79.5454}));
  // The file holds two molar masses, so asking for a third is an error and not a shorter list.
  EXPECT_THROW(readMolarMasses(dir_ / "textfile", 3), ResultFileError);
  EXPECT_THROW(readDataFileCounts(dir_ / "missing.dat"), ResultFileError);
}

TEST_F(GraphFilesTest, CountsTheRowsAfterTheTwoHeaderLines) {
  // A missing file counts as no rows, the same as a table with only its header, so callers need
  // not check for the file first.
  EXPECT_EQ(countDataRows(dir_ / "p_none.dat"), 0);
  write("p_cu.dat", "Temperatur          Cu\r\n\r\n      1273     1.00000\r\n      1253     2.00000\r\n");
  EXPECT_EQ(countDataRows(dir_ / "p_cu.dat"), 2);
  write("p_head.dat", "Temperatur          Cu\r\n\r\n");
  EXPECT_EQ(countDataRows(dir_ / "p_head.dat"), 0);
}

}  // namespace
}  // namespace pelkaro
