/*
 * Parses the typed texts of a request into the values a calculation uses. It refuses nothing
 * itself: unreadable numbers become empty optionals, or 0 for amounts, and the typed text of
 * amounts and of the constant is kept for messages. Later checks decide on them.
 */
#include "frontend/core/calculation/calculation_job.hpp"

#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"

namespace pelkaro {

namespace {

// A missing entry and a text that is no integer give the same result, so a short list is harmless.
std::optional<int> integerAt(const std::vector<std::string>& texts, std::size_t i) {
  return i < texts.size() ? parseInteger(texts[i]) : std::nullopt;
}

}  // namespace

std::optional<TemperatureGrid> TemperatureRow::grid() const {
  if (!T1 || !T2 || !DT) return std::nullopt;
  return TemperatureGrid{*T1, *T2, *DT};
}

std::vector<double> CalculationJob::amountsMol() const {
  std::vector<double> mol;
  // 250 mmol become 0.25 mol.
  for (const ElementAmount& e : elements) mol.push_back(e.mmol / 1000.0);
  return mol;
}

CalculationJob readCalculationJob(const CalculationRequest& r) {
  CalculationJob job;
  job.kind = r.kind;
  job.dataFilePath = r.dataFilePath;
  job.dataFileName = fileNameOf(r.dataFilePath.string());
  job.baseName = baseNameOf(r.dataFilePath.string());
  job.constantKind = r.constantKind;
  job.constantText = r.constantText;
  job.constant = parseNumber(r.constantText);
  for (std::size_t i = 0; i < r.amountTexts.size(); ++i) {
    // The amounts set the number of rows: a missing name stays empty, and surplus names are
    // ignored.
    const std::string name = i < r.elementNames.size() ? r.elementNames[i] : std::string();
    job.elements.push_back({name, r.amountTexts[i], numberOrZero(r.amountTexts[i])});
  }
  job.temperatures = {integerAt(r.temperatures, 0), integerAt(r.temperatures, 1), integerAt(r.temperatures, 2)};
  job.distance = parseNumber(r.distance);
  job.crossSection = parseNumber(r.crossSection);
  job.tables = r.tables;
  job.showListing = r.showListing;
  job.series = r.series;
  job.meanTemperatures = readMeanTemperatureGrid(r.meanTemperatures);
  job.component = r.component;
  job.lower = parseNumber(r.lower);
  job.upper = parseNumber(r.upper);
  job.width = parseNumber(r.width);
  return job;
}

}  // namespace pelkaro
