// The molar mass calculator: the molar mass of a chemical formula such as
// CuMoO4 or K2CuC4H4O10 from the element table.
//
// A capital letter starts the next element symbol, small letters complete
// it (two letters at most), digits and points form the coefficient that
// follows the symbol. Brackets "( )" and "[ ]", nested as deep as needed,
// group symbols; the number after a closing bracket multiplies the group, so
// Ca(OH)2 is Ca O2 H2. Unbalanced or empty brackets are an error in the
// formula. Every other character (commas) is ignored. At most 12 symbols
// per part. The parts are read by scanFormula (formula_scan.hpp).
//
// Hydrates and adducts: "·", "*", blanks, and a point before an element
// symbol or bracket separate parts of the formula, whose masses add up; a
// number that begins a part multiplies it, so CuSO4·5H2O, CuSO4*5H2O and
// CuSO4 5H2O are CuSO4 + 5 H2O, and MgSO4.H2O is MgSO4 + H2O. A point
// between an element's coefficient and a number followed by a symbol
// ("CuSO4.5H2O", "Ti1.5O") may be either a hydrate dot or a decimal point:
// such a formula is refused with a message that shows how to write either,
// except for a coefficient 0 ("Fe0.947O"), which can only be a decimal.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelkaro {

// The messages the calculator shows for `formula`, in order: one message
// with the molar mass, or the error messages.
std::vector<std::string> molmassMessages(const std::string& formula, const std::filesystem::path& table);

}  // namespace pelkaro
