// Loading a data file into the element grid, the grid's mol and mass
// columns, and the "Set" tool.
#include "common/case_insensitive_files.hpp"
#include "frontend/core/job/datafile_loading.hpp"
#include "frontend/core/element_table/element_table.hpp"
#include "frontend/core/base/exchange_registry.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/main_window/main_window_model.hpp"
#include "frontend/core/base/text_format.hpp"

#include <string>

namespace fs = std::filesystem;

namespace pelkaro {

void MainWindow::resetSeriesPages() {
  for (int s : {4, 1, 5, 3}) hideSheet(s);
  showSheet(2);
  for (int c : {6, 7, 9}) setCheckBox(c, false);
  ProgressBar1.Visible = ProgressBar2.Visible = false;
  if (CalcKind() == CalculationKind::OneTemperature) showSheet(5);
  if (CalcKind() == CalculationKind::Transport) showSheet(1);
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
  Exchange.setUserDataFile(*chosen);
  if (ResultsShown) {
    Exchange.removeRecorded({"gm.tmp", "textfile", DataFileName, "Gasph", "Transp", "res.dat", "p_" + DataFileName,
                             "l_" + DataFileName, "w_" + DataFileName, "CVT_" + DataFileName});
    drawEmptyGraphArea();
  }
  const std::string previous = Job.DataFilePath;
  Job.DataFilePath = chosen->string();
  Label1.Caption = Job.DataFilePath;
  if (!datenfile()) {
    // The grid still belongs to the previous data file; so does the job.
    Job.DataFilePath = previous;
    Label1.Caption = previous;
    if (!previous.empty()) Exchange.setUserDataFile(previous);
    return;
  }
  JobFileName = "no Jobfile";
  Label2.Caption = JobFileName;
}

bool MainWindow::datenfile() {
  Exchange.removeRecorded({"*.dat", "*.txt", "*.tmp"});
  const std::string& path = Job.DataFilePath;
  ElementListResult list;
  try {
    requireDataFileSize(path);
    list = WriteElementListFile(path, Exchange);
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
  const fs::path aus1 = common::findExisting(WorkDir, "aus1.tmp");
  const auto lines = aus1.empty() ? std::nullopt : readTextLines(aus1);
  if (!lines || lines->empty()) return false;
  const auto n = parseInteger(lines->front().substr(0, lines->front().find(' ')));
  if (!n || *n < 1 || *n > kMaxElements || static_cast<int>(lines->size()) < *n + 1) return false;
  for (int i = 1; i <= *n; ++i) DataFileElements[static_cast<std::size_t>(i - 1)] = (*lines)[static_cast<std::size_t>(i)].substr(0, 2);

  ElementList.assign(DataFileElements.begin(), DataFileElements.begin() + *n);
  ComboBox1.Items = ElementList;
  ComboBox1.ItemIndex = *n - 1;
  selectRadioGroup1(CalculationKind::TemperatureSeries);
  StringGrid1.setRowCount(*n + 1);
  for (int i = 1; i <= *n; ++i) {
    StringGrid1.setCell(0, i, std::to_string(i));
    StringGrid1.setCell(1, i, "     " + DataFileElements[static_cast<std::size_t>(i - 1)]);
    StringGrid1.setCell(2, i, "10.0");
  }
  calcmole();
  calcmass();
  Job.ElementCount = *n;
  return true;
}

void MainWindow::calcmole() {
  StringGrid1.Editing = true;
  for (int row = 1; row < StringGrid1.rowCount(); ++row)
    StringGrid1.setCell(3, row, formatScientific12(numberOrZero(StringGrid1.cell(2, row)) / 1000.0));
}

void MainWindow::calcmass() {
  StringGrid1.Editing = true;
  const fs::path table = elementTablePath();
  for (int row = 1; row < StringGrid1.rowCount(); ++row) {
    // mmol times g/mol gives mg.
    const double m = ElementMolarMass(table, RemoveChar(StringGrid1.cell(1, row), ' '));
    StringGrid1.setCell(4, row, formatFixed(numberOrZero(StringGrid1.cell(2, row)) * m, 12, 6));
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
  const std::string value = setToolValue(ComboBox2.ItemIndex);
  const int k = ComboBox1.ItemIndex;
  if (k >= 0) StringGrid1.setCell(2, k + 1, value);
  calcmole();
  calcmass();
  FocusedControl = "Button1";
}

std::vector<double> MainWindow::gridAmountsMol() const {
  std::vector<double> amounts;
  for (int i = 1; i <= Job.ElementCount; ++i) amounts.push_back(numberOrZero(StringGrid1.cell(2, i)) / 1000.0);
  return amounts;
}

}  // namespace pelkaro
