// Start-up, close, the job on the screen and the rules that keep the main
// window's controls consistent with the calculation kind, the constant state
// variable and the options.
#include "frontend/core/main_window/main_window_model.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/free_format_reader.hpp"
#include "frontend/core/base/file_utils.hpp"
#include "frontend/core/base/text_format.hpp"
#include "frontend/core/calculation/job_request.hpp"
#include "frontend/core/element_table/element_table.hpp"
#include "frontend/core/job/settings_file.hpp"
#include "frontend/core/main_window/calculation_graphs.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace pelkaro {

namespace {

const char* const kTitleT1 = "     T1 / K";
const char* const kTitleT2 = "     T2 / K";
const char* const kTitleDeltaT = "    Delta T / K";
const char* const kTitleSource = "   T (Source) / K";
const char* const kTitleSink = "    T (Sink) / K";

// A plain range comparison, independent of the locale and defined for negative char values as
// well, which std::isdigit is not.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number field's key filter: a decimal comma is taken as the decimal
// point (a dropped comma would turn "0,05" into "005", a hundred times the
// value); Enter and every key of a field that does not apply are dropped.
char numberKey(char key, bool applies) {
  // Tested before the applies flag, so Backspace gets through even in a field that does not apply.
  if (key == kKeyBackspace) return key;
  if (key == kKeyEnter || !applies) return kKeyDropped;
  if (key == ',') key = '.';
  return isDigit(key) || key == '.' ? key : kKeyDropped;
}

}  // namespace

MainWindow::MainWindow(UserInterface& ui, Environment env) : ui_(ui), env_(std::move(env)) {
  const char* titles1[] = {" ", "Elements", "n / mmol", "n / mol", "m / mg"};
  for (int c = 0; c < 5; ++c) c_.StringGrid1.setCell(c, 0, titles1[c]);
  setTemperatureGridTitles(CalculationKind::TemperatureSeries);

  MainWindowControls& w = c_;
  // The item order is the numbering of the calculation kinds, because selectRadioGroup1 stores a
  // kind directly as the item index. The starting item 1 fits the temperature series titles set
  // above.
  w.RadioGroup1 = {
      "Calculation", {"One room, One temperature", "One room, Temperature series", "Chemical vapor transport"}, 1};
  w.RadioGroup2 = {"Constant", {"Pressure", "Volume"}, 1};
  // The item order must follow the constants in graphs, which are used both as the item index and
  // as the index into RadioGroup3Items.
  w.RadioGroup3 = {
      "Graphics", {"Partial pressures", "Solubility of components", "Transport efficiencies", "Migration rates"}, 0};
  w.LabeledEdit1.Label = "Pressure (atm)";
  w.LabeledEdit2.Label = "Volume (liter)";
  w.LabeledEdit3.Label = "Transport distance (cm)";
  w.LabeledEdit4.Label = "Cross-section (cm^2)";
  w.CheckBox1 = {"Show calculation output", true, true};
  w.CheckBox2.Caption = "Partial pressures";
  w.CheckBox3.Caption = "Solubility of components";
  w.CheckBox4.Caption = "Transport efficiencies";
  w.CheckBox5.Caption = "Migration rates";
  w.CheckBox6.Caption = "Mean temperature";
  w.CheckBox7.Caption = "Quantity";
  w.CheckBox9.Caption = "Quantity";
  w.CheckBox10.Caption = "CSV";
  w.Sheet1.Caption = "Special calculations";
  w.Sheet5.Caption = "Special calculations";
  w.Sheet2.Caption = "  Temperatures";
  w.Sheet3.Caption = "  Vary mean temperature";
  w.Sheet4.Caption = "  Vary quantity";
  // The entries run parallel to the values in setToolValue and both lists must change together.
  // The starting index 7 shows "E-6" and stands for "0.000001".
  w.ComboBox2 = {{"10.0", "1.0", "0.1", "E-2", "E-3", "E-4", "E-5", "E-6"}, 7};
}

// Turns the position in ComboBox2 into the text for an amount cell, so the short form "E-3" at
// index 4 is entered as "0.001". An index outside 0 to 7, such as -1 for no selection, gives an
// empty string.
std::string setToolValue(int index) {
  static const char* const values[] = {"10.0", "1.0", "0.1", "0.01", "0.001", "0.0001", "0.00001", "0.000001"};
  return index >= 0 && index < 8 ? values[index] : std::string();
}

