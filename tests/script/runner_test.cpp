// The run loop's pieces and the guarantees of a run: jumps, page marks,
// waits, Escape, the end state and runs that must not nest.
#include <gtest/gtest.h>

#include <stdexcept>

#include "fixture.h"
#include "formula/numvars.h"
#include "script/executor.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

using script::GotoTarget;
using script::IfJumpTarget;
using script::RunScript;

class RunnerTest : public ScriptFixture {};

TEST_F(RunnerTest, ConditionalJumpsCompareAndFindTheirTarget) {
  std::vector<std::string> lines = {"begin", "_start", "x", "_schluss", "y"};
  lines.resize(20, "z");
  SetLines(lines);
  SetVar('s', 0);
  SetVar('t', 1);
  struct Case {
    int kind;
    const char* text;
    int target;
  } cases[] = {
      {5, "s,0,schluss", 3},  {5, "t,0,schluss", 0},  {6, "t,0,schluss", 3},
      {1, "s,t,2", 12},       {1, "t,t,2", 12},       {2, "t,t,2", 0},
      {3, "t,s,-3", 7},       {4, "s,t,-3", 0},       {4, "t , s , start", 1},
      {5, "s,s,nirgends", 0}, {5, "s,s", 0},          {5, "s,#,2", 0},
      {5, "s,0,e", 0},        {5, "1E1,10,2", 12},
  };
  // The current line stays at 10 for all rows. "1E1,10,2" jumps because 1E1 is read as the number
  // 10, so both sides are equal.
  for (const auto& c : cases)
    EXPECT_EQ(IfJumpTarget(c.kind, 0, 10, c.text), c.target) << c.kind << " " << c.text;
}

TEST_F(RunnerTest, GotoTakesFormulasAsOffsetsAndSearchesLabelsFromTheStart) {
  std::vector<std::string> lines = {"begin", "_e", "_start0", "_start", "x"};
  lines.resize(20, "z");
  SetLines(lines);
  SetVar('e', 2);
  EXPECT_EQ(GotoTarget(0, 10, "e"), 12);
  EXPECT_EQ(GotoTarget(0, 10, "pi"), 13);
  EXPECT_EQ(GotoTarget(0, 10, "start"), 2);  // "_start0" comes first
  EXPECT_EQ(GotoTarget(0, 10, "-10"), 0);    // landing on line 0 is no jump
  EXPECT_EQ(GotoTarget(0, 2, "-1e15"), -1);  // far before the text: the line before it
  // A label before the position where the run began is not found.
  int pos = static_cast<int>(std::string("begin\r\n_e\r\n").size());
  EXPECT_EQ(GotoTarget(pos, 10, "start"), 2);
  EXPECT_EQ(GotoTarget(pos + 1, 10, "start"), 3);
  EXPECT_EQ(GotoTarget(pos + 100, 10, "start"), 0);
  EXPECT_EQ(IfJumpTarget(5, 0, 4, "0,0,e"), 1);  // ifXX reads only integers as offsets
}

TEST_F(RunnerTest, PageBackGoesToTheStartOfThePreviousPage) {
  SetLines({"begin", "pag(0)", "a", "PAG(0)", "b", "Pag(0) x", "c", "pag(0)", "d"});
  script::CollectPageMarks();
  ASSERT_EQ(script::store.PageLineCount, 4);
  EXPECT_EQ(script::store.PageLines[2], 5);
  struct Case {
    int line;
    int back;
  } cases[] = {{2, 1}, {4, 1}, {6, 3}, {8, 5}, {5, 1}};
  for (const auto& c : cases) EXPECT_EQ(script::PageBack(c.line), c.back) << c.line;
  EXPECT_TRUE(script::TextHasPageMark());
  SetLines({"pag(1)", "PA G(0)"});
  EXPECT_FALSE(script::TextHasPageMark());
}

// The assignment after the tested line tells the outcome: a stays 0 if the line ended the run and
// becomes 1 if it did not. Each run clears the variables first, so a 1 from the row before cannot
// leak into the next.
TEST_F(RunnerTest, EndLineInAnyCaseAndWithBlanksAroundEndsTheRun) {
  struct Case {
    const char* line;
    bool ends;
  } cases[] = {
      {"end.", true},   {"  End.  ", true}, {"\tEND.", true}, {"eNd.\r", true},
      {"end", false},   {"end.x", false},   {"e nd.", false},  {"end. .", false},
      {"fnd.", false},  {"enD,", false},    {"", false},
  };
  for (const Case& c : cases) {
    Run({"begin", c.line, "a = 1"});
    EXPECT_EQ(Var('a'), c.ends ? 0 : 1) << "\"" << c.line << "\"";
  }
}

