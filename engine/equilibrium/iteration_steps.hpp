// The steps of one iteration cycle of the minimisation, shared by the
// long-standing iteration and the careful path. Each works on the present
// species (gas 1..NGA, pure phases 1..NKRA, variable phases 1..NKVA).
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// Gas amounts (a non-positive one enters as kAbsentGasAmount), NGSUM and BGS.
void gasTotals(Engine& e);
// MUGS of every gas species and their mean GGSM.
void gasPotentials(Engine& e);
// Totals, component potentials (POTMAT) and mean potentials of the present
// variable phases; returns the model's failure code (without the base).
int variablePhasePotentials(Engine& e);
// The linear system of N unknowns in CMAT: POTK(1..NE), the gas total, the
// totals of the variable phases, the amounts of the pure phases.
void buildSystem(Engine& e, int N);
// Ends the run with a trace line when CMAT holds a place that is not a
// number, infinite, or so large that adding 1 is lost.
void checkNumbers(SolverState& v, int N);
// The test of checkNumbers without the abort: false where a place of the
// N x (N + 1) system is not a number or too large to add 1 to.
bool numbersAreUsable(const SolverState& v, int N);
// YGSN, YKVN, YKRN from the solution XVEKT and POTK.
void newAmounts(Engine& e);
// Is every new amount positive (model-7 end members may reach 0)?
bool stepIsAdmissible(const Engine& e);
// YGS := YGSN, YKV := YKVN, YKR := YKRN for the present species.
void acceptNewAmounts(Engine& e);
// ln of the pressure factor: ln PVSYS in P mode, ln(R T / V) in V mode.
double pressureFactorLog(const Engine& e);

}  // namespace orvex
