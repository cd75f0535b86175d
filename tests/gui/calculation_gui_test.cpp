// A transport calculation of the Cu-O-Cl example through the main window
// with the real engine: the window stays responsive to painting but takes
// no input while orvex runs, the listing appears in "Output", the graph is
// drawn and follows the choice under "Graphics", "Save graph" writes it,
// and VizIdevo loads the ".tra" copy the calculation left next to the data
// file.
#include "gui_test_support.hpp"
#include "tests/support/picture_files.hpp"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QWindow>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <set>

namespace pelkaro::gui::test {
namespace {

struct CalculationGui : MainWindowFixture {
  TempDir data;  // the user's data directory: the result copies go there

  void SetUp() override {
#ifndef PELKARO_ORVEX
    GTEST_SKIP() << "orvex is not part of this build";
#endif
    fs::copy_file(SourceDir() / "examples" / "cu-o-cl.dat", data / "cu-o-cl.dat");
    Start();
    ui.openAnswers.push_back(data / "cu-o-cl.dat");
    Click(W<QPushButton>("Button3"));
    Click(W<QRadioButton>("RadioGroup1_2"));
    // Source 1273 K, sinks 1253 ... 1173 K; 2, 1, 1 mmol Cu, O, Cl.
    auto* temps = W<QTableWidget>("StringGrid2");
    const char* t[] = {"1273", "1173", "-20"};
    for (int c = 0; c < 3; ++c) temps->item(0, c)->setText(t[c]);
    auto* grid = W<QTableWidget>("StringGrid1");
    const char* n[] = {"2.0", "1.0", "1.0"};
    for (int r = 0; r < 3; ++r) grid->item(r, 1)->setText(n[r]);
  }
  QImage Graph() { return view->graph()->image(); }
};

TEST_F(CalculationGui, TransportRunsDrawsAndSwitchesGraphs) {
  // While orvex runs: the program is busy, says so, and a click on "Quit"
  // is swallowed.
  bool busyDuringRun = false;
  QString statusDuringRun;
  QTimer::singleShot(0, [&] {
    busyDuringRun = ui.busy();
    statusDuringRun = Find<QLabel>(view->statusBar(), "BusyLabel")->text();
    QTest::mouseClick(W<QPushButton>("Button2"), Qt::LeftButton);
  });
  W<QPushButton>("Button1")->click();
  EXPECT_TRUE(busyDuringRun);
  EXPECT_EQ(statusDuringRun, "Calculating … (Esc cancels)");
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(ui.busy());
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();

  // "Show calculation output" is checked: the listing is shown.
  ASSERT_TRUE(view->outputWindow()->isVisible());
  EXPECT_TRUE(view->outputWindow()->text()->toPlainText().contains("KVAL Version 6.0"));
  EXPECT_TRUE(fs::exists(data / "cu-o-cl.tra"));
  EXPECT_TRUE(fs::exists(data / "cu-o-cl.res"));
  EXPECT_TRUE(view->model().state().ResultsShown);

  // Partial pressures: the species in the colours 0, 1, 2 ... (black, blue,
  // green) over the temperature.
  const QImage pressures = Graph();
  EXPECT_EQ(pressures.size(), QSize(536, 440));
  EXPECT_GT(CountColour(pressures, 0x0000FF), 100);
  EXPECT_GT(CountColour(pressures, 0x008000), 100);

  struct Choice {
    const char* item;
    int selected;
  } const choices[] = {{"RadioGroup3_1", 1}, {"RadioGroup3_2", 2}, {"RadioGroup3_3", 3}};
  QImage previous = pressures;
  for (const Choice& c : choices) {
    Click(W<QRadioButton>(c.item));
    EXPECT_TRUE(W<QRadioButton>(c.item)->isChecked()) << c.item;
    EXPECT_EQ(view->model().state().GraphChoice, c.selected);
    EXPECT_NE(Graph(), previous) << c.item;
    previous = Graph();
  }
  // Migration rates: the deposited phase in colour 1 (blue).
  EXPECT_GT(CountColour(Graph(), 0x0000FF), 100);

  ui.saveAnswers.push_back(data / "rates");
  Click(W<QPushButton>("Button9"));
  ASSERT_FALSE(ui.dialogs.empty());
  EXPECT_EQ(ui.dialogs.back().Name, "SaveDialog2");
  const QImage saved(QString::fromStdString((data / "rates.jpg").string()));
  EXPECT_EQ(saved.size(), QSize(536, 440));
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
  // As SVG the graph keeps its captions and numbers as text.
  ui.saveAnswers.push_back(data / "rates.svg");
  Click(W<QPushButton>("Button9"));
  const auto svg = testsupport::ReadSvg(data / "rates.svg");
  EXPECT_EQ(svg.error, "") << svg.error.toStdString();
  EXPECT_EQ(svg.width, "536");
  EXPECT_EQ(svg.height, "440");
  const auto texts = testsupport::SvgTexts(svg);
  for (const char* caption : {" TR", "mg/h", "1253"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end()) << caption;
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();

  // VizIdevo with the ".tra" copy of this calculation.
  Click(W<QPushButton>("Button8"));
  VizIdevoWindow* viz = view->vizIdevoWindow();
  ASSERT_NE(viz, nullptr);
  ui.openAnswers.push_back(data / "cu-o-cl.tra");
  Click(Find<QPushButton>(viz, "Button1"));
  EXPECT_EQ(viz->model().set.rows(), 6);
  EXPECT_EQ(Find<QListWidget>(viz, "ListBox1")->count(), 9);
  EXPECT_GT(CountColour(viz->picture()->image(), 0x0000FF), 50);
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

TEST_F(CalculationGui, MeanTemperatureSeriesMovesItsProgressBarAndDrawsTheRates) {
  Click(W<QCheckBox>("CheckBox6"));  // 1073 ... 1273 K in steps of 20 K, Delta T -100 K
  Click(W<QCheckBox>("CheckBox1"));  // no Output window
  // The bar is shown between the engine runs: every step appears on it.
  std::set<int> shown;
  auto* bar = W<QProgressBar>("ProgressBar1");
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { shown.insert(v); });
  W<QPushButton>("Button1")->click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation successful"});
  EXPECT_EQ(bar->maximum(), 11);
  EXPECT_EQ(bar->value(), 11);
  for (int step = 1; step <= 11; ++step) EXPECT_TRUE(shown.count(step)) << step;
  EXPECT_TRUE(W<QRadioButton>("RadioGroup3_3")->isChecked());
  EXPECT_GT(CountColour(Graph(), 0x0000FF), 100);
  EXPECT_TRUE(view->model().state().SeriesResults);
}

TEST_F(CalculationGui, EngineErrorIsReportedAndClearsTheGraph) {
  // More gas species than the engine's tables hold.
  std::string text = ReadAll(data / "cu-o-cl.dat");
  const auto lineEnd = text.find('\n');
  const auto header = text.find('\n', lineEnd + 1);
  text.replace(lineEnd + 1, header - lineEnd - 1, "   3   3  81   7   0   0   0   2000");
  WriteAll(data / "cu-o-cl.dat", text);
  Click(W<QCheckBox>("CheckBox1"));  // no Output window
  W<QPushButton>("Button1")->click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].substr(0, 19), "Calculation failed\n") << ui.messages[0];
  EXPECT_NE(ui.messages[0].find("Error code 1001"), std::string::npos) << ui.messages[0];
  EXPECT_FALSE(view->model().state().ResultsShown);
  EXPECT_EQ(CountColour(Graph(), 0x0000FF), 0);
}

// "Cancel" and Esc while a slow stand-in engine runs: the window takes
// these two and nothing else, the engine process ends, and the window says
// "Calculation cancelled".
struct CancelGui : MainWindowFixture {
  TempDir data, bin;
  fs::path pidFile;

