// The text of a data file in the engine's standard layout with the name
// block at the end (layout 0), as data file creation writes it:
//
//   'System Zn-S-Ar'                         title: the components in running order
//      3   2   4   3   0   0   0   2000      NE, NEC, NG, NKR, NKR0, NKV, NKV0, ITMAX
//          31163.     -38.474 ...           one data line per gas species
//     1  0  0                               gas stoichiometry (NE integers)
//              0.      -9.949 ...           one data line per condensed phase
//     1.000  0.000                          condensed stoichiometry (NEC reals)
//   0.1E-07 0.1E-07 ...                     starting amounts, ten a line
//                                            an empty line
//   'Zn,S,Ar'                                the name block
//   'Zn,S,S2,Ar'
//   'Zn,Zn (l),ZnS'
//       65.38000    65.38000    97.44000     molar masses of the condensed phases
//
// A data line holds the record's numbers converted for the engine: the
// enthalpy from kcal/mol to cal/mol as a whole number followed by ".", the
// entropy with its sign inverted, a, b and c with three decimals and the
// reference temperature with one. Lines end with "\n".
#pragma once

#include "frontend/core/datafile/datafile_creation_steps.hpp"

#include <array>
#include <string>

namespace pelkaro {

// The whole data file; the system must have its coefficients, names and
// molar masses (deriveNamesAndMolarMasses).
std::string dataFileText(const CreationSystem& system);

// One data line from the six values of a record.
std::string dataLine(const std::array<double, kRecordNumbers>& values);

// The starting-amount lines of NG gas species: "0.1E-07" NG times, one blank
// between, at most ten to a line.
std::string startingAmountLines(int NG);

// Appends `text` right-aligned in `width` characters. A text that fills its
// field or more gets one blank before it when it follows another value on
// the line, so that the engine never reads two values as one.
void appendField(std::string& line, const std::string& text, int width);

// Fixed point with `decimals` decimals, without a minus sign when the
// digits are all zero ("-0.000" would be the same value, less readable).
std::string dataFileNumber(double value, int decimals);

}  // namespace pelkaro
