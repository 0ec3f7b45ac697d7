// gtest main for tests that need a Qt application (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korvana"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
