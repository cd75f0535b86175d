// The UserInterface of the desktop program: message boxes, file and input
// dialogs with Qt, and the showing and hiding of windows through a
// WindowHost (the main window, which owns the other windows).
//
// Engine runs (RunBlocking) and the pauses of a series (ProcessEvents) keep
// the event loop running so that every window stays painted, but user input
// is swallowed meanwhile: a handler of the main window always runs to its
// end before the next click is taken, and nothing queued during a run is
// replayed afterwards.
#pragma once

#include "frontend/core/user_interface.hpp"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace pelkaro::gui {

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  virtual void showWindow(WindowId window) = 0;
  virtual void hideWindow(WindowId window) = 0;
  // Called before the pending events are handled in ProcessEvents and while
  // an engine run is waited for, so that the host shows the model's state
  // (progress bars) of the running handler.
  virtual void refresh() = 0;
};

// Swallows user input (mouse, keyboard, wheel, window close) for the whole
// application while it is installed.
class InputBlocker : public QObject {
 public:
  InputBlocker();
  ~InputBlocker() override;
  InputBlocker(const InputBlocker&) = delete;
  InputBlocker& operator=(const InputBlocker&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class QtUserInterface : public UserInterface {
 public:
  QtUserInterface() = default;

  // Dialogs are centred on this window.
  void setDialogParent(QWidget* parent) { parent_ = parent; }
  void setHost(WindowHost* host) { host_ = host; }
  // True while an engine run or a series pause is in progress.
  bool busy() const { return busyDepth_ > 0; }

  void ShowMessage(const std::string& text) override;
  std::optional<std::filesystem::path> OpenDialog(const FileDialog& dialog) override;
  std::optional<std::filesystem::path> SaveDialog(const FileDialog& dialog) override;
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& defaultText) override;
  void ShowWindow(WindowId window) override;
  void HideWindow(WindowId window) override;
  void ProcessEvents() override;
  void RunBlocking(const std::function<void()>& work) override;

 protected:
  QWidget* dialogParent() const { return parent_; }

 private:
  QWidget* parent_ = nullptr;
  WindowHost* host_ = nullptr;
  int busyDepth_ = 0;
};

// Qt name filters of a filter text "Name|pattern|Name|pattern": each pair
// becomes "Name (pattern)".
QStringList nameFilters(const std::string& filter);

// The path the user typed with the dialog's default extension added when
// the name has none.
std::filesystem::path withDefaultExtension(const std::filesystem::path& path, const std::string& defaultExt);

QString toQString(const std::string& text);
std::string toStdString(const QString& text);

}  // namespace pelkaro::gui
