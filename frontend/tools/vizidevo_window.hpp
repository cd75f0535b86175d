// The VizIdevo window: a thin Qt view over viz::VizIdevoModel. Every event
// copies the fields the user typed into the model, calls the model's
// handler and shows the model again. Dialogs and messages go through the
// UserInterface. Closing the window releases it (the owner deletes it).
#pragma once

#include "frontend/core/base/user_interface.hpp"
#include "frontend/core/vizidevo/vizidevo_viewer.hpp"
#include "frontend/tools/picture_view.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include <functional>

namespace pelkaro::gui {

class VizIdevoWindow : public QWidget {
 public:
  VizIdevoWindow(UserInterface& ui, std::function<void()> onClosed);

  viz::VizIdevoModel& model() { return model_; }
  PictureView* picture() const { return picture_; }

  // Shows the model's state in the widgets.
  void showModel();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildGasPage();
  QWidget* buildTransportPage();
  // The text window's options changed: the listing is made again.
  void onListingOptionsChanged();
  QGridLayout* buildGeometryFields();  // transport distance and cross-section
  QWidget* buildAxisPanel();
  QWidget* buildSpeciesPanel();
  void collect();  // the typed fields into the model
  void onLoad();
  void onSaveGraphData(bool transportPage);
  void onSaveListing();
  void onSavePicture(bool jpeg);
  void onEdited(QLineEdit* edit, std::string& field, void (viz::VizIdevoModel::*handler)());

  UserInterface& ui_;
  std::function<void()> onClosed_;
  viz::VizIdevoModel model_;
  bool updating_ = false;

  PictureView* picture_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QWidget* gasPage_ = nullptr;
  QWidget* transportPage_ = nullptr;
  QButtonGroup* graphGas_ = nullptr;        // RadioGroup1
  QButtonGroup* graphTransport_ = nullptr;  // RadioGroup2
  QButtonGroup* unit_ = nullptr;            // RadioGroup3
  QButtonGroup* textChoice_ = nullptr;      // RadioGroup4
  QLineEdit* distance_ = nullptr;           // LabeledEdit1
  QLineEdit* crossSection_ = nullptr;       // LabeledEdit2
  QLineEdit* upper_ = nullptr;              // LabeledEdit5
  QLineEdit* lower_ = nullptr;              // LabeledEdit6
  QComboBox* t1_ = nullptr;                 // ComboBox2
  QComboBox* t2_ = nullptr;                 // ComboBox3
  QComboBox* solvent_ = nullptr;            // ComboBox1
  QListWidget* gases_ = nullptr;            // ListBox1
  QListWidget* selected_ = nullptr;         // ListBox2
  QCheckBox* listTransport_ = nullptr;      // CheckBox2
  QCheckBox* listDifference_ = nullptr;     // CheckBox1
};

}  // namespace pelkaro::gui
