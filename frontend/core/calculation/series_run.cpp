// The three series calculations: the amount of one component at one
// temperature or in transport, and the mean temperature of a transport with
// a fixed temperature difference. The engine runs once per step; one row of
// the result tables of every step goes into the series files.
#include "common/case_insensitive_files.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/calculation/calculation_service.hpp"
#include "frontend/core/calculation/series_files.hpp"
#include "frontend/core/calculation/temperature_grid.hpp"
#include "frontend/core/graphs/graphs_common.hpp"
#include "frontend/core/job/command_file_writer.hpp"
#include "frontend/core/job/datafile_loading.hpp"
#include "frontend/core/results/migration_rates.hpp"
#include "frontend/core/results/result_import.hpp"
#include "frontend/core/results/result_tables.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

const char* const kEol = "\r\n";
constexpr double kMaxSeriesSteps = 49;

}  // namespace

struct CalculationService::SeriesSetup {
  graphs::SeriesKind kind = graphs::SeriesKind::QuantityOneTemperature;
  bool transport = false;
  // Quantity series: the component, its range in mmol, its stoichiometric
  // number in every element of the grid and the grid amounts in mmol.
  std::string component;
  double lower = 0, upper = 0, width = 0;
  std::vector<int> nu;
  std::vector<double> base;
  long long T1 = 0, T2 = 0, DT = 0;  // one temperature: T; transport: T(Source), T(Sink), Delta T
  // Mean-temperature series.
  long long TMean1 = 0, TMean2 = 0, TMeanStep = 0, TMeanDT = 0;
  long long N = 0;
};

bool CalculationService::quantitySeriesInputs(const CalculationJob& r, SeriesSetup& s, CalculationReport& report) {
  const auto refuse = [&](const std::string& message) {
    report.messages.push_back(message);
    return false;
  };
  const auto& lower = r.lower;
  const auto& upper = r.upper;
  const auto& width = r.width;
  if (!lower || !upper || !width) return refuse("Wrong Numerical Value");
  s.lower = *lower;
  s.upper = *upper;
  s.width = *width;
  // A width of 0 is answered by its own message below instead of a division
  // by zero.
  if (s.width != 0 && std::fabs((s.lower - s.upper) / s.width) > kMaxSeriesSteps)
    return refuse("Too many calculation steps! Please increase step width !");
  if (s.width <= 0) return refuse("Step width must be >0!");
  if (s.upper <= s.lower) return refuse("Revise upper/lower value !");
  if (s.width > std::fabs(s.upper - s.lower)) return refuse("No calculation step! Please decrease step width!");

  ElementListResult elements;
  try {
    elements = WriteElementListFile(r.dataFilePath.string(), exchange_);
  } catch (const FileError& e) {
    return refuse(e.what());
  }
  s.component = r.component;
  if (s.component.empty()) return refuse("Calculation failed");
  const auto nu = stoichiometricNumbers(s.component, elements.symbols);
  if (!nu) return refuse("Wrong Numerical Value");
  const std::size_t NE = r.elements.size();
  s.nu.assign(NE, 0);
  std::copy_n(nu->begin(), std::min(nu->size(), s.nu.size()), s.nu.begin());
  bool amountsOK = true;
  for (std::size_t i = 0; i < NE; ++i) {
    const double base = r.elements[i].mmol;
    s.base.push_back(base);
    // Every element must stay present at the lowest amount of the component.
    if (base + s.lower * s.nu[i] <= 0) {
      const std::string symbol =
          i < elements.symbols.size() ? elements.symbols[i] : RemoveChar(r.elements[i].name, ' ');
      report.messages.push_back("n(" + symbol + ") = 0 !");
      amountsOK = false;
    }
  }
  if (!amountsOK) return false;
  // The amounts in 10^-6 mmol are whole numbers, so the step count does not
  // depend on the rounding of decimal fractions.
  const long long L = std::llround(s.lower * 1e6), W = std::llround(s.width * 1e6), U = std::llround(s.upper * 1e6);
  if (W <= 0)
    return refuse("Step width below 0.000001 mmol: the amounts of a series are counted in steps of 0.000001 mmol. "
                  "Please increase step width!");
  s.N = (U - L) / W + 1;
  return true;
}

void CalculationService::spezial2(const CalculationJob& r, CalculationReport& report) {
  quantitySeries(r, true, report);
}

void CalculationService::spezial3(const CalculationJob& r, CalculationReport& report) {
  quantitySeries(r, false, report);
}

