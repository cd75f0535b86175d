// Every result the engine writes: the listing "RES.DAT", the series files
// "GASPH" and "TRANSP" (an interface that the front end and the viewer
// parse), "Partialdruecke.dat" and the summary on standard output.
#pragma once

#include "engine/core/engine.hpp"

#include <ostream>
#include <string>

namespace orvex {

// Summary of the equilibrium on standard output (and the line of
// "Partialdruecke.dat" when that switch is on).
void writeSummary(Engine& e, std::ostream& os);

// The line of "Partialdruecke.dat" for the current equilibrium (when that
// switch is on); writeSummary writes it too.
void writePartialPressureLine(Engine& e);

// Header of "GASPH" or "TRANSP".
void writeSeriesHeader(Engine& e, std::ostream& os);

// The banner and the listing block of one equilibrium to "RES.DAT" and,
// for ITYP >= 2, the series lines of the step to "GASPH"/"TRANSP". `sink`
// selects the sink heading.
void writeListing(Engine& e, std::ostream& res, std::ostream& series, bool sink);

// The line of NG zero efficiencies that closes the source block of "TRANSP".
void writeZeroTransportLine(Engine& e, std::ostream& series);

// The transport block (standard output or "RES.DAT") and, when
// `series` is given, the transport lines of "TRANSP".
void writeTransportBlock(Engine& e, std::ostream& os);
void writeTransportLines(Engine& e, std::ostream& series);

// Header of "Partialdruecke.dat".
void writePartialPressureHeader(Engine& e, std::ostream& os);

// Temperatures as the files show them: the whole part of T, and of T - 273.
int kelvin(double T);
int celsius(double T);

}  // namespace orvex
