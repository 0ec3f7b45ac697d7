/*
 * Checks how a click test finds the target rectangles of a page and scores mouse clicks against
 * them. The first tests call the text search and the coordinate conversion directly. The next
 * group feeds JudgePictureClick with points and target lines and follows the counters in the
 * global show::showState. The last group opens the real window and sends mouse events to the page
 * picture, so that loading targets, judging and paging work together. Page flags and targets must
 * be in place before a click, and the global state is reset between tests because the totals would
 * otherwise run on.
 */
#include "show/clicktest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "environment/tempfolder.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "show/form1.h"
#include "show/navigation.h"
#include "show/pageengine.h"
#include "show/showlist.h"
#include "platform/jpeg.h"
#include "show/pictures.h"
#include "show/showstate.h"
#include "show/state.h"
#include "support/temp_dir.h"
#include "show_fixture.h"

namespace {

using Lines = std::vector<std::string>;

struct BlockCase {
  const char* text;
  int page;
  Lines want;
};

// A block starts on the line after its marker and ends before the next "#"; whatever else stands
// on the marker line is dropped. The target lines come back unchanged, blanks included, since
// taking them apart is left to the judging.
TEST(ClickTargetLines, FindsTheBlockOfThePage) {
  const BlockCase cases[] = {
      {"#1 Seite eins\r\n10,10,50,50\r\n 5 , 6 , 7 , 8\r\n#2\r\n1,1,2,2\r\n#\r\n", 1,
       {"10,10,50,50", " 5 , 6 , 7 , 8"}},
      {"#1 Seite eins\r\n10,10,50,50\r\n#2\r\n1,1,2,2\r\n#\r\n", 2, {"1,1,2,2"}},
      // "#1" is found before "#12" when both stand in ascending order.
      {"#1\r\n1,1,9,9\r\n#12\r\n2,2,8,8\r\n#\r\n", 1, {"1,1,9,9"}},
      {"#1\r\n1,1,9,9\r\n#12\r\n2,2,8,8\r\n#\r\n", 12, {"2,2,8,8"}},
      // Without "#1" the marker "#12" serves page 1.
      {"Kopf\r\n#12\r\n2,2,8,8\r\n#\r\n", 1, {"2,2,8,8"}},
      // A last block that no "#" follows has no targets.
      {"#1\r\n1,1,9,9\r\n#2\r\n3,3,4,4\r\n", 2, {}},
      // A page without a block takes the lines before the first "#", without the first.
      {"Kommentar\r\n0,0,100,100\r\n20,20,30,30\r\n#1\r\n1,1,9,9\r\n#\r\n", 5, {"0,0,100,100", "20,20,30,30"}},
      {"", 1, {}},
      {"#1\r\n#2\r\n", 1, {}},
      {"#1\n1,1,9,9\n#\n", 1, {"1,1,9,9"}},  // line feeds alone
  };
  for (const BlockCase& c : cases) EXPECT_EQ(show::ClickTargetLines(c.text, c.page), c.want) << c.text << " page " << c.page;
}

// Below scale 1 a coordinate becomes (value + 12) / scale: (100 + 12) / 0.5 = 224 and (60 + 12) /
// 0.5 = 144. From scale 1 upwards it is only divided, so 100 at scale 2 gives 50.
TEST(PicturePoint, ScalesAndAddsTheOffsetBelowScaleOne) {
  struct Case {
    int x, y;
    double scale;
    show::PicturePos want;
  } cases[] = {
      {100, 60, 0.5, {224, 144}},
      {100, 60, 1.0, {100, 60}},
      {100, 60, 2.0, {50, 30}},
      {5, 7, 2.0, {2, 4}},      // 2.5 and 3.5 round to the even neighbour
      {10, 20, 0.25, {88, 128}},
  };
  for (const Case& c : cases) EXPECT_EQ(show::PicturePoint(c.x, c.y, c.scale), c.want) << c.x << "," << c.y << " @" << c.scale;
}

class ClickJudgeTest : public ::testing::Test {
 protected:
  // Scale 1 makes control and picture coordinates equal, so the tests can give clicks directly in
  // target coordinates. The entry is an ordinary picture because title and blank pages are handled
  // differently.
  void SetUp() override {
    show::ResetShowState();
    show::ResetClickState();
    show::pictureState.PictureScale = 1.0;
    show::showState.PageEntry = "bild1.jpg";
    show::showState.ClickTestShow = true;
  }
  void TearDown() override {
    show::ResetShowState();
    show::pictureState.PictureScale = 1.0;
  }
  // What the page engine does when a click page is shown.
  void EnterClickPage() {
    show::showState.ClickPageActive = true;
    show::showState.PageClicksUsed = false;
    // Only the counters of the page go back to zero. TotalTargets and TotalHits are left alone, as
    // they run on over all pages of the show.
    show::showState.ClickCount = show::showState.PageTargetCount = show::showState.PageHitCount = 0;
  }
};

// Click number n is judged against target line n, not against all of them, so three targets allow
// three clicks. The blanks in the second line do not matter.
TEST_F(ClickJudgeTest, HitsMissesOnTheBorderAndUsedUpClicks) {
  const Lines targets = {"10,10,50,50", "100, 100, 200, 150", "0,0,20,20"};
  EnterClickPage();
  struct Step {
    int x, y;
    Lines messages;
  } steps[] = {
      {30, 30, {"RICHTIG - 1 Treffer von 3 erreicht !"}},
      {200, 120, {"FALSCH - 1 Treffer von 3 erreicht !"}},  // x on the right border
      {19, 19,
       {"RICHTIG - 2 Treffer von 3 erreicht !",
        "Alle Klicks dieser Bildseite sind verbraucht.\r2 Treffer von 3 erreicht !"}},
      {19, 19, {"Eine Wiederholung ist NICHT m\xF6glich !"}},
  };
  for (const Step& s : steps)
    EXPECT_EQ(show::JudgePictureClick(true, s.x, s.y, targets), s.messages) << s.x << "," << s.y;
  EXPECT_EQ(show::showState.TotalTargets, 3);
  EXPECT_EQ(show::showState.TotalHits, 2);
  EXPECT_FALSE(show::showState.ClickPageActive);
  EXPECT_TRUE(show::showState.PageClicksUsed);

  // Shown again: the totals keep growing, targets counted at the first click.
  EnterClickPage();
  EXPECT_EQ(show::showState.TotalTargets, 3);
  // The right button is judged like the left one here. The x of 10 lies on the left border of the
  // first target, so it is a miss, but as the first click of this visit it adds three more targets
  // to the total.
  EXPECT_EQ(show::JudgePictureClick(false, 10, 30, targets), Lines{"FALSCH - 0 Treffer von 3 erreicht !"});
  EXPECT_EQ(show::showState.TotalTargets, 6);
  EXPECT_EQ(show::showState.TotalHits, 2);
}

// A point must lie strictly between the borders. For 10 to 50 the outermost hits are 11 and 49,
// which the last check takes together.
TEST_F(ClickJudgeTest, BordersOnEverySideMiss) {
  for (show::PicturePos p : {show::PicturePos{10, 30}, {50, 30}, {30, 10}, {30, 50}, {10, 10}})
    EXPECT_FALSE(show::InsideTarget(10, 10, 50, 50, p)) << p.x << "," << p.y;
  EXPECT_TRUE(show::InsideTarget(10, 10, 50, 50, {11, 49}));
}

TEST_F(ClickJudgeTest, ScaledPictureIsJudgedInPicturePixels) {
  show::pictureState.PictureScale = 0.5;
  EnterClickPage();
  // (100, 60) is the picture point (224, 144).
  EXPECT_EQ(show::JudgePictureClick(true, 100, 60, {"220,140,230,150"}),
            (Lines{"RICHTIG - 1 Treffer von 1 erreicht !",
                   "Alle Klicks dieser Bildseite sind verbraucht.\r1 Treffer von 1 erreicht !"}));
  EXPECT_EQ(show::ClickPoint, (show::PicturePos{224, 144}));
}

// One line has three numbers and the other a letter. Each still uses up its click and counts as a
// target, but gives no verdict, so the third click is the first to report anything and also the
// last one allowed.
TEST_F(ClickJudgeTest, BadTargetLinesCountButAreNotJudged) {
  EnterClickPage();
  const Lines targets = {"10,10,50", "1,x,3,4", "0,0,99,99"};
  EXPECT_EQ(show::JudgePictureClick(true, 30, 30, targets), Lines{});
  EXPECT_EQ(show::JudgePictureClick(true, 30, 30, targets), Lines{});
  EXPECT_EQ(show::JudgePictureClick(true, 30, 30, targets).size(), 2u);
  EXPECT_EQ(show::showState.ClickCount, 3);
  EXPECT_EQ(show::showState.TotalHits, 1);
}

// The first click already brings the count to 1, past a target total of 0, so the page is never
// closed and the clicks just go on counting.
TEST_F(ClickJudgeTest, PageWithoutTargetsNeverUsesUpItsClicks) {
  EnterClickPage();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(show::JudgePictureClick(true, 30, 30, {}), Lines{});
  EXPECT_EQ(show::showState.ClickCount, 5);
  EXPECT_TRUE(show::showState.ClickPageActive);
  EXPECT_EQ(show::showState.TotalTargets, 0);
}

// Outside a click page a left click shows the point in picture pixels and is not counted. The
// target line passed in has no effect there.
TEST_F(ClickJudgeTest, OtherPagesShowCoordinatesOnALeftClickOnly) {
  show::pictureState.PictureScale = 0.5;
  EXPECT_EQ(show::JudgePictureClick(true, 100, 60, {"0,0,1,1"}), Lines{"X = 224 / Y = 144"});
  EXPECT_EQ(show::JudgePictureClick(false, 100, 60, {"0,0,1,1"}), Lines{});
  EXPECT_EQ(show::showState.ClickCount, 0);

  // Title and blank pages: control coordinates, on a click page only.
  show::showState.PageEntry = "titel2.jpg";
  EXPECT_EQ(show::JudgePictureClick(true, 100, 60, {}), Lines{});
  EnterClickPage();
  // Title and blank pages report the control coordinates unconverted, so the result is 100 / 60
  // although the scale is still 0.5.
  EXPECT_EQ(show::JudgePictureClick(true, 100, 60, {}), Lines{"X = 100 / Y = 60"});
  show::showState.PageEntry = "backgraph.jpg";
  EXPECT_EQ(show::JudgePictureClick(false, 100, 60, {}), Lines{});
  EXPECT_EQ(show::showState.ClickCount, 0);

  // While the slideshow runs nothing happens.
  show::showState.PageEntry = "bild1.jpg";
  // The click page is still active from EnterClickPage above, so it is the running slideshow alone
  // that keeps this click from being judged.
  show::showState.SlideshowOn = true;
  EXPECT_EQ(show::JudgePictureClick(true, 30, 30, {"0,0,99,99"}), Lines{});
  EXPECT_EQ(show::showState.ClickCount, 0);
}

class ClickWindowTest : public showtest::ShowWindowFixture {
 protected:
  void SetUp() override {
    Prepare();
    show::ResetShowState();
    show::pictureState.PictureScale = 1.0;
    OpenForm1();
  }
  void TearDown() override {
    // The hook set by a test refers to a local variable that no longer exists at this point, so it
    // is removed before the window is closed.
    platform::SetEndProgramHook(nullptr);
    CloseForm1();
    show::ResetShowState();
  }
};

TEST_F(ClickWindowTest, PressOnThePictureIsJudgedAgainstThePageBlock) {
  show::TForm1::SetMemoLines(form_->Memo4, {"Zielbereiche", "#1", "1,1,5,5", "#2 Hafen", "40,40,80,80",
                                            "0,0,10,10", "#"});
  // PageIndex counts from 0 and the markers from 1, so index 1 selects the "#2" block. It has to
  // be set before LoadClickTargets, which copies that block from Memo4 to Memo5.
  show::showState.PageIndex = 1;
  show::showState.PageEntry = "bild2.jpg";
  show::showState.ClickPageActive = true;
  show::LoadClickTargets();
  EXPECT_EQ(show::TForm1::MemoLines(form_->Memo5), (Lines{"40,40,80,80", "0,0,10,10"}));

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 70), QPointF(60, 70), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // sendEvent delivers the press before it returns, so message and counters can be checked at
  // once. One of the two targets is still open, hence no summary message.
  QApplication::sendEvent(form_->Image1, &press);
  EXPECT_EQ(dialogs_.Messages(), Lines{"RICHTIG - 1 Treffer von 2 erreicht !"});
  EXPECT_EQ(show::showState.TotalTargets, 2);
  EXPECT_EQ(show::showState.TotalHits, 1);
}

