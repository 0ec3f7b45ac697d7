#include "script/commands/plotcmds.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "formula/numeric.h"
#include "formula/texthelpers.h"
#include "platform/keys.h"
#include "script/args.h"
#include "script/commands/common.h"
#include "script/dispatch.h"
#include "script/graphic.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

// A number argument: variable letters replaced, then read; 0 when it is no number.
double NumberOf(const std::string& text) {
  double v = 0;
  if (!formula::ReadNumber(formula::SubstituteVars(text), v)) return 0;
  return v;
}

// The formula of AFF and BEW: lower-cased, the text variables put in.
std::string MovedFormula(const std::string& text) {
  // Lower-casing comes first so that any spelling of the names is found; the inserted texts keep
  // their own case. A funtex2 inside the text of funtex1 is replaced as well, because funtex1 goes
  // first.
  std::string f = formula::LowerText(text);
  formula::ReplaceAll(f, "funtex1", formula::vars.Funtex1);
  formula::ReplaceAll(f, "funtex2", store.Funtex2);
  return f;
}

// The interval applies to one plot only, however the plot ends.
class RangeForOnePlot {
 public:
  // Drops an interval still set from before, so the object must exist before the new interval is
  // stored.
  RangeForOnePlot() { store.PlotRangeSet = false; }
  ~RangeForOnePlot() { store.PlotRangeSet = false; }
  // A copy would clear the flag when it is destroyed, perhaps while the plot still needs it.
  RangeForOnePlot(const RangeForOnePlot&) = delete;
  RangeForOnePlot& operator=(const RangeForOnePlot&) = delete;
};

// The defaults give the plain graph of the function. The shift (u, v) and the angle w in degrees
// count only when moved is set.
struct WalkOptions {
  bool derivative = false;
  // Rotated and shifted, unclipped, black frame, no interval.
  bool moved = false;
  double u = 0;
  double v = 0;
  double w = 0;
};

// The plotting walk, once, drawing every segment on both images.
void Walk(const std::string& f, const WalkOptions& o) {
  const double h = std::max(1.0, std::abs(static_cast<double>(store.CoordHalf)));
  // The step is one pixel column in world units: h = 10 on a width of 500 gives 0.04.
  const double s = 2 * h / std::max(1, store.GraphW);
  // The full height of the square. Two neighbouring values this far apart are taken for a break
  // and are not joined.
  const double jump = 2 * h;
  if (!o.derivative && !store.PlotRangeSet) {
    store.PlotFrom = -h;
    store.PlotTo = h;
  }
  const bool useRange = store.PlotRangeSet && !o.moved;

  auto value = [&](double x) {
    return o.derivative ? formula::Derivative(f, x) : formula::EvalAtX(f, x);
  };
  auto clip = [&](double y) { return o.moved ? y : std::clamp(y, -h, h); };
  auto pixel = [&](double x, double y) {
    if (!o.moved) return WorldToPixel(x, y);
    const WorldPoint m = RotateShift({x, y}, o.u, o.v, o.w);
    return WorldToPixel(m.x, m.y);
  };
  // Tests the right end of a step, so the first segment drawn may begin up to one step before
  // PlotFrom.
  auto inRange = [&](double x) { return !useRange || (x >= store.PlotFrom && x <= store.PlotTo); };

  platform::Canvas* canvases[] = {&HostCanvas(), &ShowCanvas()};
  for (platform::Canvas* c : canvases) {
    c->pen.width = store.PenWidth;
    c->pen.color = store.PenColor;
  }
  auto line = [&](PixelPoint a, PixelPoint b) {
    for (platform::Canvas* c : canvases) {
      c->MoveTo(a.x, a.y);
      c->LineTo(b.x, b.y);
    }
  };
  auto moveTo = [&](PixelPoint a) {
    for (platform::Canvas* c : canvases) c->MoveTo(a.x, a.y);
  };

  double x = -h;
  double y = value(x);
  bool undefinedBefore = formula::vars.ScriptError;
  double x0 = x;
  double y0 = y;  // the first previous value is not clipped
  y = clip(y);
  PixelPoint prev = pixel(x, y);
  do {
    // The neighbours of the previous abscissa tell a pole from a domain end.
    const double yL = value(x - 2 * s);
    // Cleared after both probes, so that an undefined neighbour is not taken for an undefined
    // value at x itself.
    formula::vars.ScriptError = false;
    const double yR = value(x + 2 * s);
    formula::vars.ScriptError = false;

    x += s;
    y = value(x);
    const bool undefined = formula::vars.ScriptError;
    y = clip(y);
    PixelPoint p = pixel(x, y);

    if (undefinedBefore && !undefined) {
      // Out of a pole: the curve starts at the border it comes from.
      if (std::abs(yR) < std::abs(y)) {
        // A curve that falls to the right comes down from the top border, one that rises comes up
        // from the bottom. With h = 10, y = 2.5 and yR = 1.25 the curve starts at y = 10.
        y = yR >= y ? -h : h;
        p = pixel(x, y);
        prev = p;
      }
      // Out of the end of a domain: it starts on the x axis.
      if (std::abs(yR) > std::abs(y) && std::abs(y) != h && std::abs(y0) != h) {
        y = 0;
        p = pixel(x, y);
        prev = p;
      }
    }
    if (!undefinedBefore && undefined) {
      // Into a pole: drawn up to the border.
      if (std::abs(yL) < std::abs(y0)) {
        y = yL >= y0 ? -h : h;
        p = pixel(x, y);
        if (std::abs(y - y0) < jump && inRange(x)) line(pixel(x0, y0), p);
      }
      // Into the end of a domain: down to the x axis.
      if (std::abs(yL) > std::abs(y0) && std::abs(y) != h && std::abs(y0) != h) {
        y = 0;
        p = pixel(x, y);
        if (std::abs(y - y0) < jump && inRange(x)) line(pixel(x0, y0), p);
      }
    }
    moveTo(prev);
    // With h = 10 a step from 10 to -10 differs by 20 and stays open, as at a pole that falls
    // between two columns. The test uses y before any rotation.
    if (!undefined && !undefinedBefore && std::abs(y - y0) < jump && inRange(x)) line(prev, p);

    x0 = x;
    y0 = y;
    undefinedBefore = undefined;
    prev = p;
  } while (x < h);

  for (platform::Canvas* c : canvases) {
    c->pen.width = 3;
    c->pen.color = o.moved ? platform::kBlack : kAxisBlue;
    // With a clear brush the rectangle is only an outline; a filled one would cover the curve just
    // drawn.
    c->brush.style = platform::BrushStyle::Clear;
    c->Rectangle(0, 0, store.GraphW, store.GraphH);
    c->pen.width = store.PenWidth;
    c->pen.color = store.PenColor;
  }
  ShowPictureChanged();
}

