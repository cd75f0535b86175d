// Whole creation runs: a collection chosen in the open dialog, the running
// order chosen in "Sort Components", "datenfile.tmp" or "fehler.tmp" and the
// messages the user sees.
#include "frontend/core/datafile/datafile_creation.hpp"

#include "common/numbers.hpp"

#include "tests/support/datafile_test_support.hpp"
#include "frontend/core/job/datafile_loading.hpp"
#include "frontend/core/element_table/element_table.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace pelkaro::test {
namespace {

using Pair = SortComponents::Pair;

// Builds one right-aligned column of the data file, so expected lines can be put together from
// numbers: Fixed(2, 4, 0) gives "   2", as in the header line.
std::string Fixed(double v, int width, int decimals) {
  std::string s = common::num::fixed(v, decimals);  // "%*.*f", with a point in every locale
  common::num::padLeft(s, 0, width);
  return s;
}

// Expected masses are summed from the same element table that the creation run is given, so a
// changed table value shifts expectation and result together.
double M(const char* symbol) { return ElementMolarMass(ElementTable(), symbol); }

// Moves the entries of the left list of `pair` in the order given by their
// symbols.
SortAction MoveInOrder(Pair pair, std::vector<std::string> symbols) {
  // The symbols are captured by value because the action runs later, while the window is open,
  // when the arguments of MoveInOrder are gone.
  return [pair, symbols](SortComponents& s) {
    for (const auto& sym : symbols) {
      // The position is looked up afresh for each symbol, since a move can shift the remaining
      // entries. With O, Cu, Cl on the left and the order Cl, Cu, O, the indexes are 2, 1, 0.
      auto& items = s.left(pair).Items;
      const auto it = std::find(items.begin(), items.end(), sym);
      // A failed assertion leaves just this action, not the test: the remaining symbols stay
      // unmoved and the test goes on.
      ASSERT_NE(it, items.end()) << sym;
      // MoveClick takes no symbol, so the entry must be selected through ItemIndex before the
      // click.
      s.left(pair).ItemIndex = static_cast<int>(it - items.begin());
      s.MoveClick(pair);
    }
  };
}

// Clicks without moving anything. Both left lists must be empty by then; otherwise the window
// reports "Running Order incomplete" and stays open, as ContinueWithAComponentLeftWaitsForTheUser
// shows.
SortAction Continue() {
  return [](SortComponents& s) { s.ContinueClick(); };
}

// --- The example collection ------------------------------------------------

// zn-s-ar.rec holds the values of examples/zn-s-ar.dat; the data file made
// from it with the order of first appearance (Zn, S, Ar) is that file, but
// for what the layout and the element table decide: the reference
// temperature has one decimal (298.15 K is written 298.1) and the molar mass
// of ZnS is the sum of the table's values.
std::string ExpectedExampleDataFile() {
  std::string text = ReadAll(Example("zn-s-ar.dat"));
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // cannot loop forever.
  const auto replaceAll = [&text](const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  };
  // Both texts are 12 characters wide. The lost digit is made up by a blank, which keeps the
  // columns behind it in place.
  replaceAll("      298.15", "       298.1");
  // Width 12 with 5 decimals matches the replaced text, so the line keeps its length whatever sum
  // the table gives.
  replaceAll("    97.44500", Fixed(M("Zn") + M("S"), 12, 5));
  return text;
}

TEST_F(CreationFixture, ExampleCollectionGivesTheExampleDataFile) {
  ASSERT_TRUE(CreateFrom(Example("zn-s-ar.rec")));
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
  // Stops the test here if no dialog was opened, because the next checks index the first one.
  ASSERT_EQ(ui.dialogs.size(), 1u);
  EXPECT_EQ(ui.dialogs[0].Title, "Open Data Collection");
  EXPECT_EQ(ui.dialogs[0].Filter, "*.rec|*.rec");
  EXPECT_EQ(ui.dialogs[0].DefaultExt, ".rec");
  // The window opened with the components in the order of first appearance.
  EXPECT_EQ(ui.shownCondensed, (std::vector<std::string>{"Zn", "S"}));
  // Zn and S also occur as gas species but are listed with the condensed phases; the gas list
  // holds just the components found in no condensed phase.
  EXPECT_EQ(ui.shownGas, (std::vector<std::string>{"Ar"}));
  EXPECT_EQ(DataFile(), ExpectedExampleDataFile());
  // The window ended, then the editor was closed and shown to load the file.
  const std::vector<std::pair<std::string, WindowId>> windows = {{"show", WindowId::SortComponents},
                                                                 {"hide", WindowId::SortComponents},
                                                                 {"hide", WindowId::DataFiles},
                                                                 {"show", WindowId::DataFiles}};
  // Comparing the whole list also rules out additional window events and a different order, such
  // as showing the editor before the running-order window is hidden.
  EXPECT_EQ(ui.windows, windows);
  EXPECT_EQ(creation.SortKomp(), nullptr);
  EXPECT_FALSE(fs::exists(work / "fehler.tmp"));
  // "0" is the status left by Continue; Abort and the close button leave "1".
  EXPECT_EQ(ReadAll(work / "sort.tmp"), "0\r\n");
  EXPECT_EQ(ReadAll(work / "k_feste.txt"), "Zn\r\nS\r\n");
  EXPECT_EQ(ReadAll(work / "k_gase.txt"), "Ar\r\n");
  // The main window's cleanups remove these, and only these.
  for (const char* name : {"datenfile.tmp", "k_feste.txt", "k_gase.txt", "sort.tmp"})
    EXPECT_TRUE(files.isRecorded(name)) << name;
  EXPECT_FALSE(files.isRecorded("zn-s-ar.rec"));
}

// A cancelled dialog is no failed run: Button7Click returns false, yet not even "Data file
// creation failed" is shown, and the earlier data file stays. The old error list goes all the
// same.
TEST_F(CreationFixture, CancellingTheOpenDialogOnlyRemovesTheOldErrorList) {
  WriteAll(work / "fehler.tmp", "Unknown element symbol\r\n");
  WriteAll(work / "datenfile.tmp", "earlier");
  // An empty optional stands for the dialog closed without a choice.
  ui.openAnswers.push_back(std::nullopt);
  EXPECT_FALSE(creation.Button7Click(ElementTable()));
  EXPECT_FALSE(fs::exists(work / "fehler.tmp"));
  EXPECT_EQ(DataFile(), "earlier");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.windows.empty());
}

