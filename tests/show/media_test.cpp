// Sound and video of the show window: page sounds, the background music,
// media pages, the media panel with its buttons and position bar, and the
// video panel. "Live" tests play files made by sox and ffmpeg into the
// private sound server of ./test.sh and skip without an audio output; the
// others answer through the media double.
#include "show/media.h"

#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "platform/jpeg.h"
#include "platform/media.h"
#include "platform/timer.h"
#include "show/form1.h"
#include "show/navigation.h"
#include "show/pageengine.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show_fixture.h"
#include "support/media_files.h"
#include "support/pump.h"

namespace {

using testsupport::PumpUntil;

using platform::MediaMode;
using show::MediaButton;

TEST(MediaRules, VideoPanelSizeAndPlace) {
  struct Case {
    int w0, h0, mode, screenW, screenH;
    int width, height, left, top, modeAfter;
  } cases[] = {
      // Wider than 4/5 of the screen: 920 wide, whatever the mode, and the mode stays 2.
      {1280, 720, 2, 1280, 1024, 920, 518, 180, 253, 2},  // 517.5 rounds to the even 518
      {1280, 720, 1, 1280, 1024, 920, 518, 180, 253, 2},
      {1920, 1080, 1, 1280, 1024, 920, 518, 180, 253, 2},
      // Own size, centred.
      {640, 480, 1, 1280, 1024, 640, 480, 320, 272, 1},
      {1024, 576, 1, 1280, 1024, 1024, 576, 128, 224, 1},  // exactly 4/5: not forced
      // 920 wide by choice.
      {640, 480, 2, 1280, 1024, 920, 690, 180, 167, 2},
      {352, 288, 2, 1024, 768, 920, 753, 52, 7, 2},
      // Not smaller than the screen: at its edge.
      {400, 1200, 1, 1280, 1024, 400, 1200, 440, 0, 1},
      {1000, 800, 2, 900, 700, 920, 736, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w0 << "x" << c.h0 << " mode " << c.mode << " on " << c.screenW);
    const show::VideoPlacement v = show::PlaceVideo(c.w0, c.h0, c.mode, c.screenW, c.screenH);
    EXPECT_EQ(v.width, c.width);
    EXPECT_EQ(v.height, c.height);
    EXPECT_EQ(v.left, c.left);
    EXPECT_EQ(v.top, c.top);
    EXPECT_EQ(v.sizeMode, c.modeAfter);
  }
}

TEST(MediaRules, PositionBarAndText) {
  struct Case {
    std::int64_t position, length;
    int bar;
  } cases[] = {{0, 1000, 0}, {500, 1000, 50}, {1000, 1000, 100}, {5, 1000, 0}, {15, 1000, 2},
               {25, 1000, 2}, {999, 1000, 100}, {1234, 98765, 1}, {700, 0, 0} /* never divides */};
  for (const Case& c : cases) {
    EXPECT_EQ(show::MediaBarPosition(c.position, c.length), c.bar) << c.position << " of " << c.length;
    EXPECT_EQ(show::MediaPositionText(c.position, c.length),
              std::to_string(c.position) + ":" + std::to_string(c.length));
  }
}

class MediaTest : public showtest::ShowWindowFixture {
 protected:
  void SetUp() override {
    OpenPictureWindow(1280, 1024);
    show::media = {};
    show::showState.ShowActive = true;
    show::OpenPageDocument = [this](const std::string& path) {
      opened_.push_back(path);
      return 33;
    };
  }
  void TearDown() override {
    show::OpenPageDocument = nullptr;
    CloseForm1();
    show::media = {};
  }
  void SkipWithoutSound() {
    if (!platform::HasAudioOutput())
      GTEST_SKIP() << "no audio output here (./test.sh starts a private sound server with a null sink)";
  }

