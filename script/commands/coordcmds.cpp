/*
 * Sets up the coordinate square, keeps the pen, point and fill colours, and moves whole pictures
 * between the host, staging and show images. Apart from PEN, PFA and FIL, which act on both
 * canvases directly, the commands work on the host image or the staging image and end with
 * CopyGraphicToShow. Settings live in store and are copied to the canvases; KOR and RAS put pen
 * and point colour back to black and the width to 1, so PEN and PFA belong after them. SCS, SCR
 * and LPC share the staging image, so loading a picture replaces a saved graphic.
 */
#include "script/commands/coordcmds.h"

#include <QImage>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "formula/texthelpers.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "script/args.h"
#include "script/commands/common.h"
#include "script/datafolders.h"
#include "script/dispatch.h"
#include "script/graphic.h"
#include "script/commands/plotcmds.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

// The hint of scripts with page marks, bottom right in blue and normal style
// on the host image; the font colour then goes back to the point colour.
void DrawPageBackHint() {
  if (!store.PageMarksPresent) return;
  platform::Canvas& c = HostCanvas();
  c.font.bold = false;
  c.font.color = kAxisBlue;
  // Measured only after bold is off, because the text size depends on the style. The text ends 2
  // pixels from the right and bottom edges.
  c.TextOut(store.GraphW - c.TextWidth(kPageBackHint) - 2, store.GraphH - c.TextHeight(kPageBackHint) - 2,
            kPageBackHint);
  c.font.color = store.PointColor;
}

// The common part of KOR and RAS: the half-width, the pen reset and the
// frame, axes or grid. False (after the error report) when the arguments are
// not a half-width and a mode 0..2.
bool SetUpCoordinates(const std::string& args, bool clear) {
  if (Numbers(args) != 2 || !InRange(store.ArgValue[2], 0, 2)) {
    ReportEvalError();
    return false;
  }
  const double b = RoundEven(std::abs(store.ArgValue[1]));
  // A half-width beyond the integer range is a conversion fault, as in any
  // other command arithmetic: the command ends and the line counts as failed.
  if (!(b <= std::numeric_limits<int>::max()))
    throw std::range_error("coordinate half-width out of range");
  const double r = store.ArgValue[2];
  platform::Canvas& host = HostCanvas();
  // Kept here because later steps, such as the page hint, switch bold off; KOR and RAS put it back
  // when they are done.
  store.SavedFontStyle = host.font.bold;
  // The sign is dropped and a value that rounds to 0 becomes 10: -7.5 gives 8, 0.4 gives 10.
  store.CoordHalf = b < 1 ? 10 : static_cast<int>(b);
  // Only KOR moves the show image's half-width along; RAS draws over the present graphic and
  // leaves it.
  if (clear) store.ShowCoordHalf = store.CoordHalf;
  store.PenWidth = 1;
  store.PenColor = platform::kBlack;
  store.PointColor = platform::kBlack;
  host.pen.width = store.PenWidth;
  host.pen.color = store.PenColor;
  host.font.color = store.PointColor;
  // Must run before the axes or grid are drawn, or it would wipe them out.
  if (clear) ClearImage(HostImage());
  if (r == 0) DrawAxes(store.CoordHalf, false);
  else if (r == 1) DrawAxes(store.CoordHalf, true);
  else if (r == 2) DrawGrid(store.CoordHalf);
  return true;
}

// A script's file name as a path here: "\" separates folders as "/" does.
std::string NativeName(std::string name) {
  for (char& ch : name)
    if (ch == '\\') ch = '/';
  return name;
}

// The file of name in folder (or as given when folder is empty), found
// without regard to letter case; nullopt when there is none.
std::optional<std::string> FindPicture(const std::string& folder, const std::string& name) {
  const std::string direct = folder.empty() ? name : platform::JoinPath(folder, name);
  if (platform::FileExists(direct)) return direct;
  std::string dir = folder;
  std::string base = name;
  // The folder part of the name moves into dir: "pics/A.JPG" with no folder gives dir "pics" and
  // base "A.JPG", and "/A.JPG" gives dir "/".
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) {
    const std::string sub = name.substr(0, slash);
    base = name.substr(slash + 1);
    if (folder.empty()) dir = sub.empty() ? "/" : sub;
    else dir = platform::JoinPath(folder, sub);
  }
  if (dir.empty()) dir = ".";
  if (base.empty()) return std::nullopt;
  std::optional<std::string> found = platform::FindNoCase(dir, base);
  // Tested again so that a match which is not a file is not returned.
  if (found && platform::FileExists(*found)) return found;
  return std::nullopt;
}

}  // namespace

