// An independent check of the phases of variable composition in the
// equilibria of an orvex run, written apart from the engine's composition
// searches.
//
// For every equilibrium that "RES.DAT" lists (the steps of a series, the
// source and every sink of a transport) the element potentials pi_k (units
// of RT) follow from the listed gas phase: mu_i/RT = G0_i/RT + ln p_i (p in
// atm) = sum_k a_ik pi_k, solved by least squares. For every phase of
// variable composition the driving force per formula unit
//   D(c) = G_phase(c)/RT - sum_k nu_k(c) pi_k
// is minimised over the whole composition range of the phase (a grid, then
// a local refinement). At a true equilibrium an absent phase has min D >= 0
// and a present phase sits at the minimiser with D = 0.
//
// What comes from the engine: the reading of "GM.TMP" and of the data file,
// the standard potentials at the temperature (GDAT) and, for models 1 to 6,
// the component potentials of the model (its composition routine) at a
// composition this check chooses. The mean potentials of models 7 and 8 are
// written here from the model definitions (docs/models.md), and every
// minimisation over a composition is this file's own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvex {
struct Engine;
}

namespace orvex::check {

// Driving force (RT per formula unit) that rounding cannot reach. The
// element potentials come from partial pressures listed with 7 significant
// digits, so each ln p_i is off by at most 5e-8 and a potential by about
// 1e-7; D sums a few of them (stoichiometric numbers of 1 to 4). 1e-5 is
// twenty times that and still tells a phase that would be stable at an
// activity of 1.00001 from one that is not.
inline constexpr double kDrivingForceTolerance = 1e-5;

// Composition difference (in the phase's own composition values, all of
// order 1) that rounding cannot reach. The listed component amounts have 7
// significant digits, so a ratio of two of them is off by at most 1e-7
// relative; the minimiser moves with the element potentials by less than
// 1e-7 as well (D'' >= 1 for the ideal-mixing models, far more for the
// nonstoichiometric ones). 1e-6 is ten times both and a tenth of the 1e-5
// that a real fault must show.
inline constexpr double kCompositionRounding = 1e-6;

// One equilibrium block of "RES.DAT".
struct ListedEquilibrium {
  bool sink = false;             // "Chemical transport  -  equilibrium calculation for sink"
  int temperatureK = 0;          // as listed: the whole part of the temperature
  std::vector<double> b;         // element amounts (mol), components 1..NE
  std::vector<double> pressure;  // partial pressure (atm) by gas species number 1..NG (index - 1)
  double ratio = 0;              // p/n ratio (atm/mol)
  // The present phases of variable composition: identification number and
  // the amounts of the condensed elements 1..NEC in the phase.
  struct Phase {
    int id = 0;
    std::vector<double> amounts;
  };
  std::vector<Phase> variable;
};

// Reads the blocks of "RES.DAT" of a system with NE components, NG gas
// species and NEC condensed elements. Throws std::runtime_error naming the
// line when a block is not in the layout the engine writes.
std::vector<ListedEquilibrium> readListing(const std::string& text, int NE, int NG, int NEC);

// Element potentials by least squares over the gas species.
struct ElementPotentials {
  bool determined = false;
  std::vector<double> pi;         // components 1..NE (index - 1); NaN for those in `undetermined`
  std::vector<int> undetermined;  // elements without a gas species used (1-based)
  double worstResidual = 0;       // largest |sum_k a_ik pi_k - mu_i| of the species used
  int dropped = 0;                // species left out as off the fit (see the .cpp)
  std::string problem;
};
// a: per gas species its NE stoichiometric numbers; mu: its mu/RT (NaN for
// a species without a positive partial pressure, or out of the calculation).
ElementPotentials elementPotentials(const std::vector<std::vector<double>>& a, const std::vector<double>& mu);

// One phase of variable composition at the temperature for which the engine
// last ran GDAT. Composition values by model: 1 and 3 {x = z1/z2}; 2 and 4
// {x = z1/(z2+z3), y = z2/(z2+z3)}; 6 the four mole fractions; 7 {y} of
// c1_y c2_(X-y) ...; 8 {x} of c1_x c2_n2 ... .
class VariablePhase {
 public:
  // The phase with identification number id. The engine must stay alive and
  // keep its temperature while this object is used.
  VariablePhase(Engine& e, int id);

  int id() const { return id_; }
  int model() const { return model_; }
  // The composition values of the phase holding `amounts` of the condensed
  // elements 1..NEC.
  std::vector<double> composition(const std::vector<double>& amounts) const;
  // D/RT per formula unit; NaN outside the composition range of the phase.
  double drivingForce(const std::vector<double>& c, const std::vector<double>& pi) const;
  // The potential of `element` (a component of the phase) that the phase
  // holding `amounts` implies, given the potentials of its other components
  // in pi: its component potential (models 1 to 6), or the share that makes
  // G = sum nu_k pi_k (models 7 and 8). NaN when it cannot be had.
  double impliedPotential(int element, const std::vector<double>& amounts, const std::vector<double>& pi) const;

