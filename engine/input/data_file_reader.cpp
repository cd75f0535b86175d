#include "engine/input/data_file_reader.hpp"

#include "common/numbers.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/constants.hpp"

#include <cmath>
#include <string_view>

namespace orvex {

namespace {

using common::FreeFormatReader;
using common::ReadError;

// The single-precision value of 1e-8 mol that the polynomial layout gives
// every gas species as its starting amount.
constexpr double kPolynomialStartAmount = static_cast<double>(1e-8f);

constexpr double kJoulePerCal = 4.1868;

// The largest stoichiometric number of a gas species. The linear system of
// the minimisation sums products of two such numbers over every gas species
// in integers; this bound keeps those sums far inside the range of int
// (80 species x 1000 x 1000), and no molecule has more atoms of one element.
constexpr int kMaxStoichiometry = 1000;

// The bounds of the numbers of a data file. Each is far beyond any real
// data and far inside the range where the minimisation's products stay
// finite: a heat-capacity coefficient of 1e300 or a starting amount of
// 1e300 mol ended in a matrix of NaN.
//   ITMAX: the front end writes 2000, the polynomial layout takes 200;
//   2^31 - 1 cycles of an equilibrium that does not converge took about 50
//   minutes, 100000 cycles are fifty times the front end's bound.
constexpr int kMaxIterations = 100000;
// Enthalpies (cal/mol), entropies, heat-capacity coefficients, temperatures
// of the data sets and term lists, and the parameters of the models of the
// variable phases.
constexpr double kMaxDataNumber = 1e15;
// Molar masses of the condensed phases (g/mol) lie above 0, since the
// migration rates of the deposits are amounts times molar mass, and below
// kMaxDataNumber.
// Starting amounts of the gas species and components, mol: a million moles
// is far more than any reactor holds.
constexpr double kMaxStartAmount = 1e6;

[[noreturn]] void badValue(const FreeFormatReader& r, const std::string& what) {
  throw EngineFailure(input_code::DataFileValue,
                      "Data file \"" + r.fileName() + "\", line " + std::to_string(r.lineNumber()) + ": " + what);
}

// A number of a data set or term list, finite and below kMaxDataNumber in
// magnitude.
double checkedDataNumber(const FreeFormatReader& r, double v, const std::string& what) {
  if (!(std::fabs(v) < kMaxDataNumber))
    badValue(r, what + " is " + common::num::shortest(v) + "; numbers of the data sets lie between -" +
                    common::num::shortest(kMaxDataNumber) + " and " + common::num::shortest(kMaxDataNumber) + ".");
  return v;
}

double checkedMolarMass(const FreeFormatReader& r, int i, double v) {
  if (!(v > 0 && v < kMaxDataNumber))
    badValue(r, "condensed phase " + std::to_string(i) + " has the molar mass " + common::num::shortest(v) +
                    " g/mol; molar masses above 0 and below " + common::num::shortest(kMaxDataNumber) +
                    " g/mol are possible.");
  return v;
}

double checkedStartAmount(const FreeFormatReader& r, double y, const std::string& what) {
  // Not above 0 is the long-standing code 2003/2004, given after the read.
  if (!(y <= kMaxStartAmount) && !std::isnan(y))
    badValue(r, "the starting amount of " + what + " is " + common::num::shortest(y) + " mol; starting amounts up to " +
                    common::num::shortest(kMaxStartAmount) + " mol are possible.");
  return y;
}

[[noreturn]] void badStoichiometry(const FreeFormatReader& r, const std::string& what) {
  throw EngineFailure(input_code::DataFileStoichiometry,
                      "Data file \"" + r.fileName() + "\", line " + std::to_string(r.lineNumber()) + ": " + what);
}

// A gas stoichiometric number within 0..kMaxStoichiometry; a real one
// (polynomial layout) gives its whole part, as the layout's integer
// stoichiometry. A molecule holds no negative number of atoms: a sign typo
// gave negative element totals.
int checkedGasStoichiometry(const FreeFormatReader& r, int i, int k, double v) {
  const double whole = std::trunc(v);
  if (!(whole >= 0 && whole <= kMaxStoichiometry))
    badStoichiometry(r, "gas species " + std::to_string(i) + " has the stoichiometric number " +
                            common::num::shortest(v) + " for component " + std::to_string(k) + "; numbers from 0 to " +
                            std::to_string(kMaxStoichiometry) + " are possible.");
  return static_cast<int>(whole);
}

// A gas species of no atom at all has no place in the element balance (its
// row of the stoichiometry is zero) and its amount became NaN.
void checkGasHasAtoms(const SystemModel& s, const FreeFormatReader& r, int i) {
  for (int k = 1; k <= s.NE; ++k)
    if (s.AGS(i, k) != 0) return;
  badStoichiometry(r, "gas species " + std::to_string(i) + " contains no atom of any of the " + std::to_string(s.NE) +
                          " components; give its stoichiometry.");
}

// The stoichiometry of the pure condensed phases: no negative number, and
// at least one condensed element in every phase. A phase of nothing would
// hold no matter and leave the exchange of phases without a phase to
// replace (its column in the exchange is all zero).
void checkCondensedStoichiometry(const SystemModel& s, const FreeFormatReader& r) {
  for (int i = 1; i <= s.NKR; ++i) {
    bool any = false;
    for (int k = 1; k <= s.NEC; ++k) {
      const double a = s.AKR(i, k);
      if (a < 0 || a > kMaxStoichiometry)
        badStoichiometry(r, "condensed phase " + std::to_string(i) + " has the stoichiometric number " +
                                common::num::shortest(a) + " for component " + std::to_string(k) +
                                "; numbers from 0 to " + std::to_string(kMaxStoichiometry) + " are possible.");
      any = any || a > 0;
    }
    if (!any)
      badStoichiometry(r, "condensed phase " + std::to_string(i) + " contains none of the " + std::to_string(s.NEC) +
                              " condensed elements (NEC in record 2; the condensed elements are listed first); give "
                              "its stoichiometry or raise NEC.");
  }
}

std::string fitted(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

[[noreturn]] void beyondTables(const FreeFormatReader& r, const std::string& what) {
  throw EngineFailure(input_code::DataFileBeyondTables,
                      "Data file \"" + r.fileName() + "\", line " + std::to_string(r.lineNumber()) + ": " + what);
}

std::string trimmed(std::string_view s) {
  std::size_t b = 0, n = s.size();
  while (b < n && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (n > b && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
  return std::string(s.substr(b, n - b));
}

// `record` names the record and kind of species in the refusal of a value
// ("record 3, data set of gas species").
void readDataSets(FreeFormatReader& r, int count, const char* what, const char* record, auto&& store) {
  r.beginRead();
  for (int i = 1; i <= count; ++i) {
    DataSet d;
    for (std::size_t j = 0; j < d.size(); ++j)
      d[j] = checkedDataNumber(r, r.real(what),
                               std::string(record) + " " + std::to_string(i) + ", number " + std::to_string(j + 1));
    store(i, d);
  }
}

// Checks the header counts of a standard layout: code 1 for a count above
// its limit. Negative counts describe no table at all and are refused too.
int checkHeader(const SystemModel& s, const FreeFormatReader& r) {
  for (int v : {s.NE, s.NEC, s.NG, s.NKR, s.NKR0, s.NKV, s.NKV0})
    if (v < 0) beyondTables(r, "a count of the header (NE, NEC, NG, NKR, NKR0, NKV, NKV0) is negative.");
  if (s.NE > MaxNE || s.NEC > MaxNEC || s.NG > MaxNG || s.NKR > MaxNKR || s.NKV > MaxNKV || s.NKR0 > s.NKR ||
      s.NKV0 > s.NKV)
    return 1;
  return 0;
}

void readFormulaData(Engine& e, FreeFormatReader& r) {
  SystemModel& s = e.sys;
  // Record 3: data sets of the gas species.
  readDataSets(r, s.NG, "record 3, data set of a gas species", "record 3, data set of gas species",
               [&](int i, const DataSet& d) { s.gasData(1, i) = d; });
  // Record 4: AGS.
  r.beginRead();
  for (int i = 1; i <= s.NG; ++i) {
    for (int k = 1; k <= s.NE; ++k)
      s.AGS(i, k) = checkedGasStoichiometry(r, i, k, r.integer("record 4, stoichiometry of the gas species (AGS)"));
    checkGasHasAtoms(s, r, i);
  }
}

void readPureData(Engine& e, FreeFormatReader& r) {
  SystemModel& s = e.sys;
  if (s.NKR <= 0) return;
  // Record 5: data sets of the pure condensed phases; record 6: AKR.
  readDataSets(r, s.NKR, "record 5, data set of a condensed phase", "record 5, data set of condensed phase",
               [&](int i, const DataSet& d) { s.condData(1, i) = d; });
  r.beginRead();
  for (int i = 1; i <= s.NKR; ++i)
    for (int k = 1; k <= s.NEC; ++k) s.AKR(i, k) = r.real("record 6, stoichiometry of the condensed phases (AKR)");
  checkCondensedStoichiometry(s, r);
}

void readVariableData(Engine& e, FreeFormatReader& r) {
  SystemModel& s = e.sys;
  if (s.NKV <= 0) return;
  // Record 7: data sets of the components of each variable phase.
  r.beginRead();
  for (int m = 1; m <= s.NKV; ++m)
    for (int k = 1; k <= s.NEC; ++k)
      for (double& v : s.kvData(k, m))
        v = checkedDataNumber(
            r, r.real("record 7, data set of a component of a variable phase"),
            "record 7, data set of component " + std::to_string(k) + " of variable phase " + std::to_string(m));
  // Record 8: three reads per phase.
  for (int m = 1; m <= s.NKV; ++m) {
    r.beginRead();
    s.NKOKV(m) = r.integer("record 8, number of components of a variable phase (NKOKV)");
    for (int k = 1; k <= s.NEC; ++k) s.IKOKV(k, m) = r.integer("record 8, components of a variable phase (IKOKV)");
    r.beginRead();
    s.MODKV(m) = r.integer("record 8, model number (MODKV)");
    s.NPARKV(m) = r.integer("record 8, number of model parameters (NPARKV)");
    if (s.NPARKV(m) > MaxModelParams)
      throw EngineFailure(input_code::TooManyModelParameters,
                          "Data file \"" + r.fileName() + "\", line " + std::to_string(r.lineNumber()) +
                              ": variable phase " + std::to_string(m) + " announces " + std::to_string(s.NPARKV(m)) +
                              " model parameters; at most " + std::to_string(MaxModelParams) + " are possible.");
    r.beginRead();
    for (int j = 1; j <= s.NPARKV(m); ++j)
      s.PARKV(j, m) = checkedDataNumber(r, r.real("record 8, model parameter (PARKV)"),
                                        "record 8, model parameter " + std::to_string(j) + " of variable phase " +
                                            std::to_string(m));
  }
}

bool missingReference(const DataSet& d) { return d[5] <= kAbsentCoefficient && hasHeatCapacityData(d); }

// Whether the first two lines of the definition of variable phase m
// describe no phase: fewer than two components, no model or parameters,
// components that are not condensed elements or are listed twice.
bool definitionFaulty(const SystemModel& s, int m) {
  if (s.NKOKV(m) < 2 || s.MODKV(m) < 1 || s.NPARKV(m) < 1) return true;
  int listed = 0;
  while (listed < s.NEC && s.IKOKV(listed + 1, m) >= 1) {
    // A component must be one of the condensed elements, and each one is
    // listed once: a component listed twice would count its amount twice.
    const int c = s.IKOKV(listed + 1, m);
    if (c > s.NEC) return true;
    for (int j = 1; j <= listed; ++j)
      if (s.IKOKV(j, m) == c) return true;
    ++listed;
  }
  return listed != s.NKOKV(m);
}

int checkDataSets(const SystemModel& s) {
  for (int i = 1; i <= s.NG; ++i)
    if (missingReference(s.gasData(1, i))) return 2;
  for (int i = 1; i <= s.NKR; ++i)
    if (missingReference(s.condData(1, i))) return 2;
  for (int m = 1; m <= s.NKV; ++m)
    for (int k = 1; k <= s.NEC; ++k)
      if (missingReference(s.kvData(k, m))) return 2;
  for (int m = 1; m <= s.NKV; ++m)
    if (definitionFaulty(s, m)) return 3;
  return 0;
}

std::string describeFaultyDataSet(const SystemModel& s, const std::string& fileName) {
  const auto reference = [&](const std::string& what, const DataSet& d) {
    return "Data file \"" + fileName + "\": the data set of " + what + " has the reference temperature " +
           common::num::shortest(d[5]) + " K with the Cp coefficient a = " + common::num::shortest(d[2]) +
           "; give the reference temperature (298.15 K in most tables).";
  };
  for (int i = 1; i <= s.NG; ++i)
    if (missingReference(s.gasData(1, i))) return reference("gas species " + std::to_string(i), s.gasData(1, i));
  for (int i = 1; i <= s.NKR; ++i)
    if (missingReference(s.condData(1, i)))
      return reference("condensed phase " + std::to_string(i), s.condData(1, i));
  for (int m = 1; m <= s.NKV; ++m)
    for (int k = 1; k <= s.NEC; ++k)
      if (missingReference(s.kvData(k, m)))
        return reference("component " + std::to_string(k) + " of variable phase " + std::to_string(m), s.kvData(k, m));
  for (int m = 1; m <= s.NKV; ++m)
    if (definitionFaulty(s, m))
      return "Data file \"" + fileName + "\": variable phase " + std::to_string(m) + " has " +
             std::to_string(s.NKOKV(m)) + " components, model " + std::to_string(s.MODKV(m)) + " and " +
             std::to_string(s.NPARKV(m)) +
             " parameters; it needs at least 2 components, each a different condensed element, a model from 1 "
             "and parameters.";
  return {};
}

// Reads `count` names in fixed columns: `perLine` fields of one blank and
// `width` characters (the names are not used by the engine).
void skipFixedNames(FreeFormatReader& r, int count, int perLine) {
  for (int done = 0; done < count; done += perLine) r.record("names in fixed columns");
}

void readHeader(Engine& e, FreeFormatReader& r) {
  SystemModel& s = e.sys;
  r.beginRead();
  s.TITEL = fitted(r.text("record 1, title"), 80);
  r.beginRead();
  s.NE = r.integer("record 2, NE");
  s.NEC = r.integer("record 2, NEC");
  s.NG = r.integer("record 2, NG");
  s.NKR = r.integer("record 2, NKR");
  s.NKR0 = r.integer("record 2, NKR0");
  s.NKV = r.integer("record 2, NKV");
  s.NKV0 = r.integer("record 2, NKV0");
  s.ITMAX = r.integer("record 2, ITMAX");
  if (s.ITMAX > kMaxIterations)
    badValue(r, "record 2: the bound of iteration cycles ITMAX = " + std::to_string(s.ITMAX) + "; at most " +
                    std::to_string(kMaxIterations) + " are possible (2000 serve every equilibrium).");
  s.altInput = s.TITEL.compare(0, 9, "altInput_") == 0;
}

void readNameTexts(Engine& e, FreeFormatReader& r) {
  SystemModel& s = e.sys;
  r.beginRead();
  s.elementList = fitted(r.text("name block, element list"), 80);
  s.gasNameList = fitted(r.text("name block, gas-name list"), 500);
  s.phaseNameList = fitted(r.text("name block, phase-name list"), 500);
}

// A read with no values still consumes a line, as the long-standing format
// expects; at the end of the file there is nothing to consume.
void readMolarMasses(Engine& e, FreeFormatReader& r) {
  SystemModel& s = e.sys;
  if (s.NKR <= 0) {
    std::string ignored;
    r.tryRecord(ignored);
    return;
  }
  r.beginRead();
  for (int i = 1; i <= s.NKR; ++i)
    s.molarMass(i) = checkedMolarMass(r, i, r.real("molar masses of the condensed phases"));
}

int readStandardLayout0(Engine& e, FreeFormatReader& r) {
  readHeader(e, r);
  if (int c = checkHeader(e.sys, r)) return c;
  readFormulaData(e, r);
  readPureData(e, r);
  readVariableData(e, r);
  return checkDataSets(e.sys);
}

int readStandardLayout1(Engine& e, FreeFormatReader& r) {
  SystemModel& s = e.sys;
  readHeader(e, r);
  if (int c = checkHeader(s, r)) return c;
  readNameTexts(e, r);
  readMolarMasses(e, r);
  readFormulaData(e, r);
  if (s.NKR > 0) {
    skipFixedNames(r, s.NKR, 22);
    // NG numbers that take the place of the molar masses; values beyond the
    // table of molar masses are read and dropped.
    r.beginRead();
    for (int i = 1; i <= s.NG; ++i) {
      const double v = r.real("molar masses");
      if (i <= s.NKR)
        s.molarMass(i) = checkedMolarMass(r, i, v);
      else if (i <= MaxNKR)
        s.molarMass(i) = v;
    }
    readPureData(e, r);
  }
  if (s.NKV > 0) {
    skipFixedNames(r, s.NKV, 3);
    r.beginRead();
    for (int i = 1; i <= s.NE; ++i) r.real("unused numbers");
    readVariableData(e, r);
  }
  return checkDataSets(s);
}

// One species record of the polynomial layout: the name line, the line with
// the interval count, molar mass and stoichiometry, then one line per
// interval with its upper bound and six coefficients (J, stored in cal).
template <class StoreStoich>
void readPolynomialSpecies(Engine& e, FreeFormatReader& r, int kind, int i, int nStoich, std::string& name,
                           double& molarMass, int& intervals, StoreStoich storeStoich) {
  SystemModel& s = e.sys;
  name = r.record("species name").substr(0, 10);
  r.beginRead();
  r.integer("species number");
  intervals = r.integer("number of temperature intervals");
  if (intervals < 1 || intervals > MaxIntervals)
    beyondTables(r, "species " + std::to_string(i) + " has " + std::to_string(intervals) +
                        " temperature intervals; 1 to " + std::to_string(MaxIntervals) + " are possible.");
  molarMass = r.real("molar mass");
  for (int k = 1; k <= nStoich; ++k) storeStoich(k, r.real("stoichiometric number"));
  for (int t = 1; t <= intervals; ++t) {
    r.beginRead();
    const std::string where = "species " + std::to_string(i) + ", temperature interval " + std::to_string(t);
    s.TB(kind, t) = checkedDataNumber(r, r.real("upper bound of a temperature interval"), where + ", upper bound");
    DataSet d;
    for (double& v : d)
      v = checkedDataNumber(r, r.real("polynomial coefficient"), where + ", a coefficient") / kJoulePerCal;
    if (kind == 1)
      s.gasData(t, i) = d;
    else
      s.condData(t, i) = d;
  }
}

int readPolynomialLayout(Engine& e, FreeFormatReader& r) {
  SystemModel& s = e.sys;
  s.TITEL = fitted(r.record("title"), 80);
  s.altInput = false;
  r.beginRead();
  s.NE = r.integer("record 2, NE");
  r.integer("unused number");
  s.NG = r.integer("record 2, NG");
  s.NKR = r.integer("record 2, NKR");
  // All components of this layout occur in condensed phases.
  s.NEC = s.NE;
  s.ITMAX = 200;
  s.NKR0 = 0;
  s.NKV = 0;
  s.NKV0 = 0;
  if (s.NE < 0 || s.NE > MaxNEC || s.NG < 0 || s.NG > MaxNG || s.NKR < 0 || s.NKR > MaxNKR)
    beyondTables(r, "the interval polynomial layout allows 0.." + std::to_string(MaxNEC) + " elements, 0.." +
                        std::to_string(MaxNG) + " gas species and 0.." + std::to_string(MaxNKR) +
                        " condensed phases (NE = " + std::to_string(s.NE) + ", NG = " + std::to_string(s.NG) +
                        ", NKR = " + std::to_string(s.NKR) + ").");
  // Element symbols: one blank, then 2 characters and 11 ignored ones each.
  const std::string symbols = r.record("element symbols");
  std::string elementList;
  for (int k = 1; k <= s.NE; ++k) {
    const std::size_t at = 1 + static_cast<std::size_t>(k - 1) * 13;
    std::string sym = at < symbols.size() ? symbols.substr(at, 2) : std::string();
    sym.resize(2, ' ');
    s.elementSymbols(k) = sym;
    if (k > 1) elementList += ',';
    elementList += trimmed(sym);
  }
  for (int skip = 0; skip < 4; ++skip) r.record("heading lines");
  std::string gasNames, phaseNames;
  for (int i = 1; i <= s.NG; ++i) {
    std::string name;
    double mm = 0;
    readPolynomialSpecies(e, r, 1, i, s.NE, name, mm, s.gasIntervals(i), [&](int k, double v) {
      s.AGS(i, k) = checkedGasStoichiometry(r, i, k, v);
      if (k == s.NE) checkGasHasAtoms(s, r, i);
    });
    s.YGS0(i) = kPolynomialStartAmount;
    s.NAMGS(i) = fitted(trimmed(name), NameLenGas);
    gasNames += (i > 1 ? "," : "") + trimmed(name);
  }
  for (int i = 1; i <= s.NKR; ++i) {
    std::string name;
    readPolynomialSpecies(e, r, 2, i, s.NEC, name, s.molarMass(i), s.condIntervals(i), [&](int k, double v) {
      s.AKR(i, k) = v;
      if (k == 1) checkedMolarMass(r, i, s.molarMass(i));
    });
    s.NAMKR(i) = fitted(trimmed(name), NameLenPhase);
    phaseNames += (i > 1 ? "," : "") + trimmed(name);
  }
  // The layout has no name block; the lists are formed from the names so
  // that the result files carry them like those of the standard layouts.
  checkCondensedStoichiometry(s, r);
  s.elementList = fitted(elementList, 80);
  s.gasNameList = fitted(gasNames, 500);
  s.phaseNameList = fitted(phaseNames, 500);
  return 0;
}

void readTermList(FreeFormatReader& r, TermList& list, const char* what) {
  list.n = r.integer(what);
  if (list.n < 0 || list.n > MaxTerms)
    beyondTables(r, std::string(what) + ": " + std::to_string(list.n) + " heat-capacity terms; 0 to " +
                        std::to_string(MaxTerms) + " are possible.");
  for (int t = 0; t < list.n; ++t) {
    list.c[static_cast<std::size_t>(t)] = checkedDataNumber(r, r.real("term coefficient"), "a term coefficient");
    list.e[static_cast<std::size_t>(t)] = checkedDataNumber(r, r.real("term exponent"), "a term exponent");
  }
}

void readTermData(FreeFormatReader& r, TermData& d) {
  r.beginRead();
  d.startsKnown = 0;  // sums of an earlier data set in this place no longer hold
  d.name = r.text("name");
  d.ntr = r.integer("number of further ranges");
  if (d.ntr < 0 || d.ntr > MaxRanges)
    beyondTables(r, "\"" + d.name + "\" has " + std::to_string(d.ntr) + " further temperature ranges; 0 to " +
                        std::to_string(MaxRanges) + " are possible.");
  d.Tr = checkedDataNumber(r, r.real("reference temperature"), "the reference temperature of \"" + d.name + "\"");
  d.H = checkedDataNumber(r, r.real("enthalpy"), "the enthalpy of \"" + d.name + "\"");
  d.S = checkedDataNumber(r, r.real("entropy"), "the entropy of \"" + d.name + "\"");
  readTermList(r, d.base, "number of terms");
  for (int k = 0; k < d.ntr; ++k) {
    r.beginRead();
    d.Ttr[static_cast<std::size_t>(k)] =
        checkedDataNumber(r, r.real("start temperature of a range"), "a start temperature of a range");
    readTermList(r, d.ranges[static_cast<std::size_t>(k)], "number of terms of a range");
  }
}

}  // namespace

std::string splitOneName(std::string& rest, bool last) {
  std::string name;
  if (!last) {
    const std::size_t comma = rest.find(',');
    if (comma == std::string::npos) {
      name = trimmed(rest);
      rest.clear();
    } else {
      name = rest.substr(0, comma);
      rest.erase(0, comma + 1);
    }
  } else {
    std::size_t b = rest.find_first_not_of(' ');
    if (b == std::string::npos) b = rest.size();
    const std::size_t blank = rest.find(' ', b);
    name = rest.substr(b, blank == std::string::npos ? std::string::npos : blank - b);
    rest.clear();
  }
  return name;
}

int readDataFile(Engine& e, FreeFormatReader& r) {
  try {
    if (e.run.IFORM >= 2) return readPolynomialLayout(e, r);
    if (e.run.IFORM == 1) return readStandardLayout1(e, r);
    return readStandardLayout0(e, r);
  } catch (const ReadError& err) {
    throw EngineFailure(input_code::DataFileRecord, std::string("Data file ") + err.what());
  }
}

int readStartingAmounts(Engine& e, FreeFormatReader& r) {
  SystemModel& s = e.sys;
  if (e.run.IFORM < 2) {
    try {
      r.beginRead();
      for (int i = 1; i <= s.NG; ++i)
        s.YGS0(i) = checkedStartAmount(r, r.real("starting amount"), "gas species " + std::to_string(i));
    } catch (const ReadError&) {
      return 1;
    }
    try {
      for (int m = 1; m <= s.NKV; ++m) {
        r.beginRead();
        for (int k = 1; k <= s.NEC; ++k)
          s.YKV0(k, m) =
              checkedStartAmount(r, r.real("starting amount"),
                                 "component " + std::to_string(k) + " of variable phase " + std::to_string(m));
      }
    } catch (const ReadError&) {
      return 2;
    }
  }
  for (int i = 1; i <= s.NG; ++i)
    if (!(s.YGS0(i) > 0)) return 3;
  for (int m = 1; m <= s.NKV; ++m) {
    const int n = s.listedComponents(m);
    for (int j = 1; j <= n; ++j) {
      const double y = s.YKV0(s.IKOKV(j, m), m);
      if (s.MODKV(m) == 7 ? !(y >= 0) : !(y > 0)) return 4;
    }
  }
  initialisePositions(e);
  // The mixing variation starts from the recorded starting amounts of the
  // two exchanging components of the last model-7 phase.
  for (int m = 1; m <= s.NKV; ++m)
    if (s.MODKV(m) == 7) {
      e.run.mixing.a1Start = s.YKV0(s.IKOKV(1, m), m);
      e.run.mixing.a2Start = s.YKV0(s.IKOKV(2, m), m);
    }
  return 0;
}

void initialisePositions(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  for (int i = 1; i <= MaxNG; ++i) v.IGS(i) = i;
  for (int i = 1; i <= MaxNKR; ++i) v.IKR(i) = i;
  for (int m = 1; m <= MaxNKV; ++m) v.IKV(m) = m;
  for (int i = 1; i <= s.NG; ++i) {
    for (int k = 1; k <= MaxNE; ++k) v.AGS(i, k) = s.AGS(i, k);
    v.YGS(i) = s.YGS0(i);
    v.YGSN(i) = s.YGS0(i);
  }
  for (int i = 1; i <= s.NKR; ++i) {
    for (int k = 1; k <= MaxNEC; ++k) v.AKR(i, k) = s.AKR(i, k);
    v.YKR(i) = 0;
    v.YKRN(i) = 0;
  }
  for (int m = 1; m <= s.NKV; ++m) {
    v.MODKV(m) = s.MODKV(m);
    v.NKOKV(m) = s.NKOKV(m);
    for (int k = 1; k <= MaxNEC; ++k) {
      v.IKOKV(k, m) = s.IKOKV(k, m);
      v.YKV0(k, m) = s.YKV0(k, m);
      v.YKV(k, m) = s.YKV0(k, m);
      v.YKVN(k, m) = s.YKV0(k, m);
    }
  }
  v.NGA = s.NG;
  v.NKRA = s.NKR0;
  v.NKVA = s.NKV0;
}

void readNameBlock(Engine& e, FreeFormatReader& r) {
  SystemModel& s = e.sys;
  if (e.run.IFORM == 0) {
    try {
      readNameTexts(e, r);
      readMolarMasses(e, r);
      if (s.NKV > 0) {
        r.beginRead();
        for (int m = 1; m <= s.NKV; ++m) {
          s.molarDataCount(m) = r.integer("number of molar data of a variable phase");
          if (s.molarDataCount(m) < 0 || s.molarDataCount(m) > MaxMolarData)
            beyondTables(r, "a variable phase announces " + std::to_string(s.molarDataCount(m)) + " molar data; 0 to " +
                                std::to_string(MaxMolarData) + " are possible.");
        }
        for (int m = 1; m <= s.NKV; ++m) {
          r.beginRead();
          for (int j = 1; j <= s.molarDataCount(m); ++j) s.molarData(j, m) = r.real("molar data of a variable phase");
        }
      }
    } catch (const ReadError& err) {
      throw EngineFailure(input_code::DataFileRecord, std::string("Data file ") + err.what());
    }
  }
  if (e.run.IFORM >= 2) return;  // the names came with the species records
  splitNames(s.gasNameList, s.NG, NameLenGas, [&](int i, const std::string& n) { s.NAMGS(i) = n; });
  splitNames(s.phaseNameList, s.NKR + s.NKV, NameLenPhase, [&](int i, const std::string& n) {
    if (i <= s.NKR)
      s.NAMKR(i) = n;
    else
      s.NAMKV(i - s.NKR) = n;
  });
}

int readAlternativeBlock(Engine& e, FreeFormatReader& r) {
  SystemModel& s = e.sys;
  try {
    for (int i = 1; i <= s.NG; ++i) readTermData(r, s.altGas(i));
    for (int i = 1; i <= s.NKR; ++i) readTermData(r, s.altCond(i));
    for (int m = 1; m <= s.NKV; ++m) {
      const int entries = s.MODKV(m) == 7 ? 2 : s.MODKV(m) == 8 ? 1 : 0;
      if (entries == 0) continue;
      r.beginRead();
      r.text("name of a variable phase");
      for (int j = 1; j <= entries; ++j) readTermData(r, s.altKv(j, m));
    }
  } catch (const ReadError& err) {
    throw EngineFailure(input_code::DataFileRecord, std::string("Data file (alternative block) ") + err.what());
  }
  return 0;
}

std::string faultyDataSet(const SystemModel& s, const std::string& fileName) {
  return describeFaultyDataSet(s, fileName);
}

}  // namespace orvex
