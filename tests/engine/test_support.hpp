// Helpers of the engine tests: temporary working directories, a writer of
// small data files in the standard layout, and a run of the engine that
// captures its standard output and "RC.dat".
#pragma once

#include "engine/core/system_model.hpp"
#include "temp_files.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::test {

// The temporary working directory of every program's tests.
using TempDir = pelkaro::testsupport::TempDir;

struct GasSpec {
  std::string name;
  DataSet data;
  std::vector<int> stoich;  // NE numbers
  double start = 1e-8;
};

struct PhaseSpec {
  std::string name;
  DataSet data;
  std::vector<double> stoich;  // NEC numbers
  double molarMass = 100.0;
};

struct VariablePhaseSpec {
  std::string name;
  std::vector<DataSet> components;  // NEC data sets
  int nkokv = 2;
  std::vector<int> ikokv;  // NEC numbers
  int model = 1;
  std::vector<double> params;
  std::vector<double> start;  // NEC numbers
  std::vector<double> molarData;
};

struct DataFileSpec {
  std::string title = "System test";
  std::vector<std::string> elements;
  int NEC = 0;
  int NKR0 = 0, NKV0 = 0, ITMAX = 2000;
  std::vector<GasSpec> gases;
  std::vector<PhaseSpec> phases;
  std::vector<VariablePhaseSpec> variablePhases;
};

// The data file in the standard layout with the name block at the end.
std::string writeLayout0(const DataFileSpec& file);

// A command file: data file name, IFORM, ITYP, the mode, the amounts,
// pressure or volume and the temperature record.
std::string commandFile(const std::string& dataFile, int iform, int ityp, const std::string& mode,
                        const std::vector<double>& amounts, double pv, const std::string& temperatures);

struct RunResult {
  int exitStatus = -1;
  std::string out;  // standard output
  std::string rc;   // "RC.dat"
};

// The text of a file (empty when missing), of a file of examples/, and a
// text split into its lines.
std::string readFile(const std::filesystem::path& path);
std::string example(const std::string& name);
// The number at the start of `text` (leading blanks skipped, up to the next
// blank) as the engine's files write it ("950.", "0.1234D-03"); throws when
// it is not one.
double listedNumber(std::string_view text);

// Writes the command file "GM.TMP" and the data file of the job in `folder`
// into `dir`.
void copyJob(const TempDir& dir, const std::filesystem::path& folder, const std::string& dataFile);
std::vector<std::string> lines(const std::string& text);

// Runs the engine in `dir`.
RunResult runIn(const TempDir& dir);

}  // namespace orvex::test

#include "engine/core/engine.hpp"

#include <functional>
#include <memory>
#include <sstream>

namespace orvex::test {

// An engine with a data file read in (standard layout) and the job set:
// amounts (mol), P mode with the pressure (atm) or V mode with the volume (l).
struct Loaded {
  std::ostringstream out;
  std::unique_ptr<Engine> e;
};
std::unique_ptr<Loaded> loadSystem(const std::string& dataText, const std::vector<double>& amounts, bool pMode,
                                   double pv, int iform = 0);

// GDAT at T and a minimisation from the current amounts; returns its code.
int equilibrate(Engine& e, double T);

// Checks of an equilibrium that every test applies: the element balances to
// `balanceTol` relative, every present phase with a positive amount, no
// absent pure phase with a negative driving force, every gas species in the
// calculation at the element potentials.
void expectEquilibrium(const Engine& e, double balanceTol = 1e-10);

// The checks of an equilibrium with phases of variable composition of
// models 1 to 4: the element balances to `balanceTol` relative (and to
// 1e-10 of the system's amount: the unpivoted linear solutions of the
// standard iteration leave a trace element beside the large amounts up to
// that far off), every present
// pure phase positive, no absent pure phase
// with a driving force below -`potentialTol`, every gas species above
// 1e-14 of the system at the element potentials to `potentialTol`; every
// present phase of variable
// composition has positive amounts whose component potentials (its
// composition routine at the new amounts) equal the element potentials to
// `potentialTol`; no absent one has a driving force below -`potentialTol`
// at any point of a grid over its compositions much finer than the one of
// the addition test (x over its range in 400 steps, y of models 2 and 4 in
// 200 steps and towards both ends). The solver state is left as it was.
void expectVariablePhaseEquilibrium(Engine& e, double balanceTol, double potentialTol);

// A transport in process, in the order of the run control: the source
// equilibrium at T2 with the job as loaded, then the source gas phase at
// the source pressure at the sinks T2 + dT, T2 + 2 dT, ... down to
// lastSink. `atEquilibrium` sees the engine after each successful
// minimisation (the source first). Returns 0, or the code of the first
// minimisation that failed.
int transportInProcess(Engine& e, double T2, double lastSink, double dT,
                       const std::function<void(Engine&)>& atEquilibrium);

// Partial pressure (atm) of the gas species with identification number id.
double partialPressure(const Engine& e, int id);
// Amount of the pure phase with identification number id (0 when absent).
double pureAmount(const Engine& e, int id);

}  // namespace orvex::test