  void Picture(const std::string& name) {
    QImage img(320, 240, QImage::Format_RGB888);
    img.fill(QColor(30, 120, 200));
    ASSERT_TRUE(platform::SaveJpegFile(img, show_.Join(name), 90));
  }
  void Tone(const std::string& name, double seconds) {
    ASSERT_TRUE(testsupport::MakeTone(show_.Join(name), seconds)) << "sox with its MP3 format is needed";
  }
  void Video(const std::string& name, int w, int h, double seconds) {
    ASSERT_TRUE(testsupport::MakeVideo(show_.Join(name), w, h, seconds)) << "ffmpeg is needed";
  }
  void Pages(const std::vector<std::string>& lines) { show::BuildPageLists(lines); }
  void Load(int index) {
    show::showState.PageIndex = index;
    show::LoadPage();
  }
  void Press(MediaButton b) { form_->MediaPlayer1->Button(b)->click(); }
  std::string Position() const { return form_->Label24->text().toStdString(); }
  MediaMode Mode() const { return form_->MediaPlayer1->Mode(); }
  bool Shown(QWidget* w) const { return !w->isHidden(); }
  // True when a is in front of b (both children of the window).
  bool InFront(QWidget* a, QWidget* b) const {
    const QObjectList& order = form_->children();
    return order.indexOf(a) > order.indexOf(b);
  }