// --- Sizes of the collection ------------------------------------------------

TEST_F(CreationFixture, GasSpeciesAndCondensedPhaseLimits) {
  struct Case {
    int NG, NKR;
    std::vector<std::string> messages;  // besides "Data file creation failed"
    // At most ten start values fit on a line, so 21 gas species give 10, 10 and 1. Rejected cases
    // leave this empty because no data file is examined for them.
    std::vector<int> startValuesPerLine;
  };
  // The cases sit on both sides of the limits: 22 gas species and 12 condensed phases are
  // accepted, one more of either is refused, and exceeding both gives both messages.
  const Case cases[] = {
      {10, 1, {}, {10}},
      {11, 1, {}, {10, 1}},
      {21, 12, {}, {10, 10, 1}},
      {22, 12, {}, {10, 10, 2}},
      {23, 12, {"Too many gaseous compounds"}, {}},
      {22, 13, {"Too many condensed phases"}, {}},
      {23, 13, {"Too many gaseous compounds", "Too many condensed phases"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("NG " + std::to_string(c.NG) + ", NKR " + std::to_string(c.NKR));
    // The fixture lives through the whole loop, so messages of the previous case would otherwise
    // be counted here.
    ui.messages.clear();
    std::vector<CollectionRecord> records;
    // Gas species and condensed phases interleaved: each kind keeps its own
    // file order.
    for (int i = 0; i < std::max(c.NG, c.NKR); ++i) {
      // One Ar is enough to supply the gas-only component a run needs; without it the run would
      // fail for another reason. The rest are Cu, which keeps the component count at 2 for any NG.
      if (i < c.NG) records.push_back(Gas(i == 0 ? "Ar" : "Cu"));
      if (i < c.NKR) records.push_back(Condensed("Cu"));
    }
    const bool accepted = c.messages.empty();
    // A refused collection never gets as far as the running-order window, so it is given no
    // actions to perform there.
    EXPECT_EQ(Create(records, accepted ? std::vector<SortAction>{KeepBothAndContinue()} : std::vector<SortAction>{}),
              accepted);
    if (!accepted) {
      auto expected = c.messages;
      expected.push_back("Data file creation failed");
      EXPECT_EQ(ui.messages, expected);
      std::vector<std::string> lines;
      // The message box and the error file spell the gas limit differently, so the expected line
      // is translated. The closing "Data file creation failed" is shown to the user but not listed
      // in the file.
      for (const auto& m : c.messages)
        lines.push_back(m == "Too many gaseous compounds" ? "Too many Gaseous Compounds" : m);
      EXPECT_EQ(ErrorFileLines(), lines);
      continue;
    }
    EXPECT_TRUE(ui.messages.empty());
    // For NG 10 and NKR 1 the start values begin at index 2 + 2 * 11 = 24, the blank line follows
    // at 25 and the component names at 26.
    const auto lines = DataFileLines();
    // Title, header, NG + NG data and stoichiometry lines, NKR + NKR.
    const std::size_t start = 2 + 2 * static_cast<std::size_t>(c.NG + c.NKR);
    ASSERT_GT(lines.size(), start + c.startValuesPerLine.size());
    // The four counts are components, components of the condensed phases, gas species and
    // condensed phases, each in four columns: "   2   1  10   1" for the first case.
    EXPECT_EQ(lines[1],
              Fixed(2, 4, 0) + Fixed(1, 4, 0) + Fixed(c.NG, 4, 0) + Fixed(c.NKR, 4, 0) + "   0   0   0   2000");
    for (std::size_t l = 0; l < c.startValuesPerLine.size(); ++l) {
      std::string expected;
      for (int i = 0; i < c.startValuesPerLine[l]; ++i) expected += (i ? " " : "") + std::string("0.1E-07");
      EXPECT_EQ(lines[start + l], expected) << "line " << l;
    }
    EXPECT_EQ(lines[start + c.startValuesPerLine.size()], "");
    // Cu comes first although Ar is the first record, because components of the condensed phases
    // precede the gas-only ones.
    EXPECT_EQ(lines[start + c.startValuesPerLine.size() + 1], "'Cu,Ar'");
  }
}

// --- Formulas, coefficients, names and molar masses --------------------------

TEST_F(CreationFixture, LiquidPhaseIsNamedAndItsBracketNeverScanned) {
  ASSERT_TRUE(Create({Condensed("CuCl(l)"), Condensed("Cu2O (Xx)"), Gas("O2"), Gas("Ar")}));
  const auto lines = DataFileLines();
  EXPECT_EQ(lines[0], "'System Cu-Cl-O-Ar'");
  // AKR: CuCl (l) has Cu 1 and Cl 1; the "Xx" in brackets was never read.
  EXPECT_EQ(lines[8], "  1.000  1.000  0.000");
  // Condensed coefficients have columns for Cu, Cl and O alone; the gas-only Ar gets none. Gas
  // coefficient lines, in contrast, cover all components.
  EXPECT_EQ(lines[9], "  2.000  0.000  1.000");
  EXPECT_EQ(lines[14], "'CuCl (l),Cu2O (l)'");
  EXPECT_EQ(lines[15], Fixed(M("Cu") + M("Cl"), 12, 5) + Fixed(2 * M("Cu") + M("O"), 12, 5));
}

TEST_F(CreationFixture, CommaCoefficientOfACondensedPhase) {
  // A fractional coefficient is allowed in a condensed phase, with comma or point. A gas species
  // must have whole numbers: "Cu0.5Cl" is refused as a gas in the failure cases below.
  ASSERT_TRUE(Create({Condensed("Cu0,5O"), Gas("Cl2")}));
  const auto lines = DataFileLines();
  EXPECT_EQ(lines[0], "'System Cu-O-Cl'");
  EXPECT_EQ(lines[3], "  0  0  2");  // Cl2 contributes Cl with coefficient 2
  EXPECT_EQ(lines[5], "  0.500  1.000");
  EXPECT_EQ(lines[9], "'Cl2'");
  // The name is rebuilt from the coefficient, not copied from the record: 0,5 comes back as 0.500,
  // while a whole number such as the 2 of Cu2O stays without decimals.
  EXPECT_EQ(lines[10], "'Cu0.500O'");
  EXPECT_EQ(lines[11], Fixed(0.5 * M("Cu") + M("O"), 12, 5));
}

TEST_F(CreationFixture, NamesFollowTheChosenRunningOrder) {
  // First appearance gives O, Cu, Cl; the user puts Cl first, then Cu and O,
  // and moves the gas-only He after Ar.
  ASSERT_TRUE(
      Create({Condensed("OCu2"), Condensed("CuCl"), Gas("Cu3Cl3"), Gas("Cl2"), Gas("CuCl"), Gas("He"), Gas("Ar"),
              Gas("ClCl3")},
             {MoveInOrder(Pair::Condensed, {"Cl", "Cu", "O"}), MoveInOrder(Pair::Gas, {"Ar", "He"}), Continue()}));
  // The window is recorded as it opened, before the moves, so these two lists still show the order
  // of first appearance.
  EXPECT_EQ(ui.shownCondensed, (std::vector<std::string>{"O", "Cu", "Cl"}));
  EXPECT_EQ(ui.shownGas, (std::vector<std::string>{"He", "Ar"}));
  const auto lines = DataFileLines();
  EXPECT_EQ(lines[0], "'System Cl-Cu-O-Ar-He'");
  // Five components, three of them in condensed phases, six gas species and two condensed phases.
  EXPECT_EQ(lines[1], "   5   3   6   2   0   0   0   2000");
  // Gas stoichiometry in running order; in ClCl3 the later slot counts.
  const std::vector<std::string> gasCoefficients = {"  3  3  0  0  0", "  2  0  0  0  0", "  1  1  0  0  0",
                                                    "  0  0  0  0  1", "  0  0  0  1  0", "  3  0  0  0  0"};
  // The gas coefficients begin at 2 + 6 = 8, behind title, header and six gas data lines. ClCl3
  // gives 3 for Cl, not the sum 4, and is accordingly named Cl3 below.
  for (std::size_t i = 0; i < gasCoefficients.size(); ++i) EXPECT_EQ(lines[8 + i], gasCoefficients[i]);
  // OCu2 read in the order Cl, Cu, O: 0, 2, 1. The same order turns its name into Cu2O, and CuCl
  // into ClCu.
  EXPECT_EQ(lines[16], "  0.000  2.000  1.000");
  EXPECT_EQ(lines[17], "  1.000  1.000  0.000");
  EXPECT_EQ(lines[20], "'Cl,Cu,O,Ar,He'");
  EXPECT_EQ(lines[21], "'Cl3Cu3,Cl2,ClCu,He,Ar,Cl3'");
  EXPECT_EQ(lines[22], "'Cu2O,ClCu'");
  // Continue has replaced the initial order in both files by the chosen one.
  EXPECT_EQ(ReadAll(work / "k_feste.txt"), "Cl\r\nCu\r\nO\r\n");
  EXPECT_EQ(ReadAll(work / "k_gase.txt"), "Ar\r\nHe\r\n");
}

TEST_F(CreationFixture, EnthalpyAndEntropyOfTheRecordBecomeTheEnginesDataLine) {
  // The texts are deliberately uneven: a decimal comma, a leading blank and an empty number, which
  // counts as 0.
  ASSERT_TRUE(Create({Condensed("CuCl(l)", {"-137.168", "19,955", " 9.482", "", "18.742", "298.1"}), Gas("Ar")}));
  // The enthalpy goes from kcal to cal, -137.168 becoming -137168, and the entropy changes its
  // sign, 19.955 becoming -19.955. The other four numbers are just reformatted.
  EXPECT_EQ(DataFileLines()[4], "     -137168.     -19.955       9.482       0.000      18.742       298.1");
}

TEST_F(CreationFixture, CreatedDataFileLoadsLikeAnyDataFile) {
  ASSERT_TRUE(CreateFrom(Example("zn-s-ar.rec")));
  fs::copy_file(work / "datenfile.tmp", data / "zns.dat");
  // What "Load data" reads: the element list, the name block, the header.
  const auto list = WriteElementListFile(data / "zns.dat", files);
  ASSERT_EQ(list.status, ElementListResult::Status::Written);
  EXPECT_EQ(list.symbols, (std::vector<std::string>{"Zn", "S", "Ar"}));
  // The element list starts with the number of symbols, followed by one symbol a line.
  EXPECT_EQ(ReadAll(work / "aus1.tmp"), "3\r\nZn\r\nS\r\nAr\r\n");
  ASSERT_TRUE(WriteNameBlockFile(data / "zns.dat", files));
  // The name block is four lines: components, gas species, condensed phases and the molar masses
  // of the condensed phases in the same order.
  EXPECT_EQ(Lines(ReadAll(work / "textfile")),
            (std::vector<std::string>{"'Zn,S,Ar'", "'Zn,S,S2,Ar'", "'Zn,Zn (l),ZnS'",
                                      "    65.38000    65.38000" + Fixed(M("Zn") + M("S"), 12, 5)}));
  EXPECT_FALSE(HasVariablePhases(data / "zns.dat"));
}

TEST_F(CreationFixture, ASecondRunWhileTheWindowIsOpenDoesNothing) {
  // Starts as true, so the final check passes only if the nested call really ran and returned
  // false.
  bool second = true;
  ASSERT_TRUE(CreateFrom(Example("zn-s-ar.rec"), {[&](SortComponents& s) {
                           // The main window still takes clicks while the run waits.
                           EXPECT_TRUE(creation.Running());
                           // This call is made from inside the first one, which is still waiting
                           // for the window.
                           second = creation.Button7Click(ElementTable());
                           // The refused call must leave the open window alone: the pointer still
                           // names the window that this action is working on.
                           EXPECT_EQ(creation.SortKomp(), &s);
                           KeepBothAndContinue()(s);
                         }}));
  EXPECT_FALSE(second);
  EXPECT_EQ(ui.dialogs.size(), 1u) << "the second call asked for no collection";
  EXPECT_FALSE(creation.Running());
  EXPECT_EQ(DataFile(), ExpectedExampleDataFile());
}

// --- Runs that fail -----------------------------------------------------------

struct FailureCase {
  const char* name;
  std::vector<CollectionRecord> records;
  // A message is shown once per kind of error, whereas errorLines has an entry for each faulty
  // place.
  std::vector<std::string> messages;  // before "Data file creation failed"
  std::vector<std::string> errorLines;
};

TEST_F(CreationFixture, FailuresAreShownAndListedInTheErrorFile) {
  // The first formula alone uses up the twelve permitted elements, in 18 of the 20 characters a
  // formula may have. S is the thirteenth and Ar a further one.
  const std::vector<CollectionRecord> thirteenElements = {Condensed("LiBeBCNOFNaMgAlSiP"), Condensed("S"), Gas("Ar")};
  // The order of the error lines matters, and it is not always that of the records: with the wrong
  // numbers, the gas species of record 2 is listed before the condensed phase of record 1.
  const FailureCase cases[] = {
      {"two unknown symbols: one message, two error lines",
       {Condensed("CuXx"), Gas("Cl2"), Gas("Qq2")},
       {"Unknown element symbol"},
       {"Unknown element symbol", "Unknown element symbol"}},
      {"only gas species",
       {Gas("Ar"), Gas("Cl2")},
       {"No components in condensed phases found"},
       {"No components in condensed phases found"}},
      {"every element also condensed (Cu-O-Cl)",
       {Gas("Cu"), Gas("CuCl"), Gas("Cl2"), Gas("O2"), Condensed("Cu"), Condensed("CuCl"), Condensed("CuO")},
       {"No additional components in gaseous phases found"},
       {"No additional components in gaseous phases found"}},
      {"empty collection",
       {},
       {"No components in condensed phases found", "No additional components in gaseous phases found"},
       {"No components in condensed phases found", "No additional components in gaseous phases found"}},
      {"formulas that cannot be read",
       {Condensed("2Cu"), Condensed("Cu1.2.5O"), Condensed("Cu0"), Gas("Cu0.5Cl"), Gas("Cl0"), Gas(""),
        Condensed("Cu"), Gas("Ar")},
       {"Error in Formula"},
       {"Error in Formula: '2Cu' (does not begin with an element symbol)",
        "Error in Formula: 'Cu1.2.5O' (the coefficient 1.2.5 is not a number)",
        "Error in Formula: 'Cu0' (the coefficient 0 is not above 0)",
        "Error in Formula: 'Cu0.5Cl' (the coefficient 0.5 is not a whole number)",
        "Error in Formula: 'Cl0' (the coefficient 0 is not above 0)",
        "Error in Formula: '' (empty formula)"}},
      {"numbers that are not numbers",
       {Condensed("Cu", {"-10", "1O.5", "6", "1", "0", "298.1"}), Gas("Ar", {"0", "37", "5", "0", "0", "abc"})},
       {"Wrong Numerical Value"},
       {"Wrong Numerical Value: number 6 of Ar (record 2) is 'abc'",
        "Wrong Numerical Value: number 2 of Cu (record 1) is '1O.5'"}},
      {"more than twelve elements",
       thirteenElements,
       {"Too many components"},
       {"Too many components: the collection holds more than 12 elements"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    ui.windows.clear();
    // Written anew for each case, so that the check below shows that this very run left the file
    // alone.
    WriteAll(work / "datenfile.tmp", "earlier");
    EXPECT_FALSE(Create(c.records, {}));
    auto messages = c.messages;
    messages.push_back("Data file creation failed");
    EXPECT_EQ(ui.messages, messages);
    EXPECT_EQ(ErrorFileLines(), c.errorLines);
    // The lines are kept in memory as well as in "fehler.tmp", and both must agree.
    EXPECT_EQ(creation.ErrorLines(), c.errorLines);
    EXPECT_TRUE(files.isRecorded("fehler.tmp"));
    EXPECT_EQ(DataFile(), "earlier") << "a failed run keeps the earlier data file";
    EXPECT_FALSE(ui.shown(WindowId::SortComponents));
    EXPECT_FALSE(ui.shown(WindowId::DataFiles));
  }
}

// Known elements are collected even when other symbols are unknown: Xx and Qq are left out, while
// Zn, S and Ar still reach the order files.
TEST_F(CreationFixture, TheInitialOrderIsWrittenAlsoWhenTheRunFails) {
  EXPECT_FALSE(Create({Condensed("ZnS"), Condensed("Xx"), Gas("Ar"), Gas("Qq")}, {}));
  EXPECT_EQ(ReadAll(work / "k_feste.txt"), "Zn\r\nS\r\n");
  EXPECT_EQ(ReadAll(work / "k_gase.txt"), "Ar\r\n");
}

TEST_F(CreationFixture, CollectionThatCannotBeReadOrIsDamaged) {
  // The dialog can return a path that does not exist; the run reports this itself, with slightly
  // different words in the message and in the error file.
  ui.openAnswers.push_back(data / "missing.rec");
  EXPECT_FALSE(creation.Button7Click(ElementTable()));
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"Error, file not found", "Data file creation failed"}));
  EXPECT_EQ(ErrorFileLines(), (std::vector<std::string>{"File not found"}));

  ui.messages.clear();
  // Cuts a 239-byte record down to 200 bytes, so the size is no multiple of the record length.
  WriteAll(data / "short.rec", encodeRecord(Gas("Ar")).substr(0, 200));
  ui.openAnswers.push_back(data / "short.rec");
  EXPECT_FALSE(creation.Button7Click(ElementTable()));
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"Damaged data collection", "Data file creation failed"}));
  // The file name and the sizes appear in the error file alone; the message box shows the short
  // text.
  EXPECT_EQ(ErrorFileLines(),
            (std::vector<std::string>{
                "Damaged data collection short.rec: its size of 200 bytes is not a whole number of 239-byte records"}));
}

