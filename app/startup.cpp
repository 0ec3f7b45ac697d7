#include "app/startup.h"

#include <QApplication>

#include "calculator/form13.h"
#include "environment/systools.h"
#include "formula/shared.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/widgets.h"
#include "script/forms.h"
#include "script/hostwindow.h"
#include "show/form1.h"
#include "show/form8.h"
#include "show/form30.h"
#include "show/otherforms.h"

namespace app {

void InitialiseModules() {
  platform::InstallKeyLatch(QApplication::instance());
  platform::InstallButtonEnter(QApplication::instance());
  env::SelectMixerProgram();
  env::SelectCalculatorPrograms();
  // The long numeric searches stop on Escape; the calculator's zero search
  // shows the hourglass.
  formula::EscapeHook = [] { return platform::PollKey(platform::LatchKey::Escape); };
  formula::BusyHook = [](bool busy) {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
}

void CreateWindows() {
  // Each window's creation relies on the ones before it: the archive window
  // writes the folder file the show window has just read.
  show::Form1 = new show::TForm1;
  platform::SetDialogParent(show::Form1);
  // The script graphic draws its second copy into the show window's side picture.
  script::SetShowWindowLink(show::Form1);
  show::Form8 = new show::TForm8;
  show::Form30 = new show::TForm30;
  calculator::Form13 = new calculator::TForm13(show::Form1);
  script::Form2 = new script::TForm2;
  show::Form3 = new show::TForm3;
  script::Form27 = new script::TForm27(show::Form1);
  script::Form28 = new script::TForm28(show::Form1);
  script::RegisterScriptForms();
}

}  // namespace app
