// The main window of pelkaro as a model: its named controls, the job it
// holds and its event handlers, without any window toolkit.
//
// A view (the Qt window, or a test) copies what the user did into the
// controls and calls the handler of the event; dialogs and messages go
// through the UserInterface. Setting a radio group or a check box through
// selectRadioGroup1/2 and setCheckBox run the handler of that control when the selection
// actually changes, as the window toolkit does.
#pragma once

#include "frontend/core/graphs/canvas.hpp"
#include "frontend/core/main_window/controls.hpp"
#include "frontend/core/calculation/calculation_service.hpp"
#include "frontend/core/calculation/engine_runner.hpp"
#include "frontend/core/base/exchange_registry.hpp"
#include "frontend/core/graphs/graphs_main.hpp"
#include "frontend/core/job/job_settings.hpp"
#include "frontend/core/base/user_interface.hpp"

#include <filesystem>
#include <functional>
#include <atomic>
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
  // false: the window neither reads nor writes "pelkaro.cfg" (batch mode,
  // which takes its job from a job file and must not change the job the
  // window finds at its next start).
  bool UseConfiguration = true;
};

inline constexpr int kGraphWidth = 536;
inline constexpr int kGraphHeight = 440;

// Keys as the key filters see them.
inline constexpr char kKeyEnter = '\r';
inline constexpr char kKeyBackspace = '\b';
inline constexpr char kKeyDropped = '\0';

class MainWindow {
 public:
  explicit MainWindow(UserInterface& ui, Environment env = {});

  // ---- Controls -------------------------------------------------------
  std::string Caption = "PELKARO 5.2 B100324";
  StringGrid StringGrid1{5, 2};  // elements: " ", "Elements", "n / mmol", "n / mol", "m / mg"
  StringGrid StringGrid2{3, 2};  // temperatures
  StringGrid StringGrid3{4, 2};  // mean-temperature series
  Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9;
  RadioGroup RadioGroup1, RadioGroup2, RadioGroup3;
  CheckBox CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox9;
  CheckBox CheckBox10;  // "CSV": the tables next to the data file also as CSV files
  Edit LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4;
  Edit Edit1, Edit2, Edit3;
  ComboBox ComboBox1, ComboBox2, ComboBox3;
  TabSheet Sheet1, Sheet2, Sheet3, Sheet4, Sheet5;
  ProgressBar ProgressBar1, ProgressBar2;
  Canvas Image1{kGraphWidth, kGraphHeight};
  std::string FocusedControl;       // name of the control with the input focus
  int PageControl2ActiveSheet = 2;  // the page of Sheet2..Sheet4 in front

  // ---- Job state --------------------------------------------------------
  JobSettings Job;
  ElementTexts DataFileElements = JobSettings::filled("NN");  // element list of the data file
  std::string JobFileName;
  std::string DataFileName;  // data file name without directory, as in "gm.tmp"
  bool ResultsShown = false;
  bool SeriesMode = false;
  bool SeriesResults = false;
  int GraphChoice = 0;
  std::vector<std::string> ElementList;
  std::vector<std::string> ComponentList;
  bool VizIdevoExists = false;
  CalculationOutcome LastCalculation = CalculationOutcome::None;
  std::filesystem::path WorkDir;
  ExchangeFiles Exchange;

  // ---- Start-up, close and the job on the screen ---------------------------
  void FormCreate();
  void FormShow();
  void FormClose();
  void Uebernehmen();            // JobSettings -> controls
  void speichern_vorbereiten();  // controls -> JobSettings

  // ---- Calculation kind, constant, options -----------------------------
  void selectRadioGroup1(int item);  // runs RadioGroup1Click on a change; an item that is no kind is ignored
  void selectRadioGroup1(CalculationKind kind) { selectRadioGroup1(calculationKindNumber(kind)); }
  void selectRadioGroup2(int item);  // runs RadioGroup2Click on a change
  void RadioGroup1Click();
  void RadioGroup2Click();
  void setCheckBox(int number, bool checked);  // runs the box's handler on a change
  void CheckBox1Change();
  void CheckBox2Click();
  void CheckBox4Click();
  void showSheet(int number);  // shows a tab page; Sheet1 and Sheet5 run their Show handler
  void hideSheet(int number);
  void Sheet1Show();
  void Sheet5Show();
  void Sheet4Show();
  void bringToFront(int sheet);  // makes a page of PageControl2 the one in front

  // ---- Calculation ------------------------------------------------------
  void Button1Click();  // Calculate (also the menu "Calculate")
  // The job on the screen as a calculation request: the controls as typed.
  CalculationRequest calculationRequest() const;
  // Runs the calculation service on `request` in the working directory and
  // shows its report (messages, listing window, graph); batch mode calls
  // it with the request of the loaded job.
  // `accepted` runs once the checks before the run have passed.
  CalculationReport runCalculation(const CalculationRequest& request, std::function<void()> accepted = {});