// --- The running-order window during a run ----------------------------------

TEST_F(CreationFixture, AbortOrClosingTheWindowEndsTheRun) {
  // Both ways out must have the same effect, so they share all the checks below.
  const std::pair<const char*, SortAction> ends[] = {
      {"Abort", [](SortComponents& s) { s.AbortClick(); }},
      {"close button", [](SortComponents& s) { s.FormClose(); }},
  };
  for (const auto& [name, action] : ends) {
    SCOPED_TRACE(name);
    ui.messages.clear();
    ui.windows.clear();
    WriteAll(work / "datenfile.tmp", "earlier");
    EXPECT_FALSE(Create({Condensed("ZnS"), Gas("Ar")}, {action}));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Running order not changed", "Data file creation failed"}));
    // Ending the window is reported to the user but adds no line to the error list.
    EXPECT_EQ(ReadAll(work / "fehler.tmp"), "");
    EXPECT_EQ(ReadAll(work / "sort.tmp"), "1\r\n");
    // A run that fails on its records leaves the initial order in these files; an aborted one
    // leaves neither file behind.
    EXPECT_FALSE(fs::exists(work / "k_feste.txt"));
    EXPECT_FALSE(fs::exists(work / "k_gase.txt"));
    EXPECT_EQ(DataFile(), "earlier");
    EXPECT_FALSE(ui.shown(WindowId::DataFiles));
    EXPECT_EQ(creation.SortKomp(), nullptr);
  }
}

