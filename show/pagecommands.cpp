/*
 * Turns the item list of a page, or each line of its animation block, into a command and carries
 * it out on the page picture. Loading a page reaches RunPageCommand or RunAnimation through
 * RunPendingCommand; RunAnimation feeds its lines one at a time through AnimLine into
 * RunPageCommand, which parses PageArgs and dispatches on the word. The parsing parts work on
 * their arguments alone, while the drawing commands share CommandDelay and, for inset pictures,
 * the decoder PageJpeg. A drawing command gets its pixels through Drawing and must end with
 * FinishDrawing, directly or through Done.
 */
#include "show/pagecommands.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <climits>
#include <cmath>

#include "environment/tempfolder.h"
#include "formula/texthelpers.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "platform/widgets.h"
#include "show/effects.h"
#include "show/form1.h"
#include "show/media.h"
#include "show/pageengine.h"
#include "show/pictures.h"
#include "show/finish.h"
#include "show/showlist.h"
#include "show/showstate.h"

namespace show {
namespace {

// Halves to the even neighbour, as every position here rounds.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// One row for each word that ParsePageCommand accepts. A new command needs a row here, an
// enumerator in CommandWord and a case in RunPageCommand, and one in ParsePageCommand too if it
// carries text.
struct CommandSpec {
  const char* word;
  CommandWord id;
  int numbers;  // integer items from item 3 on
};
constexpr CommandSpec kCommands[] = {
    {"img", CommandWord::Img, 4},     {"text", CommandWord::Text, 4}, {"line", CommandWord::Line, 8},
    {"rect", CommandWord::Rect, 6},   {"izoom", CommandWord::Izoom, 7}, {"pip", CommandWord::Pip, 5},
    {"blob", CommandWord::Blob, 1},   {"zoom", CommandWord::Zoom, 2}, {"sc", CommandWord::Sc, 0},
    {"time", CommandWord::Time, 1},
};

// Lines of a memo's text: CR LF or LF ends a line; a final break adds none.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // An empty line in the middle is kept: "a", CR LF, CR LF, "b", CR LF gives "a", "" and "b". An
  // empty text gives no lines.
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Tested before the hourglass and the wait, so a command without a picture to draw on returns at
// once.
bool CanDraw(const platform::ImageBox* image) { return image && !image->picture.isNull(); }

// The drawing commands draw on all the picture's pixels.
QImage& Drawing(platform::ImageBox* image) { return PictureToDrawOn(image); }

// The drawing shown at once, its stretched view made anew.
void Done(platform::ImageBox* image) {
  ShowDrawnFrame(image);
  FinishDrawing(image);
}

std::string Lower(const std::string& s) { return formula::LowerText(env::Trim(s)); }

}  // namespace

// --- Pure parts ---

PageCommand ParsePageCommand(const std::array<std::string, kPageListSize>& args) {
  // The word stays None until the last step, so each early return hands back a command that
  // RunPageCommand ignores.
  PageCommand cmd;
  const std::string word = Lower(args[2]);
  const CommandSpec* spec = nullptr;
  for (const CommandSpec& c : kCommands)
    if (word == c.word) spec = &c;
  if (!spec) return cmd;
  if (spec->numbers > 0) {
    std::string joined;
    for (int i = 3; i < 3 + spec->numbers; ++i) joined += (i > 3 ? "," : "") + env::Trim(args[i]);
    std::array<int, kPageListSize> numbers{};
    ParsePageNumbers(joined, numbers);
    // Element 0 holds the count of integers found, the values follow from element 1. "rect" with
    // 2,1,10,10,200,100 gives 6 and passes; with five numbers it is no command.
    if (numbers[0] != spec->numbers) return cmd;
    cmd.numbers.assign(numbers.begin() + 1, numbers.begin() + 1 + spec->numbers);
  }
  switch (spec->id) {
    // The text follows the four numbers in items 3 to 6 and is not trimmed, so its outer spaces
    // widen the box. The file names of "pip" and "sc" are trimmed.
    case CommandWord::Text: cmd.text = args[7]; break;
    case CommandWord::Pip: cmd.text = env::Trim(args[8]); break;
    case CommandWord::Sc: cmd.text = env::Trim(args[3]); break;
    default: break;
  }
  cmd.word = spec->id;
  return cmd;
}

std::vector<std::string> AnimationLines(const std::string& scriptText, int pageNumber) {
  // Without the marker the text counts from its start, so its first "#"
  // ends the block.
  const std::size_t marker = scriptText.find("#" + std::to_string(pageNumber));
  // Starting behind the marker's own "#" keeps the next search from finding it again. With "#2",
  // "rect,...", "#3" on three lines the block is "2" and "rect,...", and the "2" is then dropped
  // as the first line.
  const std::size_t start = marker == std::string::npos ? 0 : marker + 1;
  const std::size_t end = scriptText.find('#', start);
  if (end == std::string::npos) return {};
  std::vector<std::string> lines = TextLines(scriptText.substr(start, end - start));
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

std::pair<int, int> LineDot(int x1, int y1, int x2, int y2, int steps, int i) {
  // Each dot is computed from the start point, so rounding errors do not add up. From 10 to 20 in
  // 4 steps, dot 1 is 12.5 and becomes 12, dot 3 is 17.5 and becomes 18. Steps must not be 0, and
  // the ends must be near enough that their difference fits an int; AnimateLine sees to both.
  const double x = x1 == x2 ? x1 : x1 + static_cast<double>(i) * (x2 - x1) / steps;
  const double y = y1 == y2 ? y1 : y1 + static_cast<double>(i) * (y2 - y1) / steps;
  return {RoundEven(x), RoundEven(y)};
}

int ClampCoordinate(int v) { return std::clamp(v, -(1 << 24), 1 << 24); }

int ClampPenWidth(int v) { return std::clamp(v, -4096, 4096); }

platform::Rgb CommandColor(int code) {
  switch (code) {
    case 1: return platform::MakeRgb(255, 255, 0);
    case 2: return platform::MakeRgb(255, 0, 0);
    default: return platform::kBlack;
  }
}

// --- The wait ---

bool WaitMs(int ms) {
  if (ms <= 0) return false;
  platform::Wait(0);  // pending messages, once
  // The clock starts after the pending messages, so the time they take does not shorten the wait.
  const std::uint64_t start = platform::TickCount();
  const std::uint64_t limit = static_cast<std::uint64_t>(ms);
  for (;;) {
    // Escape cuts short only this one wait. The commands here ignore the result and still draw; a
    // long dotted line is finished, not abandoned.
    if (platform::PollKey(platform::LatchKey::Escape)) return true;
    const std::uint64_t elapsed = platform::TickCount() - start;
    if (elapsed > limit) return false;
    // Up to the first tick past the limit, waking often enough that Escape
    // ends the wait at once.
    platform::Sleep(static_cast<int>(std::min<std::uint64_t>(limit - elapsed + 1, 10)));
  }
}

// --- Drawing commands ---

void AnimateLine(platform::ImageBox* image, int width, int colorCode, int x1, int y1, int x2, int y2,
                 int steps, int delay) {
  if (!CanDraw(image)) return;
  platform::BusyCursor busy;
  // The pause comes before the test for an empty line, so a line that draws nothing still takes
  // its time in an animation.
  WaitMs(pageCommands.CommandDelay);
  // The start point itself is never drawn.
  if ((x1 == x2 && y1 == y2) || steps <= 0) return;
  x1 = ClampCoordinate(x1), y1 = ClampCoordinate(y1), x2 = ClampCoordinate(x2), y2 = ClampCoordinate(y2);
  width = ClampPenWidth(width);
  platform::Canvas canvas(&Drawing(image));
  canvas.pen.width = width;
  canvas.pen.color = CommandColor(colorCode);
  for (int i = 1; i <= steps; ++i) {
    const auto [x, y] = LineDot(x1, y1, x2, y2, steps, i);
    // A round dot of the pen's width; a thin pen sets one pixel.
    if (width > 1) {
      canvas.MoveTo(x, y);
      canvas.LineTo(x, y);
    } else {
      canvas.SetPixel(x, y, canvas.pen.color);
    }
    // Each dot is shown as soon as it is set, which makes the line grow on screen; FinishDrawing
    // follows once, after the last dot.
    ShowDrawnFrame(image);
    WaitMs(delay);
  }
  FinishDrawing(image);
}

void DrawFrameRect(platform::ImageBox* image, int width, int colorCode, int x1, int y1, int x2, int y2) {
  if (!CanDraw(image)) return;
  platform::BusyCursor busy;
  WaitMs(pageCommands.CommandDelay);
  platform::Canvas canvas(&Drawing(image));
  // Without the clear brush the rectangle would be filled and cover the picture inside the frame.
  canvas.brush.style = platform::BrushStyle::Clear;
  canvas.pen.width = ClampPenWidth(width);
  canvas.pen.color = CommandColor(colorCode);
  canvas.Rectangle(ClampCoordinate(x1), ClampCoordinate(y1), ClampCoordinate(x2), ClampCoordinate(y2));
  Done(image);
}

void DrawTextCommand(platform::ImageBox* image, int size, int colorCode, int x, int y, const std::string& text) {
  if (!CanDraw(image)) return;
  platform::BusyCursor busy;
  WaitMs(pageCommands.CommandDelay);
  platform::Canvas canvas(&Drawing(image));
  canvas.brush.style = platform::BrushStyle::Clear;
  canvas.font = platform::Font{};
  canvas.font.name = "Arial";
  canvas.font.size = std::clamp(size, 1, 1000);
  canvas.font.color = CommandColor(colorCode);
  DrawBoxedText(canvas, canvas.font.color, ClampCoordinate(x), ClampCoordinate(y), text);
  Done(image);
}

void DrawBoxedText(platform::Canvas& canvas, platform::Rgb color, int x, int y, const std::string& text) {
  // Measured in the canvas's current font, so the caller sets name and size first. The colour
  // argument only picks the box; the letters take the canvas's font colour, which has to match it.
  const int w = canvas.TextWidth(text), h = canvas.TextHeight(text);
  const platform::Pen saved = canvas.pen;
  const platform::Rgb box = color == platform::kBlack ? platform::kWhite : platform::kBlack;
  // The pen is centred on the rectangle's edge, so about half of its 8 pixels lie outside the
  // text.
  canvas.pen.width = 8;
  canvas.pen.color = box;
  canvas.brush.color = box;
  canvas.brush.style = platform::BrushStyle::Solid;
  canvas.Rectangle(x, y, x + w, y + h);
  canvas.brush.style = platform::BrushStyle::Clear;
  canvas.TextOut(x, y, text);
  // Only the pen is put back; the brush stays clear and keeps the box colour.
  canvas.pen = saved;
}

void DrawInsetPicture(platform::ImageBox* target, platform::ImageBox* source, platform::ImageBox* scratch,
                      int width, int border, int x, int y) {
  if (!CanDraw(target) || !CanDraw(source) || !scratch || width <= 0) return;
  // Frame colour and transparency are read from the sign of border before it is made absolute: -3
  // gives a black frame 3 pixels wide.
  const platform::Rgb frame = border > 0 ? platform::kWhite : platform::kBlack;
  const bool transparent = border == 0;
  border = std::abs(ClampPenWidth(border));
  width = ClampCoordinate(width);
  x = ClampCoordinate(x);
  y = ClampCoordinate(y);
  const QImage& from = source->picture;
  // An 800 x 600 source at width 200 becomes 150 high. A very flat one can round to 0, as 1000 x 1
  // at width 100 does, and then nothing is drawn.
  const int h = ClampCoordinate(RoundEven(static_cast<double>(width) * from.height() / from.width()));
  if (h <= 0) return;
  QImage& to = Drawing(target);
  // Only the part of the stretched inset that falls on the picture is made.
  const QRect visible = QRect(x, y, width, h).intersected(to.rect());
  scratch->hide();
  scratch->autoSize = false;
  scratch->stretch = true;
  if (visible.isEmpty()) {
    // The pixel loop then has no rows, but the frame below is still drawn, since a thick one can
    // reach onto the picture from outside.
    scratch->picture = QImage();
  } else if (width <= from.width() && h <= from.height()) {
    // Moving by (-x, -y) turns picture positions into inset positions. A 200 x 150 inset at (700,
    // -50) on an 800 x 600 picture is visible at (700, 0) in 100 x 100 pixels, which are cut from
    // (0, 50) of the scaled inset.
    scratch->picture = ScalePicture(from, width, h).copy(visible.translated(-x, -y));
  } else {
    // An enlarged inset can be far bigger than the picture, so it is never built whole: the buffer
    // has the size of the visible part, and the zoom offset selects that part.
    scratch->picture = QImage(visible.size(), QImage::Format_RGB888);
    DrawZoomFrame(from, ZoomFrame{width, h, visible.left() - x, visible.top() - y}, scratch->picture,
                  scratch->picture.rect());
  }
  // With the black of the inset transparent only its other pixels are set.
  for (int row = 0; row < visible.height(); ++row) {
    const uchar* s = scratch->picture.constScanLine(row);
    // Both images are walked at three bytes a pixel; a picture in another pixel format would break
    // this loop.
    uchar* d = to.scanLine(visible.top() + row) + 3 * visible.left();
    for (int i = 0; i < visible.width(); ++i, s += 3, d += 3)
      if (!transparent || s[0] != 0 || s[1] != 0 || s[2] != 0) std::copy_n(s, 3, d);
  }
  // Drawn after the pixels so that they do not cover the inner half of the frame.
  if (border != 0) {
    platform::Canvas canvas(&to);
    canvas.brush.style = platform::BrushStyle::Clear;
    canvas.pen.width = border;
    canvas.pen.color = frame;
    canvas.Rectangle(x, y, x + width, y + h);
  }
}

void InsertPictureFile(platform::ImageBox* image, platform::ImageBox* copy, platform::ImageBox* scratch,
                       int width, int border, int seconds, int x, int y, const std::string& file) {
  if (!CanDraw(image) || !copy || !scratch) return;
  platform::BusyCursor busy;
  WaitMs(pageCommands.CommandDelay);
  // Multiplied as long long and capped: 3,000,000 seconds are 3,000,000,000 ms, more than an int
  // holds.
  if (seconds > 0) WaitMs(static_cast<int>(std::min<long long>(seconds * 1000LL, INT_MAX)));
  // Only pictures of the show itself; a name with folders is not one.
  const std::optional<std::string> path = FindShowFile(file);
  if (!path) {
    platform::dialogs().Message(NotFoundMessage(file));
    return;
  }
  // This is the decoder the page's own picture was loaded with, and its content is replaced.
  // During a page load that picture is already on Image1 by now.
  if (!pictureState.PageJpeg.LoadFromFile(*path)) {
    platform::dialogs().Message(UndecodableMessage(file));
    return;
  }
  copy->hide();
  copy->stretch = false;
  copy->autoSize = true;
  copy->SetPicture(pictureState.PageJpeg.Picture());
  DrawInsetPicture(image, copy, scratch, width, border, x, y);
  Done(image);
  // WaitMs handles no messages while it sleeps, so those that gathered meanwhile are processed
  // here.
  if (seconds > 0) platform::Wait(0);
}

// --- Dispatch ---

void RunPageCommand() {
  if (!Form1) return;
  TForm1& f = *Form1;
  // The picture is about to change: the next page must not fade from it.
  if (showState.TransitionsOn) showState.TransitionsOnPrev = false;
  // "gc" is the transition word, which ApplyTransitionWord reads during the load; it is no picture
  // command and leaves the slideshow timer running.
  if (Lower(showState.PageArgs[2]) == "gc") return;
  // Commands let messages through, so a running timer could ask for the next page in the middle of
  // one. LoadPageOnce starts it again after the command.
  if (showState.SlideshowOn) f.Timer1->SetEnabled(false);
  if (!showState.AnimLine.empty()) SplitPageArgs(showState.AnimLine, showState.PageArgs);
  const PageCommand cmd = ParsePageCommand(showState.PageArgs);
  const std::vector<int>& n = cmd.numbers;
  // The cases index n without a check, because ParsePageCommand sets a word only when its full
  // count of numbers is there.
  switch (cmd.word) {
    case CommandWord::Img: ColorEffect(f.Image1, n[0], n[1], n[2], n[3]); break;
    case CommandWord::Text: DrawTextCommand(f.Image1, n[0], n[1], n[2], n[3], cmd.text); break;
    case CommandWord::Line: AnimateLine(f.Image1, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]); break;
    case CommandWord::Rect: DrawFrameRect(f.Image1, n[0], n[1], n[2], n[3], n[4], n[5]); break;
    case CommandWord::Izoom:
      ZoomRegion(f.Image1, f.Image3, f.Image4, n[0], n[1], n[2], n[3], n[4], n[5], n[6]);
      break;
    case CommandWord::Pip:
      InsertPictureFile(f.Image1, f.Image3, f.Image4, n[0], n[1], n[2], n[3], n[4], cmd.text);
      break;
    case CommandWord::Blob: BlobEffect(f.Image1, n[0]); break;
    case CommandWord::Zoom: ZoomPicture(f.Image1, f.Image3, f.Image4, n[0], n[1]); break;
    case CommandWord::Sc: {
      // Music of the show itself only; a name with folders is not one.
      if (cmd.text.find_first_of("/\\") != std::string::npos) {
        platform::dialogs().Message(NotFoundMessage(cmd.text));
        break;
      }
      // HandOverMedia plays this file again on later pages while BacksoundExists is set, so the
      // change outlasts the page.
      showState.BacksoundFile = cmd.text;
      if (const std::optional<std::string> path = FindShowFile(cmd.text)) {
        if (PlayCommandMusic) {
          PlayCommandMusic(*path);
        } else {
          StopMedia();
          PlayMedia(*path);
        }
      }
      break;
    }
    case CommandWord::Time: pageCommands.CommandDelay = n[0]; break;
    case CommandWord::None: break;
  }
}

void RunAnimation() {
  if (!Form1) return;
  TForm1& f = *Form1;
  // PageIndex counts from 0 and the markers from 1: the first page reads block "#1".
  const std::vector<std::string> lines = AnimationLines(MemoText(f.Memo1), showState.PageIndex + 1);
  TForm1::SetMemoLines(f.Memo3, lines);
  for (const std::string& line : lines) {
    // The page entry in front fills item 1, so a script line starts directly with its command
    // word, which lands in item 2. After the loop AnimLine still holds the last line;
    // RunPendingCommand clears ShowBusy so that it does not run twice, and PreparePageCommand
    // empties it for the next page.
    showState.AnimLine = showState.PageEntry + "," + line;
    RunPageCommand();
  }
}

}  // namespace show
