// Checks that a CSV table holds the numbers of its text table, with readers
// of their own: the text table is split at blanks (header lines skipped,
// every row a list of numbers), the CSV at commas (a field in quotes may
// hold commas and doubled quotes). Numbers are read with std::from_chars,
// so neither reader depends on the locale or on the program's own readers.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace pelkaro::testsupport {

inline std::vector<std::string> csvRecord(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

inline std::optional<double> number(const std::string& text) {
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

inline std::vector<std::string> linesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The CSV file `csv` has a header row of `expectedHeader` and then, row for
// row, the numbers of the text table `text` after its `headerLines` lines.
inline void expectCsvHoldsTheTable(const std::filesystem::path& csv, const std::filesystem::path& text,
                                   int headerLines, const std::vector<std::string>& expectedHeader) {
  SCOPED_TRACE(csv.filename().string());
  const auto csvLines = linesOf(csv);
  ASSERT_FALSE(csvLines.empty()) << "no CSV file";
  EXPECT_EQ(csvRecord(csvLines[0]), expectedHeader);
  std::vector<std::vector<double>> textRows;
  const auto textLines = linesOf(text);
  for (std::size_t l = static_cast<std::size_t>(headerLines); l < textLines.size(); ++l) {
    std::istringstream in(textLines[l]);
    std::vector<double> row;
    for (std::string field; in >> field;) {
      const auto v = number(field);
      ASSERT_TRUE(v.has_value()) << text << " line " << l + 1 << ": " << field;
      row.push_back(*v);
    }
    if (!row.empty()) textRows.push_back(row);
  }
  ASSERT_EQ(csvLines.size() - 1, textRows.size()) << "rows";
  for (std::size_t r = 0; r < textRows.size(); ++r) {
    const auto fields = csvRecord(csvLines[r + 1]);
    ASSERT_EQ(fields.size(), textRows[r].size()) << "row " << r + 1;
    for (std::size_t c = 0; c < fields.size(); ++c) {
      const auto v = number(fields[c]);
      ASSERT_TRUE(v.has_value()) << "row " << r + 1 << ": " << fields[c];
      EXPECT_EQ(*v, textRows[r][c]) << "row " << r + 1 << ", column " << c + 1;
    }
  }
}

}  // namespace pelkaro::testsupport
