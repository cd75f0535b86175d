#include "frontend/core/element_table/molar_mass.hpp"

#include "frontend/core/element_table/element_table.hpp"
#include "frontend/core/element_table/formula_scan.hpp"
#include "frontend/core/base/text_format.hpp"

namespace pelkaro {

namespace {

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isOpening(char c) { return c == '(' || c == '['; }

// The calculator's reading of a formula: points in coefficients, nested
// brackets, at most 12 symbols; every problem makes the formula wrong, and
// the scan goes on after those that leave the rest readable so that unknown
// symbols are reported too.
FormulaRules molarMassRules() {
  FormulaRules rules;
  rules.chars = CoefficientChars::DigitsAndPoint;
  rules.brackets = true;
  rules.maxSymbols = kMaxSymbolSlots;
  rules.refuseLongSymbols = true;
  rules.scanAfterProblem = true;
  return rules;
}

}  // namespace

std::vector<std::string> molmassMessages(const std::string& formula, const std::filesystem::path& table) {
  if (formula.empty()) return {"No Formula given"};
  if (!isUpper(formula[0]) && !isOpening(formula[0])) return {"Error in Formula"};

  const FormulaScan s = scanFormula(formula, molarMassRules());
  bool wrong = s.problem != FormulaScan::Problem::None;
  bool unknown = false;
  double sum = 0;
  for (const SymbolSlot& slot : s.slots) {
    if (!IsKnownElement(table, slot.symbol)) {
      unknown = true;
      continue;
    }
    auto n = parseNumber(slot.coefficient.empty() ? std::string("1") : slot.coefficient);
    for (const std::string& m : slot.bracketMultipliers) {
      const auto factor = parseNumber(m.empty() ? std::string("1") : m);
      if (!factor || !n) {
        n.reset();
        break;
      }
      *n *= *factor;
    }
    if (n)
      sum += ElementMolarMass(table, slot.symbol) * *n;
    else
      wrong = true;  // e.g. two points in one coefficient
  }

  std::vector<std::string> messages;
  if (unknown) messages.push_back("Unknown Element Symbol");
  if (wrong) messages.push_back("Error in Formula");
  if (!messages.empty()) return messages;
  return {"     M(" + formula + ") = " + formatFixed(sum, 0, 3) + " g/mol     "};
}

}  // namespace pelkaro
