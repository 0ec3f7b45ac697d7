#pragma once
// Drawing onto a picture by exact pixel rules: no antialiasing, lines
// without their end pixel, rectangles whose right and bottom edges are
// exclusive, point sizes at 96 pixels per inch, texts placed by their
// top-left corner on a transparent background.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rgb.h"

class QFont;
class QPainter;

namespace platform {

enum class PenStyle { Solid, Dash, Dot, DashDot, Clear };
// Copy paints the pen colour, Xor combines it with the picture, Not inverts
// the picture under the pen, NotXor inverts the exclusive-or of both (so the
// same drawing made twice leaves the picture as it was).
enum class PenMode { Copy, Xor, Not, NotXor };
enum class BrushStyle { Solid, Clear };
// Border: fill up to pixels of the colour; Surface: fill the pixels of the colour.
enum class FillStyle { Border, Surface };

struct Pen {
  Rgb color = kBlack;
  int width = 1;  // 0 draws one pixel wide
  PenStyle style = PenStyle::Solid;
  PenMode mode = PenMode::Copy;
};

struct Brush {
  Rgb color = kWhite;
  BrushStyle style = BrushStyle::Solid;
};

struct Font {
  std::string name = "Arial";
  int size = 10;  // points; converted at 96 pixels per inch
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  Rgb color = kBlack;
};

// A white 24-bit picture.
QImage NewBitmap(int width, int height, Rgb fill = kWhite);

// The family the program's font names are drawn with: "MS LineDraw" is the
// bundled line-drawing font, "Symbol" draws Greek letters from a Unicode font,
// Arial, Courier New and Times New Roman their metric-compatible free fonts.
// Other names pass through (the system substitutes what it lacks).
std::string FontFamilyFor(const std::string& name);
// The family "MS LineDraw" is drawn with (the bundled font's own family).
const std::string& LineDrawFamily();
// Makes Qt's own font lookup (text editors, labels) follow the same names.
void RegisterFontSubstitutions();
// True when the name selects the Symbol layout (ignoring case and blanks around).
bool IsSymbolFont(const std::string& name);
// The text as it appears in a font: code page 1252, or the Symbol layout for
// "Symbol" (Latin letters give Greek ones: "a" -> alpha, "W" -> Omega, ...).
QString TextInFont(const std::string& fontName, const std::string& text);
// The Qt font for a canvas font: family mapped, pixel size from points, no antialiasing.
QFont ToQFont(const Font& font);
// Pixels of a point size at 96 per inch (10 pt -> 13 px).
int PointsToPixels(int points);

class Canvas {
 public:
  Canvas() = default;
  explicit Canvas(QImage* image) : image_(image) {}

  // The picture drawn on (not owned; may be replaced, e.g. when it is resized).
  void SetImage(QImage* image) { image_ = image; }
  QImage* Image() const { return image_; }
  int Width() const;
  int Height() const;

  Pen pen;
  Brush brush;
  Font font;

  QPoint PenPos() const { return penPos_; }
  void MoveTo(int x, int y) { penPos_ = QPoint(x, y); }
  // A line from the pen position to (x, y) without its end pixel; the pen moves there.
  void LineTo(int x, int y);
  // Lines through the points, each without its end pixel; the pen ends at the last.
  void Polyline(const std::vector<QPoint>& points);
  // A closed figure filled with the brush and outlined with the pen.
  void Polygon(const std::vector<QPoint>& points);
  // Filled with the brush, outlined with the pen; covers x1..x2-1, y1..y2-1.
  void Rectangle(int x1, int y1, int x2, int y2);
  // The brush alone over x1..x2-1, y1..y2-1 (a clear brush fills nothing).
  void FillRect(int x1, int y1, int x2, int y2);
  // The ellipse inside the box x1..x2-1, y1..y2-1, filled with the brush
  // and outlined with the pen. A pixel is inside when its centre lies in the
  // ellipse that touches the box's outer edges; the outline is the inside
  // pixels with a neighbour outside above, below or at the row's ends (a
  // wide pen: the ring of its width centred there). Without a pen the
  // figure is one pixel smaller each way. Curves are drawn solid in any pen
  // style but Clear.
  void Ellipse(int x1, int y1, int x2, int y2);
  // Part of that outline, counter-clockwise as seen from the ray through the
  // centre of pixel (x3, y3) to the ray through (x4, y4), both from the
  // box's centre; the same ray twice means the whole ellipse. A wide pen
  // gets round ends.
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  // The arc closed by two radii from the centre pixel, filled.
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  // The arc closed by its chord, filled on the arc's side of the chord.
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  // Fills with the brush colour from (x, y).
  void FloodFill(int x, int y, Rgb color, FillStyle style);

  // Text (code page 1252) with its top-left corner at (x, y); the picture
  // behind the letters is kept. The pen moves to the end of the text.
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;
  QSize TextExtent(const std::string& text) const;

  // The part src of source stretched into dest (right and bottom exclusive).
  void CopyRect(const QRect& dest, const QImage& source, const QRect& src);
  // The whole source stretched into dest.
  void StretchDraw(const QRect& dest, const QImage& source);
  // The source unscaled with its top-left corner at (x, y).
  void Draw(int x, int y, const QImage& source);

  // A pixel outside the picture reads as white; writing there does nothing.
  Rgb Pixel(int x, int y) const;
  void SetPixel(int x, int y, Rgb color);
  // Row access to the picture's bytes (its own format; 3 bytes R, G, B per
  // pixel for the 24-bit pictures of NewBitmap). nullptr outside.
  std::uint8_t* ScanLine(int y);

 private:
  // Runs the painting with pen mode and clipping applied.
  template <class F>
  void Paint(F&& draw, bool usePen, bool useBrush);
  void PlotPen(int x, int y);
  void PlotBrush(int x, int y);
  // The colour combined with the picture by the pen mode.
  void PlotMode(int x, int y, Rgb color);
  // Line walkers that hand each pixel to plot: thin without the end pixel,
  // wide with round caps.
  template <class Plot>
  void WalkThin(QPoint from, QPoint to, Plot&& plot) const;
  template <class Plot>
  void WalkWide(QPoint from, QPoint to, Plot&& plot) const;
  template <class Plot>
  void WalkCap(QPoint centre, Plot&& plot) const;
  void ThinLine(QPoint from, QPoint to);
  void WideLine(QPoint from, QPoint to);
  void SetupPainter(QPainter& p, bool usePen, bool useBrush) const;
  enum class Figure { Whole, Arc, Pie, Chord };
  void OvalFigure(Figure kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

  QImage* image_ = nullptr;
  QPoint penPos_;
};

}  // namespace platform
