// The three series calculations of the main window: the amount of one
// component at one temperature (spezial3) or in transport (spezial2), and
// the mean temperature of a transport with a fixed temperature difference
// (spezial1). The engine runs once per step; one row of the result tables
// of every step goes into the series files.
#include "frontend/core/main_window/series_calculation.hpp"

#include "common/case_insensitive_files.hpp"
#include "frontend/core/job/command_file_writer.hpp"
#include "frontend/core/job/datafile_loading.hpp"
#include "frontend/core/element_table/formula_scan.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/graphs/graphs_common.hpp"
#include "frontend/core/main_window/main_window_model.hpp"
#include "frontend/core/main_window/temperature_grid.hpp"
#include "frontend/core/results/migration_rates.hpp"
#include "frontend/core/results/result_import.hpp"
#include "frontend/core/results/result_tables.hpp"
#include "frontend/core/base/text_format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

// The series files and the joined listing end their lines with CR LF, whatever the platform.
const char* const kEol = "\r\n";
// Limit on the number of intervals, not of runs: from 1 to 50 mmol with a width of 1 there are 49
// intervals, which is still accepted and gives 50 engine runs.
constexpr double kMaxSeriesSteps = 49;

// Only widens: a string that already fills the width is returned uncut, so a name longer than its
// column pushes the following names to the right.
std::string padLeft(const std::string& s, std::size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

}  // namespace

// ---- Formula and series files ------------------------------------------------

std::optional<std::vector<int>> stoichiometricNumbers(const std::string& formula,
                                                      const std::vector<std::string>& elementSymbols) {
  // One number per entry of elementSymbols, in the same order; an element that the formula does
  // not contain keeps 0.
  std::vector<int> nu(elementSymbols.size(), 0);
  // Nothing before the first symbol counts; points belong to a coefficient
  // (which then is no whole number), and there is no limit on the symbols.
  const std::size_t first = formula.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // A formula without a capital letter, the empty one included, is no error here: every number
  // stays 0.
  if (first == std::string::npos) return nu;
  FormulaRules rules;
  rules.chars = CoefficientChars::DigitsAndPoint;
  rules.maxSymbols = 0;
  const FormulaScan scan = scanFormula(std::string_view(formula).substr(first), rules);
  for (const SymbolSlot& slot : scan.slots) {
    // A symbol without a coefficient counts once.
    int count = 1;
    if (!slot.coefficient.empty()) {
      const auto parsed = parseInteger(slot.coefficient);
      if (!parsed) return std::nullopt;
      count = *parsed;
    }
    // The numbers are added, not assigned, so a symbol that turns up in several slots gets the sum
    // of its coefficients. A symbol that is not among elementSymbols is passed over silently.
    for (std::size_t i = 0; i < elementSymbols.size(); ++i)
      if (elementSymbols[i] == slot.symbol) nu[i] += count;
  }
  return nu;
}

// Builds the three lines above the rows: column titles, units and an empty line. The names come
// from the result table of the first step that delivered values, so the columns of the later rows
// have to keep that order.
std::string seriesHeader(SeriesFile file, bool meanTemperature, const std::vector<std::string>& names) {
  std::string label, unitLine, unit;
  switch (file) {
    case SeriesFile::Pressures:
    case SeriesFile::Solubilities:
      label = "      n   ";
      unitLine = "     mmol ";
      unit = file == SeriesFile::Pressures ? "    lg[p(i)]" : "   lambda[i]";
      break;
    case SeriesFile::MigrationRates:
      label = meanTemperature ? "   T(mean)        T2        T1" : "   n (mmol)       T2        T1";
      unitLine = std::string(31, ' ');
      unit = "        mg/h";
      break;
    case SeriesFile::Efficiencies:
      label = meanTemperature ? "   T(mean)        T2        T1" : "   n(mmol)         T2        T1";
      break;
  }
  std::string out = label;
  for (const auto& n : names) out += padLeft(n, 12);
  out += kEol;
  // Efficiencies have no unit. Their unit line stays empty but is still ended below, so the rows
  // start on the fourth line in every kind of series file.
  if (!unitLine.empty()) {
    out += unitLine;
    for (std::size_t i = 0; i < names.size(); ++i) out += unit;
  }
  out += kEol;
  out += kEol;
  return out;
}

