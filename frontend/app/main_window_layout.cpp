// The main window's layout: every widget, its name, its place and the
// handler each event of it calls; the menu, the help window and the paths
// of the keyboard (Tab order, mnemonics of the tab pages). What the widgets
// show is main_window_view.cpp.
#include "frontend/app/main_window_view.hpp"
#include "frontend/app/view_helpers.hpp"
#include "frontend/tools/widgets.hpp"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>

#include <functional>

namespace pelkaro::gui {

namespace {

// Passes the characters typed into a field through one of the model's key
// filters: a dropped key is swallowed, a replaced one (",", typed as ".")
// is inserted in its place. Keys that type no character (arrows, Delete,
// shortcuts) are not the filters' business and pass.
class KeyFilter : public QObject {
 public:
  // The parent passed here is also the widget filtered: makeEdit() and createEditor() install the
  // filter on the same line edit that owns it, so the two are destroyed together.
  KeyFilter(std::function<char(char)> filter, bool enterCommits, QObject* parent)
      : QObject(parent), filter_(std::move(filter)), enterCommits_(enterCommits) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only key presses are judged; releases, focus changes and the rest go the normal way.
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* e = static_cast<QKeyEvent*>(event);
    char key = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      // In a grid Enter finishes the cell (the grid's own key handling);
      // the filters only see characters.
      if (enterCommits_) return false;
      // In a plain field Enter is offered to the filter as a character of its own, so the model's
      // key handler can react to it.
      key = kKeyEnter;
    } else if (e->key() == Qt::Key_Backspace) {
      key = kKeyBackspace;
    } else {
      const QString text = e->text();
      // Tab, arrows and function keys carry no single printable character, and Ctrl or Alt marks a
      // shortcut or mnemonic. Returning false hands the key to the widget unchanged.
      if (text.size() != 1 || !text[0].isPrint() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
      // The filters work on plain char, so a character outside ASCII is shown to them as '?' and
      // judged as that.
      key = text[0].unicode() < 128 ? static_cast<char>(text[0].unicode()) : '?';
    }
    // Three answers are possible: kKeyDropped swallows the key, the same key lets the widget
    // process it itself, and anything else is a replacement. For "," answered with "." the edit
    // gets "." at the cursor, in place of any selected text, and the original event is stopped.
    const char out = filter_(key);
    if (out == kKeyDropped) return true;
    if (out == key) return false;
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->insert(QString(QLatin1Char(out)));
    return true;
  }

 private:
  // Called once for each key that reaches it; its return value decides what happens to the key.
  std::function<char(char)> filter_;
  // True for cell editors, where Enter must reach the grid's handling; false for the fields made
  // by makeEdit().
  bool enterCommits_;
};

// Cell editors of the grids: each keystroke goes through the key filter and
// every change reaches the cell at once, so that the model always reads
// what the cell shows.
class GridDelegate : public QStyledItemDelegate {
 public:
  // The parent must be the grid itself: eventFilter() casts parent() to the item view to pass Tab
  // on, and the parent also owns the delegate.
  GridDelegate(std::function<char(char)> filter, QObject* parent)
      : QStyledItemDelegate(parent), filter_(std::move(filter)) {}

  // Tab and Shift+Tab in a cell finish the cell and leave the grid for the
  // next or previous control of the window, as they do from the grid itself;
  // the arrow keys move between the cells.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* e = static_cast<QKeyEvent*>(event);
      // Ctrl+Tab and Alt+Tab are left alone, as they don't mean "next control".
      const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
      // Shift+Tab may arrive as Key_Backtab or as Key_Tab with the Shift modifier, so both forms
      // count as going back.
      const bool back =
          e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier));
      auto* editor = qobject_cast<QWidget*>(object);
      auto* grid = qobject_cast<QAbstractItemView*>(parent());
      if (plain && (back || e->key() == Qt::Key_Tab) && editor && grid) {
        // Commit comes before close: the view takes the text from the editor while it still
        // exists, and the slots connected to closeEditor then find the cell up to date. NoHint
        // keeps the view from opening the editor of a neighbouring cell.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        // The key is sent again to the grid in one normalised form. Since makeGrid() switches off
        // Tab navigation inside the grid, the event turns into a focus change and ends in
        // MainWindowView::focusNextPrevChild().
        QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                      back ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &tab);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

  // Runs each time a cell is opened for editing, so every editor gets its own KeyFilter with a
  // copy of filter_. The filter is a child of the editor and goes with it when the cell is closed.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      edit->installEventFilter(new KeyFilter(filter_, true, edit));
      // createEditor() is const but commitData is a non-const signal, hence the cast. Taking the
      // delegate as the connection's context also ends the connection if the delegate is destroyed
      // first.
      auto* self = const_cast<GridDelegate*>(this);
      // textEdited fires for changes made by the user and not for setText(), so filling the editor
      // from the cell doesn't cause a commit.
      connect(edit, &QLineEdit::textEdited, self, [self, edit] { emit self->commitData(edit); });
    }
    return editor;
  }

 private:
  std::function<char(char)> filter_;
};

