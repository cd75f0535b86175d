/*
 * Reads a formula in one pass from left to right into symbol slots. scanFormula trims the text,
 * answers an empty one itself and hands the rest to a Scanner, whose take() handles one character
 * at a time and whose run() settles what is still pending at the end. Coefficients and bracket
 * numbers stay texts in the slots; condensedCoefficient and gasCoefficient convert coefficient
 * texts, and formulaProblemText words the problem found.
 */
#include "frontend/core/element_table/formula_scan.hpp"

#include "frontend/core/base/text_format.hpp"

#include <utility>

namespace pelkaro {

namespace {

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool isSmall(char c) { return c >= 'a' && c <= 'z'; }
bool isOpening(char c) { return c == '(' || c == '['; }
bool isClosing(char c) { return c == ')' || c == ']'; }

bool isCoefficientChar(char c, CoefficientChars chars) {
  if (c >= '0' && c <= '9') return true;
  if (c == '.') return chars != CoefficientChars::Digits;
  if (c == ',') return chars == CoefficientChars::DigitsPointAndComma;
  return false;
}

// The scan of one formula: the slots, the open brackets and the multiplier
// that follows a closing bracket.
class Scanner {
 public:
  explicit Scanner(const FormulaRules& rules) : rules_(rules) {}

  FormulaScan run(const std::string& text) {
    for (const char c : text)
      if (!take(c)) break;
    // A formula that ends in a bracket number, as "Ca(OH)2", has no further character to make
    // take() store it.
    applyMultiplier();
    // When take() stopped inside an open bracket, this changes nothing, because the earlier
    // problem is kept.
    if (!open_.empty()) problem(FormulaScan::Problem::UnbalancedBrackets);
    if (scan_.slots.empty()) problem(FormulaScan::Problem::NoLeadingCapital);
    return std::move(scan_);
  }

 private:
  // Records the first problem; true when the scan goes on.
  bool problem(FormulaScan::Problem p) {
    if (scan_.problem == FormulaScan::Problem::None) scan_.problem = p;
    return rules_.scanAfterProblem;
  }

  // The characters after a closing bracket multiply the slots inside it.
  void applyMultiplier() {
    if (!afterClosing_) return;
    // Inner brackets close first, so the numbers line up innermost first: "(Ca(OH)2)3" gives O and
    // H the texts 2 and 3, and Ca only 3.
    for (std::size_t i = closedFrom_; i < closedTo_; ++i) scan_.slots[i].bracketMultipliers.push_back(multiplier_);
    afterClosing_ = false;
    multiplier_.clear();
  }

  // False when the scan ends here.
  bool take(char c) {
    const bool coefficientChar = isCoefficientChar(c, rules_.chars);
    // Must come before applyMultiplier(), or the 2 of "(OH)2" would go to the coefficient of H
    // alone.
    if (coefficientChar && afterClosing_) {
      if (multiplier_.size() < kMaxCoefficientChars) multiplier_ += c;
      return true;
    }
    // Any other character, even an ignored one, ends the bracket number.
    applyMultiplier();
    auto& slots = scan_.slots;
    if (isCapital(c)) {
      if (rules_.maxSymbols > 0 && slots.size() == static_cast<std::size_t>(rules_.maxSymbols)) {
        // The result is dropped on purpose: this ends the scan even with scanAfterProblem, and the
        // slots filled so far stay.
        problem(FormulaScan::Problem::TooManySymbols);
        return false;
      }
      slots.push_back({std::string(1, c), {}, {}});
    } else if (isSmall(c)) {
      if (slots.empty()) return problem(FormulaScan::Problem::NoLeadingCapital);
      if (slots.back().symbol.size() < 2)
        slots.back().symbol += c;
      else if (rules_.refuseLongSymbols)
        return problem(FormulaScan::Problem::LongSymbol);
    } else if (coefficientChar) {
      if (slots.empty()) return problem(FormulaScan::Problem::NoLeadingCapital);
      // No slot was added since the innermost bracket opened; without this test the 2 in "Ca(2H)"
      // would be appended to Ca.
      if (!open_.empty() && open_.back().second == slots.size())
        return problem(FormulaScan::Problem::NumberWithoutSymbol);
      if (slots.back().coefficient.size() < kMaxCoefficientChars) slots.back().coefficient += c;
    } else if (rules_.brackets && isOpening(c)) {
      open_.emplace_back(c, slots.size());
    } else if (rules_.brackets && isClosing(c)) {
      const char expected = c == ')' ? '(' : '[';
      // The test for an empty stack must stay first, as back() needs an element.
      if (open_.empty() || open_.back().first != expected || open_.back().second == slots.size()) {
        problem(FormulaScan::Problem::UnbalancedBrackets);
        return false;
      }
      // Both bounds are kept because the number is still to come when the bracket leaves the
      // stack; the end is exclusive.
      closedFrom_ = open_.back().second;
      closedTo_ = slots.size();
      open_.pop_back();
      afterClosing_ = true;
    }
    return true;
  }

  // Held by reference, so the rules must outlive the scanner.
  const FormulaRules& rules_;
  FormulaScan scan_;
  // For every open bracket: its character and the first slot inside it.
  std::vector<std::pair<char, std::size_t>> open_;
  // The slots of the bracket just closed, which take the digits that follow.
  std::size_t closedFrom_ = 0, closedTo_ = 0;
  bool afterClosing_ = false;
  std::string multiplier_;
};

}  // namespace

FormulaScan scanFormula(std::string_view formula, const FormulaRules& rules) {
  const std::string text = trim(formula);
  if (text.empty()) {
    FormulaScan scan;
    scan.problem = FormulaScan::Problem::Empty;
    return scan;
  }
  return Scanner(rules).run(text);
}

FormulaScan scanFormula(std::string_view formula, CoefficientChars chars) {
  FormulaRules rules;
  rules.chars = chars;
  return scanFormula(formula, rules);
}

std::optional<double> condensedCoefficient(const std::string& text) {
  if (text.empty()) return 1.0;
  std::string t = text;
  // "0,5" becomes 0.5.
  for (char& c : t)
    if (c == ',') c = '.';
  return parseNumber(t);
}

std::optional<int> gasCoefficient(const std::string& text) {
  if (text.empty()) return 1;
  return parseInteger(text);
}

std::string formulaProblemText(FormulaScan::Problem problem) {
  switch (problem) {
    case FormulaScan::Problem::None:
      return {};
    case FormulaScan::Problem::Empty:
      return "empty formula";
    case FormulaScan::Problem::NoLeadingCapital:
      return "does not begin with an element symbol";
    case FormulaScan::Problem::TooManySymbols:
      // The 12 is fixed text and does not follow FormulaRules::maxSymbols or kMaxSymbolSlots.
      return "more than 12 element symbols";
    case FormulaScan::Problem::LongSymbol:
      return "an element symbol of more than two letters";
    case FormulaScan::Problem::NumberWithoutSymbol:
      return "a number that follows no element symbol";
    case FormulaScan::Problem::UnbalancedBrackets:
      return "unbalanced brackets";
  }
  return {};
}

}  // namespace pelkaro
