/*
 * Converts a table of transport rates into migration rates for one ampoule and writes them as
 * fixed-width text. WriteMigrationRateTable gathers the input: the rates, the names of the phases
 * to leave out and the molar masses. migrationRateTableText then lays out the rows, calling
 * migrationRate for each cell. The masses must be in the same order as the table's columns, as the
 * two are matched by index alone.
 */
#include "frontend/core/results/migration_rates.hpp"

#include "common/case_insensitive_files.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/results/result_import.hpp"
#include "frontend/core/results/result_tables.hpp"

#include <cmath>
#include <sstream>

namespace fs = std::filesystem;

namespace pelkaro {

double migrationRate(double t, double molarMass, double distance, double crossSection) {
  // The 1000 joins two factors: 10^-6 undoes the scaling of t, and 10^3 turns g into mg. The
  // distance must not be zero.
  return crossSection * (t * molarMass) / (distance * 1000.0);
}

std::string purePhasesOnlyNote(const std::vector<std::string>& notListed) {
  std::string names;
  for (const auto& n : notListed) names += (names.empty() ? "" : ", ") + n;
  return std::string(kPurePhasesOnlyNote) + names;
}

std::string migrationRateTableText(const ResultTable& cvt, int NKR, const std::vector<double>& molarMasses,
                                   double distance, double crossSection, const std::vector<std::string>& notListed) {
  const std::size_t n = NKR > 0 ? static_cast<std::size_t>(NKR) : 0;
  const char* const eol = "\r\n";
  std::string out = "Temperature";
  for (std::size_t j = 0; j < n; ++j) {
    const std::string name = j < cvt.names.size() ? cvt.names[j] : std::string();
    // The length is tested first because 12 - size() is unsigned and would wrap to a huge count
    // for a longer name. Such a name is written uncut.
    out += (name.size() < 12 ? std::string(12 - name.size(), ' ') : std::string()) + name;
  }
  out += eol;
  out += std::string(11, ' ');
  for (std::size_t j = 0; j < n; ++j) out += "        mg/h";
  out += eol;
  out += eol;
  for (std::size_t r = 0; r < cvt.x.size(); ++r) {
    // Ten characters and a blank match the 11 of "Temperature", which keeps the 12-character
    // columns under their titles. llround rounds halves away from zero, so 1000.5 shows as 1001.
    out += formatInteger(std::llround(cvt.x[r]), 10) + " ";
    for (std::size_t j = 0; j < n; ++j) {
      const double t = j < cvt.values[r].size() ? cvt.values[r][j] : 0.0;
      const double M = j < molarMasses.size() ? molarMasses[j] : 0.0;
      out += formatFixed(migrationRate(t, M, distance, crossSection), 12, 3);
    }
    out += eol;
  }
  if (!notListed.empty()) out += purePhasesOnlyNote(notListed) + eol;
  return out;
}

std::vector<std::string> WriteMigrationRateTable(ExchangeFiles& files, const std::string& cvtTable, int NKR,
                                                 std::size_t nameStart, double distance, double crossSection) {
  const fs::path dir = files.workDir();
  const auto cvt = readResultTable(dir / cvtTable, TableLayout::Result, NKR, nameStart);
  if (!cvt) throw ResultFileError("Cannot open the table " + (dir / cvtTable).string() + ".");
  // The names after the NKR pure phases in the table's first line.
  std::vector<std::string> notListed;
  if (const auto lines = readTextLines(dir / cvtTable); lines && !lines->empty()) {
    std::istringstream header((*lines)[0]);
    std::string word;
    header >> word;  // "Temperatur"
    // j counts the names from 0, after the title word has been consumed. With NKR = 2 and the
    // names A B C D, C and D are collected.
    for (int j = 0; header >> word; ++j)
      if (j >= NKR) notListed.push_back(word);
  }
  std::vector<double> masses;
  try {
    masses = readMolarMasses(common::findExisting(dir, "textfile"), NKR);
  } catch (const ResultFileError& e) {
    // Rethrown with the file's role in front, so that the message tells the user which input
    // failed.
    throw ResultFileError(std::string("textfile (the molar masses): ") + e.what());
  }
  // Reached only when the table and the masses have been read, so a failure there does not touch
  // an existing output file.
  writeFileBytes(files.prepareForWrite("CTR_mg_h.txt"),
                 migrationRateTableText(*cvt, NKR, masses, distance, crossSection, notListed));
  return notListed;
}

}  // namespace pelkaro
