/*
 * Tests page commands in three layers: the parsing and geometry functions on plain values, single
 * commands run on a test picture, and whole page loads that run commands from a page entry or from
 * the animation script. The picture tests share one path: Picture sets the page, Run executes an
 * entry, and Shown gives the result for pixel checks. Waiting is checked through clock_, whose
 * value is compared to the millisecond. CommandDelay and showState carry over from one Run to the
 * next inside a test, so the order of the calls matters there.
 */
#include "show/pagecommands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "show/form1.h"
#include "show/pageengine.h"
#include "show/showlist.h"
#include "show/showstate.h"

namespace {

using show::CommandWord;
using showtest::Uniform;

QColor At(const QImage& img, int x, int y) { return img.pixelColor(x, y); }
const QColor kYellow(255, 255, 0), kRed(255, 0, 0), kWhite(255, 255, 255), kBlack(0, 0, 0);

// Takes the same two steps for each entry: split at the commas into a fixed array, then read the
// command from the items. Items the split leaves alone are the empty strings of args{}, which is
// how a short entry shows up as missing arguments.
show::PageCommand Parse(const std::string& text) {
  std::array<std::string, show::kPageListSize> args{};
  show::SplitPageArgs(text, args);
  return show::ParsePageCommand(args);
}

// Item 0 is the page's file and item 1 the command word, read without regard to case or
// surrounding spaces. Each word then needs a fixed count of integers: rect takes six, so
// "rect,2,0,1,2,3" with five is no command at all. A text command without its words still counts.
TEST(PageCommandWords, StrictArgumentCounts) {
  struct Case {
    const char* text;
    // None covers more than misspelt words: gc and anim mean something to a page, yet this parser
    // does not take them as drawing commands.
    CommandWord word;
    // Must be empty when the word is None. "img,1,5,x,100" expects {} and not {1, 5}, so numbers
    // read before the bad item may not leak out.
    std::vector<int> numbers;
    // The trailing text or file name, cut at the next comma. File names lose the spaces around
    // them: " Insel.jpg " becomes "Insel.jpg".
    const char* text2;
  } cases[] = {
      {"Bild,img,1,5,50,100", CommandWord::Img, {1, 5, 50, 100}, ""},
      {"Bild, IMG , 1, 5 ,50,100", CommandWord::Img, {1, 5, 50, 100}, ""},
      {"Bild,img,1,5,50,100,7", CommandWord::Img, {1, 5, 50, 100}, ""},  // further items are not read
      {"Bild,img,$10,5,50,100", CommandWord::Img, {16, 5, 50, 100}, ""},  // the integer conversion
      {"Bild,img,1,5,50", CommandWord::None, {}, ""},
      {"Bild,img,1,5,x,100", CommandWord::None, {}, ""},
      {"Bild,img,1,5,,100", CommandWord::None, {}, ""},
      {"Bild,img,1.5,5,50,100", CommandWord::None, {}, ""},
      {"Bild,text,24,0,10,10,Hallo,Welt", CommandWord::Text, {24, 0, 10, 10}, "Hallo"},
      {"Bild,text,24,0,10,10", CommandWord::Text, {24, 0, 10, 10}, ""},
      {"Bild,text,24,0,10", CommandWord::None, {}, ""},
      {"Bild,line,4,1,100,100,100,300,20,50", CommandWord::Line, {4, 1, 100, 100, 100, 300, 20, 50}, ""},
      {"Bild,line,4,1,100,100,100,300,20", CommandWord::None, {}, ""},
      {"Bild,rect,2,0,1,2,3,4", CommandWord::Rect, {2, 0, 1, 2, 3, 4}, ""},
      {"Bild,rect,2,0,1,2,3", CommandWord::None, {}, ""},
      {"Bild,izoom,150,10,1,2,3,4,2", CommandWord::Izoom, {150, 10, 1, 2, 3, 4, 2}, ""},
      {"Bild,izoom,150,10,1,2,3,4", CommandWord::None, {}, ""},
      {"Bild,pip,200,0,2,10,10, Insel.jpg ", CommandWord::Pip, {200, 0, 2, 10, 10}, "Insel.jpg"},
      {"Bild,pip,200,0,2,10", CommandWord::None, {}, ""},
      {"Bild,blob,5", CommandWord::Blob, {5}, ""},
      {"Bild,blob", CommandWord::None, {}, ""},
      {"Bild,zoom,-200,10", CommandWord::Zoom, {-200, 10}, ""},
      {"Bild,zoom,200", CommandWord::None, {}, ""},
      {"Bild,sc, Lied.mp3", CommandWord::Sc, {}, "Lied.mp3"},
      {"Bild,time,300", CommandWord::Time, {300}, ""},
      {"Bild,time", CommandWord::None, {}, ""},
      {"Bild,gc,3,5", CommandWord::None, {}, ""},
      {"Bild,anim", CommandWord::None, {}, ""},
      {"Bild,fade,1", CommandWord::None, {}, ""},
      {"Bild", CommandWord::None, {}, ""},
  };
  for (const Case& c : cases) {
    const show::PageCommand cmd = Parse(c.text);
    EXPECT_EQ(cmd.word, c.word) << c.text;
    EXPECT_EQ(cmd.numbers, c.numbers) << c.text;
    EXPECT_EQ(cmd.text, c.text2) << c.text;
  }
}

// A block starts after the line holding "#" and the page number and ends at the next "#". The
// search is for plain text, not for whole numbers, which decides several of the cases.
TEST(PageCommandWords, AnimationBlocks) {
  struct Case {
    const char* script;
    // Counted from 1, unlike PageIndex: loading index 0 runs the block "#1".
    int page;
    // A line end just before the closing "#" adds no empty line, but a blank line inside the block
    // is kept. Both CR LF and a lone LF end a line.
    std::vector<std::string> lines;
  } cases[] = {
      // "#3" runs up to "#4".
      {"#1\r\nrect,a\r\n#3\r\nimg,b\r\nzoom,c\r\n#4\r\nline,d\r\n#", 3, {"img,b", "zoom,c"}},
      // "#1" finds its own block when "#10" comes later...
      {"#1\r\ny\r\n#10\r\nx\r\n#11\r\n", 1, {"y"}},
      // ...but a plain substring: an earlier "#10" is the first "#1".
      {"#10\r\nx\r\n#1\r\ny\r\n#2\r\n", 1, {"x"}},
      // The rest of the marker line is dropped with it.
      {"#3 Hafen\r\nrect\r\n#4", 3, {"rect"}},
      // The last block needs a later "#".
      {"#1\r\na\r\n#2\r\nb\r\n", 2, {}},
      // Without its marker the page runs the text before the first "#",
      // without its first line.
      {"Kopf\r\nrect,1\r\nline,2\r\n#1\r\nx\r\n#2", 5, {"rect,1", "line,2"}},
      {"rect,1\r\nimg,2", 1, {}},
      {"#1\nrect\n\nimg\n#2", 1, {"rect", "", "img"}},
      {"", 1, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(show::AnimationLines(c.script, c.page), c.lines) << c.script;
}

TEST(PageCommandWords, LineDotsAndColours) {
  // The arguments are start, end, number of dots and dot index. 200 pixels in 20 parts gives 10 a
  // dot, so dot 1 is at y 110 and dot 20 exactly on the end point, 300.
  for (int i = 1; i <= 20; ++i)
    EXPECT_EQ(show::LineDot(100, 100, 100, 300, 20, i), std::make_pair(100, 100 + 10 * i));
  // Halves go to the even neighbour.
  const std::pair<int, int> diagonal[] = {{2, 1}, {5, 2}, {8, 4}, {10, 5}};
  // The x values before rounding are 2.5, 5, 7.5 and 10: 2.5 goes down to 2 while 7.5 goes up to
  // 8. For y, 1.25, 2.5, 3.75 and 5 give 1, 2, 4 and 5.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(show::LineDot(0, 0, 10, 5, 4, i), diagonal[i - 1]) << i;
  // A horizontal line stays exactly on its row, a vertical one on its column.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(show::LineDot(7, 9, 1, 9, 3, i).second, 9);
    EXPECT_EQ(show::LineDot(7, 9, 7, 1, 3, i).first, 7);
  }
  EXPECT_EQ(show::CommandColor(0), platform::kBlack);
  EXPECT_EQ(show::CommandColor(1), platform::MakeRgb(255, 255, 0));
  EXPECT_EQ(show::CommandColor(2), platform::MakeRgb(255, 0, 0));
  // Unknown codes, negative ones included, fall back to black, so a command with a wrong colour
  // still draws.
  EXPECT_EQ(show::CommandColor(7), platform::kBlack);
  EXPECT_EQ(show::CommandColor(-1), platform::kBlack);
}

class PageCommandTest : public showtest::PictureCommandFixture {
 protected:
  // JPEG is lossy even at 95, so colours read back from such a file are tested by range where they
  // are not plain black or white. A failed ASSERT leaves only this helper; the calling test runs
  // on and is still reported as failed.
  void Jpeg(const std::string& name, const QImage& img) {
    ASSERT_TRUE(platform::SaveJpegFile(img, show_.Join(name), 95));
  }
  std::vector<std::string> Messages() const { return dialogs_.Messages(); }
};

// WaitMs returns true when Escape ended the wait and false when the time ran out.
TEST_F(PageCommandTest, WaitSleepsUntilMoreThanItsTimeHasPassed) {
  std::vector<int> sleeps;
  onSleep = [&](int ms) { sleeps.push_back(ms); };
  EXPECT_FALSE(show::WaitMs(300));
  // The wait ends once the elapsed time exceeds 300, not when it reaches it. The same extra
  // millisecond explains 1001, 2001 and the steps of 51 in the tests below.
  EXPECT_EQ(clock_, 301u);
  EXPECT_EQ(messagePasses_, 1);  // once at the start, never while it sleeps
  int total = 0;
  for (int ms : sleeps) {
    EXPECT_GT(ms, 0);
    EXPECT_LE(ms, 10);  // wakes often enough for Escape
    total += ms;
  }
  EXPECT_EQ(total, 301);

  // Zero and negative times return before any sleep or message pass, so clock and counter keep the
  // values from the first wait.
  for (int ms : {0, -5}) {
    EXPECT_FALSE(show::WaitMs(ms));
    EXPECT_EQ(clock_, 301u);
    EXPECT_EQ(messagePasses_, 1);
  }

  // Escape pressed while it sleeps ends it.
  clock_ = 0;
  onSleep = [this](int) {
    if (clock_ >= 100) platform::FeedKeyDown(platform::LatchKey::Escape);
  };
  EXPECT_TRUE(show::WaitMs(1000));
  EXPECT_GE(clock_, 100u);
  // No sleep is longer than 10 ms, so the key press is noticed at most that much later.
  EXPECT_LE(clock_, 110u);
  // The key fed above is still down. Left that way, it could end the next wait by itself and the
  // latch would not be tested.
  platform::ResetKeys();

  // A press before the wait (latched) ends it at once.
  clock_ = 0;
  // The key is up again before WaitMs looks, so only the remembered press can end the wait.
  platform::FeedKeyDown(platform::LatchKey::Escape);
  platform::FeedKeyUp(platform::LatchKey::Escape);
  EXPECT_TRUE(show::WaitMs(1000));
  EXPECT_EQ(clock_, 0u);
}

// The numbers are pen width, colour code and two corners. The far corner is exclusive: 15,12 puts
// the last column at 14 and the last row at 11.
TEST_F(PageCommandTest, FramesInTheirColour) {
  struct Case {
    const char* text;
    QColor colour;
    int width;
  } cases[] = {
      {"Bild,rect,1,0,5,5,15,12", kBlack, 1}, {"Bild,rect,1,7,5,5,15,12", kBlack, 1},
      {"Bild,rect,1,1,5,5,15,12", kYellow, 1}, {"Bild,rect,1,2,5,5,15,12", kRed, 1},
      {"Bild,rect,3,2,5,5,15,12", kRed, 3},
  };
  for (const Case& c : cases) {
    Picture(Uniform(40, 30, Qt::white));
    Run(c.text);
    const QImage& img = Shown();
    // The outline runs through x 5..14 and y 5..11.
    for (const QPoint p : {QPoint(5, 5), QPoint(14, 5), QPoint(5, 11), QPoint(14, 11), QPoint(9, 5), QPoint(5, 8)})
      EXPECT_EQ(At(img, p.x(), p.y()), c.colour) << c.text << " at " << p.x() << "," << p.y();
    EXPECT_EQ(At(img, 9, 8), kWhite) << c.text;  // the brush is clear
    EXPECT_EQ(At(img, 20, 20), kWhite) << c.text;
    // A wide pen is centred on the outline.
    EXPECT_EQ(At(img, 4, 8), c.width == 3 ? c.colour : kWhite) << c.text;
    // A pen of width 3 on column 5 covers 4 to 6, so column 3 stays white for both widths.
    EXPECT_EQ(At(img, 3, 8), kWhite) << c.text;
  }
}

TEST_F(PageCommandTest, LineDrawsItsDotsOneByOne) {
  Picture(Uniform(200, 400, Qt::white));
  std::vector<std::uint64_t> times;
  // Stamps the clock at each frame, which shows that the dots appear singly and not all at the
  // end.
  recorder_->onFrame = [&](int) { times.push_back(clock_); };
  Run("Bild,line,4,1,100,100,100,300,20,50");
  const QImage& img = Shown();
  // An ASSERT, because the loop below indexes times up to 19.
  ASSERT_EQ(times.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    // After the command's delay, 50 ms apart.
    EXPECT_EQ(times[static_cast<std::size_t>(i)], 1001u + 51u * static_cast<unsigned>(i)) << i;
    EXPECT_EQ(At(img, 100, 110 + 10 * i), kYellow) << i;
    EXPECT_EQ(At(img, 100, 115 + 10 * i), kWhite) << i;  // between the dots
  }
  EXPECT_EQ(At(img, 100, 104), kWhite);  // the start point is not drawn
  // Scans the whole picture for strays: a dot 4 wide may reach at most 2 pixels from column 100.
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 200; ++x)
      if (At(img, x, y) != kWhite) {
        ASSERT_LE(std::abs(x - 100), 2) << x << "," << y;
      }
}

TEST_F(PageCommandTest, ThinLineSetsOnePixelADot) {
  Picture(Uniform(30, 60, Qt::white));
  Run("Bild,line,1,2,10,10,10,50,4,0");
  int red = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 30; ++x)
      if (At(Shown(), x, y) == kRed) ++red;
  // The count over the whole picture together with the four positions below proves that nothing
  // else was coloured.
  EXPECT_EQ(red, 4);
  for (int y : {20, 30, 40, 50}) EXPECT_EQ(At(Shown(), 10, y), kRed) << y;
}

