// The input rules that prepare a calculation: leaving the temperature grids,
// the quantity page, the series options and the component list of the
// quantity series. The rules warn; none of them blocks the input.
#include "common/case_insensitive_files.hpp"
#include "frontend/core/job/datafile_loading.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/main_window/main_window_model.hpp"
#include "frontend/core/calculation/temperature_grid.hpp"
#include "frontend/core/base/text_format.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

bool isComponentCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '1' && c <= '9'); }

}  // namespace

void MainWindow::StringGrid2Exit() {
  const CalculationKind kind = CalcKind();
  if (kind == CalculationKind::OneTemperature) return;
  const auto grid = readTemperatureGrid(StringGrid2.row(1));
  if (!grid) {
    ui_.ShowMessage("Wrong Numerical Value");
    return;
  }
  const long long T1 = grid->T1, T2 = grid->T2, DT = grid->DT;  // the checks below use the step as typed
  const long long span = std::llabs(T1 - T2);
  if (span < std::llabs(DT)) {
    ui_.ShowMessage("Delta T too high");
    StringGrid2.setCell(2, 1, std::to_string(T2 - T1));
  }
  const auto tooSmall = [&] {
    if (DT == 0)
      ui_.ShowMessage("Delta T =0 !");
    else if (static_cast<double>(span) / static_cast<double>(std::llabs(DT)) > 49)
      ui_.ShowMessage("Delta T too small");
  };
  if (kind == CalculationKind::TemperatureSeries) {
    if (T1 > T2) ui_.ShowMessage("T1 < T2 !!");
    if (DT <= 0) ui_.ShowMessage("Delta T must be positive !!");
    tooSmall();
    return;
  }
  tooSmall();
  if (T1 > T2) {
    Label3.Caption = "Endothermic Transport";
    if (DT >= 0) ui_.ShowMessage("Endothermic Transport: Delta T must be negative !!");
  }
  if (T1 < T2) {
    Label3.Caption = "Exothermic Transport";
    if (DT <= 0) ui_.ShowMessage("Exothermic Transport: Delta T must be positive !!");
  }
  if (CheckBox7.Checked) Sheet4Show();
}

void MainWindow::Sheet4Show() {
  const std::string source = StringGrid2.cell(0, 1);
  const std::string sink = StringGrid2.cell(1, 1);
  Label6.Caption = "T(Source) = " + source + " K";
  Label7.Caption = "T(Sink) = " + sink + " K";
  // The grid of a one-temperature calculation has no Delta T cell to set.
  if (StringGrid2.colCount() > 2)
    StringGrid2.setCell(2, 1, std::to_string(integerOrZero(sink) - integerOrZero(source)));
  Label8.Caption = "dT = " + StringGrid2.cell(2, 1) + " K";
}

void MainWindow::StringGrid2EditingDone() {
  if (CheckBox7.Checked) Sheet4Show();
  if (CheckBox9.Checked) Label6.Caption = "T = " + StringGrid2.cell(0, 1) + " K";
}

void MainWindow::StringGrid3Exit() {
  if (CalcKind() != CalculationKind::Transport) return;
  if (const auto grid = readMeanTemperatureGrid(StringGrid3.row(1)); !grid) {
    ui_.ShowMessage("Wrong Numerical Value");
  } else {
    const int TMean1 = grid->TMean1, TMean2 = grid->TMean2, step = grid->Step, DT = grid->DT;
    if (DT < 0) Label4.Caption = "Endothermic Transport";
    if (DT > 0) Label4.Caption = "Exothermic Transport";
    for (bool wrong : {TMean1 < 0, TMean2 < 0, step == 0, DT == 0})
      if (wrong) ui_.ShowMessage("Wrong Numerical Value");
  }
  ProgressBar1.Position = 0;
}

