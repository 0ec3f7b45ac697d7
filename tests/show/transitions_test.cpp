/*
 * Checks the wipes and fades between two pictures by recording each frame they draw. A transition
 * calls the platform's wait once per frame; the tests hook that call, copy the target picture
 * there and return at once, so the number of recorded copies is the number of frames.
 * TransitionTest calls the routines directly with tiny pictures, Image1 holding the old one and
 * Image2 the new. TransitionPageTest lets LoadPage choose and run them, so that the settings
 * carried from page to page in showState take part as well.
 */
#include "show/transitions.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QScrollArea>
#include <functional>
#include <memory>
#include <vector>

#include "environment/tempfolder.h"
#include "platform/dialogs.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "platform/widgets.h"
#include "show/form1.h"
#include "show/pageengine.h"
#include "show/pictures.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show_fixture.h"
#include "support/temp_dir.h"

namespace {

QImage Filled(int w, int h, int v) {
  QImage img(w, h, QImage::Format_RGB888);
  img.fill(QColor(v, v, v));
  return img;
}

// Every pixel different, so a band copied to the wrong place shows.
QImage Pattern(int w, int h) {
  // For the sizes used here, up to 10 wide and 6 high, the channels stay in range: red reaches 10
  // + 9 * 20 = 190, green falls to 200 - 5 * 30 = 50.
  QImage img(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixelColor(x, y, QColor(10 + x * 20, 200 - y * 30, 3 * x + y));
  return img;
}

// Reads the bytes directly, so the picture must be RGB888: three bytes a pixel, with c as 0 red, 1
// green, 2 blue.
int Channel(const QImage& img, int x, int y, int c = 0) { return img.constScanLine(y)[x * 3 + c]; }

class TransitionTest : public showtest::ShowWindowFixture {
 protected:
  // The format of 8 by 6 matches the pictures of most fade cases, and both transition flags are
  // on; a fade does not run if the old picture has another size or was shown without transitions.
  void SetUp() override {
    Prepare();
    show::ResetShowState();
    show::ResetPictureState();
    OpenForm1();
    show::formState.FormatWidth = 8;
    show::formState.FormatHeight = 6;
    show::showState.TransitionsOn = true;
    show::showState.TransitionsOnPrev = true;
    // Every frame is recorded as Image1 shows it; no test waits.
    platform::SetWaitHook([this](int) {
      frames_.push_back(form_->Image1->picture.copy());
      timerDuringFrames_.push_back(form_->Timer1->Enabled());
    });
  }
  void TearDown() override {
    // The hook reaches into the form, or into locals of a test that replaced it, so it is removed
    // before the form closes.
    platform::SetWaitHook(nullptr);
    CloseForm1();
  }
  void Pictures(const QImage& oldPic, const QImage& newPic) {
    form_->Image1->SetPicture(oldPic);
    form_->Image2->SetPicture(newPic);
  }

  std::vector<QImage> frames_;
  std::vector<bool> timerDuringFrames_;
};

// The step is speed times acceleration, plus 1 on screens wider than 1700, and at least 1. So 5 *
// 2 gives 10 at 1700 and 11 at 1701. The lower limit comes last: speed 0 at 1920 gives 0 + 1 = 1,
// where raising 0 to 1 first would end at 2.
TEST_F(TransitionTest, WipeStepFromSpeedAccelerationAndScreenWidth) {
  struct Case {
    int speed, accel, screenWidth, step;
  } cases[] = {
      {1, 1, 1280, 1}, {9, 1, 1280, 9},  {5, 3, 1280, 15}, {1, 1, 1920, 2},  {5, 2, 1700, 10},
      {5, 2, 1701, 11}, {0, 1, 1280, 1}, {0, 3, 1920, 1},  {-4, 2, 1920, 1}, {-4, 1, 1280, 1},
  };
  for (const Case& c : cases) {
    show::showState.TransitionAccel = c.accel;
    platform::SetScreen(platform::ScreenInfo{c.screenWidth, 1024, 96});
    EXPECT_EQ(show::WipeStepSize(c.speed), c.step) << c.speed << " " << c.accel << " " << c.screenWidth;
  }
}

// A wipe takes as many frames as steps fit into the side, rounded up: width 10 at step 3 needs 4,
// the last band being one pixel wide. Pixels not yet covered must still be the old picture, and
// after the last frame the target equals the source.
TEST_F(TransitionTest, WipesUncoverTheNewPictureBandByBand) {
  using Wipe = void (*)(platform::ImageBox*, platform::ImageBox*, int);
  // covered(frame, x, y): the pixel shows the new picture after that frame (0-based).
  struct Case {
    const char* name;
    Wipe wipe;
    int speed, frames;
    std::function<bool(int, int, int)> covered;
  } cases[] = {
      {"left", show::WipeFromLeft, 3, 4, [](int f, int x, int) { return x < 3 * (f + 1); }},
      {"right", show::WipeFromRight, 3, 4, [](int f, int x, int) { return x >= 10 - 3 * (f + 1); }},
      {"top", show::WipeFromTop, 3, 2, [](int f, int, int y) { return y < 3 * (f + 1); }},
      {"bottom", show::WipeFromBottom, 1, 4, [](int f, int, int y) { return y >= 3 - f; }},
      {"exact multiple", show::WipeFromLeft, 5, 2, [](int f, int x, int) { return x < 5 * (f + 1); }},
      {"speed 0 still ends", show::WipeFromRight, 0, 10, [](int f, int x, int) { return x >= 9 - f; }},
      {"wider than the picture", show::WipeFromTop, 9, 1, [](int, int, int) { return true; }},
  };
  const QImage newPic = Pattern(10, 4);
  const QImage oldPic = Filled(10, 4, 77);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frames_.clear();
    platform::ImageBox source, target;
    source.SetPicture(newPic);
    target.SetPicture(oldPic);
    // Replaces the hook of the fixture, which records Image1 and not this target.
    platform::SetWaitHook([&](int) { frames_.push_back(target.picture.copy()); });
    c.wipe(&source, &target, c.speed);
    ASSERT_EQ(frames_.size(), static_cast<std::size_t>(c.frames));
    for (int f = 0; f < c.frames; ++f)
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) {
          const QRgb want = c.covered(f, x, y) ? newPic.pixel(x, y) : oldPic.pixel(x, y);
          ASSERT_EQ(frames_[f].pixel(x, y), want) << "frame " << f << " at " << x << "," << y;
        }
    EXPECT_EQ(target.picture, newPic);
    EXPECT_TRUE(target.autoSize);
  }
}