  // ---- Input rules of the temperature grids and series options ------------
  void StringGrid2Exit();
  void StringGrid2EditingDone();
  void StringGrid3Exit();
  void CheckBox6Change();  // "Mean temperature"
  void CheckBox7Change();  // "Quantity" in transport
  void CheckBox9Change();  // "Quantity" at one temperature
  // Fills ComponentList and ComboBox3 with the elements and gas species of
  // the data file; false (with "Data File not found") when it is missing.
  bool buildComponentList();

  // ---- Graphs -------------------------------------------------------------
  void selectRadioGroup3(int item);  // runs RadioGroup3Click on a change
  void RadioGroup3Click();
  void bilder();                         // graph of RadioGroup3 for the last normal calculation
  void spezialbilder(bool endOfSeries);  // graph of RadioGroup3 for the last series

  // ---- Key filters: return the key to pass, kKeyDropped to drop it --------
  char LabeledEdit1KeyPress(char key);
  char LabeledEdit2KeyPress(char key);
  char LabeledEdit3KeyPress(char key);  // also LabeledEdit4
  char Edit1KeyPress(char key);         // also Edit2, Edit3
  char StringGrid2KeyPress(char key);   // also StringGrid3
  char StringGrid1KeyPress(char key);

  // ---- Buttons and menu ------------------------------------------------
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
  // The second half of Load job: takes over a job read from `jobFileName`.
  void loadJob(const JobSettings& settings, const ElementTexts& symbols, const std::string& jobFileName);

  // ---- Data file and element grid --------------------------------------
  // Fills the element grid from DataFilePath; false (with a message, grid
  // unchanged) when the file cannot be loaded.
  bool datenfile();
  void calcmole();
  void calcmass();
  void StringGrid1Click();

  // ---- Engine run (the steps of a calculation) -------------------------
  // Each shows its own message and returns false when the run cannot go on.
  bool WriteCommandFile(int ITYP, const std::vector<double>& amountsMol, long long T1, long long T2, long long DT);
  bool PrepareEngineFiles(bool deleteCluster);
  // Runs the engine; false (after its message) when it could not be
  // started or was cancelled (LastRunCancelled, "Calculation cancelled").
  bool RunEngine(bool hidden);
  // "Cancel" while the engine runs: may be called from any thread; the
  // running engine is stopped and the calculation ends without results.
  void CancelClick() { CancelRequested = true; }
  std::atomic<bool> CancelRequested{false};
  bool LastRunCancelled = false;
  RunStatus ReadStatus() const;
  int ReadStatusCode() const;

  // ---- Graph area --------------------------------------------------------
  void clearGraphArea();      // fills the whole area
  void drawEmptyGraphArea();  // fills the area and draws the outer frame

  // The element table in use: "pse.pse" of the working directory, else the
  // installed one.
  std::filesystem::path elementTablePath() const;
  // The element amounts of the grid in mol (mmol / 1000; 0 for a text that
  // is not a number), rows 1..NE.
  std::vector<double> gridAmountsMol() const;

  CalculationKind CalcKind() const {
    return calculationKindFromNumber(RadioGroup1.ItemIndex).value_or(CalculationKind::TemperatureSeries);
  }
  int ConstantKind() const { return RadioGroup2.ItemIndex; }

  // Which controls take input now. A control that does not apply (its key
  // filter drops every key, or a choice snaps back) is shown disabled.
  struct EnabledControls {
    bool LabeledEdit1 = true;  // pressure: constant pressure only
    bool LabeledEdit2 = true;  // volume: constant volume only
    bool LabeledEdit3 = true;  // transport distance and cross-section
    bool LabeledEdit4 = true;  //   (transport only)
    bool RadioGroup3Items[4] = {true, true, true, true};
    // CheckBox1..CheckBox10 by number (item 0 unused): a result table that
    // the calculation on the screen does not write cannot be ticked.
    bool CheckBoxes[11] = {true, true, true, true, true, true, true, true, true, true, true};
  };
  EnabledControls enabledControls() const;

  // True when the graph area holds a graph (every graph has its titles and
  // tick labels); false for the cleared area and the empty frame.
  bool graphShown() const;

 private:
  // Delta T of the temperature grid before "Quantity" in transport set it to
  // T(Sink) - T(Source); restored when the option is unticked.
  std::optional<std::string> DeltaTBeforeQuantity;
  // The x axis and titles of the last series, for redrawing its graphs.
  graphs::SeriesGraphInputs SeriesGraph;

  // Whether the tables of partial pressures and solubilities (CheckBox2,
  // CheckBox3) and of transport efficiencies and migration rates (CheckBox4,
  // CheckBox5) are written by the calculation the controls describe.
  bool pressureTablesApply() const;
  bool transportTablesApply() const;

  CheckBox& checkBox(int number);
  TabSheet& sheet(int number);
  void setTemperatureGridTitles(CalculationKind kind);
  void resetSeriesPages();  // the common first step of Load data and Load job

  CalculationService calculationService(std::function<void()> accepted = {});
  void showReport(const CalculationReport& report);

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
  void restoreStateBeforeRun(const StateBeforeRun& state);

  UserInterface& ui_;
  Environment env_;
};

// The amount written by the "Set" tool for item `index` of ComboBox2
// ("10.0" ... "E-6"); empty when no item is selected.
std::string setToolValue(int index);

}  // namespace pelkaro