void KorCommand(const std::string& args) {
  if (!SetUpCoordinates(args, true)) return;
  // Has to come before bold is restored, since it switches bold off on the host font.
  DrawPageBackHint();
  platform::Canvas& host = HostCanvas();
  host.font.bold = store.SavedFontStyle;
  host.font.size = 12;
  SetGraphicInUse();
  CopyGraphicToShow();
}

void RasCommand(const std::string& args) {
  if (!SetUpCoordinates(args, false)) return;
  HostCanvas().font.bold = store.SavedFontStyle;
  SetGraphicInUse();
  CopyGraphicToShow();
}

// "0" wipes the graphic together with the variables and points, "1" clears only the variables and
// points, and any other argument leaves both as they are. ScriptError is cleared in every case.
void ClrCommand(const std::string& args) {
  formula::vars.ScriptError = false;
  platform::Canvas& host = HostCanvas();
  store.SavedFontStyle = host.font.bold;
  const std::string n = formula::TrimText(args);
  if (n == "0") {
    SetGraphicInUse();
    host.pen.color = platform::kBlack;
    host.pen.style = platform::PenStyle::Solid;
    host.pen.width = 1;
    host.brush.color = platform::kWhite;
    host.brush.style = platform::BrushStyle::Solid;
    // Paints the whole image white with a black frame one pixel wide, using the pen and brush set
    // just above.
    host.Rectangle(0, 0, store.GraphW, store.GraphH);
    host.brush.style = platform::BrushStyle::Clear;
    DrawPageBackHint();
    host.font.bold = store.SavedFontStyle;
    ClearVarsAndPoints();
    store.FuntexCycle = 0;
  } else if (n == "1") {
    ClearVarsAndPoints();
  }
  CopyGraphicToShow();
}

void ScsCommand(const std::string&) {
  // copy() gives the staging image pixels of its own, so later drawing on the host does not change
  // the saved graphic.
  StagingImage().Assign(HostImage().picture.copy());
  CopyGraphicToShow();
}

void ScrCommand(const std::string&) {
  // Nothing saved yet: the graphic stays as it is rather than going blank.
  const QImage& saved = StagingImage().picture;
  if (!saved.isNull()) HostImage().Assign(saved.copy());
  CopyGraphicToShow();
}

// Takes a file name and an optional mode after the first comma. Mode 1, the default, scales the
// picture to the host; any other mode keeps its size. An empty name or mode, or a file that is not
// found, ends the command silently, while a file that cannot be decoded throws.
void LpcCommand(const std::string& args) {
  const std::string text = formula::TrimText(args);
  std::string name = text;
  std::string g = "1";
  const size_t comma = text.find(',');
  if (comma != std::string::npos) {
    name = text.substr(0, comma);
    g = text.substr(comma + 1);
  }
  if (name.empty() || g.empty()) return;
  name = NativeName(name);
  std::optional<std::string> path = FindPicture("", name);
  // The data folder is searched only when the name as given leads to no file.
  if (!path && !store.DataMathDir.empty()) path = FindPicture(store.DataMathDir, name);
  if (!path) return;

  std::string error;
  QImage picture = platform::DecodeJpegFile(*path, &error);
  if (picture.isNull()) throw std::runtime_error("LPC: " + error);
  GraphicImage& staging = StagingImage();
  staging.autoSize = true;
  staging.stretch = false;
  staging.Assign(picture);
  GraphicImage& host = HostImage();
  if (g == "1") {
    // The longer side is fitted to the host: an 800 x 400 picture on a host 400 wide gets the
    // factor 0.5 and becomes 400 x 200.
    const double factor = picture.width() > picture.height()
                              ? static_cast<double>(host.picture.width()) / picture.width()
                              : static_cast<double>(host.picture.height()) / picture.height();
    ScaleImage(staging, factor);
  }
  DrawImageInto(staging, host, 0, 0);
  host.canvas.pen.width = store.PenWidth;
  host.canvas.pen.color = store.PenColor;
  SetGraphicInUse();
  CopyGraphicToShow();
}