TEST_F(CreationFixture, ContinueWithAComponentLeftWaitsForTheUser) {
  // Two actions are needed because the first Continue does not end the run: the window goes on
  // waiting, and the second action supplies the missing gas order.
  ASSERT_TRUE(Create({Condensed("ZnS"), Gas("Ar")}, {[](SortComponents& s) {
                                                       s.KeepOrderClick(Pair::Condensed);
                                                       s.ContinueClick();  // Ar is still in list 3
                                                     },
                                                     [](SortComponents& s) {
                                                       s.KeepOrderClick(Pair::Gas);
                                                       s.ContinueClick();
                                                     }}));
  // The incomplete order is the sole message; since the run goes on to succeed, no failure is
  // announced.
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"Running Order incomplete"}));
  EXPECT_EQ(DataFileLines()[0], "'System Zn-S-Ar'");
}

TEST_F(CreationFixture, OrderFilesChangedBehindTheWindowsBackFailTheRun) {
  // The order read back must hold the same symbols as were shown: O instead of S fails, and so
  // does a missing line. The status must be exactly "0"; a blank behind it already counts as not
  // confirmed.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"k_gase.txt removed", [this] { fs::remove(work / "k_gase.txt"); }},
      {"a symbol replaced", [this] { WriteAll(work / "k_feste.txt", "Zn\r\nO\r\n"); }},
      {"a line missing", [this] { WriteAll(work / "k_feste.txt", "Zn\r\n"); }},
      {"sort.tmp not 0", [this] { WriteAll(work / "sort.tmp", "0 \r\n"); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    ui.messages.clear();
    // The status file and the order files lead to messages that differ only in the capital letter
    // of "Order".
    const bool statusFile = std::string(name) == "sort.tmp not 0";
    // The change comes after the click on Continue, when the window has written its files but the
    // run has not yet read them. The copy in the capture is needed because C++17 does not let a
    // lambda capture a structured binding by its plain name.
    EXPECT_FALSE(Create({Condensed("ZnS"), Gas("Ar")}, {[change = change](SortComponents& s) {
                          KeepBothAndContinue()(s);
                          change();
                        }}));
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{statusFile ? "Running order not changed" : "Running Order not changed",
                                        "Data file creation failed"}));
  }
}