  struct Minimum {
    std::vector<double> c;
    double D = 0;
  };
  Minimum minimum(const std::vector<double>& pi) const;

  // Models 1 to 4: widens the range of x (of x1 for models 2 and 4) to take
  // in the composition c. The engine evaluates these models beyond their
  // range (each evaluation there writes a warning line to the listing) and
  // a phase may settle there: its equilibrium is then the minimum of the
  // model as the engine evaluates it. True when c lay outside the range.
  bool widenTo(const std::vector<double>& c);

  // How far a listed composition may lie from the minimiser: the rounding
  // margin and, for models 7 and 8, two steps of the last decade of their
  // search (the search can only end on its lattice; see the .cpp).
  double compositionTolerance() const;
  // What the rounding of the listing leaves unknown in each composition
  // value at the minimiser c: the ratio of two amounts of 7 significant
  // digits (up to 1e-6 of the value), and the move of the minimiser with
  // the element potentials (each good to about 1e-7 RT), the inverse of the
  // curvature of D times that: where D is flat in one direction (a regular
  // solution near its critical point) the minimiser is known only so well.
  std::vector<double> roundingSpread(const std::vector<double>& c, const std::vector<double>& pi) const;
  // Names of the composition values ("y", "x", "x, y", "x1..x4").
  std::string valueNames() const;

 private:
  // Free coordinates u of the minimisation and the map to composition
  // values: models 2 and 4 run over (x1, y) with x = x1 + (1 - y) delta
  // (the branch range is a box there), model 6 over three mole fractions.
  std::vector<double> valuesOf(const std::vector<double>& u) const;
  double D(const std::vector<double>& u, const std::vector<double>& pi) const;
  bool inside(const std::vector<double>& u) const;
  std::vector<double> gradient(const std::vector<double>& u, const std::vector<double>& pi) const;
  // Models 1 to 6: the component potentials at the amounts z (in the order
  // of the components), from the model's composition routine.
  std::vector<double> componentPotentials(const std::vector<double>& z) const;
  double mean78(double c, double& slope) const;  // G/RT per formula unit and dG/dc

  Engine* e_;
  int id_, m_, model_, n_;
  std::vector<int> comp_;        // element numbers of the components
  std::vector<double> lo_, hi_;  // box of the free coordinates (model 6: each fraction)
  double delta_ = 0;             // models 2 and 4
  // Models 7 and 8.
  double X_ = 1, G1_ = 0, G2_ = 0, W_ = 0, RT_ = 0, step_ = 0;
  int kind_ = 0;
  std::vector<double> L_;   // Redlich-Kister terms (cal/mol)
  std::vector<double> nu_;  // stoichiometric numbers of all components per formula unit (models 7, 8)
};

// The verdict on one phase in one equilibrium.
struct PhaseVerdict {
  int id = 0, model = 0;
  bool present = false;
  std::string names;              // names of the composition values
  std::vector<double> reported;   // composition values from the listed amounts (present phases)
  std::vector<double> minimiser;  // composition of minimum D
  double Dreported = 0;           // D at the reported composition (present phases)
  double Dmin = 0;
  double distance = 0;  // largest difference of a composition value
  double compositionTolerance = 0;
  double allowed = 0;         // the tolerance of the value at `distance`, with the rounding spread
  bool outsideRange = false;  // present beyond the range of x of its model (models 1 to 4)
  bool holds = false;
  std::string text() const;
};

// Judges a phase: an absent phase needs min D >= -tolerance; a present
// phase needs |D(reported)| <= tolerance and the reported composition within
// the phase's composition tolerance of the minimiser. `amounts` is null for
// an absent phase.
PhaseVerdict judge(const VariablePhase& phase, const std::vector<double>& pi, const std::vector<double>* amounts);

struct EquilibriumVerdict {
  enum class Kind { SeriesStep, Source, Sink };
  Kind kind = Kind::SeriesStep;
  int index = 0;  // series step from 0; 0 for the source, k for the k-th sink
  double T = 0;
  ElementPotentials potentials;
  std::vector<PhaseVerdict> phases;
  std::string problem;  // the check could not be made
  std::string note;     // how the element potentials were had, when not from the gas alone
  bool holds() const;
  std::string label() const;
};

struct RunVerdict {
  std::string problem;  // the run could not be checked at all
  std::vector<EquilibriumVerdict> equilibria;
  bool holds() const;  // no problem and every equilibrium holds
  std::string text() const;
};

// Checks the equilibria of the orvex run whose files are in `dir` (GM.TMP,
// the data file it names, RES.DAT).
RunVerdict checkRun(const std::filesystem::path& dir);

}  // namespace orvex::check