  std::vector<std::string> opened_;
};

TEST_F(MediaTest, LivePageSoundPlaysWithItsLengthStepAndPosition) {
  SkipWithoutSound();
  Picture("bild1.jpg");
  Picture("bild2.jpg");
  Tone("bild1.mp3", 2.0);
  Pages({"bild1.jpg;Eins", "bild2.jpg;Zwei", "bild1.jpg;Eins"});
  Load(0);
  EXPECT_TRUE(show::MediaPlaying());
  EXPECT_NEAR(show::media.MediaLength, 2000, 120);
  EXPECT_EQ(show::media.MediaStep, show::media.MediaLength / 10);
  EXPECT_EQ(form_->MediaPlayer1->Frames, show::media.MediaStep);
  EXPECT_EQ(Position(), "0:0");
  EXPECT_TRUE(form_->Timer2->Enabled());
  EXPECT_EQ(form_->Timer2->Interval(), 1000);
  EXPECT_FALSE(Shown(form_->Panel3));  // not asked for
  EXPECT_FALSE(Shown(form_->Panel4));  // a sound has no pictures

  ASSERT_TRUE(PumpUntil([] { return show::Form1->MediaPlayer1->Position() > 400; }, 8000));
  form_->Timer2->Fire();
  const std::int64_t length = show::media.MediaLength;
  const std::string text = Position();
  const std::int64_t shown = std::stoll(text.substr(0, text.find(':')));
  EXPECT_EQ(text.substr(text.find(':')), ":" + std::to_string(length));
  EXPECT_GT(shown, 400);
  EXPECT_EQ(form_->ScrollBar1->value(), show::MediaBarPosition(shown, length));

  // Asked for, the panel comes with the next sound; a page without sound stops it.
  show::showState.MediaPanelShown = true;
  Load(2);
  EXPECT_TRUE(Shown(form_->Panel3));
  Load(1);
  EXPECT_FALSE(show::MediaPlaying());
  EXPECT_EQ(Mode(), MediaMode::NotOpen);
  EXPECT_FALSE(Shown(form_->Panel3));
  EXPECT_FALSE(form_->Timer2->Enabled());
  EXPECT_EQ(show::media.MediaLength, 0);
  EXPECT_EQ(Position(), "0:0");
  EXPECT_TRUE(dialogs_.Messages().empty());
}

// The slideshow steps about a second after the page's sound has ended,
// whatever its own time; meanwhile the position display stands still.
TEST_F(MediaTest, LiveSlideshowWaitsForThePageSound) {
  SkipWithoutSound();
  Picture("bild1.jpg");
  Picture("bild2.jpg");
  Tone("snd1.mp3", 1.5);
  Pages({"bild1.jpg;Eins", "bild2.jpg;Zwei"});
  show::showState.SlideshowOn = true;
  show::showState.SlideTime = 6000;
  Load(0);
  ASSERT_TRUE(show::MediaPlaying());
  EXPECT_EQ(form_->Timer1->Interval(), 1000);
  EXPECT_TRUE(form_->Timer1->Enabled());
  EXPECT_FALSE(form_->Timer2->Enabled());

  QElapsedTimer clock;
  clock.start();
  qint64 ended = -1;
  ASSERT_TRUE(PumpUntil([&] {
    if (ended < 0 && !show::MediaPlaying()) ended = clock.elapsed();
    return show::showState.PageIndex == 1;
  }, 20000)) << "the slideshow did not go on";
  ASSERT_GE(ended, 0) << "paged on while the sound played";
  EXPECT_LE(clock.elapsed() - ended, 1600);
  EXPECT_EQ(Position(), "0:0");
  EXPECT_EQ(form_->Timer1->Interval(), 6000);  // a page without sound keeps the slideshow's time
}

// Every button stops first; the seeks stay inside the medium.
TEST_F(MediaTest, ButtonsSeekInsideTheMedium) {
  platform::ScriptedMedia media;
  Picture("bild1.jpg");
  show_.Write("bild1.mp3", "ID3");
  Pages({"bild1.jpg;Eins"});
  Load(0);
  ASSERT_EQ(Mode(), MediaMode::Playing);
  ASSERT_EQ(show::media.MediaStep, 100);
  struct Case {
    std::int64_t from;
    MediaButton button;
    std::int64_t to;
    MediaMode mode;
  } cases[] = {
      {0, MediaButton::Step, 100, MediaMode::Stopped},     {950, MediaButton::Step, 1000, MediaMode::Stopped},
      {50, MediaButton::Back, 0, MediaMode::Stopped},      {430, MediaButton::Back, 330, MediaMode::Stopped},
      {200, MediaButton::Next, 999, MediaMode::Stopped},   {600, MediaButton::Prev, 0, MediaMode::Stopped},
      {600, MediaButton::Pause, 600, MediaMode::Paused},   {600, MediaButton::Stop, 600, MediaMode::Stopped},
      {600, MediaButton::Play, 600, MediaMode::Playing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << static_cast<int>(c.button) << " at " << c.from);
    media.mode = MediaMode::Playing;
    media.position = c.from;
    media.log.clear();
    form_->Timer2->SetEnabled(false);
    Press(c.button);
    EXPECT_EQ(media.position, c.to);
    EXPECT_EQ(media.mode, c.mode);
    ASSERT_FALSE(media.log.empty());
    EXPECT_EQ(media.log[0], "stop");
    EXPECT_EQ(Position(), std::to_string(c.to) + ":1000");
    EXPECT_EQ(form_->ScrollBar1->value(), show::MediaBarPosition(c.to, 1000));
    EXPECT_EQ(form_->Timer2->Enabled(), c.button == MediaButton::Play);
  }
  // A length of 0 never divides.
  show::media.MediaLength = 0;
  Press(MediaButton::Step);
  EXPECT_EQ(media.position, 0);
  EXPECT_EQ(form_->ScrollBar1->value(), 0);
}

// The bar at 50 of a medium of 1000 ms: 500, paused until play.
TEST_F(MediaTest, PositionBarSeeksAndPauses) {
  platform::ScriptedMedia media;
  Picture("bild1.jpg");
  show_.Write("bild1.mp3", "ID3");
  Pages({"bild1.jpg;Eins"});
  show::showState.MediaPanelShown = true;
  Load(0);
  ASSERT_TRUE(form_->Timer2->Enabled());
  form_->ScrollBar1Scroll(QAbstractSlider::SliderMove, 50);
  EXPECT_EQ(media.position, 500);
  EXPECT_EQ(media.mode, MediaMode::Paused);
  EXPECT_EQ(Position(), "500:1000");
  EXPECT_FALSE(form_->Timer2->Enabled());
  // A page step of the bar itself.
  form_->ScrollBar1->setValue(50);
  form_->ScrollBar1->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(media.position, 600);
  EXPECT_EQ(Position(), "600:1000");
  Press(MediaButton::Play);
  EXPECT_EQ(media.mode, MediaMode::Playing);
  EXPECT_EQ(media.position, 600);
  EXPECT_TRUE(form_->Timer2->Enabled());
  // Getting the focus pauses too.
  form_->ScrollBar1Enter();
  EXPECT_EQ(media.mode, MediaMode::Paused);
  EXPECT_FALSE(form_->Timer2->Enabled());
}

// Paused media outlive StopMedia; stop and play go on where it stood.
TEST_F(MediaTest, LiveStopWhilePausedKeepsTheMediumAndPlayResumes) {
  SkipWithoutSound();
  Picture("bild1.jpg");
  Tone("bild1.mp3", 3.0);
  Pages({"bild1.jpg;Eins"});
  show::showState.MediaPanelShown = true;
  Load(0);
  ASSERT_TRUE(PumpUntil([] { return show::Form1->MediaPlayer1->Position() > 600; }, 8000));
  form_->ScrollBar1Enter();
  ASSERT_EQ(Mode(), MediaMode::Paused);
  const std::int64_t length = show::media.MediaLength;
  show::StopMedia();
  EXPECT_EQ(Mode(), MediaMode::Paused);
  EXPECT_EQ(show::media.MediaLength, length);
  EXPECT_TRUE(Shown(form_->Panel3));

  Press(MediaButton::Stop);
  EXPECT_EQ(Mode(), MediaMode::Stopped);
  const std::int64_t halted = form_->MediaPlayer1->Position();
  EXPECT_GT(halted, 600);
  EXPECT_FALSE(form_->Timer2->Enabled());
  Press(MediaButton::Play);
  EXPECT_EQ(Mode(), MediaMode::Playing);
  EXPECT_TRUE(form_->Timer2->Enabled());
  std::int64_t first = -1;
  ASSERT_TRUE(PumpUntil([&] {
    const std::int64_t p = show::Form1->MediaPlayer1->Position();
    if (first < 0 && p != halted) first = p;
    return p > halted + 200;
  }, 8000));
  EXPECT_GE(first, halted - 20) << "began again from the start";

  // Stopped or playing, StopMedia closes it and clears the panel.
  show::StopMedia();
  EXPECT_EQ(Mode(), MediaMode::NotOpen);
  EXPECT_FALSE(Shown(form_->Panel3));
  EXPECT_FALSE(form_->ScrollBar1->isEnabled());
  EXPECT_FALSE(form_->MediaPlayer1->isEnabled());
}

TEST_F(MediaTest, LiveVideoPagesGetTheirPanelSize) {
  SkipWithoutSound();
  Picture("bild.jpg");
  Video("breit.wmv", 1280, 720, 2.0);
  Video("klein.wmv", 640, 480, 0.6);
  Tone("lied.mp3", 1.0);
  Pages({"breit.wmv;Breit", "klein.wmv;Klein", "lied.mp3;Lied", "bild.jpg;Bild"});
  struct Case {
    int page;
    int modeBefore;
    bool frame;
    QRect panel;  // empty: no video panel
    int modeAfter;
  } cases[] = {
      {0, 1, false, {180, 253, 920, 518}, 2},  // wider than 4/5 of the screen: 920 wide from now on
      {1, 2, true, {180, 167, 920, 690}, 2},
      {1, 1, false, {320, 272, 640, 480}, 1},  // own size (after Alt)
      {2, 1, false, {}, 1},                    // an MP3 page plays without pictures
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " mode " << c.modeBefore);
    show::showState.VideoSizeMode = c.modeBefore;
    show::showState.VideoFrame = c.frame;
    Load(c.page);
    EXPECT_TRUE(show::showState.ExtPlayerRunning);
    EXPECT_TRUE(show::showState.MediaIsWmv);
    EXPECT_TRUE(show::MediaPlaying());
    EXPECT_EQ(show::showState.VideoSizeMode, c.modeAfter);
    EXPECT_TRUE(form_->Timer2->Enabled());
    EXPECT_TRUE(form_->ScrollBar1->isEnabled());
    if (c.panel.isEmpty()) {
      EXPECT_FALSE(Shown(form_->Panel4));
      continue;
    }
    ASSERT_TRUE(Shown(form_->Panel4));
    EXPECT_EQ(form_->Panel4->geometry(), c.panel);
    EXPECT_EQ(form_->Panel4->frameShape(), c.frame ? QFrame::Box : QFrame::NoFrame);
    EXPECT_TRUE(InFront(form_->Panel4, form_->ScrollBox1));
    EXPECT_TRUE(InFront(form_->Panel1, form_->Panel4));  // the navigator stays usable
    EXPECT_TRUE(InFront(form_->Panel5, form_->Panel4));  // and the caption readable
    auto* view = form_->Panel4->findChild<platform::VideoView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), c.panel.size());
  }
  // The pictures arrive while it plays; the next page ends the video.
  ASSERT_TRUE(PumpUntil([] { return !show::MediaPlaying(); }, 10000));
  Load(0);
  ASSERT_TRUE(PumpUntil([&] {
    auto* view = form_->Panel4->findChild<platform::VideoView*>();
    return view && !view->Frame().isNull();
  }, 8000)) << "no picture reached the video panel";
  Load(3);
  EXPECT_FALSE(Shown(form_->Panel4));
  EXPECT_EQ(Mode(), MediaMode::NotOpen);
  EXPECT_TRUE(dialogs_.Messages().empty()) << dialogs_.Messages()[0];
}

