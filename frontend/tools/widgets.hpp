// Small helpers shared by the windows: radio groups, fonts, and setters that
// change a widget only when the model's value differs (so that the cursor
// of an edit field and the scroll position of a list stay where they are).
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <initializer_list>
#include <string>
#include <vector>

namespace pelkaro::gui {

QFont fixedFont();

struct RadioGroupWidgets {
  QGroupBox* box = nullptr;
  QButtonGroup* buttons = nullptr;  // ids 0.. in the order of the items
};
// A titled group of radio buttons laid out in `columns` columns.
RadioGroupWidgets radioGroup(const char* name, const char* title, std::initializer_list<const char*> items,
                             int columns = 1);

// Checks the button `id`, or none when no button has that id.
void checkOnly(QButtonGroup* group, int id);

void setTextIfChanged(QLineEdit* edit, const std::string& text);
void setPlainTextIfChanged(QPlainTextEdit* edit, const std::vector<std::string>& lines);
void setItems(QComboBox* combo, const std::vector<std::string>& items, int index);
void setItems(QListWidget* list, const std::vector<std::string>& items);

// Fits a top-level window into the available area of its screen (that of
// `near` when given): no larger than the area, frame included, down to the
// window's minimum size, and moved so that it lies wholly inside the area.
void placeOnScreen(QWidget* window, const QWidget* near = nullptr);

}  // namespace pelkaro::gui
