// Toolkit-free controls of the main window. They hold what the window shows;
// the Qt window copies them to its widgets and back.
#pragma once

#include "frontend/core/graphs/canvas.hpp"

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

// What each check box of the main window chooses; CheckBox<n> is number n.
enum class Box {
  ShowListing = 1,             // CheckBox1 "Show calculation output": the listing instead of "Calculation successful"
  PartialPressures = 2,        // CheckBox2: the partial pressures p_NAME next to the data file
  Solubilities = 3,            // CheckBox3: the solubilities of the components l_NAME
  Efficiencies = 4,            // CheckBox4: the transport efficiencies w_NAME (transport)
  MigrationRates = 5,          // CheckBox5: the migration rates CVT_NAME in mg/h (transport)
  MeanTemperature = 6,         // CheckBox6 "Mean temperature": the series over the mean temperature of a transport
  QuantityTransport = 7,       // CheckBox7 "Quantity": the series over an amount in transport
  Unplaced = 8,                // CheckBox8: on no page of the window
  QuantityOneTemperature = 9,  // CheckBox9 "Quantity": the series over an amount at one temperature
  Csv = 10,                    // CheckBox10 "CSV": every table copy also as a CSV file
};

// The tab pages of the main window; Sheet<n> is number n. PageControl1
// holds the special calculations, PageControl2 the temperature inputs.
enum class Page {
  TransportSeries = 1,       // Sheet1: the special calculations of a transport
  Temperatures = 2,          // Sheet2: the temperatures of the job
  MeanTemperatureRange = 3,  // Sheet3: the range of the mean-temperature series
  QuantityRange = 4,         // Sheet4: the component and range of a quantity series
  OneTemperatureSeries = 5,  // Sheet5: the special calculation at one temperature
};

inline constexpr int kGraphWidth = 536;
inline constexpr int kGraphHeight = 440;

// The named controls of the main window, as the window shows them.
struct MainWindowControls {
  std::string Caption = "PELKARO 5.2 B100324";
  StringGrid StringGrid1{5, 2};  // elements: " ", "Elements", "n / mmol", "n / mol", "m / mg"
  StringGrid StringGrid2{3, 2};  // temperatures
  StringGrid StringGrid3{4, 2};  // mean-temperature series
  Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9;
  RadioGroup RadioGroup1, RadioGroup2, RadioGroup3;
  CheckBox CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox9;
  CheckBox CheckBox10;
  Edit LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4;
  Edit Edit1, Edit2, Edit3;
  ComboBox ComboBox1, ComboBox2, ComboBox3;
  TabSheet Sheet1, Sheet2, Sheet3, Sheet4, Sheet5;
  ProgressBar ProgressBar1, ProgressBar2;
  Canvas Image1{kGraphWidth, kGraphHeight};
  std::string FocusedControl;                         // name of the control with the input focus
  Page PageControl2ActiveSheet = Page::Temperatures;  // the page of PageControl2 in front

  CheckBox& checkBox(Box box);
  const CheckBox& checkBox(Box box) const;
  TabSheet& sheet(Page page);
  const TabSheet& sheet(Page page) const;
};

inline CheckBox& MainWindowControls::checkBox(Box box) {
  switch (box) {
    case Box::ShowListing:
      return CheckBox1;
    case Box::PartialPressures:
      return CheckBox2;
    case Box::Solubilities:
      return CheckBox3;
    case Box::Efficiencies:
      return CheckBox4;
    case Box::MigrationRates:
      return CheckBox5;
    case Box::MeanTemperature:
      return CheckBox6;
    case Box::QuantityTransport:
      return CheckBox7;
    case Box::Unplaced:
      return CheckBox8;
    case Box::QuantityOneTemperature:
      return CheckBox9;
    case Box::Csv:
      return CheckBox10;
  }
  throw std::out_of_range("MainWindowControls::checkBox: no such check box");
}

inline const CheckBox& MainWindowControls::checkBox(Box box) const {
  return const_cast<MainWindowControls&>(*this).checkBox(box);
}

inline TabSheet& MainWindowControls::sheet(Page page) {
  switch (page) {
    case Page::TransportSeries:
      return Sheet1;
    case Page::Temperatures:
      return Sheet2;
    case Page::MeanTemperatureRange:
      return Sheet3;
    case Page::QuantityRange:
      return Sheet4;
    case Page::OneTemperatureSeries:
      return Sheet5;
  }
  throw std::out_of_range("MainWindowControls::sheet: no such page");
}

inline const TabSheet& MainWindowControls::sheet(Page page) const {
  return const_cast<MainWindowControls&>(*this).sheet(page);
}

}  // namespace pelkaro