// In the external-player mode media pages go to the desktop.
TEST_F(MediaTest, ExternalPlayerModeHandsMediaPagesToTheDesktop) {
  platform::ScriptedMedia media;
  show_.Write("film.wmv", "WMV");
  show_.Write("lied.mp3", "ID3");
  Pages({"film.wmv;Film", "lied.mp3;Lied"});
  show::showState.ExtPlayerMode = true;
  Load(0);
  Load(1);
  EXPECT_EQ(opened_, (std::vector<std::string>{show_.Join("film.wmv"), show_.Join("lied.mp3")}));
  EXPECT_TRUE(media.log.empty());
  EXPECT_FALSE(show::showState.MediaIsWmv);
  EXPECT_TRUE(show::showState.ExtPlayerRunning);
  EXPECT_FALSE(Shown(form_->Panel4));

  show::showState.ExtPlayerMode = false;
  Load(0);
  EXPECT_EQ(opened_.size(), 2u);
  EXPECT_EQ(media.log, (std::vector<std::string>{"open " + show_.Join("film.wmv"), "display off", "play"}));
}

// A file that will not play, or no audio output: told once, the show goes on.
TEST_F(MediaTest, FailuresAreToldOnceAndTheShowGoesOn) {
  platform::ScriptedMedia media;
  media.openResult = platform::MediaOpen::Unplayable;
  Picture("a.jpg");
  Picture("b.jpg");
  show_.Write("a.mp3", "ID3");
  show_.Write("b.mp3", "ID3");
  Pages({"a.jpg;A", "b.jpg;B"});
  Load(0);
  Load(1);
  Load(0);
  EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{show::UnplayableMessage("a.mp3"),
                                                           show::UnplayableMessage("b.mp3")}));
  EXPECT_EQ(show::UnplayableMessage("a.mp3"), "\"a.mp3\" kann nicht abgespielt werden !");
  EXPECT_EQ(form_->Label11->text(), "1/2");
  EXPECT_FALSE(show::MediaPlaying());
  EXPECT_FALSE(Shown(form_->Panel3));
  // Not tried again.
  EXPECT_EQ(std::count(media.log.begin(), media.log.end(), "open " + show_.Join("a.mp3")), 1);

  media.openResult = platform::MediaOpen::NoDevice;
  dialogs_.shown.clear();
  Picture("c.jpg");
  show_.Write("c.mp3", "ID3");
  Pages({"c.jpg;C", "b.jpg;B", "c.jpg;C"});
  show_.Write("backsound.mp3", "ID3");
  show::showState.BacksoundExists = true;
  Load(0);
  Load(2);
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{show::NoAudioDeviceMessage});
  EXPECT_EQ(form_->Label11->text(), "3/3");
}

