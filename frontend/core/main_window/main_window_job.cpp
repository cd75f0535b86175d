// Job files, the molar mass calculator, the database tool and the steps of
// an engine run as the main window performs them.
#include "frontend/core/job/command_file_writer.hpp"
#include "frontend/core/job/datafile_loading.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/main_window/main_window_model.hpp"
#include "frontend/core/element_table/molar_mass.hpp"
#include "frontend/core/job/settings_file.hpp"

#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

const char* const kJobFilter = "Pelkaro Job *.jjb|*.jjb";

}  // namespace

void MainWindow::Button4Click() {
  const auto chosen = ui_.OpenDialog({"OpenDialog2", "Open job file", kJobFilter, ".jjb", false});
  if (!chosen) return;
  // The whole file is read before anything changes: a job file that cannot
  // be used leaves the window's job as it was.
  auto read = ReadSettings(*chosen, Job);
  if (!read.ok()) {
    ui_.ShowMessage(read.message + "\nThe job was not loaded.");
    return;
  }
  read.settings.DataFilePath = DataFileOfJob(read.settings.DataFilePath, *chosen);
  // The amounts follow the data file's elements by symbol.
  if (const auto symbols = ReadElementSymbols(read.settings.DataFilePath)) {
    if (const std::string refused = matchElementsToDataFile(read, *symbols); !refused.empty()) {
      ui_.ShowMessage(refused + "\nThe job was not loaded.");
      return;
    }
  }
  loadJob(read.settings, read.symbolsRead, chosen->string());
  // The job is kept as it is (its data file may come back, e.g. on a
  // network drive), but the user learns now, not at Calculate, that it
  // cannot run.
  std::error_code ec;
  if (!Job.DataFilePath.empty() && !fs::is_regular_file(Job.DataFilePath, ec)) {
    const bool exists = fs::exists(Job.DataFilePath, ec);
    ui_.ShowMessage("The job's data file " + Job.DataFilePath + (exists ? " is not a regular file." : " was not found.") +
                    "\nThe job is loaded; please choose its data file with \"Load data\" before Calculate.");
  }
}

void MainWindow::loadJob(const JobSettings& settings, const ElementTexts& symbols, const std::string& jobFileName) {
  resetSeriesPages();
  JobFileName = jobFileName;
  Label2.Caption = JobFileName;
  Job = settings;
  for (int i = 0; i < Job.ElementCount; ++i) DataFileElements[static_cast<std::size_t>(i)] = symbols[static_cast<std::size_t>(i)];
  if (!Job.DataFilePath.empty()) Exchange.setUserDataFile(Job.DataFilePath);
  drawEmptyGraphArea();
  Uebernehmen();
  FocusedControl = "Button1";
}

void MainWindow::Button5Click() {
  auto chosen = ui_.SaveDialog({"SaveDialog1", "", kJobFilter, ".jjb", true});
  if (!chosen) return;
  if (!chosen->has_extension()) *chosen += ".jjb";
  speichern_vorbereiten();
  try {
    WriteSettings(*chosen, Job);
  } catch (const FileError& e) {
    ui_.ShowMessage(std::string(e.what()) + "\nThe job was not saved.");
    return;
  }
  JobFileName = chosen->string();
  Label2.Caption = JobFileName;
}

void MainWindow::Button6Click() {
  const std::string error = StartDatabaseTool(env_.DatabaseTool);
  if (!error.empty()) ui_.ShowMessage(error);
}

void MainWindow::MenuItem13Click() {
  const std::string formula =
      ui_.InputQuery("Molmass Calculation", "Chemical Formula, e.g. CuMoO4, CaO2H2, K2CuC4H4O10 etc.", "").value_or("");
  for (const auto& message : molmassMessages(formula, elementTablePath())) ui_.ShowMessage(message);
}

// The steps of an engine run one by one, through the calculation service,
// with its messages shown.
bool MainWindow::WriteCommandFile(int ITYP, const std::vector<double>& amountsMol, long long T1, long long T2,
                                  long long DT) {
  const auto kind = calculationKindFromNumber(ITYP - 1);
  CalculationReport report;
  const bool written = kind && calculationService().writeCommandFile(DataFileName, *kind, calculationRequest(),
                                                                     amountsMol, T1, T2, DT, report);
  for (const std::string& message : report.messages) ui_.ShowMessage(message);
  return written;
}

bool MainWindow::PrepareEngineFiles(bool deleteCluster) {
  CalculationReport report;
  const bool prepared = calculationService().prepareEngineFiles(calculationRequest(), DataFileName, deleteCluster, report);
  for (const std::string& message : report.messages) ui_.ShowMessage(message);
  return prepared;
}

bool MainWindow::RunEngine(bool hidden) {
  // The engine is a console program without a window of its own here, so
  // there is nothing to hide for a series.
  (void)hidden;
  CalculationService service = calculationService();
  CalculationReport report;
  LastRunCancelled = false;
  service.setCancelFlag(&CancelRequested);
  const bool ran = service.runEngine(report);
  LastRunCancelled = report.cancelled;
  for (const std::string& message : report.messages) ui_.ShowMessage(message);
  return ran;
}

RunStatus MainWindow::ReadStatus() const { return pelkaro::ReadStatus(WorkDir); }

int MainWindow::ReadStatusCode() const { return pelkaro::ReadStatusCode(WorkDir); }

}  // namespace pelkaro
