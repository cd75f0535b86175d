// The stoichiometry of the varied component of a quantity series and the
// text of the series files.
#include "frontend/core/calculation/series_files.hpp"

#include "frontend/core/element_table/formula_scan.hpp"
#include "frontend/core/base/text_format.hpp"

#include <cmath>

namespace pelkaro {

namespace {

const char* const kEol = "\r\n";

}  // namespace

// ---- Formula and series files ------------------------------------------------

std::optional<std::vector<int>> stoichiometricNumbers(const std::string& formula,
                                                      const std::vector<std::string>& elementSymbols) {
  // One number per entry of elementSymbols, in that order. With Al, Cl and H, "Al2Cl6" gives 2, 6,
  // 0.
  std::vector<int> nu(elementSymbols.size(), 0);
  // Nothing before the first symbol counts; points belong to a coefficient
  // (which then is no whole number), and there is no limit on the symbols.
  const std::size_t first = formula.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // A text without a capital letter gives all zeros, not a failure.
  if (first == std::string::npos) return nu;
  FormulaRules rules;
  rules.chars = CoefficientChars::DigitsAndPoint;
  rules.maxSymbols = 0;
  const FormulaScan scan = scanFormula(std::string_view(formula).substr(first), rules);
  for (const SymbolSlot& slot : scan.slots) {
    int count = 1;
    if (!slot.coefficient.empty()) {
      const auto parsed = parseInteger(slot.coefficient);
      if (!parsed) return std::nullopt;
      count = *parsed;
    }
    // Counts are added up, so a symbol that occurs twice is counted in full: "CH3COOH" gives 4 for
    // H. A symbol missing from the list is dropped silently.
    for (std::size_t i = 0; i < elementSymbols.size(); ++i)
      if (elementSymbols[i] == slot.symbol) nu[i] += count;
  }
  return nu;
}

// The names must come in the order of the row values, since columns match by position only.
std::string seriesHeader(SeriesFile file, bool meanTemperature, const std::vector<std::string>& names) {
  std::string label, unitLine, unit;
  switch (file) {
    case SeriesFile::Pressures:
    case SeriesFile::Solubilities:
      label = "      n   ";
      unitLine = "     mmol ";
      unit = file == SeriesFile::Pressures ? "    lg[p(i)]" : "   lambda[i]";
      break;
    case SeriesFile::MigrationRates:
      label = meanTemperature ? "   T(mean)        T2        T1" : "   n (mmol)       T2        T1";
      // As wide as the start of a transportSeriesRow: three columns of 10 and one blank.
      unitLine = std::string(31, ' ');
      unit = "        mg/h";
      break;
    case SeriesFile::Efficiencies:
      label = meanTemperature ? "   T(mean)        T2        T1" : "   n(mmol)         T2        T1";
      break;
  }
  std::string out = label;
  for (const auto& n : names) out += padLeft(n, 12);
  out += kEol;
  if (!unitLine.empty()) {
    out += unitLine;
    for (std::size_t i = 0; i < names.size(); ++i) out += unit;
  }
  out += kEol;
  out += kEol;
  return out;
}

// An n of 0.5 is written as 0.500000 behind four blanks.
std::string quantityRow(double n, const std::vector<double>& values) {
  std::string out = formatFixed(n, 12, 6);
  for (double v : values) out += formatFixed(v, 12, 5);
  return out + kEol;
}

std::string transportSeriesRow(bool meanTemperature, double first, long long TSource, long long TSink,
                               const std::vector<double>& values, int decimals) {
  // A mean temperature can end in one half, as source 998 and sink 1003 give 1000.5; std::round
  // takes halves away from zero, so 1001 is written.
  std::string out = meanTemperature ? formatFixed(std::round(first), 10, 0) : formatFixed(first, 10, 6);
  out += formatInteger(TSource, 10) + formatInteger(TSink, 10) + " ";
  for (double v : values) out += formatFixed(v, 12, decimals);
  return out + kEol;
}

}  // namespace pelkaro
