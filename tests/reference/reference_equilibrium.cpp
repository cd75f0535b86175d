#include "reference_equilibrium.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace orvex::reference {

namespace {

using Vec = std::vector<double>;
using Mat = std::vector<Vec>;  // row-major: rows of equal length

double dot(const Vec& x, const Vec& y) {
  double s = 0;
  for (std::size_t k = 0; k < x.size(); ++k) s += x[k] * y[k];
  return s;
}

// The problem with the elements of zero amount removed: every species that
// contains such an element is absent, and the dual would run off to minus
// infinity in that element's potential.
struct Reduced {
  std::vector<int> elements;  // original index of each kept element
  std::vector<int> gas;       // original index of each kept gas species
  std::vector<int> cond;      // original index of each kept condensed phase
  Vec b;
  Mat aGas, aCond;  // kept elements only
  Vec gGas, gCond;
};

Reduced reduce(const Problem& p) {
  Reduced r;
  const std::size_t NE = p.b.size();
  for (std::size_t k = 0; k < NE; ++k)
    if (p.b[k] > 0) r.elements.push_back(static_cast<int>(k));
  auto keep = [&](const Species& s) {
    for (std::size_t k = 0; k < NE; ++k)
      if (s.a[k] != 0 && !(p.b[k] > 0)) return false;
    return true;
  };
  auto row = [&](const Species& s) {
    Vec a;
    for (int k : r.elements) a.push_back(s.a[static_cast<std::size_t>(k)]);
    return a;
  };
  for (int k : r.elements) r.b.push_back(p.b[static_cast<std::size_t>(k)]);
  for (std::size_t i = 0; i < p.gas.size(); ++i)
    if (keep(p.gas[i])) {
      r.gas.push_back(static_cast<int>(i));
      r.aGas.push_back(row(p.gas[i]));
      r.gGas.push_back(p.gas[i].g);
    }
  for (std::size_t j = 0; j < p.condensed.size(); ++j)
    if (keep(p.condensed[j])) {
      r.cond.push_back(static_cast<int>(j));
      r.aCond.push_back(row(p.condensed[j]));
      r.gCond.push_back(p.condensed[j].g);
    }
  return r;
}

// The maximum of the dual on the affine set of one assemblage.
struct SetResult {
  bool ok = false;
  Vec pi;
  Vec nS;  // amounts of the phases of the set
  double phi = -HUGE_VAL;
};

class FixedVolume {
 public:
  explicit FixedVolume(const Reduced& r) : r_(r), NE_(r.b.size()) {
    bmax_ = *std::max_element(r.b.begin(), r.b.end());
  }

  // ln(RT/V) of the evaluation.
  void setVolumeTerm(double s) { s_ = s; }

