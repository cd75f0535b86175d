// The engine's system model: what the data file says about the chemical
// system. Species and phases are stored under their number in the data file
// (their identification number); the solver's position maps sit on top of
// these numbers (solver_state.hpp). Everything has a fixed capacity; the
// data-file reader checks the counts against it.
#pragma once

#include "engine/core/one_based_arrays.hpp"

#include <array>
#include <string>

namespace orvex {

// Capacities of the system model.
inline constexpr int MaxNE = 10;            // components (chemical elements)
inline constexpr int MaxNEC = 8;            // components that occur in condensed phases
inline constexpr int MaxNG = 80;            // gas species
inline constexpr int MaxNKR = 30;           // pure condensed phases
inline constexpr int MaxNKV = 3;            // phases of variable composition
inline constexpr int MaxIntervals = 10;     // temperature intervals of the polynomial layout
inline constexpr int MaxModelParams = 200;  // raw model parameters of one variable phase
inline constexpr int MaxPKV = 30;           // model parameters at the system temperature
inline constexpr int MaxMolarData = 100;    // molar data numbers of one variable phase
inline constexpr int MaxTerms = 12;         // terms of one heat-capacity term list
inline constexpr int MaxRanges = 10;        // further temperature ranges of a term-list data set

inline constexpr int NameLenGas = 12;
inline constexpr int NameLenPhase = 30;

// Six numbers of a data set. Heat-capacity form: H (cal/mol), Sn = -S
// (cal/(mol K)), a, b, c of Cp = a + b 1e-3 T + c 1e5 T^-2, T0 (K).
// Polynomial form: the coefficients A..F of G = A + B T + C T ln T + D T^2
// + E T^3 + F/T in cal/mol.
using DataSet = std::array<double, 6>;

// Cp = sum of c_i T^e_i in J/(mol K).
struct TermList {
  int n = 0;
  std::array<double, MaxTerms> c{};
  std::array<double, MaxTerms> e{};
};

// A data set of the alternative (term-list) form: H(Tr) in J/mol, S(Tr) in
// J/(mol K) with its natural sign, a base term list and NTR further ranges
// starting at Ttr(k), each with its own list.
struct TermData {
  std::string name;
  double Tr = 0, H = 0, S = 0;
  TermList base;
  int ntr = 0;
  std::array<double, MaxRanges> Ttr{};
  std::array<TermList, MaxRanges> ranges{};
  // The running H and S at the start of range k (0-based, after the base
  // list and every range below it) are the same numbers for every
  // temperature within or above range k: termListPotential forms them once,
  // in the order of the full integration, and keeps them here. A data set is
  // not changed after it has been read, so they stay valid.
  mutable int startsKnown = 0;  // ranges 0..startsKnown-1 have their start sums
  mutable std::array<double, MaxRanges> startH{}, startS{};
};

struct SystemModel {
  // Counts (data file header).
  int NE = 0, NEC = 0, NG = 0, NKR = 0, NKR0 = 0, NKV = 0, NKV0 = 0, ITMAX = 0;

  // Data sets: (interval, species). The standard layouts fill interval 1.
  Mat1<DataSet, MaxIntervals, MaxNG> gasData;
  Mat1<DataSet, MaxIntervals, MaxNKR> condData;
  Mat1<DataSet, MaxNEC, MaxNKV> kvData;  // (component, phase)
  // Polynomial layout: number of intervals per species and the interval
  // upper bounds per kind (1 gas species, 2 condensed phases).
  Vec1<int, MaxNG> gasIntervals;
  Vec1<int, MaxNKR> condIntervals;
  Mat1<double, 2, MaxIntervals> TB;

  // Stoichiometry.
  Mat1<int, MaxNG, MaxNE> AGS;       // atoms of component k in gas species i
  Mat1<double, MaxNKR, MaxNEC> AKR;  // condensed element k in one formula unit of pure phase i

  // Starting amounts (mol).
  Vec1<double, MaxNG> YGS0;
  Mat1<double, MaxNEC, MaxNKV> YKV0;

  // Phases of variable composition.
  Vec1<int, MaxNKV> NKOKV;
  Mat1<int, MaxNEC, MaxNKV> IKOKV;
  Vec1<int, MaxNKV> MODKV;
  Vec1<int, MaxNKV> NPARKV;
  Mat1<double, MaxModelParams, MaxNKV> PARKV;

  // Molar masses of the pure phases (g/mol) and the molar data of the
  // variable phases, passed on to the series file header.
  Vec1<double, MaxNKR> molarMass;
  Vec1<int, MaxNKV> molarDataCount;
  Mat1<double, MaxMolarData, MaxNKV> molarData;

  // Texts.
  std::string TITEL;                        // 80 characters
  std::string elementList;                  // 80 characters
  std::string gasNameList;                  // 500 characters
  std::string phaseNameList;                // 500 characters
  Vec1<std::string, MaxNG> NAMGS;           // 12 characters each
  Vec1<std::string, MaxNKR> NAMKR;          // 30 characters each
  Vec1<std::string, MaxNKV> NAMKV;          // 30 characters each
  Vec1<std::string, MaxNE> elementSymbols;  // polynomial layout, 2 characters

  // Alternative (term-list) data, read when the title begins "altInput_".
  bool altInput = false;
  Vec1<TermData, MaxNG> altGas;
  Vec1<TermData, MaxNKR> altCond;
  Mat1<TermData, 2, MaxNKV> altKv;  // model 7: two end members; model 8: one

  // Number of components listed for variable phase m (the leading entries of
  // IKOKV that are >= 1).
  int listedComponents(int m) const {
    int n = 0;
    while (n < MaxNEC && IKOKV(n + 1, m) >= 1) ++n;
    return n;
  }
};

// Name of component (condensed element) k: its symbol from the element
// list, "E" and its number where the list has none.
std::string componentName(const SystemModel& s, int k);

}  // namespace orvex
