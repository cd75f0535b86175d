// The calculation service: the request read once into a CalculationJob, the
// checks before a run, the normal calculation of the three kinds from the
// command file to the files left next to the data file, and the messages
// after it. The series are in series_run.cpp.
#include "frontend/core/calculation/calculation_service.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/free_format_reader.hpp"
#include "common/listing_lines.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/calculation/temperature_grid.hpp"
#include "frontend/core/job/command_file_writer.hpp"
#include "frontend/core/job/datafile_loading.hpp"
#include "frontend/core/results/migration_rates.hpp"
#include "frontend/core/results/result_import.hpp"
#include "frontend/core/results/result_tables.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

// More steps than the engine's series and transport jobs take.
constexpr double kMaxSteps = 49;

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += (text.empty() ? "" : "\n") + l;
  return text;
}

}  // namespace

CalculationService::CalculationService(fs::path workDir, ExchangeFiles& exchange, fs::path engineProgram,
                                       CalculationHooks hooks)
    : workDir_(std::move(workDir)), exchange_(exchange), engineProgram_(std::move(engineProgram)),
      hooks_(std::move(hooks)) {}

// ---- The checks before the run ---------------------------------------------------

CalculationReport CalculationService::run(const CalculationRequest& request, const std::atomic<bool>* cancel) {
  return run(readCalculationJob(request), cancel);
}

CalculationReport CalculationService::run(const CalculationJob& r, const std::atomic<bool>* cancel) {
  cancel_ = cancel;
  CalculationReport report;
  std::error_code ec;
  if (r.dataFilePath.empty() || !fs::is_regular_file(r.dataFilePath, ec)) {
    report.messages.push_back(dataFileNotFound(r.dataFilePath.string()));
    return report;
  }
  try {
    requireDataFileSize(r.dataFilePath);
  } catch (const FileError& e) {
    report.messages.push_back(std::string(e.what()) + "\nThe calculation is not started.");
    return report;
  }
  // One calculation at a time in a working directory: a second pelkaro (a
  // window or a batch run) would take this run's exchange files for its own.
  const WorkDirLock lock(workDir_);
  if (!lock.locked()) {
    report.messages.push_back("The working directory " + workDir_.string() +
                              " is busy: another calculation runs there, or the engine orvex of a pelkaro that "
                              "was ended is still working there. Wait until it has finished (or end that orvex "
                              "process).\nThe calculation is not started.");
    return report;
  }
  // The engines of this calculation hold the lock with it (RunEngine).
  lockFd_ = lock.fd();
  struct ForgetLock {
    int& fd;
    ~ForgetLock() { fd = -1; }
  } forgetLock{lockFd_};
  if (!dataFileNameUsable(r, report)) return report;
  if (!constantValueAccepted(r, report)) return report;
  report.accepted = true;
  if (hooks_.accepted) hooks_.accepted();
  calculate(r, report);
  if (!report.rangeWarnings.empty() && !report.cancelled) {
    std::string names;
    for (const std::string& w : report.rangeWarnings) names += (names.empty() ? "" : "\n") + w;
    report.messagesAfterGraph.push_back("data used outside their range: " + names);
  }
  for (const char* prefix : {"p_", "l_", "w_", "CVT_"})
    if (report.dataFileName && fs::exists(workDir_ / (prefix + *report.dataFileName), ec))
      report.tables.push_back(prefix + *report.dataFileName);
  if (report.seriesStarted)
    for (const char* file : {"pserie.tmp", "lserie.tmp", "trserie.tmp", "wserie.tmp"})
      if (fs::exists(workDir_ / file, ec)) report.tables.emplace_back(file);
  return report;
}

void CalculationService::calculate(const CalculationJob& r, CalculationReport& report) {
  bool specialAllowed = true;
  bool variable = false;
  try {
    variable = HasVariablePhases(r.dataFilePath);
  } catch (const common::ReadError& e) {
    report.messages.push_back(std::string(e.what()) + "\nThe calculation is not started.");
    return;
  }
  CalculationJob job = r;
  if (variable) {
    std::error_code ec;
    if (r.series != SeriesOption::MeanTemperature && r.series != SeriesOption::QuantityTransport)
      report.messages.emplace_back("Calculation with non-stoechiometric phases\nSome output files are not available");
    specialAllowed = false;
    report.graph = GraphAction::Clear;
    if (r.kind == CalculationKind::Transport && fs::exists(workDir_ / "magic", ec)) {
      report.messages.emplace_back("Zeitabhängige Berechnung einer nichtstöchiometrischen Phase");
      spezialmagic(job, report);
    }
  }
  if (r.series != SeriesOption::None && !specialAllowed) {
    report.messages.emplace_back("Special calculation not available with non-stoechiometric phases");
    return;
  }
  switch (r.series) {
    case SeriesOption::MeanTemperature:
      spezial1(job, report);
      break;
    case SeriesOption::QuantityTransport:
      spezial2(job, report);
      break;
    case SeriesOption::QuantityOneTemperature:
      spezial3(job, report);
      break;
    case SeriesOption::None:
      normalCalculation(job, specialAllowed, report);
      break;
  }
}

