// ResetModules brings every module back as a fresh process has it, so the
// tests of one program cannot see each other's leftovers.
#include <gtest/gtest.h>

#include <functional>

#include "calculator/calc.h"
#include "environment/paths.h"
#include "formula/shared.h"
#include "script/store.h"
#include "show/archive.h"
#include "show/clicktest.h"
#include "show/effects.h"
#include "show/form30.h"
#include "show/gaps.h"
#include "show/pagecommands.h"
#include "show/pagetext.h"
#include "show/pictures.h"
#include "show/scriptmode.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show/tasks.h"
#include "support/reset_modules.h"

namespace {

// All changes are made before a single reset, and the values are read only after it, so one call
// has to undo everything at once, whatever the modules hold together. The assertion does not stop
// the test, so one stale module does not hide the others.
TEST(ResetModules, LeavesNoModuleStateBehind) {
  // Each row changes a value and knows how that value looks in a fresh process. The changed value
  // must differ from the fresh one, or the row would pass without any reset. Fresh does not always
  // mean zero: FormatWidth starts at 1200, TextMargin at 10, TaskDecimals at 2, CommandDelay at
  // 1000 and ZoomTime at 10.
  struct Case {
    // Printed when the check fails, so it has to tell the rows apart.
    const char* module;
    std::function<void()> change;
    std::function<bool()> fresh;
  } cases[] = {
      {"formula", [] { formula::vars.NumVars[1] = 7; }, [] { return formula::vars.NumVars[1] == 0; }},
      {"paths", [] { env::paths.WorkDir = "/x"; }, [] { return env::paths.WorkDir.empty(); }},
      {"calculator", [] { calculator::state.StatCount = 3; }, [] { return calculator::state.StatCount == 0; }},
      {"plot range",
       [] {
         // Flag and value are changed together, and both must be back, since a cleared flag alone
         // would leave the old 2 in PlotFrom.
         script::store.PlotRangeSet = true;
         script::store.PlotFrom = 2;
       },
       [] { return !script::store.PlotRangeSet && script::store.PlotFrom == 0; }},
      {"window", [] { show::formState.FormatWidth = 640; }, [] { return show::formState.FormatWidth == 1200; }},
      {"show", [] { show::showState.PageCount = 4; }, [] { return show::showState.PageCount == 0; }},
      {"pictures", [] { show::pictureState.Brightness = 30; }, [] { return show::pictureState.Brightness == 0; }},
      {"page text", [] { show::pageTextState.TextMargin = 40; }, [] { return show::pageTextState.TextMargin == 10; }},
      {"archive",
       [] {
         // A fresh name list holds one entry, not none. The push makes it longer, so a size of 1
         // afterwards shows that the extra name is gone while the first slot is still there.
         show::showArchive.ArchiveNames.push_back("bild1.jpg");
         show::showArchive.ArchiveEntryCount = 1;
       },
       [] { return show::showArchive.ArchiveNames.size() == 1 && show::showArchive.ArchiveEntryCount == 0; }},
      {"gaps",
       [] {
         show::gapTest.GapCount = 3;
         show::gapTest.PickedWord = "Hund";
       },
       [] { return show::gapTest.GapCount == 0 && show::gapTest.PickedWord.empty(); }},
      {"tasks",
       [] {
         show::taskTest.TaskDecimals = 5;
         show::taskTest.TaskFormulas.push_back("a*2");
       },
       [] { return show::taskTest.TaskDecimals == 2 && show::taskTest.TaskFormulas.empty(); }},
      {"click test", [] { show::ClickPoint = {3, 4}; }, [] { return show::ClickPoint == show::PicturePos{}; }},
      {"script mode", [] { show::scriptEditor.EditorFileName = "a.txt"; },
       [] { return show::scriptEditor.EditorFileName.empty(); }},
      {"page commands", [] { show::pageCommands.CommandDelay = 5; },
       [] { return show::pageCommands.CommandDelay == 1000; }},
      {"effects", [] { show::pictureEffects.ZoomTime = 3; }, [] { return show::pictureEffects.ZoomTime == 10; }},
      {"recorder", [] { show::recorder.RecordSeconds = 9; }, [] { return show::recorder.RecordSeconds == 0; }},
  };
  for (const Case& c : cases) c.change();
  testsupport::ResetModules();
  for (const Case& c : cases) EXPECT_TRUE(c.fresh()) << c.module;
}

}  // namespace
