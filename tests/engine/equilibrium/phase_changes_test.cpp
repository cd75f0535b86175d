// The single steps that change the assemblage, on hand-made solver states.
#include "engine/equilibrium/phase_changes.hpp"

#include "test_support.hpp"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::DataFileSpec;

const DataSet kGas{1000., -50., 7.0, 0.0, 0.0, 298.1};
const DataSet kSolid{-20000., -10., 12.0, 0.0, 0.0, 298.1};

// Elements A and B; gas species A, B2, AB; pure phases A, AB, A2B.
std::string systemAB() {
  DataFileSpec s;
  s.elements = {"A", "B"};
  s.NEC = 2;
  s.gases = {{"A", kGas, {1, 0}}, {"B2", kGas, {0, 2}}, {"AB", kGas, {1, 1}}};
  s.phases = {{"A", kSolid, {1, 0}}, {"AB", kSolid, {1, 1}}, {"A2B", kSolid, {2, 1}}};
  return test::writeLayout0(s);
}

class PhaseChanges : public ::testing::Test {
 protected:
  void SetUp() override { l_ = test::loadSystem(systemAB(), {1e-3, 1e-3}, false, 0.02); }
  Engine& e() { return *l_->e; }
  SolverState& v() { return l_->e->sol; }
  std::unique_ptr<test::Loaded> l_;
};

TEST_F(PhaseChanges, TwoGasSpeciesTurningNegativeShortenTheStepToTheSmallerFactor) {
  v().YGS(1) = 1.0, v().YGSN(1) = -1.0;  // factor 0.5
  v().YGS(2) = 1.0, v().YGSN(2) = -3.0;  // factor 0.25
  v().YGS(3) = 1.0, v().YGSN(3) = 2.0;
  EXPECT_EQ(dampingStep(e()), 0);  // a gas species eliminates nothing
  EXPECT_DOUBLE_EQ(v().YGSN(1), 1.0 + 0.99 * 0.25 * -2.0);
  EXPECT_DOUBLE_EQ(v().YGSN(2), 1.0 + 0.99 * 0.25 * -4.0);
  EXPECT_GT(v().YGSN(2), 0.0);
  EXPECT_DOUBLE_EQ(v().YGSN(3), 1.0 + 0.99 * 0.25 * 1.0);
  EXPECT_EQ(v().NGA, 3);
}

TEST_F(PhaseChanges, APurePhaseRunningOutLeavesInTheSameCycle) {
  // Phases AB (position 1) and A (position 2) present after exchanging them.
  swapPurePositions(e(), 1, 2);
  v().NKRA = 2;
  for (int i = 1; i <= 3; ++i) v().YGS(i) = v().YGSN(i) = 1e-4;
  v().YKR(1) = 2e-4, v().YKRN(1) = -2e-4;  // AB: factor 0.5
  v().YKR(2) = 1e-3, v().YKRN(2) = 2e-3;
  EXPECT_EQ(dampingStep(e()), 0);  // reported only for a factor below 1e-30
  EXPECT_EQ(v().NKRA, 1);
  EXPECT_EQ(v().ITAUSCH, -2);
  EXPECT_EQ(v().IKR(1), 1);  // A moved to the front, AB behind the present ones
  EXPECT_EQ(v().IKR(2), 2);
  EXPECT_DOUBLE_EQ(v().YKRN(1), 1e-3 + 0.5 * 1e-3);

  // A phase that has just entered (amount 0) and turns negative leaves at
  // once with factor 0 and is reported, so the addition test skips it.
  v().NKRA = 2;
  v().YKR(2) = 0.0, v().YKRN(2) = -1e-5;
  v().YKR(1) = 1e-3, v().YKRN(1) = 2e-3;
  EXPECT_EQ(dampingStep(e()), v().IKR(2));
  EXPECT_EQ(v().NKRA, 1);
  EXPECT_DOUBLE_EQ(v().YKRN(1), 1e-3);  // nothing moved with factor 0
}

