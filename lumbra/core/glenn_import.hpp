// From the NASA Glenn coefficient file to the species of this program:
// names in chemical notation, the records of one phase merged, the table of
// corrections, and the conversion to the engine's units.
//
// Units. The NASA data are dimensionless (Cp/R, H/RT, S/R). The engine
// divides energies by 1.987 T, in calories for the heat-capacity form and in
// J of 4.1868 x 1.987 for the term-list form; the conversions below multiply
// the dimensionless values by those constants, so that the engine's G/RT is
// NASA's G/RT. Gas entropies are lowered by R ln 1.01325: NASA's standard
// pressure is 1 bar, the engine's pressures are in atm.
#pragma once

#include "lumbra/core/nasa_glenn.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumbra {

// R of the term-list form in J/(mol K): 1.987 x 4.1868, the latter in single
// precision as the engine divides by it.
inline constexpr double kTermListGasConstant = 1.987 * static_cast<double>(4.1868f);
// R of the NASA Glenn file (CEA), J/(mol K): converts its enthalpies of
// formation in J/mol to H/R.
inline constexpr double kGlennGasConstant = 8.314510;
// The reference temperature of NASA's enthalpies of formation.
inline constexpr double kGlennReferenceTemperature = 298.15;
// ln(1.01325): the entropy of an ideal gas at 1 atm is R ln(1.01325) below its
// value at 1 bar.
double lnAtmOverBar();

// A known error of the coefficient file, mended on import.
struct Correction {
  std::string name;                // the record's name in the file ("FeCL3")
  double enthalpyOfFormation = 0;  // J/mol at 298.15 K, the value to use
  double wrongValue = 0;           // J/mol: the file's value; other values are left alone
  std::string reason;              // what is wrong and where the right value comes from
};

// The table of corrections, shown by the tool and applied on import.
const std::vector<Correction>& corrections();

// Applies the corrections to the species of a coefficient file: a gas
// species of the name whose enthalpy of formation is the wrong value gets the
// corrected value, and every interval's b1
// moves by the same amount (in H/R), so that H(T) shifts by a constant and
// Cp and S stay as they were. Returns the names of the records changed.
std::vector<std::string> applyCorrections(std::vector<GlennSpecies>& species);

// The coefficient file of the installation: share/pelkaro/thermo.inp beside
// the bin directory of the running program, else in the data directory the
// build was configured for, else data/thermo.inp of the source tree (a
// program run from its build directory).
std::filesystem::path installedCoefficientFile();

// Reads a coefficient file and applies the corrections. Throws
// CoefficientFileError naming the file when it cannot be read or is faulty.
std::vector<GlennSpecies> loadCoefficientFile(const std::filesystem::path& path);

// A species of this program: one phase, with the consecutive records of the
// file that describe it (Fe(a) below and above its magnetic transition)
// joined into one list of intervals.
struct ImportedSpecies {
  std::string fileName;                                 // as in the coefficient file: "FeCL3", "Cu(cr)"
  std::string name;                                     // in chemical notation: "FeCl3", "Cu(s)", "CuCl(l)", "Fe(a)"
  std::vector<std::pair<std::string, double>> formula;  // symbols in chemical case, counts
  bool condensed = false;
  double molarMass = 0;  // g/mol
  std::vector<TemperatureInterval> intervals;
  double Tmin() const { return intervals.empty() ? 0 : intervals.front().Tmin; }
  double Tmax() const { return intervals.empty() ? 0 : intervals.back().Tmax; }
  // Whether the phase is valid somewhere in [lo, hi]: its data range
  // (Tmin, Tmax] meets it. At a transition temperature the form whose data end
  // there counts (FeCl2(s) at 950 K, not the liquid whose data begin there),
  // so that a data file for that temperature holds one form of the substance.
  bool validIn(double lo, double hi) const { return !intervals.empty() && Tmin() < hi && lo <= Tmax(); }
  bool validAt(double T) const { return validIn(T, T); }
};

// The temperatures the data of a species hold: "200-6000 K", ranges with a
// gap between them apart ("200-1042 K, 1100-1184 K").
std::string dataRangeText(const ImportedSpecies& s);

// The species of `all` made of the given elements (see speciesOfElements),
// in the order of the file, with the records of one phase joined and in
// chemical notation. Species without intervals (a value at one temperature
// only, such as the liquid Cl2 at its boiling point) are left out: they have
// no heat capacity.
std::vector<ImportedSpecies> importSpecies(const std::vector<GlennSpecies>& all,
                                           const std::vector<std::string>& elements);

// The name in chemical notation: element symbols with a capital and small
// letters in the order of the file's formula, counts other than 1 after
// them, and for condensed phases the phase mark of the file's name: "(cr)"
// becomes "(s)", "(L)" becomes "(l)", others ("(a)", "(b)") stay.
std::string chemicalName(const GlennSpecies& s);

// The formula of a record in a collection: the chemical name without a mark
// for gas species and solids (data file creation takes a "(" for a liquid),
// and with "(l)" for liquids.
std::string recordFormula(const ImportedSpecies& s);

// Dimensionless values of a species at T: Cp/R, H/RT (enthalpy on the
// scale of the elements at 298.15 K) and S/R at 1 bar. Outside its intervals
// the nearest interval is extrapolated.
double heatCapacityOverR(const ImportedSpecies& s, double T);
double enthalpyOverRT(const ImportedSpecies& s, double T);
double entropyOverR(const ImportedSpecies& s, double T);
// G/RT with the entropy at the engine's standard pressure of 1 atm for gas
// species (at 1 bar for condensed phases, whose entropy does not depend on
// the pressure in this model).
double gibbsOverRTAtm(const ImportedSpecies& s, double T);

}  // namespace lumbra
