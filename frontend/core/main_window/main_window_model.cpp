// Start-up, close, the job on the screen and the rules that keep the main
// window's controls consistent with the calculation kind, the constant state
// variable and the options.
#include "frontend/core/main_window/main_window_model.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/free_format_reader.hpp"
#include "frontend/core/element_table/element_table.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/job/settings_file.hpp"
#include "frontend/core/base/text_format.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

constexpr int kTemperatureColumnWidth = 130;
const char* const kTitleT1 = "     T1 / K";
const char* const kTitleT2 = "     T2 / K";
const char* const kTitleDeltaT = "    Delta T / K";
const char* const kTitleSource = "   T (Source) / K";
const char* const kTitleSink = "    T (Sink) / K";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

MainWindow::MainWindow(UserInterface& ui, Environment env) : ui_(ui), env_(std::move(env)) {
  const char* titles1[] = {" ", "Elements", "n / mmol", "n / mol", "m / mg"};
  for (int c = 0; c < 5; ++c) StringGrid1.setCell(c, 0, titles1[c]);
  StringGrid2.DefaultColWidth = kTemperatureColumnWidth;
  setTemperatureGridTitles(CalculationKind::TemperatureSeries);

  RadioGroup1 = {
      "Calculation", {"One room, One temperature", "One room, Temperature series", "Chemical vapor transport"}, 1};
  RadioGroup2 = {"Constant", {"Pressure", "Volume"}, 1};
  RadioGroup3 = {
      "Graphics", {"Partial pressures", "Solubility of components", "Transport efficiencies", "Migration rates"}, 0};
  LabeledEdit1.Label = "Pressure (atm)";
  LabeledEdit2.Label = "Volume (liter)";
  LabeledEdit3.Label = "Transport distance (cm)";
  LabeledEdit4.Label = "Cross-section (cm^2)";
  CheckBox1 = {"Show calculation output", true, true};
  CheckBox2.Caption = "Partial pressures";
  CheckBox3.Caption = "Solubility of components";
  CheckBox4.Caption = "Transport efficiencies";
  CheckBox5.Caption = "Migration rates";
  CheckBox6.Caption = "Mean temperature";
  CheckBox7.Caption = "Quantity";
  CheckBox9.Caption = "Quantity";
  CheckBox10.Caption = "CSV";
  Sheet1.Caption = "Special calculations";
  Sheet5.Caption = "Special calculations";
  Sheet2.Caption = "  Temperatures";
  Sheet3.Caption = "  Vary mean temperature";
  Sheet4.Caption = "  Vary quantity";
  ComboBox2 = {{"10.0", "1.0", "0.1", "E-2", "E-3", "E-4", "E-5", "E-6"}, 7};
}

std::string setToolValue(int index) {
  static const char* const values[] = {"10.0", "1.0", "0.1", "0.01", "0.001", "0.0001", "0.00001", "0.000001"};
  return index >= 0 && index < 8 ? values[index] : std::string();
}

// ---- Start-up and close ------------------------------------------------------

void MainWindow::FormCreate() {
  GraphChoice = 0;
  ElementList.clear();
  ComponentList.clear();
  ResultsShown = false;
  SeriesResults = false;

  for (int s : {4, 1, 5, 3}) hideSheet(s);
  showSheet(2);
  if (CalcKind() == CalculationKind::OneTemperature) showSheet(5);
  if (CalcKind() == CalculationKind::Transport) showSheet(1);

  ProgressBar1.Visible = ProgressBar2.Visible = false;
  Label5.Visible = CheckBox6.Visible = CheckBox7.Visible = false;
  Label9.Visible = CheckBox9.Visible = false;

  std::error_code ec;
  WorkDir = env_.WorkDir.empty() ? fs::current_path(ec) : env_.WorkDir;
  Exchange.setWorkDir(WorkDir);
  SettingsReadResult read;
  read.status = SettingsReadResult::Status::CannotOpen;
  if (env_.UseConfiguration) read = ReadSettings(WorkDir / "pelkaro.cfg", JobSettings{});
  Job = JobSettings{};
  if (read.ok()) {
    Job = read.settings;
    for (int i = 0; i < Job.ElementCount; ++i) DataFileElements[static_cast<std::size_t>(i)] = read.symbolsRead[static_cast<std::size_t>(i)];
  } else if (read.status != SettingsReadResult::Status::CannotOpen) {
    ui_.ShowMessage("The configuration file cannot be used:\n" + read.message +
                    "\nThe program starts with the default job.");
  }
  if (!Job.DataFilePath.empty()) Exchange.setUserDataFile(Job.DataFilePath);

  Uebernehmen();
  JobFileName = "no jobfile";
  Label2.Caption = JobFileName;
  drawEmptyGraphArea();

  if (Job.CalcKind == CalculationKind::Transport) {
    showSheet(1);
    hideSheet(5);
  } else if (Job.CalcKind == CalculationKind::OneTemperature) {
    showSheet(5);
    hideSheet(1);
  } else {
    hideSheet(1);
    hideSheet(5);
  }
  selectRadioGroup1(Job.CalcKind);
}