// Six decimals show the amount down to 10^-6 mmol, the same resolution in which
// quantitySeriesInputs counts the steps.
std::string quantityRow(double n, const std::vector<double>& values) {
  std::string out = formatFixed(n, 12, 6);
  for (double v : values) out += formatFixed(v, 12, 5);
  return out + kEol;
}

// `first` is the mean temperature, written as a whole number, or the amount in mmol with six
// decimals. The caller picks `decimals` for the values: 3 for migration rates and 5 for
// efficiencies.
std::string transportSeriesRow(bool meanTemperature, double first, long long TSource, long long TSink,
                               const std::vector<double>& values, int decimals) {
  std::string out = meanTemperature ? formatFixed(std::round(first), 10, 0) : formatFixed(first, 10, 6);
  out += formatInteger(TSource, 10) + formatInteger(TSink, 10) + " ";
  for (double v : values) out += formatFixed(v, 12, decimals);
  return out + kEol;
}

// ---- The series of the main window ------------------------------------------------

struct MainWindow::SeriesSetup {
  graphs::SeriesKind kind = graphs::SeriesKind::QuantityOneTemperature;
  bool transport = false;
  // Quantity series: the component, its range in mmol, its stoichiometric
  // number in every element of the grid and the grid amounts in mmol.
  std::string component;
  // All three are in mmol, as typed into Edit1, Edit2 and Edit3; seriesStepJob converts to mol
  // only after adding the grid amounts.
  double lower = 0, upper = 0, width = 0;
  std::vector<int> nu;
  std::vector<double> base;
  long long T1 = 0, T2 = 0, DT = 0;  // spezial3: T; spezial2: T(Source), T(Sink), Delta T
  // Mean-temperature series.
  long long TMean1 = 0, TMean2 = 0, TMeanStep = 0, TMeanDT = 0;
  // Number of engine runs, the one at the lower limit included; runSeries counts its steps from 1
  // to N.
  long long N = 0;
};

