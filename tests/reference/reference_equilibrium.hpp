// A second equilibrium solver, written apart from the engine and on another
// method, to check the engine's answers: small and plain rather than fast.
//
// The system: ideal gas species and pure condensed phases over NE elements
// with element amounts b. With the element potentials pi (Lagrange
// multipliers of the balances, in units of RT) the equilibrium is the
// maximum of the dual function
//
//   phi(pi) = sum_k b_k pi_k - sum_i n_i(pi),  n_i(pi) = exp(a_i.pi - g_i - s)
//
// at a fixed volume (s = ln(RT/V), RT/V in atm/mol), subject to
// A_j.pi <= g_j for every condensed phase j. For a given set S of present
// phases the constraints of S hold as equalities; phi is concave, so Newton's
// method with a line search on phi finds its maximum on that affine set. The
// solver tries the sets S one after the other and keeps the one whose
// maximum satisfies every optimality condition: the amounts of the phases
// of S (the multipliers) are not negative and no absent phase has a
// negative driving force g_j - A_j.pi. Because the problem is convex, that
// point is the equilibrium.
//
// At constant pressure the gas total is not known in advance. The pressure
// of the fixed-volume equilibrium never rises when the volume grows (a
// condition of mechanical stability), so the constant-pressure equilibrium
// is the fixed-volume one whose pressure equals P, found by bisection on
// ln V. When even the smallest volume leaves a pressure below P, every
// element condenses and no gas phase is stable at P.
#pragma once

#include <string>
#include <vector>

namespace orvex::reference {

struct Species {
  std::string name;
  std::vector<double> a;  // atoms of each element in one formula unit (NE numbers)
  double g = 0;           // standard potential G0/RT at the temperature
};

struct Problem {
  std::vector<double> b;  // element amounts (mol)
  std::vector<Species> gas;
  std::vector<Species> condensed;
  bool constantPressure = true;
  double P = 1.0;        // total pressure (atm), constant pressure
  double RToverV = 0.0;  // R T / V (atm/mol), fixed volume
};

struct Equilibrium {
  bool found = false;
  bool noGasPhase = false;        // constant pressure: every element condenses at P
  std::vector<double> gas;        // mol, per gas species
  std::vector<double> condensed;  // mol, per condensed phase (0 when absent)
  std::vector<double> pi;         // element potentials (RT units)
  double pressure = 0;            // total gas pressure (atm)
  std::string note;               // why nothing was found
};

Equilibrium solve(const Problem& p);

// How far a result is from satisfying the optimality conditions: the
// largest relative balance error, the most negative amount (relative to the
// largest element amount), the most negative driving force of a condensed
// phase, and the largest deviation of a gas species' potential from a_i.pi.
struct Violations {
  double balance = 0, negativeAmount = 0, drivingForce = 0, gasPotential = 0;
};
Violations check(const Problem& p, const Equilibrium& r);

}  // namespace orvex::reference
