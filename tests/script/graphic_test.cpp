#include "script/graphic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/system.h"
#include "script/hostwindow.h"
#include "script/store.h"
#include "support/reset_modules.h"

namespace {

using platform::kBlack;
using platform::kWhite;
using platform::Rgb;
constexpr Rgb kBlue = 0x0000FF;
constexpr Rgb kRed = 0xFF0000;

// The show window's side of the graphic, as a plain picture.
struct FakeShow : script::ShowWindowLink {
  QImage picture;
  int panelShown = 0;
  bool caption = false;
  bool autoSize = false;
  QImage& SidePicture() override { return picture; }
  void SidePictureChanged() override {}
  void SetSidePictureDisplay(bool a, bool, int, int) override { autoSize = a; }
  void ShowSidePanel() override { ++panelShown; }
  void ShowCaptionPanel() override { caption = true; }
  bool CaptionPanelVisible() const override { return caption; }
};

class Graphic : public ::testing::Test {
 protected:
  FakeShow show;
  void SetUp() override {
    testsupport::ResetModules();
    platform::SetScreen(platform::ScreenInfo{1024, 768, 96});
    script::SetShowWindowLink(&show);
    script::Host();
  }
  void TearDown() override {
    script::SetShowWindowLink(nullptr);
    testsupport::ResetModules();
    platform::SetScreen(std::nullopt);
  }
  // A small graphic, cleared and copied to the show side as KOR does.
  void Small(int size, int h) {
    script::SetGraphicSize(size);
    script::store.CoordHalf = h;
    script::store.PenWidth = 1;
    script::ClearImage(script::HostImage());
    script::CopyGraphicToShow();
  }
  Rgb Host(int x, int y) { return script::HostCanvas().Pixel(x, y); }
  void ExpectSidePictureSame() {
    ASSERT_EQ(show.picture.size(), script::HostImage().picture.size());
    EXPECT_EQ(show.picture.convertToFormat(QImage::Format_RGB888),
              script::HostImage().picture.convertToFormat(QImage::Format_RGB888));
  }
};

TEST_F(Graphic, WorldToPixelRoundsHalfToEven) {
  script::SetGraphicSize(515);
  script::store.CoordHalf = 10;
  EXPECT_EQ(script::WorldToPixel(0, 0), (script::PixelPoint{258, 258}));  // 257.5 -> 258
  EXPECT_EQ(script::WorldToPixel(10, 10), (script::PixelPoint{515, 0}));
  EXPECT_EQ(script::WorldToPixel(-10, -10), (script::PixelPoint{0, 515}));
  script::SetGraphicSize(20);
  EXPECT_EQ(script::WorldToPixel(1, 1), (script::PixelPoint{11, 9}));
  EXPECT_EQ(script::WorldToPixel(0.25, 0), (script::PixelPoint{10, 10}));  // 10.25
  script::store.CoordHalf = -5;  // the mapping uses |h|
  EXPECT_EQ(script::WorldToPixel(5, 5), (script::PixelPoint{20, 0}));
  // Points far outside stay in range instead of overflowing.
  script::PixelPoint far = script::WorldToPixel(1e300, -1e300);
  EXPECT_GT(far.x, 1000000);
  EXPECT_GT(far.y, 1000000);
  script::PixelPoint nan = script::WorldToPixel(std::nan(""), 0);
  EXPECT_LT(nan.x, -1000000);
}

TEST_F(Graphic, ColourTable) {
  const Rgb expected[] = {0xFFFFFF, 0x000000, 0xFF0000, 0x008000, 0x0000FF,
                          0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (int code = 0; code <= 8; ++code) EXPECT_EQ(script::CodeColor(code), expected[code]) << code;
}

TEST_F(Graphic, ClearImageLeavesWhiteAndAClearBrush) {
  script::SetGraphicSize(8);
  script::HostImage().picture.fill(Qt::red);
  script::ClearImage(script::HostImage());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(Host(x, y), kWhite);
  EXPECT_EQ(script::HostCanvas().brush.style, platform::BrushStyle::Clear);
  EXPECT_EQ(script::HostCanvas().pen.color, kWhite);
}

TEST_F(Graphic, AxesPixelByPixelAndTheSidePictureHoldsTheSame) {
  Small(40, 2);  // unit step 10 pixels
  ASSERT_EQ(show.panelShown, 1);
  script::DrawAxes(2, true);
  EXPECT_EQ(script::store.OriginX, 20);
  EXPECT_EQ(script::store.OriginY, 20);
  // The axes run through the whole picture in blue, over the frame.
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(Host(i, 20), kBlue) << "x axis at " << i;
    EXPECT_EQ(Host(20, i), kBlue) << "y axis at " << i;
  }
  // The one-pixel black frame where no label covers it.
  EXPECT_EQ(Host(5, 0), kBlack);
  EXPECT_EQ(Host(0, 5), kBlack);
  EXPECT_EQ(Host(39, 5), kBlack);
  EXPECT_EQ(Host(5, 39), kBlack);
  EXPECT_EQ(Host(1, 1), kWhite);
  // The unit tick above the axis at x = 30, rows 17..19, nothing beside it.
  for (int y = 17; y <= 19; ++y) EXPECT_EQ(Host(30, y), kBlue) << y;
  EXPECT_EQ(Host(30, 16), kWhite);
  EXPECT_EQ(Host(29, 18), kWhite);
  EXPECT_EQ(Host(31, 18), kWhite);
  EXPECT_EQ(Host(10, 10), kWhite);
  ExpectSidePictureSame();
  // The pen and font are set back for the drawing commands.
  EXPECT_EQ(script::HostCanvas().pen.width, 1);
  EXPECT_EQ(script::HostCanvas().font.size, script::StandardTextSize());
}

TEST_F(Graphic, FrameOnlyAndLargeHalfWidth) {
  Small(40, 2);
  script::DrawAxes(2, false);
  EXPECT_EQ(Host(20, 10), kWhite);  // no axes
  EXPECT_EQ(Host(10, 0), kBlack);
  // 2h wider than the picture: the unit step is 0, the tick sits on the origin.
  Small(40, 300);
  script::DrawAxes(300, true);
  EXPECT_EQ(Host(20, 17), kBlue);
  EXPECT_EQ(Host(21, 17), kWhite);
}

TEST_F(Graphic, GridLinesDottedWithSolidAxesAndThickFrame) {
  Small(40, 2);
  script::DrawGrid(2);
  // The frame is three pixels wide on its line: two of them inside the picture.
  EXPECT_EQ(Host(25, 0), kBlack);
  EXPECT_EQ(Host(25, 1), kBlack);
  EXPECT_EQ(Host(25, 39), kBlack);
  EXPECT_EQ(Host(39, 25), kBlack);
  // Grid line x = 10 dotted three on, three off from the top.
  EXPECT_EQ(Host(10, 7), kBlue);
  EXPECT_EQ(Host(10, 4), kWhite);
  EXPECT_EQ(Host(10, 13), kBlue);
  EXPECT_EQ(Host(10, 10), kWhite);
  // The axes solid.
  for (int y = 2; y < 20; ++y) EXPECT_EQ(Host(20, y), kBlue) << y;
  ExpectSidePictureSame();
  EXPECT_EQ(script::HostCanvas().font.size, script::store.GraphFontSize);
}

TEST_F(Graphic, GridStepAndHugeHalfWidthsEnd) {
  const std::pair<int, int> steps[] = {{1, 1},  {5, 1},  {6, 2},  {20, 2},  {21, 4},
                                       {40, 4}, {60, 6}, {80, 8}, {100, 10}, {101, 11},
                                       {1000, 100}};
  for (auto [h, k] : steps) EXPECT_EQ(script::GridStep(h), k) << h;
  Small(40, 2000000000);
  script::DrawGrid(2000000000);  // must end quickly
  EXPECT_EQ(Host(20, 10), kBlue);
  script::DrawAxes(std::numeric_limits<int>::min(), true);
  EXPECT_EQ(Host(20, 10), kBlue);
}

TEST_F(Graphic, PointMarkIsACrossWithItsLabel) {
  Small(41, 10);
  script::store.PointColor = kRed;
  script::store.PenColor = kBlack;
  script::store.PenWidth = 1;
  script::PixelPoint p = script::WorldToPixel(0, 0);
  ASSERT_EQ(p, (script::PixelPoint{20, 20}));  // 20.5 -> 20
  script::DrawPointMark(p, " A ");
  EXPECT_EQ(Host(18, 20), kRed);
  EXPECT_EQ(Host(22, 20), kRed);
  EXPECT_EQ(Host(20, 18), kRed);
  EXPECT_EQ(Host(20, 22), kRed);
  EXPECT_EQ(Host(14, 20), kWhite);
  EXPECT_EQ(Host(20, 14), kWhite);
  EXPECT_EQ(Host(16, 16), kWhite);
  int labelPixels = 0;
  for (int y = 21; y < 41; ++y)
    for (int x = 24; x < 41; ++x) labelPixels += Host(x, y) == kRed;
  EXPECT_GT(labelPixels, 5);  // the label below right of the point
  ExpectSidePictureSame();
  // Pen and style go back; the font keeps the point colour.
  EXPECT_EQ(script::HostCanvas().pen.width, 1);
  EXPECT_EQ(script::HostCanvas().pen.color, kBlack);
  EXPECT_EQ(script::HostCanvas().font.color, kRed);
  EXPECT_FALSE(script::HostCanvas().font.bold);
}

TEST_F(Graphic, HiddenPointsAreStoredButNotDrawn) {
  Small(41, 10);
  script::store.PointsHidden = true;
  script::StorePoint2D("A", "A", 1.5, -2);
  EXPECT_EQ(script::store.Points2D[1].X, 1.5);
  EXPECT_EQ(script::store.Points2D[1].Y, -2);
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 41; ++x) ASSERT_EQ(Host(x, y), kWhite);
}

