#include "engine/run/cluster.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/fixed_format.hpp"
#include "common/free_format_reader.hpp"
#include "common/numbers.hpp"
#include "engine/core/errors.hpp"
#include "engine/models/solution_models.hpp"
#include "engine/output/result_writers.hpp"
#include "engine/run/status_file.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>

namespace orvex {

namespace fmt = common::fmt;

namespace {

// A grid count: the nearest integer, or kTooManyCells when the axis has more
// points than a grid may have (or the quotient is no number at all).
int nint(double v) {
  if (!(std::fabs(v) < kMaxClusterCells)) return v < 0 ? -kTooManyCells : kTooManyCells;
  return static_cast<int>(std::lround(v));
}

[[noreturn]] void refuse(const std::string& why) { throw EngineFailure(error_stage::Cluster + 4, "\"Clusterparameter\": " + why); }

// The part of a line that names the grid cell: source and sink in deg C,
// the composition (model-7 observed phase only) and the agent amount.
std::string cellPrefix(const Engine& e, double sinkT) {
  const ClusterState& c = e.cluster;
  std::string l = fmt::I(4, celsius(e.run.TMAX)) + ";" + fmt::I(4, celsius(sinkT)) + ";";
  if (c.observedModel7) l += fmt::F(5, 4, c.Xvar) + ";";
  l += fmt::E(9, 4, c.Nvar) + ";";
  return l;
}

}  // namespace

void clusterCounts(ClusterState& c) {
  const ClusterParameters& p = c.p;
  // In 64 bits: the difference of two source temperatures may exceed int.
  const long long tq = p.TQSTEP != 0 ? (static_cast<long long>(p.TQMAX) - p.TQMIN) / p.TQSTEP + 1 : 1;
  c.Tzyklus = tq > kMaxClusterCells ? kTooManyCells : static_cast<int>(tq);
  if (p.X1 == p.X2)
    c.Xzyklus = p.X1 != 0 ? 1 : 0;
  else
    c.Xzyklus = p.DX > 0 ? nint((p.X1 - p.X2) / p.DX) + 1 : 0;
  if (p.N1 == p.N2 && p.KH != 0)
    c.Nzyklus = 1;
  else
    c.Nzyklus = p.Nschritt > 0 && p.KH != 0 ? nint((p.N2 - p.N1) / p.Nschritt) + 1 : 0;
  // The product saturates at kTooManyCells instead of overflowing.
  long long cells = 1;
  for (int n : {c.Tzyklus, c.Xzyklus, c.Nzyklus})
    if (n != 0) cells = std::min<long long>(cells * n, kTooManyCells);
  c.NCYC = static_cast<int>(std::max<long long>(cells, -kTooManyCells));
}

namespace {

// The three records of "Clusterparameter". A missing file and a record that
// cannot be read end the run with their own codes.
ClusterParameters readGrid(const Engine& e) {
  const auto path = common::findExisting(e.workDir, "Clusterparameter");
  std::ifstream in;
  if (!path.empty()) in.open(path);
  if (path.empty() || !in)
    throw EngineFailure(error_stage::Cluster + 2,
                        "\"Clusterparameter\" not found in the working directory " + e.workDir.string() +
                            ": a cluster simulation (position 3 of \"Variationen\") takes its grid from that file.");
  ClusterParameters p;
  try {
    common::FreeFormatReader r(in, "Clusterparameter");
    r.beginRead();
    p.TQMIN = r.integer("TQMIN");
    p.TQMAX = r.integer("TQMAX");
    p.TQSTEP = r.integer("TQSTEP");
    p.TDSTEP = r.integer("TDSTEP");
    p.TDIFF = r.integer("TDIFF");
    r.beginRead();
    p.X1 = r.real("X1");
    p.X2 = r.real("X2");
    p.DX = r.real("DX");
    p.XSCALE = r.real("XSCALE");
    p.NOBS = r.integer("NOBS");
    r.beginRead();
    p.N1 = r.real("N1");
    p.N2 = r.real("N2");
    p.Nschritt = r.real("Nschritt");
    p.KH = r.integer("KH");
  } catch (const common::ReadError& err) {
    throw EngineFailure(error_stage::Cluster + 3, std::string(err.what()) +
                                  "; \"Clusterparameter\" holds three records of numbers: TQMIN TQMAX TQSTEP TDSTEP "
                                  "TDIFF (integers), X1 X2 DX XSCALE NOBS, N1 N2 Nschritt KH.");
  }
  return p;
}

// The composition of the transport agent KH: a gas species, or a pure
// condensed phase after the gas species.
void setAgent(const SystemModel& s, ClusterState& c) {
  const ClusterParameters& p = c.p;
  c.agent.fill(0.0);
  if (p.KH >= 1 && p.KH <= s.NG) {
    for (int k = 1; k <= s.NE; ++k) c.agent(k) = s.AGS(p.KH, k);
  } else if (p.KH > s.NG && p.KH <= s.NG + s.NKR) {
    for (int k = 1; k <= s.NEC; ++k) c.agent(k) = s.AKR(p.KH - s.NG, k);
  }
}

// Refuses a grid that cannot be computed: too many cells or equilibria, an
// axis that runs against its step, a temperature at or below 0 K.
void checkGrid(const Engine& e, const ClusterState& c) {
  const ClusterParameters& p = c.p;
  if (c.NCYC > kMaxClusterCells || c.Tzyklus > kMaxClusterCells || c.Xzyklus > kMaxClusterCells ||
      c.Nzyklus > kMaxClusterCells)
    refuse("the grid has more than " + std::to_string(kMaxClusterCells) +
           " cells (source temperatures x compositions x agent amounts); give larger steps TQSTEP, DX or Nschritt.");
  // Each cell is a source and its sinks, TDIFF / |TDSTEP| of them: a grid that
  // asks for more equilibria than one run computes is refused before the first
  // one instead of running for a long time towards the run's bound.
  const double equilibria =
      static_cast<double>(c.NCYC) * (1.0 + std::abs(static_cast<double>(p.TDIFF)) / std::abs(static_cast<double>(p.TDSTEP)));
  if (equilibria > static_cast<double>(e.limits.maxEquilibria))
    refuse("the grid of " + std::to_string(c.NCYC) + " cells asks for " + std::to_string(static_cast<long long>(equilibria)) +
           " equilibria, more than the " + std::to_string(e.limits.maxEquilibria) +
           " one run of the engine computes; give larger steps TQSTEP, DX, Nschritt or TDSTEP, or split the job.");
  if (c.Tzyklus < 0 || c.Xzyklus < 0 || c.Nzyklus < 0)
    refuse(
        "an axis of the grid runs against its step (temperatures TQMIN to TQMAX, x from X1 down to X2, agent "
        "from N1 up to N2); no cell to compute.");
  // The coldest source and the coldest sink of the grid must lie above 0 K:
  // the data of the species have no value there (the run would end in an
  // internal trace at the first such equilibrium).
  const double lastSource = static_cast<double>(p.TQMIN) + (c.Tzyklus - 1.0) * p.TQSTEP;
  const double coldestSource = std::min<double>(p.TQMIN, lastSource) + 273.0;
  const double coldest = coldestSource + (p.TDSTEP < 0 ? -std::abs(static_cast<double>(p.TDIFF)) : 0.0);
  if (!(coldest > 0))
    refuse("the grid reaches " + common::num::shortest(coldest) +
           " K (source temperatures from TQMIN, sinks TDIFF below them); every temperature must lie above 0 K: give "
           "TQMIN and TDIFF in \u00B0C so that the coldest sink stays above -273 \u00B0C.");
}

// Creates "Cluster" with the header of its lines: with the composition of
// the observed phase where that is a model-7 phase.
void openClusterFile(Engine& e) {
  openResultFile(e, e.files.cluster, "Cluster");
  if (e.cluster.observedModel7)
    e.files.cluster << "T source [\u00B0C];T sink [\u00B0C];element relation;transport agent amount [mol];x;transport "
                       "rate var. phase [mol/(h*cm)];byproducts\n";
  else
    e.files.cluster << "T source [\u00B0C];T sink [\u00B0C];transport agent amount [mol];transport rate "
                       "[mol/(h*cm);byproducts\n";
}

}  // namespace

void readClusterParameters(Engine& e) {
  const SystemModel& s = e.sys;
  ClusterState& c = e.cluster;
  c = ClusterState{};
  c.p = readGrid(e);
  e.run.ITYP = 3;  // a cluster simulation is always a transport
  if (c.p.TDSTEP == 0) refuse("TDSTEP = 0 gives the sink temperatures no direction; give the step in K with its sign.");
  setAgent(s, c);
  clusterCounts(c);
  checkGrid(e, c);
  c.continueFlag = true;
  const int m = lastModel7Position(e);
  if (m != 0) {
    c.b1 = e.run.BKOMP(s.IKOKV(1, m));
    c.b2 = e.run.BKOMP(s.IKOKV(2, m));
  }
  const int observed = c.p.NOBS;
  c.observedModel7 = observed > s.NKR && observed <= s.NKR + s.NKV && s.MODKV(observed - s.NKR) == 7;
  openClusterFile(e);
}

int advanceCluster(Engine& e) {
  const SystemModel& s = e.sys;
  ClusterState& c = e.cluster;
  const ClusterParameters& p = c.p;
  RunState& run = e.run;
  run.ITYP = 3;  // every pass of a cluster simulation is a transport, whatever "GM.TMP" says
  if (c.Nzyklus != 0 && (c.Ncounter == 0 || (c.Xcounter == c.Xzyklus && c.Tcounter == c.Tzyklus))) {
    c.Nvar = p.N1 + c.Ncounter * p.Nschritt;
    ++c.Ncounter;
    c.Xcounter = 0;
    c.Tcounter = 0;
  }
  const bool observedVariable = p.NOBS > s.NKR && p.NOBS <= s.NKR + s.NKV;
  if (observedVariable && s.MODKV(p.NOBS - s.NKR) == 7) {
    const int m = lastModel7Position(e);
    if (c.Xzyklus != 0 && (c.Xcounter == 0 || c.Tcounter == c.Tzyklus)) {
      c.Xvar = p.X1 - c.Xcounter * p.DX;
      ++c.Xcounter;
      c.Tcounter = 0;
    }
    for (int k = 3; k <= s.NKOKV(m); ++k) run.BKOMP(s.IKOKV(k, m)) += p.XSCALE * s.PARKV(k - 1, m);
    const double p1 = s.PARKV(1, m);
    run.BKOMP(s.IKOKV(1, m)) = c.Xvar * p.XSCALE * p1 + c.b1;
    run.BKOMP(s.IKOKV(2, m)) = (1.0 - c.Xvar) * p.XSCALE * p1 + c.b2;
    for (int k = 1; k <= s.NE; ++k) run.BKOMP(k) += c.agent(k) * c.Nvar;
  } else if (observedVariable) {
    throw ImmediateStop(
        "Other models then 7 are not compatible with clustercalculations. If you need the implementation, contact");
  } else if (p.NOBS > s.NKR + s.NKV || p.NOBS < 1) {
    throw ImmediateStop(
        "Then number for the observed substance is greater then the maximum number of condensed substances. Please "
        "choose a valide number.");
  } else {
    for (int k = 1; k <= s.NE; ++k) run.BKOMP(k) += c.agent(k) * c.Nvar;
    for (int k = 1; k <= s.NEC; ++k) run.BKOMP(k) += p.XSCALE * s.AKR(p.NOBS, k);
  }
  if (c.Tzyklus != 0 && c.Tcounter < c.Tzyklus) {
    run.TMAX = run.TSYS = p.TQMIN + c.Tcounter * p.TQSTEP + 273.0;
    run.TMIN = run.TSYS + std::abs(p.TDIFF) * (p.TDSTEP > 0 ? 1.0 : -1.0);
    run.DT = p.TDSTEP;
    ++c.Tcounter;
  }
  if (++c.steps >= c.NCYC) c.continueFlag = false;
  const int lines = 7500 / c.NCYC;
  for (int i = 0; i < lines; ++i) e.out << " #\n";
  return 0;
}

void recordClusterSink(Engine& e) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  const ClusterState& c = e.cluster;
  std::string l = cellPrefix(e, e.run.TSYS);
  const int obs = c.p.NOBS;
  if (c.observedModel7) l += fmt::F(6, 4, v.Yaktuell) + ";";
  l += fmt::E(9, 4, obs >= 1 && obs <= s.NKR + s.NKV ? e.transport.RATE(obs) : 0.0) + ";";
  int names = 0;
  for (int id = 1; id <= s.NKR && names < 20; ++id) {
    if (id == obs || purePosition(v, id) > v.NKRA) continue;
    l += (c.observedModel7 ? "  " : " ") + fmt::A(s.NAMKR(id), 20);
    ++names;
  }
  e.files.cluster << l << '\n';
}

void recordClusterSourceFailure(Engine& e) {
  const ClusterState& c = e.cluster;
  for (int k = 1; k <= std::abs(c.p.TDIFF); ++k)
    e.files.cluster << cellPrefix(e, e.run.TMAX + k * c.p.TDSTEP) << "xxx;yyy;zzz\n";
}

void recordClusterSinkFailure(Engine& e) { e.files.cluster << cellPrefix(e, e.run.TSYS) << "xxx;yyy;zzz\n"; }

}  // namespace orvex
