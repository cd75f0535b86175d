// Every window on a 1366 x 768 laptop screen, after a calculation of each
// kind with the real engine: each window lies wholly inside the screen.
// ctest runs these cases under an offscreen screen of that size
// (screen-1366x768.json); on another screen they are skipped.
#include "gui_test_support.hpp"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTableWidget>

namespace pelkaro::gui::test {
namespace {

struct SmallScreen : MainWindowFixture {
  TempDir data;

  void SetUp() override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->geometry().size() != QSize(1366, 768))
      GTEST_SKIP() << "runs under the 1366 x 768 screen of the ctest entry gui_small_screen";
#ifndef PELKARO_ORVEX
    GTEST_SKIP() << "orvex is not part of this build";
#endif
  }

  // Every visible top-level window lies inside the available screen area.
  void ExpectAllOnScreen(const char* when) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
      const QRect frame = w->frameGeometry();
      EXPECT_TRUE(area.contains(frame)) << when << ": " << w->objectName().toStdString() << " at " << frame.x()
                                        << "," << frame.y() << " " << frame.width() << " x " << frame.height();
    }
  }

  void Calculate(int kind, std::initializer_list<const char*> temperatures) {
    Click(W<QRadioButton>(kind == 0 ? "RadioGroup1_0" : kind == 1 ? "RadioGroup1_1" : "RadioGroup1_2"));
    auto* temps = W<QTableWidget>("StringGrid2");
    int c = 0;
    for (const char* t : temperatures) temps->item(0, c++)->setText(t);
    auto* grid = W<QTableWidget>("StringGrid1");
    const char* n[] = {"2.0", "1.0", "1.0"};
    for (int r = 0; r < 3; ++r) grid->item(r, 1)->setText(n[r]);
    ui.messages.clear();
    Click(W<QPushButton>("Button1"));
    EXPECT_TRUE(ui.messages.empty()) << kind << ": " << ui.messages.front();
    EXPECT_EQ(view->model().state().LastCalculation, CalculationOutcome::Succeeded) << kind;
  }
};

TEST_F(SmallScreen, EveryWindowFitsAfterEachKindOfCalculation) {
  fs::copy_file(SourceDir() / "examples" / "cu-o-cl.dat", data / "cu-o-cl.dat");
  Start();
  ExpectAllOnScreen("start");
  ui.openAnswers.push_back(data / "cu-o-cl.dat");
  Click(W<QPushButton>("Button3"));

  Calculate(0, {"1173"});
  EXPECT_TRUE(view->outputWindow()->isVisible());
  ExpectAllOnScreen("one temperature");
  Calculate(1, {"1173", "1273", "50"});
  ExpectAllOnScreen("temperature series");
  Calculate(2, {"1273", "1173", "-20"});
  ExpectAllOnScreen("transport");

  ui.ShowWindow(WindowId::DataFiles);
  ui.ShowWindow(WindowId::FileViewer);
  ui.ShowWindow(WindowId::About);
  Click(W<QPushButton>("Button8"));
  ASSERT_NE(view->vizIdevoWindow(), nullptr);
  QTest::keyClick(view.get(), Qt::Key_F1);
  ExpectAllOnScreen("every window open");
}

}  // namespace
}  // namespace pelkaro::gui::test
