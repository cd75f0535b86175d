#include "variable_phase_check.hpp"

#include "common/case_insensitive_files.hpp"
#include "common/free_format_reader.hpp"
#include "common/numbers.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/command_file.hpp"
#include "engine/input/data_file_reader.hpp"
#include "engine/models/composition_routines.hpp"
#include "engine/models/gdat.hpp"
#include "engine/models/model_parameters.hpp"
#include "engine/potentials/potentials.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace orvex::check {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRcal = 1.987;          // cal/(mol K), the engine's gas constant for energies
constexpr double kJoulePerCal = 4.1868;  // the mixing enthalpies of model 7 are given in J/mol

std::string sci(double v, int digits = 3) { return common::num::scientific(v, digits); }

// ---- the listing -----------------------------------------------------------

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

std::vector<std::string_view> tokens(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

double listedValue(std::string_view token, std::size_t line) {
  double v = 0;
  if (!common::num::parseReal(token, v))
    throw std::runtime_error("RES.DAT line " + std::to_string(line + 1) + ": '" + std::string(token) +
                             "' is not a number");
  return v;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// ---- small linear algebra -------------------------------------------------

// Solves A x = b (n x n, row-major) by Gaussian elimination with partial
// pivoting; false when a pivot is below `tiny` times the largest element.
bool solveLinear(std::vector<long double> A, std::vector<long double> b, int n, std::vector<long double>& x,
                 long double tiny) {
  long double scale = 0;
  for (long double v : A) scale = std::max(scale, std::fabs(v));
  if (!(scale > 0)) return false;
  for (int c = 0; c < n; ++c) {
    int p = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(A[r * n + c]) > std::fabs(A[p * n + c])) p = r;
    if (!(std::fabs(A[p * n + c]) > tiny * scale)) return false;
    if (p != c) {
      for (int k = 0; k < n; ++k) std::swap(A[c * n + k], A[p * n + k]);
      std::swap(b[c], b[p]);
    }
    for (int r = c + 1; r < n; ++r) {
      const long double f = A[r * n + c] / A[c * n + c];
      for (int k = c; k < n; ++k) A[r * n + k] -= f * A[c * n + k];
      b[r] -= f * b[c];
    }
  }
  x.assign(static_cast<std::size_t>(n), 0);
  for (int r = n - 1; r >= 0; --r) {
    long double s = b[r];
    for (int k = r + 1; k < n; ++k) s -= A[r * n + k] * x[k];
    x[r] = s / A[r * n + r];
  }
  return true;
}

// Model 8 rounds its parameters to 5 decimals, half away from zero.
double round5(double v) { return std::round(v * 1e5) / 1e5; }

}  // namespace

std::vector<ListedEquilibrium> readListing(const std::string& text, int NE, int NG, int NEC) {
  const std::vector<std::string> v = splitLines(text);
  std::vector<ListedEquilibrium> out;
  // Reads `count` numbers from the lines after `i`.
  auto numbersAfter = [&](std::size_t& i, std::size_t count) {
    std::vector<double> values;
    while (values.size() < count) {
      if (++i >= v.size()) throw std::runtime_error("RES.DAT ends inside a list of numbers");
      for (std::string_view t : tokens(v[i])) values.push_back(listedValue(t, i));
    }
    return values;
  };
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::string& l = v[i];
    if (startsWith(l, " KVAL   Version 6.0  -  Calculation") ||
        startsWith(l, " Chemical transport  -  equilibrium calculation for sink")) {
      out.emplace_back();
      out.back().sink = l[1] == 'C';
      continue;
    }
    if (out.empty()) continue;
    ListedEquilibrium& q = out.back();
    if (l == " Amounts of elements (mol):") {
      q.b = numbersAfter(i, static_cast<std::size_t>(NE));
    } else if (l.find("and Temperature (K/") != std::string::npos) {
      const std::size_t colon = l.find("):");
      const auto t =
          colon == std::string::npos ? std::vector<std::string_view>{} : tokens(std::string_view(l).substr(colon + 2));
      if (t.size() < 2) throw std::runtime_error("RES.DAT line " + std::to_string(i + 1) + ": no temperature");
      q.temperatureK = static_cast<int>(listedValue(t[1], i));
    } else if (l == " Partial pressures of vapor species in bar:") {
      q.pressure.assign(static_cast<std::size_t>(NG), kNaN);
      int read = 0;
      while (read < NG) {
        if (++i >= v.size()) throw std::runtime_error("RES.DAT ends inside the partial pressures");
        const auto t = tokens(v[i]);
        for (std::size_t j = 0; j + 1 < t.size(); j += 2) {
          if (t[j].back() != ':')
            throw std::runtime_error("RES.DAT line " + std::to_string(i + 1) + ": no species number");
          const int id = static_cast<int>(listedValue(t[j].substr(0, t[j].size() - 1), i));
          if (id < 1 || id > NG) throw std::runtime_error("RES.DAT line " + std::to_string(i + 1) + ": species number");
          q.pressure[static_cast<std::size_t>(id - 1)] = listedValue(t[j + 1], i);
          ++read;
        }
      }
    } else if (startsWith(l, " p/n ratio=")) {
      const auto t = tokens(std::string_view(l).substr(11));
      if (t.empty()) throw std::runtime_error("RES.DAT line " + std::to_string(i + 1) + ": no p/n ratio");
      q.ratio = listedValue(t[0], i);
    } else if (l == " Amounts of the components of the phases of variable composition in mol:") {
      while (i + 1 < v.size() && v[i + 1] != " Balance analysis:") {
        ++i;
        const auto t = tokens(v[i]);
        if (t.empty() || startsWith(t[0], "(x=")) continue;
        for (std::string_view tok : t) {
          if (tok.back() == ':') {
            q.variable.push_back({static_cast<int>(listedValue(tok.substr(0, tok.size() - 1), i)), {}});
          } else {
            if (q.variable.empty())
              throw std::runtime_error("RES.DAT line " + std::to_string(i + 1) + ": no phase number");
            q.variable.back().amounts.push_back(listedValue(tok, i));
          }
        }
      }
      for (const auto& p : q.variable)
        if (static_cast<int>(p.amounts.size()) != NEC)
          throw std::runtime_error("RES.DAT: phase " + std::to_string(p.id) + " lists " +
                                   std::to_string(p.amounts.size()) + " amounts instead of " + std::to_string(NEC));
    }
  }
  return out;
}