void CalculationService::quantitySeries(const CalculationJob& r, bool transport, CalculationReport& report) {
  SeriesSetup s;
  s.kind = transport ? graphs::SeriesKind::QuantityTransport : graphs::SeriesKind::QuantityOneTemperature;
  s.transport = transport;
  if (transport) {
    const auto grid = r.temperatures.grid();
    if (!grid) {
      report.messages.emplace_back("Wrong Numerical Value");
      return;
    }
    s.T1 = grid->T1;
    s.T2 = grid->T2;
    s.DT = grid->DT;
  } else {
    const auto& T = r.temperatures.T1;
    if (!T) {
      report.messages.emplace_back("Wrong Numerical Value");
      return;
    }
    s.T1 = *T;
  }
  if (!quantitySeriesInputs(r, s, report)) return;
  if (transport && !transportDirectionValid(s.T1, s.T2, s.DT, report)) return;
  if (transport && !transportGeometryValid(r, report)) return;
  runSeries(r, s, report);
}

void CalculationService::spezial1(const CalculationJob& r, CalculationReport& report) {
  SeriesSetup s;
  s.kind = graphs::SeriesKind::MeanTemperature;
  s.transport = true;
  const auto& grid = r.meanTemperatures;
  if (!grid) {
    report.messages.emplace_back("Wrong Numerical Value");
    return;
  }
  for (std::size_t i = 0; i < r.elements.size(); ++i) {
    if (r.elements[i].mmol == 0) {
      report.messages.push_back(wrongAmountMessage(r, i));
      return;
    }
  }
  s.TMean1 = grid->TMean1;
  s.TMean2 = grid->TMean2;
  s.TMeanStep = grid->Step;
  s.TMeanDT = grid->DT;
  // A step width of 0 or below would give no step or never end.
  const char* failure = nullptr;
  if (s.TMeanStep <= 0)
    failure = "Step width must be >0!";
  else if (std::fabs(static_cast<double>(s.TMean1 - s.TMean2) / static_cast<double>(s.TMeanStep)) > kMaxSeriesSteps)
    failure = "Too many calculation steps! Please increase step width !";
  else if (std::llabs(s.TMeanDT) < 1)
    failure = "No temperature gradient !";
  else if (s.TMean1 >= s.TMean2)
    failure = "T(mean)2 must be > T(mean)1 !";
  else if (std::llabs(s.TMean1 - s.TMean2) < s.TMeanStep)
    failure = "No calculation step! Please decrease step width!";
  if (failure) {
    report.messages.emplace_back(failure);
    return;
  }
  // The source and the sink of the first step (as seriesStepJob places
  // them around T(mean)1) must both lie above 0 K.
  const long long firstSource = s.TMean1 - s.TMeanDT / 2;
  const long long coldest = std::min(firstSource, firstSource + s.TMeanDT);
  if (coldest <= 0) {
    report.messages.push_back("Temperatures must be above 0 K: with T(mean)1 = " + std::to_string(s.TMean1) +
                              " K and Delta T = " + std::to_string(s.TMeanDT) + " K the first step reaches " +
                              std::to_string(coldest) + " K. Give a higher T(mean)1.");
    return;
  }
  if (!transportGeometryValid(r, report)) return;
  s.N = (s.TMean2 - s.TMean1) / s.TMeanStep + 1;
  runSeries(r, s, report);
}

// What a running series carries from step to step.
struct CalculationService::SeriesRun {
  bool mean = false;  // a mean-temperature series
  // The series work on their own copy of the data file; the window's data
  // file name keeps naming the data file of the last normal calculation.
  std::string name;
  std::string firstFile, secondFile;  // "trserie.tmp"/"wserie.tmp" or "pserie.tmp"/"lserie.tmp"
  std::string first, second;          // their text so far
  DataFileCounts counts;
  std::vector<double> masses;  // transport: molar masses of the pure phases
  double distance = 0, crossSection = 0;
  std::vector<std::string> listing;  // the listings of every step
  double largestRate = 0;            // mg/h
  // Why the failed step failed, in the engine's words (its code and
  // message, or its last line of output).
  std::vector<std::string> failure;
};

// The job of step k: the amounts, the temperatures and the series quantity.
struct CalculationService::SeriesStep {
  long long k = 0;
  std::vector<double> amounts;  // mol
  double n = 0;                 // quantity series: the amount of the component in mmol
  long long TSource = 0, TSink = 0, DT = 0;
};

