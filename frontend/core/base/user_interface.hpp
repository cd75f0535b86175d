// Everything the main window's handlers need from the user or the screen.
// The Qt window implements it with dialogs and windows; tests implement it
// with a script and record what was shown.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pelkaro {

enum class WindowId {
  Main,    // hiding the main window closes the program; the view then runs FormClose
  Output,  // the listing of the last run
  DataFiles,
  About,
  FileViewer,  // shows "of.tmp"
  VizIdevo,
  SortComponents,
};

struct FileDialog {
  std::string Name;        // the dialog's name (OpenDialog1 ...)
  std::string Title;       // caption, may be empty
  std::string Filter;      // "Text *.txt|*.txt|Data *.dat|*.dat"
  std::string DefaultExt;  // ".jjb", may be empty
  bool AskOverwrite = false;
  int FilterIndex = 0;  // the filter chosen when the dialog opens (0-based)
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // A modal message box; lines are separated by '\n'.
  virtual void ShowMessage(const std::string& text) = 0;
  // The chosen file, or nothing when the user cancelled.
  virtual std::optional<std::filesystem::path> OpenDialog(const FileDialog& dialog) = 0;
  virtual std::optional<std::filesystem::path> SaveDialog(const FileDialog& dialog) = 0;
  // A one-line input; nothing when cancelled.
  virtual std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                                const std::string& defaultText) = 0;
  virtual void ShowWindow(WindowId window) = 0;
  virtual void HideWindow(WindowId window) = 0;
  // Lets the window system handle pending events (repaints, progress bars).
  virtual void ProcessEvents() = 0;
  // Runs `work`, which blocks until a child process has ended (the engine
  // run), and returns when it is done. A window system runs it beside its
  // event loop so that the windows stay painted; user input is not taken
  // meanwhile. The default simply runs it.
  virtual void RunBlocking(const std::function<void()>& work) { work(); }
};

}  // namespace pelkaro