// The first entry has equal start and end points, the second asks for zero dots. Both are valid
// commands, so the delay and its hourglass still happen.
TEST_F(PageCommandTest, LineWithoutLengthOrStepsDrawsNothing) {
  for (const char* text : {"Bild,line,4,1,50,50,50,50,20,10", "Bild,line,4,1,10,10,50,50,0,10"}) {
    Picture(Uniform(100, 100, Qt::white));
    bool hourglassWhileWaiting = false;
    onSleep = [&](int) { hourglassWhileWaiting = QApplication::overrideCursor() != nullptr; };
    Run(text);
    EXPECT_EQ(Shown(), Uniform(100, 100, Qt::white)) << text;
    EXPECT_TRUE(hourglassWhileWaiting) << text;
    // Qt keeps override cursors on a stack, so a null here means that the command took back the
    // one it set, even on the path that draws nothing.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << text;
  }
}

TEST_F(PageCommandTest, TextOnItsBox) {
  // Black text on a white box, red text on a black box.
  struct Case {
    const char* text;
    QColor ink, box;
  } cases[] = {{"Bild,text,24,0,20,20,Hallo", kBlack, kWhite}, {"Bild,text,24,2,20,20,Hallo", kRed, kBlack}};
  // Differs from ink and box in both cases, so a pixel tells whether it belongs to the page, the
  // box or the letters.
  const QColor page(0, 128, 255);
  for (const Case& c : cases) {
    Picture(Uniform(300, 120, page));
    Run(c.text);
    const QImage& img = Shown();
    EXPECT_EQ(At(img, 17, 17), c.box) << c.text;  // the wide pen reaches beyond the text
    EXPECT_EQ(At(img, 12, 12), page) << c.text;
    int ink = 0, other = 0;
    for (int y = 20; y < 45; ++y)
      for (int x = 20; x < 80; ++x) {
        const QColor p = At(img, x, y);
        if (p == c.ink) ++ink;
        else if (p != c.box) ++other;
      }
    // A loose lower bound, since the exact number of ink pixels depends on the font.
    EXPECT_GT(ink, 50) << c.text;
    EXPECT_EQ(other, 0) << c.text;  // no smoothing, no page colour inside the box
  }
  // The text ends at the next comma.
  Picture(Uniform(300, 120, page));
  Run("Bild,text,24,0,20,20,Hallo,Welt");
  // Kept by value, because the next Picture puts another page in its place.
  const QImage withComma = Shown();
  Picture(Uniform(300, 120, page));
  Run("Bild,text,24,0,20,20,Hallo");
  EXPECT_EQ(withComma, Shown());
}