void CalculationService::spezialmagic(CalculationJob& r, CalculationReport& report) const {
  // One sink step of a time-dependent transport: Delta T spans the whole
  // gradient, T2 - T1.
  if (r.kind == CalculationKind::OneTemperature) return;
  TemperatureRow& t = r.temperatures;
  t.DT = t.T2.value_or(0) - t.T1.value_or(0);
  report.deltaT = std::to_string(*t.DT);
}

bool CalculationService::zeroAmountsAccepted() const {
  // A cluster simulation may start from zero amounts: both of its files must
  // be there and the third switch of "Variationen" must be on.
  if (common::findExisting(workDir_, "Clusterparameter").empty()) return false;
  const auto switches = readFirstSwitches(workDir_);
  return switches && (*switches)[2] == 1;
}

std::string CalculationService::wrongAmountMessage(const CalculationJob& r, std::size_t row) const {
  // The element and what was typed, so that the user finds the cell.
  const ElementAmount& e = r.elements[row];
  return "Wrong input, check mole amounts\nn(" + trim(e.name) + ") = \"" + trim(e.text) +
         "\" mmol: the amount must be a number other than 0.";
}

bool CalculationService::dataFileNameUsable(const CalculationJob& r, CalculationReport& report) const {
  const std::string& name = r.dataFileName;
  // The data file is copied into the working directory under its own name:
  // there a file the programs delete or overwrite for every run would take
  // its place (and, lying there already, the user's file would be lost).
  if (const auto clash = exchangeFileNamed(name)) {
    report.messages.push_back("The data file " + r.dataFilePath.string() + " has the name of the exchange file \"" +
                              std::string(*clash) +
                              "\" that a calculation deletes or overwrites in the working directory.\n"
                              "Please copy or rename the data file to another name and choose it again.\n"
                              "The calculation is not started.");
    return false;
  }
  // The engine reads the data file's name from the first line of the
  // command file, a field of kMaxDataFileNameLength characters.
  if (name.size() > kMaxDataFileNameLength) {
    report.messages.push_back("The data file name \"" + name + "\" has " + std::to_string(name.size()) +
                              " characters; the engine reads at most " + std::to_string(kMaxDataFileNameLength) +
                              ".\nPlease copy or rename the data file to a shorter name and choose it again.\n"
                              "The calculation is not started.");
    return false;
  }
  return true;
}

bool CalculationService::constantValueAccepted(const CalculationJob& r, CalculationReport& report) const {
  // The command file takes a text that is no number as 0: a pasted "0,05"
  // would silently become a run at another pressure or volume.
  const bool pressure = r.constantKind == kConstantPressure;
  const auto& value = r.constant;
  if (value && *value > 0 && *value < 1e30) return true;
  report.messages.push_back(std::string(pressure ? "Pressure (atm)" : "Volume (liter)") + ": \"" + r.constantText +
                            "\" is not a number above 0 (the decimal separator is a point).\n"
                            "The calculation is not started.");
  return false;
}

bool CalculationService::transportDirectionValid(long long source, long long sink, long long DT,
                                                 CalculationReport& report) const {
  // The engine steps from the source by Delta T towards the sink; a step
  // away from it ends the run after the source equilibrium, without a
  // single sink equilibrium.
  // (No gradient and no step are refused by their own checks.)
  if (DT == 0 || sink == source || (sink > source) == (DT > 0)) return true;
  report.messages.push_back("Delta T = " + std::to_string(DT) + " K leads away from T(Sink) = " +
                            std::to_string(sink) + " K: the sink is " + (sink > source ? "hotter" : "colder") +
                            " than T(Source) = " + std::to_string(source) + " K.\nPlease change Delta T to " +
                            (sink > source ? "a positive" : "a negative") +
                            " value, or exchange the source and sink temperatures.\nThe calculation is not started.");
  return false;
}

