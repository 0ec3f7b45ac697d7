// The media player on real files made by sox and ffmpeg, played into the
// private sound server of ./test.sh (its null sink). Without an audio
// output the tests skip.
#include "platform/media.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "support/media_files.h"
#include "support/pump.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Pump;
using testsupport::PumpUntil;

using platform::MediaMode;
using platform::MediaOpen;

// Each test gets its own fixture object and so its own folder. Tests ask Tone or Video for a
// generated file and hand the returned full path to a new player.
class LiveMedia : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test reaches a player without
    // an output.
    if (!platform::HasAudioOutput())
      GTEST_SKIP() << "no audio output here (./test.sh starts a private sound server with a null sink)";
  }
  // A failed tool is recorded with EXPECT, since ASSERT cannot return from a function with a
  // result. The path comes back regardless, and the caller's Open then meets whatever is there.
  std::string Tone(const std::string& name, double seconds) {
    EXPECT_TRUE(testsupport::MakeTone(dir_.Join(name), seconds)) << "sox with its MP3 format is needed";
    return dir_.Join(name);
  }
  std::string Video(const std::string& name, int w, int h, double seconds) {
    EXPECT_TRUE(testsupport::MakeVideo(dir_.Join(name), w, h, seconds)) << "ffmpeg is needed";
    return dir_.Join(name);
  }
  testsupport::TempDir dir_;
};

// Encoders add a few frames of padding: lengths are checked within 120 ms.
constexpr std::int64_t kSlack = 120;

TEST_F(LiveMedia, OpensWithItsLengthAndPictureSize) {
  struct Case {
    std::string file;
    std::int64_t length;
    QSize picture;
  } cases[] = {
      {Tone("ton.wav", 1.5), 1500, {0, 0}},
      {Tone("ton.mp3", 2.0), 2000, {0, 0}},
      {Video("film.wmv", 320, 240, 2.0), 2000, {320, 240}},
  };
  // A new player for each file, so the first NotOpen check sees one that was never opened. A
  // failed ASSERT ends the whole test, leaving the later files untried.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto player = platform::NewQtMediaPlayer();
    EXPECT_EQ(player->Mode(), MediaMode::NotOpen);
    QElapsedTimer opening;
    opening.start();
    ASSERT_EQ(player->Open(c.file), MediaOpen::Opened);
    // Opening is quick: the show waits for it.
    EXPECT_LT(opening.elapsed(), 1500);
    // For the 1.5 second tone this accepts 1380 to 1620 ms.
    EXPECT_NEAR(player->Length(), c.length, kSlack);
    EXPECT_EQ(player->VideoSize(), c.picture);
    EXPECT_EQ(player->Mode(), MediaMode::Stopped);
    EXPECT_EQ(player->Position(), 0);
    player->Close();
    EXPECT_EQ(player->Mode(), MediaMode::NotOpen);
    EXPECT_EQ(player->Length(), 0);
  }
}