// Shared by spezial2 and spezial3: checks the range, the component and the grid amounts and fills
// the quantity part of `s`. The checks run from cheap to costly, and the data file is read only
// once the range is valid. On false the caller must not start the series, as `s` may be only
// partly filled.
bool MainWindow::quantitySeriesInputs(SeriesSetup& s) {
  const auto lower = parseNumber(Edit1.Text);
  const auto upper = parseNumber(Edit2.Text);
  const auto width = parseNumber(Edit3.Text);
  if (!lower || !upper || !width) {
    ui_.ShowMessage("Wrong Numerical Value");
    return false;
  }
  s.lower = *lower;
  s.upper = *upper;
  s.width = *width;
  // A width of 0 is answered by its own message below instead of a division
  // by zero.
  if (s.width != 0 && std::fabs((s.lower - s.upper) / s.width) > kMaxSeriesSteps) {
    ui_.ShowMessage("Too many calculation steps! Please increase step width !");
    return false;
  }
  if (s.width <= 0) {
    ui_.ShowMessage("Step width must be >0!");
    return false;
  }
  if (s.upper <= s.lower) {
    ui_.ShowMessage("Revise upper/lower value !");
    return false;
  }
  // A width equal to the whole range is allowed and gives two steps, one at each limit.
  if (s.width > std::fabs(s.upper - s.lower)) {
    ui_.ShowMessage("No calculation step! Please decrease step width!");
    return false;
  }

  ElementListResult elements;
  try {
    elements = WriteElementListFile(Job.DataFilePath, Exchange);
  } catch (const FileError& e) {
    ui_.ShowMessage(e.what());
    return false;
  }
  s.component = ComboBox3.text();
  if (s.component.empty()) {
    ui_.ShowMessage("Calculation failed");
    return false;
  }
  const auto nu = stoichiometricNumbers(s.component, elements.symbols);
  if (!nu) {
    ui_.ShowMessage("Wrong Numerical Value");
    return false;
  }
  // The symbols come from the data file but the amounts from the grid, so `nu` is brought to the
  // length of the grid. Elements without a counterpart in the list keep 0, and surplus ones are
  // dropped.
  s.nu.assign(static_cast<std::size_t>(Job.ElementCount), 0);
  std::copy_n(nu->begin(), std::min(nu->size(), s.nu.size()), s.nu.begin());
  // The loop goes on after a bad amount, so the user gets a message for each element concerned and
  // not just for the first.
  bool amountsOK = true;
  for (int i = 1; i <= Job.ElementCount; ++i) {
    // Grid rows count from 1 while `nu` and `base` count from 0, so row i belongs to index i - 1.
    // Testing the lowest amount is enough, because the component is only added and later steps
    // cannot lower an element. With a base of 0, a number of 2 and a lower limit of 0.1 mmol, the
    // element starts at 0.2 mmol and passes.
    const double base = numberOrZero(StringGrid1.cell(2, i));
    s.base.push_back(base);
    // Every element must stay present at the lowest amount of the component.
    if (base + s.lower * s.nu[static_cast<std::size_t>(i - 1)] <= 0) {
      // Names the element as the data file does; the grid's own label, without its blanks, serves
      // when the list is shorter than the grid.
      const std::string symbol = static_cast<std::size_t>(i - 1) < elements.symbols.size()
                                     ? elements.symbols[static_cast<std::size_t>(i - 1)]
                                     : RemoveChar(StringGrid1.cell(1, i), ' ');
      ui_.ShowMessage("n(" + symbol + ") = 0 !");
      amountsOK = false;
    }
  }
  if (!amountsOK) return false;
  // The amounts in 10^-6 mmol are whole numbers, so the step count does not
  // depend on the rounding of decimal fractions.
  const long long L = std::llround(s.lower * 1e6), W = std::llround(s.width * 1e6), U = std::llround(s.upper * 1e6);
  // From 0.1 to 0.55 mmol with a width of 0.1 this is (550000 - 100000) / 100000 + 1 = 5: the
  // division drops the remainder, and the last step is at 0.5 mmol, not at the upper limit. A
  // width that rounds to 0 in these units gives N = 0, and the series does not start.
  s.N = W > 0 ? (U - L) / W + 1 : 0;
  return s.N >= 1;
}

// Needs just one whole-numbered temperature from the first grid row; seriesStepJob turns it into
// the short temperature range that the engine is given.
void MainWindow::spezial3() {
  SeriesSetup s;
  s.kind = graphs::SeriesKind::QuantityOneTemperature;
  const auto T = parseInteger(StringGrid2.cell(0, 1));
  if (!T) {
    ui_.ShowMessage("Wrong Numerical Value");
    return;
  }
  s.T1 = *T;
  if (!quantitySeriesInputs(s)) return;
  runSeries(s);
}

// The amounts vary while source, sink and Delta T stay as read from the grid. The geometry is
// checked last, so its check is not reached when the quantity inputs are refused.
void MainWindow::spezial2() {
  SeriesSetup s;
  s.kind = graphs::SeriesKind::QuantityTransport;
  s.transport = true;
  const auto grid = readTemperatureGrid(StringGrid2);
  if (!grid) {
    ui_.ShowMessage("Wrong Numerical Value");
    return;
  }
  s.T1 = grid->T1;
  s.T2 = grid->T2;
  s.DT = grid->DT;
  if (!quantitySeriesInputs(s) || !transportGeometryValid()) return;
  runSeries(s);
}