// Least squares over the gas species: the normal equations in long double
// (at most 10 unknowns, small integer stoichiometry), over the elements
// that occur in a species used; the others stay NaN. A species that the
// engine took out of the calculation may keep a stale pressure (the caller
// leaves out those it can recognise). When the worst residual exceeds 1e-4
// (a thousand times the rounding of the listing), the species whose
// omission fits the others best is left out and the fit repeated, as long as
// no element loses its potential. (The largest residual need not belong to
// the stale species: one with more atoms pulls the fit towards itself.)
namespace {

struct Fit {
  bool ok = false;
  std::vector<double> pi;
  int determined = 0;
  double worst = 0;
};

Fit fitPotentials(const std::vector<std::vector<double>>& a, const std::vector<double>& mu,
                  const std::vector<bool>& use) {
  Fit f;
  const std::size_t NE = a[0].size();
  std::vector<std::size_t> cols;
  for (std::size_t k = 0; k < NE; ++k) {
    bool occurs = false;
    for (std::size_t i = 0; i < a.size(); ++i) occurs = occurs || (use[i] && a[i][k] != 0);
    if (occurs) cols.push_back(k);
  }
  const int n = static_cast<int>(cols.size());
  std::vector<long double> N(cols.size() * cols.size(), 0), rhs(cols.size(), 0), x;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!use[i]) continue;
    for (std::size_t r = 0; r < cols.size(); ++r) {
      rhs[r] += static_cast<long double>(a[i][cols[r]]) * mu[i];
      for (std::size_t c = 0; c < cols.size(); ++c)
        N[r * cols.size() + c] += static_cast<long double>(a[i][cols[r]]) * a[i][cols[c]];
    }
  }
  if (n == 0 || !solveLinear(N, rhs, n, x, 1e-12L)) return f;
  f.ok = true;
  f.determined = n;
  f.pi.assign(NE, kNaN);
  for (std::size_t r = 0; r < cols.size(); ++r) f.pi[cols[r]] = static_cast<double>(x[r]);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!use[i]) continue;
    double res = -mu[i];
    for (std::size_t k : cols) res += a[i][k] * f.pi[k];
    f.worst = std::max(f.worst, std::fabs(res));
  }
  return f;
}

}  // namespace

ElementPotentials elementPotentials(const std::vector<std::vector<double>>& a, const std::vector<double>& mu) {
  ElementPotentials r;
  if (a.empty()) {
    r.problem = "no gas species";
    return r;
  }
  std::vector<bool> use(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) use[i] = std::isfinite(mu[i]);
  Fit f = fitPotentials(a, mu, use);
  if (!f.ok) {
    r.problem = "the gas species in the calculation do not determine the element potentials";
    return r;
  }
  while (f.worst > 1e-4) {
    std::size_t leaveOut = a.size();
    Fit best = f;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!use[i]) continue;
      use[i] = false;
      const Fit g = fitPotentials(a, mu, use);
      use[i] = true;
      if (g.ok && g.determined == f.determined && g.worst < best.worst) best = g, leaveOut = i;
    }
    if (leaveOut == a.size()) break;
    use[leaveOut] = false;
    ++r.dropped;
    f = best;
  }
  r.determined = true;
  r.pi = f.pi;
  r.worstResidual = f.worst;
  for (std::size_t k = 0; k < r.pi.size(); ++k)
    if (std::isnan(r.pi[k])) r.undetermined.push_back(static_cast<int>(k) + 1);
  return r;
}

// ---- one phase -------------------------------------------------------------

