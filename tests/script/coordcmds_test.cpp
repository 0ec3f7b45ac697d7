// The coordinate system and drawing settings, checked on the pixels of both
// images and on the drawing state they leave.
#include "script/commands/coordcmds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "formula/numvars.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "script/datafolders.h"
#include "script/executor.h"
#include "script/hostwindow.h"
#include "support/temp_dir.h"

namespace {

using platform::kBlack;
using platform::kWhite;
using platform::Rgb;
// Commands go in through Line, as outside a run, or through Run and RunFails, as in a run, and the
// tests then read pixels, canvas settings, script::store and the dialog messages. The store
// carries over from line to line within a test, so many cases first plant an odd value such as 99
// or 0x123456 to tell a written field from an untouched one. A red dot does the same for the
// picture. KOR usually comes first because it clears the square and resets the pen, and a dot set
// before it would be lost.
constexpr Rgb kBlue = 0x0000FF;
constexpr Rgb kRed = 0xFF0000;
// The grey expected on the part of the square that a loaded picture does not cover.
constexpr Rgb kShadow = 0x404040;

class CoordCommands : public DrawingFixture {
 protected:
  // LPC searches the math folder, and the store outlives a single test. A path left over from an
  // earlier test could make a file turn up where the test expects none, so it is emptied on both
  // sides.
  void SetUp() override {
    DrawingFixture::SetUp();
    script::store.DataMathDir.clear();
  }
  void TearDown() override {
    script::store.DataMathDir.clear();
    DrawingFixture::TearDown();
  }
  // Takes world coordinates where Host takes pixels, so that a quadrant can be named by its signs,
  // as in (-5, 5).
  Rgb HostAt(double x, double y) {
    const script::PixelPoint p = script::WorldToPixel(x, y);
    return Host(p.x, p.y);
  }
  // A red dot in the middle of the host picture, to see what a command keeps.
  void Mark() {
    // The dot covers pixels 40 to 43 both ways, so the tests read (41, 41), well inside it and
    // clear of the axes at 100. It is drawn through the host canvas alone.
    platform::Canvas& c = script::HostCanvas();
    for (int y = 40; y < 44; ++y)
      for (int x = 40; x < 44; ++x) c.SetPixel(x, y, kRed);
  }
};

TEST_F(CoordCommands, KorHalfWidthFromItsArguments) {
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Both 0 and 0.4 end at 0,
  // which is replaced by 10, and -5 loses its sign.
  struct Case {
    const char* line;
    int half;
  } cases[] = {
      {"KOR(0,1)", 10}, {"KOR(0.4,1)", 10}, {"KOR(-5,1)", 5},
      {"KOR(2.5,1)", 2}, {"KOR(3.5,1)", 4}, {"KOR(a,1)", 7},  // a = 7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    script::store.CoordHalf = 99;
    SetVar('a', 7);
    Line(c.line);
    EXPECT_EQ(script::store.CoordHalf, c.half);
    EXPECT_EQ(script::store.ShowCoordHalf, c.half);
  }
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(script::GraphicInUse());
}

TEST_F(CoordCommands, KorRefusesBadArgumentsAndKeepsThePicture) {
  // Refused are a mode outside 0 to 2, one or three arguments instead of two, and a semicolon as
  // separator. The check has to come before anything is cleared or stored, or the dot and the 6
  // would be gone.
  for (const char* line : {"KOR(10,3)", "KOR(10)", "KOR(10,-1)", "KOR(10,1,2)", "KOR(10;1)"}) {
    SCOPED_TRACE(line);
    dialogs.shown.clear();
    script::store.CoordHalf = 6;
    Mark();
    Line(line);
    EXPECT_EQ(Messages(), std::vector<std::string>{" Auswertungsfehler ! "});
    EXPECT_EQ(script::store.CoordHalf, 6);
    EXPECT_EQ(Host(41, 41), kRed);
  }
  EXPECT_FALSE(script::GraphicInUse());
  // The mode is checked during a run as well: the flag, no message.
  dialogs.shown.clear();
  EXPECT_TRUE(RunFails("kor(5,3)"));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(script::store.CoordHalf, 10);  // the run's start value
}

TEST_F(CoordCommands, KorDrawsFrameAxesOrGrid) {
  const int mid = kSize / 2;
  // Frame only: black border, nothing on the axes.
  Mark();
  Line("KOR(10,0)");
  EXPECT_EQ(Host(0, 0), kBlack);
  EXPECT_EQ(Host(kSize - 1, kSize - 1), kBlack);
  EXPECT_EQ(Host(41, 41), kWhite);  // cleared
  EXPECT_EQ(Host(mid + 30, mid), kWhite);
  ExpectShowSame();

  // Axes: blue through the middle, the unit tick at one unit right.
  Line("KOR(10,1)");
  EXPECT_EQ(Host(mid + 30, mid), kBlue);
  EXPECT_EQ(Host(mid, mid - 30), kBlue);
  EXPECT_EQ(Host(mid + 10, mid - 3), kBlue);  // u = 200 div 20
  // One unit is 10 pixels, so this is two units out. Three pixels above the axis only a tick could
  // be blue, so white means that only the first unit is marked.
  EXPECT_EQ(Host(mid + 20, mid - 3), kWhite);
  EXPECT_EQ(script::store.OriginX, mid);
  ExpectShowSame();

  // Grid: dotted blue lines at every second unit (step 2 for h = 10).
  Line("KOR(10,2)");
  EXPECT_EQ(Host(0, 0), kBlack);
  EXPECT_EQ(Host(1, 50), kBlack);  // the wide frame
  // Counts one column of 90 rows. Column 20 is 100 - 8 * 10, and a solid line there would give
  // about 90. Column 30 belongs to an odd unit and meets only the horizontal lines at rows 20, 40,
  // 60 and 80.
  EXPECT_GT(Count(kBlue, 20, 5, 21, 95), 30);  // x = -8
  EXPECT_LT(Count(kBlue, 20, 5, 21, 95), 80);  // dotted
  EXPECT_LT(Count(kBlue, 30, 5, 31, 95), 10);  // x = -7: only the crossing rows
  ExpectShowSame();

  // A mode between 0 and 2 other than 1 clears and resets only.
  Line("KOR(10,0.5)");
  EXPECT_EQ(Host(0, 0), kWhite);
  EXPECT_EQ(Host(mid + 30, mid), kWhite);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CoordCommands, KorResetsPenAndPointColour) {
  Line("PEN(3,2)");
  Line("PFA(4)");
  // Without this check a PEN that did nothing would let the reset to width 1 pass unnoticed.
  ASSERT_EQ(script::store.PenWidth, 3);
  Line("KOR(10,1)");
  EXPECT_EQ(script::store.PenWidth, 1);
  EXPECT_EQ(script::store.PenColor, kBlack);
  EXPECT_EQ(script::store.PointColor, kBlack);
  EXPECT_EQ(script::HostCanvas().pen.width, 1);
  EXPECT_EQ(script::HostCanvas().pen.color, kBlack);
  EXPECT_EQ(script::HostCanvas().font.size, 12);
}

TEST_F(CoordCommands, PageBackHintOnlyWithPageMarks) {
  // Neither kor(10,0) nor clr(0) draws axes, so blue in the lower right corner can only come from
  // the hint. The pag(0) stands below end., so its presence in the text is what counts.
  auto hintPixels = [&] { return Count(kBlue, kSize - 90, kSize - 25, kSize - 2, kSize - 2); };
  Run({"kor(10,0)", "end."});
  EXPECT_EQ(hintPixels(), 0);
  Run({"kor(10,0)", "end.", "pag(0)"});
  EXPECT_GT(hintPixels(), 10);
  ExpectShowSame();
  Run({"clr(0)", "end.", "pag(0)"});
  EXPECT_GT(hintPixels(), 10);
}

TEST_F(CoordCommands, RasDrawsOverThePictureAndKeepsTheClickHalfWidth) {
  Line("KOR(10,1)");
  Mark();
  Line("RAS(5,1)");
  // KOR writes both half widths, RAS only this one. After RAS(5,1) they are 5 and 10, and code
  // that reads the wrong one is off by a factor of two.
  EXPECT_EQ(script::store.CoordHalf, 5);
  EXPECT_EQ(script::store.ShowCoordHalf, 10);
  EXPECT_EQ(Host(41, 41), kRed);
  EXPECT_EQ(Host(kSize / 2 + 20, kSize / 2 - 3), kBlue);  // tick of h = 5: u = 20
  ExpectShowSame();
  Line("RAS(5,4)");
  EXPECT_EQ(Messages(), std::vector<std::string>{" Auswertungsfehler ! "});
}

TEST_F(CoordCommands, ClrByItsArgumentText) {
  struct Case {
    const char* line;
    bool pictureCleared;
    bool varsCleared;
  } cases[] = {
      {"CLR(0)", true, true}, {"CLR(1)", false, true}, {"CLR(2)", false, false},
      {"CLR(a)", false, false},  // no variable substitution
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Mark();
    // With a = 1 a substituted CLR(a) would act like CLR(1) and empty the variables, so their
    // survival proves that the argument is taken as text.
    SetVar('a', 1);
    script::store.Points2D[script::PointIndex('A')] = {1, 2};
    script::store.FuntexCycle = 3;
    // The error flag must fall for every argument, even for CLR(2) and CLR(a), which leave
    // picture, variables and points as they are.
    formula::vars.ScriptError = true;
    Line(c.line);
    EXPECT_FALSE(formula::vars.ScriptError);
    EXPECT_EQ(Host(41, 41), c.pictureCleared ? kWhite : kRed);
    EXPECT_EQ(Var('a') == 0, c.varsCleared);
    EXPECT_EQ(script::store.Points2D[script::PointIndex('A')].X == 0, c.varsCleared);
    EXPECT_EQ(script::store.FuntexCycle == 0, c.pictureCleared);
    ExpectShowSame();
  }
  Line("CLR(0)");
  EXPECT_EQ(Host(0, 0), kBlack);  // one-pixel border
  EXPECT_EQ(Host(1, 1), kWhite);
  EXPECT_TRUE(script::GraphicInUse());
}

TEST_F(CoordCommands, ScsAndScrSaveAndRestore) {
  Line("KOR(10,1)");
  // Nothing saved yet: SCR keeps the graphic.
  Mark();
  Line("SCR(0)");
  EXPECT_EQ(Host(41, 41), kRed);
  // The copy has to be independent of the live picture: KOR(10,0) wipes dot and axes, and SCR
  // brings both back.
  Line("SCS(0)");
  Line("KOR(10,0)");
  EXPECT_EQ(Host(41, 41), kWhite);
  Line("SCR(0)");
  EXPECT_EQ(Host(41, 41), kRed);
  EXPECT_EQ(Host(kSize / 2 + 30, kSize / 2), kBlue);
  ExpectShowSame();
}

class PictureCommands : public CoordCommands {
 protected:
  // Serves as the current folder of the tests. As a member it outlives the ScopedCwd local to a
  // test body.
  testsupport::TempDir dir;
  // A red picture of w x h pixels.
  void Picture(const std::string& name, int w, int h, const std::string& folder = "") {
    QImage img = platform::NewBitmap(w, h, kRed);
    const std::string path = folder.empty() ? dir.Join(name) : folder + "/" + name;
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(platform::SaveJpegFile(img, path, 100));
  }
  // JPEG is lossy, so red is accepted within a margin instead of compared exactly. The grey
  // 0x404040 fails already on its red part, 64.
  bool NearlyRed(Rgb c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60; }
};

TEST_F(PictureCommands, LpcFitsTheLongerSideOrKeepsTheSize) {
  Picture("Bild.jpg", 100, 50);
  testsupport::ScopedCwd cwd(dir.path());
  // The argument arrives upper-cased; the file is found regardless of case.
  Line("LPC(BILD.JPG)");
  // 100 x 50 is doubled to 200 x 100: the width is full and everything below row 100 stays grey.
  EXPECT_TRUE(NearlyRed(Host(kSize - 5, 5)));
  EXPECT_TRUE(NearlyRed(Host(5, 95)));
  EXPECT_EQ(Host(5, 105), kShadow);
  EXPECT_TRUE(script::GraphicInUse());
  ExpectShowSame();

  // The second argument 0 keeps 100 x 50, so grey begins at column 100 and at row 50. The host
  // picture itself stays square.
  Line("LPC(BILD.JPG,0)");
  EXPECT_TRUE(NearlyRed(Host(95, 45)));
  EXPECT_EQ(Host(105, 45), kShadow);
  EXPECT_EQ(Host(5, 55), kShadow);
  EXPECT_EQ(script::HostImage().picture.size(), QSize(kSize, kSize));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PictureCommands, LpcHighPictureFillsTheHeight) {
  Picture("hoch.jpg", 40, 80);
  testsupport::ScopedCwd cwd(dir.path());
  Line("LPC(HOCH.JPG)");
  // 40 x 80 grows by 2.5 to 100 x 200, so the bottom is reached and grey begins at column 100.
  EXPECT_TRUE(NearlyRed(Host(95, kSize - 5)));
  EXPECT_EQ(Host(105, kSize - 5), kShadow);
}

TEST_F(PictureCommands, LpcLooksInTheMathFolderAndIgnoresMissingFiles) {
  testsupport::TempDir math;
  Picture("karte.jpg", 50, 50, math.path());
  testsupport::ScopedCwd cwd(dir.path());
  Line("KOR(10,1)");
  Mark();
  Line("LPC(KARTE.JPG)");
  EXPECT_EQ(Host(41, 41), kRed);  // not in the current folder, no math folder set
  // Set only after the first LPC, which has to run with the folder still empty. The 50 x 50
  // picture then fills the whole square.
  script::store.DataMathDir = math.path();
  Line("LPC(KARTE.JPG)");
  EXPECT_TRUE(NearlyRed(Host(kSize - 5, kSize - 5)));
  // Missing files and empty parts: nothing happens, nothing is said.
  Mark();
  for (const char* line : {"LPC(FEHLT.JPG)", "LPC(KARTE.JPG,)", "LPC(,1)"}) {
    Line(line);
    EXPECT_EQ(Host(41, 41), kRed) << line;
  }
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(formula::vars.ScriptError);
}

TEST_F(PictureCommands, LpcOfADamagedFileFailsTheLine) {
  dir.Write("kaputt.jpg", "\xFF\xD8\xFF\xE0 not a picture");
  testsupport::ScopedCwd cwd(dir.path());
  Line("KOR(10,1)");
  Mark();
  Line("LPC(KAPUTT.JPG)");
  // A file that is found but cannot be read raises the error flag, unlike a missing one, and the
  // old picture stays.
  EXPECT_TRUE(formula::vars.ScriptError);
  EXPECT_EQ(Host(41, 41), kRed);
}

TEST_F(PictureCommands, LpcReplacesTheSavedCopy) {
  Picture("bild.jpg", 50, 50);
  testsupport::ScopedCwd cwd(dir.path());
  Line("KOR(10,1)");
  Line("SCS(0)");
  Line("LPC(BILD.JPG)");
  Line("KOR(10,1)");
  Line("SCR(0)");
  // The axes cross at (100, 100), so the copy saved by SCS would show blue here. Red means that
  // LPC put its own picture in its place.
  EXPECT_TRUE(NearlyRed(Host(100, 100)));
}

TEST_F(CoordCommands, PenWidthAndColour) {
  // Both values are rounded: 2.4 gives width 2 and 1.6 gives colour 2, red. The widths 0 and 101
  // and the colours 9 and -2 lie just outside the limits.
  struct Case {
    const char* line;
    bool ok;
    int width;
    Rgb color;
  } cases[] = {
      {"PEN(2.4,1.6)", true, 2, kRed},  {"PEN(100,4)", true, 100, kBlue},
      {"PEN(0,1)", false, 0, 0},        {"PEN(101,1)", false, 0, 0},
      {"PEN(1,9)", false, 0, 0},        {"PEN(1,-2)", false, 0, 0},
      {"PEN(2)", false, 0, 0},  // two values outside a run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    dialogs.shown.clear();
    script::store.PenWidth = 7;
    script::store.PenColor = 0x123456;
    Line(c.line);
    if (c.ok) {
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ(script::store.PenWidth, c.width);
      EXPECT_EQ(script::store.PenColor, c.color);
      for (platform::Canvas* cv : {&script::HostCanvas(), &script::ShowCanvas()}) {
        EXPECT_EQ(cv->pen.width, c.width);
        EXPECT_EQ(cv->pen.color, c.color);
        EXPECT_EQ(cv->pen.style, platform::PenStyle::Solid);
      }
    } else {
      EXPECT_EQ(Messages(), std::vector<std::string>{" Auswertungsfehler ! "});
      EXPECT_EQ(script::store.PenWidth, 7);
      EXPECT_EQ(script::store.PenColor, 0x123456u);
    }
  }
  // -1: the pen becomes invisible and keeps its colour.
  Line("PEN(3,-1)");
  // The colour is still the one planted for the last refused case.
  EXPECT_EQ(script::store.PenColor, 0x123456u);
  EXPECT_EQ(script::HostCanvas().pen.style, platform::PenStyle::Clear);
  EXPECT_EQ(script::ShowCanvas().pen.style, platform::PenStyle::Clear);
}

TEST_F(CoordCommands, PenInARunTakesTheValueLeftBefore) {
  // One value in a run: the colour is the second value an earlier command left.
  Run({"pen(5,4)", "kor(10,2)", "pen(3)", "end."});
  EXPECT_EQ(script::store.PenWidth, 3);
  // Blue would mean that the colour came from pen(5,4), the last pen command before.
  EXPECT_EQ(script::store.PenColor, kRed);  // ArgValue[2] is still 2 from kor(10,2)
  EXPECT_TRUE(RunFails("pen(0,1)"));
}

TEST_F(CoordCommands, PfaPointColourOrHiddenMarks) {
  // The limits apply before rounding: 8.4 and -1.2 would round to the valid 8 and -1 but are
  // refused, while -0.6 passes and rounds to -1, which hides the marks.
  struct Case {
    const char* line;
    bool ok;
    bool hidden;
    Rgb color;
  } cases[] = {
      {"PFA(2)", true, false, kRed},   {"PFA(7.6)", true, false, kWhite},
      {"PFA(-0.6)", true, true, 0},    {"PFA(8.4)", false, false, 0},
      {"PFA(-1.2)", false, false, 0},  {"PFA(1,2)", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    dialogs.shown.clear();
    script::store.PointColor = 0x123456;
    script::store.PointsHidden = false;
    Line(c.line);
    EXPECT_EQ(Messages().empty(), c.ok);
    EXPECT_EQ(script::store.PointsHidden, c.hidden);
    const Rgb expect = c.ok && !c.hidden ? c.color : 0x123456;
    EXPECT_EQ(script::store.PointColor, expect);
    // Hiding counts as success too: the fonts then get the stored colour, which is still 0x123456.
    if (c.ok) {
      EXPECT_EQ(script::HostCanvas().font.color, expect);
      EXPECT_EQ(script::ShowCanvas().font.color, expect);
    }
  }
  // Checked in a run as well.
  EXPECT_TRUE(RunFails("pfa(9)"));
  EXPECT_FALSE(RunFails("pfa(3)"));
}

TEST_F(CoordCommands, FilFillsUpToTheBorderColour) {
  // The third value is the border colour. After it comes either one colour code or three
  // components from 0 to 255.
  struct Case {
    const char* line;
    Rgb fill;
  } cases[] = {
      {"FIL(0,0,1,250,220,220)", platform::MakeRgb(250, 220, 220)},
      {"FIL(0,0,1,4)", kBlue},
      {"FIL(0,0,1,20)", 0x00FF00},  // 9..255 keep the fill colour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Line("KOR(10,0)");
    script::store.FillColor = 0x00FF00;
    Line(c.line);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(script::store.FillColor, c.fill);
    EXPECT_EQ(script::store.FillBorderColor, kBlack);
    // The fill starts in the middle and runs up to the black frame one pixel wide, so (1, 1) is
    // filled and (0, 0) is not.
    EXPECT_EQ(Host(100, 100), c.fill);
    EXPECT_EQ(Host(1, 1), c.fill);
    EXPECT_EQ(Host(0, 0), kBlack);
    EXPECT_EQ(script::HostCanvas().brush.style, platform::BrushStyle::Clear);
    ExpectShowSame();
  }
}

TEST_F(CoordCommands, FilStopsAtTheCurveAndRefusesBadColours) {
  Line("KOR(10,1)");
  // The blue axes bound the quadrant when the border colour is blue.
  Line("FIL(5,5,4,2)");
  EXPECT_EQ(HostAt(5, 5), kRed);
  // This quadrant and the next one each share an axis with the filled one, so a leak would show
  // here.
  EXPECT_EQ(HostAt(-5, 5), kWhite);
  EXPECT_EQ(HostAt(5, -5), kWhite);
  // A border code of 9 is an error, although a fill code of 20 is accepted. Components of 256 and
  // -1 are refused, as are three or seven values.
  for (const char* line : {"FIL(5,5,9,1)", "FIL(5,5,1,256,0,0)", "FIL(5,5,1,1,-1,0)",
                           "FIL(5,5,1)", "FIL(1,2,3,4,5,6,7)"}) {
    SCOPED_TRACE(line);
    dialogs.shown.clear();
    Line(line);
    EXPECT_EQ(Messages(), std::vector<std::string>{" Auswertungsfehler ! "});
    EXPECT_EQ(HostAt(-5, -5), kWhite);
  }
}

}  // namespace