// The pip numbers are width, frame, seconds to wait, and position. The frame's sign picks its
// colour: negative black, positive white. Only 0 makes black transparent. The file name is found
// whatever its case.
TEST_F(PageCommandTest, InsetPictures) {
  // Left half black, right half green.
  QImage inset = Uniform(100, 50, Qt::black);
  for (int y = 0; y < 50; ++y)
    for (int x = 50; x < 100; ++x) inset.setPixelColor(x, y, QColor(0, 200, 0));
  Jpeg("insel.jpg", inset);
  const QColor page(200, 30, 30);
  struct Case {
    const char* text;
    QColor blackPart, frameLeft, outside;
  } cases[] = {
      {"Bild,pip,200,0,2,10,10,insel.jpg", page, page, page},            // black lets the page through
      {"Bild,pip,200,-3,2,10,10,INSEL.JPG", kBlack, kBlack, page},       // black frame, nothing transparent
      {"Bild,pip,200,3,2,10,10,Insel.jpg", kBlack, kWhite, page},        // white frame
  };
  for (const Case& c : cases) {
    clock_ = 0;
    Picture(Uniform(400, 300, page));
    std::uint64_t drawnAt = 0;
    recorder_->onFrame = [&](int) { drawnAt = clock_; };
    Run(c.text);
    const QImage& img = Shown();
    // 1000 ms waited as 1001 plus 2 s waited as 2001 gives 3002. The clock is set back for each
    // case so that this sum holds.
    EXPECT_EQ(drawnAt, 1001u + 2001u) << c.text;  // the delay, then two seconds
    // 200 pixels wide, so 100 high, at (10, 10).
    EXPECT_EQ(At(img, 40, 60), c.blackPart) << c.text;
    const QColor green = At(img, 160, 60);
    EXPECT_LT(green.red(), 20) << c.text;
    EXPECT_GT(green.green(), 180) << c.text;
    EXPECT_EQ(At(img, 9, 60), c.frameLeft) << c.text;
    // The inset covers x 10 to 209 and y 10 to 109. This point and the next lie beyond its right
    // and lower edges, past the 3 pixel frame too.
    EXPECT_EQ(At(img, 250, 60), c.outside) << c.text;
    EXPECT_EQ(At(img, 100, 115), c.outside) << c.text;
    EXPECT_TRUE(Messages().empty()) << c.text;
  }
}