// From the first frame on, the target has the size of the new picture, with the old 6 by 3 one at
// its top left and black around it. With step 4 the first band covers x = 0 to 3, so the three
// pixels looked at are still uncovered.
TEST_F(TransitionTest, WipeOverAPictureOfAnotherSizeCoversTheWholeFrame) {
  platform::ImageBox source, target;
  source.SetPicture(Pattern(10, 4));
  target.SetPicture(Filled(6, 3, 77));  // a zoomed or smaller old picture
  target.stretch = true;
  platform::SetWaitHook([&](int) { frames_.push_back(target.picture.copy()); });
  show::WipeFromLeft(&source, &target, 4);
  ASSERT_EQ(frames_.size(), 3u);
  ASSERT_EQ(frames_[0].size(), QSize(10, 4));
  EXPECT_EQ(Channel(frames_[0], 5, 2), 77);  // old picture where it was
  EXPECT_EQ(Channel(frames_[0], 7, 1), 0);   // black beyond it
  EXPECT_EQ(Channel(frames_[0], 4, 3), 0);
  EXPECT_EQ(target.picture, source.picture);
  EXPECT_FALSE(target.stretch);
}

TEST_F(TransitionTest, AlternatingWipesFollowThePageNumber) {
  // The first frame tells the side: which edge got the new picture first.
  struct Case {
    int kind, pageIndex;
    int x, y;  // a pixel the first frame must already show new
    int ox, oy;  // the opposite edge, still old
  } cases[] = {
      {3, 0, 0, 0, 7, 0},  // page 1: from the left
      {3, 1, 7, 0, 0, 0},  // page 2: from the right
      {3, 4, 0, 0, 7, 0},
      {6, 0, 0, 5, 0, 0},  // page 1: from the bottom
      {6, 1, 0, 0, 0, 5},  // page 2: from the top
  };
  // One pixel per frame keeps the opposite edge old in the first frame, and the frame count tells
  // the direction: 8 for the width, 6 for the height.
  show::showState.TransitionSpeed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " page " << c.pageIndex + 1);
    frames_.clear();
    Pictures(Filled(8, 6, 50), Filled(8, 6, 250));
    show::showState.TransitionKind = c.kind;
    show::showState.PageIndex = c.pageIndex;
    show::RunTransition(*form_);
    ASSERT_EQ(frames_.size(), c.kind == 3 ? 8u : 6u);
    EXPECT_EQ(Channel(frames_[0], c.x, c.y), 250);
    EXPECT_EQ(Channel(frames_[0], c.ox, c.oy), 50);
  }
}

