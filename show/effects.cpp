/*
 * Plays the timed effects by drawing straight into the picture of an ImageBox. Small pure
 * functions work out deltas, zoom plans, frame sizes and blob shapes; the four effect functions
 * check their input, wait CommandDelay, then draw step by step with ShowDrawnFrame and close with
 * FinishDrawing. The zooms sample an unchanged source for each frame, so rounding does not build
 * up, while colour passes and blobs work on their own earlier output. Settings come from
 * showState, pageCommands and pictureEffects.
 */
#include "show/effects.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <vector>

#include "platform/canvas.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "show/pagecommands.h"
#include "show/pictures.h"
#include "show/showstate.h"

namespace show {
namespace {

// Halves to the even neighbour, as every size here rounds.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// A zoomed size, kept where an int holds it whatever percent a page asks for.
int ZoomedSize(int size, double scale) { return RoundEven(std::clamp(size * scale, 0.0, 1e9)); }

bool EscapeDown() { return platform::PollKey(platform::LatchKey::Escape); }

// Interpolation taps of one axis: output i of the window at offset in a
// picture of zoomed size reads source samples first and first + 1, the
// second with weight (of 256).
struct Taps {
  std::vector<int> first;
  std::vector<int> weight;
};

Taps MakeTaps(int source, int zoomed, int offset, int count) {
  Taps t;
  t.first.resize(static_cast<std::size_t>(count));
  t.weight.resize(static_cast<std::size_t>(count));
  // zoomed must not be 0; DrawZoomFrame turns such frames away first.
  const double ratio = static_cast<double>(source) / zoomed;
  for (int i = 0; i < count; ++i) {
    // Maps pixel centres, hence the two halves. For 100 samples zoomed to 200, output 0 at offset
    // 50 gives 50.5 * 0.5 - 0.5 = 24.75: first 24, weight 192. The clamp repeats the edge sample
    // instead of reading outside.
    const double u = std::clamp((offset + i + 0.5) * ratio - 0.5, 0.0, source - 1.0);
    int first = static_cast<int>(u);
    int weight = RoundEven((u - first) * 256);
    // A fraction just below 1 rounds up to 256; the next sample with weight 0 means the same and
    // keeps weights in 0..255.
    if (weight == 256) {
      ++first;
      weight = 0;
    }
    if (first >= source - 1) {
      first = source - 1;
      weight = 0;
    }
    t.first[static_cast<std::size_t>(i)] = first;
    t.weight[static_cast<std::size_t>(i)] = weight;
  }
  return t;
}

// The window lies wholly inside the enlarged copy: bilinear samples of the
// copy straight into the target, without the enlarged picture itself.
void DrawEnlargedWindow(const QImage& copy, const ZoomFrame& frame, QImage& target, const QRect& place) {
  const QRect visible = place.intersected(target.rect());
  if (visible.isEmpty()) return;
  // What is clipped off at the left or top is added to the offset, so the visible part still shows
  // its own section of the frame.
  const Taps cols = MakeTaps(copy.width(), frame.width, frame.dx + visible.left() - place.left(), visible.width());
  const Taps rows = MakeTaps(copy.height(), frame.height, frame.dy + visible.top() - place.top(), visible.height());
  const int last = copy.width() - 1;
  for (int j = 0; j < visible.height(); ++j) {
    const int sy = rows.first[static_cast<std::size_t>(j)], fy = rows.weight[static_cast<std::size_t>(j)];
    const uchar* r0 = copy.constScanLine(sy);
    // The last row has no successor. Its weight is 0, so reading the same row twice changes
    // nothing and keeps the pointer inside the image.
    const uchar* r1 = copy.constScanLine(std::min(sy + 1, copy.height() - 1));
    // Source and target are addressed at three bytes per pixel, so both must be in a 24-bit format
    // such as RGB888.
    uchar* d = target.scanLine(visible.top() + j) + 3 * visible.left();
    for (int i = 0; i < visible.width(); ++i, d += 3) {
      const int sx = cols.first[static_cast<std::size_t>(i)], fx = cols.weight[static_cast<std::size_t>(i)];
      const int a = 3 * sx, b = 3 * std::min(sx + 1, last);
      for (int c = 0; c < 3; ++c) {
        const int top = r0[a + c] * (256 - fx) + r0[b + c] * fx;
        const int bottom = r1[a + c] * (256 - fx) + r1[b + c] * fx;
        // The column weights add up to 256 and so do the row weights, which scales the sum by
        // 65536. Adding 32768 rounds to nearest before the shift: four samples of 200 give
        // 13107200, and the result is 200 again.
        d[c] = static_cast<uchar>((top * (256 - fy) + bottom * fy + 32768) >> 16);
      }
    }
  }
}

// The source of a zoom's frames: a copy larger than its largest frame is
// shrunk once by area, so every frame samples a picture near its own size.
QImage ZoomSource(const QImage& copy, int maxWidth, int maxHeight) {
  // Shrinks only when the copy is larger in both directions; otherwise its pixels are kept and
  // only the format may change.
  if (copy.width() > maxWidth && copy.height() > maxHeight && maxWidth > 0 && maxHeight > 0)
    return ScalePicture(copy, maxWidth, maxHeight);
  return copy.format() == QImage::Format_RGB888 ? copy : copy.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

// --- Pure parts ---

ColorDeltas ColorEffectDeltas(int effect, int s) {
  // Effects 11 and 12 have no deltas and fall to the default; ColorEffect handles them itself.
  // Effect 5 with s = 4 adds 4 to red and takes 4 from green and blue in each pass.
  switch (effect) {
    case 1: return {0, s, s, s};
    case 2: return {0, -s, -s, -s};
    case 3: return {s, 0, 0, 0};
    case 4: return {-s, 0, 0, 0};
    case 5: return {0, s, -s, -s};
    case 6: return {0, -s, s, s};
    case 7: return {0, -s, s, -s};
    case 8: return {0, s, -s, s};
    case 9: return {0, -s, -s, s};
    case 10: return {0, s, s, -s};
    default: return {};
  }
}

int ColorEffectCount(int effect, int step, int total) {
  if (effect < 1 || effect > 12 || step < 1 || step > 10) return 0;
  // Total 10 with step 3 gives 3 passes. Total 300 with step 1 gives 0, since too large a count is
  // refused and not cut down to 255.
  const int count = total / step;
  return count >= 1 && count <= 255 ? count : 0;
}

namespace {
ZoomPlan Plan(int percent, int steps) {
  ZoomPlan p;
  p.factor = percent / 100.0;
  p.steps = steps;
  p.back = p.factor < 0;
  if (p.back) p.factor = -p.factor;
  // steps must not be 0, which both callers see to. Percent -200 in 10 steps gives factor 2, back
  // set and increment 0.1; percent 50 gives a negative increment, so the frames shrink.
  p.increment = (p.factor - 1) / p.steps;
  return p;
}
}  // namespace

ZoomPlan PlanZoom(int percent, int steps) { return Plan(percent, std::max(steps, 1)); }

ZoomPlan PlanRegionZoom(int percent, int steps) { return Plan(percent, steps < 1 || steps > 1000 ? 100 : steps); }

int RegionRepeats(int repeats) { return repeats < 1 || repeats > 10 ? 2 : repeats; }

ZoomFrame ZoomFrameFor(int w, int h, double scale) {
  ZoomFrame f;
  f.width = ZoomedSize(w, scale);
  f.height = ZoomedSize(h, scale);
  // For w = 100, scale 1.5 gives width 150 and dx 25, scale 0.5 gives width 50 and dx -25; either
  // way the zoom stays centred.
  f.dx = (f.width - w) / 2;
  f.dy = (f.height - h) / 2;
  return f;
}

void DrawZoomFrame(const QImage& copy, const ZoomFrame& frame, QImage& target, const QRect& place) {
  if (copy.isNull() || frame.width <= 0 || frame.height <= 0) return;
  // A frame at least as large as place in both directions leaves no uncovered edge and can be
  // sampled directly. For a place of 100 x 100, a frame of 300 x 200 goes this way and one of 50 x
  // 50 takes the path below.
  if (frame.width >= place.width() && frame.height >= place.height()) {
    DrawEnlargedWindow(copy, frame, target, place);
    return;
  }
  // A smaller frame: the whole stretched copy, placed so that the window
  // (dx, dy) falls on place.
  const QImage scaled = ScalePicture(copy, frame.width, frame.height);
  // A negative dx moves the copy inwards: with place at 0 and dx = -25 it starts at x = 25.
  const QRect at(place.left() - frame.dx, place.top() - frame.dy, frame.width, frame.height);
  // Clipping to both rectangles keeps the row copies inside the target. If nothing is left, the
  // rectangle is empty and the loop does not run.
  const QRect visible = at.intersected(place).intersected(target.rect());
  for (int y = visible.top(); y <= visible.bottom(); ++y)
    std::copy_n(scaled.constScanLine(y - at.top()) + 3 * (visible.left() - at.left()), 3 * visible.width(),
                target.scanLine(y) + 3 * visible.left());
}

BlobShape BlobShapeFor(int width) {
  BlobShape s;
  // A width of 800 gives half width 40, half height 27 (from 26.67) and 10 samples.
  s.halfWidth = width / 20;
  s.halfHeight = RoundEven(s.halfWidth * 2 / 3.0);
  // A picture narrower than 80 pixels still takes one sample.
  s.samples = std::max(1, s.halfWidth / 4);
  return s;
}

int BlobCount(int count, bool fitted) {
  const int n = count < 10 || count > 1000 ? 500 : count;
  return fitted ? n / 2 : n;
}

void PaintBlob(QImage& picture, int cx, int cy, const BlobShape& shape) {
  // Samples and fill use the same picture, so a blob that overlaps an earlier one picks up its
  // colour too.
  platform::Canvas canvas(&picture);
  const int b = shape.halfWidth, v = shape.halfHeight;
  long long sum[3] = {0, 0, 0};
  for (int i = 0; i < shape.samples; ++i) {
    // 2 * b + 1 is the number of columns from cx - b to cx + b, both ends included.
    const int x = cx - b + platform::Random(2 * b + 1);
    const int y = cy - v + platform::Random(2 * v + 1);
    const platform::Rgb c = canvas.Pixel(x, y);
    sum[0] += (c >> 16) & 0xFF;
    sum[1] += (c >> 8) & 0xFF;
    sum[2] += c & 0xFF;
  }
  // At least 1 for a shape from BlobShapeFor, so the mean never divides by 0.
  const long long m = shape.samples;
  canvas.pen.style = platform::PenStyle::Clear;
  canvas.brush.style = platform::BrushStyle::Solid;
  canvas.brush.color = platform::MakeRgb(static_cast<int>(sum[0] / m), static_cast<int>(sum[1] / m),
                                         static_cast<int>(sum[2] / m));
  canvas.Rectangle(cx - b, cy - v, cx + b, cy + v);
}

// --- The effects ---

void ColorEffect(platform::ImageBox* image, int effect, int step, int total, int delay) {
  const int count = ColorEffectCount(effect, step, total);
  // Checked before the cursor and the delay, so a call that changes nothing does not hold up the
  // page.
  if (!image || image->picture.isNull() || count == 0) return;
  platform::BusyCursor busy;
  WaitMs(pageCommands.CommandDelay);
  QImage& picture = PictureToDrawOn(image);
  // These two are drawn once whatever the count, but a step or total that gives count 0 has
  // already stopped them.
  if (effect == 11 || effect == 12) {
    AdjustImagePixels(picture, effect == 11, effect == 12, 0, 0, 0, 0);
    ShowDrawnFrame(image);
  } else {
    const ColorDeltas d = ColorEffectDeltas(effect, step);
    for (int i = 0; i < count; ++i) {
      // Each pass changes the result of the one before: step 5 with total 20 makes four passes of
      // 5.
      AdjustImagePixels(picture, false, false, d.contrast, d.red, d.green, d.blue);
      ShowDrawnFrame(image);
      WaitMs(delay);
    }
  }
  FinishDrawing(image);
}

void ZoomPicture(platform::ImageBox* image, platform::ImageBox* copy, platform::ImageBox* scratch, int percent,
                 int steps) {
  if (!image || image->picture.isNull() || !copy || !scratch) return;
  platform::BusyCursor busy;
  WaitMs(pageCommands.CommandDelay);
  const ZoomPlan plan = PlanZoom(percent, steps);
  // The size of the control, not of the picture; the new bitmap and all frames are measured by it.
  const int W = image->width(), H = image->height();
  if (W <= 0 || H <= 0) return;
  try {
    // The picture keeps its shown size: a fitted picture becomes a bitmap of
    // that size, zoomed from a copy of all its pixels.
    copy->hide();
    copy->autoSize = true;
    copy->stretch = true;
    // Has to come before image->picture is replaced below, or the pixels to zoom from would be
    // gone.
    copy->SetPicture(PictureToDrawOn(image));
    image->stretch = true;
    if (showState.FitPicture) image->autoSize = false;
    image->picture = platform::NewBitmap(W, H);
    scratch->hide();
    scratch->autoSize = false;
    scratch->stretch = true;
    // At least 1, because a shrinking zoom also starts with a frame at full size.
    const double largest = std::max(plan.factor, 1.0);
    const QImage source = ZoomSource(copy->picture, ZoomedSize(W, largest), ZoomedSize(H, largest));
    const QRect whole(0, 0, W, H);
    // One frame; true when Escape ends the phase.
    auto frame = [&](int k) {
      const bool cut = WaitMs(pictureEffects.ZoomTime / 10);
      // A shrunken frame no longer covers the window, and without the fill the edges of the frame
      // before would remain around it.
      if (plan.factor < 1) image->picture.fill(Qt::white);
      // With 10 steps towards factor 2, k = 0 draws scale 1, k = 5 scale 1.5 and k = 10 scale 2.
      DrawZoomFrame(source, ZoomFrameFor(W, H, 1 + k * plan.increment), image->picture, whole);
      ShowDrawnFrame(image);
      return EscapeDown() || cut;
    };
    bool stopped = false;
    for (int k = 0; k <= plan.steps && !stopped; ++k) stopped = frame(k);
    // Escape stops the whole zoom, the way back included.
    if (plan.back)
      for (int k = plan.steps; k >= 0 && !stopped; --k) stopped = frame(k);
  } catch (const std::exception&) {
    // A zoom that cannot be drawn leaves the last frame.
  }
  // Stands behind the try block, so the helper pictures are dropped and the drawing is finished
  // after a failed zoom as well.
  copy->SetPicture(QImage());
  scratch->SetPicture(QImage());
  FinishDrawing(image);
}

void ZoomRegion(platform::ImageBox* image, platform::ImageBox* copy, platform::ImageBox* scratch, int percent,
                int steps, int x1, int y1, int x2, int y2, int repeats) {
  if (!image || image->picture.isNull() || !copy || !scratch) return;
  platform::BusyCursor busy;
  WaitMs(pageCommands.CommandDelay);
  // Tested on the coordinates as given, before they are clamped, and after the delay, so an empty
  // rectangle still waits.
  if (x2 <= x1 || y2 <= y1) return;
  x1 = ClampCoordinate(x1), y1 = ClampCoordinate(y1), x2 = ClampCoordinate(x2), y2 = ClampCoordinate(y2);
  const ZoomPlan plan = PlanRegionZoom(percent, steps);
  const int times = RegionRepeats(repeats);
  QImage& picture = PictureToDrawOn(image);
  // x2 and y2 are exclusive. In a picture 100 wide, x from 80 to 140 leaves 80..99, and the zoom
  // centres on these 20 columns.
  const QRect place = QRect(x1, y1, x2 - x1, y2 - y1).intersected(picture.rect());
  if (place.isEmpty()) return;
  const int w = place.width(), h = place.height();
  copy->hide();
  copy->autoSize = false;
  copy->stretch = true;
  copy->resize(w, h);
  // A copy with pixels of its own, so drawing into the picture cannot change what later frames
  // sample.
  copy->picture = picture.copy(place);
  scratch->hide();
  scratch->autoSize = false;
  scratch->stretch = true;
  // Every repetition starts again from the unzoomed copy.
  for (int r = 0; r < times; ++r) {
    bool cut = false;
    auto frame = [&](int k) {
      // WaitMs stands on the left so that it still runs once cut is set; the other way round, the
      // remaining frames would lose their wait.
      cut = WaitMs(pictureEffects.ZoomTime) || cut;
      DrawZoomFrame(copy->picture, ZoomFrameFor(w, h, 1 + k * plan.increment), image->picture, place);
      ShowDrawnFrame(image, place);
    };
    for (int k = 0; k <= plan.steps; ++k) frame(k);
    // With 4 steps a repetition there and back draws frames 0 1 2 3 4 4 3 2 1.
    if (plan.back)
      for (int k = plan.steps; k >= 1; --k) frame(k);
    if (EscapeDown() || cut) break;
    platform::Wait(0);  // pending messages
  }
  FinishDrawing(image);
}

void BlobEffect(platform::ImageBox* image, int count) {
  if (!image || image->picture.isNull()) return;
  platform::BusyCursor busy;
  WaitMs(pageCommands.CommandDelay);
  const int n = BlobCount(count, showState.FitPicture);
  // Blobs cover the whole picture, also one shown smaller than it is.
  QImage& picture = PictureToDrawOn(image);
  const int W = picture.width(), H = picture.height();
  const BlobShape shape = BlobShapeFor(W);
  // Runs from 0 to n inclusive, so a count of 100 in an unfitted picture paints 101 blobs.
  for (int i = 0; i <= n; ++i) {
    const int cx = platform::Random(W), cy = platform::Random(H);
    PaintBlob(picture, cx, cy, shape);
    // The same rectangle PaintBlob fills, so only the changed part is passed on for showing.
    const QRect blob(cx - shape.halfWidth, cy - shape.halfHeight, 2 * shape.halfWidth, 2 * shape.halfHeight);
    ShowDrawnFrame(image, blob);
    if (EscapeDown()) break;
  }
  FinishDrawing(image);
}

}  // namespace show