  SetResult solveSet(const std::vector<int>& S) const {
    SetResult res;
    // Orthonormal basis U of the rows of A_S (Gram-Schmidt, done twice),
    // A_S = L U with L lower triangular, and a basis Z of the rest.
    const std::size_t m = S.size();
    Mat U, L(m, Vec(m, 0.0)), Z;
    for (std::size_t q = 0; q < m; ++q) {
      Vec v = r_.aCond[static_cast<std::size_t>(S[q])];
      const double norm0 = std::sqrt(dot(v, v));
      for (int pass = 0; pass < 2; ++pass)
        for (std::size_t t = 0; t < q; ++t) {
          const double c = dot(v, U[t]);
          L[q][t] += c;
          for (std::size_t k = 0; k < NE_; ++k) v[k] -= c * U[t][k];
        }
      const double norm = std::sqrt(dot(v, v));
      if (!(norm > 1e-10 * norm0)) return res;  // compositions of the set are dependent
      L[q][q] = norm;
      for (double& x : v) x /= norm;
      U.push_back(v);
    }
    for (std::size_t k = 0; k < NE_ && U.size() + Z.size() < NE_; ++k) {
      Vec v(NE_, 0.0);
      v[k] = 1.0;
      for (int pass = 0; pass < 2; ++pass) {
        for (const Vec& u : U) {
          const double c = dot(v, u);
          for (std::size_t l = 0; l < NE_; ++l) v[l] -= c * u[l];
        }
        for (const Vec& z : Z) {
          const double c = dot(v, z);
          for (std::size_t l = 0; l < NE_; ++l) v[l] -= c * z[l];
        }
      }
      const double norm = std::sqrt(dot(v, v));
      if (norm < 0.1) continue;
      for (double& x : v) x /= norm;
      Z.push_back(v);
    }
    // The fixed part of pi: U^T c with L c = g_S.
    Vec c(m);
    for (std::size_t q = 0; q < m; ++q) {
      double x = r_.gCond[static_cast<std::size_t>(S[q])];
      for (std::size_t t = 0; t < q; ++t) x -= L[q][t] * c[t];
      c[q] = x / L[q][q];
    }
    Vec base(NE_, 0.0);
    for (std::size_t q = 0; q < m; ++q)
      for (std::size_t k = 0; k < NE_; ++k) base[k] += c[q] * U[q][k];

    const std::size_t nz = Z.size();
    Vec t = startingPoint(base, Z);
    auto piOf = [&](const Vec& tt) {
      Vec pi = base;
      for (std::size_t j = 0; j < nz; ++j)
        for (std::size_t k = 0; k < NE_; ++k) pi[k] += tt[j] * Z[j][k];
      return pi;
    };

    Vec pi = piOf(t);
    double phi = dual(pi);
    if (!std::isfinite(phi)) return res;
    for (int it = 0; it < 400 && nz > 0; ++it) {
      // Gradient and Hessian of the dual in the free directions.
      Vec grad = r_.b;
      Mat H(NE_, Vec(NE_, 0.0));
      for (std::size_t i = 0; i < r_.gGas.size(); ++i) {
        const double n = gasAmount(i, pi);
        const Vec& a = r_.aGas[i];
        for (std::size_t k = 0; k < NE_; ++k) {
          grad[k] -= n * a[k];
          for (std::size_t l = 0; l < NE_; ++l) H[k][l] += n * a[k] * a[l];
        }
      }
      Vec gt(nz, 0.0);
      Mat Ht(nz, Vec(nz, 0.0));
      for (std::size_t j = 0; j < nz; ++j) {
        gt[j] = dot(grad, Z[j]);
        Vec HZ(NE_, 0.0);
        for (std::size_t k = 0; k < NE_; ++k) HZ[k] = dot(H[k], Z[j]);
        for (std::size_t l = 0; l < nz; ++l) Ht[l][j] = dot(Z[l], HZ);
      }
      double gmax = 0;
      for (double x : gt) gmax = std::max(gmax, std::fabs(x));
      if (gmax <= 1e-15 * bmax_) break;
      // Far from the maximum a direction may carry almost no gas (a species
      // that will dominate is still a trace); a multiple of the diagonal
      // then keeps the step an ascent step, as in the Levenberg-Marquardt
      // method. At the maximum the plain Newton step is taken.
      Vec dt;
      double hmax = 0;
      for (std::size_t j = 0; j < nz; ++j) hmax = std::max(hmax, Ht[j][j]);
      bool solved = cholesky(Ht, gt, dt);
      for (double mu = 1e-12; !solved && mu < 1e3; mu *= 100) {
        Mat Hr = Ht;
        for (std::size_t j = 0; j < nz; ++j) Hr[j][j] += mu * hmax + 1e-300;
        solved = cholesky(Hr, gt, dt);
      }
      if (!solved) return res;  // no curvature at all: no maximum in this set
      // At most a factor e^20 on any gas amount in one step.
      double maxChange = 0;
      for (std::size_t i = 0; i < r_.gGas.size(); ++i) {
        double d = 0;
        for (std::size_t j = 0; j < nz; ++j) d += dt[j] * dot(r_.aGas[i], Z[j]);
        maxChange = std::max(maxChange, std::fabs(d));
      }
      double alpha = maxChange > 20 ? 20 / maxChange : 1.0;
      const double slope = dot(gt, dt);
      bool improved = false;
      for (int halving = 0; halving < 60; ++halving, alpha *= 0.5) {
        Vec tn = t;
        for (std::size_t j = 0; j < nz; ++j) tn[j] += alpha * dt[j];
        const Vec pn = piOf(tn);
        const double phin = dual(pn);
        if (!std::isfinite(phin)) continue;
        // Near the maximum the gain falls below the rounding of phi; there
        // a step that lowers the gradient is taken instead.
        const bool tiny = alpha * slope < 1e-13 * (std::fabs(phi) + bmax_);
        if (phin >= phi + 1e-4 * alpha * slope || (tiny && freeGradient(pn, Z) < gmax)) {
          t = tn, pi = pn, phi = phin, improved = true;
          break;
        }
      }
      if (!improved) break;  // at the limit of rounding
    }
    // The amounts of the phases of the set: A_S^T nS = b - sum_i n_i a_i,
    // that is L^T nS = U r.
    Vec rest = r_.b;
    for (std::size_t i = 0; i < r_.gGas.size(); ++i) {
      const double n = gasAmount(i, pi);
      for (std::size_t k = 0; k < NE_; ++k) rest[k] -= n * r_.aGas[i][k];
    }
    Vec nS(m, 0.0);
    for (std::size_t q = m; q-- > 0;) {
      double x = dot(U[q], rest);
      for (std::size_t t2 = q + 1; t2 < m; ++t2) x -= L[t2][q] * nS[t2];
      nS[q] = x / L[q][q];
    }
    // The balances must close: what the set cannot take up is left over.
    Vec left = rest;
    for (std::size_t q = 0; q < m; ++q)
      for (std::size_t k = 0; k < NE_; ++k) left[k] -= nS[q] * r_.aCond[static_cast<std::size_t>(S[q])][k];
    for (std::size_t k = 0; k < NE_; ++k)
      if (!(std::fabs(left[k]) <= 1e-9 * bmax_)) return res;
    res.ok = true;
    res.pi = pi;
    res.nS = nS;
    res.phi = phi;
    return res;
  }

