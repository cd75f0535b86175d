#include "engine/equilibrium/condensation_limit.hpp"

#include "engine/numerics/linear_solver.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvex {

namespace {

constexpr int kRows = MaxNEC;
constexpr int kCols = MaxNKR + MaxNEC;  // the phases, then one artificial column per row

// Dense simplex tableau for min c.x, A x = b, x >= 0 with b >= 0.
struct Tableau {
  int m = 0, n = 0;                                      // rows; phase columns (the artificial columns follow)
  std::array<std::array<double, kCols + 1>, kRows> t{};  // rows of [A | I | b]
  std::array<int, kRows> basis{};
  std::array<double, kCols> cost{};

  int columns() const { return n + m; }
  double& rhs(int r) { return t[static_cast<std::size_t>(r)][static_cast<std::size_t>(columns())]; }

  void pivot(int r, int c) {
    auto& pr = t[static_cast<std::size_t>(r)];
    const double p = pr[static_cast<std::size_t>(c)];
    for (int j = 0; j <= columns(); ++j) pr[static_cast<std::size_t>(j)] /= p;
    for (int i = 0; i < m; ++i) {
      if (i == r) continue;
      auto& row = t[static_cast<std::size_t>(i)];
      const double f = row[static_cast<std::size_t>(c)];
      if (f == 0) continue;
      for (int j = 0; j <= columns(); ++j) row[static_cast<std::size_t>(j)] -= f * pr[static_cast<std::size_t>(j)];
    }
    basis[static_cast<std::size_t>(r)] = c;
  }

