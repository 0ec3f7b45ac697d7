/*
 * Puts the global state of the modules back to its starting values in one call. Modules with a
 * reset function are reset through it; plain global objects are assigned a fresh default value.
 * The window fixture calls this before a test and again after its window is destroyed.
 */
#include "support/reset_modules.h"

#include "calculator/calc.h"
#include "environment/paths.h"
#include "formula/shared.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "script/store.h"
#include "show/archive.h"
#include "show/clicktest.h"
#include "show/effects.h"
#include "show/form30.h"
#include "show/funplots.h"
#include "show/gaps.h"
#include "show/media.h"
#include "show/navigation.h"
#include "show/pagecommands.h"
#include "show/pagetext.h"
#include "show/pictures.h"
#include "show/scriptmode.h"
#include "show/settings.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show/tasks.h"

namespace testsupport {

void ResetModules() {
  formula::ResetFormulaState();
  platform::ResetKeys();
  // The same seed each time, so a test draws the same random numbers whichever tests ran before
  // it.
  platform::SetRandomSeed(platform::kStartSeed);
  env::paths = {};
  script::ResetScriptState();
  calculator::ResetCalculatorState();
  // Modules above script/ join here.
  show::ResetWindowState();
  show::ResetShowState();
  show::ResetPictureState();
  show::ResetPageTextState();
  show::ResetArchiveState();
  show::ResetNavigation();
  show::ResetGapState();
  show::ResetTaskState();
  show::ResetClickState();
  show::ResetScriptModeState();
  show::pageCommands = {};
  show::pictureEffects = {};
  show::recorder = {};
  show::plots = {};
  show::settings = {};
  show::media = {};
}

}  // namespace testsupport
