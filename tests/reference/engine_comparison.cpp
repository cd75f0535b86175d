/*
 * Drives the engine in process and brings its state into the plain structures that the reference
 * solver and the comparison use. The constructor reads a data file into an engine; equilibrium()
 * and transport() then set a job, compute the standard potentials and minimise, and resultOf() and
 * problemOf() copy the outcome out. The engine counts from 1 and keeps its species in a working
 * order, while the copies count from 0 in data file order. One engine is reused for successive
 * jobs, so its state has to be reset before each.
 */
#include "engine_comparison.hpp"

#include "common/free_format_reader.hpp"
#include "common/numbers.hpp"
#include "engine/core/engine.hpp"
#include "engine/equilibrium/amount_resets.hpp"
#include "engine/equilibrium/minimisation.hpp"
#include "engine/input/data_file_reader.hpp"
#include "engine/models/gdat.hpp"
#include "engine/models/solution_models.hpp"
#include "engine/transport/transport.hpp"

#include <cmath>
#include <stdexcept>

namespace orvex::reference {

// The blocks are read one after another from the same stream, so the order of the calls is the
// order of the file. The engine is built with out_, which the class declares before e_ so that it
// exists first and is destroyed last.
EngineSystem::EngineSystem(const std::string& dataFileText) : e_(makeEngine(".", out_)) {
  Engine& e = *e_;
  std::istringstream in(dataFileText);
  common::FreeFormatReader r(in, "random.dat");
  if (readDataFile(e, r) != 0 || readStartingAmounts(e, r) != 0)
    throw std::runtime_error("the engine refuses the data file");
  readNameBlock(e, r);
  if (e.sys.altInput && readAlternativeBlock(e, r) != 0) throw std::runtime_error("the engine refuses the term lists");
  e.run.IFORM = 0;
  e.run.NE = e.sys.NE;
  e.run.resetNKRA = e.sol.NKRA;
  e.run.resetNKVA = e.sol.NKVA;
}

// Defined here because the header only declares Engine, and the unique_ptr needs the complete type
// to delete it.
EngineSystem::~EngineSystem() = default;

namespace {

// Puts a job into the engine, where pv is the pressure or the volume according to
// constantPressure. Only the first b.size() amounts are written, so b should hold one for each
// component, or values of the previous job remain.
void setJob(Engine& e, const std::vector<double>& b, bool constantPressure, double pv, int ityp) {
  e.run.ITYP = ityp;
  e.run.PMODUS = constantPressure;
  e.run.modeText = constantPressure ? "P " : "V ";
  e.run.PVSYS = pv;
  for (std::size_t k = 0; k < b.size(); ++k) e.run.BKOMP(static_cast<int>(k) + 1) = b[k];
  // The counts go back to those of the data file, so that a job does not start from the phases
  // left by the one before.
  e.run.resetNKRA = e.sys.NKR0;
  e.run.resetNKVA = e.sys.NKV0;
  e.run.amountStep = 1;
  firstAmountReset(e);
}

// Expects setJob() to have run. The temperature must be set before GDAT, which computes the
// potentials for it, and the history is cleared so that nothing from an earlier minimisation
// counts. Returns the code of minimise(), 0 for success.
int minimiseAt(Engine& e, double T) {
  e.run.TSYS = T;
  if (GDAT(e) != 0) throw std::runtime_error("standard potentials failed");
  e.sol.HIST.fill(0.0);
  e.sol.NHIST.fill(0);
  e.sol.LEVEL = 1;
  return minimise(e);
}

}  // namespace

// TSYS must still be the temperature of the potentials, since RToverV is computed from it at fixed
// volume.
Problem problemOf(const Engine& e) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  Problem p;
  for (int k = 1; k <= s.NE; ++k) p.b.push_back(e.run.BKOMP(k));
  p.constantPressure = e.run.PMODUS;
  if (p.constantPressure)
    p.P = e.run.PVSYS;
  else
    p.RToverV = RToverV(e.run.TSYS, e.run.PVSYS);
  p.gas.resize(static_cast<std::size_t>(s.NG));
  for (int i = 1; i <= s.NG; ++i) {
    // IGS gives the identification number of the species at working position i: with IGS(1) = 3
    // the first one goes to p.gas[2].
    Species& g = p.gas[static_cast<std::size_t>(v.IGS(i) - 1)];
    g.name = s.NAMGS(v.IGS(i));
    g.g = v.G0GS(i);
    for (int k = 1; k <= s.NE; ++k) g.a.push_back(v.AGS(i, k));
  }
  p.condensed.resize(static_cast<std::size_t>(s.NKR));
  for (int i = 1; i <= s.NKR; ++i) {
    Species& c = p.condensed[static_cast<std::size_t>(v.IKR(i) - 1)];
    c.name = s.NAMKR(v.IKR(i));
    c.g = v.G0KR(i);
    // Condensed phases have coefficients for the first NEC components only; the zeros bring the
    // row to the same NE entries as a gas row.
    for (int k = 1; k <= s.NE; ++k) c.a.push_back(k <= s.NEC ? v.AKR(i, k) : 0.0);
  }
  return p;
}

