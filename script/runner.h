#pragma once
// The run loop: executes the script buffer from its caret line with the
// control statements (pause, input, jumps, flags, waits).
#include <functional>
#include <string>

namespace script {

// Runs the script in the script buffer; mode is always 1. A call while a run
// is in progress (a key or timer reaching it while a wait or a dialog of the
// run processes messages) is refused.
void RunScript(int mode = 1);
// A run is in progress; callers that would execute lines or start a run from
// an event handler defer or refuse while it is set.
bool RunActive();

// Called before every line of a run with the number of lines the run has
// gone through; tests and the headless runner press keys from it. Empty by
// default.
void SetRunLineHook(std::function<void(long long linesDone)> hook);

// The pieces of the loop, for the run and its tests.
// Conditional jump of kind 1..6 (le, ls, ge, gr, eq, ne): the new line, or 0.
int IfJumpTarget(int kind, int labelSearchStart, int line, const std::string& text);
// Jump to a formula offset or a label: the new line, or 0.
int GotoTarget(int labelSearchStart, int line, const std::string& target);
// Line of "_" + name at or after the character position from, or -1; the
// caret moves to the match.
int FindLabelLine(int from, const std::string& name);
// The line index to continue at after F2 at a pause on line.
int PageBack(int line);
// PageLines := the lines with "pag(0)" in any case (at most 100).
void CollectPageMarks();
// The script buffer contains "PAG(0)" in any case.
bool TextHasPageMark();
// Waits more than ms milliseconds while processing messages; Escape sets
// ScriptAbort and ends the wait.
void WaitMilliseconds(int ms);
void FlushKeyMessages();
void FlushMouseMessages();

}  // namespace script
