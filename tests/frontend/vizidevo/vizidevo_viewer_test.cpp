// The VizIdevo window model: the events of the window driven without a
// window toolkit, with the messages it shows collected.
#include "frontend/core/vizidevo/vizidevo_viewer.hpp"

#include "frontend/core/graphs/graphs_common.hpp"
#include "tests/support/canvas_probe.hpp"
#include "tests/support/result_fixtures.hpp"
#include "tests/support/csv_check.hpp"
#include "frontend/core/base/text_format.hpp"
#include "tests/support/temp_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pelkaro::viz {
namespace {

using test::textAt;

// Drives VizIdevoModel as the window would: a test writes a result file into a temporary
// directory, loads it, sets the model's public text fields where needed and calls the matching
// event method. The outcome is read back from the model's fields, its result set, the recorded
// picture and the listing. Messages pile up in messages_ over a whole test, so an expectation on
// them covers the steps before it unless the test clears them. googletest builds a new fixture for
// each test, so nothing loaded in one reaches the next.
class VizIdevoModelTest : public ::testing::Test {
 protected:
  // Must stay declared before dir_, which is bound to tmp_.path(); members are initialised in the
  // order of their declaration.
  testsupport::TempDir tmp_;
  // Binary mode keeps the line ends of the text as they are. The unnamed stream is destroyed at
  // the end of its statement, so the file is closed before its path is returned.
  std::string write(const std::string& name, const std::string& text) {
    const auto p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  // Six temperatures, three gas species.
  std::string sixRowGas() {
    test::ResultFileContent f;
    f.gases = {"CuCl", "Cu3Cl3", "Cl2"};
    f.phases = {"CuO"};
    f.molarMasses = {79.545};
    // Rows run upwards from 1173 K in steps of 20 K, so row 5 is 1273 K. Each row has one pressure
    // per gas and one flag per phase, in the order of the lists above.
    for (int r = 0; r < 6; ++r) {
      f.T.push_back(1173 + 20 * r);
      f.lgp.push_back({-3.0, -2.0, -6.0});
      f.flags.push_back({1});
    }
    return write("six.gas", test::resultFile(f));
  }

  // Declared before model_, whose callback writes into it, so it exists first and is destroyed
  // last.
  std::vector<std::string> messages_;
  VizIdevoModel model_{[this](const std::string& m) { messages_.push_back(m); }};
  const std::filesystem::path& dir_ = tmp_.path();
};

TEST_F(VizIdevoModelTest, LoadingATransportFileFillsTheWindow) {
  // Set beforehand so that the check below proves Load clears it; left alone, it might pass by its
  // default.
  model_.listSolubilityDifference = true;
  model_.Load(write("cuocl.tra", test::kCuOClTransport));
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(model_.gasPageVisible);
  EXPECT_TRUE(model_.transportPageVisible);
  EXPECT_TRUE(model_.listTransportResults);
  EXPECT_FALSE(model_.listSolubilityDifference);
  EXPECT_EQ(model_.gaseousCompounds, (std::vector<std::string>{"CuCl", "Cu3Cl3", "Cl", "Cl2"}));
  EXPECT_TRUE(model_.selected.empty());
  // The file has three rows, 1273, 1253 and 1233 K. The T1 list leaves out the last row and the T2
  // list the first, so item i of the T2 list is row i + 1.
  EXPECT_EQ(model_.t1Items, (std::vector<std::string>{"1273", "1253"}));
  EXPECT_EQ(model_.t2Items, (std::vector<std::string>{"1253", "1233"}));
  EXPECT_EQ(model_.t1Index, 0);
  EXPECT_EQ(model_.t2Index, 1);
  EXPECT_EQ(model_.graphChoice, 0);
  EXPECT_EQ(model_.plot.upperLimit, "0");
  EXPECT_EQ(model_.plot.lowerLimit, "-30");
  EXPECT_EQ(textAt(model_.picture, 170, 20), " Cu-O-Cl transport");
  ASSERT_FALSE(model_.listing.empty());
  EXPECT_EQ(model_.listing[0], "Transport results:");
}

TEST_F(VizIdevoModelTest, TemperatureRangeNeedsTwoRowsBetweenT1AndT2) {
  model_.Load(sixRowGas());
  ASSERT_EQ(model_.t2Index, 4);  // the last row, 1273 K
  // T1 item 4 is row 4 (1253 K) and T2 item 4 is row 5 (1273 K), only one row apart, so the choice
  // is refused. Item 3 below (1233 K) is two rows away and passes.
  model_.T1Changed(4);           // the row right before it
  EXPECT_EQ(messages_, (std::vector<std::string>{"Wrong  value for T1"}));
  EXPECT_EQ(model_.t1Index, 0);
  EXPECT_EQ(model_.t2Index, 4);
  EXPECT_EQ(model_.plot.xmin, 1173);
  model_.T1Changed(3);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(model_.plot.xmin, 1233);
  EXPECT_EQ(model_.plot.xmax, 1273);
  model_.T2Changed(3);  // row 4 is one after row 3
  EXPECT_EQ(messages_.back(), "Wrong  value for T2");
  // A refusal goes back to the first row, not to the last accepted range: xmin was 1233 and is
  // 1173 again.
  EXPECT_EQ(model_.plot.xmin, 1173);
}

TEST_F(VizIdevoModelTest, SpeciesListsDecideWhichSeriesAreShown) {
  model_.Load(sixRowGas());
  model_.MoveToSelected(2);  // Cl2
  // Positions count in the list as it stands now; with Cl2 gone, 0 is still CuCl.
  model_.MoveToSelected(0);  // CuCl
  EXPECT_EQ(model_.selected, (std::vector<std::string>{"Cl2", "CuCl"}));
  EXPECT_EQ(model_.gaseousCompounds, (std::vector<std::string>{"Cu3Cl3"}));
  // The picture keeps the file order, CuCl at 74 and Cl2 at 92, although Cl2 was selected first.
  EXPECT_EQ(textAt(model_.picture, 470, 74), "CuCl");
  EXPECT_EQ(textAt(model_.picture, 470, 92), "Cl2");
  EXPECT_FALSE(test::hasText(model_.picture, "Cu3Cl3"));
  model_.MoveBack(0);
  EXPECT_EQ(model_.gaseousCompounds, (std::vector<std::string>{"Cu3Cl3", "Cl2"}));
  model_.MoveBack(0);  // the selected list becomes empty: all species, file order
  EXPECT_EQ(model_.gaseousCompounds, (std::vector<std::string>{"CuCl", "Cu3Cl3", "Cl2"}));
  EXPECT_TRUE(test::hasText(model_.picture, "Cu3Cl3"));
}

// The species lists show the names as the data file writes them; the
// curves are still chosen by the result file's names behind them.
TEST_F(VizIdevoModelTest, SpeciesListsShowTheNamesAsTheDataFileWritesThem) {
  test::ResultFileContent f;
  f.gases = {"CuCl", "Cu3Cl3 (g)", "Cl2"};
  f.phases = {"CuO"};
  f.molarMasses = {79.545};
  for (int r = 0; r < 3; ++r) {
    f.T.push_back(1173 + 20 * r);
    f.lgp.push_back({-3.0, -2.0, -6.0});
    f.flags.push_back({1});
  }
  model_.Load(write("named.gas", test::resultFile(f)));
  // The streamed text is evaluated only when the assertion fails, so front() is not called on an
  // empty vector.
  ASSERT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_EQ(model_.gaseousCompounds, (std::vector<std::string>{"CuCl", "Cu3Cl3g", "Cl2"}));
  EXPECT_EQ(model_.shownNames(model_.gaseousCompounds), (std::vector<std::string>{"CuCl", "Cu3Cl3 (g)", "Cl2"}));
  EXPECT_TRUE(model_.shownNames(model_.selected).empty());
  model_.MoveToSelected(1);
  EXPECT_EQ(model_.shownNames(model_.selected), std::vector<std::string>{"Cu3Cl3 (g)"});
  EXPECT_EQ(model_.shownNames(model_.gaseousCompounds), (std::vector<std::string>{"CuCl", "Cl2"}));
  // Only the selected species is drawn, under its written name.
  EXPECT_TRUE(test::hasText(model_.picture, "Cu3Cl3 (g)"));
  EXPECT_FALSE(test::hasText(model_.picture, "Cu3Cl3g"));
  EXPECT_FALSE(test::hasText(model_.picture, "CuCl"));
  model_.MoveBack(0);
  EXPECT_EQ(model_.shownNames(model_.gaseousCompounds), (std::vector<std::string>{"CuCl", "Cu3Cl3 (g)", "Cl2"}));
}

TEST_F(VizIdevoModelTest, TransportGeometryAndUnits) {
  model_.Load(write("cuocl.tra", test::kCuOClTransport));
  model_.GraphChoiceClick(3);
  EXPECT_EQ(model_.plot.axisLabel, "TR in 10^3*mg/h");
  EXPECT_NEAR(model_.set.migration[1][0], 0.01, 1e-12);
  // A readable number can be refused as well: 0.01 gets the same kind of message as the empty
  // cross-section below.
  model_.distance = "0.01";
  model_.DistanceChanged();
  model_.crossSection = "";
  model_.CrossSectionChanged();
  EXPECT_EQ(messages_,
            (std::vector<std::string>{"Wrong Value for Transport Distance", "Wrong Value for Cross-Section"}));
  EXPECT_NEAR(model_.set.migration[1][0], 0.01, 1e-12);  // nothing recomputed
  // The refused entries give way to the accepted values, so that a later
  // redraw does not divide by them.
  EXPECT_EQ(model_.distance, "12.0");
  EXPECT_EQ(model_.crossSection, "1.2");
  model_.distance = "0";
  model_.DistanceChanged();
  EXPECT_EQ(model_.distance, "12.0");
  // Choosing a unit computes the rates anew, here from the restored 12.0 and 1.2; a distance of 0
  // still in the field would show up as Inf in the listing.
  model_.UnitClick(MigrationUnit::MgPerHour);
  EXPECT_NEAR(model_.set.migration[1][0], 0.01, 1e-12);
  for (const auto& line : model_.listing) EXPECT_EQ(line.find("Inf"), std::string::npos) << line;
  model_.distance = "24.0";
  model_.crossSection = "1.2";
  model_.DistanceChanged();
  // The rate goes with cross-section over distance: doubling 12 cm to 24 cm halves 0.01 to 0.005.
  EXPECT_NEAR(model_.set.migration[1][0], 0.005, 1e-12);
  model_.UnitClick(MigrationUnit::MolPerHourCm);
  EXPECT_NEAR(model_.set.migration[1][0], 1.0, 1e-12);
  EXPECT_EQ(model_.plot.axisLabel, "TR in 10^6*mol/h*cm");
  EXPECT_NE(model_.listing[4].find("*10^-6 mol/h*cm"), std::string::npos);
}

TEST_F(VizIdevoModelTest, DecimalCommaInGeometryAndLimits) {
  model_.Load(write("cuocl.tra", test::kCuOClTransport));
  model_.GraphChoiceClick(3);
  EXPECT_NEAR(model_.set.migration[1][0], 0.01, 1e-12);  // 12 cm, 1.2 cm^2
  model_.distance = "24,0";
  model_.DistanceChanged();
  EXPECT_NEAR(model_.set.migration[1][0], 0.005, 1e-12);
  model_.crossSection = "2,4";
  model_.CrossSectionChanged();
  // Twice the cross-section makes up for twice the distance: 0.01 * (12 / 24) * (2.4 / 1.2) =
  // 0.01. This also shows that the earlier 24,0 is still in force.
  EXPECT_NEAR(model_.set.migration[1][0], 0.01, 1e-12);
  EXPECT_TRUE(messages_.empty());

  model_.plot.upperLimit = "12,5";
  model_.plot.lowerLimit = "-2,5";
  model_.LimitFieldExit();
  // Exact comparison works here because 12.5 and -2.5 have exact binary forms.
  EXPECT_EQ(model_.plot.ymax, 12.5);
  EXPECT_EQ(model_.plot.ymin, -2.5);
  EXPECT_TRUE(messages_.empty());

  // A range upside down, or a limit that is no number: told, graph kept.
  struct Case {
    const char* upper;
    const char* lower;
    std::string message;
  } cases[] = {
      {"1", "2", "The Y lower limit (2) must be below the Y upper limit (1).\nPlease change one of them."},
      {"1,5", "1.5", "The Y lower limit (1.5) must be below the Y upper limit (1,5).\nPlease change one of them."},
      {"1,2,3", "0", "Y upper limit: \"1,2,3\" is not a number.\nPlease enter a number."},
      {"5", "-", "Y lower limit: \"-\" is not a number.\nPlease enter a number."},
  };
  // Equal limits are refused too: "1,5" and "1.5" are both 1.5, and the message quotes them as
  // typed. After each case the axis must still have the pair accepted above.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    messages_.clear();
    model_.plot.upperLimit = c.upper;
    model_.plot.lowerLimit = c.lower;
    model_.LimitFieldExit();
    EXPECT_EQ(messages_, std::vector<std::string>{c.message});
    EXPECT_EQ(model_.plot.ymax, 12.5);
    EXPECT_EQ(model_.plot.ymin, -2.5);
  }
}

TEST_F(VizIdevoModelTest, RefusedAndForeignFiles) {
  model_.Load(write("cuocl.tra", test::kCuOClTransport));
  std::string variable = test::kCuOClGas;
  // The replacement has the same 20 characters, so the columns stay in place and only the last
  // count changes from 0 to 4. If the fixture text no longer held this pattern, replace would
  // throw out_of_range.
  variable.replace(variable.find("    4    3    1    0"), 20, "    4    3    1    4");
  model_.Load(write("var.gas", variable));
  EXPECT_EQ(
      messages_,
      (std::vector<std::string>{"var.gas declares 4 phases of variable composition; VizIdevo can show 3 at most"}));
  EXPECT_EQ(model_.set.rows(), 3);  // the transport result stays
  EXPECT_EQ(model_.t1Items.size(), 2u);
  // The contents are the unchanged gas fixture; the name with its capital .GAS makes the
  // difference. Unlike the refusal above, this load drops the earlier result and empties the
  // lists.
  model_.Load(write("upper.GAS", test::kCuOClGas));
  EXPECT_FALSE(model_.set.loaded());
  EXPECT_TRUE(model_.gaseousCompounds.empty());
  EXPECT_TRUE(model_.t1Items.empty());
  EXPECT_EQ(model_.picture.ops().size(), 5u);  // white with a border
}

TEST_F(VizIdevoModelTest, SavingGraphDataAndListing) {
  model_.Load(write("cuocl.tra", test::kCuOClTransport));
  const std::string out = (dir_ / "graph.txt").string();
  // The second argument tells which page's button was pressed. With a transport result loaded, the
  // gas page's button must fail without creating a file.
  EXPECT_FALSE(model_.SaveGraphData(out, false));  // the gas page's button
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_TRUE(model_.SaveGraphData(out, true));
  // getline removes only the line feed, so binary mode lets the check see the carriage return.
  // After "Temperature" each name is right-aligned in 12 characters.
  std::ifstream in(out, std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "Temperature        CuCl      Cu3Cl3          Cl         Cl2\r");
  EXPECT_TRUE(model_.SaveListing((dir_ / "text.txt").string()));
  EXPECT_FALSE(model_.SaveListing((dir_ / "missing" / "text.txt").string()));
  // Two saves were refused, but only one message was shown.
  EXPECT_EQ(messages_.size(), 1u);
}

// On screen (legend, text window) the phases carry the names the data file
// gives them; the saved listing keeps the names of the result file.
TEST_F(VizIdevoModelTest, PhaseNamesOnScreenAsTheDataFileWritesThem) {
  std::string tra = test::kCuOClTransport;
  // Two fields of 12 characters are replaced by two of the same width, which keeps the fixed
  // columns aligned.
  tra.replace(tra.find("  0.1000E-05  0.0000E+00"), 24, "  0.1000E-05  0.3000E-05");  // liquid CuCl deposits
  model_.Load(write("cuocl.tra", tra));
  model_.GraphChoiceClick(3);  // migration rates
  EXPECT_TRUE(test::hasText(model_.picture, "CuCl (l)"));
  EXPECT_FALSE(test::hasText(model_.picture, "CuCll"));
  const auto has = [](const std::vector<std::string>& lines, const std::string& what) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(what) != std::string::npos; });
  };
  EXPECT_TRUE(has(model_.listing, "CuCl (l)"));
  EXPECT_FALSE(has(model_.listing, "CuCll"));
  const auto file = dir_ / "text.txt";
  ASSERT_TRUE(model_.SaveListing(file.string()));
  std::ifstream in(file, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("CuCll"), std::string::npos);
  EXPECT_EQ(saved.find("CuCl (l)"), std::string::npos);
}