// The mnemonic of a tab caption selects the page and puts the focus on the
// page's first field (a tab bar alone would only switch the page).
class TabMnemonics : public QObject {
 public:
  // Owned by the tab widget it serves, so the caller needn't keep the pointer that new returns.
  TabMnemonics(QTabWidget* tabs, std::map<QWidget*, QWidget*> firstFields)
      : QObject(tabs), tabs_(tabs), firstFields_(std::move(firstFields)) {
    // The tab bar registers the mnemonics of its captions as shortcuts and receives the shortcut
    // events itself, so the filter sits on the bar and not on the QTabWidget.
    tabs->tabBar()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return QObject::eventFilter(watched, event);
    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    for (int i = 0; i < tabs_->count(); ++i) {
      // The captions are read when the key arrives, not at construction, so they can be set or
      // changed later. Hidden pages are passed over, and a visible page with the same letter
      // further on can still match.
      if (!tabs_->isTabVisible(i) || QKeySequence::mnemonic(tabs_->tabText(i)) != key) continue;
      // The page is switched before the focus is set, because a widget on a page that is not shown
      // can't take the focus yet.
      tabs_->setCurrentIndex(i);
      const auto field = firstFields_.find(tabs_->widget(i));
      // A page without an entry, or whose first field is disabled, is still selected; only the
      // focus stays where it was.
      if (field != firstFields_.end() && field->second->isEnabled()) field->second->setFocus(Qt::ShortcutFocusReason);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QTabWidget* tabs_;
  // Maps a page of tabs_ to the field that gets the focus when the page is chosen by its mnemonic.
  std::map<QWidget*, QWidget*> firstFields_;
};

}  // namespace

// ---- The widgets ------------------------------------------------------------------

void MainWindowView::buildLayout() {
  // The panel builders called from here create the widgets and store them in the members that
  // setKeyboardPaths() reads, so that method can run only after this one. The panels are made
  // without a parent; adding them to the layouts of the central widget gives them one.
  buildMenu();
  auto* central = new QWidget;
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(buildJobPanel());
  left->addWidget(buildElementPanel(), 1);
  auto* middle = new QVBoxLayout;
  middle->addWidget(buildConditionsPanel());
  middle->addWidget(buildTemperaturePanel());
  middle->addWidget(buildSeriesPanel());
  middle->addWidget(buildOutputPanel());
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(buildGraphPanel(), 1);
  // The factors 10, 9 and 14 share out the width: of 33 parts the graph column gets 14, about 42
  // per cent, as long as the minimum sizes of the panels allow it.
  columns->addLayout(left, 10);
  columns->addLayout(middle, 9);
  columns->addLayout(right, 14);
  auto* outer = new QVBoxLayout(central);
  // Only the columns stretch vertically; the button bar below keeps its natural height.
  outer->addLayout(columns, 1);
  outer->addWidget(buildButtonBar());
  setCentralWidget(central);

  busyLabel_ = new QLabel;
  busyLabel_->setObjectName(QStringLiteral("BusyLabel"));
  statusBar()->addWidget(busyLabel_);
  statusBar()->setSizeGripEnabled(true);
}

// The name must be "Button" followed by the number: mid(6) cuts off the six letters, so "Button11"
// is filed as buttons_[11]. A name without a number there would give 0. Callers connect the click
// themselves.
QPushButton* MainWindowView::makeButton(const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption));
  b->setObjectName(QString::fromUtf8(name));
  const int number = QString::fromUtf8(name).mid(6).toInt();
  buttons_[number] = b;
  return b;
}

// Builds a field whose typed characters all go through the given filter. Enter is passed to the
// filter too (enterCommits is false), unlike in a grid cell.
QLineEdit* MainWindowView::makeEdit(const char* name, std::function<char(char)> filter) {
  auto* e = new QLineEdit;
  e->setObjectName(QString::fromUtf8(name));
  e->installEventFilter(new KeyFilter(std::move(filter), false, e));
  return e;
}

// Common set-up of the grids: a key filter for the cell editors, single selection and narrow rows.
// Headers, contents and the reaction to a finished cell are left to the caller.
QTableWidget* MainWindowView::makeGrid(const char* name, std::function<char(char)> filter) {
  auto* t = new QTableWidget;
  t->setObjectName(QString::fromUtf8(name));
  // setItemDelegate() doesn't take ownership, so the grid is given as parent; GridDelegate also
  // relies on that parent to forward Tab.
  t->setItemDelegate(new GridDelegate(std::move(filter), t));
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the grid (the arrow keys move between its cells), so that the
  // keyboard reaches every control after it.
  t->setTabKeyNavigation(false);
  // Any way of reaching a cell opens its editor, so typing can start at once without a double
  // click or F2.
  t->setEditTriggers(QAbstractItemView::AllEditTriggers);
  t->horizontalHeader()->setHighlightSections(false);
  t->verticalHeader()->setHighlightSections(false);
  t->verticalHeader()->setDefaultSectionSize(26);
  return t;
}

