// The one reader of chemical formulas: a formula into element symbols and
// their coefficient texts. Data file creation (species of a record
// collection), the molar mass calculator and the quantity series (the
// stoichiometric numbers of the varied component) read their formulas here,
// each with its own rules (FormulaRules).
//
// The characters are taken from left to right: a capital letter opens the
// next symbol slot and is its first letter; a small letter is appended to
// the symbol of the current slot, a symbol keeping only its first two
// letters; a coefficient character (a digit and, as the rules say, "." and
// ",") is appended to the coefficient text of the current slot, which keeps
// at most ten characters; every other character is ignored. A slot without
// a coefficient text has the coefficient 1. With brackets, "( )" and "[ ]"
// group symbols, nested as deep as needed, and the number after a closing
// bracket multiplies the group: Ca(OH)2 is Ca O2 H2.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelkaro {

inline constexpr int kMaxSymbolSlots = 12;
inline constexpr std::size_t kMaxCoefficientChars = 10;

struct SymbolSlot {
  std::string symbol;       // one or two letters
  std::string coefficient;  // as scanned, perhaps empty
  // The numbers after the closing brackets around the slot, innermost
  // first, as scanned (an empty text multiplies by 1).
  std::vector<std::string> bracketMultipliers;
};

enum class CoefficientChars {
  Digits,               // gas species: whole numbers of atoms
  DigitsAndPoint,       // the molar mass calculator and the series: "Fe0.947O"
  DigitsPointAndComma,  // condensed phases: "Cu0,5O", "Fe0.947O"
};

struct FormulaRules {
  CoefficientChars chars = CoefficientChars::DigitsPointAndComma;
  bool brackets = false;                 // "( )" and "[ ]" group; otherwise they are ignored
  int maxSymbols = kMaxSymbolSlots;      // 0: no limit
  bool refuseLongSymbols = false;        // a third small letter is a problem, not dropped
  // Go on after a problem that leaves the rest readable (a leading small
  // letter or digit, a number that follows no symbol, a long symbol), so
  // that every symbol of the formula is scanned; the first problem is kept.
  // Otherwise the scan ends at the first problem.
  bool scanAfterProblem = false;
};

struct FormulaScan {
  enum class Problem {
    None,
    Empty,                // nothing to scan
    NoLeadingCapital,     // a digit or small letter before the first symbol: it would belong to no slot
    TooManySymbols,       // more capital letters than symbol slots
    LongSymbol,           // a third small letter (FormulaRules::refuseLongSymbols)
    NumberWithoutSymbol,  // a number right after an opening bracket, as in "(2H)"
    UnbalancedBrackets,   // a closing bracket without its opening one, of the other kind, around nothing, or one left open
  };
  Problem problem = Problem::None;
  std::vector<SymbolSlot> slots;
};

// Scans `formula` (trimmed first) by `rules`.
FormulaScan scanFormula(std::string_view formula, const FormulaRules& rules);
// Scans a species formula of data file creation: no brackets, at most 12
// symbols, the first problem ends the scan.
FormulaScan scanFormula(std::string_view formula, CoefficientChars chars);

// The coefficient of a condensed phase's slot: 1 for an empty text, else the
// text read as a decimal number with "." or "," as the decimal point;
// nothing when it is not a number ("1.2.5").
std::optional<double> condensedCoefficient(const std::string& text);

// The coefficient of a gas species' slot: 1 for an empty text, else the text
// read as a whole number; nothing when it is none (a fraction "0.5" or a
// number beyond the integer range), since a gas species is a molecule.
std::optional<int> gasCoefficient(const std::string& text);

// Why a formula cannot be used, for the error list; empty when it can.
std::string formulaProblemText(FormulaScan::Problem problem);

}  // namespace pelkaro