// Both ends are drawn, so 64 steps make 65 frames. The double fade runs twice, down to black and
// up again, which gives 130 frames with black at 64 and 65; frame 65 + 32 holds (100 * 32) >> 6 =
// 50.
TEST_F(TransitionTest, FadesAndCrossFadeFrameByFrame) {
  // One grey level per picture; value(k) is what frame k holds.
  struct Case {
    const char* name;
    int kind, steps, oldV, newV;
    // A cross fade adds two weighted values. With 201 and 99 in 16 steps, frame 1 is (201 * 15 >>
    // 4) + (99 * 1 >> 4) = 188 + 6 = 194.
    std::vector<std::pair<int, int>> frameValue;  // frame index, value
    std::size_t frames;
  } cases[] = {
      // Old picture to black: (200 * k) >> 6 for k = 64 .. 0, then black to new.
      {"double fade, speed 5", 7, 64, 200, 100,
       {{0, 200}, {32, 100}, {63, 3}, {64, 0}, {65, 0}, {65 + 32, 50}, {129, 100}}, 130},
      {"double fade, speed 9", 7, 16, 255, 255, {{0, 255}, {1, 239}, {16, 0}, {17, 0}, {33, 255}}, 34},
      {"cross fade, speed 5", 8, 64, 200, 100, {{0, 200}, {32, 150}, {64, 100}}, 65},
      {"cross fade, speed 9", 8, 16, 200, 100, {{0, 200}, {8, 150}, {16, 100}}, 17},
      // Each half is cut on its own: 201*8>>4 = 100, 99*8>>4 = 49.
      {"cross fade cuts each half", 8, 16, 201, 99, {{8, 149}, {1, 194}}, 17},
      {"cross fade, speed 1", 8, 256, 0, 255, {{0, 0}, {128, 127}, {256, 255}}, 257},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frames_.clear();
    Pictures(Filled(8, 6, c.oldV), Filled(8, 6, c.newV));
    show::showState.TransitionKind = c.kind;
    show::showState.BlendStep = c.steps;
    show::RunTransition(*form_);
    ASSERT_EQ(frames_.size(), c.frames);
    for (auto [frame, value] : c.frameValue) {
      // The first and last pixel, in different channels, show that the whole area is blended.
      EXPECT_EQ(Channel(frames_[frame], 0, 0), value) << "frame " << frame;
      EXPECT_EQ(Channel(frames_[frame], 7, 5, 2), value) << "frame " << frame;
    }
  }
}