  double reducedCost(int c) const {
    double d = cost[static_cast<std::size_t>(c)];
    for (int i = 0; i < m; ++i)
      d -= cost[static_cast<std::size_t>(basis[static_cast<std::size_t>(i)])] *
           t[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
    return d;
  }

  // Simplex iterations over the columns below `limit` with Bland's rule
  // (the lowest entering and leaving indices), which cannot cycle.
  bool optimise(int limit, double tol) {
    for (int iter = 0; iter < 1000; ++iter) {
      int enter = -1;
      for (int c = 0; c < limit && enter < 0; ++c)
        if (reducedCost(c) < -tol) enter = c;
      if (enter < 0) return true;
      int leave = -1;
      double best = 0;
      for (int i = 0; i < m; ++i) {
        const double a = t[static_cast<std::size_t>(i)][static_cast<std::size_t>(enter)];
        if (a <= 1e-12) continue;
        const double ratio = rhs(i) / a;
        if (leave < 0 || ratio < best - 1e-15 ||
            (ratio <= best + 1e-15 && basis[static_cast<std::size_t>(i)] < basis[static_cast<std::size_t>(leave)]))
          leave = i, best = ratio;
      }
      if (leave < 0) return false;  // unbounded
      pivot(leave, enter);
    }
    return false;
  }
};

}  // namespace

namespace {

using Potentials = std::array<double, kRows>;

// The condensed elements with a positive amount and the pure phases made of
// them only: the rows and columns of the linear programme.
struct Programme {
  std::array<int, kRows> element{};  // element number of each row
  std::array<int, MaxNKR> phase{};   // position of each column
  int m = 0, n = 0;
};

// Total vapour pressure (atm) over condensed phases that impose the
// element potentials pi; species of an element with no amount are absent.
double vapourPressure(const Engine& e, const Programme& lp, const Potentials& pi) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  double p = 0;
  for (int i = 1; i <= s.NG; ++i) {
    double x = -v.G0GS(i);
    bool present = true;
    for (int k = 1; k <= s.NE && present; ++k) {
      if (v.AGS(i, k) == 0) continue;
      present = false;
      for (int r = 0; r < lp.m; ++r)
        if (lp.element[static_cast<std::size_t>(r)] == k) {
          x += v.AGS(i, k) * pi[static_cast<std::size_t>(r)];
          present = true;
        }
    }
    if (present) p += std::exp(x);
  }
  return p;
}

// The potentials imposed by the phases of a basis (columns of the
// programme): A_B pi = G0_B. False when the basis is singular.
bool potentialsOf(const Engine& e, const Programme& lp, const std::array<int, kRows>& basis, Potentials& pi) {
  const SolverState& v = e.sol;
  std::array<double, kRows*(kRows + 1)> a{};
  const int m = lp.m;
  for (int q = 0; q < m; ++q) {
    const int pos = lp.phase[static_cast<std::size_t>(basis[static_cast<std::size_t>(q)])];
    for (int r = 0; r < m; ++r)
      a[static_cast<std::size_t>(r * kRows + q)] = v.AKR(pos, lp.element[static_cast<std::size_t>(r)]);
    a[static_cast<std::size_t>(m * kRows + q)] = v.G0KR(pos);
  }
  return householderSolve(a.data(), kRows, m, m, pi.data()) == 0;
}

// No phase of the programme has a negative driving force at pi.
bool dualFeasible(const Engine& e, const Programme& lp, const Potentials& pi) {
  const SolverState& v = e.sol;
  for (int j = 0; j < lp.n; ++j) {
    const int pos = lp.phase[static_cast<std::size_t>(j)];
    double D = v.G0KR(pos);
    for (int r = 0; r < lp.m; ++r)
      D -= v.AKR(pos, lp.element[static_cast<std::size_t>(r)]) * pi[static_cast<std::size_t>(r)];
    if (D < -1e-9 * std::max(1.0, std::fabs(v.G0KR(pos)))) return false;
  }
  return true;
}

// The smallest vapour pressure over the optimal dual face of a degenerate
// programme (the amounts lie exactly on a composition of fewer phases than
// elements, e.g. a pure compound): its vertices are the bases that contain
// the phases with positive amounts and are dual feasible; the pressure is
// convex in pi, so between two vertices a golden-section search finds the
// lowest point of the edge.
double lowestPressureOverFace(const Engine& e, const Programme& lp, const std::array<bool, MaxNKR>& support) {
  std::array<int, kRows> basis{};
  int fixed = 0;
  std::array<int, MaxNKR> free{};
  int nFree = 0;
  for (int j = 0; j < lp.n; ++j) {
    if (support[static_cast<std::size_t>(j)])
      basis[static_cast<std::size_t>(fixed++)] = j;
    else
      free[static_cast<std::size_t>(nFree++)] = j;
  }
  const int d = lp.m - fixed;
  // Combinations of d free phases; too many to try means no answer.
  double combos = 1;
  for (int t = 0; t < d; ++t) combos = combos * (nFree - t) / (t + 1);
  if (d <= 0 || d > nFree || combos > 20000) return HUGE_VAL;
  constexpr int kMaxVertices = 64;
  std::array<Potentials, kMaxVertices> vertex{};
  int nv = 0;
  std::array<int, kRows> pick{};
  for (int t = 0; t < d; ++t) pick[static_cast<std::size_t>(t)] = t;
  for (;;) {
    for (int t = 0; t < d; ++t)
      basis[static_cast<std::size_t>(fixed + t)] = free[static_cast<std::size_t>(pick[static_cast<std::size_t>(t)])];
    Potentials pi{};
    if (potentialsOf(e, lp, basis, pi) && dualFeasible(e, lp, pi) && nv < kMaxVertices)
      vertex[static_cast<std::size_t>(nv++)] = pi;
    int t = d - 1;
    while (t >= 0 && pick[static_cast<std::size_t>(t)] == nFree - d + t) --t;
    if (t < 0) break;
    ++pick[static_cast<std::size_t>(t)];
    for (int u = t + 1; u < d; ++u) pick[static_cast<std::size_t>(u)] = pick[static_cast<std::size_t>(u - 1)] + 1;
  }
  double lowest = HUGE_VAL;
  for (int a = 0; a < nv; ++a) lowest = std::min(lowest, vapourPressure(e, lp, vertex[static_cast<std::size_t>(a)]));
  for (int a = 0; a < nv; ++a)
    for (int b = a + 1; b < nv; ++b) {
      auto at = [&](double t) {
        Potentials pi{};
        for (int r = 0; r < lp.m; ++r)
          pi[static_cast<std::size_t>(r)] = (1 - t) * vertex[static_cast<std::size_t>(a)][static_cast<std::size_t>(r)] +
                                            t * vertex[static_cast<std::size_t>(b)][static_cast<std::size_t>(r)];
        return vapourPressure(e, lp, pi);
      };
      const double g = 0.5 * (std::sqrt(5.0) - 1);
      double lo = 0, hi = 1, x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo), f1 = at(x1), f2 = at(x2);
      for (int it = 0; it < 80; ++it) {
        if (f1 < f2) {
          hi = x2, x2 = x1, f2 = f1, x1 = hi - g * (hi - lo), f1 = at(x1);
        } else {
          lo = x1, x1 = x2, f1 = f2, x2 = lo + g * (hi - lo), f2 = at(x2);
        }
      }
      lowest = std::min({lowest, f1, f2});
    }
  return lowest;
}

// An orthonormal basis of the potentials' space: first of the support's
// compositions (the directions the support fixes), then of their
// complement, the directions left free: q[fixed .. count).
struct FreeDirections {
  std::array<Potentials, kRows> q{};
  int count = 0;
  int fixed = 0;
  int m = 0;