void MainWindow::FormShow() {
  selectRadioGroup1(CalculationKind::Transport);
  selectRadioGroup1(Job.CalcKind);
}

void MainWindow::FormClose() {
  ElementList.clear();
  ComponentList.clear();
  speichern_vorbereiten();
  try {
    if (env_.UseConfiguration) WriteSettings(WorkDir / "pelkaro.cfg", Job);
  } catch (const FileError& e) {
    ui_.ShowMessage(std::string(e.what()) + "\nThe job is not kept for the next start.");
  }
  // Only what this program run or the engine wrote is deleted (see
  // ExchangeFiles): never the user's own files or data file.
  Exchange.removeRecorded({"textfile", "Gasph", "Transp", "fort.3", "For015", "For003", "*.dat", "*.txt", "*.tmp"});
  VizIdevoExists = false;
}

// ---- The job on the screen ----------------------------------------------------

void MainWindow::setTemperatureGridTitles(CalculationKind kind) {
  StringGrid2.DefaultColWidth = kTemperatureColumnWidth;
  StringGrid2.setRowCount(2);
  if (kind == CalculationKind::OneTemperature) {
    StringGrid2.setColCount(1);
    StringGrid2.setCell(0, 0, kTitleT1);
    return;
  }
  StringGrid2.setColCount(3);
  StringGrid2.setCell(0, 0, kind == CalculationKind::Transport ? kTitleSource : kTitleT1);
  StringGrid2.setCell(1, 0, kind == CalculationKind::Transport ? kTitleSink : kTitleT2);
  StringGrid2.setCell(2, 0, kTitleDeltaT);
}

void MainWindow::Uebernehmen() {
  const int ne = Job.ElementCount;
  ElementList.assign(Job.ElementSymbols.begin(), Job.ElementSymbols.begin() + ne);
  ComboBox1.Items = ElementList;
  ComboBox1.ItemIndex = ne - 1;

  StringGrid1.setRowCount(ne + 1);
  for (int i = 1; i <= ne; ++i) StringGrid1.setCell(0, i, std::to_string(i));
  setTemperatureGridTitles(Job.CalcKind);
  for (int i = 1; i <= ne; ++i) {
    StringGrid1.setCell(1, i, "     " + Job.ElementSymbols[static_cast<std::size_t>(i - 1)]);
    StringGrid1.setCell(2, i, Job.ElementAmounts[static_cast<std::size_t>(i - 1)]);
  }
  calcmole();
  calcmass();

  Label1.Caption = Job.DataFilePath;
  LabeledEdit2.Text = Job.PressureOrVolume;
  selectRadioGroup1(Job.CalcKind);
  selectRadioGroup2(Job.ConstantKind);
  if (Job.ConstantKind == 0) {
    LabeledEdit1.Text = Job.PressureOrVolume;
    LabeledEdit2.Text.clear();
  } else {
    LabeledEdit2.Text = Job.PressureOrVolume;
    LabeledEdit1.Text.clear();
  }

  StringGrid2.setCell(0, 1, Job.Temperature1);
  if (Job.CalcKind != CalculationKind::OneTemperature) {
    StringGrid2.setCell(1, 1, Job.Temperature2);
    StringGrid2.setCell(2, 1, Job.TemperatureStep);
  }
  if (Job.CalcKind != CalculationKind::Transport) {
    Label3.Caption.clear();
  } else {
    const int t1 = integerOrZero(StringGrid2.cell(0, 1));
    const int t2 = integerOrZero(StringGrid2.cell(1, 1));
    if (t1 > t2) Label3.Caption = "Endothermic Transport";
    if (t1 < t2) Label3.Caption = "Exothermic Transport";
    LabeledEdit3.Text = "12.0";
    LabeledEdit4.Text = "1.2";
  }
}

