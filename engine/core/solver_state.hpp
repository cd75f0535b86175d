// The state of the Gibbs energy minimisation.
//
// Species and phases are addressed by position. The position maps IGS, IKR
// and IKV give the identification number (the number in the data file) of
// the species at each position. Present species stand at the front: gas
// species 1..NGA are taken into the calculation, pure phases 1..NKRA and
// phases of variable composition 1..NKVA are present. Everything that moves
// with a species when positions are exchanged (stoichiometry rows, standard
// potentials, model data) is held here per position; the system model keeps
// the same data under the identification numbers.
//
// All potentials are dimensionless (mu / RT). All storage is fixed.
#pragma once

#include "engine/core/one_based_arrays.hpp"
#include "engine/core/system_model.hpp"

namespace orvex {

inline constexpr int MaxUnknowns = 20;                                // NE + 1 + NKVA + NKRA
inline constexpr int kMatrixStore = MaxUnknowns * (MaxUnknowns + 1);  // 420 places

// State of the outer composition search of a model-7 or model-8 phase: the
// scalar part, reset at the start of every minimisation, and the scan table,
// which is read only below tableIndex (every entry there written by the
// current search) and so needs no clearing.
struct CompositionSearchState {
  bool active = false;    // set at the first entry of a minimisation with such a phase
  int model = 0;          // 7 or 8: the model of the phase searched
  int id = 0;             // its identification number
  bool finished = false;  // the search has settled on its composition
  double ESYS = 0;        // energy of the system / RT
  double EminGlobal = 0;  // lowest energy found
  double YBEST = 0;       // composition value belonging to it
  int k = 0, kmax = 0;    // decade of the step 10^-k and its end value
  int d = 1;              // direction +1 or -1
  bool improved = false;
  int stepCounter = 0;
  int totalSteps = 0;
  int tableIndex = 1, tableLimit = 1000, solvedPoints = 0;
  int failureCode = 0;   // code of a search that failed (70 and the like)
  int compositions = 0;  // compositions tried by the search of this minimisation
  // The scans sweep both sides of an origin: from the origin in direction d
  // to the end of the range (or of the sweep), then from the origin the
  // other way. The points of a sweep lie on origin - j * 10^-k * d.
  double start = 0;  // the composition value the search started from
  double origin = 0;
  int sweepStep = 0;       // j of the current point
  bool otherSide = false;  // the sweep has turned (or has only one side)
  // The phase was in the assemblage when the search began, so the amount
  // reset before each new composition brings it back: the search goes on
  // past a trial composition at which the phase was eliminated.
  bool returnsWithReset = false;
  // Mod7Test: the phase was absent at the best point; the descent has
  // walked a plateau without the phase to the end of the range once.
  bool bestAbsent = false;
  bool plateauTurned = false;
};

struct CompositionSearch : CompositionSearchState {
  Vec1<double, 1000> ESCAN;
  Vec1<double, 1000> YSCAN;
  Vec1<bool, 1000> SOLVED;  // the minimisation at YSCAN(n) succeeded

  // Back to the state before any search, leaving the table as it is.
  void reset() { static_cast<CompositionSearchState&>(*this) = CompositionSearchState{}; }
};

// What the careful path of the minimisation did to the last equilibrium:
// computed it after the long-standing iteration had failed with
// `failedCode`, or refined a result of the long-standing iteration whose
// element balances missed the job's amounts by `imbalance` (relative) or
// whose gas potentials missed the element potentials by `residual` (RT).
// The listings say so.
enum class RecoveryKind { None, Recovered, Refined };
struct RecoveryNote {
  RecoveryKind kind = RecoveryKind::None;
  int failedCode = 0;
  double imbalance = 0;
  double residual = 0;
  double change = 0;  // refined: the largest relative change of an amount that counts
};

// A mixed compound whose composition was finished after its search (see
// composition_finish.hpp): the phase, and the composition value the search
// had ended at and the one of the equilibrium. The listings say so.
struct CompositionNote {
  bool moved = false;
  int id = 0;     // identification number of the phase
  int model = 0;  // 7 (y) or 8 (x)
  double from = 0, to = 0;
  // The search's minimisation failed with this code (4000 + code) at one
  // of its trial compositions; the equilibrium was computed at `from`.
  int failedCode = 0;
};

struct SolverState {
  // Position maps and counts.
  Vec1<int, MaxNG> IGS;
  Vec1<int, MaxNKR> IKR;
  Vec1<int, MaxNKV> IKV;
  int NGA = 0, NKRA = 0, NKVA = 0;

