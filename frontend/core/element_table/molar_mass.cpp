#include "frontend/core/element_table/molar_mass.hpp"

#include "frontend/core/element_table/element_table.hpp"
#include "frontend/core/element_table/formula_scan.hpp"
#include "frontend/core/base/text_format.hpp"

#include <optional>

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

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool startsPart(char c) { return isUpper(c) || isOpening(c); }

// One part of a hydrate or adduct: its leading count as typed (empty: 1)
// and its formula.
struct FormulaPart {
  std::string count;
  std::string formula;
};

// The parts of `formula`; nothing when a point is ambiguous (see the header).
std::optional<std::vector<FormulaPart>> splitParts(const std::string& formula) {
  std::vector<std::string> texts(1);
  for (std::size_t i = 0; i < formula.size(); ++i) {
    const char c = formula[i];
    const auto next = [&](std::size_t k) { return i + k < formula.size() ? formula[i + k] : '\0'; };
    bool separator = c == '*' || c == ' ';
    if (formula.compare(i, 2, "\xC2\xB7") == 0) {  // the middle dot
      separator = true;
      ++i;
    } else if (formula.compare(i, 3, "\xE2\x80\xA2") == 0) {  // the bullet, as some keyboards give it
      separator = true;
      i += 2;
    } else if (c == '.' && startsPart(next(1))) {
      separator = true;
    } else if (c == '.' && i > 0 && isDigit(formula[i - 1]) && isDigit(next(1))) {
      // The digits before the point: an element's coefficient or not.
      std::size_t b = i;
      while (b > 0 && isDigit(formula[b - 1])) --b;
      std::size_t e = i + 1;
      while (e < formula.size() && isDigit(formula[e])) ++e;
      const bool coefficient = b > 0 && isLetter(formula[b - 1]);
      const bool zero = formula.find_first_not_of('0', b) >= i;
      if (coefficient && !zero && e < formula.size() && startsPart(formula[e])) return std::nullopt;
    }
    if (separator) {
      if (!texts.back().empty()) texts.emplace_back();
    } else {
      texts.back() += c;
    }
  }
  if (texts.back().empty() && texts.size() > 1) texts.pop_back();
  std::vector<FormulaPart> parts;
  for (const std::string& t : texts) {
    std::size_t n = 0;
    while (n < t.size() && (isDigit(t[n]) || t[n] == '.')) ++n;
    parts.push_back({t.substr(0, n), t.substr(n)});
  }
  return parts;
}

std::string ambiguousPointMessage(const std::string& formula) {
  return "Error in Formula\n\"" + formula +
         "\": a point between a coefficient and a number before an element symbol may be a hydrate dot or a "
         "decimal point.\nWrite a hydrate with \"*\" or \"\xC2\xB7\" (CuSO4*5H2O), a coefficient with decimals "
         "after brackets ((Ti)1.5O).";
}

}  // namespace

std::vector<std::string> molmassMessages(const std::string& formula, const std::filesystem::path& table) {
  if (formula.empty()) return {"No Formula given"};
  if (!isUpper(formula[0]) && !isOpening(formula[0])) return {"Error in Formula"};

  const auto parts = splitParts(formula);
  if (!parts) return {ambiguousPointMessage(formula)};
  bool wrong = false;
  bool unknown = false;
  double sum = 0;
  for (std::size_t p = 0; p < parts->size(); ++p) {
    const FormulaPart& part = (*parts)[p];
    const auto count = parseNumber(part.count.empty() ? std::string("1") : part.count);
    if (!count || !(*count > 0) || part.formula.empty() || !startsPart(part.formula[0])) {
      wrong = true;
      continue;
    }
    const FormulaScan s = scanFormula(part.formula, molarMassRules());
    if (s.problem != FormulaScan::Problem::None) wrong = true;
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
        sum += *count * ElementMolarMass(table, slot.symbol) * *n;
      else
        wrong = true;  // e.g. two points in one coefficient
    }
  }

  std::vector<std::string> messages;
  if (unknown) messages.push_back("Unknown Element Symbol");
  if (wrong) messages.push_back("Error in Formula");
  if (!messages.empty()) return messages;
  return {"     M(" + formula + ") = " + formatFixed(sum, 0, 3) + " g/mol     "};
}

}  // namespace pelkaro
