#include "show/transitions.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "environment/systools.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "platform/widgets.h"
#include "show/form1.h"
#include "show/pictures.h"
#include "show/showstate.h"
#include "show/state.h"

namespace show {
namespace {

QImage As24Bit(const QImage& image) {
  return image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
}

// No slideshow step may fall into a transition; the timer restarts with its
// full interval afterwards, also when the pass ends early.
class SlideshowPause {
 public:
  SlideshowPause() : paused_(showState.SlideshowOn && Form1) {
    if (paused_) Form1->Timer1->SetEnabled(false);
  }
  ~SlideshowPause() {
    if (paused_ && Form1 && showState.SlideshowOn) Form1->Timer1->SetEnabled(true);
  }
  SlideshowPause(const SlideshowPause&) = delete;
  SlideshowPause& operator=(const SlideshowPause&) = delete;

 private:
  bool paused_;
};

// The control's picture as a 24-bit picture of its own that the frames
// write into; the stretched view would hide them.
QImage& Drawable(platform::ImageBox* box) {
  box->picture = As24Bit(box->picture);
  box->picture.detach();
  box->view = QImage();
  box->stretch = false;
  return box->picture;
}

// Shows each frame for at least TransitionFrameMs: the frame count of a
// speed then means the same time on a fast and a slow machine. A picture
// that is not on the screen spends no time on its frames.
class FramePacer {
 public:
  FramePacer() : start_(platform::TickCount()) {}
  void Show(platform::ImageBox* box, const QRect& changed) {
    box->repaint(changed);
    const std::uint64_t spent = platform::TickCount() - start_;
    const bool paced = box->isVisible() && spent < TransitionFrameMs;
    platform::Wait(paced ? static_cast<int>(TransitionFrameMs - spent) : 0);
    start_ = platform::TickCount();
  }

