// Helpers of the desktop program's tests: a temporary working directory, a
// user interface whose dialogs answer from a script while its windows are
// the real ones, and a main window over both.
#pragma once

#include "tests/support/environment_guard.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_files.hpp"

#include "frontend/app/main_window_view.hpp"
#include "frontend/qt_ui/qt_user_interface.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelkaro::gui::test {

namespace fs = std::filesystem;

inline fs::path SourceDir() { return fs::path(PELKARO_SOURCE_DIR); }
inline fs::path ElementTable() { return SourceDir() / "data" / "pse.pse"; }

using pelkaro::testsupport::ReadAll;
using pelkaro::testsupport::TempDir;
using pelkaro::testsupport::WriteAll;

// Real windows; dialogs and message boxes answer from a script and are
// recorded, with the window each would have opened over. A dialog without a
// scripted answer fails the test.
struct ScriptedQtUi : testsupport::ScriptedUi<QtUserInterface> {
  std::vector<QPointer<QWidget>> messageParents, dialogParents;

  ScriptedQtUi() {
    onMessage = [this](const std::string&) { messageParents.emplace_back(askingWindow()); };
    onDialog = [this](const FileDialog&) { dialogParents.emplace_back(askingWindow()); };
  }
};

// A widget that is not there ends the test with a failure naming it (an
// exception, which the test framework catches) instead of handing the test
// a null pointer to dereference.
struct MissingWidget : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <class T>
T* Find(QObject* parent, const char* name) {
  if (parent == nullptr) throw MissingWidget(std::string("no window to look for ") + name + " in");
  T* w = parent->findChild<T*>(QString::fromUtf8(name));
  if (!w) throw MissingWidget(std::string("no widget ") + name);
  return w;
}

inline void Click(QAbstractButton* b) {
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  // Radio buttons and check boxes take clicks on their box and caption
  // only, which begin at the left edge.
  const bool boxed = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, boxed ? QPoint(6, b->height() / 2) : QPoint());
}

// Makes `w` the active window, so that the focus moves between its fields as
// it does under the user's hands.
inline void Activate(QWidget* w) {
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Triggers the entry `entry` of the menu `menu` of a main window.
// A caption as shown, without the mnemonic marks ("&Files" is "Files").
inline QString Shown(QString text) { return text.remove(QLatin1Char('&')); }

inline void TriggerMenu(QMainWindow* window, const QString& menu, const QString& entry) {
  for (QAction* a : window->menuBar()->actions()) {
    if (Shown(a->text()) == menu && !a->menu() && entry.isEmpty()) return a->trigger();
    if (Shown(a->text()) != menu || !a->menu()) continue;
    for (QAction* e : a->menu()->actions())
      if (Shown(e->text()) == entry) return e->trigger();
  }
  ADD_FAILURE() << "no menu entry " << menu.toStdString() << " / " << entry.toStdString();
}

// Answers the real message boxes of a QtUserInterface while a test clicks
// through a window: each box is recorded with its text, its parent and
// whether it stays on top, then closed with its Yes button when it asks a
// question, else with OK.
class MessageBoxWatcher {
 public:
  struct Seen {
    std::string text;
    QPointer<QWidget> parent;
    bool staysOnTop = false;
  };
  std::vector<Seen> seen;

  MessageBoxWatcher() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      seen.push_back({box->text().toStdString(), box->parentWidget(),
                      (box->windowFlags() & Qt::WindowStaysOnTopHint) != 0});
      if (QAbstractButton* yes = box->button(QMessageBox::Yes))
        yes->click();
      else
        box->accept();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

// Number of pixels of `image` with exactly this colour.
inline int CountColour(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
  return n;
}

// A main window over a temporary working directory, the repository's
// element table and the engine of this build.
struct MainWindowFixture : ::testing::Test {
  TempDir work;
  ScriptedQtUi ui;
  std::unique_ptr<MainWindowView> view;

  Environment Env() const {
    Environment env;
    env.WorkDir = work.path();
    env.InstalledElementTable = ElementTable();
#ifdef PELKARO_ORVEX
    env.EngineProgram = PELKARO_ORVEX;
#endif
    return env;
  }
  void Start() {
    view = std::make_unique<MainWindowView>(ui, Env());
    view->start();
    Activate(view.get());
  }
  void TearDown() override {
    if (view && view->isVisible()) view->close();
    view.reset();
  }
  template <class T>
  T* W(const char* name) {
    return Find<T>(view.get(), name);
  }
  void LoadExampleData() {
    ui.openAnswers.push_back(SourceDir() / "examples" / "cu-o-cl.dat");
    Click(W<QPushButton>("Button3"));
  }
  // A new main window whose engine is `engine`, with `dataFile` loaded, the
  // calculation kind of the radio button `kind` chosen and `amounts` (mmol)
  // typed into the element grid.
  void OpenWithData(const std::filesystem::path& engine, const std::filesystem::path& dataFile, const char* kind,
                    const std::vector<const char*>& amounts) {
    view.reset();
    Environment env = Env();
    env.EngineProgram = engine;
    view = std::make_unique<MainWindowView>(ui, env);
    view->start();
    Activate(view.get());
    ui.openAnswers.push_back(dataFile);
    Click(W<QPushButton>("Button3"));
    Click(W<QRadioButton>(kind));
    auto* grid = W<QTableWidget>("StringGrid1");
    for (std::size_t r = 0; r < amounts.size(); ++r) grid->item(static_cast<int>(r), 1)->setText(amounts[r]);
  }
};

}  // namespace pelkaro::gui::test
