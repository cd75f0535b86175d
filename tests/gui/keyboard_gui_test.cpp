// The main window without a mouse: Tab and Shift+Tab go through every group
// and come back to where they started (no grid keeps the focus), the arrow
// keys still move inside a grid, the mnemonics (Alt + underlined letter) of
// the groups and fields take the focus there and no two of them clash.
//
// With PELKARO_KEYBOARD_SCREENSHOTS set to a directory, the Tab walk also
// saves a picture of the window at the first control of each group
// (scripts/keyboard-screenshots makes those of docs/images).
#include "gui_test_support.hpp"

#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <map>

namespace pelkaro::gui::test {
namespace {

// The name a test gives to the control with the focus: a grid for its cell
// editors, a radio group for its buttons, a tab widget for its tab bar,
// else the control's own name.
std::string OwnerName(QWidget* w) {
  if (qobject_cast<QTabBar*>(w) && w->parentWidget()) return w->parentWidget()->objectName().toStdString();
  for (QWidget* p = w; p; p = p->parentWidget()) {
    const QString name = p->objectName();
    if (name.startsWith("StringGrid")) return name.toStdString();
    if (name.startsWith("RadioGroup") && qobject_cast<QGroupBox*>(p)) return name.toStdString();
  }
  return w ? w->objectName().toStdString() : std::string("(no focus)");
}

// The letter after the mnemonic mark of a caption, lower case; 0 when none.
QChar Mnemonic(const QString& text) {
  const QKeySequence key = QKeySequence::mnemonic(text);
  if (key.isEmpty()) return {};
  return QChar(key[0].key()).toLower();
}

struct KeyboardGui : MainWindowFixture {
  TempDir data;  // the user's copy of the example data file

