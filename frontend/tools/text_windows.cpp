/*
 * Builds text windows whose content passes between a file and one plain text control. Showing a
 * window asks the directory callback where to look, decodes the file found there and puts the text
 * into the control; the editor also sends its text the other way, through a file dialog to an
 * all-or-nothing write. The windows and their controls live on while hidden, so what a control
 * held at the last showing is still there when the next one begins.
 */
#include "frontend/tools/text_windows.hpp"

#include "common/case_insensitive_files.hpp"
#include "frontend/qt_ui/qt_user_interface.hpp"
#include "frontend/tools/widgets.hpp"

#include <QFile>
#include <QHBoxLayout>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace fs = std::filesystem;

namespace pelkaro::gui {

namespace {

QPlainTextEdit* makeTextControl(bool readOnly, bool wrapNever) {
  auto* text = new QPlainTextEdit;
  text->setObjectName(QStringLiteral("Memo1"));
  text->setReadOnly(readOnly);
  text->setFont(fixedFont());
  if (wrapNever) text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return text;
}

QPushButton* makeButton(const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption));
  b->setObjectName(QString::fromUtf8(name));
  b->setMinimumSize(120, 36);
  return b;
}

}  // namespace

// The bytes are tried as UTF-8 as a whole, then decoded again if that fails. An empty file gives
// an empty text, which callers can tell from the nullopt of a file that would not open.
std::optional<QString> readDisplayText(const fs::path& path) {
  QFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  // A lone byte 0xE4 followed by a plain letter is invalid UTF-8; Latin-1 has a character for each
  // byte value, so this second pass cannot fail.
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  // The pair has to go before the single CR: in the other order "a\r\nb" would become "a\n\nb",
  // with an extra blank line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// QSaveFile collects the bytes in a temporary file and commit() puts it in place of the target.
// Returning before commit() drops the temporary file.
std::string writeTextAtomically(const fs::path& path, const QString& text) {
  QSaveFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::WriteOnly)) return "Cannot write " + path.string() + ": " + toStdString(file.errorString());
  QString content = text;
  // A non-empty text gets a final line end: "a" is written as "a\n", "a\n" stays as it is, and an
  // empty text gives an empty file.
  if (!content.isEmpty() && !content.endsWith(QLatin1Char('\n'))) content += QLatin1Char('\n');
  const QByteArray bytes = content.toUtf8();
  if (file.write(bytes) != bytes.size() || !file.commit())
    return "Cannot write " + path.string() + ": " + toStdString(file.errorString());
  return {};
}

// ---- Read-only file windows ----------------------------------------------------

FileTextWindow::FileTextWindow(const QString& caption, std::string fileName, QSize size, WorkDirFn workDir)
    : fileName_(std::move(fileName)), workDir_(std::move(workDir)) {
  setWindowTitle(caption);
  resize(size);
  text_ = makeTextControl(true, true);
  // Alt+L: Alt+C is the main window's Calculate.
  close_ = makeButton("Button1", "C&lose");
  connect(close_, &QPushButton::clicked, this, &QWidget::hide);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addLayout(buttons);
}

void FileTextWindow::showFile() {
  // The directory is asked for at each showing, so a change of working directory takes effect
  // without rebuilding the window. An empty path means that nothing was found.
  const fs::path file = common::findExisting(workDir_(), fileName_);
  if (!file.empty()) {
    if (const auto content = readDisplayText(file)) text_->setPlainText(*content);
  }
  placeOnScreen(this);
  show();
  raise();
}

OutputWindow::OutputWindow(WorkDirFn workDir)
    : FileTextWindow(QStringLiteral("Output"), "ausgabe.txt", QSize(545, 775), std::move(workDir)) {
  setObjectName(QStringLiteral("Form3"));
  setMaximumSize(545, 866);
}

ViewfileWindow::ViewfileWindow(WorkDirFn workDir)
    : FileTextWindow(QStringLiteral("Viewfile"), "of.tmp", QSize(1100, 747), std::move(workDir)) {
  setObjectName(QStringLiteral("Viewfile"));
}

// ---- The data file editor ------------------------------------------------------

DataFilesWindow::DataFilesWindow(UserInterface& ui, WorkDirFn workDir) : ui_(ui), workDir_(std::move(workDir)) {
  setObjectName(QStringLiteral("DataFiles"));
  setWindowTitle(QStringLiteral("DataFiles"));
  resize(832, 768);
  setMinimumSize(400, 400);
  setMaximumSize(900, 800);
  text_ = makeTextControl(false, true);
  save_ = makeButton("Button1", "&Save");
  saveClose_ = makeButton("Button2", "Save + &Close");
  abort_ = makeButton("Button3", "&Abort");
  connect(save_, &QPushButton::clicked, this, [this] { saveAs(); });
  connect(saveClose_, &QPushButton::clicked, this, [this] {
    saveAs();
    hide();
  });
  connect(abort_, &QPushButton::clicked, this, &QWidget::hide);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save_);
  buttons->addWidget(saveClose_);
  buttons->addStretch();
  buttons->addWidget(abort_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addLayout(buttons);
}

void DataFilesWindow::showFile() {
  // Clearing first drops edits left from an earlier showing, so a missing or unreadable file gives
  // an empty editor and not the old text.
  text_->clear();
  const fs::path file = common::findExisting(workDir_(), "datenfile.tmp");
  if (!file.empty()) {
    if (const auto content = readDisplayText(file)) text_->setPlainText(*content);
  }
  placeOnScreen(this);
  show();
  raise();
}

void DataFilesWindow::saveAs() {
  const auto chosen =
      ui_.SaveDialog({"SaveDialog1", "Save as PELKARO Data File", "PELKARO Data File|*.dat", ".dat", true});
  if (!chosen) return;
  // An empty string is the success value here; any other text is shown to the user as it stands.
  const std::string error = writeTextAtomically(withDefaultExtension(*chosen, ".dat"), text_->toPlainText());
  if (!error.empty()) ui_.ShowMessage(error);
}

}  // namespace pelkaro::gui
