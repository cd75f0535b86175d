// Takes the pictures of lumbra in docs/images: the Collection tab with the
// Zn-S-Ar example open and a record's curve, and the NASA data tab after a
// search for Cu, O, Cl with some species chosen and fitted.
//
//   lumbra_screenshots OUTPUT_DIR
//
// Run it under a display (scripts/lumbra-screenshots uses Xvfb) or with
// QT_QPA_PLATFORM=offscreen; the window is grabbed with QWidget::grab().
#include "lumbra/app/main_window.hpp"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;
using lumbra::app::UserDialogs;

namespace {

// The dialogs of the pictures: the open dialog answers with the example,
// everything else is printed.
struct ScreenshotDialogs : UserDialogs {
  fs::path toOpen;
  void message(QWidget*, Severity, const QString& title, const QString& text) override {
    std::cerr << "message " << title.toStdString() << ": " << text.toStdString() << "\n";
  }
  void showText(QWidget*, const QString& title, const QString& text) override {
    std::cerr << title.toStdString() << ":\n" << text.toStdString() << "\n";
  }
  bool confirm(QWidget*, const QString&, const QString&) override { return false; }
  SaveChoice askSaveChanges(QWidget*, const QString&) override { return SaveChoice::Discard; }
  std::optional<QString> openFile(QWidget*, const QString&, const QString&) override {
    return QString::fromStdString(toOpen.string());
  }
  std::optional<ChosenFile> saveFile(QWidget*, const SaveRequest&) override { return std::nullopt; }
};

void settle() {
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

bool save(QWidget* w, const fs::path& file) {
  settle();
  const bool ok = w->grab().save(QString::fromStdString(file.string()));
  std::cerr << (ok ? "wrote " : "cannot write ") << file << "\n";
  return ok;
}

template <class T>
T* find(QWidget* parent, const char* name) {
  T* w = parent->findChild<T*>(QString::fromUtf8(name));
  if (!w) {
    std::cerr << "no widget " << name << "\n";
    std::exit(1);
  }
  return w;
}

int rowOf(QTableWidget* table, int column, const QString& text) {
  for (int r = 0; r < table->rowCount(); ++r)
    if (table->item(r, column)->text() == text) return r;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lumbra_screenshots OUTPUT_DIR\n";
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  const fs::path out = fs::absolute(argv[1]);
  const fs::path source(SOURCE_DIR);

  ScreenshotDialogs dialogs;
  dialogs.toOpen = source / "examples" / "zn-s-ar.rec";
  lumbra::app::MainWindow window(dialogs, source / "data" / "thermo.inp");
  lumbra::app::fitOnScreen(&window);
  window.show();
  settle();

  window.openCollection();
  auto* records = find<QTableWidget>(&window, "records");
  const int zns = rowOf(records, 1, QStringLiteral("ZnS"));
  records->selectRow(zns >= 0 ? zns : 0);
  find<QComboBox>(&window, "quantity")->setCurrentIndex(0);
  bool ok = save(&window, out / "lumbra-collection.png");

  window.tabs()->setCurrentWidget(window.nasaTab());
  find<QLineEdit>(&window, "elements")->setText(QStringLiteral("Cu, O, Cl"));
  find<QPushButton>(&window, "search")->click();
  auto* species = find<QTableWidget>(&window, "species");
  window.nasaTab()->selectNone();
  for (const char* name : {"CuCl", "Cu3Cl3", "Cl2", "Cu(s)", "CuCl(l)", "CuO(s)"}) {
    const int row = rowOf(species, 1, QString::fromUtf8(name));
    if (row >= 0) window.nasaTab()->setChosen(static_cast<std::size_t>(row), true);
  }
  find<QLineEdit>(&window, "fitTo")->setText(QStringLiteral("1500"));
  find<QPushButton>(&window, "addFitted")->click();
  species->setCurrentCell(rowOf(species, 1, QStringLiteral("CuCl")), 1);
  ok = save(&window, out / "lumbra-nasa.png") && ok;
  return ok ? 0 : 1;
}