// The entries call the same model methods as the buttons of the window, so a command changed for
// one has to be changed for the other. Except for Help, which only opens a window, they run
// through handle().
void MainWindowView::buildMenu() {
  // Every menu and entry has a mnemonic (Alt + the underlined letter); the
  // frequent commands also have shortcuts.
  QMenu* files = menuBar()->addMenu(QStringLiteral("&Files"));
  QAction* loadData =
      files->addAction(QStringLiteral("Load &data"), this, [this] { handle([this] { model_->Button3Click(); }); });
  loadData->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  files->addAction(QStringLiteral("Load &job"), this, [this] { handle([this] { model_->Button4Click(); }); });
  QAction* saveJob =
      files->addAction(QStringLiteral("&Save job"), this, [this] { handle([this] { model_->Button5Click(); }); });
  saveJob->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  files->addSeparator();
  files->addAction(QStringLiteral("&About"), this, [this] { handle([this] { model_->MenuItem8Click(); }); });
  files->addSeparator();
  QAction* quit =
      files->addAction(QStringLiteral("&Quit"), this, [this] { handle([this] { model_->Button2Click(); }); });
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  // Calculate is an action directly on the menu bar, with no menu below it. Its caption has no
  // "&", because Alt+C belongs to the Calculate button.
  QAction* calculate =
      menuBar()->addAction(QStringLiteral("Calculate"), this, [this] { handle([this] { model_->Button1Click(); }); });
  // setShortcuts() replaces the whole list, so both keys are given in one call.
  calculate->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F5)});

  QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
  tools->addAction(QStringLiteral("&Data base"), this, [this] { handle([this] { model_->Button6Click(); }); });
  // Creating a data file is a method of this window and not of the model; Button7 calls the same
  // one.
  tools->addAction(QStringLiteral("&Create data file"), this, [this] { handle([this] { createDataFile(); }); });
  tools->addAction(QStringLiteral("&Vizidevo"), this, [this] { handle([this] { model_->Button8Click(); }); });
  tools->addAction(QStringLiteral("&Molmass"), this, [this] { handle([this] { model_->MenuItem13Click(); }); });

  QAction* help = menuBar()->addAction(QStringLiteral("&Help"), this, [this] { showHelp(); });
  help->setShortcut(QKeySequence(Qt::Key_F1));

  // The two top-level commands repeat the Calculate and Quit buttons, whose
  // mnemonics they would clash with: they are reached with the arrow keys
  // from an open menu, and by their shortcuts (F5, Ctrl+R; Ctrl+Q).
  menuBar()->addAction(QStringLiteral("Quit"), this, [this] { handle([this] { model_->Button2Click(); }); });
}