VariablePhase::VariablePhase(Engine& e, int id) : e_(&e), id_(id) {
  const SystemModel& s = e.sys;
  const SolverState& v = e.sol;
  m_ = 0;
  for (int m = 1; m <= s.NKV; ++m)
    if (v.IKV(m) == id) m_ = m;
  if (m_ == 0) throw std::runtime_error("phase " + std::to_string(id) + " is not in the engine");
  model_ = s.MODKV(id);
  n_ = s.NKOKV(id);
  for (int i = 1; i <= n_; ++i) comp_.push_back(s.IKOKV(i, id));
  const double T = e.run.TSYS;
  RT_ = kRcal * T;
  auto par = [&](int j) { return s.PARKV(j, id); };
  auto pkv = [&](int j) { return v.PKV(j, m_); };
  auto dataSet = [&](int p) {
    DataSet d;
    for (int j = 0; j < 6; ++j) d[static_cast<std::size_t>(j)] = par(p + j);
    return d;
  };
  const int N = n_;
  switch (model_) {
    case 1:
      lo_ = {pkv(4)};
      hi_ = {pkv(5)};
      break;
    case 3:
      // x_max itself is the defect-free limit where ln u has no value.
      lo_ = {pkv(4)};
      hi_ = {pkv(5) - 1e-12 * (pkv(5) - pkv(4))};
      break;
    case 2:
    case 4: {
      delta_ = pkv(11) - pkv(6);
      double x1hi = pkv(5);
      // Model 4: branch 2 runs at x2 = x1 + delta and ends at its own x_max.
      if (model_ == 4) x1hi = std::min(pkv(5), pkv(4) + (pkv(10) - pkv(9))) - 1e-12 * (pkv(5) - pkv(4));
      lo_ = {pkv(4), std::max(pkv(14), 1e-14)};
      hi_ = {x1hi, std::min(pkv(15), 1 - 1e-14)};
      break;
    }
    case 6:
      lo_.assign(3, 1e-14);
      hi_.assign(3, 1.0);
      break;
    case 7: {
      // c1_y c2_(X-y) c3_n3 ...: X = PARKV(1), n3.. = PARKV(2..N-1), end
      // members at PARKV(N..N+5) (y = X) and PARKV(N+6..N+11) (y = 0),
      // decades N+12, N+13, the kind of mixing enthalpy N+15 and its data.
      X_ = par(1);
      nu_.assign(static_cast<std::size_t>(N), 0.0);
      for (int k = 3; k <= N; ++k) nu_[static_cast<std::size_t>(k - 1)] = par(k - 1);
      if (s.altInput) {
        G1_ = termListPotential(s.altKv(1, id), T);
        G2_ = termListPotential(s.altKv(2, id), T);
      } else {
        G1_ = heatCapacityPotential(dataSet(N), T);
        G2_ = heatCapacityPotential(dataSet(N + 6), T);
      }
      step_ = std::pow(10.0, -std::trunc(par(N + 13)));
      kind_ = static_cast<int>(par(N + 15));
      if (kind_ == 0) {
        W_ = par(N + 16) / kJoulePerCal;
      } else {
        const int K1 = static_cast<int>(par(N + 16)), K2 = static_cast<int>(par(N + 17));
        const double b[6] = {1.0, T, T * std::log(T), T * T, T * T * T, 1.0 / T};
        for (int k = 1; k <= K1; ++k) {
          double L = 0;
          for (int t = 1; t <= K2; ++t) L += par(N + 17 + (k - 1) * K2 + t) * b[t - 1];
          L_.push_back(L / kJoulePerCal);
        }
      }
      lo_ = {0.0};
      hi_ = {X_};
      break;
    }
    case 8: {
      // c1_x c2_n2 ... cN_nN: n2.. = PARKV(1..N-1), range PARKV(N), PARKV(N+1),
      // mixing coefficient PARKV(N+3) (cal/mol), decades N+4, N+5, end member
      // with c1 at PARKV(N+7..N+12); all but the decades rounded to 5 decimals.
      nu_.assign(static_cast<std::size_t>(N), 0.0);
      for (int k = 2; k <= N; ++k) nu_[static_cast<std::size_t>(k - 1)] = round5(par(k - 1));
      lo_ = {round5(par(N))};
      hi_ = {round5(par(N + 1))};
      W_ = round5(par(N + 3));
      G1_ = s.altInput ? termListPotential(s.altKv(1, id), T) : heatCapacityPotential(dataSet(N + 7), T);
      // The built-in reference end member (cal/mol, cal/(mol K)).
      const double H8 = 4330.0 + static_cast<double>(7.495f) * (T - 693.0);
      const double S8 = static_cast<double>(17.923f) + static_cast<double>(7.495f) * std::log(T / 693.0);
      G2_ = (H8 - T * S8) / RT_;
      // The search ends when its decade reaches the last one: the last step
      // taken is one decade coarser.
      step_ = std::pow(10.0, -(std::trunc(par(N + 5)) - 1));
      break;
    }
    default:
      throw std::runtime_error("phase " + std::to_string(id) + ": model " + std::to_string(model_) +
                               " is not one this check knows");
  }
}

std::string VariablePhase::valueNames() const {
  switch (model_) {
    case 2:
    case 4:
      return "x, y";
    case 6:
      return "x1..x4";
    case 7:
      return "y";
    default:
      return "x";
  }
}

// Models 7 and 8 can only end on the lattice of their search: the lattice
// point of lowest energy lies within half a step of the minimiser, but near
// the minimum neighbouring points differ in energy by 1/2 D'' step^2 per
// formula unit (about 1e-12 for a step of 1e-6), which the minimisation may
// not resolve, so the search may end a point further. Two steps, as the
// reference data of tests/engine/variable-phases take them.
double VariablePhase::compositionTolerance() const { return kCompositionRounding + 2 * step_; }