TEST_F(PhaseChanges, AdditionTestTakesTheMostNegativeDrivingForceOnly) {
  v().NKRA = 0;
  v().POTK(1) = -10.0;
  v().POTK(2) = -5.0;
  struct Case {
    double g0A, g0AB, g0A2B;
    int entering;  // identification number, 0 for none
  };
  // D = G0 - sum_k POTK(k) AKR(k): A: G0 + 10, AB: G0 + 15, A2B: G0 + 25.
  const Case cases[] = {
      {-10.0, -15.0, -25.0, 0},          // all exactly 0: no phase enters
      {-10.0 - 1e-15, -15.0, -25.0, 0},  // D/|G0| = -1e-16: within the tolerance
      {-11.0, -15.5, -25.2, 1},         {-10.2, -15.5, -25.2, 2},
      {-10.2, -15.5, -25.5, 2},  // ties keep the lower position
  };
  for (const auto& c : cases) {
    v().NKRA = 0;
    for (int i = 1; i <= 3; ++i) v().IKR(i) = i;
    v().G0KR(1) = c.g0A, v().G0KR(2) = c.g0AB, v().G0KR(3) = c.g0A2B;
    v().ITAUSCH = 0;
    const AdditionResult r = additionTest(e(), 0);
    EXPECT_EQ(r.added, c.entering != 0);
    if (c.entering != 0) {
      EXPECT_EQ(v().NKRA, 1);
      EXPECT_EQ(v().IKR(1), c.entering);
      EXPECT_EQ(v().ITAUSCH, 2);
      EXPECT_EQ(v().YKRN(1), 0.0);
    }
  }
  // A phase reported by the damping step of this cycle is skipped.
  v().NKRA = 0;
  for (int i = 1; i <= 3; ++i) v().IKR(i) = i;
  v().G0KR(1) = -11.0, v().G0KR(2) = -15.0, v().G0KR(3) = -25.0;
  v().ITAUSCH = -2;
  EXPECT_FALSE(additionTest(e(), 1).added);
}

TEST_F(PhaseChanges, GasSpeciesBelow1e40LeaveAndKeep1e40) {
  v().YGSN(1) = 1e-41;
  v().YGSN(2) = 5e-4;
  v().YGSN(3) = -1e-42;
  SORTGS(e());
  EXPECT_EQ(v().NGA, 1);
  EXPECT_EQ(v().IGS(1), 2);
  EXPECT_DOUBLE_EQ(v().YGSN(1), 5e-4);
  EXPECT_EQ(v().YGS(2), 1e-40);
  EXPECT_EQ(v().YGSN(3), 1e-40);
  // The stoichiometry moved with the species.
  EXPECT_EQ(v().AGS(1, 2), 2);
}

TEST_F(PhaseChanges, ExchangeAtFixedVolumeLetsTheFirstCondensedPhaseToRunOutLeave) {
  // A and AB present, A2B just added: A2B = A + AB. A (1e-4) runs out
  // before AB (1e-3).
  v().NKRA = 3;
  v().ITAUSCH = 2;
  v().YKR(1) = 1e-4, v().YKR(2) = 1e-3, v().YKR(3) = 0.0;
  ASSERT_EQ(Tausch(e()), 0);
  EXPECT_EQ(v().NKRA, 2);
  EXPECT_EQ(v().IKR(1), 3);  // A2B took the place of A
  EXPECT_EQ(v().IKR(2), 2);
  EXPECT_EQ(v().IKR(3), 1);
}

TEST_F(PhaseChanges, ExchangeAtConstantPressureMayFindTheGasLimiting) {
  // At constant pressure without gas-only elements the gas is one of the
  // old phases. A gas of composition AB (1e-6 mol) and the phase A; the new
  // phase A2B = A + AB uses up the gas first: code 2.
  e().run.PMODUS = true;
  v().NKRA = 2;
  v().ITAUSCH = 2;
  swapPurePositions(e(), 2, 3);  // A (position 1) present, A2B (position 2) new
  v().YKR(1) = 1e-3, v().YKR(2) = 0.0;
  v().NGSUM = 1e-6;
  v().BGS(1) = 1e-6, v().BGS(2) = 1e-6;
  EXPECT_EQ(Tausch(e()), 2);
  // A composition that the old phases cannot express: code 1.
  v().BGS(1) = 0.0, v().BGS(2) = 0.0;
  EXPECT_EQ(Tausch(e()), 1);
}

}  // namespace
}  // namespace orvex
