#include "frontend/core/main_window/batch_mode.hpp"

#include "common/numbers.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/calculation/job_request.hpp"
#include "frontend/core/job/datafile_loading.hpp"
#include "frontend/core/job/settings_file.hpp"
#include "frontend/core/main_window/batch_summary.hpp"
#include "frontend/core/main_window/calculation_graphs.hpp"
#include "frontend/core/main_window/controls.hpp"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

// The result tables of the command line, in the order of their options.
enum BatchTable { kPressureTable, kSolubilityTable, kEfficiencyTable, kMigrationRateTable, kBatchTables };

struct BatchOptions {
  std::string jobFile;
  bool tables[kBatchTables] = {};
  bool csv = false;     // each table also as CSV
  bool quiet = false;   // no summary table after the calculation
  std::string graphFile;
  std::optional<graphs::GraphItem> graphKind;  // an item of "Graphics"; none: the calculation's own
  std::optional<std::string> distance, crossSection;
  std::vector<std::string> meanTemperature;  // T(mean)1, T(mean)2, step width, Delta T
  std::vector<std::string> quantity;         // component, lower, upper, width
};

// Transport distance (cm) and cross-section (cm^2) the batch mode accepts.
constexpr double kMinGeometry = 1e-6;
constexpr double kMaxGeometry = 1e6;

const char* const kTableOptions[kBatchTables] = {"--partial-pressures", "--solubilities", "--efficiencies",
                                                 "--migration-rates"};
// The graphs of "Graphics", in the order of its items (graphs::GraphItem).
const char* const kGraphKinds[] = {"partial-pressures", "solubilities", "efficiencies", "migration-rates"};

bool pictureExtension(const std::string& file) {
  const std::size_t dot = file.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = file.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "png" || ext == "svg" || ext == "jpg" || ext == "jpeg" || ext == "bmp";
}

std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(trim(part));
  if (!text.empty() && text.back() == ',') parts.emplace_back();
  return parts;
}

// Parses the command line after "--batch"; an empty text when it is usable,
// else what is wrong.
std::string parseOptions(const std::vector<std::string>& args, BatchOptions& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&](std::string& into) -> bool {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--batch") {
      if (!value(o.jobFile)) return "--batch needs a job file";
    } else if (const auto* t = std::find(std::begin(kTableOptions), std::end(kTableOptions), a);
               t != std::end(kTableOptions)) {
      o.tables[t - std::begin(kTableOptions)] = true;
    } else if (a == "--csv") {
      o.csv = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--graph") {
      if (!value(o.graphFile) || !pictureExtension(o.graphFile))
        return "--graph needs a file name ending in .png, .svg, .jpg or .bmp";
    } else if (a == "--graph-kind") {
      const auto* k = value(v) ? std::find(std::begin(kGraphKinds), std::end(kGraphKinds), v) : std::end(kGraphKinds);
      if (k == std::end(kGraphKinds))
        return "--graph-kind needs partial-pressures, solubilities, efficiencies or migration-rates";
      o.graphKind = static_cast<graphs::GraphItem>(k - std::begin(kGraphKinds));
    } else if (a == "--distance" || a == "--cross-section") {
      if (!value(v)) return a + " needs a number";
      const auto x = parseNumber(v);
      // The migration rates divide by the distance and multiply by the
      // cross-section: values beyond these bounds make them overflow.
      if (!x || *x < kMinGeometry || *x > kMaxGeometry)
        return a + " needs a number from " + common::num::shortest(kMinGeometry) + " to " +
               common::num::shortest(kMaxGeometry) + ", not '" + v + "'";
      (a == "--distance" ? o.distance : o.crossSection) = v;
    } else if (a == "--vary-mean-temperature") {
      if (!value(v) || (o.meanTemperature = splitCommas(v)).size() != 4) return a + " needs TMEAN1,TMEAN2,STEP,DELTAT";
    } else if (a == "--vary-quantity") {
      if (!value(v) || (o.quantity = splitCommas(v)).size() != 4) return a + " needs COMPONENT,LOWER,UPPER,WIDTH";
    } else {
      return "unknown option '" + a + "'";
    }
  }
  if (o.jobFile.empty()) return "--batch needs a job file";
  if (!o.meanTemperature.empty() && !o.quantity.empty())
    return "--vary-mean-temperature and --vary-quantity exclude each other";
  if (o.graphKind && o.graphFile.empty()) return "--graph-kind needs --graph FILE";
  return {};
}

int usageError(std::ostream& err, const std::string& what) {
  err << "pelkaro: " << what << "\nTry 'pelkaro --help'.\n";
  return kBatchUsageError;
}