  // Optimality of a set's maximum: no negative amount, no absent phase
  // with a negative driving force.
  // `strict`: a phase may fall short of zero only by rounding of its own
  // elements' amounts (a phase at -1e-13 mol would take a tenth of a per
  // cent of an element the job holds 1e-9 mol of); otherwise by rounding
  // of the largest amount, which a set at the border of two needs.
  bool optimal(const std::vector<int>& S, const SetResult& x, bool strict) const {
    for (std::size_t q = 0; q < x.nS.size(); ++q) {
      if (x.nS[q] < -1e-10 * bmax_) return false;
      if (!strict) continue;
      for (std::size_t k = 0; k < NE_; ++k) {
        const double a = r_.aCond[static_cast<std::size_t>(S[q])][k];
        if (a > 0 && x.nS[q] * a < -1e-9 * r_.b[k]) return false;
      }
    }
    for (std::size_t j = 0; j < r_.gCond.size(); ++j) {
      if (std::find(S.begin(), S.end(), static_cast<int>(j)) != S.end()) continue;
      if (r_.gCond[j] - dot(r_.aCond[j], x.pi) < -1e-9) return false;
    }
    return true;
  }

  double gasAmount(std::size_t i, const Vec& pi) const {
    return std::exp(dot(r_.aGas[i], pi) - r_.gGas[i] - s_);
  }

