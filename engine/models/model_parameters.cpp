#include "engine/models/model_parameters.hpp"

#include "common/numbers.hpp"
#include "engine/core/constants.hpp"
#include "engine/core/errors.hpp"
#include "engine/potentials/potentials.hpp"

#include <array>
#include <cmath>
#include <string>

namespace orvex {

int referenceLength(const SystemModel& s, int id, int p, bool termList, std::string& problem) {
  if (!termList) return 6;
  if (p + 3 > s.NPARKV(id) || p + 3 > MaxModelParams) return 4;  // the count check reports it
  const double n = s.PARKV(p + 3, id);
  if (!(n >= 0 && n <= MaxTerms && n == std::floor(n))) {
    problem = "the term count " + std::to_string(n) + " at parameter " + std::to_string(p + 3) +
              " is not a whole number from 0 to " + std::to_string(MaxTerms);
    return -1;
  }
  return 4 + 2 * static_cast<int>(n);
}

int afterReference(const SystemModel& s, int id, int p, bool termList) {
  std::string ignored;
  return p + referenceLength(s, id, p, termList, ignored);
}

double referencePotential(const SystemModel& s, int id, int p, double T, bool termList) {
  if (!termList) {
    DataSet d;
    for (int j = 0; j < 6; ++j) d[static_cast<std::size_t>(j)] = s.PARKV(p + j, id);
    if (hasHeatCapacityData(d) && !(T / d[5] > 0)) throw TraceAbort("Abbruch: GDAT-->G0KV");
    return heatCapacityPotential(d, T);
  }
  // Tr, H (J/mol), S (J/(mol K)), n and the n term pairs (c, e) of Cp.
  TermList list;
  list.n = static_cast<int>(s.PARKV(p + 3, id));
  for (int t = 0; t < list.n; ++t) {
    list.c[static_cast<std::size_t>(t)] = s.PARKV(p + 4 + 2 * t, id);
    list.e[static_cast<std::size_t>(t)] = s.PARKV(p + 5 + 2 * t, id);
  }
  double H = s.PARKV(p + 1, id), S = s.PARKV(p + 2, id);
  integrateTerms(list, s.PARKV(p, id), T, H, S);
  return (H - T * S) / (kR * kJoulePerCalSingle * T);
}

double round5(double v) { return std::round(v * 1e5) / 1e5; }

namespace {

// What a model reads from the raw parameters of one phase: how many it
// needs, where its heat-capacity reference data sets stand, and whether two
// more parameters (a range of y) may follow.
struct Layout {
  int needed = 0;
  std::array<int, 6> heatCapacitySets{};
  int sets = 0;
  bool optionalRange = false;
  std::string problem;  // a parameter that cannot be read as the model needs it
};

Layout layoutOf(const SystemModel& s, int id, bool termList) {
  Layout l;
  const int N = s.NKOKV(id);
  auto set = [&](int p) { l.heatCapacitySets[static_cast<std::size_t>(l.sets++)] = p; };
  auto reference = [&](int p) {
    if (!termList) set(p);
    const int len = referenceLength(s, id, p, termList, l.problem);
    return len < 0 ? p + 4 : p + len;
  };
  switch (s.MODKV(id)) {
    case 1:  // 3 + 3 coefficients, x range and x0, the reference
      l.needed = reference(10) - 1;
      break;
    case 2: {  // branch 1 as model 1, branch 2 coefficients and x0', reference 2, W
      const int q = reference(10);
      l.needed = reference(q + 7);
      l.optionalRange = true;
      break;
    }
    case 3:  // x range, s, the reference
      l.needed = 9;
      set(4);
      break;
    case 4:  // model 3 for both branches, then W
      l.needed = 19;
      set(4);
      set(13);
      l.optionalRange = true;
      break;
    case 6:  // six interaction data sets
      l.needed = 36;
      for (int j = 1; j <= 6; ++j) set(6 * j - 5);
      break;
    case 7: {
      if (!termList) {
        set(N);
        set(N + 6);
      }
      const double kind = s.PARKV(std::min(N + 15, MaxModelParams), id);
      l.needed = N + 16;
      if (kind == 1 && s.NPARKV(id) >= N + 17) {
        // The table's size counts only when it can be one; otherwise the
        // check of the mixed compound reports K1 and K2.
        const double K1 = s.PARKV(N + 16, id), K2 = s.PARKV(N + 17, id);
        if (K1 >= 0 && K1 <= MaxRedlichKisterTerms && K2 >= 0 && K2 <= MaxRedlichKisterFunctions)
          l.needed = N + 17 + static_cast<int>(K1 * K2);
      }
      break;
    }
    case 8:  // stoichiometry, x range, start, Hm, decades, scan mode, end member
      l.needed = termList ? N + 6 : N + 12;
      if (!termList) set(N + 7);
      break;
    default:
      break;
  }
  return l;
}

class SetUp {
 public:
  SetUp(Engine& e, int id) : e_(e), s_(e.sys), id_(id) {}

