#include "lumbra/core/heat_capacity_fit.hpp"

#include "common/numbers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace lumbra {

namespace {

constexpr double kBScale = 1e-3;         // b is given in units of 1e-3 cal/(mol K^2)
constexpr double kCScale = 1e5;          // c in units of 1e5 cal K/mol
constexpr int kDecimals = 3;             // of every number of a fitted record
constexpr double kNarrowestRange = 1.0;  // K

// Which of a, b and c a fit determines; the others stay 0.
enum class Terms { ABC, AB, A };

// G/RT of the heat-capacity form, less its value from H and S at Tm, as
// a' f1 + b' f2 + c' f3 with Cp/R = a' + b' T + c' T^-2 (H and S held at Tm).
std::array<double, 3> basis(double T, double Tm) {
  const double f1 = (T - Tm) / T - std::log(T / Tm);
  const double f2 = (T * T - Tm * Tm) / (2 * T) - (T - Tm);
  const double f3 = -(1 / T - 1 / Tm) / T + 0.5 * (1 / (T * T) - 1 / (Tm * Tm));
  return {f1, f2, f3};
}

// Least squares min |A x - y| for up to three columns by Householder
// reflections. Three unknowns need no library: the columns are scaled to
// unit length first, so that their magnitudes (1, T, T^-2) do not spoil the
// solution.
std::array<double, 3> leastSquares(std::vector<std::array<double, 3>> A, std::vector<double> y, int n) {
  const std::size_t m = y.size();
  std::array<double, 3> scale{1, 1, 1};
  for (int j = 0; j < n; ++j) {
    double s = 0;
    for (const auto& row : A) s += row[static_cast<std::size_t>(j)] * row[static_cast<std::size_t>(j)];
    scale[static_cast<std::size_t>(j)] = s > 0 ? 1 / std::sqrt(s) : 1;
    for (auto& row : A) row[static_cast<std::size_t>(j)] *= scale[static_cast<std::size_t>(j)];
  }
  for (int k = 0; k < n; ++k) {
    const auto K = static_cast<std::size_t>(k);
    double norm = 0;
    for (std::size_t i = K; i < m; ++i) norm += A[i][K] * A[i][K];
    norm = std::sqrt(norm);
    if (norm == 0) continue;
    const double alpha = A[K][K] > 0 ? -norm : norm;
    std::vector<double> v(m, 0.0);
    v[K] = A[K][K] - alpha;
    for (std::size_t i = K + 1; i < m; ++i) v[i] = A[i][K];
    double vv = 0;
    for (std::size_t i = K; i < m; ++i) vv += v[i] * v[i];
    if (vv == 0) continue;
    const auto reflect = [&](auto get) {
      double d = 0;
      for (std::size_t i = K; i < m; ++i) d += v[i] * get(i);
      return 2 * d / vv;
    };
    for (int j = k; j < n; ++j) {
      const auto J = static_cast<std::size_t>(j);
      const double f = reflect([&](std::size_t i) { return A[i][J]; });
      for (std::size_t i = K; i < m; ++i) A[i][J] -= f * v[i];
    }
    const double f = reflect([&](std::size_t i) { return y[i]; });
    for (std::size_t i = K; i < m; ++i) y[i] -= f * v[i];
  }
  std::array<double, 3> x{};
  for (int k = n - 1; k >= 0; --k) {
    const auto K = static_cast<std::size_t>(k);
    double s = y[K];
    for (int j = k + 1; j < n; ++j) s -= A[K][static_cast<std::size_t>(j)] * x[static_cast<std::size_t>(j)];
    x[K] = A[K][K] != 0 ? s / A[K][K] : 0;
  }
  for (int j = 0; j < n; ++j) x[static_cast<std::size_t>(j)] *= scale[static_cast<std::size_t>(j)];
  return x;
}

double rounded(double v) {
  const double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;  // no "-0.000"
}

std::string numberText(double v) {
  std::string s;
  common::num::appendFixed(s, v, kDecimals);
  return s;
}

// Sample temperatures of [Tlow, Thigh]: both ends and every kelvin between
// them, or, over a range wider than kMaxSamples kelvin, that many evenly
// spaced.
constexpr int kMaxSamples = 5000;
std::vector<double> samples(double Tlow, double Thigh) {
  std::vector<double> T{Tlow};
  if (Thigh - Tlow <= kMaxSamples) {
    for (double t = std::floor(Tlow) + 1; t < Thigh; t += 1) T.push_back(t);
  } else {
    for (int k = 1; k < kMaxSamples; ++k) T.push_back(Tlow + (Thigh - Tlow) * k / kMaxSamples);
  }
  if (Thigh > Tlow) T.push_back(Thigh);
  return T;
}

struct Attempt {
  HeatCapacityData data;
  bool fits = false;  // every number fits the 10 characters of a record
};

Attempt fitWith(const ImportedSpecies& s, double Tlow, double Thigh, Terms terms) {
  const double Tm = 0.5 * (Tlow + Thigh);
  const double hm = enthalpyOverRT(s, Tm) * Tm;                     // H/R at Tm
  const double sm = enthalpyOverRT(s, Tm) - gibbsOverRTAtm(s, Tm);  // S/R at Tm (1 atm for gases)
  const int n = terms == Terms::ABC ? 3 : terms == Terms::AB ? 2 : 1;
  std::vector<std::array<double, 3>> A;
  std::vector<double> y;
  for (double T : samples(Tlow, Thigh)) {
    A.push_back(basis(T, Tm));
    y.push_back(gibbsOverRTAtm(s, T) - hm / T + sm);
  }
  const auto x = leastSquares(std::move(A), std::move(y), n);
  const double R = kEngineGasConstantCal;
  HeatCapacityData d;
  d.a = rounded(R * x[0]);
  d.b = rounded(R * x[1] / kBScale);
  d.c = rounded(R * x[2] / kCScale);
  // H and S at T0 from their values at Tm along the rounded Cp: the record
  // then meets NASA's H and S at the middle of the range.
  HeatCapacityData atTm{R * hm, R * sm, d.a, d.b, d.c, Tm};
  d.T0 = kFitReferenceTemperature;
  d.H0 = std::round(enthalpy(atTm, d.T0));
  d.S0 = rounded(entropy(atTm, d.T0));
  Attempt out{d, true};
  for (double v : {d.H0 / 1000.0, d.S0, d.a, d.b, d.c})
    if (numberText(v).size() > pelkaro::kNumberChars) out.fits = false;
  return out;
}

}  // namespace

