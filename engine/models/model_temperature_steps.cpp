// The temperature steps of the solution models: run by GDAT after the
// standard potentials, they turn the raw model parameters of the data file
// (PARKV, by identification number) into the parameters at the system
// temperature (PKV, by position, moving with the phase).
#include "engine/models/model_temperature_steps.hpp"

#include "engine/models/model_parameters.hpp"
#include "engine/potentials/data_ranges.hpp"
#include "engine/potentials/potentials.hpp"

#include <cmath>

namespace orvex {

namespace {

class TemperatureStep {
 public:
  TemperatureStep(Engine& e, int m)
      : e_(e), s_(e.sys), v_(e.sol), m_(m), id_(e.sol.IKV(m)), T_(e.run.TSYS), termList_(e.sys.altInput) {}

  void run() {
    switch (v_.MODKV(m_)) {
      case 1:
        model1();
        break;
      case 2:
        model2();
        break;
      case 3:
        model3();
        break;
      case 4:
        model4();
        break;
      case 6:
        model6();
        break;
      case 7:
        model7();
        break;
      case 8:
        model8();
        break;
      default:
        break;  // model 5 is refused before the run starts
    }
  }

 private:
  double par(int j) const { return s_.PARKV(j, id_); }
  double& pkv(int j) { return v_.PKV(j, m_); }
  // G/RT of the reference data set at parameter p; the position after it.
  double reference(int p, int& next) {
    next = afterReference(s_, id_, p, termList_);
    return referencePotential(s_, id_, p, T_, termList_);
  }
  // The potential of end member `member` of a model-7 or model-8 phase:
  // its term-list data set, or the heat-capacity data set at parameter p.
  double endMember(int member, int p) {
    if (termList_) {
      const TermData& d = s_.altKv(member, id_);
      checkEndMemberRange(e_, id_, member, d);
      return termListPotential(d, T_);
    }
    DataSet d;
    for (int j = 0; j < 6; ++j) d[static_cast<std::size_t>(j)] = par(p + j);
    checkEndMemberRange(e_, id_, member, d);
    return referencePotential(s_, id_, p, T_, false);
  }
  // lg of the activity of component 1 as a quadratic in x: coefficients
  // a_j + b_j / T from the parameters p..p+5.
  void activityCoefficients(int p, int first) {
    for (int j = 0; j < 3; ++j) pkv(first + j) = par(p + 3 + j) / T_ + par(p + j);
  }
  void yRange(int p) {
    const bool given = s_.NPARKV(id_) > p - 1;
    pkv(14) = given ? par(p) : 0.0;
    pkv(15) = given ? par(p + 1) : 1.0;
  }

  // Model 1: PKV(1..3) activity coefficients, PKV(4..6) x range and the
  // reference composition x0, PKV(7) the reference potential.
  void model1() {
    activityCoefficients(1, 1);
    for (int j = 4; j <= 6; ++j) pkv(j) = par(j + 3);
    int next = 0;
    pkv(7) = reference(10, next);
  }

  // Model 2: branch 1 as model 1; branch 2 with PKV(8..10), x0' = PKV(11)
  // and PKV(12); the interaction PKV(13) (cal/mol); the range of y.
  void model2() {
    activityCoefficients(1, 1);
    for (int j = 4; j <= 6; ++j) pkv(j) = par(j + 3);
    int q = 0, r = 0;
    pkv(7) = reference(10, q);
    activityCoefficients(q, 8);
    pkv(11) = par(q + 6);
    pkv(12) = reference(q + 7, r);
    pkv(13) = par(r);
    yRange(r + 1);
  }

  // Model 3: PKV(4), PKV(5) range of x; s, the number of sites per unit of
  // component 2 over which the defects spread, in PKV(3) (and PKV(6));
  // PKV(7) the potential of the phase at its lower limit of x.
  void model3() {
    for (int j = 4; j <= 6; ++j) pkv(j) = par(j - 3);
    pkv(3) = par(3);
    int next = 0;
    pkv(7) = reference(4, next);
  }