// The dialog is built on the first call and kept in help_. Closing it only hides it, as it isn't
// set to delete itself on close, so later calls show the same window again. It is shown with
// show(), which leaves the main window usable meanwhile.
void MainWindowView::showHelp() {
  if (!help_) {
    help_ = new QDialog(this);
    help_->setObjectName(QStringLiteral("HelpWindow"));
    help_->setWindowTitle(QStringLiteral("PELKARO - Help"));
    // The steps quote button captions and shortcuts from buildMenu() and the panels as plain text;
    // a change there has to be repeated here by hand.
    auto* text = new QLabel(QStringLiteral(
        "<h3>A calculation, step by step</h3><ol>"
        "<li><b>Load data</b> (Ctrl+O): choose the thermodynamic data file (*.dat).</li>"
        "<li>Type the amount of every element in mmol in the element grid.</li>"
        "<li>Choose the kind of calculation: one temperature, a temperature series, or chemical vapour "
        "transport.</li>"
        "<li>Choose the constant (pressure in atm or volume in litres) and type its value.</li>"
        "<li>Type the temperatures in K; for transport also the distance and cross-section of the ampoule.</li>"
        "<li>Optionally tick a special calculation (a series over a quantity or the mean temperature) and "
        "the result files to write.</li>"
        "<li><b>Calculate</b> (Ctrl+R or F5). Esc or the Cancel button stops a running calculation.</li>"
        "<li>Pick a graph under Graphics; <b>Save graph</b> writes it as JPEG, PNG, SVG or BMP, by the file's "
        "extension. The result files lie next to the data file; VizIdevo shows them in detail.</li>"
        "<li><b>Save job</b> (Ctrl+S) keeps the whole job for later; Load job reads it again.</li></ol>"
        "<p>Quit: Ctrl+Q.</p>"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    auto* close = new QPushButton(QStringLiteral("C&lose"));
    connect(close, &QPushButton::clicked, help_, &QDialog::close);
    auto* layout = new QVBoxLayout(help_);
    layout->addWidget(text);
    layout->addWidget(close, 0, Qt::AlignRight);
    help_->resize(520, 420);
  }
  placeOnScreen(help_, this);
  help_->show();
  // show() does nothing for a window that is already open, so it is also raised and activated in
  // case it lies behind the main window.
  help_->raise();
  help_->activateWindow();
}

QWidget* MainWindowView::buildJobPanel() {
  auto* box = new QGroupBox;
  auto* grid = new QGridLayout(box);
  // The array index is the number in the object name, so label_[1] is "Label1". Word wrap lets a
  // long text grow downwards instead of widening the column, and the text can be selected with the
  // mouse for copying.
  for (int i : {1, 2}) {
    label_[i] = new QLabel;
    label_[i]->setObjectName(QStringLiteral("Label%1").arg(i));
    label_[i]->setWordWrap(true);
    label_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label_[i]->setStyleSheet(QStringLiteral("color: #1d3557;"));
  }
  grid->addWidget(new QLabel(QStringLiteral("Data file:")), 0, 0, Qt::AlignTop);
  grid->addWidget(label_[1], 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Job file:")), 1, 0, Qt::AlignTop);
  grid->addWidget(label_[2], 1, 1);
  grid->setColumnStretch(1, 1);
  auto* row = new QHBoxLayout;
  auto* load = makeButton("Button3", "Load &data");
  auto* loadJob = makeButton("Button4", "Load &job");
  auto* saveJob = makeButton("Button5", "&Save job");
  connect(load, &QPushButton::clicked, this, [this] { handle([this] { model_->Button3Click(); }); });
  connect(loadJob, &QPushButton::clicked, this, [this] { handle([this] { model_->Button4Click(); }); });
  connect(saveJob, &QPushButton::clicked, this, [this] { handle([this] { model_->Button5Click(); }); });
  row->addWidget(load);
  row->addWidget(loadJob);
  row->addWidget(saveJob);
  // The row of buttons spans both columns, so its width doesn't push the captions and file names
  // apart.
  grid->addLayout(row, 2, 0, 1, 2);
  return box;
}

// Holds the element grid and, below it, the "Set ... to ... mmol" tool, which acts through the OK
// button: the two combo boxes have no handler connected here.
QWidget* MainWindowView::buildElementPanel() {
  auto* box = new QGroupBox(QStringLiteral("Elements of the s&ystem"));
  box->setObjectName(QStringLiteral("ElementsBox"));
  auto* layout = new QVBoxLayout(box);
  // This filter does more than the others: it calls collect() before asking the model about the
  // key and shows the grid again from the model's StringGrid1 afterwards. Keep that order, since
  // the handler's effect on the grid would otherwise not be shown.
  grid1_ = makeGrid("StringGrid1", [this](char k) {
    collect();
    const char out = model_->StringGrid1KeyPress(k);
    showGrid(grid1_, model_->controls().StringGrid1, true);
    return out;
  });
  grid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  grid1_->horizontalHeader()->setStretchLastSection(true);
  grid1_->setMinimumHeight(200);
  connect(grid1_, &QTableWidget::cellClicked, this, [this] { handle([this] { model_->StringGrid1Click(); }); });
  // closeEditor is emitted whichever way the editing of a cell ends, so leaving a cell by keyboard
  // runs the same handler as clicking one.
  connect(grid1_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this] { handle([this] { model_->StringGrid1Click(); }); });
  layout->addWidget(grid1_, 1);

  combo1_ = new QComboBox;
  combo1_->setObjectName(QStringLiteral("ComboBox1"));
  combo2_ = new QComboBox;
  combo2_->setObjectName(QStringLiteral("ComboBox2"));
  auto* ok = makeButton("Button11", "O&K");
  ok->setMaximumWidth(60);
  connect(ok, &QPushButton::clicked, this, [this] { handle([this] { model_->Button11Click(); }); });
  auto* set = new QHBoxLayout;
  set->addWidget(new QLabel(QStringLiteral("Set")));
  set->addWidget(combo1_, 1);
  set->addWidget(new QLabel(QStringLiteral("to")));
  set->addWidget(combo2_, 1);
  set->addWidget(new QLabel(QStringLiteral("mmol")));
  set->addWidget(ok);
  layout->addLayout(set);
  return box;
}

// Stacks the two radio groups side by side over the form with the four labelled fields.
QWidget* MainWindowView::buildConditionsPanel() {
  auto* panel = new QWidget;
  auto kind = radioGroup("RadioGroup1", "Ca&lculation",
                         {"One room, One temperature", "One room, Temperature series", "Chemical vapor transport"});
  radio1_ = kind.buttons;
  // idClicked is emitted for choices made by the user, not when a button is checked from code, so
  // showing the model's state doesn't call the model again.
  connect(radio1_, &QButtonGroup::idClicked, this,
          [this](int id) { handle([this, id] { model_->selectRadioGroup1(id); }); });
  auto constant = radioGroup("RadioGroup2", "Co&nstant", {"Pressure", "Volume"});
  radio2_ = constant.buttons;
  connect(radio2_, &QButtonGroup::idClicked, this,
          [this](int id) { handle([this, id] { model_->selectRadioGroup2(id); }); });

  labeledEdit_[1] = makeEdit("LabeledEdit1", [this](char k) { return model_->LabeledEdit1KeyPress(k); });
  labeledEdit_[2] = makeEdit("LabeledEdit2", [this](char k) { return model_->LabeledEdit2KeyPress(k); });
  labeledEdit_[3] = makeEdit("LabeledEdit3", [this](char k) { return model_->LabeledEdit3KeyPress(k); });
  // Field 4 uses the key handler of field 3, so a change to LabeledEdit3KeyPress affects both.
  labeledEdit_[4] = makeEdit("LabeledEdit4", [this](char k) { return model_->LabeledEdit3KeyPress(k); });
  auto* form = new QFormLayout;
  // Each field's label carries its mnemonic (the label's buddy is the field).
  const Edit* edits[5] = {nullptr, &model_->controls().LabeledEdit1, &model_->controls().LabeledEdit2,
                          &model_->controls().LabeledEdit3, &model_->controls().LabeledEdit4};
  // Indexed like labeledEdit_, from 1; entry 0 is a filler. Alt plus the letter works across the
  // whole window, so a letter already used by a button, a group box or a menu would become
  // ambiguous and stop triggering its target directly.
  const char mnemonics[5] = {0, 'P', 'V', 'a', 'o'};
  for (int i = 1; i <= 4; ++i) {
    // The caption comes from the model's control, with the mnemonic worked in; setBuddy() below
    // makes Alt plus the letter move the focus to the field.
    editLabel_[i] = new QLabel(withMnemonic(QString::fromStdString(edits[i]->Label), QLatin1Char(mnemonics[i])));
    editLabel_[i]->setObjectName(QStringLiteral("LabeledEdit%1Label").arg(i));
    editLabel_[i]->setBuddy(labeledEdit_[i]);
    form->addRow(editLabel_[i], labeledEdit_[i]);
  }

  auto* top = new QHBoxLayout;
  top->addWidget(kind.box, 3);
  top->addWidget(constant.box, 1);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addLayout(form);
  return panel;
}

// The three sheet builders must run before the loops below, which name and add the sheets and
// labels they create.
QWidget* MainWindowView::buildTemperaturePanel() {
  pageControl2_ = new QTabWidget;
  pageControl2_->setObjectName(QStringLiteral("PageControl2"));
  buildTemperatureSheet();
  buildMeanTemperatureSheet();
  buildQuantitySheet();
  for (int i : {2, 3, 4}) {
    sheet_[i]->setObjectName(QStringLiteral("Sheet%1").arg(i));
    // The pages are added without captions. TabMnemonics copes with that, because it looks at the
    // captions only when a key is pressed.
    pageControl2_->addTab(sheet_[i], QString());
  }
  for (int i : {3, 4, 6, 7, 8}) label_[i]->setObjectName(QStringLiteral("Label%1").arg(i));
  return pageControl2_;
}

// Sheet2: the temperatures of the job.
void MainWindowView::buildTemperatureSheet() {
  sheet_[2] = new QWidget;
  grid2_ = makeGrid("StringGrid2", [this](char k) { return model_->StringGrid2KeyPress(k); });
  grid2_->verticalHeader()->hide();
  grid2_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The model is told once the cell is finished; the text itself has already reached the cell with
  // each keystroke through GridDelegate.
  connect(grid2_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this] { handle([this] { model_->StringGrid2EditingDone(); }); });
  label_[3] = new QLabel;
  auto* l2 = new QVBoxLayout(sheet_[2]);
  l2->addWidget(grid2_);
  l2->addWidget(label_[3]);
  l2->addStretch();
}

// Sheet3: the mean-temperature series.
void MainWindowView::buildMeanTemperatureSheet() {
  sheet_[3] = new QWidget;
  // The grid shares the key handler of StringGrid2, so both accept the same characters.
  grid3_ = makeGrid("StringGrid3", [this](char k) { return model_->StringGrid2KeyPress(k); });
  grid3_->verticalHeader()->hide();
  grid3_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid3_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A click on a cell and the end of an edit both run StringGrid3Exit(), so the model is also
  // called when the user only moves between cells with the mouse.
  connect(grid3_, &QTableWidget::cellClicked, this, [this] { handle([this] { model_->StringGrid3Exit(); }); });
  connect(grid3_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this] { handle([this] { model_->StringGrid3Exit(); }); });
  label_[4] = new QLabel;
  auto* l3 = new QVBoxLayout(sheet_[3]);
  l3->addWidget(grid3_);
  l3->addWidget(label_[4]);
  l3->addStretch();
}

