/*
 * Splits a text stream into values on demand and converts them, reporting a failed read as an
 * exception built from the file, line and value name. integer, real and text all draw from
 * nextToken, which hands out pending repeats before it scans and fetches further lines when the
 * current one runs out. Position, comma state and repeat count carry over from call to call, so
 * beginRead must be called wherever a new read starts; the array forms do not call it themselves.
 * Whole-line access does, and shares the same line counter.
 */
#include "common/free_format_reader.hpp"

#include "common/numbers.hpp"

#include <charconv>

namespace common {

namespace {

std::string describe(ReadError::Kind kind, const std::string& file, int line, const std::string& item,
                     const std::string& detail) {
  std::string msg = file;
  if (line > 0) msg += ", line " + std::to_string(line);
  msg += ": ";
  if (!item.empty()) msg += item + ": ";
  switch (kind) {
    case ReadError::Kind::EndOfFile:
      msg += "the file ends before this value";
      break;
    case ReadError::Kind::NullValue:
      msg += "a value is missing between two commas";
      break;
    case ReadError::Kind::BadValue:
      msg += detail;
      break;
  }
  return msg;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The base is initialised before the members, so describe reads file and item before they are
// moved from.
ReadError::ReadError(Kind kind, std::string file, int line, std::string item, std::string detail)
    : std::runtime_error(describe(kind, file, line, item, detail)),
      kind_(kind),
      file_(std::move(file)),
      line_(line),
      item_(std::move(item)) {}

FreeFormatReader::FreeFormatReader(std::istream& in, std::string fileName) : in_(in), file_(std::move(fileName)) {}

// Clearing the repeat count matters as much as dropping the line: after "3*0.5" with one value
// taken, the other two would otherwise be handed to the next read.
void FreeFormatReader::beginRead() {
  haveLine_ = false;
  pos_ = 0;
  pendingSeparator_ = false;
  repeatLeft_ = 0;
}

bool FreeFormatReader::fetchLine() {
  if (!std::getline(in_, line_)) return false;
  ++lineNo_;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  pos_ = 0;
  haveLine_ = true;
  return true;
}

void FreeFormatReader::fail(ReadError::Kind kind, std::string_view what, std::string detail) const {
  throw ReadError(kind, file_, lineNo_, std::string(what), std::move(detail));
}

// The returned view points into line_, token_ or repeatValue_ and holds only until the next call,
// so callers convert or copy it at once.
std::string_view FreeFormatReader::nextToken(std::string_view what, bool& quoted) {
  if (repeatLeft_ > 0) {
    --repeatLeft_;
    quoted = repeatQuoted_;
    return repeatValue_;
  }
  for (;;) {
    if (!haveLine_ || pos_ >= line_.size()) {
      if (!fetchLine()) fail(ReadError::Kind::EndOfFile, what, {});
      continue;  // the line end acts as a blank
    }
    while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
    if (pos_ >= line_.size()) continue;
    char c = line_[pos_];
    if (c == ',') {
      // One comma is accepted after a value: in "1,,2" the first clears the flag and the second
      // fails, as does a comma ahead of the first value.
      if (!pendingSeparator_) fail(ReadError::Kind::NullValue, what, {});
      pendingSeparator_ = false;
      ++pos_;
      continue;
    }
    if (c == '/') fail(ReadError::Kind::BadValue, what, "a '/' ends the read before this value");
    pendingSeparator_ = true;
    if (c == '\'' || c == '"') {
      const char q = c;
      token_.clear();
      ++pos_;
      for (;;) {
        if (pos_ >= line_.size()) fail(ReadError::Kind::BadValue, what, "the text in quotes is not closed on its line");
        if (line_[pos_] == q) {
          if (pos_ + 1 < line_.size() && line_[pos_ + 1] == q) {
            token_ += q;
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        token_ += line_[pos_++];
      }
      quoted = true;
      return token_;
    }
    // Stopping at '/' without consuming it lets "5/" yield 5; the slash then fails the next
    // request in the same read.
    const std::size_t start = pos_;
    while (pos_ < line_.size() && !isBlank(line_[pos_]) && line_[pos_] != ',' && line_[pos_] != '/') ++pos_;
    std::string_view tok(line_.data() + start, pos_ - start);
    // Repeat count r*c.
    const std::size_t star = tok.find('*');
    // Only digits before the star make a repeat, so "a*b" and "*5" stay plain tokens. "3*0.5"
    // returns 0.5 now and leaves two due; "0*5" and a count too large for int are refused.
    if (star != std::string_view::npos && star > 0) {
      bool digits = true;
      for (std::size_t i = 0; i < star; ++i) digits = digits && isDigit(tok[i]);
      if (digits) {
        int r = 0;
        const auto res = std::from_chars(tok.data(), tok.data() + star, r);
        if (res.ec != std::errc() || r < 1)
          fail(ReadError::Kind::BadValue, what, "bad repeat count in '" + std::string(tok) + "'");
        std::string_view value = tok.substr(star + 1);
        if (value.empty()) fail(ReadError::Kind::NullValue, what, {});
        repeatValue_.assign(value);
        repeatQuoted_ = false;
        repeatLeft_ = r - 1;
        quoted = false;
        return repeatValue_;
      }
    }
    quoted = false;
    return tok;
  }
}

bool FreeFormatReader::parseInteger(std::string_view t, int& out) { return num::parseInteger(t, out); }

bool FreeFormatReader::parseReal(std::string_view t, double& out) { return num::parseReal(t, out); }

int FreeFormatReader::integer(std::string_view what) {
  bool quoted = false;
  const std::string_view tok = nextToken(what, quoted);
  int v = 0;
  // Quoted text is refused even when it holds nothing but digits.
  if (quoted || !parseInteger(tok, v))
    fail(ReadError::Kind::BadValue, what, "'" + std::string(tok) + "' is not an integer");
  return v;
}

double FreeFormatReader::real(std::string_view what) {
  bool quoted = false;
  const std::string_view tok = nextToken(what, quoted);
  double v = 0;
  if (quoted || !parseReal(tok, v)) fail(ReadError::Kind::BadValue, what, "'" + std::string(tok) + "' is not a number");
  return v;
}

std::string FreeFormatReader::text(std::string_view what) {
  bool quoted = false;
  return std::string(nextToken(what, quoted));
}

void FreeFormatReader::reals(double* out, std::size_t n, std::string_view what) {
  for (std::size_t i = 0; i < n; ++i) out[i] = real(what);
}

void FreeFormatReader::integers(int* out, std::size_t n, std::string_view what) {
  for (std::size_t i = 0; i < n; ++i) out[i] = integer(what);
}

bool FreeFormatReader::tryRecord(std::string& line) {
  beginRead();
  if (!fetchLine()) return false;
  line = line_;
  haveLine_ = false;  // the record is consumed whole
  return true;
}

std::string FreeFormatReader::record(std::string_view what) {
  std::string line;
  if (!tryRecord(line)) fail(ReadError::Kind::EndOfFile, what, {});
  return line;
}

}  // namespace common
