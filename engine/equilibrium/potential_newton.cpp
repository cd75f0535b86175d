#include "engine/equilibrium/potential_newton.hpp"

#include "engine/models/mixed_compounds.hpp"
#include "engine/numerics/linear_solver.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvex {

namespace {

constexpr int L = kMaxScaledSize;
// Amounts above this fraction of the system count: the digits of a result
// (and of any comparison) are theirs.
constexpr double kCounts = 1e-8;
constexpr double kPolished = 1e-12;
// A step that no longer halves the change has reached the floor that the
// rounding of the large amounts leaves (a small deposit is the difference
// of the job's amount and the gas: 4e-11 mol beside 1e-4 mol keeps about
// eight digits); below this, the result is settled all the same.
constexpr double kRoundingFloor = 1e-7;
constexpr int kMaxSteps = 12;

struct Unknowns {
  std::array<double, MaxNE + 1> pi{};           // element potentials, 1-based
  std::array<double, MaxNKR + MaxNKV + 1> m{};  // condensed amounts, 1-based
  double gas = 0;                               // gas amount (constant pressure)
  double c = 0;                                 // composition of the free mixed compound
};

// A mixed compound (model 7 or 8) at the composition its search holds is a
// stoichiometric phase: its formula units per component and its mean
// potential. The condensed unknowns are the pure phases 1..NKRA, then the
// present phases of variable composition, all of them mixed compounds.
bool onlyMixedCompounds(const SolverState& v) {
  for (int m = 1; m <= v.NKVA; ++m)
    if (v.MODKV(m) != 7 && v.MODKV(m) != 8) return false;
  return true;
}

double formulaUnits(const SolverState& v, int m) {
  const int c1 = v.IKOKV(1, m), c2 = v.IKOKV(2, m);
  return v.MODKV(m) == 7 ? (v.YKVN(c1, m) + v.YKVN(c2, m)) / v.PKV(7, m) : v.YKVN(c2, m) / v.PKV(8, m);
}


class PotentialNewton {
 public:
  // With `freePosition` (a present mixed compound), its composition is an
  // unknown too, fixed by the stationarity of its driving force.
  explicit PotentialNewton(const Engine& e, int freePosition = 0) : e_(e), s_(e.sys), v_(e.sol) {
    NK_ = v_.NKRA + v_.NKVA;
    free_ = freePosition >= 1 && freePosition <= v_.NKVA ? freePosition : 0;
    n_ = s_.NE + NK_ + (e.run.PMODUS ? 1 : 0) + (free_ ? 1 : 0);
    applies_ = onlyMixedCompounds(v_) && v_.NGA > 0 && n_ <= L && (freePosition == 0 || free_ != 0);
    if (free_) u_.c = compositionOfMixedCompound(v_, free_);
    for (int j = 1; j <= NK_; ++j) {
      auto& col = a_[static_cast<std::size_t>(j)];
      if (j <= v_.NKRA) {
        for (int k = 1; k <= s_.NEC; ++k) col[static_cast<std::size_t>(k)] = v_.AKR(j, k);
        g_[static_cast<std::size_t>(j)] = v_.G0KR(j);
        continue;
      }
      const int m = j - v_.NKRA;
      if (!applies_) break;
      col.fill(0.0);
      for (int l = 1; l <= v_.NKOKV(m); ++l)
        col[static_cast<std::size_t>(v_.IKOKV(l, m))] = mixedCompoundUnits(v_, m, l, compositionOfMixedCompound(v_, m));
      g_[static_cast<std::size_t>(j)] = v_.GKV(m);
    }
    for (int k = 1; k <= s_.NE && applies_; ++k) applies_ = e.run.BKOMP(k) > 0;
    for (int k = 1; k <= s_.NE; ++k) u_.pi[static_cast<std::size_t>(k)] = v_.POTK(k);
    for (int j = 1; j <= v_.NKRA; ++j) u_.m[static_cast<std::size_t>(j)] = v_.YKRN(j);
    for (int m = 1; m <= v_.NKVA && applies_; ++m) u_.m[static_cast<std::size_t>(v_.NKRA + m)] = formulaUnits(v_, m);
    for (int i = 1; i <= v_.NGA; ++i) u_.gas += v_.YGSN(i);
    applies_ = applies_ && u_.gas > 0;
  }

  bool applies() const { return applies_; }
  const Unknowns& unknowns() const { return u_; }

  // The gas amount of species position i at the unknowns u.
  double gasAmount(const Unknowns& u, int i) const {
    double lnx = -v_.G0GS(i) - v_.LNPF;
    for (int k = 1; k <= s_.NE; ++k) lnx += v_.AGS(i, k) * u.pi[static_cast<std::size_t>(k)];
    return e_.run.PMODUS ? u.gas * std::exp(lnx) : std::exp(lnx);
  }