bool CalculationService::transportGeometryValid(const CalculationJob& r, CalculationReport& report) const {
  // Migration rates divide by the distance; without a positive distance and
  // cross-section they would be infinite or zero.
  const auto& s = r.distance;
  const auto& q = r.crossSection;
  // Beyond 1e6 (or below 1e-6) the rates overflow the numbers they are
  // written with.
  const auto usable = [](double v) { return v >= 1e-6 && v <= 1e6; };
  if (s && q && usable(*s) && usable(*q)) return true;
  report.messages.emplace_back(
      "Transport distance (cm) and cross-section (cm^2) must be numbers above 0.\n"
      "The calculation is not started.");
  return false;
}

// ---- The steps of an engine run ------------------------------------------------------

bool CalculationService::writeCommandFile(const std::string& dataFileName, CalculationKind kind,
                                          const CalculationJob& r, const std::vector<double>& amounts, long long T1,
                                          long long T2, long long DT, CalculationReport& report) {
  CommandFileInput input;
  input.DataFileName = dataFileName;
  input.ITYP = commandFileType(kind);
  input.ConstantKind = r.constantKind;
  input.PressureOrVolume = r.constant.value_or(0);
  input.AmountsMol = amounts;
  input.T1 = T1;
  input.T2 = T2;
  input.DT = DT;
  try {
    WriteCommandFile(input, exchange_);
  } catch (const FileError& e) {
    report.messages.push_back(std::string(e.what()) + "\nThe calculation is not started.");
    return false;
  }
  return true;
}

bool CalculationService::prepareEngineFiles(const CalculationJob& r, bool deleteCluster, CalculationReport& report) {
  try {
    PrepareEngineFiles(r.dataFilePath, r.dataFileName, deleteCluster, exchange_);
  } catch (const FileError& e) {
    report.messages.push_back(std::string(e.what()) + "\nThe calculation is not started.");
    return false;
  }
  return true;
}

bool CalculationService::runEngine(CalculationReport& report) {
  fs::path program = engineProgram_;
  if (program.empty()) {
    if (const auto found = findProgram("orvex")) program = *found;
  }
  // The cancel flag is cleared when Calculate starts, so that a Cancel
  // between the steps of a series also stops it.
  const auto cancelled = [&] { return cancel_ && cancel_->load(); };
  EngineRun run;
  if (!cancelled()) {
    const auto work = [&] { run = RunEngine(program, exchange_, cancel_, lockFd_); };
    if (hooks_.runBlocking)
      hooks_.runBlocking(work);
    else
      work();
  }
  if (cancelled() || run.cancelled) {
    report.cancelled = true;
    report.messages.emplace_back("Calculation cancelled");
    return false;
  }
  if (!run.started) {
    report.messages.push_back(program.empty() ? std::string("Cannot start the calculation: the program orvex was "
                                                            "found neither next to pelkaro nor on the PATH.")
                                              : run.error);
    return false;
  }
  report.engineRan = true;
  return true;
}

// ---- Normal calculation: checks and run ---------------------------------------

void CalculationService::normalCalculation(const CalculationJob& r, bool specialAllowed, CalculationReport& report) {
  const CalculationKind kind = r.kind;
  long long T1 = 0, T2 = 0, DT = 0;
  double n = 0;
  const auto refuse = [&](const std::string& message) { report.messages.push_back(message); };
  if (kind != CalculationKind::OneTemperature) {
    const auto grid = r.temperatures.grid();
    if (!grid) return refuse("Wrong Numerical Value");
    T1 = grid->T1;
    T2 = grid->T2;
    DT = grid->DT;
    // A step of 0 leaves the number of steps undefined.
    if (DT == 0) return refuse("Delta T =0 !");
    n = static_cast<double>(std::llabs(T1 - T2)) / static_cast<double>(std::llabs(DT));
    if (n > kMaxSteps) return refuse("Too many calculation steps! Please increase delta T!");
    if (n < 1) return refuse("No temperature gradient !");
    if (kind == CalculationKind::Transport && !transportDirectionValid(T1, T2, DT, report)) return;
    if (kind == CalculationKind::Transport && !transportGeometryValid(r, report)) return;
  } else {
    const auto& t = r.temperatures.T1;
    if (!t) return refuse("Wrong Numerical Value");
    T1 = *t;
  }
  // Temperatures are absolute: the engine would only fail on them, after a
  // run, with a message the user cannot act on (the pressure or volume is
  // checked before).
  if (T1 <= 0 || (kind != CalculationKind::OneTemperature && T2 <= 0))
    return refuse("Wrong Numerical Value\nTemperatures are given in K and must be above 0.");

  report.dataFileName = r.dataFileName;
  if (!writeCommandFile(r.dataFileName, kind, r, r.amountsMol(), T1, T2, DT, report)) return;
  if (!prepareEngineFiles(r, true, report)) return;

  for (std::size_t i = 0; i < r.elements.size(); ++i) {
    if (r.elements[i].mmol == 0 && !zeroAmountsAccepted()) return refuse(wrongAmountMessage(r, i));
  }

  if (!runEngine(report)) {
    // runEngine has said why; there are no results to handle. A cancelled
    // run leaves the window as it was before: the tables and graph of the
    // last finished calculation stay.
    if (!report.cancelled) {
      report.graph = GraphAction::Clear;
      report.resultsShown = false;
    }
    return;
  }
  collectRangeWarnings(report);
  report.listing = r.showListing ? ListingWindow::Show : ListingWindow::Hide;
  report.resultsShown = true;
  normalResults(r, specialAllowed, static_cast<long long>(n), report);
}

