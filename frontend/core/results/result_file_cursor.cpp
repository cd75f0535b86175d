/*
 * Reads result files word by word or line by line and reports errors with file name and line
 * number. The text is split into lines up front, and line_ and pos_ mark the next character to
 * read. The number readers all go through token(), which crosses line ends, while text() and
 * skipLine() finish the current line. Every failure ends in fail(), which throws.
 */
#include "frontend/core/results/result_file_cursor.hpp"

#include "common/free_format_reader.hpp"

#include <algorithm>
#include <limits>

namespace pelkaro {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A line end at the very end of the text adds no empty line, but one in the middle does:
  // "a\n\nb\n" gives "a", "" and "b".
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

ResultFileCursor::ResultFileCursor(std::string_view text, std::string file)
    : file_(std::move(file)), lines_(splitLines(text)) {}

ResultFileCursor::ResultFileCursor(std::istream& in, std::string file) : file_(std::move(file)) {
  std::string l;
  while (std::getline(in, l)) {
    // Strips the CR as splitLines does, so both constructors yield the same lines for files with
    // CR LF ends.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines_.push_back(std::move(l));
  }
}

std::string ResultFileCursor::text(const char* what) {
  if (line_ >= lines_.size()) fail(what, "the file ends before it");
  // Returns what is left of the current line. Right after a number was read, that is the rest
  // behind it, leading blanks included, and it may be empty.
  std::string t = lines_[line_].substr(std::min(pos_, lines_[line_].size()));
  skipLine();
  return t;
}

void ResultFileCursor::skipLine() {
  if (line_ < lines_.size()) ++line_;
  pos_ = 0;
}

void ResultFileCursor::skipCharacters(int n, const char* what) {
  if (n > 0 && line_ >= lines_.size()) fail(what, "the file ends before it");
  skipLine();
}

double ResultFileCursor::real(const char* what) {
  const std::string t = token(what);
  double v = 0;
  if (!common::FreeFormatReader::parseReal(t, v)) fail(what, "'" + t + "' is not a number");
  return v;
}

double ResultFileCursor::realOrOverflow(const char* what) {
  const std::string t = token(what);
  // token() never returns an empty word, so this matches only a word made entirely of asterisks,
  // as Fortran prints a number too wide for its field. It becomes NaN and reading goes on.
  if (t.find_first_not_of('*') == std::string::npos) return std::numeric_limits<double>::quiet_NaN();
  double v = 0;
  if (!common::FreeFormatReader::parseReal(t, v)) fail(what, "'" + t + "' is not a number");
  return v;
}

int ResultFileCursor::integer(const char* what) {
  const std::string t = token(what);
  int v = 0;
  if (!common::FreeFormatReader::parseInteger(t, v)) fail(what, "'" + t + "' is not an integer");
  return v;
}

std::vector<double> ResultFileCursor::reals(int n, const char* what) {
  // n must not be negative: the cast would turn it into a huge size.
  std::vector<double> v(static_cast<std::size_t>(n));
  for (double& x : v) x = real(what);
  return v;
}

void ResultFileCursor::skipReals(int n, const char* what) {
  // Each skipped word is still parsed, so a word that is not a number fails here instead of
  // shifting the later reads unnoticed.
  for (int i = 0; i < n; ++i) real(what);
}

bool ResultFileCursor::atEnd() const {
  // Looks ahead without moving the cursor. Blank lines at the end of the file do not count as
  // content.
  for (std::size_t l = line_; l < lines_.size(); ++l) {
    const std::string& s = lines_[l];
    for (std::size_t i = (l == line_ ? pos_ : 0); i < s.size(); ++i)
      if (!isBlank(s[i])) return false;
  }
  return true;
}

void ResultFileCursor::fail(const std::string& what, const std::string& detail) const {
  const std::size_t shown = std::max<std::size_t>(1, std::min(line_ + 1, lines_.size()));
  throw ResultFileError(file_ + ", line " + std::to_string(shown) + ": " + what + ": " + detail);
}

std::string ResultFileCursor::token(const char* what) {
  for (;;) {
    if (line_ >= lines_.size()) fail(what, "the file ends before it");
    const std::string& s = lines_[line_];
    while (pos_ < s.size() && isBlank(s[pos_])) ++pos_;
    if (pos_ < s.size()) break;
    ++line_;
    pos_ = 0;
  }
  const std::string& s = lines_[line_];
  const std::size_t start = pos_;
  while (pos_ < s.size() && !isBlank(s[pos_])) ++pos_;
  // The cursor stays on the word's line, just behind it, so an error about its value names the
  // right line. Starting the next line before a text() call takes a skipLine().
  return s.substr(start, pos_ - start);
}

}  // namespace pelkaro
