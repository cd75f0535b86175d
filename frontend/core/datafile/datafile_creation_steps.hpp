// The steps of data file creation that need neither files nor windows: from
// the records of a collection to the gas species, condensed phases and
// components of a chemical system, and, once the running order of the
// components is fixed, to their coefficients, names and molar masses.
//
// The order of the components matters to the engine: the NEC components that
// occur in condensed phases come first, the components that occur only in
// gas species after them.
#pragma once

#include "frontend/core/datafile/record_collection.hpp"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelkaro {

// Capacities of one creation run.
inline constexpr int kCreationMaxGasSpecies = 22;
inline constexpr int kCreationMaxCondensed = 12;
inline constexpr int kCreationMaxComponents = 12;

// Messages and the error list of one creation run. A message box is shown
// through the callback at once; error lines are collected for "fehler.tmp".
class CreationLog {
 public:
  using MessageFn = std::function<void(const std::string&)>;
  explicit CreationLog(MessageFn showMessage) : show_(std::move(showMessage)) {}

  // A failure with a message box and an error line.
  void fail(const std::string& message, const std::string& errorLine);
  // A failure found record after record (an unknown symbol): the message
  // box only when the run had no failure before, the error line each time.
  void failShowingFirst(const std::string& message, const std::string& errorLine);
  // A failure with a message box and no error line (the running order).
  void failMessageOnly(const std::string& message);

  bool failed() const { return failed_; }
  const std::vector<std::string>& errorLines() const { return errorLines_; }

 private:
  MessageFn show_;
  bool failed_ = false;
  std::vector<std::string> errorLines_;
};

// The two lookups of the element table that data file creation uses.
struct ElementLookup {
  std::function<bool(std::string_view)> isKnown;
  std::function<double(std::string_view)> molarMass;
  // IsKnownElement and ElementMolarMass on the table file `table`.
  static ElementLookup fromTable(const std::filesystem::path& table);
};

struct GasSpecies {
  int record = 0;                                 // position in the collection, from 1
  std::string formula;                            // trimmed
  std::array<std::string, kRecordNumbers> texts;  // the six number texts
  std::array<double, kRecordNumbers> data{};      // their values (readRecordNumbers)
  std::vector<int> coefficients;                  // per component in running order
  std::string name;                               // rebuilt in running order: Cl3Cu3
};

struct CondensedPhase {
  int record = 0;
  std::string formula;  // trimmed and cut before the first "(": CuCl for CuCl(l)
  bool liquid = false;  // the record's formula holds "("
  std::array<std::string, kRecordNumbers> texts;
  std::array<double, kRecordNumbers> data{};
  std::vector<double> coefficients;  // per condensed component (the first NEC)
  std::string name;                  // Cu2O, Cu0.500O, CuCl (l)
  double molarMass = 0;              // g/mol
};

struct CreationSystem {
  std::vector<GasSpecies> gases;
  std::vector<CondensedPhase> condensed;
  std::vector<std::string> components;  // NEC condensed components first
  int NEC = 0;
  bool componentOverflow = false;  // more elements than kCreationMaxComponents were found
  int NE() const { return static_cast<int>(components.size()); }
  int NG() const { return static_cast<int>(gases.size()); }
  int NKR() const { return static_cast<int>(condensed.size()); }
};

// Sorts the records into gas species (kind 0) and condensed phases, in file
// order, keeping the first 22 and 12; more fail the run.
CreationSystem sortRecords(const std::vector<CollectionRecord>& records, CreationLog& log);

// The components of the condensed phases in the order of first appearance;
// marks liquid phases and cuts their formulas before "(". Sets NEC. Unknown
// symbols, formulas that cannot be read and a system without condensed
// components fail the run.
void findCondensedComponents(CreationSystem& system, const ElementLookup& elements, CreationLog& log);

// Appends the components that occur only in gas species. A system without
// such a component fails the run, as do unknown symbols and formulas that
// cannot be read.
void findGasComponents(CreationSystem& system, const ElementLookup& elements, CreationLog& log);

// Reads the six number texts of every species; a text that is not a number
// fails the run (it would otherwise enter the data file as 0).
void readRecordNumbers(CreationSystem& system, CreationLog& log);

// Puts the components into the chosen running order: `condensedOrder` must be
// a rearrangement of the first NEC components and `gasOrder` of the others.
// Returns false, changing nothing, when they are not.
bool applyRunningOrder(CreationSystem& system, const std::vector<std::string>& condensedOrder,
                       const std::vector<std::string>& gasOrder);

// The coefficients of every species in running order; when a symbol occurs
// twice in one formula, the later one counts. Needs formulas that passed the
// component steps.
void fillCoefficients(CreationSystem& system);

// Names in running order and the molar masses of the condensed phases.
void deriveNamesAndMolarMasses(CreationSystem& system, const ElementLookup& elements);

// A condensed phase's name from its coefficients: Cu2O, Cu0.500O; a liquid
// gets " (l)".
std::string condensedName(const std::vector<std::string>& components, const std::vector<double>& coefficients,
                          bool liquid);
// A gas species' name from its coefficients: Cl3Cu3, Cl2.
std::string gasName(const std::vector<std::string>& components, const std::vector<int>& coefficients);

}  // namespace pelkaro
