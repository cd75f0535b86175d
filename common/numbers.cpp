/*
 * Converts numbers to and from text with from_chars and to_chars, so the current locale has no
 * effect on the decimal point. The parsers check the text's form themselves, and on failure return
 * false with the output untouched. The append functions add to the end of a caller's string, and
 * the string-returning ones are thin wrappers over them; padLeft then aligns what was appended
 * since a remembered position.
 */
#include "common/numbers.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace common::num {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

template <class T>
bool parseSignedInteger(std::string_view t, T& out) {
  std::size_t i = 0;
  if (!t.empty() && t[0] == '+') i = 1;  // from_chars accepts '-' only
  if (i >= t.size()) return false;
  if (t[i] == '-' && i == 1) return false;  // "+-1"
  // Checking the digits first refuses "5." and "5x"; a lone "-" passes the loop and fails in
  // from_chars, as does a value beyond the range of T.
  for (std::size_t k = t[i] == '-' ? i + 1 : i; k < t.size(); ++k)
    if (!isDigit(t[k])) return false;
  T v{};
  const auto r = std::from_chars(t.data() + i, t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  out = v;
  return true;
}

// Room for every double in fixed point with up to 400 decimals.
constexpr std::size_t kBuffer = 320 + 400 + 8;

// The upper limit goes with kBuffer: sign, 309 integer digits, point and 400 decimals make 711
// characters, below its 728. Raising the limit means enlarging the buffer as well.
int clampDecimals(int d) { return d < 0 ? 0 : (d > 400 ? 400 : d); }

// NaN compares false with everything, so its sign has to come from signbit.
void appendNonFinite(std::string& out, double v) {
  if (std::isnan(v))
    out += std::signbit(v) ? "-nan" : "nan";
  else
    out += v < 0 ? "-inf" : "inf";
}

}  // namespace

bool parseInteger(std::string_view text, int& out) { return parseSignedInteger(text, out); }

bool parseInteger(std::string_view text, long long& out) { return parseSignedInteger(text, out); }

bool parseReal(std::string_view t, double& out) {
  // [sign] (digits [. digits*] | . digits) [(E|D|e|d) [sign] digits]
  // The text is checked against this form first; from_chars then converts
  // a copy in which the exponent letter is 'e' and a '+' sign is dropped.
  std::array<char, 128> small{};
  std::string large;
  char* buf = small.data();
  // Each input character yields at most one output character, so a buffer as long as the text is
  // enough.
  if (t.size() >= small.size()) {
    large.resize(t.size() + 1);
    buf = large.data();
  }
  std::size_t n = 0;
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    if (negative) buf[n++] = '-';
    ++i;
  }
  // The decimal magnitude of the first non-zero digit, before the exponent:
  // it tells an overflow from an underflow when from_chars reports either.
  long long leading = 0;
  bool nonzero = false;
  long long integerDigits = 0;
  std::size_t mantissaDigits = 0;
  while (i < t.size() && isDigit(t[i])) {
    if (t[i] != '0' && !nonzero) nonzero = true, leading = integerDigits;
    ++integerDigits;
    buf[n++] = t[i++], ++mantissaDigits;
  }
  // Until here leading held the count of digits ahead of the first non-zero one. For "00123" that
  // is 2, and 5 - 2 - 1 gives 2, as 123 starts at 10^2. For "0.005" the loop below sets -3.
  if (nonzero) leading = integerDigits - leading - 1;
  if (i < t.size() && t[i] == '.') {
    buf[n++] = t[i++];
    long long position = 0;
    while (i < t.size() && isDigit(t[i])) {
      ++position;
      if (t[i] != '0' && !nonzero) nonzero = true, leading = -position;
      buf[n++] = t[i++], ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return false;
  long long exponent = 0;
  if (i < t.size()) {
    const char e = t[i];
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return false;
    buf[n++] = 'e';
    ++i;
    bool negativeExponent = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
      negativeExponent = t[i] == '-';
      if (negativeExponent) buf[n++] = '-';
      ++i;
    }
    std::size_t exponentDigits = 0;
    while (i < t.size() && isDigit(t[i])) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (t[i] - '0');  // saturates far beyond any double
      buf[n++] = t[i++], ++exponentDigits;
    }
    if (exponentDigits == 0 || i != t.size()) return false;
    if (negativeExponent) exponent = -exponent;
  }
  double v = 0;
  const auto r = std::from_chars(buf, buf + n, v, std::chars_format::general);
  if (r.ptr != buf + n) return false;
  // The sign of leading + exponent tells the two cases apart: "1e400" gives 400 and is refused,
  // "1e-400" gives -400 and becomes a zero that keeps its sign.
  if (r.ec == std::errc::result_out_of_range) {
    // Too large for a double: not a usable number. Too small: zero, as the
    // C library converts it.
    if (nonzero && leading + exponent >= 0) return false;
    v = negative ? -0.0 : 0.0;
  } else if (r.ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

void appendFixed(std::string& out, double v, int decimals) {
  if (!std::isfinite(v)) return appendNonFinite(out, v);
  char buf[kBuffer];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, clampDecimals(decimals));
  out.append(buf, r.ptr);
}

void appendScientific(std::string& out, double v, int decimals) {
  if (!std::isfinite(v)) return appendNonFinite(out, v);
  char buf[kBuffer];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, clampDecimals(decimals));
  out.append(buf, r.ptr);
}

void appendShortest(std::string& out, double v) {
  if (!std::isfinite(v)) return appendNonFinite(out, v);
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Writes no terminating zero and returns the end of the text. The range must hold the whole finite
// number, up to 408 characters at 400 decimals; only the inf and nan texts are cut to the room
// given.
char* writeScientific(char* first, char* last, double v, int decimals) {
  if (!std::isfinite(v)) {
    std::string s;
    appendNonFinite(s, v);
    const std::size_t n = std::min(s.size(), static_cast<std::size_t>(last - first));
    std::copy(s.data(), s.data() + n, first);
    return first + n;
  }
  return std::to_chars(first, last, v, std::chars_format::scientific, clampDecimals(decimals)).ptr;
}

void appendInteger(std::string& out, long long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// start must not exceed out.size(), or the unsigned subtraction wraps. Text longer than width
// stays whole, so a caller with a strict field width checks the length itself.
void padLeft(std::string& out, std::size_t start, int width) {
  const std::size_t len = out.size() - start;
  if (width > 0 && len < static_cast<std::size_t>(width))
    out.insert(start, static_cast<std::size_t>(width) - len, ' ');
}

std::string fixed(double v, int decimals) {
  std::string s;
  appendFixed(s, v, decimals);
  return s;
}

std::string shortest(double v) {
  std::string s;
  appendShortest(s, v);
  return s;
}

std::string scientific(double v, int decimals) {
  std::string s;
  appendScientific(s, v, decimals);
  return s;
}

}  // namespace common::num
