// Helpers of lumbra's window tests: dialogs that answer from a script while
// the windows are real, and a fixture with the main window over the
// repository's coefficient file and a temporary directory.
#pragma once

#include "lumbra/app/main_window.hpp"
#include "tests/support/temp_files.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumbra::app::test {

namespace fs = std::filesystem;
using pelkaro::testsupport::ReadAll;
using pelkaro::testsupport::TempDir;
using pelkaro::testsupport::WriteAll;

inline fs::path SourceDir() { return fs::path(SOURCE_DIR); }
inline fs::path ExampleCollection() { return SourceDir() / "examples" / "zn-s-ar.rec"; }
inline fs::path CoefficientFile() { return SourceDir() / "data" / "thermo.inp"; }

// Every question is recorded with the window it was asked over, and answered
// from the script; a file dialog without a scripted answer fails the test.
struct ScriptedDialogs : UserDialogs {
  struct Asked {
    std::string kind;   // "message", "text", "confirm", "save changes", "open", "save"
    std::string title;  // title, caption or question
    std::string text;
    QPointer<QWidget> parent;
  };
  std::vector<Asked> asked;
  std::deque<std::optional<fs::path>> openAnswers;
  std::deque<std::optional<ChosenFile>> saveAnswers;
  std::deque<bool> confirmAnswers;
  std::deque<SaveChoice> saveChangesAnswers;
  std::vector<SaveRequest> saveRequests;

  void message(QWidget* parent, Severity, const QString& title, const QString& text) override {
    asked.push_back({"message", title.toStdString(), text.toStdString(), parent});
  }
  void showText(QWidget* parent, const QString& title, const QString& text) override {
    asked.push_back({"text", title.toStdString(), text.toStdString(), parent});
  }
  bool confirm(QWidget* parent, const QString& title, const QString& text) override {
    asked.push_back({"confirm", title.toStdString(), text.toStdString(), parent});
    return next(confirmAnswers, "confirmation " + text.toStdString()).value_or(false);
  }
  SaveChoice askSaveChanges(QWidget* parent, const QString& text) override {
    asked.push_back({"save changes", "", text.toStdString(), parent});
    return next(saveChangesAnswers, "question " + text.toStdString()).value_or(SaveChoice::Cancel);
  }
  std::optional<QString> openFile(QWidget* parent, const QString& caption, const QString&) override {
    asked.push_back({"open", caption.toStdString(), "", parent});
    const auto answer = next(openAnswers, "open dialog " + caption.toStdString());
    if (!answer || !*answer) return std::nullopt;
    return QString::fromStdString((*answer)->string());
  }
  std::optional<ChosenFile> saveFile(QWidget* parent, const SaveRequest& request) override {
    asked.push_back({"save", request.caption.toStdString(), "", parent});
    saveRequests.push_back(request);
    const auto answer = next(saveAnswers, "save dialog " + request.caption.toStdString());
    return answer ? *answer : std::nullopt;
  }

  // The scripted answer of a save dialog: `path` with filter `filter`.
  void answerSave(const fs::path& path, int filter = 0) {
    saveAnswers.push_back(ChosenFile{QString::fromStdString(path.string()), filter});
  }
  // The texts of the messages so far (kind "message").
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const Asked& a : asked)
      if (a.kind == "message") out.push_back(a.text);
    return out;
  }

 private:
  template <class T>
  static std::optional<T> next(std::deque<T>& answers, const std::string& what) {
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected " << what;
      return std::nullopt;
    }
    T a = std::move(answers.front());
    answers.pop_front();
    return a;
  }
};

// A widget that is not there ends the test with a failure naming it.
struct MissingWidget : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <class T>
T* Find(QObject* parent, const char* name) {
  T* w = parent ? parent->findChild<T*>(QString::fromUtf8(name)) : nullptr;
  if (!w) throw MissingWidget(std::string("no widget ") + name);
  return w;
}

inline void Click(QAbstractButton* b) {
  ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  QTest::mouseClick(b, Qt::LeftButton);
}

// Triggers the entry `entry` of the menu `menu` ("File", "Open..."), as
// shown without the mnemonic marks.
inline void TriggerMenu(QMainWindow* window, const QString& menu, const QString& entry) {
  const auto shown = [](QString text) { return text.remove(QLatin1Char('&')); };
  for (QAction* a : window->menuBar()->actions()) {
    if (shown(a->text()) != menu || !a->menu()) continue;
    for (QAction* e : a->menu()->actions())
      if (shown(e->text()) == entry) {
        ASSERT_TRUE(e->isEnabled()) << entry.toStdString() << " is disabled";
        return e->trigger();
      }
  }
  ADD_FAILURE() << "no menu entry " << menu.toStdString() << " / " << entry.toStdString();
}

// Makes `w` the active window, as the window system does with a window
// that opens, so that keys and focus go where they go under the user's hands.
inline void Activate(QWidget* w) {
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }))
      << w->metaObject()->className() << " does not become active";
}

struct LumbraWindowFixture : ::testing::Test {
  TempDir temp;
  ScriptedDialogs dialogs;
  std::unique_ptr<MainWindow> window;

  void SetUp() override { Start(CoefficientFile()); }
  void Start(const fs::path& coefficientFile) {
    window = std::make_unique<MainWindow>(dialogs, coefficientFile);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Activate(window.get());
  }
  void TearDown() override {
    // Closing asks nothing more of a test that left unsaved changes.
    dialogs.saveChangesAnswers.assign(4, UserDialogs::SaveChoice::Discard);
    if (window) window->close();
    window.reset();
  }
  template <class T>
  T* W(const char* name) {
    return Find<T>(window.get(), name);
  }
  // Opens `path` through File > Open.
  void Open(const fs::path& path) {
    dialogs.openAnswers.push_back(path);
    TriggerMenu(window.get(), QStringLiteral("File"), QStringLiteral("Open..."));
  }
};

}  // namespace lumbra::app::test