// ---- Start-up and close ------------------------------------------------------

void MainWindow::FormCreate() {
  s_.GraphChoice = graphs::kPartialPressures;
  s_.ResultsShown = false;
  s_.SeriesResults = false;

  hideSheets({Page::QuantityRange, Page::TransportSeries, Page::OneTemperatureSeries, Page::MeanTemperatureRange});
  showSheet(Page::Temperatures);
  if (CalcKind() == CalculationKind::OneTemperature) showSheet(Page::OneTemperatureSeries);
  if (CalcKind() == CalculationKind::Transport) showSheet(Page::TransportSeries);

  c_.ProgressBar1.Visible = c_.ProgressBar2.Visible = false;
  // The labels and check boxes of the two series pages start hidden; Sheet1Show and Sheet5Show
  // reveal their own set when the page becomes visible.
  c_.Label5.Visible = c_.CheckBox6.Visible = c_.CheckBox7.Visible = false;
  c_.Label9.Visible = c_.CheckBox9.Visible = false;

  std::error_code ec;
  // Must be known before Uebernehmen below, since calcmass finds the element table through this
  // directory. The error code overload keeps a failing current_path from throwing; the path is
  // then empty.
  workDir_ = env_.WorkDir.empty() ? fs::current_path(ec) : env_.WorkDir;
  exchange_.setWorkDir(workDir_);
  const SettingsReadResult read = ReadSettings(workDir_ / "pelkaro.cfg", JobSettings{});
  s_.Job = JobSettings{};
  // The job is taken over only from a complete read; otherwise the defaults stay. A file that
  // cannot be opened is passed over silently, while every other failure is shown to the user.
  if (read.ok()) {
    s_.Job = read.settings;
    // jobOnScreen takes the symbols from DataFileElements, so without this copy the next save
    // would not write back the symbols of the job just read.
    for (int i = 0; i < s_.Job.ElementCount; ++i)
      s_.DataFileElements[static_cast<std::size_t>(i)] = read.symbolsRead[static_cast<std::size_t>(i)];
  } else if (read.status != SettingsReadResult::Status::CannotOpen) {
    ui_.ShowMessage("The configuration file cannot be used:\n" + read.message +
                    "\nThe program starts with the default job.");
  }
  if (!s_.Job.DataFilePath.empty()) exchange_.setUserDataFile(s_.Job.DataFilePath);

  Uebernehmen();
  s_.JobFileName = "no jobfile";
  c_.Label2.Caption = s_.JobFileName;
  drawEmptyGraphArea();

  const bool transport = s_.Job.CalcKind == CalculationKind::Transport;
  const bool oneTemperature = s_.Job.CalcKind == CalculationKind::OneTemperature;
  if (transport) showSheet(Page::TransportSeries);
  if (oneTemperature) showSheet(Page::OneTemperatureSeries);
  if (!transport) hideSheet(Page::TransportSeries);
  if (!oneTemperature) hideSheet(Page::OneTemperatureSeries);
  // Uebernehmen has normally selected this kind already; selectRadioGroup1 then returns without
  // running the click handler, and the temperatures of the job stay in the grid.
  selectRadioGroup1(s_.Job.CalcKind);
}

void MainWindow::FormShow() {
  selectRadioGroup1(CalculationKind::Transport);
  selectRadioGroup1(s_.Job.CalcKind);
}

void MainWindow::FormClose() {
  // Brings the edits on the screen into s_.Job first; otherwise the file would get the job as it
  // was last loaded or saved. A failed write is only reported, and the cleanup below still runs.
  speichern_vorbereiten();
  try {
    WriteSettings(workDir_ / "pelkaro.cfg", s_.Job);
  } catch (const FileError& e) {
    ui_.ShowMessage(std::string(e.what()) + "\nThe job is not kept for the next start.");
  }
  // Only what this program run or the engine wrote is deleted (see
  // ExchangeFiles): never the user's own files or data file.
  exchange_.removeRecorded({"textfile", "Gasph", "Transp", "fort.3", "For015", "For003", "*.dat", "*.txt", "*.tmp"});
  s_.VizIdevoExists = false;
}

// ---- The job on the screen ----------------------------------------------------

