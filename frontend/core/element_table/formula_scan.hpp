// Reading a species formula of a record collection into element symbols and
// their coefficients (data file creation).
//
// The characters are taken from left to right: a capital letter opens the
// next symbol slot and is its first letter; a small letter is appended to
// the symbol of the current slot, a symbol keeping only its first two
// letters; a digit (and, for condensed phases, "." and ",") is appended to
// the coefficient text of the current slot, which keeps at most ten
// characters; every other character is ignored. A slot without a
// coefficient text has the coefficient 1.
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
};

enum class CoefficientChars {
  Digits,               // gas species: whole numbers of atoms
  DigitsPointAndComma,  // condensed phases: "Cu0,5O", "Fe0.947O"
};

struct FormulaScan {
  enum class Problem {
    None,
    Empty,             // nothing to scan
    NoLeadingCapital,  // a digit or small letter before the first symbol: it would belong to no slot
    TooManySymbols,    // more capital letters than symbol slots
  };
  Problem problem = Problem::None;
  std::vector<SymbolSlot> slots;
};

// Scans `formula` (trimmed first).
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