// Here the grid amounts stay fixed and the temperatures move, so the amounts are only checked for
// zero, and the first zero ends the attempt.
void MainWindow::spezial1() {
  SeriesSetup s;
  s.kind = graphs::SeriesKind::MeanTemperature;
  s.transport = true;
  const auto grid = readMeanTemperatureGrid(StringGrid3);
  if (!grid) {
    ui_.ShowMessage("Wrong Numerical Value");
    return;
  }
  for (int i = 1; i <= Job.ElementCount; ++i) {
    if (numberOrZero(StringGrid1.cell(2, i)) == 0) {
      ui_.ShowMessage(wrongAmountMessage(i));
      return;
    }
  }
  // Copied before the checks, which work on these fields; the step width has to be tested first
  // because the limit on the steps divides by it.
  s.TMean1 = grid->TMean1;
  s.TMean2 = grid->TMean2;
  s.TMeanStep = grid->Step;
  s.TMeanDT = grid->DT;
  // A step width of 0 or below would give no step or never end.
  if (s.TMeanStep <= 0) {
    ui_.ShowMessage("Step width must be >0!");
    return;
  }
  // The remaining checks form a chain, so only the first one that fails is reported. Delta T may
  // be negative, since just its absolute value has to reach 1.
  const char* failure = nullptr;
  if (std::fabs(static_cast<double>(s.TMean1 - s.TMean2) / static_cast<double>(s.TMeanStep)) > kMaxSeriesSteps)
    failure = "Too many calculation steps! Please increase step width !";
  else if (std::llabs(s.TMeanDT) < 1)
    failure = "No temperature gradient !";
  else if (s.TMean1 >= s.TMean2)
    failure = "T(mean)2 must be > T(mean)1 !";
  else if (std::llabs(s.TMean1 - s.TMean2) < s.TMeanStep)
    failure = "No calculation step! Please decrease step width!";
  if (failure) {
    ui_.ShowMessage(failure);
    return;
  }
  if (!transportGeometryValid()) return;
  // Integer division: from 900 to 1000 with a step of 30 this is 100 / 30 + 1 = 4, giving 900,
  // 930, 960 and 990. The upper limit is reached only when the step divides the range.
  s.N = (s.TMean2 - s.TMean1) / s.TMeanStep + 1;
  runSeries(s);
}

// What a running series carries from step to step.
struct MainWindow::SeriesRun {
  bool mean = false;  // a mean-temperature series
  // The series work on their own copy of the data file; DataFileName keeps
  // naming the data file of the last normal calculation.
  std::string name;
  std::string firstFile, secondFile;  // "trserie.tmp"/"wserie.tmp" or "pserie.tmp"/"lserie.tmp"
  // Empty text also means that the header has not been written yet; appendSeriesRows relies on
  // this to write it exactly once.
  std::string first, second;          // their text so far
  DataFileCounts counts;
  std::vector<double> masses;  // transport: molar masses of the pure phases
  double distance = 0, crossSection = 0;
  std::vector<std::string> listing;  // the listings of every step
  // Starts at 0 and only grows, so a value of 0 after the last step means that no step had a
  // positive migration rate.
  double largestRate = 0;            // mg/h
};

// The job of step k: the amounts, the temperatures and the series quantity.
struct MainWindow::SeriesStep {
  long long k = 0;
  std::vector<double> amounts;  // mol
  double n = 0;                 // quantity series: the amount of the component in mmol
  long long TSource = 0, TSink = 0, DT = 0;
};

// Sets up everything that stays the same for all steps. The counts are read from the copy in the
// working directory, so the engine files have to be prepared first. An exception from any of these
// calls ends the series before the engine has run.
bool MainWindow::prepareSeries(const SeriesSetup& s, SeriesRun& run) {
  run.mean = s.kind == graphs::SeriesKind::MeanTemperature;
  run.name = fileNameOf(Job.DataFilePath);
  run.firstFile = s.transport ? "trserie.tmp" : "pserie.tmp";
  run.secondFile = s.transport ? "wserie.tmp" : "lserie.tmp";
  try {
    pelkaro::PrepareEngineFiles(Job.DataFilePath, run.name, false, Exchange);
    // Both texts are still empty here, so rows of an earlier series are gone from the two files
    // before the first step.
    writeFileBytes(Exchange.prepareForWrite(run.firstFile), run.first);
    writeFileBytes(Exchange.prepareForWrite(run.secondFile), run.second);
    run.counts = readDataFileCounts(WorkDir / run.name);
    // Only migration rates need the molar masses, the distance and the cross-section. The callers
    // have already put the geometry through transportGeometryValid.
    if (s.transport) {
      run.masses = readMolarMasses(common::findExisting(WorkDir, "textfile"), run.counts.NKR);
      run.distance = numberOrZero(LabeledEdit3.Text);
      run.crossSection = numberOrZero(LabeledEdit4.Text);
    }
  } catch (const std::exception& e) {
    ui_.ShowMessage(std::string(e.what()) + "\nThe calculation is not started.");
    return false;
  }
  return true;
}

