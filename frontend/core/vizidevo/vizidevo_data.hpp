// VizIdevo's result data: one ".gas" (gas phase over a temperature series)
// or ".tra" (chemical vapour transport) file, copies of the engine's GASPH
// and TRANSP, and the quantities derived from it for transport work:
// partial pressures, solubilities of the components in the gas phase,
// transport efficiencies of the gas species and migration rates of the
// condensed phases.
//
// Indices are 0-based here: component c, gas species k, condensed phase j,
// row r (row 0 is the first temperature, the source of a transport).
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace pelkaro::viz {

// Table sizes of the viewer; a file beyond them is refused with a message.
// kMaxCondensed counts the pure phases and the phases of variable
// composition together; the engine has at most 3 of the latter.
inline constexpr int kMaxGasSpecies = 22;
inline constexpr int kMaxComponents = 12;
inline constexpr int kMaxCondensed = 12;
inline constexpr int kMaxVariablePhases = 3;
inline constexpr int kMaxRows = 50;

enum class ResultKind { None, Gas, Transport };

// Units of the migration rates (the viewer's "Migration rates" choice).
enum class MigrationUnit : int {
  MolPerHourCm = 0,  // 10^-6 mol/(h cm)
  MolPerHour = 1,    // 10^-6 mol/h
  MgPerHour = 2,     // mg/h
};

// A "condensed phase" j below runs over the NKR pure phases and then the
// NKV phases of variable composition (mixed crystals, nonstoichiometric
// phases): j = NKR + v for the phase of variable composition v.
struct ResultSet {
  ResultKind kind = ResultKind::None;
  std::string fileName;
  std::string title;
  int NG = 0, NE = 0, NKR = 0, NKV = 0;
  std::vector<std::string> components;      // NE symbols of one or two letters
  std::vector<std::string> gasNames;        // NG names
  std::vector<std::string> condensedNames;  // NKR + NKV names
  // The names as the data file writes them ("CuCl (l)" for "CuCll",
  // "Zn(y)Cd(1-y)S" for "ZnyCd1yS"), for legends and the listing on screen;
  // files keep the names above.
  std::vector<std::string> gasShown, condensedShown;
  std::vector<double> molarMasses;  // NKR, g/mol (pure phases only)

  // The names of the composition values of each phase of variable
  // composition, [v]: one for a phase whose file lines carry one value
  // (models 1, 3, 7, 8), two (x, y) for models 2 and 4. A name is the
  // variable the phase's name writes ("y" of Zn(y)Cd(1-y)S, "x" of
  // ZnS(x)), else "x" and "y" as the engine's listing calls them.
  std::vector<std::vector<std::string>> compositionNames;

  // Rows as read.
  std::vector<double> T;                     // K
  std::vector<std::vector<double>> lgp;      // [r][k], lg p in atm; a 0 read is stored as -30
  std::vector<std::vector<int>> present;     // [r][j] presence flags (.gas rows, row 0 of .tra)
  std::vector<std::vector<double>> rawRate;  // [r][j] raw migration rate (.tra rows 1.., row 0 all 0)
  // [r][v]: the composition of phase of variable composition v as the file
  // gives it in row r (where the phase is present, or deposited at a sink);
  // empty where it gives none.
  std::vector<std::vector<std::vector<double>>> composition;
  // [r][k]: the transport efficiencies the engine wrote (.tra rows 1..;
  // row 0 all 0; NaN for a field of asterisks). The engine forms them from
  // the gas amounts in full precision, for the last component as solvent.
  std::vector<std::vector<double>> engineEfficiency;

  // Stoichiometry from the names.
  std::vector<std::vector<int>> gasStoich;           // [k][c]
  std::vector<std::vector<double>> condensedStoich;  // [j][c]
  std::vector<bool> inCondensed;                     // [c]: positive coefficient in some condensed phase
  int NEC = 0;                                       // number of flagged components
  int solvent = 0;                                   // component of the balance pressure P*

  // Derived tables, for every row.
  std::vector<std::vector<double>> p;          // [r][k] = 10^lgp
  std::vector<double> Pstar;                   // [r] balance pressure of the solvent
  std::vector<std::vector<double>> lgLambda;   // [r][c], c < NEC
  std::vector<std::vector<double>> w;          // [r][k] transport efficiency
  // [r][j] in the chosen unit (.tra only). A phase of variable composition
  // has no molar mass in the file (it follows the composition): in mg/h its
  // entries are NaN, and `migrationMolPerHour` holds its rate for the
  // listing.
  std::vector<std::vector<double>> migration;
  std::vector<std::vector<double>> migrationMolPerHour;  // [r][j] in 10^-6 mol/h

  bool loaded() const { return kind != ResultKind::None; }
  int rows() const { return static_cast<int>(T.size()); }
  int phases() const { return NKR + NKV; }  // pure phases and phases of variable composition
  bool variable(int j) const { return j >= NKR; }
};

// Outcome of a load.
struct LoadResult {
  enum class Status {
    Loaded,     // the result set holds the file
    NotLoaded,  // the extension is neither ".gas" nor ".tra": the result set is now empty
    Refused,    // `message` says why; see loadResultFile for what happens to the previous set
  };
  Status status = Status::NotLoaded;
  std::string message;
};

// Loads `path` into `set`. The kind follows the extension, compared exactly
// with ".gas" and ".tra". Files with phases of variable composition open
// like the others: their extra header lines (the molar data) are passed
// over, and per row the presence or rate of each such phase and its
// composition lines are read. A file that cannot be opened or exceeds the
// tables is refused and the previous result set stays. Otherwise the
// previous set is cleared first;
// a malformed file then leaves it empty, with a message that names the file
// and the line. On success the derived quantities are computed with the
// default solvent and migration rates in mg/h for s = 12 cm, q = 1.2 cm^2.
LoadResult loadResultFile(const std::string& path, ResultSet& set);

// As loadResultFile, from text already in memory; `fileName` decides the
// kind and names the file in messages.
LoadResult loadResultText(std::istream& in, const std::string& fileName, ResultSet& set);

// The gas-only components (those without the flag), in their order: the
// choices of "Solvent component". The default is the last of them.
std::vector<std::string> solventChoices(const ResultSet& set);

// Sets the solvent from the position `choice` in solventChoices (component
// NEC + choice); a negative choice (none made) selects the last component.
void setSolvent(ResultSet& set, int choice);

// Fills p, P*, lg lambda and w from the rows. A balance pressure of 0 (no
// gas species holds the solvent) gives non-finite lg lambda and w in that
// row; the plots leave such points out. With the last component as solvent
// (the engine's choice) the efficiencies of a ".tra" are those the engine
// wrote; formed from the 5 decimals of lg p they would differ in the fourth
// digit of a large w. Another solvent, and a field of asterisks, give w
// formed from the partial pressures.
void Recompute(ResultSet& set);

// Fills the migration-rate table in `unit` from the raw rates, the transport
// distance s (cm), the cross-section q (cm^2) and the molar masses of the
// pure phases (phases of variable composition: see `migration`).
void ConvertMigrationRates(ResultSet& set, double distance, double crossSection, MigrationUnit unit);

// The composition of phase of variable composition v in row r, each value
// with its name (see compositionNames); empty when the row gives none.
struct CompositionValue {
  std::string name;
  double value = 0;
};
std::vector<CompositionValue> compositionOf(const ResultSet& set, int v, int r);
// The same as a text, "y = 0.03812" (two values: "x = ..., y = ...").
std::string compositionText(const ResultSet& set, int v, int r);

// Parsing helpers, exposed for the tests.
// Splits a name-list line at its commas; within an entry only the characters
// `keep` accepts stay, in order; components keep at most two letters.
enum class NameList { Components, Gases, Condensed };
std::vector<std::string> parseNameList(const std::string& line, NameList kind);
// The coefficient of every component in `name`: whole numbers for gas
// species, reals for condensed phases (which may hold "." in coefficients).
std::vector<double> stoichiometryFromName(const std::string& name, const std::vector<std::string>& components,
                                          bool condensed);
// The name of a phase of variable composition without its composition
// variables: groups in parentheses that hold one small letter besides
// digits and signs ("(y)", "(1-y)", "(x)") are dropped, so that
// "Zn(y)Cd(1-y)S" gives "ZnCdS". Those letters, without the state marks l,
// s and g, sorted, are its variable names (`variables`).
std::string withoutCompositionVariables(const std::string& name, std::vector<std::string>* variables = nullptr);

}  // namespace pelkaro::viz
