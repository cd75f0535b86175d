// The input rules that prepare a calculation: leaving the temperature grids,
// the quantity page, the series options and the component list of the
// quantity series. The rules warn; none of them blocks the input.
#include "common/case_insensitive_files.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/calculation/temperature_grid.hpp"
#include "frontend/core/job/datafile_loading.hpp"
#include "frontend/core/main_window/calculation_graphs.hpp"
#include "frontend/core/main_window/main_window_model.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

// The mean-temperature series a transport starts with: titles and values of
// StringGrid3.
const char* const kMeanTemperatureTitles[] = {"T(mean)1 / K", "T(mean)2 / K", "Step width / K", " Delta T / K"};
// The last value is negative, which by the sign test in StringGrid3Exit means endothermic;
// CheckBox6Change sets that caption along with these values.
const char* const kMeanTemperatureValues[] = {"1073", "1273", "20", "-100"};

}  // namespace

// Works on the values as read on entry: the messages come one after another, and each later check
// still runs after an earlier one has failed. One temperature has no second value or step to
// compare, so that kind leaves at once.
void MainWindow::StringGrid2Exit() {
  const CalculationKind kind = CalcKind();
  if (kind == CalculationKind::OneTemperature) return;
  const auto grid = readTemperatureGrid(c_.StringGrid2.row(1));
  if (!grid) {
    ui_.ShowMessage("Wrong Numerical Value");
    return;
  }
  const long long T1 = grid->T1, T2 = grid->T2, DT = grid->DT;  // the checks below use the step as typed
  const long long span = std::llabs(T1 - T2);
  // A step larger than the whole span is replaced by the signed difference, sink minus source.
  // With 1273, 1173 and a step of -200, the span 100 is below 200 and the cell becomes "-100". A
  // zero step never gets in here, because the span is not negative.
  if (span < std::llabs(DT)) {
    ui_.ShowMessage("Delta T too high");
    c_.StringGrid2.setCell(2, 1, std::to_string(T2 - T1));
  }
  // Zero is tested first because the step is the divisor. The limit is a ratio of 49: a span of
  // 490 with step 10 passes, a span of 500 gives 50 and warns.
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
    c_.Label3.Caption = "Endothermic Transport";
    if (DT >= 0) ui_.ShowMessage("Endothermic Transport: Delta T must be negative !!");
  }
  if (T1 < T2) {
    c_.Label3.Caption = "Exothermic Transport";
    if (DT <= 0) ui_.ShowMessage("Exothermic Transport: Delta T must be positive !!");
  }
  // Comes last because Sheet4Show replaces the step cell with the whole difference; the checks
  // above have already judged what the user typed.
  if (c_.CheckBox7.Checked) Sheet4Show();
}

void MainWindow::Sheet4Show() {
  StringGrid& temperatures = c_.StringGrid2;
  const std::string source = temperatures.cell(0, 1);
  const std::string sink = temperatures.cell(1, 1);
  c_.Label6.Caption = "T(Source) = " + source + " K";
  c_.Label7.Caption = "T(Sink) = " + sink + " K";
  // The grid of a one-temperature calculation has no Delta T cell to set.
  if (temperatures.colCount() > 2)
    temperatures.setCell(2, 1, std::to_string(integerOrZero(sink) - integerOrZero(source)));
  // Read back after the cell was set, so in a grid with a step column the label shows the new
  // difference and not the user's earlier step.
  c_.Label8.Caption = "dT = " + temperatures.cell(2, 1) + " K";
}

void MainWindow::StringGrid2EditingDone() {
  if (c_.CheckBox7.Checked) Sheet4Show();
  if (c_.CheckBox9.Checked) c_.Label6.Caption = "T = " + c_.StringGrid2.cell(0, 1) + " K";
}

void MainWindow::StringGrid3Exit() {
  if (CalcKind() != CalculationKind::Transport) return;
  if (const auto grid = readMeanTemperatureGrid(c_.StringGrid3.row(1)); !grid) {
    ui_.ShowMessage("Wrong Numerical Value");
  } else {
    const int TMean1 = grid->TMean1, TMean2 = grid->TMean2, step = grid->Step, DT = grid->DT;
    if (DT < 0) c_.Label4.Caption = "Endothermic Transport";
    if (DT > 0) c_.Label4.Caption = "Exothermic Transport";
    // One message appears for each condition that fails, so a negative first mean temperature
    // together with a zero Delta T gives two.
    for (bool wrong : {TMean1 < 0, TMean2 < 0, step == 0, DT == 0})
      if (wrong) ui_.ShowMessage("Wrong Numerical Value");
  }
  c_.ProgressBar1.Position = 0;
}

