// The run switches of "Variationen" and the automatic variations that retry
// a failed minimisation.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// Reads "Variationen" once per process. A missing file leaves every switch
// off (with a note on standard output); a read error returns 1 (the run
// control reports error_stage::SwitchesUnreadable).
int readSwitches(Engine& e);

// Finds the inert gas of the system (a gas-only component with exactly one
// gas species) and switches its variation on; writes a note when there is
// none. Once per pass.
void findInertGas(Engine& e);

// Inert-gas variation after a failed minimisation with code `rc`: returns 0
// when it has prepared a retry, `rc` when it gives up.
int inertGasVariation(Engine& e, int rc);

// Mixing variation of the last model-7 phase: same contract.
int mixingVariation(Engine& e, int rc);

// After a successful minimisation: the ladder and the mixing counter start
// again.
void clearVariationState(Engine& e);

// While the results of an equilibrium are written, the inert gas counts with
// the amount of the job (and in P mode the pressure before the variation);
// afterwards the trial amount comes back.
void showInertGasAtItsSetAmount(Engine& e);
void restoreInertGasAfterOutput(Engine& e);

}  // namespace orvex