// Only the first NGA gas species and NKRA condensed phases are in use, so the others keep the
// amount 0 and read as absent.
EngineResult resultOf(const Engine& e, int code) {
  const SolverState& v = e.sol;
  EngineResult r;
  r.gas.assign(static_cast<std::size_t>(e.sys.NG), 0.0);
  r.condensed.assign(static_cast<std::size_t>(e.sys.NKR), 0.0);
  for (int i = 1; i <= v.NGA; ++i) r.gas[static_cast<std::size_t>(v.IGS(i) - 1)] = v.YGSN(i);
  for (int i = 1; i <= v.NKRA; ++i) r.condensed[static_cast<std::size_t>(v.IKR(i) - 1)] = v.YKRN(i);
  r.recovered = v.recovery.kind != RecoveryKind::None;
  r.code = code;
  return r;
}

// The engine's state does not hold the code, so -1 stands until the caller fills in what
// minimise() returned.
EngineResult EngineSystem::read() const { return resultOf(*e_, -1); }

EngineResult EngineSystem::equilibrium(const std::vector<double>& b, bool constantPressure, double pv, double T) {
  setJob(*e_, b, constantPressure, pv, 1);
  const int code = minimiseAt(*e_, T);
  EngineResult r = read();
  r.code = code;
  return r;
}

std::vector<EngineSystem::Step> EngineSystem::transport(const RandomJob& job) {
  Engine& e = *e_;
  std::vector<Step> steps;
  setJob(e, job.b, false, job.pv, 3);
  Step source;
  source.T = job.T;
  source.b = job.b;
  source.constantPressure = false;
  source.pv = job.pv;
  source.result = read();
  source.result.code = minimiseAt(e, job.T);
  source.result = [&] {
    EngineResult r = read();
    r.code = source.result.code;
    return r;
  }();
  steps.push_back(source);
  if (source.result.code != 0) return steps;
  sourceStep(e);
  double T = job.T;
  for (;;) {
    // The next sink starts from the phases of the equilibrium just computed, so the counts are
    // taken over before anything is reset.
    e.run.resetNKRA = e.sol.NKRA;
    e.run.resetNKVA = e.sol.NKVA;
    T += job.step;
    // The step must be negative for the loop to get here: from 1273 with step -20 and lastSink
    // 1173 the sinks are 1253, 1233, 1213, 1193 and 1173.
    if (T < job.lastSink) break;
    e.run.TSYS = T;
    if (GDAT(e) != 0) throw std::runtime_error("standard potentials failed");
    e.sol.HIST.fill(0.0);
    e.sol.NHIST.fill(0);
    e.sol.LEVEL = 1;
    rebalanceModel7(e);
    secondAmountReset(e);
    Step sink;
    sink.T = T;
    // Read after secondAmountReset() and before minimise(), so that the reference gets the amounts
    // this sink starts with.
    for (int k = 1; k <= e.sys.NE; ++k) sink.b.push_back(e.run.BKOMP(k));
    sink.constantPressure = true;
    sink.pv = e.run.PVSYS;
    const int code = minimise(e);
    sink.result = read();
    sink.result.code = code;
    steps.push_back(sink);
    // The failed step is already stored, so the caller finds its code in the last entry.
    if (code != 0) break;
  }
  return steps;
}

Agreement compare(const Problem& p, const Equilibrium& ref, const EngineResult& eng) {
  Agreement a;
  // Mole fractions are taken over the whole system, gas and condensed.
  double total = 0;
  for (double n : ref.gas) total += n;
  for (double n : ref.condensed) total += n;
  // One limit, from the reference's total, serves both answers: for 0.004 mol in all it is 4e-11
  // mol.
  const double counts = 1e-8 * total;
  // Keeps the largest difference relative to the reference: 1.02 against 1.00 gives 0.02. The
  // callers pass only reference amounts above the limit, so the divisor is not zero.
  auto note = [&](const std::string& name, double mine, double theirs) {
    const double rel = std::fabs(mine - theirs) / std::fabs(theirs);
    if (!(rel <= a.worstRelative)) {
      a.worstRelative = rel;
      a.detail = name + ": engine " + common::num::scientific(mine, 9) + " reference " + common::num::scientific(theirs, 9);
    }
  };
  for (std::size_t j = 0; j < ref.condensed.size(); ++j) {
    const bool inRef = ref.condensed[j] > counts;
    const bool inEng = eng.condensed[j] > counts;
    if (inRef != inEng) {
      a.sameAssemblage = false;
      a.detail = p.condensed[j].name + (inRef ? " missing in the engine's assemblage" : " only in the engine's") +
                 " (engine " + common::num::scientific(eng.condensed[j], 5) + " mol, reference " +
                 common::num::scientific(ref.condensed[j], 5) + " mol)";
      // Amounts of different assemblages are not comparable, so the first phase that differs ends
      // the comparison.
      return a;
    }
    if (inRef) note(p.condensed[j].name, eng.condensed[j], ref.condensed[j]);
  }
  for (std::size_t i = 0; i < ref.gas.size(); ++i)
    if (ref.gas[i] > counts) note(p.gas[i].name, eng.gas[i], ref.gas[i]);
  return a;
}

}  // namespace orvex::reference
