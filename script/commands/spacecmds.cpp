/*
 * Sets up the oblique view and carries space points into the drawing plane. SRD stores factor and
 * angle, then borrows the shared pen and font settings to draw blue axes and puts them back at the
 * end. SRK projects three coordinates, stores the result as a plane point and then writes and
 * marks it.
 */
#include "script/commands/spacecmds.h"

#include <cmath>
#include <string>

#include "script/commands/common.h"
#include "script/commands/plotcmds.h"
#include "script/dispatch.h"
#include "script/graphic.h"
#include "script/lines.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

void Srd(const std::string& args, int) {
  if (!Check(Numbers(args) == 2, true)) return;
  const double v = store.ArgValue[1], w = store.ArgValue[2];
  platform::Canvas& host = HostCanvas();
  // The old look is recorded before anything is changed: bold and the two colours in the store,
  // width and size in locals. An early return added between here and the restoring block would
  // leave the script drawing in the axis style.
  store.SavedFontStyle = host.font.bold;
  store.SavedFontColor = host.font.color;
  store.SavedPenColor = store.PenColor;
  const int width = store.PenWidth;
  const int size = host.font.size;
  store.ObliqueFactor = v;
  store.ObliqueAngle = w;
  // The plot takes its function as text, so the angle is written out with two decimals.
  const std::string angle = NumberText(w, 6, 2);

  // PFA(-1) keeps the axes from being drawn too.
  if (!store.PointsHidden) {
    DrawBoth([](platform::Canvas& c) {
      c.font.size = 8;
      c.font.color = kAxisBlue;
      c.font.bold = c.font.italic = c.font.underline = c.font.strikeOut = false;
    });
    store.PenWidth = 1;
    store.PenColor = kAxisBlue;
    // The receding x axis: the line through the origin at the angle w.
    PlotFunction("tan(" + angle + ") * x");
    const double h = std::abs(static_cast<double>(store.CoordHalf));
    const PixelPoint left = WorldToPixel(-h, 0), right = WorldToPixel(h, 0);
    const PixelPoint top = WorldToPixel(0, h), bottom = WorldToPixel(0, -h);
    // The left end of the slanted axis: with h = 10 and w = 45 it lies at (-10, -10). std::tan
    // needs radians, hence the factor. The caption is then moved right and up from there, as pixel
    // rows count downward.
    const PixelPoint label = WorldToPixel(-h, -h * std::tan(w * M_PI / 180));
    const int dx = 2 * host.TextWidth("A"), dy = 2 * host.TextHeight("A");
    DrawBoth([&](platform::Canvas& c) {
      c.pen.color = kAxisBlue;
      c.MoveTo(left.x, left.y);
      c.LineTo(right.x, right.y);
      c.MoveTo(top.x, top.y);
      c.LineTo(bottom.x, bottom.y);
      c.TextOut(label.x + dx, label.y - dy, "x-Achse");
    });
  }

  // PlotFunction and the axis lines work with the changed store values, so these come back only
  // after the drawing. The block runs with hidden points too, where it puts back the values just
  // saved.
  store.PenWidth = width;
  store.PenColor = store.SavedPenColor;
  DrawBoth([&](platform::Canvas& c) {
    c.pen.color = store.PenColor;
    // The plot left its own width on the canvases; the script's comes back.
    c.pen.width = store.PenWidth;
    c.font.size = size;
    c.font.color = store.SavedFontColor;
    c.font.bold = store.SavedFontStyle;
  });
}

void Srk(const std::string& args, int line) {
  if (!Check(PointArgs3D(args) == 3)) return;
  // The name must be a point letter: anything else has no entry to write.
  const char name = store.ArgText[1][0];
  if (!Check(name >= 'A' && name <= 'Z', true)) return;
  // Leaves space mode, since the result is a plane point. This happens before the projection, so
  // the mode stays off even if the result is refused.
  store.Point3DMode = false;
  const PlanePoint q = ObliqueProject(store.ArgValue[1], store.ArgValue[2], store.ArgValue[3]);
  if (!Finite({q.u, q.v})) return Fault();
  // Stored only after the finite test, so a failed projection keeps the old point of that name.
  store.Points2D[PointIndex(name)] = {q.u, q.v};
  ResultWriter(line).Point(name, q.u, q.v);
  const PixelPoint p = WorldToPixel(q.u, q.v);
  const std::string label(1, name);
  if (GraphicInUse()) DrawPointMark(p, label);
  if (CaptionPanelVisible()) DrawPointMark(p, label);
}

}  // namespace

void RegisterSpaceCommands() {
  SetCommandHandler("SRD", Srd);
  SetCommandHandler("SRK", Srk);
}

}  // namespace script
