/*
 * Checks the lookup of molar masses by element symbol, first in the table that ElementTable()
 * names and then in small tables written to a temporary directory. Each lookup takes the path of
 * the table along with the symbol. The full table is compared with known weights and also read
 * line by line, so that its layout and the lookup are tested against each other. The small tables
 * show the rules for repeated rows, surplus lines and a missing file, and which of two tables is
 * chosen.
 */
#include "frontend/core/element_table/element_table.hpp"

#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"
#include "common/numbers.hpp"
#include "tests/support/front_end_files.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>

namespace pelkaro::test {
namespace {

TEST(ElementTable, CommonStandardAtomicWeights) {
  struct Case {
    const char* symbol;
    double mass;
  } cases[] = {
      {"H", 1.008},       {"C", 12.011},    {"N", 14.007},  {"O", 15.999}, {"Na", 22.98976928},
      {"Al", 26.9815384}, {"Si", 28.085},   {"S", 32.06},   {"Cl", 35.45}, {"K", 39.0983},
      {"Ca", 40.078},     {"Fe", 55.845},   {"Cu", 63.546}, {"Zn", 65.38}, {"Mo", 95.95},
      {"Ag", 107.8682},   {"I", 126.90447}, {"W", 183.84},  {"Pb", 207.2}, {"U", 238.02891},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(IsKnownElement(ElementTable(), c.symbol)) << c.symbol;
    EXPECT_DOUBLE_EQ(ElementMolarMass(ElementTable(), c.symbol), c.mass) << c.symbol;
  }
}

TEST(ElementTable, HasTheElementsOneTo103InRowLayout) {
  const auto lines = readTextLines(ElementTable());
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 103u);
  std::set<std::string> symbols;
  double previousMass = 0;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    // Guards the access to line[0] and line[1] and the substr(2) below.
    ASSERT_GE(line.size(), 3u);
    // Columns 1..2: a capital and a blank, or a capital and a small letter.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(line[0]))) << line;
    // The cast is needed because the character functions of the C library are undefined for
    // negative char values.
    EXPECT_TRUE(line[1] == ' ' || std::islower(static_cast<unsigned char>(line[1]))) << line;
    std::istringstream rest(line.substr(2));
    int z = 0;
    std::string mass;
    rest >> z >> mass;
    // The rows are in the order of the atomic numbers, so index 0 holds element 1.
    EXPECT_EQ(z, static_cast<int>(i) + 1) << line;
    EXPECT_NE(mass.find('.'), std::string::npos) << line;
    // One-letter symbols are padded in the table, "H " for instance, but are looked up without the
    // blank.
    const std::string symbol = RemoveChar(line.substr(0, 2), ' ');
    EXPECT_TRUE(symbols.insert(symbol).second) << "twice: " << symbol;
    const double m = ElementMolarMass(ElementTable(), symbol);
    double written = 0;
    EXPECT_TRUE(common::num::parseReal(mass, written)) << line;
    EXPECT_DOUBLE_EQ(m, written) << line;
    // Molar masses grow with the atomic number except for the known
    // inversions Ar/K, Co/Ni, Te/I, Th/Pa, U/Np and Pu/Am, and Cm/Bk, whose
    // longest-lived isotopes both have the mass number 247.
    if (!(symbol == "K" || symbol == "Ni" || symbol == "I" || symbol == "Pa" || symbol == "Np" || symbol == "Am" ||
          symbol == "Bk")) {
      EXPECT_GT(m, previousMass) << line;
    }
    // Also set after an exempt element, so the next one is compared with the lower mass: Ca with
    // 40.078 against K with 39.0983.
    previousMass = m;
  }
}

TEST(ElementTable, UnknownSymbolsAndMissingTable) {
  // Symbols must match exactly: case counts, and "Cu " with its blank is not found. An unknown
  // symbol has the mass 9999.0, so callers need IsKnownElement to tell it from a real one.
  for (const char* s : {"Xx", "cu", "CU", "", "Cu ", "NN"}) {
    EXPECT_FALSE(IsKnownElement(ElementTable(), s)) << s;
    EXPECT_EQ(ElementMolarMass(ElementTable(), s), 9999.0) << s;
  }
  TempDir dir;
  EXPECT_FALSE(IsKnownElement(dir / "pse.pse", "Cu"));
  EXPECT_EQ(ElementMolarMass(dir / "pse.pse", "Cu"), 9999.0);
}

TEST(ElementTable, LastRowWinsAndOnly103LinesAreRead) {
  TempDir dir;
  std::string table = "Cu   29   63.546\nO     8   15.999\nCu   29   64.000   a second copper row\nbad line\n";
  // Four lines stand above; the 99 rows added here, for i from 4 to 102, bring the table to
  // exactly 103.
  for (int i = 4; i < 103; ++i) table += "Xe   54   131.293\n";
  table += "Zr   40   91.222\n";  // line 104: not read
  WriteAll(dir / "pse.pse", table);
  // The third line overrides the 63.546 of the first, and the words behind its mass do no harm.
  EXPECT_EQ(ElementMolarMass(dir / "pse.pse", "Cu"), 64.0);
  EXPECT_EQ(ElementMolarMass(dir / "pse.pse", "O"), 15.999);
  EXPECT_FALSE(IsKnownElement(dir / "pse.pse", "Zr"));
}

TEST(ElementTable, WorkingDirectoryTableComesFirst) {
  TempDir dir;
  // No pse.pse exists there yet, so the second argument is returned as the fallback.
  EXPECT_EQ(locateElementTable(dir.path(), ElementTable()), ElementTable());
  WriteAll(dir / "pse.pse", "Cu   29   60.0\n");
  EXPECT_EQ(locateElementTable(dir.path(), ElementTable()), dir / "pse.pse");
}

}  // namespace
}  // namespace pelkaro::test
