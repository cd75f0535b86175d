#include "common/fixed_format.hpp"

#include "common/numbers.hpp"

#include <algorithm>
#include <charconv>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace common::fmt {

namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

// Right-aligns the field body s[start..] in w characters, or replaces it by
// w asterisks when it is wider.
void alignField(std::string& s, std::size_t start, int w) {
  const std::size_t len = s.size() - start;
  const std::size_t width = static_cast<std::size_t>(w > 0 ? w : 0);
  if (len > width) {
    s.resize(start);
    s.append(width, '*');
  } else {
    num::padLeft(s, start, w);
  }
}

// Infinity and NaN as the conventional runtime writes them: the long form
// when it fits, else the short one, else asterisks.
void appendNonFinite(std::string& s, int w, double v) {
  const std::size_t start = s.size();
  if (std::isnan(v)) {
    if (w >= 3)
      s += "NaN";
    else
      s += stars(w);
  } else {
    const bool neg = v < 0;
    const int sign = neg ? 1 : 0;
    if (w >= 8 + sign)
      s += neg ? "-Infinity" : "Infinity";
    else if (w >= 3 + sign)
      s += neg ? "-Inf" : "Inf";
    else
      s += stars(w);
  }
  alignField(s, start, w);
}

// The d significant digits of the finite, non-zero |v| correctly rounded
// (ties of the exact binary value to even), and the exponent of the form
// 0.dddd x 10^exp10, through the exact conversion of the number module.
std::size_t exactDigits(double v, int d, char* digits, std::size_t capacity, int& exp10) {
  char sci[760];
  const char* end = num::writeScientific(sci, sci + sizeof sci, std::fabs(v), d - 1);
  const char* epos = std::find(static_cast<const char*>(sci), end, 'e');
  std::size_t nd = 0;
  for (const char* c = sci; c < epos && nd < capacity; ++c)
    if (*c != '.') digits[nd++] = *c;
  int e = 0;
  if (epos != end) num::parseInteger(std::string_view(epos + 1, static_cast<std::size_t>(end - epos - 1)), e);
  exp10 = e + 1;
  return nd;
}

// Powers of ten in extended precision, 10^-340 .. 10^340: exact up to
// 10^27, otherwise within a few units of the last of 64 bits.
constexpr int kPowMin = -340, kPowMax = 340;
const long double* extendedPowersOfTen() {
  static const auto table = [] {
    std::array<long double, kPowMax - kPowMin + 1> t{};
    for (int p = kPowMin; p <= kPowMax; ++p) t[static_cast<std::size_t>(p - kPowMin)] = std::pow(10.0L, p);
    return t;
  }();
  return table.data();
}

// Whether long double arithmetic really carries 64 bits here: checked on
// the running machine (an emulator such as a memory checker may compute it
// with double precision), not only by the type's declared digits.
bool extendedPrecisionWorks() {
  static const bool works = [] {
    volatile long double one = 1.0L, tiny = std::ldexp(1.0L, -63);
    volatile long double sum = one + tiny;
    return std::numeric_limits<long double>::digits >= 64 && sum - one == tiny;
  }();
  return works;
}

// The same digits without the exact conversion, for d <= 15: |v| scaled by
// a power of ten in extended precision (64 bits against the double's 53)
// to t in [10^(d-1), 10^d) and rounded to an integer. The error of t is far
// below the bound allowed here (1024 units of its last bit); only where t
// lies within that bound of a midpoint, where the rounding is not decided,
// does the function refuse and leave the value to exactDigits. Refused too
// where extended precision is not 64 bits wide.
bool scaledDigits(double v, int d, char* digits, int& exp10) {
  if constexpr (std::numeric_limits<long double>::digits < 64) {
    return false;
  } else {
    if (d > 15 || !extendedPrecisionWorks()) return false;
    const long double a = std::fabs(v);
    static const long double* const pow10 = extendedPowersOfTen();
    static constexpr std::uint64_t decade[] = {1ULL,
                                               10ULL,
                                               100ULL,
                                               1000ULL,
                                               10000ULL,
                                               100000ULL,
                                               1000000ULL,
                                               10000000ULL,
                                               100000000ULL,
                                               1000000000ULL,
                                               10000000000ULL,
                                               100000000000ULL,
                                               1000000000000ULL,
                                               10000000000000ULL,
                                               100000000000000ULL,
                                               1000000000000000ULL};
    // Decimal exponent of |v| (d.ddd x 10^e), estimated from the binary one
    // and corrected below: floor(b log10 2) for 2^b <= |v| < 2^(b+1).
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const int b = biased == 0 ? -1074 : biased - 1023;  // subnormals: the estimate is only too low
    int e = (b * 78913) >> 18;
    const long double lo = static_cast<long double>(decade[d - 1]), hi = static_cast<long double>(decade[d]);
    long double t = 0;
    for (int tries = 0;; ++tries) {
      const int p = d - 1 - e;
      if (tries > 20 || p < kPowMin || p > kPowMax) return false;
      t = a * pow10[p - kPowMin];
      if (t >= hi)
        ++e;
      else if (t < lo)
        --e;
      else
        break;
    }
    // The nearest integer to t (t < 2^50: adding and taking away 2^63
    // rounds it in 64-bit arithmetic), and how far t lies from it.
    const long double shifted = t + 0x1p63L;
    const long double nearest = shifted - 0x1p63L;
    const long double off = t - nearest;
    const long double bound = t * 0x1p-54L;
    if (!(off < 0.5L - bound && off > -0.5L + bound)) return false;
    auto n = static_cast<std::uint64_t>(static_cast<double>(nearest));
    if (n == decade[d]) {  // 9.99..95 -> 10.00..0: one decade up
      n = decade[d - 1];
      ++e;
    }
    for (int i = d - 1; i >= 0; --i) {
      digits[i] = static_cast<char>('0' + n % 10);
      n /= 10;
    }
    exp10 = e + 1;
    return true;
  }
}

