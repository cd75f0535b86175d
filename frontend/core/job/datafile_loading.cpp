#include "frontend/core/job/datafile_loading.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/free_format_reader.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/job/job_settings.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace pelkaro {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The name block of a data file: its text from the first line after the
// title that begins with an apostrophe to the end of the file (as it stands,
// line ends and all); nothing when the file cannot be opened. `found` tells
// whether such a line exists. The file is scanned once, without a copy of
// each line: a data file with millions of lines after its names costs no
// more than its bytes.
std::optional<std::string> nameBlock(const std::filesystem::path& dataFile, bool& found) {
  found = false;
  auto text = readFileBytes(dataFile);
  if (!text) return std::nullopt;
  std::size_t pos = text->find('\n');
  while (pos != std::string::npos && pos + 1 < text->size()) {
    if ((*text)[pos + 1] == '\'') {
      found = true;
      return text->substr(pos + 1);
    }
    pos = text->find('\n', pos + 1);
  }
  return std::string();
}

// The first line of a name block without its line end.
std::string firstLine(std::string_view block) {
  std::string_view line = block.substr(0, block.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

bool isComponentCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '1' && c <= '9'); }

}  // namespace

std::vector<std::string> splitElementList(const std::string& text) {
  std::vector<std::string> symbols(1);
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const char c = text[i];
    if (isLetter(c))
      symbols.back() += c;
    else if (c == ',')
      symbols.emplace_back();
  }
  return symbols;
}

std::optional<std::vector<std::string>> ReadElementSymbols(const std::filesystem::path& dataFile) {
  bool found = false;
  const auto block = nameBlock(dataFile, found);
  if (!block || !found) return std::nullopt;
  return splitElementList(firstLine(*block).substr(1));
}

ElementListResult WriteElementListFile(const std::filesystem::path& dataFile, ExchangeFiles& files) {
  ElementListResult r;
  bool found = false;
  const auto block = nameBlock(dataFile, found);
  if (!block) return r;
  if (!found) {
    r.status = ElementListResult::Status::NoElementList;
    return r;
  }
  r.symbols = splitElementList(firstLine(*block).substr(1));
  r.count = static_cast<int>(r.symbols.size());
  if (r.count > kMaxElements) {
    r.status = ElementListResult::Status::TooManyElements;
    return r;
  }
  std::string text = std::to_string(r.count) + "\r\n";
  for (const auto& s : r.symbols) text += s + "\r\n";
  writeFileBytes(files.prepareForWrite("aus1.tmp"), text);
  r.status = ElementListResult::Status::Written;
  return r;
}

bool WriteNameBlockFile(const std::filesystem::path& dataFile, ExchangeFiles& files) {
  bool found = false;
  const auto block = nameBlock(dataFile, found);
  if (!block) return false;
  // Every line of the block with the line end CR LF.
  std::string text;
  text.reserve(block->size() + block->size() / 8);
  std::size_t pos = 0;
  while (pos < block->size()) {
    std::size_t end = block->find('\n', pos);
    if (end == std::string::npos) end = block->size();
    std::size_t lineEnd = end;
    if (lineEnd > pos && (*block)[lineEnd - 1] == '\r') --lineEnd;
    text.append(*block, pos, lineEnd - pos).append("\r\n");
    pos = end + 1;
  }
  writeFileBytes(files.prepareForWrite("textfile"), text);
  return true;
}

bool HasVariablePhases(const std::filesystem::path& dataFile) {
  // Read with a bound: a device or a huge file in place of the data file
  // is refused instead of being read without end.
  std::string text;
  try {
    text = readFileLimited(dataFile, kMaxFileBytes);
  } catch (const FileError& e) {
    // A file that cannot be opened declares nothing, as before.
    if (std::string_view(e.what()).find("is larger than") == std::string_view::npos) return false;
    throw common::ReadError(common::ReadError::Kind::BadValue, dataFile.string(), 0, "", e.what());
  }
  std::istringstream in(text);
  common::FreeFormatReader reader(in, dataFile.string());
  reader.record("title line");
  reader.beginRead();
  int header[8] = {};
  reader.integers(header, 8, "header (NE, NEC, NG, NKR, NKR0, NKV, NKV0, ITMAX)");
  return header[5] != 0;
}

std::string dataFileNotFound(const std::string& path) {
  if (path.empty()) return "Data File not found";
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  return "Data File not found\n" + (ec ? path : full.lexically_normal().string());
}

ComponentList readComponentList(const std::string& dataFile, ExchangeFiles& files) {
  std::error_code ec;
  if (dataFile.empty() || !std::filesystem::is_regular_file(dataFile, ec)) return {{}, dataFileNotFound(dataFile)};
  try {
    WriteNameBlockFile(dataFile, files);
  } catch (const FileError& e) {
    return {{}, e.what()};
  }
  const auto lines = readFirstTextLines(common::findExisting(files.workDir(), "textfile"), 2);
  if (!lines || lines->size() < 2) return {{}, "The data file " + dataFile + " has no element and gas-name lists."};
  // The elements and the gas species: letters and the digits 1 to 9 make the
  // names, commas separate them; the closing apostrophe is not examined.
  const std::string joined = (*lines)[0] + "," + (*lines)[1];
  std::vector<std::string> names(1);
  for (std::size_t i = 0; i + 1 < joined.size(); ++i) {
    if (joined[i] == ',')
      names.emplace_back();
    else if (isComponentCharacter(joined[i]))
      names.back() += joined[i];
  }
  ComponentList list;
  for (const auto& n : names)
    if (std::find(list.names.begin(), list.names.end(), n) == list.names.end()) list.names.push_back(n);
  return list;
}

}  // namespace pelkaro