// Sheet4: the quantity series.
void MainWindowView::buildQuantitySheet() {
  sheet_[4] = new QWidget;
  for (int i : {6, 7, 8}) label_[i] = new QLabel;
  combo3_ = new QComboBox;
  combo3_->setObjectName(QStringLiteral("ComboBox3"));
  // One lambda serves all three fields; makeEdit() takes it by value, so each field keeps its own
  // copy.
  const auto editFilter = [this](char k) { return model_->Edit1KeyPress(k); };
  edit_[1] = makeEdit("Edit1", editFilter);
  edit_[2] = makeEdit("Edit2", editFilter);
  edit_[3] = makeEdit("Edit3", editFilter);
  auto* l4 = new QGridLayout(sheet_[4]);
  // The sheet is a grid of four columns: captions in column 0 and the lower, upper and step fields
  // in columns 1 to 3. The row of labels spans all four and the combo box the last three.
  auto* temps = new QHBoxLayout;
  for (int i : {6, 7, 8}) temps->addWidget(label_[i]);
  l4->addLayout(temps, 0, 0, 1, 4);
  l4->addWidget(new QLabel(QStringLiteral("Component")), 1, 0);
  l4->addWidget(combo3_, 1, 1, 1, 3);
  l4->addWidget(new QLabel(QStringLiteral("n / mmol")), 2, 0);
  l4->addWidget(edit_[1], 2, 1);
  l4->addWidget(edit_[2], 2, 2);
  l4->addWidget(edit_[3], 2, 3);
  edit_[1]->setPlaceholderText(QStringLiteral("lower"));
  edit_[2]->setPlaceholderText(QStringLiteral("upper"));
  edit_[3]->setPlaceholderText(QStringLiteral("step"));
}

