// pelkaro: the desktop front end. The working directory of the process is
// the job's working directory (configuration file, exchange files with the
// engine).
#include "frontend/app/main_window_view.hpp"
#include "frontend/core/engine_runner.hpp"

#include <QApplication>

#include <system_error>

namespace fs = std::filesystem;

namespace {

// The element table of an installation lies in ../share/pelkaro beside the
// program's bin directory; a build tree keeps a copy at the same place.
fs::path installedElementTable() {
  std::error_code ec;
  const fs::path table = pelkaro::executableDirectory() / ".." / "share" / "pelkaro" / "pse.pse";
  return fs::is_regular_file(table, ec) ? fs::weakly_canonical(table, ec) : fs::path();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("pelkaro"));
  QApplication::setStyle(QStringLiteral("Fusion"));

  pelkaro::Environment env;
  env.InstalledElementTable = installedElementTable();
  pelkaro::gui::QtUserInterface ui;
  pelkaro::gui::MainWindowView window(ui, env);
  window.start();
  return QApplication::exec();
}
