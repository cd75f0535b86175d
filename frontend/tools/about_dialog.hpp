// "About PELKARO": version, authors and licence. Created at start-up, shown
// on top of the main window and centred on it; "OK" only hides it.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace pelkaro::gui {

// The credits of the About window (below its version line).
QString aboutCredits();

class AboutDialog : public QDialog {
 public:
  explicit AboutDialog(QWidget* mainWindow);

  // Shows the dialog centred on the main window.
  void showCentred();
  QLabel* versionLabel() const { return version_; }
  QLabel* creditsLabel() const { return credits_; }
  QPushButton* okButton() const { return ok_; }

 private:
  QWidget* mainWindow_;
  QLabel* version_;
  QLabel* credits_;
  QPushButton* ok_;
};

}  // namespace pelkaro::gui
