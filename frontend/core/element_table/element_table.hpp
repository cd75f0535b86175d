// The element table "pse.pse": symbols, atomic numbers and molar masses of
// the elements 1 to 103 (layout in data/README.md).
//
// The lookups open the table, read its 103 lines and close it again on every
// call, so that an edited table takes effect at once.
#pragma once

#include <filesystem>
#include <string_view>

namespace pelkaro {

inline constexpr int kElementTableRows = 103;
// The molar mass given for a symbol that is not in the table.
inline constexpr double kUnknownMolarMass = 9999.0;

// "pse.pse" in the working directory when it is there, else the installed
// table (`installedTable`, or the table of the installation when empty).
std::filesystem::path locateElementTable(const std::filesystem::path& workDir,
                                         const std::filesystem::path& installedTable = {});
// The table of the installation: share/pelkaro/pse.pse beside the bin
// directory of the running program when it is there, else in the data
// directory the build was configured for.
std::filesystem::path installedElementTable();

// True when a row of the table has exactly this symbol (letter case counts);
// false when none has it or the table cannot be read.
bool IsKnownElement(const std::filesystem::path& table, std::string_view symbol);

// The molar mass in g/mol of the last row with this symbol; 9999.0 when no
// row has it or the table cannot be read.
double ElementMolarMass(const std::filesystem::path& table, std::string_view symbol);

}  // namespace pelkaro
