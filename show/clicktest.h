#pragma once
// Click tests: each click on a click page ("gq") is judged against the next
// target rectangle of that page's block in "search.txt"; hits and targets
// are counted over the show. Elsewhere a left click shows the picture
// coordinates, which authors use to write target files.
#include <array>
#include <string>
#include <vector>

#include "show/showstate.h"

namespace show {

struct PicturePos {
  int x = 0, y = 0;
  bool operator==(const PicturePos&) const = default;
};

// The last click in pixels of the unscaled picture.
inline PicturePos ClickPoint;
// The numbers of the target line judged last (element 0 the count, 0 when
// an item is not an integer).
inline std::array<int, kPageListSize> TargetNumbers{};

// Back to the start-up values (tests).
void ResetClickState();

// Lines of a text as a memo holds them: CR LF, LF or CR end a line, and a
// break at the very end starts no further line.
std::vector<std::string> MemoLinesOf(const std::string& text);

// The target lines of page pageNumber (from 1) in the text of "search.txt":
// the block from the first "#" + number up to the next "#", without the
// marker line. A page without a marker takes the lines before the file's
// first "#" (without the first line); a block that no "#" follows is empty.
std::vector<std::string> ClickTargetLines(const std::string& searchText, int pageNumber);

// A point of the picture control in unscaled picture pixels: below scale 1
// the control lies 12 pixels in, which the offset makes up for.
PicturePos PicturePoint(int x, int y, double scale);

// Strictly inside x1 < x < x2 and y1 < y < y2; a point on the border misses.
bool InsideTarget(int x1, int y1, int x2, int y2, PicturePos p);

// One mouse press on the page picture at control coordinates (x, y):
// updates the click state and the show totals and returns the messages to
// show, in order. targetLines are the lines of Memo5.
std::vector<std::string> JudgePictureClick(bool leftButton, int x, int y,
                                           const std::vector<std::string>& targetLines);

// Memo5 := the target lines of the current page, from Memo4.
void LoadClickTargets();

}  // namespace show
