/*
 * Checks the pure geometry of the show: picture sizes and the start layout as functions of screen
 * size and a few measured controls. Tables put cases on both sides of a size limit, so a shifted
 * limit fails a row. The remaining tests work out single rectangles from their inputs and pin how
 * fractions are rounded.
 */
#include "show/layout.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureSizes, StandardShrinksOnSmallScreens) {
  struct Case {
    int w, h;
    show::Size standard;
  };
  const Case cases[] = {
      {1280, 1000, {960, 720}},  // 1000 itself counts as small
      {1280, 1001, {1200, 900}},
      {1280, 1024, {1200, 900}},
      {1024, 768, {960, 720}},
  };
  // The streamed screen size names the failing row, as the loop goes on after a failed EXPECT.
  for (const Case& c : cases) {
    show::PictureSizeTable t = show::MakePictureSizes(c.w, c.h);
    EXPECT_EQ(t.standard, c.standard) << c.w << "x" << c.h;
    EXPECT_EQ(t.medium, (show::Size{800, 600}));
    EXPECT_EQ(t.maximum, (show::Size{c.w, c.h}));
  }
}

TEST(ActivationLayout, ByScreenSize) {
  struct Case {
    int w, h;
    show::Size canvas;
    int panel6Width, panel6Height;
    bool largeFonts;
  };
  // The widths match w/7, w/8 and w/9 cut to whole pixels: 1280/7 gives 182, 1920/8 gives 240 and
  // 2560/9 gives 284.
  const Case cases[] = {
      {1280, 1000, {960, 720}, 182, 720, false},
      {1280, 1023, {960, 720}, 182, 720, false},
      {1280, 1024, {1240, 930}, 160, 930, false},
      {1920, 1400, {1240, 930}, 240, 930, false},
      {2560, 1440, {1720, 1290}, 284, 1290, true},
  };
  for (const Case& c : cases) {
    show::LayoutInput in{c.w, c.h, {520, 36}, {420, 70}, 150, 32};
    show::ActivationLayout l = show::ComputeActivationLayout(in);
    EXPECT_EQ(l.canvas, c.canvas) << c.w << "x" << c.h;
    EXPECT_EQ(l.panel6, (show::Rect{10, 10, c.panel6Width, c.panel6Height})) << c.w << "x" << c.h;
    EXPECT_EQ(l.largeFonts, c.largeFonts);
    EXPECT_EQ(l.button2Pos.top, c.panel6Height - 32 - 30);
    EXPECT_EQ(l.memo6, (show::Rect{15, 15 + 150 + 15, c.panel6Width - 35, c.panel6Height - 150 - 64 - 30}));
  }
}

TEST(ActivationLayout, PanelsAndSidePicture) {
  show::LayoutInput in{1280, 1024, {521, 36}, {420, 70}, 150, 32};
  show::ActivationLayout l = show::ComputeActivationLayout(in);
  // The odd width 521 makes the centring inexact: 759/2 is cut to 379.
  EXPECT_EQ(l.panel1, (show::Rect{(1280 - 521) / 2, 1024 - 72, 521, 36}));
  EXPECT_EQ(l.panel3.left, (1280 - 420) / 2);
  EXPECT_EQ(l.panel3.top, 10);
  // 1280 * 0.37 = 473.6 -> 474; 1280 * 0.55 = 704; 1024 * 0.85 = 870.4 -> 870.
  EXPECT_EQ(l.panel7, (show::Rect{1280 - 474 - 30, 10, 474, 474}));
  EXPECT_EQ(l.image5, (show::Rect{10, 10, 454, 454}));
  EXPECT_EQ(l.memo7, (show::Rect{10, 10, 704, 870}));
}

TEST(ActivationLayout, HalvesRoundToEven) {
  // 1250 * 0.37 = 462.5 -> 462; 1010 * 0.85 = 858.5 -> 858; 1010 * 0.55 = 555.5 -> 556.
  show::LayoutInput in{1250, 1010, {500, 36}, {400, 70}, 150, 32};
  show::ActivationLayout l = show::ComputeActivationLayout(in);
  // Rounding halves up would give 463 and 859 here, and cutting would give 555 below, so just
  // rounding to even passes all three checks.
  EXPECT_EQ(l.panel7.width, 462);
  EXPECT_EQ(l.memo7.height, 858);
  in.screenWidth = 1010;
  EXPECT_EQ(show::ComputeActivationLayout(in).memo7.width, 556);
}

}  // namespace
