// Toolkit-free controls of the main window. They hold what the window shows;
// the Qt window copies them to its widgets and back.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace pelkaro {

struct Label {
  std::string Caption;
  bool Visible = true;
};

struct CheckBox {
  std::string Caption;
  bool Checked = false;
  bool Visible = true;
};

// A one-line edit field (labelled or not).
struct Edit {
  std::string Label;
  std::string Text;
};

struct ComboBox {
  std::vector<std::string> Items;
  int ItemIndex = -1;
  // The text of the selected item, empty when none is selected.
  std::string text() const {
    return ItemIndex >= 0 && ItemIndex < static_cast<int>(Items.size()) ? Items[static_cast<std::size_t>(ItemIndex)] : std::string();
  }
};

struct RadioGroup {
  std::string Caption;
  std::vector<std::string> Items;
  int ItemIndex = -1;
};

struct TabSheet {
  std::string Caption;
  bool Visible = true;  // the tab is shown
};

struct ProgressBar {
  bool Visible = true;
  int Position = 0;
  int Max = 100;
};

// A grid of text cells addressed as (column, row); row 0 holds the column
// titles. Changing the size keeps the cells that still fit.
class StringGrid {
 public:
  StringGrid(int cols, int rows) { resize(cols, rows); }

  int colCount() const { return cols_; }
  int rowCount() const { return rows_; }
  void setColCount(int cols) { resize(cols, rows_); }
  void setRowCount(int rows) { resize(cols_, rows); }

  const std::string& cell(int col, int row) const {
    static const std::string empty;
    return inside(col, row) ? cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] : empty;
  }
  // The texts of row `row`, column after column.
  std::vector<std::string> row(int row) const {
    std::vector<std::string> texts;
    for (int col = 0; col < cols_; ++col) texts.push_back(cell(col, row));
    return texts;
  }
  // A cell outside the grid cannot be set: that is a fault of the caller,
  // which would otherwise lose the text without notice.
  void setCell(int col, int row, std::string text) {
    if (!inside(col, row))
      throw std::out_of_range("StringGrid::setCell(" + std::to_string(col) + ", " + std::to_string(row) +
                              ") outside the grid of " + std::to_string(cols_) + " columns and " +
                              std::to_string(rows_) + " rows");
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(text);
  }

  int DefaultColWidth = 64;
  bool Editing = false;  // the grid is in editing mode

 private:
  bool inside(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }
  void resize(int cols, int rows) {
    cols_ = cols < 0 ? 0 : cols;
    rows_ = rows < 0 ? 0 : rows;
    cells_.resize(static_cast<std::size_t>(rows_));
    for (auto& r : cells_) r.resize(static_cast<std::size_t>(cols_));
  }
  int cols_ = 0;
  int rows_ = 0;
  std::vector<std::vector<std::string>> cells_;
};

}  // namespace pelkaro