TEST_F(ClickWindowTest, ClickPageOfAShowCountsEveryVisit) {
  testsupport::TempDir showDir;
  QImage pic(400, 300, QImage::Format_RGB888);
  pic.fill(Qt::blue);
  ASSERT_TRUE(platform::SaveJpegFile(pic, showDir.Join("bild1.jpg"), 90));
  ASSERT_TRUE(platform::SaveJpegFile(pic, showDir.Join("bild2.jpg"), 90));
  // Paging away from the last page would end a click-test show.
  bool ended = false;
  // Ending the program is only noted in a flag, so an unwanted end shows up as a failed check and
  // does not stop the test run.
  platform::SetEndProgramHook([&ended](int) { ended = true; });
  showDir.Write("search.txt", "Ziele\r\n#1 Hafen\r\n100,100,200,200\r\n#\r\n");
  show::formState.ShowDir = showDir.path();
  // Three entries are needed: the test pages back from the second one, which must not be the last.
  form_->RichEdit1->setPlainText(QStringLiteral("bild1.jpg;Hafen,,gq\nbild2.jpg;Berge\nbild2.jpg;Gipfel"));
  show::PrepareShow();
  ASSERT_TRUE(show::showState.ClickTestShow);
  show::showState.PageIndex = 0;
  show::LoadPage();
  ASSERT_TRUE(show::showState.ClickPageActive);
  ASSERT_EQ(show::TForm1::MemoLines(form_->Memo5), Lines{"100,100,200,200"});

  // Reverses the conversion from control to picture point. At scale 0.5 the picture point 150 is
  // sent as 150 * 0.5 - 12 = 63, and (63 + 12) / 0.5 gives 150 again. The scale is read at each
  // press because showing a page may change it.
  auto press = [this](int x, int y) {
    // Control coordinates of a picture point at the scale the page was shown with.
    const double s = show::pictureState.PictureScale;
    const double o = s < 1 ? 12 : 0;
    QPointF at(x * s - o, y * s - o);
    QMouseEvent e(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_->Image1, &e);
  };
  press(150, 150);
  EXPECT_EQ(dialogs_.Messages(), (Lines{"RICHTIG - 1 Treffer von 1 erreicht !",
                                        "Alle Klicks dieser Bildseite sind verbraucht.\r1 Treffer von 1 erreicht !"}));
  // Paging on and back makes the page active again; the totals grow.
  show::ShowNextPage(*form_);
  EXPECT_EQ(show::showState.PageIndex, 1);
  EXPECT_FALSE(show::showState.ClickPageActive);
  show::ShowPreviousPage(*form_);
  EXPECT_EQ(show::showState.PageIndex, 0);
  EXPECT_TRUE(show::showState.ClickPageActive);
  dialogs_.shown.clear();
  press(150, 150);
  // The page has one target and is hit once on each of the two visits, so both totals stand at 2.
  EXPECT_EQ(show::showState.TotalTargets, 2);
  EXPECT_EQ(show::showState.TotalHits, 2);
  EXPECT_FALSE(ended);
}

}  // namespace