// "%.*f" of a finite v with 0 <= d <= 15 decimals by the same scaling:
// |v| 10^d (the power exact in extended precision) rounded to an integer,
// where it stays below 2^50 and its rounding is decided; appended to s.
// False (s unchanged) otherwise, for the exact conversion.
bool appendScaledFixed(std::string& s, double v, int d) {
  if constexpr (std::numeric_limits<long double>::digits < 64) {
    return false;
  } else {
    if (d < 0 || d > 15 || !extendedPrecisionWorks()) return false;
    static const long double* const pow10 = extendedPowersOfTen();
    const long double t = static_cast<long double>(std::fabs(v)) * pow10[d - kPowMin];
    if (!(t < 0x1p50L)) return false;
    const long double nearest = (t + 0x1p63L) - 0x1p63L;
    const long double off = t - nearest;
    const long double bound = t * 0x1p-54L;
    if (!(off < 0.5L - bound && off > -0.5L + bound)) return false;
    auto n = static_cast<std::uint64_t>(static_cast<double>(nearest));
    // Digits from the last decimal backwards: at least one before the point.
    char text[40];
    char* end = text + sizeof text;
    char* p = end;
    for (int i = 0; i < d; ++i) {
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
    }
    if (d > 0) *--p = '.';
    do {
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    if (std::signbit(v)) *--p = '-';
    s.append(p, end);
    return true;
  }
}

void appendExponentForm(std::string& s, int w, int d, double v, char letter, bool exactOnly) {
  if (w <= 0) return;
  if (!std::isfinite(v)) return appendNonFinite(s, w, v);
  if (d <= 0) {
    s += stars(w);  // E w.0 has no digit to show
    return;
  }
  const bool neg = std::signbit(v);
  // d significant digits, correctly rounded: d.ddd e±x from the number
  // module; the field shows 0.dddd with the exponent one higher.
  char digits[400];
  std::size_t nd = 0;
  int exp10 = 0;
  if (v == 0.0) {
    nd = static_cast<std::size_t>(d < 399 ? d : 399);
    std::fill(digits, digits + nd, '0');
  } else if (!exactOnly && scaledDigits(v, d, digits, exp10)) {
    nd = static_cast<std::size_t>(d);
  } else {
    nd = exactDigits(v, d, digits, sizeof digits, exp10);
  }
  const int ae = exp10 < 0 ? -exp10 : exp10;
  if (ae > 999) {
    s += stars(w);
    return;
  }
  char expo[5];
  std::size_t ne = 0;
  if (ae <= 99) expo[ne++] = letter;  // a three-digit exponent drops the letter
  expo[ne++] = exp10 < 0 ? '-' : '+';
  if (ae > 99) expo[ne++] = static_cast<char>('0' + ae / 100);
  expo[ne++] = static_cast<char>('0' + ae / 10 % 10);
  expo[ne++] = static_cast<char>('0' + ae % 10);
  // The zero before the point is optional: dropped when the field is too
  // narrow for it.
  const std::size_t full = (neg ? 1 : 0) + 2 + nd + ne;
  const bool zero = full <= static_cast<std::size_t>(w);
  const std::size_t len = full - (zero ? 0 : 1);
  if (len > static_cast<std::size_t>(w)) {
    s += stars(w);
    return;
  }
  // The field grows the line once and is written in place.
  const std::size_t at = s.size();
  s.resize(at + static_cast<std::size_t>(w));
  char* out = s.data() + at;
  const std::size_t blanks = static_cast<std::size_t>(w) - len;
  std::memset(out, ' ', blanks);
  out += blanks;
  if (neg) *out++ = '-';
  if (zero) *out++ = '0';
  *out++ = '.';
  std::memcpy(out, digits, nd);
  std::memcpy(out + nd, expo, ne);
}

}  // namespace

