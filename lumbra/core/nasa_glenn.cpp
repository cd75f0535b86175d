/*
 * Turns the fixed-column text of a coefficient file into species records, evaluates their interval
 * polynomials and picks species by element. Reading is one forward pass: a cursor over the split
 * lines skips headers and comments, and each record moves it past exactly the lines it has used. A
 * malformed field ends the whole read with an exception, so no partial list is returned. The
 * evaluation functions take an interval rather than a species, so a caller first chooses one with
 * intervalAt. The element filter upper-cases symbols on both sides before comparing.
 */
#include "lumbra/core/nasa_glenn.hpp"

#include "common/numbers.hpp"

#include <algorithm>
#include <cmath>

namespace lumbra {

namespace {

// The lines of the file without their line ends (LF or CR LF).
std::vector<std::string_view> splitLines(std::string_view text) {
  // The views point into the caller's text and copy nothing. A final line end adds no empty line,
  // because the loop stops once pos reaches the size.
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The fixed columns [from, from + width) of a line (short lines are padded
// with blanks, as the format's blank fields are zeros).
std::string_view field(std::string_view line, std::size_t from, std::size_t width) {
  // substr throws when the start lies beyond the end, so a short line has to yield an empty field
  // here.
  if (from >= line.size()) return {};
  return line.substr(from, width);
}

class Reader {
 public:
  Reader(std::string_view text, const std::string& fileName) : lines_(splitLines(text)), file_(fileName) {}

  std::vector<GlennSpecies> all() {
    std::vector<GlennSpecies> species;
    while (next_ < lines_.size()) {
      const std::string_view line = lines_[next_];
      const std::string_view t = trimmed(line);
      // An empty line also has an empty trimmed text, so line.front() is reached only when there
      // is a first character.
      if (t.empty() || line.front() == '!' || t.rfind("END ", 0) == 0 || t == "thermo") {
        ++next_;
        continue;
      }
      // The line of the common temperature ranges follows "thermo".
      if (next_ > 0 && trimmed(lines_[next_ - 1]) == "thermo") {
        ++next_;
        continue;
      }
      species.push_back(record());
    }
    return species;
  }

 private:
  [[noreturn]] void fail(std::size_t lineIndex, const std::string& what) const {
    // Indexes count from 0, the message from 1. For a file cut short the number is that of the
    // absent line.
    throw CoefficientFileError(file_ + ", line " + std::to_string(lineIndex + 1) + ": " + what);
  }

  std::string_view line(std::size_t index, const char* what) const {
    if (index >= lines_.size()) fail(index, std::string("the file ends before ") + what);
    return lines_[index];
  }

  double number(std::size_t index, std::size_t from, std::size_t width, const char* what) const {
    std::string_view f = trimmed(field(lines_[index], from, width));
    if (f.empty()) return 0.0;  // a blank field of the format is zero
    double v = 0;
    // The finite check keeps an infinity or NaN out of the coefficients even if the parser accepts
    // its spelling.
    if (!common::num::parseReal(f, v) || !std::isfinite(v))
      fail(index, std::string(what) + " '" + std::string(f) + "' is not a number");
    return v;
  }

  // Reads one species starting at next_ and leaves next_ on the line after it: 3 lines in all
  // without intervals, otherwise 2 + 3 per interval, so 8 for two intervals.
  GlennSpecies record() {
    GlennSpecies s;
    const std::size_t at = next_;
    const std::string_view first = lines_[at];
    s.line = static_cast<int>(at + 1);
    s.name = std::string(trimmed(field(first, 0, 18)));
    s.comment = std::string(trimmed(field(first, 18, 62)));
    const std::string_view second = line(at + 1, "the line of the formula");
    int count = 0;
    if (!common::num::parseInteger(trimmed(field(second, 0, 2)), count) || count < 0 || count > 20)
      fail(at + 1, "the number of temperature intervals '" + std::string(field(second, 0, 2)) + "' is not a count");
    // Five slots of 8 columns start at column 10, each a 2-column symbol and a 6-column count:
    // slot 1 has its symbol at 18 and its count at 20. Unused slots have a blank symbol or a zero
    // count and are dropped.
    for (std::size_t e = 0; e < 5; ++e) {
      const std::string symbol(trimmed(field(second, 10 + 8 * e, 2)));
      const double n = number(at + 1, 12 + 8 * e, 6, "an element count");
      if (!symbol.empty() && n != 0) s.formula.emplace_back(symbol, n);
    }
    // Zero, or a blank field, means gas; any other number marks a condensed phase.
    s.condensed = number(at + 1, 50, 2, "the phase") != 0;
    s.molarMass = number(at + 1, 52, 13, "the molar mass");
    s.enthalpyOfFormation = number(at + 1, 65, 15, "the enthalpy of formation");
    next_ = at + 2;
    if (count == 0) {
      // One temperature and its enthalpy: no coefficients.
      line(next_, "the line of the temperature");
      ++next_;
      return s;
    }
    for (int k = 0; k < count; ++k) {
      const std::size_t r = next_;
      // Asking for the last of the three lines proves the first two exist as well, which number()
      // relies on because it indexes lines_ unchecked.
      line(r + 2, "the coefficients of a temperature interval");
      TemperatureInterval i;
      i.Tmin = number(r, 0, 11, "the lower temperature");
      i.Tmax = number(r, 11, 11, "the upper temperature");
      if (!(i.Tmin > 0 && i.Tmax > i.Tmin)) fail(r, "the temperature interval is not a range above 0 K");
      // The exponents of T are -2 ... 4 in every record of the file; others
      // would be another form of Cp.
      static constexpr double kExponents[7] = {-2, -1, 0, 1, 2, 3, 4};
      // Exact comparison works because these small integers have exact double values. A blank
      // field reads as 0 and so passes only for the third exponent.
      for (std::size_t j = 0; j < 7; ++j)
        if (number(r, 23 + 5 * j, 5, "an exponent of T") != kExponents[j])
          fail(r, "the exponents of T are not -2 -1 0 1 2 3 4");
      for (std::size_t j = 0; j < 5; ++j) i.a[j] = number(r + 1, 16 * j, 16, "a coefficient");
      // The third line holds the last two coefficients in columns 0 to 31; columns 32 to 47 are
      // not read, and b1 and b2 follow at 48 and 64.
      for (std::size_t j = 0; j < 2; ++j) i.a[5 + j] = number(r + 2, 16 * j, 16, "a coefficient");
      i.b1 = number(r + 2, 48, 16, "the integration constant b1");
      i.b2 = number(r + 2, 64, 16, "the integration constant b2");
      s.intervals.push_back(i);
      next_ = r + 3;
    }
    return s;
  }

  // Views into the text given to the constructor, which must outlive the reader. The species copy
  // their strings and do not depend on it.
  std::vector<std::string_view> lines_;
  std::string file_;
  // Index of the first line not yet consumed.
  std::size_t next_ = 0;
};

}  // namespace

// A shared boundary belongs to the lower interval: with 200-1000 and 1000-6000 K, 1000 gives the
// first, 1001 the second and 7000 the last. The pointer is valid only while intervals is
// unchanged.
const TemperatureInterval* GlennSpecies::intervalAt(double T) const {
  if (intervals.empty()) return nullptr;
  // The intervals follow each other upwards: the first that reaches T, or
  // the last one above all of them.
  for (const auto& i : intervals)
    if (T <= i.Tmax) return &i;
  return &intervals.back();
}

double heatCapacityOverR(const TemperatureInterval& i, double T) {
  const auto& a = i.a;
  return a[0] / (T * T) + a[1] / T + a[2] + T * (a[3] + T * (a[4] + T * (a[5] + T * a[6])));
}

// The integral of Cp/R divided by T, which is where the divisors 2 to 5 come from. T must be above
// 0 for the logarithm.
double enthalpyOverRT(const TemperatureInterval& i, double T) {
  const auto& a = i.a;
  return -a[0] / (T * T) + a[1] * std::log(T) / T + a[2] +
         T * (a[3] / 2 + T * (a[4] / 3 + T * (a[5] / 4 + T * a[6] / 5))) + i.b1 / T;
}

double entropyOverR(const TemperatureInterval& i, double T) {
  const auto& a = i.a;
  return -a[0] / (2 * T * T) - a[1] / T + a[2] * std::log(T) +
         T * (a[3] + T * (a[4] / 2 + T * (a[5] / 3 + T * a[6] / 4))) + i.b2;
}

std::vector<GlennSpecies> readCoefficientFile(std::string_view text, const std::string& fileName) {
  return Reader(text, fileName).all();
}

namespace {

// Changes ASCII letters only, independent of the locale.
std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

}  // namespace

std::vector<std::string> elementList(std::string_view text) {
  std::vector<std::string> symbols;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == ',')) ++pos;
    std::size_t end = pos;
    while (end < text.size() && text[end] != ' ' && text[end] != ',') ++end;
    // Only separators were left, as after a trailing comma; the symbol below is therefore never
    // empty.
    if (end == pos) break;
    const std::string_view symbol = text.substr(pos, end - pos);
    bool valid = symbol.size() <= 3 && symbol[0] >= 'A' && symbol[0] <= 'Z';
    for (std::size_t i = 1; i < symbol.size(); ++i) valid = valid && symbol[i] >= 'a' && symbol[i] <= 'z';
    if (!valid)
      throw std::invalid_argument("'" + std::string(symbol) +
                                  "' is no element symbol (a capital letter and at most two small letters)");
    symbols.emplace_back(symbol);
    pos = end;
  }
  return symbols;
}

std::vector<const GlennSpecies*> speciesOfElements(const std::vector<GlennSpecies>& all,
                                                   const std::vector<std::string>& elements) {
  std::vector<std::string> wanted;
  for (const auto& e : elements) wanted.push_back(upper(e));
  std::vector<const GlennSpecies*> found;
  for (const GlennSpecies& s : all) {
    // Without this start value a species with no formula would pass the loop untested and match
    // every list.
    bool inside = !s.formula.empty();
    for (const auto& [symbol, count] : s.formula) {
      const std::string u = upper(symbol);
      // The electron excludes a species even when the caller lists E.
      if (u == "E" || std::find(wanted.begin(), wanted.end(), u) == wanted.end()) inside = false;
    }
    // The result points into `all`, which must outlive it and not be resized.
    if (inside) found.push_back(&s);
  }
  return found;
}

}  // namespace lumbra
