/*
 * Builds the widgets of the viewer and wires them to handlers of the model. Most user actions run
 * one cycle: collect() reads the editable fields, a model handler works on them, and showModel()
 * writes the resulting state back into the widgets. During that write-back updating_ is raised, so
 * that signals caused by the program do not start another cycle. Loading and saving first ask for
 * a path, and a cancelled dialog leaves the model untouched. A key filter on the four number
 * fields rejects unsuitable characters before they can reach the model.
 */
#include "frontend/tools/vizidevo_window.hpp"

#include "frontend/render/canvas_image.hpp"
#include "frontend/qt_ui/qt_user_interface.hpp"
#include "frontend/tools/widgets.hpp"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace pelkaro::gui {

using viz::MigrationUnit;
using viz::ResultKind;

namespace {

QPushButton* button(const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption));
  b->setObjectName(QString::fromUtf8(name));
  return b;
}

QLineEdit* edit(const char* name) {
  auto* e = new QLineEdit;
  e->setObjectName(QString::fromUtf8(name));
  e->setMinimumWidth(64);
  e->setMaximumWidth(90);
  return e;
}

}  // namespace

// ui_ is declared before model_ and so is bound first; the message callback given to the model can
// therefore use it from the model's construction on. The callback captures this, which ties the
// model to this window object.
VizIdevoWindow::VizIdevoWindow(UserInterface& ui, std::function<void()> onClosed)
    : ui_(ui), onClosed_(std::move(onClosed)), model_([this](const std::string& m) { ui_.ShowMessage(m); }) {
  setObjectName(QStringLiteral("Gas1"));
  setWindowTitle(QStringLiteral("VizIdevo"));
  // The selector matches the object name set above, so the grey background applies to this window
  // and is not passed on to the child widgets. Renaming the object would lose it.
  setStyleSheet(QStringLiteral("QWidget#Gas1 { background: rgb(223, 223, 223); }"));
  setAttribute(Qt::WA_StyledBackground, true);
  setMinimumSize(400, 400);
  resize(1220, 860);

  picture_ = new PictureView(QSize(viz::kPictureWidth, viz::kPictureHeight));
  picture_->setObjectName(QStringLiteral("Image1"));

  memo_ = new QPlainTextEdit;
  memo_->setObjectName(QStringLiteral("Memo1"));
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setFont(fixedFont());
  memo_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(255, 255, 193); }"));

  pages_ = new QTabWidget;
  pages_->setObjectName(QStringLiteral("PageControl1"));
  gasPage_ = buildGasPage();
  transportPage_ = buildTransportPage();
  // The order of the two tabs matters: showModel() addresses the gas page as tab 0 and the
  // transport page as tab 1.
  pages_->addTab(gasPage_, QStringLiteral("Solid-gas-equilibrium"));
  pages_->addTab(transportPage_, QStringLiteral("Chemical vapor transport"));

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Results:")));
  right->addWidget(memo_, 1);
  right->addWidget(pages_);

  auto* top = new QHBoxLayout;
  top->addWidget(picture_, 0, Qt::AlignTop);
  top->addLayout(right, 1);

  auto* load = button("Button1", "&Load");
  auto* saveJpg = button("Button11", "Save &JPG");
  auto* saveBmp = button("Button7", "Save &BMP");
  auto* quit = button("Button3", "&Quit");
  connect(load, &QPushButton::clicked, this, [this] { onLoad(); });
  connect(saveJpg, &QPushButton::clicked, this, [this] { onSavePicture(true); });
  connect(saveBmp, &QPushButton::clicked, this, [this] { onSavePicture(false); });
  connect(quit, &QPushButton::clicked, this, &QWidget::close);
  auto* fileButtons = new QVBoxLayout;
  for (auto* b : {load, saveJpg, saveBmp, quit}) {
    b->setMinimumWidth(96);
    fileButtons->addWidget(b);
  }
  fileButtons->addStretch();

  auto* bottom = new QHBoxLayout;
  bottom->addLayout(fileButtons);
  bottom->addWidget(buildAxisPanel());
  bottom->addWidget(buildSpeciesPanel(), 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(bottom);

  // The edits are created by the page and panel builders, so the filter can be installed only
  // after those have run. showModel() comes last because it writes to widgets from all of them.
  for (QLineEdit* e : {distance_, crossSection_, upper_, lower_}) e->installEventFilter(this);
  showModel();
}

