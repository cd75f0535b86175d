#include "frontend/core/main_window/batch_mode.hpp"

#include "common/numbers.hpp"

#include "frontend/core/job/datafile_loading.hpp"
#include "frontend/core/main_window/batch_summary.hpp"
#include "frontend/core/main_window/main_window_model.hpp"
#include "frontend/core/job/settings_file.hpp"
#include "frontend/core/base/text_format.hpp"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

// The window's dialogs and messages on a terminal: messages go to standard
// error, the only file dialog answered is the one of Load job.
class ConsoleUi : public UserInterface {
 public:
  explicit ConsoleUi(std::ostream& err) : err_(err) {}
  void ShowMessage(const std::string& text) override { err_ << text << '\n'; }
  std::optional<fs::path> OpenDialog(const FileDialog&) override { return std::nullopt; }
  std::optional<fs::path> SaveDialog(const FileDialog&) override { return std::nullopt; }
  std::optional<std::string> InputQuery(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  void ShowWindow(WindowId) override {}
  void HideWindow(WindowId) override {}
  void ProcessEvents() override {}

 private:
  std::ostream& err_;
};

struct BatchOptions {
  std::string jobFile;
  bool tables[4] = {};  // partial pressures, solubilities, efficiencies, migration rates
  bool csv = false;     // each table also as CSV
  bool quiet = false;   // no summary table after the calculation
  std::string graphFile;
  std::optional<int> graphKind;  // an item of "Graphics"; none: the calculation's own
  std::optional<std::string> distance, crossSection;
  std::vector<std::string> meanTemperature;  // T(mean)1, T(mean)2, step width, Delta T
  std::vector<std::string> quantity;         // component, lower, upper, width
};

// Transport distance (cm) and cross-section (cm^2) the batch mode accepts.
constexpr double kMinGeometry = 1e-6;
constexpr double kMaxGeometry = 1e6;

const char* const kTableOptions[4] = {"--partial-pressures", "--solubilities", "--efficiencies", "--migration-rates"};
// The graphs of "Graphics", in the order of its items.
const char* const kGraphKinds[4] = {"partial-pressures", "solubilities", "efficiencies", "migration-rates"};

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
      o.graphKind = static_cast<int>(k - std::begin(kGraphKinds));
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

// Puts the series option of the command line on the window, as a user
// would check it and fill its page.
std::string setSeriesOption(MainWindow& w, const BatchOptions& o) {
  if (!o.meanTemperature.empty()) {
    if (w.CalcKind() != CalculationKind::Transport) return "--vary-mean-temperature needs a transport job (calculation kind 2)";
    w.setCheckBox(6, true);
    for (int c = 0; c < 4; ++c) w.StringGrid3.setCell(c, 1, o.meanTemperature[static_cast<std::size_t>(c)]);
  }
  if (!o.quantity.empty()) {
    if (w.CalcKind() == CalculationKind::TemperatureSeries) return "--vary-quantity needs a job at one temperature or a transport job";
    w.setCheckBox(w.CalcKind() == CalculationKind::Transport ? 7 : 9, true);
    const auto& items = w.ComboBox3.Items;
    const auto it = std::find(items.begin(), items.end(), o.quantity[0]);
    if (it != items.end()) {
      w.ComboBox3.ItemIndex = static_cast<int>(it - items.begin());
    } else if (!items.empty()) {
      std::string list;
      for (const auto& c : items) list += (list.empty() ? "" : ", ") + c;
      return "'" + o.quantity[0] + "' is not a component of the data file; the components are " + list;
    }
    w.Edit1.Text = o.quantity[1];
    w.Edit2.Text = o.quantity[2];
    w.Edit3.Text = o.quantity[3];
  }
  return {};
}

// --graph after a successful calculation: the graph of "Graphics" (the one
// asked for, else the calculation's own) into the picture file.
int saveBatchGraph(MainWindow& w, const BatchOptions& o, const CalculationReport& report,
                   const GraphWriter& writeGraph, std::ostream& err) {
  if (report.graph != GraphAction::NormalGraph && report.graph != GraphAction::SeriesGraph) {
    err << "pelkaro: --graph: this calculation has no graph (a calculation at one temperature, or results the "
           "graphs cannot show); no picture is written.\n";
    return kBatchCalculationFailed;
  }
  if (o.graphKind) {
    w.selectRadioGroup3(*o.graphKind);
    if (w.RadioGroup3.ItemIndex != *o.graphKind) {
      err << "pelkaro: --graph-kind " << kGraphKinds[*o.graphKind]
          << ": this calculation has no such graph; no picture is written.\n";
      return kBatchCalculationFailed;
    }
  }
  if (const std::string error = writeGraph(w.Image1, o.graphFile); !error.empty()) {
    err << "pelkaro: " << error << '\n';
    return kBatchCalculationFailed;
  }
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

  SettingsReadResult read = ReadSettings(o.jobFile, JobSettings{});
  if (!read.ok()) {
    err << read.message << '\n';
    return kBatchUsageError;
  }
  JobSettings& job = read.settings;
  job.DataFilePath = DataFileOfJob(job.DataFilePath, o.jobFile);
  // The amounts follow the data file's elements by symbol; a job whose
  // symbols are not the data file's cannot be used.
  if (const auto symbols = ReadElementSymbols(job.DataFilePath)) {
    if (const std::string refused = matchElementsToDataFile(read, *symbols); !refused.empty()) {
      err << "pelkaro: " << o.jobFile << ": " << refused << '\n';
      return kBatchUsageError;
    }
  }

  ConsoleUi ui(err);
  Environment env;
  env.UseConfiguration = false;
  MainWindow w(ui, env);
  w.FormCreate();
  w.FormShow();
  w.loadJob(job, read.symbolsRead, o.jobFile);
  w.setCheckBox(1, false);  // no Output window: success is confirmed by a message
  if (o.distance) w.LabeledEdit3.Text = *o.distance;
  if (o.crossSection) w.LabeledEdit4.Text = *o.crossSection;
  if (const std::string wrong = setSeriesOption(w, o); !wrong.empty()) return usageError(err, wrong);
  w.setCheckBox(10, o.csv);
  for (int t = 0; t < 4; ++t) {
    w.setCheckBox(t + 2, o.tables[t]);
    const CheckBox& box = t == 0 ? w.CheckBox2 : t == 1 ? w.CheckBox3 : t == 2 ? w.CheckBox4 : w.CheckBox5;
    if (o.tables[t] && !box.Checked)
      err << "pelkaro: " << kTableOptions[t] << ": this table is not available for this calculation.\n";
  }
  w.Job.DataFilePath = w.Label1.Caption;
  const CalculationRequest request = w.calculationRequest();
  const CalculationReport report = w.runCalculation(request);
  if (report.outcome != CalculationOutcome::Succeeded) return kBatchCalculationFailed;
  if (!o.quiet) {
    try {
      out << batchSummary(request, report, w.WorkDir);
    } catch (const std::exception& e) {
      err << "pelkaro: no summary: " << e.what() << '\n';
    }
  }
  if (!o.graphFile.empty()) return saveBatchGraph(w, o, report, writeGraph, err);
  return kBatchSucceeded;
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