// At full weight, multiplying and shifting by the same power of two gives each value back
// unchanged, so the end frames must match to the pixel for all step counts.
TEST_F(TransitionTest, FadesEndExactlyOnTheirPictures) {
  const QImage oldPic = Pattern(8, 6);
  QImage newPic(8, 6, QImage::Format_RGB888);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) newPic.setPixelColor(x, y, QColor(255 - 6 * x * y, 17 * y, 31 * x));
  for (int steps : {256, 128, 64, 32, 16}) {
    SCOPED_TRACE(steps);
    frames_.clear();
    Pictures(oldPic, newPic);
    show::CrossFade(*form_, steps, 8, 6);
    ASSERT_EQ(frames_.size(), static_cast<std::size_t>(steps + 1));
    EXPECT_EQ(frames_.front(), oldPic);
    EXPECT_EQ(frames_.back(), newPic);

    frames_.clear();
    Pictures(oldPic, newPic);
    show::FadeToBlack(form_->Image1, 8, 6, steps);
    ASSERT_EQ(frames_.size(), static_cast<std::size_t>(steps + 1));
    EXPECT_EQ(frames_.front(), oldPic);
    EXPECT_EQ(frames_.back(), Filled(8, 6, 0));
    // The frames are not cleared here, so the second fade is recorded behind the first and its
    // black start sits at steps + 1.
    show::FadeFromBlack(form_->Image2, form_->Image1, 8, 6, steps);
    ASSERT_EQ(frames_.size(), static_cast<std::size_t>(2 * (steps + 1)));
    EXPECT_EQ(frames_[steps + 1], Filled(8, 6, 0));
    EXPECT_EQ(frames_.back(), newPic);
    EXPECT_EQ(form_->Image2->picture, newPic);  // the source is left alone
  }
}

// Kind 0 draws nothing, and the fades need a positive step count, an old picture of the same size
// and one that was shown with transitions. When they refuse, RunTransition leaves Image1 as it
// was; the page tests below show that LoadPage still puts the new picture there.
TEST_F(TransitionTest, FadesThatMustNotRunLeaveThePictureAlone) {
  struct Case {
    const char* name;
    int steps;
    bool prevOn;
    QSize oldSize;
  } cases[] = {
      {"no steps", 0, true, {8, 6}},
      {"negative steps", -4, true, {8, 6}},
      {"old picture shown without transitions", 64, false, {8, 6}},
      {"zoomed larger", 64, true, {10, 7}},
      {"zoomed smaller", 64, true, {6, 4}},
  };
  for (int kind : {0, 7, 8}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ": " << c.name);
      frames_.clear();
      const QImage oldPic = Filled(c.oldSize.width(), c.oldSize.height(), 90);
      Pictures(oldPic, Filled(8, 6, 180));
      show::showState.TransitionsOnPrev = c.prevOn;
      show::showState.TransitionKind = kind;
      show::showState.BlendStep = c.steps;
      show::RunTransition(*form_);
      EXPECT_TRUE(frames_.empty());
      EXPECT_EQ(form_->Image1->picture, oldPic);
    }
  }
}

TEST_F(TransitionTest, SlideshowTimerRestsDuringATransition) {
  for (int kind : {1, 7, 8}) {
    SCOPED_TRACE(kind);
    frames_.clear();
    timerDuringFrames_.clear();
    Pictures(Filled(8, 6, 10), Filled(8, 6, 20));
    show::showState.TransitionKind = kind;
    show::showState.BlendStep = 16;
    show::showState.TransitionSpeed = 9;
    show::showState.SlideshowOn = true;
    form_->Timer1->SetInterval(3000);
    form_->Timer1->SetEnabled(true);
    show::RunTransition(*form_);
    // Without a frame the loop below would check nothing and pass.
    ASSERT_FALSE(timerDuringFrames_.empty());
    for (bool on : timerDuringFrames_) EXPECT_FALSE(on);
    EXPECT_TRUE(form_->Timer1->Enabled());
    EXPECT_EQ(form_->Timer1->Interval(), 3000);
  }
  // Without a slideshow the timer is not touched.
  show::showState.SlideshowOn = false;
  // The timer must not be switched on by the step that would resume it after a transition.
  form_->Timer1->SetEnabled(false);
  show::showState.TransitionKind = 8;
  show::RunTransition(*form_);
  EXPECT_FALSE(form_->Timer1->Enabled());
}