// ---- Normal calculation: results ----------------------------------------------

bool CalculationService::copyNextToDataFile(const CalculationJob& r, const std::string& source,
                                            const std::string& target, CalculationReport& report, bool afterGraph) {
  auto& messages = afterGraph ? report.messagesAfterGraph : report.messages;
  const fs::path from = common::findExisting(workDir_, source);
  if (from.empty()) return false;
  const fs::path to = r.dataFilePath.parent_path() / target;
  std::error_code ec;
  // A result copy never takes the place of the data file itself.
  if (fs::equivalent(to, r.dataFilePath, ec)) {
    messages.push_back("The result file " + to.string() + " would replace the data file; it is not written.");
    return false;
  }
  try {
    const bool copied = CopyFileBytes(from, to);
    if (copied) report.filesWritten.push_back(to);
    return copied;
  } catch (const FileError& e) {
    report.resultCopyFailed = true;
    messages.push_back(std::string(e.what()) + "\nThe result copy " + to.string() + " was not written.");
    return false;
  }
}

void CalculationService::csvNextToDataFile(const CalculationJob& r, const std::string& source, TableKind kind,
                                           const std::string& copyName, CalculationReport& report, bool afterGraph,
                                           const std::string& component) {
  if (!r.tables.csv) return;
  const fs::path from = common::findExisting(workDir_, source);
  if (from.empty()) return;
  const fs::path to = csvNameFor(r.dataFilePath.parent_path() / copyName);
  auto& messages = afterGraph ? report.messagesAfterGraph : report.messages;
  std::error_code ec;
  if (fs::equivalent(to, r.dataFilePath, ec)) {
    messages.push_back("The result file " + to.string() + " would replace the data file; it is not written.");
    return;
  }
  try {
    writeCsvTable(from, kind, to, writtenNames(workDir_), component);
    report.filesWritten.push_back(to);
  } catch (const std::exception& e) {
    // A CSV file that is not written leaves an older one beside the data
    // file: as for the text copies, that is no success.
    report.resultCopyFailed = true;
    messages.push_back(std::string(e.what()) + "\nThe CSV file " + to.string() + " was not written.");
  }
}

void CalculationService::collectRangeWarnings(CalculationReport& report) const {
  const fs::path listing = common::findExisting(workDir_, "ausgabe.txt");
  const auto lines = listing.empty() ? std::nullopt : readTextLines(listing);
  if (!lines) return;
  const std::string start = common::kRangeWarningStart;
  for (const std::string& line : *lines) {
    if (line.rfind(start, 0) != 0) continue;
    const std::string what = line.substr(start.size());
    if (std::find(report.rangeWarnings.begin(), report.rangeWarnings.end(), what) == report.rangeWarnings.end())
      report.rangeWarnings.push_back(what);
  }
}