// A button's id is its place in the list, so "Solubility of Components" calls GraphChoiceClick(1).
// The transport page gives the same two graphs the ids 0 and 1 as well, and both groups work on
// the model's single graphChoice; their order must stay in step.
QWidget* VizIdevoWindow::buildGasPage() {
  auto* page = new QWidget;
  auto choice = radioGroup("RadioGroup1", "Select Graphic", {"Partial Pressures", "Solubility of Components"});
  graphGas_ = choice.buttons;
  connect(graphGas_, &QButtonGroup::idClicked, this, [this](int id) {
    if (updating_) return;
    model_.GraphChoiceClick(id);
    showModel();
  });
  auto* save = button("Button6", "&Save as File");
  connect(save, &QPushButton::clicked, this, [this] { onSaveGraphData(false); });
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(choice.box);
  auto* side = new QVBoxLayout;
  side->addStretch();
  side->addWidget(save);
  layout->addLayout(side);
  layout->addStretch();
  return page;
}

void VizIdevoWindow::onListingOptionsChanged() {
  // The check boxes signal toggled on setChecked() too, so showModel() gets here while it is still
  // writing. Without this guard, ticking the first box would run collect() while the second still
  // shows its old state, and that old state would overwrite the model's new one.
  if (updating_) return;
  collect();
  model_.ListingOptionsChanged();
  showModel();
}

// Builds the three columns of the transport page. The graph and unit groups hand the clicked id to
// the model, whereas the text group and the check boxes share one handler that takes their state
// from collect().
QWidget* VizIdevoWindow::buildTransportPage() {
  auto* page = new QWidget;
  auto graph =
      radioGroup("RadioGroup2", "Select graphic",
                 {"Partial pressures", "Solubility of components", "Transport efficiencies", "Migration rates"});
  graphTransport_ = graph.buttons;
  connect(graphTransport_, &QButtonGroup::idClicked, this, [this](int id) {
    if (updating_) return;
    model_.GraphChoiceClick(id);
    showModel();
  });
  auto unit = radioGroup("RadioGroup3", "Migration rates", {"mol/h*cm", "mol/h", "mg/h"});
  unit_ = unit.buttons;
  connect(unit_, &QButtonGroup::idClicked, this, [this](int id) {
    if (updating_) return;
    collect();
    // The id is cast straight to the enum, and showModel() casts the enum back to an id. The order
    // of the three captions must therefore follow the numeric values of MigrationUnit.
    model_.UnitClick(static_cast<MigrationUnit>(id));
    showModel();
  });
  auto text = radioGroup("RadioGroup4", "Text window", {"Phases", "Phases + Migration rates"});
  textChoice_ = text.buttons;
  // The clicked id is ignored because collect() reads the group's checked button itself.
  connect(textChoice_, &QButtonGroup::idClicked, this, [this](int) { onListingOptionsChanged(); });

  QGridLayout* geometry = buildGeometryFields();

  auto* saveData = button("Button5", "&Save as file");
  connect(saveData, &QPushButton::clicked, this, [this] { onSaveGraphData(true); });
  auto* saveText = button("Button8", "Save as fil&e");
  connect(saveText, &QPushButton::clicked, this, [this] { onSaveListing(); });

  listTransport_ = new QCheckBox(QStringLiteral("List transport results"));
  listTransport_->setObjectName(QStringLiteral("CheckBox2"));
  listDifference_ = new QCheckBox(QStringLiteral("List difference of solubility"));
  listDifference_->setObjectName(QStringLiteral("CheckBox1"));
  for (QCheckBox* c : {listTransport_, listDifference_})
    connect(c, &QCheckBox::toggled, this, [this] { onListingOptionsChanged(); });

  auto* col1 = new QVBoxLayout;
  col1->addWidget(graph.box);
  col1->addWidget(saveData);
  col1->addStretch();
  auto* col2 = new QVBoxLayout;
  col2->addWidget(unit.box);
  col2->addLayout(geometry);
  col2->addStretch();
  auto* col3 = new QVBoxLayout;
  col3->addWidget(text.box);
  col3->addWidget(saveText);
  col3->addWidget(listTransport_);
  col3->addWidget(listDifference_);
  col3->addStretch();
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(col1);
  layout->addLayout(col2);
  layout->addLayout(col3);
  return page;
}

