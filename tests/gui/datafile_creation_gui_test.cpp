// Data file creation from the main window: "Create data f." on the example
// collection examples/zn-s-ar.rec, the running order kept in "Sort
// Components" ("Keep order", "Continue"), the new data file reviewed and
// saved in "DataFiles", then loaded like any data file.
#include "frontend/tools/sort_components_dialog.hpp"
#include "gui_test_support.hpp"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>

namespace pelkaro::gui::test {
namespace {

using DataFileCreationGui = MainWindowFixture;

TEST_F(DataFileCreationGui, ExampleCollectionBecomesADataFileThatLoads) {
  Start();
  ui.openAnswers.push_back(SourceDir() / "examples" / "zn-s-ar.rec");
  QStringList listed;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<SortComponentsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    for (int i = 1; i <= 4; ++i)
      for (int r = 0; r < dialog->list(i)->count(); ++r) listed << dialog->list(i)->item(r)->text();
    Click(dialog->keepOrderButton(SortComponents::Pair::Condensed));
    Click(dialog->keepOrderButton(SortComponents::Pair::Gas));
    Click(dialog->continueButton());
  });
  Click(W<QPushButton>("Button7"));
  ASSERT_FALSE(ui.dialogs.empty());
  EXPECT_EQ(ui.dialogs[0].Title, "Open Data Collection");
  EXPECT_EQ(listed, (QStringList{"Zn", "S", "Ar"}));  // condensed components first, then the gas-only one
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();

  DataFilesWindow* editor = view->dataFilesWindow();
  ASSERT_TRUE(editor->isVisible());
  const QString text = editor->text()->toPlainText();
  EXPECT_TRUE(text.startsWith("'System Zn-S-Ar'\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("'Zn,S,Ar'\n'Zn,S,S2,Ar'\n'Zn,Zn (l),ZnS'\n")) << text.toStdString();

  const fs::path made = work / "zn-s-ar-made.dat";
  ui.saveAnswers.push_back(made);
  Click(editor->saveCloseButton());
  EXPECT_FALSE(editor->isVisible());
  ASSERT_TRUE(fs::exists(made));

  ui.openAnswers.push_back(made);
  Click(W<QPushButton>("Button3"));
  auto* grid = W<QTableWidget>("StringGrid1");
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(0, 0)->text(), "Zn");
  EXPECT_EQ(grid->item(2, 0)->text(), "Ar");
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

TEST_F(DataFileCreationGui, AbortInSortComponentsCreatesNothing) {
  Start();
  ui.openAnswers.push_back(SourceDir() / "examples" / "zn-s-ar.rec");
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<SortComponentsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->close();  // the title-bar close button
  });
  Click(W<QPushButton>("Button7"));
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"Running order not changed", "Data file creation failed"}));
  EXPECT_FALSE(view->dataFilesWindow()->isVisible());
  EXPECT_FALSE(fs::exists(work / "datenfile.tmp"));
}

}  // namespace
}  // namespace pelkaro::gui::test