  // The largest component of the dual's gradient in the free directions.
  double freeGradient(const Vec& pi, const Mat& Z) const {
    Vec grad = r_.b;
    for (std::size_t i = 0; i < r_.gGas.size(); ++i) {
      const double n = gasAmount(i, pi);
      for (std::size_t k = 0; k < NE_; ++k) grad[k] -= n * r_.aGas[i][k];
    }
    double g = 0;
    for (const Vec& z : Z) g = std::max(g, std::fabs(dot(grad, z)));
    return g;
  }

  double totalPressure(const Vec& pi) const {
    double p = 0;
    for (std::size_t i = 0; i < r_.gGas.size(); ++i) p += std::exp(dot(r_.aGas[i], pi) - r_.gGas[i]);
    return p;
  }

 private:
  double dual(const Vec& pi) const {
    double phi = dot(r_.b, pi);
    for (std::size_t i = 0; i < r_.gGas.size(); ++i) phi -= gasAmount(i, pi);
    return phi;
  }

  // A start at which every gas species holds about an equal share of the
  // atoms: least squares of a_i.pi = g_i + s + ln(share) in the free
  // directions.
  Vec startingPoint(const Vec& base, const Mat& Z) const {
    const std::size_t nz = Z.size();
    Vec t(nz, 0.0);
    if (nz == 0 || r_.gGas.empty()) return t;
    const double share = std::accumulate(r_.b.begin(), r_.b.end(), 0.0) / static_cast<double>(r_.gGas.size());
    Mat M(nz, Vec(nz, 0.0));
    Vec rhs(nz, 0.0);
    for (std::size_t i = 0; i < r_.gGas.size(); ++i) {
      Vec az(nz);
      for (std::size_t j = 0; j < nz; ++j) az[j] = dot(r_.aGas[i], Z[j]);
      const double target = r_.gGas[i] + s_ + std::log(share) - dot(r_.aGas[i], base);
      for (std::size_t j = 0; j < nz; ++j) {
        rhs[j] += az[j] * target;
        for (std::size_t l = 0; l < nz; ++l) M[j][l] += az[j] * az[l];
      }
    }
    double trace = 0;
    for (std::size_t j = 0; j < nz; ++j) trace += M[j][j];
    for (std::size_t j = 0; j < nz; ++j) M[j][j] += 1e-10 * trace + 1e-300;
    Vec x;
    if (cholesky(M, rhs, x)) t = x;
    return t;
  }

  // Solves M x = y for a symmetric positive definite M; false when a pivot
  // falls to rounding level against its diagonal element.
  static bool cholesky(Mat M, const Vec& y, Vec& x) {
    const std::size_t n = M.size();
    for (std::size_t j = 0; j < n; ++j) {
      const double diag = M[j][j];
      double d = diag;
      for (std::size_t k = 0; k < j; ++k) d -= M[j][k] * M[j][k];
      if (!(d > 1e-13 * diag) || !(d > 0)) return false;
      M[j][j] = std::sqrt(d);
      for (std::size_t i = j + 1; i < n; ++i) {
        double s = M[i][j];
        for (std::size_t k = 0; k < j; ++k) s -= M[i][k] * M[j][k];
        M[i][j] = s / M[j][j];
      }
    }
    x = y;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t k = 0; k < i; ++k) x[i] -= M[i][k] * x[k];
      x[i] /= M[i][i];
    }
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t k = i + 1; k < n; ++k) x[i] -= M[k][i] * x[k];
      x[i] /= M[i][i];
    }
    return true;
  }

  const Reduced& r_;
  std::size_t NE_;
  double bmax_ = 0;
  double s_ = 0;
};

// Every set of at most NE condensed phases, the hint first, until one is
// optimal.
struct VolumeSolution {
  bool found = false;
  std::vector<int> S;
  SetResult x;
};