TEST_F(Graphic, RenamingPaintsOverTheOldLabel) {
  // A renamed point looks exactly like a point drawn under its new name only.
  Small(41, 10);
  script::StorePoint2D("B", "B", 0, 0);
  QImage onlyB = script::HostImage().picture.copy();
  Small(41, 10);
  script::StorePoint2D("A", "A", 0, 0);
  script::StorePoint2D("B", "A", 0, 0);
  EXPECT_EQ(script::HostImage().picture, onlyB);
  EXPECT_EQ(script::store.Points2D[2].X, 0);
  ExpectSidePictureSame();
}

TEST_F(Graphic, NamesOutsideTheStoreAreNotWritten) {
  Small(20, 10);
  // Every entry set apart, so a write anywhere shows.
  for (int i = 0; i < script::kPointEntries; ++i) {
    script::store.Points2D[i] = {100.0 + i, 200.0 + i};
    script::store.Points3D[i] = {100.0 + i, 200.0 + i, 300.0 + i};
  }
  const QImage host = script::HostImage().picture.copy();
  const QImage side = show.picture.copy();
  script::StorePoint2D("\xE9", "\xE9", 2, 2);  // code 233: outside
  script::StorePoint2D("\xA5", "", 2, 2);      // code 165: one past the last entry
  script::StorePoint2D("?", "", 2, 2);         // code 63: one before the first
  script::StorePoint2D("", "", 2, 2);
  script::StorePoint3D("!", "", 1, 2, 3);       // code 33: outside
  script::StorePoint3D("\xE9", "", 1, 2, 3);
  script::StorePoint3D("", "", 1, 2, 3);
  for (int i = 0; i < script::kPointEntries; ++i) {
    EXPECT_EQ(script::store.Points2D[i].X, 100.0 + i) << i;
    EXPECT_EQ(script::store.Points2D[i].Y, 200.0 + i) << i;
    EXPECT_EQ(script::store.Points3D[i].X, 100.0 + i) << i;
    EXPECT_EQ(script::store.Points3D[i].Y, 200.0 + i) << i;
    EXPECT_EQ(script::store.Points3D[i].Z, 300.0 + i) << i;
  }
  // Nor is a mark drawn for them.
  EXPECT_EQ(script::HostImage().picture, host);
  EXPECT_EQ(show.picture, side);

  // The edges of the store are inside it.
  script::StorePoint2D("\x7F", "\x7F", 1, 1);  // code 127: entry 63
  EXPECT_EQ(script::store.Points2D[63].X, 1);
  script::StorePoint2D("@", "", 4, 5);  // code 64: entry 0
  EXPECT_EQ(script::store.Points2D[0].Y, 5);
  script::StorePoint2D("\xA4", "", 6, 7);  // code 164: entry 100, the last
  EXPECT_EQ(script::store.Points2D[100].Y, 7);
  script::StorePoint3D("C", "", 1, 2, 3);
  EXPECT_EQ(script::store.Points3D[3].Z, 3);
  EXPECT_EQ(script::store.Points2D[3].X, 103);  // the 2D store is a store of its own
}

