#include "show/showcalls.h"

#include <unistd.h>

#include "environment/systools.h"
#include "platform/files.h"
#include "platform/system.h"
#include "show/archive.h"
#include "show/form1.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/state.h"

namespace show {

void PlayMedia(const std::string&) {}
void StopMedia() {}
bool MediaPlaying() { return false; }

void ShowPageText() {}
void ClosePageText() {
  if (Form1) Form1->RichEdit2->hide();
}
void PreparePageTest() {}
void ShowInfotext() {}
void CloseInfotext() {}

void ShowPagePicture() {}
void ShowPanelPicture() {}

void FinishShow(bool closePageText) {
  if (closePageText) ClosePageText();
  ResetShow();
  ShowDir = LaunchDir;
  platform::SetCurrentDir(LaunchDir);
  if (Form1) Form1->RichEdit1->clear();
  if (!ShowTargetFolder.empty()) {
    env::CleanFolder(ShowTargetFolder);
    ::rmdir(ShowTargetFolder.c_str());
  }
  platform::EndProgramNow(0);
}

}  // namespace show
