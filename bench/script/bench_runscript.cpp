// Lines per second of the run loop: a counter, an evaluation line and a
// conditional jump, 100 000 rounds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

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
