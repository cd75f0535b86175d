#include "engine/numerics/linear_solver.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace orvex {
namespace {

// Column-major helper: columns given as lists.
std::vector<double> columns(std::initializer_list<std::initializer_list<double>> cols) {
  std::vector<double> a;
  for (const auto& c : cols) a.insert(a.end(), c.begin(), c.end());
  return a;
}

TEST(Householder, SolvesKnownSystems) {
  // 2x + y = 5, x + 3y = 10 -> x = 1, y = 3.
  auto a = columns({{2, 1}, {1, 3}, {5, 10}});
  double x[2];
  ASSERT_EQ(householderSolve(a.data(), 2, 2, 2, x), 0);
  EXPECT_NEAR(x[0], 1.0, 1e-14);
  EXPECT_NEAR(x[1], 3.0, 1e-14);

  // A symmetric system like the minimisation's, with a zero pivot in its
  // natural order (no pivoting is needed for Householder).
  auto b = columns({{0, 1, 2}, {1, 0, 1}, {2, 1, 0}, {8, 4, 4}});  // solution 1, 2, 3
  double y[3];
  ASSERT_EQ(householderSolve(b.data(), 3, 3, 3, y), 0);
  EXPECT_NEAR(y[0], 1.0, 1e-13);
  EXPECT_NEAR(y[1], 2.0, 1e-13);
  EXPECT_NEAR(y[2], 3.0, 1e-13);
}

TEST(Householder, RandomSystemsAgainstTheirConstruction) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int n : {1, 4, 12, 20}) {
    std::vector<double> a(static_cast<std::size_t>(n * (n + 1)));
    std::vector<double> want(static_cast<std::size_t>(n)), x(static_cast<std::size_t>(n));
    for (auto& v : want) v = u(rng);
    for (int c = 0; c < n; ++c)
      for (int r = 0; r < n; ++r) a[static_cast<std::size_t>(c * n + r)] = u(rng) + (r == c ? n : 0);
    for (int r = 0; r < n; ++r) {
      double s = 0;
      for (int c = 0; c < n; ++c) s += a[static_cast<std::size_t>(c * n + r)] * want[static_cast<std::size_t>(c)];
      a[static_cast<std::size_t>(n * n + r)] = s;
    }
    ASSERT_EQ(householderSolve(a.data(), n, n, n, x.data()), 0);
    for (int i = 0; i < n; ++i)
      EXPECT_NEAR(x[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)], 1e-12) << n;
  }
}

TEST(Householder, LeastSquaresForMoreRowsThanColumns) {
  // Rows (1,0),(0,1),(1,1) with right-hand side 1, 2, 3 fit exactly: 1, 2.
  auto a = columns({{1, 0, 1}, {0, 1, 1}, {1, 2, 3}});
  double x[2];
  ASSERT_EQ(householderSolve(a.data(), 3, 3, 2, x), 0);
  EXPECT_NEAR(x[0], 1.0, 1e-14);
  EXPECT_NEAR(x[1], 2.0, 1e-14);
}

TEST(Householder, ReportsTheFirstDependentColumn) {
  struct Case {
    std::vector<double> a;
    int n;
    int status;
  };
  const Case cases[] = {
      {columns({{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}}), 3, 3},  // column 3 = column 1 + column 2
      {columns({{1, 2, 3}, {2, 4, 6}, {0, 0, 1}, {1, 1, 1}}), 3, 2},  // column 2 = 2 column 1
      {columns({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}), 2, 1},             // a zero first column
  };
  for (const auto& c : cases) {
    auto a = c.a;
    double x[3];
    EXPECT_EQ(householderSolve(a.data(), 3, 3, c.n, x), c.status);
  }
  double x[2];
  std::vector<double> a(6, 1.0);
  EXPECT_EQ(householderSolve(a.data(), 2, 1, 2, x), -1);  // fewer rows than columns
  EXPECT_EQ(householderSolve(a.data(), 2, 2, 0, x), 0);
}

TEST(GaussJordan, InvertsWithCompletePivoting) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int n : {1, 2, 3, 8}) {
    std::vector<double> a(static_cast<std::size_t>(n * n));
    for (auto& v : a) v = u(rng);
    if (n >= 2) a[0] = 0.0;  // a zero in the corner needs a pivot elsewhere
    const auto orig = a;
    ASSERT_EQ(gaussJordanInvert(a.data(), n, n), 0);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        double s = 0;
        for (int k = 0; k < n; ++k)
          s += orig[static_cast<std::size_t>(k * n + r)] * a[static_cast<std::size_t>(c * n + k)];
        EXPECT_NEAR(s, r == c ? 1.0 : 0.0, 1e-12) << n;
      }
  }
  std::vector<double> singular = {1, 2, 2, 4};
  EXPECT_EQ(gaussJordanInvert(singular.data(), 2, 2), 1);
}

