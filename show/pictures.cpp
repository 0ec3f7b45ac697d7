#include "show/pictures.h"

#include <QPainter>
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

QImage As24Bit(const QImage& image) {
  return image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
}

// Area-average weights of one axis: each output sample covers src/dst input
// samples; weights are in 1/256 and add up to 256 exactly.
struct AxisTaps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<int> offset;
  std::vector<std::uint16_t> weight;
};

AxisTaps MakeTaps(int src, int dst) {
  AxisTaps t;
  t.first.resize(dst);
  t.count.resize(dst);
  t.offset.resize(dst);
  const double ratio = static_cast<double>(src) / dst;
  for (int o = 0; o < dst; ++o) {
    const double a = o * ratio, b = std::min<double>(src, (o + 1) * ratio);
    int i0 = static_cast<int>(std::floor(a));
    int i1 = std::min(src, static_cast<int>(std::ceil(b)));
    if (i1 <= i0) i1 = std::min(src, i0 + 1);
    t.first[o] = i0;
    t.offset[o] = static_cast<int>(t.weight.size());
    int sum = 0, best = -1, bestW = -1;
    for (int i = i0; i < i1; ++i) {
      const double overlap = std::min<double>(b, i + 1) - std::max<double>(a, i);
      int w = static_cast<int>(overlap / ratio * 256.0 + 0.5);
      if (w < 0) w = 0;
      t.weight.push_back(static_cast<std::uint16_t>(w));
      sum += w;
      if (w > bestW) {
        bestW = w;
        best = static_cast<int>(t.weight.size()) - 1;
      }
    }
    t.weight[best] = static_cast<std::uint16_t>(t.weight[best] + (256 - sum));
    t.count[o] = i1 - i0;
  }
  return t;
}

// Shrinks in both directions by averaging the covered area: every input
// pixel is read once per output row it touches, with integer arithmetic.
QImage ShrinkByArea(const QImage& src, int dw, int dh) {
  const int sw = src.width(), sh = src.height();
  const AxisTaps hx = MakeTaps(sw, dw);
  const AxisTaps vy = MakeTaps(sh, dh);
  QImage out(dw, dh, QImage::Format_RGB888);
  if (out.isNull()) return out;
  const int rowLen = dw * 3;
  std::vector<std::uint16_t> cache(rowLen), work(rowLen);
  std::vector<std::uint32_t> acc(rowLen);
  int cachedRow = -1;
  auto horizontal = [&](int y, std::uint16_t* dst) {
    const uchar* s = src.constScanLine(y);
    for (int o = 0; o < dw; ++o) {
      const uchar* p = s + 3 * hx.first[o];
      const std::uint16_t* w = hx.weight.data() + hx.offset[o];
      unsigned r = 0, g = 0, b = 0;
      for (int k = 0, n = hx.count[o]; k < n; ++k, p += 3) {
        r += w[k] * p[0];
        g += w[k] * p[1];
        b += w[k] * p[2];
      }
      dst[3 * o] = static_cast<std::uint16_t>(r);
      dst[3 * o + 1] = static_cast<std::uint16_t>(g);
      dst[3 * o + 2] = static_cast<std::uint16_t>(b);
    }
  };
  for (int y = 0; y < dh; ++y) {
    std::fill(acc.begin(), acc.end(), 0u);
    const int n = vy.count[y];
    const std::uint16_t* wv = vy.weight.data() + vy.offset[y];
    for (int k = 0; k < n; ++k) {
      const int sy = vy.first[y] + k;
      const std::uint16_t* row;
      if (sy == cachedRow) {
        row = cache.data();
      } else {
        horizontal(sy, work.data());
        if (k == n - 1) {
          std::swap(work, cache);
          cachedRow = sy;
          row = cache.data();
        } else {
          row = work.data();
        }
      }
      const std::uint32_t w = wv[k];
      for (int i = 0; i < rowLen; ++i) acc[i] += w * row[i];
    }
    uchar* d = out.scanLine(y);
    for (int i = 0; i < rowLen; ++i) d[i] = static_cast<uchar>((acc[i] + 32768u) >> 16);
  }
  return out;
}

QScrollArea* ScrollBox() { return Form1 ? Form1->ScrollBox1 : nullptr; }

void SetAutoSize(platform::ImageBox* image, bool on) {
  image->autoSize = on;
  if (on && !image->picture.isNull()) image->resize(image->picture.size());
}

