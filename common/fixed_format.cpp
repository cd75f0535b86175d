#include "common/fixed_format.hpp"

#include "common/numbers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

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

void appendExponentForm(std::string& s, int w, int d, double v, char letter) {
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
  } else {
    char sci[760];
    const char* end = num::writeScientific(sci, sci + sizeof sci, std::fabs(v), d - 1);
    const char* epos = std::find(static_cast<const char*>(sci), end, 'e');
    for (const char* c = sci; c < epos && nd < sizeof digits; ++c)
      if (*c != '.') digits[nd++] = *c;
    int e = 0;
    if (epos != end) num::parseInteger(std::string_view(epos + 1, static_cast<std::size_t>(end - epos - 1)), e);
    exp10 = e + 1;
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
  s.append(static_cast<std::size_t>(w) - len, ' ');
  if (neg) s += '-';
  if (zero) s += '0';
  s += '.';
  s.append(digits, nd);
  s.append(expo, ne);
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

void appendF(std::string& s, int w, int d, double v) {
  if (w <= 0) return;
  if (!std::isfinite(v)) return appendNonFinite(s, w, v);
  const std::size_t start = s.size();
  num::appendFixed(s, v, d);
  if (d <= 0) s += '.';
  if (s.size() - start > static_cast<std::size_t>(w)) {
    // Drop the optional zero before the point ("0.5" -> ".5", "-0.5" -> "-.5").
    const std::size_t z = start + (s[start] == '-' ? 1 : 0);
    if (s.size() > z + 1 && s[z] == '0' && s[z + 1] == '.') s.erase(z, 1);
  }
  alignField(s, start, w);
}

void appendE(std::string& s, int w, int d, double v) { appendExponentForm(s, w, d, v, 'E'); }

void appendD(std::string& s, int w, int d, double v) { appendExponentForm(s, w, d, v, 'D'); }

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

void writeList(std::ostream& os, int n, int perLine, std::string_view separator,
               const std::function<void(std::string& line, int i)>& item) {
  if (n <= 0) {
    os << '\n';
    return;
  }
  std::string line;
  for (int i = 0; i < n; ++i) {
    if (i % perLine != 0) line += separator;
    item(line, i);
    if ((i + 1) % perLine == 0 || i + 1 == n) {
      line += '\n';
      os.write(line.data(), static_cast<std::streamsize>(line.size()));
      line.clear();
    }
  }
}

}  // namespace common::fmt
