// The main window of pelkaro as a model: its named controls, the job it
// holds and its event handlers, without any window toolkit.
//
// A view (the Qt window, or a test) copies what the user did into
// controls() and calls the handler of the event; dialogs and messages go
// through the UserInterface. Setting a radio group or a check box through
// selectRadioGroup1/2/3 and setCheckBox runs the handler of that control
// when the selection actually changes, as the window toolkit does.
#pragma once

#include "frontend/core/base/exchange_registry.hpp"
#include "frontend/core/base/user_interface.hpp"
#include "frontend/core/calculation/calculation_service.hpp"
#include "frontend/core/graphs/graphs_main.hpp"
#include "frontend/core/job/job_settings.hpp"
#include "frontend/core/main_window/controls.hpp"

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelkaro {

// Where the window finds its working directory and the programs and tables
// it uses; every empty entry means the normal place.
struct Environment {
  std::filesystem::path WorkDir;                // empty: the process's current directory
  std::filesystem::path EngineProgram;          // empty: orvex next to pelkaro, then on PATH
  std::filesystem::path InstalledElementTable;  // empty: share/pelkaro/pse.pse of the installation
  std::string DatabaseTool = "lumbra";
};

// Keys as the key filters see them.
inline constexpr char kKeyEnter = '\r';
inline constexpr char kKeyBackspace = '\b';
inline constexpr char kKeyDropped = '\0';

// What the window holds besides its controls: the job, the last calculation
// and which of its results the graph area can show.
struct MainWindowState {
  JobSettings Job;
  ElementTexts DataFileElements = JobSettings::filled("NN");  // element list of the data file
  std::string JobFileName;
  std::string DataFileName;  // data file name without directory, as in "gm.tmp"
  bool ResultsShown = false;                    // the tables of the last normal calculation can be drawn
  bool SeriesMode = false;                      // the last calculation was a series
  bool SeriesResults = false;                   // ... whose files can be drawn
  int GraphChoice = graphs::kPartialPressures;  // the item of "Graphics" drawn last
  bool VizIdevoExists = false;
  CalculationOutcome LastCalculation = CalculationOutcome::None;
  bool LastRunCancelled = false;
};

class MainWindow {
 public:
  explicit MainWindow(UserInterface& ui, Environment env = {});

  MainWindowControls& controls() { return c_; }
  const MainWindowControls& controls() const { return c_; }
  const MainWindowState& state() const { return s_; }
  const std::filesystem::path& workDir() const { return workDir_; }
  ExchangeFiles& exchange() { return exchange_; }

  // ---- Start-up and close ---------------------------------------------------
  void FormCreate();
  void FormShow();
  void FormClose();

  // ---- Choices: calculation kind, constant, options, graph ---------------
  void selectRadioGroup1(int item);  // runs RadioGroup1Click on a change; an item that is no kind is ignored
  void selectRadioGroup1(CalculationKind kind) { selectRadioGroup1(calculationKindNumber(kind)); }
  void selectRadioGroup2(int item);  // runs RadioGroup2Click on a change
  void selectRadioGroup3(int item);  // runs RadioGroup3Click on a change
  void setCheckBox(Box box, bool checked);  // runs the box's handler on a change

  // ---- Buttons and menu ------------------------------------------------
  void Button1Click();     // Calculate (also the menu "Calculate")
  void Button2Click();     // Quit
  void Button3Click();     // Load data
  void Button4Click();     // Load job
  void Button5Click();     // Save job
  void Button6Click();     // Data base
  void Button8Click();     // VizIdevo
  void Button10Click();    // View file
  void Button11Click();    // "Set" element "to" value
  void MenuItem8Click();   // About
  void MenuItem13Click();  // Molmass
  // "Cancel" while the engine runs: may be called from any thread; the
  // running engine is stopped and the calculation ends without results.
  void CancelClick() { CancelRequested = true; }
  bool cancelRequested() const { return CancelRequested.load(); }
  // The VizIdevo window was closed.
  void vizIdevoClosed() { s_.VizIdevoExists = false; }

  // ---- Leaving and editing the grids ------------------------------------
  void StringGrid1Click();
  void StringGrid2Exit();
  void StringGrid2EditingDone();
  void StringGrid3Exit();

  // ---- Key filters: return the key to pass, kKeyDropped to drop it --------
  char LabeledEdit1KeyPress(char key);
  char LabeledEdit2KeyPress(char key);
  char LabeledEdit3KeyPress(char key);  // also LabeledEdit4
  char Edit1KeyPress(char key);         // also Edit2, Edit3
  char StringGrid2KeyPress(char key);   // also StringGrid3
  char StringGrid1KeyPress(char key);

  // ---- What the window shows ---------------------------------------------
  // The job on the screen as a calculation request (requestFromJob of the
  // job and the options on the screen).
  CalculationRequest calculationRequest() const;
  CalculationKind CalcKind() const {
    return calculationKindFromNumber(c_.RadioGroup1.ItemIndex).value_or(CalculationKind::TemperatureSeries);
  }
  int ConstantKind() const { return c_.RadioGroup2.ItemIndex; }
  // The element table in use: "pse.pse" of the working directory, else the
  // installed one.
  std::filesystem::path elementTablePath() const;

  // Which controls take input now. A control that does not apply (its key
  // filter drops every key, or a choice snaps back) is shown disabled.
  struct EnabledControls {
    bool LabeledEdit1 = true;  // pressure: constant pressure only
    bool LabeledEdit2 = true;  // volume: constant volume only
    bool LabeledEdit3 = true;  // transport distance and cross-section
    bool LabeledEdit4 = true;  //   (transport only)
    bool RadioGroup3Items[4] = {true, true, true, true};  // by graphs::GraphItem
    // A result table that the calculation on the screen does not write
    // cannot be ticked; "CSV" has nothing to convert when no table is
    // written. The other check boxes always take input.
    bool PartialPressures = true, Solubilities = true, Efficiencies = true, MigrationRates = true, Csv = true;
    bool checkBox(Box box) const;
  };
  EnabledControls enabledControls() const;

  // True when the graph area holds a graph (every graph has its titles and
  // tick labels); false for the cleared area and the empty frame.
  bool graphShown() const;

 private:
  // ---- The job on the screen ----------------------------------------------
  // The second half of Load job: takes over a job read from `jobFileName`.
  void loadJob(const JobSettings& settings, const ElementTexts& symbols, const std::string& jobFileName);
  void Uebernehmen();               // JobSettings -> controls
  void speichern_vorbereiten();     // controls -> JobSettings
  JobSettings jobOnScreen() const;  // what speichern_vorbereiten makes of the controls
  SeriesOption seriesOnScreen() const;
  void setTemperatureGridTitles(CalculationKind kind);
  void resetSeriesPages();  // the common first step of Load data and Load job

  // ---- Handlers of the choices ------------------------------------------------
  void RadioGroup1Click();
  void RadioGroup2Click();
  void RadioGroup3Click();
  void CheckBox1Change();
  void CheckBox2Click();   // also CheckBox3
  void CheckBox4Click();   // also CheckBox5
  void CheckBox6Change();  // "Mean temperature"
  void CheckBox7Change();  // "Quantity" in transport
  void CheckBox9Change();  // "Quantity" at one temperature
  void setCheckBoxes(std::initializer_list<Box> boxes, bool checked);
  void showSheet(Page page);  // shows a tab page; Sheet1, Sheet4 and Sheet5 run their Show handler
  void hideSheet(Page page);
  void hideSheets(std::initializer_list<Page> pages);
  void bringToFront(Page page);  // makes a page of PageControl2 the one in front
  void Sheet1Show();
  void Sheet4Show();
  void Sheet5Show();
  void startSeriesOption(ProgressBar& bar);  // the common first step of the series check boxes
  // Fills ComboBox3 with the elements and gas species of the data file;
  // false (with the message) when they cannot be read.
  bool buildComponentList();
  // Whether the tables of partial pressures and solubilities (CheckBox2,
  // CheckBox3) and of transport efficiencies and migration rates (CheckBox4,
  // CheckBox5) are written by the calculation the controls describe.
  bool pressureTablesApply() const;
  bool transportTablesApply() const;

  // ---- Data file and element grid --------------------------------------
  // Fills the element grid from the job's data file; false (with a message,
  // grid unchanged) when the file cannot be loaded.
  bool datenfile();
  void calcmole();
  void calcmass();

  // ---- Calculation and graphs ---------------------------------------------
  CalculationService calculationService(std::function<void()> accepted = {});
  // Runs the calculation service on `request` and shows its report
  // (messages, listing window, graph); `accepted` runs once the checks
  // before the run have passed.
  void runCalculation(const CalculationRequest& request, std::function<void()> accepted);
  void showReport(const CalculationReport& report);
  void bilder();                         // graph of RadioGroup3 for the last normal calculation
  void spezialbilder(bool endOfSeries);  // graph of RadioGroup3 for the last series
  void clearGraphArea();                 // fills the whole area
  void drawEmptyGraphArea();             // fills the area and draws the outer frame

  // The window and the program's own files of the working directory as they
  // were when Calculate was pressed. A cancelled calculation gives them back:
  // the graph, the result tables and the listing of the last finished
  // calculation stay as they were, and its graphs can still be switched.
  struct StateBeforeRun {
    Canvas Image1{kGraphWidth, kGraphHeight};
    std::string DataFileName;
    bool ResultsShown = false;
    bool SeriesMode = false;
    bool SeriesResults = false;
    int GraphChoice = 0;
    int RadioGroup3Item = -1;
    ProgressBar ProgressBar1, ProgressBar2;
    graphs::SeriesGraphInputs SeriesGraph;
    // The names of every file of the working directory, and the content of
    // each recorded exchange file under its name on disk.
    std::vector<std::string> present;
    std::map<std::string, std::string> files;
  };
  StateBeforeRun stateBeforeRun() const;
  void restoreStateBeforeRun(const StateBeforeRun& before);

  MainWindowControls c_;
  MainWindowState s_;
  std::filesystem::path workDir_;
  ExchangeFiles exchange_;
  std::atomic<bool> CancelRequested{false};
  // Delta T of the temperature grid before "Quantity" in transport set it to
  // T(Sink) - T(Source); restored when the option is unticked.
  std::optional<std::string> DeltaTBeforeQuantity;
  // The x axis and titles of the last series, for redrawing its graphs.
  graphs::SeriesGraphInputs SeriesGraph;
  UserInterface& ui_;
  Environment env_;
};

// The amount written by the "Set" tool for item `index` of ComboBox2
// ("10.0" ... "E-6"); empty when no item is selected.
std::string setToolValue(int index);

}  // namespace pelkaro
