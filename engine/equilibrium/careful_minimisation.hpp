// The careful path of the minimisation: computes an equilibrium again when
// the long-standing iteration has failed on it.
//
// The long-standing iteration lets a condensed phase enter as soon as its
// driving force is negative at the current element potentials, often long
// before they have converged. At constant pressure the phase rule allows at
// most as many phases as components, so a phase that enters early can make
// the linear system singular; the exchange may then find only the gas phase
// to remove, a dependent column may remain, or phases may enter and leave
// in turn until the cycles run out. None of this says anything about the
// chemistry: the equilibrium exists and is regular.
//
// The careful path starts again from the gas alone (the starting amounts
// of the data file) and changes the assemblage only at converged element
// potentials:
//   1. Converge the current assemblage with the same Newton cycle (a step
//      that would make an amount negative, or fill every empty site of a
//      defect phase of model 3 or 4, is shortened and the phase that runs
//      out leaves), the linear system solved with scaling and complete
//      pivoting and the cycle repeated until no gas amount changes by more
//      than 1e-10 of itself.
//   2. Evaluate the driving force of every absent phase at those
//      potentials. When none is negative, that is the equilibrium.
//   3. Otherwise the phase with the most negative driving force enters (a
//      phase of variable composition with at most 1 % of what its scarcest
//      component allows).
//      When the phase compositions (with the gas composition at constant
//      pressure) would become dependent, one present phase must leave:
//      each possible choice is converged in turn.
//   4. The new assemblage is kept only when its converged Gibbs energy
//      (Helmholtz energy at a fixed volume) lies below the current one;
//      otherwise the candidate is held back and the next one is tried. The
//      energy falls at every change, so no assemblage comes back and the
//      search ends.
// All cycles of the careful path together keep within the job's ITMAX.
// At constant pressure, when the condensed phases can hold every element
// below the total pressure, no gas phase is stable; the careful path then
// reports that (code 4) instead of searching.
//
// A result of the long-standing iteration is refined the same way (further
// cycles from it, then the driving forces checked) when its element
// balances miss the job's amounts by more than 1e-7 of an element's amount:
// the unpivoted solution of a badly scaled system (a trace element beside
// the transport agent) can lose the last digits of a trace element.
//
// Systems with a mixed compound (model 7 or 8) keep the long-standing path:
// their composition search steers the minimisation from outside.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// Failure codes of the long-standing iteration that a regular equilibrium
// must not give: more than ITMAX cycles (1), all gas species eliminated
// (3), a failed exchange (11, 12), a dependent column (51..70 with the
// column).
bool recoverable(int code);

// Computes the equilibrium by the careful path after the long-standing
// iteration ended with `failedCode`. Returns 0 with the equilibrium held as
// after a successful minimisation (and e.sol.recovery set), the code 4 when
// no gas phase is stable at the pressure, or `failedCode` when the careful
// path finds no equilibrium either.
int minimiseCarefully(Engine& e, int failedCode);

// The amount of element k in the new amounts (YGSN, YKRN, YKVN): gas,
// pure phases and variable phases.
double elementInEquilibrium(const Engine& e, int k);

// The largest relative difference between an element's amount in the new
// amounts (YGSN, YKRN, YKVN) and the job's amount BKOMP.
double worstElementBalance(const Engine& e);

// The largest difference, in RT, between the chemical potential of a gas
// species and the sum of its element potentials, over the species above
// 1e-14 of the system's amount: the relative change of its amount that one
// more Newton cycle would still make.
double worstGasResidual(const Engine& e);

// Continues the minimisation from a successful result of the long-standing
// iteration whose balances miss by `imbalance` (relative) or whose gas
// amounts have not settled. Keeps the refined equilibrium when it converges
// with balances that are not worse and changes an amount that counts by
// more than kKeepTolerance (e.sol.recovery records it), the standard
// result otherwise.
// `componentResidual` is worstComponentResidual of the standard result:
// where it exceeds kResidualTolerance, a refined result that lowers it is
// kept however little it changes the amounts.
void refineCarefully(Engine& e, double imbalance, double residual, double componentResidual = 0);

// Element balances that miss by more than kBalanceTolerance (relative), gas
// potentials that miss by more than kResidualTolerance (RT), or a result
// that one Newton step on the element potentials would still change by
// more than kResidualTolerance in an amount above 1e-8 of the system
// (predictedNewtonChange), are refined: the long-standing iteration stops
// on its own test, which may leave a trace species or a small deposit 1e-5
// from the minimum. The refined result
// replaces the standard one only where it changes an amount above 1e-8 of
// the system by more than kKeepTolerance of itself: a result that is right
// to that accuracy stays as it was, to the last printed digit.
inline constexpr double kBalanceTolerance = 1e-7;
inline constexpr double kResidualTolerance = 5e-7;
inline constexpr double kKeepTolerance = 1e-6;

}  // namespace orvex
