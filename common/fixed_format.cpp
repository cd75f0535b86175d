#include "common/fixed_format.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace common::fmt {

namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

std::string rightAlign(const std::string& body, int w) {
  if (static_cast<int>(body.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - body.size(), ' ') + body;
}

// Infinity and NaN as the conventional runtime writes them: the long form
// when it fits, else the short one, else asterisks.
std::string nonFinite(int w, double v) {
  if (std::isnan(v)) return w >= 3 ? rightAlign("NaN", w) : stars(w);
  const std::string sign = v < 0 ? "-" : "";
  const int s = static_cast<int>(sign.size());
  if (w >= 8 + s) return rightAlign(sign + "Infinity", w);
  if (w >= 3 + s) return rightAlign(sign + "Inf", w);
  return stars(w);
}

std::string exponentForm(int w, int d, double v, char letter) {
  if (w <= 0) return {};
  if (!std::isfinite(v)) return nonFinite(w, v);
  const bool neg = std::signbit(v);
  std::string digits;
  int exp10 = 0;
  if (v == 0.0) {
    digits.assign(static_cast<std::size_t>(d), '0');
  } else if (d > 0) {
    // d significant digits, correctly rounded: printf gives d.ddd e±x.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(v));
    const std::string s(buf);
    const std::size_t epos = s.find('e');
    for (std::size_t i = 0; i < epos; ++i)
      if (s[i] != '.') digits += s[i];
    exp10 = std::atoi(s.c_str() + epos + 1) + 1;
  } else {
    return stars(w);  // E w.0 has no digit to show
  }
  std::string expo;
  const int ae = std::abs(exp10);
  char eb[16];
  if (ae <= 99) {
    std::snprintf(eb, sizeof eb, "%c%c%02d", letter, exp10 < 0 ? '-' : '+', ae);
  } else if (ae <= 999) {
    std::snprintf(eb, sizeof eb, "%c%03d", exp10 < 0 ? '-' : '+', ae);
  } else {
    return stars(w);
  }
  expo = eb;
  std::string body = std::string(neg ? "-" : "") + "0." + digits + expo;
  if (static_cast<int>(body.size()) > w) body = std::string(neg ? "-" : "") + "." + digits + expo;  // the optional zero
  return rightAlign(body, w);
}

}  // namespace

std::string I(int w, long long v) { return rightAlign(std::to_string(v), w); }

std::string I(int w, int m, long long v) {
  if (m == 0 && v == 0) return std::string(static_cast<std::size_t>(w), ' ');
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  return rightAlign((v < 0 ? "-" : "") + digits, w);
}

std::string F(int w, int d, double v) {
  if (w <= 0) return {};
  if (!std::isfinite(v)) return nonFinite(w, v);
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", d, v);
  if (n < 0 || n >= static_cast<int>(sizeof buf)) return stars(w);
  std::string body(buf);
  if (d == 0) body += '.';
  if (static_cast<int>(body.size()) > w) {
    // Drop the optional zero before the point ("0.5" -> ".5", "-0.5" -> "-.5").
    const std::size_t z = body[0] == '-' ? 1 : 0;
    if (body.size() > z + 1 && body[z] == '0' && body[z + 1] == '.') body.erase(z, 1);
  }
  return rightAlign(body, w);
}

std::string E(int w, int d, double v) { return exponentForm(w, d, v, 'E'); }

std::string D(int w, int d, double v) { return exponentForm(w, d, v, 'D'); }

std::string X(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

std::string A(std::string_view text, std::size_t len) {
  std::string s(text.substr(0, len));
  s.resize(len, ' ');
  return s;
}

std::string listDirected(double v) {
  char buf[64];
  const double a = std::fabs(v);
  std::string body;
  if (v == 0.0 || (a >= 0.1 && a < 1e17)) {
    // 17 significant digits in fixed point; 5 blanks stand where an
    // exponent would be.
    int decimals = 16;
    if (a >= 0.1 && a < 1.0) decimals = 17;
    for (double p = 10.0; a >= p && decimals > 0; p *= 10.0) --decimals;
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    body = std::string(buf) + "     ";
  } else {
    std::snprintf(buf, sizeof buf, "%.16E", v);
    std::string s(buf);
    const std::size_t e = s.find('E');
    const int ex = std::atoi(s.c_str() + e + 1);
    std::snprintf(buf, sizeof buf, "E%c%03d", ex < 0 ? '-' : '+', std::abs(ex));
    body = s.substr(0, e) + buf;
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
      os << line << '\n';
      line.clear();
    }
  }
}

}  // namespace common::fmt
