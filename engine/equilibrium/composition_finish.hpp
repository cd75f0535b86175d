// The composition of a mixed compound (model 7 or 8) at the equilibrium.
//
// The outer search steps the composition value by 10^-k and compares the
// energy of the whole system between minimisations. That comparison cannot
// resolve what a chemist needs where the phase is a small part of the
// system (a deposit at a transport sink holds 1e-8 of the gas's amount, so
// the energies of two compositions differ below the rounding of the
// energy), and a search over decades can stop on a shoulder of the energy.
//
// The equilibrium composition is defined by the element potentials alone:
// the phase's driving force per formula unit,
//   D(c) = G(c)/RT - sum_k units_k(c) POTK_k,
// is smallest at the composition of the phase (and zero there when the
// phase is present; nowhere negative when it is absent). So after the
// search, the composition c* that minimises D at the equilibrium's element
// potentials (a fine grid over the whole range, then bisection on dD/dc) is
// compared with the composition of the phase. Where they differ, the
// composition is the root of h(c) = c - c*(POTK(c)), POTK(c) being the
// element potentials of the equilibrium with the phase held at c: a
// bracketing iteration (Anderson-Bjorck) over minimisations at fixed
// compositions. h(lower end) <= 0 <= h(upper end), so a root exists; at the
// root the composition is the minimum of its own driving force, which is
// the condition of equilibrium, whatever the size of the deposit.
#pragma once

#include "engine/core/engine.hpp"

namespace orvex {

// After a successful minimisation whose composition search has finished:
// sets the searched mixed compound to its equilibrium composition and holds
// that equilibrium, as after a successful minimisation. Keeps the search's
// result when it already is that composition, when the minimisations at
// fixed compositions fail, or when their result would lie higher in energy
// (Gibbs energy at constant pressure, Helmholtz energy at a fixed volume).
// e.sol.composition records a change.
void finishComposition(Engine& e);

// After a minimisation whose composition search failed with `code` as a
// regular equilibrium must not (the long-standing iteration at one of its
// trial compositions: too many cycles, a dependent column, a failed
// exchange, a scan without a solved point): the equilibrium at the best
// composition the search had found (its start where it had none),
// computed at that fixed composition (the careful path where needed), then
// finished as above. Returns 0 with the equilibrium held, or `code`.
int rescueComposition(Engine& e, int code);

// The long-standing iteration with the composition of every mixed compound
// held where it is (no composition search), from the current amounts; where
// it fails as a regular equilibrium must not, the careful path.
int minimiseAtFixedComposition(Engine& e);

// The composition value of the mixed compound at position m (range lo..hi)
// with the lowest driving force at the element potentials POTK.
double lowestDrivingForceComposition(const Engine& e, int m, double lo, double hi);

}  // namespace orvex
