// Data sets used outside the temperature range they describe. The engine
// computes there all the same (the heat-capacity functions and term lists
// are integrated on, the polynomial form takes its last interval), and
// the listing says so once per data set and run, in lines that begin with
// kRangeWarningStart:
//
//    Warning: data used outside their range: CuCl, gas species, at 250 K (data from 298.1 K)
//
// followed by the name as the data file writes it, what it names (gas
// species, condensed phase, component X or end member n of a phase of
// variable composition), the temperature used and the range the data
// hold. Names never hold a comma (the name lists are split at commas).
#pragma once

#include "common/listing_lines.hpp"
#include "engine/core/engine.hpp"

#include <ostream>
#include <string>

namespace orvex {

using common::kRangeWarningStart;

// The range checks of GDAT at e.run.TSYS, run once per temperature: every
// gas species and pure condensed phase, and the components of the phases
// of variable composition of models 1 to 6 with their heat-capacity data
// sets. A data set found outside for the first time in the run gives a
// line for the listing of this temperature's equilibrium.
void checkDataRanges(Engine& e);

// The end members of the phases of models 7 and 8 (data sets within their
// model parameters or of the term-list block), from their temperature step:
// member 1 or 2 of the phase with identification number `id`.
void checkEndMemberRange(Engine& e, int id, int member, const DataSet& d);
void checkEndMemberRange(Engine& e, int id, int member, const TermData& d);

// Writes the lines found since the last equilibrium that was written (the
// summary on standard output and the listing "RES.DAT" of the same
// equilibrium both carry them).
void writeRangeWarnings(Engine& e, std::ostream& os);

}  // namespace orvex