// Has to run first in the change handlers: it hides the progress bar, and a handler that has just
// been ticked shows the bar again at its end.
void MainWindow::startSeriesOption(ProgressBar& bar) {
  // A series option ticked or unticked: the series shown so far and its
  // graph go, and so does the progress of its run.
  s_.SeriesResults = false;
  s_.GraphChoice = graphs::kPartialPressures;
  clearGraphArea();
  bar.Position = 0;
  bar.Visible = false;
}

void MainWindow::CheckBox6Change() {
  startSeriesOption(c_.ProgressBar1);
  if (!c_.CheckBox6.Checked) {
    hideSheets({Page::QuantityRange, Page::MeanTemperatureRange});
    showSheet(Page::Temperatures);
    setCheckBoxes({Box::Efficiencies, Box::MigrationRates}, false);
    return;
  }
  showSheet(Page::MeanTemperatureRange);
  hideSheet(Page::Temperatures);
  // Unticking the quantity series runs CheckBox7Change inside this call. That hides its page,
  // gives back the saved Delta T, unticks the two transport tables and hides the progress bar. The
  // ticks and the bar below must therefore be set after this line.
  setCheckBoxes({Box::PartialPressures, Box::Solubilities, Box::QuantityTransport}, false);
  setCheckBoxes({Box::Efficiencies, Box::MigrationRates}, true);
  c_.ProgressBar1.Visible = true;
  StringGrid& range = c_.StringGrid3;
  range.setColCount(4);
  range.setRowCount(2);
  for (int c = 0; c < 4; ++c) {
    range.setCell(c, 0, kMeanTemperatureTitles[c]);
    range.setCell(c, 1, kMeanTemperatureValues[c]);
  }
  c_.Label4.Caption = "Endothermic Transport";
}

void MainWindow::CheckBox7Change() {
  startSeriesOption(c_.ProgressBar1);
  if (c_.CheckBox7.Checked) setCheckBox(Box::MeanTemperature, false);
  if (!c_.CheckBox7.Checked) {
    hideSheet(Page::QuantityRange);
    setCheckBoxes({Box::Efficiencies, Box::MigrationRates}, false);
    // The series set Delta T to the whole temperature difference; the
    // normal transport takes the user's own step again.
    if (DeltaTBeforeQuantity && CalcKind() == CalculationKind::Transport)
      c_.StringGrid2.setCell(2, 1, *DeltaTBeforeQuantity);
    DeltaTBeforeQuantity.reset();
    return;
  }
  // Must be saved before showSheet, which runs Sheet4Show and overwrites the cell. With 1273, 1173
  // and a step of -10, "-10" is kept here, the cell becomes "-100", and unticking brings "-10"
  // back.
  DeltaTBeforeQuantity = c_.StringGrid2.cell(2, 1);
  showSheet(Page::QuantityRange);
  bringToFront(Page::QuantityRange);
  setCheckBoxes({Box::PartialPressures, Box::Solubilities}, false);
  setCheckBoxes({Box::Efficiencies, Box::MigrationRates}, true);
  c_.ProgressBar1.Visible = true;
  // showSheet runs this only when the page was hidden before; the direct call refreshes the labels
  // in the other case too.
  Sheet4Show();
  buildComponentList();
}

void MainWindow::CheckBox9Change() {
  startSeriesOption(c_.ProgressBar2);
  setCheckBoxes({Box::PartialPressures, Box::Solubilities}, false);
  hideSheet(Page::QuantityRange);
  if (!c_.CheckBox9.Checked) return;
  showSheet(Page::QuantityRange);
  bringToFront(Page::QuantityRange);
  setCheckBoxes({Box::PartialPressures, Box::Solubilities}, true);
  setCheckBoxes({Box::Efficiencies, Box::MigrationRates}, false);
  c_.ProgressBar2.Visible = true;
  // These captions must follow showSheet, whose Sheet4Show has just written the source, sink and
  // dT texts of a transport into the same labels.
  c_.Label6.Caption = "T = " + c_.StringGrid2.cell(0, 1) + " K";
  c_.Label7.Caption.clear();
  c_.Label8.Caption.clear();
  buildComponentList();
}

// On a message the combo box keeps its earlier names and selection. On success the first component
// is selected, and calculationRequest takes the text of that box.
bool MainWindow::buildComponentList() {
  const ComponentList list = readComponentList(c_.Label1.Caption, exchange_);
  if (!list.message.empty()) {
    ui_.ShowMessage(list.message);
    return false;
  }
  c_.ComboBox3.Items = list.names;
  c_.ComboBox3.ItemIndex = 0;
  return true;
}

}  // namespace pelkaro
