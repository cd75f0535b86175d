/*
 * Turns a finished CreationSystem into the text of an engine data file, without touching the disk.
 * dataFileText goes from the title to the molar masses and builds each numeric line from an empty
 * string that appendField extends field by field. Coefficients, names and molar masses are written
 * as they stand, so they must be filled in before the call. NE, NG and NKR in the header are the
 * sizes of the vectors whose lines follow.
 */
#include "frontend/core/datafile/datafile_text.hpp"

#include "frontend/core/base/text_format.hpp"

#include <cmath>

namespace pelkaro {

namespace {

std::string joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
  return out;
}

}  // namespace

void appendField(std::string& line, const std::string& text, int width) {
  const auto w = static_cast<std::size_t>(width < 0 ? 0 : width);
  // With width 3, "-12" after "  1" gives "  1 -12" rather than "  1-12". A text longer than its
  // field is not cut, so the columns after it shift right.
  if (text.size() >= w && !line.empty() && line.back() != ' ') line += ' ';
  if (text.size() < w) line.append(w - text.size(), ' ');
  line += text;
}

std::string dataFileNumber(double value, int decimals) {
  std::string s = trim(formatFixed(value, 0, decimals));
  // The test runs on the rounded text: -0.0004 with three decimals becomes "-0.000" and loses its
  // sign, while -0.0006 becomes "-0.001" and keeps it.
  if (!s.empty() && s[0] == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string dataLine(const std::array<double, kRecordNumbers>& v) {
  std::string line;
  // kcal/mol to cal/mol; the engine reads the whole number with its point.
  const long long enthalpy = std::llround(v[0] * 1000.0);
  appendField(line, std::to_string(enthalpy), 12);
  // The point comes after the 12-character field, so -32.2 kcal/mol ends as "-32200." in column 13
  // and the entropy field starts behind it.
  line += '.';
  // The engine's data set holds the entropy with its sign inverted.
  appendField(line, dataFileNumber(-v[1], 3), 12);
  for (int i = 2; i <= 4; ++i) appendField(line, dataFileNumber(v[static_cast<std::size_t>(i)], 3), 12);
  appendField(line, dataFileNumber(v[5], 1), 12);
  return line;
}

std::string startingAmountLines(int NG) {
  std::string out;
  for (int i = 0; i < NG; ++i) {
    // With 12 species the break falls before i = 10, giving lines of ten and two.
    out += (i % 10 == 0) ? (i ? "\n" : "") : " ";
    out += "0.1E-07";
  }
  if (NG > 0) out += '\n';
  return out;
}

std::string dataFileText(const CreationSystem& s) {
  std::string out;
  out += "'System " + joined(s.components, "-") + "'\n";
  std::string header;
  for (int count : {s.NE(), s.NEC, s.NG(), s.NKR()}) appendField(header, std::to_string(count), 4);
  out += header + "   0   0   0   2000\n";
  for (const GasSpecies& g : s.gases) out += dataLine(g.data) + '\n';
  for (const GasSpecies& g : s.gases) {
    std::string line;
    for (int c : g.coefficients) appendField(line, std::to_string(c), 3);
    out += line + '\n';
  }
  for (const CondensedPhase& c : s.condensed) out += dataLine(c.data) + '\n';
  for (const CondensedPhase& c : s.condensed) {
    std::string line;
    for (double x : c.coefficients) appendField(line, dataFileNumber(x, 3), 7);
    out += line + '\n';
  }
  out += startingAmountLines(s.NG());
  out += '\n';
  std::vector<std::string> gasNames, condensedNames;
  for (const GasSpecies& g : s.gases) gasNames.push_back(g.name);
  for (const CondensedPhase& c : s.condensed) condensedNames.push_back(c.name);
  out += "'" + joined(s.components, ",") + "'\n";
  out += "'" + joined(gasNames, ",") + "'\n";
  out += "'" + joined(condensedNames, ",") + "'\n";
  std::string masses;
  for (const CondensedPhase& c : s.condensed) appendField(masses, dataFileNumber(c.molarMass, 5), 12);
  out += masses + '\n';
  return out;
}

}  // namespace pelkaro