  std::size_t at(int i) const { return static_cast<std::size_t>(i); }

  // Adds x orthogonalised against the basis so far (twice, for rounding);
  // false when nothing of it is left.
  bool add(Potentials x) {
    double n0 = 0;
    for (int r = 0; r < m; ++r) n0 += x[at(r)] * x[at(r)];
    n0 = std::sqrt(n0);
    for (int pass = 0; pass < 2; ++pass)
      for (int t = 0; t < count; ++t) {
        double d = 0;
        for (int r = 0; r < m; ++r) d += x[at(r)] * q[at(t)][at(r)];
        for (int r = 0; r < m; ++r) x[at(r)] -= d * q[at(t)][at(r)];
      }
    double n = 0;
    for (int r = 0; r < m; ++r) n += x[at(r)] * x[at(r)];
    n = std::sqrt(n);
    if (!(n > 1e-9 * n0)) return false;
    for (int r = 0; r < m; ++r) q[at(count)][at(r)] = x[at(r)] / n;
    ++count;
    return true;
  }

  int free() const { return count - fixed; }
};

FreeDirections freeDirections(const Engine& e, const Programme& lp, const std::array<bool, MaxNKR>& support) {
  FreeDirections f;
  f.m = lp.m;
  for (int j = 0; j < lp.n; ++j) {
    if (!support[static_cast<std::size_t>(j)]) continue;
    Potentials a{};
    for (int r = 0; r < lp.m; ++r)
      a[static_cast<std::size_t>(r)] =
          e.sol.AKR(lp.phase[static_cast<std::size_t>(j)], lp.element[static_cast<std::size_t>(r)]);
    f.add(a);
  }
  f.fixed = f.count;
  for (int r = 0; r < lp.m && f.count < lp.m; ++r) {
    Potentials unit{};
    unit[static_cast<std::size_t>(r)] = 1.0;
    f.add(unit);
  }
  return f;
}

// The pressure over the free directions z: a sum of exp(x0 + u.z), one term
// per gas species made of the programme's elements (at pi = start + Q z).
struct PressureTerms {
  struct Term {
    double x0 = 0;
    std::array<double, kRows> u{};
  };
  std::array<Term, MaxNG> terms{};
  int n = 0;
  int d = 0;  // free directions

  double value(const std::array<double, kRows>& at) const {
    double f = 0;
    for (int i = 0; i < n; ++i) {
      double x = terms[static_cast<std::size_t>(i)].x0;
      for (int c = 0; c < d; ++c)
        x += terms[static_cast<std::size_t>(i)].u[static_cast<std::size_t>(c)] * at[static_cast<std::size_t>(c)];
      f += std::exp(x);
    }
    return f;
  }
};

PressureTerms pressureTerms(const Engine& e, const Programme& lp, const FreeDirections& q, const Potentials& start) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  PressureTerms p;
  p.d = q.free();
  for (int i = 1; i <= s.NG; ++i) {
    PressureTerms::Term t;
    t.x0 = -v.G0GS(i);
    bool present = true;
    for (int k = 1; k <= s.NE && present; ++k) {
      if (v.AGS(i, k) == 0) continue;
      present = false;
      for (int r = 0; r < lp.m; ++r)
        if (lp.element[static_cast<std::size_t>(r)] == k) {
          t.x0 += v.AGS(i, k) * start[static_cast<std::size_t>(r)];
          for (int c = 0; c < p.d; ++c)
            t.u[static_cast<std::size_t>(c)] +=
                v.AGS(i, k) * q.q[static_cast<std::size_t>(q.fixed + c)][static_cast<std::size_t>(r)];
          present = true;
        }
    }
    if (present) p.terms[static_cast<std::size_t>(p.n++)] = t;
  }
  return p;
}

