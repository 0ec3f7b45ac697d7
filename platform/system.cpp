/*
 * Supplies time, random numbers, screen measures, the program's end and its own path. For the
 * clock, waits, date text, screen and ending, a replacement kept in a global is asked first, and
 * an empty one means the real source. Wait measures with TickCount, so a replaced clock that
 * stands still needs a wait hook as well, or a positive wait does not end.
 */
#include "platform/system.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <random>

#include "platform/cp1252.h"

namespace platform {
namespace {
std::function<std::uint64_t()> g_tick;
std::function<void(int)> g_wait;
std::function<void(int)> g_sleep;
std::optional<std::string> g_now;
std::optional<ScreenInfo> g_screen;
std::function<void(int)> g_end;
// Made at first use, so it is ready even for calls during static initialization. Without a new
// seed each run draws the same sequence.
std::mt19937& Generator() {
  static std::mt19937 gen(kStartSeed);
  return gen;
}
}  // namespace

std::uint64_t TickCount() {
  if (g_tick) return g_tick();
  using namespace std::chrono;
  // The clock's starting point is unspecified, so only differences between two results mean
  // something.
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetTickSource(std::function<std::uint64_t()> source) { g_tick = std::move(source); }

void Wait(int ms) {
  if (g_wait) {
    g_wait(ms);
    return;
  }
  // A negative ms counts as 0, and the loop body still handles pending events once.
  std::uint64_t end = TickCount() + static_cast<std::uint64_t>(ms < 0 ? 0 : ms);
  do {
    // Event handlers run inside this call and may re-enter the caller's code. The 1 ms sleep keeps
    // an idle wait from using a full core.
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (TickCount() < end) QThread::msleep(1);
  } while (TickCount() < end);
}

void SetWaitHook(std::function<void(int)> hook) { g_wait = std::move(hook); }

void Sleep(int ms) {
  if (g_sleep) {
    g_sleep(ms);
    return;
  }
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void SetSleepHook(std::function<void(int)> hook) { g_sleep = std::move(hook); }

std::string NowText() {
  if (g_now) return *g_now;
  return ToCp1252(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
}

void SetNowText(std::optional<std::string> fixed) { g_now = std::move(fixed); }

void Randomize() {
  Generator().seed(static_cast<std::uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
}

void SetRandomSeed(std::uint32_t seed) { Generator().seed(seed); }

int Random(int range) {
  if (range <= 0) return 0;
  // Both bounds are inclusive: Random(6) gives 0 to 5.
  std::uniform_int_distribution<int> d(0, range - 1);
  return d(Generator());
}

double RandomReal() {
  // 53 random bits, so the value is never 1.
  std::uint64_t bits = (static_cast<std::uint64_t>(Generator()()) << 21) ^ Generator()();
  // The first draw fills bits 21 to 52, the second bits 0 to 31; where they overlap, XOR keeps the
  // bits uniform. The largest result is (2^53 - 1) / 2^53.
  return static_cast<double>(bits & ((1ull << 53) - 1)) / static_cast<double>(1ull << 53);
}

ScreenInfo Screen() {
  if (g_screen) return *g_screen;
  ScreenInfo s;
  // With no application, or one without a GUI, the cast gives null and the defaults of 1024 x 768
  // at 96 ppi remain.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* scr = app->primaryScreen()) {
      QRect r = scr->geometry();
      s.width = r.width();
      s.height = r.height();
      // Adding 0.5 rounds to the nearest whole number: 95.6 becomes 96.
      s.ppi = static_cast<int>(scr->logicalDotsPerInch() + 0.5);
    }
  }
  return s;
}

void SetScreen(std::optional<ScreenInfo> screen) { g_screen = screen; }

void EndProgramNow(int code) {
  if (g_end) {
    // With a hook that doesn't throw, control returns to the caller, so code after EndProgramNow
    // can run.
    g_end(code);
    return;
  }
  // Runs no destructors or atexit handlers, so whatever must be kept has to be written before.
  std::_Exit(code);
}

void SetEndProgramHook(std::function<void(int)> hook) { g_end = std::move(hook); }

std::string ProgramFileName() {
  QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  // Without a slash this is -1, and mid(0) takes the whole path.
  int slash = path.lastIndexOf('/');
  return ToCp1252(path.mid(slash + 1));
}

std::string ProgramFolder() {
  return QCoreApplication::instance() ? ToCp1252(QCoreApplication::applicationDirPath())
                                      : std::string(".");
}

}  // namespace platform
