// POTMAT, which turns the component potentials and their derivative matrix
// into what the minimisation needs, and GDiff, the driving force of an
// absent phase of variable composition found by a search over trial
// compositions.
#include "engine/models/solution_models.hpp"

#include "common/fixed_format.hpp"
#include "engine/models/composition_routines.hpp"
#include "engine/numerics/linear_solver.hpp"

#include <array>
#include <cmath>

namespace orvex {

namespace fmt = common::fmt;

namespace {

bool mixedCompound(int model) { return model == 7 || model == 8; }

// Trial grid of the composition search.
constexpr std::array<double, 7> kG7{0.0001, 0.01, 0.1, 0.5, 0.9, 0.99, 0.9999};
double G7(int i) { return kG7[static_cast<std::size_t>(i - 1)]; }

}  // namespace

int POTMAT(Engine& e) {
  const SystemModel& s = e.sys;
  SolverState& v = e.sol;
  for (int m = 1; m <= v.NKVA; ++m)
    for (int k = 1; k <= s.NEC; ++k) {
      v.MUKV(k, m) = 0.0;
      for (int l = 1; l <= s.NEC; ++l) v.DKV(k, l, m) = 0.0;
    }
  for (int m = 1; m <= v.NKVA; ++m) {
    const int model = v.MODKV(m);
    if (model < 1 || model > 8) return m;
    // A mixed compound has a fixed composition during one minimisation and
    // no matrix of its own; the phases behind it still need theirs.
    if (mixedCompound(model)) continue;
    int invalid = 0;
    if (int rc = compositionRoutine(e, m, 2, invalid)) return rc;
    // With the total as an unknown of its own, the matrix of the phase is
    // the inverse of HESS + 1/T: HESS alone is singular (Gibbs-Duhem).
    const int n = v.NKOKV(m);
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n; ++c) v.HESS(r, c) += 1.0 / v.YKVT(m);
    if (gaussJordanInvert(v.HESS.column(1), MaxNEC, n) != 0) return m;
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n; ++c) v.DKV(v.IKOKV(r, m), v.IKOKV(c, m), m) = v.HESS(r, c);
  }
  return 0;
}

namespace {

// The best trial point of GDiff: its amounts, potentials and matrix.
struct Trial {
  bool found = false;
  std::array<double, MaxNEC + 1> y{}, mu{};
  std::array<double, (MaxNEC + 1) * (MaxNEC + 1)> hess{};
};

class Search {
 public:
  Search(Engine& e, int m) : e_(e), s_(e.sys), v_(e.sol), m_(m), n_(e.sol.NKOKV(m)) {}

  int run(double& D) {
    for (int k = 1; k <= s_.NEC; ++k) {
      v_.MUKV(k, m_) = 0.0;
      v_.YKV(k, m_) = 0.0;
    }
    D = 0.0;
    const int model = v_.MODKV(m_);
    if (model == 6) return regularSolution(D);
    if (model < 1 || model > 4) return m_;
    double L = 0, H = 1, W = 1;
    for (;;) {
      int lowest = 0;  // inner grid point of the lowest valid trial of this pass
      if (int rc = gridPass(D, L, W, lowest)) return rc;
      takeOverBest();
      if (!stagnating(D)) return 0;
      ++v_.LEVEL;
      if (v_.LEVEL > 10) return 0;
      // Close the interval round the inner point of the lowest trial of the
      // pass; when the pass found nothing below the running minimum this is
      // still where a negative driving force is nearest.
      if ((model == 2 || model == 4) && lowest != 0) {
        const double L0 = L;
        if (lowest != 7) H = L0 + W * G7(lowest + 1);
        if (lowest != 1) L = L0 + W * G7(lowest - 1);
        W = H - L;
      }
      v_.NHIST.fill(0);
      e_.out << " >>> ERWEIT. PHASENAUFNAHME-TEST:" << fmt::I(3, m_) << " <<<  IN=" << fmt::I(2, v_.LEVEL)
             << "  HDIF=" << fmt::E(10, 3, W) << '\n';
      if (std::fabs(W) <= std::pow(10.0, -v_.LEVEL)) return 0;
    }
  }

 private:
  int c(int i) const { return v_.IKOKV(i, m_); }

  // Evaluates the trial at the current YKV(., m): driving force Dc and mean
  // potential Gm. Returns false for an invalid trial.
  bool evaluate(int& rc, double& Dc, double& Gm) {
    int invalid = 0;
    rc = compositionRoutine(e_, m_, 1, invalid);
    if (rc != 0 || invalid != 0) return false;
    double S = 0;
    for (int i = 1; i <= n_; ++i) S += v_.YKV(c(i), m_);
    Dc = 0;
    Gm = 0;
    for (int i = 1; i <= n_; ++i) {
      const int k = c(i);
      Dc += (v_.MUKV(k, m_) - v_.POTK(k)) * v_.YKV(k, m_) / S;
      Gm += v_.YKV(k, m_) * v_.MUKV(k, m_) / S;
    }
    return true;
  }

