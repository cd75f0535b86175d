// The composition routines of models 1 to 4 and 6: the potentials of the
// components of a phase of variable composition at its current amounts,
// and their derivative matrix HESS.
//
// Models 1 and 3 describe a phase of two components whose ratio
// x = z1/z2 varies (a nonstoichiometric compound M X_x, component 1 the
// non-metal). With A(x) the potential of component 1 above its standard
// value and F(x) the integral of A from the reference composition, the
// phase has G/RT = z2 (x G0_1 + G0_2 + PKV(7) + F(x)), and so
//   mu1 = G0_1 + A,  mu2 = G0_2 + PKV(7) + F - x A,  d mu1/d z1 = A'(x)/z2.
// Model 1 gives lg of the activity of component 1 as a quadratic in x;
// model 3 a defect term -3 ln u, u = (x_max - x)/s the fraction of the s
// sites that are still free.
//
// Models 2 and 4 mix two such compounds of components 2 and 3 (branches) on
// one sublattice: y = z2/(z2 + z3), x = z1/(z2 + z3), the branches at
// x1 = x - (1 - y) delta and x2 = x + y delta, regular mixing with the
// interaction PKV(13). Model 2 uses the branches of model 1, model 4 those
// of model 3.
//
// Model 6 is a regular solution of four components.
#include "engine/models/composition_routines.hpp"

#include "common/fixed_format.hpp"
#include "engine/models/model_parameters.hpp"
#include "engine/potentials/potentials.hpp"

#include <cmath>
#include <string>

namespace orvex {

namespace fmt = common::fmt;

namespace {

// Potential of component 1 in one compound (branch) above its standard
// value, A(x); its integral from the reference composition, F(x); and its
// derivative A'(x).
struct Branch {
  double F = 0, A = 0, D = 0;
};

class Composition {
 public:
  Composition(Engine& e, int m, int mode, int& invalid)
      : e_(e), v_(e.sol), m_(m), mode_(mode), invalid_(invalid), RT_(kR * e.run.TSYS) {}

  int run() {
    invalid_ = 0;
    const int n = v_.NKOKV(m_);
    switch (v_.MODKV(m_)) {
      case 1:
        return n == 2 ? single(false) : m_;
      case 2:
        return n == 3 ? twoBranches(false) : m_;
      case 3:
        return n == 2 ? single(true) : m_;
      case 4:
        return n == 3 ? twoBranches(true) : m_;
      case 6:
        return n == 4 ? regular() : m_;
      default:
        return m_;
    }
  }

 private:
  double pkv(int j) const { return v_.PKV(j, m_); }
  int c(int i) const { return v_.IKOKV(i, m_); }
  double z(int i) const { return v_.YKV(c(i), m_); }
  double G0(int i) const { return v_.G0KV(c(i), m_); }
  double& mu(int i) { return v_.MUKV(c(i), m_); }
  double& H(int r, int s) { return v_.HESS(r, s); }

  std::string phase() const { return " ****> PHASE NR.:" + fmt::I(2, v_.IKV(m_)); }
  void warn(const std::string& tail) { e_.out << phase() << tail << '\n'; }

  // Model 1 (and branches of model 2): lg a1 = P1 + P2 x + P3 x^2 with the
  // reference composition x0.
  static Branch activity(double P1, double P2, double P3, double x0, double x) {
    Branch b;
    b.A = (P1 + P2 * x + P3 * x * x) * kLn10;
    b.F = kLn10 * (P1 * (x - x0) + P2 * (x * x - x0 * x0) / 2 + P3 * (x * x * x - x0 * x0 * x0) / 3);
    b.D = (2 * P3 * x + P2) * kLn10;
    return b;
  }

  // Model 3 (and branches of model 4): the defect term between the limits
  // lo (reference, F = 0) and hi, with s sites; `which` numbers the branch
  // in the warning line. x is clamped below hi as the routine goes on.
  Branch defect(double x, double lo, double hi, double s, int which, double* clamped = nullptr) {
    if (x <= lo) warn("..... ARGUMENT X=" + fmt::F(10, 4, x));
    if (x >= hi) {
      warn("..... ARGUMENT X=" + fmt::F(10, 4, x));
      x = hi - 1e-30;
    }
    if (clamped) *clamped = x;
    const double delta = (hi - lo) / s;
    double u = (hi - x) / s;
    if (u <= 1e-40) {
      warn("..... Z(" + fmt::I(1, which) + ")     =" + fmt::F(10, 4, u));
      u = 1e-10;
    }
    Branch b;
    b.F = 3 * s * ((u * std::log(u) - u) - (delta * std::log(delta) - delta));
    b.A = -3 * std::log(u);
    b.D = 3 / (s * u);
    return b;
  }