TEST_F(RunnerTest, WaitsPassTheTimeAndAreNotExecuted) {
  Run({"begin", "wait(500)", "a = 1", "end."});
  EXPECT_GT(clock, 500u);
  EXPECT_LT(clock, 520u);
  EXPECT_EQ(Var('a'), 1);
  EXPECT_EQ(Line(1), "wait(500)");

  clock = 0;
  Run({"begin", "wait(x)", "wait(-5)", "a = 2", "end."});
  EXPECT_EQ(clock, 0u);
  EXPECT_EQ(Var('a'), 2);

  Run({"begin", "wait()", "a = 3", "end."});
  EXPECT_EQ(Var('a'), 0);
  EXPECT_FALSE(script::store.ScriptRunning);
}

// The hook is called once for each slice of a wait. Escape arrives in the third slice, and the
// clock below 100 of the 1000 ms shows that the keys are looked at between short slices, not after
// the full time. The caret is left on the line of the wait.
TEST_F(RunnerTest, EscapeDuringAWaitEndsTheRun) {
  int waits = 0;
  platform::SetWaitHook([&](int ms) {
    clock += static_cast<std::uint64_t>(ms);
    if (++waits == 3) platform::FeedKeyDown(platform::LatchKey::Escape);
  });
  Run({"begin", "wait(1000)", "a = 1", "end."});
  EXPECT_EQ(Var('a'), 0);
  EXPECT_LT(clock, 100u);
  EXPECT_FALSE(script::store.ScriptAbort);  // the wait takes its Escape back
  EXPECT_EQ(buffer.CaretLine(), 1);
}

TEST_F(RunnerTest, EscapeStopsARunawayLoopAfterAnyLine) {
  // Escape is polled before every line: pressed at the n-th poll, n - 1
  // lines have run.
  for (int n : {1, 2, 5, 1000}) {
    int polls = 0;
    // Drops the Escape fed in the pass before, which could otherwise end this run too early.
    platform::ResetKeys();
    platform::SetKeyPollHook([&](platform::LatchKey k) {
      if (k == platform::LatchKey::Escape && ++polls == n)
        platform::FeedKeyDown(platform::LatchKey::Escape);
    });
    Run({"begin", "_loop", "a = a+1", "goto(loop)", "end."});
    // Lines per round: "a = a+1" and "goto(loop)"; the first poll is at "begin".
    int linesRun = n - 1;
    // "begin" and "_loop" take the first two lines, then each round takes two, and the + 1 counts
    // a round whose assignment ran without its goto. For n = 5 four lines have run and a is 1; for
    // n = 1000 it is 999 lines, (997 + 1) / 2 = 499.
    int rounds = linesRun <= 2 ? 0 : (linesRun - 2 + 1) / 2;
    EXPECT_EQ(Var('a'), n <= 2 ? 0 : rounds) << n;
    EXPECT_FALSE(script::store.ScriptRunning);
    EXPECT_FALSE(formula::vars.ScriptError);
  }
}

// The ways out are, in order: a command that throws, "exit", a wait without argument, the end of
// the text without an end line, and an end line. After each the running mark, the error flag and
// the active state must be off, or the next run would begin with leftovers.
TEST_F(RunnerTest, TheEndStateIsRestoredOnEveryWayOut) {
  script::SetCommandHandler("ZUF", [](const std::string&, int) { throw std::runtime_error("x"); });
  const std::vector<std::vector<std::string>> scripts = {
      {"begin", "zuf(1)", "end."},
      {"begin", "seterror", "exit", "a = 1"},
      {"begin", "seterror", "wait()"},
      {"begin", "seterror"},
      {"begin", "seterror", "END. "},
  };
  for (const auto& s : scripts) {
    Run(s);
    EXPECT_FALSE(script::store.ScriptRunning) << s[1];
    EXPECT_FALSE(formula::vars.ScriptError) << s[1];
    EXPECT_FALSE(script::RunActive());
    EXPECT_EQ(Var('a'), 0);
  }
}

// The exception thrown by the command does not end the run. It becomes an error that iferror on
// the next line can see, so the run goes to "_fehler" and passes over "a = 1".
TEST_F(RunnerTest, ErrorsInsideLinesAreVisibleToTheScript) {
  script::SetCommandHandler("ZUF", [](const std::string&, int) { throw std::runtime_error("x"); });
  Run({"begin", "zuf(1)", "iferror(fehler)", "a = 1", "end.", "_fehler", "a = 2", "delerror",
       "iferror(1)", "b = 3", "end."});
  EXPECT_EQ(Var('a'), 2);
  EXPECT_EQ(Var('b'), 3);
}

// The inner call has to return without effect. A run that really started would clear the
// variables, q with them, so a = 9 afterwards shows that the outer run kept its state, and inner =
// 1 that the command was not entered again.
TEST_F(RunnerTest, ARunNeverStartsInsideAnother) {
  int inner = 0;
  script::SetCommandHandler("PEN", [&](const std::string&, int) {
    ++inner;
    SetVar('q', 9);
    RunScript(1);  // as a key handler reached during a wait would
  });
  Run({"begin", "pen(1)", "a = q", "end."});
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(Var('a'), 9);
  EXPECT_FALSE(script::RunActive());
}

