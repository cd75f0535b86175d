// Feeds arbitrary text to the reader of the NASA Glenn coefficient file: it
// must read it or throw its own error naming the line, never read outside
// the text; the functions of what it read must be defined at any
// temperature of an interval. What was read then goes through the import,
// the fit and the data-file writer, which must answer with a result or their
// own error.
#include "lumbra/core/exact_data_file.hpp"
#include "lumbra/core/heat_capacity_fit.hpp"
#include "lumbra/core/nasa_glenn.hpp"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// The species of the elements of the first record: each fitted over its
// data, and all of them written as an exact-form data file.
void importAndWrite(const std::vector<lumbra::GlennSpecies>& all) {
  if (all.empty()) return;
  std::vector<std::string> elements;
  for (const auto& [symbol, count] : all.front().formula) {
    try {
      for (const std::string& e : lumbra::elementList(symbol)) elements.push_back(e);
    } catch (const std::invalid_argument&) {
      // The file writes symbols in capitals (CL); the search takes Cl.
      std::string s = symbol;
      for (std::size_t i = 1; i < s.size(); ++i)
        s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
      try {
        for (const std::string& e : lumbra::elementList(s)) elements.push_back(e);
      } catch (const std::invalid_argument&) {
      }
    }
  }
  const auto species = lumbra::importSpecies(all, elements);
  for (const auto& s : species) {
    try {
      (void)lumbra::fitHeatCapacity(s, s.Tmin(), s.Tmax());
    } catch (const std::invalid_argument&) {
    }
  }
  try {
    (void)lumbra::exactDataFileText({elements, species, "System fuzz"});
  } catch (const lumbra::DataFileError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto all = lumbra::readCoefficientFile(text, "fuzz.inp");
    lumbra::applyCorrections(all);
    importAndWrite(all);
    for (const lumbra::GlennSpecies& s : all) {
      for (const auto& i : s.intervals) {
        if (!(i.Tmin > 0 && i.Tmax > i.Tmin)) std::abort();
        const double T = 0.5 * (i.Tmin + i.Tmax);
        (void)lumbra::heatCapacityOverR(i, T);
        (void)lumbra::enthalpyOverRT(i, T);
        (void)lumbra::entropyOverR(i, T);
      }
      if (!s.intervals.empty() && s.intervalAt(1.0) == nullptr) std::abort();
    }
  } catch (const lumbra::CoefficientFileError& e) {
    if (std::string_view(e.what()).find("fuzz.inp, line ") != 0) std::abort();
  }
  return 0;
}