  // A transport job of the example data file: every group of the window is
  // shown, the transport fields are enabled.
  void StartTransport() {
    Start();
    fs::copy_file(SourceDir() / "examples" / "cu-o-cl.dat", data / "cu-o-cl.dat");
    ui.openAnswers.push_back(data / "cu-o-cl.dat");
    Click(W<QPushButton>("Button3"));
    Click(W<QRadioButton>("RadioGroup1_2"));
    ui.messages.clear();
  }
  QWidget* Focus() { return QApplication::focusWidget(); }
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = Focus() ? Focus() : view.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }
  // Every control with the focus from `first` on, pressing `key` until the
  // focus comes back to `first` (or a bound of steps is reached); the
  // owners in the order of their first visit.
  std::vector<std::string> Walk(const char* first, int key, Qt::KeyboardModifiers modifiers,
                                const std::map<std::string, std::string>& pictures = {}) {
    W<QWidget>(first)->setFocus(Qt::TabFocusReason);
    std::vector<std::string> owners{OwnerName(Focus())};
    const QString pictureDir = qEnvironmentVariable("PELKARO_KEYBOARD_SCREENSHOTS");
    for (int step = 0; step < 200; ++step) {
      Press(key, modifiers);
      const std::string owner = OwnerName(Focus());
      if (owner == first) break;
      if (std::find(owners.begin(), owners.end(), owner) != owners.end()) continue;
      owners.push_back(owner);
      if (const auto picture = pictures.find(owner); picture != pictures.end() && !pictureDir.isEmpty())
        SavePicture(pictureDir, picture->second);
    }
    owners.push_back(OwnerName(Focus()));  // where the walk ended
    return owners;
  }
  void SavePicture(const QString& dir, const std::string& name) {
    QApplication::processEvents();
    // 256 colours keep the pictures small; the focus marks keep their colour.
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    EXPECT_TRUE(image.save(dir + "/" + QString::fromStdString(name) + ".png")) << name;
  }
};

// The groups in the order of Tab: the job, the elements with the "Set" tool,
// kind and constant with their fields (pressure is disabled at constant
// volume), the temperatures, the special calculations, the files to write,
// the graph, the buttons at the bottom.
const std::vector<std::string> kTabOrder = {
    "Button3",      "Button4",      "Button5",      "StringGrid1",  "ComboBox1",    "ComboBox2",   "Button11",
    "RadioGroup1",  "RadioGroup2",  "LabeledEdit2", "LabeledEdit3", "LabeledEdit4", "PageControl2", "StringGrid2",
    "PageControl1", "CheckBox6",    "CheckBox7",    "CheckBox2",    "CheckBox3",    "CheckBox4",   "CheckBox5",
    "CheckBox10",   "CheckBox1",    "RadioGroup3",  "Button9",      "Button1",      "Button10",    "Button6",
    "Button7",      "Button8",      "Button2"};

TEST_F(KeyboardGui, TabAndShiftTabGoThroughEveryGroupAndComeBack) {
  StartTransport();
  const std::map<std::string, std::string> pictures = {
      {"StringGrid1", "keyboard-01-elements"},       {"RadioGroup1", "keyboard-02-calculation-kind"},
      {"LabeledEdit2", "keyboard-03-volume"},        {"StringGrid2", "keyboard-04-temperatures"},
      {"CheckBox6", "keyboard-05-special-calculations"}, {"CheckBox2", "keyboard-06-write-files"},
      {"RadioGroup3", "keyboard-07-graphics"},       {"Button1", "keyboard-08-calculate"}};
  struct Case {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::vector<std::string> expected;
  };
  std::vector<std::string> backwards{kTabOrder.front()};
  backwards.insert(backwards.end(), kTabOrder.rbegin(), kTabOrder.rend() - 1);
  const Case cases[] = {{"Tab", Qt::Key_Tab, Qt::NoModifier, kTabOrder},
                        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, backwards}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> owners = Walk("Button3", c.key, c.modifiers, c.key == Qt::Key_Tab ? pictures : std::map<std::string, std::string>{});
    ASSERT_FALSE(owners.empty());
    EXPECT_EQ(owners.back(), "Button3") << "the focus did not come back to the start";
    owners.pop_back();
    EXPECT_EQ(owners, c.expected);
  }
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

// Inside a grid the arrow keys move between the cells; Tab from a cell that
// is being edited keeps what was typed and leaves the grid.
TEST_F(KeyboardGui, ArrowKeysMoveInsideAGridAndTabLeavesItWithTheTypedValue) {
  StartTransport();
  auto* grid = W<QTableWidget>("StringGrid1");
  grid->setFocus(Qt::TabFocusReason);
  grid->setCurrentCell(0, 1);
  Press(Qt::Key_Down);
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(grid->currentColumn(), 1);
  EXPECT_EQ(OwnerName(Focus()), "StringGrid1");

  auto* temps = W<QTableWidget>("StringGrid2");
  temps->setFocus(Qt::TabFocusReason);
  temps->setCurrentCell(0, 0);
  if (!qobject_cast<QLineEdit*>(Focus())) temps->editItem(temps->item(0, 0));
  ASSERT_TRUE(qobject_cast<QLineEdit*>(Focus())) << "no cell editor";
  qobject_cast<QLineEdit*>(Focus())->selectAll();
  QTest::keyClicks(Focus(), "1263");
  Press(Qt::Key_Tab);
  EXPECT_EQ(OwnerName(Focus()), "PageControl1");
  EXPECT_EQ(temps->item(0, 0)->text(), "1263");
  EXPECT_EQ(view->model().controls().StringGrid2.cell(0, 1), "1263");
}

// The mnemonics of one window differ in every state of the window; each
// takes the focus into its group or field.
TEST_F(KeyboardGui, MnemonicsDifferAndReachTheirGroups) {
  StartTransport();
  // The mnemonics Qt would answer now: those of the shown and enabled
  // buttons, check boxes, labels with a field, group titles, tabs and menus.
  const auto collect = [this] {
    std::map<QChar, std::vector<std::string>> keys;
    const auto add = [&](const QString& text, const QString& who) {
      if (const QChar k = Mnemonic(text); !k.isNull()) keys[k].push_back(who.toStdString());
    };
    for (QAbstractButton* b : view->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->isEnabled()) add(b->text(), b->objectName());
    for (QLabel* l : view->findChildren<QLabel*>())
      if (l->isVisible() && l->isEnabled() && l->buddy()) add(l->text(), l->objectName());
    for (QGroupBox* g : view->findChildren<QGroupBox*>())
      if (g->isVisible() && g->isEnabled()) add(g->title(), g->objectName());
    for (QTabBar* t : view->findChildren<QTabBar*>())
      if (t->isVisible())
        for (int i = 0; i < t->count(); ++i)
          if (t->isTabVisible(i)) add(t->tabText(i), "tab " + t->tabText(i));
    for (QAction* a : view->menuBar()->actions()) add(a->text(), "menu " + a->text());
    return keys;
  };
  struct State {
    const char* what;
    std::vector<const char*> clicks;
  } const states[] = {
      {"transport", {}},
      {"mean-temperature series", {"CheckBox6"}},
      {"quantity series in transport", {"CheckBox7"}},
      {"temperature series at constant pressure", {"CheckBox7", "RadioGroup1_1", "RadioGroup2_0"}},
      {"one temperature, quantity series", {"RadioGroup1_0", "CheckBox9"}},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.what);
    for (const char* name : s.clicks) Click(W<QAbstractButton>(name));
    const auto keys = collect();
    for (const auto& [key, who] : keys)
      EXPECT_EQ(who.size(), 1u) << "Alt+" << QString(key).toStdString() << " is shared by " << who.front() << " and "
                                << who.back();
    EXPECT_GE(keys.size(), 20u);
  }