bool CalculationService::prepareSeries(const CalculationJob& r, const SeriesSetup& s, SeriesRun& run,
                                       CalculationReport& report) {
  run.mean = s.kind == graphs::SeriesKind::MeanTemperature;
  run.name = r.dataFileName;
  run.firstFile = s.transport ? "trserie.tmp" : "pserie.tmp";
  run.secondFile = s.transport ? "wserie.tmp" : "lserie.tmp";
  try {
    PrepareEngineFiles(r.dataFilePath, run.name, false, exchange_);
    writeFileBytes(exchange_.prepareForWrite(run.firstFile), run.first);
    writeFileBytes(exchange_.prepareForWrite(run.secondFile), run.second);
    run.counts = readDataFileCounts(workDir_ / run.name);
    if (s.transport) {
      run.masses = readMolarMasses(common::findExisting(workDir_, "textfile"), run.counts.NKR);
      run.distance = r.distance.value_or(0);
      run.crossSection = r.crossSection.value_or(0);
    }
  } catch (const std::exception& e) {
    report.messages.push_back(std::string(e.what()) + "\nThe calculation is not started.");
    return false;
  }
  return true;
}

CalculationService::SeriesStep CalculationService::seriesStepJob(const CalculationJob& r, const SeriesSetup& s,
                                                                 bool mean, long long k) const {
  SeriesStep step;
  step.k = k;
  step.amounts = r.amountsMol();
  step.TSource = s.T1;
  step.TSink = s.T2;
  step.DT = s.DT;
  if (mean) {
    const long long Tm = s.TMean1 + s.TMeanStep * (k - 1);
    step.TSource = Tm - s.TMeanDT / 2;
    step.TSink = step.TSource + s.TMeanDT;
    step.DT = s.TMeanDT;
  } else {
    step.n = s.lower + s.width * static_cast<double>(k - 1);
    for (std::size_t i = 0; i < step.amounts.size(); ++i) step.amounts[i] = (s.base[i] + step.n * s.nu[i]) / 1000.0;
    if (!s.transport) {
      step.TSink = s.T1 + 1;
      step.DT = 1;
    }
  }
  return step;
}

CalculationService::StepOutcome CalculationService::runSeriesStep(const CalculationJob& r, const SeriesSetup& s,
                                                                  SeriesRun& run, const SeriesStep& step,
                                                                  CalculationReport& report) {
  const CalculationKind kind = s.transport ? CalculationKind::Transport : CalculationKind::TemperatureSeries;
  if (!writeCommandFile(run.name, kind, r, step.amounts, step.TSource, step.TSink, step.DT, report))
    return StepOutcome::Failed;
  for (const char* stale : {"Gasph", "Transp", "res.dat"}) common::removeAllVariants(workDir_, stale);
  // The engine could not be started or the user cancelled: its message
  // says so, and no later step runs.
  if (!runEngine(report)) return StepOutcome::EngineNotStarted;
  collectRangeWarnings(report);
  if (hooks_.progress) hooks_.progress(s.transport, step.k, s.N);
  if (hooks_.betweenSteps) hooks_.betweenSteps();

  report.status = ReadStatus(workDir_);
  bool ok = statusKind(ReadStatusCode(workDir_)) == RunStatusKind::Success;
  if (ok) {
    const ImportResult result = s.transport ? ImportTransport(exchange_, run.name) : ImportSeries(exchange_, run.name);
    if (result.status == ImportResult::Status::Failed) {
      report.messages.push_back(result.message + "\nThe result tables were not written.");
      ok = false;
    } else {
      ok = statusKind(ReadStatusCode(workDir_)) == RunStatusKind::Success;
    }
  }
  if (!ok && run.failure.empty()) {
    run.failure = statusMessage(ReadStatus(workDir_));
    // "Calculation failed" itself is said with the step.
    if (!run.failure.empty() && run.failure.front() == "Calculation failed") run.failure.erase(run.failure.begin());
  }
  const fs::path ausgabe = common::findExisting(workDir_, "ausgabe.txt");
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

bool CalculationService::appendSeriesRows(const SeriesSetup& s, SeriesRun& run, const SeriesStep& step,
                                          CalculationReport& report) {
  try {
    const double x = run.mean ? static_cast<double>(step.TSource + step.TSink) / 2.0 : step.n;
    const auto table = [&](const char* prefix, int columns) {
      return readResultTable(workDir_ / (prefix + run.name), TableLayout::Result, columns, kNamesAfterTemperatur);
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
          const double M = j < run.masses.size() ? run.masses[j] : 0.0;
          rates.push_back(migrationRate(cvt->values.front()[j], M, run.distance, run.crossSection));
          run.largestRate = std::max(run.largestRate, rates.back());
        }
        if (run.first.empty()) run.first = seriesHeader(SeriesFile::MigrationRates, run.mean, cvt->names);
        run.first += transportSeriesRow(run.mean, x, step.TSource, step.TSink, rates, 3);
      }
      const auto w = table("w_", run.counts.NG);
      if (w && w->values.size() >= 2) {
        if (run.second.empty()) run.second = seriesHeader(SeriesFile::Efficiencies, run.mean, w->names);
        run.second += transportSeriesRow(run.mean, x, step.TSource, step.TSink, w->values[1], 5);
      }
    }
    writeFileBytes(exchange_.prepareForWrite(run.firstFile), run.first);
    writeFileBytes(exchange_.prepareForWrite(run.secondFile), run.second);
  } catch (const std::exception& e) {
    report.messages.emplace_back(e.what());
    return false;
  }
  return true;
}