void appendI(std::string& s, int w, long long v) {
  const std::size_t start = s.size();
  num::appendInteger(s, v);
  alignField(s, start, w);
}

void appendI(std::string& s, int w, int m, long long v) {
  if (m == 0 && v == 0) {
    s.append(static_cast<std::size_t>(w > 0 ? w : 0), ' ');
    return;
  }
  const std::size_t start = s.size();
  if (v < 0) s += '-';
  // The magnitude as unsigned, so that the most negative value works too.
  const unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, mag);
  const std::size_t nd = static_cast<std::size_t>(r.ptr - buf);
  if (static_cast<std::size_t>(m > 0 ? m : 0) > nd) s.append(static_cast<std::size_t>(m) - nd, '0');
  s.append(buf, r.ptr);
  alignField(s, start, w);
}

namespace {

void appendFixedField(std::string& s, int w, int d, double v, bool exactOnly) {
  if (w <= 0) return;
  if (!std::isfinite(v)) return appendNonFinite(s, w, v);
  const std::size_t start = s.size();
  if (exactOnly || !appendScaledFixed(s, v, d)) num::appendFixed(s, v, d);
  if (d <= 0) s += '.';
  if (s.size() - start > static_cast<std::size_t>(w)) {
    // Drop the optional zero before the point ("0.5" -> ".5", "-0.5" -> "-.5").
    const std::size_t z = start + (s[start] == '-' ? 1 : 0);
    if (s.size() > z + 1 && s[z] == '0' && s[z + 1] == '.') s.erase(z, 1);
  }
  alignField(s, start, w);
}

}  // namespace

void appendF(std::string& s, int w, int d, double v) { appendFixedField(s, w, d, v, false); }

void appendFixedFieldExact(std::string& s, int w, int d, double v) { appendFixedField(s, w, d, v, true); }

void appendE(std::string& s, int w, int d, double v) { appendExponentForm(s, w, d, v, 'E', false); }

void appendD(std::string& s, int w, int d, double v) { appendExponentForm(s, w, d, v, 'D', false); }

void appendExponentFieldExact(std::string& s, int w, int d, double v, char letter) {
  appendExponentForm(s, w, d, v, letter, true);
}

std::string I(int w, long long v) {
  std::string s;
  appendI(s, w, v);
  return s;
}

std::string I(int w, int m, long long v) {
  std::string s;
  appendI(s, w, m, v);
  return s;
}

std::string F(int w, int d, double v) {
  std::string s;
  appendF(s, w, d, v);
  return s;
}

std::string E(int w, int d, double v) {
  std::string s;
  appendE(s, w, d, v);
  return s;
}

std::string D(int w, int d, double v) {
  std::string s;
  appendD(s, w, d, v);
  return s;
}

std::string X(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

std::string A(std::string_view text, std::size_t len) {
  std::string s(text.substr(0, len));
  s.resize(len, ' ');
  return s;
}

std::string listDirected(double v) {
  const double a = std::fabs(v);
  std::string body;
  if (v == 0.0 || (a >= 0.1 && a < 1e17)) {
    // 17 significant digits in fixed point; 5 blanks stand where an
    // exponent would be.
    int decimals = 16;
    if (a >= 0.1 && a < 1.0) decimals = 17;
    for (double p = 10.0; a >= p && decimals > 0; p *= 10.0) --decimals;
    num::appendFixed(body, v, decimals);
    body += "     ";
  } else if (std::isnan(v)) {
    body = "NaN";
  } else if (std::isinf(v)) {
    body = v < 0 ? "-Infinity" : "Infinity";
  } else {
    num::appendScientific(body, v, 16);
    const std::size_t e = body.find('e');
    int ex = 0;
    num::parseInteger(std::string_view(body).substr(e + 1), ex);
    body.resize(e);
    body += 'E';
    body += ex < 0 ? '-' : '+';
    const int ae = ex < 0 ? -ex : ex;
    body += static_cast<char>('0' + ae / 100);
    body += static_cast<char>('0' + ae / 10 % 10);
    body += static_cast<char>('0' + ae % 10);
  }
  return " " + std::string(body.size() < 25 ? 25 - body.size() : 0, ' ') + body;
}

std::string freeLine(std::string_view text) { return " " + std::string(text); }

}  // namespace common::fmt
