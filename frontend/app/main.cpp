// pelkaro: the desktop front end. The working directory of the process is
// the job's working directory (configuration file, exchange files with the
// engine). orvex is found beside the program, then on the PATH; the element
// table in the working directory, then in ../share/pelkaro beside the
// program's directory (see element_table.hpp).
#include "frontend/app/main_window_view.hpp"
#include "frontend/core/main_window/batch_mode.hpp"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv) {
  // `pelkaro --batch JOBFILE` and `pelkaro --help` need neither a window nor
  // a display.
  const int batch = pelkaro::pelkaroBatchMain(argc, argv);
  if (batch != pelkaro::kStartWindow) return batch;

  QApplication app(argc, argv);
  // QApplication has switched the C library to the user's locale; numbers
  // in files and exchange files must keep the decimal point whatever the
  // desktop's language (the number module does not depend on it, but any
  // C library conversion elsewhere would).
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("pelkaro"));
  QApplication::setStyle(QStringLiteral("Fusion"));

  pelkaro::gui::QtUserInterface ui;
  pelkaro::gui::MainWindowView window(ui, pelkaro::Environment{});
  window.start();
  return QApplication::exec();
}
