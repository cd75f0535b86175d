// The GUI tests need a QApplication; the offscreen platform needs no
// display (ctest sets it too). The program does not reset LC_NUMERIC as the
// desktop program does, so that its decimal-comma run shows that every number
// of the files goes through the locale-free number module.
#include "tests/support/decimal_comma.hpp"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testsupport::enterDecimalCommaEnvironment();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  ::testing::InitGoogleTest(&argc, argv);
  // QApplication has adopted the environment's locale like the desktop
  // program; the decimal-comma run checks that it has a decimal comma.
  if (!testsupport::adoptEnvironmentLocale()) return 1;
  return RUN_ALL_TESTS();
}
