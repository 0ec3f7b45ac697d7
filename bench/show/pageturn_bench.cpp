// A page turn to a 4000 x 3000 picture, fitted to a 1920 x 1080 screen,
// against libjpeg decoding the same file: at its full size alone, and at the
// scale the page turn decodes it (3/8, 1500 x 1125, the smallest not below
// the fitted 1420 x 1060) followed by the same area-average shrink. The page
// turn adds the window work to that.
// Run: QT_QPA_PLATFORM=offscreen ./bench_pageturn [--benchmark_min_time=2]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "environment/tempfolder.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "show/form1.h"
#include "show/pageengine.h"
#include "show/pictures.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show_bench.h"

namespace {

namespace fs = std::filesystem;

// Photo-like content: smooth colour fields, fine texture and some grain, so
// the file decodes like a camera picture rather than a flat test card.
QImage PhotoLike(int w, int h) {
  QImage img(w, h, QImage::Format_RGB888);
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = static_cast<int>((seed >> 24) & 15) - 8;
      const double t = std::sin(x * 0.004) * std::cos(y * 0.003);
      const double tex = std::sin(x * 0.11 + y * 0.07) * 12;
      auto ch = [&](double v) { return static_cast<uchar>(std::clamp(static_cast<int>(v) + grain, 0, 255)); };
      row[3 * x] = ch(128 + 90 * t + tex);
      row[3 * x + 1] = ch(110 + 60 * std::sin(y * 0.002) + tex);
      row[3 * x + 2] = ch(100 + 80 * std::cos(x * 0.0015));
    }
  }
  return img;
}

struct Fixture {
  fs::path folder;
  std::string file;
  Fixture() {
    folder = fs::temp_directory_path() / "korvana-pageturn-bench";
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = (folder / "bild1.jpg").string();
    if (!platform::SaveJpegFile(PhotoLike(4000, 3000), file, 90)) std::abort();
  }
  ~Fixture() { fs::remove_all(folder); }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

void BM_DecodeAlone(benchmark::State& state) {
  const std::string& file = TheFixture().file;
  for (auto _ : state) {
    QImage img = platform::DecodeJpegFile(file);
    if (img.isNull()) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(img);
  }
  state.counters["MB/s"] = benchmark::Counter(4000.0 * 3000 * 3 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeAlone)->Unit(benchmark::kMillisecond);

// The fitting alone: the one shrink a page turn adds to the decode.
void BM_FitOnly(benchmark::State& state) {
  const QImage img = platform::DecodeJpegFile(TheFixture().file);
  for (auto _ : state) {
    QImage shown = show::ScalePicture(img, 1420, 1060);
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_FitOnly)->Unit(benchmark::kMillisecond);

// The full decode and the fit, as page turns did before they decoded scaled.
void BM_DecodeAndFit(benchmark::State& state) {
  const std::string& file = TheFixture().file;
  for (auto _ : state) {
    QImage img = platform::DecodeJpegFile(file);
    QImage shown = show::ScalePicture(img, 1420, 1060);
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_DecodeAndFit)->Unit(benchmark::kMillisecond);

// What a page turn cannot avoid: the scaled decode and the shrink.
void BM_ScaledDecodeAndFit(benchmark::State& state) {
  const std::string& file = TheFixture().file;
  for (auto _ : state) {
    std::optional<std::string> bytes = platform::ReadFileBytes(file);
    const int eighths = platform::JpegEighthsFor(QSize(4000, 3000), QSize(1420, 1060));
    QImage img = platform::DecodeJpegScaled(*bytes, eighths);
    if (img.size() != QSize(1500, 1125)) state.SkipWithError("not decoded at 3/8");
    QImage shown = show::ScalePicture(img, 1420, 1060);
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_ScaledDecodeAndFit)->Unit(benchmark::kMillisecond);

void BM_PageTurn(benchmark::State& state) {
  Fixture& fx = TheFixture();
  showbench::ShowWindow window(1920, 1080);
  show::TForm1* form = window.form.get();
  form->resize(1920, 1080);
  form->ScrollBox1->setGeometry(0, 0, 1920, 1080);
  show::formState.ShowDir = fx.folder.string();
  show::BuildPageLists({"bild1.jpg;Der Hafen"});
  show::showState.ShowActive = true;
  for (auto _ : state) {
    show::showState.PageIndex = 0;
    show::LoadPage();
  }
  if (!show::showState.FitPicture || form->Image1->view.size() != QSize(1420, 1060))
    state.SkipWithError("the picture was not fitted");
  if (!window.dialogs.shown.empty()) state.SkipWithError("a message was shown");
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return showbench::RunBenchmarks(argc, argv, [] { TheFixture(); }); }
