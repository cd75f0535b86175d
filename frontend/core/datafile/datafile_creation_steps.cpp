/*
 * Turns the records of a collection into the tables a data file is built from. The steps share one
 * CreationSystem and run in a fixed order: the records are split into gases and condensed phases,
 * the elements are gathered from the formulas, the numbers are parsed, the chosen running order is
 * applied, and coefficients, names and molar masses follow from it. The component list holds the
 * elements of the condensed phases in its first NEC places and those found only in gases behind
 * them, and the later steps rely on that split. Errors go to the CreationLog and mostly do not
 * stop a step, so one run can collect several; the caller asks failed() between steps.
 */
#include "frontend/core/datafile/datafile_creation_steps.hpp"

#include "frontend/core/element_table/element_table.hpp"
#include "frontend/core/element_table/formula_scan.hpp"
#include "frontend/core/base/text_format.hpp"

#include <algorithm>
#include <cmath>

namespace pelkaro {

// Shows its message even when an earlier error has already been shown, unlike failShowingFirst.
void CreationLog::fail(const std::string& message, const std::string& errorLine) {
  show_(message);
  errorLines_.push_back(errorLine);
  failed_ = true;
}

// For errors that can occur many times in a run: five bad formulas give one message box but five
// lines in the error list. The message is held back after a failure of any kind, so the test must
// come before failed_ is set.
void CreationLog::failShowingFirst(const std::string& message, const std::string& errorLine) {
  if (!failed_) show_(message);
  errorLines_.push_back(errorLine);
  failed_ = true;
}

// Fails the run without adding a line, so the error list may stay empty although failed() is true.
void CreationLog::failMessageOnly(const std::string& message) {
  show_(message);
  failed_ = true;
}

ElementLookup ElementLookup::fromTable(const std::filesystem::path& table) {
  // Both lambdas hold their own copy of the path, so the lookup stays usable after the argument is
  // gone.
  return {[table](std::string_view symbol) { return IsKnownElement(table, symbol); },
          [table](std::string_view symbol) { return ElementMolarMass(table, symbol); }};
}

namespace {

// Appends `symbol` to the components when the element table knows it and it
// is new; an unknown symbol fails the run. The component table has room for
// kCreationMaxComponents entries; a collection with more is refused once.
void takeSymbol(const std::string& symbol, CreationSystem& system, const ElementLookup& elements, CreationLog& log) {
  if (!elements.isKnown(symbol)) {
    log.failShowingFirst("Unknown element symbol", "Unknown element symbol");
    return;
  }
  auto& comps = system.components;
  // Tested before the limit, so a full table still accepts further formulas made of elements it
  // already holds. Keeping the first entry gives the order of first appearance.
  if (std::find(comps.begin(), comps.end(), symbol) != comps.end()) return;
  if (static_cast<int>(comps.size()) == kCreationMaxComponents) {
    if (!system.componentOverflow)
      log.failShowingFirst("Too many components", "Too many components: the collection holds more than " +
                                                      std::to_string(kCreationMaxComponents) + " elements");
    system.componentOverflow = true;
    return;
  }
  comps.push_back(symbol);
}

void formulaError(const std::string& formula, const std::string& why, CreationLog& log) {
  log.failShowingFirst("Error in Formula", "Error in Formula: '" + formula + "' " + why);
}

// False (with an error line) when the formula cannot be scanned.
bool scanned(const FormulaScan& scan, const std::string& formula, CreationLog& log) {
  if (scan.problem == FormulaScan::Problem::None) return true;
  formulaError(formula, "(" + formulaProblemText(scan.problem) + ")", log);
  return false;
}

// Whole-number or three-decimal text of a condensed coefficient.
std::string coefficientText(double x) {
  if (x == std::floor(x)) return trim(formatFixed(x, 0, 0));
  return trim(formatFixed(x, 0, 3));
}

}  // namespace

CreationSystem sortRecords(const std::vector<CollectionRecord>& records, CreationLog& log) {
  CreationSystem system;
  int gasCount = 0;
  int condensedCount = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const CollectionRecord& r = records[i];
    // Counted from 1 over the whole collection, gases and condensed phases together, so that a
    // message can point to the record in the file.
    const int position = static_cast<int>(i) + 1;
    if (r.isGas()) {
      // The counter runs on past the limit while storing stops; the checks after the loop can then
      // tell a full table from an overfull one.
      if (++gasCount <= kCreationMaxGasSpecies) system.gases.push_back({position, r.formula, r.numbers, {}, {}, {}});
    } else if (++condensedCount <= kCreationMaxCondensed) {
      CondensedPhase phase;
      phase.record = position;
      phase.formula = r.formula;
      phase.texts = r.numbers;
      system.condensed.push_back(std::move(phase));
    }
  }
  if (gasCount > kCreationMaxGasSpecies) log.fail("Too many gaseous compounds", "Too many Gaseous Compounds");
  if (condensedCount > kCreationMaxCondensed) log.fail("Too many condensed phases", "Too many condensed phases");
  return system;
}