  // Per position: gas species. The stoichiometric numbers are whole numbers
  // (at most 1000, the data file's check); held as doubles, so that the sums
  // of every cycle need no conversion: a product of two is exact either way.
  Mat1<double, MaxNG, MaxNE> AGS;
  Vec1<double, MaxNG> G0GS;
  Vec1<double, MaxNG> YGS, YGSN, MUGS;

  // Per position: pure condensed phases.
  Mat1<double, MaxNKR, MaxNEC> AKR;
  Vec1<double, MaxNKR> G0KR;
  Vec1<double, MaxNKR> YKR, YKRN;

  // Per position: phases of variable composition.
  Vec1<int, MaxNKV> MODKV, NKOKV;
  Mat1<int, MaxNEC, MaxNKV> IKOKV;
  Mat1<double, MaxNEC, MaxNKV> G0KV, YKV0, YKV, YKVN, MUKV;
  Mat1<double, MaxPKV, MaxNKV> PKV;
  Vec1<double, MaxNKV> XKV8, YKVT, GKV;
  Arr3<double, MaxNEC, MaxNEC, MaxNKV> DKV;
  Mat1<double, MaxNEC, MaxNEC> HESS;  // component matrix of one phase from its model routine

  // Element potentials and cycle-wide values.
  Vec1<double, MaxNE> POTK, BGS;
  double FSYS = 0, EPS = 0, NGSUM = 0, LNPF = 0, GGSM = 0;
  int NIT = 0;
  int ITAUSCH = 0;  // last change of the assemblage: +1/+2 added, -1/-2 eliminated, 0 none

  // The linear system, column by column, right-hand side last.
  Mat1<double, MaxUnknowns, MaxUnknowns + 1> CMAT;
  Vec1<double, MaxUnknowns> XVEKT;

  // Memory of the extended phase-addition test (GDiff).
  Mat1<double, 3, MaxNKV> HIST;
  Vec1<int, 3> NHIST;
  int LEVEL = 1;

  // Model-7/8 composition values and search.
  double Yaktuell = 0;
  CompositionSearch search;
  // The success counter of the searches (1 + minimisations completed in the
  // current amount step) is the run's amount step counter, RunState::amountStep.

  // Inert gas followed through position exchanges (0 = none).
  int inertGasPosition = 0;

  // Set by every minimisation.
  RecoveryNote recovery;
  CompositionNote composition;
};

// The position that holds the identification number id in a position map
// (IGS, IKR, IKV), or one past the table (N + 1) when none does: every test
// `position <= count of present ones` then reads it as absent. The maps are
// a permutation of 1..N from initialisePositions on, so only an id outside
// 1..N (no phase, as the search of a system without mixed compound holds)
// is not found.
template <int N>
int positionIn(const Vec1<int, N>& map, int id) {
  for (int i = 1; i <= N; ++i)
    if (map(i) == id) return i;
  return N + 1;
}

// Position of the gas species / pure phase / variable phase with
// identification number id.
inline int gasPosition(const SolverState& v, int id) { return positionIn(v.IGS, id); }
inline int purePosition(const SolverState& v, int id) { return positionIn(v.IKR, id); }
inline int variablePosition(const SolverState& v, int id) { return positionIn(v.IKV, id); }

}  // namespace orvex