TEST_F(PageCommandTest, InsetPicturesOnlyFromTheShowFolder) {
  Jpeg("insel.jpg", Uniform(20, 20, Qt::green));
  // A readable JPEG that does exist, so "nicht gefunden" for it comes from where it lies and not
  // from a missing file.
  ASSERT_TRUE(platform::SaveJpegFile(Uniform(20, 20, Qt::green), start_.Join("aussen.jpg"), 90));
  ASSERT_TRUE(platform::WriteFileAtomic(show_.Join("kaputt.jpg"), "kein Bild"));
  const std::string outside = start_.Join("aussen.jpg");
  struct Case {
    std::string file, message;
  } cases[] = {
      {"fehlt.jpg", "\"fehlt.jpg\" nicht gefunden !"},
      {"../aussen.jpg", "\"../aussen.jpg\" nicht gefunden !"},
      {outside, "\"" + outside + "\" nicht gefunden !"},
      {"kaputt.jpg", "\"kaputt.jpg\" ist kein lesbares JPEG-Bild !"},
  };
  for (const Case& c : cases) {
    dialogs_.shown.clear();
    Picture(Uniform(100, 100, Qt::white));
    Run("Bild,pip,50,0,0,1,1," + c.file);
    EXPECT_EQ(Shown(), Uniform(100, 100, Qt::white)) << c.file;
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.file;
  }
}

