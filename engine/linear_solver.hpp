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

}  // namespace orvex