// Computes step k from the setup alone, without the previous step, so rounding errors do not add
// up over the series. In a quantity series `base` and `nu` must have at least as many entries as
// there are grid amounts.
MainWindow::SeriesStep MainWindow::seriesStepJob(const SeriesSetup& s, bool mean, long long k) const {
  SeriesStep step;
  step.k = k;
  step.amounts = gridAmountsMol();
  step.TSource = s.T1;
  step.TSink = s.T2;
  step.DT = s.DT;
  if (mean) {
    // k counts from 1, so the first step lies exactly on the lower mean temperature.
    const long long Tm = s.TMean1 + s.TMeanStep * (k - 1);
    // The sink is derived from the source, which keeps the difference exact when halving an odd
    // Delta T loses a remainder: a mean of 1000 and a Delta T of 25 give 988 and 1013.
    step.TSource = Tm - s.TMeanDT / 2;
    step.TSink = step.TSource + s.TMeanDT;
    step.DT = s.TMeanDT;
  } else {
    step.n = s.lower + s.width * static_cast<double>(k - 1);
    // Limits and base are in mmol, the engine job in mol: a base of 10, a component amount of 0.2
    // and a number of 2 give 10.4 mmol, that is 0.0104 mol.
    for (std::size_t i = 0; i < step.amounts.size(); ++i) step.amounts[i] = (s.base[i] + step.n * s.nu[i]) / 1000.0;
    if (!s.transport) {
      // A series at one temperature runs as a temperature series from T to T + 1 in steps of 1.
      // appendSeriesRows then uses only the first row of the tables, the one at T.
      step.TSink = s.T1 + 1;
      step.DT = 1;
    }
  }
  return step;
}

// One full pass: command file, engine, status, import into the result tables, listing.
// EngineNotStarted is kept apart from Failed so that runSeries does not add a second message to
// the one already shown.
MainWindow::StepOutcome MainWindow::runSeriesStep(const SeriesSetup& s, SeriesRun& run, const SeriesStep& step) {
  if (!WriteCommandFile(run.name, commandFileType(s.transport ? CalculationKind::Transport : CalculationKind::TemperatureSeries), step.amounts, step.TSource, step.TSink, step.DT))
    return StepOutcome::Failed;
  // Output of the previous step must not be left over, or a run that writes nothing would be
  // imported as if it had delivered these results.
  for (const char* stale : {"Gasph", "Transp", "res.dat"}) common::removeAllVariants(WorkDir, stale);
  // The engine could not be started or the user cancelled: its message
  // says so, and no later step runs.
  if (!RunEngine(true)) return StepOutcome::EngineNotStarted;
  (s.transport ? ProgressBar1 : ProgressBar2).Position = static_cast<int>(step.k);
  // Gives the window a chance to show the new bar position and handle waiting events between two
  // engine runs.
  ui_.ProcessEvents();

  bool ok = statusKind(ReadStatusCode()) == RunStatusKind::Success;
  if (ok) {
    const ImportResult r = s.transport ? ImportTransport(Exchange, run.name) : ImportSeries(Exchange, run.name);
    if (r.status == ImportResult::Status::Failed) {
      ui_.ShowMessage(r.message + "\nThe result tables were not written.");
      ok = false;
    } else {
      // The status is read again because the import comes after the first check; the step counts
      // as done only if the code still means success.
      ok = statusKind(ReadStatusCode()) == RunStatusKind::Success;
    }
  }
  // The listing is collected for a failed step too, but only finishSeries writes it out, so it
  // appears only after a series in which every step succeeded. A missing or unreadable listing is
  // skipped and does not fail the step.
  const fs::path ausgabe = common::findExisting(WorkDir, "ausgabe.txt");
  if (const auto text = ausgabe.empty() ? std::nullopt : readTextLines(ausgabe)) {
    const std::string k = std::to_string(step.k);
    run.listing.push_back(std::string(81, '-'));
    run.listing.push_back(run.mean ? "Calculation Step " + k + "  Mean Temperature: " +
                                         std::to_string((step.TSource + step.TSink) / 2) + " K"
                                   : "Calculation Step " + k + " n(" + s.component +
                                         ") = " + formatFixed(step.n, 10, 6) + " mmol");
    run.listing.push_back(std::string(81, '-'));
    run.listing.push_back("");
    run.listing.insert(run.listing.end(), text->begin(), text->end());
  }
  return ok ? StepOutcome::Done : StepOutcome::Failed;
}

