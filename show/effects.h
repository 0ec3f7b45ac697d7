#pragma once
// The picture effects of the page commands, on the shown picture itself:
// colour passes ("img"), a zoom of the whole picture about its centre
// ("zoom"), a zoom inside a rectangle ("izoom") and blocks of local colour
// ("blob"). Each shows the hourglass and first waits CommandDelay. Escape
// ends a zoom after the current frame, a region zoom after the current
// repetition and blobs after the current one; a colour effect only loses its
// waits. Nothing is restored afterwards.
#include <QImage>
#include <QRect>

namespace platform {
class ImageBox;
}

namespace show {

struct PictureEffectState {
  // Milliseconds between the frames of "izoom"; "zoom" waits a tenth of it.
  int ZoomTime = 10;
};
inline PictureEffectState pictureEffects;

// --- Pure parts ---
// What one repetition of a colour effect 1..10 changes (step s).
struct ColorDeltas {
  int contrast = 0, red = 0, green = 0, blue = 0;
};
ColorDeltas ColorEffectDeltas(int effect, int step);
// Repetitions of "img": total div step; 0 (nothing happens) when the effect
// is outside 1..12, the step outside 1..10 or the count outside 1..255.
int ColorEffectCount(int effect, int step, int total);

// A zoom towards factor |percent| / 100 in steps: frame k is drawn at scale
// 1 + k * increment; a negative percent zooms back again.
struct ZoomPlan {
  double factor = 1.0;
  double increment = 0.0;
  int steps = 1;
  bool back = false;
};
// "zoom": steps at least 1.
ZoomPlan PlanZoom(int percent, int steps);
// "izoom": steps outside 1..1000 become 100.
ZoomPlan PlanRegionZoom(int percent, int steps);
// "izoom": repeats outside 1..10 become 2.
int RegionRepeats(int repeats);

// Frame of a picture w x h zoomed by scale: the zoomed size and the offset
// of the window of the original size inside it (negative when smaller).
struct ZoomFrame {
  int width = 0, height = 0, dx = 0, dy = 0;
};
ZoomFrame ZoomFrameFor(int w, int h, double scale);
// Draws the window (dx, dy, place's size) of the copy stretched to the
// frame's size onto place of the target; where the window reaches past the
// stretched copy the target keeps its pixels.
void DrawZoomFrame(const QImage& copy, const ZoomFrame& frame, QImage& target, const QRect& place);

// Blob of a picture width pixels wide: half width W div 20, half height
// round(b * 2 / 3), colour samples b div 4 but at least one.
struct BlobShape {
  int halfWidth = 0, halfHeight = 0, samples = 1;
};
BlobShape BlobShapeFor(int width);
// Blobs of "blob" less one: count outside 10..1000 becomes 500, halved for
// a fitted picture.
int BlobCount(int count, bool fitted);
// One blob at (cx, cy): the mean colour of random samples inside it (white
// outside the picture) fills its rectangle.
void PaintBlob(QImage& picture, int cx, int cy, const BlobShape& shape);

// --- The effects (Image1, Image3 as the copy, Image4 as the scratch) ---
void ColorEffect(platform::ImageBox* image, int effect, int step, int total, int delay);
void ZoomPicture(platform::ImageBox* image, platform::ImageBox* copy, platform::ImageBox* scratch, int percent,
                 int steps);
// An empty or inverted rectangle does nothing; one reaching past the picture
// zooms the part inside it.
void ZoomRegion(platform::ImageBox* image, platform::ImageBox* copy, platform::ImageBox* scratch, int percent,
                int steps, int x1, int y1, int x2, int y2, int repeats);
void BlobEffect(platform::ImageBox* image, int count);

}  // namespace show
