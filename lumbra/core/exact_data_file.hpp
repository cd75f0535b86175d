// A data file for the engine with the NASA data in the exact term-list form:
// the title begins "altInput_", and after the name block an alternative
// block gives for every species its heat capacity as the NASA polynomial's
// terms, per temperature range, with H and S at 298.15 K. The engine then
// computes from the NASA functions themselves, with no fit.
//
// The six-number data lines that the layout also requires hold heat-capacity
// fits (over the species' data up to 2000 K); the engine does not use them in
// this form, and "Load data" reads only the name block.
#pragma once

#include "lumbra/core/glenn_import.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumbra {

// The engine's capacities that a data file must respect.
inline constexpr int kEngineMaxComponents = 10;
inline constexpr int kEngineMaxCondensedComponents = 8;
inline constexpr int kEngineMaxGasSpecies = 80;
inline constexpr int kEngineMaxCondensedPhases = 30;
inline constexpr std::size_t kEngineGasNameChars = 12;
inline constexpr std::size_t kEnginePhaseNameChars = 30;

// A data file that cannot be written; the message says why.
class DataFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ExactDataFileRequest {
  std::vector<std::string> elements;     // the components in the order the user gave
  std::vector<ImportedSpecies> species;  // the chosen gas species and condensed phases
  std::string system;                    // the title after "altInput_": "System Fe-Cl 850 K"
};

// The components in the order of the data file: those that occur in
// condensed phases first, then those that occur only in gas species, each
// group in the order given. Throws DataFileError when an element occurs in
// no chosen species, or when no condensed phase is chosen.
std::vector<std::string> componentOrder(const std::vector<std::string>& elements,
                                        const std::vector<ImportedSpecies>& species);

// The whole data file. Throws DataFileError when the system exceeds the
// engine's capacities (components, condensed components, gas species,
// condensed phases) or a name exceeds the engine's name fields.
std::string exactDataFileText(const ExactDataFileRequest& request);

// The temperatures a data file is made for: one, or a range (a transport
// from its source to its sinks).
struct TemperatureRange {
  double low = 0, high = 0;
};

// The species of `all` for a data file of the given elements: every gas
// species, and the condensed phases valid at a temperature of `range` (all
// of them when none is given). The engine takes a condensed phase at every
// temperature of a run, and NASA's polynomials are not made for use far
// outside their ranges: a solid extrapolated to above its melting point may
// come out as the most stable phase.
std::vector<ImportedSpecies> speciesForDataFile(const std::vector<ImportedSpecies>& all,
                                                std::optional<TemperatureRange> range);
inline std::vector<ImportedSpecies> speciesForDataFile(const std::vector<ImportedSpecies>& all, double T) {
  return speciesForDataFile(all, TemperatureRange{T, T});
}

// A temperature as the user types it: "850" or a range "750:800" (a point or
// a comma as decimal separator). Nothing when it is not a temperature above
// 0 K or a range whose upper end lies above its lower one.
std::optional<TemperatureRange> parseTemperatureRange(std::string_view text);

// "850 K" or "750-800 K".
std::string temperatureRangeText(const TemperatureRange& r);

// The title of a data file: "System Cu-O-Cl", with the temperatures when
// given: "System Cu-O-Cl 900 K".
std::string dataFileTitle(const std::vector<std::string>& elements, std::optional<TemperatureRange> range);

}  // namespace lumbra