// The clock moves on by drawMs at each reading, and one such step lies between the start of a
// frame and its wait. The wait is what is left of 5 ms: 2 spent leaves 3, and 5 or 40 leave 0,
// never less. With the widgets hidden the wait is 0, but it is still called for each frame.
TEST_F(TransitionTest, EachFrameLastsAtLeastTheFrameTime) {
  std::uint64_t now = 1000, perRead = 0;
  platform::SetTickSource([&] { return now += perRead; });
  std::vector<int> waits;
  platform::SetWaitHook([&](int ms) { waits.push_back(ms); });
  struct Case {
    bool shown;
    std::uint64_t drawMs;  // clock advance per reading
    int wait;
  } cases[] = {{true, 0, 5}, {true, 2, 3}, {true, 5, 0}, {true, 40, 0}, {false, 0, 0}};
  for (const Case& c : cases) {
    form_->setVisible(c.shown);
    form_->ScrollBox1->setVisible(c.shown);
    form_->Image1->setVisible(c.shown);
    for (int kind : {4, 8}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << c.drawMs << " ms, shown " << c.shown);
      waits.clear();
      perRead = c.drawMs;
      Pictures(Filled(8, 6, 10), Filled(8, 6, 20));
      show::showState.TransitionKind = kind;
      show::showState.TransitionSpeed = 2;
      show::showState.BlendStep = 16;
      show::RunTransition(*form_);
      ASSERT_EQ(waits.size(), kind == 4 ? 3u : 17u);
      for (int ms : waits) EXPECT_EQ(ms, c.wait);
    }
  }
  // The clock refers to locals of this test, so it is taken out before they go.
  platform::SetTickSource(nullptr);
}

// --- Through the page engine ---

class TransitionPageTest : public TransitionTest {
 protected:
  // Turns off both transition flags that the base class switched on, so each test decides when
  // they begin, as on entering a show. LoadPage takes its pictures from ShowDir.
  void SetUp() override {
    TransitionTest::SetUp();
    show::formState.FormatWidth = 120;
    show::formState.FormatHeight = 90;
    show::showState.TransitionsOn = false;
    show::showState.TransitionsOnPrev = false;
    show::formState.ShowDir = show_.path();
    show::showState.ShowActive = true;
    form_->resize(1280, 1024);
    form_->ScrollBox1->setGeometry(0, 0, 1280, 1024);
  }
  // JPEG is lossy, so the tests compare with the loaded pictures and not with the colours given
  // here.
  void Picture(const std::string& name, int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(c);
    ASSERT_TRUE(platform::SaveJpegFile(img, show_.Join(name), 95));
  }
  void Load(int index) {
    frames_.clear();
    show::showState.PageIndex = index;
    show::LoadPage();
  }

  testsupport::TempDir temp_;
  testsupport::ScopedTmpdir tmpdir_{temp_.path()};
};