std::vector<double> VariablePhase::roundingSpread(const std::vector<double>& c, const std::vector<double>& pi) const {
  std::vector<double> spread(c.size(), 0.0);
  for (std::size_t i = 0; i < c.size(); ++i) spread[i] = 1e-6 * std::fabs(c[i]);
  // The free coordinates of c.
  std::vector<double> u;
  if (model_ == 2 || model_ == 4)
    u = {c[0] - (1 - c[1]) * delta_, c[1]};
  else if (model_ == 6)
    u = {c[0], c[1], c[2]};
  else
    u = {c[0]};
  const std::size_t dim = u.size();
  // The curvature of D by central differences of its gradient.
  std::vector<long double> H(dim * dim);
  for (std::size_t j = 0; j < dim; ++j) {
    double room = std::min(u[j] - lo_[j], hi_[j] - u[j]);
    if (model_ == 6) room = std::min(room, 1 - u[0] - u[1] - u[2] - lo_[0]);
    const double h = std::min(1e-5 * (hi_[j] - lo_[j]), 0.5 * room);
    if (!(h > 0)) return spread;
    std::vector<double> up = u, down = u;
    up[j] += h;
    down[j] -= h;
    const auto gu = gradient(up, pi), gd = gradient(down, pi);
    for (std::size_t i = 0; i < dim; ++i) H[i * dim + j] = (gu[i] - gd[i]) / (2 * h);
  }
  // Each gradient component moves by up to 2e-7 with the potentials (a
  // difference of two of them, or one times the branch shift of models 2
  // and 4).
  const double dg = 2e-7 * (1 + std::fabs(delta_));
  std::vector<double> du(dim, 0.0);
  for (std::size_t j = 0; j < dim; ++j) {
    std::vector<long double> e(dim, 0.0L), col;
    e[j] = 1.0L;
    if (!solveLinear(H, e, static_cast<int>(dim), col, 1e-14L)) return spread;
    for (std::size_t i = 0; i < dim; ++i) du[i] += std::fabs(static_cast<double>(col[i])) * dg;
  }
  if (model_ == 2 || model_ == 4) {
    spread[0] += du[0] + std::fabs(delta_) * du[1];
    spread[1] += du[1];
  } else if (model_ == 6) {
    for (std::size_t i = 0; i < 3; ++i) spread[i] += du[i];
    spread[3] += du[0] + du[1] + du[2];
  } else {
    spread[0] += du[0];
  }
  return spread;
}

std::vector<double> VariablePhase::composition(const std::vector<double>& amounts) const {
  auto a = [&](int i) { return amounts[static_cast<std::size_t>(comp_[static_cast<std::size_t>(i - 1)] - 1)]; };
  switch (model_) {
    case 1:
    case 3:
      return {a(1) / a(2)};
    case 2:
    case 4:
      return {a(1) / (a(2) + a(3)), a(2) / (a(2) + a(3))};
    case 6: {
      const double N = a(1) + a(2) + a(3) + a(4);
      return {a(1) / N, a(2) / N, a(3) / N, a(4) / N};
    }
    case 7:
      return {X_ * a(1) / (a(1) + a(2))};
    default:
      return {a(1) * nu_[1] / a(2)};
  }
}

std::vector<double> VariablePhase::valuesOf(const std::vector<double>& u) const {
  switch (model_) {
    case 2:
    case 4:
      return {u[0] + (1 - u[1]) * delta_, u[1]};
    case 6:
      return {u[0], u[1], u[2], 1 - u[0] - u[1] - u[2]};
    default:
      return {u[0]};
  }
}

bool VariablePhase::inside(const std::vector<double>& u) const {
  for (std::size_t i = 0; i < u.size(); ++i)
    if (!(u[i] >= lo_[i] && u[i] <= hi_[i])) return false;
  if (model_ == 6) return 1 - u[0] - u[1] - u[2] >= lo_[0];
  return true;
}

std::vector<double> VariablePhase::componentPotentials(const std::vector<double>& z) const {
  SolverState& v = e_->sol;
  for (int i = 1; i <= n_; ++i) v.YKV(comp_[static_cast<std::size_t>(i - 1)], m_) = z[static_cast<std::size_t>(i - 1)];
  int invalid = 0;
  if (compositionRoutine(*e_, m_, 2, invalid) != 0)
    throw std::runtime_error("the composition routine refuses phase " + std::to_string(id_));
  std::vector<double> mu;
  for (int c : comp_) mu.push_back(v.MUKV(c, m_));
  return mu;
}

// The mean potential G/RT per formula unit of models 7 and 8 at composition
// c, and its slope dG/dc.
double VariablePhase::mean78(double c, double& slope) const {
  const double f = model_ == 7 ? c / X_ : c;  // mole fraction of the c1-bearing end member
  const double mixing = f > 0 && f < 1 ? (1 - f) * std::log(1 - f) + f * std::log(f) : 0.0;
  const double dMixing = std::log(f / (1 - f));
  double H = W_ * f * (1 - f), dH = W_ * (1 - 2 * f);  // cal/mol and its derivative by f
  if (model_ == 7 && kind_ != 0) {
    // Redlich-Kister: H = f (1 - f) sum_k L_k (2f - 1)^(k - 1).
    const double t = 2 * f - 1;
    double sum = 0, dSum = 0, power = 1, lower = 0;  // lower: t^(k - 2)
    for (std::size_t k = 0; k < L_.size(); ++k) {
      sum += L_[k] * power;
      dSum += L_[k] * static_cast<double>(k) * 2 * lower;
      lower = power;
      power *= t;
    }
    H = f * (1 - f) * sum;
    dH = (1 - 2 * f) * sum + f * (1 - f) * dSum;
  }
  const double G = (1 - f) * G2_ + f * G1_ + mixing + H / RT_;
  slope = G1_ - G2_ + dMixing + dH / RT_;
  if (model_ == 7) slope /= X_;
  return G;
}

