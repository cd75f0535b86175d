// The main of the front end's test programs that do not need a window: the
// environment's locale is adopted first, as the desktop program's start
// does, so that the decimal-comma run (decimal_comma.hpp) sees what a user
// with such a desktop sees.
#include "tests/support/decimal_comma.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testsupport::enterDecimalCommaEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  if (!testsupport::adoptEnvironmentLocale()) return 1;
  return RUN_ALL_TESTS();
}
