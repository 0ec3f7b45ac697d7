#include "support/reset_modules.h"

#include "calculator/calc.h"
#include "environment/paths.h"
#include "formula/shared.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "script/store.h"
#include "show/form30.h"
#include "show/media.h"

namespace testsupport {

void ResetModules() {
  formula::ResetFormulaState();
  platform::ResetKeys();
  platform::SetRandomSeed(platform::kStartSeed);
  env::paths = {};
  script::ResetScriptState();
  calculator::ResetCalculatorState();
  // Modules above script/ join here.
  show::recorder = {};
  show::media = {};
}

}  // namespace testsupport
