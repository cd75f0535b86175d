// The Collection tab: the table of the open collection's records with the
// buttons Add, Edit, Copy and Delete, and beside it the plot of the selected
// record with its quantity, temperature range and "Save picture...".
#pragma once

#include "lumbra/app/collection_document.hpp"
#include "lumbra/app/plot_view.hpp"
#include "lumbra/app/user_dialogs.hpp"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <optional>

namespace lumbra::app {

class CollectionTab : public QWidget {
  Q_OBJECT
 public:
  CollectionTab(CollectionDocument& document, UserDialogs& dialogs, QWidget* parent = nullptr);

  // Shows the records of the document again; selects record `select` (the
  // first when it is none or out of range).
  void showRecords(std::optional<std::size_t> select = std::nullopt);
  // The record selected in the table.
  std::optional<std::size_t> selectedRecord() const;
  QTableWidget* table() const { return table_; }

 public slots:
  void addRecord();
  void editRecord();
  void copyRecord();
  void deleteRecord();
  void savePicture();

 signals:
  // The document's records changed (the window's title shows it).
  void recordsChanged();
  // Another record is selected, or none.
  void selectionChanged();

 private:
  void updatePlot();
  void updateButtons();
  QWidget* makePlotPanel();
  void fillRow(int row, const StoredRecord& record);

  CollectionDocument& document_;
  UserDialogs& dialogs_;
  QTableWidget* table_ = nullptr;
  QPushButton *add_ = nullptr, *edit_ = nullptr, *copy_ = nullptr, *delete_ = nullptr;
  QComboBox* quantity_ = nullptr;
  QLineEdit *from_ = nullptr, *to_ = nullptr;
  QPushButton* savePicture_ = nullptr;
  PlotView* plot_ = nullptr;
};

}  // namespace lumbra::app
