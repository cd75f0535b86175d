// The NASA data tab driven as a user does: search by elements, choose
// species, fit them to records of the collection, write an exact-form data
// file, and a coefficient file that cannot be read.
#include "common/numbers.hpp"
#include "lumbra_gui_support.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <set>

namespace lumbra::app::test {
namespace {

// Drives the NASA data tab from a search by elements to fitted records in the collection or a
// written data file. The fixture brings that tab to the front; a test then searches, may narrow
// the choice of species, and presses a button that works on the chosen ones. Results are read from
// the species table, the document shared with the Collection tab, and the recorded dialogs. A
// search has to come before a choice, since species are looked up by name in the rows it fills.
struct NasaGui : LumbraWindowFixture {
  void SetUp() override {
    LumbraWindowFixture::SetUp();
    window->tabs()->setCurrentWidget(window->nasaTab());
  }
  QTableWidget* Species() { return W<QTableWidget>("species"); }
  // Both fields are written each time, so leaving out the temperature clears the one of an earlier
  // search.
  void Search(const char* elements, const char* temperature = "") {
    W<QLineEdit>("elements")->setText(QString::fromUtf8(elements));
    W<QLineEdit>("temperature")->setText(QString::fromUtf8(temperature));
    Click(W<QPushButton>("search"));
  }
  // A set, so a name listed twice would count once. The comparison of its size with the chosen
  // species therefore also shows that no name is repeated.
  std::set<std::string> Names() {
    std::set<std::string> names;
    for (int r = 0; r < Species()->rowCount(); ++r) names.insert(Species()->item(r, 1)->text().toStdString());
    return names;
  }
  // Gives the first row with the name. It throws rather than returning -1, which would become a
  // huge index in Choose.
  int Row(const std::string& name) {
    for (int r = 0; r < Species()->rowCount(); ++r)
      if (Species()->item(r, 1)->text().toStdString() == name) return r;
    throw MissingWidget("no species " + name + " in the table");
  }
  // Only the species named are chosen.
  void Choose(std::initializer_list<const char*> names) {
    // A search leaves all species chosen, so the choice is emptied before the named ones are
    // added.
    Click(W<QPushButton>("selectNone"));
    // The table row serves as the index of the species, so the rows have to keep the order of the
    // tab's species list.
    for (const char* n : names) window->nasaTab()->setChosen(static_cast<std::size_t>(Row(n)), true);
  }
};

TEST_F(NasaGui, SearchListsTheSpeciesOfTheElementsOnly) {
  Search("Cu, O, Cl");
  EXPECT_TRUE(dialogs.asked.empty());
  const auto names = Names();
  for (const char* expected : {"CuCl", "Cu3Cl3", "Cu(s)", "CuCl(l)", "CuCl(a)", "O2", "Cl2", "CuO(s)"})
    EXPECT_TRUE(names.count(expected)) << expected;
  const std::set<std::string> allowed = {"Cu", "O", "Cl"};
  // Goes by the elements in each formula, not by the name, so a phase mark such as (s) does not
  // matter.
  for (const ImportedSpecies& s : window->nasaTab()->species())
    for (const auto& part : s.formula) EXPECT_TRUE(allowed.count(part.first)) << s.name;
  EXPECT_EQ(Species()->item(Row("Cu(s)"), 2)->text(), QStringLiteral("condensed"));
  EXPECT_EQ(Species()->item(Row("CuCl"), 2)->text(), QStringLiteral("gas"));
  EXPECT_EQ(Species()->item(Row("Cu(s)"), 3)->text(), QStringLiteral("200-1358 K"));
  EXPECT_EQ(window->nasaTab()->chosenSpecies().size(), names.size()) << "all are chosen at first";

  // At 900 K only the condensed phases valid there; every gas species.
  Search("Cu, O, Cl", "900");
  const auto at900 = Names();
  // Cu(s) is listed from 200 to 1358 K, so 900 K lies inside its range, while Cu(l) is left out.
  // Cu3Cl3 is a gas.
  EXPECT_TRUE(at900.count("CuCl(l)") && at900.count("Cu(s)") && at900.count("Cu3Cl3"));
  EXPECT_FALSE(at900.count("CuCl(a)") || at900.count("Cu(l)"));
  // A transport from 1273 to 1173 K: the phases valid somewhere between.
  Search("Cu, O, Cl", "1173:1273");
  const auto transport = Names();
  EXPECT_TRUE(transport.count("CuCl(l)") && transport.count("Cu2O(s)") && transport.count("CuO(s)"));
  EXPECT_FALSE(transport.count("CuCl(a)") || transport.count("Cu(l)") || transport.count("Cu2O(l)"));
}

TEST_F(NasaGui, AFieldThatIsWrongIsNamedAndFocused) {
  struct Case {
    const char* elements;
    const char* temperature;
    const char* named;
    const char* focused;
  };
  // An empty temperature is accepted, so the first two cases can fail on the elements alone. In
  // the others the elements are good and the temperature is at fault.
  const Case cases[] = {{"Cu, o2", "", "Elements:", "elements"},
                        {"", "", "Elements:", "elements"},
                        {"Cu, O", "-5", "Temperature:", "temperature"},
                        {"Cu, O", "hot", "Temperature:", "temperature"},
                        {"Cu, O", "1273:1173", "Temperature:", "temperature"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.elements) + " / " + c.temperature);
    // Each case has to bring exactly one message of its own.
    dialogs.asked.clear();
    Search(c.elements, c.temperature);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages().front().rfind(c.named, 0), 0u) << dialogs.messages().front();
    EXPECT_EQ(dialogs.asked.front().parent, window.get());
    // Click puts the mouse on the search button, so the focus is in the field only if the refusal
    // moves it there.
    EXPECT_EQ(QApplication::focusWidget(), W<QLineEdit>(c.focused));
  }
  // A symbol that is one but that no species holds is most likely mistyped.
  dialogs.asked.clear();
  Search("Cu, Tc");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages().front().find("Tc"), std::string::npos);
}

