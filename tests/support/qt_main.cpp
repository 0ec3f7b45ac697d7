// gtest main for tests that need a Qt application (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "support/temp_dir.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The user's own data and configuration folders stay untouched, also by a
  // test without a private temp folder of its own.
  testsupport::TempDir user;
  testsupport::ScopedEnv data("XDG_DATA_HOME", user.Join("data"));
  testsupport::ScopedEnv config("XDG_CONFIG_HOME", user.Join("config"));
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korvana"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
