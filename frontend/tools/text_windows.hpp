// The three text windows of the front end. Each shows one text file of the
// working directory and loads it afresh every time it is shown:
//   "Output"    the listing of the last calculation, "ausgabe.txt";
//   "Viewfile"  a copy of a text file the user chose, "of.tmp";
//   "DataFiles" the data file text made by data file creation,
//               "datenfile.tmp", which the user edits and saves as ".dat".
// Closing a window only hides it.
#pragma once

#include "frontend/core/base/user_interface.hpp"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pelkaro::gui {

using WorkDirFn = std::function<std::filesystem::path()>;

// The text of a file for display (UTF-8, else Latin-1; CR LF and CR line
// ends become LF); nothing when it cannot be read.
std::optional<QString> readDisplayText(const std::filesystem::path& path);

// Writes `text` to `path` so that a failed write leaves an existing file as
// it was. Returns an empty text on success, else a message naming the file.
std::string writeTextAtomically(const std::filesystem::path& path, const QString& text);

// A read-only listing of one file with a "Close" button.
class FileTextWindow : public QWidget {
 public:
  FileTextWindow(const QString& caption, std::string fileName, QSize size, WorkDirFn workDir);

  // Shows the window with the file's current text; when the file is missing
  // the previous text stays.
  void showFile();
  QPlainTextEdit* text() const { return text_; }
  QPushButton* closeButton() const { return close_; }

 private:
  std::string fileName_;
  WorkDirFn workDir_;
  QPlainTextEdit* text_;
  QPushButton* close_;
};

class OutputWindow : public FileTextWindow {
 public:
  explicit OutputWindow(WorkDirFn workDir);
};

class ViewfileWindow : public FileTextWindow {
 public:
  explicit ViewfileWindow(WorkDirFn workDir);
};

class DataFilesWindow : public QWidget {
 public:
  DataFilesWindow(UserInterface& ui, WorkDirFn workDir);

  // Empties the editor and loads "datenfile.tmp" when it exists.
  void showFile();
  QPlainTextEdit* text() const { return text_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* saveCloseButton() const { return saveClose_; }
  QPushButton* abortButton() const { return abort_; }

 private:
  void saveAs();

  UserInterface& ui_;
  WorkDirFn workDir_;
  QPlainTextEdit* text_;
  QPushButton* save_;
  QPushButton* saveClose_;
  QPushButton* abort_;
};

}  // namespace pelkaro::gui
