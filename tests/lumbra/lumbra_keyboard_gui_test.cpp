// lumbra with the keyboard alone: the Tab walk of each tab, mnemonics that
// differ, the shortcuts of the menus, and the window on a laptop screen.
#include "lumbra/app/record_dialog.hpp"
#include "lumbra_gui_support.hpp"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTableWidget>

#include <map>

namespace lumbra::app::test {
namespace {

// The letter after '&' in a caption; 0 when it has none.
QChar Mnemonic(const QString& text) {
  const qsizetype at = text.indexOf(QLatin1Char('&'));
  return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
}

struct KeyboardGui : LumbraWindowFixture {
  // The object names of the widgets that Tab reaches from `start`, in
  // order, until the focus is back at `start`.
  std::vector<std::string> TabWalk(QWidget* start) {
    start->setFocus();
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      if (now == start) return names;
      names.push_back(now ? now->objectName().toStdString() : "(none)");
    }
    ADD_FAILURE() << "Tab does not come back to " << start->objectName().toStdString();
    return names;
  }
  // Whether `wanted` appear in `walk` in this order.
  static bool InOrder(const std::vector<std::string>& walk, const std::vector<std::string>& wanted) {
    auto it = walk.begin();
    for (const std::string& w : wanted) {
      it = std::find(it, walk.end(), w);
      if (it == walk.end()) return false;
    }
    return true;
  }
};

TEST_F(KeyboardGui, TabReachesEveryControlOfBothTabsInOrder) {
  Open(ExampleCollection());
  const auto collection = TabWalk(W<QTableWidget>("records"));
  EXPECT_TRUE(InOrder(collection, {"add", "edit", "copy", "delete", "quantity", "plotFrom", "plotTo", "savePicture"}))
      << ::testing::PrintToString(collection);

  window->tabs()->setCurrentWidget(window->nasaTab());
  W<QLineEdit>("elements")->setText(QStringLiteral("Cu, O"));
  Click(W<QPushButton>("search"));
  const auto nasa = TabWalk(W<QLineEdit>("elements"));
  EXPECT_TRUE(InOrder(nasa, {"temperature", "search", "species", "selectAll", "selectNone", "fitFrom", "fitTo",
                             "addFitted", "writeDataFile"}))
      << ::testing::PrintToString(nasa);
}

// Within each tab the mnemonics of its labels and buttons, the menus and the
// tab titles differ, and every field and button has one.
TEST_F(KeyboardGui, EveryControlHasItsOwnMnemonic) {
  std::map<QChar, std::string> common;
  const auto take = [](std::map<QChar, std::string>& used, const QString& text) {
    const QChar m = Mnemonic(text);
    EXPECT_FALSE(m.isNull()) << text.toStdString() << " has no mnemonic";
    if (m.isNull()) return;
    const auto [it, fresh] = used.emplace(m, text.toStdString());
    EXPECT_TRUE(fresh) << text.toStdString() << " and " << it->second << " share Alt+" << QString(m).toStdString();
  };
  for (QAction* a : window->menuBar()->actions()) take(common, a->text());
  for (int i = 0; i < window->tabs()->count(); ++i) take(common, window->tabs()->tabText(i));
  for (QWidget* tab : {static_cast<QWidget*>(window->collectionTab()), static_cast<QWidget*>(window->nasaTab())}) {
    SCOPED_TRACE(tab->metaObject()->className());
    auto used = common;
    for (QPushButton* b : tab->findChildren<QPushButton*>()) take(used, b->text());
    std::vector<QWidget*> buddies;
    for (QLabel* l : tab->findChildren<QLabel*>())
      if (l->buddy()) {
        take(used, l->text());
        buddies.push_back(l->buddy());
      }
    // Every field but the line edit inside a combo box (its box has the
    // label).
    for (QWidget* field : tab->findChildren<QLineEdit*>()) {
      if (qobject_cast<QComboBox*>(field->parent())) continue;
      EXPECT_NE(std::find(buddies.begin(), buddies.end(), field), buddies.end()) << field->objectName().toStdString();
    }
  }
}

TEST_F(KeyboardGui, ShortcutsOfTheMenusAndTheRecordDialog) {
  dialogs.openAnswers.push_back(ExampleCollection());
  QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(window->document().size(), 7u);

  // F2 edits the selected record; Alt+letter reaches each field.
  W<QTableWidget>("records")->selectRow(1);
  QTest::keyClick(window.get(), Qt::Key_F2);
  RecordDialog* d = window->findChild<RecordDialog*>();
  ASSERT_NE(d, nullptr);
  Activate(d);
  const std::pair<Qt::Key, const char*> fields[] = {
      {Qt::Key_F, "formula"}, {Qt::Key_H, "number1"}, {Qt::Key_A, "number3"}, {Qt::Key_T, "number6"}};
  for (const auto& [key, name] : fields) {
    QTest::keyClick(d, key, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>(d, name)) << name;
  }
  QTest::keyClick(d, Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible());
  EXPECT_FALSE(window->document().modified());
  Activate(window.get());  // as the window system does when the dialog closes

  // Del on the NASA tab never deletes a record out of sight.
  window->tabs()->setCurrentWidget(window->nasaTab());
  W<QLineEdit>("elements")->setText(QStringLiteral("Cu, O"));
  Click(W<QPushButton>("search"));
  auto* species = W<QTableWidget>("species");
  species->setFocus();
  QTest::keyClick(species, Qt::Key_Delete);
  EXPECT_EQ(window->document().size(), 7u);
  EXPECT_TRUE(dialogs.asked.size() == 1 && dialogs.asked.front().kind == "open");
  // Space unchecks and checks the current species.
  species->setCurrentCell(2, 1);
  const std::size_t all = window->nasaTab()->chosenSpecies().size();
  QTest::keyClick(species, Qt::Key_Space);
  EXPECT_EQ(window->nasaTab()->chosenSpecies().size(), all - 1);
  QTest::keyClick(species, Qt::Key_Space);
  EXPECT_EQ(window->nasaTab()->chosenSpecies().size(), all);

  // Ctrl+N: a new collection (nothing was changed, nothing is asked).
  QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(window->document().size(), 0u);
  EXPECT_EQ(dialogs.asked.size(), 1u);
}

// The window and the record dialog on a 1366 x 768 laptop screen. ctest
// runs these under an offscreen screen of that size (and a real X server
// where xvfb-run is installed); on another screen they are skipped.
struct LumbraSmallScreen : LumbraWindowFixture {
  void SetUp() override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->geometry().size() != QSize(1366, 768))
      GTEST_SKIP() << "runs under the 1366 x 768 screen of the ctest entry lumbra.small_screen";
    LumbraWindowFixture::SetUp();
  }
  void ExpectOnScreen(QWidget* w) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = w->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << w->objectName().toStdString() << " at " << frame.x() << "," << frame.y() << " "
                                      << frame.width() << " x " << frame.height();
  }
};

TEST_F(LumbraSmallScreen, TheWindowAndTheRecordDialogFit) {
  window->hide();
  fitOnScreen(window.get());
  window->show();
  ExpectOnScreen(window.get());
  Open(ExampleCollection());
  window->tabs()->setCurrentWidget(window->nasaTab());
  W<QLineEdit>("elements")->setText(QStringLiteral("Cu, O, Cl"));
  Click(W<QPushButton>("search"));
  ExpectOnScreen(window.get());
  window->tabs()->setCurrentWidget(window->collectionTab());
  Click(W<QPushButton>("edit"));
  RecordDialog* d = window->findChild<RecordDialog*>();
  ASSERT_NE(d, nullptr);
  ExpectOnScreen(d);
  d->reject();
}

}  // namespace
}  // namespace lumbra::app::test
