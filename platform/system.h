#pragma once
// Time, chance, the screen and ending the program: each injectable so tests
// run the same code with fixed values.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// --- Time ---
// Milliseconds of a monotonic clock.
std::uint64_t TickCount();
// Replaces the clock; an empty function restores the real one.
void SetTickSource(std::function<std::uint64_t()> source);
// Waits ms milliseconds while processing messages (a test clock makes it return at once
// after advancing the test clock, see SetWaitHook).
void Wait(int ms);
void SetWaitHook(std::function<void(int)> hook);
// Sleeps ms milliseconds without processing messages (input waits meanwhile).
// Tests replace it to advance their clock instead.
void Sleep(int ms);
void SetSleepHook(std::function<void(int)> hook);
// Date and time of now in the short date and long time form, "21.12.2026 17:58:14".
std::string NowText();
void SetNowText(std::optional<std::string> fixed);

// --- Chance: one generator for the whole program ---
// The seed the generator starts with.
inline constexpr std::uint32_t kStartSeed = 5489u;
// Seeds from the clock.
void Randomize();
void SetRandomSeed(std::uint32_t seed);
// 0 <= result < range (0 when range <= 0).
int Random(int range);
// 0 <= result < 1.
double RandomReal();

// --- Screen ---
struct ScreenInfo {
  int width = 1024;
  int height = 768;
  int ppi = 96;  // logical pixels per inch of the window font
};
// The primary screen, unless a test set one.
ScreenInfo Screen();
void SetScreen(std::optional<ScreenInfo> screen);

// --- Ending the program at once, without close handlers ---
void EndProgramNow(int code = 0);
// Tests install a hook that records the call (and may throw); empty restores std::_Exit.
void SetEndProgramHook(std::function<void(int)> hook);

// --- The program's own file ---
// File name of the running program, without its folder.
std::string ProgramFileName();
// Folder of the running program.
std::string ProgramFolder();

}  // namespace platform