  void SetUp() override {
    fs::copy_file(SourceDir() / "examples" / "cu-o-cl.dat", data / "cu-o-cl.dat");
    pidFile = bin / "pid";
    WriteAll(bin / "orvex", "#!/bin/sh\necho $$ > '" + pidFile.string() + "'\nexec sleep 60\n");
    fs::permissions(bin / "orvex", fs::perms::owner_all);
    Open();
  }
  // A new main window with the data file loaded, a temperature series of
  // 1 mmol of each element.
  void Open() { OpenWithData(bin / "orvex", data / "cu-o-cl.dat", "RadioGroup1_1", {"1.0", "1.0", "1.0"}); }
  // Waits in the event loop until the stand-in engine has started.
  pid_t EnginePid() {
    for (int i = 0; i < 1000 && ReadAll(pidFile).empty(); ++i) QTest::qWait(10);
    const std::string text = ReadAll(pidFile);
    return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
  }
};

TEST_F(CancelGui, CancelButtonAndEscStopTheEngine) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Esc" : "Cancel button");
    ui.messages.clear();
    fs::remove(pidFile);
    ui.messages.clear();
    pid_t pid = 0;
    bool cancelShown = false, quitSwallowed = false;
    QTimer::singleShot(0, [&] {
      pid = EnginePid();
      auto* cancel = W<QPushButton>("CancelButton");
      cancelShown = cancel->isVisible();
      QTest::mouseClick(W<QPushButton>("Button2"), Qt::LeftButton);  // Quit: swallowed
      quitSwallowed = view->isVisible();
      if (escape)
        QTest::keyClick(view.get(), Qt::Key_Escape);
      else
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    W<QPushButton>("Button1")->click();
    EXPECT_TRUE(cancelShown);
    EXPECT_TRUE(quitSwallowed);
    ASSERT_NE(pid, 0);
    EXPECT_EQ(::kill(pid, 0), -1) << "the engine still runs";
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation cancelled"});
    EXPECT_FALSE(W<QPushButton>("CancelButton")->isVisible());
    EXPECT_FALSE(ui.busy());
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(fs::exists(data / "cu-o-cl.dat"));
  }
}

// Closing a window during a run asks whether to cancel. "Yes" stops the
// engine and, once the calculation has ended, closes the window (the main
// window with its usual close, which writes "pelkaro.cfg"); "No" lets the
// engine run on and keeps the window. The close comes from the widget or,
// as from the window manager, through its platform window.
TEST_F(CancelGui, ClosingDuringARunAsksWhetherToCancel) {
  struct Case {
    const char* what;
    bool throughPlatformWindow;
    QMessageBox::StandardButton answer;
  } const cases[] = {
      {"close(), Yes", false, QMessageBox::Yes},
      {"window manager, Yes", true, QMessageBox::Yes},
      {"window manager, No", true, QMessageBox::No},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!view->isVisible()) Open();
    fs::remove(pidFile);
    fs::remove(work / "pelkaro.cfg");
    ui.messages.clear();
    pid_t pid = 0;
    std::vector<std::string> questions;
    bool runsOnAfterNo = false;
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      questions.push_back(box->text().toStdString());
      box->button(c.answer)->click();
    });
    answerer.start();
    QTimer::singleShot(0, [&] {
      pid = EnginePid();
      if (c.throughPlatformWindow)
        view->windowHandle()->close();
      else
        view->close();
      if (c.answer == QMessageBox::No) {
        QTest::qWait(50);
        runsOnAfterNo = pid != 0 && ::kill(pid, 0) == 0 && view->isVisible();
        QTest::keyClick(view.get(), Qt::Key_Escape);
      }
    });
    W<QPushButton>("Button1")->click();
    answerer.stop();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "A calculation is running.\nCancel it?");
    ASSERT_NE(pid, 0);
    EXPECT_EQ(::kill(pid, 0), -1) << "the engine still runs";
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation cancelled"});
    if (c.answer == QMessageBox::Yes) {
      EXPECT_FALSE(view->isVisible());
      EXPECT_TRUE(fs::exists(work / "pelkaro.cfg")) << "the window closed without its close";
    } else {
      EXPECT_TRUE(runsOnAfterNo);
      EXPECT_TRUE(view->isVisible());
      EXPECT_FALSE(fs::exists(work / "pelkaro.cfg"));
    }
    EXPECT_TRUE(fs::exists(data / "cu-o-cl.dat"));
  }
}

