// gtest main for tests that need a Qt application (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "support/temp_dir.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int result = 0;
  {
    // The user's own data and configuration folders stay untouched, also by a
    // test without a private temp folder of its own.
    testsupport::TempDir user;
    testsupport::ScopedEnv data("XDG_DATA_HOME", user.Join("data"));
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", user.Join("config"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvana"));
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  // The media back end's sound-server threads may still run while the
  // libraries' static objects are destroyed, and the sound library aborts on
  // that race now and then; so the leak check runs here and the process ends
  // without that stage.
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  std::fflush(nullptr);
  std::_Exit(result);
}
