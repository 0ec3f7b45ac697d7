// Renaming and showing points on the pixels: the old label painted over,
// the marks drawn only where the graphic is seen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace {

using platform::Rgb;
constexpr Rgb kWhite = platform::kWhite;

class PointCommands : public DrawingFixture {
 protected:
  int NotWhite() { return kSize * kSize - Count(kWhite, 0, 0, kSize, kSize); }
  QImage Picture() { return script::HostImage().picture.convertToFormat(QImage::Format_RGB888); }
};

TEST_F(PointCommands, RenamingPaintsTheOldLabelOverAndMarksTheNewName) {
  Line("KOR(10,0.5)");
  Line("S(3,2)");  // marked with its label, the graphic being in use
  Line("UMS(F,S)");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"UMS(F,S)", "    = F(3.00,2.00)"}));
  const QImage renamed = Picture();
  ExpectShowSame();
  // The same as F's mark alone on the empty square.
  Line("KOR(10,0.5)");
  script::DrawPointMark(script::WorldToPixel(3, 2), "F");
  EXPECT_EQ(renamed, Picture());
  const script::Point2D f = script::store.Points2D[script::PointIndex('F')];
  EXPECT_EQ(f.X, 3);
  EXPECT_EQ(f.Y, 2);
  // With marks hidden the point is stored and nothing is drawn.
  Line("KOR(10,0.5)");
  Line("PFA(-1)");
  SetPoint('S', -4, 4);
  Line("UMS(G,S)");
  EXPECT_EQ(NotWhite(), 0);
  EXPECT_EQ(script::store.Points2D[script::PointIndex('G')].X, -4);
}

TEST_F(PointCommands, PntMarksOnlyWhereTheGraphicIsSeen) {
  SetPoint('P', 2, 3);
  Line("PNT(P)");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"PNT(P)", "    = P(2.00,3.00)"}));
  EXPECT_EQ(NotWhite(), 0);  // no coordinate command yet
  script::ShowCaptionPanel();
  Line("PNT(P)");
  const int once = NotWhite();
  EXPECT_GT(once, 0);
  const script::PixelPoint p = script::WorldToPixel(2, 3);
  EXPECT_EQ(Host(p.x - 3, p.y), platform::kBlack);
  EXPECT_EQ(script::ShowCanvas().Pixel(p.x - 3, p.y), platform::kBlack);
  // Space points are written, never drawn.
  Line("KOR(10,0.5)");
  script::store.Point3DMode = true;
  script::store.Points3D[script::PointIndex('P')] = {1, 2, 3};
  Line("PNT(P)");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"PNT(P)", "    = P(1.00,2.00,3.00)"}));
  EXPECT_EQ(NotWhite(), 0);
}

}  // namespace