TEST_F(LiveMedia, PlaysToTheEndTellsItAndShowsThePictures) {
  const std::string files[] = {Video("film.wmv", 320, 240, 2.0), Tone("ton.mp3", 1.0)};
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    QWidget panel;
    panel.resize(400, 300);
    // Declared after the panel, so the player is destroyed first and the panel outlives it.
    auto player = platform::NewQtMediaPlayer();
    int ends = 0;
    player->onEnd = [&] { ++ends; };
    ASSERT_EQ(player->Open(file), MediaOpen::Opened);
    player->SetDisplay(&panel, QRect(0, 0, 320, 240));
    auto* view = panel.findChild<platform::VideoView*>();
    ASSERT_NE(view, nullptr);
    // A video shows its first picture before it plays.
    const bool pictures = !player->VideoSize().isEmpty();
    // With a video the wait ends at the first frame. With a sound it must run the full 1500 ms and
    // come back false, which proves that no frame appears.
    EXPECT_EQ(PumpUntil([&] { return !view->Frame().isNull(); }, 1500), pictures);
    player->Play();
    EXPECT_EQ(player->Mode(), MediaMode::Playing);
    EXPECT_TRUE(PumpUntil([&] { return player->Position() > 200; }, 5000)) << "the position does not move";
    EXPECT_EQ(ends, 0);
    // The null sink may start slowly: two seconds can take a few more.
    ASSERT_TRUE(PumpUntil([&] { return ends > 0; }, 15000)) << "no end reported";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->Mode(), MediaMode::Stopped);
    // After the end the position stays there instead of going back to 0.
    EXPECT_NEAR(player->Position(), player->Length(), kSlack);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 320, 240));
    if (player->VideoSize().isEmpty()) {
      EXPECT_TRUE(view->Frame().isNull());
    } else {
      ASSERT_FALSE(view->Frame().isNull()) << "no picture reached the display";
      EXPECT_EQ(view->Frame().size(), QSize(320, 240));
    }
    // Detached: the surface goes.
    player->SetDisplay(nullptr, {});
    // No events are pumped in between, so the view must have left the panel by the time SetDisplay
    // returns.
    EXPECT_EQ(panel.findChild<platform::VideoView*>(), nullptr);
  }
}

// The old device's stop is a halt: play goes on from there. Pause likewise,
// and seeks stay inside the medium.
TEST_F(LiveMedia, StopAndPauseKeepThePositionAndSeeksAreClamped) {
  auto player = platform::NewQtMediaPlayer();
  ASSERT_EQ(player->Open(Tone("ton.mp3", 3.0)), MediaOpen::Opened);
  player->Seek(-50);
  EXPECT_EQ(player->Position(), 0);
  player->Seek(1000000);
  EXPECT_EQ(player->Position(), player->Length());
  player->Seek(800);
  Pump(50);
  EXPECT_NEAR(player->Position(), 800, 20);

  player->Play();
  ASSERT_TRUE(PumpUntil([&] { return player->Position() > 1000; }, 8000));
  player->Stop();
  EXPECT_EQ(player->Mode(), MediaMode::Stopped);
  // Lets late position updates arrive before the resting value is read. Playing on for the next
  // 400 ms would move it far beyond the 20 ms allowed.
  Pump(100);
  const std::int64_t halted = player->Position();
  EXPECT_GT(halted, 1000) << "stop went back to the start";
  Pump(400);
  EXPECT_NEAR(player->Position(), halted, 20) << "still running after stop";

  player->Play();
  // Holds the first position that differs from the halted one, -1 until then. The wait alone would
  // also pass after a restart from 0, only later. With a halt at 1050, a restart would show a
  // first value such as 30, below the 1030 required.
  std::int64_t first = -1;
  ASSERT_TRUE(PumpUntil([&] {
    if (first < 0 && player->Position() != halted) first = player->Position();
    return player->Position() > halted + 200;
  }, 8000));
  EXPECT_GE(first, halted - 20) << "started again from the beginning";

  player->Pause();
  EXPECT_EQ(player->Mode(), MediaMode::Paused);
  Pump(100);
  const std::int64_t paused = player->Position();
  Pump(300);
  EXPECT_NEAR(player->Position(), paused, 20);
}

TEST_F(LiveMedia, MissingAndUnplayableFilesAreRefusedWithoutHanging) {
  auto player = platform::NewQtMediaPlayer();
  EXPECT_EQ(player->Open(dir_.Join("fehlt.mp3")), MediaOpen::Missing);
  // The file exists but holds no sound, so Open has to tell it from a missing one, on the same
  // player that has just refused the other.
  dir_.Write("kaputt.mp3", "ID3 und sonst nichts");
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(player->Open(dir_.Join("kaputt.mp3")), MediaOpen::Unplayable);
  EXPECT_LT(t.elapsed(), 4500);
  EXPECT_EQ(player->Mode(), MediaMode::NotOpen);
  EXPECT_EQ(player->Length(), 0);
  player->Play();  // nothing open: nothing happens
  EXPECT_EQ(player->Mode(), MediaMode::NotOpen);
}

}  // namespace