  void save() {
    best_.found = true;
    for (int k = 1; k <= s_.NEC; ++k) {
      best_.y[static_cast<std::size_t>(k)] = v_.YKV(k, m_);
      best_.mu[static_cast<std::size_t>(k)] = v_.MUKV(k, m_);
    }
    for (int r = 1; r <= n_; ++r)
      for (int q = 1; q <= n_; ++q) best_.hess[static_cast<std::size_t>(r * (MaxNEC + 1) + q)] = v_.HESS(r, q);
  }

  // The trial compositions become the phase's: it enters with the best one.
  // Without any trial below 0 the phase keeps its starting amounts.
  void takeOverBest() {
    if (!best_.found) return;
    for (int k = 1; k <= s_.NEC; ++k) {
      v_.YKV(k, m_) = v_.YKV0(k, m_) = best_.y[static_cast<std::size_t>(k)];
      v_.MUKV(k, m_) = best_.mu[static_cast<std::size_t>(k)];
    }
    for (int r = 1; r <= n_; ++r)
      for (int q = 1; q <= n_; ++q) v_.HESS(r, q) = best_.hess[static_cast<std::size_t>(r * (MaxNEC + 1) + q)];
  }

  int gridPass(double& D, double L, double W, int& lowest) {
    const int model = v_.MODKV(m_);
    const double range = v_.PKV(5, m_) - v_.PKV(4, m_);
    double lowestDc = 0;
    for (int a = 1; a <= 7; ++a)
      for (int b = 1; b <= 7; ++b) {
        const double s = model == 1 || model == 3 ? 0.0 : L + W * G7(b);
        place(range, G7(a), s);
        int rc = 0;
        double Dc = 0, Gm = 0;
        if (!evaluate(rc, Dc, Gm)) {
          if (rc != 0) return rc;
          continue;
        }
        if (lowest == 0 || Dc < lowestDc) lowestDc = Dc, lowest = b;
        if (!lowestTrial_.found || Dc < lowestTrial_.D) lowestTrial_ = {true, G7(a), s, Dc};
        if (Dc < D) {
          D = Dc;
          v_.GKV(m_) = Gm;
          save();
        }
      }
    return refine(D, range);
  }

  // A trial composition: t the place of x (of x1 for models 2 and 4) in its
  // range, s the share of c2 in c2 + c3 (models 2 and 4).
  void place(double range, double t, double s) {
    const int model = v_.MODKV(m_);
    if (model == 1 || model == 3) {
      v_.YKV(c(1), m_) = (range * t + v_.PKV(4, m_)) * 1e-8;
      v_.YKV(c(2), m_) = 1e-8;
    } else {
      v_.YKV(c(1), m_) = ((v_.PKV(11, m_) - v_.PKV(6, m_)) * (1 - s) + range * t + v_.PKV(4, m_)) * 1e-8;
      v_.YKV(c(2), m_) = s * 1e-8;
      v_.YKV(c(3), m_) = (1 - s) * 1e-8;
    }
  }

  // The driving force between the trial points: a compass search from the
  // lowest trial of the grid, its steps halved down to 1e-10 of the range.
  // Seven trial points across the range of x miss the minimum of a phase
  // whose activity changes by orders of magnitude within it (ZnS(1+x):
  // lg a(S) changes by 4.5e4 per unit of x), and a phase stable at a sink
  // then never entered.
  int refine(double& D, double range) {
    if (!lowestTrial_.found) return 0;
    const bool twoWay = v_.MODKV(m_) == 2 || v_.MODKV(m_) == 4;
    double t = lowestTrial_.t, s = lowestTrial_.s, here = lowestTrial_.D;
    double dt = 0.05, ds = twoWay ? 0.05 : 0.0;
    for (int evaluations = 0; dt > 1e-10 && evaluations < 400;) {
      bool moved = false;
      const std::array<std::array<double, 2>, 4> moves{{{dt, 0}, {-dt, 0}, {0, ds}, {0, -ds}}};
      for (const auto& mv : moves) {
        if (mv[0] == 0 && mv[1] == 0) continue;
        const double tt = t + mv[0], ss = s + mv[1];
        // Inside the range, off its ends (where the models write a warning).
        if (tt < 1e-6 || tt > 1 - 1e-6 || (twoWay && (ss < 1e-9 || ss > 1 - 1e-9))) continue;
        place(range, tt, ss);
        ++evaluations;
        int rc = 0;
        double Dc = 0, Gm = 0;
        if (!evaluate(rc, Dc, Gm)) {
          if (rc != 0) return rc;
          continue;
        }
        if (!(Dc < here)) continue;
        t = tt, s = ss, here = Dc, moved = true;
        if (Dc < D) {
          D = Dc;
          v_.GKV(m_) = Gm;
          save();
        }
      }
      if (!moved) dt *= 0.5, ds *= 0.5;
    }
    return 0;
  }