void MainWindow::setTemperatureGridTitles(CalculationKind kind) {
  StringGrid& grid = c_.StringGrid2;
  grid.setRowCount(2);
  if (kind == CalculationKind::OneTemperature) {
    grid.setColCount(1);
    grid.setCell(0, 0, kTitleT1);
    return;
  }
  grid.setColCount(3);
  grid.setCell(0, 0, kind == CalculationKind::Transport ? kTitleSource : kTitleT1);
  grid.setCell(1, 0, kind == CalculationKind::Transport ? kTitleSink : kTitleT2);
  grid.setCell(2, 0, kTitleDeltaT);
}

// Copies the job to the controls, the reverse of jobOnScreen. The order matters: choosing the kind
// and the constant runs click handlers that write presets, so the temperatures and the pressure or
// volume of the job are entered after them.
void MainWindow::Uebernehmen() {
  // A reference, not a copy. The handlers started below change controls but not s_.Job; one that
  // called speichern_vorbereiten would overwrite the job with a half-filled screen while it is
  // still being read.
  const JobSettings& job = s_.Job;
  const int ne = job.ElementCount;
  c_.ComboBox1.Items.assign(job.ElementSymbols.begin(), job.ElementSymbols.begin() + ne);
  // Selects the last element. With no elements the index is -1, meaning no selection, which
  // Button11Click checks for before it writes an amount.
  c_.ComboBox1.ItemIndex = ne - 1;

  StringGrid& elements = c_.StringGrid1;
  elements.setRowCount(ne + 1);
  for (int i = 1; i <= ne; ++i) elements.setCell(0, i, std::to_string(i));
  setTemperatureGridTitles(job.CalcKind);
  for (int i = 1; i <= ne; ++i) {
    elements.setCell(1, i, shownElementName(job.ElementSymbols[static_cast<std::size_t>(i - 1)]));
    elements.setCell(2, i, job.ElementAmounts[static_cast<std::size_t>(i - 1)]);
  }
  // Both columns are computed from the grid itself: calcmole needs the amounts in column 2,
  // calcmass also the names in column 1, so the loop above must be finished.
  calcmole();
  calcmass();

  c_.Label1.Caption = job.DataFilePath;
  c_.LabeledEdit2.Text = job.PressureOrVolume;
  selectRadioGroup1(job.CalcKind);
  // A change of the constant puts "1.0" or "0.02" into the field that applies. The job's own value
  // then replaces that preset, and the other field is emptied.
  selectRadioGroup2(job.ConstantKind);
  (job.ConstantKind == kConstantPressure ? c_.LabeledEdit1 : c_.LabeledEdit2).Text = job.PressureOrVolume;
  (job.ConstantKind == kConstantPressure ? c_.LabeledEdit2 : c_.LabeledEdit1).Text.clear();

  StringGrid& temperatures = c_.StringGrid2;
  temperatures.setCell(0, 1, job.Temperature1);
  // With one temperature the grid has only column 0, so the second temperature and the step have
  // no cell.
  if (job.CalcKind != CalculationKind::OneTemperature) {
    temperatures.setCell(1, 1, job.Temperature2);
    temperatures.setCell(2, 1, job.TemperatureStep);
  }
  if (job.CalcKind != CalculationKind::Transport) {
    c_.Label3.Caption.clear();
  } else {
    const int t1 = integerOrZero(temperatures.cell(0, 1));
    const int t2 = integerOrZero(temperatures.cell(1, 1));
    if (t1 > t2) c_.Label3.Caption = "Endothermic Transport";
    if (t1 < t2) c_.Label3.Caption = "Exothermic Transport";
    // Distance and cross-section are not taken from the job here: showing a transport job sets
    // both fields to the defaults.
    c_.LabeledEdit3.Text = kDefaultDistance;
    c_.LabeledEdit4.Text = kDefaultCrossSection;
  }
}

