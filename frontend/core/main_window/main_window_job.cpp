// Job files, the molar mass calculator and the database tool.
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
  auto read = ReadSettings(*chosen, s_.Job);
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
  const std::string& dataFile = s_.Job.DataFilePath;
  if (!dataFile.empty() && !fs::is_regular_file(dataFile, ec)) {
    const bool exists = fs::exists(dataFile, ec);
    ui_.ShowMessage("The job's data file " + dataFile + (exists ? " is not a regular file." : " was not found.") +
                    "\nThe job is loaded; please choose its data file with \"Load data\" before Calculate.");
  }
}

void MainWindow::loadJob(const JobSettings& settings, const ElementTexts& symbols, const std::string& jobFileName) {
  resetSeriesPages();
  s_.JobFileName = jobFileName;
  c_.Label2.Caption = s_.JobFileName;
  s_.Job = settings;
  for (int i = 0; i < s_.Job.ElementCount; ++i)
    s_.DataFileElements[static_cast<std::size_t>(i)] = symbols[static_cast<std::size_t>(i)];
  if (!s_.Job.DataFilePath.empty()) exchange_.setUserDataFile(s_.Job.DataFilePath);
  drawEmptyGraphArea();
  Uebernehmen();
  c_.FocusedControl = "Button1";
}

void MainWindow::Button5Click() {
  auto chosen = ui_.SaveDialog({"SaveDialog1", "", kJobFilter, ".jjb", true});
  if (!chosen) return;
  if (!chosen->has_extension()) *chosen += ".jjb";
  speichern_vorbereiten();
  try {
    WriteSettings(*chosen, s_.Job);
  } catch (const FileError& e) {
    ui_.ShowMessage(std::string(e.what()) + "\nThe job was not saved.");
    return;
  }
  s_.JobFileName = chosen->string();
  c_.Label2.Caption = s_.JobFileName;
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

}  // namespace pelkaro
