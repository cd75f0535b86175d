// What the user asks a calculation for, as the main window's controls and
// the job hold it: the texts as typed.
#pragma once

#include "frontend/core/base/calculation_kind.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace pelkaro {

// A series instead of the job's own calculation: the check boxes "Mean
// temperature" and "Quantity" (transport) and "Quantity" (one temperature).
enum class SeriesOption { None, MeanTemperature, QuantityTransport, QuantityOneTemperature };

// The result tables copied next to the data file (the check boxes under
// "Write files ?").
struct TableChoice {
  bool partialPressures = false;  // p_
  bool solubilities = false;      // l_
  bool efficiencies = false;      // w_
  bool migrationRates = false;    // CVT_ (mg/h)
  bool csv = false;               // each table copy also as CSV ("p_NAME.csv", "p_NAME-series.csv")
};

struct CalculationRequest {
  CalculationKind kind = CalculationKind::TemperatureSeries;
  std::filesystem::path dataFilePath;
  int constantKind = kConstantPressure;  // kConstantPressure (atm) or kConstantVolume (L)
  std::string constantText;  // the pressure or volume as typed
  // The element grid, rows 1..NE: the symbols as shown and the amounts in
  // mmol as typed.
  std::vector<std::string> elementNames;
  std::vector<std::string> amountTexts;
  // The temperature grid as typed: T1 or T(Source), T2 or T(Sink), Delta T
  // (one temperature: T1 only).
  std::vector<std::string> temperatures;
  std::string distance, crossSection;  // transport: cm and cm^2 as typed
  TableChoice tables;
  bool showListing = false;  // the listing window takes the place of "Calculation successful"
  SeriesOption series = SeriesOption::None;
  std::vector<std::string> meanTemperatures;  // T(mean)1, T(mean)2, step width, Delta T
  std::string component;                      // quantity series: the varied element or gas species
  std::string lower, upper, width;            // quantity series: its range in mmol
};

}  // namespace pelkaro