// The part of the segment inside a box around the square (Liang-Barsky), so
// that ends far outside keep the segment's direction when mapped to pixels.
bool ClipToBox(WorldPoint& a, WorldPoint& b) {
  // The box is three times the square, so the cut ends stay out of sight. With h = 10 the segment
  // from (0,0) to (60,0) leaves at t1 = 30 / 60 = 0.5 and ends at (30,0).
  const double lim = 3 * std::max(1.0, std::abs(static_cast<double>(store.CoordHalf)));
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x + lim, lim - a.x, a.y + lim, lim - a.y};
  for (int i = 0; i < 4; ++i) {
    // Infinite or undefined ends are refused before they can reach the pixel conversion.
    if (!std::isfinite(p[i]) || !std::isfinite(q[i])) return false;
    // The segment runs parallel to this edge: it is wholly outside when q is negative, otherwise
    // the edge cuts nothing.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // Both ends are computed before a is overwritten, since each is measured from the old a.
  const WorldPoint start{a.x + t0 * dx, a.y + t0 * dy};
  const WorldPoint end{a.x + t1 * dx, a.y + t1 * dy};
  a = start;
  b = end;
  return true;
}

// The pixels of a segment's part near the square; false when none is.
bool SegmentPixels(WorldPoint p1, WorldPoint p2, PixelPoint& a, PixelPoint& b) {
  if (!ClipToBox(p1, p2)) return false;
  a = WorldToPixel(p1.x, p1.y);
  b = WorldToPixel(p2.x, p2.y);
  return true;
}

void LineOn(platform::Canvas& c, PixelPoint a, PixelPoint b) {
  c.MoveTo(a.x, a.y);
  c.LineTo(b.x, b.y);
}

void FunCommand(const std::string& args, bool derivative) {
  const int n = SplitArgs(args);
  const std::string f = FormulaArg(store.ArgText[1]);
  RangeForOnePlot once;
  // With any other number of parts the graph spans the whole width. A bound that is no number
  // counts as 0.
  if (n == 3) {
    store.PlotFrom = NumberOf(store.ArgText[2]);
    store.PlotTo = NumberOf(store.ArgText[3]);
    store.PlotRangeSet = true;
  }
  if (derivative) PlotDerivative(f);
  else PlotFunction(f);
}

void FntCommand(const std::string& args) {
  const int n = SplitArgs(args);
  const std::string f = FormulaArg(store.ArgText[1]);
  // Without a second part there are 100 steps; the sign of a given count chooses segments or whole
  // lines.
  const double count = n == 2 ? RoundEven(NumberOf(store.ArgText[2])) : 100;
  store.PlotRangeSet = false;
  PlotTangents(f, count);
}

void AffCommand(const std::string& args) {
  // Without its formula the command would plot whatever an earlier command
  // left in the argument buffer.
  if (SplitArgs(args) < 2) {
    ReportEvalError();
    return;
  }
  const std::string k = formula::SubstituteVars(store.ArgText[1]);
  const std::string f = MovedFormula(store.ArgText[2]);
  // Only outside a run must the factor be a single number; in a run its text goes into the formula
  // as it stands.
  if (!store.ScriptRunning && ParseNumberList(k) != 1) {
    ReportEvalError();
    return;
  }
  // The parentheses make the factor apply to the whole formula: 2 and x + 1 give 2 * (x + 1).
  PlotFunction(k + " * (" + f + ")");
}

