/*
 * Joins the two tabs to one shared document and runs the menus on it. Whatever would discard the
 * collection, that is New, Open or closing the window, first passes mayLeaveCollection, which may
 * lead into save and from there into saveAs; a false result anywhere along that path stops the
 * action. File errors end here as message boxes. After a change the table is shown again and the
 * title is updated, since the document itself sends no signals.
 */
#include "lumbra/app/main_window.hpp"

#include "frontend/core/base/file_utils.hpp"
#include "lumbra/app/qt_text.hpp"
#include "lumbra/cli/command_line.hpp"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>

namespace lumbra::app {

namespace {

const QStringList kCollectionFilters = {QStringLiteral("Record collections (*.rec)"), QStringLiteral("All files (*)")};
// A message box lists at most this many faults of a collection.
constexpr std::size_t kFaultsShown = 30;

QString faultText(const std::filesystem::path& path, const std::vector<std::string>& faults) {
  QString text = QStringLiteral(
                     "%1 has faults. It is open all the same; faulty records and any cut-off end "
                     "are kept and written back as they are.\n\n")
                     .arg(fromPath(path.filename()));
  // With 34 faults the box lists the first 30 and ends with "... and 4 more."
  for (std::size_t i = 0; i < std::min(faults.size(), kFaultsShown); ++i) text += qt(faults[i]) + QLatin1Char('\n');
  if (faults.size() > kFaultsShown) text += QStringLiteral("... and %1 more.\n").arg(faults.size() - kFaultsShown);
  return text;
}

}  // namespace

MainWindow::MainWindow(UserDialogs& dialogs, std::filesystem::path coefficientFile, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
  setObjectName(QStringLiteral("lumbra"));
  collectionTab_ = new CollectionTab(document_, dialogs_);
  nasaTab_ = new NasaTab(document_, dialogs_, std::move(coefficientFile));
  tabs_ = new QTabWidget;
  tabs_->addTab(collectionTab_, QStringLiteral("&Collection"));
  tabs_->addTab(nasaTab_, QStringLiteral("&NASA data"));
  setCentralWidget(tabs_);
  // Creates the actions that updateRecordActions switches on and off, so it must come before the
  // first call of that method.
  makeMenus();

  connect(collectionTab_, &CollectionTab::recordsChanged, this, &MainWindow::updateTitle);
  connect(collectionTab_, &CollectionTab::selectionChanged, this, &MainWindow::updateRecordActions);
  connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::updateRecordActions);
  // The signal carries just an index; the records are read from the document, and the first of the
  // added ones gets selected.
  connect(nasaTab_, &NasaTab::recordsAdded, this, [this](std::size_t first) {
    collectionTab_->showRecords(first);
    updateTitle();
  });
  connect(nasaTab_, &NasaTab::status, this, [this](const QString& text) { statusBar()->showMessage(text, 8000); });

  resize(1260, 700);
  // The Collection tab selected its first record inside its own constructor, before the
  // connections above existed, so the title and the actions are set once by hand.
  updateTitle();
  updateRecordActions();
}

