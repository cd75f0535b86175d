#include "engine/linear_solver.hpp"

#include <array>
#include <cmath>

namespace orvex {

int householderSolve(double* a, int lda, int M, int N, double* x) {
  if (N == 0) return 0;
  if (N < 0 || M < N) return -1;
  auto A = [&](int r, int c) -> double& { return a[(c - 1) * lda + (r - 1)]; };
  std::array<double, 64> alpha{};  // diagonal of the triangular factor
  for (int k = 1; k <= N; ++k) {
    double sigma = 0;
    for (int r = k; r <= M; ++r) sigma += A(r, k) * A(r, k);
    if (sigma <= 1e-30) return k;
    const double root = std::sqrt(sigma);
    const double al = A(k, k) <= 0 ? root : -root;  // opposite sign to the pivot: no cancellation
    const double beta = sigma - al * A(k, k);
    A(k, k) -= al;
    for (int j = k + 1; j <= N + 1; ++j) {
      double s = 0;
      for (int r = k; r <= M; ++r) s += A(r, k) * A(r, j);
      const double f = s / beta;
      for (int r = k; r <= M; ++r) A(r, j) -= A(r, k) * f;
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
