// The main window as the user drives it: captions and menus, loading the
// example data file, the key filters of the fields, the kind and constant
// rules, the "Set" tool, job files, the molar mass calculator, the
// database tool, the file viewer, About, and Quit.
#include "gui_test_support.hpp"
#include "tests/support/picture_files.hpp"

#include <QDialog>
#include <QSet>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <cstdlib>
#include <filesystem>
#include <iterator>

namespace pelkaro::gui::test {
namespace {

using MainWindowGui = MainWindowFixture;

QString Cell(QTableWidget* t, int row, int col) {
  const QTableWidgetItem* item = t->item(row, col);
  return item ? item->text() : QString();
}

QStringList Headers(QTableWidget* t) {
  QStringList h;
  for (int c = 0; c < t->columnCount(); ++c) h << t->horizontalHeaderItem(c)->text();
  return h;
}

QStringList VisibleTabs(QTabWidget* tabs) {
  QStringList v;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->isTabVisible(i)) v << tabs->widget(i)->objectName();
  return v;
}

TEST_F(MainWindowGui, StartsWithTheDefaultJobAndEveryCaption) {
  Start();
  EXPECT_EQ(view->windowTitle(), "PELKARO 5.2 B100324");
  const std::pair<const char*, const char*> buttons[] = {
      {"Button1", "Calculate"},      {"Button2", "Quit"},     {"Button3", "Load data"},
      {"Button4", "Load job"},       {"Button5", "Save job"}, {"Button6", "Data base"},
      {"Button7", "Create data f."}, {"Button8", "VizIdevo"}, {"Button9", "Save graph"},
      {"Button10", "View file"},     {"Button11", "OK"}};
  // Every button and menu has a mnemonic; those of one level differ.
  QSet<QChar> buttonKeys, menuKeys;
  const auto mnemonic = [](const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
  };
  for (const auto& [name, caption] : buttons) {
    const QString text = W<QPushButton>(name)->text();
    EXPECT_EQ(Shown(text), caption) << name;
    EXPECT_FALSE(mnemonic(text).isNull()) << name;
    buttonKeys.insert(mnemonic(text));
  }
  EXPECT_EQ(buttonKeys.size(), static_cast<qsizetype>(std::size(buttons)));

  QStringList menus;
  for (QAction* a : view->menuBar()->actions()) {
    menus << Shown(a->text());
    // The top-level commands Calculate and Quit repeat the buttons of those
    // names; a mnemonic of their own would clash with the buttons'.
    if (Shown(a->text()) == "Calculate" || Shown(a->text()) == "Quit") {
      EXPECT_TRUE(mnemonic(a->text()).isNull()) << a->text().toStdString();
      continue;
    }
    EXPECT_FALSE(mnemonic(a->text()).isNull()) << a->text().toStdString();
    EXPECT_FALSE(buttonKeys.contains(mnemonic(a->text()))) << a->text().toStdString();
    menuKeys.insert(mnemonic(a->text()));
    if (a->menu())
      for (QAction* e : a->menu()->actions())
        if (!e->isSeparator()) {
          menus << "  " + Shown(e->text());
          EXPECT_FALSE(mnemonic(e->text()).isNull()) << e->text().toStdString();
        }
  }
  EXPECT_EQ(menuKeys.size(), 3);  // Files, Tools, Help
  EXPECT_EQ(menus, (QStringList{"Files", "  Load data", "  Load job", "  Save job", "  About", "  Quit", "Calculate",
                                "Tools", "  Data base", "  Create data file", "  Vizidevo", "  Molmass", "Help",
                                "Quit"}));

  EXPECT_EQ(W<QLabel>("Label1")->text(), "");
  EXPECT_EQ(W<QLabel>("Label2")->text(), "no jobfile");
  auto* grid = W<QTableWidget>("StringGrid1");
  EXPECT_EQ(Headers(grid), (QStringList{"Elements", "n / mmol", "n / mol", "m / mg"}));
  ASSERT_EQ(grid->rowCount(), 12);
  EXPECT_EQ(Cell(grid, 11, 0), "NN");
  EXPECT_EQ(Cell(grid, 11, 1), "0.0");
  EXPECT_TRUE(W<QRadioButton>("RadioGroup1_1")->isChecked());
  EXPECT_TRUE(W<QRadioButton>("RadioGroup2_1")->isChecked());
  EXPECT_EQ(W<QLineEdit>("LabeledEdit2")->text(), "0.02");
  auto* temps = W<QTableWidget>("StringGrid2");
  EXPECT_EQ(Headers(temps), (QStringList{"T1 / K", "T2 / K", "Delta T / K"}));
  EXPECT_EQ(Cell(temps, 0, 0), "1173");
  EXPECT_EQ(Cell(temps, 0, 1), "1273");
  EXPECT_EQ(Cell(temps, 0, 2), "10");
  EXPECT_EQ(VisibleTabs(W<QTabWidget>("PageControl2")), QStringList{"Sheet2"});
  EXPECT_TRUE(W<QCheckBox>("CheckBox1")->isChecked());
  EXPECT_EQ(W<QCheckBox>("CheckBox1")->text(), "Show calculation output");
  EXPECT_EQ(W<QComboBox>("ComboBox2")->currentText(), "E-6");
  EXPECT_TRUE(ui.messages.empty());
}

// The shortcuts: Ctrl+O loads data, Ctrl+S saves the job, Ctrl+R and F5
// calculate, F1 shows the steps of a calculation, Ctrl+Q quits.
TEST_F(MainWindowGui, KeyboardShortcuts) {
  Start();
  ui.openAnswers.push_back(std::nullopt);
  QTest::keyClick(view.get(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(ui.dialogs.size(), 1u);
  EXPECT_EQ(ui.dialogs.back().Name, "OpenDialog1");
  ui.saveAnswers.push_back(std::nullopt);
  QTest::keyClick(view.get(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(ui.dialogs.size(), 2u);
  EXPECT_EQ(ui.dialogs.back().Name, "SaveDialog1");
  for (const auto& [key, modifier] : {std::pair{Qt::Key_R, Qt::ControlModifier}, std::pair{Qt::Key_F5, Qt::NoModifier}}) {
    ui.messages.clear();
    QTest::keyClick(view.get(), key, modifier);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Data File not found"});  // Calculate without a data file
  }
  QTest::keyClick(view.get(), Qt::Key_F1);
  auto* help = view->findChild<QDialog*>(QStringLiteral("HelpWindow"));
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  const QLabel* text = help->findChild<QLabel*>();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->text().contains("Load data"));
  EXPECT_TRUE(text->text().contains("Calculate"));
  help->close();
  Activate(view.get());
  QTest::keyClick(view.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(view->isVisible());
}

TEST_F(MainWindowGui, LoadingTheExampleDataFileFillsTheElementGrid) {
  Start();
  W<QRadioButton>("RadioGroup1_2")->click();  // transport: loading switches to the temperature series
  LoadExampleData();
  ASSERT_EQ(ui.dialogs.size(), 1u);
  EXPECT_EQ(ui.dialogs[0].Title, "Open Data File");
  EXPECT_EQ(ui.dialogs[0].Filter, "*.dat|*.dat|*.gmn|*.gmn");
  auto* grid = W<QTableWidget>("StringGrid1");
  ASSERT_EQ(grid->rowCount(), 3);
  const char* symbols[] = {"Cu", "O", "Cl"};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(Cell(grid, r, 0), symbols[r]);
    EXPECT_EQ(Cell(grid, r, 1), "10.0");
    EXPECT_EQ(Cell(grid, r, 2), "1.0000E-002");
    EXPECT_EQ(grid->verticalHeaderItem(r)->text(), QString::number(r + 1));
  }
  // Ten millimoles of copper weigh ten times its molar mass in mg.
  EXPECT_NEAR(Cell(grid, 0, 3).toDouble(), 635.46, 0.01);
  EXPECT_EQ(W<QLabel>("Label1")->text().toStdString(), (SourceDir() / "examples" / "cu-o-cl.dat").string());
  EXPECT_EQ(W<QLabel>("Label2")->text(), "no Jobfile");
  EXPECT_TRUE(W<QRadioButton>("RadioGroup1_1")->isChecked());
  EXPECT_EQ(W<QComboBox>("ComboBox1")->currentText(), "Cl");
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

TEST_F(MainWindowGui, FieldsTakeOnlyTheCharactersTheirFiltersLetThrough) {
  Start();
  LoadExampleData();
  struct Case {
    const char* field;
    int kind;  // calculation kind selected before typing
    const char* typed;
    const char* shown;  // appended to the field's text
  };
  const Case cases[] = {
      {"LabeledEdit2", 1, "1a-,5", "1.5"},  // volume: digits and points, "," becomes "."
      {"LabeledEdit1", 1, "123", ""},      // pressure field while the volume is constant
      {"LabeledEdit3", 2, "1,5x", "1.5"},  // distance in transport: "," becomes "."
      {"LabeledEdit3", 1, "7", ""},        // distance outside transport
      {"Edit1", 1, "0,5e-", "0.5"},        // quantity series values
  };
  for (const Case& c : cases) {
    W<QRadioButton>(c.kind == 2 ? "RadioGroup1_2" : "RadioGroup1_1")->click();
    auto* edit = W<QLineEdit>(c.field);
    const QString before = edit->text();
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->text(), before + c.shown) << c.field << " " << c.typed;
  }

  // An amount cell: "2,5" becomes 2.5; a letter does nothing; leaving the
  // cell brings mol and mass up to date.
  auto* grid = W<QTableWidget>("StringGrid1");
  grid->setFocus();
  grid->setCurrentCell(1, 1);
  QTest::keyClick(grid, Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, grid);
  auto* line = qobject_cast<QLineEdit*>(editor);
  ASSERT_NE(line, nullptr);
  line->selectAll();
  QTest::keyClicks(editor, "2x,5");
  EXPECT_EQ(line->text(), "2.5");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the grid finishes the cell after the key
  EXPECT_EQ(Cell(grid, 1, 1), "2.5");
  EXPECT_EQ(view->model().controls().StringGrid1.cell(2, 2), "2.5");
  EXPECT_EQ(Cell(grid, 1, 2), "2.5000E-003");
  EXPECT_NEAR(Cell(grid, 1, 3).toDouble(), 2.5 * 15.999, 0.01);
}

TEST_F(MainWindowGui, KindAndConstantRulesShowOnTheScreen) {
  Start();
  Click(W<QRadioButton>("RadioGroup1_2"));
  auto* temps = W<QTableWidget>("StringGrid2");
  EXPECT_EQ(Headers(temps), (QStringList{"T (Source) / K", "T (Sink) / K", "Delta T / K"}));
  EXPECT_EQ(Cell(temps, 0, 0), "1173");
  EXPECT_EQ(Cell(temps, 0, 1), "1073");
  EXPECT_EQ(Cell(temps, 0, 2), "-10");
  EXPECT_EQ(W<QLabel>("Label3")->text(), "Endothermic Transport");
  EXPECT_EQ(W<QLineEdit>("LabeledEdit3")->text(), "12.0");
  EXPECT_EQ(W<QLineEdit>("LabeledEdit4")->text(), "1.2");
  // Fields that do not apply are disabled, not silently deaf.
  EXPECT_TRUE(W<QLineEdit>("LabeledEdit3")->isEnabled());
  EXPECT_TRUE(W<QLineEdit>("LabeledEdit2")->isEnabled());
  EXPECT_FALSE(W<QLineEdit>("LabeledEdit1")->isEnabled());
  EXPECT_TRUE(W<QRadioButton>("RadioGroup3_2")->isEnabled());
  auto* special = W<QTabWidget>("PageControl1");
  EXPECT_TRUE(special->isVisibleTo(view.get()));
  EXPECT_EQ(VisibleTabs(special), QStringList{"Sheet1"});
  EXPECT_EQ(Shown(special->tabText(special->indexOf(special->widget(1)))), "Special calculations");
  EXPECT_EQ(W<QCheckBox>("CheckBox6")->text(), "Mean temperature");
  EXPECT_TRUE(W<QCheckBox>("CheckBox6")->isVisibleTo(view.get()));
  EXPECT_FALSE(W<QCheckBox>("CheckBox9")->isVisibleTo(view.get()));

  Click(W<QRadioButton>("RadioGroup1_0"));
  EXPECT_EQ(Headers(temps), QStringList{"T1 / K"});
  EXPECT_EQ(VisibleTabs(special), QStringList{"Sheet5"});
  EXPECT_TRUE(W<QCheckBox>("CheckBox9")->isVisibleTo(view.get()));
  EXPECT_EQ(W<QLineEdit>("LabeledEdit3")->text(), "");
  EXPECT_FALSE(W<QLineEdit>("LabeledEdit3")->isEnabled());
  EXPECT_FALSE(W<QLineEdit>("LabeledEdit4")->isEnabled());
  EXPECT_FALSE(W<QRadioButton>("RadioGroup3_2")->isEnabled());
  EXPECT_FALSE(W<QRadioButton>("RadioGroup3_3")->isEnabled());
  EXPECT_TRUE(W<QRadioButton>("RadioGroup3_0")->isEnabled());

  // "Pressure" while "Variationen" switches on the inert-gas variation.
  WriteAll(work / "Variationen", "1 0 0 0 0\n");
  Click(W<QRadioButton>("RadioGroup2_0"));
  EXPECT_EQ(W<QLineEdit>("LabeledEdit1")->text(), "1.0");
  EXPECT_EQ(W<QLineEdit>("LabeledEdit2")->text(), "");
  EXPECT_TRUE(W<QLineEdit>("LabeledEdit1")->isEnabled());
  EXPECT_FALSE(W<QLineEdit>("LabeledEdit2")->isEnabled());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0],
            "Variation inert gas in mode pressure=constant not possible. Please set the switch Inertgas = 0 in the "
            "file Variationen");
}

TEST_F(MainWindowGui, LeavingTheTemperatureGridAndSeriesOptionsRunTheirRules) {
  Start();
  LoadExampleData();
  Click(W<QRadioButton>("RadioGroup1_2"));
  auto* temps = W<QTableWidget>("StringGrid2");
  temps->setFocus();
  temps->setCurrentCell(0, 2);
  QTest::keyClick(temps, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "2a0");  // a positive step in an endothermic transport
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(temps->item(0, 2)->text(), "20");
  EXPECT_TRUE(ui.messages.empty());
  W<QLineEdit>("LabeledEdit3")->setFocus();  // the grid is left
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Endothermic Transport: Delta T must be negative !!"});

  // "Mean temperature": its page replaces the temperatures, with its grid.
  Click(W<QCheckBox>("CheckBox6"));
  auto* pages = W<QTabWidget>("PageControl2");
  EXPECT_EQ(VisibleTabs(pages), QStringList{"Sheet3"});
  EXPECT_EQ(pages->currentWidget()->objectName(), "Sheet3");
  auto* series = W<QTableWidget>("StringGrid3");
  EXPECT_EQ(Headers(series), (QStringList{"T(mean)1 / K", "T(mean)2 / K", "Step width / K", "Delta T / K"}));
  EXPECT_EQ(series->item(0, 3)->text(), "-100");
  EXPECT_TRUE(W<QCheckBox>("CheckBox5")->isChecked());
  EXPECT_TRUE(W<QProgressBar>("ProgressBar1")->isVisibleTo(view.get()));

  // "Quantity" instead: the quantity page comes to the front beside the
  // temperatures, with the components of the data file.
  Click(W<QCheckBox>("CheckBox7"));
  EXPECT_FALSE(W<QCheckBox>("CheckBox6")->isChecked());
  EXPECT_EQ(VisibleTabs(pages), (QStringList{"Sheet2", "Sheet4"}));
  EXPECT_EQ(pages->currentWidget()->objectName(), "Sheet4");
  EXPECT_EQ(W<QLabel>("Label6")->text(), "T(Source) = 1173 K");
  EXPECT_EQ(W<QComboBox>("ComboBox3")->itemText(0), "Cu");
  EXPECT_GT(W<QComboBox>("ComboBox3")->count(), 3);
  // The user may bring the temperatures to the front again.
  pages->setCurrentWidget(W<QWidget>("Sheet2"));
  // Refused in a transport series: greyed out, a click does not tick it.
  EXPECT_FALSE(W<QCheckBox>("CheckBox2")->isEnabled());
  QTest::mouseClick(W<QCheckBox>("CheckBox2"), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
  EXPECT_EQ(pages->currentWidget()->objectName(), "Sheet2");
  EXPECT_FALSE(W<QCheckBox>("CheckBox2")->isChecked());
}

TEST_F(MainWindowGui, SetToolWritesThePresetAmount) {
  Start();
  LoadExampleData();
  W<QComboBox>("ComboBox1")->setCurrentIndex(1);  // O
  W<QComboBox>("ComboBox2")->setCurrentIndex(4);  // E-3
  Click(W<QPushButton>("Button11"));
  auto* grid = W<QTableWidget>("StringGrid1");
  EXPECT_EQ(Cell(grid, 1, 1), "0.001");
  EXPECT_EQ(Cell(grid, 1, 2), "1.0000E-006");
  EXPECT_EQ(Cell(grid, 0, 1), "10.0");
}

// "Save graph" offers every picture format; the name's extension chooses
// it, a name without one is written as JPEG with ".jpg" added, and so is a
// name whose extension names no picture format. The graph area of a fresh
// window is white with its outer frame.
// A graph on the model's drawing area: a frame, a title and a curve.
void DrawGraph(MainWindowView& view) {
  Canvas& c = view.model().controls().Image1;
  c.clear();
  c.fillRect(0, 0, c.width(), c.height(), kWhite);
  c.setPen(kBlack, 1);
  c.frame(40, 10, 430, 420);
  c.textOut(60, 20, "lg p / atm");
  c.setPen(0x0000FF, 2);
  c.line(40, 400, 430, 30);
  view.refresh();
}

TEST_F(MainWindowGui, SaveGraphTakesTheFormatOfTheName) {
  Start();
  DrawGraph(*view);
  const struct Case {
    const char* answer;
    const char* written;
    const char* format;
  } cases[] = {{"graph.svg", "graph.svg", "SVG"},  {"graph.png", "graph.png", "PNG"}, {"graph", "graph.jpg", "JPEG"},
               {"graph.JPG", "graph.JPG", "JPEG"}, {"graph.bmp", "graph.bmp", "BMP"}, {"graph.v2", "graph.v2", "JPEG"}};
  for (const Case& c : cases) {
    ui.dialogs.clear();
    ui.saveAnswers = {work / c.answer};
    Click(W<QPushButton>("Button9"));
    ASSERT_EQ(ui.dialogs.size(), 1u) << c.answer;
    EXPECT_EQ(ui.dialogs.front().Name, "SaveDialog2");
    EXPECT_EQ(ui.dialogs.front().Filter, "JPEG-File|*.jpg|PNG-File|*.png|SVG-File|*.svg|BMP-File|*.bmp");
    EXPECT_EQ(ui.dialogs.front().DefaultExt, ".jpg");
    EXPECT_TRUE(ui.dialogs.front().AskOverwrite);
    EXPECT_EQ(testsupport::PictureFormat(work / c.written), c.format) << c.answer;
  }
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
  const auto svg = testsupport::ReadSvg(work / "graph.svg");
  EXPECT_EQ(svg.error, "") << svg.error.toStdString();
  EXPECT_EQ(svg.width, "536");
  EXPECT_EQ(svg.height, "440");
  EXPECT_EQ(svg.viewBox, "0 0 536 440");
  const QImage shown = view->graph()->image().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.size(), QSize(536, 440));
  for (const char* name : {"graph.png", "graph.bmp"})
    EXPECT_EQ(QImage(QString::fromStdString((work / name).string())).convertToFormat(QImage::Format_RGB32), shown)
        << name;
  // Cancel writes nothing.
  ui.dialogs.clear();
  ui.saveAnswers = {std::nullopt};
  const auto before = std::distance(fs::directory_iterator(work.path()), fs::directory_iterator());
  Click(W<QPushButton>("Button9"));
  EXPECT_EQ(ui.dialogs.size(), 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(work.path()), fs::directory_iterator()), before);
}

// Save graph with no graph on the screen says so and writes nothing; the
// area shows a hint instead of an empty frame, at the first start and after
// a restart with the saved job alike.
TEST_F(MainWindowGui, WithoutAGraphSaveGraphIsRefusedAndTheAreaShowsAHint) {
  const auto expectHintOnly = [this](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(view->graph()->image().isNull());
    EXPECT_FALSE(view->graph()->hint().isEmpty());
    const QImage shown = view->graph()->grab().toImage();
    EXPECT_EQ(CountColour(shown, 0x000000), 0) << "a frame is drawn";
    EXPECT_EQ(CountColour(shown, 0xb8bec6), 0) << "a picture border is drawn";
  };
  Start();
  expectHintOnly("first start");
  ui.messages.clear();
  ui.dialogs.clear();
  const auto before = std::distance(fs::directory_iterator(work.path()), fs::directory_iterator());
  Click(W<QPushButton>("Button9"));
  EXPECT_TRUE(ui.dialogs.empty());
  EXPECT_EQ(ui.messages, std::vector<std::string>{kNoGraphToSave});
  EXPECT_EQ(std::distance(fs::directory_iterator(work.path()), fs::directory_iterator()), before);

  // A graph replaces the hint; a kind change clears it again.
  DrawGraph(*view);
  EXPECT_FALSE(view->graph()->image().isNull());
  EXPECT_GT(CountColour(view->graph()->image(), 0x0000FF), 100);
  Click(W<QRadioButton>("RadioGroup1_2"));
  expectHintOnly("after a kind change");

  // Restart: a new window over the configuration the last one saved.
  LoadExampleData();
  view->close();
  ASSERT_TRUE(fs::exists(work / "pelkaro.cfg"));
  Start();
  EXPECT_EQ(W<QLabel>("Label1")->text().toStdString(), (SourceDir() / "examples" / "cu-o-cl.dat").string());
  expectHintOnly("after a restart");
  ui.messages.clear();
  Click(W<QPushButton>("Button9"));
  EXPECT_EQ(ui.messages, std::vector<std::string>{kNoGraphToSave});
}

// Result tables that the calculation on the screen does not write cannot be
// ticked: their check boxes are greyed out, as the option rules say.
TEST_F(MainWindowGui, CheckBoxesThatDoNotApplyAreGreyedOut) {
  Start();
  LoadExampleData();
  struct Case {
    const char* what;
    std::vector<const char*> clicks;
    bool pressures, transport, csv;  // CheckBox2/3, CheckBox4/5, CheckBox10
  } const cases[] = {
      {"temperature series", {"RadioGroup1_1"}, true, false, true},
      {"transport", {"RadioGroup1_2"}, true, true, true},
      {"mean-temperature series", {"CheckBox6"}, false, true, true},
      {"quantity series in transport", {"CheckBox7"}, false, true, true},
      {"one temperature", {"RadioGroup1_0"}, false, false, false},
      {"quantity series at one temperature", {"CheckBox9"}, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : c.clicks) Click(W<QAbstractButton>(name));
    for (const char* box : {"CheckBox2", "CheckBox3"}) EXPECT_EQ(W<QCheckBox>(box)->isEnabled(), c.pressures) << box;
    for (const char* box : {"CheckBox4", "CheckBox5"}) EXPECT_EQ(W<QCheckBox>(box)->isEnabled(), c.transport) << box;
    EXPECT_EQ(W<QCheckBox>("CheckBox10")->isEnabled(), c.csv);
    EXPECT_TRUE(W<QCheckBox>("CheckBox1")->isEnabled());
    // An enabled box takes its tick.
    if (c.transport) {
      auto* rates = W<QCheckBox>("CheckBox5");
      if (rates->isChecked()) Click(rates);
      Click(rates);
      EXPECT_TRUE(rates->isChecked());
    }
  }
}

TEST_F(MainWindowGui, SavedJobComesBackAfterEveryFieldChanged) {
  Start();
  LoadExampleData();
  Click(W<QRadioButton>("RadioGroup1_2"));
  auto* temps = W<QTableWidget>("StringGrid2");
  temps->item(0, 0)->setText("1273");
  temps->item(0, 1)->setText("1173");
  temps->item(0, 2)->setText("-20");
  W<QTableWidget>("StringGrid1")->item(0, 1)->setText("2.0");
  const fs::path job = work / "transport.jjb";
  ui.saveAnswers.push_back(job);
  Click(W<QPushButton>("Button5"));
  EXPECT_EQ(W<QLabel>("Label2")->text().toStdString(), job.string());
  EXPECT_EQ(ReadAll(job).substr(ReadAll(job).find("\r\n") + 2),
            "2\r\n1\r\n0.02\r\n1273\r\n1173\r\n-20\r\n3\r\nCu 2.0\r\nO 10.0\r\nCl 10.0\r\n");

  Click(W<QRadioButton>("RadioGroup1_0"));
  W<QTableWidget>("StringGrid1")->item(2, 1)->setText("5.0");
  ui.openAnswers.push_back(job);
  Click(W<QPushButton>("Button4"));
  EXPECT_TRUE(W<QRadioButton>("RadioGroup1_2")->isChecked());
  EXPECT_EQ(Cell(temps, 0, 0), "1273");
  EXPECT_EQ(Cell(temps, 0, 1), "1173");
  EXPECT_EQ(Cell(temps, 0, 2), "-20");
  auto* grid = W<QTableWidget>("StringGrid1");
  EXPECT_EQ(Cell(grid, 0, 1), "2.0");
  EXPECT_EQ(Cell(grid, 2, 1), "10.0");
  EXPECT_EQ(W<QLineEdit>("LabeledEdit3")->text(), "12.0");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainWindowGui, MolmassDatabaseViewFileAndAboutFromTheirControls) {
  Start();
  // Molmass
  ui.inputAnswers.push_back("CuMoO4");
  TriggerMenu(view.get(), "Tools", "Molmass");
  EXPECT_EQ(ui.inputCalls, (std::vector<std::string>{"Molmass Calculation",
                                                     "Chemical Formula, e.g. CuMoO4, CaO2H2, K2CuC4H4O10 etc.", ""}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].substr(0, 15), "     M(CuMoO4) ");

  // Data base without lumbra on the PATH.
  {
    const testsupport::EnvironmentGuard path("PATH", work.path().string());
    Click(W<QPushButton>("Button6"));
  }
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_NE(ui.messages[1].find("lumbra"), std::string::npos);
  EXPECT_NE(ui.messages[1].find("not installed"), std::string::npos) << ui.messages[1];

  // View file: a copy in "of.tmp", shown in "Viewfile".
  WriteAll(work / "notes.txt", "line one\r\nline two\r\n");
  ui.openAnswers.push_back(work / "notes.txt");
  Click(W<QPushButton>("Button10"));
  ASSERT_FALSE(ui.dialogs.empty());
  EXPECT_EQ(ui.dialogs.back().Title, "Open asci file");
  ViewfileWindow* viewer = view->viewfileWindow();
  ASSERT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->windowTitle(), "Viewfile");
  EXPECT_EQ(viewer->text()->toPlainText(), "line one\nline two\n");
  Click(viewer->closeButton());
  EXPECT_FALSE(viewer->isVisible());