// "Save as file" with a name ending in ".csv": the same numbers as the text
// export, the names as the data file writes them with their units; the
// listing one fact a row.
TEST_F(VizIdevoModelTest, SaveAsFileWritesCsvForACsvName) {
  std::string tra = test::kCuOClTransport;
  tra.replace(tra.find("  0.1000E-05  0.0000E+00"), 24, "  0.1000E-05  0.3000E-05");  // liquid CuCl deposits
  model_.Load(write("cuocl.tra", tra));
  model_.GraphChoiceClick(3);  // migration rates, mg/h
  ASSERT_TRUE(model_.SaveGraphData((dir_ / "rates.txt").string(), true));
  // The ending counts in capitals too. Both files are saved from the same graph, so the text
  // export can serve as the reference for the CSV.
  ASSERT_TRUE(model_.SaveGraphData((dir_ / "rates.CSV").string(), true));
  testsupport::expectCsvHoldsTheTable(dir_ / "rates.CSV", dir_ / "rates.txt", 4,
                                      {"T [K]", "CuO [mg/h]", "CuCl (l) [mg/h]"});
  model_.GraphChoiceClick(0);  // partial pressures
  ASSERT_TRUE(model_.SaveGraphData((dir_ / "p.txt").string(), true));
  ASSERT_TRUE(model_.SaveGraphData((dir_ / "p.csv").string(), true));
  testsupport::expectCsvHoldsTheTable(dir_ / "p.csv", dir_ / "p.txt", 2,
                                      {"T [K]", "CuCl [lg(p/atm)]", "Cu3Cl3 [lg(p/atm)]", "Cl [lg(p/atm)]",
                                       "Cl2 [lg(p/atm)]"});

  ASSERT_TRUE(model_.SaveListing((dir_ / "listing.csv").string()));
  const auto lines = testsupport::linesOf(dir_ / "listing.csv");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "T [K],what,name,value,unit");
  // Each migration rate of the text listing is a row of its own.
  std::size_t rates = 0;
  // The header row passes through this loop as well and is skipped, since its second field is
  // "what".
  for (const auto& l : lines) {
    const auto f = testsupport::csvRecord(l);
    if (f.size() != 5 || f[1] != "migration rate") continue;
    ++rates;
    EXPECT_EQ(f[4], "mg/h");
    const auto T = testsupport::number(f[0]), rate = testsupport::number(f[3]);
    // Both values must have been read before they are dereferenced below.
    ASSERT_TRUE(T && rate) << l;
    // The text listing shows the same rate at this temperature, to 3 decimals.
    const auto text = std::find_if(model_.listing.begin(), model_.listing.end(), [&](const std::string& t) {
      // rfind with position 0 can match only at the start of the line, so this finds the line that
      // begins with the row's temperature.
      return t.rfind(formatFixed(*T, 8, 1) + " K:", 0) == 0;
    });
    ASSERT_NE(text, model_.listing.end()) << l;
    EXPECT_NE(text->find(f[2] + "  " + formatFixed(*rate, 10, 3)), std::string::npos) << *text;
  }
  // Without this count the test would pass even if the listing had no migration rate rows.
  EXPECT_GT(rates, 0u);
}

TEST(VizIdevoKeys, FieldsAcceptOnlyNumberCharacters) {
  // The comma is the decimal comma: dropping it would make "24,0" 240.
  for (char c : std::string("0123456789.,\b")) EXPECT_TRUE(VizIdevoModel::acceptsGeometryKey(c)) << c;
  for (char c : std::string("-eE \r")) EXPECT_FALSE(VizIdevoModel::acceptsGeometryKey(c)) << c;
  // Limits take the minus sign, which geometry refuses, because an axis can start below zero, as
  // with the default -30. Backspace must pass in both so that typing can be corrected.
  for (char c : std::string("0123456789.,-\b")) EXPECT_TRUE(VizIdevoModel::acceptsLimitKey(c)) << c;
  for (char c : std::string("eE \r+")) EXPECT_FALSE(VizIdevoModel::acceptsLimitKey(c)) << c;
}

}  // namespace
}  // namespace pelkaro::viz
