// The NASA Glenn coefficient file ("thermo.inp" of NASA's CEA program;
// McBride, Zehe, Gordon, NASA/TP-2002-211556): for every species its
// formula, phase, molar mass, enthalpy of formation at 298.15 K and, per
// temperature interval, the nine coefficients of
//   Cp/R  = a1 T^-2 + a2 T^-1 + a3 + a4 T + a5 T^2 + a6 T^3 + a7 T^4
//   H/RT  = -a1 T^-2 + a2 ln(T)/T + a3 + a4 T/2 + a5 T^2/3 + a6 T^3/4 + a7 T^4/5 + b1/T
//   S/R   = -a1 T^-2/2 - a2 T^-1 + a3 ln T + a4 T + a5 T^2/2 + a6 T^3/3 + a7 T^4/4 + b2
// with H the enthalpy on the scale of the elements in their reference
// states at 298.15 K (so H(298.15) is the enthalpy of formation) and the
// standard pressure of 1 bar.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumbra {

// A fault of the coefficient file: the message names the file and line.
class CoefficientFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TemperatureInterval {
  double Tmin = 0, Tmax = 0;  // K
  std::array<double, 7> a{};  // Cp/R coefficients of T^-2 ... T^4
  double b1 = 0, b2 = 0;      // integration constants of H/RT and S/R
};

struct GlennSpecies {
  std::string name;                                     // as in the file: "CuCl", "Cu(cr)", "FeCl3"
  std::string comment;                                  // the rest of the name line (source of the data)
  std::vector<std::pair<std::string, double>> formula;  // element symbols (as written) and counts
  bool condensed = false;
  double molarMass = 0;                        // g/mol
  double enthalpyOfFormation = 0;              // J/mol at 298.15 K
  std::vector<TemperatureInterval> intervals;  // none: a value at one temperature only
  int line = 0;                                // line of the name in the file

  // The interval holding T (the nearest one outside all of them); nullptr
  // when the species has no interval.
  const TemperatureInterval* intervalAt(double T) const;
};

// Cp/R, H/RT and S/R of an interval at T.
double heatCapacityOverR(const TemperatureInterval& i, double T);
double enthalpyOverRT(const TemperatureInterval& i, double T);
double entropyOverR(const TemperatureInterval& i, double T);

// Every species of the file (products and reactants). Comment lines (!),
// the header ("thermo" and the line of the common temperatures) and the
// "END PRODUCTS" / "END REACTANTS" lines are passed over. Throws
// CoefficientFileError for a record that is cut off or holds a field that is
// no number.
std::vector<GlennSpecies> readCoefficientFile(std::string_view text, const std::string& fileName);

// The element symbols of a list such as "Cu, O, Cl" or "Fe,Cl" (blanks and
// commas separate them); throws std::invalid_argument naming a symbol that
// is not one letter in capitals followed by at most two small letters.
std::vector<std::string> elementList(std::string_view text);

// The species of `all` made of the given elements only (each element need
// not occur): gas species and condensed phases in the order of the file.
// Ions (the electron "E" in their formula) are left out, since the engine
// computes neutral species only. Symbols compare without regard to case
// ("CU" of the file is Cu).
std::vector<const GlennSpecies*> speciesOfElements(const std::vector<GlennSpecies>& all,
                                                   const std::vector<std::string>& elements);

}  // namespace lumbra