std::vector<std::string> CalculationService::statusMessage(const RunStatus& status) const {
  auto lines = statusMessageLines(status);
  // Without a status the engine ended on a trace line ("Abbruch: ...") or a
  // stop of a simulation driver; its last line of output says which.
  if (status.kind() == RunStatusKind::Failed) {
    const fs::path listing = common::findExisting(workDir_, "ausgabe.txt");
    const auto text = listing.empty() ? std::nullopt : readTextLines(listing);
    if (text) {
      for (auto it = text->rbegin(); it != text->rend(); ++it) {
        const std::string last = trim(*it);
        // The engine's closing banner ("KVAL   Version 6.0") follows its
        // message; the message is the line before it.
        if (last.empty() || last.rfind("KVAL ", 0) == 0) continue;
        // After a trace line the engine names the equilibrium and the input
        // to look at: both lines are the message.
        if (last.rfind("The run stopped in ", 0) == 0 && std::next(it) != text->rend()) {
          lines.push_back("The engine's last message: " + trim(*std::next(it)));
          lines.push_back(last);
          break;
        }
        lines.push_back("The engine's last message: " + last);
        break;
      }
    }
  }
  return lines;
}

void CalculationService::importTables(const ImportResult& result, NormalResults& n, CalculationReport& report) {
  // The engine's results are sound but the tables could not be made from
  // them: the copies of the engine's files are still made.
  if (result.status != ImportResult::Status::Failed) return;
  n.importOK = n.graphOK = false;
  report.messages.push_back(result.message + "\nThe result tables were not written.");
}

void CalculationService::copyTableNextToDataFile(const CalculationJob& r, bool wanted, const std::string& prefix,
                                                 TableKind table, CalculationReport& report) {
  const std::string& name = r.dataFileName;
  if (wanted && fs::exists(workDir_ / (prefix + name)) &&
      copyNextToDataFile(r, prefix + name, prefix + r.baseName + ".txt", report))
    csvNextToDataFile(r, prefix + name, table, prefix + r.baseName + ".txt", report);
}

int CalculationService::stepsCalculated(const std::string& dataFileName) const {
  // Fewer rows in the partial-pressure table than steps: the engine ended
  // the series early.
  return countDataRows(workDir_ / ("p_" + dataFileName)) - 1;
}

void CalculationService::seriesResults(const CalculationJob& r, bool specialAllowed, long long steps, NormalResults& n,
                                       CalculationReport& report) {
  const std::string& name = r.dataFileName;
  importTables(specialAllowed ? ImportSeries(exchange_, name) : ImportSeriesVar(exchange_, name), n, report);
  copyNextToDataFile(r, "res.dat", r.baseName + ".res", report);
  copyNextToDataFile(r, "Gasph", r.baseName + ".gas", report);
  copyTableNextToDataFile(r, r.tables.partialPressures, "p_", TableKind::PartialPressures, report);
  copyTableNextToDataFile(r, r.tables.solubilities, "l_", TableKind::Solubilities, report);
  if (n.importOK && steps >= 2 && specialAllowed) {
    if (const int c = stepsCalculated(name); c < steps) {
      n.graphOK = false;
      report.graph = GraphAction::Clear;
      report.messages.push_back("Calculation failed!\n" + std::to_string(c) + "Temperature steps calculated !");
    }
  }
}

void CalculationService::transportResults(const CalculationJob& r, bool specialAllowed, long long steps,
                                          NormalResults& n, CalculationReport& report) {
  const std::string& name = r.dataFileName;
  importTables(specialAllowed ? ImportTransport(exchange_, name) : ImportTransportVar(exchange_, name), n, report);
  copyNextToDataFile(r, "res.dat", r.baseName + ".res", report);
  copyNextToDataFile(r, "Transp", r.baseName + ".tra", report);
  copyTableNextToDataFile(r, r.tables.partialPressures, "p_", TableKind::PartialPressures, report);
  copyTableNextToDataFile(r, r.tables.solubilities, "l_", TableKind::Solubilities, report);
  copyTableNextToDataFile(r, r.tables.efficiencies, "w_", TableKind::Efficiencies, report);
  // The composition and rate of the variable phase (one sink step).
  if (!specialAllowed)
    csvNextToDataFile(r, "ns_" + name, TableKind::VariablePhase, "ns_" + r.baseName + ".txt", report);
  n.status = ReadStatus(workDir_);  // the import leaves 3 when nothing deposits
  if (n.status.kind() != RunStatusKind::Success || !n.importOK) return;
  if (r.tables.migrationRates) migrationRatesNextToDataFile(r, specialAllowed, r.baseName, report);
  if (steps >= 2) {
    const int c = stepsCalculated(name);
    if (c == 1 || (c > 1 && c < steps)) {
      n.graphOK = false;
      report.graph = GraphAction::Clear;
      report.resultsShown = false;
      report.messages.push_back(c == 1
                                    ? "Only one temperature step calculated !\n"
                                      "At least one partial pressure might be < E-30 atm.\n"
                                      "Please change Delta T !"
                                    : "Calculation failed!\n" + std::to_string(c) + " Temperature steps calculated !");
    }
  }
  if (n.graphOK) report.graph = GraphAction::NormalGraph;
}