void MainWindow::speichern_vorbereiten() {
  Job.CalcKind = CalcKind();
  Job.ConstantKind = ConstantKind();
  Job.Temperature1 = StringGrid2.cell(0, 1);
  if (Job.CalcKind == CalculationKind::OneTemperature) {
    Job.Temperature2 = kNotUsed;
    Job.TemperatureStep = kNotUsed;
  } else {
    Job.Temperature2 = StringGrid2.cell(1, 1);
    Job.TemperatureStep = StringGrid2.cell(2, 1);
  }
  Job.PressureOrVolume = Job.ConstantKind == 0 ? LabeledEdit1.Text : LabeledEdit2.Text;
  for (int i = 1; i <= Job.ElementCount; ++i) {
    Job.ElementSymbols[static_cast<std::size_t>(i - 1)] = DataFileElements[static_cast<std::size_t>(i - 1)];
    Job.ElementAmounts[static_cast<std::size_t>(i - 1)] = StringGrid1.cell(2, i);
  }
}

// ---- Calculation kind and constant ------------------------------------------

void MainWindow::selectRadioGroup1(int item) {
  if (!calculationKindFromNumber(item) || RadioGroup1.ItemIndex == item) return;
  RadioGroup1.ItemIndex = item;
  RadioGroup1Click();
}

void MainWindow::selectRadioGroup2(int item) {
  if (RadioGroup2.ItemIndex == item) return;
  RadioGroup2.ItemIndex = item;
  RadioGroup2Click();
}

void MainWindow::RadioGroup1Click() {
  const CalculationKind kind = CalcKind();
  ResultsShown = false;
  clearGraphArea();
  for (int s : {4, 3, 5, 1}) hideSheet(s);
  showSheet(2);
  for (int c : {6, 7, 9}) setCheckBox(c, false);
  if (kind != CalculationKind::Transport) RadioGroup3.ItemIndex = 0;

  if (kind != CalculationKind::OneTemperature) {
    StringGrid2.setColCount(3);
    StringGrid2.setRowCount(2);
    StringGrid2.DefaultColWidth = kTemperatureColumnWidth;
    StringGrid2.setCell(2, 0, kTitleDeltaT);
    StringGrid2.setCell(2, 1, kind == CalculationKind::TemperatureSeries ? "10" : "-10");
    const int t = integerOrZero(StringGrid2.cell(0, 1));
    if (kind == CalculationKind::TemperatureSeries) {
      StringGrid2.setCell(1, 1, std::to_string(t + 100));
      StringGrid2.setCell(0, 0, kTitleT1);
      StringGrid2.setCell(1, 0, kTitleT2);
      Label3.Caption.clear();
    } else {
      showSheet(1);
      StringGrid2.setCell(0, 0, kTitleSource);
      StringGrid2.setCell(1, 0, kTitleSink);
      StringGrid2.setCell(1, 1, std::to_string(t - 100));
      Label3.Caption = "Endothermic Transport";
      LabeledEdit3.Text = "12.0";
      LabeledEdit4.Text = "1.2";
    }
  }
  if (kind == CalculationKind::OneTemperature) {
    for (int c : {2, 3, 4, 5}) setCheckBox(c, false);
    showSheet(5);
    setTemperatureGridTitles(CalculationKind::OneTemperature);
  }
  if (kind != CalculationKind::Transport) {
    hideSheet(1);
    Label3.Caption.clear();
    LabeledEdit3.Text.clear();
    LabeledEdit4.Text.clear();
  }
  if (kind != CalculationKind::OneTemperature) hideSheet(5);
}

void MainWindow::RadioGroup2Click() {
  if (ConstantKind() == 0) {
    LabeledEdit1.Text = "1.0";
    LabeledEdit2.Text.clear();
    // The engine cannot vary the inert gas at constant pressure.
    const auto switches = readFirstSwitches(WorkDir);
    if (switches && (*switches)[0] == 1)
      ui_.ShowMessage(
          "Variation inert gas in mode pressure=constant not possible. Please set the switch Inertgas = 0 in the "
          "file Variationen");
  } else {
    LabeledEdit1.Text.clear();
    LabeledEdit2.Text = "0.02";
  }
}