// Every chosen species is fitted; the records join the collection, the
// table shows each fit's largest deviation of G/RT, and a species without
// data in the range is listed with the reason.
TEST_F(NasaGui, FittedRecordsJoinTheCollectionWithThePriceOfEachFit) {
  Search("Cu, O, Cl");
  // Cu2O(l) is chosen to fail: it has no data between 700 and 1400 K, so three chosen species give
  // two records.
  Choose({"CuCl", "CuCl(l)", "Cu2O(l)"});
  W<QLineEdit>("fitFrom")->setText(QStringLiteral("700"));
  W<QLineEdit>("fitTo")->setText(QStringLiteral("1400"));
  Click(W<QPushButton>("addFitted"));

  const CollectionDocument& doc = window->document();
  ASSERT_EQ(doc.size(), 2u);
  EXPECT_EQ(doc.record(0).fields.formula, "CuCl");
  EXPECT_TRUE(doc.record(0).fields.isGas());
  EXPECT_EQ(doc.record(1).fields.formula, "CuCl(l)");
  EXPECT_FALSE(doc.record(1).fields.isGas());
  // checkRecordFields returns a message when something is wrong, so an empty result means that the
  // fitted numbers can be stored in a record.
  for (std::size_t i = 0; i < 2; ++i) EXPECT_FALSE(checkRecordFields(doc.record(i).fields)) << i;
  EXPECT_TRUE(doc.modified());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("lumbra - new collection*"));
  EXPECT_EQ(W<QTableWidget>("records")->rowCount(), 2);

  // Each species' own fit beside it.
  std::string cuclDeviation;
  for (const ImportedSpecies& s : window->nasaTab()->species()) {
    if (s.name != "CuCl" && s.name != "CuCl(l)") continue;
    // The fit is computed again with the same function. This shows that the table reports the fit
    // of the right species, not that the fit itself is good.
    const HeatCapacityFit fit = fitHeatCapacity(s, 700, 1400);
    const std::string shown = Species()->item(Row(s.name), 4)->text().toStdString();
    // The range comes from the fit's own Tlow and Thigh, not from the 700 and 1400 that were typed
    // in.
    EXPECT_EQ(shown, deviationText(fit) + " (fitted " + common::num::shortest(fit.Tlow) + "-" +
                         common::num::shortest(fit.Thigh) + " K)");
    // Kept for the report, which has to show the same deviation as the table.
    if (s.name == "CuCl") cuclDeviation = deviationText(fit);
  }
  EXPECT_EQ(Species()->item(Row("Cu2O(l)"), 4)->text(), QStringLiteral("not fitted"));
  EXPECT_FALSE(Species()->item(Row("Cu2O(l)"), 4)->toolTip().isEmpty()) << "the reason";
  // Cu(s) was found by the search but not chosen, so its cell stays empty instead of saying "not
  // fitted".
  EXPECT_TRUE(Species()->item(Row("Cu(s)"), 4)->text().isEmpty());

  ASSERT_FALSE(dialogs.asked.empty());
  const auto& report = dialogs.asked.back();
  EXPECT_EQ(report.kind, "text");
  EXPECT_EQ(report.parent, window.get());
  // The line starts with the number of the new record, counted from 1: document record 0 is 1
  // here.
  EXPECT_NE(report.text.find("1 CuCl (CuCl, 700-1400 K): " + cuclDeviation), std::string::npos) << report.text;
  EXPECT_NE(report.text.find("2 CuCl(l)"), std::string::npos) << report.text;
  const std::size_t notFitted = report.text.find("Not fitted:");
  ASSERT_NE(notFitted, std::string::npos) << report.text;
  // Searching from the heading onwards makes sure that the species stands under "Not fitted:" and
  // not among the fits above.
  EXPECT_NE(report.text.find("Cu2O(l): ", notFitted), std::string::npos) << report.text;
}

