// The NASA data tab: the species of the NASA Glenn coefficient file made of
// the elements typed, chosen with check boxes, fitted to records of the
// open collection (with the price of each fit: its largest deviation of
// G/RT) or written to a data file in the exact term-list form. The
// corrections applied to the coefficient file are listed below.
#pragma once

#include "lumbra/app/collection_document.hpp"
#include "lumbra/app/nasa_search.hpp"
#include "lumbra/app/user_dialogs.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <vector>

namespace lumbra::app {

class NasaTab : public QWidget {
  Q_OBJECT
 public:
  NasaTab(CollectionDocument& document, UserDialogs& dialogs, std::filesystem::path coefficientFile,
          QWidget* parent = nullptr);

  // The species of the last search, in the order of the table.
  const std::vector<ImportedSpecies>& species() const { return search_.species; }
  // The species whose boxes are checked.
  std::vector<ImportedSpecies> chosenSpecies() const;
  void setChosen(std::size_t row, bool chosen);

 public slots:
  void search();
  void selectAll() { setAllChosen(true); }
  void selectNone() { setAllChosen(false); }
  void addFittedRecords();
  void writeDataFile();

 signals:
  // Records were appended to the collection, the first at `first`.
  void recordsAdded(std::size_t first);
  // A short note for the status bar.
  void status(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool loadCoefficientFile();
  void showSpecies();
  void setAllChosen(bool chosen);
  QWidget* makeActions();
  QWidget* makeCorrections();
  void warn(const QString& title, const QString& text, QWidget* focus = nullptr);

  CollectionDocument& document_;
  UserDialogs& dialogs_;
  std::filesystem::path coefficientFile_;
  std::optional<std::vector<GlennSpecies>> all_;
  SpeciesSearch search_;

  QLineEdit* elements_ = nullptr;
  QLineEdit* temperature_ = nullptr;
  QPushButton* searchButton_ = nullptr;
  QLabel* fileLabel_ = nullptr;
  QTableWidget* table_ = nullptr;
  QPushButton *selectAll_ = nullptr, *selectNone_ = nullptr;
  QLineEdit *fitFrom_ = nullptr, *fitTo_ = nullptr;
  QPushButton* addFitted_ = nullptr;
  QPushButton* writeDataFile_ = nullptr;
};

}  // namespace lumbra::app