// Newton's method with a backtracking line search on the convex sum of
// exponentials; z and f receive the minimum and its value. False when the
// search does not settle or its linear system is singular.
bool minimisePressure(const PressureTerms& p, std::array<double, kRows>& z, double& f) {
  const int d = p.d;
  f = p.value(z);
  bool settled = false;
  for (int it = 0; it < 200 && !settled; ++it) {
    std::array<double, kRows> g{};
    std::array<double, kRows*(kRows + 1)> h{};  // d x d Hessian, then -g, column-major
    for (int i = 0; i < p.n; ++i) {
      const PressureTerms::Term& t = p.terms[static_cast<std::size_t>(i)];
      double x = t.x0;
      for (int c = 0; c < d; ++c) x += t.u[static_cast<std::size_t>(c)] * z[static_cast<std::size_t>(c)];
      const double w = std::exp(x);
      for (int a = 0; a < d; ++a) {
        g[static_cast<std::size_t>(a)] += w * t.u[static_cast<std::size_t>(a)];
        for (int b = 0; b < d; ++b)
          h[static_cast<std::size_t>(b * kRows + a)] +=
              w * t.u[static_cast<std::size_t>(a)] * t.u[static_cast<std::size_t>(b)];
      }
    }
    double trace = 0;
    for (int a = 0; a < d; ++a) trace += h[static_cast<std::size_t>(a * kRows + a)];
    // In units of the current pressure, so that the solver's absolute
    // threshold of dependence does not see a pressure of 1e-20 atm as zero.
    for (int a = 0; a < d; ++a) {
      h[static_cast<std::size_t>(a * kRows + a)] += 1e-12 * trace;
      h[static_cast<std::size_t>(d * kRows + a)] = -g[static_cast<std::size_t>(a)];
    }
    for (double& x : h) x /= f;
    std::array<double, kRows> dz{};
    if (householderSolve(h.data(), kRows, d, d, dz.data()) != 0) return false;
    double slope = 0;
    for (int a = 0; a < d; ++a) slope += g[static_cast<std::size_t>(a)] * dz[static_cast<std::size_t>(a)];
    if (!(slope < 0)) break;
    if (-slope <= 1e-14 * f) settled = true;
    double step = 1.0;
    for (int halving = 0; halving < 60; ++halving, step *= 0.5) {
      std::array<double, kRows> trial = z;
      for (int a = 0; a < d; ++a) trial[static_cast<std::size_t>(a)] += step * dz[static_cast<std::size_t>(a)];
      const double ft = p.value(trial);
      if (ft <= f + 1e-4 * step * slope) {
        z = trial;
        f = ft;
        break;
      }
    }
  }
  return settled;
}

// The lowest vapour pressure on the affine set of the potentials that the
// phases with positive amounts impose (A_S^T pi = G0_S), the other phases'
// limits aside, found by Newton's method in the directions the support
// leaves free, from the dual solution `start` of the programme. The
// pressure is a sum of exponentials of pi, so convex: its minimum on the
// set is the minimum on the face whenever no other phase has a negative
// driving force there. False when it does (or the search does not settle).
bool lowestPressureOnSupport(const Engine& e, const Programme& lp, const std::array<bool, MaxNKR>& support,
                             const Potentials& start, Potentials& best, double& p) {
  const FreeDirections q = freeDirections(e, lp, support);
  if (q.free() <= 0) return false;
  const PressureTerms terms = pressureTerms(e, lp, q, start);
  std::array<double, kRows> z{};
  double f = 0;
  if (!minimisePressure(terms, z, f)) return false;
  best = start;
  for (int c = 0; c < q.free(); ++c)
    for (int r = 0; r < lp.m; ++r)
      best[static_cast<std::size_t>(r)] +=
          z[static_cast<std::size_t>(c)] * q.q[static_cast<std::size_t>(q.fixed + c)][static_cast<std::size_t>(r)];
  if (!dualFeasible(e, lp, best)) return false;
  p = f;
  return true;
}

}  // namespace