TEST_F(CreationFixture, ASuccessfulRunAfterAFailedOneRemovesTheErrorList) {
  EXPECT_FALSE(Create({Condensed("Xx"), Gas("Ar")}, {}));
  // Without an error list from the first run, its absence after the second would prove nothing.
  ASSERT_TRUE(fs::exists(work / "fehler.tmp"));
  EXPECT_TRUE(Create({Condensed("Zn"), Gas("Ar")}));
  EXPECT_FALSE(fs::exists(work / "fehler.tmp"));
  // The list in memory is emptied along with the file, so no errors of the failed run linger.
  EXPECT_TRUE(creation.ErrorLines().empty());
}

TEST_F(CreationFixture, ADataFileThatCannotBeWrittenKeepsTheEarlierOne) {
  WriteAll(work / "datenfile.tmp", "earlier");
  // The new text goes into "datenfile.tmp.part" first; a directory of that
  // name makes the write fail.
  fs::create_directories(work / "datenfile.tmp.part" / "x");
  // The records are valid and the window is completed, so the failure arises at the very last
  // step, the writing.
  EXPECT_FALSE(Create({Condensed("Zn"), Gas("Ar")}));
  ASSERT_EQ(ui.messages.size(), 2u);
  // Just the file name is required in this message; the rest of its wording is left open.
  EXPECT_NE(ui.messages[0].find("datenfile.tmp"), std::string::npos) << ui.messages[0];
  EXPECT_EQ(ui.messages[1], "Data file creation failed");
  EXPECT_EQ(DataFile(), "earlier");
  // The editor must not be reopened, since there is no new data file for it to load.
  EXPECT_FALSE(ui.shown(WindowId::DataFiles));
}

}  // namespace
}  // namespace pelkaro::test
