// The "Sort Components" window: moving components into the running order,
// "Keep order", "Back", and what "Continue", "Abort" and closing leave in
// the working directory for data file creation.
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

TEST_F(SortComponentsGui, KeepOrderAndContinueWriteTheOrderOfTheFiles) {
  SortComponentsDialog dialog(files, ui);
  EXPECT_EQ(dialog.windowTitle(), "Sort Components");
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(Items(dialog.list(1)), (QStringList{"Cu", "O"}));
  EXPECT_EQ(Items(dialog.list(3)), (QStringList{"Cl", "Ar", "H"}));
  EXPECT_EQ(dialog.list(1)->currentRow(), 0);
  EXPECT_EQ(dialog.list(3)->currentRow(), 0);
  dialog.show();
  Click(dialog.keepOrderButton(SortComponents::Condensed));
  Click(dialog.keepOrderButton(SortComponents::GasOnly));
  EXPECT_EQ(Items(dialog.list(2)), (QStringList{"Cu", "O"}));
  EXPECT_EQ(dialog.list(1)->count(), 0);
  Click(dialog.continueButton());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(ReadAll(work / "sort.tmp"), "0\r\n");
  EXPECT_EQ(ReadAll(work / "k_feste.txt"), "Cu\r\nO\r\n");
  EXPECT_EQ(ReadAll(work / "k_gase.txt"), "Cl\r\nAr\r\nH\r\n");
  EXPECT_TRUE(files.isRecorded("sort.tmp"));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SortComponentsGui, ArrowAndBackChooseANewOrder) {
  SortComponentsDialog dialog(files, ui);
  dialog.show();
  const auto arrowGas = dialog.arrowButton(SortComponents::GasOnly);
  dialog.list(3)->setCurrentRow(2);  // H first
  Click(arrowGas);
  EXPECT_EQ(Items(dialog.list(4)), QStringList{"H"});
  // The entry that took the place is selected: two more clicks move the rest.
  Click(arrowGas);
  Click(arrowGas);
  EXPECT_EQ(Items(dialog.list(4)), (QStringList{"H", "Ar", "Cl"}));
  Click(arrowGas);  // nothing left to move
  EXPECT_EQ(dialog.list(4)->count(), 3);

  dialog.list(1)->setCurrentRow(1);
  Click(dialog.arrowButton(SortComponents::Condensed));
  EXPECT_EQ(Items(dialog.list(2)), QStringList{"O"});
  // "Continue" with Cu still unplaced: the window stays.
  Click(dialog.continueButton());
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Running Order incomplete"});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(fs::exists(work / "sort.tmp"));

  Click(dialog.backButton(SortComponents::Condensed));
  EXPECT_EQ(Items(dialog.list(1)), (QStringList{"Cu", "O"}));
  EXPECT_EQ(dialog.list(2)->count(), 0);
  EXPECT_EQ(dialog.list(1)->currentRow(), 0);
  dialog.list(1)->setCurrentRow(1);
  Click(dialog.arrowButton(SortComponents::Condensed));
  Click(dialog.keepOrderButton(SortComponents::Condensed));
  Click(dialog.continueButton());
  EXPECT_EQ(ReadAll(work / "k_feste.txt"), "O\r\nCu\r\n");
  EXPECT_EQ(ReadAll(work / "k_gase.txt"), "H\r\nAr\r\nCl\r\n");
  EXPECT_EQ(ReadAll(work / "sort.tmp"), "0\r\n");
}

TEST_F(SortComponentsGui, AbortAndTheCloseButtonDeleteTheOrderFiles) {
  for (bool viaCloseButton : {false, true}) {
    SetUp();
    SortComponentsDialog dialog(files, ui);
    dialog.show();
    if (viaCloseButton)
      dialog.close();
    else
      Click(dialog.abortButton());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(fs::exists(work / "k_feste.txt")) << viaCloseButton;
    EXPECT_FALSE(fs::exists(work / "k_gase.txt")) << viaCloseButton;
    EXPECT_EQ(ReadAll(work / "sort.tmp"), "1\r\n") << viaCloseButton;
  }
}

}  // namespace
}  // namespace pelkaro::gui::test
