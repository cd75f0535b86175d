// Takes the screenshots of docs/images: the main window after a transport
// calculation of the Cu-O-Cl example with the real engine, and VizIdevo with
// the ".tra" file that calculation left next to the data file.
//
//   gui_screenshots OUTPUT_DIR
//
// Run it under a display (Xvfb) or with QT_QPA_PLATFORM=offscreen; the
// windows are grabbed with QWidget::grab().
#include "frontend/app/main_window_view.hpp"
#include "frontend/tools/qt_user_interface.hpp"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;
using namespace pelkaro;
using namespace pelkaro::gui;

namespace {

// Dialogs answer from a list; messages are printed.
class ScriptUi : public QtUserInterface {
 public:
  std::deque<fs::path> answers;
  void ShowMessage(const std::string& text) override { std::cerr << "message: " << text << "\n"; }
  std::optional<fs::path> OpenDialog(const FileDialog&) override { return next(); }
  std::optional<fs::path> SaveDialog(const FileDialog&) override { return next(); }

 private:
  std::optional<fs::path> next() {
    if (answers.empty()) return std::nullopt;
    fs::path p = answers.front();
    answers.pop_front();
    return p;
  }
};

void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

bool save(QWidget* w, const fs::path& file) {
  settle();
  const bool ok = w->grab().save(QString::fromStdString(file.string()));
  std::cerr << (ok ? "wrote " : "cannot write ") << file << "\n";
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: gui_screenshots OUTPUT_DIR\n";
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  const fs::path out = fs::absolute(argv[1]);
  const fs::path source(PELKARO_SOURCE_DIR);
  const fs::path work = fs::temp_directory_path() / "pelkaro-screenshots";
  fs::remove_all(work);
  fs::create_directories(work / "data");
  fs::copy_file(source / "examples" / "cu-o-cl.dat", work / "data" / "cu-o-cl.dat");

  Environment env;
  env.WorkDir = work;
  env.InstalledElementTable = source / "data" / "pse.pse";
  env.EngineProgram = PELKARO_ORVEX;
  ScriptUi ui;
  MainWindowView view(ui, env);
  view.start();
  view.resize(1360, 800);

  // The example transport: 2, 1, 1 mmol Cu, O, Cl in 0.02 l, source 1273 K,
  // sinks down to 1173 K in steps of 20 K.
  ui.answers.push_back(work / "data" / "cu-o-cl.dat");
  view.findChild<QPushButton*>("Button3")->click();
  view.findChild<QRadioButton*>("RadioGroup1_2")->click();
  auto* temps = view.findChild<QTableWidget*>("StringGrid2");
  temps->item(0, 0)->setText("1273");
  temps->item(0, 1)->setText("1173");
  temps->item(0, 2)->setText("-20");
  auto* grid = view.findChild<QTableWidget*>("StringGrid1");
  const char* n[] = {"2.0", "1.0", "1.0"};
  for (int r = 0; r < 3; ++r) grid->item(r, 1)->setText(n[r]);
  emit grid->cellClicked(0, 1);                      // mol and mass follow the amounts, as after typing
  view.findChild<QCheckBox*>("CheckBox1")->click();  // no Output window over the picture
  view.findChild<QPushButton*>("Button1")->click();
  view.findChild<QRadioButton*>("RadioGroup3_3")->click();  // migration rates
  view.findChild<QRadioButton*>("RadioGroup3_0")->click();  // partial pressures
  bool ok = save(&view, out / "main-window-transport.png");

  // VizIdevo with the ".tra" copy next to the data file.
  const fs::path tra = fs::exists(work / "data" / "cu-o-cl.tra")
                           ? work / "data" / "cu-o-cl.tra"
                           : source / "tests" / "graphs" / "data" / "cu-o-cl-transport.tra";
  view.findChild<QPushButton*>("Button8")->click();
  VizIdevoWindow* viz = view.vizIdevoWindow();
  viz->resize(1220, 860);
  ui.answers.push_back(tra);
  viz->findChild<QPushButton*>("Button1")->click();
  viz->findChild<QRadioButton*>("RadioGroup2_3")->click();  // migration rates
  viz->findChild<QCheckBox*>("CheckBox1")->click();         // and the solubility differences
  ok = save(viz, out / "vizidevo-transport.png") && ok;
  viz->close();
  view.close();
  fs::remove_all(work);
  return ok ? 0 : 1;
}
