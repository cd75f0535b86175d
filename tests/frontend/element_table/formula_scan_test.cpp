// Scanning species formulas into element symbols and coefficients.
#include "frontend/core/element_table/formula_scan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelkaro {
namespace {

std::string Slots(const FormulaScan& scan) {
  std::string out;
  for (const auto& s : scan.slots) out += (out.empty() ? "" : " ") + s.symbol + ":" + s.coefficient;
  return out;
}

TEST(FormulaScan, SymbolsAndCoefficientTexts) {
  struct Case {
    const char* formula;
    CoefficientChars chars;
    const char* slots;
  };
  const auto Gas = CoefficientChars::Digits;
  const auto Cond = CoefficientChars::DigitsPointAndComma;
  const Case cases[] = {
      {"CuCl", Cond, "Cu: Cl:"},
      {"Cu3Cl3", Gas, "Cu:3 Cl:3"},
      {"  OCu2 ", Cond, "O: Cu:2"},
      {"Cu0,5O", Cond, "Cu:0,5 O:"},
      {"Fe0.947O", Cond, "Fe:0.947 O:"},
      {"Cu0,5O", Gas, "Cu:05 O:"},               // gas formulas take digits only
      {"Cuu", Cond, "Cu:"},                      // a symbol keeps its first two letters
      {"Ca(OH)2", Cond, "Ca: O: H:2"},           // brackets are ignored
      {"CH3COOH", Gas, "C: H:3 C: O: O: H:"},    // repeated symbols stay separate slots
      {"Cu123456789012", Gas, "Cu:1234567890"},  // ten coefficient characters at most
      {"ABCDEFGHIJKL", Gas, "A: B: C: D: E: F: G: H: I: J: K: L:"},
  };
  for (const auto& c : cases) {
    const FormulaScan scan = scanFormula(c.formula, c.chars);
    EXPECT_EQ(scan.problem, FormulaScan::Problem::None) << c.formula;
    EXPECT_EQ(Slots(scan), c.slots) << c.formula;
  }
}

TEST(FormulaScan, FormulasThatCannotBeRead) {
  struct Case {
    const char* formula;
    FormulaScan::Problem problem;
  };
  const Case cases[] = {
      {"", FormulaScan::Problem::Empty},
      {"   ", FormulaScan::Problem::Empty},
      {"cu", FormulaScan::Problem::NoLeadingCapital},
      {"2Cu", FormulaScan::Problem::NoLeadingCapital},
      {"(l)", FormulaScan::Problem::NoLeadingCapital},
      {"+-", FormulaScan::Problem::NoLeadingCapital},
      {"ABCDEFGHIJKLM", FormulaScan::Problem::TooManySymbols},
  };
  for (const auto& c : cases) {
    const FormulaScan scan = scanFormula(c.formula, CoefficientChars::DigitsPointAndComma);
    EXPECT_EQ(scan.problem, c.problem) << "'" << c.formula << "'";
    EXPECT_FALSE(formulaProblemText(c.problem).empty());
  }
  EXPECT_TRUE(formulaProblemText(FormulaScan::Problem::None).empty());
}

// The molar mass calculator's rules: brackets multiply, points belong to
// the coefficient, commas are ignored, and the scan goes on after a problem
// that leaves the rest readable (the calculator then also names unknown
// symbols) but ends at too many symbols or a wrong bracket.
TEST(FormulaScan, BracketsAndScanningOnAfterAProblem) {
  FormulaRules rules;
  rules.chars = CoefficientChars::DigitsAndPoint;
  rules.brackets = true;
  rules.refuseLongSymbols = true;
  rules.scanAfterProblem = true;
  const auto withMultipliers = [](const FormulaScan& scan) {
    std::string out;
    for (const auto& s : scan.slots) {
      out += (out.empty() ? "" : " ") + s.symbol + ":" + s.coefficient;
      for (const auto& m : s.bracketMultipliers) out += "*" + m;
    }
    return out;
  };
  using P = FormulaScan::Problem;
  struct Case {
    const char* formula;
    P problem;
    const char* slots;
  } cases[] = {
      {"Ca(OH)2", P::None, "Ca: O:*2 H:*2"},
      {"K3[Fe(CN)6]", P::None, "K:3 Fe:* C:*6* N:*6*"},  // innermost multiplier first
      {"Fe0.947O", P::None, "Fe:0.947 O:"},
      {"Cu0,5O", P::None, "Cu:05 O:"},                     // a comma is no decimal point here
      {"Cuu2O", P::LongSymbol, "Cu:2 O:"},                  // refused, and the scan goes on
      {"O(2H)", P::NumberWithoutSymbol, "O: H:*"},          // the 2 follows no symbol in its bracket
      {"(2H)O", P::NoLeadingCapital, "H:* O:"},             // nor before it
      {"Ca(OH", P::UnbalancedBrackets, "Ca: O: H:"},        // left open
      {"Ca(OH]2Cl", P::UnbalancedBrackets, "Ca: O: H:"},    // the other kind ends the scan
      {"Na()Cl", P::UnbalancedBrackets, "Na:"},             // around nothing
      {"ABCDEFGHIJKLM", P::TooManySymbols, "A: B: C: D: E: F: G: H: I: J: K: L:"},
  };
  for (const auto& c : cases) {
    const FormulaScan scan = scanFormula(c.formula, rules);
    EXPECT_EQ(scan.problem, c.problem) << c.formula;
    EXPECT_EQ(withMultipliers(scan), c.slots) << c.formula;
  }
}

// Data file creation ends the scan at the first problem; without a limit on
// the symbols, a formula takes as many as it names.
TEST(FormulaScan, FirstProblemEndsTheScanAndTheLimitIsARule) {
  const FormulaScan ended = scanFormula("2CuO", CoefficientChars::DigitsPointAndComma);
  EXPECT_EQ(ended.problem, FormulaScan::Problem::NoLeadingCapital);
  EXPECT_TRUE(ended.slots.empty());
  FormulaRules unlimited;
  unlimited.maxSymbols = 0;
  const FormulaScan all = scanFormula("ABCDEFGHIJKLMN", unlimited);
  EXPECT_EQ(all.problem, FormulaScan::Problem::None);
  EXPECT_EQ(all.slots.size(), 14u);
}

TEST(FormulaScan, CoefficientValues) {
  EXPECT_EQ(condensedCoefficient(""), 1.0);
  EXPECT_EQ(condensedCoefficient("2"), 2.0);
  EXPECT_EQ(condensedCoefficient("0,5"), 0.5);
  EXPECT_EQ(condensedCoefficient("0.947"), 0.947);
  EXPECT_EQ(condensedCoefficient("1.2.5"), std::nullopt);
  EXPECT_EQ(condensedCoefficient(","), std::nullopt);

  EXPECT_EQ(gasCoefficient(""), 1);
  EXPECT_EQ(gasCoefficient("3"), 3);
  EXPECT_EQ(gasCoefficient("0"), 0);
  EXPECT_EQ(gasCoefficient("0.5"), std::nullopt);
  EXPECT_EQ(gasCoefficient("2,0"), std::nullopt);
  EXPECT_EQ(gasCoefficient("9999999999"), std::nullopt);  // beyond a whole number's range
}

}  // namespace
}  // namespace pelkaro
