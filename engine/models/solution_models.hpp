// Phases of variable composition inside the minimisation: POTMAT, which
// turns the component potentials of the composition routines into what the
// linear system needs, the driving force of an absent phase (GDiff), and
// the helpers of the model-7 phase (its end members split by the
// composition value Yaktuell).
//
// A data file without phases of variable composition never calls these.
// docs/models.md describes the models and their parameters for chemists.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// Fills MUKV and DKV of the present phases of models 1 to 6 (YKVT must be
// set). Returns 0, or the position m of a phase that could not be evaluated.
int POTMAT(Engine& e);

// Driving force D of the absent phase at position m (models 1 to 4, 6).
// Returns 0, or the composition routine's code (m for an unknown model).
int GDiff(Engine& e, int m, double& D);

// Re-splits the two end members of the model-7 phase at position m by the
// current composition value Yaktuell, keeping their sum (current amounts).
void resplitModel7(Engine& e, int m);

// Position of the last phase (highest identification number) with model 7,
// 0 when there is none, and its scan mode (0 when there is none).
int lastModel7Position(const Engine& e);
int model7ScanMode(const Engine& e);

// Sink step of a transport: the model-7 phase is rebalanced by its current
// composition value before the amounts are reset.
void rebalanceModel7(Engine& e);

}  // namespace orvex
