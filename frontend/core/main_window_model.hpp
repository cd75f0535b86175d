// The main window of pelkaro as a model: its named controls, the job it
// holds and its event handlers, without any window toolkit.
//
// A view (the Qt window, or a test) copies what the user did into the
// controls and calls the handler of the event; dialogs and messages go
// through the UserInterface. Setting a radio group or a check box through
// selectRadioGroup1/2 and setCheckBox run the handler of that control when the selection
// actually changes, as the window toolkit does.
#pragma once

#include "frontend/core/canvas.hpp"
#include "frontend/core/controls.hpp"
#include "frontend/core/engine_runner.hpp"
#include "frontend/core/exchange_registry.hpp"
#include "frontend/core/job_settings.hpp"
#include "frontend/core/user_interface.hpp"

#include <filesystem>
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
  Edit LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4;
  Edit Edit1, Edit2, Edit3;
  ComboBox ComboBox1, ComboBox2, ComboBox3;
  TabSheet Sheet1, Sheet2, Sheet3, Sheet4, Sheet5;
  ProgressBar ProgressBar1, ProgressBar2;
  Canvas Image1{kGraphWidth, kGraphHeight};
  std::string FocusedControl;  // name of the control with the input focus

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
  std::filesystem::path WorkDir;
  ExchangeFiles Exchange;

  // ---- Start-up, close and the job on the screen ---------------------------
  void FormCreate();
  void FormShow();
  void FormClose();
  void Uebernehmen();            // JobSettings -> controls
  void speichern_vorbereiten();  // controls -> JobSettings

  // ---- Calculation kind, constant, options -----------------------------
  void selectRadioGroup1(int item);  // runs RadioGroup1Click on a change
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
  bool RunEngine(bool hidden);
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

  int CalcKind() const { return RadioGroup1.ItemIndex; }
  int ConstantKind() const { return RadioGroup2.ItemIndex; }

 private:
  CheckBox& checkBox(int number);
  TabSheet& sheet(int number);
  void setTemperatureGridTitles(int kind);
  void resetSeriesPages();  // the common first step of Load data and Load job

  UserInterface& ui_;
  Environment env_;
};

// The amount written by the "Set" tool for item `index` of ComboBox2
// ("10.0" ... "E-6"); empty when no item is selected.
std::string setToolValue(int index);

}  // namespace pelkaro