  // Stagnation memory: the driving force found again and again.
  bool stagnating(double D) {
    for (int i = 1; i <= 3; ++i)
      if (std::fabs(D - v_.HIST(i, m_)) < 0.0001) ++v_.NHIST(i);
    v_.HIST(1, m_) = v_.HIST(2, m_);
    v_.HIST(2, m_) = v_.HIST(3, m_);
    v_.HIST(3, m_) = D;
    return v_.NHIST(1) + v_.NHIST(2) + v_.NHIST(3) >= 25;
  }

  // Model 6: the composition of lowest driving force of a regular solution
  // satisfies x_i ~ exp(POTK_i - G0_i - mu_i^ex(x)); successive substitution
  // from the stored composition finds it (in one step for an ideal one).
  int regularSolution(double& D) {
    std::array<double, MaxNEC + 1> x{};
    double total = 0;
    for (int i = 1; i <= n_; ++i) total += v_.YKV0(c(i), m_);
    for (int i = 1; i <= n_; ++i) x[static_cast<std::size_t>(i)] = v_.YKV0(c(i), m_) / total;
    for (int iteration = 0; iteration < 200; ++iteration) {
      for (int i = 1; i <= n_; ++i) v_.YKV(c(i), m_) = x[static_cast<std::size_t>(i)] * 1e-8;
      int rc = 0;
      double Dc = 0, Gm = 0;
      if (!evaluate(rc, Dc, Gm)) return rc;
      if (Dc < D) {
        D = Dc;
        v_.GKV(m_) = Gm;
        save();
      }
      // ln x_i + POTK_i - mu_i, normalised without overflow.
      std::array<double, MaxNEC + 1> t{};
      double top = -HUGE_VAL;
      for (int i = 1; i <= n_; ++i) {
        const auto u = static_cast<std::size_t>(i);
        t[u] = std::log(x[u]) + v_.POTK(c(i)) - v_.MUKV(c(i), m_);
        top = std::max(top, t[u]);
      }
      double sum = 0;
      for (int i = 1; i <= n_; ++i) sum += std::exp(t[static_cast<std::size_t>(i)] - top);
      double change = 0;
      for (int i = 1; i <= n_; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const double next = std::max(std::exp(t[u] - top) / sum, 1e-20);
        change = std::max(change, std::fabs(next - x[u]));
        x[u] = next;
      }
      if (change < 1e-12) break;
    }
    takeOverBest();
    return 0;
  }

  Engine& e_;
  const SystemModel& s_;
  SolverState& v_;
  int m_, n_;
  Trial best_;
  struct {
    bool found = false;
    double t = 0, s = 0, D = 0;
  } lowestTrial_;  // the lowest valid trial of the grid passes
};

}  // namespace

int GDiff(Engine& e, int m, double& D) { return Search(e, m).run(D); }

void resplitModel7(Engine& e, int m) {
  SolverState& v = e.sol;
  const int c1 = v.IKOKV(1, m), c2 = v.IKOKV(2, m);
  const double S = v.YKV(c1, m) + v.YKV(c2, m);
  v.YKV(c1, m) = S * v.Yaktuell / v.PKV(7, m);
  v.YKV(c2, m) = S * (v.PKV(7, m) - v.Yaktuell) / v.PKV(7, m);
}

int lastModel7Position(const Engine& e) {
  const SolverState& v = e.sol;
  int pos = 0;
  for (int m = 1; m <= e.sys.NKV; ++m)
    if (v.MODKV(m) == 7 && (pos == 0 || v.IKV(m) > v.IKV(pos))) pos = m;
  return pos;
}

int model7ScanMode(const Engine& e) {
  const int m = lastModel7Position(e);
  return m == 0 ? 0 : static_cast<int>(e.sol.PKV(6, m));
}

void rebalanceModel7(Engine& e) {
  if (const int m = lastModel7Position(e)) {
    resplitModel7(e, m);
    SolverState& v = e.sol;
    for (int j = 1; j <= 2; ++j) v.YKVN(v.IKOKV(j, m), m) = v.YKV(v.IKOKV(j, m), m);
  }
}

}  // namespace orvex
