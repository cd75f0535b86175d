// The questions and messages of the lumbra window. Every one opens in front
// of the window that asks (its parent), and all go through this interface,
// so that a test can answer them from a script while the windows are real.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace lumbra::app {

class UserDialogs {
 public:
  enum class Severity { Information, Warning };
  enum class SaveChoice { Save, Discard, Cancel };
  struct SaveRequest {
    QString caption;
    QStringList filters;    // "PNG picture (*.png)", ...; the first is chosen at the start
    QString suggestedName;  // a file name or path to start with
    bool confirmOverwrite = true;
  };
  struct ChosenFile {
    QString path;
    int filter = 0;  // index of the filter chosen
  };

  virtual ~UserDialogs() = default;
  virtual void message(QWidget* parent, Severity severity, const QString& title, const QString& text) = 0;
  // A long text in a fixed-width font (the usage of the command line).
  virtual void showText(QWidget* parent, const QString& title, const QString& text) = 0;
  // Yes or no; true for yes.
  virtual bool confirm(QWidget* parent, const QString& title, const QString& text) = 0;
  // Save, Discard or Cancel for unsaved changes.
  virtual SaveChoice askSaveChanges(QWidget* parent, const QString& text) = 0;
  // Nothing when the user cancels.
  virtual std::optional<QString> openFile(QWidget* parent, const QString& caption, const QString& filter) = 0;
  virtual std::optional<ChosenFile> saveFile(QWidget* parent, const SaveRequest& request) = 0;
};

// The dialogs with Qt's message boxes and file dialogs.
class QtDialogs : public UserDialogs {
 public:
  void message(QWidget* parent, Severity severity, const QString& title, const QString& text) override;
  void showText(QWidget* parent, const QString& title, const QString& text) override;
  bool confirm(QWidget* parent, const QString& title, const QString& text) override;
  SaveChoice askSaveChanges(QWidget* parent, const QString& text) override;
  std::optional<QString> openFile(QWidget* parent, const QString& caption, const QString& filter) override;
  std::optional<ChosenFile> saveFile(QWidget* parent, const SaveRequest& request) override;
};

// The path chosen with the extension of the chosen filter ("*.png") added
// when the name has none of the filters' extensions.
QString withFilterExtension(const UserDialogs::ChosenFile& chosen, const QStringList& filters);

}  // namespace lumbra::app
