#include "engine/numerics/linear_solver.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace orvex {

int householderSolve(double* a, int lda, int M, int N, double* x) {
  if (N == 0) return 0;
  if (N < 0 || M < N || N > 64) return -1;
  auto A = [&](int r, int c) -> double& { return a[(c - 1) * lda + (r - 1)]; };
  std::array<double, 64> alpha;  // diagonal of the triangular factor (each place written before it is read)
  for (int k = 1; k <= N; ++k) {
    double sigma = 0;
    for (int r = k; r <= M; ++r) sigma += A(r, k) * A(r, k);
    if (sigma <= 1e-30) return k;
    const double root = std::sqrt(sigma);
    const double al = A(k, k) <= 0 ? root : -root;  // opposite sign to the pivot: no cancellation
    const double beta = sigma - al * A(k, k);
    A(k, k) -= al;
    // The reflection of the later columns, four at a time: their sums are
    // independent chains the processor can run side by side. Each column's
    // sum is formed in the same order as alone, so the result is the same to
    // the last bit.
    const double* v = &A(1, k);
    int j = k + 1;
    for (; j + 3 <= N + 1; j += 4) {
      double* c0 = &A(1, j);
      double* c1 = c0 + lda;
      double* c2 = c1 + lda;
      double* c3 = c2 + lda;
      double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
      for (int r = k - 1; r < M; ++r) {
        s0 += v[r] * c0[r];
        s1 += v[r] * c1[r];
        s2 += v[r] * c2[r];
        s3 += v[r] * c3[r];
      }
      const double f0 = s0 / beta, f1 = s1 / beta, f2 = s2 / beta, f3 = s3 / beta;
      for (int r = k - 1; r < M; ++r) {
        c0[r] -= v[r] * f0;
        c1[r] -= v[r] * f1;
        c2[r] -= v[r] * f2;
        c3[r] -= v[r] * f3;
      }
    }
    for (; j <= N + 1; ++j) {
      double* c = &A(1, j);
      double s = 0;
      for (int r = k - 1; r < M; ++r) s += v[r] * c[r];
      const double f = s / beta;
      for (int r = k - 1; r < M; ++r) c[r] -= v[r] * f;
    }
    alpha[static_cast<std::size_t>(k - 1)] = al;
  }
  for (int k = N; k >= 1; --k) {
    double b = A(k, N + 1);
    for (int j = k + 1; j <= N; ++j) b -= A(k, j) * x[j - 1];
    x[k - 1] = b / alpha[static_cast<std::size_t>(k - 1)];
  }
  return 0;
}

int gaussJordanInvert(double* a, int lda, int n) {
  auto A = [&](int r, int c) -> double& { return a[(c - 1) * lda + (r - 1)]; };
  std::array<int, 64> pivotRow{}, pivotCol{};
  for (int step = 1; step <= n; ++step) {
    // Largest remaining element, scanning column by column.
    int pr = step, pc = step;
    double big = -1.0;
    for (int c = step; c <= n; ++c)
      for (int r = step; r <= n; ++r)
        if (std::fabs(A(r, c)) > big) {
          big = std::fabs(A(r, c));
          pr = r;
          pc = c;
        }
    if (big == 0.0) return 1;
    pivotRow[static_cast<std::size_t>(step)] = pr;
    pivotCol[static_cast<std::size_t>(step)] = pc;
    // Bring the pivot to the diagonal.
    if (pr != step)
      for (int c = 1; c <= n; ++c) std::swap(A(step, c), A(pr, c));
    if (pc != step)
      for (int r = 1; r <= n; ++r) std::swap(A(r, step), A(r, pc));
    const double p = A(step, step);
    A(step, step) = 1.0;
    for (int c = 1; c <= n; ++c) A(step, c) /= p;
    for (int r = 1; r <= n; ++r) {
      if (r == step) continue;
      const double f = A(r, step);
      A(r, step) = 0.0;
      for (int c = 1; c <= n; ++c) A(r, c) -= f * A(step, c);
    }
  }
  // Undo the exchanges in reverse order: a row exchange of the matrix is a
  // column exchange of its inverse and the other way round.
  for (int step = n; step >= 1; --step) {
    const int pr = pivotRow[static_cast<std::size_t>(step)];
    const int pc = pivotCol[static_cast<std::size_t>(step)];
    if (pc != step)
      for (int c = 1; c <= n; ++c) std::swap(A(step, c), A(pc, c));
    if (pr != step)
      for (int r = 1; r <= n; ++r) std::swap(A(r, step), A(r, pr));
  }
  return 0;
}

}  // namespace orvex

