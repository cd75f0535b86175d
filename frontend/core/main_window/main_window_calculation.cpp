// Calculate: the window's controls made into a calculation request, the
// calculation service run on it, and its report shown (messages, listing
// window, graph); the graphs of the main window drawn from the result
// tables.
#include "common/case_insensitive_files.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/main_window/calculation_graphs.hpp"
#include "frontend/core/main_window/main_window_model.hpp"

#include <algorithm>

namespace fs = std::filesystem;

namespace pelkaro {

// ---- Calculate -------------------------------------------------------------

CalculationService MainWindow::calculationService(std::function<void()> accepted) {
  CalculationHooks hooks;
  hooks.accepted = std::move(accepted);
  hooks.runBlocking = [this](const std::function<void()>& work) { ui_.RunBlocking(work); };
  hooks.progress = [this](bool transport, long long k, long long n) {
    ProgressBar& bar = transport ? c_.ProgressBar1 : c_.ProgressBar2;
    bar.Max = static_cast<int>(n);
    bar.Position = static_cast<int>(k);
  };
  hooks.betweenSteps = [this] { ui_.ProcessEvents(); };
  return CalculationService(workDir_, exchange_, env_.EngineProgram, std::move(hooks));
}

void MainWindow::Button1Click() {
  // pelkaro never changes its current directory, so the working directory
  // read at start-up is still the current one.
  CancelRequested = false;
  s_.Job.DataFilePath = c_.Label1.Caption;
  // Taken once the working directory is ours and before anything of the
  // window or the working directory changes; only a cancelled run gives it
  // back.
  std::optional<StateBeforeRun> before;
  runCalculation(calculationRequest(), [&] { before = stateBeforeRun(); });
  if (s_.LastRunCancelled && before) restoreStateBeforeRun(*before);
}

void MainWindow::runCalculation(const CalculationRequest& request, std::function<void()> accepted) {
  s_.LastCalculation = CalculationOutcome::Failed;
  s_.LastRunCancelled = false;
  showReport(calculationService(std::move(accepted)).run(request, &CancelRequested));
}

void MainWindow::showReport(const CalculationReport& report) {
  s_.LastRunCancelled = report.cancelled;
  if (report.accepted) s_.SeriesMode = false;
  if (report.seriesStarted) {
    s_.SeriesMode = true;
    s_.SeriesResults = report.seriesResults;
  }
  if (report.deltaT) c_.StringGrid2.setCell(2, 1, *report.deltaT);
  if (report.dataFileName) s_.DataFileName = *report.dataFileName;
  if (report.resultsShown) s_.ResultsShown = *report.resultsShown;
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
      c_.RadioGroup3.ItemIndex = report.graphChoice;
      spezialbilder(true);
      if (report.outcome == CalculationOutcome::Succeeded) s_.GraphChoice = report.graphChoice;
      break;
  }
  for (const std::string& message : report.messagesAfterGraph) ui_.ShowMessage(message);
  s_.LastCalculation = report.outcome;
}

MainWindow::StateBeforeRun MainWindow::stateBeforeRun() const {
  StateBeforeRun s;
  s.Image1 = c_.Image1;
  s.DataFileName = s_.DataFileName;
  s.ResultsShown = s_.ResultsShown;
  s.SeriesMode = s_.SeriesMode;
  s.SeriesResults = s_.SeriesResults;
  s.GraphChoice = s_.GraphChoice;
  s.RadioGroup3Item = c_.RadioGroup3.ItemIndex;
  s.ProgressBar1 = c_.ProgressBar1;
  s.ProgressBar2 = c_.ProgressBar2;
  s.SeriesGraph = SeriesGraph;
  for (const auto& file : exchange_.snapshot().files) s.present.push_back(file.first);
  for (const std::string& name : exchange_.recordedNames()) {
    const fs::path path = common::findExisting(workDir_, name);
    if (path.empty()) continue;
    if (auto bytes = readFileBytes(path)) s.files.emplace(path.filename().string(), std::move(*bytes));
  }
  return s;
}

void MainWindow::restoreStateBeforeRun(const StateBeforeRun& s) {
  c_.Image1 = s.Image1;
  s_.DataFileName = s.DataFileName;
  s_.ResultsShown = s.ResultsShown;
  s_.SeriesMode = s.SeriesMode;
  s_.SeriesResults = s.SeriesResults;
  s_.GraphChoice = s.GraphChoice;
  c_.RadioGroup3.ItemIndex = s.RadioGroup3Item;
  c_.ProgressBar1 = s.ProgressBar1;
  c_.ProgressBar2 = s.ProgressBar2;
  SeriesGraph = s.SeriesGraph;
  // The files the cancelled run wrote over (result tables, series files, the
  // listing) get their content back ...
  try {
    for (const auto& [name, bytes] : s.files) {
      const fs::path now = common::findExisting(workDir_, name);
      if (!now.empty() && now.filename() == name && readFileBytes(now) == bytes) continue;
      common::removeAllVariants(workDir_, name);
      writeFileBytes(workDir_ / name, bytes);
    }
  } catch (const FileError& e) {
    ui_.ShowMessage(std::string(e.what()) + "\nThe results of the last calculation may be incomplete.");
  }
  // ... and those it made anew go: recorded files whose names were not in
  // the directory before. A file that was there is never deleted, and the
  // record holds neither the user's files nor the user's data file.
  std::vector<std::string> made;
  for (const std::string& name : exchange_.recordedNames())
    if (std::none_of(s.present.begin(), s.present.end(),
                     [&](const std::string& was) { return common::equalsIgnoreCase(was, name); }))
      made.push_back(name);
  exchange_.removeRecorded(made);
}

// ---- Graphs ------------------------------------------------------------------------

void MainWindow::selectRadioGroup3(int item) {
  if (c_.RadioGroup3.ItemIndex == item) return;
  c_.RadioGroup3.ItemIndex = item;
  RadioGroup3Click();
}

void MainWindow::RadioGroup3Click() {
  const graphs::GraphSelectionState state{s_.ResultsShown, s_.SeriesMode, s_.SeriesResults, CalcKind(), s_.GraphChoice};
  const graphs::GraphRedraw redraw = graphs::RadioGroup3Click(state, c_.RadioGroup3.ItemIndex);
  c_.RadioGroup3.ItemIndex = redraw.selection;
  if (redraw.draw == graphs::GraphRedraw::Draw::Bilder) bilder();
  if (redraw.draw == graphs::GraphRedraw::Draw::Spezialbilder) spezialbilder(false);
}

void MainWindow::bilder() {
  const int item = c_.RadioGroup3.ItemIndex;
  if (const auto message =
          drawCalculationGraph(c_.Image1, item, readCalculationJob(calculationRequest()), workDir_, s_.DataFileName)) {
    ui_.ShowMessage(*message);
    return;
  }
  s_.GraphChoice = item;
}

void MainWindow::spezialbilder(bool endOfSeries) {
  const int item = c_.RadioGroup3.ItemIndex;
  if (const auto message = drawSeriesGraph(c_.Image1, item, readCalculationJob(calculationRequest()), workDir_,
                                           SeriesGraph, endOfSeries)) {
    ui_.ShowMessage(*message);
    return;
  }
  s_.GraphChoice = item;
}

}  // namespace pelkaro