void CalculationService::finishSeries(const CalculationJob& r, const SeriesSetup& s, const SeriesRun& run,
                                      CalculationReport& report) {
  graphs::SeriesGraphInputs& graph = report.seriesGraph;
  graph = {};
  graph.kind = s.kind;
  graph.component = s.component;
  graph.lower = s.lower;
  graph.upper = s.upper;
  graph.width = s.width;
  graph.TMean1 = static_cast<int>(s.TMean1);
  graph.TMean2 = static_cast<int>(s.TMean2);
  graph.TMeanStep = static_cast<int>(s.TMeanStep);
  report.graphChoice = s.transport ? graphs::kMigrationRates : graphs::kPartialPressures;
  report.graph = GraphAction::SeriesGraph;

  // What follows comes after the graph is drawn.
  const std::string& base = r.baseName;
  const auto copy = [&](const char* source, TableKind kind, const std::string& target) {
    if (copyNextToDataFile(r, source, target, report, true))
      csvNextToDataFile(r, source, kind, target, report, true, s.component);
  };
  if (s.transport) {
    if (r.tables.migrationRates) copy("trserie.tmp", TableKind::SeriesMigrationRates, "CVT_" + base + ".ser");
    if (r.tables.efficiencies) copy("wserie.tmp", TableKind::SeriesEfficiencies, "w_" + base + ".ser");
  } else {
    if (r.tables.partialPressures) copy("pserie.tmp", TableKind::QuantityPressures, "p_" + base + ".ser");
    if (r.tables.solubilities) copy("lserie.tmp", TableKind::QuantitySolubilities, "l_" + base + ".ser");
  }
  std::string text;
  for (const auto& line : run.listing) text += line + kEol;
  try {
    writeFileBytes(exchange_.prepareForWrite("ausgabe.txt"), text);
  } catch (const FileError& e) {
    report.messagesAfterGraph.emplace_back(e.what());
  }
  report.listing = ListingWindow::Hide;
  // A series file that could not be placed next to the data file (the
  // message named it) leaves an older one there: no success.
  if (report.resultCopyFailed) return;
  if (r.showListing)
    report.listing = ListingWindow::Show;
  else if (!s.transport || run.largestRate > 0)
    report.messagesAfterGraph.emplace_back("Calculation successful");
  report.seriesResults = true;
  if (s.transport && !(run.largestRate > 0)) {
    report.messagesAfterGraph.emplace_back("All Migration rates at 0 mg/h");
    report.seriesResults = false;
  }
  report.outcome = CalculationOutcome::Succeeded;
}

void CalculationService::runSeries(const CalculationJob& r, SeriesSetup& s, CalculationReport& report) {
  report.seriesStarted = true;
  report.seriesResults = false;
  SeriesRun run;
  if (!prepareSeries(r, s, run, report)) return;
  if (hooks_.progress) hooks_.progress(s.transport, 0, s.N);

  long long failedStep = 0;
  bool engineNotStarted = false;
  for (long long k = 1; k <= s.N && failedStep == 0; ++k) {
    const SeriesStep step = seriesStepJob(r, s, run.mean, k);
    const StepOutcome outcome = runSeriesStep(r, s, run, step, report);
    if (outcome != StepOutcome::Done) {
      failedStep = k;
      engineNotStarted = outcome == StepOutcome::EngineNotStarted;
      break;
    }
    // One row of the step's tables into the series files.
    if (!appendSeriesRows(s, run, step, report)) failedStep = k;
  }

  if (failedStep != 0) {
    report.graph = GraphAction::Clear;
    if (!engineNotStarted) {
      std::string message = "Calculation failed during step " + std::to_string(failedStep);
      for (const std::string& line : run.failure) message += "\n" + line;
      report.messages.push_back(message);
    }
    report.seriesResults = false;
    if (s.transport && hooks_.progress) hooks_.progress(true, s.N, s.N);
    return;
  }
  finishSeries(r, s, run, report);
}

}  // namespace pelkaro