// Numbers far past the picture draw what falls on it and nothing else.
TEST_F(PageCommandTest, NumbersFarPastThePicture) {
  Jpeg("insel.jpg", Uniform(20, 10, Qt::green));
  show::pageCommands.CommandDelay = 0;
  // The ends of the 32-bit int range, where adding a width or taking a difference no longer fits
  // into an int.
  const std::string big = "2147483647", small = "-2147483648";
  struct Case {
    std::string text;
    // Whether some part falls on the 60 x 40 page. The first rect spans it from side to side and
    // shows its edges at y 5 and 19; the first of three dots towards the largest int is already
    // some 715 million pixels away.
    bool changes;
  } cases[] = {
      {"Bild,rect,1,2," + small + ",5," + big + ",20", true},
      {"Bild,rect," + big + ",2,5,5,10,10", true},
      {"Bild,line,4,1,0,0," + big + "," + big + ",3,0", false},  // every dot far off
      {"Bild,line,4,1," + small + ",0," + big + ",0,3,0", false},
      {"Bild,text," + big + ",0," + big + ",0,Hallo", false},
      {"Bild,text,12,0," + small + ",0,Hallo", false},
      {"Bild,pip," + big + ",0,0,0,0,insel.jpg", true},
      {"Bild,pip,40,3,0," + big + "," + small + ",insel.jpg", false},
      {"Bild,izoom,200,2," + small + "," + small + "," + big + "," + big + ",1", true},
      {"Bild,zoom," + big + ",1", true},
  };
  for (const Case& c : cases) {
    const QImage page = Uniform(60, 40, QColor(20, 40, 60));
    QImage marked = page;
    // A zoom of a single-coloured page looks like the page itself; this one white pixel makes the
    // change visible.
    marked.setPixelColor(30, 20, Qt::white);
    Picture(marked);
    Run(c.text);
    EXPECT_EQ(Shown().size(), QSize(60, 40)) << c.text;
    EXPECT_EQ(Shown() != marked, c.changes) << c.text;
    EXPECT_TRUE(Messages().empty()) << c.text;
  }
}