// ---- Options and tab pages ---------------------------------------------------

CheckBox& MainWindow::checkBox(int number) {
  switch (number) {
    case 1:
      return CheckBox1;
    case 2:
      return CheckBox2;
    case 3:
      return CheckBox3;
    case 4:
      return CheckBox4;
    case 5:
      return CheckBox5;
    case 6:
      return CheckBox6;
    case 7:
      return CheckBox7;
    case 8:
      return CheckBox8;
    case 10:
      return CheckBox10;
    default:
      return CheckBox9;
  }
}

TabSheet& MainWindow::sheet(int number) {
  switch (number) {
    case 1:
      return Sheet1;
    case 2:
      return Sheet2;
    case 3:
      return Sheet3;
    case 4:
      return Sheet4;
    default:
      return Sheet5;
  }
}

void MainWindow::setCheckBox(int number, bool checked) {
  CheckBox& box = checkBox(number);
  if (box.Checked == checked) return;
  box.Checked = checked;
  switch (number) {
    case 1:
      CheckBox1Change();
      break;
    case 2:
    case 3:
      CheckBox2Click();
      break;
    case 4:
    case 5:
      CheckBox4Click();
      break;
    case 6:
      CheckBox6Change();
      break;
    case 7:
      CheckBox7Change();
      break;
    case 9:
      CheckBox9Change();
      break;
    default:
      break;
  }
}

void MainWindow::CheckBox1Change() {
  if (ResultsShown && CheckBox1.Checked) ui_.ShowWindow(WindowId::Output);
}

bool MainWindow::pressureTablesApply() const {
  // Partial pressures and solubilities: temperature series, plain transport
  // and the quantity series at one temperature.
  if (CheckBox6.Checked || CheckBox7.Checked) return false;
  return CalcKind() != CalculationKind::OneTemperature || CheckBox9.Checked;
}

bool MainWindow::transportTablesApply() const {
  // Transport efficiencies and migration rates exist only in transport.
  return CalcKind() == CalculationKind::Transport && !CheckBox9.Checked;
}

void MainWindow::CheckBox2Click() {
  if (!pressureTablesApply()) {
    setCheckBox(2, false);
    setCheckBox(3, false);
  }
}

void MainWindow::CheckBox4Click() {
  if (!transportTablesApply()) {
    setCheckBox(5, false);
    setCheckBox(4, false);
  }
}

void MainWindow::showSheet(int number) {
  TabSheet& s = sheet(number);
  if (s.Visible) return;
  s.Visible = true;
  // A page of PageControl2 shown while the page in front is hidden comes to
  // the front.
  if (number >= 2 && number <= 4 && !sheet(PageControl2ActiveSheet).Visible) PageControl2ActiveSheet = number;
  if (number == 1) Sheet1Show();
  if (number == 5) Sheet5Show();
  if (number == 4) Sheet4Show();
}

void MainWindow::hideSheet(int number) {
  sheet(number).Visible = false;
  // PageControl2 brings its first visible page to the front when the page in
  // front is hidden.
  if (number == PageControl2ActiveSheet) {
    for (int s : {2, 3, 4}) {
      if (sheet(s).Visible) {
        PageControl2ActiveSheet = s;
        break;
      }
    }
  }
}

void MainWindow::bringToFront(int number) {
  if (number >= 2 && number <= 4 && sheet(number).Visible) PageControl2ActiveSheet = number;
}

void MainWindow::Sheet1Show() {
  Label9.Visible = CheckBox9.Visible = false;
  Label5.Visible = CheckBox6.Visible = CheckBox7.Visible = true;
}

void MainWindow::Sheet5Show() {
  Label5.Visible = CheckBox6.Visible = CheckBox7.Visible = false;
  Label9.Visible = CheckBox9.Visible = true;
}

// ---- Key filters ---------------------------------------------------------------

