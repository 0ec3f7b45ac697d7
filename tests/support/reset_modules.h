#pragma once
// Every module's state back to its start-up value, as in a fresh process, so
// the tests of one program do not depend on their order. Test doubles and
// hooks a fixture installs (dialogs, screen, clock) are the fixture's own.

namespace testsupport {

// formula, platform (key latch, random generator), environment, script,
// calculator, and the show's modules (window, show, pictures, page text,
// archive, gaps, tasks, click tests, script mode, page commands, effects,
// recorder).
// A module that gets state of its own adds its reset at the end of
// ResetModules. formula's own tests, built without Qt, call
// formula::ResetFormulaState, which this calls first.
void ResetModules();

}  // namespace testsupport