void MainWindow::makeMenus() {
  // The slot may be a member function or a lambda, hence auto. The action is returned for those
  // callers that have to enable and disable it later.
  const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto slot) {
    QAction* a = menu->addAction(text);
    a->setShortcut(keys);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  add(file, QStringLiteral("&New"), QKeySequence::New, &MainWindow::newCollection);
  add(file, QStringLiteral("&Open..."), QKeySequence::Open, &MainWindow::openCollection);
  add(file, QStringLiteral("&Save"), QKeySequence::Save, &MainWindow::save);
  add(file, QStringLiteral("Save &as..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")), &MainWindow::saveAs);
  file->addSeparator();
  // close() goes through closeEvent, so Quit asks about unsaved changes just as the window's close
  // button does.
  add(file, QStringLiteral("&Quit"), QKeySequence(QStringLiteral("Ctrl+Q")), &MainWindow::close);

  // The record actions work on the Collection tab; Add shows it.
  QMenu* record = menuBar()->addMenu(QStringLiteral("&Record"));
  // This action is not kept in a member: it needs no selected record and stays enabled on both
  // tabs.
  add(record, QStringLiteral("&Add..."), QKeySequence(Qt::Key_Insert), [this] {
    tabs_->setCurrentWidget(collectionTab_);
    collectionTab_->addRecord();
  });
  editAction_ =
      add(record, QStringLiteral("&Edit..."), QKeySequence(Qt::Key_F2), [this] { collectionTab_->editRecord(); });
  copyAction_ = add(record, QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+D")),
                    [this] { collectionTab_->copyRecord(); });
  deleteAction_ = add(record, QStringLiteral("&Delete"), QKeySequence(QKeySequence::Delete),
                      [this] { collectionTab_->deleteRecord(); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  add(help, QStringLiteral("&About"), QKeySequence(), &MainWindow::showAbout);
  add(help, QStringLiteral("&Usage of the command line"), QKeySequence(Qt::Key_F1), &MainWindow::showUsage);
}

void MainWindow::updateTitle() { setWindowTitle(qt(document_.windowTitle())); }

// Both the current tab and the selection decide, so this is connected to the change signals of
// each.
void MainWindow::updateRecordActions() {
  // Only while the records are in view: Del in the NASA tab must not
  // delete a record the user cannot see.
  const bool enabled = tabs_->currentWidget() == collectionTab_ && collectionTab_->selectedRecord().has_value();
  // A disabled action does not answer its shortcut either, which is what keeps F2, Ctrl+D and Del
  // from reaching the table while it is hidden.
  for (QAction* a : {editAction_, copyAction_, deleteAction_}) a->setEnabled(enabled);
}

// Returns true when the open collection may be replaced or the window closed. An unmodified
// collection passes without a question.
bool MainWindow::mayLeaveCollection() {
  if (!document_.modified()) return true;
  const QString name =
      document_.path().empty() ? QStringLiteral("The new collection") : fromPath(document_.path().filename());
  switch (dialogs_.askSaveChanges(this, QStringLiteral("%1 has unsaved changes. Save them?").arg(name))) {
    case UserDialogs::SaveChoice::Save:
      // Choosing Save is not enough: a cancelled file dialog or a failed write returns false, and
      // the collection with its changes stays open.
      return save();
    case UserDialogs::SaveChoice::Discard:
      return true;
    case UserDialogs::SaveChoice::Cancel:
      return false;
  }
  // Reached only with a value outside the three choices; refusing keeps the changes.
  return false;
}

void MainWindow::newCollection() {
  if (!mayLeaveCollection()) return;
  document_.startNew();
  collectionTab_->showRecords();
  updateTitle();
}

void MainWindow::openCollection() {
  if (!mayLeaveCollection()) return;
  const auto chosen =
      dialogs_.openFile(this, QStringLiteral("Open collection"), kCollectionFilters.join(QStringLiteral(";;")));
  // Discard only gave permission. If the file dialog is then cancelled, the old collection is
  // still open and still counts as modified.
  if (!chosen) return;
  const std::filesystem::path path = toPath(*chosen);
  std::vector<std::string> faults;
  try {
    // open() throws before it replaces anything, so after a failure the table and the title still
    // match the document and need no refresh.
    faults = document_.open(path);
  } catch (const pelkaro::FileError& e) {
    dialogs_.message(this, UserDialogs::Severity::Warning, QStringLiteral("Open collection"), qt(e.what()));
    return;
  }
  // The records are shown before any message about faults, so the table behind the box already
  // belongs to the new file.
  collectionTab_->showRecords();
  tabs_->setCurrentWidget(collectionTab_);
  updateTitle();
  statusBar()->showMessage(QStringLiteral("%1 records.").arg(document_.size()), 8000);
  if (!faults.empty())
    dialogs_.message(this, UserDialogs::Severity::Warning, QStringLiteral("Open collection"), faultText(path, faults));
}

bool MainWindow::save() {
  // A collection without a file has to get a name first; saveAs then does the writing, and its
  // result is passed on.
  if (document_.path().empty()) return saveAs();
  try {
    document_.saveAs(document_.path());
  } catch (const pelkaro::FileError& e) {
    dialogs_.message(this, UserDialogs::Severity::Warning, QStringLiteral("Save"), qt(e.what()));
    return false;
  }
  updateTitle();
  statusBar()->showMessage(QStringLiteral("Saved %1.").arg(fromPath(document_.path())), 8000);
  return true;
}

bool MainWindow::saveAs() {
  const QString suggested = document_.path().empty() ? QString() : fromPath(document_.path());
  const auto chosen =
      dialogs_.saveFile(this, {QStringLiteral("Save collection as"), kCollectionFilters, suggested, true});
  // Cancelling counts as not saved, which also stops a pending New, Open or close.
  if (!chosen) return false;
  const QString path = withFilterExtension(*chosen, kCollectionFilters);
  // The dialog asked about the name typed; the name with ".rec" added is
  // asked about here.
  if (path != chosen->path && QFileInfo::exists(path) &&
      !dialogs_.confirm(this, QStringLiteral("Save collection as"),
                        QStringLiteral("%1 exists already. Replace it?").arg(path)))
    return false;
  try {
    document_.saveAs(toPath(path));
  } catch (const pelkaro::FileError& e) {
    // The document keeps its former path and its unsaved mark here, so the title remains right
    // without an update.
    dialogs_.message(this, UserDialogs::Severity::Warning, QStringLiteral("Save collection as"), qt(e.what()));
    return false;
  }
  // The document now has the new path and no unsaved changes; the title takes over the name and
  // loses its asterisk.
  updateTitle();
  statusBar()->showMessage(QStringLiteral("Saved %1.").arg(path), 8000);
  return true;
}

// An ignored close event leaves the window open, for instance after Cancel or a failed save.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (mayLeaveCollection())
    event->accept();
  else
    event->ignore();
}

