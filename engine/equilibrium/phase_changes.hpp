// Changes of the phase assemblage during the minimisation, one phase at a
// time: the damping step, the addition test, the exchange after a singular
// system (Tausch), the gas elimination (SORTGS) and the reorder operations
// that keep present phases at the front (SORTKR, SORTKV).
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// Shortens a step that would make an amount negative and eliminates the
// condensed phase that runs out first. Returns the identification number of
// the eliminated phase when it is reported (0 otherwise); `eliminated`
// tells whether a phase left at all.
int dampingStep(Engine& e);

// Result of the addition test.
struct AdditionResult {
  bool added = false;
  int rc = 0;  // a failure of the driving-force evaluation (the minimisation adds 30)
};

// Looks for the absent phase with the most negative driving force and lets
// it enter. `reported` is the identification number the damping step
// reported in this cycle (0 for none).
AdditionResult additionTest(Engine& e, int reported);

// An absent phase at `position` joins the present ones: a variable phase
// with the trial composition of its driving-force search (YKV0), a pure
// phase with the amount 0. ITAUSCH records the addition.
void enterVariablePhase(Engine& e, int position);
// A mixed compound (model 7 or 8) entering at position m: a small amount
// in the composition its search holds fixed.
void enterMixedCompound(Engine& e, int m);
void enterPurePhase(Engine& e, int position);

// The present phase at `position` leaves; the phase from the last present
// position takes its place with its amounts (the new amounts too when
// `withNew`).
void removeVariablePhase(Engine& e, int position, bool withNew);
void removePurePhase(Engine& e, int position, bool withNew);

// The exchange after a singular system right after an addition. Returns 0
// on success, 1 when the new phase cannot be expressed by the old ones, 2
// when the gas phase would have to leave.
int Tausch(Engine& e);

// Gas elimination: species whose new amount is below kEliminatedGasAmount
// leave the calculation (they keep that amount).
void SORTGS(Engine& e);

// Exchange positions k and NKRA (pure phases) or k and NKVA (variable
// phases) of everything that belongs to the phase, but not its amounts.
void SORTKR(Engine& e, int k);
void SORTKV(Engine& e, int k);

// Exchange of two positions of everything that belongs to a species or
// phase (position map, potentials, stoichiometry, model data), with the
// inert gas followed. Amounts are not moved.
void swapGasPositions(Engine& e, int i, int j);
void swapPurePositions(Engine& e, int i, int j);
void swapVariablePositions(Engine& e, int i, int j);

}  // namespace orvex