TEST_F(MediaTest, LiveUnplayableFileIsToldOnceWithoutHanging) {
  SkipWithoutSound();
  Picture("a.jpg");
  Picture("b.jpg");
  show_.Write("a.mp3", "ID3 und sonst nichts");
  Pages({"a.jpg;A", "b.jpg;B"});
  QElapsedTimer t;
  t.start();
  Load(0);
  EXPECT_LT(t.elapsed(), 4500);
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"\"a.mp3\" kann nicht abgespielt werden !"});
  Load(1);
  Load(0);
  EXPECT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(form_->Label11->text(), "1/2");
}

// The background music: started by every page while nothing plays, given
// way to a page sound and back, and switched off and on (F5).
TEST_F(MediaTest, BackgroundMusicGivesWayAndCanBeSwitchedOff) {
  platform::ScriptedMedia media;
  Picture("bild1.jpg");
  Picture("bild2.jpg");
  show_.Write("backsound.mp3", "ID3");
  show_.Write("bild2.mp3", "ID3");
  Pages({"bild1.jpg;Eins", "bild2.jpg;Zwei"});
  show::showState.BacksoundExists = true;
  const std::string music = "open " + show_.Join("backsound.mp3"), sound = "open " + show_.Join("bild2.mp3");
  using Log = std::vector<std::string>;
  Load(0);
  EXPECT_EQ(media.log, (Log{music, "play"}));
  media.log.clear();
  Load(1);  // the page sound replaces it
  EXPECT_EQ(media.log, (Log{"stop", "close", sound, "play"}));
  media.log.clear();
  media.Finish();
  Load(0);  // the sound is over: the music again
  EXPECT_EQ(media.log, (Log{music, "play", "stop", "close", music, "play"}));

  media.log.clear();
  show::ToggleBackgroundMusic();
  EXPECT_FALSE(show::media.BackmusicOn);
  EXPECT_TRUE(show::media.BackmusicMuted);
  EXPECT_EQ(media.log, (Log{"stop", "close"}));
  media.log.clear();
  Load(1);  // no music, but the page sound still plays
  EXPECT_EQ(media.log, (Log{sound, "play"}));
  show::PlayMedia("backsound.mp3");
  EXPECT_EQ(media.log.size(), 2u);

  media.log.clear();
  show::ToggleBackgroundMusic();
  EXPECT_TRUE(show::media.BackmusicOn);
  EXPECT_EQ(media.log, (Log{music, "play"}));  // from its start
  EXPECT_EQ(media.position, 0);
}

TEST_F(MediaTest, NavigatorMShowsAndHidesTheMediaPanel) {
  platform::ScriptedMedia media;
  Picture("bild1.jpg");
  Picture("bild2.jpg");
  show_.Write("bild1.mp3", "ID3");
  Pages({"bild1.jpg;Eins", "bild2.jpg;Zwei"});
  Load(1);
  form_->Label27Click();  // no sound on this page
  EXPECT_FALSE(show::showState.MediaPanelShown);
  Load(0);
  form_->Label27Click();
  EXPECT_TRUE(show::showState.MediaPanelShown);
  EXPECT_TRUE(Shown(form_->Panel3));
  EXPECT_TRUE(InFront(form_->Panel3, form_->ScrollBox1));
  form_->Label27Click();
  EXPECT_FALSE(show::showState.MediaPanelShown);
  EXPECT_FALSE(Shown(form_->Panel3));
  show::showState.SlideshowOn = true;
  form_->Label27Click();
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{show::SlideshowMessage});
  EXPECT_FALSE(show::showState.MediaPanelShown);
}

}  // namespace