void findCondensedComponents(CreationSystem& system, const ElementLookup& elements, CreationLog& log) {
  for (CondensedPhase& phase : system.condensed) {
    const std::string asRecorded = trim(phase.formula);
    std::string text = asRecorded;
    // Whatever stands in brackets marks a liquid ("CuCl(l)") and is never
    // read as part of the formula.
    const std::size_t bracket = text.find('(');
    if (bracket != std::string::npos) {
      phase.liquid = true;
      text = trim(text.substr(0, bracket));
    }
    // Stored without the bracket because fillCoefficients scans this text again: "CuCl(l)" becomes
    // "CuCl" with liquid set, and condensedName puts the mark back.
    phase.formula = text;
    const FormulaScan scan = scanFormula(text, CoefficientChars::DigitsPointAndComma);
    // An unreadable formula adds no components, but the loop goes on so that errors in later
    // phases are listed too.
    if (!scanned(scan, asRecorded, log)) continue;
    for (const SymbolSlot& slot : scan.slots) takeSymbol(slot.symbol, system, elements, log);
    for (const SymbolSlot& slot : scan.slots) {
      // The comparison below is written as a negation so that a NaN would be refused as well as
      // zero and negative values.
      const auto x = condensedCoefficient(slot.coefficient);
      if (!x)
        formulaError(asRecorded, "(the coefficient " + slot.coefficient + " is not a number)", log);
      else if (!(*x > 0))  // "Cu0": a phase without that element, which the engine refuses
        formulaError(asRecorded, "(the coefficient " + slot.coefficient + " is not above 0)", log);
    }
  }
  // Fixes the split of the component list, so this must happen before findGasComponents appends to
  // it.
  system.NEC = system.NE();
  if (system.NEC == 0) log.fail("No components in condensed phases found", "No components in condensed phases found");
}

// Appends only elements that no condensed phase has, since takeSymbol skips those already listed.
// If the list has not grown beyond NEC at the end, the gases brought nothing new and the run
// fails.
void findGasComponents(CreationSystem& system, const ElementLookup& elements, CreationLog& log) {
  for (GasSpecies& gas : system.gases) {
    gas.formula = trim(gas.formula);
    const FormulaScan scan = scanFormula(gas.formula, CoefficientChars::Digits);
    if (!scanned(scan, gas.formula, log)) continue;
    for (const SymbolSlot& slot : scan.slots) takeSymbol(slot.symbol, system, elements, log);
    // A gas species is a molecule: a coefficient that is no whole number
    // ("Cu0.5Cl") would be dropped from its stoichiometry.
    const FormulaScan full = scanFormula(gas.formula, CoefficientChars::DigitsPointAndComma);
    // Accepts 1 to 1000. fillCoefficients scans the same text in the same way, so after a run
    // without errors its fallback to 0 is not needed.
    for (const SymbolSlot& slot : full.slots) {
      const auto n = gasCoefficient(slot.coefficient);
      if (!n)
        formulaError(gas.formula, "(the coefficient " + slot.coefficient + " is not a whole number)", log);
      else if (!(*n > 0))
        formulaError(gas.formula, "(the coefficient " + slot.coefficient + " is not above 0)", log);
      else if (*n > 1000)  // the engine refuses such a molecule
        formulaError(gas.formula, "(the coefficient " + slot.coefficient + " is above 1000)", log);
    }
  }
  // With more elements than the table holds there were additional ones;
  // "Too many components" has said so.
  if (system.NE() == system.NEC && !system.componentOverflow)
    log.fail("No additional components in gaseous phases found", "No additional components in gaseous phases found");
}

void readRecordNumbers(CreationSystem& system, CreationLog& log) {
  // The enthalpy is written in cal/mol as a whole number: beyond this size
  // it would no longer be one.
  constexpr double kLargestEnthalpy = 1e15;  // kcal/mol
  const auto read = [&log](const std::string& formula, int record, const std::array<std::string, kRecordNumbers>& texts,
                           std::array<double, kRecordNumbers>& data) {
    for (int i = 0; i < kRecordNumbers; ++i) {
      const auto value = recordNumberValue(texts[static_cast<std::size_t>(i)]);
      // Only the first number, the enthalpy, has a size limit; 1e15 kcal/mol itself is already
      // refused.
      if (!value || (i == 0 && std::fabs(*value) >= kLargestEnthalpy)) {
        log.failShowingFirst("Wrong Numerical Value", "Wrong Numerical Value: number " + std::to_string(i + 1) +
                                                          " of " + formula + " (record " + std::to_string(record) +
                                                          ") is '" + texts[static_cast<std::size_t>(i)] + "'");
        // Goes on to the next number, so each bad one of a record gets its own line; the entry in
        // data keeps its former value.
        continue;
      }
      data[static_cast<std::size_t>(i)] = *value;
    }
  };
  for (GasSpecies& g : system.gases) read(g.formula, g.record, g.texts, g.data);
  for (CondensedPhase& c : system.condensed) read(c.formula, c.record, c.texts, c.data);
}