TEST_F(PageCommandTest, TimeSetsTheDelayOfEveryLaterCommand) {
  Picture(Uniform(40, 30, Qt::white));
  bool hourglass = false;
  // Collects with "or", so one hourglass in any sleep is enough to set it.
  onSleep = [&](int) { hourglass = hourglass || QApplication::overrideCursor() != nullptr; };
  Run("Bild,time,300");
  EXPECT_EQ(show::pageCommands.CommandDelay, 300);
  EXPECT_EQ(clock_, 0u);  // "time" itself does not wait
  EXPECT_FALSE(hourglass);
  Run("Bild,rect,1,0,1,1,5,5");
  // The new delay of 300 is waited as 301, and the next command adds the same again.
  EXPECT_EQ(clock_, 301u);
  Run("Bild,rect,1,0,1,1,5,5");
  EXPECT_EQ(clock_, 602u);
}

TEST_F(PageCommandTest, MusicOnlyFromTheShowFolder) {
  ASSERT_TRUE(platform::WriteFileAtomic(show_.Join("Lied.MP3"), "ID3"));
  ASSERT_TRUE(platform::WriteFileAtomic(start_.Join("aussen.mp3"), "ID3"));
  std::vector<std::string> played;
  show::PlayCommandMusic = [&](const std::string& path) { played.push_back(path); };
  Picture(Uniform(40, 30, Qt::white));

  Run("Bild,sc, lied.mp3");
  ASSERT_EQ(played.size(), 1u);
  // The player gets the full path as spelt on disk, while BacksoundFile keeps the name as the
  // command wrote it.
  EXPECT_EQ(played[0], show_.Join("Lied.MP3"));
  EXPECT_EQ(show::showState.BacksoundFile, "lied.mp3");
  EXPECT_EQ(clock_, 0u);  // no wait

  // A missing file becomes the background music but plays nothing.
  Run("Bild,sc,fehlt.mp3");
  EXPECT_EQ(played.size(), 1u);
  EXPECT_EQ(show::showState.BacksoundFile, "fehlt.mp3");

  // A name with folders is refused.
  Run("Bild,sc,../aussen.mp3");
  EXPECT_EQ(played.size(), 1u);
  EXPECT_EQ(show::showState.BacksoundFile, "fehlt.mp3");
  // The only message of the whole test, so the missing "fehlt.mp3" above was passed over silently.
  EXPECT_EQ(Messages(), std::vector<std::string>{"\"../aussen.mp3\" nicht gefunden !"});
}