// Reads the tables just imported for this step and adds one row to each series text. A table that
// is missing or has no values adds no row and is no failure; only an exception makes the step
// fail.
bool MainWindow::appendSeriesRows(const SeriesSetup& s, SeriesRun& run, const SeriesStep& step) {
  try {
    const double x = run.mean ? static_cast<double>(step.TSource + step.TSink) / 2.0 : step.n;
    // The tables carry the name of the series' data file behind their prefix, and the next step's
    // import reuses those names, so the rows have to be taken before the next run.
    const auto table = [&](const char* prefix, int columns) {
      return readResultTable(WorkDir / (prefix + run.name), TableLayout::Result, columns, kNamesAfterTemperatur);
    };
    if (!s.transport) {
      const auto p = table("p_", run.counts.NG);
      if (p && !p->values.empty()) {
        if (run.first.empty()) run.first = seriesHeader(SeriesFile::Pressures, false, p->names);
        run.first += quantityRow(step.n, p->values.front());
      }
      const auto l = table("l_", run.counts.NEC);
      if (l && !l->values.empty()) {
        if (run.second.empty()) run.second = seriesHeader(SeriesFile::Solubilities, false, l->names);
        run.second += quantityRow(step.n, l->values.front());
      }
    } else {
      const auto cvt = table("CVT_", run.counts.NKR);
      if (cvt && !cvt->values.empty()) {
        std::vector<double> rates;
        for (std::size_t j = 0; j < cvt->values.front().size(); ++j) {
          // A phase without a known molar mass enters the rate with mass 0 instead of reading past
          // the end of the list.
          const double M = j < run.masses.size() ? run.masses[j] : 0.0;
          rates.push_back(migrationRate(cvt->values.front()[j], M, run.distance, run.crossSection));
          run.largestRate = std::max(run.largestRate, rates.back());
        }
        if (run.first.empty()) run.first = seriesHeader(SeriesFile::MigrationRates, run.mean, cvt->names);
        run.first += transportSeriesRow(run.mean, x, step.TSource, step.TSink, rates, 3);
      }
      const auto w = table("w_", run.counts.NG);
      // The efficiencies are taken from the second row of the table, hence the demand for at least
      // two rows; the transport coefficients above come from the first.
      if (w && w->values.size() >= 2) {
        if (run.second.empty()) run.second = seriesHeader(SeriesFile::Efficiencies, run.mean, w->names);
        run.second += transportSeriesRow(run.mean, x, step.TSource, step.TSink, w->values[1], 5);
      }
    }
    // Both files are rewritten in full after every step, so when a later step fails they still
    // hold the rows gathered until then.
    writeFileBytes(Exchange.prepareForWrite(run.firstFile), run.first);
    writeFileBytes(Exchange.prepareForWrite(run.secondFile), run.second);
  } catch (const std::exception& e) {
    ui_.ShowMessage(e.what());
    return false;
  }
  return true;
}