JobSettings MainWindow::jobOnScreen() const {
  // Starts from the stored job because the screen does not supply everything: the data file path
  // and the element count are carried over from it.
  JobSettings job = s_.Job;
  job.CalcKind = CalcKind();
  job.ConstantKind = ConstantKind();
  job.Temperature1 = c_.StringGrid2.cell(0, 1);
  if (job.CalcKind == CalculationKind::OneTemperature) {
    // The grid has no cells for these two values at one temperature, so the marker is stored in
    // their place.
    job.Temperature2 = kNotUsed;
    job.TemperatureStep = kNotUsed;
  } else {
    job.Temperature2 = c_.StringGrid2.cell(1, 1);
    job.TemperatureStep = c_.StringGrid2.cell(2, 1);
  }
  job.PressureOrVolume = job.ConstantKind == kConstantPressure ? c_.LabeledEdit1.Text : c_.LabeledEdit2.Text;
  for (int i = 1; i <= job.ElementCount; ++i) {
    // Taken from DataFileElements and not from the grid, whose name column holds the display form
    // made by shownElementName. Only the amount is read from the grid, as text and without a
    // check.
    job.ElementSymbols[static_cast<std::size_t>(i - 1)] = s_.DataFileElements[static_cast<std::size_t>(i - 1)];
    job.ElementAmounts[static_cast<std::size_t>(i - 1)] = c_.StringGrid1.cell(2, i);
  }
  return job;
}

// Overwrites the stored job with the screen. Button5Click and FormClose call it directly before
// WriteSettings.
void MainWindow::speichern_vorbereiten() { s_.Job = jobOnScreen(); }

SeriesOption MainWindow::seriesOnScreen() const {
  // The series check boxes exclude each other ("Mean temperature" and
  // "Quantity" in transport; "Quantity" at one temperature only there).
  if (c_.CheckBox6.Checked) return SeriesOption::MeanTemperature;
  if (c_.CheckBox7.Checked) return SeriesOption::QuantityTransport;
  if (c_.CheckBox9.Checked) return SeriesOption::QuantityOneTemperature;
  return SeriesOption::None;
}

// Gathers the texts as typed and leaves s_.Job unchanged, since it works on the copy from
// jobOnScreen. The series fields are passed along whatever series is chosen; o.series says which
// one is meant.
CalculationRequest MainWindow::calculationRequest() const {
  CalculationOptions o;
  o.tables = {c_.CheckBox2.Checked, c_.CheckBox3.Checked, c_.CheckBox4.Checked, c_.CheckBox5.Checked,
              c_.CheckBox10.Checked};
  o.showListing = c_.CheckBox1.Checked;
  o.series = seriesOnScreen();
  o.meanTemperatures = c_.StringGrid3.row(1);
  o.component = c_.ComboBox3.text();
  o.lower = c_.Edit1.Text;
  o.upper = c_.Edit2.Text;
  o.width = c_.Edit3.Text;
  o.distance = c_.LabeledEdit3.Text;
  o.crossSection = c_.LabeledEdit4.Text;
  return requestFromJob(jobOnScreen(), o);
}

// ---- Calculation kind and constant ------------------------------------------

void MainWindow::selectRadioGroup1(int item) {
  // An unknown number or the kind already selected does nothing, so repeating a selection does not
  // reset the temperatures and options on the screen.
  if (!calculationKindFromNumber(item) || c_.RadioGroup1.ItemIndex == item) return;
  // Stored before the handler runs, because RadioGroup1Click reads the new kind back through
  // CalcKind().
  c_.RadioGroup1.ItemIndex = item;
  RadioGroup1Click();
}

void MainWindow::selectRadioGroup2(int item) {
  if (c_.RadioGroup2.ItemIndex == item) return;
  c_.RadioGroup2.ItemIndex = item;
  RadioGroup2Click();
}