void MainWindow::CheckBox6Change() {
  SeriesResults = false;
  GraphChoice = 0;
  clearGraphArea();
  ProgressBar1.Position = 0;
  ProgressBar1.Visible = false;
  if (CheckBox6.Checked) {
    showSheet(3);
    hideSheet(2);
    for (int c : {2, 3, 7}) setCheckBox(c, false);
    for (int c : {4, 5}) setCheckBox(c, true);
    ProgressBar1.Visible = true;
    StringGrid3.setColCount(4);
    StringGrid3.setRowCount(2);
    StringGrid3.DefaultColWidth = 96;
    const char* titles[] = {"T(mean)1 / K", "T(mean)2 / K", "Step width / K", " Delta T / K"};
    const char* values[] = {"1073", "1273", "20", "-100"};
    for (int c = 0; c < 4; ++c) {
      StringGrid3.setCell(c, 0, titles[c]);
      StringGrid3.setCell(c, 1, values[c]);
    }
    Label4.Caption = "Endothermic Transport";
  } else {
    hideSheet(4);
    hideSheet(3);
    showSheet(2);
    for (int c : {4, 5}) setCheckBox(c, false);
  }
}

void MainWindow::CheckBox7Change() {
  SeriesResults = false;
  GraphChoice = 0;
  clearGraphArea();
  ProgressBar1.Position = 0;
  ProgressBar1.Visible = false;
  if (CheckBox7.Checked) setCheckBox(6, false);
  if (!CheckBox7.Checked) {
    hideSheet(4);
    for (int c : {4, 5}) setCheckBox(c, false);
    // The series set Delta T to the whole temperature difference; the
    // normal transport takes the user's own step again.
    if (DeltaTBeforeQuantity && CalcKind() == CalculationKind::Transport) StringGrid2.setCell(2, 1, *DeltaTBeforeQuantity);
    DeltaTBeforeQuantity.reset();
    return;
  }
  DeltaTBeforeQuantity = StringGrid2.cell(2, 1);
  showSheet(4);
  bringToFront(4);
  for (int c : {2, 3}) setCheckBox(c, false);
  for (int c : {4, 5}) setCheckBox(c, true);
  ProgressBar1.Visible = true;
  Sheet4Show();
  buildComponentList();
}

void MainWindow::CheckBox9Change() {
  SeriesResults = false;
  GraphChoice = 0;
  clearGraphArea();
  ProgressBar2.Position = 0;
  ProgressBar2.Visible = false;
  for (int c : {2, 3}) setCheckBox(c, false);
  hideSheet(4);
  if (!CheckBox9.Checked) return;
  showSheet(4);
  bringToFront(4);
  for (int c : {2, 3}) setCheckBox(c, true);
  for (int c : {4, 5}) setCheckBox(c, false);
  ProgressBar2.Visible = true;
  Label6.Caption = "T = " + StringGrid2.cell(0, 1) + " K";
  Label7.Caption.clear();
  Label8.Caption.clear();
  buildComponentList();
}

bool MainWindow::buildComponentList() {
  std::error_code ec;
  const std::string& path = Label1.Caption;
  if (path.empty() || !fs::is_regular_file(path, ec)) {
    ui_.ShowMessage(dataFileNotFound(path));
    return false;
  }
  try {
    WriteNameBlockFile(path, Exchange);
  } catch (const FileError& e) {
    ui_.ShowMessage(e.what());
    return false;
  }
  const auto lines = readFirstTextLines(common::findExisting(WorkDir, "textfile"), 2);
  if (!lines || lines->size() < 2) {
    ui_.ShowMessage("The data file " + path + " has no element and gas-name lists.");
    return false;
  }
  // The elements and the gas species: letters and the digits 1 to 9 make the
  // names, commas separate them; the closing apostrophe is not examined.
  const std::string joined = (*lines)[0] + "," + (*lines)[1];
  std::vector<std::string> names(1);
  for (std::size_t i = 0; i + 1 < joined.size(); ++i) {
    if (joined[i] == ',')
      names.emplace_back();
    else if (isComponentCharacter(joined[i]))
      names.back() += joined[i];
  }
  ComponentList.clear();
  for (const auto& n : names)
    if (std::find(ComponentList.begin(), ComponentList.end(), n) == ComponentList.end()) ComponentList.push_back(n);
  ComboBox3.Items = ComponentList;
  ComboBox3.ItemIndex = 0;
  return true;
}

}  // namespace pelkaro