  // Model 4: model 3 for the branch of component 2 (PKV(3..7)) and for the
  // branch of component 3 (PKV(8..12)); the reference composition of each
  // branch (PKV(6), PKV(11)) is its lower limit of x; PKV(13) interaction
  // (cal/mol), PKV(14..15) range of y.
  void model4() {
    pkv(3) = par(3);
    pkv(4) = par(1);
    pkv(5) = par(2);
    pkv(6) = par(1);
    int next = 0;
    pkv(7) = reference(4, next);
    pkv(8) = par(12);
    pkv(9) = par(10);
    pkv(10) = par(11);
    pkv(11) = par(10);
    pkv(12) = reference(13, next);
    pkv(13) = par(19);
    yRange(20);
  }

  // Model 6: the six pair interactions as G/RT of their data sets.
  void model6() {
    for (int j = 1; j <= 6; ++j) pkv(j) = referencePotential(s_, id_, 6 * j - 5, T_, false);
  }

  // Model 7: PKV(1), PKV(2) the end members (c1-rich, c2-rich) per formula
  // unit, PKV(3) kind of mixing enthalpy, PKV(4..6) first and last decade
  // and scan mode, PKV(7) sum of the exchanging components, PKV(8..) the
  // further components, PKV(16..) the mixing enthalpy at TSYS (cal/mol).
  void model7() {
    const int N = v_.NKOKV(m_);
    for (int k = 1; k <= N - 2; ++k) pkv(7 + k) = par(k + 1);
    pkv(7) = par(1);
    pkv(3) = par(N + 15);
    pkv(4) = par(N + 12);
    pkv(5) = par(N + 13);
    pkv(6) = par(N + 14);
    pkv(1) = endMember(1, N);
    pkv(2) = endMember(2, N + 6);
    if (pkv(3) == 0) {
      pkv(kPkvMixing) = par(N + 16) / 4.1868;
      return;
    }
    // Redlich-Kister: term k at TSYS is sum_t c(t, k) b_t(T) with
    // b = 1, T, T ln T, T^2, T^3, 1/T (J/mol, kept in cal/mol).
    const int K1 = static_cast<int>(par(N + 16)), K2 = static_cast<int>(par(N + 17));
    const double T = T_;
    const double b[MaxRedlichKisterFunctions] = {1.0, T, T * std::log(T), T * T, T * T * T, 1.0 / T};
    pkv(kPkvMixing) = K1;
    for (int k = 1; k <= K1; ++k) {
      double L = 0;
      for (int t = 1; t <= K2; ++t) L += par(N + 17 + (k - 1) * K2 + t) * b[t - 1];
      pkv(kPkvMixing + k) = L / 4.1868;
    }
  }

  // Model 8: PKV(8..6+N) stoichiometric numbers of c2..cN, PKV(7+N) scan
  // mode, PKV(3..4) range of x, PKV(2) its start, PKV(5) mixing enthalpy
  // coefficient (cal/mol), PKV(6..7) first and last decade, PKV(1) the end
  // member that carries c1.
  void model8() {
    const int N = v_.NKOKV(m_);
    for (int j = 1; j <= N - 1; ++j) pkv(7 + j) = round5(par(j));
    pkv(7 + N) = par(N + 6);
    pkv(5) = round5(par(N + 3));
    pkv(6) = par(N + 4);
    pkv(7) = par(N + 5);
    pkv(2) = round5(par(N + 2));
    v_.XKV8(m_) = pkv(2);
    pkv(3) = round5(par(N));
    pkv(4) = round5(par(N + 1));
    pkv(1) = endMember(1, N + 7);
  }

  Engine& e_;
  const SystemModel& s_;
  SolverState& v_;
  int m_, id_;
  double T_;
  bool termList_;
};

}  // namespace

int modelTemperatureStep(Engine& e, int m) {
  TemperatureStep(e, m).run();
  return 0;
}

}  // namespace orvex