  // Models 1 and 3: two components, x = z1/z2.
  int single(bool defectModel) {
    const double z2 = z(2);
    double x = z(1) / z2;
    Branch b;
    if (defectModel) {
      b = defect(x, pkv(4), pkv(5), pkv(3), 1, &x);
    } else {
      if (!(pkv(4) * 0.99999 <= x && x <= pkv(5) * 1.00001)) warn(".....ARGUMENT X=" + fmt::F(10, 4, x));
      b = activity(pkv(1), pkv(2), pkv(3), pkv(6), x);
    }
    mu(1) = G0(1) + b.A;
    mu(2) = G0(2) + pkv(7) + b.F - x * b.A;
    H(1, 1) = b.D / z2;
    H(1, 2) = H(2, 1) = -x * H(1, 1);
    H(2, 2) = x * x * H(1, 1);
    return 0;
  }

  // Models 2 and 4: components 2 and 3 mix, component 1 dissolves in both.
  int twoBranches(bool defectModel) {
    const double S = z(2) + z(3);
    const double x = z(1) / S;
    double y = z(2) / S;
    // 1 - y from z3 itself: y close to 1 must not lose 1 - y to rounding.
    double yc = z(3) / S;
    if (y < pkv(14)) invalid_ = 1;
    if (y > pkv(15)) invalid_ = 2;
    if (invalid_ != 0 && mode_ == 1) return 0;
    const double delta = pkv(11) - pkv(6);
    const double x1 = x - yc * delta;
    const double x2 = x + y * delta;
    Branch b1, b2;
    if (defectModel) {
      b1 = defect(x1, pkv(4), pkv(5), pkv(3), 1);
      b2 = defect(x2, pkv(9), pkv(10), pkv(8), 2);
    } else {
      if (!(pkv(4) * 0.99999 <= x1 && x1 <= pkv(5) * 1.00001)) warn(".....ARGUMENT X=" + fmt::F(10, 4, x1));
      b1 = activity(pkv(1), pkv(2), pkv(3), pkv(6), x1);
      b2 = activity(pkv(8), pkv(9), pkv(10), pkv(11), x2);
    }
    if (y < 1e-40) {
      y = 1e-40;
      warn(".....ARGUMENT Y => 0");
    }
    if (yc < 1e-40) {
      yc = 1e-40;
      warn(".....ARGUMENT Y => 1");
    }
    const double w = pkv(13) / RT_;
    const double Abar = yc * b2.A + y * b1.A;
    mu(1) = Abar + G0(1);
    mu(2) = b1.F + G0(2) + pkv(7) - Abar * x1 + std::log(y) + yc * yc * w;
    mu(3) = b2.F + G0(3) + pkv(12) - Abar * x2 + std::log(yc) + y * y * w;
    // HESS = C B^T / S: B holds the derivatives of (x, y) ... by the
    // amounts, C the derivatives of the potentials by them.
    const double dA = b2.A - b1.A;
    const double B[3][3] = {{1, 1, 0}, {-x1, -x1, yc}, {-x2, -x2, -y}};
    const double C[3][3] = {{y * b1.D, yc * b2.D, -dA},
                            {-yc * dA - y * x1 * b1.D, -yc * x1 * b2.D, dA * x1 + 1 / y - 2 * pkv(13) * yc / RT_},
                            {-y * x2 * b1.D, y * dA - yc * x2 * b2.D, dA * x2 - 1 / yc + 2 * pkv(13) * y / RT_}};
    for (int r = 0; r < 3; ++r)
      for (int s = 0; s < 3; ++s) {
        double h = 0;
        for (int t = 0; t < 3; ++t) h += C[r][t] * B[s][t];
        H(r + 1, s + 1) = h / S;
      }
    return 0;
  }

  // Model 6: regular solution of four components. The pair interactions
  // PKV(1..6) are already W/RT (the temperature step divides by RT).
  int regular() {
    static constexpr int kPair[4][4] = {{0, 1, 2, 3}, {1, 0, 4, 5}, {2, 4, 0, 6}, {3, 5, 6, 0}};
    auto w = [&](int i, int l) { return i == l ? 0.0 : pkv(kPair[i - 1][l - 1]); };
    double N = 0;
    for (int i = 1; i <= 4; ++i) N += z(i);
    double Q = 0, M[5] = {0, 0, 0, 0, 0};
    for (int i = 1; i <= 4; ++i)
      for (int l = 1; l <= 4; ++l) {
        if (l == i) continue;
        M[i] += z(l) * w(i, l);
        if (i < l) Q += z(i) * z(l) * w(i, l);
      }
    for (int i = 1; i <= 4; ++i) mu(i) = std::log(z(i) / N) + G0(i) - (Q / (N * N) - M[i] / N);
    for (int i = 1; i <= 4; ++i)
      for (int l = 1; l <= 4; ++l) {
        const double L = 2 * Q / (N * N) - (M[i] + M[l]) / N;
        H(i, l) = i == l ? ((N - z(i)) / z(i) + L) / N : (w(i, l) - 1 + L) / N;
      }
    return 0;
  }

  Engine& e_;
  SolverState& v_;
  int m_, mode_;
  int& invalid_;
  double RT_;
};

}  // namespace

int compositionRoutine(Engine& e, int m, int mode, int& invalid) { return Composition(e, m, mode, invalid).run(); }

}  // namespace orvex
