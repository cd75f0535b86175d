/*
 * Reads five on/off switches of a run from the file "Variationen" into e.run.switches. A file that
 * can't be found or opened returns 0 and the run goes on without variations, while a read error
 * returns 1. The two variation functions hand back the rc they were given.
 */
#include "engine/variations.hpp"

#include <fstream>
#include <ostream>

#include "common/exchange_files.hpp"
#include "common/free_format_reader.hpp"

namespace orvex {

int readSwitches(Engine& e) {
  RunSwitches& sw = e.run.switches;
  // Reset first, so both early returns leave the default switches in place.
  sw = RunSwitches{};
  const auto path = common::findExisting(e.workDir, "Variationen");
  std::ifstream in;
  if (!path.empty()) in.open(path);
  if (path.empty() || !in) {
    e.out << "No \"Variationen\"-file found --> continue without variations\n";
    return 0;
  }
  int v[5];
  try {
    common::FreeFormatReader r(in, "Variationen");
    r.beginRead();
    r.integers(v, 5, "switch");
  } catch (const common::ReadError&) {
    return 1;
  }
  sw.inertGas = v[0] == 1;
  sw.mixing = v[1] == 1;
  sw.cluster = v[2] == 1;
  sw.partialPressures = v[3] == 1;
  sw.timeDependent = v[4] == 1;
  if (sw.timeDependent && sw.cluster) e.out << "Cluster- and timedependent simulatiosible at the same time (yet)!\n";
  return 0;
}

int inertGasVariation(Engine& /*e*/, int rc) { return rc; }

int mixingVariation(Engine& /*e*/, int rc) { return rc; }

}  // namespace orvex
