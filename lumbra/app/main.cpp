// lumbra: the database tool. With arguments it runs the command line
// (lumbra --help) and needs no display; without any it opens the window.
#include "lumbra/app/main_window.hpp"
#include "lumbra/cli/command_line.hpp"
#include "lumbra/core/glenn_import.hpp"

#include <QApplication>

#include <clocale>
#include <iostream>

int main(int argc, char** argv) {
  if (argc > 1) return lumbra::runCommandLine({argv + 1, argv + argc}, std::cout, std::cerr);

  QApplication app(argc, argv);
  // QApplication has switched the C library to the user's locale; numbers
  // in files keep the decimal point whatever the desktop's language.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("lumbra"));
  QApplication::setStyle(QStringLiteral("Fusion"));

  lumbra::app::QtDialogs dialogs;
  lumbra::app::MainWindow window(dialogs, lumbra::installedCoefficientFile());
  lumbra::app::fitOnScreen(&window);
  window.show();
  return QApplication::exec();
}
