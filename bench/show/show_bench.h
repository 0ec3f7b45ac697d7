#pragma once
// What the show benchmarks share: the show window offscreen on a screen of
// a given size with dialogs answered from a queue, and the main that runs
// the benchmarks inside a Qt application.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/dialogs.h"
#include "platform/system.h"
#include "show/form1.h"

namespace showbench {

class ShowWindow {
 public:
  ShowWindow(int width, int height) {
    platform::SetDialogs(&dialogs);
    platform::SetScreen(platform::ScreenInfo{width, height, 96});
    form = std::make_unique<show::TForm1>();
    show::Form1 = form.get();
  }
  ~ShowWindow() {
    show::Form1 = nullptr;
    form.reset();
    platform::SetScreen(std::nullopt);
    platform::SetDialogs(nullptr);
  }
  ShowWindow(const ShowWindow&) = delete;
  ShowWindow& operator=(const ShowWindow&) = delete;

  platform::ScriptedDialogs dialogs;
  std::unique_ptr<show::TForm1> form;
};

// Runs the benchmarks offscreen unless QT_QPA_PLATFORM says otherwise;
// prepare runs once before the first.
inline int RunBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {}) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (prepare) prepare();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace showbench
