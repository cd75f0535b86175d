// Data file creation from the main window: "Create data f." on the example
// collection examples/zn-s-ar.rec, the running order kept in "Sort
// Components" ("Keep order", "Continue"), the new data file reviewed and
// saved in "DataFiles", loaded like any data file and computed by the
// engine.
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

  TempDir data;
  const fs::path made = data / "zn-s-ar-made.dat";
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

#ifdef PELKARO_ORVEX
  // The engine computes the new file: ZnS moves through 0.1 mmol argon from
  // 1273 K to the sinks 1253 ... 1173 K (examples/zn-s-ar-transport.gm).
  Click(W<QRadioButton>("RadioGroup1_2"));
  auto* temps = W<QTableWidget>("StringGrid2");
  const char* t[] = {"1273", "1173", "-20"};
  for (int c = 0; c < 3; ++c) temps->item(0, c)->setText(t[c]);
  const char* n[] = {"1.0", "1.0", "0.1"};
  for (int r = 0; r < 3; ++r) grid->item(r, 1)->setText(n[r]);
  Click(W<QCheckBox>("CheckBox1"));  // no Output window: success is confirmed by a message
  Click(W<QRadioButton>("RadioGroup3_3"));
  W<QPushButton>("Button1")->click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"});
  EXPECT_TRUE(fs::exists(data / "zn-s-ar-made.tra"));
  // The migration rate of ZnS, the one deposited phase, in colour 1.
  EXPECT_GT(CountColour(view->graph()->image(), 0x0000FF), 100);
#endif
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