 private:
  std::uint64_t start_;
};

// --- Wipes ---

enum class Side { Left, Right, Bottom, Top };

void CopyBand(const QImage& from, QImage& to, const QRect& band) {
  const int bytes = band.width() * 3;
  for (int y = band.top(); y <= band.bottom(); ++y)
    std::memcpy(to.scanLine(y) + band.left() * 3, from.constScanLine(y) + band.left() * 3, bytes);
}

void Wipe(platform::ImageBox* source, platform::ImageBox* target, int speed, Side side) {
  if (!source || !target || source->picture.isNull()) return;
  SlideshowPause pause;
  const int step = WipeStepSize(speed);
  const QImage from = As24Bit(source->picture);
  const int w = from.width(), h = from.height();
  // The old picture, cut or filled black to the new one's size: the wipe
  // covers the whole frame and never writes past the picture.
  QImage& to = Drawable(target);
  if (to.isNull()) {
    to = QImage(w, h, QImage::Format_RGB888);
    to.fill(Qt::black);
  } else if (to.size() != from.size()) {
    to = to.copy(0, 0, w, h);  // what lies outside the old picture is black
  }
  // Each frame copies the band the growing rectangle newly covers; the
  // rest of the rectangle already holds the same pixels.
  int pos = side == Side::Right ? w : side == Side::Bottom ? h : 0;
  int covered = pos;
  bool done = false;
  FramePacer pacer;
  do {
    QRect band;
    switch (side) {
      case Side::Left:
        pos += step;
        done = pos >= w;
        band = QRect(covered, 0, std::min(pos, w) - covered, h);
        covered = std::min(pos, w);
        break;
      case Side::Right:
        pos -= step;
        done = pos <= 0;
        band = QRect(std::max(pos, 0), 0, covered - std::max(pos, 0), h);
        covered = std::max(pos, 0);
        break;
      case Side::Top:
        pos += step;
        done = pos >= h;
        band = QRect(0, covered, w, std::min(pos, h) - covered);
        covered = std::min(pos, h);
        break;
      case Side::Bottom:
        pos -= step;
        done = pos <= 0;
        band = QRect(0, std::max(pos, 0), w, covered - std::max(pos, 0));
        covered = std::max(pos, 0);
        break;
    }
    if (!band.isEmpty()) CopyBand(from, to, band);
    pacer.Show(target, band);
  } while (!done);
  target->autoSize = true;
  target->resize(to.size());
}

bool OddPage() { return (showState.PageIndex + 1) % 2 != 0; }

// --- Fades ---

// Steps is a power of two with the speed table, so the shift is exact.
int BlendShift(int steps) { return static_cast<int>(std::nearbyint(std::log2(static_cast<double>(steps)))); }

using Table = std::array<std::uint8_t, 256>;

Table Scaled(int k, int shift) {
  Table t{};
  for (int v = 0; v < 256; ++v) t[v] = static_cast<std::uint8_t>(std::min(255, (v * k) >> shift));
  return t;
}

// to := (from * k) >> shift, every channel of every pixel.
void FadeFrame(const QImage& from, QImage& to, int k, int shift) {
  const Table t = Scaled(k, shift);
  const int bytes = from.width() * 3;
  for (int y = 0; y < from.height(); ++y) {
    const std::uint8_t* s = from.constScanLine(y);
    std::uint8_t* d = to.scanLine(y);
    for (int i = 0; i < bytes; ++i) d[i] = t[s[i]];
  }
}

// to := ((old * (steps - k)) >> shift) + ((new * k) >> shift).
void CrossFrame(const QImage& oldPic, const QImage& newPic, QImage& to, int k, int steps, int shift) {
  const Table a = Scaled(steps - k, shift), b = Scaled(k, shift);
  const int bytes = oldPic.width() * 3;
  for (int y = 0; y < oldPic.height(); ++y) {
    const std::uint8_t* o = oldPic.constScanLine(y);
    const std::uint8_t* n = newPic.constScanLine(y);
    std::uint8_t* d = to.scanLine(y);
    for (int i = 0; i < bytes; ++i) d[i] = static_cast<std::uint8_t>(std::min(255, a[o[i]] + b[n[i]]));
  }
}

bool FadeAllowed(int steps) { return steps > 0 && showState.TransitionsOnPrev == showState.TransitionsOn; }

bool HasSize(const platform::ImageBox* box, int width, int height) {
  return box && width > 0 && height > 0 && box->picture.size() == QSize(width, height);
}

}  // namespace

int WipeStepSize(int speed) {
  const int accel = showState.TransitionAccel + (env::IsWindowsVersion5() ? 1 : 0);
  int step = speed * accel;
  if (platform::Screen().width > WideScreenWidth) ++step;
  return std::max(step, 1);
}

void WipeFromLeft(platform::ImageBox* source, platform::ImageBox* target, int speed) {
  Wipe(source, target, speed, Side::Left);
}
void WipeFromRight(platform::ImageBox* source, platform::ImageBox* target, int speed) {
  Wipe(source, target, speed, Side::Right);
}
void WipeFromBottom(platform::ImageBox* source, platform::ImageBox* target, int speed) {
  Wipe(source, target, speed, Side::Bottom);
}
void WipeFromTop(platform::ImageBox* source, platform::ImageBox* target, int speed) {
  Wipe(source, target, speed, Side::Top);
}

void WipeAlternateH(TForm1& form) {
  if (OddPage()) WipeFromLeft(form.Image2, form.Image1, showState.TransitionSpeed);
  else WipeFromRight(form.Image2, form.Image1, showState.TransitionSpeed);
}

void WipeAlternateV(TForm1& form) {
  if (OddPage()) WipeFromBottom(form.Image2, form.Image1, showState.TransitionSpeed);
  else WipeFromTop(form.Image2, form.Image1, showState.TransitionSpeed);
}

void FadeToBlack(platform::ImageBox* image, int width, int height, int steps) {
  if (!FadeAllowed(steps) || !HasSize(image, width, height)) return;
  SlideshowPause pause;
  const int shift = BlendShift(steps);
  const QImage old = As24Bit(image->picture).copy();
  QImage& to = Drawable(image);
  FramePacer pacer;
  for (int k = steps; k >= 0; --k) {
    FadeFrame(old, to, k, shift);
    pacer.Show(image, image->rect());
  }
}

void FadeFromBlack(platform::ImageBox* source, platform::ImageBox* target, int width, int height, int steps) {
  if (!FadeAllowed(steps) || !HasSize(source, width, height) || !HasSize(target, width, height)) return;
  SlideshowPause pause;
  const int shift = BlendShift(steps);
  const QImage from = As24Bit(source->picture).copy();
  QImage& to = Drawable(target);
  FramePacer pacer;
  for (int k = 0; k <= steps; ++k) {
    FadeFrame(from, to, k, shift);
    pacer.Show(target, target->rect());
  }
}

void CrossFade(TForm1& form, int steps, int width, int height) {
  if (!FadeAllowed(steps)) return;
  platform::ImageBox* shown = form.Image1;
  if (!HasSize(shown, width, height) || !HasSize(form.Image2, width, height)) return;
  SlideshowPause pause;
  const int shift = BlendShift(steps);
  const QImage oldPic = As24Bit(shown->picture).copy();
  const QImage newPic = As24Bit(form.Image2->picture).copy();
  QImage& to = Drawable(shown);
  shown->resize(width, height);
  CenterOnScreen(shown);
  FramePacer pacer;
  for (int k = 0; k <= steps; ++k) {
    CrossFrame(oldPic, newPic, to, k, steps, shift);
    pacer.Show(shown, shown->rect());
  }
}

void RunTransition(TForm1& f) {
  const int kind = showState.TransitionKind;
  if (kind == 7) FadeToBlack(f.Image1, formState.FormatWidth, formState.FormatHeight, showState.BlendStep);
  switch (kind) {
    case 1: WipeFromLeft(f.Image2, f.Image1, showState.TransitionSpeed); break;
    case 2: WipeFromRight(f.Image2, f.Image1, showState.TransitionSpeed); break;
    case 3: WipeAlternateH(f); break;
    case 4: WipeFromBottom(f.Image2, f.Image1, showState.TransitionSpeed); break;
    case 5: WipeFromTop(f.Image2, f.Image1, showState.TransitionSpeed); break;
    case 6: WipeAlternateV(f); break;
    default: break;
  }
  if (kind == 7) FadeFromBlack(f.Image2, f.Image1, formState.FormatWidth, formState.FormatHeight, showState.BlendStep);
  if (kind == 8) CrossFade(f, showState.BlendStep, formState.FormatWidth, formState.FormatHeight);
}

}  // namespace show