void MainWindow::showAbout() {
  dialogs_.message(this, UserDialogs::Severity::Information, QStringLiteral("About lumbra"),
                   QStringLiteral("lumbra %1\n\nThe database tool of pelkaro: record collections of thermodynamic "
                                  "data in the heat-capacity form for data file creation, and the NASA Glenn "
                                  "coefficient data (McBride, Zehe, Gordon, NASA/TP-2002-211556) fitted to records "
                                  "or written to data files in their exact form.")
                       .arg(QStringLiteral(LUMBRA_VERSION)));
}

void MainWindow::showUsage() { dialogs_.showText(this, QStringLiteral("Usage of the command line"), qt(usageText())); }

// Shrinks a window to the available area of its screen where needed and centres it there. Without
// any screen the window stays as it is.
void fitOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The frame of a window not shown yet is not known: room is kept for a
  // title bar and borders.
  const QSize frame = window->isVisible() ? window->frameGeometry().size() - window->size() : QSize(8, 32);
  // For an area of 1280 x 720 and a hidden window of 1260 x 700, the frame of 8 x 32 leaves 1272 x
  // 688, so the size becomes 1260 x 688. The minimum is applied last and wins, even if the window
  // then exceeds the area.
  const QSize size = window->size().boundedTo(area.size() - frame).expandedTo(window->minimumSizeHint());
  window->resize(size);
  const QSize outer = size + frame;
  // In that example the outer size is 1268 x 720, which puts the window 6 pixels from the left and
  // 0 from the top. For a window larger than the area the offset would be negative; max keeps its
  // top left corner, and with it the title bar, on the screen.
  window->move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
               area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

}  // namespace lumbra::app
