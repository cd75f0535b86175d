// pelkaro: the desktop front end. The working directory of the process is
// the job's working directory (configuration file, exchange files with the
// engine). orvex is found beside the program, then on the PATH; the element
// table in the working directory, then in ../share/pelkaro beside the
// program's directory (see element_table.hpp).
#include "frontend/app/main_window_view.hpp"
#include "frontend/core/main_window/batch_mode.hpp"
#include "frontend/render/canvas_image.hpp"

#include <QApplication>
#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  // `pelkaro --batch JOBFILE` and `pelkaro --help` need neither a window nor
  // a display. A graph written in batch mode is painted with Qt, whose fonts
  // need an application object: one without a display, made on demand.
  std::unique_ptr<QGuiApplication> painter;
  int painterArgc = 1;
  const auto writeGraph = [&](const pelkaro::Canvas& graph, const std::string& path) {
    if (!QGuiApplication::instance()) {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      // Standard error carries the calculation's messages: Qt's own notes
      // on its set-up (no runtime directory, ...) do not belong there.
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
      });
      painter = std::make_unique<QGuiApplication>(painterArgc, argv);
      std::setlocale(LC_NUMERIC, "C");
    }
    return pelkaro::render::saveGraph(graph, path);
  };
  const int batch = pelkaro::pelkaroBatchMain(argc, argv, writeGraph);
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