MainWindow::EnabledControls MainWindow::enabledControls() const {
  EnabledControls e;
  e.LabeledEdit1 = ConstantKind() == 0;
  e.LabeledEdit2 = ConstantKind() == 1;
  e.LabeledEdit3 = e.LabeledEdit4 = CalcKind() == CalculationKind::Transport;
  // Transport efficiencies and migration rates exist only in transport; the
  // graphs of a transport series are those two alone.
  const bool transportItems = CalcKind() == CalculationKind::Transport;
  const bool otherItems = !(CalcKind() == CalculationKind::Transport && SeriesResults);
  for (int i = 0; i < 4; ++i) e.RadioGroup3Items[i] = i >= 2 ? transportItems : otherItems;
  // The ticks the option rules would take back at once; "CSV" has nothing
  // to convert when no table is written.
  e.CheckBoxes[2] = e.CheckBoxes[3] = pressureTablesApply();
  e.CheckBoxes[4] = e.CheckBoxes[5] = transportTablesApply();
  e.CheckBoxes[10] = e.CheckBoxes[2] || e.CheckBoxes[4];
  return e;
}

bool MainWindow::graphShown() const {
  const auto& ops = Image1.ops();
  return std::any_of(ops.begin(), ops.end(), [](const DrawOp& op) { return op.kind == DrawOp::Kind::Text; });
}

// The number fields take a decimal comma as the decimal point: a dropped
// comma would turn "0,05" into "005", a hundred times the value.
char MainWindow::LabeledEdit1KeyPress(char key) {
  if (key == kKeyBackspace) return key;
  if (key == kKeyEnter || ConstantKind() != 0) return kKeyDropped;
  if (key == ',') key = '.';
  return isDigit(key) || key == '.' ? key : kKeyDropped;
}

char MainWindow::LabeledEdit2KeyPress(char key) {
  if (key == kKeyBackspace) return key;
  if (key == kKeyEnter || ConstantKind() != 1) return kKeyDropped;
  if (key == ',') key = '.';
  return isDigit(key) || key == '.' ? key : kKeyDropped;
}

char MainWindow::LabeledEdit3KeyPress(char key) {
  if (key == kKeyBackspace) return key;
  if (key == kKeyEnter || CalcKind() != CalculationKind::Transport) return kKeyDropped;
  if (key == ',') key = '.';
  return isDigit(key) || key == '.' ? key : kKeyDropped;
}

char MainWindow::Edit1KeyPress(char key) {
  if (key == kKeyBackspace) return key;
  if (key == ',') key = '.';
  return isDigit(key) || key == '.' ? key : kKeyDropped;
}

char MainWindow::StringGrid2KeyPress(char key) {
  StringGrid2.Editing = true;
  if (key == kKeyBackspace) return key;
  return isDigit(key) || key == '-' ? key : kKeyDropped;
}

// ---- Other buttons -------------------------------------------------------------

void MainWindow::Button2Click() {
  if (VizIdevoExists) {
    ui_.ShowMessage("Please Close VizIdevo");
    return;
  }
  ui_.HideWindow(WindowId::Main);
}

void MainWindow::Button8Click() {
  VizIdevoExists = true;
  ui_.ShowWindow(WindowId::VizIdevo);
}

void MainWindow::Button10Click() {
  const auto chosen =
      ui_.OpenDialog({"OpenDialog4", "Open asci file",
                      "Text *.txt|*.txt|Data *.dat|*.dat|Results *.res|*.res|Series results *.ser|*.ser", "", false});
  if (!chosen) return;
  try {
    const fs::path target = Exchange.prepareForWrite("of.tmp");
    if (!CopyFileBytes(*chosen, target)) return;
  } catch (const FileError& e) {
    ui_.ShowMessage(e.what());
    return;
  }
  ui_.HideWindow(WindowId::FileViewer);
  ui_.ShowWindow(WindowId::FileViewer);
}

void MainWindow::MenuItem8Click() { ui_.ShowWindow(WindowId::About); }

// ---- Graph area ------------------------------------------------------------------

void MainWindow::clearGraphArea() {
  Image1.clear();
  Image1.fillRect(0, 0, kGraphWidth, kGraphHeight, kWhite);
}

void MainWindow::drawEmptyGraphArea() {
  clearGraphArea();
  Image1.setPen(kBlack, 1);
  Image1.moveTo(5, 5);
  Image1.lineTo(435, 5);
  Image1.lineTo(435, 435);
  Image1.lineTo(5, 435);
  Image1.lineTo(5, 5);
}

fs::path MainWindow::elementTablePath() const { return locateElementTable(WorkDir, env_.InstalledElementTable); }

}  // namespace pelkaro