QWidget* MainWindowView::buildSeriesPanel() {
  pageControl1_ = new QTabWidget;
  pageControl1_->setObjectName(QStringLiteral("PageControl1"));

  // Creates the box, connects it and files it under check_[n] in one go. The number doubles as the
  // Box value handed to the model, so it must be a valid enumerator. clicked, unlike toggled,
  // isn't emitted when the state is set from code.
  const auto checkBox = [this](int n) {
    auto* c = new QCheckBox;
    c->setObjectName(QStringLiteral("CheckBox%1").arg(n));
    const Box option = static_cast<Box>(n);  // CheckBox<n> is check box n
    connect(c, &QCheckBox::clicked, this, [this, option](bool checked) {
      handle([this, option, checked] { model_->setCheckBox(option, checked); });
    });
    check_[n] = c;
    return c;
  };
  const auto progress = [](const char* name) {
    auto* p = new QProgressBar;
    p->setObjectName(QString::fromUtf8(name));
    QSizePolicy sp = p->sizePolicy();
    // Keeps the place of a hidden progress bar in the layout, so the panel doesn't jump when the
    // bar appears or disappears.
    sp.setRetainSizeWhenHidden(true);
    p->setSizePolicy(sp);
    return p;
  };

  sheet_[5] = new QWidget;
  label_[9] = new QLabel(QStringLiteral("Vary:"));
  progress2_ = progress("ProgressBar2");
  auto* l5 = new QVBoxLayout(sheet_[5]);
  auto* r5 = new QHBoxLayout;
  r5->addWidget(label_[9]);
  r5->addWidget(checkBox(9));
  r5->addStretch();
  l5->addLayout(r5);
  l5->addWidget(progress2_);

  sheet_[1] = new QWidget;
  label_[5] = new QLabel(QStringLiteral("Vary:"));
  progress1_ = progress("ProgressBar1");
  auto* l1 = new QVBoxLayout(sheet_[1]);
  auto* r1 = new QHBoxLayout;
  r1->addWidget(label_[5]);
  r1->addWidget(checkBox(6));
  r1->addWidget(checkBox(7));
  r1->addStretch();
  l1->addLayout(r1);
  l1->addWidget(progress1_);

  // The order of this list is the order of the tabs: Sheet5 comes first and Sheet1 second,
  // whatever their numbers suggest.
  for (int i : {5, 1}) {
    sheet_[i]->setObjectName(QStringLiteral("Sheet%1").arg(i));
    pageControl1_->addTab(sheet_[i], QString());
  }
  for (int i : {5, 9}) label_[i]->setObjectName(QStringLiteral("Label%1").arg(i));
  return pageControl1_;
}

