// The main window of pelkaro: a thin Qt view over the model
// pelkaro::MainWindow. Every event copies what the user typed into the
// model's controls, calls the model's handler and shows the model again
// (main_window_view.cpp); the widgets, their places and the keyboard paths
// are built apart from that (main_window_layout.cpp).
// The view also owns the other windows (Output, DataFiles, Viewfile, About,
// and VizIdevo and Sort Components on demand) and shows and hides them when
// the model asks through the user interface.
#pragma once

#include "frontend/core/datafile/datafile_creation.hpp"
#include "frontend/core/main_window/main_window_model.hpp"
#include "frontend/tools/about_dialog.hpp"
#include "frontend/tools/picture_view.hpp"
#include "frontend/qt_ui/qt_user_interface.hpp"
#include "frontend/tools/text_windows.hpp"
#include "frontend/tools/vizidevo_window.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pelkaro::gui {

// "Save graph" while the graph area holds no graph.
inline constexpr const char* kNoGraphToSave =
    "There is no graph to save.\nCalculate first, or choose a graph under \"Graphics\".";

class MainWindowView : public QMainWindow, public WindowHost {
 public:
  MainWindowView(QtUserInterface& ui, Environment env);
  ~MainWindowView() override;

  // Start-up: the model's FormCreate, the window shown, then FormShow.
  void start();

  MainWindow& model() { return *model_; }
  // Shows the model's state in the widgets.
  void showModel();

  // The windows beside the main window.
  OutputWindow* outputWindow() const { return output_.get(); }
  DataFilesWindow* dataFilesWindow() const { return dataFiles_.get(); }
  ViewfileWindow* viewfileWindow() const { return viewfile_.get(); }
  AboutDialog* aboutDialog() const { return about_; }
  VizIdevoWindow* vizIdevoWindow() const { return vizIdevo_; }
  PictureView* graph() const { return graph_; }

  // WindowHost
  void showWindow(WindowId window) override;
  void hideWindow(WindowId window) override;
  void refresh() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // Runs a handler of the model: the typed state into the model, the
  // handler, the model back onto the screen. Ignored while another handler
  // runs (its dialogs are open or the engine is running).
  void handle(const std::function<void()>& handler);
  void collect();

  // The widgets and their places (main_window_layout.cpp).
  void buildLayout();
  void buildMenu();
  void showHelp();  // F1: the steps of a calculation
  QWidget* buildJobPanel();
  QWidget* buildElementPanel();
  QWidget* buildConditionsPanel();
  QWidget* buildTemperaturePanel();  // PageControl2 with Sheet2, Sheet3, Sheet4
  void buildTemperatureSheet();
  void buildMeanTemperatureSheet();
  void buildQuantitySheet();
  QWidget* buildSeriesPanel();
  QWidget* buildOutputPanel();
  QWidget* buildGraphPanel();
  QWidget* buildButtonBar();
  QPushButton* makeButton(const char* name, const char* caption);
  QLineEdit* makeEdit(const char* name, std::function<char(char)> filter);
  QTableWidget* makeGrid(const char* name, std::function<char(char)> filter);
  void onFocusChanged(QWidget* old, QWidget* now);
  void setKeyboardPaths();
  QString tabCaption(int sheet) const;
  void showGrid(QTableWidget* table, const StringGrid& grid, bool rowNumbersInHeader);
  void showSheets();
  void showChoices();           // radio groups and check boxes
  void showFields();            // the edit fields and combo boxes
  void showProgressAndGraph();  // the progress bars and the graph area
  void saveGraph();
  void closeVizIdevo();
  void createDataFile();

  QtUserInterface& ui_;
  std::unique_ptr<MainWindow> model_;
  std::unique_ptr<DataFileCreation> creation_;  // "Create data f."
  bool updating_ = false;
  bool inHandler_ = false;
  bool closed_ = false;
  std::optional<std::size_t> graphSignature_;  // of the graph on the screen; 0: none

  // Controls, named as the model's.
  std::map<int, QPushButton*> buttons_;  // Button1..Button11
  QLabel* label_[10] = {};               // Label1..Label9
  QTableWidget* grid1_ = nullptr;
  QTableWidget* grid2_ = nullptr;
  QTableWidget* grid3_ = nullptr;
  QButtonGroup* radio1_ = nullptr;
  QButtonGroup* radio2_ = nullptr;
  QButtonGroup* radio3_ = nullptr;
  QCheckBox* check_[11] = {};  // CheckBox1..CheckBox10
  QLineEdit* labeledEdit_[5] = {};
  QLabel* editLabel_[5] = {};  // the labels of LabeledEdit1..4
  std::vector<QWidget*> tabOrder_;  // the controls in the order of Tab
  QLineEdit* edit_[4] = {};
  QComboBox* combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;
  QComboBox* combo3_ = nullptr;
  QTabWidget* pageControl1_ = nullptr;  // Sheet5, Sheet1
  QTabWidget* pageControl2_ = nullptr;  // Sheet2, Sheet3, Sheet4
  QWidget* sheet_[6] = {};
  std::array<bool, 6> sheetShown_{};
  QProgressBar* progress1_ = nullptr;
  QProgressBar* progress2_ = nullptr;
  PictureView* graph_ = nullptr;
  QLabel* busyLabel_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QDialog* help_ = nullptr;  // "Cancel", shown while the engine runs

  std::unique_ptr<OutputWindow> output_;
  std::unique_ptr<DataFilesWindow> dataFiles_;
  std::unique_ptr<ViewfileWindow> viewfile_;
  AboutDialog* about_ = nullptr;
  // Created on the first VizIdevo click; QPointer turns null when the window
  // is deleted, whoever deletes it.
  QPointer<VizIdevoWindow> vizIdevo_;
};

}  // namespace pelkaro::gui
