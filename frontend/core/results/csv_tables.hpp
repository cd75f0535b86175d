// The result tables as CSV files for spreadsheets (RFC 4180: fields
// separated by commas, lines ended by CR LF, a field with a comma, a quote
// or a line end in quotes with its quotes doubled).
//
// A CSV file holds the numbers of its text table, read with the one reader
// of the tables and written as the shortest text that reads back as the
// same number, with '.' as decimal point in every locale. Its header row
// names every column with its unit: the first column the temperature in K
// or the series quantity, then the species or phases as the data file
// writes them ("CuCl (l) [mg/h]").
#pragma once

#include "frontend/core/results/result_tables.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace pelkaro {

// What a text table holds.
enum class TableKind {
  PartialPressures,      // "p_": lg of the partial pressures in atm
  Solubilities,          // "l_": lg of the solubilities lambda of the condensed elements
  Efficiencies,          // "w_": transport efficiencies w
  TransportRates,        // "CVT_": transport rates x 10^6, mol/(h cm)
  MigrationRates,        // "CTR_mg_h.txt": migration rates in mg/h
  QuantityPressures,     // "pserie.tmp"
  QuantitySolubilities,  // "lserie.tmp"
  SeriesMigrationRates,  // "trserie.tmp"
  SeriesEfficiencies,    // "wserie.tmp"
  VariablePhase,         // "ns_": composition x and transport rate of the variable phase
};

// One CSV field: quoted where RFC 4180 needs it.
std::string csvField(std::string_view text);
// A number: the shortest text that reads back as it ("0.015", "-30",
// "1e-30"); "NaN", "Inf", "-Inf" for the values that are no numbers.
std::string csvNumber(double v);

// The CSV text of a table read from a text table of kind `kind`. `names`
// maps the squeezed names of the table to the names the data file writes
// (writtenNames); `xLabel` heads the first column ("T [K]", "n(Cl2) [mmol]").
std::string tableCsv(const ResultTable& table, TableKind kind, const std::map<std::string, std::string>& names,
                     const std::string& xLabel);

// Reads the text table `textTable` and writes its CSV to `target`
// (`component`: the varied component of a quantity series); the names
// of a "p_", "l_", "w_" or "CVT_" table begin at `resultNameStart` of its
// first line. Throws ResultFileError when the table cannot be read, FileError
// when the CSV cannot be written.
void writeCsvTable(const std::filesystem::path& textTable, TableKind kind, const std::filesystem::path& target,
                   const std::map<std::string, std::string>& names, const std::string& component = {},
                   std::size_t resultNameStart = kNamesAfterTemperatur);

// The CSV file beside a text table copy: "p_NAME.txt" -> "p_NAME.csv",
// "p_NAME.ser" -> "p_NAME-series.csv".
std::filesystem::path csvNameFor(const std::filesystem::path& textCopy);

}  // namespace pelkaro