  using GasAmounts = std::array<double, MaxNG + 1>;

  // One Newton step from u_: the corrections in d (pi, m, gas, c) and the
  // gas amounts at u_ in y; false where the system is singular.
  bool step(Unknowns& d, GasAmounts& y) {
    if (free_) {
      // The free compound's units and potential at its composition now.
      auto& col = a_[static_cast<std::size_t>(v_.NKRA + free_)];
      for (int l = 1; l <= v_.NKOKV(free_); ++l)
        col[static_cast<std::size_t>(v_.IKOKV(l, free_))] = mixedCompoundUnits(v_, free_, l, u_.c);
      g_[static_cast<std::size_t>(v_.NKRA + free_)] = mixedCompoundPotential(e_, free_, u_.c);
    }
    // The n x (n + 1) system, column by column with leading dimension n.
    std::array<double, L*(L + 1)> a;
    std::fill_n(a.begin(), n_ * (n_ + 1), 0.0);
    auto A = [&](int r, int c) -> double& { return a[static_cast<std::size_t>(c * n_ + r)]; };
    std::array<double, L> rows{}, units{};
    for (int i = 1; i <= v_.NGA; ++i) y[static_cast<std::size_t>(i)] = gasAmount(u_, i);
    const int NE = s_.NE, NK = NK_;
    const int gasCol = NE + NK;  // constant pressure only
    const int cCol = n_ - 1;     // the free composition only
    const int jFree = v_.NKRA + free_;
    // d(units of component k)/dc of the free compound, by component number.
    std::array<double, MaxNEC + 1> dUnits{};
    if (free_)
      for (int l = 1; l <= v_.NKOKV(free_); ++l)
        dUnits[static_cast<std::size_t>(v_.IKOKV(l, free_))] = mixedCompoundUnitsSlope(v_, free_, l);
    // Element balances: sum_i a_ik n_i + sum_j a_jk m_j = b_k.
    for (int k = 1; k <= NE; ++k) {
      const int r = k - 1;
      double f = -e_.run.BKOMP(k);
      for (int i = 1; i <= v_.NGA; ++i) {
        const double ni = y[static_cast<std::size_t>(i)];
        const double aik = v_.AGS(i, k);
        if (aik == 0) continue;
        f += aik * ni;
        for (int l = 1; l <= NE; ++l) A(r, l - 1) += aik * v_.AGS(i, l) * ni;
        if (e_.run.PMODUS) A(r, gasCol) += aik * ni / u_.gas;
      }
      if (k <= s_.NEC)
        for (int j = 1; j <= NK; ++j) {
          f += akr(j, k) * u_.m[static_cast<std::size_t>(j)];
          A(r, NE + j - 1) = akr(j, k);
        }
      if (free_ && k <= s_.NEC)
        A(r, cCol) = u_.m[static_cast<std::size_t>(jFree)] * dUnits[static_cast<std::size_t>(k)];
      A(r, n_) = -f;
      rows[static_cast<std::size_t>(r)] = 1.0 / e_.run.BKOMP(k);
    }
    // Condensed phases: sum_k a_jk pi_k = g_j.
    for (int j = 1; j <= NK; ++j) {
      const int r = NE + j - 1;
      double g = -g_[static_cast<std::size_t>(j)];
      for (int k = 1; k <= s_.NEC; ++k) {
        g += akr(j, k) * u_.pi[static_cast<std::size_t>(k)];
        A(r, k - 1) = akr(j, k);
      }
      if (free_ && j == jFree) {
        double dg = -mixedCompoundSlope(e_, free_, u_.c);
        for (int k = 1; k <= s_.NEC; ++k)
          dg += dUnits[static_cast<std::size_t>(k)] * u_.pi[static_cast<std::size_t>(k)];
        A(r, cCol) = dg;
      }
      A(r, n_) = -g;
      rows[static_cast<std::size_t>(r)] = 1.0;
    }
    // The free composition: the slope of the driving force vanishes,
    // dG/dc - sum_k dunits_k/dc pi_k = 0.
    if (free_) {
      const int r = cCol;
      double f = mixedCompoundSlope(e_, free_, u_.c);
      for (int k = 1; k <= s_.NEC; ++k) {
        f -= dUnits[static_cast<std::size_t>(k)] * u_.pi[static_cast<std::size_t>(k)];
        A(r, k - 1) = -dUnits[static_cast<std::size_t>(k)];
      }
      A(r, cCol) = mixedCompoundCurvature(e_, free_, u_.c);
      A(r, n_) = -f;
      rows[static_cast<std::size_t>(r)] = 1.0;
      units[static_cast<std::size_t>(cCol)] = 1.0;
    }
    // Constant pressure: the mole fractions add up to one.
    if (e_.run.PMODUS) {
      const int r = gasCol;
      double sum = -1.0;
      for (int i = 1; i <= v_.NGA; ++i) {
        const double xi = y[static_cast<std::size_t>(i)] / u_.gas;
        sum += xi;
        for (int l = 1; l <= NE; ++l) A(r, l - 1) += v_.AGS(i, l) * xi;
      }
      A(r, n_) = -sum;
      rows[static_cast<std::size_t>(r)] = 1.0;
      units[static_cast<std::size_t>(gasCol)] = u_.gas;
    }
    for (int k = 0; k < NE; ++k) units[static_cast<std::size_t>(k)] = 1.0;
    for (int j = 1; j <= NK; ++j) {
      const double mj = u_.m[static_cast<std::size_t>(j)];
      units[static_cast<std::size_t>(NE + j - 1)] = mj > 0 ? mj : 1.0;
    }
    std::array<double, L> x{};
    // Newton's method corrects the rounding of one step in the next: no
    // iterative refinement of the linear solution is needed.
    if (solveScaled(a.data(), n_, n_, rows.data(), units.data(), x.data(), 0) != 0) return false;
    d = Unknowns{};
    for (int k = 1; k <= NE; ++k) d.pi[static_cast<std::size_t>(k)] = x[static_cast<std::size_t>(k - 1)];
    for (int j = 1; j <= NK; ++j) d.m[static_cast<std::size_t>(j)] = x[static_cast<std::size_t>(NE + j - 1)];
    if (e_.run.PMODUS) d.gas = x[static_cast<std::size_t>(gasCol)];
    if (free_) d.c = x[static_cast<std::size_t>(cCol)];
    return true;
  }