TEST_F(PageCommandTest, EveryCommandEndsTheFadeFromThisPictureAndPausesTheSlideshow) {
  Picture(Uniform(40, 30, Qt::white));
  show::showState.TransitionsOn = true;
  show::showState.TransitionsOnPrev = true;
  show::showState.SlideshowOn = true;
  form_->Timer1->SetInterval(3000);
  form_->Timer1->SetEnabled(true);
  Run("Bild,gc,3,5");  // the page's transition: nothing more
  EXPECT_FALSE(show::showState.TransitionsOnPrev);
  EXPECT_TRUE(form_->Timer1->Enabled());
  EXPECT_EQ(clock_, 0u);

  Run("Bild,unbekannt,1,2");
  // An unknown word still stops the slideshow timer, though it neither waits nor draws; gc above
  // left the timer running.
  EXPECT_FALSE(form_->Timer1->Enabled());
  EXPECT_EQ(clock_, 0u);
  EXPECT_EQ(Shown(), Uniform(40, 30, Qt::white));
}

// --- Through the page engine ---

class AnimationPageTest : public PageCommandTest {
 protected:
  // The base SetUp comes first, since the show folder that Jpeg writes to belongs to the fixture.
  // The zero delay keeps scripts of several commands from adding up waits.
  void SetUp() override {
    PageCommandTest::SetUp();
    show::showState.ShowActive = true;
    show::pageCommands.CommandDelay = 0;
    Jpeg("bild1.jpg", Uniform(120, 90, Qt::white));
  }
  void Script(const std::vector<std::string>& lines) { show::TForm1::SetMemoLines(form_->Memo1, lines); }
  void Load(int index) {
    show::showState.PageIndex = index;
    show::LoadPage();
  }
  bool Red(int x, int y) const {
    const QColor c = At(Shown(), x, y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
  }
};

TEST_F(AnimationPageTest, PagesRunTheirBlocks) {
  // Each frame has its own place, so one point per frame tells which block ran. The blank line and
  // "time" in block 1 must not stop the frame after them.
  Script({"Kopf", "rect,1,2,80,60,100,80", "#1", "rect,1,2,10,10,30,30", "", "time,0", "rect,1,2,40,10,60,30",
          "#2", "rect,1,2,10,50,30,70", "#10", "rect,1,2,40,50,60,70", "#"});
  // The short names only fill places, so that the last entry is page 10, at index 9.
  show::BuildPageLists({"bild1.jpg;Hafen,anim", "bild1.jpg;Strand,anim", "bild1.jpg;Wald,anim", "a", "b", "c",
                        "d", "e", "f", "bild1.jpg;Zehn,anim"});
  Load(0);
  EXPECT_TRUE(Red(10, 20));
  EXPECT_TRUE(Red(40, 20));
  EXPECT_FALSE(Red(10, 60));
  EXPECT_FALSE(Red(40, 60));
  EXPECT_FALSE(Red(80, 70));
  // Holds the last line run, with the page's file put in front. That gives a script line the form
  // of a page entry, with the command word as item 1.
  EXPECT_EQ(show::showState.AnimLine, "bild1.jpg,rect,1,2,40,10,60,30");
  EXPECT_FALSE(show::showState.ShowBusy);
  EXPECT_FALSE(show::showState.AnimRunning);

  Load(1);
  EXPECT_TRUE(Red(10, 60));
  // Page 1's frame is gone: loading a page starts from its picture again, not from the earlier
  // drawing.
  EXPECT_FALSE(Red(10, 20));

  Load(9);  // "#10" is its own block
  EXPECT_TRUE(Red(40, 60));
  EXPECT_FALSE(Red(10, 60));

  // No "#3": the text before the first "#", without its first line.
  Load(2);
  EXPECT_TRUE(Red(80, 70));
  EXPECT_FALSE(Red(10, 20));
}

TEST_F(AnimationPageTest, PageWordsRunOnPicturesAndTitlePages) {
  // "titel.jpg" carries no number, so its text block is the one marked by a bare "#".
  show::TForm1::SetMemoLines(form_->Memo2, {"#", "Willkommen", "#"});
  show::showState.TransitionsOn = true;
  show::BuildPageLists({"bild1.jpg;Hafen,rect,1,2,10,10,30,30", "titel.jpg;0,16,rect,1,2,50,50,70,70"});
  Load(0);
  EXPECT_TRUE(Red(10, 20));
  EXPECT_FALSE(show::showState.TransitionsOnPrev);  // the next page must not fade from the drawing
  EXPECT_TRUE(show::showState.TransitionsOn);
  Load(1);
  EXPECT_TRUE(Red(50, 60));  // the command after colour code and font size
}

}  // namespace
