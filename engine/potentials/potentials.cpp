#include "engine/potentials/potentials.hpp"

#include "engine/core/constants.hpp"

#include <cmath>
#include <string>

namespace orvex {

double heatCapacityPotential(const DataSet& d, double T) {
  const double H = d[0], Sn = d[1], a = d[2], b = d[3], c = d[4], T0 = d[5];
  double G;
  if (hasHeatCapacityData(d)) {
    const double HT = H + a * (T - T0) + 0.0005 * b * (T * T - T0 * T0) - 100000.0 * c * (1.0 / T - 1.0 / T0);
    const double ST =
        a * std::log(T / T0) - Sn + 0.001 * b * (T - T0) - 50000.0 * c * (1.0 / (T * T) - 1.0 / (T0 * T0));
    G = HT - T * ST;
  } else {
    G = H + T * Sn;
  }
  return G / (kR * T);
}

double PowerMemo::pow(double x, double y) {
  for (int i = 0; i < n_; ++i)
    if (x_[i] == x && y_[i] == y) return value_[i];
  const double v = std::pow(x, y);
  if (n_ < kSize) {
    x_[n_] = x;
    y_[n_] = y;
    value_[n_] = v;
    ++n_;
  }
  return v;
}

void integrateTerms(const TermList& list, double Tb, double Ta, double& H, double& S, PowerMemo* memo) {
  auto power = [memo](double x, double y) { return memo ? memo->pow(x, y) : std::pow(x, y); };
  for (int t = 0; t < list.n; ++t) {
    const double c = list.c[static_cast<std::size_t>(t)];
    const double ex = list.e[static_cast<std::size_t>(t)];
    if (ex == 0.0)
      H += c * (Ta - Tb);
    else if (ex == -1.0)
      H += c * std::log(Ta / Tb);
    else
      H += c * (power(Ta, ex + 1.0) - power(Tb, ex + 1.0)) / (ex + 1.0);
    if (ex == 1.0)
      S += c * (Ta - Tb);
    else if (ex == 0.0)
      S += c * std::log(Ta / Tb);
    else
      S += c * (power(Ta, ex) - power(Tb, ex)) / ex;
  }
}

double termListPotential(const TermData& d, double T, PowerMemo* memo) {
  double H = d.H, S = d.S;
  if (d.ntr == 0 || T <= d.Ttr[0]) {
    integrateTerms(d.base, d.Tr, T, H, S, memo);
  } else {
    int k = 1;  // range k (1-based) starts at Ttr(k)
    while (k < d.ntr && d.Ttr[static_cast<std::size_t>(k)] < T) ++k;
    // The sums up to Ttr(k): taken over from earlier temperatures where
    // known, else continued from the last known start with the same
    // additions in the same order as a full integration.
    if (d.startsKnown == 0) {
      integrateTerms(d.base, d.Tr, d.Ttr[0], H, S, memo);
      d.startH[0] = H;
      d.startS[0] = S;
      d.startsKnown = 1;
    }
    while (d.startsKnown < k) {
      const auto j = static_cast<std::size_t>(d.startsKnown);
      H = d.startH[j - 1];
      S = d.startS[j - 1];
      integrateTerms(d.ranges[j - 1], d.Ttr[j - 1], d.Ttr[j], H, S, memo);
      d.startH[j] = H;
      d.startS[j] = S;
      ++d.startsKnown;
    }
    H = d.startH[static_cast<std::size_t>(k - 1)];
    S = d.startS[static_cast<std::size_t>(k - 1)];
    integrateTerms(d.ranges[static_cast<std::size_t>(k - 1)], d.Ttr[static_cast<std::size_t>(k - 1)], T, H, S, memo);
  }
  // No enthalpy or entropy of transition: H and S run on through the limits.
  return (H - T * S) / (kR * kJoulePerCalSingle * T);
}

double polynomialPotential(const SystemModel& s, int kind, int i, double T) {
  const int n = kind == 1 ? s.gasIntervals(i) : s.condIntervals(i);
  // Above the last interval its polynomial goes on (the listing says that
  // the data are used outside their range: checkDataRanges).
  int k = 1;
  while (k < n && !(T <= s.TB(kind, k))) ++k;
  const DataSet& c = kind == 1 ? s.gasData(k, i) : s.condData(k, i);
  const double G = c[0] + c[1] * T + c[2] * T * std::log(T) + c[3] * T * T + c[4] * T * T * T + c[5] / T;
  return G / (kR * T);
}

}  // namespace orvex
