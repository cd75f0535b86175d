#include "engine/result_writers.hpp"

namespace orvex {

// The lines of phases of variable composition; the run control refuses such
// phases in this build before any of these can be reached.
void writeVariableSummary(Engine& /*e*/, std::ostream& /*os*/) {}
void writeVariableListing(Engine& /*e*/, std::ostream& /*os*/) {}
void writeVariableSeriesLines(Engine& /*e*/, std::ostream& /*series*/) {}
void writeVariableTransportBlock(Engine& /*e*/, std::ostream& /*os*/) {}
void writeVariableTransportLines(Engine& /*e*/, std::ostream& /*series*/) {}

}  // namespace orvex
