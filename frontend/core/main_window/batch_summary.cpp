/*
 * Turns the files a successful calculation left in the working directory into one plain-text
 * table. The job's series option chooses the reader first, and its kind counts only when there is
 * no series. Each reader gives an empty text when it gets no table or file to read, so an empty
 * result simply means there is nothing to print. Both transport readers fill a list of row labels
 * and a parallel list of deposits and share one layout routine; the temperature series lays out
 * its own two columns.
 */
#include "frontend/core/main_window/batch_summary.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/numbers.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/results/migration_rates.hpp"
#include "frontend/core/results/result_import.hpp"
#include "frontend/core/results/result_tables.hpp"

#include <cmath>
#include <map>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

// Rounding comes before formatting so that halves go away from zero: 1072.5 becomes 1073, whatever
// the formatter would do with a tie.
std::string kelvin(double T) { return common::num::fixed(std::round(T), 0); }

// The lookup is exact; a name without an entry is shown as the table spells it, so no phase is
// dropped for want of a written name.
std::string shownName(const std::map<std::string, std::string>& names, const std::string& squeezed) {
  const auto it = names.find(squeezed);
  return it != names.end() ? it->second : squeezed;
}

// One block of lines per row: the row's label, then each deposited phase
// with its rate, or "nothing deposited".
struct Deposit {
  std::string phase;
  std::string rate;
};

// `labels` and `deposits` run in parallel: deposits[r] is read for each label without a check, so
// callers must append to both for every row.
std::string depositRows(const std::string& title, const std::vector<std::string>& labels,
                        const std::vector<std::vector<Deposit>>& deposits, const std::string& unit) {
  // The first column is at least 10 wide and grows with the title: "n(CuCl2)/mmol" makes it 13,
  // and the rows below follow the same width.
  const std::size_t w = std::max<std::size_t>(title.size(), 10);
  std::string out = padLeft(title, w) + "  " + padRight("deposited phase", 24) + "rate (" + unit + ")\n";
  for (std::size_t r = 0; r < labels.size(); ++r) {
    if (deposits[r].empty()) out += padLeft(labels[r], w) + "  nothing deposited\n";
    // Only the first phase of a row carries the label. Two phases at 1073 K give two lines, the
    // second with a blank first column.
    for (std::size_t d = 0; d < deposits[r].size(); ++d)
      out += padLeft(d == 0 ? labels[r] : "", w) + "  " + padRight(deposits[r][d].phase, 24) +
             padLeft(deposits[r][d].rate, 12) + "\n";
  }
  return out;
}

// A normal transport: the "CVT_" table (pure phases in mg/h; phases of
// variable composition as the engine's rates, whose conversion needs their
// composition).
std::string transportSummary(const CalculationJob& job, const std::string& name, const fs::path& workDir) {
  const fs::path cvt = workDir / ("CVT_" + name);
  if (!fs::exists(cvt)) return {};
  const DataFileCounts counts = readDataFileCounts(workDir / name);
  // Where the names start in the header depends on NKV, so the counts of the data file have to be
  // read before the table.
  const std::size_t nameStart = counts.NKV > 0 ? kNamesAfterVariableLabel : kNamesAfterTemperatur;
  const auto table = readResultTable(cvt, TableLayout::Result, columnsInHeader(cvt, TableLayout::Result), nameStart);
  if (!table) return {};
  // The length of this list decides below which columns can be converted to mg/h.
  const auto masses = readMolarMasses(common::findExisting(workDir, "textfile"), counts.NKR);
  const auto names = writtenNames(workDir);
  const double s = job.distance.value_or(0), q = job.crossSection.value_or(0);
  std::vector<std::string> labels;
  std::vector<std::vector<Deposit>> deposits;
  bool variableRates = false;
  for (std::size_t r = 0; r < table->rows(); ++r) {
    labels.push_back(kelvin(table->x[r]));
    deposits.emplace_back();
    for (std::size_t j = 0; j < table->values[r].size() && j < table->names.size(); ++j) {
      const double t = table->values[r][j];
      // Written as a negated comparison so that a NaN is skipped along with zero and negative
      // rates.
      if (!(t > 0)) continue;
      const std::string phase = shownName(names, table->names[j]);
      // Columns beyond the molar masses keep the engine's number and get a star. With three
      // masses, columns 0 to 2 are converted and column 3 is printed as it is, with five decimals
      // instead of three.
      if (j < masses.size()) {
        deposits.back().push_back({phase, common::num::fixed(migrationRate(t, masses[j], s, q), 3)});
      } else {
        deposits.back().push_back({phase + " *", common::num::fixed(t, 5)});
        variableRates = true;
      }
    }
  }
  std::string out = depositRows("T(sink)/K", labels, deposits, "mg/h");
  // The heading's mg/h does not hold for starred lines, so the footnote gives their unit, and only
  // when such a line was printed.
  if (variableRates) out += "* phase of variable composition: transport rate x 10^6 in mol/(h cm)\n";
  return out;
}

