#pragma once
// Function plotting into the coordinate-system graphic: FUN, FNA, FNT, AFF
// and BEW, and the plotting walk the line-drawing commands use too.
#include <string>

namespace script {

struct WorldPoint {
  double x = 0;
  double y = 0;
};

// The graph of y = F(x) across -h..h (h = CoordHalf), one value per pixel
// column, clipped to the square, not joined across poles, jumps and gaps of
// the domain; pen PenWidth and PenColor, on both images, then the blue frame.
void PlotFunction(const std::string& formula);
// The same walk over the first derivative of the formula.
void PlotDerivative(const std::string& formula);
// The graph rotated by w degrees about the origin, then shifted by (u, v);
// values are not clipped, and the frame is black.
void PlotMovedFunction(const std::string& formula, double u, double v, double w);
WorldPoint RotateShift(WorldPoint p, double u, double v, double w);
// Tangents at about |n| + 1 places: segments of half-length h div 2 for
// n > 0, whole lines across the square for n < 0. n = 0 throws. Escape
// ends a long series (and a running script).
void PlotTangents(const std::string& formula, double n);
// On the host image with its current pen.
void DrawSegment(WorldPoint p1, WorldPoint p2);
// On both images with their current pens.
void DrawSegmentOnBoth(WorldPoint p1, WorldPoint p2);
void DrawLineThrough(WorldPoint p1, WorldPoint p2);

// A formula argument "funtex1" or "funtex2" (any case) stands for the text
// of that variable; any other text is itself.
std::string FormulaArg(const std::string& text);

// Installs FUN, FNA, FNT, AFF and BEW with SetCommandHandler.
void RegisterPlotCommands();

}  // namespace script