VolumeSolution solveAtVolume(const FixedVolume& fv, std::size_t nCond, std::size_t NE, std::vector<int>& hint) {
  VolumeSolution out;
  // The sets tried and their maxima, for the second, looser pass.
  std::vector<std::pair<std::vector<int>, SetResult>> tried;
  auto tryset = [&](const std::vector<int>& S, bool strict) {
    const SetResult* x = nullptr;
    for (const auto& [set, result] : tried)
      if (set == S) x = &result;
    if (x == nullptr) {
      tried.emplace_back(S, fv.solveSet(S));
      x = &tried.back().second;
    }
    if (x->ok && fv.optimal(S, *x, strict)) {
      out.found = true;
      out.S = S;
      out.x = *x;
      return true;
    }
    return false;
  };
  for (const bool strict : {true, false}) {
    if (tryset(hint, strict)) return out;
    const std::size_t maxSize = std::min(nCond, NE);
    for (std::size_t size = 0; size <= maxSize; ++size) {
      std::vector<int> S(size);
      std::iota(S.begin(), S.end(), 0);
      for (;;) {
        if (S != hint && tryset(S, strict)) {
          hint = S;
          return out;
        }
        // Next combination in lexicographic order.
        std::size_t i = size;
        while (i > 0 && S[i - 1] == static_cast<int>(nCond - size + i - 1)) --i;
        if (i == 0) break;
        ++S[i - 1];
        for (std::size_t j = i; j < size; ++j) S[j] = S[j - 1] + 1;
      }
    }
  }
  return out;
}

Equilibrium expand(const Problem& p, const Reduced& r, const FixedVolume& fv, const VolumeSolution& v) {
  Equilibrium e;
  e.found = true;
  e.gas.assign(p.gas.size(), 0.0);
  e.condensed.assign(p.condensed.size(), 0.0);
  e.pi.assign(p.b.size(), -HUGE_VAL);
  for (std::size_t k = 0; k < r.elements.size(); ++k) e.pi[static_cast<std::size_t>(r.elements[k])] = v.x.pi[k];
  for (std::size_t i = 0; i < r.gas.size(); ++i) e.gas[static_cast<std::size_t>(r.gas[i])] = fv.gasAmount(i, v.x.pi);
  for (std::size_t q = 0; q < v.S.size(); ++q)
    e.condensed[static_cast<std::size_t>(r.cond[static_cast<std::size_t>(v.S[q])])] = std::max(0.0, v.x.nS[q]);
  e.pressure = fv.totalPressure(v.x.pi);
  return e;
}

}  // namespace