// A temperature series: the presence flags of "GASPH".
std::string seriesSummary(const std::string& name, const fs::path& workDir) {
  const fs::path gasph = common::findExisting(workDir, "GASPH");
  // A file that is not found and one that yields no bytes both end in an empty summary.
  const auto text = gasph.empty() ? std::nullopt : readFileBytes(gasph);
  if (!text) return {};
  const DataFileCounts counts = readDataFileCounts(workDir / name);
  const auto rows = presentPhasesOfSeries(*text, gasph.filename().string(),
                                          counts.NKV > 0 ? ImportVariant::VariablePhases : ImportVariant::Plain);
  // These names are matched to the presence flags by position. A flag past the end of the list is
  // shown by its number counted from 1, so index 4 becomes "phase 5".
  const auto phases = writtenPhaseNames(workDir);
  std::string out = padLeft("T/K", 10) + "  condensed phases\n";
  // The phases present are joined with commas: flags 1, 0, 1 give the first and third names. A row
  // with no flag set still gets its line.
  for (const PresentPhases& row : rows) {
    std::string present;
    for (std::size_t j = 0; j < row.present.size(); ++j)
      if (row.present[j])
        present += (present.empty() ? "" : ", ") + (j < phases.size() ? phases[j] : "phase " + std::to_string(j + 1));
    out += padLeft(kelvin(row.T), 10) + "  " + (present.empty() ? "none (gas phase only)" : present) + "\n";
  }
  return out;
}

// A transport series: "trserie.tmp", already in mg/h.
std::string transportSeriesSummary(const CalculationJob& job, const fs::path& workDir) {
  const fs::path file = workDir / "trserie.tmp";
  const auto table = readResultTable(file, TableLayout::TransportSeries,
                                     columnsInHeader(file, TableLayout::TransportSeries));
  if (!table) return {};
  // Decides both the row labels and the heading: whole kelvin for a mean-temperature series, six
  // decimals for amounts in mmol.
  const bool mean = job.series == SeriesOption::MeanTemperature;
  const auto names = writtenNames(workDir);
  std::vector<std::string> labels;
  std::vector<std::vector<Deposit>> deposits;
  for (std::size_t r = 0; r < table->rows(); ++r) {
    labels.push_back(mean ? kelvin(table->x[r]) : common::num::fixed(table->x[r], 6));
    deposits.emplace_back();
    // Stops at the shorter of values and names, so a row with more values than the header has
    // names is not read past the names.
    for (std::size_t j = 0; j < table->values[r].size() && j < table->names.size(); ++j)
      if (table->values[r][j] > 0)
        deposits.back().push_back({shownName(names, table->names[j]), common::num::fixed(table->values[r][j], 3)});
  }
  return depositRows(mean ? "T(mean)/K" : "n(" + job.component + ")/mmol", labels, deposits, "mg/h");
}

}  // namespace

std::string batchSummary(const CalculationJob& job, const CalculationReport& report, const fs::path& workDir) {
  // A run that counts as succeeded without a graph gets no table either.
  if (report.outcome != CalculationOutcome::Succeeded || report.status.succeededWithoutGraph()) return {};
  // Settled before the kind is looked at, so a job with a series never reaches transportSummary or
  // seriesSummary, whatever its kind.
  switch (job.series) {
    case SeriesOption::MeanTemperature:
    case SeriesOption::QuantityTransport:
      return transportSeriesSummary(job, workDir);
    case SeriesOption::QuantityOneTemperature:
      return {};
    case SeriesOption::None:
      break;
  }
  // Both readers below dereference the name, so a report without one has to stop here.
  if (!report.dataFileName) return {};
  if (job.kind == CalculationKind::Transport) return transportSummary(job, *report.dataFileName, workDir);
  if (job.kind == CalculationKind::TemperatureSeries) return seriesSummary(*report.dataFileName, workDir);
  return {};
}

}  // namespace pelkaro
