/*
 * Reads the fixed-width text tables back into numbers, and the counts and molar masses of the data
 * file by free-format reading. A layout is turned into character positions by geometryOf, and
 * parseResultTable cuts names and values out of each line at those positions, with field checking
 * every number. The column count comes from the caller; columnsInHeader derives one from the first
 * line with the same positions. Malformed content is thrown as ResultFileError, whereas a table
 * that cannot be opened gives an empty optional or a count of 0.
 */
#include "frontend/core/results/result_tables.hpp"

#include "common/free_format_reader.hpp"
#include "frontend/core/base/file_utils.hpp"

#include <cmath>
#include <fstream>
#include <limits>

namespace pelkaro {

namespace {

// Inner blanks go too, not only those at the ends, so a name of two words comes out as one.
std::string removeBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r') out += c;
  return out;
}

bool isBlankLine(std::string_view s) { return removeBlanks(s).empty(); }

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
  throw ResultFileError(file + ", line " + std::to_string(line) + ": " + what);
}

// One fixed-width number field; [start, start + width) of the line.
double field(const std::string& line, std::size_t start, std::size_t width, const std::string& file, int lineNo,
             const std::string& what) {
  // Only a field that starts beyond the line is missing; one cut short by the line end is still
  // read from the characters there are, since substr stops at the end.
  if (start >= line.size()) fail(file, lineNo, what + " is missing (the line is too short)");
  const std::string text = removeBlanks(std::string_view(line).substr(start, width));
  if (text.empty()) fail(file, lineNo, what + " is empty");
  double v = 0;
  if (common::FreeFormatReader::parseReal(text, v)) return v;
  // The words for values that could not be formed are accepted as numbers, so one such value does
  // not make the whole table unreadable.
  if (text == "Nan" || text == "NaN" || text == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (text == "+Inf" || text == "Inf" || text == "inf") return std::numeric_limits<double>::infinity();
  if (text == "-Inf" || text == "-inf") return -std::numeric_limits<double>::infinity();
  fail(file, lineNo, what + ": '" + text + "' is not a number");
}

// Names and values have separate starts because the header and the rows need not line up: in a
// transport series the names may begin at 30 while the values begin at 31.
struct Geometry {
  std::size_t nameStart;   // where the first 12-character name field begins in line 1
  int headerLines;         // lines before the first row
  std::size_t xWidth;      // width of the first field of a row
  std::size_t valueStart;  // where the first value field of a row begins
};

Geometry geometryOf(TableLayout layout, const std::string& header, std::size_t resultNameStart) {
  switch (layout) {
    case TableLayout::Result:
      return {resultNameStart, 2, 10, 10};
    case TableLayout::QuantitySeries:
      return {10, 3, 12, 12};
    case TableLayout::TransportSeries: {
      // "   n (mmol)       T2        T1" and "   T(mean)        T2        T1"
      // are 30 characters, "   n(mmol)         T2        T1" is 31: the
      // names start right after "T1".
      const std::size_t t1 = header.find("T1");
      // With "T1" at position 28 the names start at 30, with "T1" at 29 they start at 31. The rows
      // do not shift with the header.
      return {t1 == std::string::npos ? 30 : t1 + 2, 3, 10, 31};
    }
    case TableLayout::MigrationRates:
      return {11, 3, 10, 11};
  }
  return {resultNameStart, 2, 10, 10};
}

}  // namespace

