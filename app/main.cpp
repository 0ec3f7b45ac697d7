/*
 * Sets up the Qt application, then the modules and the windows, and returns the event loop's exit
 * code.
 */
#include <QApplication>

#include "app/startup.h"
#include "show/form1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korvana"));
  app::InitialiseModules();
  app::CreateWindows();
  show::Form1->showMaximized();
  show::Form1->activateWindow();
  return QApplication::exec();
}
