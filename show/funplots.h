#pragma once
// Links in page texts: on function-plot pages ("§") a "<fun,mode,range,
// formula>" line plots the formula into the side picture; in question shows
// "<n>" jumps to page n; everywhere "{name}" plays name.mp3 and shows
// name.jpg. A right click on the side picture tells its world coordinates.
#include <optional>
#include <string>
#include <vector>

namespace show {

// The marker of function-plot pages.
inline constexpr char FunPageMarker = '\xA7';  // "§"
// Plotted values are clamped to +-PlotValueLimit.
inline constexpr double PlotValueLimit = 1e16;

struct PlotState {
  int PlotMode = 0;  // 0 new plot, 1 added to the shown one
  double CoefA = 1.0;
  double CoefB = 1.0;
  // Client size of Image5 and the pixel of the origin.
  int PlotWidth = 0;
  int PlotHeight = 0;
  int PlotOriginX = 0;
  int PlotOriginY = 0;
};
inline PlotState plots;

// --- Links (pure) ---
// The text between the first "<" of the line and the next ">" after it.
std::optional<std::string> AngleLinkText(const std::string& line);
// The text between the first "{" and the next "}" after it.
std::optional<std::string> BraceLinkText(const std::string& line);
// The 0-based page a page link names: a whole number from 1 to pageCount.
std::optional<int> PageLinkIndex(const std::string& link, int pageCount);

// --- Mapping and evaluation (PlotRange and plots) ---
struct PlotPixel {
  int x = 0, y = 0;
};
struct PlotPoint {
  double x = 0, y = 0;
};
PlotPixel PlotWorldToPixel(double x, double y);
PlotPoint PlotPixelToWorld(int px, int py);
// f(x) with A := CoefA, B := CoefB, X := x; clamped; 0 where it fails.
double PlotEvalAtX(const std::string& formula, double x);
// The path of a plot: one x per pixel column from -R; draw says whether the
// segment to this pixel is drawn (|y| <= R) or the pen only moves there.
struct PlotStep {
  PlotPixel at;
  bool draw = false;
};
std::vector<PlotStep> PlotPath(const std::string& formula);

// --- The side picture ---
// A function link's text ("fun,mode,range,formula"); "Falsche Parameter !"
// for any other number of items.
void RunFunLink(const std::string& text);
void DrawPlotAxes(int range);
void PlotPageFunction(const std::string& formula);
// " x / y " at the mouse pointer.
void ShowPlotPoint(double x, double y);

}  // namespace show
