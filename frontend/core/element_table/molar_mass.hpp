// The molar mass calculator: the molar mass of a chemical formula such as
// CuMoO4 or K2CuC4H4O10 from the element table.
//
// A capital letter starts the next element symbol, small letters complete
// it (two letters at most), digits and points form the coefficient that
// follows the symbol. Brackets "( )" and "[ ]", nested as deep as needed,
// group symbols; the number after a closing bracket multiplies the group, so
// Ca(OH)2 is Ca O2 H2. Unbalanced or empty brackets are an error in the
// formula. Every other character (blanks, commas) is ignored. At most 12
// symbols. The formula is read by scanFormula (formula_scan.hpp).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelkaro {

// The messages the calculator shows for `formula`, in order: one message
// with the molar mass, or the error messages.
std::vector<std::string> molmassMessages(const std::string& formula, const std::filesystem::path& table);

}  // namespace pelkaro
