// The picture effects on a 1920 x 1080 picture: one "img" pass against a
// plain 256-entry table lookup over the same bytes, and the frames per
// second of a cross fade of two such pictures without the minimum frame
// time (the pictures are not on the screen, so no frame is held back).
// Run: QT_QPA_PLATFORM=offscreen ./bench_effects [--benchmark_min_time=1]
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/widgets.h"
#include "show/effects.h"
#include "show/form1.h"
#include "show/pictures.h"
#include "show/showstate.h"
#include "show/transitions.h"
#include "show_bench.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

QImage Photo(std::uint32_t seed) {
  QImage img(kWidth, kHeight, QImage::Format_RGB888);
  for (int y = 0; y < kHeight; ++y) {
    uchar* row = img.scanLine(y);
    for (int i = 0; i < 3 * kWidth; ++i) {
      seed = seed * 1664525u + 1013904223u;
      row[i] = static_cast<uchar>((i / 7 + y / 3 + (seed >> 28)) & 0xFF);
    }
  }
  return img;
}

// The baseline: every byte through one table.
void BM_PlainTableLookup(benchmark::State& state) {
  QImage img = Photo(1);
  std::array<std::uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>(std::min(255, v + 5));
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      uchar* p = img.scanLine(y);
      for (int i = 0; i < 3 * kWidth; ++i) p[i] = table[p[i]];
    }
    benchmark::ClobberMemory();
  }
  state.counters["MB/s"] =
      benchmark::Counter(kWidth * kHeight * 3 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainTableLookup)->Unit(benchmark::kMillisecond);

// One pass of an "img" effect: arg 0 is the effect (1 brighter, 3 more
// contrast, 5 towards red, 11 invert, 12 grey).
void BM_ImgPass(benchmark::State& state) {
  const int effect = static_cast<int>(state.range(0));
  QImage img = Photo(1);
  const show::ColorDeltas d = show::ColorEffectDeltas(effect, 5);
  for (auto _ : state) {
    show::AdjustImagePixels(img, effect == 11, effect == 12, d.contrast, d.red, d.green, d.blue);
    benchmark::ClobberMemory();
  }
  state.counters["MB/s"] =
      benchmark::Counter(kWidth * kHeight * 3 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ImgPass)->Arg(1)->Arg(3)->Arg(5)->Arg(11)->Arg(12)->Unit(benchmark::kMillisecond);

// A whole cross fade at speed 5 (64 steps, 65 frames) between two pictures
// in the show window's Image1 and Image2.
void BM_CrossFade(benchmark::State& state) {
  showbench::ShowWindow window(kWidth, kHeight);
  show::TForm1& form = *window.form;
  show::showState.TransitionsOn = true;
  show::showState.TransitionsOnPrev = true;
  const QImage oldPic = Photo(1), newPic = Photo(2);
  const int steps = 64;
  for (auto _ : state) {
    state.PauseTiming();
    form.Image1->SetPicture(oldPic);
    form.Image2->SetPicture(newPic);
    state.ResumeTiming();
    show::CrossFade(steps, kWidth, kHeight);
  }
  if (form.Image1->picture != newPic) state.SkipWithError("the fade did not end on the new picture");
  state.counters["frames/s"] = benchmark::Counter(steps + 1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CrossFade)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return showbench::RunBenchmarks(argc, argv); }