// The series option of the command line, as the window's series pages
// would take it; an empty text when it applies to the job, else why not.
// The components of a quantity series are those of the data file: the list
// is read as the window reads it, and a message that it cannot be read goes
// to `err` as the window shows it.
std::string seriesOptions(const JobSettings& job, const BatchOptions& o, ExchangeFiles& exchange,
                          CalculationOptions& options, std::ostream& err) {
  if (!o.meanTemperature.empty()) {
    if (job.CalcKind != CalculationKind::Transport)
      return "--vary-mean-temperature needs a transport job (calculation kind 2)";
    options.series = SeriesOption::MeanTemperature;
    options.meanTemperatures = o.meanTemperature;
  }
  if (!o.quantity.empty()) {
    if (job.CalcKind == CalculationKind::TemperatureSeries)
      return "--vary-quantity needs a job at one temperature or a transport job";
    options.series = job.CalcKind == CalculationKind::Transport ? SeriesOption::QuantityTransport
                                                                : SeriesOption::QuantityOneTemperature;
    const ComponentList components = readComponentList(job.DataFilePath, exchange);
    if (!components.message.empty()) err << components.message << '\n';
    const auto& names = components.names;
    if (std::find(names.begin(), names.end(), o.quantity[0]) != names.end()) {
      options.component = o.quantity[0];
    } else if (!names.empty()) {
      std::string list;
      for (const auto& c : names) list += (list.empty() ? "" : ", ") + c;
      return "'" + o.quantity[0] + "' is not a component of the data file; the components are " + list;
    }
    options.lower = o.quantity[1];
    options.upper = o.quantity[2];
    options.width = o.quantity[3];
  }
  return {};
}

// The tables of the command line; a table the calculation does not write
// is named on `err` and left out.
TableChoice tableOptions(const JobSettings& job, const BatchOptions& o, SeriesOption series, std::ostream& err) {
  const bool pressure = pressureTablesApply(job.CalcKind, series);
  const bool transport = transportTablesApply(job.CalcKind, series);
  const bool applies[kBatchTables] = {pressure, pressure, transport, transport};
  for (int t = 0; t < kBatchTables; ++t)
    if (o.tables[t] && !applies[t])
      err << "pelkaro: " << kTableOptions[t] << ": this table is not available for this calculation.\n";
  return {o.tables[kPressureTable], o.tables[kSolubilityTable], o.tables[kEfficiencyTable],
          o.tables[kMigrationRateTable], o.csv};
}

// What the main window shows after the calculation, for --graph: its graph
// area and the state the choice of another graph under "Graphics" depends on.
struct BatchGraph {
  Canvas canvas{kGraphWidth, kGraphHeight};
  CalculationJob job;  // with the Delta T the calculation set
  graphs::GraphSelectionState state;
  int item = graphs::kPartialPressures;
};

// The report's messages on `err` as the window shows them: those before the
// graph, the graph drawn (with its own message when its files cannot be
// read), those after it.
BatchGraph showReport(const CalculationJob& job, const CalculationReport& report, const std::filesystem::path& workDir,
                      std::ostream& err) {
  for (const std::string& message : report.messages) err << message << '\n';
  BatchGraph g;
  g.job = job;
  if (report.deltaT) g.job.temperatures.DT = parseInteger(*report.deltaT);
  g.state.ResultsShown = report.resultsShown.value_or(false);
  g.state.SeriesMode = report.seriesStarted;
  g.state.SeriesResults = report.seriesStarted && report.seriesResults;
  g.state.CalcKind = job.kind;
  std::optional<std::string> message;
  if (report.graph == GraphAction::NormalGraph) {
    message = drawCalculationGraph(g.canvas, g.item, g.job, workDir, report.dataFileName.value_or(""));
  } else if (report.graph == GraphAction::SeriesGraph) {
    g.item = report.graphChoice;
    message = drawSeriesGraph(g.canvas, g.item, g.job, workDir, report.seriesGraph, true);
    if (report.outcome == CalculationOutcome::Succeeded) g.state.GraphChoice = report.graphChoice;
  }
  if (message) err << *message << '\n';
  for (const std::string& m : report.messagesAfterGraph) err << m << '\n';
  return g;
}

