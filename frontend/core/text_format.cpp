/*
 * Turns text into numbers and numbers into text of a given width. The parse functions trim blanks,
 * leave the syntax to FreeFormatReader and report failure as an empty optional, which the OrZero
 * variants turn into 0.
 */
#include "frontend/core/text_format.hpp"

#include "common/free_format_reader.hpp"

#include <cmath>
#include <cstdio>
#include <string>

namespace pelkaro {

std::string trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::string RemoveChar(std::string_view text, char ch) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ch) out += c;
  return out;
}

std::optional<double> parseNumber(std::string_view text) {
  const std::string t = trim(text);
  double v = 0;
  // The exponent letter D of the engine's files is not a user's notation.
  if (t.find_first_of("dD") != std::string::npos) return std::nullopt;
  // The finite check turns away infinities and NaN, so a caller gets a usable number or nothing.
  if (!common::FreeFormatReader::parseReal(t, v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

double numberOrZero(std::string_view text) { return parseNumber(text).value_or(0.0); }

std::optional<int> parseInteger(std::string_view text) {
  int v = 0;
  if (!common::FreeFormatReader::parseInteger(trim(text), v)) return std::nullopt;
  return v;
}

int integerOrZero(std::string_view text) { return parseInteger(text).value_or(0); }

std::string formatFixed(double value, int width, int decimals) {
  // Large enough for any double in fixed point.
  char buf[400];
  // The width is a minimum: 1234.5 with width 4 and one decimal still takes six characters and
  // shifts the columns after it.
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
  return buf;
}

std::string formatInteger(long long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*lld", width, value);
  return buf;
}

std::string formatScientific12(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4E", value);  // e.g. -1.0000E-02
  std::string s = buf;
  const std::size_t e = s.find('E');
  if (e == std::string::npos) return s;  // inf or nan, not produced by parseNumber
  std::string mantissa = s.substr(0, e);
  const char sign = s[e + 1];
  // A two-digit exponent is padded to three. 0.01 is printed as 1.0000E-02; with a blank in the
  // sign place and the exponent 002 it fills exactly 12 characters.
  std::string digits = s.substr(e + 2);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  if (mantissa[0] != '-') mantissa.insert(mantissa.begin(), ' ');
  std::string out = mantissa + "E" + sign + digits;
  if (out.size() < 12) out.insert(0, 12 - out.size(), ' ');
  return out;
}

}  // namespace pelkaro
