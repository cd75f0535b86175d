// Calculate: the window's controls made into a calculation request, the
// calculation service run on it, and its report shown (messages, listing
// window, graph); the graphs of the main window drawn from the result
// tables.
#include "common/case_insensitive_files.hpp"
#include "frontend/core/job/datafile_loading.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/graphs/graphs_common.hpp"
#include "frontend/core/main_window/main_window_model.hpp"
#include "frontend/core/results/result_import.hpp"
#include "frontend/core/results/result_tables.hpp"
#include "frontend/core/base/text_format.hpp"

#include <algorithm>
#include <map>

namespace fs = std::filesystem;

namespace pelkaro {

// ---- Calculate -------------------------------------------------------------

CalculationRequest MainWindow::calculationRequest() const {
  CalculationRequest r;
  r.kind = CalcKind();
  r.dataFilePath = Job.DataFilePath;
  r.constantKind = ConstantKind();
  r.constantText = ConstantKind() == 0 ? LabeledEdit1.Text : LabeledEdit2.Text;
  for (int i = 1; i <= Job.ElementCount; ++i) {
    r.elementNames.push_back(StringGrid1.cell(1, i));
    r.amountTexts.push_back(StringGrid1.cell(2, i));
  }
  r.temperatures = StringGrid2.row(1);
  r.distance = LabeledEdit3.Text;
  r.crossSection = LabeledEdit4.Text;
  r.tables = {CheckBox2.Checked, CheckBox3.Checked, CheckBox4.Checked, CheckBox5.Checked, CheckBox10.Checked};
  r.showListing = CheckBox1.Checked;
  // The series check boxes exclude each other ("Mean temperature" and
  // "Quantity" in transport; "Quantity" at one temperature only there).
  if (CheckBox6.Checked)
    r.series = SeriesOption::MeanTemperature;
  else if (CheckBox7.Checked)
    r.series = SeriesOption::QuantityTransport;
  else if (CheckBox9.Checked)
    r.series = SeriesOption::QuantityOneTemperature;
  r.meanTemperatures = StringGrid3.row(1);
  r.component = ComboBox3.text();
  r.lower = Edit1.Text;
  r.upper = Edit2.Text;
  r.width = Edit3.Text;
  return r;
}

CalculationService MainWindow::calculationService(std::function<void()> accepted) {
  CalculationHooks hooks;
  hooks.accepted = std::move(accepted);
  hooks.runBlocking = [this](const std::function<void()>& work) { ui_.RunBlocking(work); };
  hooks.progress = [this](bool transport, long long k, long long n) {
    ProgressBar& bar = transport ? ProgressBar1 : ProgressBar2;
    bar.Max = static_cast<int>(n);
    bar.Position = static_cast<int>(k);
  };
  hooks.betweenSteps = [this] { ui_.ProcessEvents(); };
  return CalculationService(WorkDir, Exchange, env_.EngineProgram, std::move(hooks));
}

void MainWindow::Button1Click() {
  // pelkaro never changes its current directory, so the working directory
  // read at start-up is still the current one.
  CancelRequested = false;
  Job.DataFilePath = Label1.Caption;
  // Taken once the working directory is ours and before anything of the
  // window or the working directory changes; only a cancelled run gives it
  // back.
  std::optional<StateBeforeRun> before;
  runCalculation(calculationRequest(), [&] { before = stateBeforeRun(); });
  if (LastRunCancelled && before) restoreStateBeforeRun(*before);
}

CalculationReport MainWindow::runCalculation(const CalculationRequest& request, std::function<void()> accepted) {
  LastCalculation = CalculationOutcome::Failed;
  LastRunCancelled = false;
  const CalculationReport report = calculationService(std::move(accepted)).run(request, &CancelRequested);
  showReport(report);
  return report;
}

void MainWindow::showReport(const CalculationReport& report) {
  LastRunCancelled = report.cancelled;
  if (report.accepted) SeriesMode = false;
  if (report.seriesStarted) {
    SeriesMode = true;
    SeriesResults = report.seriesResults;
  }
  if (report.deltaT) StringGrid2.setCell(2, 1, *report.deltaT);
  if (report.dataFileName) DataFileName = *report.dataFileName;
  if (report.resultsShown) ResultsShown = *report.resultsShown;
  if (report.listing != ListingWindow::Unchanged) {
    ui_.HideWindow(WindowId::Output);
    if (report.listing == ListingWindow::Show) ui_.ShowWindow(WindowId::Output);
  }
  for (const std::string& message : report.messages) ui_.ShowMessage(message);
  switch (report.graph) {
    case GraphAction::Keep:
      break;
    case GraphAction::Clear:
      clearGraphArea();
      break;
    case GraphAction::NormalGraph:
      bilder();
      break;
    case GraphAction::SeriesGraph:
      SeriesGraph = report.seriesGraph;
      RadioGroup3.ItemIndex = report.graphChoice;
      spezialbilder(true);
      if (report.outcome == CalculationOutcome::Succeeded) GraphChoice = report.graphChoice;
      break;
  }
  for (const std::string& message : report.messagesAfterGraph) ui_.ShowMessage(message);
  LastCalculation = report.outcome;
}

MainWindow::StateBeforeRun MainWindow::stateBeforeRun() const {
  StateBeforeRun s;
  s.Image1 = Image1;
  s.DataFileName = DataFileName;
  s.ResultsShown = ResultsShown;
  s.SeriesMode = SeriesMode;
  s.SeriesResults = SeriesResults;
  s.GraphChoice = GraphChoice;
  s.RadioGroup3Item = RadioGroup3.ItemIndex;
  s.ProgressBar1 = ProgressBar1;
  s.ProgressBar2 = ProgressBar2;
  s.SeriesGraph = SeriesGraph;
  for (const auto& file : Exchange.snapshot().files) s.present.push_back(file.first);
  for (const std::string& name : Exchange.recordedNames()) {
    const fs::path path = common::findExisting(WorkDir, name);
    if (path.empty()) continue;
    if (auto bytes = readFileBytes(path)) s.files.emplace(path.filename().string(), std::move(*bytes));
  }
  return s;
}

void MainWindow::restoreStateBeforeRun(const StateBeforeRun& s) {
  Image1 = s.Image1;
  DataFileName = s.DataFileName;
  ResultsShown = s.ResultsShown;
  SeriesMode = s.SeriesMode;
  SeriesResults = s.SeriesResults;
  GraphChoice = s.GraphChoice;
  RadioGroup3.ItemIndex = s.RadioGroup3Item;
  ProgressBar1 = s.ProgressBar1;
  ProgressBar2 = s.ProgressBar2;
  SeriesGraph = s.SeriesGraph;
  // The files the cancelled run wrote over (result tables, series files, the
  // listing) get their content back ...
  try {
    for (const auto& [name, bytes] : s.files) {
      const fs::path now = common::findExisting(WorkDir, name);
      if (!now.empty() && now.filename() == name && readFileBytes(now) == bytes) continue;
      common::removeAllVariants(WorkDir, name);
      writeFileBytes(WorkDir / name, bytes);
    }
  } catch (const FileError& e) {
    ui_.ShowMessage(std::string(e.what()) + "\nThe results of the last calculation may be incomplete.");
  }
  // ... and those it made anew go: recorded files whose names were not in
  // the directory before. A file that was there is never deleted, and the
  // record holds neither the user's files nor the user's data file.
  std::vector<std::string> made;
  for (const std::string& name : Exchange.recordedNames())
    if (std::none_of(s.present.begin(), s.present.end(),
                     [&](const std::string& was) { return common::equalsIgnoreCase(was, name); }))
      made.push_back(name);
  Exchange.removeRecorded(made);
}

// ---- Graphs ------------------------------------------------------------------------

void MainWindow::selectRadioGroup3(int item) {
  if (RadioGroup3.ItemIndex == item) return;
  RadioGroup3.ItemIndex = item;
  RadioGroup3Click();
}

void MainWindow::RadioGroup3Click() {
  const graphs::GraphSelectionState state{ResultsShown, SeriesMode, SeriesResults, CalcKind(), GraphChoice};
  const graphs::GraphRedraw redraw = graphs::RadioGroup3Click(state, RadioGroup3.ItemIndex);
  RadioGroup3.ItemIndex = redraw.selection;
  if (redraw.draw == graphs::GraphRedraw::Draw::Bilder) bilder();
  if (redraw.draw == graphs::GraphRedraw::Draw::Spezialbilder) spezialbilder(false);
}

namespace {

void showWrittenNames(std::optional<ResultTable>& table, const std::map<std::string, std::string>& shown) {
  if (!table) return;
  for (auto& name : table->names)
    if (const auto it = shown.find(trim(name)); it != shown.end()) name = it->second;
}

}  // namespace

void MainWindow::bilder() {
  graphs::NormalGraphInputs in;
  in.CalcKind = CalcKind();
  in.T1 = integerOrZero(StringGrid2.cell(0, 1));
  in.T2 = integerOrZero(StringGrid2.cell(1, 1));
  in.DeltaT = integerOrZero(StringGrid2.cell(2, 1));
  in.distance = numberOrZero(LabeledEdit3.Text);
  in.crossSection = numberOrZero(LabeledEdit4.Text);
  try {
    graphs::readNormalGraphData(WorkDir, DataFileName, in);
  } catch (const ResultFileError& e) {
    clearGraphArea();
    ui_.ShowMessage(std::string(e.what()) + "\nThe graph cannot be drawn.");
    return;
  }
  for (int i = 1; i <= in.NEC; ++i) in.elementNames.push_back(StringGrid1.cell(1, i));
  const auto shown = writtenNames(WorkDir);
  for (auto* table : {&in.p, &in.w, &in.CVT}) showWrittenNames(*table, shown);
  GraphChoice = RadioGroup3.ItemIndex;
  graphs::bilder(Image1, RadioGroup3.ItemIndex, in);
}

void MainWindow::spezialbilder(bool endOfSeries) {
  graphs::SeriesGraphInputs in = SeriesGraph;
  in.endOfSeries = endOfSeries;
  in.elementNames.clear();
  try {
    const DataFileCounts counts = readDataFileCounts(WorkDir / fileNameOf(Job.DataFilePath));
    graphs::readSeriesGraphData(WorkDir, counts.NEC, counts.NG, counts.NKR, in);
    for (int i = 1; i <= counts.NEC; ++i) in.elementNames.push_back(StringGrid1.cell(1, i));
    const auto shown = writtenNames(WorkDir);
    for (auto* table : {&in.pserie, &in.trserie, &in.wserie}) showWrittenNames(*table, shown);
  } catch (const ResultFileError& e) {
    clearGraphArea();
    ui_.ShowMessage(std::string(e.what()) + "\nThe graph cannot be drawn.");
    return;
  }
  GraphChoice = RadioGroup3.ItemIndex;
  graphs::spezialbilder(Image1, RadioGroup3.ItemIndex, in);
}

}  // namespace pelkaro