double VariablePhase::drivingForce(const std::vector<double>& c, const std::vector<double>& pi) const {
  auto piOf = [&](int i) { return pi[static_cast<std::size_t>(comp_[static_cast<std::size_t>(i)] - 1)]; };
  if (model_ == 7 || model_ == 8) {
    double slope = 0;
    double D = mean78(c[0], slope);
    std::vector<double> nu = nu_;
    if (model_ == 7) {
      nu[0] = c[0];
      nu[1] = X_ - c[0];
    } else {
      nu[0] = c[0];
    }
    for (int i = 0; i < n_; ++i) D -= nu[static_cast<std::size_t>(i)] * piOf(i);
    return D;
  }
  std::vector<double> z;
  switch (model_) {
    case 1:
    case 3:
      z = {c[0], 1.0};
      break;
    case 2:
    case 4:
      z = {c[0], c[1], 1 - c[1]};
      break;
    default:
      z = c;
  }
  for (double zi : z)
    if (!(zi > 0)) return kNaN;
  const std::vector<double> mu = componentPotentials(z);
  double D = 0;
  for (int i = 0; i < n_; ++i) D += z[static_cast<std::size_t>(i)] * (mu[static_cast<std::size_t>(i)] - piOf(i));
  return D;
}

double VariablePhase::D(const std::vector<double>& u, const std::vector<double>& pi) const {
  if (!inside(u)) return kNaN;
  return drivingForce(valuesOf(u), pi);
}

double VariablePhase::impliedPotential(int element, const std::vector<double>& amounts,
                                       const std::vector<double>& pi) const {
  std::size_t at = comp_.size();
  for (std::size_t i = 0; i < comp_.size(); ++i)
    if (comp_[i] == element) at = i;
  if (at == comp_.size()) return kNaN;
  if (model_ == 7 || model_ == 8) {
    // The mixed compound as the minimisation holds it: G(c) = sum_k nu_k pi_k.
    const double c = composition(amounts)[0];
    double slope = 0;
    double rest = mean78(c, slope);
    std::vector<double> nu = nu_;
    nu[0] = c;
    if (model_ == 7) nu[1] = X_ - c;
    for (std::size_t i = 0; i < comp_.size(); ++i)
      if (i != at) rest -= nu[i] * pi[static_cast<std::size_t>(comp_[i] - 1)];
    return nu[at] > 0 ? rest / nu[at] : kNaN;
  }
  std::vector<double> z;
  for (int c : comp_) z.push_back(amounts[static_cast<std::size_t>(c - 1)]);
  for (double zi : z)
    if (!(zi > 0)) return kNaN;
  return componentPotentials(z)[at];
}

// The gradient of D by the free coordinates. Models 7 and 8 from the slope
// of their mean potential; models 1 to 6 from the component potentials: for
// a Gibbs energy homogeneous in the amounts, dD = sum_k (mu_k - pi_k) dz_k
// (Gibbs-Duhem removes the terms with d mu_k).
std::vector<double> VariablePhase::gradient(const std::vector<double>& u, const std::vector<double>& pi) const {
  auto piOf = [&](int i) { return pi[static_cast<std::size_t>(comp_[static_cast<std::size_t>(i)] - 1)]; };
  if (model_ == 7 || model_ == 8) {
    double slope = 0;
    mean78(u[0], slope);
    return {model_ == 7 ? slope - piOf(0) + piOf(1) : slope - piOf(0)};
  }
  const std::vector<double> c = valuesOf(u);
  std::vector<double> z;
  if (model_ == 1 || model_ == 3) z = {c[0], 1.0};
  if (model_ == 2 || model_ == 4) z = {c[0], c[1], 1 - c[1]};
  if (model_ == 6) z = c;
  const std::vector<double> mu = componentPotentials(z);
  std::vector<double> a(mu.size());
  for (std::size_t i = 0; i < mu.size(); ++i) a[i] = mu[i] - piOf(static_cast<int>(i));
  switch (model_) {
    case 1:
    case 3:
      return {a[0]};
    case 2:
    case 4: {
      // z = (x, y, 1 - y) with x = x1 + (1 - y) delta.
      const double gx = a[0], gy = a[1] - a[2];
      return {gx, gy - delta_ * gx};
    }
    default:
      return {a[0] - a[3], a[1] - a[3], a[2] - a[3]};
  }
}