ResultTable parseResultTable(std::istream& in, const std::string& fileName, TableLayout layout, int columns,
                             std::size_t resultNameStart) {
  ResultTable table;
  std::string line;
  int lineNo = 0;
  // Counts every line read, blank ones included, so that lineNo in a message matches the place in
  // the file.
  auto next = [&]() {
    if (!std::getline(in, line)) return false;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  if (!next()) fail(fileName, 1, "the file is empty");
  const Geometry g = geometryOf(layout, line, resultNameStart);
  const std::size_t n = columns > 0 ? static_cast<std::size_t>(columns) : 0;
  for (std::size_t c = 0; c < n; ++c) {
    const std::size_t start = g.nameStart + 12 * c;
    // A header too short for a column gives an empty name, so names always has n entries; a
    // missing value in a row throws instead.
    table.names.push_back(start < line.size() ? removeBlanks(std::string_view(line).substr(start, 12)) : "");
  }
  for (int h = 1; h < g.headerLines; ++h)
    if (!next()) return table;  // a header without rows: no data yet
  while (next()) {
    if (isBlankLine(line)) continue;
    // The note under the rows of a migration-rate table ends them.
    if (layout == TableLayout::MigrationRates && line.rfind(kPurePhasesOnlyNote, 0) == 0) break;
    // x, values and, for a transport series, sourceAndSink grow by one entry per row and must stay
    // parallel. A bad field throws, so no partly filled row is returned.
    table.x.push_back(field(line, 0, g.xWidth, fileName, lineNo, "the first column"));
    if (layout == TableLayout::TransportSeries)
      table.sourceAndSink.emplace_back(field(line, 10, 10, fileName, lineNo, "T(Source)"),
                                       field(line, 20, 10, fileName, lineNo, "T(Sink)"));
    std::vector<double> row(n);
    for (std::size_t c = 0; c < n; ++c)
      row[c] = field(line, g.valueStart + 12 * c, 12, fileName, lineNo, "column " + std::to_string(c + 1));
    table.values.push_back(std::move(row));
  }
  return table;
}

std::optional<ResultTable> readResultTable(const std::filesystem::path& path, TableLayout layout, int columns,
                                           std::size_t resultNameStart) {
  // Binary mode leaves the CR of a CR LF line end in place on every platform; parseResultTable
  // removes it.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return parseResultTable(in, path.filename().string(), layout, columns, resultNameStart);
}

int columnsInHeader(const std::filesystem::path& path, TableLayout layout) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return 0;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  const Geometry g = geometryOf(layout, line, kNamesAfterVariableLabel);
  // The names are right-aligned, so the last one ends the line; in the
  // result tables the name fields are read from 2 characters after the
  // place where they were written.
  if (line.size() <= g.nameStart) return 0;
  // Rounds up to whole fields: names from 10 in a line of 34 characters give (24 + 11) / 12 = 2,
  // and a start 2 characters later gives (22 + 11) / 12, still 2.
  return static_cast<int>((line.size() - g.nameStart + 11) / 12);
}

int countDataRows(const std::filesystem::path& path) {
  const auto lines = readTextLines(path);
  if (!lines || lines->size() <= 2) return 0;
  // Takes off two header lines, as the Result layout has, without parsing the rest: 5 lines give
  // 3.
  return static_cast<int>(lines->size()) - 2;
}

DataFileCounts readDataFileCounts(const std::filesystem::path& dataFileCopy) {
  std::ifstream in(dataFileCopy, std::ios::binary);
  if (!in) throw ResultFileError(dataFileCopy.filename().string() + ": the data file copy cannot be opened");
  try {
    common::FreeFormatReader r(in, dataFileCopy.filename().string());
    r.record("the title");
    r.beginRead();
    DataFileCounts c;
    c.NE = r.integer("NE");
    c.NEC = r.integer("NEC");
    c.NG = r.integer("NG");
    c.NKR = r.integer("NKR");
    // Read only to step over it, as NKV follows it in the header.
    r.integer("NKR0");
    c.NKV = r.integer("NKV");
    if (c.NE < 0 || c.NEC < 0 || c.NG < 0 || c.NKR < 0 || c.NKV < 0)
      throw ResultFileError(dataFileCopy.filename().string() + ", line 2: a count is negative");
    return c;
  } catch (const common::ReadError& e) {
    throw ResultFileError(e.what());
  }
}

std::vector<double> readMolarMasses(const std::filesystem::path& textfile, int count) {
  std::ifstream in(textfile, std::ios::binary);
  if (!in) throw ResultFileError(textfile.filename().string() + ": the file cannot be opened");
  try {
    common::FreeFormatReader r(in, textfile.filename().string());
    r.record("the element list");
    r.record("the gas-name list");
    r.record("the phase-name list");
    r.beginRead();
    // A count of zero or less gives an empty list, but the three name lines must still be
    // readable.
    std::vector<double> masses(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (double& m : masses) m = r.real("a molar mass");
    return masses;
  } catch (const common::ReadError& e) {
    throw ResultFileError(e.what());
  }
}

}  // namespace pelkaro
