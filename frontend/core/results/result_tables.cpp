#include "frontend/core/results/result_tables.hpp"

#include "common/free_format_reader.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/results/result_file_cursor.hpp"
#include "frontend/core/results/result_import.hpp"

#include <limits>

namespace pelkaro {

namespace {

std::string withoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r') out += c;
  return out;
}

[[noreturn]] void fail(const std::string& file, int lineNo, const std::string& what, const std::string& detail) {
  throw ImportError(file + ", line " + std::to_string(lineNo) + ": " + what + ": " + detail);
}

double field(const std::string& line, std::size_t start, std::size_t width, const std::string& file, int lineNo,
             const std::string& what) {
  if (start >= line.size()) fail(file, lineNo, what, "the line is too short");
  const std::string text = withoutBlanks(std::string_view(line).substr(start, width));
  double v = 0;
  if (common::FreeFormatReader::parseReal(text, v)) return v;
  if (text == "Nan") return std::numeric_limits<double>::quiet_NaN();
  if (text == "+Inf") return std::numeric_limits<double>::infinity();
  if (text == "-Inf") return -std::numeric_limits<double>::infinity();
  fail(file, lineNo, what, "'" + text + "' is not a number");
}

}  // namespace

ResultRows parseResultRows(std::string_view text, const std::string& fileName, int columns, std::size_t nameStart) {
  ResultRows rows;
  const std::vector<std::string> lines = splitLines(text);
  const std::size_t n = columns > 0 ? static_cast<std::size_t>(columns) : 0;
  const std::string header = lines.empty() ? std::string() : lines.front();
  for (std::size_t c = 0; c < n; ++c) {
    const std::size_t start = nameStart + 12 * c;
    rows.names.push_back(start < header.size() ? withoutBlanks(std::string_view(header).substr(start, 12)) : "");
  }
  for (std::size_t l = 2; l < lines.size(); ++l) {
    const int lineNo = static_cast<int>(l) + 1;
    if (withoutBlanks(lines[l]).empty()) continue;
    rows.T.push_back(field(lines[l], 0, 10, fileName, lineNo, "the temperature"));
    std::vector<double> values(n);
    for (std::size_t c = 0; c < n; ++c)
      values[c] = field(lines[l], 10 + 12 * c, 12, fileName, lineNo, "column " + std::to_string(c + 1));
    rows.values.push_back(std::move(values));
  }
  return rows;
}

std::optional<ResultRows> readResultRows(const std::filesystem::path& path, int columns, std::size_t nameStart) {
  const auto text = readFileBytes(path);
  if (!text) return std::nullopt;
  return parseResultRows(*text, path.filename().string(), columns, nameStart);
}

int countDataRows(const std::filesystem::path& path) {
  const auto lines = readTextLines(path);
  if (!lines || lines->size() <= 2) return 0;
  return static_cast<int>(lines->size()) - 2;
}

}  // namespace pelkaro
