// Reading the engine's result files ("GASPH", "TRANSP" and their ".gas",
// ".tra" copies) by the front end's reading rules: a number skips blanks and
// line ends before it and ends at the next blank or line end; a text is the
// rest of the current line; skipLine() drops what is left of the current
// line, so a read of zero numbers followed by skipLine() consumes the empty
// line the engine writes for an empty list. Every failure names the file
// and the line.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelkaro {

class ResultFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The lines of a text, line ends (LF or CR LF) removed.
std::vector<std::string> splitLines(std::string_view text);

class ResultFileCursor {
 public:
  ResultFileCursor(std::string_view text, std::string file);
  ResultFileCursor(std::istream& in, std::string file);

  // The rest of the current line; the next read starts on the next line.
  std::string text(const char* what);
  void skipLine();
  // `n` characters of the current line (flags the reader does not use), then
  // the rest of the line.
  void skipCharacters(int n, const char* what);

  double real(const char* what);
  int integer(const char* what);
  std::vector<double> reals(int n, const char* what);
  // A real of a fixed-width field that may hold asterisks (the engine's
  // writer fills a field with them when the value does not fit): NaN for
  // such a field, which the caller replaces by a value of its own.
  double realOrOverflow(const char* what);
  // Values the reader does not use: only their places count.
  void skipValue(const char* what) { token(what); }
  void skipReals(int n, const char* what);

  // Nothing but blanks and line ends is left.
  bool atEnd() const;

  [[noreturn]] void fail(const std::string& what, const std::string& detail) const;
  const std::string& file() const { return file_; }

 private:
  std::string token(const char* what);

  std::string file_;
  std::vector<std::string> lines_;
  std::size_t line_ = 0, pos_ = 0;
};

}  // namespace pelkaro
