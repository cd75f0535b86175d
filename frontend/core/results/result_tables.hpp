// Reading back the result tables the importers write ("p_", "l_", "w_",
// "CVT_" + the data file's name), as the migration-rate table and the
// series calculations do: line 1 the column names in fields of 12
// characters, line 2 empty, then one row a line with the temperature in its
// first 10 characters and the values in fields of 12 characters.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelkaro {

// Where the first name field of line 1 begins: the tables of the importers
// begin with "Temperatur" (10 characters), the "CVT_" table of the importer
// for phases of variable composition with "Temperatur  " (12).
inline constexpr std::size_t kNamesAfterTemperatur = 10;
inline constexpr std::size_t kNamesAfterVariableLabel = 12;

struct ResultRows {
  std::vector<std::string> names;           // blanks removed
  std::vector<double> T;                    // K
  std::vector<std::vector<double>> values;  // [row][column]
};

// Reads `columns` columns. "Nan", "+Inf" and "-Inf" are read as such. Throws
// ImportError naming the file and the line for a field that is not a number.
ResultRows parseResultRows(std::string_view text, const std::string& fileName, int columns, std::size_t nameStart);
// As above from a file; nothing when the file does not exist.
std::optional<ResultRows> readResultRows(const std::filesystem::path& path, int columns, std::size_t nameStart);

// The number of data rows of a table: all lines after its first two (0 when
// the file is missing).
int countDataRows(const std::filesystem::path& path);

}  // namespace pelkaro
