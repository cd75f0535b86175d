// Feeds arbitrary text to the reader of the NASA Glenn coefficient file: it
// must read it or throw its own error naming the line, never read outside
// the text; the functions of what it read must be defined at any
// temperature of an interval.
#include "lumbra/core/nasa_glenn.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const lumbra::GlennSpecies& s : lumbra::readCoefficientFile(text, "fuzz.inp")) {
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
