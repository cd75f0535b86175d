// The window of the database tool: the open record collection (tab
// "Collection") and the NASA Glenn data (tab "NASA data"), with the menus
// File, Record and Help.
#pragma once

#include "lumbra/app/collection_document.hpp"
#include "lumbra/app/collection_tab.hpp"
#include "lumbra/app/nasa_tab.hpp"
#include "lumbra/app/user_dialogs.hpp"

#include <QAction>
#include <QMainWindow>
#include <QTabWidget>

#include <filesystem>

namespace lumbra::app {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `coefficientFile`: the NASA Glenn file searched in the NASA data tab
  // (installedCoefficientFile() in the program); it is read at the first
  // search, and a file that cannot be read leaves the collections usable.
  MainWindow(UserDialogs& dialogs, std::filesystem::path coefficientFile, QWidget* parent = nullptr);

  const CollectionDocument& document() const { return document_; }
  CollectionTab* collectionTab() const { return collectionTab_; }
  NasaTab* nasaTab() const { return nasaTab_; }
  QTabWidget* tabs() const { return tabs_; }

 public slots:
  void newCollection();
  void openCollection();
  // Save to the collection's file (Save as for a new collection); false
  // when nothing was saved.
  bool save();
  bool saveAs();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void makeMenus();
  // Asks Save/Discard/Cancel when there are unsaved changes; true when the
  // collection may be left.
  bool mayLeaveCollection();
  void updateTitle();
  void updateRecordActions();
  void showAbout();
  void showUsage();

  UserDialogs& dialogs_;
  CollectionDocument document_;
  QTabWidget* tabs_ = nullptr;
  CollectionTab* collectionTab_ = nullptr;
  NasaTab* nasaTab_ = nullptr;
  QAction *editAction_ = nullptr, *copyAction_ = nullptr, *deleteAction_ = nullptr;
};

// Fits a top-level window into the available area of its screen, frame
// included, and moves it wholly inside.
void fitOnScreen(QWidget* window);

}  // namespace lumbra::app
