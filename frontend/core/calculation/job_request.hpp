// A calculation request made from a job and what the calculation adds to
// it: the one way the main window (its job on the screen and its check
// boxes and series pages) and batch mode (a job file and the command line)
// make the request they hand to the calculation service.
#pragma once

#include "frontend/core/calculation/calculation_service.hpp"
#include "frontend/core/job/job_settings.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelkaro {

// The transport geometry a transport starts with: distance in cm and
// cross-section in cm^2.
inline constexpr const char* kDefaultDistance = "12.0";
inline constexpr const char* kDefaultCrossSection = "1.2";

// What a calculation adds to its job.
struct CalculationOptions {
  TableChoice tables;        // tables that the calculation does not write are left out
  bool showListing = false;  // the listing window instead of "Calculation successful"
  SeriesOption series = SeriesOption::None;
  std::vector<std::string> meanTemperatures;  // mean-temperature series: T(mean)1, T(mean)2, step width, Delta T
  std::string component;                      // quantity series: the element or gas species varied
  std::string lower, upper, width;            // quantity series: its range in mmol
  std::string distance, crossSection;         // transport: cm and cm^2
};

// Whether a calculation of `kind` with `series` writes the tables of partial
// pressures and solubilities (temperature series, plain transport, the
// quantity series at one temperature), and those of transport efficiencies
// and migration rates (transports and their series).
bool pressureTablesApply(CalculationKind kind, SeriesOption series);
bool transportTablesApply(CalculationKind kind, SeriesOption series);

// The name of an element as the element grid shows it (the graphs label
// their curves with it): the symbol of the job behind five blanks.
std::string shownElementName(const std::string& symbol);

// The request of `job` with `options`, every text as the job and the options
// hold it. A calculation at one temperature has one temperature; the
// quantity series in transport takes the whole gradient, T(Sink) -
// T(Source), as its one Delta T.
CalculationRequest requestFromJob(const JobSettings& job, const CalculationOptions& options);

// The engine cannot vary the inert gas at constant pressure: the message for
// a job at constant pressure when the first switch of "Variationen" in
// `workDir` asks for that variation; nothing otherwise.
std::optional<std::string> inertGasWarning(const std::filesystem::path& workDir);

}  // namespace pelkaro
