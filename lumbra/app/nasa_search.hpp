// The NASA data tab without any window toolkit: the search of the
// coefficient file by elements, the fit of the chosen species to records,
// and the exact-form data file of the chosen species.
#pragma once

#include "lumbra/core/exact_data_file.hpp"
#include "lumbra/core/glenn_import.hpp"
#include "lumbra/core/heat_capacity_fit.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumbra::app {

struct SpeciesSearch {
  std::vector<std::string> elements;  // in the order typed
  std::optional<TemperatureRange> temperature;  // condensed phases valid there only
  std::vector<ImportedSpecies> species;
  // Elements that no species found holds: most likely a typing error.
  std::vector<std::string> elementsWithoutSpecies;
};

// The species of `all` made of the elements in `elementsText` ("Cu, O, Cl"):
// every gas species, and the condensed phases valid at `temperature` or
// somewhere in its range (all of them without one). Throws std::invalid_argument with a message for
// the user when the text holds no element or a symbol that is none.
SpeciesSearch searchSpecies(const std::vector<GlennSpecies>& all, std::string_view elementsText,
                            std::optional<TemperatureRange> temperature);

// The fit of one chosen species: the fitted record, or why there is none.
struct FitOutcome {
  std::string species;  // the species' name: "CuCl(l)"
  std::optional<HeatCapacityFit> fit;
  std::string failure;
};

std::vector<FitOutcome> fitSpecies(const std::vector<ImportedSpecies>& chosen, double Tlow, double Thigh);

// The price of a fit as the NASA table shows it: "0.0012 at 1480 K".
std::string deviationText(const HeatCapacityFit& fit);

// The report after adding fitted records: every record with its largest
// deviation of G/RT, then the species that could not be fitted and why.
// `firstNumber` is the number (from 1) of the first record added.
std::string fitReport(const std::vector<FitOutcome>& outcomes, std::size_t firstNumber);

// Writes `content` to the new file `path`. Throws pelkaro::FileError when
// `path` exists already (a file the user has is never replaced here) or
// cannot be written.
void writeNewFile(const std::filesystem::path& path, std::string_view content);

}  // namespace lumbra::app
