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

#include "frontend/core/base/user_interface.hpp"

#include <QObject>
#include <QPointer>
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

// What the user may still do while the engine runs: click the Cancel
// button, press Esc, or close a window, which asks whether to cancel.
struct CancelControls {
  QPointer<QWidget> button;        // its clicks pass the blocker
  std::function<void()> cancel;    // Esc, the button, or "Yes" on closing
  // The window the user closed and answered "Yes" for: it closes once the
  // handler that ran the calculation has ended.
  QPointer<QWidget> closeAfterRun;
};

// Swallows user input (mouse, keyboard, wheel, window close) for the whole
// application while it is installed, except the ways to cancel.
class InputBlocker : public QObject {
 public:
  explicit InputBlocker(CancelControls* cancel = nullptr);
  ~InputBlocker() override;
  InputBlocker(const InputBlocker&) = delete;
  InputBlocker& operator=(const InputBlocker&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool askCancel(QObject* closing);
  bool reachesCancelButton(QObject* watched, QEvent* event) const;
  CancelControls* cancel_;
  bool asking_ = false;
};

// Messages and dialogs open in front of the window that asked for them, as
// its children: the modal window that is open (Sort Components), else the
// window of the user's last click or key press (VizIdevo, the main window),
// else the dialog parent set here (the main window).
class QtUserInterface : public QObject, public UserInterface {
 public:
  QtUserInterface();
  ~QtUserInterface() override;
  QtUserInterface(const QtUserInterface&) = delete;
  QtUserInterface& operator=(const QtUserInterface&) = delete;

  // The window dialogs belong to when no other window asked.
  void setDialogParent(QWidget* parent) { parent_ = parent; }
  // The parent the next message or dialog gets.
  QWidget* askingWindow() const;
  void setHost(WindowHost* host) { host_ = host; }
  // True while an engine run or a series pause is in progress.
  bool busy() const { return busyDepth_ > 0; }
  // The Cancel button and action offered while the engine runs.
  void setCancelControls(QWidget* button, std::function<void()> cancel) {
    cancel_.button = button;
    cancel_.cancel = std::move(cancel);
  }
  // The window to close now that the calculation the user cancelled on
  // closing it has ended (null when there is none); asked once.
  QWidget* takeWindowToClose();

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
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Counts the dialogs of this interface that are open: input to them does
  // not change the asking window.
  struct DialogOpen {
    explicit DialogOpen(int& depth) : depth_(depth) { ++depth_; }
    ~DialogOpen() { --depth_; }
    DialogOpen(const DialogOpen&) = delete;
    DialogOpen& operator=(const DialogOpen&) = delete;
    int& depth_;
  };

  QWidget* parent_ = nullptr;
  CancelControls cancel_;
  QPointer<QWidget> lastInputWindow_;
  int dialogDepth_ = 0;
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
