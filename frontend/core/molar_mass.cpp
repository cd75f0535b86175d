/*
 * Turns a chemical formula into one line with its molar mass, or into the messages that say why
 * there is none. A first pass splits the text into slots of symbol and coefficient; a second looks
 * up each symbol in the element table and adds mass times coefficient. Errors met in these passes
 * are flagged and reported together at the end.
 */
#include "frontend/core/molar_mass.hpp"

#include "frontend/core/element_table.hpp"
#include "frontend/core/text_format.hpp"

namespace pelkaro {

namespace {

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

struct Slot {
  std::string symbol;
  std::string coefficient;
};

}  // namespace

std::vector<std::string> molmassMessages(const std::string& formula, const std::filesystem::path& table) {
  if (formula.empty()) return {"No Formula given"};
  // With an upper-case first letter the loop's first pass pushes a slot, so slots.back() has an
  // element to refer to in the later ones.
  if (!isUpper(formula[0])) return {"Error in Formula"};

  std::vector<Slot> slots;
  bool wrong = false;
  for (char c : formula) {
    if (isUpper(c)) {
      if (static_cast<int>(slots.size()) == kFormulaSymbols) {
        // A thirteenth symbol: the formula is longer than the calculator holds.
        wrong = true;
        break;
      }
      slots.push_back({std::string(1, c), {}});
    } else if (isLower(c)) {
      if (slots.back().symbol.size() >= 2)
        wrong = true;  // a three-letter symbol
      else
        slots.back().symbol += c;
    } else if (isDigitOrPoint(c)) {
      if (slots.back().coefficient.size() < kCoefficientLength) slots.back().coefficient += c;
    }
  }

  bool unknown = false;
  double sum = 0;
  for (const Slot& s : slots) {
    if (!IsKnownElement(table, s.symbol)) {
      unknown = true;
      continue;
    }
    // H2O gives the slots H with "2" and O with an empty text, which counts as 1: the sum is 2
    // M(H) + M(O).
    const std::string coefficient = s.coefficient.empty() ? std::string("1") : s.coefficient;
    const auto n = parseNumber(coefficient);
    if (n)
      sum += ElementMolarMass(table, s.symbol) * *n;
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