// --graph after a successful calculation: the graph of "Graphics" (the one
// asked for, else the calculation's own) into the picture file.
int saveBatchGraph(BatchGraph& g, const BatchOptions& o, const CalculationReport& report,
                   const std::filesystem::path& workDir, const GraphWriter& writeGraph, std::ostream& err) {
  if (report.graph != GraphAction::NormalGraph && report.graph != GraphAction::SeriesGraph) {
    err << "pelkaro: --graph: this calculation has no graph (a calculation at one temperature, or results the "
           "graphs cannot show); no picture is written.\n";
    return kBatchCalculationFailed;
  }
  if (o.graphKind && *o.graphKind != g.item) {
    // As a click on the item: it is drawn when the results have it.
    const graphs::GraphRedraw redraw = graphs::RadioGroup3Click(g.state, *o.graphKind);
    std::optional<std::string> message;
    if (redraw.draw == graphs::GraphRedraw::Draw::Bilder)
      message = drawCalculationGraph(g.canvas, redraw.selection, g.job, workDir, report.dataFileName.value_or(""));
    if (redraw.draw == graphs::GraphRedraw::Draw::Spezialbilder)
      message = drawSeriesGraph(g.canvas, redraw.selection, g.job, workDir, report.seriesGraph, false);
    if (message) err << *message << '\n';
    if (redraw.selection != *o.graphKind) {
      err << "pelkaro: --graph-kind " << kGraphKinds[*o.graphKind]
          << ": this calculation has no such graph; no picture is written.\n";
      return kBatchCalculationFailed;
    }
  }
  if (const std::string error = writeGraph(g.canvas, o.graphFile); !error.empty()) {
    err << "pelkaro: " << error << '\n';
    return kBatchCalculationFailed;
  }
  return kBatchSucceeded;
}

// The job file of the command line with the data file it names; nothing
// (with the message on `err`) when it cannot be used.
std::optional<JobSettings> readBatchJob(const BatchOptions& o, std::ostream& err) {
  SettingsReadResult read = ReadSettings(o.jobFile, JobSettings{});
  if (!read.ok()) {
    err << read.message << '\n';
    return std::nullopt;
  }
  JobSettings& job = read.settings;
  job.DataFilePath = DataFileOfJob(job.DataFilePath, o.jobFile);
  // The amounts follow the data file's elements by symbol; a job whose
  // symbols are not the data file's cannot be used.
  if (const auto symbols = ReadElementSymbols(job.DataFilePath)) {
    if (const std::string refused = matchElementsToDataFile(read, *symbols); !refused.empty()) {
      err << "pelkaro: " << o.jobFile << ": " << refused << '\n';
      return std::nullopt;
    }
  }
  return job;
}

// The calculation of `job` with the options of the command line, in the
// current directory, as Calculate of the main window would run it.
int calculateBatchJob(const JobSettings& job, const BatchOptions& o, std::ostream& out, std::ostream& err,
                      const GraphWriter& writeGraph) {
  // The job as the window takes it over: its exchange files in the current
  // directory, the user's data file kept, the warning of a job at constant
  // pressure.
  std::error_code ec;
  const fs::path workDir = fs::current_path(ec);
  ExchangeFiles exchange(workDir);
  if (!job.DataFilePath.empty()) exchange.setUserDataFile(job.DataFilePath);
  if (job.ConstantKind == kConstantPressure)
    if (const auto warning = inertGasWarning(workDir)) err << *warning << '\n';

  CalculationOptions options;
  const bool transport = job.CalcKind == CalculationKind::Transport;
  options.distance = o.distance.value_or(transport ? kDefaultDistance : "");
  options.crossSection = o.crossSection.value_or(transport ? kDefaultCrossSection : "");
  if (const std::string wrong = seriesOptions(job, o, exchange, options, err); !wrong.empty())
    return usageError(err, wrong);
  options.tables = tableOptions(job, o, options.series, err);
  // No listing window: success is confirmed by a message.
  options.showListing = false;
  const CalculationJob calculation = readCalculationJob(requestFromJob(job, options));
  const CalculationReport report = CalculationService(workDir, exchange, {}).run(calculation);
  BatchGraph graph = showReport(calculation, report, workDir, err);
  if (report.outcome != CalculationOutcome::Succeeded) return kBatchCalculationFailed;
  if (!o.quiet) {
    try {
      out << batchSummary(calculation, report, workDir);
    } catch (const std::exception& e) {
      err << "pelkaro: no summary: " << e.what() << '\n';
    }
  }
  if (!o.graphFile.empty()) return saveBatchGraph(graph, o, report, workDir, writeGraph, err);
  return kBatchSucceeded;
}

}  // namespace

