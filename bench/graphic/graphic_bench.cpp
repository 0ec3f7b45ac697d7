// The script graphic's drawing on its two 515-pixel pictures: a cleared
// grid as a coordinate command draws it, a function plot of 1000 segments
// with a two-pixel pen, and point marks with their labels.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "platform/system.h"
#include "script/graphic.h"
#include "script/hostwindow.h"

namespace {

void Prepare() {
  platform::SetScreen(platform::ScreenInfo{1024, 768, 96});
  script::Host();
  script::SetGraphicSize(515);
  script::store.CoordHalf = 10;
  script::store.PenWidth = 1;
}

void BM_ClearedGrid(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    script::ClearImage(script::HostImage());
    script::DrawGrid(10);
    script::CopyGraphicToShow();
  }
}
BENCHMARK(BM_ClearedGrid)->Unit(benchmark::kMicrosecond);

void BM_FunctionPlot1000(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    script::DrawBoth([](platform::Canvas& c) {
      c.pen.width = 2;
      for (int i = 0; i <= 1000; ++i) {
        double x = -10 + i * 0.02;
        script::PixelPoint p = script::WorldToPixel(x, x * x / 5 - 4);
        if (i == 0) c.MoveTo(p.x, p.y);
        else c.LineTo(p.x, p.y);
      }
    });
  }
}
BENCHMARK(BM_FunctionPlot1000)->Unit(benchmark::kMicrosecond);

void BM_PointMark(benchmark::State& state) {
  Prepare();
  int i = 0;
  for (auto _ : state) {
    script::StorePoint2D("A", "A", (i % 19) - 9, (i % 17) - 8);
    ++i;
  }
}
BENCHMARK(BM_PointMark)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
