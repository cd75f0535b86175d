// The windows beside the main window (Output, DataFiles) and the Qt user
// interface itself: real message boxes, dialog filters, and engine runs that
// keep the windows painted while user input is swallowed.
#include "gui_test_support.hpp"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <atomic>
#include <thread>

namespace pelkaro::gui::test {
namespace {

using WindowsGui = MainWindowFixture;

TEST_F(WindowsGui, OutputWindowLoadsTheListingAfreshOnEveryShow) {
  Start();
  OutputWindow* out = view->outputWindow();
  EXPECT_EQ(out->windowTitle(), "Output");
  EXPECT_FALSE(out->isVisible());
  WriteAll(work / "ausgabe.txt", "KVAL Version 6.0\r\nfirst run\r\n");
  ui.ShowWindow(WindowId::Output);
  ASSERT_TRUE(out->isVisible());
  EXPECT_TRUE(out->text()->isReadOnly());
  EXPECT_EQ(out->text()->toPlainText(), "KVAL Version 6.0\nfirst run\n");

  WriteAll(work / "ausgabe.txt", "second run\n");
  ui.HideWindow(WindowId::Output);
  ui.ShowWindow(WindowId::Output);
  EXPECT_EQ(out->text()->toPlainText(), "second run\n");

  // Without a listing the window keeps what it showed.
  fs::remove(work / "ausgabe.txt");
  ui.ShowWindow(WindowId::Output);
  EXPECT_EQ(out->text()->toPlainText(), "second run\n");
  Click(out->closeButton());
  EXPECT_FALSE(out->isVisible());
}

TEST_F(WindowsGui, DataFilesEditorSavesTheEditedText) {
  Start();
  DataFilesWindow* editor = view->dataFilesWindow();
  EXPECT_EQ(editor->windowTitle(), "DataFiles");
  WriteAll(work / "datenfile.tmp", "'System Cu-O-Cl'\r\n   3   2\r\n");
  ui.ShowWindow(WindowId::DataFiles);
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text()->toPlainText(), "'System Cu-O-Cl'\n   3   2\n");

  editor->text()->appendPlainText("edited");
  ui.saveAnswers = {work / "first.dat", work / "second"};
  Click(editor->saveButton());
  Click(editor->saveButton());
  ASSERT_EQ(ui.dialogs.size(), 2u);
  EXPECT_EQ(ui.dialogs[0].Title, "Save as PELKARO Data File");
  EXPECT_EQ(ui.dialogs[0].Filter, "PELKARO Data File|*.dat");
  EXPECT_TRUE(ui.dialogs[0].AskOverwrite);
  const std::string expected = "'System Cu-O-Cl'\n   3   2\n\nedited\n";
  EXPECT_EQ(ReadAll(work / "first.dat"), expected);
  EXPECT_EQ(ReadAll(work / "second.dat"), expected);  // the default extension is added
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(editor->text()->toPlainText().endsWith("edited"));

  // "Save + Close" with the dialog cancelled closes without writing.
  ui.saveAnswers = {std::nullopt};
  Click(editor->saveCloseButton());
  EXPECT_FALSE(editor->isVisible());

  // Shown again: the file's text, not the edit.
  ui.ShowWindow(WindowId::DataFiles);
  EXPECT_EQ(editor->text()->toPlainText(), "'System Cu-O-Cl'\n   3   2\n");
  // A save that fails says so and the text stays as edited.
  editor->text()->appendPlainText("more");
  ui.saveAnswers = {work / "no-such-dir" / "x.dat"};
  Click(editor->saveButton());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("no-such-dir/x.dat"), std::string::npos) << ui.messages[0];
  EXPECT_TRUE(editor->text()->toPlainText().endsWith("more"));
  Click(editor->abortButton());
  EXPECT_FALSE(editor->isVisible());
}

TEST(QtUserInterface, MessageBoxShowsTheTextAndWaitsForOk) {
  QtUserInterface ui;
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    box->accept();
  });
  ui.ShowMessage("Calculation failed\nNo deposition at sink temperature");
  EXPECT_EQ(shown, "Calculation failed\nNo deposition at sink temperature");
}

TEST(QtUserInterface, DialogFiltersAndDefaultExtensions) {
  EXPECT_EQ(nameFilters("Text *.txt|*.txt|Data *.dat|*.dat"),
            (QStringList{"Text *.txt (*.txt)", "Data *.dat (*.dat)"}));
  EXPECT_EQ(nameFilters("Solid-Gas-Equilibrium|*.gas|Chemical Vapor Transport|*.tra"),
            (QStringList{"Solid-Gas-Equilibrium (*.gas)", "Chemical Vapor Transport (*.tra)"}));
  const struct {
    const char* typed;
    const char* ext;
    const char* saved;
  } cases[] = {{"/d/job", ".jjb", "/d/job.jjb"},
               {"/d/job.jjb", ".jjb", "/d/job.jjb"},
               {"/d/graph.png", ".jpg", "/d/graph.png"},
               {"/d/graph", "jpg", "/d/graph.jpg"},
               {"/d/data", "", "/d/data"}};
  for (const auto& c : cases) EXPECT_EQ(withDefaultExtension(c.typed, c.ext).string(), c.saved) << c.typed;
}

TEST(QtUserInterface, EngineRunKeepsTheEventLoopGoingAndSwallowsInput) {
  QtUserInterface ui;
  QPushButton button(QStringLiteral("Calculate"));
  button.show();
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });

  // The work waits until the event loop has run a timer and delivered a
  // click: it can only end if events are handled while it runs.
  std::atomic<bool> timerRan{false};
  std::thread::id workThread;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(ui.busy());
    QTest::mouseClick(&button, Qt::LeftButton);
    timerRan = true;
  });
  ui.RunBlocking([&] {
    workThread = std::this_thread::get_id();
    while (!timerRan) std::this_thread::yield();
  });
  EXPECT_NE(workThread, std::this_thread::get_id());
  EXPECT_EQ(clicks, 0);  // the click during the run was swallowed
  EXPECT_FALSE(ui.busy());
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);  // and input is taken again afterwards

  // An exception of the work reaches the caller after the wait.
  EXPECT_THROW(ui.RunBlocking([] { throw std::runtime_error("engine gone"); }), std::runtime_error);
  EXPECT_FALSE(ui.busy());
}

}  // namespace
}  // namespace pelkaro::gui::test