// Both edits share onEdited(), told apart by the model field to compare with and the model
// function to call. Since eventFilter() swallows Return, editingFinished comes when an edit loses
// the focus.
QGridLayout* VizIdevoWindow::buildGeometryFields() {
  distance_ = edit("LabeledEdit1");
  crossSection_ = edit("LabeledEdit2");
  connect(distance_, &QLineEdit::editingFinished, this,
          [this] { onEdited(distance_, model_.distance, &viz::VizIdevoModel::DistanceChanged); });
  connect(crossSection_, &QLineEdit::editingFinished, this,
          [this] { onEdited(crossSection_, model_.crossSection, &viz::VizIdevoModel::CrossSectionChanged); });
  auto* geometry = new QGridLayout;
  geometry->addWidget(new QLabel(QStringLiteral("Tr. distance")), 0, 0);
  geometry->addWidget(distance_, 0, 1);
  geometry->addWidget(new QLabel(QStringLiteral("(cm)")), 0, 2);
  geometry->addWidget(new QLabel(QStringLiteral("Cross-section")), 1, 0);
  geometry->addWidget(crossSection_, 1, 1);
  geometry->addWidget(new QLabel(QStringLiteral("(cm*cm)")), 1, 2);
  return geometry;
}

QWidget* VizIdevoWindow::buildAxisPanel() {
  auto* box = new QGroupBox(QStringLiteral("Axis"));
  box->setObjectName(QStringLiteral("Panel1"));
  t1_ = new QComboBox;
  t1_->setObjectName(QStringLiteral("ComboBox2"));
  t2_ = new QComboBox;
  t2_->setObjectName(QStringLiteral("ComboBox3"));
  // activated is emitted for a choice by the user and not for setCurrentIndex(), so the combo box
  // handlers need no updating_ guard.
  connect(t1_, &QComboBox::activated, this, [this](int i) {
    collect();
    model_.T1Changed(i);
    showModel();
  });
  connect(t2_, &QComboBox::activated, this, [this](int i) {
    collect();
    model_.T2Changed(i);
    showModel();
  });
  upper_ = edit("LabeledEdit5");
  lower_ = edit("LabeledEdit6");
  for (QLineEdit* e : {upper_, lower_}) {
    // Unlike onEdited(), this does not compare the text with the model first: outside showModel(),
    // each editingFinished runs LimitFieldExit(). One handler serves both limits, as collect()
    // passes on the two texts together.
    connect(e, &QLineEdit::editingFinished, this, [this] {
      if (updating_) return;
      collect();
      model_.LimitFieldExit();
      showModel();
    });
  }
  auto* reset = button("Button4", "&Reset");
  connect(reset, &QPushButton::clicked, this, [this] {
    collect();
    model_.ResetClick();
    showModel();
  });
  auto* grid = new QGridLayout(box);
  grid->setVerticalSpacing(4);
  grid->addWidget(new QLabel(QStringLiteral("T 1")), 0, 0);
  grid->addWidget(t1_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("T 2")), 1, 0);
  grid->addWidget(t2_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Y upper limit")), 2, 0);
  grid->addWidget(upper_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Y lower limit")), 3, 0);
  grid->addWidget(lower_, 3, 1);
  grid->addWidget(reset, 4, 0, 1, 2);
  return box;
}

// The arrow buttons send list rows to the model as plain indexes, so the lists must still show the
// order the model last supplied; each handler ends in showModel() to keep it so.
QWidget* VizIdevoWindow::buildSpeciesPanel() {
  auto* panel = new QWidget;
  gases_ = new QListWidget;
  gases_->setObjectName(QStringLiteral("ListBox1"));
  selected_ = new QListWidget;
  selected_->setObjectName(QStringLiteral("ListBox2"));
  for (QListWidget* l : {gases_, selected_}) {
    l->setMinimumSize(110, 100);
    l->setMaximumSize(220, 150);
  }
  auto* add = button("Button10", ">");
  auto* remove = button("Button14", "<");
  auto* clear = button("Button9", "&Clear");
  connect(add, &QPushButton::clicked, this, [this] {
    collect();
    // currentRow() is -1 when no row is current, and that value goes to the model unchanged. The
    // same holds for MoveBack() below.
    model_.MoveToSelected(gases_->currentRow());
    showModel();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    collect();
    model_.MoveBack(selected_->currentRow());
    showModel();
  });
  connect(clear, &QPushButton::clicked, this, [this] {
    collect();
    model_.ClearSelection();
    showModel();
  });
  solvent_ = new QComboBox;
  solvent_->setObjectName(QStringLiteral("ComboBox1"));
  connect(solvent_, &QComboBox::activated, this, [this](int i) {
    collect();
    model_.SolventChanged(i);
    showModel();
  });

  auto* moves = new QVBoxLayout;
  moves->addStretch();
  for (auto* b : {add, remove, clear}) {
    b->setFixedWidth(56);
    moves->addWidget(b);
  }
  moves->addStretch();
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Gaseous compounds")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Selected\ncompounds")), 0, 2);
  grid->addWidget(gases_, 1, 0);
  grid->addLayout(moves, 1, 1);
  grid->addWidget(selected_, 1, 2);
  auto* solventRow = new QHBoxLayout;
  solventRow->addWidget(new QLabel(QStringLiteral("Solvent component")));
  solvent_->setMinimumWidth(120);
  solventRow->addWidget(solvent_);
  solventRow->addStretch();
  grid->addLayout(solventRow, 2, 0, 1, 3);
  grid->setColumnStretch(3, 1);
  return panel;
}

