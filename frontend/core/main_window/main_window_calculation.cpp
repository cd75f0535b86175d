// Calculate: the dispatch to the normal calculation or a series, the normal
// calculation of the three kinds from the checks before the run to the files
// left next to the data file and the messages after it, and the graphs of
// the main window drawn from the result tables.
#include "common/case_insensitive_files.hpp"
#include "common/free_format_reader.hpp"
#include "frontend/core/job/command_file_writer.hpp"
#include "frontend/core/job/datafile_loading.hpp"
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
#include <map>
#include <cstdlib>
#include <fstream>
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

// ---- Dispatch --------------------------------------------------------------

void MainWindow::Button1Click() {
  // pelkaro never changes its current directory, so the working directory
  // read at start-up is still the current one.
  LastCalculation = CalculationOutcome::Failed;
  CancelRequested = false;
  LastRunCancelled = false;
  Job.DataFilePath = Label1.Caption;
  std::error_code ec;
  if (Job.DataFilePath.empty() || !fs::is_regular_file(Job.DataFilePath, ec)) {
    ui_.ShowMessage(dataFileNotFound(Job.DataFilePath));
    return;
  }
  // One calculation at a time in a working directory: a second pelkaro (a
  // window or a batch run) would take this run's exchange files for its own.
  const WorkDirLock lock(WorkDir);
  if (!lock.locked()) {
    ui_.ShowMessage("The working directory " + WorkDir.string() +
                    " is busy: another calculation runs there.\nThe calculation is not started.");
    return;
  }

  if (!constantValueAccepted()) return;

  // Taken before anything of the window or the working directory changes;
  // only a cancelled run gives it back.
  const StateBeforeRun before = stateBeforeRun();
  SeriesMode = false;
  calculate();
  if (LastRunCancelled) restoreStateBeforeRun(before);
}