VariablePhase::Minimum VariablePhase::minimum(const std::vector<double>& pi) const {
  const std::size_t dim = lo_.size();
  // 1. A grid over the whole range.
  struct Point {
    double D;
    std::vector<double> u;
  };
  std::vector<Point> grid;
  std::vector<double> spacing(dim);
  auto add = [&](const std::vector<double>& u) {
    const double d = D(u, pi);
    if (std::isfinite(d)) grid.push_back({d, u});
  };
  if (model_ == 6) {
    // Interior points of the simplex: x_i = (n_i + 1/4)/(N + 1), sum n_i = N.
    const int Ng = 48;
    spacing.assign(dim, 1.0 / (Ng + 1));
    for (int i = 0; i <= Ng; ++i)
      for (int j = 0; i + j <= Ng; ++j)
        for (int k = 0; i + j + k <= Ng; ++k)
          add({(i + 0.25) / (Ng + 1), (j + 0.25) / (Ng + 1), (k + 0.25) / (Ng + 1)});
  } else {
    const int Ng = dim == 1 ? 4000 : 200;
    for (std::size_t d = 0; d < dim; ++d) spacing[d] = (hi_[d] - lo_[d]) / Ng;
    std::vector<int> n(dim, 0);
    for (;;) {
      std::vector<double> u(dim);
      for (std::size_t d = 0; d < dim; ++d) u[d] = n[d] == Ng ? hi_[d] : lo_[d] + n[d] * spacing[d];
      add(u);
      std::size_t d = 0;
      while (d < dim && ++n[d] > Ng) n[d++] = 0;
      if (d == dim) break;
    }
  }
  if (grid.empty())
    throw std::runtime_error("phase " + std::to_string(id_) + ": no composition of its range has a value");
  std::sort(grid.begin(), grid.end(), [](const Point& a, const Point& b) { return a.D < b.D; });

  // 2. Up to three starting points in different places (more than ten grid
  // steps apart), so that a second valley of nearly the same depth is
  // refined as well.
  std::vector<std::vector<double>> starts;
  for (const Point& p : grid) {
    bool far = true;
    for (const auto& s : starts) {
      double dist = 0;
      for (std::size_t d = 0; d < dim; ++d) dist = std::max(dist, std::fabs(p.u[d] - s[d]) / spacing[d]);
      far = far && dist > 10;
    }
    if (far) starts.push_back(p.u);
    if (starts.size() == 3) break;
  }

  Minimum best{valuesOf(grid.front().u), grid.front().D};
  for (std::size_t start = 0; start < starts.size(); ++start) {
    std::vector<double> u = starts[start];
    // 3. Compass search: steps along each coordinate, halved when none of
    // them lowers D.
    double f = D(u, pi);
    std::vector<double> h = spacing;
    for (int evaluations = 0; evaluations < 20000;) {
      bool improved = false;
      for (std::size_t d = 0; d < dim; ++d)
        for (double sign : {1.0, -1.0}) {
          std::vector<double> t = u;
          t[d] += sign * h[d];
          const double ft = D(t, pi);
          ++evaluations;
          if (ft < f) u = t, f = ft, improved = true;
        }
      if (!improved) {
        double largest = 0;
        for (std::size_t d = 0; d < dim; ++d) largest = std::max(largest, (h[d] *= 0.5) / spacing[d]);
        if (largest < 1e-14) break;
      }
    }
    // 4. Newton steps on the gradient (its derivative by central
    // differences) to the stationary point, which D alone cannot resolve
    // beyond its rounding: near the minimum D changes by the square of the
    // step. A step may raise D only by that rounding.
    const double fCompass = f;
    const double noise = 1e-13 * (1 + std::fabs(fCompass));
    for (int it = 0; it < 50; ++it) {
      const std::vector<double> g = gradient(u, pi);
      bool finite = true;
      for (double gi : g) finite = finite && std::isfinite(gi);
      if (!finite) break;
      std::vector<long double> H(dim * dim), rhs(dim), step;
      bool ok = true;
      for (std::size_t j = 0; j < dim && ok; ++j) {
        double room = std::min(u[j] - lo_[j], hi_[j] - u[j]);
        if (model_ == 6) room = std::min(room, 1 - u[0] - u[1] - u[2] - lo_[0]);
        const double hj = 1e-6 * std::min(room, spacing[j] * 100);
        if (!(hj > 0)) {
          ok = false;
          break;
        }
        std::vector<double> up = u, down = u;
        up[j] += hj;
        down[j] -= hj;
        const auto gu = gradient(up, pi), gd = gradient(down, pi);
        for (std::size_t i = 0; i < dim; ++i) H[i * dim + j] = (gu[i] - gd[i]) / (2 * hj);
      }
      if (!ok) break;
      for (std::size_t i = 0; i < dim; ++i) rhs[i] = -g[i];
      if (!solveLinear(H, rhs, static_cast<int>(dim), step, 1e-14L)) break;
      double t = 1;
      bool accepted = false;
      std::vector<double> un(dim);
      for (int halving = 0; halving < 40; ++halving, t *= 0.5) {
        for (std::size_t d = 0; d < dim; ++d) un[d] = u[d] + t * static_cast<double>(step[d]);
        const double fn = D(un, pi);
        if (std::isfinite(fn) && fn <= fCompass + noise) {
          accepted = true;
          break;
        }
      }
      if (!accepted) break;
      double moved = 0;
      for (std::size_t d = 0; d < dim; ++d) moved = std::max(moved, std::fabs(un[d] - u[d]) / spacing[d]);
      u = un;
      f = D(u, pi);
      if (moved < 1e-13) break;
    }
    // The refinement of the lowest grid point stands unless another valley
    // is lower by more than the rounding of D.
    if (start == 0 || f < best.D - noise) best = {valuesOf(u), f};
  }
  return best;
}

