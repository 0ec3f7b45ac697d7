// Unpacking a show archive (30 bodies of 10 MiB) against plain copies of the
// same bytes. Run: ./bench_unpack --benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true; KORVANA_BENCH_DIR picks the
// folder (default: the temp folder), which should be on the disk shows use.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "show/archive.h"
#include "tools/packshow.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 30;
// 10,498,105 bytes, so the plain copy needs ten full 1 MiB blocks and a last one of 12,345 bytes
// for each body.
constexpr std::size_t kBodySize = 10u * 1024 * 1024 + 12345;  // not a whole number of blocks

// Keeps the offset of every body besides writing the archive, so the plain copy can find the
// bodies without decoding the index.
struct Fixture {
  fs::path root, start, target, copyTarget;
  std::vector<std::int64_t> offsets;
  std::size_t total = 0;

  Fixture() {
    const char* dir = std::getenv("KORVANA_BENCH_DIR");
    root = fs::path(dir && *dir ? dir : fs::temp_directory_path().string()) / "korvana-unpack-bench";
    fs::remove_all(root);
    start = root / "start";
    target = root / "show";
    copyTarget = root / "copy";
    fs::create_directories(start);
    std::vector<tools::RawRecord> records;
    // The bodies follow the index directly and without gaps, body i at kArchiveIndexSize + i *
    // kBodySize. The writes below must keep the order of the records, or the offsets point into
    // the wrong body.
    std::int64_t offset = static_cast<std::int64_t>(tools::kArchiveIndexSize);
    for (int i = 0; i < kFiles; ++i) {
      records.push_back({"bild" + std::to_string(i) + ".jpg", "Bild " + std::to_string(i),
                         static_cast<std::int64_t>(kBodySize), offset});
      offsets.push_back(offset);
      offset += static_cast<std::int64_t>(kBodySize);
    }
    // Closed when the constructor returns, so the archive is complete before F() hands the fixture
    // out.
    std::ofstream out(start / "show.rsd", std::ios::binary);
    std::string index = tools::EncodeIndex(records);
    out.write(index.data(), static_cast<std::streamsize>(index.size()));
    std::string body(kBodySize, '\0');
    for (int i = 0; i < kFiles; ++i) {
      // The pattern shifts with the file number: body 0 starts 0, 31, 62 and body 1 starts 1, 32,
      // 63.
      for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<char>((k * 31 + i) & 0xFF);
      out.write(body.data(), static_cast<std::streamsize>(body.size()));
    }
    // Counts the bodies alone, 314,943,150 bytes, without the index.
    total = kFiles * kBodySize;
  }
  ~Fixture() { fs::remove_all(root); }

  // The constructor creates only the start folder; the target folders come into being here,
  // emptied before each pass.
  void Fresh(const fs::path& folder) const {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
};

Fixture& F() {
  static Fixture f;
  return f;
}

void BM_ExtractArchive(benchmark::State& state) {
  Fixture& f = F();
  // The extraction below is given the bare name show.rsd; this is the folder that holds it.
  show::showArchive.ArchiveStartDir = f.start.string();
  show::VectorListSink sink;
  for (auto _ : state) {
    state.PauseTiming();
    f.Fresh(f.target);
    state.ResumeTiming();
    show::ExtractArchive("show.rsd", f.target.string(), sink);
    // Both values are shared state, read after the call to tell whether all 30 entries came out.
    if (show::showArchive.ArchiveIoError != 0 || show::showArchive.ArchiveEntryCount != kFiles)
      state.SkipWithError("unpacking failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.total));
}

// The same bodies copied file by file with read and write, 1 MiB at a time.
void BM_PlainCopy(benchmark::State& state) {
  Fixture& f = F();
  // Allocated once outside the loop, so the timing holds no allocation.
  std::unique_ptr<char[]> buf(new char[1 << 20]);
  for (auto _ : state) {
    state.PauseTiming();
    f.Fresh(f.copyTarget);
    state.ResumeTiming();
    int in = ::open((f.start / "show.rsd").c_str(), O_RDONLY);
    // Every body is reached by seeking to its recorded offset in the one open archive, which
    // passes over the index.
    for (int i = 0; i < kFiles; ++i) {
      ::lseek(in, f.offsets[static_cast<std::size_t>(i)], SEEK_SET);
      int out = ::open((f.copyTarget / ("bild" + std::to_string(i) + ".jpg")).c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
      std::size_t left = kBodySize;
      while (left > 0) {
        std::size_t n = std::min<std::size_t>(left, 1 << 20);
        // A short read is no error: left shrinks by what arrived and the loop asks for the rest.
        // Zero or a negative result ends this body.
        ssize_t r = ::read(in, buf.get(), n);
        if (r <= 0) break;
        if (::write(out, buf.get(), static_cast<std::size_t>(r)) != r) break;
        left -= static_cast<std::size_t>(r);
      }
      ::close(out);
    }
    ::close(in);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.total));
}

// The whole archive in one copy_file (the kernel may copy without user buffers).
void BM_CopyFile(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) {
    state.PauseTiming();
    f.Fresh(f.copyTarget);
    state.ResumeTiming();
    // Throws if the target already exists, so the folder must be emptied before every pass.
    fs::copy_file(f.start / "show.rsd", f.copyTarget / "show.rsd");
  }
  // The index is added here because this copy moves the whole file, while the other two count only
  // the bodies.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (f.total + tools::kArchiveIndexSize)));
}

BENCHMARK(BM_ExtractArchive)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
