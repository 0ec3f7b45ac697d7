#pragma once
// The picture commands of a page and the animation blocks of "script.txt":
// dotted lines, frames, boxed texts and inset pictures drawn into the page
// picture (Image1), the picture effects, new background music and the delay
// between commands. Every drawing command shows the hourglass and first
// waits CommandDelay milliseconds.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rgb.h"
#include "show/showstate.h"

namespace platform {
class Canvas;
class ImageBox;
}  // namespace platform

namespace show {

struct PageCommandState {
  // Milliseconds every drawing command waits before it draws; "time" sets it
  // for the rest of the program run.
  int CommandDelay = 1000;
};
inline PageCommandState pageCommands;

// "sc": the music file (a path in the show folder) replaces the background
// music. The media layer sets this; while it is empty the running media is
// stopped and the file handed to PlayMedia.
inline std::function<void(const std::string& path)> PlayCommandMusic;

// --- Pure parts ---
enum class CommandWord { None, Img, Text, Line, Rect, Izoom, Pip, Blob, Zoom, Sc, Time };
struct PageCommand {
  CommandWord word = CommandWord::None;
  std::vector<int> numbers;  // exactly as many as the command takes
  std::string text;          // the text of "text", the file of "pip" and "sc"
};
// The command of an item list (item 2 the word, then its arguments). A
// command whose number items are not exactly its count of integers, and a
// word that is no command, give None.
PageCommand ParsePageCommand(const std::array<std::string, kPageListSize>& args);

// The lines of the animation block of a page of "script.txt": the first
// "#" + page number in the text (a plain substring), up to the next "#";
// without that marker the text up to its first "#". The first line (the rest
// of the marker line) is dropped; a block without a later "#" has no lines.
std::vector<std::string> AnimationLines(const std::string& scriptText, int pageNumber);

// Dot i (1..steps) of "line" from (x1, y1) to (x2, y2): dot steps lies on
// (x2, y2); a vertical line stays exactly at x1, a horizontal one at y1.
std::pair<int, int> LineDot(int x1, int y1, int x2, int y2, int steps, int i);

// Positions and sizes far past any picture are held at +-2^24, where no sum
// of them overflows; what they draw lies off the picture either way. Pen
// widths are held at +-4096, wider than any picture.
int ClampCoordinate(int v);
int ClampPenWidth(int v);

// Colour codes of "line", "rect" and "text": 1 yellow, 2 red, else black.
platform::Rgb CommandColor(int code);

// --- The wait every command shares ---
// Nothing for ms <= 0. Otherwise pending messages are processed once, then
// the wait sleeps without processing any until more than ms milliseconds
// have passed or Escape is down (or was pressed since the last poll).
// True when Escape ended it.
bool WaitMs(int ms);

// --- Commands ---
// The command of PageArgs, or of AnimLine when that is not empty.
void RunPageCommand();
// The block of the page PageIndex from "script.txt" (Memo1), line by line.
void RunAnimation();

void AnimateLine(platform::ImageBox* image, int width, int colorCode, int x1, int y1, int x2, int y2,
                 int steps, int delay);
void DrawFrameRect(platform::ImageBox* image, int width, int colorCode, int x1, int y1, int x2, int y2);
void DrawTextCommand(platform::ImageBox* image, int size, int colorCode, int x, int y,
                     const std::string& text);
// The text with its top-left corner at (x, y) on a box about four pixels
// larger on every side: white under black text, black under any other.
void DrawBoxedText(platform::Canvas& canvas, platform::Rgb color, int x, int y, const std::string& text);
// "pip": waits, then a further seconds, reads the JPEG file of the show
// folder into copy and draws it width pixels wide at (x, y).
void InsertPictureFile(platform::ImageBox* image, platform::ImageBox* copy, platform::ImageBox* scratch,
                       int width, int border, int seconds, int x, int y, const std::string& file);
// The source drawn width pixels wide (aspect kept) at (x, y): border 0 lets
// its black pixels show the picture through; otherwise a frame of |border|
// pixels, white for a positive border and black for a negative one.
void DrawInsetPicture(platform::ImageBox* target, platform::ImageBox* source, platform::ImageBox* scratch,
                      int width, int border, int x, int y);

}  // namespace show