void CalculationService::normalResults(const CalculationJob& r, bool specialAllowed, long long steps,
                                       CalculationReport& report) {
  const CalculationKind kind = r.kind;
  const std::string& base = r.baseName;
  NormalResults n;
  n.status = ReadStatus(workDir_);
  const bool success = n.status.kind() == RunStatusKind::Success;
  if (success && kind == CalculationKind::TemperatureSeries) seriesResults(r, specialAllowed, steps, n, report);
  if (success && kind == CalculationKind::Transport) transportResults(r, specialAllowed, steps, n, report);
  const RunStatus& status = n.status;
  const auto copy = [&](const std::string& source, const std::string& target) {
    copyNextToDataFile(r, source, target, report);
  };
  if (kind == CalculationKind::OneTemperature && status.kind() == RunStatusKind::Success) {
    copy("ausgabe.txt", base + ".res");
    report.graph = GraphAction::Clear;
  }
  if (status.kind() == RunStatusKind::Success && kind == CalculationKind::TemperatureSeries && n.graphOK)
    report.graph = GraphAction::NormalGraph;
  if (status.succeededWithoutGraph()) {
    // A success the graphs cannot show: its listing and result files still
    // replace those of an earlier run next to the data file.
    if (kind == CalculationKind::OneTemperature) copy("ausgabe.txt", base + ".res");
    if (kind != CalculationKind::OneTemperature) copy("res.dat", base + ".res");
    if (kind == CalculationKind::TemperatureSeries) copy("Gasph", base + ".gas");
    if (kind == CalculationKind::Transport) copy("Transp", base + ".tra");
  }
  endNormalResults(r, status, n.importOK, n.graphOK, report);
}

void CalculationService::migrationRatesNextToDataFile(const CalculationJob& r, bool specialAllowed,
                                                      const std::string& base, CalculationReport& report) {
  const std::string& name = *report.dataFileName;
  common::removeAllVariants(workDir_, "CTR_mg_h.txt");
  const std::string cvt = "CVT_" + name;
  if (fs::exists(workDir_ / cvt)) {
    try {
      const int NKR = readDataFileCounts(workDir_ / name).NKR;
      const auto notListed = WriteMigrationRateTable(exchange_, cvt, NKR,
                                                     specialAllowed ? kNamesAfterTemperatur : kNamesAfterVariableLabel,
                                                     r.distance.value_or(0), r.crossSection.value_or(0));
      if (!notListed.empty())
        report.messages.push_back("Migration rates: CVT_" + base + ".txt holds the pure phases only.\n" +
                                  purePhasesOnlyNote(notListed));
    } catch (const std::exception& e) {
      report.messages.push_back(std::string(e.what()) + "\nThe migration rates were not written.");
    }
  }
  if (copyNextToDataFile(r, "CTR_mg_h.txt", "CVT_" + base + ".txt", report))
    csvNextToDataFile(r, "CTR_mg_h.txt", TableKind::MigrationRates, "CVT_" + base + ".txt", report);
}

void CalculationService::endNormalResults(const CalculationJob& r, const RunStatus& status, bool importOK, bool graphOK,
                                          CalculationReport& report) {
  report.status = status;
  if (status.kind() != RunStatusKind::Success) {
    report.graph = GraphAction::Clear;
    report.resultsShown = false;
    if (const auto lines = statusMessage(status); !lines.empty()) report.messagesAfterGraph.push_back(joinLines(lines));
    // Statuses 4 to 6 are successes whose results the graphs cannot show.
    if (status.succeededWithoutGraph() && !report.resultCopyFailed) report.outcome = CalculationOutcome::Succeeded;
    return;
  }
  if (!importOK) {
    report.graph = GraphAction::Clear;
    report.resultsShown = false;
    return;
  }
  // Results that could not be placed next to the data file leave an older
  // run's files there: that is no success.
  if (report.resultCopyFailed) return;
  if (!r.showListing && graphOK) report.messagesAfterGraph.emplace_back("Calculation successful");
  if (graphOK) report.outcome = CalculationOutcome::Succeeded;
}

}  // namespace pelkaro