QWidget* MainWindowView::buildOutputPanel() {
  auto* panel = new QWidget;
  auto* box = new QGroupBox(QStringLiteral("&Write files ?"));
  box->setObjectName(QStringLiteral("WriteFilesBox"));
  auto* grid = new QGridLayout(box);
  // Boxes 2 to 5 fill two rows column by column: n = 2 goes to row 0, column 0; n = 3 to row 1,
  // column 0; n = 4 to row 0, column 1; and n = 5 to row 1, column 1. Box 10 doesn't fit the
  // formula and gets row 2.
  for (int n : {2, 3, 4, 5, 10}) {
    auto* c = new QCheckBox;
    c->setObjectName(QStringLiteral("CheckBox%1").arg(n));
    const Box option = static_cast<Box>(n);  // CheckBox<n> is check box n
    connect(c, &QCheckBox::clicked, this, [this, option](bool checked) {
      handle([this, option, checked] { model_->setCheckBox(option, checked); });
    });
    check_[n] = c;
    // "CSV" below the four tables.
    if (n == 10)
      grid->addWidget(c, 2, 0);
    else
      grid->addWidget(c, (n - 2) % 2, (n - 2) / 2);
  }
  // Box 1 stands below the group and outside it, so it is made separately and names its option
  // directly.
  check_[1] = new QCheckBox;
  check_[1]->setObjectName(QStringLiteral("CheckBox1"));
  connect(check_[1], &QCheckBox::clicked, this,
          [this](bool checked) { handle([this, checked] { model_->setCheckBox(Box::ShowListing, checked); }); });
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
  layout->addWidget(check_[1]);
  return panel;
}

// Puts the picture on top with the choice of graph and the save button below. The stretch at the
// end takes the spare height, so the controls stay right under the picture.
QWidget* MainWindowView::buildGraphPanel() {
  auto* panel = new QWidget;
  graph_ = new PictureView(QSize(kGraphWidth, kGraphHeight));
  graph_->setObjectName(QStringLiteral("Image1"));
  graph_->setHint(QStringLiteral("The graph of a calculation appears here."));
  auto graphics =
      radioGroup("RadioGroup3", "G&raphics",
                 {"Partial pressures", "Solubility of components", "Transport efficiencies", "Migration rates"}, 2);
  radio3_ = graphics.buttons;
  connect(radio3_, &QButtonGroup::idClicked, this,
          [this](int id) { handle([this, id] { model_->selectRadioGroup3(id); }); });
  auto* save = makeButton("Button9", "Save &graph");
  // Saving the graph is done by this window's saveGraph() and not by a click method of the model.
  connect(save, &QPushButton::clicked, this, [this] { handle([this] { saveGraph(); }); });
  auto* row = new QHBoxLayout;
  row->addWidget(graphics.box, 1);
  row->addWidget(save, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(graph_);
  layout->addLayout(row);
  layout->addStretch(1);
  return panel;
}

// Lines up Calculate, the file and tool buttons and, pushed to the right edge by the stretch,
// Cancel and Quit.
QWidget* MainWindowView::buildButtonBar() {
  auto* bar = new QWidget;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 4, 0, 0);
  auto* calculate = makeButton("Button1", "&Calculate");
  calculate->setMinimumSize(150, 38);
  // A style sheet replaces the native look of the button, so the focus and disabled states need
  // rules of their own to stay visible.
  calculate->setStyleSheet(
      QStringLiteral("QPushButton { background: #2a6fdb; color: white; font-weight: bold; border-radius: 5px;"
                     " padding: 6px 18px; }"
                     "QPushButton:hover { background: #1f5fc4; }"
                     "QPushButton:focus { border: 3px solid #f5a623; }"
                     "QPushButton:disabled { background: #9db8e6; }"));
  connect(calculate, &QPushButton::clicked, this, [this] { handle([this] { model_->Button1Click(); }); });
  row->addWidget(calculate);
  row->addSpacing(16);
  auto* view = makeButton("Button10", "V&iew file");
  auto* database = makeButton("Button6", "Data &base");
  auto* create = makeButton("Button7", "Cr&eate data f.");
  connect(create, &QPushButton::clicked, this, [this] { handle([this] { createDataFile(); }); });
  auto* vizidevo = makeButton("Button8", "Vi&zIdevo");
  connect(view, &QPushButton::clicked, this, [this] { handle([this] { model_->Button10Click(); }); });
  connect(database, &QPushButton::clicked, this, [this] { handle([this] { model_->Button6Click(); }); });
  connect(vizidevo, &QPushButton::clicked, this, [this] { handle([this] { model_->Button8Click(); }); });
  for (auto* b : {view, database, create, vizidevo}) {
    b->setMinimumHeight(34);
    row->addWidget(b);
  }
  row->addStretch();
  // Offered while the engine runs; the input blocker lets its clicks (and
  // Esc) through, and it reaches the model directly, not as a handler.
  cancel_ = new QPushButton(QStringLiteral("Cancel"));
  // Made without makeButton(), which expects a number after the first six letters of the name.
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  cancel_->setToolTip(QStringLiteral("Stop the running calculation (Esc)"));
  cancel_->setMinimumHeight(34);
  // Hidden explicitly, so that showing the window doesn't show the button as well.
  cancel_->setVisible(false);
  connect(cancel_, &QPushButton::clicked, this, [this] { model_->CancelClick(); });
  row->addWidget(cancel_);
  auto* quit = makeButton("Button2", "&Quit");
  quit->setMinimumHeight(34);
  connect(quit, &QPushButton::clicked, this, [this] { handle([this] { model_->Button2Click(); }); });
  row->addWidget(quit);
  return bar;
}