void BewCommand(const std::string& args) {
  if (SplitArgs(args) < 4) {
    ReportEvalError();
    return;
  }
  const std::string f = MovedFormula(store.ArgText[4]);
  // The list is parsed in a run too, because the shift and the angle are read from ArgValue
  // afterwards.
  const int count =
      ParseNumberList(formula::SubstituteVars(store.ArgText[1] + "," + store.ArgText[2] + "," + store.ArgText[3]));
  if (!store.ScriptRunning && count != 3) {
    ReportEvalError();
    return;
  }
  PlotMovedFunction(f, store.ArgValue[1], store.ArgValue[2], store.ArgValue[3]);
}

}  // namespace

std::string FormulaArg(const std::string& text) {
  // Only an argument that is the name and nothing else is replaced; a name inside a longer formula
  // stays.
  const std::string u = formula::UpperText(text);
  if (u == "FUNTEX1") return formula::vars.Funtex1;
  if (u == "FUNTEX2") return store.Funtex2;
  return text;
}

void PlotFunction(const std::string& formula) { Walk(formula, {}); }

void PlotDerivative(const std::string& formula) {
  WalkOptions o;
  o.derivative = true;
  Walk(formula, o);
}

void PlotMovedFunction(const std::string& formula, double u, double v, double w) {
  WalkOptions o;
  o.moved = true;
  o.u = u;
  o.v = v;
  o.w = w;
  Walk(formula, o);
}

WorldPoint RotateShift(WorldPoint p, double u, double v, double w) {
  const double r = w * M_PI / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  // The rotation comes before the shift: (1,0) with w = 90 and u = 2, v = 0 goes to (0,1) and then
  // to (2,1).
  return {c * p.x - s * p.y + u, s * p.x + c * p.y + v};
}

void DrawSegment(WorldPoint p1, WorldPoint p2) {
  PixelPoint a, b;
  if (SegmentPixels(p1, p2, a, b)) LineOn(HostCanvas(), a, b);
}

void DrawSegmentOnBoth(WorldPoint p1, WorldPoint p2) {
  PixelPoint a, b;
  if (SegmentPixels(p1, p2, a, b)) DrawBoth([&](platform::Canvas& c) { LineOn(c, a, b); });
}

void DrawLineThrough(WorldPoint p1, WorldPoint p2) {
  const double h = std::max(1.0, std::abs(static_cast<double>(store.CoordHalf)));
  WorldPoint a, b;
  // A sloping line is cut with y = -h and y = h. For a flat one these ends lie far outside, x =
  // -100 and 100 for k = 0.1 and h = 10, and DrawSegment cuts them back.
  if (p1.x != p2.x && p1.y != p2.y) {
    const double k = (p2.y - p1.y) / (p2.x - p1.x);
    const double d = p1.y - k * p1.x;
    a = {(-h - d) / k, -h};
    b = {(h - d) / k, h};
  } else if (p1.y == p2.y) {
    a = {-h, p1.y};
    b = {h, p1.y};
  } else {
    a = {p1.x, -h};
    b = {p1.x, h};
  }
  DrawSegment(a, b);
}

void PlotTangents(const std::string& f, double n) {
  if (n == 0 || !std::isfinite(n)) throw std::domain_error("FNT: division by zero");
  const int hi = std::max(1, std::abs(store.CoordHalf));
  const double h = hi;
  const double half = hi / 2;
  // More places than pixel columns cannot be told apart, and a huge count
  // would never end: one place per column at most.
  const double column = 2 * h / std::max(1, store.GraphW);
  const double step = std::max(2 * h / std::abs(n), column);
  auto tangent = [&](double x, bool always) {
    const double y = formula::EvalAtX(f, x);
    const double a = std::atan(formula::Derivative(f, x));
    const WorldPoint p1{x - half * std::cos(a), y - half * std::sin(a)};
    const WorldPoint p2{x + half * std::cos(a), y + half * std::sin(a)};
    if (!always && !(std::abs(p2.y) < 2 * h)) return;
    if (n > 0) DrawSegment(p1, p2);
    else DrawLineThrough(p1, p2);
  };
  double x = -h;
  tangent(x, true);
  long long places = 0;
  do {
    const double next = x + step;
    if (!(next > x)) break;
    x = next;
    tangent(x, false);
    // A slow formula on a wide graphic takes long: Escape ends it, and the run with it.
    if (++places % 1024 == 1 && platform::PollKey(platform::LatchKey::Escape)) {
      if (store.ScriptRunning) store.ScriptAbort = true;
      break;
    }
  } while (x < h);
  CopyGraphicToShow();
}

void RegisterPlotCommands() {
  // The line number is dropped because these commands draw and write no result line.
  SetCommandHandler("FUN", [](const std::string& a, int) { FunCommand(a, false); });
  SetCommandHandler("FNA", [](const std::string& a, int) { FunCommand(a, true); });
  SetCommandHandler("FNT", [](const std::string& a, int) { FntCommand(a); });
  SetCommandHandler("AFF", [](const std::string& a, int) { AffCommand(a); });
  SetCommandHandler("BEW", [](const std::string& a, int) { BewCommand(a); });
}

}  // namespace script
