// The short table batch mode prints after "Calculation successful": what a
// chemist looks at first.
//
//   transport              each sink temperature with the phases deposited
//                          there and their migration rates in mg/h
//   temperature series     each temperature with the condensed phases present
//   transport series       each step (mean temperature or amount of the
//                          component) with the phases deposited and their rates
//
// A calculation at one temperature (and a quantity series at one
// temperature) has no table: its listing is the summary.
#pragma once

#include "frontend/core/calculation/calculation_service.hpp"

#include <filesystem>
#include <string>

namespace pelkaro {

// The table for a successful calculation, read from the result tables and
// engine files it left in `workDir`; empty when the calculation has none.
// Throws ResultFileError when a table cannot be read.
std::string batchSummary(const CalculationJob& job, const CalculationReport& report,
                         const std::filesystem::path& workDir);

}  // namespace pelkaro