// ---- Keyboard ---------------------------------------------------------------------

// The order of Tab through the window: the job, the elements and the "Set"
// tool, the kind and constant with their fields, the temperatures and the
// series inputs, the special calculations, the files to write, the graph,
// and the buttons at the bottom.
void MainWindowView::setKeyboardPaths() {
  // The list holds pointers that focusNextPrevChild() uses without checking, so each button, field
  // and box named here must have been created before. A new control that should be reached with
  // Tab in its proper place has to be added here.
  std::vector<QWidget*> order = {buttons_[3], buttons_[4], buttons_[5], grid1_, combo1_, combo2_, buttons_[11]};
  for (QButtonGroup* group : {radio1_, radio2_})
    for (QAbstractButton* b : group->buttons()) order.push_back(b);
  for (int i = 1; i <= 4; ++i) order.push_back(labeledEdit_[i]);
  // All pages of both tab widgets are listed together with their tab bars; the controls of pages
  // not in front are invisible and get skipped when Tab is pressed.
  order.insert(order.end(), {pageControl2_->tabBar(), grid2_, grid3_, combo3_, edit_[1], edit_[2], edit_[3],
                             pageControl1_->tabBar(), check_[9], check_[6], check_[7]});
  for (int n : {2, 3, 4, 5, 10, 1}) order.push_back(check_[n]);
  for (QAbstractButton* b : radio3_->buttons()) order.push_back(b);
  order.insert(order.end(),
               {buttons_[9], buttons_[1], buttons_[10], buttons_[6], buttons_[7], buttons_[8], cancel_, buttons_[2]});
  tabOrder_ = std::move(order);

  // Gives each page its first field for the mnemonics. Each call installs new filters on the tab
  // bars, so this method is meant to run once.
  new TabMnemonics(pageControl2_, {{sheet_[2], grid2_}, {sheet_[3], grid3_}, {sheet_[4], combo3_}});
  new TabMnemonics(pageControl1_, {{sheet_[5], check_[9]}, {sheet_[1], check_[6]}});
}

// Tab and Shift+Tab follow tabOrder_ round the window, whatever the order
// the widgets were made in: hidden and disabled controls are skipped, and a
// radio group is entered at its checked button (the arrow keys choose
// another). A cell editor belongs to its grid.
bool MainWindowView::focusNextPrevChild(bool next) {
  // Finds the entry that holds the focus, then walks the list from there, forwards or backwards,
  // to the first control that can take it.
  QWidget* focus = QApplication::focusWidget();
  const auto n = static_cast<std::ptrdiff_t>(tabOrder_.size());
  std::ptrdiff_t at = -1;
  // inside() is used instead of comparing pointers, so an open cell editor counts as its grid. The
  // loop stops at the first hit.
  for (std::ptrdiff_t i = 0; i < n && at < 0; ++i)
    if (inside(tabOrder_[static_cast<std::size_t>(i)], focus)) at = i;
  // The focus is on something that isn't in the list, so Qt's own order decides.
  if (at < 0) return QMainWindow::focusNextPrevChild(next);
  for (std::ptrdiff_t step = 1; step < n; ++step) {
    // Going back adds n - step instead of subtracting step, because % of a negative number is
    // negative in C++. With n = 5 and at = 0 the first step back gives (0 + 4) % 5 = 4, the last
    // entry; forwards from 4 it gives 0. Steps 1 to n - 1 visit each other entry once and never
    // the starting one.
    QWidget* w = tabOrder_[static_cast<std::size_t>((at + (next ? step : n - step)) % n)];
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    // An unchecked button is passed over only if another one in its group is checked. In a group
    // with no choice yet every button qualifies, so the group can still be entered.
    if (auto* radio = qobject_cast<QRadioButton*>(w);
        radio && !radio->isChecked() && radio->group() && radio->group()->checkedButton())
      continue;
    // The reason is passed on because widgets react to it: a line edit, for example, selects its
    // text when entered by Tab.
    w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  // No other control can take the focus, so it stays where it is.
  return false;
}

}  // namespace pelkaro::gui
