/*
 * Merges a stored job with the options of one calculation into the request for the calculation
 * service, and decides which tables that calculation can write. Texts are mostly passed on as they
 * stand, without being checked here.
 */
#include "frontend/core/calculation/job_request.hpp"

#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"

namespace pelkaro {

// A plain calculation at one temperature gives false; the same kind with the quantity series gives
// true.
bool pressureTablesApply(CalculationKind kind, SeriesOption series) {
  if (series == SeriesOption::MeanTemperature || series == SeriesOption::QuantityTransport) return false;
  return kind != CalculationKind::OneTemperature || series == SeriesOption::QuantityOneTemperature;
}

bool transportTablesApply(CalculationKind kind, SeriesOption series) {
  return kind == CalculationKind::Transport && series != SeriesOption::QuantityOneTemperature;
}

std::string shownElementName(const std::string& symbol) { return "     " + symbol; }

CalculationRequest requestFromJob(const JobSettings& job, const CalculationOptions& options) {
  CalculationRequest r;
  r.kind = job.CalcKind;
  r.dataFilePath = job.DataFilePath;
  r.constantKind = job.ConstantKind;
  r.constantText = job.PressureOrVolume;
  // Names and amounts are appended in pairs, so index i means the same element in both lists. The
  // job's two lists must hold at least ElementCount entries.
  for (int i = 0; i < job.ElementCount; ++i) {
    r.elementNames.push_back(shownElementName(job.ElementSymbols[static_cast<std::size_t>(i)]));
    r.amountTexts.push_back(job.ElementAmounts[static_cast<std::size_t>(i)]);
  }
  if (job.CalcKind == CalculationKind::OneTemperature) {
    r.temperatures = {job.Temperature1};
  } else {
    r.temperatures = {job.Temperature1, job.Temperature2, job.TemperatureStep};
    // The step width is replaced by the whole difference, sign included: "1273" and "1073" give
    // "-200".
    if (options.series == SeriesOption::QuantityTransport)
      r.temperatures[2] = std::to_string(integerOrZero(job.Temperature2) - integerOrZero(job.Temperature1));
  }
  r.distance = options.distance;
  r.crossSection = options.crossSection;
  // A table is requested only if it was chosen and this calculation writes it, so a leftover
  // choice from another kind of calculation has no effect.
  const bool pressure = pressureTablesApply(job.CalcKind, options.series);
  const bool transport = transportTablesApply(job.CalcKind, options.series);
  r.tables.partialPressures = options.tables.partialPressures && pressure;
  r.tables.solubilities = options.tables.solubilities && pressure;
  r.tables.efficiencies = options.tables.efficiencies && transport;
  r.tables.migrationRates = options.tables.migrationRates && transport;
  r.tables.csv = options.tables.csv;
  r.showListing = options.showListing;
  r.series = options.series;
  r.meanTemperatures = options.meanTemperatures;
  r.component = options.component;
  r.lower = options.lower;
  r.upper = options.upper;
  r.width = options.width;
  return r;
}

// Only the switch is looked at; whether the job is at constant pressure is for the caller to
// establish. Switches that cannot be read give no warning.
std::optional<std::string> inertGasWarning(const std::filesystem::path& workDir) {
  const auto switches = readFirstSwitches(workDir);
  if (!switches || (*switches)[0] != 1) return std::nullopt;
  return "Variation inert gas in mode pressure=constant not possible. Please set the switch Inertgas = 0 in the "
         "file Variationen";
}

}  // namespace pelkaro
