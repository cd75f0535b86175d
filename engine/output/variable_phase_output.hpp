// The lines of the phases of variable composition in the summary on
// standard output, the listing "RES.DAT", the series lines of "GASPH" and
// "TRANSP" and the transport block. Phases are written under their
// identification numbers, in that order.
#pragma once

#include "engine/core/engine.hpp"

#include <ostream>

namespace orvex {

// The lines of the phases of variable composition in each of these.
void writeVariableSummary(Engine& e, std::ostream& os);
void writeVariableListing(Engine& e, std::ostream& os);
void writeVariableSeriesLines(Engine& e, std::ostream& series);
void writeVariableTransportBlock(Engine& e, std::ostream& os);
void writeVariableTransportLines(Engine& e, std::ostream& series);

}  // namespace orvex