void VizIdevoWindow::showModel() {
  // Raised until the last line of this method. A return added in between would leave it set, and
  // the guarded handlers would then ignore the user.
  updating_ = true;
  const viz::VizIdevoModel& m = model_;
  picture_->setImage(render::renderCanvas(m.picture));
  setPlainTextIfChanged(memo_, m.listing);

  pages_->setTabVisible(0, m.gasPageVisible);
  pages_->setTabVisible(1, m.transportPageVisible);
  // If one page is hidden, the other is brought to the front. A transport result that hides tab 0
  // selects tab 1, whichever tab was open before.
  if (!m.gasPageVisible) pages_->setCurrentIndex(1);
  if (!m.transportPageVisible) pages_->setCurrentIndex(0);
  const bool transport = m.set.kind == ResultKind::Transport;
  const bool gas = m.set.kind == ResultKind::Gas;
  // The group that does not fit the loaded result gets -1, which no button has, so checkOnly()
  // clears it. With a transport set loaded, the gas group shows no choice and the transport group
  // shows graphChoice; before anything is loaded, both are given graphChoice.
  checkOnly(graphGas_, gas || !m.set.loaded() ? m.graphChoice : -1);
  checkOnly(graphTransport_, transport || !m.set.loaded() ? m.graphChoice : -1);
  checkOnly(unit_, static_cast<int>(m.unit));
  checkOnly(textChoice_, m.withMigrationRates ? 1 : 0);
  setTextIfChanged(distance_, m.distance);
  setTextIfChanged(crossSection_, m.crossSection);
  setTextIfChanged(upper_, m.plot.upperLimit);
  setTextIfChanged(lower_, m.plot.lowerLimit);
  listTransport_->setChecked(m.listTransportResults);
  listDifference_->setChecked(m.listSolubilityDifference);

  setItems(t1_, m.t1Items, m.t1Index);
  setItems(t2_, m.t2Items, m.t2Index);
  setItems(solvent_, m.solventItems, m.solventIndex);
  // No row is passed for the two lists, because the current row belongs to the view; setItems()
  // carries it over when the names change.
  setItems(gases_, m.shownNames(m.gaseousCompounds));
  setItems(selected_, m.shownNames(m.selected));
  updating_ = false;
}

// Reads the fields that can change without a handler receiving the new value. Graph, unit,
// temperatures and solvent are left out because their handlers get the choice as an argument. It
// has to run before showModel(), which would otherwise replace typed text with the model's older
// text.
void VizIdevoWindow::collect() {
  model_.distance = toStdString(distance_->text());
  model_.crossSection = toStdString(crossSection_->text());
  model_.plot.upperLimit = toStdString(upper_->text());
  model_.plot.lowerLimit = toStdString(lower_->text());
  // "Phases" has id 0 and gives false, "Phases + Migration rates" has id 1 and gives true.
  model_.withMigrationRates = textChoice_->checkedId() != 0;
  model_.listTransportResults = listTransport_->isChecked();
  model_.listSolubilityDifference = listDifference_->isChecked();
}

