#pragma once
// The square coordinate-system graphic the scripts draw into. It exists
// twice: the host image (Form2->Image1, never on screen) and the show
// window's side picture, which repeats every drawing with the same pixels.
#include <QImage>
#include <string>

#include "platform/canvas.h"
#include "script/store.h"

namespace script {

// A picture with its canvas and the display settings the copies take over.
// Not copyable: the canvas points at the picture.
struct GraphicImage {
  GraphicImage() : canvas(&picture) {}
  GraphicImage(const GraphicImage&) = delete;
  GraphicImage& operator=(const GraphicImage&) = delete;

  QImage picture;
  platform::Canvas canvas;
  bool autoSize = true;
  bool stretch = false;
  // Replaces the picture (the canvas keeps its pen, brush and font).
  void Assign(const QImage& image) { picture = image; }
};

// What the graphic needs of the show window: its side picture (Image5 in
// Panel7) and its caption panel (Panel5). The show window implements it and
// hands it over at start-up; without one the side picture is a private picture.
class ShowWindowLink {
 public:
  virtual ~ShowWindowLink() = default;
  // The side picture itself; drawing goes straight into it.
  virtual QImage& SidePicture() = 0;
  // Repaint after drawing (an auto-sized picture box follows the picture's size).
  virtual void SidePictureChanged() = 0;
  virtual void SetSidePictureDisplay(bool autoSize, bool stretch, int width, int height) = 0;
  // The picture at (10, 10) in its panel, the panel 20 pixels larger than
  // the picture, visible and in front.
  virtual void ShowSidePanel() = 0;
  virtual void ShowCaptionPanel() = 0;
  virtual bool CaptionPanelVisible() const = 0;
};
// Not owned; nullptr unlinks.
void SetShowWindowLink(ShowWindowLink* link);

// Every drawing reaches the show window too.
inline constexpr bool MirrorToShow = true;

// The colour of a code 0..8 (white, black, red, green, blue, yellow,
// magenta, cyan, white); -1 and anything else give black (callers handle -1).
platform::Rgb CodeColor(int code);
// The fixed colour of axes, their labels, grid lines and plot frames.
inline constexpr platform::Rgb kAxisBlue = 0x0000FF;
inline constexpr platform::Rgb kGreen = 0x008000;

// The two images. Host: the master copy in the host window (created on
// first use when no host window exists, e.g. in a headless run). Show: the
// side picture of the show window, or a private picture when no show window
// is linked; its canvas state (font, pen) is kept here.
GraphicImage& HostImage();
platform::Canvas& HostCanvas();
platform::Canvas& ShowCanvas();
QImage& ShowPicture();
// The staging and saved picture (Form2->Image2).
GraphicImage& StagingImage();
// Repaints the side picture after drawing on ShowCanvas().
void ShowPictureChanged();
// Draws with f on the host canvas and then the same on the show canvas.
template <class F>
void DrawBoth(F&& f) {
  f(HostCanvas());
  if (MirrorToShow) {
    f(ShowCanvas());
    ShowPictureChanged();
  }
}

// The graphic-in-use flag (Form2->Panel3 visible): off at start, switched on
// for good by the coordinate and geometry commands.
bool GraphicInUse();
void SetGraphicInUse();
// The show window's caption panel (Form1->Panel5).
void ShowCaptionPanel();
bool CaptionPanelVisible();

// Sets GraphSize, GraphW, GraphH and makes both images that size (white).
void SetGraphicSize(int size);
// Screen height at least BigScreenHeight.
bool BigScreen();
// GraphFontSize, plus BigScreenFontPlus on a big screen.
int StandardTextSize();
// 8, or GraphFontSize + BigScreenFontPlus - 4 on a big screen.
int LabelTextSize();

// --- Primitives ---
struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};
// World (x, y) to pixels with h = |CoordHalf|; results are limited to a
// range the canvas can clip.
PixelPoint WorldToPixel(double x, double y);
// Empties an image to white; the brush becomes clear, the pen stays white.
void ClearImage(GraphicImage& image);
void ClearImage(platform::Canvas& canvas);
// The host picture into the side picture, which then shows its panel.
void CopyGraphicToShow();
// A point mark with its label on both images (nothing while PointsHidden).
void DrawPointMark(PixelPoint p, const std::string& text);
// Stores a point under the first character of name (a name outside the
// store is not written) and redraws its mark over the old name's mark.
void StorePoint2D(const std::string& name, const std::string& oldName, double x, double y);
void StorePoint3D(const std::string& name, const std::string& oldName, double x, double y,
                  double z);
void DrawAxes(int h, bool withAxes);
void DrawGrid(int h);
// The label step of the grid for a half-width h.
int GridStep(int h);
struct PlanePoint {
  double u = 0;
  double v = 0;
};
PlanePoint ObliqueProject(double x, double y, double z);
void ScaleImage(GraphicImage& image, double factor);
void DrawImageInto(const GraphicImage& source, GraphicImage& target, int x, int y);

// The pen and font settings a script run starts with (the pictures stay).
void ResetGraphicForRun();
// Part of ResetScriptState: the host window deleted (Host() makes a fresh
// one), the side picture's canvas and display settings as at start-up.
void ResetGraphic();

}  // namespace script
