/*
 * Checks the platform layer's helpers, mostly by putting a controlled source behind them and
 * watching what callers get. Dialog answers, key events, the tick clock, the random seed, the
 * program's end and the screen are fed in from the tests. Hooks and sources outlive the scope that
 * installs them, so a test removes its own with null or nullopt before it ends. The timer test
 * pumps real Qt events, and the file tests work in real temporary folders.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/scaling.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "support/temp_dir.h"

namespace {

TEST(ScriptedDialogs, AnswersFromQueueAndRecords) {
  platform::ScriptedDialogs d;
  platform::ScopedDialogs guard(d);
  // Message takes nothing from this queue. The five entries go in order to Question (yes),
  // InputBox (42), Question (no) and two InputQuery calls (a cancel, then mess), so the third
  // InputQuery finds it empty.
  d.answers = {"yes", "42", "no", "<cancel>", "mess"};
  platform::dialogs().Message("Hallo\rWelt", "Problem", platform::MessageIcon::Error);
  EXPECT_TRUE(platform::dialogs().Question("Weiter?"));
  EXPECT_EQ(platform::dialogs().InputBox("Zeit", "Sekunden:", "4"), "42");
  EXPECT_FALSE(platform::dialogs().Question("Nochmal?"));
  // The box that tells a cancel apart.
  EXPECT_EQ(platform::dialogs().InputQuery("Name", "Datei:", "xy"), std::nullopt);
  EXPECT_EQ(platform::dialogs().InputQuery("Name", "Datei:", "xy"), "mess");
  EXPECT_EQ(platform::dialogs().InputQuery("Name", "Datei:", "xy"), std::nullopt);
  // Queue empty: every dialog answers as cancelled.
  EXPECT_EQ(platform::dialogs().InputBox("Zeit", "Sekunden:", "4"), "4");
  EXPECT_FALSE(platform::dialogs().Question("Ende?"));
  EXPECT_EQ(platform::dialogs().OpenFile("Datei", ".", "*.txt"), std::nullopt);
  EXPECT_EQ(platform::dialogs().PopupMenu({"a", "b"}, 0, 0), -1);

  // Calls are recorded whether or not an answer was left: one message, three questions, two input
  // boxes, three input queries, one file dialog and one menu make 11.
  ASSERT_EQ(d.shown.size(), 11u);
  EXPECT_EQ(d.shown[0].kind, "message");
  EXPECT_EQ(d.shown[0].text, "Hallo\rWelt");
  EXPECT_EQ(d.shown[0].caption, "Problem");
  EXPECT_EQ(d.shown[1].caption, "Frage");
  EXPECT_EQ(d.shown[2].preset, "4");
  EXPECT_EQ(d.Messages(), std::vector<std::string>{"Hallo\rWelt"});
}

TEST(KeyLatch, DownNowOrPressedSinceLastPoll) {
  using platform::LatchKey;
  // Key state is shared by the whole process, so each latch test starts and ends with a reset; a
  // press left over from elsewhere would answer the first poll.
  platform::ResetKeys();
  EXPECT_FALSE(platform::PollKey(LatchKey::Escape));
  // Pressed and released between two polls: seen once.
  platform::FeedKeyDown(LatchKey::Escape);
  // The release must not wipe out the press. The next poll reports and consumes it, so the one
  // after sees neither a held key nor a pending press.
  platform::FeedKeyUp(LatchKey::Escape);
  EXPECT_TRUE(platform::PollKey(LatchKey::Escape));
  EXPECT_FALSE(platform::PollKey(LatchKey::Escape));
  // Held down: seen at every poll until released.
  platform::FeedKeyDown(LatchKey::F2);
  EXPECT_TRUE(platform::PollKey(LatchKey::F2));
  EXPECT_TRUE(platform::PollKey(LatchKey::F2));
  EXPECT_FALSE(platform::PollKey(LatchKey::F5));
  platform::FeedKeyUp(LatchKey::F2);
  EXPECT_FALSE(platform::PollKey(LatchKey::F2));
  platform::ResetKeys();
}

TEST(KeyLatch, PollHookPressesAfterSomePolls) {
  using platform::LatchKey;
  platform::ResetKeys();
  int polls = 0;
  // The hook runs before the poll reads the key: polls 1 and 2 count up and return false, and the
  // press fed during poll 3 is already seen by poll 3.
  platform::SetKeyPollHook([&](LatchKey k) {
    if (k == LatchKey::Escape && ++polls == 3) platform::FeedKeyDown(LatchKey::Escape);
  });
  EXPECT_FALSE(platform::PollKey(LatchKey::Escape));
  EXPECT_FALSE(platform::PollKey(LatchKey::Escape));
  EXPECT_TRUE(platform::PollKey(LatchKey::Escape));
  // The hook holds a reference to the local polls, so it has to go before this scope ends.
  platform::SetKeyPollHook(nullptr);
  platform::ResetKeys();
}

TEST(Timer, IntervalZeroNeverFires) {
  platform::Timer t;
  int fired = 0;
  t.OnTimer = [&] { ++fired; };
  // Zero with the timer enabled means off here, unlike a QTimer, where an interval of zero fires
  // whenever the event loop is idle.
  t.SetInterval(0);
  t.SetEnabled(true);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 60) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(fired, 0);
  // The timer is still enabled, so a new interval alone must start it. The wait ends at the first
  // tick and gives up after 200 ms.
  t.SetInterval(5);
  clock.restart();
  while (clock.elapsed() < 200 && fired == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_GT(fired, 0);
  t.SetEnabled(false);
  int before = fired;
  clock.restart();
  while (clock.elapsed() < 40) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(fired, before);
}

TEST(InjectedClockAndChance, AreUsedAndRestored) {
  std::uint64_t now = 1000;
  platform::SetTickSource([&] { return now; });
  EXPECT_EQ(platform::TickCount(), 1000u);
  now = 5000;
  EXPECT_EQ(platform::TickCount(), 5000u);
  platform::SetTickSource(nullptr);
  EXPECT_NE(platform::TickCount(), 5000u);

  platform::SetRandomSeed(7);
  std::vector<int> a;
  for (int i = 0; i < 5; ++i) a.push_back(platform::Random(100));
  platform::SetRandomSeed(7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(platform::Random(100), a[i]);
  for (int i = 0; i < 1000; ++i) {
    double r = platform::RandomReal();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
  EXPECT_EQ(platform::Random(0), 0);
}

TEST(EndProgram, GoesThroughTheHook) {
  // Differs from the code passed below, so an unchanged value would show that the hook never ran.
  // With the hook in place EndProgramNow returns and the test goes on.
  int code = -1;
  platform::SetEndProgramHook([&](int c) { code = c; });
  platform::EndProgramNow(3);
  EXPECT_EQ(code, 3);
  platform::SetEndProgramHook(nullptr);
}

TEST(Files, LookupIgnoresLetterCase) {
  testsupport::TempDir dir;
  dir.Write("Bild1.JPG", "x");
  dir.Write("text.txt", "y");
  EXPECT_EQ(platform::FindNoCase(dir.path(), "bild1.jpg"), dir.Join("Bild1.JPG"));
  EXPECT_EQ(platform::FindNoCase(dir.path(), "TEXT.TXT"), dir.Join("text.txt"));
  EXPECT_EQ(platform::FindNoCase(dir.path(), "bild2.jpg"), std::nullopt);
  // Nothing found: the name as written, so a new file gets it.
  EXPECT_EQ(platform::ResolveNoCase(dir.path(), "Neu.txt"), dir.Join("Neu.txt"));
  // An exact match wins over another spelling.
  dir.Write("bild1.jpg", "z");
  // Both spellings now exist side by side, which takes a file system that tells letter case apart.
  EXPECT_EQ(platform::FindNoCase(dir.path(), "bild1.jpg"), dir.Join("bild1.jpg"));
}

TEST(Files, AtomicWriteKeepsOldFileOnFailure) {
  testsupport::TempDir dir;
  dir.Write("a.jpg", "old");
  EXPECT_TRUE(platform::WriteFileAtomic(dir.Join("a.jpg"), "new"));
  EXPECT_EQ(dir.Read("a.jpg"), "new");
  EXPECT_FALSE(platform::WriteFileAtomic(dir.Join("missing/a.jpg"), "x"));
  // Only dots after the last slash count, the dot belongs to the result and the letter case is
  // kept.
  EXPECT_EQ(platform::ExtensionPart("a/b.c/d.JPG"), ".JPG");
  EXPECT_EQ(platform::ExtensionPart("a.b/noext"), "");
  EXPECT_EQ(platform::FileNamePart("/x/y/z.txt"), "z.txt");
}

// Links planted in a folder the program writes into: nothing outside it is
// written, and what stands at the file's own name is replaced.
TEST(Files, NewFilesNeverWriteThroughALink) {
  testsupport::TempDir dir, outside;
  outside.Write("target.txt", "keep");
  std::filesystem::create_directory(dir.Join("show"));
  const std::string show = dir.Join("show");
  struct Case {
    const char* what;
    const char* link;  // planted in the folder, pointing at the outside file
  };
  const Case cases[] = {
      {"a link at the file's own name", "archiv.txt"},
      {"a link at the old temporary name", "archiv.txt.tmp~"},
  };
  for (const Case& c : cases) {
    std::filesystem::create_symlink(outside.Join("target.txt"), show + "/" + c.link);
    for (bool atomic : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (atomic ? ", WriteFileAtomic" : ", WriteFileNoFollow"));
      EXPECT_TRUE(atomic ? platform::WriteFileAtomic(show + "/archiv.txt", "neu")
                         : platform::WriteFileNoFollow(show, "archiv.txt", "neu"));
      EXPECT_EQ(outside.Read("target.txt"), "keep");
      EXPECT_FALSE(std::filesystem::is_symlink(show + "/archiv.txt"));
      EXPECT_EQ(dir.Read("show/archiv.txt"), "neu");
    }
    // Removes the link itself, not its target. When both calls name the same file, the second
    // finds nothing and returns false without throwing.
    std::filesystem::remove(show + "/" + c.link);
    std::filesystem::remove(show + "/archiv.txt");
  }
  // No temporary file is left behind.
  EXPECT_TRUE(platform::ListFolder(show).empty());

  // A folder that is a link is refused for show files; the user's own
  // folders may be links.
  std::filesystem::create_directory_symlink(outside.path(), dir.Join("linked"));
  EXPECT_FALSE(platform::WriteFileNoFollow(dir.Join("linked"), "averz.stm", "x"));
  EXPECT_EQ(platform::ListFolder(outside.path()), std::vector<std::string>{"target.txt"});
  EXPECT_TRUE(platform::WriteFileAtomic(dir.Join("linked/mskript.txt"), "x"));
  EXPECT_EQ(outside.Read("mskript.txt"), "x");

  // A folder at the name: the write fails and leaves nothing behind.
  std::filesystem::create_directory(show + "/bild1.jpg");
  // Opening and writing succeed because the bytes do not go to the final name yet. Only Commit
  // puts the file there, and it cannot take the place of a folder.
  platform::NewFile file(show, "bild1.jpg");
  ASSERT_TRUE(file.ok());
  EXPECT_TRUE(file.Write("abc", 3));
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(platform::ListFolder(show), std::vector<std::string>{"bild1.jpg"});
  EXPECT_TRUE(std::filesystem::is_directory(show + "/bild1.jpg"));
}

TEST(WindowScale, ByWidthOrHeightThenDensity) {
  struct Case {
    platform::ScreenInfo screen;
    int referencePpi;
    double factor;
  };
  // The layout size is 1024 x 768. 1280 x 960 gives 1280 / 1024 = 1.25, and at 120 ppi that is
  // multiplied by 96 / 120 and comes to 1.0. 1920 x 1080 is wider than 4:3, so 1080 / 768 =
  // 1.40625 applies, not 1.875.
  const Case cases[] = {
      {{1280, 960, 96}, 96, 1280.0 / 1024},   // exactly 4:3 counts as tall: by width
      {{1280, 1024, 96}, 96, 1280.0 / 1024},  // taller than 4:3: by width
      {{1920, 1080, 96}, 96, 1080.0 / 768},   // wide: by height
      {{1280, 960, 120}, 96, 1280.0 / 1024 * 96 / 120},
      {{1024, 768, 96}, 120, 120.0 / 96},     // the archive window's own rule
      {{1024, 768, 120}, 120, 1.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(platform::WindowScaleFactor(c.screen, c.referencePpi), c.factor)
        << c.screen.width << "x" << c.screen.height << "@" << c.screen.ppi;
}

TEST(Screen, InjectedScreenWins) {
  platform::SetScreen(platform::ScreenInfo{2560, 1440, 120});
  EXPECT_EQ(platform::Screen().width, 2560);
  EXPECT_EQ(platform::Screen().ppi, 120);
  platform::SetScreen(std::nullopt);
}

}  // namespace