// Passes a changed geometry field on to its own model handler; field refers to the text inside
// model_ that belongs to the edit.
void VizIdevoWindow::onEdited(QLineEdit* edit, std::string& field, void (viz::VizIdevoModel::*handler)()) {
  if (updating_) return;
  const std::string text = toStdString(edit->text());
  // This test must come before collect(), which copies the edit's text into field and would make
  // the two equal. The comparison is by characters, so turning "5" into "5.0" counts as a change.
  if (text == field) return;  // left without a change
  collect();
  (model_.*handler)();
  showModel();
}

void VizIdevoWindow::onLoad() {
  const auto chosen = ui_.OpenDialog(
      {"OpenDialog1", "Open result file", "Solid-Gas-Equilibrium|*.gas|Chemical Vapor Transport|*.tra", "", false, 1});
  if (!chosen) return;
  // The model receives the fields as they now stand before it loads, and the view is refreshed
  // whatever the outcome of Load().
  collect();
  model_.Load(chosen->string());
  showModel();
}

void VizIdevoWindow::onSaveGraphData(bool transportPage) {
  const ResultKind wanted = transportPage ? ResultKind::Transport : ResultKind::Gas;
  // Each page saves its own kind of result. If the loaded set is of another kind, the call ends
  // before a dialog opens.
  if (model_.set.kind != wanted) return;
  const auto chosen = ui_.SaveDialog({"SaveDialog2", "", "*.txt|*.txt|*.asc|*.asc|CSV-File|*.csv", ".txt", true});
  if (!chosen) return;
  model_.SaveGraphData(withDefaultExtension(*chosen, ".txt").string(), transportPage);
}

// Hands over just the path; the text in memo_ is not read back, so what gets written is up to the
// model.
void VizIdevoWindow::onSaveListing() {
  const auto chosen = ui_.SaveDialog({"SaveDialog3", "", "*.txt|*.txt|CSV-File|*.csv", ".txt", true});
  if (!chosen) return;
  model_.SaveListing(withDefaultExtension(*chosen, ".txt").string());
}

void VizIdevoWindow::onSavePicture(bool jpeg) {
  // Both buttons offer every picture format; each preselects its own and
  // gives its extension to a name without one. A name whose extension names
  // no picture format is written in the button's format.
  const std::string filter = "JPG-File|*.jpg|PNG-File|*.png|SVG-File|*.svg|BMP-File|*.bmp";
  // The last value is the zero-based place of the button's format in the filter list: JPG is 0 and
  // BMP is 3. Reordering the filter means changing these numbers.
  const auto chosen = jpeg ? ui_.SaveDialog({"SaveDialog4", "", filter, ".jpg", true, 0})
                           : ui_.SaveDialog({"SaveDialog1", "", filter, ".bmp", true, 3});
  if (!chosen) return;
  const std::string path = withDefaultExtension(*chosen, jpeg ? ".jpg" : ".bmp").string();
  // From the JPG button, "plot" becomes "plot.jpg" and is written as JPEG, "plot.png" is written
  // as PNG, and "plot.xyz" falls back to JPEG.
  const auto format = render::formatForFile(path).value_or(jpeg ? render::ImageFormat::Jpeg : render::ImageFormat::Bmp);
  const std::string error = render::saveCanvas(model_.picture, path, format);
  if (!error.empty()) ui_.ShowMessage(error);
}

// Returning true consumes the event, so the edit never sees the key; false lets the edit handle
// it. The filter is installed on four edits, hence a watched object that is not a limit field is a
// geometry field.
bool VizIdevoWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool limit = watched == upper_ || watched == lower_;
    // QLineEdit would emit editingFinished on Return, so with the key consumed the text is taken
    // over on leaving the field instead.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;  // swallowed
    if (key->key() == Qt::Key_Backspace) return false;
    const QString text = key->text();
    // Only single printable characters are tested. Ctrl+C, for instance, arrives as a control
    // character, fails isPrint() and goes on to the edit, as do cursor keys, which carry no text.
    if (text.size() == 1 && text[0].isPrint()) {
      const char c = text[0].toLatin1();
      const bool accepted = limit ? viz::VizIdevoModel::acceptsLimitKey(c) : viz::VizIdevoModel::acceptsGeometryKey(c);
      return !accepted;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void VizIdevoWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // The owner may release the window in response to this call, so it stays the last statement and
  // no member is used after it. An empty callback is skipped.
  if (onClosed_) onClosed_();
}

}  // namespace pelkaro::gui
