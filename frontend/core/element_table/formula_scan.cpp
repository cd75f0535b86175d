#include "frontend/core/element_table/formula_scan.hpp"

#include "frontend/core/base/text_format.hpp"

namespace pelkaro {

FormulaScan scanFormula(std::string_view formula, CoefficientChars chars) {
  FormulaScan scan;
  const std::string text = trim(formula);
  if (text.empty()) {
    scan.problem = FormulaScan::Problem::Empty;
    return scan;
  }
  for (const char c : text) {
    const bool capital = c >= 'A' && c <= 'Z';
    const bool small = c >= 'a' && c <= 'z';
    const bool digit = c >= '0' && c <= '9';
    const bool separator = (c == '.' || c == ',') && chars == CoefficientChars::DigitsPointAndComma;
    if (capital) {
      if (scan.slots.size() == kMaxSymbolSlots) {
        scan.problem = FormulaScan::Problem::TooManySymbols;
        return scan;
      }
      scan.slots.push_back({std::string(1, c), {}});
    } else if (small || digit || separator) {
      if (scan.slots.empty()) {
        scan.problem = FormulaScan::Problem::NoLeadingCapital;
        return scan;
      }
      SymbolSlot& slot = scan.slots.back();
      if (small) {
        if (slot.symbol.size() < 2) slot.symbol += c;
      } else if (slot.coefficient.size() < kMaxCoefficientChars) {
        slot.coefficient += c;
      }
    }
  }
  if (scan.slots.empty()) scan.problem = FormulaScan::Problem::NoLeadingCapital;
  return scan;
}

std::optional<double> condensedCoefficient(const std::string& text) {
  if (text.empty()) return 1.0;
  std::string t = text;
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
      return "more than 12 element symbols";
  }
  return {};
}

}  // namespace pelkaro