void MainWindow::RadioGroup1Click() {
  const CalculationKind kind = CalcKind();
  s_.ResultsShown = false;
  clearGraphArea();
  hideSheets({Page::QuantityRange, Page::MeanTemperatureRange, Page::OneTemperatureSeries, Page::TransportSeries});
  showSheet(Page::Temperatures);
  // Unticking runs the change handlers, which may still write a saved Delta T into the grid. This
  // has to come before the presets below so that the presets win.
  setCheckBoxes({Box::MeanTemperature, Box::QuantityTransport, Box::QuantityOneTemperature}, false);
  if (kind != CalculationKind::Transport) c_.RadioGroup3.ItemIndex = graphs::kPartialPressures;

  StringGrid& temperatures = c_.StringGrid2;
  if (kind != CalculationKind::OneTemperature) {
    // The columns must exist before they are filled, as the grid has only one after a
    // one-temperature calculation.
    temperatures.setColCount(3);
    temperatures.setRowCount(2);
    temperatures.setCell(2, 0, kTitleDeltaT);
    temperatures.setCell(2, 1, kind == CalculationKind::TemperatureSeries ? "10" : "-10");
    // Only the first temperature is kept; the second is derived from it. From 1000 a temperature
    // series gets 1100 with step 10, a transport gets sink 900 with step -10. Both span ten steps
    // with the right sign, so StringGrid2Exit has nothing to warn about.
    const int t = integerOrZero(temperatures.cell(0, 1));
    if (kind == CalculationKind::TemperatureSeries) {
      temperatures.setCell(1, 1, std::to_string(t + 100));
      temperatures.setCell(0, 0, kTitleT1);
      temperatures.setCell(1, 0, kTitleT2);
      c_.Label3.Caption.clear();
    } else {
      showSheet(Page::TransportSeries);
      temperatures.setCell(0, 0, kTitleSource);
      temperatures.setCell(1, 0, kTitleSink);
      temperatures.setCell(1, 1, std::to_string(t - 100));
      c_.Label3.Caption = "Endothermic Transport";
      c_.LabeledEdit3.Text = kDefaultDistance;
      c_.LabeledEdit4.Text = kDefaultCrossSection;
    }
  }
  if (kind == CalculationKind::OneTemperature) {
    setCheckBoxes({Box::PartialPressures, Box::Solubilities, Box::Efficiencies, Box::MigrationRates}, false);
    showSheet(Page::OneTemperatureSeries);
    setTemperatureGridTitles(CalculationKind::OneTemperature);
  }
  // Distance, cross-section and the direction of transport have a meaning only in transport, so
  // the other kinds empty them.
  if (kind != CalculationKind::Transport) {
    hideSheet(Page::TransportSeries);
    c_.Label3.Caption.clear();
    c_.LabeledEdit3.Text.clear();
    c_.LabeledEdit4.Text.clear();
  }
  if (kind != CalculationKind::OneTemperature) hideSheet(Page::OneTemperatureSeries);
}

// Presets the field of the chosen quantity and empties the other. Every value typed before is
// lost, which is why selectRadioGroup2 calls this only on a real change. Any constant other than
// pressure counts as volume.
void MainWindow::RadioGroup2Click() {
  if (ConstantKind() == kConstantPressure) {
    c_.LabeledEdit1.Text = "1.0";
    c_.LabeledEdit2.Text.clear();
    if (const auto warning = inertGasWarning(workDir_)) ui_.ShowMessage(*warning);
  } else {
    c_.LabeledEdit1.Text.clear();
    c_.LabeledEdit2.Text = "0.02";
  }
}

// ---- Options and tab pages ---------------------------------------------------

void MainWindow::setCheckBox(Box box, bool checked) {
  CheckBox& target = c_.checkBox(box);
  // Ends the recursion between the handlers, which untick each other's boxes. CheckBox2Click
  // unticking "Partial pressures" starts CheckBox2Click again; that call finds the box already
  // clear, unticks "Solubility of components", and the nested calls run out.
  if (target.Checked == checked) return;
  // Set before the handler is called, because the handlers read the new state from the box.
  target.Checked = checked;
  switch (box) {
    case Box::ShowListing:
      CheckBox1Change();
      break;
    case Box::PartialPressures:
    case Box::Solubilities:
      CheckBox2Click();
      break;
    case Box::Efficiencies:
    case Box::MigrationRates:
      CheckBox4Click();
      break;
    case Box::MeanTemperature:
      CheckBox6Change();
      break;
    case Box::QuantityTransport:
      CheckBox7Change();
      break;
    case Box::QuantityOneTemperature:
      CheckBox9Change();
      break;
    case Box::Unplaced:
    case Box::Csv:
      break;
  }
}

// The boxes are set one after the other, so the handler of the first has finished before the
// second changes.
void MainWindow::setCheckBoxes(std::initializer_list<Box> boxes, bool checked) {
  for (Box box : boxes) setCheckBox(box, checked);
}

void MainWindow::CheckBox1Change() {
  // The output window opens only on ticking and only when results exist; unticking does not close
  // it.
  if (s_.ResultsShown && c_.CheckBox1.Checked) ui_.ShowWindow(WindowId::Output);
}

bool MainWindow::pressureTablesApply() const { return pelkaro::pressureTablesApply(CalcKind(), seriesOnScreen()); }

