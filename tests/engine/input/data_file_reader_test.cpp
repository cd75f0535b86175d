// The data file in its layouts: codes of the reader and of the starting
// amounts, the limits, the name splitting and the alternative block.
#include "engine/input/data_file_reader.hpp"

#include "engine/core/errors.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace orvex {
namespace {

using test::DataFileSpec;
using test::GasSpec;
using test::PhaseSpec;
using test::VariablePhaseSpec;

// Six values per data set, addressed from index 0. The third value here and in kSolidData is
// non-zero, so the last one, T0, has to be non-zero too: ReaderCodes shows that a third value of
// 1.5 with T0 = 0 yields code 2.
const DataSet kGasData{1000., -50., 7.0, 0.5, -0.2, 298.1};
const DataSet kSolidData{-20000., -10., 12.0, 1.0, -1.5, 298.1};

// Cu, Cl: two gas species and two condensed phases.
DataFileSpec copperChlorine() {
  // This base file has to read with code 0 in both stages, because the table tests change one
  // aspect of it and attribute the resulting code to that change. The gas starting amounts are
  // left at the default of the spec, which the first test expects to be 1e-8.
  DataFileSpec s;
  s.title = "System Cu-Cl";
  s.elements = {"Cu", "Cl"};
  s.NEC = 2;
  s.gases = {{"CuCl", kGasData, {1, 1}}, {"Cl2", kGasData, {0, 2}}};
  s.phases = {{"Cu", kSolidData, {1, 0}, 63.546}, {"CuCl (l)", kSolidData, {1, 1}, 98.999}};
  return s;
}

VariablePhaseSpec twoComponentPhase(int model) {
  VariablePhaseSpec v;
  v.name = "(Cu,Cl)ss";
  v.components = {kSolidData, kSolidData};
  v.nkokv = 2;
  // Numbers of the condensed elements that make up the phase, counted from 1. nkokv says how many
  // of them are in use; unused places hold 0 and follow the used ones.
  v.ikokv = {1, 2};
  v.model = model;
  v.params = {1.0, 2.0};
  v.start = {0.5, 0.5};
  v.molarData = {63.5, 35.5};
  return v;
}

// Adds oxygen as a third condensed element and a variable phase with the
// given component list.
void withThreeCondensedElements(DataFileSpec& s, std::vector<int> ikokv, std::vector<double> start) {
  s.elements = {"Cu", "Cl", "O"};
  s.NEC = 3;
  // A new element adds a column to the stoichiometry, so the existing rows are widened with 0 to
  // keep their length equal to the number of elements.
  for (auto& g : s.gases) g.stoich.push_back(0);
  for (auto& p : s.phases) p.stoich.push_back(0.0);
  auto v = twoComponentPhase(1);
  // There are now three component places while nkokv stays 2. That leaves one zero in ikokv, and
  // the callers vary where this zero stands.
  v.components.assign(3, kSolidData);
  v.ikokv = std::move(ikokv);
  v.start = std::move(start);
  s.variablePhases = {v};
}

struct Read {
  // -1 marks a stage that was not reached. When the data code is non-zero, amounts keeps -1 and
  // cannot be mistaken for a successful 0.
  int data = -1, amounts = -1;
};

// Reads a whole file as the run control does: data, starting amounts, names.
Read readAll(Engine& e, const std::string& text, int iform = 0) {
  std::istringstream in(text);
  common::FreeFormatReader r(in, "test.dat");
  // The layout has to be chosen before readDataFile runs, since the same reader call handles the
  // layouts that the tests select with 0, 1 and 2.
  e.run.IFORM = iform;
  Read res;
  res.data = readDataFile(e, r);
  // The stages consume one stream in sequence, so a failed stage ends the read; the next one would
  // start at the wrong place in the text.
  if (res.data != 0) return res;
  res.amounts = readStartingAmounts(e, r);
  if (res.amounts != 0) return res;
  readNameBlock(e, r);
  if (e.sys.altInput) readAlternativeBlock(e, r);
  return res;
}

class DataFileReader : public ::testing::Test {
 protected:
  // Declared before the engine that receives it, so the stream is constructed first and destroyed
  // last.
  std::ostringstream out_;
  std::unique_ptr<Engine> e_ = makeEngine(".", out_);
};

TEST_F(DataFileReader, ReadsTheStandardLayoutIntoTheSystemModel) {
  const Read r = readAll(*e_, test::writeLayout0(copperChlorine()));
  ASSERT_EQ(r.data, 0);
  ASSERT_EQ(r.amounts, 0);
  const SystemModel& s = e_->sys;
  // The title is held at a fixed width filled with blanks: 12 characters of text plus 68 blanks
  // give 80.
  EXPECT_EQ(s.TITEL, std::string("System Cu-Cl").append(68, ' '));
  EXPECT_EQ(s.NE, 2);
  EXPECT_EQ(s.NG, 2);
  EXPECT_EQ(s.NKR, 2);
  EXPECT_EQ(s.ITMAX, 2000);
  // Species first, then element, both counted from 1: Cl2 is gas 2 and Cl is element 2, hence 2
  // atoms.
  EXPECT_EQ(s.AGS(2, 2), 2);
  EXPECT_DOUBLE_EQ(s.AKR(2, 1), 1.0);
  EXPECT_DOUBLE_EQ(s.gasData(1, 1)[0], 1000.0);
  // The first index is the temperature interval and the second the phase, while the position
  // inside the data set counts from 0, so [5] is T0.
  EXPECT_DOUBLE_EQ(s.condData(1, 2)[5], 298.1);
  EXPECT_DOUBLE_EQ(s.molarMass(2), 98.999);
  EXPECT_DOUBLE_EQ(s.YGS0(1), 1e-8);
  // Gas names are filled with blanks to 12 characters, names of condensed phases to 30.
  EXPECT_EQ(s.NAMGS(1), "CuCl        ");
  EXPECT_EQ(s.NAMGS(2), "Cl2         ");
  EXPECT_EQ(s.NAMKR(1), std::string("Cu").append(28, ' '));
  EXPECT_FALSE(s.altInput);
  // The solver starts from the identity maps and the starting amounts.
  EXPECT_EQ(e_->sol.IGS(2), 2);
  EXPECT_EQ(e_->sol.NGA, 2);
  EXPECT_DOUBLE_EQ(e_->sol.YGS(2), 1e-8);
}

TEST_F(DataFileReader, ReadsTheCopperOxygenChlorineExample) {
  std::ifstream in(std::string(ORVEX_EXAMPLES_DIR) + "/cu-o-cl.dat");
  ASSERT_TRUE(in) << "examples/cu-o-cl.dat";
  std::stringstream text;
  text << in.rdbuf();
  const Read r = readAll(*e_, text.str());
  ASSERT_EQ(r.data, 0);
  ASSERT_EQ(r.amounts, 0);
  const SystemModel& s = e_->sys;
  EXPECT_EQ(s.NG, 9);
  EXPECT_EQ(s.NKR, 7);
  EXPECT_EQ(s.NAMGS(9), "CuO         ");
  // A name inside the list keeps its blank and its suffix; 6 characters plus 24 blanks make up the
  // width of 30.
  EXPECT_EQ(s.NAMKR(2), std::string("Cu (l)").append(24, ' '));
  EXPECT_EQ(s.NAMKR(7), std::string("Cu2O").append(26, ' '));
  EXPECT_DOUBLE_EQ(s.gasData(1, 3)[0], -61791.0);
  EXPECT_DOUBLE_EQ(s.AKR(7, 1), 2.0);
  EXPECT_DOUBLE_EQ(s.molarMass(7), 143.0914);
}

TEST_F(DataFileReader, LimitsAreAcceptedAtTheirMaximum) {
  DataFileSpec s;
  // The remainder keeps the symbols at two characters: E1 to E9, then E0 for the tenth.
  for (int k = 1; k <= 10; ++k) s.elements.push_back("E" + std::to_string(k % 10));
  s.NEC = 8;
  for (int i = 1; i <= 80; ++i) {
    std::vector<int> a(10, 0);
    // The single atom moves through the elements in turn, so species 1, 11 and 21 share the first
    // element and each of the ten elements occurs in eight species.
    a[static_cast<std::size_t>((i - 1) % 10)] = 1;
    s.gases.push_back({"G" + std::to_string(i), kGasData, a});
  }
  for (int i = 1; i <= 30; ++i) {
    // Condensed phases have a column per condensed element, 8 here, whereas gas species have one
    // for each of the 10 elements.
    std::vector<double> a(8, 0.0);
    a[static_cast<std::size_t>((i - 1) % 8)] = 1.0;
    s.phases.push_back({"P" + std::to_string(i), kSolidData, a, 10.0 + i});
  }
  for (int m = 1; m <= 3; ++m) {
    VariablePhaseSpec v = twoComponentPhase(1);
    v.name = "V" + std::to_string(m);
    v.components.assign(8, kSolidData);
    v.ikokv = {1, 2, 0, 0, 0, 0, 0, 0};
    v.start.assign(8, 0.1);
    s.variablePhases.push_back(v);
  }
  // NKR0 may equal the number of condensed phases; ReaderCodes has the neighbouring case, 3 with
  // two phases, which gives code 1.
  s.NKR0 = 30;
  s.NKV0 = 3;
  const Read r = readAll(*e_, test::writeLayout0(s));
  EXPECT_EQ(r.data, 0);
  EXPECT_EQ(r.amounts, 0);
  EXPECT_EQ(e_->sys.NAMGS(80), "G80         ");
  EXPECT_EQ(e_->sys.NAMKR(30), std::string("P30").append(27, ' '));
  EXPECT_EQ(e_->sys.NAMKV(3), std::string("V3").append(28, ' '));
  EXPECT_DOUBLE_EQ(e_->sys.molarMass(30), 40.0);
}

TEST_F(DataFileReader, ReaderCodes) {
  struct Case {
    const char* name;
    void (*change)(DataFileSpec&);
    int code;
  };
  // Code 1 stands for counts outside the limits, 2 for a data set that needs T0 and lacks it, 3
  // for an unacceptable description of a variable phase. The rows with 0 pin the accepted side of
  // a rule.
  const Case cases[] = {
      {"81 gas species", [](DataFileSpec& s) { s.gases.resize(81, s.gases[0]); }, 1},
      {"31 condensed phases", [](DataFileSpec& s) { s.phases.resize(31, s.phases[0]); }, 1},
      {"11 elements",
       [](DataFileSpec& s) {
         s.elements.resize(11, "X");
         // The gas rows grow along with the element list so that the element count is what gets
         // refused. NEC stays 2, so the condensed phases keep their two columns.
         for (auto& g : s.gases) g.stoich.resize(11, 0);
       },
       1},
      {"NKR0 above NKR", [](DataFileSpec& s) { s.NKR0 = 3; }, 1},
      {"4 variable phases", [](DataFileSpec& s) { s.variablePhases.assign(4, twoComponentPhase(1)); }, 1},
      {"a = 1.5 without T0", [](DataFileSpec& s) { s.phases[1].data = {-100., -5., 1.5, 0., 0., 0.}; }, 2},
      {"a = 0 and T0 = 0 is no heat-capacity function",
       [](DataFileSpec& s) { s.gases[0].data = {-100., -5., 0., 3., 2., 0.}; }, 0},
      {"a component without T0",
       [](DataFileSpec& s) {
         auto v = twoComponentPhase(1);
         // The second component is changed, not the first, so the check has to go through the
         // component list to find it.
         v.components[1][5] = 0.0;
         s.variablePhases = {v};
       },
       2},
      {"NKOKV below 2",
       [](DataFileSpec& s) {
         auto v = twoComponentPhase(1);
         v.nkokv = 1;
         // The list is shortened to match the count of 1, which leaves the count itself as the
         // reason for code 3.
         v.ikokv = {1, 0};
         s.variablePhases = {v};
       },
       3},
      {"model 0", [](DataFileSpec& s) { s.variablePhases = {twoComponentPhase(0)}; }, 3},
      {"no model parameter",
       [](DataFileSpec& s) {
         auto v = twoComponentPhase(1);
         v.params.clear();
         s.variablePhases = {v};
       },
       3},
      {"components 1, 0, 3 are not a leading list",
       [](DataFileSpec& s) { withThreeCondensedElements(s, {1, 0, 3}, {0.5, 0.5, 0.5}); }, 3},
      {"components 1, 3, 0 are", [](DataFileSpec& s) { withThreeCondensedElements(s, {1, 3, 0}, {0.5, 0.0, 0.5}); },
       0},
      {"a component that is not a condensed element",
       [](DataFileSpec& s) {
         auto v = twoComponentPhase(1);
         // With two condensed elements the valid numbers are 1 and 2, so 9 refers to none of them.
         v.ikokv = {1, 9};
         s.variablePhases = {v};
       },
       3},
  };
  for (const auto& c : cases) {
    DataFileSpec s = copperChlorine();
    c.change(s);
    // A new engine for each row keeps values read in one case from reaching the next.
    auto e = makeEngine(".", out_);
    EXPECT_EQ(readAll(*e, test::writeLayout0(s)).data, c.code) << c.name;
  }
}

TEST_F(DataFileReader, StartingAmountCodes) {
  struct Case {
    const char* name;
    void (*change)(DataFileSpec&);
    int code;
  };
  // Code 3 concerns gas amounts and code 4 variable-phase amounts. A gas amount has to be above 0;
  // for a variable phase the model decides whether 0 is allowed.
  const Case cases[] = {
      {"a gas amount of 0", [](DataFileSpec& s) { s.gases[1].start = 0.0; }, 3},
      {"a negative gas amount", [](DataFileSpec& s) { s.gases[0].start = -1e-8; }, 3},
      {"model 7 accepts 0",
       [](DataFileSpec& s) {
         auto v = twoComponentPhase(7);
         v.start = {0.0, 0.5};
         s.variablePhases = {v};
       },
       0},
      {"model 1 refuses 0",
       [](DataFileSpec& s) {
         auto v = twoComponentPhase(1);
         // Same amounts as in the row for model 7, so the model number alone turns the result from
         // 0 into 4.
         v.start = {0.0, 0.5};
         s.variablePhases = {v};
       },
       4},
      {"model 7 refuses a negative amount",
       [](DataFileSpec& s) {
         auto v = twoComponentPhase(7);
         v.start = {0.5, -0.1};
         s.variablePhases = {v};
       },
       4},
  };
  for (const auto& c : cases) {
    DataFileSpec s = copperChlorine();
    c.change(s);
    auto e = makeEngine(".", out_);
    const Read r = readAll(*e, test::writeLayout0(s));
    // Confirms that the second stage was reached; otherwise the amounts code would still be -1.
    EXPECT_EQ(r.data, 0) << c.name;
    EXPECT_EQ(r.amounts, c.code) << c.name;
  }
}

TEST_F(DataFileReader, NineStartingAmountsForTenSpeciesRunIntoTheNameBlock) {
  DataFileSpec s = copperChlorine();
  s.gases.resize(10, s.gases[0]);
  std::string text = test::writeLayout0(s);
  // Drop the tenth starting amount: the read then meets the quoted element list.
  const std::string ten = " 1e-08 1e-08 1e-08 1e-08 1e-08 1e-08 1e-08 1e-08 1e-08 1e-08\n";
  const auto at = text.find(ten);
  // The search depends on the exact number format of the writer. Stopping here prevents the test
  // from going on with an unaltered text if that format changes.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, ten.size(), " 1e-08 1e-08 1e-08 1e-08 1e-08 1e-08 1e-08 1e-08 1e-08\n");
  const Read r = readAll(*e_, text);
  EXPECT_EQ(r.data, 0);
  EXPECT_EQ(r.amounts, 1);
}

TEST_F(DataFileReader, VariablePhaseAmountsThatCannotBeReadGiveCode2) {
  DataFileSpec s = copperChlorine();
  s.variablePhases = {twoComponentPhase(1)};
  std::string text = test::writeLayout0(s);
  const auto at = text.find(" 0.5 0.5\n");
  ASSERT_NE(at, std::string::npos);
  // The 9 characters replaced are the whole matched text including its line end. The second amount
  // is then missing, and the result is 2, where the same kind of shortage among the gas amounts
  // gives 1.
  text.replace(at, 9, " 0.5\n");  // one amount for two condensed elements
  EXPECT_EQ(readAll(*e_, text).amounts, 2);
}

TEST(NameSplitting, LastNameEndsAtItsFirstBlankOthersAtACommma) {
  struct Case {
    const char* list;
    int count;
    std::vector<std::string> names;
  };
  // The position decides what a blank means: "Cu (l)" in the middle stays whole, while "CuCl (l)"
  // at the end becomes "CuCl".
  const Case cases[] = {
      {"CuO,Cu2O,CuCl (l)", 3, {"CuO", "Cu2O", "CuCl"}},
      {"Cu,Cu (l),CuCl", 3, {"Cu", "Cu (l)", "CuCl"}},
      {"Cu,CuCl,Cu3Cl3,Cl,Cl2,O2,O,OCl,CuO", 9, {"Cu", "CuCl", "Cu3Cl3", "Cl", "Cl2", "O2", "O", "OCl", "CuO"}},
      {"Averyveryverylongname,B", 2, {"Averyveryver", "B"}},  // cut to 12 characters
      {"A,B", 3, {"A", "B", ""}},                             // fewer names than announced
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    splitNames(std::string(c.list), c.count, 12, [&](int, const std::string& n) {
      // Trailing blanks are removed so that the expected names need no padding; a missing name
      // then compares as an empty string.
      std::string t = n;
      while (!t.empty() && t.back() == ' ') t.pop_back();
      got.push_back(t);
    });
    // Comparing whole vectors also checks the order and number of callbacks: "A,B" with a count of
    // 3 has to deliver a third, empty name.
    EXPECT_EQ(got, c.names) << c.list;
  }
}

TEST_F(DataFileReader, AlternativeBlockOnlyForATitleBeginningWithAltInput) {
  struct Case {
    const char* title;
    bool alt;
  };
  // The match is case-sensitive, includes the underscore and applies to the start of the title,
  // and each refused title breaks one of these conditions.
  const Case cases[] = {
      {"altInput_ Cu-Cl", true}, {"altInput Cu-Cl", false}, {"x altInput_", false}, {"AltInput_ Cu-Cl", false}};
  // Term lists: per species name, NTR, Tr, H, S, n and n pairs; then the ranges.
  const std::string block =
      "'CuCl' 1 298.15 91000. 237.2 2 37.0 0 0.002 1\n 1000. 1 40.0 0\n"
      "'Cl2' 0 298.15 0. 223.1 1 36.0 0\n"
      "'Cu' 0 298.15 0. 33.2 2 22.6 0 0.0063 1\n"
      "'CuCl (l)' 0 298.15 -120000. 100.0 1 66.9 0\n";
  for (const auto& c : cases) {
    DataFileSpec s = copperChlorine();
    s.title = c.title;
    auto e = makeEngine(".", out_);
    // The block is appended in all cases. For the other titles readAll leaves it unread, so the
    // extra text after the names does no harm.
    const Read r = readAll(*e, test::writeLayout0(s) + block);
    ASSERT_EQ(r.data, 0);
    EXPECT_EQ(e->sys.altInput, c.alt) << c.title;
    if (c.alt) {
      const TermData& d = e->sys.altGas(1);
      EXPECT_EQ(d.name, "CuCl");
      EXPECT_EQ(d.ntr, 1);
      EXPECT_DOUBLE_EQ(d.H, 91000.0);
      // The two pairs of the CuCl record are 37.0 with exponent 0 and 0.002 with exponent 1, hence
      // e[1] = 1. Its single transition follows on the next line: 1000 as temperature, then one
      // pair starting with 40.0.
      EXPECT_EQ(d.base.n, 2);
      EXPECT_DOUBLE_EQ(d.base.e[1], 1.0);
      EXPECT_DOUBLE_EQ(d.Ttr[0], 1000.0);
      EXPECT_DOUBLE_EQ(d.ranges[0].c[0], 40.0);
      // Gas species come first in the block, then the condensed phases, so condensed phase 2 is
      // the fourth record.
      EXPECT_DOUBLE_EQ(e->sys.altCond(2).H, -120000.0);
    }
  }
}

TEST_F(DataFileReader, NameBlockFirstLayout) {
  // IFORM = 1: header, name block, molar masses, gas data, the fixed-column
  // names of the pure phases, NG numbers in place of the molar masses, the
  // pure-phase data, then the starting amounts.
  const std::string text =
      "'System Cu-Cl'\n 2 2 2 2 0 0 0 500\n"
      "'Cu,Cl' 'CuCl,Cl2' 'Cu,CuCl (l)'\n 63.5 99.0\n"
      " 1000. -50. 7. .5 -.2 298.1\n 1000. -50. 7. .5 -.2 298.1\n"
      " 1 1\n 0 2\n"
      " Cu         CuCl (l)\n 11.0 22.0\n"
      " -20000. -10. 12. 1. -1.5 298.1\n -20000. -10. 12. 1. -1.5 298.1\n"
      " 1 0\n 1 1\n"
      " 1e-8 2e-8\n";
  const Read r = readAll(*e_, text, 1);
  ASSERT_EQ(r.data, 0);
  ASSERT_EQ(r.amounts, 0);
  EXPECT_EQ(e_->sys.ITMAX, 500);
  // The name block first supplies 99.0 for this phase; the later record after the fixed-column
  // names replaces it with 22.0.
  EXPECT_DOUBLE_EQ(e_->sys.molarMass(2), 22.0);
  EXPECT_DOUBLE_EQ(e_->sys.YGS0(2), 2e-8);
  EXPECT_EQ(e_->sys.NAMKR(2), std::string("CuCl").append(26, ' '));  // the last name ends at its blank
  EXPECT_EQ(e_->sys.AGS(2, 2), 2);
}

TEST_F(DataFileReader, PolynomialLayout) {
  // Coefficients in J: G = A + B T + C T ln T + D T^2 + E T^3 + F/T.
  const std::string text =
      "Cu-Cl polynomial data\n 2 0 1 1\n Cu           Cl\nh1\nh2\nh3\nh4\n"
      "CuCl gas\n 1 2 98.999 1. 1.9\n 1000. 4186.8 8.3736 0 0 0 0\n 2000. 8373.6 0 0 0 0 0\n"
      "CuCl solid\n 2 1 98.999 1.0 1.0\n 700. -41868. 41.868 0 0 0 0\n";
  const Read r = readAll(*e_, text, 2);
  ASSERT_EQ(r.data, 0);
  ASSERT_EQ(r.amounts, 0);
  const SystemModel& s = e_->sys;
  EXPECT_EQ(s.NEC, 2);
  EXPECT_EQ(s.ITMAX, 200);
  EXPECT_EQ(s.AGS(1, 2), 1);  // 1.9 truncated toward zero
  // Coefficients are converted from joules to calories on reading: 4186.8 / 4.1868 = 1000. The
  // number before them in the record is the interval's upper temperature, which goes to TB.
  EXPECT_DOUBLE_EQ(s.gasData(1, 1)[0], 1000.0);
  EXPECT_DOUBLE_EQ(s.gasData(2, 1)[0], 2000.0);
  EXPECT_DOUBLE_EQ(s.condData(1, 1)[1], 10.0);
  // TB takes the species first and the interval second, the reverse of gasData. Condensed phases
  // are numbered after the gases, so with one gas the solid is number 2.
  EXPECT_DOUBLE_EQ(s.TB(1, 2), 2000.0);
  EXPECT_DOUBLE_EQ(s.TB(2, 1), 700.0);
  EXPECT_EQ(s.elementSymbols(2), "Cl");
  EXPECT_EQ(s.NAMGS(1), "CuCl gas    ");
  // The text contains no starting amounts, so this is a preset value: 1e-8 rounded to single
  // precision. A double 1e-8 would fail the comparison.
  EXPECT_DOUBLE_EQ(s.YGS0(1), 9.99999993922529e-09);
  EXPECT_EQ(s.gasNameList.substr(0, 9), "CuCl gas ");
}

TEST_F(DataFileReader, MalformedRecordsNameFileRecordAndLine) {
  struct Case {
    std::string text;
    int iform;
    int code;
    const char* mentions;
  };
  // These inputs raise an EngineFailure instead of returning a code. In the first row the input
  // ends after three numbers, so the message names the fourth, NKR, along with its line and
  // record.
  const Case cases[] = {
      {"'System'\n 3 3 9\n", 0, input_code::DataFileRecord, "line 2: record 2, NKR"},
      {"'System'\n 1 1 1 0 0 0 0 100\n 1. 2. x 4. 5. 6.\n", 0, input_code::DataFileRecord,
       "line 3: record 3, data set of a gas species: 'x' is not a number"},
      {"'System'\n 1 1 1 0 0 0 0 2.5\n", 0, input_code::DataFileRecord, "record 2, ITMAX: '2.5' is not an integer"},
      {"'System'\n 1 1 -1 0 0 0 0 10\n", 0, input_code::DataFileBeyondTables, "negative"},
      {"T\n 9 0 1 1\n", 2, input_code::DataFileBeyondTables, "0..8 elements"},
      {"T\n 1 0 1 0\n Cu\na\nb\nc\nd\nCu\n 1 11 63.5 1\n", 2, input_code::DataFileBeyondTables,
       "11 temperature intervals"},
  };
  for (const auto& c : cases) {
    auto e = makeEngine(".", out_);
    try {
      readAll(*e, c.text, c.iform);
      // Reached when the read returns normally. The failure is recorded without leaving the loop,
      // so the remaining rows still run.
      ADD_FAILURE() << "no failure for " << c.mentions;
    } catch (const EngineFailure& f) {
      EXPECT_EQ(f.code(), c.code) << c.mentions;
      EXPECT_NE(f.message().find(c.mentions), std::string::npos) << f.message();
      EXPECT_NE(f.message().find("test.dat"), std::string::npos) << f.message();
    }
  }
}

TEST_F(DataFileReader, TooManyModelParametersAreRefused) {
  DataFileSpec s = copperChlorine();
  auto v = twoComponentPhase(7);
  // One more than the table holds; the expected message with 201 ties this test to a limit of 200.
  v.params.assign(MaxModelParams + 1, 0.0);
  s.variablePhases = {v};
  try {
    readAll(*e_, test::writeLayout0(s));
    FAIL();
  } catch (const EngineFailure& f) {
    EXPECT_EQ(f.code(), input_code::TooManyModelParameters);
    EXPECT_NE(f.message().find("201 model parameters"), std::string::npos) << f.message();
  }
}

}  // namespace
}  // namespace orvex
