/*
 * Draws the script's graphics on two pictures, one in the host window and one for the show window,
 * which falls back to a local image while no window is linked. Size, coordinate range, pen and
 * colours come from the shared store, so SetGraphicSize has to set the size before world
 * coordinates can be mapped usefully. Drawing routines change the canvas pen and font as they go
 * and then put the script's pen back. A linked window must be told after its picture has changed.
 */
#include "script/graphic.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/system.h"
#include "script/hostwindow.h"
#include "script/store.h"

namespace script {
namespace {

// Not owned: nothing here deletes it, and null selects the fallback picture.
ShowWindowLink* g_link = nullptr;
// The side picture when no show window is linked.
GraphicImage& FallbackShow() {
  static GraphicImage g;
  return g;
}
// The canvas state of the show image; its picture lives in the show window.
platform::Canvas& ShowCanvasState() {
  static platform::Canvas c;
  return c;
}
// The display flags last given to the show image, kept so that SetGraphicSize can pass them on
// again.
bool g_showAutoSize = true;
bool g_showStretch = false;
bool g_captionVisible = false;

// Pixels stay well inside the integer range; the canvas clips what is outside.
int LimitPixel(double v) {
  constexpr double kLimit = 1e9;
  // NaN has to be caught before the clamp, which would let it through to an undefined conversion
  // to int. It lands far outside the picture instead.
  if (std::isnan(v)) return -static_cast<int>(kLimit);
  v = std::clamp(v, -kLimit, kLimit);
  // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(v));
}

std::string TrimBlanks(const std::string& s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// A number right-aligned in three characters; a longer one is not cut.
std::string Right3(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%3lld", v);
  return buf;
}

// Draws a small cross reaching three pixels each way, with the text beside its centre. The pen
// returns to the script's values from the store, not to what the canvas had before; the bold flag
// does return to its old state.
void MarkOn(platform::Canvas& c, PixelPoint p, const std::string& text) {
  const bool style = c.font.bold;
  c.font.bold = true;
  c.pen.color = store.PointColor;
  c.font.color = store.PointColor;
  c.pen.width = 2;
  c.MoveTo(p.x, p.y);
  c.LineTo(p.x - 3, p.y);
  c.LineTo(p.x + 3, p.y);
  c.MoveTo(p.x, p.y);
  c.LineTo(p.x, p.y - 3);
  c.LineTo(p.x, p.y + 3);
  c.TextOut(p.x, p.y, TrimBlanks(text));
  c.MoveTo(p.x, p.y);
  c.pen.width = store.PenWidth;
  c.pen.color = store.PenColor;
  c.font.bold = style;
}

// The black frame round the graph area in Arial; the script's pen afterwards.
void DrawGraphFrame(platform::Canvas& c, int frameWidth) {
  c.font.name = "Arial";
  c.pen.color = platform::kBlack;
  c.pen.style = platform::PenStyle::Solid;
  c.pen.width = frameWidth;
  c.Rectangle(0, 0, store.GraphW, store.GraphH);
  c.pen.width = store.PenWidth;
  c.pen.color = store.PenColor;
}

void AxesOn(platform::Canvas& c, int h, bool withAxes) {
  DrawGraphFrame(c, 1);
  c.font.size = BigScreen() ? store.GraphFontSize + store.BigScreenFontPlus - 4 : store.GraphFontSize;
  c.font.bold = false;
  // Without axes only the frame and the font settings are applied; the origin in the store stays
  // unchanged.
  if (!withAxes) return;

  store.OriginX = store.GraphW / 2;
  store.OriginY = store.GraphH / 2;
  // Pixels per unit: a width of 400 with h = 10 gives 20. The callers' HalfWidth keeps h at 1 or
  // more, so the divisor is never zero, and the 64-bit product cannot overflow.
  const int u = static_cast<int>(store.GraphW / (2LL * h));
  c.font.size = LabelTextSize();
  c.font.color = kAxisBlue;
  c.brush.color = platform::kWhite;
  c.brush.style = platform::BrushStyle::Clear;
  c.pen.color = kAxisBlue;
  c.pen.style = platform::PenStyle::Solid;
  c.pen.width = 1;
  c.MoveTo(0, store.OriginY);
  c.LineTo(store.GraphW, store.OriginY);
  c.MoveTo(store.OriginX, 0);
  c.LineTo(store.OriginX, store.GraphH);

  const std::string upper = " " + std::to_string(h) + " ";
  const std::string lower = " " + std::to_string(-h) + " ";
  // The labels are placed by their measured size, so the font size must be set before this point.
  c.TextOut(store.OriginX - c.TextWidth("0") - 2, store.OriginY, "0");
  c.TextOut(store.OriginX, 0, upper);
  c.TextOut(store.OriginX, store.GraphH - c.TextHeight(lower) - 2, lower);
  c.TextOut(0, store.OriginY, lower);
  c.TextOut(store.GraphW - c.TextWidth(upper) - 2, store.OriginY, upper);

  c.MoveTo(store.OriginX + u, store.OriginY - 3);
  c.LineTo(store.OriginX + u, store.OriginY + 3);
  c.TextOut(store.OriginX + u, store.OriginY, " 1 ");

  c.pen.color = platform::kBlack;
  c.font.color = platform::kBlack;
  c.pen.width = store.PenWidth;
  c.pen.color = store.PenColor;
  c.font.size = StandardTextSize();
}

void GridOn(platform::Canvas& c, int h, bool host) {
  DrawGraphFrame(c, 3);
  c.font.bold = false;
  store.OriginX = store.GraphW / 2;
  store.OriginY = store.GraphH / 2;
  c.font.size = LabelTextSize();

  // Labels count up from -h in steps of k. With h = 21 and k = 4 they run -21, -17 and so on to
  // 19, without a 0.
  const long long k = GridStep(h);
  c.brush.style = platform::BrushStyle::Clear;
  c.pen.style = platform::PenStyle::Dot;
  c.pen.width = 1;
  c.pen.color = kAxisBlue;
  c.font.color = platform::kBlack;
  const double twoH = 2.0 * h;
  for (long long i = 0; i <= 2LL * h; i += k) {
    // With a width of 400 and h = 10, i = 4 gives pixel 80. The label there is 4 - 10 = -6 on the
    // X axis but 10 - 4 = 6 on the Y axis, because pixel rows count downwards.
    const int px = LimitPixel(i * static_cast<double>(store.GraphW) / twoH);
    const int py = LimitPixel(i * static_cast<double>(store.GraphH) / twoH);
    c.MoveTo(px, 0);
    c.LineTo(px, store.GraphH);
    c.MoveTo(0, py);
    c.LineTo(store.GraphW, py);
    c.TextOut(px, store.OriginY, Right3(i - h));
    c.TextOut(store.OriginX, py, Right3(h - i));
  }
  c.TextOut(5, store.OriginY - c.TextHeight("X-Achse") - 5, "X-Achse");
  c.TextOut(store.OriginX, store.GraphH - c.TextHeight("Y-Achse") - 5, "Y-Achse");

  c.pen.color = kAxisBlue;
  c.pen.style = platform::PenStyle::Solid;
  c.pen.width = 1;
  c.MoveTo(store.OriginX, 0);
  c.LineTo(store.OriginX, store.GraphH);
  c.MoveTo(0, store.OriginY);
  c.LineTo(store.GraphW, store.OriginY);

  // The frame is drawn a second time because the grid lines at the edges have gone over the first
  // one.
  c.pen.color = platform::kBlack;
  c.pen.width = 3;
  c.Rectangle(0, 0, store.GraphW, store.GraphH);

  c.pen.width = store.PenWidth;
  c.pen.color = store.PenColor;
  // On a big screen the host canvas ends with a font two points smaller than the show canvas.
  if (host) c.font.size = BigScreen() ? store.GraphFontSize + store.BigScreenFontPlus - 2 : store.GraphFontSize;
  else c.font.size = StandardTextSize();
}

}  // namespace

void SetShowWindowLink(ShowWindowLink* link) { g_link = link; }

// Codes 0 and 8 are both white; a code outside 0 to 8 gives black, like 1.
platform::Rgb CodeColor(int code) {
  switch (code) {
    case 0: return 0xFFFFFF;
    case 1: return 0x000000;
    case 2: return 0xFF0000;
    case 3: return 0x008000;
    case 4: return 0x0000FF;
    case 5: return 0xFFFF00;
    case 6: return 0xFF00FF;
    case 7: return 0x00FFFF;
    case 8: return 0xFFFFFF;
    default: return 0x000000;
  }
}

GraphicImage& HostImage() { return Host().Image1; }
platform::Canvas& HostCanvas() { return Host().Image1.canvas; }
GraphicImage& StagingImage() { return Host().Image2; }

// Looked up on each call, so a changed link takes effect at once.
QImage& ShowPicture() { return g_link ? g_link->SidePicture() : FallbackShow().picture; }

platform::Canvas& ShowCanvas() {
  platform::Canvas& c = ShowCanvasState();
  // The picture is bound anew each time because it depends on the link, while pen, brush and font
  // persist in the canvas state.
  c.SetImage(&ShowPicture());
  return c;
}

void ShowPictureChanged() {
  if (g_link) g_link->SidePictureChanged();
}

// The visibility of the panel is itself the flag; there is no separate variable to keep in step.
bool GraphicInUse() { return Host().Panel3.visible; }
void SetGraphicInUse() { Host().Panel3.visible = true; }

void ShowCaptionPanel() {
  g_captionVisible = true;
  if (g_link) g_link->ShowCaptionPanel();
}

// The remembered flag answers only while no window is linked.
bool CaptionPanelVisible() { return g_link ? g_link->CaptionPanelVisible() : g_captionVisible; }

// Makes the graph area square and replaces both pictures, so earlier drawings are lost. Sizes
// below 1 become 1.
void SetGraphicSize(int size) {
  size = std::max(1, size);
  store.GraphSize = store.GraphW = store.GraphH = size;
  TForm2& host = Host();
  host.Image1.Assign(platform::NewBitmap(size, size));
  ShowPicture() = platform::NewBitmap(size, size);
  if (g_link) {
    g_link->SetSidePictureDisplay(g_showAutoSize, g_showStretch, size, size);
    g_link->SidePictureChanged();
  }
}

bool BigScreen() { return platform::Screen().height >= store.BigScreenHeight; }

int StandardTextSize() { return BigScreen() ? store.GraphFontSize + store.BigScreenFontPlus : store.GraphFontSize; }

// On a normal screen the labels have a fixed size of 8, whatever GraphFontSize says.
int LabelTextSize() { return BigScreen() ? store.GraphFontSize + store.BigScreenFontPlus - 4 : 8; }

// Maps the range -h to h onto the picture, with y growing upwards. With h = 10 and 400 by 400
// pixels, (5, 5) becomes x = 15 * 400 / 20 = 300 and y = 400 - 300 = 100. A CoordHalf of 0 counts
// as 1, which avoids a division by zero.
PixelPoint WorldToPixel(double x, double y) {
  double h = std::abs(static_cast<double>(store.CoordHalf));
  if (h < 1) h = 1;
  const double w = store.GraphW, hh = store.GraphH;
  return {LimitPixel((h + x) * w / (2 * h)), LimitPixel(hh - (h + y) * hh / (2 * h))};
}

// Leaves the pen white and the brush clear, so a caller must choose a pen colour before drawing
// anything visible.
void ClearImage(platform::Canvas& c) {
  if (c.Image()) {
    // The canvas's own size serves as long as no graph size is set. It has to be read before the
    // picture is replaced.
    int w = store.GraphW > 0 ? store.GraphW : c.Width();
    int h = store.GraphH > 0 ? store.GraphH : c.Height();
    *c.Image() = platform::NewBitmap(w, h);
  }
  c.pen.color = platform::kWhite;
  c.brush.color = platform::kWhite;
  c.brush.style = platform::BrushStyle::Solid;
  c.Rectangle(0, 0, store.GraphW, store.GraphH);
  c.brush.style = platform::BrushStyle::Clear;
}

void ClearImage(GraphicImage& image) { ClearImage(image.canvas); }

void CopyGraphicToShow() {
  GraphicImage& host = HostImage();
  platform::Canvas& show = ShowCanvas();
  show.font = host.canvas.font;
  show.pen.width = host.canvas.pen.width;
  show.pen.color = host.canvas.pen.color;
  show.brush = host.canvas.brush;
  g_showAutoSize = host.autoSize;
  g_showStretch = host.stretch;
  // Assigning into the existing image keeps the object to which ShowCanvas() has just bound the
  // canvas; copy() gives it pixels of its own.
  ShowPicture() = host.picture.copy();
  if (g_link) {
    g_link->SetSidePictureDisplay(g_showAutoSize, g_showStretch, host.picture.width(),
                                  host.picture.height());
    g_link->SidePictureChanged();
    g_link->ShowSidePanel();
  }
}

void DrawPointMark(PixelPoint p, const std::string& text) {
  if (store.PointsHidden) return;
  DrawBoth([&](platform::Canvas& c) { MarkOn(c, p, text); });
}

void StorePoint2D(const std::string& name, const std::string& oldName, double x, double y) {
  if (name.empty()) return;
  const int i = PointIndex(name[0]);
  if (i < 0) return;
  store.Points2D[i] = {x, y};
  const PixelPoint p = WorldToPixel(x, y);
  // Hidden points still get their coordinates stored above; only the marks are left out.
  if (store.PointsHidden) return;
  const platform::Rgb keep = store.PointColor;
  // MarkOn takes its colour from the store, so PointColor is switched to white for a moment. This
  // paints over a mark with the old name standing at the new position, before the new name is
  // drawn there.
  store.PointColor = platform::kWhite;
  DrawPointMark(p, oldName.empty() ? std::string() : oldName.substr(0, 1));
  store.PointColor = keep;
  DrawPointMark(p, name.substr(0, 1));
}

// Only stores the coordinates; no mark is drawn, and the old name is not used.
void StorePoint3D(const std::string& name, const std::string&, double x, double y, double z) {
  if (name.empty()) return;
  const int i = PointIndex(name[0]);
  if (i < 0) return;
  store.Points3D[i] = {x, y, z};
}

// Keeps the number of labels small as the range grows: h = 10 gives step 2 and 11 labels, h = 250
// gives step 25 and 21 labels.
int GridStep(int h) {
  if (h <= 5) return 1;
  if (h <= 20) return 2;
  if (h <= 40) return 4;
  if (h <= 60) return 6;
  if (h <= 80) return 8;
  if (h <= 100) return 10;
  // Beyond the table: about ten labels on each side, as for h = 100.
  return static_cast<int>((static_cast<long long>(h) + 9) / 10);
}

namespace {
// |h| at least 1, without overflowing for the most negative value.
int HalfWidth(int h) {
  // The most negative int becomes 2147483648 in 64 bits and is clamped to 2147483647. Zero becomes
  // 1, which keeps the divisions by 2 * h valid.
  long long v = h < 0 ? -static_cast<long long>(h) : h;
  return static_cast<int>(std::clamp<long long>(v, 1, std::numeric_limits<int>::max()));
}
}  // namespace

void DrawAxes(int h, bool withAxes) {
  h = HalfWidth(h);
  DrawBoth([&](platform::Canvas& c) { AxesOn(c, h, withAxes); });
}

// Handles the canvases one by one, since they end with different font sizes, and therefore has to
// report the changed show picture itself.
void DrawGrid(int h) {
  h = HalfWidth(h);
  GridOn(HostCanvas(), h, true);
  GridOn(ShowCanvas(), h, false);
  ShowPictureChanged();
}

// Oblique projection: y and z keep their lengths, and x is shortened and drawn towards the lower
// left for an angle between 0 and 90. With angle 45 and factor 0.5, (2, 3, 1) becomes about (2.29,
// 0.29).
PlanePoint ObliqueProject(double x, double y, double z) {
  const double w = store.ObliqueAngle * M_PI / 180.0;
  return {y - store.ObliqueFactor * std::cos(w) * x, z - store.ObliqueFactor * std::sin(w) * x};
}

void ScaleImage(GraphicImage& image, double factor) {
  // Written as a negation so that a NaN factor is refused too.
  if (!(factor > 0) || image.picture.isNull()) return;
  const double nw = std::nearbyint(image.picture.width() * factor);
  const double nh = std::nearbyint(image.picture.height() * factor);
  // A picture larger than any screen is of no use and would exhaust memory.
  const int w = static_cast<int>(std::clamp(nw, 1.0, 20000.0));
  // Each side is limited on its own, so the proportions can change: 400 by 300 enlarged 100 times
  // ends as 20000 by 20000.
  const int h = static_cast<int>(std::clamp(nh, 1.0, 20000.0));
  QImage temp = platform::NewBitmap(w, h);
  {
    // The inner block ends the canvas on temp before temp is handed over.
    platform::Canvas t(&temp);
    t.StretchDraw(QRect(0, 0, w, h), image.picture);
  }
  image.autoSize = false;
  image.stretch = false;
  image.Assign(temp);
  image.autoSize = true;
}

// The target keeps its size; what the source does not cover becomes dark grey. Since the fill
// comes first, source and target must be different images.
void DrawImageInto(const GraphicImage& source, GraphicImage& target, int x, int y) {
  platform::Canvas& c = target.canvas;
  c.pen.color = platform::kBlack;
  c.brush.color = 0x404040;  // the system's dark 3D shadow
  c.brush.style = platform::BrushStyle::Solid;
  c.FillRect(0, 0, target.picture.width(), target.picture.height());
  c.brush.style = platform::BrushStyle::Clear;
  c.StretchDraw(QRect(x, y, source.picture.width(), source.picture.height()), source.picture);
  if (target.picture.format() != QImage::Format_RGB888)
    target.Assign(target.picture.convertToFormat(QImage::Format_RGB888));
}

// Sets the drawing state for the start of a run without clearing the pictures. The host font is
// settled first because the show canvas copies it.
void ResetGraphicForRun() {
  store.PenWidth = 1;
  store.PenColor = platform::kBlack;
  store.PointColor = platform::kBlack;
  store.FillColor = platform::kBlack;
  store.FillBorderColor = platform::kWhite;
  store.PointsHidden = false;
  store.TextBoxed = false;
  store.CoordHalf = 10;
  platform::Canvas& host = HostCanvas();
  // Bold applies only on normal screens; a big screen turns it off even when GraphFontBold is set.
  host.font.bold = !BigScreen() && store.GraphFontBold;
  store.SavedFontStyle = host.font.bold;
  platform::Canvas& show = ShowCanvas();
  show.font = host.font;
  show.pen.width = host.pen.width;
  show.pen.color = host.pen.color;
  show.brush = host.brush;
  g_showAutoSize = true;
  g_showStretch = false;
  if (g_link) g_link->SetSidePictureDisplay(true, false, store.GraphSize, store.GraphSize);
}

// Returns the state kept here to its defaults but leaves the link in place. The fallback picture
// is then null until SetGraphicSize or CopyGraphicToShow fills it again.
void ResetGraphic() {
  delete Form2;
  g_showAutoSize = true;
  g_showStretch = false;
  g_captionVisible = false;
  ShowCanvasState().pen = {};
  ShowCanvasState().brush = {};
  ShowCanvasState().font = {};
  GraphicImage& fallback = FallbackShow();
  fallback.Assign(QImage());
  fallback.canvas.pen = {};
  fallback.canvas.brush = {};
  fallback.canvas.font = {};
  fallback.autoSize = true;
  fallback.stretch = false;
}

}  // namespace script
