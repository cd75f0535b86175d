// The engine tests run against the library built with checked indices: an
// index outside an array must stop the program, not reach a neighbour.
#include "engine/core/one_based_arrays.hpp"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(OneBasedArrays, IndicesOutsideTheArrayAbortInTheTestBuild) {
  Vec1<double, 3> v;
  Mat1<double, 2, 3> m;
  Arr3<double, 2, 2, 2> a;
  v(1) = 1.0;
  v(3) = 3.0;
  m(2, 3) = 6.0;
  a(2, 2, 2) = 8.0;
  EXPECT_EQ(v.data()[2], 3.0);
  EXPECT_EQ(m.column(3)[1], 6.0);
  EXPECT_DEATH(v(0) = 1.0, "");
  EXPECT_DEATH(v(4) = 1.0, "");
  EXPECT_DEATH(m(3, 1) = 1.0, "");
  EXPECT_DEATH(m(1, 4) = 1.0, "");
  EXPECT_DEATH(a(1, 3, 1) = 1.0, "");
  EXPECT_DEATH(m.column(0), "");
}

}  // namespace
}  // namespace orvex