// ---- verdicts --------------------------------------------------------------

bool VariablePhase::widenTo(const std::vector<double>& c) {
  if (model_ < 1 || model_ > 4 || c.empty() || !std::isfinite(c[0])) return false;
  const double x1 = (model_ == 2 || model_ == 4) && c.size() > 1 ? c[0] - (1 - c[1]) * delta_ : c[0];
  bool outside = false;
  if (x1 < lo_[0]) lo_[0] = x1, outside = true;
  if (x1 > hi_[0]) hi_[0] = x1, outside = true;
  return outside;
}

PhaseVerdict judge(const VariablePhase& phase, const std::vector<double>& pi, const std::vector<double>* amounts) {
  PhaseVerdict v;
  v.id = phase.id();
  v.model = phase.model();
  v.present = amounts != nullptr;
  VariablePhase widened = phase;
  if (v.present) v.outsideRange = widened.widenTo(phase.composition(*amounts));
  const VariablePhase::Minimum m = widened.minimum(pi);
  v.minimiser = m.c;
  v.Dmin = m.D;
  v.compositionTolerance = phase.compositionTolerance();
  v.names = phase.valueNames();
  // An absent phase must have no composition of negative driving force. A
  // present phase must sit at the minimiser with D = 0; its min D is not
  // judged, because a phase whose search ends on a lattice (models 7 and 8)
  // lies up to half a step from the minimiser, and where the minimiser is an
  // end of the range D may fall steeply towards it.
  bool ok = v.present || m.D >= -kDrivingForceTolerance;
  if (v.present) {
    v.reported = phase.composition(*amounts);
    v.Dreported = widened.drivingForce(v.reported, pi);
    const std::vector<double> spread = widened.roundingSpread(v.minimiser, pi);
    // The distance in units of what each value may be off by; reported in
    // the composition values' own units at the worst of them.
    double worst = 0;
    for (std::size_t i = 0; i < v.reported.size(); ++i) {
      const double d = std::fabs(v.reported[i] - v.minimiser[i]);
      const double allowed = v.compositionTolerance + spread[i];
      if (!(d / allowed <= worst)) {
        worst = d / allowed;
        v.distance = d;
        v.allowed = allowed;
      }
    }
    if (!std::isfinite(worst)) v.distance = std::numeric_limits<double>::infinity();
    ok = ok && std::fabs(v.Dreported) <= kDrivingForceTolerance && worst <= 1.0;
  }
  v.holds = ok;
  return v;
}

std::string PhaseVerdict::text() const {
  auto list = [](const std::vector<double>& c) {
    std::string s;
    for (std::size_t i = 0; i < c.size(); ++i) s += (i ? ", " : "") + common::num::fixed(c[i], 7);
    return s;
  };
  std::string s = "phase " + std::to_string(id) + " (model " + std::to_string(model) + ") ";
  if (present)
    s += "present at " + names + " = " + list(reported) + ", minimum of D at " + list(minimiser) + " (difference " +
         sci(distance) + ", tolerance " + sci(allowed) + "), D there " + sci(Dreported) + ", min D " + sci(Dmin);
  else
    s += "absent, min D " + sci(Dmin) + " at " + names + " = " + list(minimiser);
  if (outsideRange) s += " (beyond the range of x of the model, which the listing warns of)";
  return s + (holds ? ": holds" : ": FAILS");
}

bool EquilibriumVerdict::holds() const {
  if (!problem.empty()) return false;
  for (const auto& p : phases)
    if (!p.holds) return false;
  return true;
}

std::string EquilibriumVerdict::label() const {
  const std::string at = " at " + common::num::fixed(T, 2) + " K";
  switch (kind) {
    case Kind::Source:
      return "source" + at;
    case Kind::Sink:
      return "sink " + std::to_string(index) + at;
    default:
      return "step " + std::to_string(index) + at;
  }
}

bool RunVerdict::holds() const {
  if (!problem.empty() || equilibria.empty()) return false;
  for (const auto& e : equilibria)
    if (!e.holds()) return false;
  return true;
}

std::string RunVerdict::text() const {
  std::string s;
  if (!problem.empty()) s += "not checked: " + problem + "\n";
  for (const auto& e : equilibria) {
    s += e.label() + ":";
    if (!e.problem.empty()) s += " not checked: " + e.problem;
    if (e.potentials.determined)
      s += " element potentials fit the gas species to " + sci(e.potentials.worstResidual, 1) +
           (e.potentials.dropped ? ", " + std::to_string(e.potentials.dropped) + " species left out" : "");
    if (!e.note.empty()) s += " (" + e.note + ")";
    s += "\n";
    for (const auto& p : e.phases) s += "  " + p.text() + "\n";
  }
  return s;
}