bool MainWindow::transportTablesApply() const { return pelkaro::transportTablesApply(CalcKind(), seriesOnScreen()); }

void MainWindow::CheckBox2Click() {
  // Takes back a tick the user has just made when the kind and series allow no such table. Both
  // boxes go together because one rule governs the pair.
  if (!pressureTablesApply()) setCheckBoxes({Box::PartialPressures, Box::Solubilities}, false);
}

void MainWindow::CheckBox4Click() {
  if (!transportTablesApply()) setCheckBoxes({Box::MigrationRates, Box::Efficiencies}, false);
}

namespace {

// These three pages share one control with a single page in front. The two series pages are not on
// it and never take part in the choice of the front page.
bool onPageControl2(Page page) {
  return page == Page::Temperatures || page == Page::MeanTemperatureRange || page == Page::QuantityRange;
}

}  // namespace

void MainWindow::showSheet(Page page) {
  TabSheet& sheet = c_.sheet(page);
  // The page handlers below run only when a page changes from hidden to visible; showing a visible
  // page again has no effect, and a caller that needs fresh labels must call Sheet4Show itself.
  if (sheet.Visible) return;
  sheet.Visible = true;
  // A page of PageControl2 shown while the page in front is hidden comes to
  // the front.
  if (onPageControl2(page) && !c_.sheet(c_.PageControl2ActiveSheet).Visible) c_.PageControl2ActiveSheet = page;
  if (page == Page::TransportSeries) Sheet1Show();
  if (page == Page::OneTemperatureSeries) Sheet5Show();
  if (page == Page::QuantityRange) Sheet4Show();
}

void MainWindow::hideSheet(Page page) {
  c_.sheet(page).Visible = false;
  // PageControl2 brings its first visible page to the front when the page in
  // front is hidden.
  if (page == c_.PageControl2ActiveSheet) {
    // Takes the first visible page in this fixed order. If none is visible, the hidden page stays
    // recorded as the front one, and the next page shown on this control replaces it in showSheet.
    for (Page first : {Page::Temperatures, Page::MeanTemperatureRange, Page::QuantityRange}) {
      if (c_.sheet(first).Visible) {
        c_.PageControl2ActiveSheet = first;
        break;
      }
    }
  }
}

void MainWindow::hideSheets(std::initializer_list<Page> pages) {
  for (Page page : pages) hideSheet(page);
}

void MainWindow::bringToFront(Page page) {
  // A hidden page is refused, so the front page cannot be set to one the user does not see;
  // callers show the page first.
  if (onPageControl2(page) && c_.sheet(page).Visible) c_.PageControl2ActiveSheet = page;
}

void MainWindow::Sheet1Show() {
  // Sheet1Show and Sheet5Show switch the same controls in opposite directions, so the transport
  // options and the one-temperature option are never visible together.
  c_.Label9.Visible = c_.CheckBox9.Visible = false;
  c_.Label5.Visible = c_.CheckBox6.Visible = c_.CheckBox7.Visible = true;
}

void MainWindow::Sheet5Show() {
  c_.Label5.Visible = c_.CheckBox6.Visible = c_.CheckBox7.Visible = false;
  c_.Label9.Visible = c_.CheckBox9.Visible = true;
}

// ---- What applies ---------------------------------------------------------------

bool MainWindow::EnabledControls::checkBox(Box box) const {
  switch (box) {
    case Box::PartialPressures:
      return PartialPressures;
    case Box::Solubilities:
      return Solubilities;
    case Box::Efficiencies:
      return Efficiencies;
    case Box::MigrationRates:
      return MigrationRates;
    case Box::Csv:
      return Csv;
    // Boxes without a rule of their own here, such as the listing and the series options, count as
    // enabled.
    default:
      return true;
  }
}