  // About
  TriggerMenu(view.get(), "Files", "About");
  AboutDialog* about = view->aboutDialog();
  ASSERT_TRUE(about->isVisible());
  EXPECT_EQ(about->windowTitle(), "About PELKARO");
  EXPECT_EQ(about->versionLabel()->text(), "PELKARO Version 5.2 Beta");
  const QString credits = about->creditsLabel()->text();
  EXPECT_TRUE(credits.contains("BSD-3-Clause"));
  EXPECT_TRUE(credits.contains(PELKARO_VERSION));
  EXPECT_TRUE(credits.contains("orvex and pelkaro developers"));
  EXPECT_TRUE(about->windowFlags() & Qt::WindowStaysOnTopHint);
  Click(about->okButton());
  EXPECT_FALSE(about->isVisible());
}

TEST_F(MainWindowGui, QuitWaitsForVizIdevoThenKeepsTheJobAndCleansUp) {
  Start();
  LoadExampleData();
  Click(W<QPushButton>("Button8"));
  ASSERT_NE(view->vizIdevoWindow(), nullptr);
  EXPECT_TRUE(view->vizIdevoWindow()->isVisible());
  Click(W<QPushButton>("Button2"));
  ASSERT_EQ(ui.messages, std::vector<std::string>{"Please Close VizIdevo"});
  EXPECT_TRUE(view->isVisible());

  view->vizIdevoWindow()->close();
  EXPECT_EQ(view->vizIdevoWindow(), nullptr);
  EXPECT_FALSE(view->model().state().VizIdevoExists);
  ASSERT_TRUE(fs::exists(work / "aus1.tmp"));
  WriteAll(work / "mine.txt", "keep");
  Click(W<QPushButton>("Button2"));
  EXPECT_FALSE(view->isVisible());
  EXPECT_NE(ReadAll(work / "pelkaro.cfg").find("cu-o-cl.dat\r\n1\r\n1\r\n0.02"), std::string::npos);
  EXPECT_FALSE(fs::exists(work / "aus1.tmp"));
  EXPECT_EQ(ReadAll(work / "mine.txt"), "keep");
}

TEST_F(MainWindowGui, ClosingTheWindowRunsTheCloseOnce) {
  Start();
  view->close();
  EXPECT_TRUE(fs::exists(work / "pelkaro.cfg"));
  fs::remove(work / "pelkaro.cfg");
  view->close();  // a second close does not write again
  EXPECT_FALSE(fs::exists(work / "pelkaro.cfg"));
}

}  // namespace
}  // namespace pelkaro::gui::test