std::pair<double, double> largestDeviation(const HeatCapacityData& d, const ImportedSpecies& s, double Tlow,
                                           double Thigh) {
  double worst = 0, where = Tlow;
  for (double T : samples(Tlow, Thigh)) {
    const double dev = std::fabs(gibbsOverRT(d, T) - gibbsOverRTAtm(s, T));
    if (!(dev <= worst)) {  // NaN counts as the worst
      worst = dev;
      where = T;
    }
  }
  return {worst, where};
}

HeatCapacityFit fitHeatCapacity(const ImportedSpecies& s, double Tlow, double Thigh) {
  const double lo = std::max(Tlow, s.Tmin());
  const double hi = std::min(Thigh, s.Tmax());
  if (s.intervals.empty() || !(hi - lo >= kNarrowestRange))
    throw std::invalid_argument(s.name + ": its data (" + common::num::shortest(s.Tmin()) + " to " +
                                common::num::shortest(s.Tmax()) + " K) " +
                                (hi > lo ? "hold less than 1 K of" : "lie outside") + " the range " +
                                common::num::shortest(Tlow) + " to " + common::num::shortest(Thigh) + " K");
  if (recordFormula(s).size() > pelkaro::kFormulaChars)
    throw std::invalid_argument(s.name + ": the formula is longer than the " + std::to_string(pelkaro::kFormulaChars) +
                                " characters of a record");
  // A narrow range leaves b and c undetermined and may drive them beyond
  // the record's 10 characters; fewer terms then.
  for (Terms terms : {Terms::ABC, Terms::AB, Terms::A}) {
    const Attempt a = fitWith(s, lo, hi, terms);
    if (!a.fits) continue;
    HeatCapacityFit fit;
    fit.data = a.data;
    fit.Tlow = lo;
    fit.Thigh = hi;
    std::tie(fit.maxDeviation, fit.deviationAt) = largestDeviation(a.data, s, lo, hi);
    fit.record.formula = recordFormula(s);
    fit.record.kind = s.condensed ? 1 : 0;
    const std::array<double, kRecordNumbers> values = {a.data.H0 / 1000.0, a.data.S0, a.data.a,
                                                       a.data.b,           a.data.c,  a.data.T0};
    for (int i = 0; i < kRecordNumbers; ++i)
      fit.record.numbers[static_cast<std::size_t>(i)] =
          i == kRecordNumbers - 1 ? common::num::fixed(values[5], 1) : numberText(values[static_cast<std::size_t>(i)]);
    return fit;
  }
  throw std::invalid_argument(s.name + ": the fitted heat capacity does not fit the 10 characters of a record");
}

}  // namespace lumbra
