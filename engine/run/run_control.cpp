#include "engine/run/run_control.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/free_format_reader.hpp"
#include "common/numbers.hpp"
#include "engine/core/errors.hpp"
#include "engine/equilibrium/amount_resets.hpp"
#include "engine/equilibrium/careful_minimisation.hpp"
#include "engine/equilibrium/failure_codes.hpp"
#include "engine/equilibrium/minimisation.hpp"
#include "engine/input/command_file.hpp"
#include "engine/input/data_file_reader.hpp"
#include "engine/models/gdat.hpp"
#include "engine/models/model_parameters.hpp"
#include "engine/models/solution_models.hpp"
#include "engine/output/result_writers.hpp"
#include "engine/run/cluster.hpp"
#include "engine/run/status_file.hpp"
#include "engine/run/time_simulation.hpp"
#include "engine/run/variations.hpp"
#include "engine/transport/transport.hpp"

#include <cmath>
#include <fstream>
#include <ostream>

namespace orvex {

namespace {

// Reads the data file named in the command file: the data sets, the starting
// amounts, the variable phases, the cluster grid, the names and the term lists.
void readData(Engine& e) {
  RunState& run = e.run;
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
  if (int c = readDataFile(e, r)) {  // counts, data sets, stoichiometry, models
    // A count beyond the tables (1) leaves no data set to point at.
    EngineFailure failure(error_stage::DataFile + c);
    if (c >= 2) failure.at(faultyDataSet(e.sys, run.DATFIL));
    throw failure;
  }
  run.NE = e.sys.NE;  // the data file's count replaces the command file's
  if (e.sys.ITMAX > e.limits.maxIterations) e.sys.ITMAX = e.limits.maxIterations;
  if (int c = readStartingAmounts(e, r))  // the solver's starting amounts
    throw EngineFailure(error_stage::StartingAmounts + c).at("Data file \"" + run.DATFIL + "\", line " + std::to_string(r.lineNumber()) +
                                     ": the starting amounts after the data sets.");
  if (e.sys.NKV > 0) setUpVariablePhases(e);  // model parameters of the variable phases
  if (run.switches.cluster) {  // the cluster grid's next cell sets amounts and temperatures
    if (e.cluster.steps == 0) {
      readClusterParameters(e);
    }
    if (int c = advanceCluster(e)) throw EngineFailure(error_stage::Cluster + c);
  }
  if (run.ITYP == 3) run.TSYS = run.TMAX - run.DT;  // the first step of a transport lands on the source
  readNameBlock(e, r);                              // element, gas and phase names
  if (e.sys.altInput) {
    if (int c = readAlternativeBlock(e, r))
      throw EngineFailure(error_stage::AlternativeBlock + c).at("Data file \"" + run.DATFIL + "\", line " + std::to_string(r.lineNumber()) +
                                       ": the block of term lists (\"altInput_\").");
  }
}

// The result files of the pass ("GASPH" or "TRANSP", "Partialdruecke.dat").
void openResultFiles(Engine& e) {
  RunState& run = e.run;
  if (run.ITYP == 2) openResultFile(e, e.files.series, "GASPH");
  if (run.ITYP == 3) openResultFile(e, e.files.series, "TRANSP");
  e.files.seriesHeaderDue = e.files.series.is_open();
  // "Partialdruecke.dat" collects the equilibria of every pass of the run.
  if (run.switches.partialPressures && !e.files.partial.is_open()) {
    openResultFile(e, e.files.partial, "Partialdruecke.dat");
    writePartialPressureHeader(e, e.files.partial);
  }
}

// The header of "GASPH"/"TRANSP", at the first equilibrium of the
// pass that opened the file.
void writeSeriesHeaderOnce(Engine& e) {
  if (!e.files.seriesHeaderDue) return;
  writeSeriesHeader(e, e.files.series);
  e.files.seriesHeaderDue = false;
}

// A step of a series lies beyond its last temperature (that one is still
// computed) in the direction of the step.
bool beyond(double T, double last, double DT) { return DT > 0 ? T > last : T < last; }

std::string withoutTrailingBlanks(std::string name) {
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// Where a failure during an equilibrium arose: the equilibrium, and the
// input to look at. A standard potential that is no finite number names its
// species; otherwise the data file and the job are named.
std::string equilibriumPointer(const Engine& e) {
  const RunState& run = e.run;
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  const std::string T = common::num::shortest(run.TSYS) + " K";
  const std::string which = run.transportFlag                  ? "the sink equilibrium at " + T
                            : run.ITYP >= 3 && run.ITYP <= 5 ? "the source equilibrium at " + T
                            : run.ITYP == 2                  ? "the equilibrium of the series at " + T
                                                             : "the equilibrium at " + T;
  std::string look;
  for (int j = 1; j <= s.NG && look.empty(); ++j)
    if (!std::isfinite(v.G0GS(j))) look = "the data set of the gas species " + withoutTrailingBlanks(s.NAMGS(v.IGS(j)));
  for (int j = 1; j <= s.NKR && look.empty(); ++j)
    if (!std::isfinite(v.G0KR(j))) look = "the data set of the condensed phase " + withoutTrailingBlanks(s.NAMKR(v.IKR(j)));
  if (!look.empty())
    return "The run stopped in " + which + ": at this temperature " + look + " in \"" + run.DATFIL +
           "\" gives no finite Gibbs energy. Look at its numbers and at the temperatures of the job.";
  return "The run stopped in " + which + ". Look at the data sets in \"" + run.DATFIL +
         "\" and the amounts, pressure or volume and temperatures in \"GM.TMP\" for a value out of range.";
}

// The failure of a minimisation. Where no gas phase can exist at the given
// pressure the message names the temperature and pressure and says what
// helps.
EngineFailure minimisationFailure(const Engine& e, int rc) {
  if (rc == min_code::NoGasPhase && e.run.PMODUS)
    return EngineFailure(error_stage::Minimisation + rc, "At " + common::num::shortest(e.run.TSYS) + " K and " + common::num::shortest(e.run.PVSYS) +
                                        " atm no gas phase is stable: the vapour pressure of the condensed phases "
                                        "is lower than the total pressure, so everything condenses. A lower "
                                        "pressure or a calculation at fixed volume will give the equilibrium.");
  return EngineFailure(error_stage::Minimisation + rc).at(equilibriumPointer(e));
}

void clearAdditionMemory(SolverState& v) {
  v.HIST.fill(0.0);
  v.NHIST.fill(0);
  v.LEVEL = 1;
}

// Every minimisation of the run is counted against the run's bound.
void countEquilibrium(Engine& e) {
  if (++e.run.equilibria <= e.limits.maxEquilibria) return;
  throw EngineFailure(input_code::TooManyEquilibria,
                      "The run has computed " + std::to_string(e.limits.maxEquilibria) +
                          " equilibria, the most one run of the engine computes (at " +
                          common::num::shortest(e.run.TSYS) +
                          " K). Give a larger temperature step in record 6 of \"GM.TMP\" or split the job.");
}

// A step of a temperature series starts again from its starting amounts
// before a retry.
void repeatSeriesStart(Engine& e) {
  e.run.amountStep = 1;
  firstAmountReset(e);
}

// The minimisation and, after a failure, the automatic
// variations that prepare a retry. Returns the final code.
int minimiseWithVariations(Engine& e, bool series) {
  for (;;) {
    int rc = minimise(e);
    if (rc == 0) return 0;
    // A mixed compound that scans in mode 1 or 3 takes failures as points
    // of its scan; no variation then.
    const int m = lastModel7Position(e);
    const int mode = model7ScanMode(e);
    if (m != 0 && (mode == 1 || mode == 3)) return rc;
    if (e.run.switches.inertGas) {
      rc = inertGasVariation(e, rc);
      if (rc == 0) {
        if (series) repeatSeriesStart(e);
        continue;
      }
    }
    if (e.run.switches.mixing && m != 0) {
      rc = mixingVariation(e, rc);
      if (rc == 0) {
        if (series) repeatSeriesStart(e);
        continue;
      }
    }
    return rc;
  }
}

// The largest relative miss of an element balance a written equilibrium
// may have. The minimisation refines every result whose balances miss by
// more than kBalanceTolerance; ten times that leaves room for the rounding of
// the refinement and still keeps the sixth digit of every amount.
constexpr double kWrittenBalanceTolerance = 1e-6;

// Every element of an equilibrium that is about to be written holds the
// amount of the job, within kWrittenBalanceTolerance of it; an element the
// job does not hold is in no phase. A result that misses (or holds a number
// that is no number) ends the run with its own code instead of being
// written as a success.
void checkElementBalances(const Engine& e) {
  const SystemModel& s = e.sys;
  double all = 0;
  for (int k = 1; k <= s.NE; ++k) all += std::fabs(e.run.BKOMP(k));
  for (int k = 1; k <= s.NE; ++k) {
    const double b = e.run.BKOMP(k);
    const double held = elementInEquilibrium(e, k);
    const double miss = b > 0 ? std::fabs(held - b) / b : std::fabs(held) / std::max(all, 1e-300);
    if (miss <= kWrittenBalanceTolerance) continue;
    throw EngineFailure(
        result_code::ElementBalance,
        "Element balance of " + componentName(s, k) + " at " + common::num::shortest(e.run.TSYS) +
            " K: the equilibrium holds " + common::num::scientific(held, 6) + " mol, the job " +
            common::num::scientific(b, 6) + " mol (" + (std::isfinite(miss) ? common::num::scientific(miss, 1) + " relative"
                                                                                : std::string("not finite")) +
            ", more than the " + common::num::scientific(kWrittenBalanceTolerance, 0) +
            " a result may miss). This equilibrium is not written. Check the amounts of the job and the "
            "stoichiometric numbers of the data file for " + componentName(s, k) + "; a start from other amounts "
            "(Variationen) may help.");
  }
}

// What follows a successful minimisation.
void afterSuccess(Engine& e) {
  checkElementBalances(e);
  clearVariationState(e);  // the minimisation has advanced the amount step counter
  showInertGasAtItsSetAmount(e);
  const SolverState& v = e.sol;
  double n = 0;
  for (int i = 1; i <= v.NGA; ++i) n += v.YGSN(i);
  e.run.complementary = kGasConstantLatmSingle * e.run.TSYS * n / e.run.PVSYS;
}

void openListing(Engine& e) {
  if (!e.files.res.is_open()) openResultFile(e, e.files.res, "RES.DAT");
}

void writeEquilibriumSummary(Engine& e) {
  if (!e.run.switches.cluster)
    writeSummary(e, e.out);
  else
    writePartialPressureLine(e);
}

// The transport: the source step and the sink equilibria.
void transport(Engine& e) {
  RunState& run = e.run;
  SolverState& v = e.sol;
  run.transportFlag = true;
  if (run.ITYP == 3) {
    writeZeroTransportLine(e, e.files.series);
    run.ITYP = 4;
  }
  if (run.switches.timeDependent) saveTimeSource(e);
  sourceStep(e);
  for (;;) {
    // The next sink: its temperature, potentials and the source state.
    run.resetNKRA = v.NKRA;
    run.resetNKVA = v.NKVA;
    run.TSYS += run.DT;
    if (beyond(run.TSYS, run.TMIN, run.DT)) return;
    if (const int c = GDAT(e)) throw EngineFailure(error_stage::SinkPotentials + c).at(equilibriumPointer(e));
    clearAdditionMemory(v);
    rebalanceModel7(e);
    secondAmountReset(e);
    countEquilibrium(e);
    const int rc = minimiseWithVariations(e, false);
    if (rc != 0) {
      if (run.switches.cluster) {
        recordClusterSinkFailure(e);
        ++run.amountStep;
        continue;
      }
      throw minimisationFailure(e, rc);
    }
    afterSuccess(e);
    // The sink equilibrium, its transport rates and their lines.
    writeEquilibriumSummary(e);
    evaluateTransport(e);
    if (!run.switches.cluster) writeTransportBlock(e, e.out);
    openListing(e);
    writeListing(e, e.files.res, e.files.series, true);
    writeTransportBlock(e, e.files.res);
    writeTransportLines(e, e.files.series);
    if (run.switches.cluster) recordClusterSink(e);
    if (run.switches.timeDependent) timeStep(e);
    restoreInertGasAfterOutput(e);
  }
}

}  // namespace

namespace {

// A series or transport whose temperature record asks for more equilibria
// than one run computes (a source at 3e9 K with sinks every 20 K) is refused
// before its first equilibrium: reaching the run's bound would first write
// hundreds of megabytes of results. A step of less than 1e-4 K is one
// equilibrium, and the time-dependent simulation takes a single sink step.
void checkStepCount(const Engine& e) {
  const RunState& run = e.run;
  if (run.ITYP < 2 || run.ITYP > 5 || run.switches.timeDependent || std::fabs(run.DT) < 1e-4) return;
  // A series goes from the first temperature (TMIN) to the last (TMAX), a
  // transport from the source (TMAX) to the last sink (TMIN).
  const double from = run.ITYP == 2 ? run.TMIN : run.TMAX;
  const double to = run.ITYP == 2 ? run.TMAX : run.TMIN;
  // The first temperature of a series and the source of a transport are
  // equilibria of their own, one more than the steps between.
  const double equilibria = std::floor((to - from) / run.DT) + 1;
  if (equilibria <= static_cast<double>(e.limits.maxEquilibria)) return;  // also a step away from the last temperature
  throw EngineFailure(input_code::TooManyEquilibria,
                      "Command file \"GM.TMP\", record 6 (temperatures): steps of " + common::num::shortest(run.DT) +
                          " K from " + common::num::shortest(from) + " K to " + common::num::shortest(to) +
                          " K are more equilibria than the " + std::to_string(e.limits.maxEquilibria) +
                          " one run of the engine computes. Give a larger temperature step or split the job.");
}

}  // namespace

void startPass(Engine& e) {
  RunState& run = e.run;
  if (!openStatusFile(e))
    throw EngineFailure(input_code::ResultFileNotWritten,
                        "Status file \"RC.dat\" cannot be created in the working directory " + e.workDir.string() +
                            ": make the directory writable or remove what stands under that name.");
  run.amountStep = 1;
  run.transportFlag = false;
  // A failed point of a composition scan lets the inert-gas variation
  // prepare the next point (its return code is not asked: the scan goes on).
  e.hooks.scanPointFailed = [](Engine& en, int rc) {
    if (en.run.switches.inertGas) inertGasVariation(en, rc);
  };
  readCommandFile(e);
  // The time-dependent simulation moves matter from a source to a sink: a
  // job without a sink (one equilibrium, a series, or any type outside 1..5,
  // which is one equilibrium) would start its pass again and again.
  if (run.switches.timeDependent && !run.switches.cluster && (run.ITYP < 3 || run.ITYP > 5))
    throw EngineFailure(input_code::SimulationWithoutProgress,
                        "Time-dependent simulation (position 5 of \"Variationen\") needs a transport job: calculation "
                        "type " +
                            std::to_string(run.ITYP) +
                            " in record 2 of \"GM.TMP\" computes no sink. Give type 3 with the source and the "
                            "last sink temperature in record 6.");
  checkStepCount(e);
  // The time-dependent simulation takes a single sink step from the source;
  // the first step of the pass lands on the first temperature.
  if (run.switches.timeDependent) run.DT = run.TMIN - run.TMAX;
  run.TSYS = run.TMIN - run.DT;
  if (run.ITYP == 3) run.TSYS = run.TMAX;
  readData(e);  // the identity position maps come with the starting amounts
  openResultFiles(e);
  if (run.switches.inertGas) findInertGas(e);
  if (run.switches.timeDependent && !e.time.initialised) initialiseTimeSimulation(e);
  // The counts of present phases that the amount resets return to.
  run.resetNKRA = e.sol.NKRA;
  run.resetNKVA = e.sol.NKVA;
  run.savedPVSYS = run.PVSYS;
}

bool runPass(Engine& e) {
  startPass(e);
  RunState& run = e.run;
  bool anyEquilibrium = false;
  for (;;) {
    // The next equilibrium of the pass at its temperature.
    ++run.ISTEP;
    if (run.ITYP != 1) run.TSYS += run.DT;
    if (run.ITYP == 2 && std::fabs(run.DT) >= 1e-4 && beyond(run.TSYS, run.TMAX, run.DT)) {
      // A step that leads away from the last temperature leaves the series
      // without a single equilibrium: that is no success.
      if (!anyEquilibrium)
        throw EngineFailure(input_code::SeriesWithoutTemperature,
                            "Command file \"GM.TMP\", record 6: the temperature step " + std::to_string(run.DT) +
                                " K leads from " + std::to_string(run.TMIN) + " K away from the last temperature " +
                                std::to_string(run.TMAX) + " K; no temperature of the series is computed.");
      run.ITYP = 1;
      break;
    }
    if (const int c = GDAT(e)) throw EngineFailure(error_stage::Potentials + c).at(equilibriumPointer(e));
    clearAdditionMemory(e.sol);
    if (run.switches.timeDependent && e.time.t > 0) resetTimeSource(e);
    // Every step of a series starts from the starting amounts.
    if (run.ITYP == 2) {
      run.amountStep = 1;
      firstAmountReset(e);
    }
    countEquilibrium(e);
    const int rc = minimiseWithVariations(e, run.ITYP == 2);
    if (rc != 0) {  // ends the run, or in a cluster simulation the cell (a line of "Cluster")
      if (!run.switches.cluster) throw minimisationFailure(e, rc);
      recordClusterSourceFailure(e);
      break;
    }
    afterSuccess(e);
    anyEquilibrium = true;
    writeSeriesHeaderOnce(e);
    writeEquilibriumSummary(e);
    // One equilibrium (or a step too small to move on) ends the pass here.
    if (run.ITYP == 1 || std::fabs(run.DT) < 1e-4) {
      restoreInertGasAfterOutput(e);
      break;
    }
    openListing(e);
    writeListing(e, e.files.res, e.files.series, false);
    restoreInertGasAfterOutput(e);
    if (run.ITYP == 2) continue;  // the next step of the series
    transport(e);
    break;
  }
  // The end of the pass: a pass without a single equilibrium (a cluster cell whose source
  // failed) still leaves a file that begins with its header.
  writeSeriesHeaderOnce(e);
  closeResultFile(e, e.files.res, "RES.DAT");
  closeResultFile(e, e.files.series, run.ITYP == 2 ? "GASPH" : "TRANSP");
  if (run.switches.cluster) {
    if (e.cluster.continueFlag) return true;
    closeResultFile(e, e.files.cluster, "Cluster");
    closeResultFile(e, e.files.partial, "Partialdruecke.dat");
    return false;
  }
  if (run.switches.timeDependent && e.time.initialised) {
    if (timeSimulationGoesOn(e)) return true;
    closeResultFile(e, e.files.timeCourse, "Zeitverlauf");
  }
  return false;
}

namespace {

// The code of a failure no routine of the engine reports itself (the table
// of messages calls it an unknown error in the main program).
constexpr int kUnexpectedFailure = 5001;

// A time-dependent simulation goes on pass after pass until its end time;
// a pass that has taken no time step (no sink equilibrium: the last sink
// temperature equals the source temperature or lies beyond the first sink
// step) would be repeated for ever.
void checkTimeProgress(const Engine& e, int stepsBefore) {
  if (!e.run.switches.timeDependent || !e.time.initialised || e.time.steps != stepsBefore) return;
  throw EngineFailure(
      input_code::SimulationWithoutProgress,
      "Time-dependent simulation (position 5 of \"Variationen\"): the pass from the source temperature " +
          common::num::shortest(e.run.TMAX) + " K to the last sink temperature " +
          common::num::shortest(e.run.TMIN) +
          " K computed no sink equilibrium, so the time does not advance. Give a last sink temperature "
          "different from the source temperature in record 6 of \"GM.TMP\" (calculation type 3).");
}

}  // namespace

int runEngine(Engine& e) {
  // A status left by an earlier run must never be read as this run's, even
  // when this run is stopped before it writes its own.
  common::removeAllVariants(e.workDir, "RC.dat");
  try {
    e.run = RunState{};
    e.cluster = ClusterState{};
    e.time = TimeState{};
    e.sol.inertGasPosition = 0;
    if (readSwitches(e) != 0) throw EngineFailure(error_stage::SwitchesUnreadable);
    for (;;) {
      const int stepsBefore = e.time.steps;
      if (!runPass(e)) break;
      checkTimeProgress(e, stepsBefore);
    }
    closeResultFile(e, e.files.partial, "Partialdruecke.dat");
    writeFinalStatus(e);
    if (e.files.rc.fail()) {
      // Nothing can report this in "RC.dat" itself; the exit status does.
      e.out << "Status file \"RC.dat\" could not be written completely in " << e.workDir.string() << '\n';
      return exit_status::Failed;
    }
    e.out << kBannerFinal << '\n';
    return exit_status::Success;
  } catch (const EngineFailure& f) {
    e.run.IERR = f.code();
    errorExit(e, f.code(), f.message(), f.where());
    return exit_status::Failed;
  } catch (const TraceAbort& t) {
    e.out << t.what() << '\n';
    // The trace line names the routine; the line after it the equilibrium
    // and the input to look at.
    if (e.run.ISTEP > 0) e.out << equilibriumPointer(e) << '\n';
    e.files.closeAll();
    return exit_status::TraceAbort;
  } catch (const ImmediateStop& s) {
    e.out << s.what() << '\n';
    e.files.closeAll();
    return exit_status::StoppedEarly;
  } catch (const std::exception& x) {
    // Anything else (no memory, a failure of the library) is a failure of
    // the run as well, never a success.
    e.out << x.what() << '\n';
    e.run.IERR = kUnexpectedFailure;
    errorExit(e, kUnexpectedFailure, {});
    return exit_status::Failed;
  }
}

}  // namespace orvex
