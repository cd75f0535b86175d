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
inline constexpr int kMaxGasSpecies = 22;
inline constexpr int kMaxComponents = 12;
inline constexpr int kMaxCondensed = 12;
inline constexpr int kMaxRows = 50;

enum class ResultKind { None, Gas, Transport };

// Units of the migration rates (the viewer's "Migration rates" choice).
enum class MigrationUnit : int {
  MolPerHourCm = 0,  // 10^-6 mol/(h cm)
  MolPerHour = 1,    // 10^-6 mol/h
  MgPerHour = 2,     // mg/h
};

struct ResultSet {
  ResultKind kind = ResultKind::None;
  std::string fileName;
  std::string title;
  int NG = 0, NE = 0, NKR = 0, NKV = 0;
  std::vector<std::string> components;      // NE symbols of one or two letters
  std::vector<std::string> gasNames;        // NG names
  std::vector<std::string> condensedNames;  // NKR names
  // The names as the data file writes them ("CuCl (l)" for "CuCll"), for
  // legends and the listing on screen; files keep the names above.
  std::vector<std::string> gasShown, condensedShown;
  std::vector<double> molarMasses;          // NKR, g/mol

  // Rows as read.
  std::vector<double> T;                     // K
  std::vector<std::vector<double>> lgp;      // [r][k], lg p in atm; a 0 read is stored as -30
  std::vector<std::vector<int>> present;     // [r][j] presence flags (.gas rows, row 0 of .tra)
  std::vector<std::vector<double>> rawRate;  // [r][j] raw migration rate (.tra rows 1.., row 0 all 0)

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
  std::vector<std::vector<double>> migration;  // [r][j] in the chosen unit (.tra only)

  bool loaded() const { return kind != ResultKind::None; }
  int rows() const { return static_cast<int>(T.size()); }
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
// with ".gas" and ".tra". A file that cannot be opened, declares phases of
// variable composition (message "Result files with non-stoeciometric phases
// are not implemented yet") or exceeds the tables is refused and the
// previous result set stays. Otherwise the previous set is cleared first;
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
// row; the plots leave such points out.
void Recompute(ResultSet& set);

// Fills the migration-rate table in `unit` from the raw rates, the transport
// distance s (cm), the cross-section q (cm^2) and the molar masses.
void ConvertMigrationRates(ResultSet& set, double distance, double crossSection, MigrationUnit unit);

// Parsing helpers, exposed for the tests.
// Splits a name-list line at its commas; within an entry only the characters
// `keep` accepts stay, in order; components keep at most two letters.
enum class NameList { Components, Gases, Condensed };
std::vector<std::string> parseNameList(const std::string& line, NameList kind);
// The coefficient of every component in `name`: whole numbers for gas
// species, reals for condensed phases (which may hold "." in coefficients).
std::vector<double> stoichiometryFromName(const std::string& name, const std::vector<std::string>& components,
                                          bool condensed);

}  // namespace pelkaro::viz
