/*
 * Carries out the dialogs as modal Qt windows: a call blocks until the user answers and returns a
 * plain value, with a cancelled file choice turned into an empty optional. Saving has two halves:
 * saveFile gives a path and a filter index, and withFilterExtension completes the path from these
 * and the same filter list. Both read the extension out of the filter's text, so its "*.ext" part
 * and the order of the list matter.
 */
#include "lumbra/app/user_dialogs.hpp"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace lumbra::app {

void QtDialogs::message(QWidget* parent, Severity severity, const QString& title, const QString& text) {
  QMessageBox box(severity == Severity::Warning ? QMessageBox::Warning : QMessageBox::Information, title, text,
                  QMessageBox::Ok, parent);
  box.exec();
}

void QtDialogs::showText(QWidget* parent, const QString& title, const QString& text) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  auto* view = new QPlainTextEdit(text);
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // A Close button has the reject role, so its click arrives as rejected; without this connection
  // it would not end the dialog.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(view);
  layout->addWidget(buttons);
  // Wide enough for the usage's lines, within a 1366 x 768 screen.
  const QFontMetrics metrics(view->font());
  // At 8 px a character this gives 92 * 8 = 736 px; at 11 px the 1012 is cut to 1000.
  dialog.resize(std::min(1000, metrics.horizontalAdvance(QString(92, QLatin1Char('x')))), 420);
  buttons->button(QDialogButtonBox::Close)->setFocus();
  dialog.exec();
}

bool QtDialogs::confirm(QWidget* parent, const QString& title, const QString& text) {
  // No is the default button, so a hasty Return does not confirm.
  return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

UserDialogs::SaveChoice QtDialogs::askSaveChanges(QWidget* parent, const QString& text) {
  const auto answer =
      QMessageBox::warning(parent, QStringLiteral("lumbra"), text,
                           QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return SaveChoice::Save;
  if (answer == QMessageBox::Discard) return SaveChoice::Discard;
  // What is neither Save nor Discard, closing the box included, counts as Cancel.
  return SaveChoice::Cancel;
}

std::optional<QString> QtDialogs::openFile(QWidget* parent, const QString& caption, const QString& filter) {
  const QString path = QFileDialog::getOpenFileName(parent, caption, QString(), filter);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

namespace {

// ".png" of "PNG picture (*.png)"; empty when the filter names none.
QString extensionOf(const QString& filter) {
  // Takes the first pattern: "(*.jpg *.jpeg)" gives ".jpg", while "(*)" has no dot after the star
  // and gives an empty text.
  static const QRegularExpression pattern(QStringLiteral("\\*(\\.[A-Za-z0-9]+)"));
  const auto m = pattern.match(filter);
  return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

std::optional<UserDialogs::ChosenFile> QtDialogs::saveFile(QWidget* parent, const SaveRequest& request) {
  QFileDialog dialog(parent, request.caption, request.suggestedName);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(request.filters);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  // The dialog adds the extension of the chosen filter to a name without
  // one before it asks whether to replace a file, so that it asks about the
  // file that will be written.
  dialog.setDefaultSuffix(extensionOf(request.filters.value(0)).mid(1));
  // Keeps the suffix in step when the user changes the filter; mid(1) drops the dot.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) { dialog.setDefaultSuffix(extensionOf(filter).mid(1)); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // indexOf gives -1 for a filter not in the list; max turns that into the first filter.
  return ChosenFile{dialog.selectedFiles().constFirst(),
                    std::max(0, static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter())))};
}

// An extension of another filter counts too: with PNG chosen among PNG and SVG, "a.SVG" stays as
// it is, while "a.v2" matches neither and becomes "a.v2.png". An index outside the list adds
// nothing.
QString withFilterExtension(const UserDialogs::ChosenFile& chosen, const QStringList& filters) {
  const QString suffix = QFileInfo(chosen.path).suffix();
  for (const QString& f : filters)
    if (!suffix.isEmpty() && extensionOf(f).mid(1).compare(suffix, Qt::CaseInsensitive) == 0) return chosen.path;
  return chosen.path + extensionOf(filters.value(chosen.filter));
}

}  // namespace lumbra::app
