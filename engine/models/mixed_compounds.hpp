// The mixed compounds (models 7 and 8): a composition value fixed during one
// minimisation, a total in formula units and a mean potential; the energy of
// the system that their outer composition search compares.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// Rules of the mixed compounds (models 7 and 8) inside the minimisation:
// total amount in formula units, mean potential, and the distribution of a
// new total over the components.
void variableTotal78(Engine& e, int m);
void meanPotential78(Engine& e, int m);
void newAmounts78(Engine& e, int m, double total);

// The mixed compound at position m at the composition value c (y of model
// 7 in 0..X, x of model 8): its mean potential per formula unit (G/RT, the
// GKV of the minimisation), the derivative of that potential by c, and the
// units of its j-th listed component per formula unit.
double mixedCompoundPotential(const Engine& e, int m, double c);
double mixedCompoundSlope(const Engine& e, int m, double c);
double mixedCompoundUnits(const SolverState& v, int m, int component, double c);
// The second derivative of the mean potential by c, and the derivative of
// the units of the j-th listed component by c (+1, -1 or 0).
double mixedCompoundCurvature(const Engine& e, int m, double c);
double mixedCompoundUnitsSlope(const SolverState& v, int m, int component);
// The composition value the mixed compound at position m holds (Yaktuell
// for model 7, XKV8 for model 8).
inline double compositionOfMixedCompound(const SolverState& v, int m) {
  return v.MODKV(m) == 7 ? v.Yaktuell : v.XKV8(m);
}
// Its driving force per formula unit at the element potentials POTK,
// G/RT - sum_k units_k POTK_k, and the derivative of that by c.
double mixedCompoundDrivingForce(const Engine& e, int m, double c);
double mixedCompoundDrivingSlope(const Engine& e, int m, double c);

// Energy of the system divided by RT at the new amounts of the last cycle,
// the quantity the composition searches compare: the Gibbs energy at
// constant pressure, the Helmholtz energy at a fixed volume.
double ESYS(const Engine& e);

}  // namespace orvex