// Each group must be a rearrangement of what was found: Cu, O may become O, Cu, but Cu, Cu or a
// list with an empty entry from a short order file is refused. An element cannot change groups, so
// NEC stays valid. On false the system is unchanged.
bool applyRunningOrder(CreationSystem& system, const std::vector<std::string>& condensedOrder,
                       const std::vector<std::string>& gasOrder) {
  // Takes its arguments by value: sorting must not disturb the order the user chose.
  const auto sameSet = [](std::vector<std::string> a, std::vector<std::string> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
  };
  const auto nec = static_cast<std::ptrdiff_t>(system.NEC);
  const std::vector<std::string> condensed(system.components.begin(), system.components.begin() + nec);
  const std::vector<std::string> gasOnly(system.components.begin() + nec, system.components.end());
  if (!sameSet(condensed, condensedOrder) || !sameSet(gasOnly, gasOrder)) return false;
  system.components = condensedOrder;
  system.components.insert(system.components.end(), gasOrder.begin(), gasOrder.end());
  return true;
}

// Entry k belongs to component k, so this must run after applyRunningOrder; a later reordering
// would attach the numbers to the wrong elements. With components Cu, O, Cl the gas "Cu3Cl3" gets
// 3, 0, 3.
void fillCoefficients(CreationSystem& system) {
  const auto& comps = system.components;
  for (GasSpecies& gas : system.gases) {
    gas.coefficients.assign(comps.size(), 0);
    const FormulaScan scan = scanFormula(gas.formula, CoefficientChars::DigitsPointAndComma);
    for (std::size_t k = 0; k < comps.size(); ++k)
      for (const SymbolSlot& slot : scan.slots)
        if (slot.symbol == comps[k]) gas.coefficients[k] = gasCoefficient(slot.coefficient).value_or(0);
  }
  const auto nec = static_cast<std::size_t>(system.NEC);
  for (CondensedPhase& phase : system.condensed) {
    // NEC entries are enough, because findCondensedComponents put every element of a phase into
    // that part of the list.
    phase.coefficients.assign(nec, 0.0);
    const FormulaScan scan = scanFormula(phase.formula, CoefficientChars::DigitsPointAndComma);
    for (std::size_t k = 0; k < nec; ++k)
      for (const SymbolSlot& slot : scan.slots)
        if (slot.symbol == comps[k]) phase.coefficients[k] = condensedCoefficient(slot.coefficient).value_or(0.0);
  }
}

// Builds the name in running order, not as recorded: Cu, O with 2, 1 gives "Cu2O", and "Cu2O (l)"
// for a liquid. A coefficient of 1 is left out.
std::string condensedName(const std::vector<std::string>& components, const std::vector<double>& coefficients,
                          bool liquid) {
  std::string name;
  for (std::size_t k = 0; k < coefficients.size() && k < components.size(); ++k) {
    const double x = coefficients[k];
    if (x <= 0) continue;
    name += components[k];
    if (x != 1.0) name += coefficientText(x);
  }
  if (liquid) name += " (l)";
  return name;
}

std::string gasName(const std::vector<std::string>& components, const std::vector<int>& coefficients) {
  std::string name;
  for (std::size_t k = 0; k < coefficients.size() && k < components.size(); ++k) {
    const int n = coefficients[k];
    if (n <= 0) continue;
    name += components[k];
    if (n > 1) name += std::to_string(n);
  }
  return name;
}

void deriveNamesAndMolarMasses(CreationSystem& system, const ElementLookup& elements) {
  for (GasSpecies& gas : system.gases) gas.name = gasName(system.components, gas.coefficients);
  std::vector<double> masses;
  for (int k = 0; k < system.NEC; ++k)
    masses.push_back(elements.molarMass(system.components[static_cast<std::size_t>(k)]));
  for (CondensedPhase& phase : system.condensed) {
    phase.name = condensedName(system.components, phase.coefficients, phase.liquid);
    phase.molarMass = 0;
    for (std::size_t k = 0; k < masses.size() && k < phase.coefficients.size(); ++k)
      phase.molarMass += masses[k] * phase.coefficients[k];
  }
}

}  // namespace pelkaro