TEST_F(NasaGui, TheDataFileIsWrittenNewAndNeverReplacesAFile) {
  // All species found are chosen, and condensed phases such as Cu(s) are among them, which a data
  // file needs.
  Search("Cu, O, Cl", "900");
  WriteAll(temp / "taken.dat", "mine");
  dialogs.answerSave(temp / "taken.dat");
  Click(W<QPushButton>("writeDataFile"));
  EXPECT_EQ(ReadAll(temp / "taken.dat"), "mine");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages().front().find("exists already"), std::string::npos) << dialogs.messages().front();
  // The file dialog is told not to offer overwriting, since the answer to an existing name is a
  // refusal.
  EXPECT_FALSE(dialogs.saveRequests.back().confirmOverwrite);

  dialogs.answerSave(temp / "cu-o-cl");
  Click(W<QPushButton>("writeDataFile"));
  // Still the one message from the first attempt, as the list was not cleared: the second attempt
  // reports nothing.
  EXPECT_EQ(dialogs.messages().size(), 1u);
  // The name was given without an extension; .dat is added. The heading checked next is made from
  // the elements and the temperature of the search.
  const std::string text = ReadAll(temp / "cu-o-cl.dat");
  EXPECT_NE(text.find("System Cu-O-Cl 900 K"), std::string::npos) << text.substr(0, 200);
  EXPECT_NE(text.find("Cu3Cl3"), std::string::npos);

  // Without a condensed phase there is no data file; the message says why
  // before any name is asked for.
  Choose({"CuCl", "O2"});
  dialogs.asked.clear();
  Click(W<QPushButton>("writeDataFile"));
  // A single entry, and that a message, means that no save dialog was opened.
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked.front().kind, "message");
}

TEST_F(NasaGui, TheCorrectionsOfTheCoefficientFileAreShown) {
  const QString text = W<QLabel>("corrections")->text();
  for (const Correction& c : corrections()) EXPECT_TRUE(text.contains(QString::fromStdString(c.name)));
  // A widget on a hidden tab does not count as visible, so this relies on the fixture having
  // brought the NASA tab to the front.
  EXPECT_TRUE(W<QLabel>("corrections")->isVisible());
}

// A coefficient file that cannot be read is reported at the search; the
// collections still work.
TEST_F(NasaGui, AMissingCoefficientFileLeavesTheCollectionsUsable) {
  // The window from the fixture was built with the good coefficient file. It is destroyed before
  // another is started with a path in the temporary directory where no file exists.
  window.reset();
  Start(temp / "no-thermo.inp");
  // The new window has not had the tab switch that SetUp made in the old one.
  window->tabs()->setCurrentWidget(window->nasaTab());
  Search("Cu, O");
  // The list was never cleared, so one message in total also means that starting the window
  // reported nothing.
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages().front().find("no-thermo.inp"), std::string::npos) << dialogs.messages().front();
  EXPECT_EQ(Species()->rowCount(), 0);
  EXPECT_FALSE(W<QPushButton>("addFitted")->isEnabled());
  Open(ExampleCollection());
  EXPECT_EQ(W<QTableWidget>("records")->rowCount(), 7);
}

}  // namespace
}  // namespace lumbra::app::test
