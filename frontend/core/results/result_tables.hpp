// The one reader of the text tables the front end writes and reads back.
//
// After a normal calculation the result import leaves the tables "p_", "l_",
// "w_" and "CVT_" (each followed by the data file's name) in the working
// directory; a series writes "pserie.tmp", "lserie.tmp", "trserie.tmp" and
// "wserie.tmp". All of them are fixed-column texts: a header line with the
// column names right-aligned in fields of 12 characters, one or two further
// header lines, then one row per temperature or series step. The graphs, the
// series (one row of each step's tables) and the migration-rate table read
// them here. Beside them: the counts of the data-file copy and the molar
// masses of the condensed phases from "textfile".
//
// Every failure throws ResultFileError with the file and the line.
#pragma once

#include "frontend/core/results/result_file_cursor.hpp"

#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelkaro {

// The column layouts of the tables.
enum class TableLayout {
  // "p_", "l_", "w_", "CVT_": names in fields of 12 after the label
  // "Temperatur"; one empty line; rows of a 10-character temperature and
  // 12-character values.
  Result,
  // "pserie.tmp", "lserie.tmp": names in fields of 12 after the 10-character
  // label "      n   "; a unit line and an empty line; rows of the amount in
  // 12 characters and 12-character values.
  QuantitySeries,
  // "trserie.tmp", "wserie.tmp": names in fields of 12 after the label that
  // ends with "T1"; two further header lines; rows of the series quantity,
  // T(Source) and T(Sink) in 10 characters each, one blank and 12-character
  // values.
  TransportSeries,
  // "CTR_mg_h.txt": names in fields of 12 after "Temperature"; a unit line
  // and an empty line; rows of a 10-character temperature, one blank and
  // 12-character values.
  MigrationRates,
};

// Where the first name field of line 1 of a "p_", "l_", "w_" or "CVT_"
// table is read from. The importers write the names after "Temperatur" (10
// characters), the "CVT_" table of the importer for phases of variable
// composition after "Temperatur  " (12). The graphs read every result table
// from 12 (their legends keep the last ten characters of a longer name).
// The start of the line that closes a migration-rate table ("CTR_mg_h.txt")
// of a system with phases of variable composition; it is no row.
inline constexpr std::string_view kPurePhasesOnlyNote = "Pure phases only; not listed (variable composition): ";

inline constexpr std::size_t kNamesAfterTemperatur = 10;
inline constexpr std::size_t kNamesAfterVariableLabel = 12;

struct ResultTable {
  std::vector<std::string> names;           // column names, blanks removed
  std::vector<double> x;                    // per row: temperature in K or series quantity
  std::vector<std::vector<double>> values;  // values[row][column]
  // TransportSeries only: T(Source) and T(Sink) of every row in K.
  std::vector<std::pair<double, double>> sourceAndSink;

  std::size_t rows() const { return x.size(); }
};

// Reads `columns` value columns in the given layout; `resultNameStart` is
// where the names of a TableLayout::Result table begin (the other layouts
// have theirs at a fixed place). An empty file, a field that is not a
// number, or a row too short for its fields, throws ResultFileError naming
// the file and the line. "Nan", "+Inf" and "-Inf" (as formatFixed writes
// non-finite values) are read as such; the graphs leave those points out.
// Blank lines after the header are skipped.
ResultTable parseResultTable(std::istream& in, const std::string& fileName, TableLayout layout, int columns,
                             std::size_t resultNameStart = kNamesAfterVariableLabel);

// As above from a file; std::nullopt when the file does not exist (a graph
// then shows its frame, titles and ticks without curves).
std::optional<ResultTable> readResultTable(const std::filesystem::path& path, TableLayout layout, int columns,
                                           std::size_t resultNameStart = kNamesAfterVariableLabel);

// The number of 12-character name fields in line 1 of the table at `path`
// (0 when the file is missing or empty): for tools that read a table without
// the data file's counts.
int columnsInHeader(const std::filesystem::path& path, TableLayout layout);

// The number of data rows of a table: all lines after its first two (0 when
// the file is missing).
int countDataRows(const std::filesystem::path& path);

// The counts of a data file in the standard layout: line 2 holds NE, NEC,
// NG, NKR, NKR0, NKV, NKV0, ITMAX. Throws ResultFileError when the file is
// missing or its line 2 is malformed.
struct DataFileCounts {
  int NE = 0, NEC = 0, NG = 0, NKR = 0, NKV = 0;
};
DataFileCounts readDataFileCounts(const std::filesystem::path& dataFileCopy);

// The molar masses (g/mol) of the `count` condensed phases from "textfile":
// after its three name lines, `count` reals. Throws ResultFileError.
std::vector<double> readMolarMasses(const std::filesystem::path& textfile, int count);

}  // namespace pelkaro
