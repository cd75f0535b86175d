// Helpers of the data file creation tests: temporary working directories,
// collections made from records, and a scripted user interface that answers
// the open dialog and presses the buttons of "Sort Components" while the
// creation run waits for it.
#pragma once

#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_files.hpp"

#include "frontend/core/datafile/datafile_creation.hpp"
#include "frontend/core/base/exchange_registry.hpp"
#include "frontend/core/datafile/record_collection.hpp"
#include "frontend/core/datafile/sort_components.hpp"
#include "frontend/core/base/user_interface.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelkaro::test {

namespace fs = std::filesystem;

inline fs::path ElementTable() { return fs::path(PELKARO_ELEMENT_TABLE); }
inline fs::path Example(const std::string& name) { return fs::path(PELKARO_EXAMPLES_DIR) / name; }

using pelkaro::testsupport::ReadAll;
using pelkaro::testsupport::TempDir;
using pelkaro::testsupport::WriteAll;

using pelkaro::testsupport::Lines;

// A record with the six number texts given, or a neutral data set.
inline CollectionRecord Gas(const std::string& formula,
                            std::array<std::string, kRecordNumbers> numbers = {"1", "50", "5", "0", "0", "298.1"}) {
  return {formula, 0, numbers};
}
inline CollectionRecord Condensed(const std::string& formula, std::array<std::string, kRecordNumbers> numbers = {
                                                                  "-10", "10", "6", "1", "0", "298.1"}) {
  return {formula, 1, numbers};
}

inline void WriteCollection(const fs::path& p, const std::vector<CollectionRecord>& records) {
  std::string bytes;
  for (const auto& r : records) bytes += encodeRecord(r);
  WriteAll(p, bytes);
}

// What the user does in "Sort Components" during one event.
using SortAction = std::function<void(SortComponents&)>;

inline SortAction KeepBothAndContinue() {
  return [](SortComponents& s) {
    s.KeepOrderClick(SortComponents::Pair::Condensed);
    s.KeepOrderClick(SortComponents::Pair::Gas);
    s.ContinueClick();
  };
}

// The user interface of a test (tests/support/scripted_ui.hpp), and while
// "Sort Components" is open each ProcessEvents runs the next scripted action
// on it. A window still open when the script has run out fails the test (the
// window is then closed so that the run can end).
struct ScriptedUi : testsupport::ScriptedUi<> {
  std::deque<SortAction> sortActions;
  // What the window showed when it opened: lists 1 and 3.
  std::vector<std::string> shownCondensed, shownGas;
  DataFileCreation* creation = nullptr;

  ScriptedUi() {
    onShowWindow = [this](WindowId w) {
      if (w == WindowId::SortComponents && creation != nullptr && creation->SortKomp() != nullptr) {
        shownCondensed = creation->SortKomp()->ListBox1.Items;
        shownGas = creation->SortKomp()->ListBox3.Items;
      }
    };
    onProcessEvents = [this] { nextSortAction(); };
  }

 private:
  void nextSortAction() {
    SortComponents* sort = creation != nullptr ? creation->SortKomp() : nullptr;
    if (sort == nullptr) return;
    if (sortActions.empty()) {
      ADD_FAILURE() << "Sort Components is still open and the script has run out";
      sort->FormClose();
      return;
    }
    auto action = std::move(sortActions.front());
    sortActions.pop_front();
    action(*sort);
  }
};

// A creation run over a temporary working directory with the repository's
// element table.
struct CreationFixture : ::testing::Test {
  TempDir work;
  TempDir data;  // where the user keeps his collections
  ScriptedUi ui;
  ExchangeFiles files{work.path()};
  DataFileCreation creation{ui, files};

  CreationFixture() { ui.creation = &creation; }

  // Writes the collection, answers the open dialog with it and runs the
  // creation with the given actions in "Sort Components".
  bool Create(const std::vector<CollectionRecord>& records, std::vector<SortAction> actions = {KeepBothAndContinue()}) {
    WriteCollection(data / "c.rec", records);
    return CreateFrom(data / "c.rec", std::move(actions));
  }
  bool CreateFrom(const fs::path& collection, std::vector<SortAction> actions = {KeepBothAndContinue()}) {
    ui.openAnswers.push_back(collection);
    for (auto& a : actions) ui.sortActions.push_back(std::move(a));
    return creation.Button7Click(ElementTable());
  }
  std::string DataFile() const { return ReadAll(work / "datenfile.tmp"); }
  std::vector<std::string> DataFileLines() const { return Lines(DataFile()); }
  std::vector<std::string> ErrorFileLines() const { return Lines(ReadAll(work / "fehler.tmp")); }
};

}  // namespace pelkaro::test