// A page fades in only if the one before was shown with transitions, so the first page merely sets
// that flag and the second fades. Its picture is 60 wide in a format of 120, leaving black bars of
// 30 on either side; x = 5 lies in one. The title page clears the flag again, so the page after it
// appears without a fade.
TEST_F(TransitionPageTest, PagingWithTransitionsOnCrossFadesIntoTheNewPicture) {
  Picture("eins.jpg", 120, 90, QColor(200, 40, 40));
  Picture("zwei.jpg", 60, 90, QColor(40, 40, 200));
  show::BuildPageLists({"eins.jpg;Eins", "zwei.jpg;Zwei", "titel1.jpg;Titel", "eins.jpg;Eins"});
  show::showState.TransitionsOn = true;  // as the settings switch them on
  show::showState.TransitionKind = 8;
  show::showState.BlendStep = 16;

  Load(0);  // the picture before was not shown with transitions: no fade
  EXPECT_TRUE(frames_.empty());
  EXPECT_TRUE(show::showState.TransitionsOnPrev);
  const QImage first = form_->Image1->picture.copy();
  ASSERT_EQ(first.size(), QSize(120, 90));

  Load(1);
  ASSERT_EQ(frames_.size(), 17u);
  EXPECT_EQ(frames_.front(), first);
  EXPECT_EQ(frames_.back(), form_->Image2->picture);
  EXPECT_EQ(form_->Image1->picture, form_->Image2->picture);
  EXPECT_EQ(form_->Image1->size(), QSize(120, 90));
  EXPECT_EQ(Channel(form_->Image1->picture, 5, 45), 0);  // letterbox bar of the narrow picture
  // Halfway both pictures show at half strength.
  const int mid = Channel(frames_[8], 60, 45);
  // Each half is cut to a whole number on its own, so the sum can be one below the true mean.
  EXPECT_NEAR(mid, (Channel(first, 60, 45) + Channel(frames_.back(), 60, 45)) / 2, 1);

  Load(2);  // a title page: no transition, and the next fade must not blend it
  EXPECT_TRUE(frames_.empty());
  EXPECT_FALSE(show::showState.TransitionsOnPrev);
  Load(3);
  EXPECT_TRUE(frames_.empty());
  EXPECT_EQ(form_->Image1->picture, form_->Image2->picture);
  EXPECT_EQ(form_->Image1->picture.size(), QSize(120, 90));
}

// The words after "gc" set kind 2 and speed 9 for the pages that follow. Unlike a fade, the wipe
// also runs on the page right after one without transitions. With a width of 120 the first frame
// of a wipe from the right covers x = 111 to 119.
TEST_F(TransitionPageTest, PageWordChoosesAWipeForTheFollowingPages) {
  Picture("eins.jpg", 120, 90, QColor(200, 200, 40));
  Picture("zwei.jpg", 120, 90, QColor(40, 200, 200));
  // "gc" is also this page's command item, so this page itself has no transition.
  show::BuildPageLists({"eins.jpg;Start,gc,2,9", "zwei.jpg;Zwei", "eins.jpg;Eins", "zwei.jpg;Ende"});
  Load(0);
  EXPECT_TRUE(frames_.empty());
  EXPECT_EQ(show::showState.TransitionKind, 2);
  EXPECT_EQ(show::showState.TransitionSpeed, 9);
  EXPECT_EQ(show::showState.BlendStep, 16);
  EXPECT_TRUE(show::showState.SlideshowOn);  // "gc" on the first page starts the slideshow

  Load(1);  // the previous page was shown without transitions: Image1 stays hidden meanwhile
  EXPECT_EQ(frames_.size(), 14u);  // ceil(120 / 9)
  EXPECT_EQ(form_->Image1->picture, form_->Image2->picture);

  Load(2);
  ASSERT_EQ(frames_.size(), 14u);
  // From the right: the right edge is new first, the left edge last.
  EXPECT_EQ(frames_[0].pixel(119, 45), form_->Image2->picture.pixel(119, 45));
  EXPECT_NE(frames_[0].pixel(0, 45), form_->Image2->picture.pixel(0, 45));
  EXPECT_EQ(form_->Image1->picture, form_->Image2->picture);
  // Load clears the frames but not this list, so it covers the wipes of both pages.
  for (bool on : timerDuringFrames_) EXPECT_FALSE(on);
  EXPECT_TRUE(form_->Timer1->Enabled());

  show::showState.TransitionKind = 0;  // a plain cut: no frame at all
  Load(3);
  EXPECT_TRUE(frames_.empty());
  EXPECT_EQ(form_->Image1->picture, form_->Image2->picture);
}

}  // namespace