// The scaled solver of the careful path: rows and unknowns that span many
// orders of magnitude, as a trace of gas beside a condensed phase gives.
// Built from a known solution, so the answer is exact up to rounding.
TEST(ScaledSolve, RecoversUnknownsOfEveryMagnitude) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int n : {2, 5, 12}) {
    std::vector<double> rowSize(static_cast<std::size_t>(n)), unit(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      rowSize[static_cast<std::size_t>(i)] = std::pow(10.0, -12.0 * (i % 3));  // 1, 1e-12, 1e-24
      unit[static_cast<std::size_t>(i)] = std::pow(10.0, 10.0 * ((i + 1) % 3) - 10.0);  // 1, 1e10, 1e-10
    }
    std::vector<double> a(static_cast<std::size_t>(n * (n + 1))), want(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) want[static_cast<std::size_t>(c)] = (1.5 + u(rng)) * unit[static_cast<std::size_t>(c)];
    for (int c = 0; c < n; ++c)
      for (int r = 0; r < n; ++r)
        a[static_cast<std::size_t>(c * n + r)] =
            (u(rng) + (r == c ? n : 0)) * rowSize[static_cast<std::size_t>(r)] / unit[static_cast<std::size_t>(c)];
    for (int r = 0; r < n; ++r) {
      double s = 0;
      for (int c = 0; c < n; ++c) s += a[static_cast<std::size_t>(c * n + r)] * want[static_cast<std::size_t>(c)];
      a[static_cast<std::size_t>(n * n + r)] = s;
    }
    std::vector<double> rows(static_cast<std::size_t>(n)), x(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) rows[static_cast<std::size_t>(r)] = 1.0 / rowSize[static_cast<std::size_t>(r)];
    const std::vector<double> before = a;
    ASSERT_EQ(solveScaled(a.data(), n, n, rows.data(), unit.data(), x.data()), 0) << n;
    EXPECT_EQ(a, before) << "the matrix is left as it was";
    for (int c = 0; c < n; ++c)
      EXPECT_NEAR(x[static_cast<std::size_t>(c)], want[static_cast<std::size_t>(c)],
                  1e-12 * std::fabs(want[static_cast<std::size_t>(c)]))
          << n << " unknown " << c;
  }
}

TEST(ScaledSolve, ReportsASingularSystemAndTooManyUnknowns) {
  // The second unknown is measured in units of 1e20: scaled so, its column
  // is (1, 0, 1), and the third column (2, 2, 4) is the sum of the first two.
  auto a = columns({{1, 2, 3}, {1e-20, 0, 1e-20}, {2, 2, 4}, {1, 1, 1}});
  const double rows[] = {1, 1, 1}, units[] = {1, 1e20, 1};
  double x[3];
  EXPECT_EQ(solveScaled(a.data(), 3, 3, rows, units, x), 1);
  std::vector<double> big(static_cast<std::size_t>((kMaxScaledSize + 1) * (kMaxScaledSize + 2)), 1.0);
  std::vector<double> ones(static_cast<std::size_t>(kMaxScaledSize + 1), 1.0), y(ones.size());
  EXPECT_EQ(solveScaled(big.data(), kMaxScaledSize + 1, kMaxScaledSize + 1, ones.data(), ones.data(), y.data()), -1);
}

// A system that fixes only the sum of two unknowns (a gas of one species
// AB fixes pi_A + pi_B): one of the two keeps its value from x0, the other
// meets the sum exactly.
TEST(ScaledSolve, NearestSolutionOfASystemSingularToRounding) {
  // x + y = 3 (twice, once with a rounding-level difference), z = 1.
  auto a = columns({{1, 1, 0}, {1, 1 + 1e-17, 0}, {0, 0, 1}, {3, 3, 1}});
  const double ones[] = {1, 1, 1};
  double x[3];
  EXPECT_EQ(solveScaled(a.data(), 3, 3, ones, ones, x), 1);
  const double x0[] = {5.0, -1.0, 0.0};  // difference 6
  ASSERT_EQ(solveScaledNear(a.data(), 3, 3, ones, ones, x0, x), 0);
  EXPECT_NEAR(x[0] + x[1], 3.0, 1e-14);
  EXPECT_TRUE(x[0] == x0[0] || x[1] == x0[1]) << x[0] << " " << x[1];
  EXPECT_NEAR(x[2], 1.0, 1e-14);
}

}  // namespace
}  // namespace orvex
