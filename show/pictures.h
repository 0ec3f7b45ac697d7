#pragma once
// The picture surfaces of the show window: showing a picture at its natural
// size or fitted to the window, letterboxing into the picture format, blank
// canvases, scaling for the zoom and the side panel, the brightness and
// contrast panel, and saving an edited picture.
//
// Image1 shows the page; Image2 stages the next picture (and is the source of
// transitions); Image3 holds the decoded picture when transitions are on;
// Image4 is the work picture of the picture commands. A stretched picture is
// scaled once when its size is set (ImageBox::view), never on repaint.
#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/jpeg.h"
#include "show/layout.h"

namespace platform {
class ImageBox;
}

namespace show {

class TForm1;

// --- State ---
// One instance (pictureState), reset by assigning a fresh value (ResetPictureState).
struct PictureState {
  // The show window's one decoder/encoder; holds the last decoded picture.
  platform::JpegCodec PageJpeg;
  // Shown size / natural size of the picture as last fitted (1.0 at natural size).
  double PictureScale = 1.0;
  // 0 standard, 1 medium, 2 maximum format; smaller pictures are enlarged to
  // the format for the medium and maximum formats.
  int PicFormat = 0;
  bool EnlargeSmall = false;
  // Brightness and contrast panel.
  int Brightness = 0;
  int Contrast = 0;
};
inline PictureState pictureState;
constexpr int AdjustStep = 5;

// Back to the start-up values (tests). Forgets the decoded picture.
void ResetPictureState();

// --- Sizes (pure) ---
struct FitResult {
  double scale = 1.0;  // before the 20-pixel reduction
  Size shown;
};
// The picture scaled to fit area, then 20 pixels smaller in both directions.
FitResult ComputeFit(Size natural, Size area);
// The size a picture is drawn with when letterboxed into format.
Size LetterboxSize(Size picture, Size format, bool enlargeSmall);
// The rectangle (left, top, width, height) the picture takes inside the format.
Rect LetterboxRect(Size picture, Size format, bool enlargeSmall);
// Left and top of a picture of size image centred in a window (2 pixels
// up and left of the middle; 0 where it does not fit) and whether the
// scroll bars show (only for a natural-size picture that does not fit).
struct Placement {
  int left = 0, top = 0;
  bool scrollBars = false;
};
Placement ComputePlacement(Size window, Size image, bool fit);
// Size after ResizePicture with the factor (negative: thumbnail rules).
Size ResizedSize(Size picture, double factor);
// Size a picture is shown with inside a box; the picture's own size when it fits.
Size ShrunkSize(Size picture, int maxWidth, int maxHeight);
// Contrast lookup: round((i - 128) * (contrast / 100 + 1)) + 128, clamped.
std::array<std::uint8_t, 256> ContrastTable(int contrast);

// --- Pixels ---
// The picture resampled to width x height as a 24-bit picture (area average
// when shrinking, bilinear when enlarging).
QImage ScalePicture(const QImage& source, int width, int height);
// One pass: deltas (clamped), then grey, then invert, then contrast.
void AdjustImagePixels(QImage& image, bool invert, bool grey, int contrast, int deltaRed,
                       int deltaGreen, int deltaBlue);

// --- The decoded page picture ---
// The size the page picture of natural size will be shown at: fitted to the
// window or letterboxed into the format as the picture road does, else its
// natural size. PageJpeg decodes a picture shown smaller only as far as needed.
QSize ShownPictureSize(QSize natural);
// The natural size of a picture, also of PageJpeg's reduced copy standing in
// for its page picture.
QSize NaturalPictureSize(const QImage& picture);
// The decoded page picture into the box; an auto-sized box takes its natural size.
void SetDecodedPicture(platform::ImageBox* box, const QImage& picture);
// A box that holds the reduced copy gets the picture at its natural size, for
// what needs all its pixels: the natural-size display, changes, saving, zoom.
void EnsureFullPicture(platform::ImageBox* box);

// --- Operations on the image controls ---
// An empty canvas of the colour and size, centred on the screen.
void PrepareCanvas(platform::ImageBox* image, std::uint32_t color, int width, int height);
// The source's picture letterboxed into an exactly width x height target with black bars.
void FitIntoFormat(platform::ImageBox* source, platform::ImageBox* target, int width, int height);
// Scaled to the window (or to the format with transitions) when fit, else natural size.
void FitToWindow(platform::ImageBox* image, bool fit);
// FitToWindow, then centred in the window, with the scroll bars of ScrollBox1.
void FitAndCenter(platform::ImageBox* image, bool fit);
// The picture scaled by a factor (negative: thumbnail), through a scratch control.
void ResizePicture(platform::ImageBox* image, platform::ImageBox* scratch, double factor);
// The picture shrunk into a box when it is larger, aspect kept.
void FitImageInto(platform::ImageBox* image, int maxWidth, int maxHeight);
// AdjustImagePixels on the control's picture, then repainted.
void AdjustPixels(platform::ImageBox* image, bool invert, bool grey, int contrast, int deltaRed,
                  int deltaGreen, int deltaBlue);
// The control's picture ready to be drawn on: all its pixels, 24-bit, its own copy.
QImage& PictureToDrawOn(platform::ImageBox* box);
// Shows at once what was just drawn into the part changed of the picture
// (all of it when empty); no message is processed. A stretched picture is
// scaled by the painter until RefreshImageView scales it once more.
void ShowDrawnFrame(platform::ImageBox* box, const QRect& changed = QRect());
// The stretched view scaled anew for the control's size.
void RefreshImageView(platform::ImageBox* box);
// After the last frame: a stretched picture gets its properly scaled view again.
void FinishDrawing(platform::ImageBox* box);
// Copies picture, view, size and flags of one control to another.
void CopyImageBox(const platform::ImageBox* from, platform::ImageBox* to);
// Left and top so the control is centred on the screen.
void CenterOnScreen(platform::ImageBox* image);

// Asks, then saves Image1's picture over PagePicture at quality 90.
void SavePicture(TForm1& form);
// Key "#": the brightness and contrast panel to the front, shown or hidden,
// both counters 0.
void TogglePicturePanel(TForm1& form);

// The file of the show folder a page file names (found ignoring case).
std::string ShowFilePath(const std::string& name);
// The path of a file directly in the show folder, found ignoring case;
// nothing for a name with folder parts or one that is no file there.
std::optional<std::string> FindShowFile(const std::string& name);

}  // namespace show
