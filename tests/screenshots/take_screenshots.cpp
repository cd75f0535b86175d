// Takes the screenshots of docs/images: the main window after a transport
// calculation of the Cu-O-Cl example with the real engine, the same window
// after a mean-temperature series, VizIdevo with the ".tra" file that the
// calculation left next to the data file and with the ".tra" of the
// Zn-Cd-S-Ar transport (a mixed crystal), and Sort Components with the
// message of an incomplete running order in front of it.
//
//   gui_screenshots OUTPUT_DIR
//
// Run it under a display (Xvfb) or with QT_QPA_PLATFORM=offscreen; the
// windows are grabbed with QWidget::grab().
#include "tests/support/scripted_ui.hpp"

#include "frontend/app/main_window_view.hpp"
#include "frontend/qt_ui/qt_user_interface.hpp"
#include "frontend/tools/sort_components_dialog.hpp"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;
using namespace pelkaro;
using namespace pelkaro::gui;

namespace {

// The tests' scripted user interface over the real windows: open dialogs
// answer from the list (nothing once it has run out), messages are printed.
struct ScreenshotUi : pelkaro::testsupport::ScriptedUi<QtUserInterface> {
  ScreenshotUi() {
    onMessage = [](const std::string& text) { std::cerr << "message: " << text << "\n"; };
    unscripted = [](const std::string&) {};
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
  ScreenshotUi ui;
  MainWindowView view(ui, env);
  view.start();
  view.resize(1360, 800);

  // The example transport: 2, 1, 1 mmol Cu, O, Cl in 0.02 l, source 1273 K,
  // sinks down to 1173 K in steps of 20 K.
  ui.openAnswers.push_back(work / "data" / "cu-o-cl.dat");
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
                           : source / "tests" / "frontend" / "data" / "cu-o-cl-transport.tra";
  view.findChild<QPushButton*>("Button8")->click();
  VizIdevoWindow* viz = view.vizIdevoWindow();
  viz->resize(1220, 860);
  ui.openAnswers.push_back(tra);
  viz->findChild<QPushButton*>("Button1")->click();
  viz->findChild<QRadioButton*>("RadioGroup2_3")->click();  // migration rates
  viz->findChild<QCheckBox*>("CheckBox1")->click();         // and the solubility differences
  ok = save(viz, out / "vizidevo-transport.png") && ok;

  // VizIdevo with the ".tra" of the Zn-Cd-S-Ar transport: the mixed crystal
  // Zn(y)Cd(1-y)S with its composition at every sink, its migration rates
  // in mol/h.
  ui.openAnswers.push_back(source / "tests" / "frontend" / "data" / "zn-cd-s-ar-transport.tra");
  viz->findChild<QPushButton*>("Button1")->click();
  viz->findChild<QRadioButton*>("RadioGroup3_1")->click();  // mol/h
  viz->findChild<QRadioButton*>("RadioGroup2_3")->click();  // migration rates
  ok = save(viz, out / "vizidevo-mixed-crystal.png") && ok;
  viz->close();

  // A mean-temperature series of the same transport (mean 1173 ... 1273 K in
  // steps of 20 K, Delta T = -100 K): its migration rates.
  view.findChild<QCheckBox*>("CheckBox6")->click();
  auto* series = view.findChild<QTableWidget*>("StringGrid3");
  const char* cells[] = {"1173", "1273", "20", "-100"};
  for (int c = 0; c < 4; ++c) series->item(0, c)->setText(cells[c]);
  view.findChild<QPushButton*>("Button1")->click();
  ok = save(&view, out / "main-window-series.png") && ok;

  // Sort Components over the main window, with the message of a running
  // order that is not complete in front of it (as the user sees it: the
  // message box drawn at its place over the window).
  {
    fs::create_directories(work / "sort");
    std::ofstream(work / "sort" / "k_feste.txt") << "Cu\r\nO\r\n";
    std::ofstream(work / "sort" / "k_gase.txt") << "Cl\r\nAr\r\n";
    QtUserInterface realUi;
    ExchangeFiles files(work / "sort");
    SortComponents order(realUi, files);
    SortComponentsDialog dialog(order, &view);
    dialog.setModal(true);
    dialog.show();
    settle();
    QTimer::singleShot(200, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) {
        ok = false;
        std::cerr << "no message in front of Sort Components\n";
        return;
      }
      settle();
      const QRect d = dialog.frameGeometry(), b = box->frameGeometry();
      QPixmap shot(d.united(b).size());
      shot.fill(Qt::white);
      QPainter painter(&shot);
      const QPoint origin = d.united(b).topLeft();
      painter.drawPixmap(dialog.geometry().topLeft() - origin, dialog.grab());
      painter.drawPixmap(box->geometry().topLeft() - origin, box->grab());
      painter.end();
      const fs::path file = out / "sort-components-message.png";
      const bool saved = shot.save(QString::fromStdString(file.string()));
      std::cerr << (saved ? "wrote " : "cannot write ") << file << "\n";
      ok = saved && ok;
      box->accept();
    });
    dialog.continueButton()->click();  // nothing placed yet: "Running Order incomplete"
    dialog.reject();
  }
  view.close();
  fs::remove_all(work);
  return ok ? 0 : 1;
}