// The stretched view for the control's current size, scaled once now.
void RefreshView(platform::ImageBox* image) {
  if (image->stretch && !image->picture.isNull() && image->width() > 0 && image->height() > 0) {
    if (image->view.size() != image->size() || image->view.isNull())
      image->view = ScalePicture(image->picture, image->width(), image->height());
  } else {
    image->view = QImage();
  }
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

void ResetPictureState() {
  PageJpeg.Clear();
  PageJpeg.compressionQuality = 90;
  PictureScale = 1.0;
  PicFormat = 0;
  EnlargeSmall = false;
  Brightness = 0;
  Contrast = 0;
}

// --- Sizes ---

FitResult ComputeFit(Size natural, Size area) {
  FitResult r;
  if (natural.width <= 0 || natural.height <= 0) return r;
  const double sx = static_cast<double>(area.width) / natural.width;
  const double sy = static_cast<double>(area.height) / natural.height;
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
  return {(format.width - s.width) / 2, (format.height - s.height) / 2, s.width, s.height};
}

Placement ComputePlacement(Size window, Size image, bool fit) {
  const int dx = window.width - image.width, dy = window.height - image.height;
  Placement p;
  p.left = dx > 0 ? dx / 2 - 2 : 0;
  p.top = dy > 0 ? dy / 2 - 2 : 0;
  p.scrollBars = !fit && (dx <= 0 || dy <= 0);
  return p;
}

Size ResizedSize(Size picture, double factor) {
  const bool thumbnail = factor < 0;
  if (thumbnail) factor = -factor;
  int w = RoundEven(picture.width * factor), h = RoundEven(picture.height * factor);
  if (thumbnail) {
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
  const int c = RoundEven(maxWidth * ratio);
  if (maxHeight < c) return {RoundEven(maxHeight / ratio), maxHeight};
  return {maxWidth, c};
}

std::array<std::uint8_t, 256> ContrastTable(int contrast) {
  std::array<std::uint8_t, 256> t{};
  // The factor is single precision, as the panel always computed it.
  const float f = static_cast<float>(contrast) / 100.0f + 1.0f;
  for (int i = 0; i < 256; ++i) {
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
  if (width <= src.width() && height <= src.height()) return ShrinkByArea(src, width, height);
  return As24Bit(src.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void AdjustImagePixels(QImage& image, bool invert, bool grey, int contrast, int dr, int dg, int db) {
  if (image.isNull()) return;
  if (image.format() != QImage::Format_RGB888) image = image.convertToFormat(QImage::Format_RGB888);
  std::array<std::uint8_t, 256> table{};
  if (contrast != 0) table = ContrastTable(contrast);
  const bool deltas = dr != 0 || dg != 0 || db != 0;
  const int w = image.width();
  for (int y = 0; y < image.height(); ++y) {
    uchar* p = image.scanLine(y);
    for (int x = 0; x < w; ++x, p += 3) {
      int r = p[0], g = p[1], b = p[2];
      if (deltas) {
        b = std::clamp(b + db, 0, 255);
        g = std::clamp(g + dg, 0, 255);
        r = std::clamp(r + dr, 0, 255);
      }
      if (grey) r = g = b = (77 * r + 151 * g + 28 * b) / 256;
      if (invert) {
        r = 255 - r;
        g = 255 - g;
        b = 255 - b;
      }
      if (contrast != 0) {
        r = table[r];
        g = table[g];
        b = table[b];
      }
      p[0] = static_cast<uchar>(r);
      p[1] = static_cast<uchar>(g);
      p[2] = static_cast<uchar>(b);
    }
  }
}

// --- Controls ---

void FillImageRect(platform::ImageBox* image, std::uint32_t color, int left, int top, int right, int bottom) {
  if (image->picture.isNull()) return;
  image->picture = As24Bit(image->picture);
  platform::Canvas c(&image->picture);
  c.brush.color = color;
  c.brush.style = platform::BrushStyle::Solid;
  c.FillRect(left, top, right, bottom);
  image->view = QImage();
  image->update();
}

void PrepareCanvas(platform::ImageBox* image, std::uint32_t color, int width, int height) {
  image->autoSize = false;
  image->stretch = false;
  const platform::ScreenInfo screen = platform::Screen();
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
    const Rect r = LetterboxRect({pic.width(), pic.height()}, {width, height}, EnlargeSmall);
    if (r.width > 0 && r.height > 0) {
      QImage drawn = ScalePicture(pic, r.width, r.height);
      const int rows = std::min(r.height, height - r.top);
      const int cols = std::min(r.width, width - r.left);
      for (int y = 0; y < rows; ++y)
        std::copy_n(drawn.constScanLine(y), 3 * cols, out.scanLine(r.top + y) + 3 * r.left);
    }
  }
  target->stretch = false;
  target->autoSize = false;
  target->resize(width, height);
  target->SetPicture(out);
  SetAutoSize(target, true);
}

void FitToWindow(platform::ImageBox* image, bool fit) {
  double s = 1.0;
  if (fit) {
    const Size natural{image->width(), image->height()};
    Size area{FormatWidth, FormatHeight};
    // The show window is borderless while a show runs: its outer size is its size.
    if (!TransitionsOn && Form1) area = {Form1->width(), Form1->height()};
    const FitResult r = ComputeFit(natural, area);
    s = r.scale;
    image->autoSize = false;
    image->stretch = true;
    image->resize(r.shown.width, r.shown.height);
    RefreshView(image);
  } else {
    image->stretch = false;
    image->view = QImage();
    SetAutoSize(image, true);
  }
  PictureScale = s;
}

void FitAndCenter(platform::ImageBox* image, bool fit) {
  FitToWindow(image, fit);
  const Size window = Form1 ? Size{Form1->width(), Form1->height()} : Size{image->width(), image->height()};
  const Placement p = ComputePlacement(window, {image->width(), image->height()}, fit);
  image->move(p.left, p.top);
  QScrollArea* box = ScrollBox();
  if (!box) return;
  const Qt::ScrollBarPolicy policy = p.scrollBars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  box->setHorizontalScrollBarPolicy(policy);
  box->setVerticalScrollBarPolicy(policy);
  // The middle of each range; ranges follow from the picture and the visible area.
  QScrollBar* hb = box->horizontalScrollBar();
  QScrollBar* vb = box->verticalScrollBar();
  const int hr = std::max(0, image->width() - box->viewport()->width());
  const int vr = std::max(0, image->height() - box->viewport()->height());
  hb->setRange(0, hr);
  vb->setRange(0, vr);
  hb->setValue(hr / 2);
  vb->setValue(vr / 2);
}

void ResizePicture(platform::ImageBox* image, platform::ImageBox* scratch, double factor) {
  if (image->picture.isNull()) return;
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
  scratch->SetPicture(QImage());
}

void FitImageInto(platform::ImageBox* image, int maxWidth, int maxHeight) {
  const QImage& pic = image->picture;
  if (pic.isNull()) return;
  const Size natural{pic.width(), pic.height()};
  const Size s = ShrunkSize(natural, maxWidth, maxHeight);
  if (s == natural) {
    image->stretch = false;
    image->view = QImage();
    SetAutoSize(image, true);
    return;
  }
  image->autoSize = false;
  image->stretch = true;
  image->resize(s.width, s.height);
  RefreshView(image);
  image->update();
}

void AdjustPixels(platform::ImageBox* image, bool invert, bool grey, int contrast, int dr, int dg, int db) {
  AdjustImagePixels(image->picture, invert, grey, contrast, dr, dg, db);
  image->view = QImage();
  RefreshView(image);
  image->update();
}

void CopyImageBox(const platform::ImageBox* from, platform::ImageBox* to) {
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
  image->move((screen.width - image->width()) / 2, (screen.height - image->height()) / 2);
}

std::string ShowFilePath(const std::string& name) {
  const std::string folder = ShowDir.empty() ? platform::CurrentDir() : ShowDir;
  if (!name.empty() && name[0] == '/') return name;
  return platform::ResolveNoCase(folder, name);
}

void SavePicture() {
  if (!Form1) return;
  const std::string question = Quoted(PagePicture) + "  wirklich speichern ?     ";
  if (!platform::dialogs().Question(question)) return;
  PageJpeg.Assign(Form1->Image1->picture);
  PageJpeg.compressionQuality = 90;
  if (PagePicture.empty() || !PageJpeg.SaveToFile(ShowFilePath(PagePicture))) {
    // The old file stays as it was: the picture goes to a temporary file first.
    platform::dialogs().Message(Quoted(PagePicture) + " konnte nicht gespeichert werden !");
    return;
  }
  platform::dialogs().Message(" " + Quoted(PagePicture) + " gespeichert ...");
}

void TogglePicturePanel() {
  if (!Form1) return;
  Form1->Panel2->raise();
  Form1->Panel2->setVisible(!Form1->Panel2->isVisible());
  Brightness = 0;
  Contrast = 0;
  Form1->Label14->setText(QStringLiteral("0"));
  Form1->Label18->setText(QStringLiteral("0"));
}

// --- Panel handlers ---

void TForm1::Label15Click() {
  ++Brightness;
  Label14->setText(QString::number(Brightness));
  AdjustPixels(Image1, false, false, 0, AdjustStep, AdjustStep, AdjustStep);
}

void TForm1::Label16Click() {
  --Brightness;
  Label14->setText(QString::number(Brightness));
  AdjustPixels(Image1, false, false, 0, -AdjustStep, -AdjustStep, -AdjustStep);
}

void TForm1::Label19Click() {
  ++Contrast;
  Label18->setText(QString::number(Contrast));
  AdjustPixels(Image1, false, false, AdjustStep, 0, 0, 0);
}

void TForm1::Label20Click() {
  --Contrast;
  Label18->setText(QString::number(Contrast));
  AdjustPixels(Image1, false, false, -AdjustStep, 0, 0, 0);
}

void TForm1::Label21Click() {
  if (ShowActive) SavePicture();
}

void TForm1::Label22Click() {
  Label14->setText(QStringLiteral("0"));
  Label18->setText(QStringLiteral("0"));
  Panel2->hide();
}

}  // namespace show