  // The largest relative change the correction d makes to an amount above
  // 1e-8 of the system (y: the gas amounts at u_).
  double change(const Unknowns& d, const GasAmounts& y) const {
    double system = 0;
    for (int i = 1; i <= v_.NGA; ++i) system += y[static_cast<std::size_t>(i)];
    for (int j = 1; j <= NK_; ++j) system += u_.m[static_cast<std::size_t>(j)];
    const double gasFactor = e_.run.PMODUS ? 1.0 + d.gas / u_.gas : 1.0;
    double worst = 0;
    for (int i = 1; i <= v_.NGA; ++i) {
      if (!(y[static_cast<std::size_t>(i)] > kCounts * system)) continue;
      double dl = 0;
      for (int k = 1; k <= s_.NE; ++k) dl += v_.AGS(i, k) * d.pi[static_cast<std::size_t>(k)];
      worst = std::max(worst, std::fabs(gasFactor * std::exp(dl) - 1.0));
    }
    for (int j = 1; j <= NK_; ++j) {
      const double mj = u_.m[static_cast<std::size_t>(j)];
      if (mj > kCounts * system) worst = std::max(worst, std::fabs(d.m[static_cast<std::size_t>(j)]) / mj);
    }
    if (free_) worst = std::max(worst, std::fabs(d.c));
    return worst;
  }

  // Applies d; false where a condensed amount or the gas would not stay
  // positive.
  bool apply(const Unknowns& d) {
    for (int j = 1; j <= NK_; ++j)
      if (!(u_.m[static_cast<std::size_t>(j)] + d.m[static_cast<std::size_t>(j)] > 0)) return false;
    if (e_.run.PMODUS && !(u_.gas + d.gas > 0)) return false;
    if (free_) {
      // Inside the range, away from its ends (the logarithms of the mixing).
      const double c = u_.c + d.c;
      const double lo = v_.MODKV(free_) == 7 ? 0.0 : std::fmax(v_.PKV(3, free_), 0.0);
      const double hi = v_.MODKV(free_) == 7 ? v_.PKV(7, free_) : std::fmin(v_.PKV(4, free_), 1.0);
      if (!(c > lo && c < hi)) return false;
      u_.c = c;
    }
    for (int k = 1; k <= s_.NE; ++k) u_.pi[static_cast<std::size_t>(k)] += d.pi[static_cast<std::size_t>(k)];
    for (int j = 1; j <= NK_; ++j) u_.m[static_cast<std::size_t>(j)] += d.m[static_cast<std::size_t>(j)];
    u_.gas += d.gas;
    return true;
  }

 private:
  // Units of component k in condensed unknown j, and its potential.
  double akr(int j, int k) const { return a_[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)]; }

