#pragma once
// Newton's method on the element potentials for a fixed assemblage of gas
// and pure condensed phases. The unknowns are the element potentials, the
// amounts of the condensed phases and (at constant pressure) the gas
// amount; every gas amount follows from the potentials exactly,
// n_i = n_gas exp(sum_k a_ik pi_k - g_i - ln P), so a trace species keeps
// all its digits however small it is. The long-standing iteration works on
// linearised amounts instead; where a trace is the small excess of one
// element over a compound holding nearly all of two (Ma4 beside Ma3Mb with
// a : b a little above 3), its last digits are lost there in the rounding
// of the large amounts, and these steps restore them.
#include "engine/core/engine.hpp"

namespace orvex {

// The amount of the system in its present state: gas species, pure phases
// and the components of the phases of variable composition (mol).
double amountOfTheSystem(const Engine& e);

// The largest relative change of an amount above 1e-8 of the system that
// one Newton step from the current result (potentials POTK, amounts YGSN
// and YKRN) would make; 0 where the steps do not apply (phases of variable
// composition present other than mixed compounds, an element the job holds
// none of, too many unknowns) or the system is singular. The solver state
// is not changed. A mixed compound (model 7 or 8) counts as a
// stoichiometric phase at the composition its search holds.
double predictedNewtonChange(const Engine& e);

// True where a gas species the iteration eliminated (positions NGA+1..NG,
// at 1e-40 mol) would, at the current element potentials, hold more than
// 1e-8 of the system: the elimination was an overshoot of an early cycle,
// and the long-standing iteration never tests such a species again.
bool eliminatedGasWouldReturn(const Engine& e);

// Newton steps from the current result until the amounts above 1e-8 of the
// system change by less than 1e-12; writes the potentials and amounts back.
// Returns false, with the state unchanged, where the steps do not apply or
// do not settle within a few steps (a condensed phase that would run out is
// not this routine's business).
//
// With `freePosition`, the position of a present mixed compound (model 7 or
// 8), its composition is an unknown as well, fixed by the stationarity of
// its driving force at the element potentials (the condition of
// equilibrium of its composition); the steps are then shortened where they
// would leave the range or make an amount negative.
bool polishWithPotentials(Engine& e, int freePosition = 0);

}  // namespace orvex
