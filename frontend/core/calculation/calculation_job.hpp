// A calculation request read once: the numbers the user typed parsed into
// the values the calculation works with. A text that is no number is kept
// as "nothing" (the check that refuses it names it with the text as typed),
// so that every check keeps its place in the calculation and its message.
#pragma once

#include "frontend/core/base/calculation_kind.hpp"
#include "frontend/core/calculation/calculation_request.hpp"
#include "frontend/core/calculation/temperature_grid.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelkaro {

// One row of the element grid.
struct ElementAmount {
  std::string name;  // as the grid shows it
  std::string text;  // the amount in mmol as typed
  double mmol = 0;   // 0 when the text is not a number
};

// The temperature grid: T1 or T(Source), T2 or T(Sink), Delta T in K; each
// nothing when it is missing or not an integer.
struct TemperatureRow {
  std::optional<int> T1, T2, DT;
  // All three, or nothing when one of them is not there.
  std::optional<TemperatureGrid> grid() const;
};

struct CalculationJob {
  CalculationKind kind = CalculationKind::TemperatureSeries;
  std::filesystem::path dataFilePath;
  std::string dataFileName;  // without directory: its copy in the working directory
  std::string baseName;      // without directory and extension: the result copies next to it
  int constantKind = kConstantPressure;  // kConstantPressure (atm) or kConstantVolume (L)
  std::string constantText;  // as typed
  std::optional<double> constant;
  std::vector<ElementAmount> elements;           // rows 1..NE
  TemperatureRow temperatures;                   // one temperature: T1 only
  std::optional<double> distance, crossSection;  // transport: cm and cm^2
  TableChoice tables;
  bool showListing = false;
  SeriesOption series = SeriesOption::None;
  std::optional<MeanTemperatureGrid> meanTemperatures;  // T(mean)1, T(mean)2, step width, Delta T
  std::string component;                                // quantity series: the varied element or gas species
  std::optional<double> lower, upper, width;            // quantity series: its range in mmol

  // The element amounts in mol, rows 1..NE.
  std::vector<double> amountsMol() const;
};

CalculationJob readCalculationJob(const CalculationRequest& request);

}  // namespace pelkaro