Equilibrium solve(const Problem& p) {
  const Reduced r = reduce(p);
  Equilibrium none;
  if (r.elements.empty()) {
    none.note = "no element has a positive amount";
    return none;
  }
  FixedVolume fv(r);
  std::vector<int> hint;
  const std::size_t NE = r.elements.size(), nCond = r.gCond.size();
  if (!p.constantPressure) {
    fv.setVolumeTerm(std::log(p.RToverV));
    const VolumeSolution v = solveAtVolume(fv, nCond, NE, hint);
    if (!v.found) {
      none.note = "no assemblage satisfies the optimality conditions";
      return none;
    }
    return expand(p, r, fv, v);
  }

  // Constant pressure: the volume term s = ln(RT/V) at which the pressure of
  // the fixed-volume equilibrium is P. f(s) = ln p(s) - ln P does not fall
  // when s rises (the volume shrinks).
  const double lnP = std::log(p.P);
  VolumeSolution last;
  auto f = [&](double s, bool& ok) {
    fv.setVolumeTerm(s);
    last = solveAtVolume(fv, nCond, NE, hint);
    ok = last.found;
    return ok ? std::log(fv.totalPressure(last.x.pi)) - lnP : 0.0;
  };
  const double s0 = lnP - std::log(std::accumulate(r.b.begin(), r.b.end(), 0.0));
  bool ok = false;
  double f0 = f(s0, ok);
  if (!ok) {
    none.note = "no fixed-volume equilibrium at the first volume";
    return none;
  }
  double lo = s0, flo = f0, hi = s0, fhi = f0;
  if (f0 < 0) {
    // Shrink the volume until the pressure exceeds P; when it stays below P
    // down to a vanishing gas amount, every element condenses.
    double step = 1;
    while (fhi < 0) {
      lo = hi, flo = fhi;
      hi += step;
      step *= 2;
      fhi = f(hi, ok);
      if (!ok) {
        none.note = "no fixed-volume equilibrium while shrinking the volume";
        return none;
      }
      if (hi > s0 + 120 && fhi < 0) {
        none.found = false;
        none.noGasPhase = true;
        none.note = "no gas phase is stable at this pressure";
        return none;
      }
    }
  } else {
    double step = 1;
    while (flo > 0) {
      hi = lo, fhi = flo;
      lo -= step;
      step *= 2;
      flo = f(lo, ok);
      if (!ok || lo < s0 - 400) {
        none.note = "no fixed-volume equilibrium while growing the volume";
        return none;
      }
    }
  }
  // Regula falsi with the Illinois modification; bisection keeps it safe.
  double s = hi;
  int side = 0;
  for (int it = 0; it < 300; ++it) {
    if (fhi == 0) {
      s = hi;
      break;
    }
    if (flo == 0) {
      s = lo;
      break;
    }
    s = (it % 3 == 2) ? 0.5 * (lo + hi) : (lo * fhi - hi * flo) / (fhi - flo);
    if (!(s > lo && s < hi)) s = 0.5 * (lo + hi);
    const double fs = f(s, ok);
    if (!ok) {
      none.note = "no fixed-volume equilibrium during the pressure search";
      return none;
    }
    if (fs < 0) {
      lo = s, flo = fs;
      if (side == -1) fhi *= 0.5;
      side = -1;
    } else if (fs > 0) {
      hi = s, fhi = fs;
      if (side == 1) flo *= 0.5;
      side = 1;
    } else {
      break;
    }
    if (std::fabs(fs) < 1e-15 || hi - lo < 1e-15 * std::max(1.0, std::fabs(s))) break;
  }
  bool okFinal = false;
  f(s, okFinal);
  if (!okFinal) {
    none.note = "no fixed-volume equilibrium at the final volume";
    return none;
  }
  return expand(p, r, fv, last);
}

Violations check(const Problem& p, const Equilibrium& r) {
  Violations v;
  const std::size_t NE = p.b.size();
  double bmax = 0;
  for (double b : p.b) bmax = std::max(bmax, b);
  for (std::size_t k = 0; k < NE; ++k) {
    double total = 0;
    for (std::size_t i = 0; i < p.gas.size(); ++i) total += p.gas[i].a[k] * r.gas[i];
    for (std::size_t j = 0; j < p.condensed.size(); ++j) total += p.condensed[j].a[k] * r.condensed[j];
    v.balance = std::max(v.balance, std::fabs(total - p.b[k]) / bmax);
  }
  for (double n : r.gas) v.negativeAmount = std::max(v.negativeAmount, -n / bmax);
  for (double n : r.condensed) v.negativeAmount = std::max(v.negativeAmount, -n / bmax);
  auto potentialOf = [&](const Species& s) {
    double x = 0;
    for (std::size_t k = 0; k < NE; ++k)
      if (s.a[k] != 0) x += s.a[k] * r.pi[k];
    return x;
  };
  for (std::size_t j = 0; j < p.condensed.size(); ++j)
    v.drivingForce = std::max(v.drivingForce, potentialOf(p.condensed[j]) - p.condensed[j].g);
  double ngas = 0;
  for (double n : r.gas) ngas += n;
  for (std::size_t i = 0; i < p.gas.size(); ++i) {
    if (!(r.gas[i] > 0)) continue;
    const double lnp = p.constantPressure ? std::log(p.P * r.gas[i] / ngas) : std::log(p.RToverV * r.gas[i]);
    v.gasPotential = std::max(v.gasPotential, std::fabs(p.gas[i].g + lnp - potentialOf(p.gas[i])));
  }
  return v;
}

}  // namespace orvex::reference
