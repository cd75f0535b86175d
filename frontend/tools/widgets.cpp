/*
 * Creates common controls and brings existing ones into line with given values. The setters
 * compare first and leave matching content alone, which keeps the cursor, scroll position and
 * current row. Buttons, combo boxes and lists are changed with the signals of the group or control
 * blocked; the two text setters do not block, so their callers must cope with change signals.
 */
#include "frontend/tools/widgets.hpp"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>

namespace pelkaro::gui {

QFont fixedFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Sizes below 9 points are raised to 9. A font defined in pixels reports -1 and is left as it
  // is.
  if (font.pointSizeF() > 0) font.setPointSizeF(std::max(9.0, font.pointSizeF()));
  return font;
}

RadioGroupWidgets radioGroup(const char* name, const char* title, std::initializer_list<const char*> items,
                             int columns) {
  RadioGroupWidgets w;
  w.box = new QGroupBox(QString::fromUtf8(title));
  w.box->setObjectName(QString::fromUtf8(name));
  w.buttons = new QButtonGroup(w.box);
  auto* grid = new QGridLayout(w.box);
  const int n = static_cast<int>(items.size());
  // Rounds up, and the items then run down each column: four items in two columns give two rows,
  // so item 2 lands in row 0 of column 1. columns must be at least 1.
  const int rows = (n + columns - 1) / columns;
  int i = 0;
  for (const char* item : items) {
    auto* b = new QRadioButton(QString::fromUtf8(item));
    b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromUtf8(name)).arg(i));
    w.buttons->addButton(b, i);
    grid->addWidget(b, i % rows, i / rows);
    ++i;
  }
  return w;
}

// Checks the button with this id, or clears the whole group if there is none, as for -1.
void checkOnly(QButtonGroup* group, int id) {
  const QSignalBlocker blocker(group);
  if (QAbstractButton* b = group->button(id)) {
    if (!b->isChecked()) b->setChecked(true);
    return;
  }
  // An exclusive group cannot uncheck its last checked button directly.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

void setTextIfChanged(QLineEdit* edit, const std::string& text) {
  const QString t = QString::fromStdString(text);
  if (edit->text() != t) edit->setText(t);
}

void setPlainTextIfChanged(QPlainTextEdit* edit, const std::vector<std::string>& lines) {
  QStringList list;
  for (const auto& l : lines) list << QString::fromStdString(l);
  const QString text = list.join(QLatin1Char('\n'));
  if (edit->toPlainText() != text) edit->setPlainText(text);
}

void setItems(QComboBox* combo, const std::vector<std::string>& items, int index) {
  const QSignalBlocker blocker(combo);
  bool same = combo->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < combo->count(); ++i) same = combo->itemText(i) == QString::fromStdString(items[static_cast<std::size_t>(i)]);
  if (!same) {
    combo->clear();
    for (const auto& s : items) combo->addItem(QString::fromStdString(s));
  }
  // An index outside the list selects nothing. This runs even if the items were unchanged, since
  // the index may have moved alone.
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void setItems(QListWidget* list, const std::vector<std::string>& items) {
  bool same = list->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < list->count(); ++i) same = list->item(i)->text() == QString::fromStdString(items[static_cast<std::size_t>(i)]);
  if (same) return;
  const QSignalBlocker blocker(list);
  const int row = list->currentRow();
  list->clear();
  for (const auto& s : items) list->addItem(QString::fromStdString(s));
  // Keeps the place after a removal: with row 4 of five items current, four remaining items give
  // row 3. With no current row, -1 becomes 0.
  if (list->count() > 0) list->setCurrentRow(std::clamp(row, 0, list->count() - 1));
}

void placeOnScreen(QWidget* window, const QWidget* near) {
  QScreen* screen = near ? near->screen() : window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The frame of a window that has not been shown yet is not known: room
  // for a title bar and borders is kept.
  const QSize frame = window->isVisible() ? window->frameGeometry().size() - window->size() : QSize(8, 32);
  // The minimum size is applied last and wins over the screen. On a 1024x768 area, an unshown
  // 1100x747 window without a minimum shrinks to 1016x736, leaving 8x32 for the frame.
  const QSize size = window->size().boundedTo(area.size() - frame).expandedTo(window->minimumSize());
  if (size != window->size()) window->resize(size);
  const QSize outer = size + frame;
  QPoint at = window->isVisible() ? window->frameGeometry().topLeft() : window->pos();
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires; a window wider than the area is put at its left edge.
  at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.left() + area.width() - outer.width())));
  at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.top() + area.height() - outer.height())));
  if (at != window->pos()) window->move(at);
}

}  // namespace pelkaro::gui