  const Engine& e_;
  const SystemModel& s_;
  const SolverState& v_;
  int n_ = 0, NK_ = 0, free_ = 0;
  bool applies_ = false;
  Unknowns u_;
  // Filled for the condensed unknowns 1..NK_ and components 1..NEC only
  // (a result is polished once per equilibrium: no clearing of the rest).
  std::array<std::array<double, MaxNEC + 1>, MaxNKR + MaxNKV + 1> a_;
  std::array<double, MaxNKR + MaxNKV + 1> g_;
};

}  // namespace

double predictedNewtonChange(const Engine& e) {
  PotentialNewton newton(e);
  if (!newton.applies()) return 0.0;
  Unknowns d;
  PotentialNewton::GasAmounts y;
  if (!newton.step(d, y)) return 0.0;
  const double c = newton.change(d, y);
  return std::isfinite(c) ? c : 0.0;
}

double amountOfTheSystem(const Engine& e) {
  const SolverState& v = e.sol;
  double system = 0;
  for (int i = 1; i <= v.NGA; ++i) system += v.YGSN(i);
  for (int j = 1; j <= v.NKRA; ++j) system += v.YKRN(j);
  for (int m = 1; m <= v.NKVA; ++m)
    for (int k = 1; k <= e.sys.NEC; ++k) system += v.YKVN(k, m);
  return system;
}

bool eliminatedGasWouldReturn(const Engine& e) {
  const SolverState& v = e.sol;
  if (v.NGA >= e.sys.NG) return false;
  double gas = 0;
  for (int i = 1; i <= v.NGA; ++i) gas += v.YGSN(i);
  const double system = amountOfTheSystem(e);
  if (!(gas > 0)) return false;
  const double lnTotal = e.run.PMODUS ? std::log(gas) : 0.0;
  for (int i = v.NGA + 1; i <= e.sys.NG; ++i) {
    double lnAmount = -v.G0GS(i) - v.LNPF + lnTotal;
    for (int k = 1; k <= e.sys.NE; ++k) lnAmount += v.AGS(i, k) * v.POTK(k);
    if (lnAmount > std::log(kCounts * system)) return true;
  }
  return false;
}

bool polishWithPotentials(Engine& e, int freePosition) {
  PotentialNewton newton(e, freePosition);
  if (!newton.applies()) return false;
  bool settled = false;
  double last = HUGE_VAL;
  for (int step = 0; step < kMaxSteps && !settled; ++step) {
    Unknowns d;
    PotentialNewton::GasAmounts y;
    if (!newton.step(d, y)) return false;
    const double c = newton.change(d, y);
    if (!std::isfinite(c)) return false;
    bool applied = newton.apply(d);
    // With a free composition the first steps may be long (the element
    // potentials of a gas whose two metals a crystal holds nearly whole
    // follow its composition steeply): shorter steps in the same direction.
    for (int cut = 0; !applied && freePosition != 0 && cut < 30; ++cut) {
      for (auto& p : d.pi) p *= 0.5;
      for (auto& m : d.m) m *= 0.5;
      d.gas *= 0.5;
      d.c *= 0.5;
      applied = newton.apply(d);
    }
    if (!applied) return false;
    settled = c <= kPolished || (c <= kRoundingFloor && c > 0.5 * last);
    last = c;
  }
  if (!settled) return false;
  SolverState& v = e.sol;
  const Unknowns& u = newton.unknowns();
  if (freePosition != 0) {
    if (v.MODKV(freePosition) == 7)
      v.Yaktuell = u.c;
    else
      v.XKV8(freePosition) = u.c;
    meanPotential78(e, freePosition);
  }
  for (int i = 1; i <= v.NGA; ++i) v.YGS(i) = v.YGSN(i) = newton.gasAmount(u, i);
  for (int j = 1; j <= v.NKRA; ++j) v.YKR(j) = v.YKRN(j) = u.m[static_cast<std::size_t>(j)];
  for (int m = 1; m <= v.NKVA; ++m) {
    newAmounts78(e, m, u.m[static_cast<std::size_t>(v.NKRA + m)]);
    for (int k = 1; k <= e.sys.NEC; ++k) v.YKV(k, m) = v.YKVN(k, m);
  }
  double F = 0;
  for (int k = 1; k <= e.sys.NE; ++k) {
    v.POTK(k) = u.pi[static_cast<std::size_t>(k)];
    F += e.run.BKOMP(k) * v.POTK(k);
  }
  v.FSYS = F;  // the energy in RT units at converged potentials, as the cycles leave it
  return true;
}

}  // namespace orvex