RunVerdict checkRun(const std::filesystem::path& dir) {
  RunVerdict r;
  std::ostream quiet(nullptr);  // the engine's trace lines are not wanted here
  auto engine = makeEngine(dir, quiet);
  Engine& e = *engine;
  try {
    readCommandFile(e);
    const auto path = common::findExisting(dir, e.run.DATFIL);
    std::ifstream in(path);
    if (path.empty() || !in) throw std::runtime_error("data file " + e.run.DATFIL + " not found");
    common::FreeFormatReader reader(in, e.run.DATFIL);
    if (readDataFile(e, reader) != 0 || readStartingAmounts(e, reader) != 0)
      throw std::runtime_error("the data file is refused");
    e.run.NE = e.sys.NE;
    if (e.sys.NKV > 0) setUpVariablePhases(e);
    readNameBlock(e, reader);
    if (e.sys.altInput && readAlternativeBlock(e, reader) != 0) throw std::runtime_error("the term lists are refused");
  } catch (const std::exception& x) {
    r.problem = std::string("reading the job: ") + x.what();
    return r;
  }
  const SystemModel& s = e.sys;
  if (s.NKV == 0) {
    r.problem = "the data file has no phase of variable composition";
    return r;
  }
  const auto resPath = common::findExisting(dir, "RES.DAT");
  if (resPath.empty()) {
    r.problem = "no RES.DAT (a single equilibrium, ITYP 1, lists none)";
    return r;
  }
  std::vector<ListedEquilibrium> listing;
  try {
    std::ifstream in(resPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    listing = readListing(text.str(), s.NE, s.NG, s.NEC);
  } catch (const std::exception& x) {
    r.problem = x.what();
    return r;
  }
  // The temperatures as the run control steps them: a transport starts at
  // its source TMAX, a series at TMIN; each listed equilibrium adds DT.
  const bool transport = e.run.ITYP >= 3;
  double T = (transport ? e.run.TMAX : e.run.TMIN) - e.run.DT;
  for (std::size_t j = 0; j < listing.size(); ++j) {
    const ListedEquilibrium& q = listing[j];
    T += e.run.DT;
    EquilibriumVerdict ev;
    ev.kind = !transport ? EquilibriumVerdict::Kind::SeriesStep
              : j == 0   ? EquilibriumVerdict::Kind::Source
                         : EquilibriumVerdict::Kind::Sink;
    ev.index = static_cast<int>(j);
    ev.T = T;
    if (static_cast<int>(T) != q.temperatureK || q.sink != (ev.kind == EquilibriumVerdict::Kind::Sink)) {
      ev.problem = "RES.DAT lists " + std::string(q.sink ? "a sink" : "an equilibrium") + " at " +
                   std::to_string(q.temperatureK) + " K where the command file gives " + common::num::fixed(T, 2) +
                   " K";
      r.equilibria.push_back(ev);
      continue;
    }
    try {
      e.run.TSYS = T;
      if (GDAT(e) != 0) throw std::runtime_error("GDAT fails");
      std::vector<std::vector<double>> a(static_cast<std::size_t>(s.NG));
      std::vector<double> mu(static_cast<std::size_t>(s.NG), kNaN);
      // A gas species taken out of the calculation is listed with the
      // amount 1e-40 mol the engine leaves it (p = 1e-40 mol times the p/n
      // ratio); its pressure says nothing about the element potentials.
      int outOfCalculation = 0;
      for (int pos = 1; pos <= s.NG; ++pos) {
        const int id = e.sol.IGS(pos);
        const double p = q.pressure[static_cast<std::size_t>(id - 1)];
        for (int k = 1; k <= s.NE; ++k) a[static_cast<std::size_t>(id - 1)].push_back(s.AGS(id, k));
        if (q.ratio > 0 && p / q.ratio < 1e-39)
          ++outOfCalculation;
        else if (p > 0)
          mu[static_cast<std::size_t>(id - 1)] = e.sol.G0GS(pos) + std::log(p);
      }
      ev.potentials = elementPotentials(a, mu);
      if (!ev.potentials.determined) throw std::runtime_error(ev.potentials.problem);
      if (outOfCalculation > 0) ev.note = std::to_string(outOfCalculation) + " gas species out of the calculation";
      // An element without a gas species in the calculation takes its
      // potential from a present phase that contains it, as the
      // minimisation holds the phase (that phase's D at its listed
      // composition is then 0 by construction; its composition is still
      // judged).
      for (int k : ev.potentials.undetermined) {
        double& pik = ev.potentials.pi[static_cast<std::size_t>(k - 1)];
        for (const auto& ph : q.variable) {
          if (!std::isnan(pik)) break;
          pik = VariablePhase(e, ph.id).impliedPotential(k, ph.amounts, ev.potentials.pi);
          if (!std::isnan(pik))
            ev.note += ", the potential of element " + std::to_string(k) + " from phase " + std::to_string(ph.id);
        }
        if (std::isnan(pik))
          throw std::runtime_error("no gas species of element " + std::to_string(k) +
                                   " in the calculation and no present phase that contains it");
      }
      for (int id = 1; id <= s.NKV; ++id) {
        const std::vector<double>* amounts = nullptr;
        for (const auto& ph : q.variable)
          if (ph.id == id) amounts = &ph.amounts;
        ev.phases.push_back(judge(VariablePhase(e, id), ev.potentials.pi, amounts));
      }
    } catch (const std::exception& x) {
      ev.problem = x.what();
    }
    r.equilibria.push_back(ev);
  }
  if (r.equilibria.empty()) r.problem = "RES.DAT lists no equilibrium";
  return r;
}

}  // namespace orvex::check