namespace {

// The programme of a constant-pressure job whose elements all sit in
// condensed phases: its elements (those with an amount) and the pure phases
// made of them only; `btotal` receives the sum of the amounts. False when
// an element is held only by gas species (which keeps a gas phase) or the
// programme is empty.
bool programmeOf(const Engine& e, Programme& lp, double& btotal) {
  const SystemModel& s = e.sys;
  const RunState& run = e.run;
  for (int k = s.NEC + 1; k <= s.NE; ++k)
    if (run.BKOMP(k) > 0) return false;
  btotal = 0;
  for (int k = 1; k <= s.NEC; ++k)
    if (run.BKOMP(k) > 0) {
      lp.element[static_cast<std::size_t>(lp.m++)] = k;
      btotal += run.BKOMP(k);
    }
  if (lp.m == 0) return false;
  for (int j = 1; j <= s.NKR; ++j) {
    bool usable = true;
    for (int k = 1; k <= s.NEC; ++k)
      if (e.sol.AKR(j, k) != 0 && !(run.BKOMP(k) > 0)) usable = false;
    if (usable) lp.phase[static_cast<std::size_t>(lp.n++)] = j;
  }
  return lp.n > 0;
}

// The cheapest condensed assemblage that holds the amounts, by the simplex
// method in two phases on the amounts relative to `btotal`. False when the
// pure phases cannot hold the amounts (or the simplex does not finish).
bool cheapestAssemblage(const Engine& e, const Programme& lp, double btotal, Tableau& tab) {
  const SolverState& v = e.sol;
  tab.m = lp.m;
  tab.n = lp.n;
  for (int r = 0; r < tab.m; ++r) {
    auto& row = tab.t[static_cast<std::size_t>(r)];
    const int k = lp.element[static_cast<std::size_t>(r)];
    for (int j = 0; j < tab.n; ++j) row[static_cast<std::size_t>(j)] = v.AKR(lp.phase[static_cast<std::size_t>(j)], k);
    row[static_cast<std::size_t>(tab.n + r)] = 1.0;
    tab.rhs(r) = e.run.BKOMP(k) / btotal;
    tab.basis[static_cast<std::size_t>(r)] = tab.n + r;
  }
  // Phase 1: the artificial columns out.
  for (int j = 0; j < tab.columns(); ++j) tab.cost[static_cast<std::size_t>(j)] = j < tab.n ? 0.0 : 1.0;
  if (!tab.optimise(tab.columns(), 1e-12)) return false;
  double infeasibility = 0;
  for (int r = 0; r < tab.m; ++r)
    if (tab.basis[static_cast<std::size_t>(r)] >= tab.n) infeasibility += tab.rhs(r);
  if (infeasibility > 1e-10) return false;  // the pure phases cannot hold these amounts
  for (int r = 0; r < tab.m; ++r) {
    if (tab.basis[static_cast<std::size_t>(r)] < tab.n) continue;
    for (int j = 0; j < tab.n; ++j)
      if (std::fabs(tab.t[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)]) > 1e-9) {
        tab.pivot(r, j);
        break;
      }
  }
  // Phase 2: the cheapest condensed assemblage.
  double gmax = 0;
  for (int j = 0; j < tab.n; ++j) gmax = std::max(gmax, std::fabs(v.G0KR(lp.phase[static_cast<std::size_t>(j)])));
  for (int j = 0; j < tab.columns(); ++j)
    tab.cost[static_cast<std::size_t>(j)] = j < tab.n ? v.G0KR(lp.phase[static_cast<std::size_t>(j)]) : 0.0;
  return tab.optimise(tab.n, 1e-12 * std::max(gmax, 1.0));
}

// The phases of the assemblage with a positive amount (returns how many)
// and the dual solution pi = c_B B^-1, B^-1 being the artificial block; an
// artificial column left in a degenerate basis costs nothing. When the
// phases are as many as the elements, these potentials are unique.
int supportAndPotentials(const Tableau& tab, std::array<bool, MaxNKR>& support, Potentials& pi) {
  int nSupport = 0;
  for (int r = 0; r < tab.m; ++r) {
    const int c = tab.basis[static_cast<std::size_t>(r)];
    if (c < tab.n && tab.t[static_cast<std::size_t>(r)][static_cast<std::size_t>(tab.columns())] > 1e-12)
      support[static_cast<std::size_t>(c)] = true, ++nSupport;
  }
  for (int k = 0; k < tab.m; ++k) {
    double y = 0;
    for (int r = 0; r < tab.m; ++r)
      y += tab.cost[static_cast<std::size_t>(tab.basis[static_cast<std::size_t>(r)])] *
           tab.t[static_cast<std::size_t>(r)][static_cast<std::size_t>(tab.n + k)];
    pi[static_cast<std::size_t>(k)] = y;
  }
  return nSupport;
}

}  // namespace

bool noGasPhaseIsStable(const Engine& e) {
  const SystemModel& s = e.sys;
  if (!e.run.PMODUS || s.NKV > 0 || s.NKR == 0 || s.NEC == 0) return false;
  Programme lp;
  double btotal = 0;
  if (!programmeOf(e, lp, btotal)) return false;
  Tableau tab;
  if (!cheapestAssemblage(e, lp, btotal, tab)) return false;
  std::array<bool, MaxNKR> support{};
  Potentials pi{};
  const int nSupport = supportAndPotentials(tab, support, pi);
  double p;
  if (nSupport == tab.m) {
    p = vapourPressure(e, lp, pi);
  } else {
    // Fewer phases than elements: the potentials are not unique. The lowest
    // pressure lies at the unconstrained minimum on the support's set when
    // no other phase limits it, else on the face's vertices and edges.
    Potentials lowest{};
    if (!lowestPressureOnSupport(e, lp, support, pi, lowest, p)) p = lowestPressureOverFace(e, lp, support);
  }
  return p < e.run.PVSYS * (1 - 1e-9);
}

}  // namespace orvex
