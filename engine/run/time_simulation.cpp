#include "engine/run/time_simulation.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/fixed_format.hpp"
#include "common/free_format_reader.hpp"
#include "common/numbers.hpp"
#include "engine/core/constants.hpp"
#include "engine/core/errors.hpp"
#include "engine/equilibrium/amount_resets.hpp"
#include "engine/run/status_file.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <ostream>

namespace orvex {

namespace fmt = common::fmt;

namespace {

// A simulation ends after this many time steps even before its end time
// (a very small step would otherwise run for days).
constexpr int kMaxTimeSteps = 10000;

// Mol per step of a transport rate r: A/B turns it into mol per hour.
double perStep(const TimeState& t, double r) { return r * t.A / t.B * t.DTIME / 60.0; }

bool stationary(const Engine& e) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  const SinkRecord& rec = e.time.sink;
  if (!rec.valid || v.NKVA != 0 || v.NKRA != rec.NKRA) return false;
  for (int i = 1; i <= v.NKRA; ++i)
    if (v.IKR(i) != rec.IKR(i)) return false;
  for (int id = 1; id <= s.NG; ++id) {
    if (id == e.run.inert.species) continue;
    const int pos = gasPosition(v, id);
    const double now = pos <= v.NGA ? v.YGSN(pos) : kAbsentGasAmount;
    if (std::fabs(now - rec.YGS(id)) > 1e-8) return false;
  }
  for (int id = 1; id <= s.NKR; ++id)
    if (std::fabs(e.transport.RATE(id) - rec.rate(id)) > 1e-5) return false;
  return true;
}

void recordSink(Engine& e) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  SinkRecord& rec = e.time.sink;
  rec.IGS = v.IGS;
  rec.IKR = v.IKR;
  for (int id = 1; id <= s.NG; ++id) {
    const int pos = gasPosition(v, id);
    rec.YGS(id) = pos <= v.NGA ? v.YGSN(pos) : kAbsentGasAmount;
  }
  for (int i = 1; i <= s.NKR; ++i) rec.YKR(i) = i <= v.NKRA ? v.YKRN(i) : 0.0;
  for (int id = 1; id <= s.NKR; ++id) rec.rate(id) = e.transport.RATE(id);
  rec.NGA = v.NGA;
  rec.NKRA = v.NKRA;
  rec.NKVA = v.NKVA;
  rec.PVSYS = e.run.PVSYS;
  rec.valid = true;
}

}  // namespace

void initialiseTimeSimulation(Engine& e) {
  TimeState& t = e.time;
  const auto path = common::findExisting(e.workDir, "Zeit");
  std::ifstream in;
  if (!path.empty()) in.open(path);
  if (path.empty() || !in) throw ImmediateStop("No \"Zeit\"-file found --> stopping programm");
  try {
    common::FreeFormatReader r(in, "Zeit");
    r.beginRead();
    t.MODE = r.integer("MODE");
    t.DTIME = r.real("DTIME");
    t.TEND = r.real("TEND");
    t.A = r.real("A");
    t.B = r.real("B");
    r.integer("unused");
  } catch (const common::ReadError&) {
    throw ImmediateStop("Wrong input in \"Zeit\"-file");
  }
  // A step of no time, or a scale that divides by zero, would never end.
  if (!(t.DTIME > 0) || t.B == 0) throw ImmediateStop("Wrong input in \"Zeit\"-file");
  // A simulation whose end lies more time steps away than one run computes
  // is refused before its first step (a step of 1e-30 min would otherwise
  // run the whole bound of passes and then stop short of the end anyway).
  if (!(t.TEND / t.DTIME <= kMaxTimeSteps))
    throw ImmediateStop("Wrong input in \"Zeit\"-file\n\"Zeit\": the end time TEND = " + common::num::shortest(t.TEND) +
                        " min is " + common::num::scientific(t.TEND / t.DTIME, 1) + " steps of DTIME = " +
                        common::num::shortest(t.DTIME) + " min away; a simulation computes at most " +
                        std::to_string(kMaxTimeSteps) + " steps. Give a larger step DTIME or an earlier end TEND.");
  openResultFile(e, e.files.timeCourse, "Zeitverlauf");
  t.sourceInventory.fill(0.0);
  t.sinkInventory.fill(0.0);
  t.deposited.fill(0.0);
  t.t = 0;
  t.steps = 0;
  t.sink.valid = false;
  t.stationary = false;
  t.finished = false;
  t.initialised = true;
  e.out << "--Timedependent simulation activated--\n";
}

void resetTimeSource(Engine& e) {
  // The last source equilibrium is the starting point; the job's own
  // pressure or volume stays, since the pass has read "GM.TMP" again.
  const double pv = e.run.PVSYS;
  secondAmountReset(e);
  e.run.PVSYS = pv;
  for (int k = 1; k <= e.sys.NEC; ++k) e.run.BKOMP(k) = e.time.sourceInventory(k);
}

void saveTimeSource(Engine& e) {
  for (int k = 1; k <= e.sys.NEC; ++k) e.time.sourceInventory(k) = e.run.BKOMP(k);
}