namespace orvex {

namespace {

// Gaussian elimination with complete pivoting on the scaled system. With
// `x0` null a pivot below the threshold means failure; otherwise the
// unknowns of the columns left without a pivot keep their values from x0.
int scaledElimination(const double* a, int lda, int n, const double* rowScale, const double* colScale,
                      const double* x0, double* x, int refinements = 2) {
  if (n <= 0) return 0;
  if (n > kMaxScaledSize) return -1;
  constexpr int L = kMaxScaledSize;
  auto A = [&](int r, int c) { return a[c * lda + r]; };
  // Every place of the n x n block is written below before it is read.
  std::array<double, L * L> lu;
  auto M = [&](int r, int c) -> double& { return lu[static_cast<std::size_t>(c * L + r)]; };
  auto at = [](auto& arr, int i) -> auto& { return arr[static_cast<std::size_t>(i)]; };
  std::array<double, L> d{}, e{};
  for (int k = 0; k < n; ++k) {
    at(d, k) = rowScale[k];
    at(e, k) = colScale[k];
  }
  double biggest = 0;
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) {
      M(r, c) = at(d, r) * A(r, c) * at(e, c);
      biggest = std::max(biggest, std::fabs(M(r, c)));
    }
  if (!(biggest > 0) || !std::isfinite(biggest)) return 1;

  // LU factors with complete pivoting: row k of the factors is row
  // rowOrder[k] of the scaled matrix, column k its column colOrder[k].
  std::array<int, L> rowOrder{}, colOrder{};
  for (int k = 0; k < n; ++k) at(rowOrder, k) = at(colOrder, k) = k;
  int rank = n;
  for (int k = 0; k < n; ++k) {
    int pr = k, pc = k;
    double big = 0;
    for (int c = k; c < n; ++c)
      for (int r = k; r < n; ++r)
        if (std::fabs(M(r, c)) > big) big = std::fabs(M(r, c)), pr = r, pc = c;
    if (!(big > 1e-14 * biggest)) {
      if (x0 == nullptr) return 1;
      rank = k;
      break;
    }
    if (pr != k) {
      for (int c = 0; c < n; ++c) std::swap(M(k, c), M(pr, c));
      std::swap(at(rowOrder, k), at(rowOrder, pr));
    }
    if (pc != k) {
      for (int r = 0; r < n; ++r) std::swap(M(r, k), M(r, pc));
      std::swap(at(colOrder, k), at(colOrder, pc));
    }
    for (int r = k + 1; r < n; ++r) {
      const double f = M(r, k) / M(k, k);
      M(r, k) = f;
      if (f == 0) continue;
      for (int c = k + 1; c < n; ++c) M(r, c) -= f * M(k, c);
    }
  }
  // Solves the scaled system for the right-hand side b (unscaled) and
  // returns the unscaled solution in out.
  auto solve = [&](const std::array<double, L>& b, std::array<double, L>& out) {
    std::array<double, L> y{};
    for (int k = 0; k < n; ++k) {
      double s = b[static_cast<std::size_t>(at(rowOrder, k))] * at(d, at(rowOrder, k));
      for (int c = 0; c < k; ++c) s -= M(k, c) * at(y, c);
      at(y, k) = s;
    }
    for (int k = rank; k < n; ++k) at(y, k) = 0.0;
    for (int k = rank - 1; k >= 0; --k) {
      double s = at(y, k);
      for (int c = k + 1; c < rank; ++c) s -= M(k, c) * at(y, c);
      at(y, k) = s / M(k, k);
    }
    for (int k = 0; k < n; ++k) at(out, at(colOrder, k)) = at(y, k) * at(e, at(colOrder, k));
  };
  std::array<double, L> rhs{}, sol{}, corr{};
  for (int r = 0; r < n; ++r) at(rhs, r) = A(r, n);
  if (x0 != nullptr) {
    // The correction to x0: rhs - A x0.
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) at(rhs, r) -= A(r, c) * x0[c];
    solve(rhs, sol);
    for (int c = 0; c < n; ++c) at(sol, c) += x0[c];
  } else {
    solve(rhs, sol);
  }
  // Two steps of iterative refinement: the potentials come out of the
  // system directly (not as corrections), so the rounding error of an
  // ill-conditioned system (a gas of nearly one species) would otherwise
  // stay in every cycle as noise on the trace species.
  for (int pass = 0; pass < refinements; ++pass) {
    std::array<double, L> res{};
    for (int r = 0; r < n; ++r) {
      double s = A(r, n);
      for (int c = 0; c < n; ++c) s -= A(r, c) * at(sol, c);
      at(res, r) = s;
    }
    solve(res, corr);
    for (int c = 0; c < n; ++c) at(sol, c) += at(corr, c);
  }
  for (int c = 0; c < n; ++c) x[c] = at(sol, c);
  return 0;
}

}  // namespace

int solveScaled(const double* a, int lda, int n, const double* rowScale, const double* colScale, double* x,
                int refinements) {
  return scaledElimination(a, lda, n, rowScale, colScale, nullptr, x, refinements);
}

int solveScaledNear(const double* a, int lda, int n, const double* rowScale, const double* colScale,
                    const double* x0, double* x) {
  return scaledElimination(a, lda, n, rowScale, colScale, x0, x);
}

}  // namespace orvex
