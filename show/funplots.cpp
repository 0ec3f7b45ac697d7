/*
 * Turns a press on a page line into its link action and plots functions into the side picture.
 * TForm1::RichEdit2MouseDown hands the line under the caret to RunLineLinks; for a function link
 * RunFunLink checks the parameters, prepares the picture and calls PlotPageFunction, which draws
 * the points PlotPath computes. Size, origin and coefficients live in plots, the visible
 * half-width in formState.PlotRange, and both must be set before pixels and world coordinates are
 * converted. showState.FunPage tells whether a plot picture exists that another function can be
 * added to.
 */
#include "show/funplots.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

#include "formula/evaluator.h"
#include "formula/intconv.h"
#include "formula/numvars.h"
#include "formula/texthelpers.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/gaps.h"
#include "show/media.h"
#include "show/navigation.h"
#include "show/pageengine.h"
#include "show/pagetext.h"
#include "show/pictures.h"
#include "show/finish.h"
#include "show/showstate.h"
#include "show/sidepicture.h"
#include "show/state.h"

namespace show {
namespace {

constexpr platform::Rgb kRed = 0xFF0000;
constexpr platform::Rgb kBlue = 0x0000FF;
// The side picture's own font size; axis labels are 2 points smaller.
constexpr int kPlotFontSize = 10;
constexpr int kTitleFontSize = 14;
// Pixels far outside the picture are kept within the integer range.
constexpr double kPixelLimit = 1e6;

// The clamp comes before the cast, because converting a double outside the int range is undefined:
// 1e16 becomes 1000000. NaN would pass through the clamp, so it must be filtered earlier, as
// PlotEvalAtX does.
int Round(double v) { return static_cast<int>(std::nearbyint(std::clamp(v, -kPixelLimit, kPixelLimit))); }

std::optional<std::string> Between(const std::string& line, char open, char close) {
  const size_t a = line.find(open);
  if (a == std::string::npos) return std::nullopt;
  const size_t b = line.find(close, a + 1);
  if (b == std::string::npos) return std::nullopt;
  return line.substr(a + 1, b - a - 1);
}

// Empty items are kept and the result has at least one item, so items[0] exists even for empty
// text: "1,,2" gives "1", "" and "2".
std::vector<std::string> SplitItems(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    items.push_back(formula::TrimText(text.substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

bool HasCoefficients(const std::string& formula) {
  return formula.find('a') != std::string::npos && formula.find('b') != std::string::npos;
}

// A coefficient typed into the box: an empty or wrong item counts as 1.
double CoefficientItem(const std::string& item) {
  double v = 1.0;
  if (!formula::ReadNumber(formula::TrimText(item), v)) v = 1.0;
  return v;
}

void AskCoefficients() {
  const std::string answer = platform::dialogs().InputBox("Koeffizienten a,b", "1,1", "1,1");
  // A blank answer keeps the coefficients of the previous plot. Otherwise a missing second item
  // counts as 1: "2" gives a = 2, b = 1. The comma separates the items, so "2,5" means a = 2, b =
  // 5.
  if (formula::TrimText(answer).empty()) return;
  const std::vector<std::string> items = SplitItems(answer);
  plots.CoefA = CoefficientItem(items[0]);
  plots.CoefB = CoefficientItem(items.size() > 1 ? items[1] : "");
}

std::string Trimmed(double v, int width) { return formula::TrimText(formula::FixedText(v, width, 2)); }

platform::Canvas PlotCanvas() {
  platform::Canvas c(&Form1->Image5->picture);
  c.font.name = "Arial";
  c.font.size = kPlotFontSize;
  return c;
}

// The plot picture in a fresh white bitmap filling the side panel.
void StartPlotPicture() {
  platform::ImageBox* image = Form1->Image5;
  QWidget* panel = Form1->Panel7;
  image->autoSize = false;
  image->stretch = false;
  image->setGeometry(10, 10, std::max(1, panel->width() - 20), std::max(1, panel->height() - 20));
  // The bitmap has the size of the control and is not stretched, so mouse positions on Image5 are
  // also bitmap pixels. A panel 300 wide gives 280 columns and the origin at column 140.
  image->SetPicture(platform::NewBitmap(image->width(), image->height()));
  panel->raise();
  image->raise();
  panel->show();
  image->show();
  if (Form1) KeepSidePanelOnScreen(*Form1);
  plots.PlotWidth = image->width();
  plots.PlotHeight = image->height();
  plots.PlotOriginX = static_cast<int>(std::nearbyint(plots.PlotWidth / 2.0));
  plots.PlotOriginY = static_cast<int>(std::nearbyint(plots.PlotHeight / 2.0));
}

void DrawAxisLines(platform::Canvas& c) {
  c.MoveTo(0, plots.PlotOriginY);
  c.LineTo(plots.PlotWidth, plots.PlotOriginY);
  c.MoveTo(plots.PlotOriginX, 0);
  c.LineTo(plots.PlotOriginX, plots.PlotHeight);
}

// The link actions of a press on a page-text line (steps after the pick).
void RunLineLinks(const std::string& line, bool plotPage) {
  const std::optional<std::string> angle = AngleLinkText(line);
  if (plotPage && angle) {
    // "?" is a single item, so RunFunLink answers it with the wrong-parameter message outside
    // script mode. An angle link on a plot page ends the handling here; braces in the same line
    // are not looked at.
    RunFunLink(formula::LowerText(angle->substr(0, 3)) == "fun" ? *angle : "?");
    return;
  }
  showState.PageLinkJump = false;
  if (!plotPage && showState.AskShow && angle) {
    if (const std::optional<int> page = PageLinkIndex(*angle, showState.PageCount)) {
      showState.PageIndex = *page;
      if (Form1) JumpToPage(*Form1);
      showState.PageLinkJump = true;
      showState.PageLinkUsed = true;
      return;
    }
  }
  showState.PageLinkJump = false;
  const std::optional<std::string> brace = BraceLinkText(line);
  if (!brace) return;
  const std::string name = formula::LowerText(formula::TrimText(*brace));
  if (name.empty()) return;
  const bool quiet = showState.ExtPlayerMode || showState.SlideshowOn;
  if (const std::optional<std::string> sound = FindShowFile(name + ".mp3"); sound && !quiet) {
    // A found sound stops the current media even when the panel flag is off. RichEdit2MouseDown
    // flips that flag on each press, so the press that turns it off silences the sound and hides
    // the picture.
    StopMedia();
    // The sound plays as an MP3, also in a show without background music.
    if (showState.PicPanelShown && IsMp3File(formula::LowerText(*sound))) PlayMedia(*sound);
  }
  if (const std::optional<std::string> picture = FindShowFile(name + ".jpg"); picture && !quiet) {
    if (showState.PicPanelShown) {
      if (Form1) ShowPanelPicture(*Form1, *picture);
    } else if (Form1) {
      Form1->Panel7->hide();
    }
  }
}

}  // namespace

// --- Links ---

std::optional<std::string> AngleLinkText(const std::string& line) { return Between(line, '<', '>'); }

std::optional<std::string> BraceLinkText(const std::string& line) { return Between(line, '{', '}'); }

std::optional<int> PageLinkIndex(const std::string& link, int pageCount) {
  const std::string text = formula::TrimText(link);
  if (text.empty()) return std::nullopt;
  // Links count from 1, page indexes from 0: with 10 pages "3" gives 2, while "0" and "11" give
  // nothing.
  const formula::IntResult n = formula::IntegerConversion(text);
  if (!n.ok() || n.value < 1 || n.value > pageCount) return std::nullopt;
  return n.value - 1;
}

// --- Mapping ---

PlotPixel PlotWorldToPixel(double x, double y) {
  // World -r to r spans the full size, and y is turned round because pixel rows grow downwards.
  // With r = 10 and 280 x 200 pixels, (0, 10) lands in column 10 * 280 / 20 = 140 and row 200 - 20
  // * 200 / 20 = 0. PlotRange must not be 0.
  const double r = formState.PlotRange;
  return {Round((r + x) * plots.PlotWidth / (2 * r)), Round(plots.PlotHeight - (r + y) * plots.PlotHeight / (2 * r))};
}

// Inverse of PlotWorldToPixel apart from rounding: with r = 10 and width 280, column 210 gives
// (4200 - 2800) / 280 = 5. While no plot size is known the result is the point (0, 0), which
// avoids a division by zero.
PlotPoint PlotPixelToWorld(int px, int py) {
  const double r = formState.PlotRange;
  if (plots.PlotWidth <= 0 || plots.PlotHeight <= 0) return {};
  return {(2 * r * px - r * plots.PlotWidth) / plots.PlotWidth, (r * plots.PlotHeight - 2 * r * py) / plots.PlotHeight};
}

double PlotEvalAtX(const std::string& formula, double x) {
  formula::vars.NumVars[formula::VarIndex('A')] = plots.CoefA;
  formula::vars.NumVars[formula::VarIndex('B')] = plots.CoefB;
  formula::vars.NumVars[formula::VarIndex('X')] = x;
  const double y = formula::EvalFormula(formula, formula::vars.EvalCode);
  // Tested before the clamp, since clamp hands NaN through and Round could not convert it to an
  // int.
  if (std::isnan(y)) return 0;
  return std::clamp(y, -PlotValueLimit, PlotValueLimit);
}

std::vector<PlotStep> PlotPath(const std::string& formula) {
  std::vector<PlotStep> path;
  const double r = formState.PlotRange;
  if (r <= 0 || plots.PlotWidth <= 0) return path;
  // One step is one pixel column: R = 10 and 280 columns give dx = 20 / 280, and step 140 lands on
  // x = 0.
  const double dx = 2 * r / plots.PlotWidth;
  double x = -r;
  path.push_back({PlotWorldToPixel(x, PlotEvalAtX(formula, x)), false});
  // Counted steps: the sum of the steps would miss R by rounding.
  for (int i = 1; x < r; ++i) {
    x = -r + i * dx;
    const double y = PlotEvalAtX(formula, x);
    // The flag looks at the new point alone: a segment leaving the range is skipped, one coming
    // back is drawn from the last outside point.
    path.push_back({PlotWorldToPixel(x, y), std::fabs(y) <= r});
  }
  return path;
}

// --- The side picture ---

void DrawPlotAxes(int range) {
  if (!Form1) return;
  platform::Canvas c = PlotCanvas();
  const int unit = plots.PlotWidth / (2 * range);
  c.font.size = kPlotFontSize - 2;
  c.font.color = platform::kBlack;
  c.pen = {platform::kBlack, 2, platform::PenStyle::Solid};
  c.brush = {platform::kWhite, platform::BrushStyle::Solid};
  c.Rectangle(0, 0, plots.PlotWidth, plots.PlotHeight);
  c.brush.style = platform::BrushStyle::Clear;
  c.pen.width = 1;
  DrawAxisLines(c);
  const std::string high = " " + std::to_string(range) + " ";
  const std::string low = " " + std::to_string(-range) + " ";
  const int ox = plots.PlotOriginX, oy = plots.PlotOriginY;
  c.TextOut(ox - c.TextWidth("0") - 2, oy, "0");
  c.TextOut(ox, 0, high);
  c.TextOut(ox, plots.PlotHeight - c.TextHeight(low) - 2, low);
  c.TextOut(0, oy, low);
  c.TextOut(plots.PlotWidth - c.TextWidth(high) - 2, oy, high);
  c.MoveTo(ox + unit, oy - 3);
  c.LineTo(ox + unit, oy + 3);
  c.TextOut(ox + unit, oy, " 1 ");
  Form1->Image5->update();
}

void PlotPageFunction(const std::string& formula) {
  if (!Form1) return;
  platform::Canvas c = PlotCanvas();
  const platform::Rgb colour = plots.PlotMode == 0 ? kRed : kBlue;
  c.pen = {colour, 2, platform::PenStyle::Solid};
  c.brush.style = platform::BrushStyle::Clear;
  const std::string title = "Funktion f(x) = " + formula::TrimText(formula);
  c.font.size = kTitleFontSize;
  c.TextOut(10, 40, title);
  if (HasCoefficients(formula)) {
    const std::string coefficients =
        "a = " + Trimmed(plots.CoefA, 9) + ", b = " + Trimmed(plots.CoefB, 9);
    c.brush = {platform::kWhite, platform::BrushStyle::Solid};
    const QSize box = c.TextExtent(coefficients);
    c.FillRect(10, 10, 10 + box.width(), 10 + box.height());
    c.TextOut(10, 10, coefficients);
    const QSize blanks = c.TextExtent(std::string(99, ' '));
    c.FillRect(10, 40, 10 + blanks.width(), 40 + blanks.height());
    c.TextOut(10, 40, title);
    c.brush.style = platform::BrushStyle::Clear;
  }
  c.pen = {colour, 2, platform::PenStyle::Solid};
  c.font.size = kPlotFontSize;

  for (const PlotStep& step : PlotPath(formula)) {
    if (step.draw)
      c.LineTo(step.at.x, step.at.y);
    else
      c.MoveTo(step.at.x, step.at.y);
  }

  // Axes and frame come after the curve so they stay on top. The brush must be clear, or the
  // rectangle would fill the picture and hide the plot.
  c.pen = {platform::kBlack, 1, platform::PenStyle::Solid};
  DrawAxisLines(c);
  c.brush.style = platform::BrushStyle::Clear;
  c.Rectangle(0, 0, plots.PlotWidth, plots.PlotHeight);
  Form1->Image5->update();
}

void RunFunLink(const std::string& text) {
  const std::vector<std::string> items = SplitItems(text);
  // In script mode fewer than four items end silently below and extra ones are ignored. Outside it
  // a comma inside the formula counts as a separator and leads to the message.
  if (items.size() != 4 && !showState.ScriptMode) {
    platform::dialogs().Message("Falsche Parameter !");
    return;
  }
  if (items.size() < 4 || formula::LowerText(items[0]) != "fun") return;
  const int mode = formula::IntegerValue(items[1]);
  if (mode != 0 && mode != 1) return;
  const int range = formula::IntegerValue(items[2]);
  if (range < 2 || range > 100) return;
  plots.PlotMode = mode;
  formState.PlotRange = range;
  if (mode == 0) showState.FunPage = false;
  const std::string& formula = items[3];
  if (HasCoefficients(formula)) AskCoefficients();
  // The first function has nothing to be added to, so mode 1 becomes 0: "fun,1,10,x*x" then starts
  // a red plot with its own axes.
  if (!showState.FunPage && plots.PlotMode == 1) plots.PlotMode = 0;
  if (!Form1) return;
  if (!showState.FunPage && plots.PlotMode == 0) {
    showState.FunPage = true;
    StartPlotPicture();
    DrawPlotAxes(formState.PlotRange);
  }
  PlotPageFunction(formula);
}

void ShowPlotPoint(double x, double y) {
  const std::string text = " " + Trimmed(x, 6) + " / " + Trimmed(y, 6) + " ";
  const QPoint at = platform::PointerPos();
  platform::dialogs().MessageAt(text, at.x(), at.y());
}

// --- Mouse handlers ---

bool TForm1::RichEdit2MouseDown(Qt::MouseButton, int x, int y) {
  showState.PicPanelShown = !showState.PicPanelShown;
  // The line under the caret, which the press has just placed.
  const std::string line = formula::TrimText(platform::ToCp1252(RichEdit2->textCursor().block().text()));
  const bool plotPage = EditorText(RichEdit2).find(FunPageMarker) != std::string::npos;
  std::string word;
  PickWordAt(RichEdit2, x, y, word);
  gapTest.PickedWord = word;
  DispatchInput([line, plotPage] { RunLineLinks(line, plotPage); });
  // True makes the event filter swallow the press; if it were passed on, QTextEdit would place the
  // caret itself and drop the selected word.
  return !word.empty();
}

void TForm1::Image5MouseDown(Qt::MouseButton button, int x, int y) {
  // Other buttons drag the panel (its drag filter).
  if (button != Qt::RightButton) return;
  const bool graphic = showState.ScriptMode || script::store.ShowScriptPage;
  if (!showState.FunPage && !graphic) return;
  // Script graphics do not go through StartPlotPicture here, so range and size are fetched before
  // PlotPixelToWorld uses them.
  if (graphic) {
    formState.PlotRange = script::store.ShowCoordHalf;
    plots.PlotWidth = Image5->width();
    plots.PlotHeight = Image5->height();
  }
  const PlotPoint p = PlotPixelToWorld(x, y);
  ShowPlotPoint(p.x, p.y);
}

}  // namespace show