void MainWindow::calculate() {
  bool specialAllowed = true;
  bool variable = false;
  try {
    variable = HasVariablePhases(Job.DataFilePath);
  } catch (const common::ReadError& e) {
    ui_.ShowMessage(std::string(e.what()) + "\nThe calculation is not started.");
    return;
  }
  if (variable) {
    std::error_code ec;
    if (!CheckBox6.Checked && !CheckBox7.Checked)
      ui_.ShowMessage("Calculation with non-stoechiometric phases\nSome output files are not available");
    specialAllowed = false;
    clearGraphArea();
    if (CalcKind() == CalculationKind::Transport && fs::exists(WorkDir / "magic", ec)) {
      ui_.ShowMessage("Zeitabhängige Berechnung einer nichtstöchiometrischen Phase");
      spezialmagic();
    }
  }

  const char* const notAvailable = "Special calculation not available with non-stoechiometric phases";
  if (CheckBox6.Checked) specialAllowed ? spezial1() : ui_.ShowMessage(notAvailable);
  if (CheckBox7.Checked) specialAllowed ? spezial2() : ui_.ShowMessage(notAvailable);
  if (CheckBox9.Checked) specialAllowed ? spezial3() : ui_.ShowMessage(notAvailable);
  if (!CheckBox6.Checked && !CheckBox7.Checked && !CheckBox9.Checked) normalCalculation(specialAllowed);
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

void MainWindow::spezialmagic() {
  if (CalcKind() == CalculationKind::OneTemperature) return;
  StringGrid2.setCell(2, 1,
                      std::to_string(integerOrZero(StringGrid2.cell(1, 1)) - integerOrZero(StringGrid2.cell(0, 1))));
}

// ---- Normal calculation: checks and run ---------------------------------------

bool MainWindow::zeroAmountsAccepted() const {
  // A cluster simulation may start from zero amounts: both of its files must
  // be there and the third switch of "Variationen" must be on.
  if (common::findExisting(WorkDir, "Clusterparameter").empty()) return false;
  const auto switches = readFirstSwitches(WorkDir);
  return switches && (*switches)[2] == 1;
}

std::string MainWindow::wrongAmountMessage(int row) const {
  // The element and what was typed, so that the user finds the cell.
  return "Wrong input, check mole amounts\nn(" + trim(StringGrid1.cell(1, row)) + ") = \"" +
         trim(StringGrid1.cell(2, row)) + "\" mmol: the amount must be a number other than 0.";
}

bool MainWindow::constantValueAccepted() {
  // The command file takes a text that is no number as 0: a pasted "0,05"
  // would silently become a run at another pressure or volume.
  const bool pressure = ConstantKind() == 0;
  const std::string& text = pressure ? LabeledEdit1.Text : LabeledEdit2.Text;
  const auto value = parseNumber(text);
  if (value && *value > 0 && *value < 1e30) return true;
  ui_.ShowMessage(std::string(pressure ? "Pressure (atm)" : "Volume (liter)") + ": \"" + text +
                  "\" is not a number above 0 (the decimal separator is a point).\n"
                  "The calculation is not started.");
  return false;
}

bool MainWindow::transportGeometryValid() {
  // Migration rates divide by the distance; without a positive distance and
  // cross-section they would be infinite or zero.
  const auto s = parseNumber(LabeledEdit3.Text);
  const auto q = parseNumber(LabeledEdit4.Text);
  // Beyond 1e6 (or below 1e-6) the rates overflow the numbers they are
  // written with.
  const auto usable = [](double v) { return v >= 1e-6 && v <= 1e6; };
  if (s && q && usable(*s) && usable(*q)) return true;
  ui_.ShowMessage(
      "Transport distance (cm) and cross-section (cm^2) must be numbers above 0.\n"
      "The calculation is not started.");
  return false;
}

void MainWindow::normalCalculation(bool specialAllowed) {
  const CalculationKind kind = CalcKind();
  long long T1 = 0, T2 = 0, DT = 0;
  double n = 0;
  if (kind != CalculationKind::OneTemperature) {
    const auto grid = readTemperatureGrid(StringGrid2);
    if (!grid) {
      ui_.ShowMessage("Wrong Numerical Value");
      return;
    }
    T1 = grid->T1;
    T2 = grid->T2;
    DT = grid->DT;
    // A step of 0 leaves the number of steps undefined.
    if (DT == 0) {
      ui_.ShowMessage("Delta T =0 !");
      return;
    }
    n = static_cast<double>(std::llabs(T1 - T2)) / static_cast<double>(std::llabs(DT));
    if (n > kMaxSteps) {
      ui_.ShowMessage("Too many calculation steps! Please increase delta T!");
      return;
    }
    if (n < 1) {
      ui_.ShowMessage("No temperature gradient !");
      return;
    }
    if (kind == CalculationKind::Transport && !transportGeometryValid()) return;
  } else {
    const auto t = parseInteger(StringGrid2.cell(0, 1));
    if (!t) {
      ui_.ShowMessage("Wrong Numerical Value");
      return;
    }
    T1 = *t;
  }
  // Temperatures are absolute: the engine would only fail on them, after a
  // run, with a message the user cannot act on (the pressure or volume is
  // checked before, by constantValueAccepted).
  if (T1 <= 0 || (kind != CalculationKind::OneTemperature && T2 <= 0)) {
    ui_.ShowMessage("Wrong Numerical Value\nTemperatures are given in K and must be above 0.");
    return;
  }

  DataFileName = fileNameOf(Job.DataFilePath);
  if (!WriteCommandFile(commandFileType(kind), gridAmountsMol(), T1, T2, DT)) return;
  if (!PrepareEngineFiles(true)) return;

  for (int i = 1; i <= Job.ElementCount; ++i) {
    if (numberOrZero(StringGrid1.cell(2, i)) == 0 && !zeroAmountsAccepted()) {
      ui_.ShowMessage(wrongAmountMessage(i));
      return;
    }
  }

  if (!RunEngine(false)) {
    // RunEngine has said why; there are no results to handle. A cancelled
    // run leaves the window as it was before: the tables and graph of the
    // last finished calculation stay.
    if (!LastRunCancelled) {
      clearGraphArea();
      ResultsShown = false;
    }
    return;
  }
  ui_.HideWindow(WindowId::Output);
  ResultsShown = true;
  if (CheckBox1.Checked) ui_.ShowWindow(WindowId::Output);
  normalResults(specialAllowed, static_cast<long long>(n));
}

// ---- Normal calculation: results ----------------------------------------------

bool MainWindow::copyNextToDataFile(const std::string& source, const std::string& target) {
  const fs::path from = common::findExisting(WorkDir, source);
  if (from.empty()) return false;
  const fs::path dataFile(Job.DataFilePath);
  const fs::path to = dataFile.parent_path() / target;
  std::error_code ec;
  // A result copy never takes the place of the data file itself.
  if (fs::equivalent(to, dataFile, ec)) {
    ui_.ShowMessage("The result file " + to.string() + " would replace the data file; it is not written.");
    return false;
  }
  try {
    return CopyFileBytes(from, to);
  } catch (const FileError& e) {
    ResultCopyFailed = true;
    ui_.ShowMessage(std::string(e.what()) + "\nThe result copy " + to.string() + " was not written.");
    return false;
  }
}

void MainWindow::showStatusMessage(const RunStatus& status) {
  auto lines = statusMessageLines(status);
  // Without a status the engine ended on a trace line ("Abbruch: ...") or a
  // stop of a simulation driver; its last line of output says which.
  if (status.kind() == RunStatusKind::Failed) {
    const fs::path listing = common::findExisting(WorkDir, "ausgabe.txt");
    const auto text = listing.empty() ? std::nullopt : readTextLines(listing);
    if (text) {
      for (auto it = text->rbegin(); it != text->rend(); ++it) {
        const std::string last = trim(*it);
        // The engine's closing banner ("KVAL   Version 6.0") follows its
        // message; the message is the line before it.
        if (last.empty() || last.rfind("KVAL ", 0) == 0) continue;
        lines.push_back("The engine's last message: " + last);
        break;
      }
    }
  }
  if (!lines.empty()) ui_.ShowMessage(joinLines(lines));
}

void MainWindow::normalResults(bool specialAllowed, long long steps) {
  const CalculationKind kind = CalcKind();
  const std::string base = baseNameOf(Job.DataFilePath);
  RunStatus status = ReadStatus();
  ResultCopyFailed = false;
  bool graphOK = true;
  // The engine's results are sound but the tables could not be made from
  // them: the copies of the engine's files are still made.
  bool importOK = true;
  const auto import = [&](ImportResult r) {
    if (r.status != ImportResult::Status::Failed) return;
    importOK = graphOK = false;
    ui_.ShowMessage(r.message + "\nThe result tables were not written.");
  };
  const auto copyTable = [&](const CheckBox& box, const std::string& prefix) {
    if (box.Checked && fs::exists(WorkDir / (prefix + DataFileName)))
      copyNextToDataFile(prefix + DataFileName, prefix + base + ".txt");
  };

  if (status.kind() == RunStatusKind::Success) {
    if (kind == CalculationKind::TemperatureSeries) {
      import(specialAllowed ? ImportSeries(Exchange, DataFileName) : ImportSeriesVar(Exchange, DataFileName));
      copyNextToDataFile("res.dat", base + ".res");
      copyNextToDataFile("Gasph", base + ".gas");
      copyTable(CheckBox2, "p_");
      copyTable(CheckBox3, "l_");
      if (importOK && steps >= 2 && specialAllowed) {
        const int c = countDataRows(WorkDir / ("p_" + DataFileName)) - 1;
        if (c < steps) {
          graphOK = false;
          clearGraphArea();
          ui_.ShowMessage("Calculation failed!\n" + std::to_string(c) + "Temperature steps calculated !");
        }
      }
    } else if (kind == CalculationKind::Transport) {
      import(specialAllowed ? ImportTransport(Exchange, DataFileName) : ImportTransportVar(Exchange, DataFileName));
      copyNextToDataFile("res.dat", base + ".res");
      copyNextToDataFile("Transp", base + ".tra");
      copyTable(CheckBox2, "p_");
      copyTable(CheckBox3, "l_");
      copyTable(CheckBox4, "w_");
      status = ReadStatus();  // the import leaves 3 when nothing deposits
      if (status.kind() == RunStatusKind::Success && importOK) {
        if (CheckBox5.Checked) migrationRatesNextToDataFile(specialAllowed, base);
        if (steps >= 2) {
          const int c = countDataRows(WorkDir / ("p_" + DataFileName)) - 1;
          if (c == 1 || (c > 1 && c < steps)) {
            graphOK = false;
            clearGraphArea();
            ResultsShown = false;
            ui_.ShowMessage(c == 1 ? "Only one temperature step calculated !\n"
                                     "At least one partial pressure might be < E-30 atm.\n"
                                     "Please change Delta T !"
                                   : "Calculation failed!\n" + std::to_string(c) + " Temperature steps calculated !");
          }
        }
        if (graphOK) bilder();
      }
    }
  }
  if (kind == CalculationKind::OneTemperature && status.kind() == RunStatusKind::Success) {
    copyNextToDataFile("ausgabe.txt", base + ".res");
    clearGraphArea();
  }
  if (status.kind() == RunStatusKind::Success && kind == CalculationKind::TemperatureSeries && graphOK) bilder();
  if (status.succeededWithoutGraph()) {
    // A success the graphs cannot show: its listing and result files still
    // replace those of an earlier run next to the data file.
    if (kind == CalculationKind::OneTemperature) copyNextToDataFile("ausgabe.txt", base + ".res");
    if (kind != CalculationKind::OneTemperature) copyNextToDataFile("res.dat", base + ".res");
    if (kind == CalculationKind::TemperatureSeries) copyNextToDataFile("Gasph", base + ".gas");
    if (kind == CalculationKind::Transport) copyNextToDataFile("Transp", base + ".tra");
  }
  endNormalResults(status, importOK, graphOK);
}

void MainWindow::migrationRatesNextToDataFile(bool specialAllowed, const std::string& base) {
  common::removeAllVariants(WorkDir, "CTR_mg_h.txt");
  const std::string cvt = "CVT_" + DataFileName;
  if (fs::exists(WorkDir / cvt)) {
    try {
      const int NKR = readDataFileCounts(WorkDir / DataFileName).NKR;
      const auto notListed =
          WriteMigrationRateTable(Exchange, cvt, NKR, specialAllowed ? kNamesAfterTemperatur : kNamesAfterVariableLabel,
                                  numberOrZero(LabeledEdit3.Text), numberOrZero(LabeledEdit4.Text));
      if (!notListed.empty())
        ui_.ShowMessage("Migration rates: CVT_" + base + ".txt holds the pure phases only.\n" +
                        purePhasesOnlyNote(notListed));
    } catch (const std::exception& e) {
      ui_.ShowMessage(std::string(e.what()) + "\nThe migration rates were not written.");
    }
  }
  copyNextToDataFile("CTR_mg_h.txt", "CVT_" + base + ".txt");
}

void MainWindow::endNormalResults(const RunStatus& status, bool importOK, bool graphOK) {
  if (status.kind() != RunStatusKind::Success) {
    clearGraphArea();
    ResultsShown = false;
    showStatusMessage(status);
    // Statuses 4 to 6 are successes whose results the graphs cannot show.
    if (status.succeededWithoutGraph() && !ResultCopyFailed) LastCalculation = CalculationOutcome::Succeeded;
    return;
  }
  if (!importOK) {
    clearGraphArea();
    ResultsShown = false;
    return;
  }
  // Results that could not be placed next to the data file leave an older
  // run's files there: that is no success.
  if (ResultCopyFailed) return;
  if (!CheckBox1.Checked && graphOK) ui_.ShowMessage("Calculation successful");
  if (graphOK) LastCalculation = CalculationOutcome::Succeeded;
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

std::map<std::string, std::string> MainWindow::displayNames() const {
  // "textfile" holds the name block of the data file: the element, gas and
  // phase lists as the data file writes them ('Cu,Cu (l),CuCl,...'). The
  // tables carry the squeezed forms the importers make of them.
  std::map<std::string, std::string> shown;
  const auto lines = readTextLines(common::findExisting(WorkDir, "textfile"));
  if (!lines) return shown;
  for (std::size_t l = 1; l < 3 && l < lines->size(); ++l) {
    const std::string& line = (*lines)[l];
    const std::size_t open = line.find('\''), close = line.rfind('\'');
    if (open == std::string::npos || close <= open) continue;
    std::vector<std::string> written(1);
    for (char c : line.substr(open + 1, close - open - 1)) {
      if (c == ',')
        written.emplace_back();
      else
        written.back() += c;
    }
    for (const ImportVariant variant : {ImportVariant::Plain, ImportVariant::VariablePhases}) {
      const auto squeezed = splitNameList(line.substr(open), l == 1 ? NameKind::Species : NameKind::Phase, variant);
      for (std::size_t i = 0; i < squeezed.size() && i < written.size(); ++i)
        if (!squeezed[i].empty() && squeezed[i] != trim(written[i])) shown.emplace(squeezed[i], trim(written[i]));
    }
  }
  return shown;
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
  const auto shown = displayNames();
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
    const auto shown = displayNames();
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