namespace {

// A deposit of one step as an element vector per formula unit: a pure phase
// by its stoichiometry, a mixed compound (model 7) by its composition value
// and the fixed numbers of its further components.
struct Deposit {
  int id;  // position in the list of rates (pure phases, then variable phases)
  double rate;
  Vec1<double, MaxNEC> elements;
};
using Deposits = std::array<Deposit, MaxNKR + MaxNKV>;

// The simulation stops when nothing deposits or nothing moves any more.
void requireTransport(const Engine& e) {
  if (e.sol.NKRA == 0 && e.sol.NKVA == 0) throw ImmediateStop("Keine Transport beobachtet, Simulation beendet");
  bool moving = false;
  for (int j = 1; j <= e.sys.NKR + e.sys.NKV; ++j)
    if (static_cast<float>(e.transport.RATE(j)) > 1e-10f) moving = true;
  if (!moving) throw ImmediateStop("Kein weiterer Transport beobachtet, Simulation beendet");
}

// The phases deposited at the sink with a positive rate; returns how many.
int collectDeposits(Engine& e, Deposits& deposits) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  const TransportState& tr = e.transport;
  int n = 0;
  for (int i = 1; i <= v.NKRA; ++i) {
    Deposit& d = deposits[static_cast<std::size_t>(n)];
    d.id = v.IKR(i);
    d.rate = tr.RATE(d.id);
    if (d.rate <= 0) continue;
    for (int k = 1; k <= s.NEC; ++k) d.elements(k) = v.AKR(i, k);
    ++n;
  }
  for (int m = 1; m <= v.NKVA; ++m) {
    Deposit& d = deposits[static_cast<std::size_t>(n)];
    d.id = s.NKR + v.IKV(m);
    d.rate = tr.RATE(d.id);
    if (d.rate <= 0) continue;
    if (v.MODKV(m) != 7) {
      e.out << "Variable Phases with a model unlike 7 are not implemented (yet)\n";
      continue;
    }
    d.elements.fill(0.0);
    d.elements(v.IKOKV(1, m)) = v.Yaktuell;
    d.elements(v.IKOKV(2, m)) = v.PKV(7, m) - v.Yaktuell;
    for (int k = 3; k <= v.NKOKV(m); ++k) d.elements(v.IKOKV(k, m)) = v.PKV(5 + k, m);
    ++n;
  }
  return n;
}

// Moves the matter of one time step from the source to the sink: at most
// what the source holds; a little is left so that its gas phase stays
// defined.
void moveMatter(Engine& e, const Deposits& deposits, int n) {
  TimeState& t = e.time;
  const int NEC = e.sys.NEC;
  Vec1<double, MaxNEC> take;
  take.fill(0.0);
  for (int j = 0; j < n; ++j)
    for (int k = 1; k <= NEC; ++k)
      take(k) +=
          perStep(t, deposits[static_cast<std::size_t>(j)].rate) * deposits[static_cast<std::size_t>(j)].elements(k);
  double scale = 1.0;
  for (int k = 1; k <= NEC; ++k)
    if (take(k) > 0) scale = std::min(scale, 0.999999 * t.sourceInventory(k) / take(k));
  for (int j = 0; j < n; ++j) {
    const Deposit& d = deposits[static_cast<std::size_t>(j)];
    const double units = scale * perStep(t, d.rate);
    for (int k = 1; k <= NEC; ++k) {
      t.sourceInventory(k) -= units * d.elements(k);
      t.sinkInventory(k) += units * d.elements(k);
    }
    t.deposited(d.id) += units;
  }
}

// One line of "Zeitverlauf": the time, the first rate, the source's and the
// sink's element inventories.
void writeTimeCourse(Engine& e) {
  const TimeState& t = e.time;
  std::ostream& z = e.files.timeCourse;
  z << fmt::listDirected(t.t) << fmt::listDirected(e.sys.NKR >= 1 ? e.transport.RATE(1) : 0.0);
  for (int k = 1; k <= e.sys.NEC; ++k) z << fmt::listDirected(t.sourceInventory(k));
  for (int k = 1; k <= e.sys.NEC; ++k) z << fmt::listDirected(t.sinkInventory(k));
  z << '\n';
}

}  // namespace

void timeStep(Engine& e) {
  TimeState& t = e.time;
  if (t.MODE != 1) {
    // Other modes take no time step: the simulation ends with this pass.
    e.out << "Time mode " << t.MODE << " takes no time step: the simulation ends after one pass.\n";
    t.finished = true;
    return;
  }
  ++t.steps;
  requireTransport(e);
  // A steady transport is reported once; matter goes on moving until the
  // end time or until the source has nothing more to give.
  if (t.t > 0 && !t.stationary && stationary(e)) {
    e.out << "Station\u00E4rer Zustand erkannt\n";
    t.stationary = true;
  }
  Deposits deposits{};
  const int n = collectDeposits(e, deposits);
  moveMatter(e, deposits, n);
  t.t += t.DTIME;
  writeTimeCourse(e);
  recordSink(e);
  if (t.steps >= kMaxTimeSteps && t.t < t.TEND) {
    e.out << "Time step limit of " << kMaxTimeSteps << " steps reached at t = " << t.t << " min: simulation ended.\n";
    t.finished = true;
  }
}

bool timeSimulationGoesOn(const Engine& e) { return !e.time.finished && e.time.t < e.time.TEND; }

}  // namespace orvex
