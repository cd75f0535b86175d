// The Gibbs energy minimisation with element potentials as Lagrange
// multipliers: in every cycle the potentials of the present species are
// linearised around the current amounts, one symmetric linear system of at
// most 20 unknowns gives the element potentials and the new totals, a step
// that would make an amount negative is shortened, and the assemblage of
// phases changes one phase at a time.
#pragma once

#include "engine/engine.hpp"

namespace orvex {

// Failure codes of the minimisation (the run control reports 4000 + code).
namespace min_code {
inline constexpr int IterationsExceeded = 1;
inline constexpr int TooManyUnknowns = 2;
inline constexpr int NoGasLeft = 3;
// At constant pressure every element condenses: no gas phase is stable.
inline constexpr int NoGasPhase = 4;
inline constexpr int ExchangeBase = 10;   // + the code of Tausch
inline constexpr int ModelBase = 30;      // + the code of POTMAT or GDiff
inline constexpr int DependentBase = 50;  // + the dependent column
}  // namespace min_code

// Minimises the Gibbs energy at e.run.TSYS from the current amounts.
// Returns 0 with the equilibrium in YGSN, YKRN, YKVN, POTK and FSYS, or a
// failure code. Non-positive arguments of logarithms and matrix entries that
// are not numbers end the run with a trace line (TraceAbort).
//
// The long-standing iteration runs first; where it ends with a failure that
// a regular equilibrium must not give (too many cycles, a failed exchange,
// a dependent column, every gas species eliminated), the careful path of
// careful_minimisation.hpp computes the equilibrium again from the gas
// alone and e.sol.recovery records that it did.
int minimise(Engine& e);

// The long-standing iteration alone, without the careful path.
int minimiseStandard(Engine& e);

// The long-standing iteration with the composition of every mixed compound
// held where it is (no composition search), from the current amounts; where
// it fails as a regular equilibrium must not, the careful path.
int minimiseAtFixedComposition(Engine& e);

// ln of the pressure factor: ln PVSYS in P mode, ln(R T / V) in V mode.
double pressureFactorLog(const Engine& e);

}  // namespace orvex