  // Each mnemonic of a group or field takes the focus there.
  Click(W<QAbstractButton>("RadioGroup1_2"));
  Click(W<QAbstractButton>("RadioGroup2_1"));
  ui.messages.clear();
  struct Jump {
    Qt::Key key;
    const char* owner;
  } const jumps[] = {{Qt::Key_Y, "StringGrid1"},  {Qt::Key_L, "RadioGroup1"},  {Qt::Key_N, "RadioGroup2"},
                     {Qt::Key_V, "LabeledEdit2"}, {Qt::Key_A, "LabeledEdit3"}, {Qt::Key_O, "LabeledEdit4"},
                     {Qt::Key_M, "StringGrid2"},  {Qt::Key_U, "CheckBox6"},    {Qt::Key_W, "CheckBox2"},
                     {Qt::Key_R, "RadioGroup3"}};
  for (const Jump& j : jumps) {
    W<QWidget>("Button1")->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view.get(), j.key, Qt::AltModifier);
    EXPECT_EQ(OwnerName(Focus()), j.owner) << "Alt+" << QKeySequence(j.key).toString().toStdString();
  }
  // At constant volume the pressure field and its label are greyed out.
  EXPECT_FALSE(W<QLabel>("LabeledEdit1Label")->isEnabled());
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

// The Output window's Close is not Alt+C, the main window's Calculate.
TEST_F(KeyboardGui, OutputCloseDoesNotTakeTheMnemonicOfCalculate) {
  Start();
  const QChar calculate = Mnemonic(W<QPushButton>("Button1")->text());
  ASSERT_FALSE(calculate.isNull());
  for (FileTextWindow* w : std::initializer_list<FileTextWindow*>{view->outputWindow(), view->viewfileWindow()}) {
    const QChar close = Mnemonic(w->closeButton()->text());
    EXPECT_FALSE(close.isNull()) << w->objectName().toStdString();
    EXPECT_NE(close, calculate) << w->objectName().toStdString();
  }
}

}  // namespace
}  // namespace pelkaro::gui::test
