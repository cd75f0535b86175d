/*
 * Builds the About window once and lets it be shown again and again: the constructor lays out the
 * version line, the credits and the OK button, and OK merely hides the dialog. The credits text
 * takes its release number from a build macro. Each call of showCentred places the dialog over the
 * main window anew before showing it.
 */
#include "frontend/tools/about_dialog.hpp"

#include "frontend/tools/widgets.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#ifndef PELKARO_VERSION
// Must be a string literal, because aboutCredits passes it to QStringLiteral; with this fallback
// the credits read "release unknown."
#define PELKARO_VERSION "unknown"
#endif

namespace pelkaro::gui {

QString aboutCredits() {
  return QStringLiteral(
             "Heterogeneous equilibria and chemical vapour transport\n"
             "for solid-state chemists.\n\n"
             "Desktop front end pelkaro and equilibrium engine orvex,\n"
             "release %1.\n\n"
             "Written by the orvex and pelkaro developers, 2026.\n"
             "Licence: BSD-3-Clause.")
      .arg(QStringLiteral(PELKARO_VERSION));
}

AboutDialog::AboutDialog(QWidget* mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow) {
  // The style sheet below selects the dialog by this name, so the two must change together or the
  // cream background is lost.
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("About PELKARO"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(false);
  // The fixed size also means that width() and height() are already right in showCentred before
  // the first show.
  setFixedSize(400, 300);

  auto* panel = new QFrame;
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::StyledPanel);
  // Cream dialog, silver panel with a single border.
  setStyleSheet(QStringLiteral("QDialog#Form2 { background: rgb(255, 255, 176); }"));
  panel->setStyleSheet(QStringLiteral("#Panel1 { background: rgb(192, 192, 192); border: 1px solid black; }"));
  version_ = new QLabel(QStringLiteral("PELKARO Version 5.2 Beta"));
  version_->setObjectName(QStringLiteral("Label1"));
  QFont big = version_->font();
  big.setPointSizeF(big.pointSizeF() * 1.3);
  big.setBold(true);
  version_->setFont(big);
  credits_ = new QLabel(aboutCredits());
  credits_->setObjectName(QStringLiteral("Memo1"));
  credits_->setWordWrap(true);
  credits_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->addWidget(version_, 0, Qt::AlignHCenter);
  panelLayout->addSpacing(8);
  panelLayout->addWidget(credits_);
  panelLayout->addStretch();

  ok_ = new QPushButton(QStringLiteral("OK"));
  ok_->setObjectName(QStringLiteral("Button1"));
  ok_->setDefault(true);
  ok_->setMinimumSize(90, 32);
  connect(ok_, &QPushButton::clicked, this, &QWidget::hide);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addLayout(buttons);
}

void AboutDialog::showCentred() {
  if (mainWindow_) {
    const QRect main = mainWindow_->frameGeometry();
    // Half of 400 x 300 is taken off the centre: with the main window centred at (960, 540), the
    // dialog starts at (760, 390).
    move(main.center() - QPoint(width() / 2, height() / 2));
  }
  placeOnScreen(this, mainWindow_);
  show();
  // show() does nothing for a dialog that is already visible, so raise() brings it to the front.
  raise();
}

}  // namespace pelkaro::gui
