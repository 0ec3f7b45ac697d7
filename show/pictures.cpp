/*
 * Scales, letterboxes, recolours and saves the pictures held by the image boxes of the show
 * window. The size functions are pure arithmetic; the pixel functions work on 24-bit images; the
 * control functions combine both and then set a box's flags, size, picture and view. A box keeps
 * its source pixels in picture and, when stretched, a scaled copy in view that RefreshImageView
 * builds. PageJpeg may have put only a reduced copy into a box, so operations that need all the
 * pixels call EnsureFullPicture first. The panel handlers at the end feed AdjustPixels in fixed
 * steps and write the result back through SavePicture.
 */
#include "show/pictures.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "show/form1.h"
#include "show/showstate.h"
#include "show/state.h"

namespace show {
namespace {

// Halves to the even neighbour, as every size computation here rounds.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// An image that is already RGB888 comes back without conversion and shares its pixels with the
// argument until one of them is written to.
QImage As24Bit(const QImage& image) {
  return image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
}

// Area-average weights of one axis: each output sample covers src/dst input
// samples; weights are in 1/2^shift and add up to 2^shift exactly.
struct AxisTaps {
  std::vector<int> first;
  std::vector<int> count;
  // The weights of all outputs lie one after another in weight; output o owns count[o] of them
  // from offset[o] on, and they belong to the input samples from first[o] on.
  std::vector<int> offset;
  std::vector<std::uint32_t> weight;
};

// Output o covers the input span from o * ratio to (o + 1) * ratio, and each touched sample is
// weighted by its overlap. With src 10, dst 4 and shift 8 the ratio is 2.5, so output 0 touches
// samples 0 to 2 with raw weights 102, 102 and 51. They add up to 255, and the missing 1 goes to
// the first of the largest, which gives 103, 102, 51.
AxisTaps MakeTaps(int src, int dst, int shift) {
  AxisTaps t;
  t.first.resize(dst);
  t.count.resize(dst);
  t.offset.resize(dst);
  const double one = static_cast<double>(1u << shift);
  const double ratio = static_cast<double>(src) / dst;
  for (int o = 0; o < dst; ++o) {
    const double a = o * ratio, b = std::min<double>(src, (o + 1) * ratio);
    int i0 = static_cast<int>(std::floor(a));
    int i1 = std::min(src, static_cast<int>(std::ceil(b)));
    // At least one sample per output, so that best below is a valid index.
    if (i1 <= i0) i1 = std::min(src, i0 + 1);
    t.first[o] = i0;
    t.offset[o] = static_cast<int>(t.weight.size());
    long long sum = 0;
    int best = -1;
    std::uint32_t bestW = 0;
    for (int i = i0; i < i1; ++i) {
      const double overlap = std::min<double>(b, i + 1) - std::max<double>(a, i);
      const std::uint32_t w = static_cast<std::uint32_t>(std::max(0.0, overlap / ratio * one + 0.5));
      t.weight.push_back(w);
      sum += w;
      if (best < 0 || w > bestW) {
        bestW = w;
        best = static_cast<int>(t.weight.size()) - 1;
      }
    }
    // The rounding remainder goes to the largest weight, where it distorts least. The exact sum
    // matters: a flat area keeps its value, and a row sum cannot exceed 255 * 2^shift, which the
    // accumulator types of ShrinkByArea rely on.
    t.weight[best] = static_cast<std::uint32_t>(static_cast<long long>(t.weight[best]) + ((1LL << shift) - sum));
    t.count[o] = i1 - i0;
  }
  return t;
}

// Coarse weights keep the row sums in 16 bits (fast); a strong shrink has
// small weights, which need the finer unit to stay exact.
int WeightShift(int src, int dst) { return src <= 4 * dst ? 8 : 16; }

// The column taps with one count for all outputs (zero weights fill up),
// so the inner loop has a fixed length the compiler unrolls.
struct ColumnTaps {
  int taps = 1;
  std::vector<int> first;
  std::vector<std::uint32_t> weight;  // taps per output
};

// An output whose padded window would run past the last sample starts earlier instead, with its
// zero weights in front. For 5 inputs and 3 outputs the counts are 2, 3, 2, so taps is 3; the last
// output moves its first sample from 3 to 2 and gets one leading zero weight. Thus the inner loop
// reads no sample beyond the row.
ColumnTaps PadTaps(const AxisTaps& t, int src) {
  ColumnTaps c;
  for (int n : t.count) c.taps = std::max(c.taps, n);
  c.taps = std::min(c.taps, src);
  const size_t outputs = t.first.size();
  c.first.resize(outputs);
  c.weight.assign(outputs * c.taps, 0);
  for (size_t o = 0; o < outputs; ++o) {
    const int first = std::min(t.first[o], src - c.taps);
    c.first[o] = first;
    for (int k = 0; k < t.count[o]; ++k)
      c.weight[o * c.taps + (t.first[o] - first) + k] = t.weight[t.offset[o] + k];
  }
  return c;
}

// N is the tap count fixed at compile time, and 0 means that it is read from c at run time. The
// shift is the sum of the row and the column shift, at most 32, so the sums need 64 bits.
template <int N, class Acc>
void ShrinkColumnsN(const ColumnTaps& c, const Acc* acc, uchar* d, int dw, int shift) {
  const std::uint32_t* w = c.weight.data();
  // Adding half a unit before the shift rounds to nearest. As both weight sets add up exactly, the
  // result stays within 255 and the narrowing to a byte loses nothing.
  const std::uint64_t half = 1ull << (shift - 1);
  const int taps = N > 0 ? N : c.taps;
  for (int o = 0; o < dw; ++o, w += taps, d += 3) {
    const Acc* p = acc + 3 * c.first[o];
    std::uint64_t r = 0, g = 0, b = 0;
    for (int k = 0; k < taps; ++k) {
      r += static_cast<std::uint64_t>(w[k]) * p[3 * k];
      g += static_cast<std::uint64_t>(w[k]) * p[3 * k + 1];
      b += static_cast<std::uint64_t>(w[k]) * p[3 * k + 2];
    }
    d[0] = static_cast<uchar>((r + half) >> shift);
    d[1] = static_cast<uchar>((g + half) >> shift);
    d[2] = static_cast<uchar>((b + half) >> shift);
  }
}

template <class Acc>
void ShrinkColumns(const ColumnTaps& c, const Acc* acc, uchar* d, int dw, int shift) {
  // Small tap counts get their own instance with a constant loop length; larger ones share the
  // run-time version.
  switch (c.taps) {
    case 1: return ShrinkColumnsN<1>(c, acc, d, dw, shift);
    case 2: return ShrinkColumnsN<2>(c, acc, d, dw, shift);
    case 3: return ShrinkColumnsN<3>(c, acc, d, dw, shift);
    case 4: return ShrinkColumnsN<4>(c, acc, d, dw, shift);
    case 5: return ShrinkColumnsN<5>(c, acc, d, dw, shift);
    case 6: return ShrinkColumnsN<6>(c, acc, d, dw, shift);
    default: return ShrinkColumnsN<0>(c, acc, d, dw, shift);
  }
}

// Shrinks in both directions by averaging the covered area, rows first:
// the row pass is a plain multiply-add over whole rows (which the compiler
// vectorises), so the column pass with its uneven taps only runs on the few
// output rows. Integer arithmetic throughout.
template <class Acc>
QImage ShrinkByAreaWith(const QImage& src, int dw, int dh, int rowShift, int colShift) {
  const int sw = src.width(), sh = src.height();
  const AxisTaps vy = MakeTaps(sh, dh, rowShift);
  const ColumnTaps columns = PadTaps(MakeTaps(sw, dw, colShift), sw);
  QImage out(dw, dh, QImage::Format_RGB888);
  // The image is null when its memory could not be allocated; the caller then gets a null image.
  if (out.isNull()) return out;
  const int srcLen = sw * 3;
  std::vector<Acc> rows(static_cast<size_t>(srcLen));
  for (int y = 0; y < dh; ++y) {
    Acc* acc = rows.data();
    const std::uint32_t* wv = vy.weight.data() + vy.offset[y];
    {
      // The first covered row is assigned rather than added. This starts the accumulator afresh
      // for each output row without a separate clearing pass.
      const uchar* r = src.constScanLine(vy.first[y]);
      const Acc w = static_cast<Acc>(wv[0]);
      for (int i = 0; i < srcLen; ++i) acc[i] = static_cast<Acc>(w * r[i]);
    }
    for (int k = 1, n = vy.count[y]; k < n; ++k) {
      const uchar* r = src.constScanLine(vy.first[y] + k);
      const Acc w = static_cast<Acc>(wv[k]);
      for (int i = 0; i < srcLen; ++i) acc[i] = static_cast<Acc>(acc[i] + w * r[i]);
    }
    ShrinkColumns(columns, acc, out.scanLine(y), dw, rowShift + colShift);
  }
  return out;
}

// Expects dw and dh to be at least 1 and no larger than the source, which ScalePicture checks.
// Only the row shift decides the accumulator type, because the column pass sums in 64 bits
// whatever its own shift is.
QImage ShrinkByArea(const QImage& src, int dw, int dh) {
  const int rowShift = WeightShift(src.height(), dh), colShift = WeightShift(src.width(), dw);
  // 255 * 2^8 fits in 16 bits; the finer unit needs 32.
  if (rowShift == 8) return ShrinkByAreaWith<std::uint16_t>(src, dw, dh, rowShift, colShift);
  return ShrinkByAreaWith<std::uint32_t>(src, dw, dh, rowShift, colShift);
}

// Null as long as there is no Form1, so callers have to test the result.
QScrollArea* ScrollBox() { return Form1 ? Form1->ScrollBox1 : nullptr; }

// A box that shows its picture at its natural size needs all its pixels.
void SetAutoSize(platform::ImageBox* image, bool on) {
  image->autoSize = on;
  // The full picture has to be in place before the resize below, or the box would take the size of
  // the reduced copy.
  if (on) EnsureFullPicture(image);
  if (on && !image->picture.isNull()) image->resize(image->picture.size());
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// The stretched view for the control's current size, scaled once now.
void RefreshImageView(platform::ImageBox* image) {
  if (image->stretch && !image->picture.isNull() && image->width() > 0 && image->height() > 0) {
    // A view that already has the size of the control is kept. Code that changes the pixels but
    // not the size must therefore clear view first, as AdjustPixels does, or the old pixels stay
    // on show.
    if (image->view.size() != image->size() || image->view.isNull())
      image->view = ScalePicture(image->picture, image->width(), image->height());
  } else {
    image->view = QImage();
  }
}

void ResetPictureState() { pictureState = {}; }

// --- Sizes ---

FitResult ComputeFit(Size natural, Size area) {
  FitResult r;
  if (natural.width <= 0 || natural.height <= 0) return r;
  const double sx = static_cast<double>(area.width) / natural.width;
  const double sy = static_cast<double>(area.height) / natural.height;
  // The smaller factor lets both sides fit, and it may exceed 1, so small pictures grow. For 4000
  // x 3000 in 1920 x 1080 the factors are 0.48 and 0.36; 0.36 gives 1440 x 1080, shown as 1420 x
  // 1060. The returned scale stays 0.36.
  r.scale = sx < sy ? sx : sy;
  r.shown = {std::max(1, RoundEven(natural.width * r.scale) - 20),
             std::max(1, RoundEven(natural.height * r.scale) - 20)};
  return r;
}

Size LetterboxSize(Size picture, Size format, bool enlargeSmall) {
  const int w = picture.width, h = picture.height, W = format.width, H = format.height;
  if (w <= 0 || h <= 0) return {0, 0};
  const double ratio = static_cast<double>(h) / w;
  int pw = w, ph = h;
  // Fills the height first and falls back to the width when that gets too wide. In a 1920 x 1080
  // format, 800 x 600 becomes 1440 x 1080, while 1000 x 400 would need a width of 2700 and so
  // becomes 1920 x 768.
  auto byHeight = [&] {
    ph = H;
    pw = RoundEven(H / ratio);
    if (pw > W) {
      pw = W;
      ph = RoundEven(W * ratio);
    }
  };
  if (w <= W && h <= H) {
    if (enlargeSmall) byHeight();
  } else if (w <= W && h > H) {
    // Only the height is too large here, so scaling down to H also makes the width smaller than w,
    // and no check against W is needed. The next branch is the same with the sides exchanged.
    ph = H;
    pw = RoundEven(H / ratio);
  } else if (w > W && h <= H) {
    pw = W;
    ph = RoundEven(W * ratio);
  } else {
    byHeight();
  }
  return {pw, ph};
}

Rect LetterboxRect(Size picture, Size format, bool enlargeSmall) {
  Size s = LetterboxSize(picture, format, enlargeSmall);
  // An odd remainder leaves the extra pixel at the right or the bottom: a height of 767 in 1080
  // gives top 156 and 157 rows below.
  return {(format.width - s.width) / 2, (format.height - s.height) / 2, s.width, s.height};
}

Placement ComputePlacement(Size window, Size image, bool fit) {
  const int dx = window.width - image.width, dy = window.height - image.height;
  Placement p;
  p.left = dx > 0 ? dx / 2 - 2 : 0;
  p.top = dy > 0 ? dy / 2 - 2 : 0;
  // An exact match counts as not fitting here. FitAndCenter turns the flag into a show-as-needed
  // policy.
  p.scrollBars = !fit && (dx <= 0 || dy <= 0);
  return p;
}

Size ResizedSize(Size picture, double factor) {
  const bool thumbnail = factor < 0;
  if (thumbnail) factor = -factor;
  int w = RoundEven(picture.width * factor), h = RoundEven(picture.height * factor);
  if (thumbnail) {
    // Thumbnails are at least 4:5 of their width high and at most 115, so the aspect is not kept.
    // With factor -0.1, 1600 x 900 gives 160 x 90, raised to 128 and cut to 115. A height between
    // 4:5 and the full width is made square first: 100 x 90 becomes 100 x 100.
    const int t = RoundEven(4.0 * w / 5.0);
    h = std::max(h, t);
    if (h > t && h < w) h = w;
    h = std::min(h, 115);
  }
  return {w, h};
}

Size ShrunkSize(Size picture, int maxWidth, int maxHeight) {
  if (picture.width <= 0 || picture.height <= 0) return picture;
  if (picture.width <= maxWidth && picture.height <= maxHeight) return picture;
  const double ratio = static_cast<double>(picture.height) / picture.width;
  // c is the height at full maxWidth; if it is too tall, the height becomes the limit. For 3000 x
  // 2000 in 600 x 300, c is 400, so the result is 450 x 300.
  const int c = RoundEven(maxWidth * ratio);
  if (maxHeight < c) return {RoundEven(maxHeight / ratio), maxHeight};
  return {maxWidth, c};
}

std::array<std::uint8_t, 256> ContrastTable(int contrast) {
  std::array<std::uint8_t, 256> t{};
  // The factor is single precision, as the panel always computed it.
  const float f = static_cast<float>(contrast) / 100.0f + 1.0f;
  for (int i = 0; i < 256; ++i) {
    // 128 is the fixed point and the other values move away from it or towards it. With contrast
    // 5, 228 becomes 233; with -100 every entry is 128.
    const int v = RoundEven((i - 128) * static_cast<double>(f)) + 128;
    t[i] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
  }
  return t;
}

// --- Pixels ---

QImage ScalePicture(const QImage& source, int width, int height) {
  if (source.isNull() || width <= 0 || height <= 0) return {};
  QImage src = As24Bit(source);
  if (src.width() == width && src.height() == height) return src;
  // The area average works only when neither side grows; if even one side is enlarged, Qt scales
  // both.
  if (width <= src.width() && height <= src.height()) return ShrinkByArea(src, width, height);
  return As24Bit(src.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void AdjustImagePixels(QImage& image, bool invert, bool grey, int contrast, int dr, int dg, int db) {
  if (image.isNull()) return;
  // The loops below step three bytes per pixel, so any other format is converted in place first.
  if (image.format() != QImage::Format_RGB888) image = image.convertToFormat(QImage::Format_RGB888);
  // Every step but grey maps each channel on its own, so the pass is table
  // lookups: the deltas before grey, invert and contrast after it (folded
  // into the first tables when there is no grey step).
  using Table = std::array<std::uint8_t, 256>;
  Table before[3], after{};
  const int deltas[3] = {dr, dg, db};
  const Table contrastTable = contrast != 0 ? ContrastTable(contrast) : Table{};
  for (int v = 0; v < 256; ++v) {
    int a = invert ? 255 - v : v;
    if (contrast != 0) a = contrastTable[a];
    after[v] = static_cast<std::uint8_t>(a);
    for (int c = 0; c < 3; ++c) before[c][v] = static_cast<std::uint8_t>(std::clamp(v + deltas[c], 0, 255));
  }
  // Without grey the two lookups become one. With a delta of 5 and contrast 5, the value 100 goes
  // to 105 and then to 104, and the table holds 104 directly.
  if (!grey)
    for (Table& t : before)
      for (std::uint8_t& v : t) v = after[v];
  const int w = image.width();
  for (int y = 0; y < image.height(); ++y) {
    uchar* p = image.scanLine(y);
    if (grey) {
      for (int x = 0; x < w; ++x, p += 3) {
        const int r = before[0][p[0]], g = before[1][p[1]], b = before[2][p[2]];
        // The grey weights add up to 256, so the shifted sum stays within 0 to 255 and is a valid
        // index. White stays 255, and pure red gives 76 before the second table.
        p[0] = p[1] = p[2] = after[(77 * r + 151 * g + 28 * b) >> 8];
      }
    } else {
      for (int x = 0; x < w; ++x, p += 3) {
        p[0] = before[0][p[0]];
        p[1] = before[1][p[1]];
        p[2] = before[2][p[2]];
      }
    }
  }
}

// --- Controls ---

void PrepareCanvas(platform::ImageBox* image, std::uint32_t color, int width, int height) {
  image->autoSize = false;
  image->stretch = false;
  const platform::ScreenInfo screen = platform::Screen();
  // A canvas larger than the screen starts at 0, so its top left corner stays visible.
  const int left = width < screen.width ? (screen.width - width) / 2 : 0;
  const int top = height < screen.height ? (screen.height - height) / 2 : 0;
  image->move(left, top);
  image->resize(width, height);
  image->SetPicture(platform::NewBitmap(width, height, color));
  SetAutoSize(image, true);
}

void FitIntoFormat(platform::ImageBox* source, platform::ImageBox* target, int width, int height) {
  const QImage& pic = source->picture;
  QImage out = platform::NewBitmap(width, height, platform::kBlack);
  if (!pic.isNull()) {
    // The natural size decides the layout, not the pixel count of a reduced copy; otherwise a
    // large picture could be taken for one that already fits the format.
    const QSize natural = NaturalPictureSize(pic);
    const Rect r = LetterboxRect({natural.width(), natural.height()}, {width, height}, pictureState.EnlargeSmall);
    if (r.width > 0 && r.height > 0) {
      QImage drawn = ScalePicture(pic, r.width, r.height);
      // Limits the copy to the part of the drawn picture that lies inside the canvas.
      const int rows = std::min(r.height, height - r.top);
      const int cols = std::min(r.width, width - r.left);
      for (int y = 0; y < rows; ++y)
        std::copy_n(drawn.constScanLine(y), 3 * cols, out.scanLine(r.top + y) + 3 * r.left);
    }
  }
  // The target is touched only after out is complete, so source and target may be the same box.
  target->stretch = false;
  target->autoSize = false;
  target->resize(width, height);
  target->SetPicture(out);
  SetAutoSize(target, true);
}

void FitToWindow(platform::ImageBox* image, bool fit) {
  double s = 1.0;
  if (fit) {
    // The current size of the control is taken as the natural size, so the box must have that size
    // on entry. SetDecodedPicture provides it for auto-sized boxes, even when they hold only a
    // reduced copy.
    const Size natural{image->width(), image->height()};
    Size area{formState.FormatWidth, formState.FormatHeight};
    // The show window is borderless while a show runs: its outer size is its size.
    if (!showState.TransitionsOn && Form1) area = {Form1->width(), Form1->height()};
    const FitResult r = ComputeFit(natural, area);
    s = r.scale;
    image->autoSize = false;
    // stretch and the new size must be set before RefreshImageView, which builds a view only for a
    // stretched box and at its current size.
    image->stretch = true;
    image->resize(r.shown.width, r.shown.height);
    RefreshImageView(image);
  } else {
    image->stretch = false;
    image->view = QImage();
    SetAutoSize(image, true);
  }
  pictureState.PictureScale = s;
}

void FitAndCenter(platform::ImageBox* image, bool fit) {
  FitToWindow(image, fit);
  // Without Form1 the image counts as its own window, which places it at 0, 0.
  const Size window = Form1 ? Size{Form1->width(), Form1->height()} : Size{image->width(), image->height()};
  const Placement p = ComputePlacement(window, {image->width(), image->height()}, fit);
  image->move(p.left, p.top);
  QScrollArea* box = ScrollBox();
  if (!box) return;
  // Allowed bars still show only while the picture is larger than the box,
  // so a later canvas page that fits has none.
  const Qt::ScrollBarPolicy policy = p.scrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  box->setHorizontalScrollBarPolicy(policy);
  box->setVerticalScrollBarPolicy(policy);
  // The middle of each range; ranges follow from the picture and the visible area.
  QScrollBar* hb = box->horizontalScrollBar();
  QScrollBar* vb = box->verticalScrollBar();
  const int hr = std::max(0, image->width() - box->viewport()->width());
  const int vr = std::max(0, image->height() - box->viewport()->height());
  // The ranges come before the values because a scroll bar clamps its value to the current range.
  // A picture 2500 wide in a viewport of 1900 gets the range 0 to 600 and the value 300.
  hb->setRange(0, hr);
  vb->setRange(0, vr);
  hb->setValue(hr / 2);
  vb->setValue(vr / 2);
}

void ResizePicture(platform::ImageBox* image, platform::ImageBox* scratch, double factor) {
  EnsureFullPicture(image);
  if (image->picture.isNull()) return;
  // The factor applies to the size of the control, so a fitted picture is scaled from what is on
  // show, while the pixels come from the full picture.
  const Size s = ResizedSize({image->width(), image->height()}, factor);
  if (s.width <= 0 || s.height <= 0) return;
  scratch->autoSize = false;
  scratch->stretch = false;
  scratch->resize(s.width, s.height);
  scratch->SetPicture(ScalePicture(image->picture, s.width, s.height));
  image->autoSize = false;
  image->stretch = false;
  image->resize(s.width, s.height);
  image->SetPicture(scratch->picture);
  SetAutoSize(image, true);
  // Drops the scratch reference; the image keeps the pixels, which QImage shares between its
  // copies.
  scratch->SetPicture(QImage());
}

void FitImageInto(platform::ImageBox* image, int maxWidth, int maxHeight) {
  EnsureFullPicture(image);
  const QImage& pic = image->picture;
  if (pic.isNull()) return;
  const Size natural{pic.width(), pic.height()};
  const Size s = ShrunkSize(natural, maxWidth, maxHeight);
  // The picture fits, so a stretch left from an earlier call is undone and the box returns to its
  // natural size.
  if (s == natural) {
    image->stretch = false;
    image->view = QImage();
    SetAutoSize(image, true);
    return;
  }
  image->autoSize = false;
  image->stretch = true;
  image->resize(s.width, s.height);
  RefreshImageView(image);
  image->update();
}

void AdjustPixels(platform::ImageBox* image, bool invert, bool grey, int contrast, int dr, int dg, int db) {
  EnsureFullPicture(image);  // the changed picture may be saved
  AdjustImagePixels(image->picture, invert, grey, contrast, dr, dg, db);
  // The size has not changed, so RefreshImageView would keep the old view if it were not cleared
  // here.
  image->view = QImage();
  RefreshImageView(image);
  image->update();
}

QSize ShownPictureSize(QSize natural) {
  const Size n{natural.width(), natural.height()};
  if (showState.TransitionsOn) {
    const Size s = LetterboxSize(n, {formState.FormatWidth, formState.FormatHeight}, pictureState.EnlargeSmall);
    return {s.width, s.height};
  }
  // As the picture road decides: fitted when larger than the screen, into the window.
  const platform::ScreenInfo screen = platform::Screen();
  // The screen decides whether the picture is fitted, but the window gives the area it is fitted
  // into. The result has to agree with FitToWindow, since it predicts the size shown there.
  if (n.width <= screen.width && n.height <= screen.height) return natural;
  const Size area = Form1 ? Size{Form1->width(), Form1->height()} : Size{formState.FormatWidth, formState.FormatHeight};
  const Size shown = ComputeFit(n, area).shown;
  return {shown.width, shown.height};
}

QSize NaturalPictureSize(const QImage& picture) {
  return pictureState.PageJpeg.IsReduced(picture) ? pictureState.PageJpeg.NaturalSize() : picture.size();
}

void SetDecodedPicture(platform::ImageBox* box, const QImage& picture) {
  box->SetPicture(picture);
  // Uses the natural size even for a reduced copy, so later size computations on the control start
  // from the real dimensions.
  if (box->autoSize && !picture.isNull()) box->resize(NaturalPictureSize(picture));
}

void EnsureFullPicture(platform::ImageBox* box) {
  if (!pictureState.PageJpeg.IsReduced(box->picture)) return;
  const QImage& full = pictureState.PageJpeg.Picture();
  // If the full picture cannot be had, the box keeps its reduced copy, and callers continue with
  // those pixels.
  if (!full.isNull()) box->picture = full;  // the view drawn from the reduced copy stays
}

QImage& PictureToDrawOn(platform::ImageBox* box) {
  EnsureFullPicture(box);
  box->picture = As24Bit(box->picture);
  // Separates the pixels from other images sharing them, such as a box filled by CopyImageBox, so
  // that drawing changes this box alone.
  box->picture.detach();
  return box->picture;
}

void ShowDrawnFrame(platform::ImageBox* box, const QRect& changed) {
  // The view shows the pixels from before the drawing; without it the painter uses the picture
  // itself.
  box->view = QImage();
  const QSize pic = box->picture.size();
  if (changed.isEmpty() || pic.isEmpty()) {
    box->repaint();
  } else if (pic == box->size() || !box->stretch) {
    box->repaint(changed);
  } else {
    // The changed part as the stretched picture shows it, a pixel larger each way.
    const double sx = static_cast<double>(box->width()) / pic.width();
    const double sy = static_cast<double>(box->height()) / pic.height();
    // right() and bottom() are inclusive, hence the + 1 before scaling. With a scale of 0.5,
    // columns 101 to 200 map to 50.5 and 100.5; rounding outwards and adding the margin gives 49
    // to 102.
    box->repaint(QRect(QPoint(static_cast<int>(std::floor(changed.left() * sx)) - 1,
                              static_cast<int>(std::floor(changed.top() * sy)) - 1),
                       QPoint(static_cast<int>(std::ceil((changed.right() + 1) * sx)) + 1,
                              static_cast<int>(std::ceil((changed.bottom() + 1) * sy)) + 1)));
  }
}

void FinishDrawing(platform::ImageBox* box) {
  if (!box->stretch) return;
  // ShowDrawnFrame has cleared the view, so this scales the final pixels once instead of after
  // each frame.
  RefreshImageView(box);
  box->update();
}

void CopyImageBox(const platform::ImageBox* from, platform::ImageBox* to) {
  // autoSize stays off while the size is taken over and is copied last. The images are assigned
  // directly and share their pixels until one side is changed.
  to->autoSize = false;
  to->stretch = from->stretch;
  to->resize(from->size());
  to->picture = from->picture;
  to->view = from->view;
  to->autoSize = from->autoSize;
  to->update();
}

void CenterOnScreen(platform::ImageBox* image) {
  const platform::ScreenInfo screen = platform::Screen();
  // A control larger than the screen gets negative positions and sticks out equally on both sides,
  // unlike in PrepareCanvas: 2000 on a 1920 screen gives -40.
  image->move((screen.width - image->width()) / 2, (screen.height - image->height()) / 2);
}

std::string ShowFilePath(const std::string& name) {
  const std::string folder = formState.ShowDir.empty() ? platform::CurrentDir() : formState.ShowDir;
  // An absolute path is returned as it is, without the lookup that ignores case.
  if (!name.empty() && name[0] == '/') return name;
  return platform::ResolveNoCase(folder, name);
}

std::optional<std::string> FindShowFile(const std::string& name) {
  // Both kinds of slash are refused, so a name such as sub/a.jpg yields nothing even if that file
  // exists.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
    return std::nullopt;
  const std::string folder = formState.ShowDir.empty() ? platform::CurrentDir() : formState.ShowDir;
  std::optional<std::string> path = platform::FindNoCase(folder, name);
  if (!path || !platform::FileExists(*path)) return std::nullopt;
  return path;
}

void SavePicture(TForm1& form) {
  const std::string question = Quoted(showState.PagePicture) + "  wirklich speichern ?     ";
  if (!platform::dialogs().Question(question)) return;
  // Must come before Assign, so that the file gets the picture at full size and not the reduced
  // copy.
  EnsureFullPicture(form.Image1);
  pictureState.PageJpeg.Assign(form.Image1->picture);
  pictureState.PageJpeg.compressionQuality = 90;
  // An empty name skips the write and goes straight to the failure message.
  if (showState.PagePicture.empty() || !pictureState.PageJpeg.SaveToFile(ShowFilePath(showState.PagePicture))) {
    // The old file stays as it was: the picture goes to a temporary file first.
    platform::dialogs().Message(Quoted(showState.PagePicture) + " konnte nicht gespeichert werden !");
    return;
  }
  platform::dialogs().Message(" " + Quoted(showState.PagePicture) + " gespeichert ...");
}

void TogglePicturePanel(TForm1& form) {
  form.Panel2->raise();
  form.Panel2->setVisible(!form.Panel2->isVisible());
  // The counters restart on showing and on hiding alike; the changes already made to the pixels
  // remain.
  pictureState.Brightness = 0;
  pictureState.Contrast = 0;
  form.Label14->setText(QStringLiteral("0"));
  form.Label18->setText(QStringLiteral("0"));
}

// --- Panel handlers ---

void TForm1::Label15Click() {
  // Counts clicks, while each click adds AdjustStep to pixels that earlier clicks have already
  // changed. Clamping makes this irreversible: 253 goes up to 255, and a click on the opposite
  // label gives 250.
  ++pictureState.Brightness;
  Label14->setText(QString::number(pictureState.Brightness));
  AdjustPixels(Image1, false, false, 0, AdjustStep, AdjustStep, AdjustStep);
}

void TForm1::Label16Click() {
  --pictureState.Brightness;
  Label14->setText(QString::number(pictureState.Brightness));
  AdjustPixels(Image1, false, false, 0, -AdjustStep, -AdjustStep, -AdjustStep);
}

void TForm1::Label19Click() {
  ++pictureState.Contrast;
  Label18->setText(QString::number(pictureState.Contrast));
  // Contrast steps also build on each other and lose detail at the ends: 250 is clamped to 255,
  // and a step back gives 249.
  AdjustPixels(Image1, false, false, AdjustStep, 0, 0, 0);
}

void TForm1::Label20Click() {
  --pictureState.Contrast;
  Label18->setText(QString::number(pictureState.Contrast));
  AdjustPixels(Image1, false, false, -AdjustStep, 0, 0, 0);
}

void TForm1::Label21Click() {
  // Without an active show the click does nothing.
  if (showState.ShowActive) SavePicture(*this);
}

void TForm1::Label22Click() {
  // Only the texts change here; the counters in pictureState return to 0 when TogglePicturePanel
  // runs.
  Label14->setText(QStringLiteral("0"));
  Label18->setText(QStringLiteral("0"));
  Panel2->hide();
}

}  // namespace show
