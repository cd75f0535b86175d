#include "frontend/core/element_table/molar_mass.hpp"

#include "frontend/core/element_table/element_table.hpp"
#include "frontend/core/base/text_format.hpp"

#include <map>

namespace pelkaro {

namespace {

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }
bool isOpening(char c) { return c == '(' || c == '['; }
bool isClosing(char c) { return c == ')' || c == ']'; }

// One element symbol of the formula with its coefficient text, and the
// product of the multipliers of the brackets around it.
struct Slot {
  std::string symbol;
  std::string coefficient;
  std::vector<std::string> bracketMultipliers;
};

// The formula read into slots. Brackets "( )" and "[ ]" may be nested; the
// number after a closing bracket multiplies everything inside it
// (Ca(OH)2 = Ca O2 H2, K3[Fe(CN)6]). Blanks and other characters are skipped.
struct Scan {
  std::vector<Slot> slots;
  bool wrong = false;
};

Scan scan(const std::string& formula) {
  Scan r;
  // For every open bracket: its character and the first slot inside it.
  std::vector<std::pair<char, std::size_t>> open;
  // The slots of the bracket just closed, which take the digits that follow.
  std::size_t closedFrom = 0, closedTo = 0;
  bool afterClosing = false;
  std::string multiplier;
  const auto applyMultiplier = [&] {
    if (!afterClosing) return;
    for (std::size_t i = closedFrom; i < closedTo; ++i) r.slots[i].bracketMultipliers.push_back(multiplier);
    afterClosing = false;
    multiplier.clear();
  };
  int symbols = 0;
  for (char c : formula) {
    if (isDigitOrPoint(c) && afterClosing) {
      if (multiplier.size() < kCoefficientLength) multiplier += c;
      continue;
    }
    applyMultiplier();
    if (isUpper(c)) {
      if (++symbols > kFormulaSymbols) {
        // A thirteenth symbol: the formula is longer than the calculator holds.
        r.wrong = true;
        break;
      }
      r.slots.push_back({std::string(1, c), {}, {}});
    } else if (isLower(c)) {
      if (r.slots.empty() || r.slots.back().symbol.size() >= 2)
        r.wrong = true;  // a three-letter symbol, or a small letter after a bracket
      else
        r.slots.back().symbol += c;
    } else if (isDigitOrPoint(c)) {
      if (r.slots.empty() || (!open.empty() && open.back().second == r.slots.size())) {
        r.wrong = true;  // a number that follows no symbol, as in "(2H)"
      } else if (r.slots.back().coefficient.size() < kCoefficientLength) {
        r.slots.back().coefficient += c;
      }
    } else if (isOpening(c)) {
      open.emplace_back(c, r.slots.size());
    } else if (isClosing(c)) {
      const char expected = c == ')' ? '(' : '[';
      if (open.empty() || open.back().first != expected || open.back().second == r.slots.size()) {
        r.wrong = true;  // unbalanced, mismatched or empty brackets
        break;
      }
      closedFrom = open.back().second;
      closedTo = r.slots.size();
      open.pop_back();
      afterClosing = true;
    }
  }
  applyMultiplier();
  if (!open.empty()) r.wrong = true;
  return r;
}

}  // namespace

std::vector<std::string> molmassMessages(const std::string& formula, const std::filesystem::path& table) {
  if (formula.empty()) return {"No Formula given"};
  if (!isUpper(formula[0]) && !isOpening(formula[0])) return {"Error in Formula"};

  const Scan s = scan(formula);
  bool wrong = s.wrong;
  bool unknown = false;
  double sum = 0;
  for (const Slot& slot : s.slots) {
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
