// Fixed-capacity arrays indexed from 1, so that the engine's formulas read
// exactly as the chemistry writes them: YGS(i), AGS(i, k), DKV(k, l, m).
// Storage is column-major (the first index runs fastest), which keeps the
// columns of the linear system contiguous. Nothing here allocates.
//
// Indices are checked in debug and fuzzing builds (ORVEX_CHECK_BOUNDS);
// release builds rely on the callers' limit checks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdlib>

#if !defined(NDEBUG) && !defined(ORVEX_CHECK_BOUNDS)
#define ORVEX_CHECK_BOUNDS 1
#endif

namespace orvex {

[[noreturn]] inline void boundsFailure() { std::abort(); }

#ifdef ORVEX_CHECK_BOUNDS
#define ORVEX_INDEX_CHECK(cond)            \
  do {                                     \
    if (!(cond)) ::orvex::boundsFailure(); \
  } while (0)
#else
#define ORVEX_INDEX_CHECK(cond) ((void)0)
#endif

template <class T, int N>
class Vec1 {
 public:
  T& operator()(int i) {
    ORVEX_INDEX_CHECK(i >= 1 && i <= N);
    return d_[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(int i) const {
    ORVEX_INDEX_CHECK(i >= 1 && i <= N);
    return d_[static_cast<std::size_t>(i - 1)];
  }
  void fill(const T& v) { d_.fill(v); }
  T* data() { return d_.data(); }
  const T* data() const { return d_.data(); }
  static constexpr int size() { return N; }

 private:
  std::array<T, static_cast<std::size_t>(N)> d_{};
};

template <class T, int R, int C>
class Mat1 {
 public:
  T& operator()(int i, int j) {
    ORVEX_INDEX_CHECK(i >= 1 && i <= R && j >= 1 && j <= C);
    return d_[static_cast<std::size_t>((j - 1) * R + (i - 1))];
  }
  const T& operator()(int i, int j) const {
    ORVEX_INDEX_CHECK(i >= 1 && i <= R && j >= 1 && j <= C);
    return d_[static_cast<std::size_t>((j - 1) * R + (i - 1))];
  }
  void fill(const T& v) { d_.fill(v); }
  // Column j as a contiguous block of R values.
  T* column(int j) {
    ORVEX_INDEX_CHECK(j >= 1 && j <= C);
    return d_.data() + static_cast<std::size_t>((j - 1) * R);
  }
  static constexpr int rows() { return R; }
  static constexpr int cols() { return C; }

 private:
  std::array<T, static_cast<std::size_t>(R* C)> d_{};
};

template <class T, int A, int B, int C>
class Arr3 {
 public:
  T& operator()(int i, int j, int k) {
    ORVEX_INDEX_CHECK(i >= 1 && i <= A && j >= 1 && j <= B && k >= 1 && k <= C);
    return d_[static_cast<std::size_t>(((k - 1) * B + (j - 1)) * A + (i - 1))];
  }
  const T& operator()(int i, int j, int k) const {
    ORVEX_INDEX_CHECK(i >= 1 && i <= A && j >= 1 && j <= B && k >= 1 && k <= C);
    return d_[static_cast<std::size_t>(((k - 1) * B + (j - 1)) * A + (i - 1))];
  }
  void fill(const T& v) { d_.fill(v); }

 private:
  std::array<T, static_cast<std::size_t>(A* B* C)> d_{};
};

}  // namespace orvex