void PenCommand(const std::string& args) {
  // In a running script a wrong count is let through here, but the values then in the buffer still
  // have to pass the range test below.
  if (Numbers(args) != 2 && !store.ScriptRunning) {
    ReportEvalError();
    return;
  }
  const double d = RoundEven(store.ArgValue[1]);
  const double f = RoundEven(store.ArgValue[2]);
  if (!InRange(d, 1, 100) || !InRange(f, -1, 8)) {
    ReportEvalError();
    return;
  }
  store.PenWidth = static_cast<int>(d);
  const int code = static_cast<int>(f);
  if (code >= 0) store.PenColor = CodeColor(code);
  // Code -1 makes the pen invisible and keeps the stored colour; the next code from 0 on makes it
  // solid again.
  const platform::PenStyle style = code == -1 ? platform::PenStyle::Clear : platform::PenStyle::Solid;
  for (platform::Canvas* c : {&HostCanvas(), &ShowCanvas()}) {
    c->pen.width = store.PenWidth;
    c->pen.color = store.PenColor;
    c->pen.style = style;
  }
}

void PfaCommand(const std::string& args) {
  // Tested before rounding, unlike in PEN: 8.4 is refused here, while -0.6 passes and rounds to
  // -1, which hides the points.
  if (Numbers(args) != 1 || !InRange(store.ArgValue[1], -1, 8)) {
    ReportEvalError();
    return;
  }
  const int code = static_cast<int>(RoundEven(store.ArgValue[1]));
  store.PointsHidden = code == -1;
  if (code >= 0) store.PointColor = CodeColor(code);
  HostCanvas().font.color = store.PointColor;
  ShowCanvas().font.color = store.PointColor;
}

void FilCommand(const std::string& args) {
  const int n = Numbers(args);
  // Fewer than four values would take a colour code no one gave.
  if ((n > 6 && !store.ScriptRunning) || n < 4) {
    ReportEvalError();
    return;
  }
  const double f = RoundEven(store.ArgValue[3]);
  bool ok = InRange(f, 0, 8);
  // Entry 4 is tested against 0..255 even when it is a colour code, because the number of values
  // decides its meaning only later.
  for (int i = 4; i <= 6 && i <= n; ++i) ok = ok && InRange(RoundEven(store.ArgValue[i]), 0, 255);
  if (!ok) {
    ReportEvalError();
    return;
  }
  // The stored colours change only after all the tests, so a refused command leaves them alone.
  store.FillBorderColor = CodeColor(static_cast<int>(f));
  // Exactly six values mean red, green and blue; with any other count entry 4 is a colour code,
  // and one above 8 keeps the previous fill colour.
  if (n == 6) {
    store.FillColor = platform::MakeRgb(static_cast<int>(RoundEven(store.ArgValue[4])),
                                  static_cast<int>(RoundEven(store.ArgValue[5])),
                                  static_cast<int>(RoundEven(store.ArgValue[6])));
  } else {
    const int code = static_cast<int>(RoundEven(store.ArgValue[4]));
    if (code <= 8) store.FillColor = CodeColor(code);
  }
  const PixelPoint p = WorldToPixel(store.ArgValue[1], store.ArgValue[2]);
  DrawBoth([&](platform::Canvas& c) {
    c.brush.color = store.FillColor;
    c.brush.style = platform::BrushStyle::Solid;
    // The fill spreads from the point until it meets the border colour, so an outline in another
    // colour does not stop it.
    c.FloodFill(p.x, p.y, store.FillBorderColor, platform::FillStyle::Border);
    c.brush.style = platform::BrushStyle::Clear;
  });
}

void RegisterCoordinateCommands() {
  // These commands write no result line, so the wrapper drops the line number the dispatcher
  // passes.
  auto install = [](const char* word, void (*body)(const std::string&)) {
    SetCommandHandler(word, [body](const std::string& args, int) { body(args); });
  };
  install("KOR", KorCommand);
  install("RAS", RasCommand);
  install("CLR", ClrCommand);
  install("SCS", ScsCommand);
  install("SCR", ScrCommand);
  install("LPC", LpcCommand);
  install("PEN", PenCommand);
  install("PFA", PfaCommand);
  install("FIL", FilCommand);
  // The plot commands are installed from here too, so one call registers both groups.
  RegisterPlotCommands();
}

}  // namespace script
