// The run loop: lines per second of a counting loop (a counter, an
// evaluation line and a conditional jump, 100 000 rounds), and straight
// scripts of 1 000 to 100 000 lines that run once from top to bottom, whose
// time must grow in step with their length.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "formula/numvars.h"
#include "platform/dialogs.h"
#include "script/hostwindow.h"
#include "script/lines.h"
#include "script/runner.h"
#include "script/store.h"

namespace {

constexpr int kRounds = 100000;

const char* kLoop =
    "begin\r\n"
    "n = 0\r\n"
    "_loop\r\n"
    "n = n+1\r\n"
    "n*2+1 =\r\n"
    "ifls(n,100000,loop)\r\n"
    "end.";

// Lines the run goes through: begin, n = 0, _loop, then per round the
// counter, the evaluation and the jump, and the label line after each jump
// back.
constexpr long long kLinesPerRun = 3 + 3LL * kRounds + (kRounds - 1) + 1;

void BM_RunScriptLoop(benchmark::State& state) {
  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogs scoped(dialogs);
  script::PlainLineStore buffer;
  script::SetScriptBuffer(&buffer);
  long long lines = 0;
  for (auto _ : state) {
    buffer.SetText(kLoop);
    buffer.SetCaretLine(0);
    script::RunScript(1);
    if (formula::vars.NumVars[formula::VarIndex('n')] != kRounds) state.SkipWithError("loop did not finish");
    lines += kLinesPerRun;
  }
  script::SetScriptBuffer(nullptr);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunScriptLoop)->Unit(benchmark::kMillisecond);

// Assignments, evaluations, a point and a comment, over and over: every line
// is executed once and most are rewritten with their value.
std::string StraightScript(int lines) {
  const char* const block[] = {"a = a+1", "b = a*2+1", "c = b/a-1 // ratio", "a+b*c =", "P(a,b)",
                               "d = sqrt(a*a+b*b)", "", "e = d-c"};
  std::string text = "begin\r\n";
  for (int i = 1; i < lines - 1; ++i) {
    text += block[i % std::size(block)];
    text += "\r\n";
  }
  text += "end.";
  return text;
}

void BM_StraightScript(benchmark::State& state) {
  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogs scoped(dialogs);
  script::PlainLineStore buffer;
  script::SetScriptBuffer(&buffer);
  const int lines = static_cast<int>(state.range(0));
  const std::string text = StraightScript(lines);
  for (auto _ : state) {
    state.PauseTiming();
    buffer.SetText(text);
    buffer.SetCaretLine(0);
    state.ResumeTiming();
    script::RunScript(1);
  }
  if (buffer.CaretLine() != lines - 1) state.SkipWithError("the run did not reach the end");
  script::SetScriptBuffer(nullptr);
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StraightScript)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  script::Host();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
