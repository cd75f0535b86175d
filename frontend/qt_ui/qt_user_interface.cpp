#include "frontend/qt_ui/qt_user_interface.hpp"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <exception>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace pelkaro::gui {

QString toQString(const std::string& text) { return QString::fromStdString(text); }
std::string toStdString(const QString& text) { return text.toStdString(); }

// ---- Input blocking -------------------------------------------------------

InputBlocker::InputBlocker(CancelControls* cancel) : cancel_(cancel) { qApp->installEventFilter(this); }
InputBlocker::~InputBlocker() { qApp->removeEventFilter(this); }

namespace {

// The widget window a close event is meant for: the widget itself, or the
// top-level widget of a platform window.
QWidget* closingWidget(QObject* watched) {
  if (watched->isWidgetType()) return static_cast<QWidget*>(watched)->window();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() == watched) return top;
  return nullptr;
}

}  // namespace

bool InputBlocker::askCancel(QObject* closing) {
  asking_ = true;
  QWidget* parent = QApplication::activeWindow();
  const auto answer = QMessageBox::question(parent, QStringLiteral("PELKARO"),
                                            QStringLiteral("A calculation is running.\nCancel it?"));
  asking_ = false;
  if (answer == QMessageBox::Yes && cancel_ && cancel_->cancel) {
    cancel_->cancel();
    cancel_->closeAfterRun = closingWidget(closing);
  }
  return true;
}

// A click reaches the platform window of the button's window first, which
// hands it on to the widget under the pointer; both must let it through.
// A release ends a press begun on the button wherever the pointer is, so
// that the button does not stay pressed.
bool InputBlocker::reachesCancelButton(QObject* watched, QEvent* event) const {
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
  QWidget* button = cancel_ ? cancel_->button.data() : nullptr;
  if (!button || !button->isVisible() || !button->isEnabled()) return false;
  if (auto* w = qobject_cast<QWidget*>(watched)) return w == button || button->isAncestorOf(w);
  if (watched != button->window()->windowHandle()) return false;
  auto* b = qobject_cast<QAbstractButton*>(button);
  if (event->type() == QEvent::MouseButtonRelease && b && b->isDown()) return true;
  const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
  return button->rect().contains(button->mapFrom(button->window(), at));
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
  if (asking_) return QObject::eventFilter(watched, event);  // the question box takes its input
  const bool canCancel = cancel_ && cancel_->cancel;
  if (canCancel && reachesCancelButton(watched, event)) return QObject::eventFilter(watched, event);
  if (canCancel && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    cancel_->cancel();
    return true;
  }
  // A window's close reaches its platform window first, then the widget.
  const bool windowClose =
      watched->isWindowType() || (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow());
  if (canCancel && event->type() == QEvent::Close && windowClose) {
    // A window closed while the engine writes its files would lose them:
    // the user is asked whether to cancel the calculation instead.
    event->ignore();
    return askCancel(watched);
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    case QEvent::Close:
      // A window closed while the engine writes its files would lose them.
      event->ignore();
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}

// ---- Dialogs ----------------------------------------------------------------

QStringList nameFilters(const std::string& filter) {
  QStringList parts = toQString(filter).split(QLatin1Char('|'));
  QStringList result;
  for (int i = 0; i + 1 < parts.size(); i += 2) result << parts[i] + QStringLiteral(" (") + parts[i + 1] + ')';
  if (parts.size() % 2 == 1 && !parts.back().isEmpty()) result << parts.back();
  return result;
}

fs::path withDefaultExtension(const fs::path& path, const std::string& defaultExt) {
  if (defaultExt.empty() || path.has_extension()) return path;
  fs::path p = path;
  p += defaultExt.front() == '.' ? defaultExt : "." + defaultExt;
  return p;
}

namespace {

// The directory each dialog showed last, so that it opens there again.
std::map<std::string, QString>& lastDirectories() {
  static std::map<std::string, QString> dirs;
  return dirs;
}

// A dialog opened over a window that stays on top of the others must stay on
// top too, or it opens behind that window and the program looks frozen.
void keepAboveParent(QWidget* dialog, QWidget* parent) {
  if (parent && (parent->window()->windowFlags() & Qt::WindowStaysOnTopHint))
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

std::optional<fs::path> runFileDialog(QWidget* parent, const FileDialog& d, bool save) {
  QFileDialog dialog(parent);
  keepAboveParent(&dialog, parent);
  if (!d.Title.empty()) dialog.setWindowTitle(toQString(d.Title));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = nameFilters(d.Filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(d.FilterIndex, filters.front()));
  }
  if (!d.DefaultExt.empty())
    dialog.setDefaultSuffix(toQString(d.DefaultExt.front() == '.' ? d.DefaultExt.substr(1) : d.DefaultExt));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !d.AskOverwrite);
  const auto dir = lastDirectories().find(d.Name);
  if (dir != lastDirectories().end()) dialog.setDirectory(dir->second);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  lastDirectories()[d.Name] = dialog.directory().absolutePath();
  return fs::path(dialog.selectedFiles().front().toStdString());
}

}  // namespace

