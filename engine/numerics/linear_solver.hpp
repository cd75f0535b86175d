// The linear algebra of the minimisation (at most 20 unknowns), written by
// hand because its semantics are part of the method: the Householder solver
// works without pivoting and reports the first column that depends on the
// columns before it, which tells the minimisation which phase made the
// system singular; the Gauss-Jordan inversion pivots completely.
#pragma once

namespace orvex {

// Solves the M x N system (M >= N) stored column by column in `a` with
// leading dimension `lda`, the right-hand side as column N+1, by Householder
// orthogonal triangularisation without pivoting (least squares for M > N).
// Returns 0 and the solution in x[0..N-1]; k (1-based) when column k depends
// on the columns before it (sum of squares of its remaining part <= 1e-30);
// -1 when N < 0 or M < N. `a` is overwritten.
int householderSolve(double* a, int lda, int M, int N, double* x);

// Inverts the n x n matrix `a` (column by column, leading dimension `lda`)
// in place by Gauss-Jordan elimination with complete pivoting: the pivot is
// the element of largest magnitude in the remaining block, the first found
// when scanning column by column. Returns 0, or 1 when a pivot is 0.
int gaussJordanInvert(double* a, int lda, int n);

// Solves the n x n system stored column by column in `a` (leading dimension
// `lda`, the right-hand side as column n+1) for a caller that knows the
// natural size of its rows and unknowns: row i is multiplied by
// rowScale[i] and unknown j measured in units of colScale[j] before
// Gaussian elimination with complete pivoting, and two steps of iterative
// refinement with the residual of the unscaled system follow. Returns 0 and
// the solution in x[0..n-1]; 1 when a pivot falls below 1e-14 of the
// largest scaled coefficient (singular to rounding); -1 when n exceeds
// kMaxScaledSize. `a` is not changed. The careful path of the minimisation
// uses it: it must tell a regular system of amounts that span many orders
// of magnitude (a trace of gas beside a condensed phase) from a singular one.
inline constexpr int kMaxScaledSize = 20;
// `refinements`: the steps of iterative refinement (a caller that iterates
// on its own residual, as Newton's method does, needs none).
int solveScaled(const double* a, int lda, int n, const double* rowScale, const double* colScale, double* x,
                int refinements = 2);

// As solveScaled, for a system that may be singular to rounding (a gas of
// nearly one species fixes only a sum of its elements' potentials; the
// single ones differ through traces far below the last digit of the
// amounts): the unknowns whose pivots fall below the threshold keep their
// values from x0, the others are solved for. Returns 0, or -1 when n
// exceeds kMaxScaledSize.
int solveScaledNear(const double* a, int lda, int n, const double* rowScale, const double* colScale,
                    const double* x0, double* x);

}  // namespace orvex