TEST_F(RunnerTest, ARunStartsAtTheCaretLineAndClearsVariablesUnlessAPageScript) {
  SetVar('c', 5);
  script::store.Points2D[1] = {1, 1};
  SetLines({"a = 1", "b = c+1", "end."});
  buffer.SetCaretLine(1);
  formula::vars.DecimalPlaces = 7;
  RunScript(1);
  EXPECT_EQ(Var('a'), 0);
  EXPECT_EQ(Var('b'), 1);
  EXPECT_EQ(script::store.Points2D[1].X, 0);
  EXPECT_EQ(formula::vars.DecimalPlaces, 2);
  EXPECT_EQ(formula::vars.NumberWidth, 12);
  EXPECT_EQ(Line(1), "b = c+1 = 1.00");

  SetVar('c', 5);
  script::store.ShowScriptPage = true;
  Run({"b = c+1", "end."});
  EXPECT_EQ(Var('b'), 6);
}

// A comment mark does not hide a statement word: in "// goto(weiter)" the word and its bracket
// fill characters 4 to 8, so the jump is taken and a stays 0. In "xxxxxgoto(weiter)" the word
// reaches from 6 to 9 and does not count; if it did, the run would go back to "_weiter" for ever.
TEST_F(RunnerTest, StatementWordsCountInTheFirstEightCharactersBeforeComments) {
  Run({"begin", "// goto(weiter)", "a = 1", "_weiter", "b = 2", "xxxxxgoto(weiter)", "end."});
  EXPECT_EQ(Var('a'), 0);
  EXPECT_EQ(Var('b'), 2);
  Run({"begin", "setrep", "ifrep(2)", "a = 1", "b = 2", "delrep", "ifrep(2)", "c = 3", "end."});
  EXPECT_EQ(Var('a'), 0);
  EXPECT_EQ(Var('b'), 2);
  EXPECT_EQ(Var('c'), 3);
}

}  // namespace

namespace {

class PauseTest : public ScriptFixture {};

// The scripted answers are used up one for each pause. After F5 the script goes on, so a is set;
// Escape ends it before b. Unlike Escape in a wait, this one leaves ScriptAbort set.
TEST_F(PauseTest, F5PrintsTheGraphicAndEscapeEndsTheRun) {
  testsupport::TempDir dir;
  const std::string pdf = dir.Join("grafik.pdf");
  setenv("KORVANA_PRINT_PDF", pdf.c_str(), 1);
  script::SetGraphicSize(100);
  script::ClearImage(script::HostImage());
  dialogs.answers = {"<f5>", "<esc>"};
  Run({"begin", "pause(Drucken)", "a = 1", "pause(Ende)", "b = 1", "end."});
  // Done before the checks, because a failing ASSERT leaves the function and would keep the
  // variable set for later tests.
  unsetenv("KORVANA_PRINT_PDF");
  EXPECT_EQ(Var('a'), 1);
  EXPECT_EQ(Var('b'), 0);
  EXPECT_TRUE(script::store.ScriptAbort);
  EXPECT_EQ(script::store.GraphicPrintCount, 1);
  ASSERT_TRUE(dir.Exists("grafik.pdf"));
  const std::string out = testsupport::PdfText(pdf);
  EXPECT_NE(out.find("Grafik 1"), std::string::npos) << out;
}

// The text is filled when the pause is reached, so it shows the 2.5 assigned during the run, with
// two decimals. The "&" becomes a line break, and Funtex1 set before the run is still there.
TEST_F(PauseTest, TheNoticeShowsTheFilledText) {
  SetVar('a', 0);
  formula::vars.Funtex1 = "x^2";
  Run({"begin", "a = 2.5", "pause(a = <a>&f = <funtex1>)", "end."});
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "notice");
  EXPECT_EQ(dialogs.shown[0].caption, "<Esc><ok>");
  EXPECT_EQ(dialogs.shown[0].text, "a = 2.50\rf = x^2");
}

}  // namespace

namespace {

class TextVarRunTest : public ScriptFixture {};

// Starting a run clears the variables but not FuntexCycle. The same script therefore takes "a"
// from the list the first time and "b" the second, and the index stands at 2.
TEST_F(TextVarRunTest, TheListIndexCarriesOverFromRunToRun) {
  const std::vector<std::string> s = {"begin", "setfun1(a,b,c)", "zufun0", "end."};
  Run(s);
  EXPECT_EQ(formula::vars.Funtex1, "a");
  Run(s);
  EXPECT_EQ(formula::vars.Funtex1, "b");
  EXPECT_EQ(script::store.FuntexCycle, 2);
}

}  // namespace