// ---- The window that asks --------------------------------------------------

QtUserInterface::QtUserInterface() {
  if (qApp) qApp->installEventFilter(this);
}

QtUserInterface::~QtUserInterface() {
  if (qApp) qApp->removeEventFilter(this);
}

bool QtUserInterface::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (dialogDepth_ == 0 && (t == QEvent::MouseButtonPress || t == QEvent::KeyPress)) {
    // Menus are popups of the window whose menu bar was clicked before.
    if (auto* w = qobject_cast<QWidget*>(watched); w && w->window()->windowType() != Qt::Popup)
      lastInputWindow_ = w->window();
  }
  return QObject::eventFilter(watched, event);
}

QWidget* QtUserInterface::askingWindow() const {
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
  if (lastInputWindow_ && lastInputWindow_->isVisible()) return lastInputWindow_;
  return parent_;
}

void QtUserInterface::ShowMessage(const std::string& text) {
  QWidget* const parent = askingWindow();
  const DialogOpen open(dialogDepth_);
  QMessageBox box(parent);
  keepAboveParent(&box, parent);
  box.setWindowTitle(QStringLiteral("PELKARO"));
  box.setIcon(QMessageBox::Information);
  box.setTextFormat(Qt::PlainText);
  box.setText(toQString(text));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

std::optional<fs::path> QtUserInterface::OpenDialog(const FileDialog& dialog) {
  QWidget* const parent = askingWindow();
  const DialogOpen open(dialogDepth_);
  return runFileDialog(parent, dialog, false);
}

std::optional<fs::path> QtUserInterface::SaveDialog(const FileDialog& dialog) {
  QWidget* const parent = askingWindow();
  const DialogOpen open(dialogDepth_);
  return runFileDialog(parent, dialog, true);
}

std::optional<std::string> QtUserInterface::InputQuery(const std::string& caption, const std::string& prompt,
                                                       const std::string& defaultText) {
  QWidget* const parent = askingWindow();
  const DialogOpen open(dialogDepth_);
  bool ok = false;
  const QString text = QInputDialog::getText(parent, toQString(caption), toQString(prompt), QLineEdit::Normal,
                                             toQString(defaultText), &ok);
  if (!ok) return std::nullopt;
  return text.toStdString();
}

// ---- Windows and waiting ------------------------------------------------------

QWidget* QtUserInterface::takeWindowToClose() {
  QWidget* window = cancel_.closeAfterRun;
  cancel_.closeAfterRun = nullptr;
  return window;
}

void QtUserInterface::ShowWindow(WindowId window) {
  if (host_) host_->showWindow(window);
}

void QtUserInterface::HideWindow(WindowId window) {
  if (host_) host_->hideWindow(window);
}

void QtUserInterface::ProcessEvents() {
  ++busyDepth_;
  if (host_) host_->refresh();
  {
    InputBlocker blocker(&cancel_);
    QApplication::processEvents();
  }
  --busyDepth_;
}

void QtUserInterface::RunBlocking(const std::function<void()>& work) {
  ++busyDepth_;
  if (host_) host_->refresh();
  InputBlocker blocker(&cancel_);
  QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  // The work (the engine process and the wait for it) runs on its own
  // thread; this thread keeps handling paint and window-system events.
  QEventLoop loop;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(
        &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  QApplication::restoreOverrideCursor();
  --busyDepth_;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace pelkaro::gui
