// Data file creation: turns a record collection (".rec") into a data file
// for the engine, with the running order of the components chosen by the
// user in the window "Sort Components".
//
// The main window's "Create data f." button and the menu entry Tools /
// "Create data file" call Button7Click. The run
//   1. asks for the collection ("Open Data Collection", "*.rec");
//   2. sorts its records into gas species and condensed phases (at most 22
//      and 12);
//   3. finds the components: those of the condensed phases first, in the
//      order of first appearance, then those that occur only in gas species;
//      writes them to "k_feste.txt" and "k_gase.txt";
//   4. shows "Sort Components" and waits, calling UserInterface::
//      ProcessEvents, until the user has pressed "Continue" or "Abort" there;
//   5. reads the chosen order back and writes the data file text into
//      "datenfile.tmp";
//   6. closes and shows the data file editor (WindowId::DataFiles), which
//      loads "datenfile.tmp" so that the user can review and save it.
// Every failure is shown in a message box; a failed run ends with "Data file
// creation failed", writes its error list into "fehler.tmp" and leaves an
// earlier "datenfile.tmp" as it was.
//
// The files go into the working directory of the ExchangeFiles given, which
// records them so that the main window's cleanups remove them and nothing
// else.
#pragma once

#include "frontend/core/datafile/datafile_creation_steps.hpp"
#include "frontend/core/base/exchange_registry.hpp"
#include "frontend/core/datafile/sort_components.hpp"
#include "frontend/core/base/user_interface.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pelkaro {

inline constexpr const char* kCreatedDataFile = "datenfile.tmp";
inline constexpr const char* kCreationErrorFile = "fehler.tmp";

class DataFileCreation {
 public:
  DataFileCreation(UserInterface& ui, ExchangeFiles& files) : ui_(ui), files_(files) {}

  // TForm1.Button7Click. `elementTable` is the "pse.pse" in use (the working
  // directory's, else the installed one). Returns true when "datenfile.tmp"
  // holds a new data file; false when the user cancelled or the run failed.
  // While a run waits for "Sort Components", the main window still handles
  // events: a second call then does nothing and returns false.
  bool Button7Click(const std::filesystem::path& elementTable);

  // The same run on a collection already chosen (no open dialog).
  bool createFrom(const std::filesystem::path& collection, const std::filesystem::path& elementTable);

  // True while a run is in progress.
  bool Running() const { return running_; }

  // The running-order window while the run waits for it (step 4), else
  // null: a view shows it when the run calls ShowWindow(SortComponents).
  SortComponents* SortKomp() const { return sortKomp_.get(); }

  // The error list of the last run (empty after a successful one).
  const std::vector<std::string>& ErrorLines() const { return errorLines_; }

 private:
  void removeErrorList();
  bool createRun(const std::filesystem::path& collection, const std::filesystem::path& elementTable);
  bool run(const std::filesystem::path& collection, const ElementLookup& elements, CreationLog& log);
  void writeOrderFile(const char* name, const std::vector<std::string>& components, CreationLog& log);
  bool waitForRunningOrder(CreationSystem& system, CreationLog& log);
  void finish(bool ok, CreationLog& log);

  UserInterface& ui_;
  ExchangeFiles& files_;
  std::unique_ptr<SortComponents> sortKomp_;
  std::vector<std::string> errorLines_;
  bool running_ = false;
};

}  // namespace pelkaro