TEST_F(Graphic, ObliqueProjection) {
  script::PlanePoint p = script::ObliqueProject(1, 2, 3);
  EXPECT_NEAR(p.u, 2 - 0.5 * std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(p.v, 3 - 0.5 * std::sqrt(0.5), 1e-12);
  script::store.ObliqueFactor = 1;
  script::store.ObliqueAngle = 90;
  p = script::ObliqueProject(2, 0, 0);
  EXPECT_NEAR(p.u, 0, 1e-12);
  EXPECT_NEAR(p.v, -2, 1e-12);
}

TEST_F(Graphic, ScaleAndDrawPictureInto) {
  script::SetGraphicSize(10);
  script::GraphicImage& staging = script::StagingImage();
  staging.Assign(platform::NewBitmap(4, 2, kRed));
  script::ScaleImage(staging, 1.5);
  EXPECT_EQ(staging.picture.size(), QSize(6, 3));
  EXPECT_TRUE(staging.autoSize);
  script::DrawImageInto(staging, script::HostImage(), 0, 0);
  EXPECT_EQ(Host(5, 2), kRed);
  EXPECT_EQ(Host(6, 2), 0x404040u);  // the rest in the dark shadow colour
  EXPECT_EQ(Host(0, 3), 0x404040u);
  EXPECT_EQ(script::HostImage().picture.format(), QImage::Format_RGB888);
}

TEST_F(Graphic, InUseFlagAndCaptionPanel) {
  EXPECT_FALSE(script::GraphicInUse());
  script::SetGraphicInUse();
  EXPECT_TRUE(script::GraphicInUse());
  EXPECT_FALSE(script::CaptionPanelVisible());
  script::ShowCaptionPanel();
  EXPECT_TRUE(show.caption);
  EXPECT_TRUE(script::CaptionPanelVisible());
}

TEST_F(Graphic, RunResetSetsPenAndFontButKeepsThePicture) {
  Small(20, 5);
  script::HostCanvas().SetPixel(3, 3, kRed);
  script::store.PenWidth = 7;
  script::store.CoordHalf = 3;
  script::store.PointsHidden = true;
  script::store.GraphFontBold = true;
  script::ResetGraphicForRun();
  EXPECT_EQ(script::store.PenWidth, 1);
  EXPECT_EQ(script::store.CoordHalf, 10);
  EXPECT_FALSE(script::store.PointsHidden);
  EXPECT_TRUE(script::HostCanvas().font.bold);  // 768 high, below the big-screen height
  EXPECT_TRUE(script::store.SavedFontStyle);
  EXPECT_TRUE(script::ShowCanvas().font.bold);
  EXPECT_EQ(Host(3, 3), kRed);
}

// A whole graphic as a script draws it, written out for a look when asked:
// KORVANA_GRAPHIC_PNG=/tmp/graphic.png.
TEST_F(Graphic, DrawnGraphicAsPicture) {
  script::SetGraphicSize(515);
  script::store.CoordHalf = 10;
  script::store.PenWidth = 1;
  script::ClearImage(script::HostImage());
  script::DrawGrid(10);
  script::CopyGraphicToShow();
  script::store.PointColor = kRed;
  script::StorePoint2D("A", "A", 3, 4);
  script::StorePoint2D("B", "B", -6, -2.5);
  script::store.PenColor = kRed;
  script::store.PenWidth = 2;
  script::DrawBoth([](platform::Canvas& c) {
    c.pen.width = 2;
    c.pen.color = 0x008000;
    script::PixelPoint prev = script::WorldToPixel(-10, 100.0 / 10 * 0);
    for (int i = 0; i <= 200; ++i) {
      double x = -10 + i * 0.1;
      script::PixelPoint p = script::WorldToPixel(x, x * x / 5 - 4);
      if (i == 0) c.MoveTo(p.x, p.y);
      else c.LineTo(p.x, p.y);
      prev = p;
    }
  });
  ExpectSidePictureSame();
  if (const char* out = std::getenv("KORVANA_GRAPHIC_PNG")) script::HostImage().picture.save(out);
}

}  // namespace
