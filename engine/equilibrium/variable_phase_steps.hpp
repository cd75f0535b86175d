// Step control for the phases of variable composition of models 1 to 6 on
// the careful path of the minimisation, and the check of their component
// potentials after it.
//
// A phase enters with the trial composition of its driving-force search at
// 1e-8 mol of each component, whatever the job holds; the deposit of a
// transport sink may be 1e-11 mol or, of an element the source gas carries
// only in traces, 1e-22 mol. And the phases of models 3 and 4 describe
// defects on sites that must stay partly empty: the potential of the
// non-metal rises as -3 ln u while the empty fraction u of the sites goes
// to zero, and a Newton step that fills them all lands where the model has
// no value.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// Scales the new amounts YKVN of the phase at position m (models 1 to 6,
// just entered) down to at most 1 % of what the scarcest of its components
// allows with the job's amounts BKOMP; its composition stays. A phase that
// asks for less, or one with a component the job holds none of, keeps its
// amounts.
void sizeEnteringPhase(Engine& e, int m);

// The number of defect branches of the phase at position m: 1 for model 3,
// 2 for model 4, 0 for every other model.
int defectBranches(const SolverState& v, int m);

// The empty sites (mol) of defect branch `branch` of the phase at position
// m: s u times the metal amount of the branch, positive while the
// composition of the branch lies below its upper limit; at the new amounts
// YKVN or at the present amounts YKV.
double emptySites(const SolverState& v, int m, int branch, bool newAmounts);

// False when the new amounts would fill every empty site of a defect branch
// whose sites are partly empty at the present amounts.
bool emptySitesRemain(const SolverState& v);

// The largest difference, in RT, between a component potential of a present
// phase of models 1 to 6 (at the result's amounts) and its element
// potential: where the cycles stop on their test of the gas, the
// composition of such a phase may still be 1e-6 from its minimum.
double worstComponentResidual(Engine& e);

}  // namespace orvex