std::string batchUsage() {
  return "Usage: pelkaro                         open the window\n"
         "       pelkaro --batch JOBFILE [OPTION...]\n"
         "       pelkaro --help\n"
         "\n"
         "--batch runs the calculation of a job file (.jjb, as \"Save job\" writes it) in the\n"
         "current directory without any window, as \"Calculate\" would: it writes the engine's\n"
         "command file, runs orvex (found next to pelkaro, else on the PATH), imports the\n"
         "results and copies them next to the data file (NAME.res, NAME.gas or NAME.tra, and\n"
         "the tables asked for below). A relative data file path in the job file is taken\n"
         "relative to the job file's directory. The messages the window would show are\n"
         "printed to standard error; the exchange files stay in the current directory.\n"
         "\n"
         "Tables next to the data file (as the check boxes under \"Write files ?\"):\n"
         "  --partial-pressures      p_NAME.txt (series: p_NAME.ser)\n"
         "  --solubilities           l_NAME.txt (series: l_NAME.ser)\n"
         "  --efficiencies           w_NAME.txt, transport only (series: w_NAME.ser)\n"
         "  --migration-rates        CVT_NAME.txt in mg/h, transport only (series: CVT_NAME.ser)\n"
         "  --csv                    each of these tables also as a CSV file (p_NAME.csv; series:\n"
         "                           p_NAME-series.csv) with a header row of names and units\n"
         "The graph (as \"Save graph\"; not in the build without Qt):\n"
         "  --graph FILE             the graph as a picture: FILE ends in .png, .svg, .jpg or .bmp\n"
         "  --graph-kind KIND        partial-pressures, solubilities, efficiencies or migration-rates\n"
         "                           (default: the graph the calculation draws)\n"
         "After \"Calculation successful\" a short table goes to standard output: each sink with\n"
         "the phases deposited and their migration rates, or each temperature of a series with\n"
         "the condensed phases present.\n"
         "  --quiet                  no such table\n"
         "Transport geometry (default 12.0 cm and 1.2 cm^2):\n"
         "  --distance CM            transport distance in cm\n"
         "  --cross-section CM2      cross-section in cm^2\n"
         "Series calculations (instead of the job's own calculation):\n"
         "  --vary-mean-temperature TMEAN1,TMEAN2,STEP,DELTAT\n"
         "                           transport jobs: mean temperatures TMEAN1..TMEAN2 in K in\n"
         "                           steps of STEP, sink minus source temperature DELTAT\n"
         "  --vary-quantity COMPONENT,LOWER,UPPER,WIDTH\n"
         "                           one-temperature and transport jobs: the amount in mmol of an\n"
         "                           element or gas species of the data file added, LOWER..UPPER\n"
         "                           in steps of WIDTH\n"
         "\n"
         "Exit status: 0 the calculation succeeded; 1 it was refused or failed (the message\n"
         "says why); 2 wrong command line or a job file that cannot be used.\n"
         "\n"
         "Example: pelkaro --batch cu-o-cl-transport.jjb --migration-rates\n";
}

int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const GraphWriter& writeGraph) {
  const bool batch = std::find(args.begin(), args.end(), "--batch") != args.end();
  const bool help = std::find(args.begin(), args.end(), "--help") != args.end() ||
                    std::find(args.begin(), args.end(), "-h") != args.end();
  if (help) {
    out << batchUsage();
    return kBatchSucceeded;
  }
  if (!batch) {
    // The window takes no options of its own; a mistyped "--batch" must not
    // open it (or fail for want of a display). Single-dash options belong
    // to the window toolkit.
    for (const std::string& a : args)
      if (a.rfind("--", 0) == 0) return usageError(err, "unknown option '" + a + "'");
    return kStartWindow;
  }

  BatchOptions o;
  if (const std::string wrong = parseOptions(args, o); !wrong.empty()) return usageError(err, wrong);
  if (!o.graphFile.empty() && !writeGraph)
    return usageError(err, "--graph: this build of pelkaro has no picture output (it is built without Qt)");

  const auto job = readBatchJob(o, err);
  if (!job) return kBatchUsageError;
  return calculateBatchJob(*job, o, out, err, writeGraph);
}

int pelkaroBatchMain(int argc, char** argv, const GraphWriter& writeGraph) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  try {
    return runBatch(args, std::cout, std::cerr, writeGraph);
  } catch (const std::exception& e) {
    // A file that cannot be read or written (a directory in place of
    // "erf.tmp" or of the data file's copy): the message, never an abort.
    std::cerr << "pelkaro: " << e.what() << "\nThe calculation was not completed.\n";
    return kBatchCalculationFailed;
  }
}

}  // namespace pelkaro
