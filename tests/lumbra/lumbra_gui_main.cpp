// The window tests of lumbra need a QApplication; the offscreen platform
// needs no display (ctest sets it too). As in the front end's window tests,
// LC_NUMERIC is not reset: the decimal-comma run shows that the numbers of
// the files do not depend on the locale.
#include "tests/support/decimal_comma.hpp"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testsupport::enterDecimalCommaEnvironment();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  ::testing::InitGoogleTest(&argc, argv);
  if (!testsupport::adoptEnvironmentLocale()) return 1;
  return RUN_ALL_TESTS();
}
