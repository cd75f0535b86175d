// Migration rates in mg/h for the ampoule of the job.
//
// The engine gives transport rates per unit of the ratio cross-section /
// distance, in mol/(h cm); the "CVT_" table holds them x 10^6. With the
// molar mass M (g/mol) of the phase, the cross-section q (cm^2) and the
// transport distance s (cm) the migration rate is
//     rate = q (t M) / (s 1000)   mg/h      (t: the "CVT_" value).
// Example: t = 2.0, M = 100 g/mol, s = 12.0 cm, q = 1.2 cm^2 give 0.020 mg/h.
//
// "CTR_mg_h.txt" (working directory):
//   line 1   "Temperature", the phase names right-aligned in 12
//   line 2   11 blanks, then "        mg/h" once per phase
//   line 3   empty
//   line 4.. the temperature (integer, 10 characters), one blank, the rates
//            (12 characters, 3 decimals)
#pragma once

#include "frontend/core/base/exchange_registry.hpp"
#include "frontend/core/results/result_tables.hpp"

#include <string>
#include <vector>

namespace pelkaro {

double migrationRate(double t, double molarMass, double distance, double crossSection);

// The text of "CTR_mg_h.txt" for the first `NKR` columns of a "CVT_" table.
// `notListed` names the phases of variable composition of the "CVT_" table,
// whose rates need their composition and are not converted: a last line
// after the rows then says that the table holds the pure phases only.
std::string migrationRateTableText(const ResultTable& cvt, int NKR, const std::vector<double>& molarMasses,
                                   double distance, double crossSection,
                                   const std::vector<std::string>& notListed = {});

// The line that ends a migration-rate table without the phases `notListed`.
std::string purePhasesOnlyNote(const std::vector<std::string>& notListed);

// Reads the "CVT_" table `cvtTable` of the working directory (names from
// `nameStart`), the molar masses of the NKR pure phases from "textfile" and
// writes "CTR_mg_h.txt". Throws ResultFileError for a table or "textfile" that
// cannot be read, FileError when the file cannot be written.
// Returns the phases of variable composition of the "CVT_" table (the
// columns after the NKR pure phases), which the file leaves out.
std::vector<std::string> WriteMigrationRateTable(ExchangeFiles& files, const std::string& cvtTable, int NKR,
                                                 std::size_t nameStart, double distance, double crossSection);

}  // namespace pelkaro
