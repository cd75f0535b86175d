// Run-control state of the engine: the job from the command file and the
// progress of the run. Lives for the whole process.
#pragma once

#include "engine/core/one_based_arrays.hpp"
#include "engine/core/system_model.hpp"

#include <string>
#include <vector>

namespace orvex {

// Gas constant for p V = n R T in l atm/(mol K). The run control and the
// summaries use its single-precision value, the result listing the exact one.
inline constexpr double kGasConstantLatm = 0.08207;
inline constexpr double kGasConstantLatmSingle = static_cast<double>(0.08207f);  // 0.0820700004696846

struct RunSwitches {
  bool inertGas = false;          // position 1 of "Variationen"
  bool mixing = false;            // position 2
  bool cluster = false;           // position 3
  bool partialPressures = false;  // position 4: "Partialdruecke.dat"
  bool timeDependent = false;     // position 5
};

// The inert gas of the inert-gas variation: a gas-only component that forms
// exactly one gas species.
struct InertGasState {
  int species = 0;       // identification number of the inert gas species, 0 = none
  int component = 0;     // its component (the inert element)
  double setAmount = 0;  // BKOMP of the inert element as the command file gives it
  long long ladder = 1;  // ladder factor: trial amounts ladder * 1e-9 mol
  int toggle = 0;
  // The pressure before the variation let it follow the amount of gas (P mode).
  double keptPressure = 0;
  bool pressureKept = false;
  // Values replaced while the results are written with the set amount.
  double savedAmount = 0, savedPressure = 0, savedComponent = 0;
  bool shown = false;
};

// The mixing variation of the last model-7 phase.
struct MixingState {
  double S = 0;   // a1 + a2 of the recorded starting amounts
  double f0 = 0;  // start fraction a1 / S
  int state = 1;  // 1..6
  int counter = 0;
  double a1Start = 0, a2Start = 0;  // recorded starting amounts of the two end members
};

// Data sets found used outside their temperature range in this run (one
// start of the engine, over all its passes): each data set is reported
// once. The flags are kept by identification number.
struct RangeNotes {
  Vec1<bool, MaxNG> gas;
  Vec1<bool, MaxNKR> pure;
  Mat1<bool, MaxNEC, MaxNKV> component;  // (condensed element, phase)
  Mat1<bool, 2, MaxNKV> endMember;       // models 7 and 8
  // Lines not yet written, and whether those held have been written with an
  // equilibrium: the next temperature then starts afresh. Lines of an
  // equilibrium that is never written (a failed cell of a cluster run) go
  // out with the next one.
  std::vector<std::string> pending;
  bool written = false;
};

struct RunState {
  // Command file "GM.TMP".
  std::string DATFIL;  // data file name (first 30 characters of record 1, trailing blanks removed)
  int IFORM = 0;       // data file layout: 0, 1 standard; >= 2 interval polynomial
  int ITYP = 1;        // 1 one equilibrium, 2 temperature series, 3 transport, 4 transport after the source step
  int NE = 0;          // components as the command file gives them
  std::string modeText = "P ";  // record 3 as written (two characters)
  bool PMODUS = true;           // true: P mode (pressure given); false: V mode (volume given)
  Vec1<double, MaxNE> BKOMP;    // total amount of each component (mol)
  double PVSYS = 0;             // pressure (atm) in P mode, volume (l) in V mode
  double TSYS = 0;              // current system temperature (K)
  double TMIN = 0;              // first temperature of a series; last sink temperature of a transport
  double TMAX = 0;              // last temperature of a series; source temperature of a transport
  double DT = 0;                // temperature step (K)

  int ISTEP = 0;  // equilibria started since the process began
  long long equilibria = 0;  // minimisations started in this run (sources and sinks), see RunLimits
  int IERR = 0;   // error code of the run (0 while all is well)
  RunSwitches switches;
  int amountStep = 1;  // amount step counter
  bool transportFlag = false;

  // Numbers of phases in the assemblage to which the amount resets return.
  int resetNKRA = 0;
  int resetNKVA = 0;
  double savedPVSYS = 0;     // PVSYS kept for the inert-gas variation
  double ratio = 0;          // p/n ratio r of the source gas phase (source step)
  double complementary = 0;  // vapour volume (P mode) or pressure (V mode) of the last equilibrium
  InertGasState inert;
  MixingState mixing;
  RangeNotes ranges;
};

}  // namespace orvex
