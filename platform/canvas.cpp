/*
 * Draws lines, boxes, ovals, fills, text and images onto a QImage that the canvas borrows. Thin
 * lines, wide Copy lines and ovals are worked out pixel by pixel here and end in PlotMode, while
 * polygons, filled areas and wide Xor, Not or NotXor lines go through Paint and Qt's painter.
 * Those three modes depend on the old pixel, so Paint and OvalFigure first gather a shape in a
 * mask and then combine each pixel once. The pen position is carried from one LineTo or TextOut to
 * the next. Measuring and drawing text share one font and character mapping, so their widths
 * agree.
 */
#include "platform/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/cp1252.h"

namespace platform {
namespace {

// Trims blanks only, not tabs, and lowers A to Z only, so bytes above 0x7F are left unchanged. A
// name made of blanks gives an empty string.
std::string LowerTrim(const std::string& s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(' ');
  std::string out = s.substr(b, e - b + 1);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Takes the colour as 0xRRGGBB; anything above the low 24 bits is dropped.
QColor Q(Rgb c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// Cosmetic dash patterns in pixels (on, off, ...), whatever the pen width.
const std::vector<int>& StylePattern(PenStyle s) {
  // Even entries are drawn and odd ones skipped, so a pattern needs an even count to wrap from a
  // gap back to a dash. The empty pattern, also returned for Clear, means unbroken to the callers,
  // which test for Clear themselves.
  static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, solid{};
  switch (s) {
    case PenStyle::Dash: return dash;
    case PenStyle::Dot: return dot;
    case PenStyle::DashDot: return dashDot;
    default: return solid;
  }
}

// Symbol's layout for the Latin letters and the symbols above 0xA0.
char32_t SymbolChar(unsigned char b) {
  static const char32_t upper[26] = {
      0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
      0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1,
      0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
  static const char32_t lower[26] = {
      0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9,
      0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1,
      0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
  static const char32_t high[0xF3 - 0xA0] = {
      0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,  // A0..A7
      0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,  // A8..AF
      0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,  // B0..B7
      0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,  // B8..BF
      0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,  // C0..C7
      0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,  // C8..CF
      0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,  // D0..D7
      0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,  // D8..DF
      0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,  // E0..E7
      0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,  // E8..EF
      0x20AC, 0x232A, 0x222B};                                          // F0..F2
  // Letters go first, then the few remapped punctuation marks, then the upper table. What is left,
  // such as digits, 0x80 to 0x9F and 0xF3 upwards, falls through to code page 1252.
  if (b >= 'A' && b <= 'Z') return upper[b - 'A'];
  if (b >= 'a' && b <= 'z') return lower[b - 'a'];
  switch (b) {
    case '"': return 0x2200;
    case '$': return 0x2203;
    case '\'': return 0x220B;
    case '*': return 0x2217;
    case '-': return 0x2212;
    case '@': return 0x2245;
    case '^': return 0x22A5;
    case '~': return 0x223C;
    default: break;
  }
  // The bound must match the table's size: 0xF2 gives index 82, the last of its 83 entries.
  if (b >= 0xA0 && b < 0xF3) return high[b - 0xA0];
  return Cp1252ToUnicode(b);
}

// Far-away ends (points far outside the picture) are cut to a box around
// it, so a walk along the line stays short; nearby lines are left exact.
// False when nothing of the line comes near the picture.
bool ClipFar(int& x0, int& y0, int& x1, int& y1, int w, int h, int margin) {
  constexpr int kFar = 32768;
  // Rounding a cut end to whole pixels can shift the line's slope slightly, so lines with all
  // coordinates within this limit skip the cutting.
  if (std::abs(x0) <= kFar && std::abs(y0) <= kFar && std::abs(x1) <= kFar && std::abs(y1) <= kFar)
    return true;
  // t runs from 0 at the start to 1 at the end, and each axis narrows the part inside the box. For
  // (0,0) to (100000,50000) on a 100 x 100 picture with margin 2, x allows t up to 0.00102 and y
  // up to 0.00204, so the end becomes (102, 51). A cut end lies on the box edge, off the picture,
  // so leaving out its end pixel loses nothing visible.
  double t0 = 0, t1 = 1;
  // Differences are taken in double because two far-apart ints could overflow when subtracted.
  const double org[2] = {double(x0), double(y0)}, del[2] = {double(x1) - x0, double(y1) - y0};
  const double lo[2] = {-double(margin), -double(margin)};
  const double hi[2] = {double(w) + margin, double(h) + margin};
  for (int k = 0; k < 2; ++k) {
    // A line parallel to this axis would divide by zero: it is either outside for its whole length
    // or not limited by this axis.
    if (del[k] == 0) {
      if (org[k] < lo[k] || org[k] > hi[k]) return false;
      continue;
    }
    double ta = (lo[k] - org[k]) / del[k], tb = (hi[k] - org[k]) / del[k];
    // A line running towards smaller coordinates meets the high side first, so the two limits come
    // out reversed.
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  if (t0 > t1) return false;
  x0 = static_cast<int>(std::lround(org[0] + t0 * del[0]));
  y0 = static_cast<int>(std::lround(org[1] + t0 * del[1]));
  x1 = static_cast<int>(std::lround(org[0] + t1 * del[0]));
  y1 = static_cast<int>(std::lround(org[1] + t1 * del[1]));
  return true;
}

}  // namespace

QImage NewBitmap(int width, int height, Rgb fill) {
  // A width or height of zero or less gives a null QImage, which has size 0. The bounds tests then
  // reject every pixel, and the painter routes check isNull before they begin.
  QImage img(std::max(0, width), std::max(0, height), QImage::Format_RGB888);
  img.fill(Q(fill));
  return img;
}

const std::string& LineDrawFamily() {
  static const std::string family = "DejaVu Sans Mono";
  return family;
}

void RegisterFontSubstitutions() {
  // The targets come from FontFamilyFor, so widgets and canvas text use the same families. A
  // substitution changes only the family; it can't do the byte mapping that Symbol text gets in
  // TextInFont.
  for (const char* name : {"MS LineDraw", "Arial", "Arial Narrow", "Courier New", "Courier",
                           "Times New Roman"}) {
    QFont::insertSubstitution(QString::fromLatin1(name),
                              QString::fromStdString(FontFamilyFor(name)));
  }
}

bool IsSymbolFont(const std::string& name) { return LowerTrim(name) == "symbol"; }

std::string FontFamilyFor(const std::string& name) {
  std::string n = LowerTrim(name);
  if (n == "ms linedraw") return LineDrawFamily();
  if (n == "symbol") return "DejaVu Sans";
  if (n == "arial") return "Liberation Sans";
  if (n == "arial narrow") return "Liberation Sans Narrow";
  if (n == "courier new" || n == "courier") return "Liberation Mono";
  if (n == "times new roman" || n == "times") return "Liberation Serif";
  // An unknown name is returned as it was given, with its case and surrounding blanks intact.
  return name;
}

QString TextInFont(const std::string& fontName, const std::string& text) {
  if (!IsSymbolFont(fontName)) return FromCp1252(text);
  QString out;
  // The unsigned type matters: bytes from 0x80 up could be negative as plain char and would miss
  // the range tests in SymbolChar.
  for (unsigned char b : text) {
    char32_t c = SymbolChar(b);
    out += QString::fromUcs4(&c, 1);
  }
  return out;
}

int PointsToPixels(int points) {
  // points * 96 / 72, a half rounded away from zero.
  long v = static_cast<long>(points) * 96;
  // Integer division truncates towards zero, so half the divisor is added or subtracted according
  // to the sign. 11 points give (1056 + 36) / 72 = 15, and -11 gives -15.
  return static_cast<int>(v >= 0 ? (v + 36) / 72 : (v - 36) / 72);
}

QFont ToQFont(const Font& font) {
  QFont f(QString::fromStdString(FontFamilyFor(font.name)));
  // A negative size is already a pixel size, so -16 means 16 pixels, while 10 means 10 points and
  // gives 13. Size 0 is raised to 1 below, since Qt needs a pixel size above zero.
  int px = font.size >= 0 ? PointsToPixels(font.size) : -font.size;
  f.setPixelSize(std::max(1, px));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setStrikeOut(font.strikeOut);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setKerning(false);
  return f;
}

int Canvas::Width() const { return image_ ? image_->width() : 0; }
int Canvas::Height() const { return image_ ? image_->height() : 0; }

Rgb Canvas::Pixel(int x, int y) const {
  // These bounds also cover a null image, whose width and height are 0.
  if (!image_ || x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return kWhite;
  return image_->pixel(x, y) & 0xFFFFFF;
}

void Canvas::SetPixel(int x, int y, Rgb color) {
  if (!image_ || x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return;
  // Writes the colour as it is, whatever the pen mode; PlotMode is the route that combines.
  image_->setPixel(x, y, 0xFF000000u | (color & 0xFFFFFF));
}

std::uint8_t* Canvas::ScanLine(int y) {
  if (!image_ || y < 0 || y >= image_->height()) return nullptr;
  // The non-const scanLine detaches a shared QImage first, so writes don't reach other copies. The
  // pointer must not be kept once the image is replaced or detached again.
  return image_->scanLine(y);
}

void Canvas::PlotPen(int x, int y) { PlotMode(x, y, pen.color); }

// The brush too is combined by the pen's mode: under Xor a fill inverts bits just as an outline
// does.
void Canvas::PlotBrush(int x, int y) { PlotMode(x, y, brush.color); }

void Canvas::PlotMode(int x, int y, Rgb color) {
  if (!image_ || x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return;
  // The alpha byte is masked off before combining, because ~ would otherwise set or clear it, and
  // is put back as opaque on writing. Xor of 0x00FF00 with 0xFF0000 gives 0xFFFF00, and repeating
  // it restores 0x00FF00. A caller that plots a pixel twice in one shape therefore undoes it in
  // any mode but Copy.
  Rgb old = image_->pixel(x, y) & 0xFFFFFF;
  Rgb c = color & 0xFFFFFF;
  switch (pen.mode) {
    case PenMode::Copy: break;
    case PenMode::Xor: c = old ^ c; break;
    case PenMode::Not: c = ~old & 0xFFFFFF; break;
    case PenMode::NotXor: c = ~(old ^ c) & 0xFFFFFF; break;
  }
  image_->setPixel(x, y, 0xFF000000u | c);
}

void Canvas::SetupPainter(QPainter& p, bool usePen, bool useBrush) const {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (usePen && pen.style != PenStyle::Clear) {
    int w = std::max(1, pen.width);
    QPen qp(Q(pen.color));
    qp.setWidth(w == 1 ? 0 : w);  // width 0: Qt's cosmetic one-pixel pen
    qp.setCapStyle(Qt::RoundCap);
    qp.setJoinStyle(w == 1 ? Qt::MiterJoin : Qt::RoundJoin);
    const auto& pat = StylePattern(pen.style);
    if (w == 1 && !pat.empty()) {
      QList<qreal> d;
      for (int v : pat) d << v;
      qp.setDashPattern(d);
      // Replaces the round cap set above, which would reach into the gaps between dashes.
      qp.setCapStyle(Qt::FlatCap);
    } else {
      qp.setStyle(Qt::SolidLine);  // styles apply to one-pixel pens only
    }
    p.setPen(qp);
  } else {
    p.setPen(Qt::NoPen);
  }
  if (useBrush && brush.style == BrushStyle::Solid) p.setBrush(Q(brush.color));
  else p.setBrush(Qt::NoBrush);
}

template <class F>
void Canvas::Paint(F&& draw, bool usePen, bool useBrush) {
  if (!image_ || image_->isNull()) return;
  // Copy can go straight to the picture, because painting a pixel twice with the same colour
  // changes nothing.
  if (pen.mode == PenMode::Copy) {
    QPainter p(image_);
    SetupPainter(p, usePen, useBrush);
    draw(p);
    return;
  }
  // Xor, Not and NotXor: paint the shape on its own, then combine pixel by pixel.
  QImage mask(image_->size(), QImage::Format_ARGB32);
  mask.fill(Qt::transparent);
  {
    // The inner block ends the painter before the mask is read. Overlapping parts of a shape merge
    // in the mask, so each covered pixel is combined once.
    QPainter p(&mask);
    SetupPainter(p, usePen, useBrush);
    draw(p);
  }
  for (int y = 0; y < mask.height(); ++y) {
    const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < mask.width(); ++x) {
      // Alpha marks what the shape touched; a colour test couldn't tell black paint from an empty
      // pixel.
      if (qAlpha(m[x]) == 0) continue;
      Rgb old = image_->pixel(x, y) & 0xFFFFFF;
      Rgb c = pen.mode == PenMode::Xor      ? (old ^ (m[x] & 0xFFFFFF))
              : pen.mode == PenMode::NotXor ? (~(old ^ m[x]) & 0xFFFFFF)
                                            : (~old & 0xFFFFFF);
      image_->setPixel(x, y, 0xFF000000u | c);
    }
  }
}

template <class Plot>
void Canvas::WalkThin(QPoint from, QPoint to, Plot&& plot) const {
  const auto& pat = StylePattern(pen.style);
  int x0 = from.x(), y0 = from.y(), x1 = to.x(), y1 = to.y();
  // The dash pattern starts at the first walked pixel, so after a cut it starts at the cut end,
  // and each new line starts again with a full dash.
  if (!ClipFar(x0, y0, x1, y1, Width(), Height(), 2)) return;
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // An integer error term decides the steps. For (0,0) to (4,2) it starts at 4 - 2 = 2, and the
  // walk plots (0,0), (1,1), (2,1), (3,2), then stops at the end without plotting it. Equal ends
  // plot nothing.
  int err = dx + dy;
  std::size_t seg = 0;
  int left = pat.empty() ? 0 : pat[0];
  int w = Width(), h = Height();
  while (!(x0 == x1 && y0 == y1)) {
    bool on = pat.empty() || seg % 2 == 0;
    if (on && x0 >= 0 && y0 >= 0 && x0 < w && y0 < h) plot(x0, y0);
    // Counts pixels off the picture too, so dashes keep their place along a line that enters from
    // outside. With the pattern 3, 3, pixels 0 to 2 are drawn and 3 to 5 skipped.
    if (!pat.empty() && --left == 0) {
      seg = (seg + 1) % pat.size();
      left = pat[seg];
    }
    // e2 is taken once, before err changes, so both tests judge the same position and both may
    // pass, which makes a diagonal step.
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

template <class Plot>
void Canvas::WalkWide(QPoint from, QPoint to, Plot&& plot) const {
  const int w = pen.width;
  int x0 = from.x(), y0 = from.y(), x1 = to.x(), y1 = to.y();
  // The margin grows with the pen, so that a cap on a cut end stays off the picture.
  if (!ClipFar(x0, y0, x1, y1, Width(), Height(), w + 2)) return;
  // A pen of width w: a span of w pixels across the line at every step and
  // a round cap at both ends, as a wide pen with round ends draws.
  const int lo = -(w - 1) / 2, hi = w / 2;
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // The span crosses the line's longer direction: upright for flat lines, level for steep ones.
  // Spans and caps overlap, so plot must accept repeats, as Copy and the oval mask do.
  const bool xMajor = dx >= -dy;
  int err = dx + dy;
  for (int x = x0, y = y0;;) {
    for (int k = lo; k <= hi; ++k) {
      if (xMajor) plot(x, y + k);
      else plot(x + k, y);
    }
    if (x == x1 && y == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
  for (QPoint e : {QPoint(x0, y0), QPoint(x1, y1)}) WalkCap(e, plot);
}

template <class Plot>
void Canvas::WalkCap(QPoint centre, Plot&& plot) const {
  const int w = pen.width, lo = -(w - 1) / 2, hi = w / 2;
  // The centre follows the uneven span of an even width. For width 4 it is 0.5 and the limit 4.25:
  // corner (-1,-1) scores 4.5 and is dropped, while (0,-1) scores 2.5 and stays. Widths 2 and 3
  // keep their full square.
  const double c = (lo + hi) / 2.0, r2 = (w / 2.0) * (w / 2.0) + 0.25;
  for (int j = lo; j <= hi; ++j)
    for (int i = lo; i <= hi; ++i)
      if ((i - c) * (i - c) + (j - c) * (j - c) <= r2) plot(centre.x() + i, centre.y() + j);
}

void Canvas::ThinLine(QPoint from, QPoint to) {
  if (pen.style == PenStyle::Clear) return;
  WalkThin(from, to, [this](int x, int y) { PlotPen(x, y); });
}

void Canvas::WideLine(QPoint from, QPoint to) {
  WalkWide(from, to, [this](int x, int y) { PlotPen(x, y); });
}

void Canvas::LineTo(int x, int y) {
  QPoint from = penPos_, to(x, y);
  // The pen moves before the early returns, so the position is right even without a picture or
  // with a clear pen.
  penPos_ = to;
  if (!image_ || pen.style == PenStyle::Clear) return;
  if (pen.width <= 1) {
    ThinLine(from, to);
    return;
  }
  if (pen.mode == PenMode::Copy) {
    WideLine(from, to);
    return;
  }
  // Xor and Not must touch every pixel once: the painter's shape does that.
  Paint([&](QPainter& p) { p.drawLine(from, to); }, true, false);
}

void Canvas::Polyline(const std::vector<QPoint>& points) {
  if (points.empty()) return;
  MoveTo(points[0].x(), points[0].y());
  // Each inner point is plotted as the start of the next line, having been left out as the end of
  // the one before, so thin Xor joints aren't cancelled. The last point stays undrawn, and a
  // single point only moves the pen.
  for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i].x(), points[i].y());
}

void Canvas::Polygon(const std::vector<QPoint>& points) {
  if (points.empty()) return;
  QPolygon poly;
  for (const QPoint& pt : points) poly << pt;
  Paint([&](QPainter& p) { p.drawPolygon(poly); }, true, true);
}

void Canvas::FillRect(int x1, int y1, int x2, int y2) {
  if (!image_ || brush.style == BrushStyle::Clear) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // Edges are exclusive, so equal edges cover no pixels.
  if (x2 == x1 || y2 == y1) return;
  Paint([&](QPainter& p) { p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), Q(brush.color)); }, false,
        true);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (!image_) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (pen.style == PenStyle::Clear) {
    // Without a pen the filled area is one pixel smaller each way; a
    // rectangle one pixel wide or high fills nothing.
    if (x2 - 1 > x1 && y2 - 1 > y1) FillRect(x1, y1, x2 - 1, y2 - 1);
    return;
  }
  if (pen.width <= 1) {
    FillRect(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    if (x2 - x1 < 1 || y2 - y1 < 1) return;
    int r = x2 - 1, b = y2 - 1;
    if (r == x1 || b == y1) {
      // A one-pixel-thin rectangle is a single line including both ends.
      ThinLine({x1, y1}, {r + (r == x1 ? 0 : 1), b + (b == y1 ? 0 : 1)});
      if (r == x1 && b == y1) PlotPen(x1, y1);
      return;
    }
    // The four sides go round in one direction, each leaving out the corner where the next begins,
    // so every corner is plotted once, as Xor needs.
    ThinLine({x1, y1}, {r, y1});
    ThinLine({r, y1}, {r, b});
    ThinLine({r, b}, {x1, b});
    ThinLine({x1, b}, {x1, y1});
    return;
  }
  if (pen.mode == PenMode::Copy) {
    // A wide pen centred on the outline x1..x2-1, y1..y2-1 with square corners.
    const int w = pen.width, lo = -(w - 1) / 2, hi = w / 2;
    const int r = x2 - 1, b = y2 - 1;
    // The fill starts where the frame ends. With width 3 and x 10..20, the left band covers 9..11,
    // the fill 12..17 and the right band 18..20.
    FillRect(x1 + hi + 1, y1 + hi + 1, r + lo, b + lo);
    const int W = Width(), H = Height();
    auto band = [&](int ax, int ay, int bx, int by) {  // inclusive corners
      // Cutting to the picture first keeps the loops short for boxes reaching far outside it.
      ax = std::max(ax, 0), ay = std::max(ay, 0);
      bx = std::min(bx, W - 1), by = std::min(by, H - 1);
      for (int y = ay; y <= by; ++y)
        for (int x = ax; x <= bx; ++x) PlotPen(x, y);
    };
    band(x1 + lo, y1 + lo, r + hi, y1 + hi);            // top
    band(x1 + lo, b + lo, r + hi, b + hi);              // bottom
    band(x1 + lo, y1 + hi + 1, x1 + hi, b + lo - 1);    // left
    band(r + lo, y1 + hi + 1, r + hi, b + lo - 1);      // right
    return;
  }
  Paint(
      [&](QPainter& p) {
        QPen qp = p.pen();
        // SetupPainter gives wide pens round joins; the miter join keeps the corners square, as in
        // the Copy branch.
        qp.setJoinStyle(Qt::MiterJoin);
        p.setPen(qp);
        // Qt outlines a rectangle one pixel beyond its size, so 1 is taken off to end the
        // outline's centre at x2 - 1 and y2 - 1.
        p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
      },
      true, true);
}

namespace {

// The ellipse of a box in picture coordinates, where pixel (x, y) covers
// [x, x + 1) x [y, y + 1): a pixel belongs to it when its centre lies inside.
struct Oval {
  double cx = 0, cy = 0, a = 0, b = 0;

  // The pixels of row y inside the ellipse with both semi-axes grown by
  // grow; false when there are none.
  bool Run(long long y, double grow, long long& l, long long& r) const {
    // A negative grow shrinks the ellipse, and once an axis is used up there is no run. On false,
    // l and r may be unset, so callers test the result before reading them.
    const double ga = a + grow, gb = b + grow;
    if (!(ga > 0 && gb > 0)) return false;
    const double dy = (static_cast<double>(y) + 0.5 - cy) / gb;
    const double t = 1 - dy * dy;
    if (t < -kSlack) return false;
    const double half = ga * std::sqrt(std::max(0.0, t));
    // Keeps pixels whose centre is inside. In a 4 x 4 box at 0, row 0 has half = 1.32 about centre
    // 2, giving pixels 1..2; row 1 has half = 1.94, giving 0..3. The slack keeps a centre lying
    // exactly on the curve from being lost to rounding.
    l = static_cast<long long>(std::ceil(cx - half - 0.5 - kSlack));
    r = static_cast<long long>(std::floor(cx + half - 0.5 + kSlack));
    return l <= r;
  }
  // Screen angle (counter-clockwise, y up) of the direction from the centre
  // to the centre of pixel (x, y).
  double Angle(double x, double y) const { return std::atan2(cy - (y + 0.5), x + 0.5 - cx); }
  // The pixel of the outline in direction theta.
  QPoint Boundary(double theta) const {
    // Half a pixel is taken off so that the point falls inside the outermost pixel. With a = 2 and
    // cx = 2, direction 0 gives x = 3.5 and pixel 3, where the full axis would give 4, outside the
    // box. An axis of half a pixel or less falls back to the centre.
    const double pa = std::max(0.0, a - 0.5), pb = std::max(0.0, b - 0.5);
    const double c = std::cos(theta), s = std::sin(theta);
    double t = 0;
    if (pa > 0 && pb > 0) t = 1 / std::sqrt((c / pa) * (c / pa) + (s / pb) * (s / pb));
    return QPoint(ToPixel(cx + t * c), ToPixel(cy - t * s));
  }
  // An even size has two middle pixels and the lower one is taken: cx = 2 gives 1, while cx = 2.5
  // gives 2.
  QPoint Centre() const { return QPoint(ToPixel(cx - 0.5 + kSlack), ToPixel(cy - 0.5 + kSlack)); }

  static constexpr double kSlack = 1e-9;
  static int ToPixel(double v) {
    // The clamp comes before the cast, because converting a double outside int's range is
    // undefined.
    return static_cast<int>(std::clamp(std::floor(v), -2147483647.0, 2147483647.0));
  }
};

constexpr double kTwoPi = 2 * M_PI;

// theta - from brought into [0, 2 pi).
double Sweep(double from, double theta) {
  // fmod keeps the sign of its first argument, so a negative result is moved up one turn: from 3/2
  // pi to 0 becomes 1/2 pi.
  double d = std::fmod(theta - from, kTwoPi);
  if (d < 0) d += kTwoPi;
  return d;
}

}  // namespace

void Canvas::OvalFigure(Figure kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (!image_ || image_->isNull()) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const bool withPen = pen.style != PenStyle::Clear;
  const bool withBrush = kind != Figure::Arc && brush.style == BrushStyle::Solid;
  if (!withPen && !withBrush) return;
  // Without a pen the filled figure is one pixel smaller each way.
  const long long bx2 = withPen ? x2 : static_cast<long long>(x2) - 1;
  const long long by2 = withPen ? y2 : static_cast<long long>(y2) - 1;
  if (bx2 <= x1 || by2 <= y1) return;
  Oval o;
  o.cx = (static_cast<double>(x1) + bx2) / 2;
  o.cy = (static_cast<double>(y1) + by2) / 2;
  o.a = (static_cast<double>(bx2) - x1) / 2;
  o.b = (static_cast<double>(by2) - y1) / 2;

  // The sweep from the start ray counter-clockwise to the end ray; the same
  // ray twice is the whole ellipse.
  const double start = kind == Figure::Whole ? 0 : o.Angle(x3, y3);
  double span = kind == Figure::Whole ? kTwoPi : Sweep(start, o.Angle(x4, y4));
  if (span == 0) span = kTwoPi;
  const bool whole = span >= kTwoPi;
  // The small allowance keeps pixels lying exactly on the end ray.
  auto inSweep = [&](int x, int y) { return whole || Sweep(start, o.Angle(x, y)) <= span + 1e-12; };
  const QPoint p1 = o.Boundary(start), p2 = o.Boundary(start + span);
  // A chord keeps the side of its line on which the middle of the arc lies.
  const QPoint pm = o.Boundary(start + span / 2);
  auto side = [&](double x, double y) {
    // The sign tells on which side of the chord a point lies. For p1 (10,5), p2 (0,5) and arc
    // middle (5,0) it is (-10)(-5) = 50, so pixels above the line belong to the figure.
    return (p2.x() - p1.x()) * (y - p1.y()) - (p2.y() - p1.y()) * (x - p1.x());
  };
  const double arcSide = side(pm.x(), pm.y());
  auto inFigure = [&](int x, int y) {
    if (kind == Figure::Whole) return true;
    if (kind == Figure::Pie) return inSweep(x, y);
    // With the arc's middle on the chord itself, as in tiny figures, no side can be chosen, so the
    // sweep decides instead.
    if (whole || arcSide == 0) return inSweep(x, y);
    const double s = side(x, y);
    return s == 0 || (s > 0) == (arcSide > 0);
  };

  // Only the part of the picture the figure and its pen can reach.
  const int w = std::max(1, pen.width);
  const int margin = withPen ? w + 1 : 0;
  const int left = static_cast<int>(std::max<long long>(0, x1 - margin));
  const int top = static_cast<int>(std::max<long long>(0, y1 - margin));
  const int right = static_cast<int>(std::min<long long>(image_->width(), bx2 + margin));
  const int bottom = static_cast<int>(std::min<long long>(image_->height(), by2 + margin));
  if (left >= right || top >= bottom) return;
  const int mw = right - left;
  // 1 brush, 2 pen: every pixel is painted once, which xor needs.
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(mw) * (bottom - top), 0);
  auto mark = [&](int x, int y, std::uint8_t v) {
    if (x < left || x >= right || y < top || y >= bottom) return;
    std::uint8_t& m = mask[static_cast<std::size_t>(y - top) * mw + (x - left)];
    // The larger value wins, so the pen covers the brush and repeated pen marks change nothing,
    // whatever the order.
    m = std::max(m, v);
  };
  auto clipRun = [&](long long& l, long long& r) {
    // Cutting each run to the window bounds the work even when the ellipse is far larger than the
    // picture.
    l = std::max<long long>(l, left);
    r = std::min<long long>(r, right - 1);
    return l <= r;
  };

  if (withBrush) {
    for (int y = top; y < bottom; ++y) {
      long long l, r;
      if (!o.Run(y, 0, l, r) || !clipRun(l, r)) continue;
      for (long long x = l; x <= r; ++x)
        if (inFigure(static_cast<int>(x), y)) mark(static_cast<int>(x), y, 1);
    }
  }

  if (withPen) {
    auto outline = [&](int x, int y) {
      if (kind == Figure::Whole || inSweep(x, y)) mark(x, y, 2);
    };
    for (int y = top; y < bottom; ++y) {
      long long l, r;
      if (w <= 1) {
        // The outline: pixels of the row with a neighbour above or below
        // outside, and the row's two ends.
        if (!o.Run(y, 0, l, r)) continue;
        // il..ir are the pixels with neighbours inside on all four sides; the rest of the run is
        // outline. In the 4 x 4 example row 1 gives 1..2, so 0 and 3 are drawn. Row 0 has no row
        // above, so il is set past ir and its whole run is drawn.
        long long il = l + 1, ir = r - 1, ul, ur, dl, dr;
        if (o.Run(y - 1, 0, ul, ur) && o.Run(y + 1, 0, dl, dr)) {
          il = std::max({il, ul, dl});
          ir = std::min({ir, ur, dr});
        } else {
          il = r + 1;
          ir = r;
        }
        long long a = l, b = il <= ir ? il - 1 : r;
        if (clipRun(a, b))
          for (long long x = a; x <= b; ++x) outline(static_cast<int>(x), y);
        if (il <= ir) {
          a = ir + 1;
          b = r;
          if (clipRun(a, b))
            for (long long x = a; x <= b; ++x) outline(static_cast<int>(x), y);
        }
      } else {
        // A wide pen: the ring of width w centred on the outline.
        if (!o.Run(y, (w - 1) / 2.0, l, r)) continue;
        long long il, ir;
        const bool hole = o.Run(y, -(w + 1) / 2.0, il, ir);
        long long a = l, b = hole ? il - 1 : r;
        if (clipRun(a, b))
          for (long long x = a; x <= b; ++x) outline(static_cast<int>(x), y);
        if (hole) {
          a = ir + 1;
          b = r;
          if (clipRun(a, b))
            for (long long x = a; x <= b; ++x) outline(static_cast<int>(x), y);
        }
      }
    }
    auto penPixel = [&](int x, int y) { mark(x, y, 2); };
    auto line = [&](QPoint from, QPoint to) {
      if (w <= 1) {
        // The walk leaves out its end, so that pixel is added, whatever the dash position. These
        // straight sides follow the pen's dashes, unlike the curve.
        WalkThin(from, to, penPixel);
        penPixel(to.x(), to.y());
      } else {
        WalkWide(from, to, penPixel);
      }
    };
    if (kind == Figure::Pie) {
      line(o.Centre(), p1);
      line(o.Centre(), p2);
    } else if (kind == Figure::Chord && !whole) {
      line(p1, p2);
    } else if (kind == Figure::Arc && !whole && w > 1) {
      WalkCap(p1, penPixel);
      WalkCap(p2, penPixel);
    }
  }

  // The only step that changes the picture: each marked pixel goes through the pen mode once,
  // however many parts of the figure covered it.
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const std::uint8_t m = mask[static_cast<std::size_t>(y - top) * mw + (x - left)];
      if (m == 2) PlotPen(x, y);
      else if (m == 1) PlotBrush(x, y);
    }
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
  OvalFigure(Figure::Whole, x1, y1, x2, y2, 0, 0, 0, 0);
}
void Canvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  OvalFigure(Figure::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}
void Canvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  OvalFigure(Figure::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}
void Canvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  OvalFigure(Figure::Pie, x1, y1, x2, y2, x3, y3, x4, y4);
}

void Canvas::FloodFill(int x, int y, Rgb color, FillStyle style) {
  if (!image_ || brush.style == BrushStyle::Clear) return;
  int w = Width(), h = Height();
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  color &= 0xFFFFFF;
  auto raw = [&](int px, int py) { return image_->pixel(px, py) & 0xFFFFFF; };
  auto inside = [&](int px, int py) {
    Rgb c = raw(px, py);
    return style == FillStyle::Border ? c != color : c == color;
  };
  if (!inside(x, y)) return;
  // The colour test alone can't stop the fill: with Border, a pixel just painted usually still
  // differs from the border colour and would be taken again without end.
  std::vector<std::uint8_t> done(static_cast<std::size_t>(w) * h, 0);
  auto fillable = [&](int px, int py) {
    return !done[static_cast<std::size_t>(py) * w + px] && inside(px, py);
  };
  const QRgb fill = 0xFF000000u | (brush.color & 0xFFFFFF);
  std::vector<QPoint> stack{{x, y}};
  while (!stack.empty()) {
    QPoint s = stack.back();
    stack.pop_back();
    int sy = s.y();
    // A waiting seed may have been covered by a run filled since it was pushed.
    if (!fillable(s.x(), sy)) continue;
    int l = s.x(), r = s.x();
    while (l > 0 && fillable(l - 1, sy)) --l;
    while (r < w - 1 && fillable(r + 1, sy)) ++r;
    for (int i = l; i <= r; ++i) {
      done[static_cast<std::size_t>(sy) * w + i] = 1;
      image_->setPixel(i, sy, fill);
    }
    // Only pixels directly above and below are tried, so the fill doesn't pass through a diagonal
    // gap.
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool run = false;
      for (int i = l; i <= r; ++i) {
        bool f = fillable(i, ny);
        // One seed per unbroken stretch is enough, since it spreads sideways when taken: fillable
        // pixels 2, 3 and 5 push 2 and 5.
        if (f && !run) stack.push_back({i, ny});
        run = f;
      }
    }
  }
}

void Canvas::TextOut(int x, int y, const std::string& text) {
  // Set before the checks, so the pen advances by the text's width even when there is no picture
  // to draw on.
  penPos_ = QPoint(x + TextWidth(text), y);
  if (!image_ || image_->isNull() || text.empty()) return;
  QFont f = ToQFont(font);
  QFontMetrics fm(f);
  QPainter p(image_);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setFont(f);
  p.setPen(Q(font.color));
  // drawText places the baseline, so the ascent is added to make y the top. The painter writes in
  // the font's colour; pen mode has no effect on text.
  p.drawText(x, y + fm.ascent(), TextInFont(font.name, text));
}

int Canvas::TextWidth(const std::string& text) const {
  return QFontMetrics(ToQFont(font)).horizontalAdvance(TextInFont(font.name, text));
}

// The height comes from the font alone, so empty text is as tall as any other and line breaks add
// nothing.
int Canvas::TextHeight(const std::string&) const { return QFontMetrics(ToQFont(font)).height(); }

QSize Canvas::TextExtent(const std::string& text) const {
  return QSize(TextWidth(text), TextHeight(text));
}

void Canvas::CopyRect(const QRect& dest, const QImage& source, const QRect& src) {
  if (!image_ || image_->isNull() || source.isNull()) return;
  QPainter p(image_);
  // Smoothing stays off so that stretched pixels keep their own colours instead of being blended
  // with their neighbours. Pen mode isn't applied to images.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(dest, source, src);
}

void Canvas::StretchDraw(const QRect& dest, const QImage& source) {
  CopyRect(dest, source, source.rect());
}

void Canvas::Draw(int x, int y, const QImage& source) {
  if (!image_ || image_->isNull() || source.isNull()) return;
  QPainter p(image_);
  p.drawImage(x, y, source);
}

}  // namespace platform