// Worked out anew from the current controls at each call and stored nowhere, so it cannot lag
// behind a change of kind, constant or series.
MainWindow::EnabledControls MainWindow::enabledControls() const {
  EnabledControls e;
  e.LabeledEdit1 = ConstantKind() == kConstantPressure;
  e.LabeledEdit2 = ConstantKind() == kConstantVolume;
  e.LabeledEdit3 = e.LabeledEdit4 = CalcKind() == CalculationKind::Transport;
  // Transport efficiencies and migration rates exist only in transport; the
  // graphs of a transport series are those two alone.
  const bool transportItems = CalcKind() == CalculationKind::Transport;
  // The two pressure graphs drop out only while a transport shows series results;
  // startSeriesOption clears that flag and makes them available again.
  const bool otherItems = !(CalcKind() == CalculationKind::Transport && s_.SeriesResults);
  e.RadioGroup3Items[graphs::kPartialPressures] = e.RadioGroup3Items[graphs::kSolubility] = otherItems;
  e.RadioGroup3Items[graphs::kTransportEfficiencies] = e.RadioGroup3Items[graphs::kMigrationRates] = transportItems;
  // The ticks the option rules would take back at once; "CSV" has nothing
  // to convert when no table is written.
  e.PartialPressures = e.Solubilities = pressureTablesApply();
  e.Efficiencies = e.MigrationRates = transportTablesApply();
  // One box of each pair is enough for the test, as both boxes of a pair were given the same value
  // above.
  e.Csv = e.PartialPressures || e.Efficiencies;
  return e;
}

bool MainWindow::graphShown() const {
  const auto& ops = c_.Image1.ops();
  // Text among the drawing operations is the sign of a graph; lines alone do not count, and an
  // area with no operations gives false.
  return std::any_of(ops.begin(), ops.end(), [](const DrawOp& op) { return op.kind == DrawOp::Kind::Text; });
}

// ---- Key filters ---------------------------------------------------------------

char MainWindow::LabeledEdit1KeyPress(char key) { return numberKey(key, ConstantKind() == kConstantPressure); }

char MainWindow::LabeledEdit2KeyPress(char key) { return numberKey(key, ConstantKind() == kConstantVolume); }

char MainWindow::LabeledEdit3KeyPress(char key) { return numberKey(key, CalcKind() == CalculationKind::Transport); }

char MainWindow::Edit1KeyPress(char key) {
  if (key == kKeyBackspace) return key;
  if (key == ',') key = '.';
  // Enter needs no test of its own here: it is neither a digit nor a point and is dropped with the
  // rest.
  return isDigit(key) || key == '.' ? key : kKeyDropped;
}

char MainWindow::StringGrid2KeyPress(char key) {
  if (key == kKeyBackspace) return key;
  // Temperatures are whole numbers, so there is no decimal point; the minus sign is needed for the
  // negative Delta T of an endothermic transport.
  return isDigit(key) || key == '-' ? key : kKeyDropped;
}

// ---- Other buttons -------------------------------------------------------------

void MainWindow::Button2Click() {
  // The main window stays open while the flag set by Button8Click is up.
  if (s_.VizIdevoExists) {
    ui_.ShowMessage("Please Close VizIdevo");
    return;
  }
  ui_.HideWindow(WindowId::Main);
}

void MainWindow::Button8Click() {
  s_.VizIdevoExists = true;
  ui_.ShowWindow(WindowId::VizIdevo);
}

void MainWindow::Button10Click() {
  const auto chosen =
      ui_.OpenDialog({"OpenDialog4", "Open asci file",
                      "Text *.txt|*.txt|Data *.dat|*.dat|Results *.res|*.res|Series results *.ser|*.ser", "", false});
  if (!chosen) return;
  try {
    const fs::path target = exchange_.prepareForWrite("of.tmp");
    // The viewer works from a copy under a fixed name, so the chosen file itself is only read. If
    // the copy fails, the viewer is left as it was.
    if (!CopyFileBytes(*chosen, target)) return;
  } catch (const FileError& e) {
    ui_.ShowMessage(e.what());
    return;
  }
  // Hidden first so that a viewer already open is shown afresh after the new copy is in place.
  ui_.HideWindow(WindowId::FileViewer);
  ui_.ShowWindow(WindowId::FileViewer);
}

void MainWindow::MenuItem8Click() { ui_.ShowWindow(WindowId::About); }

// ---- Graph area ------------------------------------------------------------------

void MainWindow::clearGraphArea() { pelkaro::clearGraphArea(c_.Image1); }

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// argument and hides the free function.
void MainWindow::drawEmptyGraphArea() { pelkaro::drawEmptyGraphArea(c_.Image1); }

fs::path MainWindow::elementTablePath() const { return locateElementTable(workDir_, env_.InstalledElementTable); }

}  // namespace pelkaro
