// The window "Sort Components" over its core model: the selection the user
// makes reaches the model, the buttons run its handlers, and the window
// closes when the model releases it ("Continue", "Abort", the close button).
// Data file creation through it from the main window: see
// datafile_creation_gui_test.cpp.
#include "frontend/tools/sort_components_dialog.hpp"
#include "gui_test_support.hpp"

#include <QListWidget>

namespace pelkaro::gui::test {
namespace {

struct SortComponentsGui : ::testing::Test {
  TempDir work;
  ScriptedQtUi ui;
  ExchangeFiles files{work.path()};

  void SetUp() override {
    WriteAll(work / "k_feste.txt", "Cu\r\nO\r\n");
    WriteAll(work / "k_gase.txt", "Cl\r\nAr\r\nH\r\n");
  }
  static QStringList Items(QListWidget* l) {
    QStringList s;
    for (int i = 0; i < l->count(); ++i) s << l->item(i)->text();
    return s;
  }
};

using Pair = SortComponents::Pair;

TEST_F(SortComponentsGui, ChosenOrderReachesTheFilesOnContinue) {
  SortComponents order(ui, files);
  SortComponentsDialog dialog(order);
  EXPECT_EQ(dialog.windowTitle(), "Sort Components");
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(dialog.moveButton(Pair::Gas)->text(), "----->");
  EXPECT_EQ(Items(dialog.list(1)), (QStringList{"Cu", "O"}));
  EXPECT_EQ(Items(dialog.list(3)), (QStringList{"Cl", "Ar", "H"}));
  EXPECT_EQ(dialog.list(1)->currentRow(), 0);
  dialog.show();

  dialog.list(3)->setCurrentRow(2);  // H first, chosen in the list
  Click(dialog.moveButton(Pair::Gas));
  EXPECT_EQ(Items(dialog.list(4)), QStringList{"H"});
  Click(dialog.keepOrderButton(Pair::Gas));
  EXPECT_EQ(Items(dialog.list(4)), (QStringList{"H", "Cl", "Ar"}));
  EXPECT_EQ(dialog.list(3)->count(), 0);

  dialog.list(1)->setCurrentRow(1);
  Click(dialog.moveButton(Pair::Condensed));
  Click(dialog.continueButton());  // Cu is still to be placed
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Running Order incomplete"});
  EXPECT_TRUE(dialog.isVisible());

  Click(dialog.backButton(Pair::Condensed));
  EXPECT_EQ(Items(dialog.list(1)), (QStringList{"Cu", "O"}));
  EXPECT_EQ(dialog.list(2)->count(), 0);
  Click(dialog.keepOrderButton(Pair::Condensed));
  Click(dialog.continueButton());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(order.Released());
  EXPECT_EQ(ReadAll(work / "k_feste.txt"), "Cu\r\nO\r\n");
  EXPECT_EQ(ReadAll(work / "k_gase.txt"), "H\r\nCl\r\nAr\r\n");
  EXPECT_EQ(ReadAll(work / "sort.tmp"), "0\r\n");
}

TEST_F(SortComponentsGui, AbortAndTheCloseButtonReleaseTheWindowWithoutAnOrder) {
  for (bool viaCloseButton : {false, true}) {
    SetUp();
    SortComponents order(ui, files);
    SortComponentsDialog dialog(order);
    dialog.show();
    if (viaCloseButton)
      dialog.close();
    else
      Click(dialog.abortButton());
    EXPECT_FALSE(dialog.isVisible()) << viaCloseButton;
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(order.Released());
    EXPECT_FALSE(fs::exists(work / "k_feste.txt")) << viaCloseButton;
    EXPECT_EQ(ReadAll(work / "sort.tmp"), "1\r\n") << viaCloseButton;
  }
}

// The message of an incomplete order belongs to the window, which stays on
// top of the others: the message must open in front of it, not behind it.
TEST_F(SortComponentsGui, MessageOpensInFrontOfTheWindow) {
  QtUserInterface realUi;
  QWidget mainWindow;
  realUi.setDialogParent(&mainWindow);
  mainWindow.show();
  SortComponents order(realUi, files);
  SortComponentsDialog dialog(order, &mainWindow);
  dialog.setModal(true);
  dialog.show();
  MessageBoxWatcher boxes;
  Click(dialog.continueButton());  // nothing placed yet
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].text, "Running Order incomplete");
  EXPECT_EQ(boxes.seen[0].parent, &dialog);
  EXPECT_TRUE(boxes.seen[0].staysOnTop);
  EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace pelkaro::gui::test
