#include "show/showcalls.h"

#include <unistd.h>

#include "environment/systools.h"
#include "platform/files.h"
#include "platform/system.h"
#include "show/archive.h"
#include "platform/dialogs.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/state.h"

namespace show {

// Page texts and info blocks: show/pagetext.cpp.

// Until the key table is built: Escape ends a picture show and returns to
// the start screen.
void TForm1::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
  // In the script mode the keys belong to the editor.
  if (ScriptMode) {
    RichEdit2KeyUp(key, modifiers);
    return;
  }
  if (!ShowActive || AskShow) return;
  if (key == Qt::Key_Escape) {
    if (script::store.ShowScriptPage) {
      platform::dialogs().Message("Prozess abgebrochen !");
      return;
    }
    Panel2->hide();
    ResetShow();
  }
}

void ShowPagePicture() {}
void ShowPanelPicture() {}


}  // namespace show
