/*
 * Turns typed text into numbers and numbers into aligned text. The parsers trim first, hand the
 * text to FreeFormatReader and return nothing on failure, which the OrZero forms turn into 0. The
 * formatters build the digits with common::num and then pad on the left, never cutting a longer
 * text.
 */
#include "frontend/core/base/text_format.hpp"

#include "common/free_format_reader.hpp"
#include "common/numbers.hpp"

#include <cmath>
#include <string>

namespace pelkaro {

std::string trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  // Text of blanks only leaves b equal to e and gives an empty string; line ends are not trimmed.
  return std::string(text.substr(b, e - b));
}

std::string padLeft(std::string_view text, std::size_t width) {
  // Both sizes are unsigned, so subtracting without the comparison would wrap to a huge count for
  // a longer text.
  std::string out(width > text.size() ? width - text.size() : 0, ' ');
  return out.append(text);
}

std::string padRight(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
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
  // Infinity and nan are refused even if they parse, so callers only get finite values.
  if (!common::FreeFormatReader::parseReal(t, v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A typed 0 and an unreadable text look the same here; use parseNumber where that matters.
double numberOrZero(std::string_view text) { return parseNumber(text).value_or(0.0); }

std::optional<int> parseInteger(std::string_view text) {
  int v = 0;
  if (!common::FreeFormatReader::parseInteger(trim(text), v)) return std::nullopt;
  return v;
}

int integerOrZero(std::string_view text) { return parseInteger(text).value_or(0); }

std::string formatFixed(double value, int width, int decimals) {
  std::string s;
  if (std::isnan(value))
    s = "Nan";
  else if (std::isinf(value))
    s = value > 0 ? "+Inf" : "-Inf";
  else
    common::num::appendFixed(s, value, decimals);
  common::num::padLeft(s, 0, width);
  return s;
}

std::string formatInteger(long long value, int width) {
  std::string s;
  common::num::appendInteger(s, value);
  common::num::padLeft(s, 0, width);
  return s;
}

std::string formatScientific12(double value) {
  std::string s;
  common::num::appendScientific(s, value, 4);  // e.g. -1.0000e-02
  const std::size_t e = s.find('e');
  if (e == std::string::npos) return s;  // inf or nan, not produced by parseNumber
  std::string mantissa = s.substr(0, e);
  // Relies on a sign always following the "e", as in "1.0000e-02"; the digits start after it.
  const char sign = s[e + 1];
  std::string digits = s.substr(e + 2);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  // The blank holds the place of a minus sign. For 0.01, " 1.0000", "E", "-" and "002" make 7 + 1
  // + 1 + 3 = 12 characters.
  if (mantissa[0] != '-') mantissa.insert(mantissa.begin(), ' ');
  std::string out = mantissa + "E" + sign + digits;
  if (out.size() < 12) out.insert(0, 12 - out.size(), ' ');
  return out;
}

}  // namespace pelkaro
