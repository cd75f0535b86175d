// Pieces of the series calculations (the mean temperature of a transport,
// the amount of a component in transport or at one temperature): the
// stoichiometry of the varied component and the series files, one row per
// series step, in the working directory.
//
// "pserie.tmp" / "lserie.tmp" (amount of a component at one temperature):
//   line 1   "      n   ", the gas (element) names right-aligned in 12
//   line 2   "     mmol ", "    lg[p(i)]" ("   lambda[i]") once per column
//   line 3   empty
//   line 4.. n in mmol (12 characters, 6 decimals), lg p (lg lambda) in 12, 5 decimals
//
// "trserie.tmp" / "wserie.tmp" (transport series):
//   line 1   "   n (mmol)       T2        T1" ("   n(mmol)         T2        T1" in
//            "wserie.tmp") or "   T(mean)        T2        T1", the phase
//            (gas) names right-aligned in 12
//   line 2   31 blanks and "        mg/h" once per phase (empty in "wserie.tmp")
//   line 3   empty
//   line 4.. n (10 characters, 6 decimals) or the mean temperature (10, 0
//            decimals), T(Source) and T(Sink) (10 each), one blank, the
//            migration rates in mg/h (12, 3 decimals) or the transport
//            efficiencies (12, 5 decimals)
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelkaro {

// The stoichiometric number of every element in a formula: a capital letter
// starts a symbol, small letters follow it (two characters at most), digits
// and "." make its count (ten characters at most; none means 1). Symbols
// are compared exactly with the element symbols. Nothing when a count is
// not a whole number.
std::optional<std::vector<int>> stoichiometricNumbers(const std::string& formula,
                                                      const std::vector<std::string>& elementSymbols);

enum class SeriesFile { Pressures, Solubilities, MigrationRates, Efficiencies };

// The three header lines of a series file (CR LF ends). `meanTemperature`
// chooses the label of the transport series files.
std::string seriesHeader(SeriesFile file, bool meanTemperature, const std::vector<std::string>& names);

// One row of "pserie.tmp" / "lserie.tmp".
std::string quantityRow(double n, const std::vector<double>& values);
// One row of "trserie.tmp" (`decimals` 3) or "wserie.tmp" (5); `first` is
// the amount n of a quantity series or the mean temperature.
std::string transportSeriesRow(bool meanTemperature, double first, long long TSource, long long TSink,
                               const std::vector<double>& values, int decimals);

}  // namespace pelkaro
