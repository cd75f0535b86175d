// Loading a data file into the element grid, the grid's mol and mass
// columns, and the "Set" tool.
#include "common/case_insensitive_files.hpp"
#include "frontend/core/base/exchange_registry.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/calculation/job_request.hpp"
#include "frontend/core/element_table/element_table.hpp"
#include "frontend/core/job/datafile_loading.hpp"
#include "frontend/core/main_window/main_window_model.hpp"

#include <string>

namespace fs = std::filesystem;

namespace pelkaro {

void MainWindow::resetSeriesPages() {
  hideSheets({Page::QuantityRange, Page::TransportSeries, Page::OneTemperatureSeries, Page::MeanTemperatureRange});
  showSheet(Page::Temperatures);
  setCheckBoxes({Box::MeanTemperature, Box::QuantityTransport, Box::QuantityOneTemperature}, false);
  c_.ProgressBar1.Visible = c_.ProgressBar2.Visible = false;
  if (CalcKind() == CalculationKind::OneTemperature) showSheet(Page::OneTemperatureSeries);
  if (CalcKind() == CalculationKind::Transport) showSheet(Page::TransportSeries);
}

void MainWindow::Button3Click() {
  const auto chosen = ui_.OpenDialog({"OpenDialog1", "Open Data File", "*.dat|*.dat|*.gmn|*.gmn", "", false});
  if (!chosen) return;
  // Loading writes exchange files itself (the element list): a data file of
  // such a name would be overwritten before Calculate could refuse it.
  if (const auto clash = exchangeFileNamed(chosen->filename().string())) {
    ui_.ShowMessage("The data file " + chosen->string() + " has the name of the exchange file \"" +
                    std::string(*clash) +
                    "\" that a calculation deletes or overwrites in the working directory.\n"
                    "Please copy or rename the data file to another name and choose it again.\n"
                    "The data file was not loaded.");
    return;
  }
  resetSeriesPages();
  // The chosen file is the user's, even when it lies in the working
  // directory under the name of an earlier copy: no cleanup may delete it.
  exchange_.setUserDataFile(*chosen);
  if (s_.ResultsShown) {
    const std::string& name = s_.DataFileName;
    exchange_.removeRecorded({"gm.tmp", "textfile", name, "Gasph", "Transp", "res.dat", "p_" + name, "l_" + name,
                              "w_" + name, "CVT_" + name});
    drawEmptyGraphArea();
  }
  const std::string previous = s_.Job.DataFilePath;
  s_.Job.DataFilePath = chosen->string();
  c_.Label1.Caption = s_.Job.DataFilePath;
  if (!datenfile()) {
    // The grid still belongs to the previous data file; so does the job.
    s_.Job.DataFilePath = previous;
    c_.Label1.Caption = previous;
    if (!previous.empty()) exchange_.setUserDataFile(previous);
    return;
  }
  s_.JobFileName = "no Jobfile";
  c_.Label2.Caption = s_.JobFileName;
}

bool MainWindow::datenfile() {
  exchange_.removeRecorded({"*.dat", "*.txt", "*.tmp"});
  const std::string& path = s_.Job.DataFilePath;
  ElementListResult list;
  try {
    requireDataFileSize(path);
    list = WriteElementListFile(path, exchange_);
  } catch (const FileError& e) {
    ui_.ShowMessage(e.what());
    return false;
  }
  using Status = ElementListResult::Status;
  switch (list.status) {
    case Status::Written:
      break;
    case Status::CannotOpen:
      ui_.ShowMessage("Cannot open the data file " + path + ".\nThe data file was not loaded.");
      return false;
    case Status::NoElementList:
      ui_.ShowMessage("The data file " + path +
                      " has no element list (no line after the title begins with an apostrophe).\n"
                      "The data file was not loaded.");
      return false;
    case Status::TooManyElements:
      ui_.ShowMessage("The data file " + path + " lists " + std::to_string(list.count) + " elements; at most " +
                      std::to_string(kMaxElements) + " elements are possible.\nThe data file was not loaded.");
      return false;
  }

  // The element list as the other parts of the program read it back.
  const fs::path aus1 = common::findExisting(workDir_, "aus1.tmp");
  const auto lines = aus1.empty() ? std::nullopt : readTextLines(aus1);
  if (!lines || lines->empty()) return false;
  const auto n = parseInteger(lines->front().substr(0, lines->front().find(' ')));
  if (!n || *n < 1 || *n > kMaxElements || static_cast<int>(lines->size()) < *n + 1) return false;
  ElementTexts& symbols = s_.DataFileElements;
  for (int i = 1; i <= *n; ++i)
    symbols[static_cast<std::size_t>(i - 1)] = (*lines)[static_cast<std::size_t>(i)].substr(0, 2);

  c_.ComboBox1.Items.assign(symbols.begin(), symbols.begin() + *n);
  c_.ComboBox1.ItemIndex = *n - 1;
  selectRadioGroup1(CalculationKind::TemperatureSeries);
  StringGrid& grid = c_.StringGrid1;
  grid.setRowCount(*n + 1);
  for (int i = 1; i <= *n; ++i) {
    grid.setCell(0, i, std::to_string(i));
    grid.setCell(1, i, shownElementName(symbols[static_cast<std::size_t>(i - 1)]));
    grid.setCell(2, i, "10.0");
  }
  calcmole();
  calcmass();
  s_.Job.ElementCount = *n;
  return true;
}

void MainWindow::calcmole() {
  StringGrid& grid = c_.StringGrid1;
  for (int row = 1; row < grid.rowCount(); ++row)
    grid.setCell(3, row, formatScientific12(numberOrZero(grid.cell(2, row)) / 1000.0));
}

void MainWindow::calcmass() {
  StringGrid& grid = c_.StringGrid1;
  const fs::path table = elementTablePath();
  for (int row = 1; row < grid.rowCount(); ++row) {
    // mmol times g/mol gives mg.
    const double m = ElementMolarMass(table, RemoveChar(grid.cell(1, row), ' '));
    grid.setCell(4, row, formatFixed(numberOrZero(grid.cell(2, row)) * m, 12, 6));
  }
}

void MainWindow::StringGrid1Click() {
  calcmole();
  calcmass();
}

char MainWindow::StringGrid1KeyPress(char key) {
  // The recomputation sees the cell before the key reaches it; click,
  // editing-done and exit bring the columns up to date.
  calcmole();
  calcmass();
  if (key == ',') key = '.';
  const bool passes = key == kKeyBackspace || key == '.' || (key >= '0' && key <= '9');
  calcmole();
  calcmass();
  return passes ? key : kKeyDropped;
}

void MainWindow::Button11Click() {
  const std::string value = setToolValue(c_.ComboBox2.ItemIndex);
  const int k = c_.ComboBox1.ItemIndex;
  if (k >= 0) c_.StringGrid1.setCell(2, k + 1, value);
  calcmole();
  calcmass();
  c_.FocusedControl = "Button1";
}

}  // namespace pelkaro
