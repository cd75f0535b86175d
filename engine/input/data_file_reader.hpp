// The thermodynamic data file in its three layouts:
//   IFORM = 0  standard layout, name block at the end (the front end's layout)
//   IFORM = 1  standard layout, name block first
//   IFORM >= 2 interval polynomial layout (coefficients in J)
// and the alternative block of term lists after a standard-layout file whose
// title begins with "altInput_".
//
// The four calls read one open file in sequence, each where the previous one
// stopped (readDataFile, readStartingAmounts, readNameBlock,
// readAlternativeBlock). They return the local codes of the format; the run
// control adds the bases error_stage::DataFile, StartingAmounts and
// AlternativeBlock (1000, 2000, 8000). Records that the format gives
// no code for (a value that is not a number, the end of the file inside the
// header or the data sets, counts beyond the tables of the polynomial
// layout, too many model parameters) throw EngineFailure with a one-line
// message naming the file, the record and the line.
#pragma once

#include "common/free_format_reader.hpp"
#include "engine/core/engine.hpp"

#include <string>

namespace orvex {

// Records 1 to 8 (standard layouts) or the whole polynomial layout.
// Codes: 0 ok, 1 a count above its limit, 2 a data set without reference
// temperature, 3 a faulty definition of a phase of variable composition.
int readDataFile(Engine& e, common::FreeFormatReader& r);

// For the codes 2 and 3 of readDataFile: the data set or definition at
// fault, in a line that names the data file `fileName`.
std::string faultyDataSet(const SystemModel& s, const std::string& fileName);

// Records 9 and 10 and the starting amounts of the solver. Codes: 0 ok,
// 1 gas starting amounts unreadable, 2 variable-phase amounts unreadable,
// 3 a gas amount not positive, 4 a variable-phase amount out of range.
int readStartingAmounts(Engine& e, common::FreeFormatReader& r);

// Records 11 to 13 (layout 0), then the name splitting (all layouts).
void readNameBlock(Engine& e, common::FreeFormatReader& r);

// The alternative block (title beginning "altInput_"). Reports no codes.
int readAlternativeBlock(Engine& e, common::FreeFormatReader& r);

// Splits a comma-separated list into `count` names: every name but the last
// ends at the next comma, the last at its first blank. Each name is cut or
// blank-padded to `width`. `out(i, name)` receives name i (1-based).
template <class Out>
void splitNames(const std::string& list, int count, std::size_t width, Out out);

// Sets the position maps to the identity and copies the per-species data of
// the system model into the solver's per-position tables.
void initialisePositions(Engine& e);

// ---------------------------------------------------------------------------

std::string splitOneName(std::string& rest, bool last);

template <class Out>
void splitNames(const std::string& list, int count, std::size_t width, Out out) {
  std::string rest = list;
  for (int i = 1; i <= count; ++i) {
    std::string name = splitOneName(rest, i == count);
    name.resize(width, ' ');
    out(i, name);
  }
}

}  // namespace orvex
