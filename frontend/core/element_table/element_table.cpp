#include "frontend/core/element_table/element_table.hpp"

#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#ifndef PELKARO_INSTALLED_DATA_DIR
#define PELKARO_INSTALLED_DATA_DIR "/usr/local/share/pelkaro"
#endif

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

struct Row {
  std::string symbol;
  double molarMass = 0;
};

// A row: the first two characters (blanks removed) are the symbol, then the
// atomic number and the molar mass; the rest of the line is ignored. A row
// that does not read so is skipped.
std::optional<Row> parseRow(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  Row row;
  row.symbol = RemoveChar(line.substr(0, line.size() < 2 ? line.size() : 2), ' ');
  std::string rest = line.size() > 2 ? line.substr(2) : std::string();
  std::string tokens[2];
  std::size_t pos = 0;
  for (auto& t : tokens) {
    pos = rest.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return std::nullopt;
    const std::size_t end = rest.find_first_of(" \t", pos);
    t = rest.substr(pos, end - pos);
    pos = end;
  }
  if (!parseInteger(tokens[0])) return std::nullopt;
  const auto mass = parseNumber(tokens[1]);
  if (!mass) return std::nullopt;
  row.molarMass = *mass;
  return row;
}

// The last row with `symbol` among the first 103 lines of the table.
std::optional<Row> findRow(const fs::path& table, std::string_view symbol) {
  std::ifstream in(table, std::ios::binary);
  if (!in) return std::nullopt;
  std::optional<Row> found;
  std::string line;
  for (int i = 0; i < kElementTableRows && std::getline(in, line); ++i) {
    auto row = parseRow(line);
    if (row && row->symbol == symbol) found = std::move(row);
  }
  return found;
}

}  // namespace

fs::path installedElementTable() {
  // An installation may have been moved (or installed under another prefix
  // than the one configured): the table beside the program's bin directory
  // comes first.
  std::error_code ec;
  const fs::path exeDir = executableDirectory();
  if (!exeDir.empty()) {
    const fs::path beside = exeDir.parent_path() / "share" / "pelkaro" / "pse.pse";
    if (fs::is_regular_file(beside, ec)) return beside;
  }
  return fs::path(PELKARO_INSTALLED_DATA_DIR) / "pse.pse";
}

fs::path locateElementTable(const fs::path& workDir, const fs::path& installedTable) {
  std::error_code ec;
  const fs::path local = workDir / "pse.pse";
  if (fs::is_regular_file(local, ec)) return local;
  return installedTable.empty() ? installedElementTable() : installedTable;
}

bool IsKnownElement(const fs::path& table, std::string_view symbol) { return findRow(table, symbol).has_value(); }

double ElementMolarMass(const fs::path& table, std::string_view symbol) {
  const auto row = findRow(table, symbol);
  return row ? row->molarMass : kUnknownMolarMass;
}

}  // namespace pelkaro