// The Cancel button stops a series between its engine runs and during them.
// Each step runs a stand-in that waits a little and then starts the real
// engine. The button is clicked as the user clicks it, through the window
// (its platform window first, then the button), once two steps have run.
struct SeriesCancelGui : MainWindowFixture {
  TempDir data, bin;
  fs::path starts;

  void SetUp() override {
#ifndef PELKARO_ORVEX
    GTEST_SKIP() << "orvex is not part of this build";
#else
    fs::copy_file(SourceDir() / "examples" / "cu-o-cl.dat", data / "cu-o-cl.dat");
    starts = bin / "starts";
    // The pause runs without the engine's descriptor of the directory lock
    // (3), which a cancelled stand-in would otherwise leave held by it.
    WriteAll(bin / "orvex", "#!/bin/sh\necho step >> '" + starts.string() + "'\nsleep 0.2 3>&-\nexec '" +
                                std::string(PELKARO_ORVEX) + "'\n");
    fs::permissions(bin / "orvex", fs::perms::owner_all);
    OpenWithData(bin / "orvex", data / "cu-o-cl.dat", "RadioGroup1_2", {"2.0", "1.0", "1.0"});
    Click(W<QCheckBox>("CheckBox1"));  // no Output window
#endif
  }
  int Steps() {
    const std::string text = ReadAll(starts);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
};

TEST_F(SeriesCancelGui, CancelButtonStopsTheSeries) {
  struct Case {
    const char* what;
    const char* option;  // CheckBox6: mean temperature (11 steps); CheckBox7: quantity (10 steps)
  } const cases[] = {{"mean temperature", "CheckBox6"}, {"quantity", "CheckBox7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* option = W<QCheckBox>(c.option);
    if (!option->isChecked()) Click(option);
    if (std::string(c.option) == "CheckBox7") {
      // Cl2 from 0.1 to 1.0 mmol in steps of 0.1: 10 steps.
      W<QComboBox>("ComboBox3")->setCurrentText(QStringLiteral("Cl2"));
      W<QLineEdit>("Edit1")->setText(QStringLiteral("0.1"));
      W<QLineEdit>("Edit2")->setText(QStringLiteral("1.0"));
      W<QLineEdit>("Edit3")->setText(QStringLiteral("0.1"));
    }
    fs::remove(starts);
    ui.messages.clear();
    bool pressed = false;
    int stepsWhenPressed = 0;
    QTimer presser;
    presser.setInterval(20);
    QObject::connect(&presser, &QTimer::timeout, [&] {
      if (pressed || Steps() < 2) return;
      pressed = true;
      stepsWhenPressed = Steps();
      auto* cancel = W<QPushButton>("CancelButton");
      if (!cancel->isVisible()) return;
      QTest::mouseClick(view->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        cancel->mapTo(view.get(), cancel->rect().center()));
    });
    presser.start();
    W<QPushButton>("Button1")->click();
    presser.stop();
    ASSERT_TRUE(pressed) << "the series ended before its second step" << "\n"
                         << (ui.messages.empty() ? "" : ui.messages[0]);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Calculation cancelled"});
    // The step running when Cancel was pressed is the last one started.
    EXPECT_LE(Steps(), stepsWhenPressed + 1);
    EXPECT_LT(Steps(), 10);
    EXPECT_FALSE(view->model().state().SeriesResults);
    EXPECT_FALSE(ui.busy());
    EXPECT_FALSE(W<QPushButton>("CancelButton")->isVisible());
  }
}

}  // namespace
}  // namespace pelkaro::gui::test
