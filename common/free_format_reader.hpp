// Free-format (list-directed) reading of the engine's and the front end's
// text inputs.
//
// One "read" takes as many values as it needs from the file: values are
// separated by blanks, tabs, commas or line ends; a read that runs out of
// values on its line continues on the next line; empty lines are skipped;
// what is left on the last line of a read is ignored, because the next read
// starts on a new line. Text values are written in apostrophes (or quotes)
// and may then hold blanks and commas; a doubled apostrophe inside stands
// for one. A repeat count "3*0.5" gives three values. Integers refuse a
// decimal point or an exponent; reals accept "1.", ".5", E and D exponents.
//
// Every failure is a ReadError that names the file, the line and the value.
#pragma once

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

class ReadError : public std::runtime_error {
 public:
  enum class Kind { EndOfFile, BadValue, NullValue };
  ReadError(Kind kind, std::string file, int line, std::string item, std::string detail);

  Kind kind() const { return kind_; }
  const std::string& file() const { return file_; }
  int line() const { return line_; }  // 1-based; the last line read at end of file
  const std::string& item() const { return item_; }

 private:
  Kind kind_;
  std::string file_;
  int line_;
  std::string item_;
};

class FreeFormatReader {
 public:
  // `fileName` only serves the error messages.
  FreeFormatReader(std::istream& in, std::string fileName);

  // Starts a new read: what is left of the current line is dropped.
  void beginRead();

  // Items of the current read. `what` names the value for error messages.
  int integer(std::string_view what);
  double real(std::string_view what);
  std::string text(std::string_view what);

  // Reads `n` values of one kind in one read (a convenience for the common
  // "one read of n numbers" records).
  void reals(double* out, std::size_t n, std::string_view what);
  void integers(int* out, std::size_t n, std::string_view what);

  // Record access for the fixed-column parts of a file: returns the next
  // whole line (line end and a trailing CR removed); the rest of the current
  // line is dropped first. Throws ReadError at the end of the file.
  std::string record(std::string_view what);
  // As record(), but returns false at the end of the file.
  bool tryRecord(std::string& line);

  int lineNumber() const { return lineNo_; }
  const std::string& fileName() const { return file_; }

  // Converters, exposed for other fixed-column readers of the project.
  static bool parseInteger(std::string_view token, int& out);
  static bool parseReal(std::string_view token, double& out);

 private:
  std::string_view nextToken(std::string_view what, bool& quoted);
  bool fetchLine();
  [[noreturn]] void fail(ReadError::Kind kind, std::string_view what, std::string detail) const;

  std::istream& in_;
  std::string file_;
  std::string line_;
  std::size_t pos_ = 0;
  bool haveLine_ = false;          // line_ holds the current record
  bool pendingSeparator_ = false;  // a comma after the last value belongs to it
  int lineNo_ = 0;
  // A pending repeat "r*c": the value and how many times it is still due.
  std::string repeatValue_;
  bool repeatQuoted_ = false;
  int repeatLeft_ = 0;
  std::string token_;
};

}  // namespace common
