/*
 * Converts the text tables of results into CSV text and writes it to a file. The table kind steers
 * everything: it selects the layout for reading, the unit in the column titles and the title of
 * the first column. writeCsvTable reads the table, tableCsv builds the text, and csvField and
 * csvNumber format the single fields. The variable-phase table takes a path of its own, since it
 * is a single pair of numbers without a header.
 */
#include "frontend/core/results/csv_tables.hpp"

#include "common/free_format_reader.hpp"
#include "common/numbers.hpp"
#include "frontend/core/base/file_utils.hpp"

#include <cmath>
#include <sstream>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

const char* const kEol = "\r\n";

// Kinds not named here share the plain Result layout. VariablePhase would fall there too, but
// writeCsvTable handles it before asking for a layout.
TableLayout layoutOf(TableKind kind) {
  switch (kind) {
    case TableKind::QuantityPressures:
    case TableKind::QuantitySolubilities:
      return TableLayout::QuantitySeries;
    case TableKind::SeriesMigrationRates:
    case TableKind::SeriesEfficiencies:
      return TableLayout::TransportSeries;
    case TableKind::MigrationRates:
      return TableLayout::MigrationRates;
    default:
      return TableLayout::Result;
  }
}

// The unit of the value columns, as the header writes it after each name.
const char* unitOf(TableKind kind) {
  switch (kind) {
    case TableKind::PartialPressures:
    case TableKind::QuantityPressures:
      return "[lg(p/atm)]";
    case TableKind::Solubilities:
    case TableKind::QuantitySolubilities:
      return "[lg(lambda)]";
    case TableKind::Efficiencies:
    case TableKind::SeriesEfficiencies:
      return "[w]";
    case TableKind::TransportRates:
    case TableKind::VariablePhase:
      return "[1e-6 mol/(h cm)]";
    case TableKind::MigrationRates:
    case TableKind::SeriesMigrationRates:
      return "[mg/h]";
  }
  return "";
}

// An unreadable or empty file gives an empty string, which for a transport series makes xLabelOf
// fall back to the quantity title.
std::string firstLine(const fs::path& path) {
  const auto lines = readTextLines(path);
  return lines && !lines->empty() ? lines->front() : std::string();
}

// The header of the first column: the temperature, or the quantity of a
// series ("n(Cl2) [mmol]"); a transport series says which by its label.
std::string xLabelOf(TableKind kind, const std::string& header, const std::string& component) {
  // The component "Cl2" gives "n(Cl2) [mmol]"; without a component the title is just "n [mmol]".
  const std::string amount = component.empty() ? "n [mmol]" : "n(" + component + ") [mmol]";
  switch (kind) {
    case TableKind::QuantityPressures:
    case TableKind::QuantitySolubilities:
      return amount;
    case TableKind::SeriesMigrationRates:
    case TableKind::SeriesEfficiencies:
      // Both transport series kinds can run over the mean temperature or over a quantity, so the
      // kind alone does not settle the title and the table's own first line decides.
      return header.find("T(mean)") != std::string::npos ? "T(mean) [K]" : amount;
    default:
      return "T [K]";
  }
}

// "ns_": one line of two numbers, the composition x and the rate.
std::string variablePhaseCsv(const fs::path& textTable) {
  const auto text = readFileBytes(textTable);
  if (!text) throw ResultFileError(textTable.filename().string() + ": the table cannot be read");
  std::istringstream in(*text);
  std::string x, rate;
  double vx = 0, vr = 0;
  // The two words are taken as text first, so that parseReal judges each as a whole. Anything
  // after the second word is ignored. "0.015 -30" ends up as the row "0.015,-30" under the titles
  // x and rate.
  if (!(in >> x >> rate) || !common::FreeFormatReader::parseReal(x, vx) ||
      !common::FreeFormatReader::parseReal(rate, vr))
    throw ResultFileError(textTable.filename().string() + ", line 1: two numbers expected");
  return "x," + csvField(std::string("rate ") + unitOf(TableKind::VariablePhase)) + kEol + csvNumber(vx) + "," +
         csvNumber(vr) + kEol;
}

}  // namespace

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    // A quote is written twice inside the quoted field: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string csvNumber(double v) {
  // These values are spelled out here so that their text in the file is fixed and does not depend
  // on the number formatter.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
  return common::num::shortest(v);
}

std::string tableCsv(const ResultTable& table, TableKind kind, const std::map<std::string, std::string>& names,
                     const std::string& xLabel) {
  const bool transportSeries = layoutOf(kind) == TableLayout::TransportSeries;
  std::string out = csvField(xLabel);
  if (transportSeries) out += ",T(Source) [K],T(Sink) [K]";
  for (const std::string& name : table.names) {
    // A name without an entry in the map is written as it stands in the table. Name and unit go
    // through csvField together, so a comma in the name puts quotes around the whole title.
    const auto written = names.find(name);
    out += "," + csvField((written != names.end() ? written->second : name) + " " + unitOf(kind));
  }
  out += kEol;
  for (std::size_t r = 0; r < table.rows(); ++r) {
    // The order of the fields must follow the header: first column, then source and sink for a
    // transport series, then the values in the order of table.names.
    out += csvNumber(table.x[r]);
    if (transportSeries && r < table.sourceAndSink.size())
      out += "," + csvNumber(table.sourceAndSink[r].first) + "," + csvNumber(table.sourceAndSink[r].second);
    for (double v : table.values[r]) out += "," + csvNumber(v);
    out += kEol;
  }
  return out;
}

void writeCsvTable(const fs::path& textTable, TableKind kind, const fs::path& target,
                   const std::map<std::string, std::string>& names, const std::string& component,
                   std::size_t resultNameStart) {
  if (kind == TableKind::VariablePhase) {
    writeFileBytes(target, variablePhaseCsv(textTable));
    return;
  }
  const TableLayout layout = layoutOf(kind);
  const auto table = readResultTable(textTable, layout, columnsInHeader(textTable, layout), resultNameStart);
  if (!table) throw ResultFileError(textTable.filename().string() + ": the table cannot be read");
  // The CSV text is complete before writeFileBytes is called, so a table that cannot be read
  // leaves the target untouched.
  writeFileBytes(target, tableCsv(*table, kind, names, xLabelOf(kind, firstLine(textTable), component)));
}

fs::path csvNameFor(const fs::path& textCopy) {
  fs::path csv = textCopy;
  // The series copy gets a name of its own because "p_NAME.txt" and "p_NAME.ser" would otherwise
  // both lead to "p_NAME.csv", one overwriting the other.
  if (textCopy.extension() == ".ser") return csv.replace_filename(textCopy.stem().string() + "-series.csv");
  return csv.replace_extension(".csv");
}

}  // namespace pelkaro
