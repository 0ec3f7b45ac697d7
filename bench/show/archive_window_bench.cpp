// Unpacking an archive of small entries through the archive window, its
// list box growing as the user sees it, against creating the same files
// directly. The archive holds 2,872 entries, every record its index can
// hold. KORVANA_BENCH_DIR picks the folder (default: the temp folder).
// Run: QT_QPA_PLATFORM=offscreen ./bench_archive_window --benchmark_repetitions=5
// (or on a display: QT_QPA_PLATFORM=xcb with DISPLAY set).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "show/archive.h"
#include "show/form8.h"
#include "tools/packshow.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kEntries = tools::kArchiveMaxEntries;
constexpr std::size_t kBodySize = 600;

// The archive and the direct writes both take their names from here, so the two benchmarks create
// the same files, bild0.jpg upwards.
std::string EntryName(std::size_t i) { return "bild" + std::to_string(i) + ".jpg"; }

// Built once and shared by both benchmarks. The constructor changes the whole process, its TMPDIR
// and its current folder, and neither is set back.
struct Fixture {
  fs::path root, start, temp, show, direct;

  Fixture() {
    const char* dir = std::getenv("KORVANA_BENCH_DIR");
    // An unset or an empty variable falls back to the temp folder. This has to be read before
    // TMPDIR is redirected below, or root would be looked up inside itself.
    root = fs::path(dir && *dir ? dir : fs::temp_directory_path().string()) / "korvana-archive-window-bench";
    fs::remove_all(root);
    start = root / "start";
    temp = root / "tmp";
    show = temp / "SHOW";
    direct = root / "direct";
    fs::create_directories(start);
    fs::create_directories(temp);
    std::vector<tools::PackEntry> entries;
    for (std::size_t i = 0; i < kEntries; ++i)
      entries.push_back({EntryName(i), "Bild " + std::to_string(i), std::string(kBodySize, char('a' + i % 26))});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a window can open it.
    std::ofstream(start / "show.rsd", std::ios::binary) << tools::BuildArchive(entries);
    setenv("TMPDIR", temp.c_str(), 1);
    fs::current_path(start);
  }
  ~Fixture() { fs::remove_all(root); }

  // Leaves an empty folder whether or not it existed, so each pass creates its files instead of
  // overwriting those of the last one.
  static void Fresh(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
};

// The first call builds the archive. Both benchmarks call this ahead of their timing loop, so that
// work is not measured.
Fixture& F() {
  static Fixture f;
  return f;
}

void BM_ArchiveWindow(benchmark::State& state) {
  Fixture& f = F();
  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogs scoped(dialogs);
  show::TForm8 window;
  window.show();
  QApplication::processEvents();
  show::showArchive.ArchiveAutoMode = true;
  for (auto _ : state) {
    state.PauseTiming();
    Fixture::Fresh(f.show);
    // Events still pending from the previous pass are handled while the clock stands still.
    QApplication::processEvents();
    state.ResumeTiming();
    window.FormActivate();
    // The count must match exactly: rows left over from an earlier pass would give 5,744 on the
    // second one and stop the benchmark.
    state.PauseTiming();
    if (show::showArchive.ArchiveIoError != 0 || window.ListBox1->count() != static_cast<int>(kEntries))
      state.SkipWithError("unpacking failed");
    window.FormClose();
    state.ResumeTiming();
  }
  // Rate and invert together give seconds per entry: 10 passes in 2.872 s are 28,720 entries,
  // shown as 100 microseconds.
  state.counters["per_entry"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kEntries),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same files created and written directly, one after another.
void BM_CreateFiles(benchmark::State& state) {
  Fixture& f = F();
  const std::string body(kBodySize, 'x');
  for (auto _ : state) {
    state.PauseTiming();
    Fixture::Fresh(f.direct);
    state.ResumeTiming();
    for (std::size_t i = 0; i < kEntries; ++i) {
      int out = ::open((f.direct / EntryName(i)).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || ::write(out, body.data(), body.size()) != static_cast<ssize_t>(body.size()))
        state.SkipWithError("write failed");
      ::close(out);
    }
  }
  state.counters["per_entry"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kEntries),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Wall time, because CPU time would leave out the waiting for the disk.
BENCHMARK(BM_ArchiveWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
