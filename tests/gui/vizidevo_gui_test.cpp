// The VizIdevo window driven through its widgets: loading the ".tra" file
// that orvex wrote for the Cu-O-Cl example, graph and unit choices, typed
// limits, the temperature range, the species lists, the exports, and
// closing.
#include "gui_test_support.hpp"
#include "tests/support/picture_files.hpp"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>

namespace pelkaro::gui::test {
namespace {

struct VizIdevoGui : MainWindowFixture {
  VizIdevoWindow* viz = nullptr;

  void SetUp() override {
    Start();
    Click(W<QPushButton>("Button8"));
    viz = view->vizIdevoWindow();
    ASSERT_NE(viz, nullptr);
    Activate(viz);
  }
  template <class T>
  T* V(const char* name) {
    return Find<T>(viz, name);
  }
  void LoadTransport() {
    ui.openAnswers.push_back(SourceDir() / "tests" / "frontend" / "data" / "cu-o-cl-transport.tra");
    Click(V<QPushButton>("Button1"));
  }
  // Types into a field and leaves it, as a user does.
  void TypeAndLeave(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    V<QPushButton>("Button4")->setFocus();  // the focus moves on: the field is left
  }
  QImage Picture() { return viz->picture()->image(); }
};

TEST_F(VizIdevoGui, OpensEmptyAndLoadsATransportFile) {
  EXPECT_EQ(viz->windowTitle(), "VizIdevo");
  // Every button but the arrows has a mnemonic.
  for (const QPushButton* b : viz->findChildren<QPushButton*>()) {
    if (b->text() == ">" || b->text() == "<") continue;
    EXPECT_TRUE(b->text().contains('&')) << b->objectName().toStdString();
  }
  EXPECT_TRUE(viz->isVisible());
  // Empty picture: white with a black border.
  EXPECT_EQ(Picture().size(), QSize(528, 564));
  EXPECT_EQ(Picture().pixel(1, 1) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(Picture().pixel(200, 200) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_TRUE(V<QCheckBox>("CheckBox2")->isChecked());

  LoadTransport();
  ASSERT_EQ(ui.dialogs.size(), 1u);
  EXPECT_EQ(ui.dialogs[0].Title, "Open result file");
  EXPECT_EQ(ui.dialogs[0].FilterIndex, 1);
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
  // VizIdevo's own dialogs open over VizIdevo, not over the main window.
  ASSERT_FALSE(ui.dialogParents.empty());
  EXPECT_EQ(ui.dialogParents.back(), viz);

  auto* pages = V<QTabWidget>("PageControl1");
  EXPECT_FALSE(pages->isTabVisible(0));
  EXPECT_TRUE(pages->isTabVisible(1));
  EXPECT_EQ(pages->tabText(1), "Chemical vapor transport");
  EXPECT_TRUE(V<QRadioButton>("RadioGroup2_0")->isChecked());
  EXPECT_TRUE(V<QRadioButton>("RadioGroup3_2")->isChecked());  // mg/h
  EXPECT_EQ(V<QListWidget>("ListBox1")->count(), 9);
  EXPECT_EQ(V<QListWidget>("ListBox1")->item(2)->text(), "Cu3Cl3");
  // Every component of the Cu-O-Cl system occurs in a condensed phase:
  // there is no gas-only component to choose as solvent.
  EXPECT_EQ(V<QComboBox>("ComboBox1")->count(), 0);
  auto* t1 = V<QComboBox>("ComboBox2");
  auto* t2 = V<QComboBox>("ComboBox3");
  EXPECT_EQ(t1->currentText(), "1273");
  EXPECT_EQ(t2->currentText(), "1173");
  EXPECT_EQ(V<QLineEdit>("LabeledEdit5")->text(), "0");
  EXPECT_EQ(V<QLineEdit>("LabeledEdit6")->text(), "-30");
  EXPECT_TRUE(V<QPlainTextEdit>("Memo1")->toPlainText().startsWith("Transport results:"));
  // The partial pressures are drawn: the first series in black, the second
  // in blue, with their legend lines.
  EXPECT_GT(CountColour(Picture(), 0x0000FF), 50);
  EXPECT_GT(CountColour(Picture(), 0x008000), 50);
}

// The ".tra" of the Zn-Cd-S-Ar transport, with the mixed crystal
// Zn(y)Cd(1-y)S: it opens, the text window gives the crystal's composition
// at the source and at every sink, and its migration rates are drawn in
// mol/h.
TEST_F(VizIdevoGui, OpensATransportFileWithAMixedCrystal) {
  ui.openAnswers.push_back(SourceDir() / "tests" / "frontend" / "data" / "zn-cd-s-ar-transport.tra");
  Click(V<QPushButton>("Button1"));
  ASSERT_TRUE(ui.messages.empty()) << ui.messages.front();
  ASSERT_TRUE(viz->model().set.loaded());
  EXPECT_EQ(V<QListWidget>("ListBox1")->count(), 5);
  ASSERT_EQ(V<QComboBox>("ComboBox1")->count(), 1);
  EXPECT_EQ(V<QComboBox>("ComboBox1")->currentText(), "Ar");
  const QString memo = V<QPlainTextEdit>("Memo1")->toPlainText();
  EXPECT_TRUE(memo.contains("1273.0 K (Source):   Zn(y)Cd(1-y)S (y = 0.50043)")) << memo.toStdString();
  EXPECT_TRUE(memo.contains("1253.0 K:   Zn(y)Cd(1-y)S (y = 0.03782)       1.737*10^-6 mol/h")) << memo.toStdString();
  EXPECT_TRUE(memo.contains("1173.0 K:   Zn(y)Cd(1-y)S (y = 0.00411)")) << memo.toStdString();

  Click(V<QRadioButton>("RadioGroup3_1"));  // mol/h
  Click(V<QRadioButton>("RadioGroup2_3"));  // Migration rates
  EXPECT_EQ(viz->model().plot.axisLabel, "TR in 10^6*mol/h");
  // The mixed crystal is the only deposit: one curve (pen width 2) and its
  // legend entry.
  int curveSegments = 0;
  bool legend = false;
  for (const auto& op : viz->model().picture.ops()) {
    curveSegments += op.kind == DrawOp::Kind::Line && op.width == 2 ? 1 : 0;
    legend = legend || op.text == "Zn(y)Cd(1-y)S";
  }
  EXPECT_EQ(curveSegments, 5) << "from the source (rate 0) through the five sinks";
  EXPECT_TRUE(legend);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(VizIdevoGui, GraphUnitAndLimitsRedrawThePicture) {
  LoadTransport();
  const QImage pressures = Picture();

  Click(V<QRadioButton>("RadioGroup2_3"));  // Migration rates
  EXPECT_EQ(viz->model().plot.mode, viz::GraphMode::MigrationRates);
  EXPECT_NE(Picture(), pressures);
  const std::string mgLabel = viz->model().plot.axisLabel;
  EXPECT_TRUE(mgLabel == "TR in mg/h" || mgLabel == "TR in 10^3*mg/h") << mgLabel;
  const QString upperMg = V<QLineEdit>("LabeledEdit5")->text();

  Click(V<QRadioButton>("RadioGroup3_0"));  // mol/h*cm
  const std::string molLabel = viz->model().plot.axisLabel;
  EXPECT_TRUE(molLabel == "TR in 10^6*mol/h*cm" || molLabel == "TR in 10^9*mol/h*cm") << molLabel;
  EXPECT_NE(V<QLineEdit>("LabeledEdit5")->text(), upperMg);
  EXPECT_TRUE(V<QPlainTextEdit>("Memo1")->toPlainText().contains("*10^-6 mol/h*cm"));

  // Typed limits: letters are dropped, leaving the field redraws.
  Click(V<QRadioButton>("RadioGroup2_0"));
  const QImage full = Picture();
  TypeAndLeave(V<QLineEdit>("LabeledEdit6"), "-1x0");
  EXPECT_EQ(V<QLineEdit>("LabeledEdit6")->text(), "-10");
  EXPECT_EQ(viz->model().plot.ymin, -10.0);
  EXPECT_NE(Picture(), full);

  // "Reset" brings the automatic limits back.
  Click(V<QPushButton>("Button4"));
  EXPECT_EQ(V<QLineEdit>("LabeledEdit6")->text(), "-30");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(VizIdevoGui, RefusedTemperatureRangeAndGeometryShowTheirMessages) {
  LoadTransport();
  auto* t1 = V<QComboBox>("ComboBox2");
  const int last = t1->count() - 1;
  t1->setCurrentIndex(last);
  emit t1->activated(last);  // as a choice of the user
  ASSERT_EQ(ui.messages, std::vector<std::string>{"Wrong  value for T1"});
  EXPECT_EQ(t1->currentIndex(), 0);

  // A narrower range redraws over fewer temperatures.
  const QImage full = Picture();
  auto* t2 = V<QComboBox>("ComboBox3");
  t2->setCurrentIndex(2);
  emit t2->activated(2);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(viz->model().plot.xmax, 1213.0);
  EXPECT_NE(Picture(), full);

  TypeAndLeave(V<QLineEdit>("LabeledEdit1"), "0.001");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1], "Wrong Value for Transport Distance");
  EXPECT_EQ(V<QLineEdit>("LabeledEdit1")->text(), "12.0");  // the accepted value is back
  // A change of unit afterwards still draws finite rates.
  Click(V<QRadioButton>("RadioGroup2_3"));
  Click(V<QRadioButton>("RadioGroup3_1"));
  EXPECT_EQ(V<QPlainTextEdit>("Memo1")->toPlainText().indexOf("Inf"), -1);
  Click(V<QRadioButton>("RadioGroup3_2"));
  TypeAndLeave(V<QLineEdit>("LabeledEdit2"), "2.4");
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(viz->model().crossSection, "2.4");
}

TEST_F(VizIdevoGui, SelectedSpeciesLimitThePartialPressureCurves) {
  LoadTransport();
  auto* gases = V<QListWidget>("ListBox1");
  gases->setCurrentRow(1);  // CuCl
  Click(V<QPushButton>("Button10"));
  gases->setCurrentRow(1);  // Cu3Cl3 has moved up
  Click(V<QPushButton>("Button10"));
  auto* selected = V<QListWidget>("ListBox2");
  ASSERT_EQ(selected->count(), 2);
  EXPECT_EQ(selected->item(0)->text(), "CuCl");
  EXPECT_EQ(selected->item(1)->text(), "Cu3Cl3");
  EXPECT_EQ(gases->count(), 7);
  // Two series drawn: black and blue, nothing in the third colour.
  EXPECT_GT(CountColour(Picture(), 0x0000FF), 50);
  EXPECT_EQ(CountColour(Picture(), 0x008000), 0);

  Click(V<QPushButton>("Button9"));  // Clear
  EXPECT_EQ(selected->count(), 0);
  EXPECT_EQ(gases->count(), 9);
  EXPECT_GT(CountColour(Picture(), 0x008000), 50);
}

// A gas whose name the result file squeezes ("Cu3Cl3 (g)" into "Cu3Cl3g")
// shows in both species lists as the data file writes it.
TEST_F(VizIdevoGui, SpeciesListsShowTheNamesAsTheDataFileWritesThem) {
  TempDir dir;
  std::string tra = ReadAll(SourceDir() / "tests" / "frontend" / "data" / "cu-o-cl-transport.tra");
  const std::size_t gasLine = tra.find(",Cu3Cl3,");
  ASSERT_NE(gasLine, std::string::npos);
  tra.replace(gasLine, 8, ",Cu3Cl3 (g),");
  WriteAll(dir / "named.tra", tra);
  ui.openAnswers.push_back(dir / "named.tra");
  Click(V<QPushButton>("Button1"));
  ASSERT_TRUE(ui.messages.empty()) << ui.messages.front();
  auto* gases = V<QListWidget>("ListBox1");
  ASSERT_EQ(gases->count(), 9);
  EXPECT_EQ(gases->item(2)->text().toStdString(), "Cu3Cl3 (g)");
  gases->setCurrentRow(2);
  Click(V<QPushButton>("Button10"));
  auto* selected = V<QListWidget>("ListBox2");
  ASSERT_EQ(selected->count(), 1);
  EXPECT_EQ(selected->item(0)->text().toStdString(), "Cu3Cl3 (g)");
  EXPECT_EQ(viz->model().selected, std::vector<std::string>{"Cu3Cl3g"});
  EXPECT_EQ(gases->count(), 8);
  EXPECT_EQ(gases->item(2)->text().toStdString(), "Cl");
}

TEST_F(VizIdevoGui, ExportsGraphDataListingAndPictures) {
  // Without a result set the graph-data buttons do nothing.
  Click(V<QPushButton>("Button5"));
  EXPECT_TRUE(ui.dialogs.empty());
  LoadTransport();
  V<QPushButton>("Button6")->click();  // the page of ".gas" sets, hidden now
  EXPECT_EQ(ui.dialogs.size(), 1u);

  ui.saveAnswers = {work / "pressures", work / "listing.txt", work / "graph.jpg", work / "graph.bmp",
                    work / "pressures.csv", work / "listing.csv"};
  Click(V<QPushButton>("Button5"));
  Click(V<QPushButton>("Button8"));
  Click(V<QPushButton>("Button11"));
  Click(V<QPushButton>("Button7"));
  Click(V<QPushButton>("Button5"));
  Click(V<QPushButton>("Button8"));
  ASSERT_EQ(ui.dialogs.size(), 7u);
  EXPECT_EQ(ui.dialogs[1].Filter, "*.txt|*.txt|*.asc|*.asc|CSV-File|*.csv");
  EXPECT_EQ(ui.dialogs[2].Filter, "*.txt|*.txt|CSV-File|*.csv");
  // A name ending in ".csv" gives CSV: graph data and listing.
  EXPECT_EQ(ReadAll(work / "pressures.csv").substr(0, 6), "T [K],");
  EXPECT_EQ(ReadAll(work / "listing.csv").substr(0, 28), "T [K],what,name,value,unit\r\n");
  EXPECT_EQ(ui.dialogs[3].Name, "SaveDialog4");
  EXPECT_EQ(ui.dialogs[4].Name, "SaveDialog1");
  const std::string data = ReadAll(work / "pressures.txt");
  EXPECT_EQ(data.substr(0, 11), "Temperature");
  EXPECT_NE(data.find("      1273"), std::string::npos);
  EXPECT_EQ(ReadAll(work / "listing.txt").substr(0, 19), "Transport results:\r");
  QImage jpg(QString::fromStdString((work / "graph.jpg").string()));
  QImage bmp(QString::fromStdString((work / "graph.bmp").string()));
  EXPECT_EQ(jpg.size(), QSize(528, 564));
  EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), Picture().convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(ui.messages.empty());
}

// "Save JPG" (Button11) and "Save BMP" (Button7) both offer every picture
// format, each with its own preselected; the name's extension chooses the
// format, a name without one gets the button's.
TEST_F(VizIdevoGui, PicturesTakeTheFormatOfTheName) {
  LoadTransport();
  struct Case {
    const char* button;
    const char* answer;
    const char* written;
    const char* format;
  } const cases[] = {
      {"Button11", "graph.svg", "graph.svg", "SVG"}, {"Button11", "graph.png", "graph.png", "PNG"},
      {"Button11", "graph", "graph.jpg", "JPEG"},    {"Button11", "shot.bmp", "shot.bmp", "BMP"},
      {"Button7", "pic.svg", "pic.svg", "SVG"},      {"Button7", "pic.PNG", "pic.PNG", "PNG"},
      {"Button7", "pic", "pic.bmp", "BMP"},          {"Button7", "pic.jpg", "pic.jpg", "JPEG"},
      {"Button7", "pic.v2", "pic.v2", "BMP"},  // no picture extension: the button's format
  };
  for (const Case& c : cases) {
    ui.dialogs.clear();
    ui.saveAnswers = {work / c.answer};
    Click(V<QPushButton>(c.button));
    ASSERT_EQ(ui.dialogs.size(), 1u) << c.answer;
    const FileDialog& d = ui.dialogs.front();
    const bool jpgButton = std::string(c.button) == "Button11";
    EXPECT_EQ(d.Name, jpgButton ? "SaveDialog4" : "SaveDialog1");
    EXPECT_EQ(d.Filter, "JPG-File|*.jpg|PNG-File|*.png|SVG-File|*.svg|BMP-File|*.bmp");
    EXPECT_EQ(d.DefaultExt, jpgButton ? ".jpg" : ".bmp");
    EXPECT_EQ(d.FilterIndex, jpgButton ? 0 : 3);
    EXPECT_EQ(testsupport::PictureFormat(work / c.written), c.format) << c.answer;
  }
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
  // The SVG holds the picture's captions as text and has its size.
  const auto svg = testsupport::ReadSvg(work / "graph.svg");
  EXPECT_EQ(svg.error, "") << svg.error.toStdString();
  EXPECT_EQ(svg.width, "528");
  EXPECT_EQ(svg.height, "564");
  const auto texts = testsupport::SvgTexts(svg);
  for (const char* caption : {"T / K ------>", "lg[p(i)/atm]", "CuCl"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end()) << caption;
  EXPECT_EQ(QImage(QString::fromStdString((work / "graph.png").string())).convertToFormat(QImage::Format_RGB32),
            Picture().convertToFormat(QImage::Format_RGB32));
  // A file that cannot be written is reported.
  ui.saveAnswers = {work / "missing" / "graph.svg"};
  Click(V<QPushButton>("Button11"));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Cannot write the picture " +
                                                  (work / "missing" / "graph.svg").string() + " as SVG"});
}

TEST_F(VizIdevoGui, QuitReleasesTheWindowAndTheNextOpeningStartsEmpty) {
  LoadTransport();
  Click(V<QPushButton>("Button3"));
  EXPECT_EQ(view->vizIdevoWindow(), nullptr);
  EXPECT_FALSE(view->model().state().VizIdevoExists);
  QApplication::processEvents();  // the released window is deleted
  Click(W<QPushButton>("Button8"));
  ASSERT_NE(view->vizIdevoWindow(), nullptr);
  EXPECT_FALSE(view->vizIdevoWindow()->model().set.loaded());
  EXPECT_EQ(Find<QListWidget>(view->vizIdevoWindow(), "ListBox1")->count(), 0);
}

}  // namespace
}  // namespace pelkaro::gui::test