  void check() {
    const int model = s_.MODKV(id_);
    if (model == 5)
      fail(input_code::UnusableModel,
           "uses model 5, which this engine does not offer: its composition routine is not defined. Describe the "
           "phase with model 2 (three components) or model 4 instead.");
    if ((model == 3 || model == 4) && s_.altInput)
      fail(input_code::UnusableModel,
           "uses model " + std::to_string(model) +
               ", which needs the heat-capacity data form; the term-list data (\"altInput_\") carry no data for "
               "its components and reference phase.");
    if (model < 1 || model > 8) return;  // GDAT reports an unknown model number (3000 + position)
    const Layout l = layoutOf(s_, id_, s_.altInput);
    if (!l.problem.empty()) fail(input_code::ModelParameters, l.problem + ".");
    const int np = s_.NPARKV(id_);
    if (np < l.needed)
      fail(input_code::ModelParameters, "has " + std::to_string(np) + " model parameters; model " +
                                            std::to_string(model) + " needs " + std::to_string(l.needed) + ".");
    if (l.optionalRange && np == l.needed + 1)
      fail(input_code::ModelParameters,
           "has " + std::to_string(np) + " model parameters: the range of y needs both its bounds (" +
               std::to_string(l.needed + 2) + " parameters) or none (" + std::to_string(l.needed) + ").");
    for (int j = 0; j < l.sets; ++j) {
      const int p = l.heatCapacitySets[static_cast<std::size_t>(j)];
      // A heat-capacity function needs its reference temperature, as for
      // every data set of the file.
      if (s_.PARKV(p + 5, id_) <= kAbsentCoefficient && hasHeatCapacityData(s_.PARKV(p + 2, id_)))
        throw EngineFailure(error_stage::DataFile + 2);
    }
    if (model == 7) checkSearchParameters(N7Decades(), "7");
    if (model == 8) checkSearchParameters(N8Decades(), "8");
    if (model == 7) checkMixedCompound();
    if (model == 8 && !(round5(s_.PARKV(1, id_)) > 0 && s_.PARKV(1, id_) <= 1000))
      fail(input_code::ModelParameters, "(model 8) has the stoichiometric number " +
                                            common::num::shortest(s_.PARKV(1, id_)) +
                                            " of its second component (parameter 1); it must be positive and at "
                                            "most 1000.");
  }

 private:
  // Positions of the first and last decade and of the scan mode of the
  // composition search (models 7 and 8).
  struct SearchPositions {
    int first, last, mode;
  };
  SearchPositions N7Decades() const {
    const int N = s_.NKOKV(id_);
    return {N + 12, N + 13, N + 14};
  }
  SearchPositions N8Decades() const {
    const int N = s_.NKOKV(id_);
    return {N + 4, N + 5, N + 6};
  }

  // The decades give the steps 10^-k of the search and the scan mode
  // selects its kind; all three are used as whole numbers. A decade beyond
  // kMaxDecade is far below the resolution of a double (and a value such
  // as 1D300 has no integer at all), so the search would not end.
  void checkSearchParameters(SearchPositions p, const char* model) {
    constexpr double kMaxDecade = 30;
    constexpr double kMaxScanMode = 1000;
    const auto check = [&](int position, double limit, const char* what) {
      const double v = s_.PARKV(position, id_);
      if (!(v >= -limit && v <= limit))
        fail(input_code::ModelParameters, "(model " + std::string(model) + ") gives the " + what + " " +
                                              common::num::shortest(v) + " (parameter " + std::to_string(position) +
                                              "); " + common::num::fixed(-limit, 0) + " to " +
                                              common::num::fixed(limit, 0) + " are possible.");
    };
    check(p.first, kMaxDecade, "first decade of the composition search");
    check(p.last, kMaxDecade, "last decade of the composition search");
    check(p.mode, kMaxScanMode, "scan mode");
  }

  void checkMixedCompound() {
    const int N = s_.NKOKV(id_);
    // The search steps over 0..sum in steps of 10^-k: a sum beyond the
    // stoichiometric numbers a formula can have (1000, as for the gas
    // species) would give it no end.
    if (!(s_.PARKV(1, id_) > 0 && s_.PARKV(1, id_) <= 1000))
      fail(input_code::ModelParameters, "(model 7) has the sum " + common::num::shortest(s_.PARKV(1, id_)) +
                                            " of its two exchanging components per formula unit (parameter 1); "
                                            "it must be positive and at most 1000.");
    const double kind = s_.PARKV(N + 15, id_);
    if (kind != 0 && kind != 1)
      fail(input_code::ModelParameters, "(model 7) gives the kind of mixing enthalpy " + std::to_string(kind) +
                                            " (parameter " + std::to_string(N + 15) +
                                            "); 0 (constant interaction) and 1 (Redlich-Kister table) are defined.");
    if (kind == 1) {
      const double K1 = s_.PARKV(N + 16, id_), K2 = s_.PARKV(N + 17, id_);
      if (!(K1 >= 1 && K1 <= MaxRedlichKisterTerms && K1 == std::floor(K1) && K2 >= 1 &&
            K2 <= MaxRedlichKisterFunctions && K2 == std::floor(K2)))
        fail(input_code::ModelParameters, "(model 7) gives a Redlich-Kister table of " + std::to_string(K1) +
                                              " terms with " + std::to_string(K2) + " temperature functions; 1 to " +
                                              std::to_string(MaxRedlichKisterTerms) + " terms with 1 to " +
                                              std::to_string(MaxRedlichKisterFunctions) + " functions are possible.");
    }
    // The starting composition is the ratio of the two end members.
    const double a1 = s_.YKV0(s_.IKOKV(1, id_), id_), a2 = s_.YKV0(s_.IKOKV(2, id_), id_);
    if (!(a1 + a2 > 0))
      fail(input_code::ModelParameters,
           "(model 7) starts with 0 mol of both exchanging components (" + std::to_string(s_.IKOKV(1, id_)) + " and " +
               std::to_string(s_.IKOKV(2, id_)) + "): their ratio is the starting composition.");
  }

  [[noreturn]] void fail(int code, const std::string& what) {
    throw EngineFailure(
        code, "Data file \"" + e_.run.DATFIL + "\", phase of variable composition " + std::to_string(id_) + " " + what);
  }

  Engine& e_;
  const SystemModel& s_;
  int id_;
};

}  // namespace

void setUpVariablePhases(Engine& e) {
  for (int id = 1; id <= e.sys.NKV; ++id) SetUp(e, id).check();
}

}  // namespace orvex