void MainWindow::finishSeries(const SeriesSetup& s, const SeriesRun& run) {
  // The graph inputs and the selected graph must be in place before spezialbilder draws from them.
  // Fields that do not belong to this kind of series keep the defaults of the setup.
  SeriesGraph = {};
  SeriesGraph.kind = s.kind;
  SeriesGraph.component = s.component;
  SeriesGraph.lower = s.lower;
  SeriesGraph.upper = s.upper;
  SeriesGraph.width = s.width;
  SeriesGraph.TMean1 = static_cast<int>(s.TMean1);
  SeriesGraph.TMean2 = static_cast<int>(s.TMean2);
  SeriesGraph.TMeanStep = static_cast<int>(s.TMeanStep);
  // Set directly and not through selectRadioGroup3, so the handler of the radio group does not run
  // and the graph is drawn once, by the call below.
  RadioGroup3.ItemIndex = s.transport ? graphs::kMigrationRates : graphs::kPartialPressures;
  spezialbilder(true);

  const std::string base = baseNameOf(Job.DataFilePath);
  // Cleared first so that only the copies of this series count. If one fails, the function returns
  // early and the outcome stays Failed, as runSeries set it.
  ResultCopyFailed = false;
  if (s.transport) {
    if (CheckBox5.Checked) copyNextToDataFile("trserie.tmp", "CVT_" + base + ".ser");
    if (CheckBox4.Checked) copyNextToDataFile("wserie.tmp", "w_" + base + ".ser");
  } else {
    if (CheckBox2.Checked) copyNextToDataFile("pserie.tmp", "p_" + base + ".ser");
    if (CheckBox3.Checked) copyNextToDataFile("lserie.tmp", "l_" + base + ".ser");
  }
  std::string text;
  for (const auto& line : run.listing) text += line + kEol;
  try {
    // A listing that cannot be written is reported, but the series still counts, because its
    // tables and graph do not depend on it.
    writeFileBytes(Exchange.prepareForWrite("ausgabe.txt"), text);
  } catch (const FileError& e) {
    ui_.ShowMessage(e.what());
  }
  ui_.HideWindow(WindowId::Output);
  // A series file that could not be placed next to the data file (the
  // message named it) leaves an older one there: no success.
  if (ResultCopyFailed) return;
  // The listing window replaces the success message. When all migration rates are 0 neither
  // applies, and the message further down tells the user instead.
  if (CheckBox1.Checked)
    ui_.ShowWindow(WindowId::Output);
  else if (!s.transport || run.largestRate > 0)
    ui_.ShowMessage("Calculation successful");
  SeriesResults = true;
  GraphChoice = s.transport ? graphs::kMigrationRates : graphs::kPartialPressures;
  // Without a positive rate the calculation still ends as Succeeded, but its files are marked as
  // not drawable.
  if (s.transport && !(run.largestRate > 0)) {
    ui_.ShowMessage("All Migration rates at 0 mg/h");
    SeriesResults = false;
  }
  LastCalculation = CalculationOutcome::Succeeded;
}

// Expects a checked setup with N of at least 1. The state is set to failed before anything runs,
// so every early return leaves it right, and only finishSeries turns it into a success.
void MainWindow::runSeries(SeriesSetup& s) {
  ProgressBar& bar = s.transport ? ProgressBar1 : ProgressBar2;
  SeriesMode = true;
  SeriesResults = false;
  LastCalculation = CalculationOutcome::Failed;
  SeriesRun run;
  if (!prepareSeries(s, run)) return;
  bar.Max = static_cast<int>(s.N);
  bar.Position = 0;

  // Steps count from 1, so 0 can stand for no failure.
  long long failedStep = 0;
  bool engineNotStarted = false;
  for (long long k = 1; k <= s.N && failedStep == 0; ++k) {
    const SeriesStep step = seriesStepJob(s, run.mean, k);
    const StepOutcome outcome = runSeriesStep(s, run, step);
    if (outcome != StepOutcome::Done) {
      failedStep = k;
      engineNotStarted = outcome == StepOutcome::EngineNotStarted;
      break;
    }
    // One row of the step's tables into the series files.
    if (!appendSeriesRows(s, run, step)) failedStep = k;
  }

  // One failed step gives up the whole series: the graph area is cleared and finishSeries is
  // skipped, so nothing is copied next to the data file.
  if (failedStep != 0) {
    clearGraphArea();
    if (!engineNotStarted) ui_.ShowMessage("Calculation failed during step " + std::to_string(failedStep));
    SeriesResults = false;
    if (s.transport) bar.Position = static_cast<int>(s.N);
    return;
  }
  finishSeries(s, run);
}

}  // namespace pelkaro
