/*
 * Runs a whole calculation: reads the switches, the command file and the data file, then solves
 * one equilibrium, a temperature series, or a transport with a source and one or more sinks. All
 * steps work on the one Engine object, so order matters: each temperature change is followed by
 * GDAT and then the minimisation, and the writers come last because they use its amounts. Failures
 * travel as exceptions up to runEngine, which turns them into an exit status.
 */
#include "engine/run_control.hpp"

#include <cmath>
#include <fstream>
#include <ostream>

#include "common/exchange_files.hpp"
#include "common/free_format_reader.hpp"
#include "engine/command_file.hpp"
#include "engine/data_file_reader.hpp"
#include "engine/errors.hpp"
#include "engine/status_file.hpp"
#include "engine/amount_resets.hpp"
#include "engine/minimisation.hpp"
#include "engine/potentials.hpp"
#include "engine/result_writers.hpp"
#include "engine/solution_models.hpp"
#include "engine/transport.hpp"
#include "engine/variations.hpp"

namespace orvex {

namespace {

[[noreturn]] void notAvailable(const std::string& what) {
  throw EngineFailure(input_code::NotAvailable, what + " is not available in this build of orvex.");
}

// Reads the data file named in the command file (steps 9 to 17).
void readData(Engine& e) {
  RunState& run = e.run;
  // An empty name never reaches the file search; it ends in the same error as a file that is
  // absent or cannot be opened.
  const auto path = run.DATFIL.empty() ? std::filesystem::path() : common::findExisting(e.workDir, run.DATFIL);
  std::ifstream in;
  if (!path.empty()) in.open(path);
  if (path.empty() || !in)
    throw EngineFailure(input_code::DataFileMissing,
                        "Data file \"" + run.DATFIL + "\" named in record 1 of \"GM.TMP\" not found in " +
                            e.workDir.string() +
                            ": copy the data file into the working directory (only the first 30 characters of "
                            "record 1 are read).");
  common::FreeFormatReader r(in, run.DATFIL);
  // The thousands tell which reading stage failed and the rest is the reader's own code, so a 5
  // from here is reported as 1005 and from the starting amounts as 2005.
  if (int c = readDataFile(e, r)) throw EngineFailure(1000 + c);
  run.NE = e.sys.NE;  // the data file's count replaces the command file's
  if (int c = readStartingAmounts(e, r)) throw EngineFailure(2000 + c);
  if (e.sys.NKV > 0) setUpVariablePhases(e);                                         // step 12
  if (run.switches.cluster) notAvailable("The cluster simulation");                // step 13
  // One step before the source temperature, because runPass adds DT before it computes; the first
  // equilibrium then falls on TMAX.
  if (run.ITYP == 3) run.TSYS = run.TMAX - run.DT;                                  // step 14
  readNameBlock(e, r);                                                              // step 16
  if (e.sys.altInput) {
    if (int c = readAlternativeBlock(e, r)) throw EngineFailure(8000 + c);
  }
}

void openResultFiles(Engine& e) {
  RunState& run = e.run;
  if (run.ITYP == 2) e.files.series.open(common::prepareForWrite(e.workDir, "GASPH"));
  if (run.ITYP == 3) e.files.series.open(common::prepareForWrite(e.workDir, "TRANSP"));
  if (run.switches.partialPressures) notAvailable("The partial-pressure file");
}

}  // namespace

void startPass(Engine& e) {
  RunState& run = e.run;
  openStatusFile(e);  // step 3
  run.amountStep = 1;
  run.transportFlag = false;
  readCommandFile(e);  // step 5
  if (run.switches.timeDependent) run.DT = run.TMIN - run.TMAX;  // step 6
  run.TSYS = run.TMIN - run.DT;                                // step 7
  if (run.ITYP == 3) run.TSYS = run.TMAX;
  readData(e);  // steps 8 to 17 (step 4, the identity maps, comes with the starting amounts)
  openResultFiles(e);  // step 15
  if (run.switches.inertGas) notAvailable("The inert-gas variation");
  if (run.switches.timeDependent) notAvailable("The time-dependent simulation");
  run.resetNKRA = e.sol.NKRA;  // step 21
  run.resetNKVA = e.sol.NKVA;
  run.savedPVSYS = run.PVSYS;
}

namespace {

// A step of a temperature series lies beyond its last temperature (that
// one is still computed) in the direction of the step.
bool beyond(double T, double last, double DT) { return DT > 0 ? T > last : T < last; }

void clearAdditionMemory(SolverState& v) {
  v.HIST.fill(0.0);
  v.NHIST.fill(0);
  v.LEVEL = 1;
}

// Step 28: the automatic variations after a failed minimisation (not for a
// model-7 phase that scans in mode 1 or 3). True when one prepared a retry.
bool variationRetries(Engine& e, int rc) {
  // A phase that scans its own composition gets no retry here, so its failure is final. Otherwise
  // the inert gas goes first, and mixing gets its turn only when that ladder gives up. Giving up
  // also resets the ladder, so the next split can climb it again from the start.
  const int mode = model7ScanMode(e);
  if (lastModel7Position(e) != 0 && (mode == 1 || mode == 3)) return false;
  if (e.run.switches.inertGas && inertGasVariation(e, rc) == 0) return true;
  return e.run.switches.mixing && lastModel7Position(e) != 0 && mixingVariation(e, rc) == 0;
}

// Steps 27 to 30: the minimisation and what follows a success. A retry of a
// temperature series starts again from the first amount reset (step 26).
void equilibrium(Engine& e, int base, bool seriesStep) {
  for (;;) {
    const int rc = minimise(e);
    if (rc == 0) break;
    if (!variationRetries(e, rc)) throw EngineFailure(base + rc);
    if (seriesStep) {
      e.run.amountStep = 1;
      firstAmountReset(e);
    }
  }
  e.run.mixing.counter = 0;  // step 30: the variations start afresh
  e.run.inert.ladder = 1;
  e.run.inert.toggle = 0;
  const SolverState& v = e.sol;
  double n = 0;
  for (int i = 1; i <= v.NGA; ++i) n += v.YGSN(i);
  // PVSYS holds whichever of pressure and volume is fixed, and the ideal gas law gives the other.
  // With 0.1 mol of gas at 1000 K and PVSYS 2 this is about 4.1.
  e.run.complementary = kGasConstantLatmSingle * e.run.TSYS * n / e.run.PVSYS;
}

void openListing(Engine& e) {
  // The check lets each step call this without reopening the file and losing the listing so far.
  if (!e.files.res.is_open()) e.files.res.open(common::prepareForWrite(e.workDir, "RES.DAT"));
}

// Steps 36 to 42: the source step and the sink equilibria.
void transport(Engine& e) {
  RunState& run = e.run;
  SolverState& v = e.sol;
  run.transportFlag = true;
  if (run.ITYP == 3) {
    writeZeroTransportLine(e, e.files.series);
    // Leaving type 3 marks the zero line as written.
    run.ITYP = 4;
  }
  // Needs the source amounts still in place: it makes the source gas the system of the sinks,
  // keeps the source temperature and p/n ratio for the rate, and switches to constant pressure.
  sourceStep(e);
  for (;;) {
    run.resetNKRA = v.NKRA;  // 41: the counts the first amount reset returns to
    run.resetNKVA = v.NKVA;
    run.TSYS += run.DT;
    // The sinks run from TMAX towards TMIN, which is included: with 1273, 1173 and a DT of -50
    // they lie at 1223 and 1173.
    if (beyond(run.TSYS, run.TMIN, run.DT)) return;
    if (const int c = GDAT(e)) throw EngineFailure(100 + c);
    clearAdditionMemory(v);
    rebalanceModel7(e);
    secondAmountReset(e);
    equilibrium(e, 4000, false);
    writeSummary(e, e.out);
    // Must come before the transport block and lines, since it fills the rates for this sink.
    evaluateTransport(e);
    writeTransportBlock(e, e.out);
    openListing(e);
    writeListing(e, e.files.res, e.files.series, true);
    writeTransportBlock(e, e.files.res);
    writeTransportLines(e, e.files.series);
  }
}

}  // namespace

bool runPass(Engine& e) {
  startPass(e);
  RunState& run = e.run;
  for (;;) {
    ++run.ISTEP;  // 22
    if (run.ITYP != 1) run.TSYS += run.DT;
    if (run.ITYP == 2 && std::fabs(run.DT) >= 1e-4 && beyond(run.TSYS, run.TMAX, run.DT)) {
      run.ITYP = 1;
      break;
    }
    if (const int c = GDAT(e)) throw EngineFailure(3000 + c);  // 23
    clearAdditionMemory(e.sol);                                // 24
    if (run.ITYP == 2) {                                        // 26
      run.amountStep = 1;
      firstAmountReset(e);
    }
    equilibrium(e, 4000, run.ITYP == 2);  // 27-30
    if (run.ISTEP == 1) writeSeriesHeader(e, e.files.series);  // 31
    writeSummary(e, e.out);                                     // 32
    // A step below 1e-4 counts as none. Without this exit a series would never pass TMAX, and a
    // transport with a zero step could stay at the source temperature forever.
    if (run.ITYP == 1 || std::fabs(run.DT) < 1e-4) break;       // 33
    openListing(e);                                             // 34
    writeListing(e, e.files.res, e.files.series, false);
    if (run.ITYP == 2) continue;  // 35
    transport(e);
    break;
  }
  // 43
  if (e.files.res.is_open()) e.files.res.close();
  if (e.files.series.is_open()) e.files.series.close();
  return false;
}

int runEngine(Engine& e) {
  try {
    e.run = RunState{};
    if (readSwitches(e) != 0) throw EngineFailure(7001);
    // Refused before any pass starts, so no status file or result file has been opened by then.
    if (e.run.switches.mixing) notAvailable("The mixing variation");
    while (runPass(e)) {
    }
    writeFinalStatus(e);
    e.out << kBannerFinal << '\n';
    return exit_status::Success;
  } catch (const EngineFailure& f) {
    e.run.IERR = f.code();
    errorExit(e, f.code(), f.message());
    return exit_status::Failed;
  } catch (const TraceAbort& t) {
    // Unlike the error exit, this branch and the next only print their text and close the files;
    // they report no error code.
    e.out << t.what() << '\n';
    e.files.closeAll();
    return exit_status::TraceAbort;
  } catch (const ImmediateStop& s) {
    e.out << s.what() << '\n';
    e.files.closeAll();
    return exit_status::StoppedEarly;
  }
}

}  // namespace orvex
