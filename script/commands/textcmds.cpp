/*
 * Sets the font of the graphic and writes texts into it, keeping the host and show canvases alike.
 * TXN, TXF and TXG change name, weight and size, and pass the weight on through
 * store.SavedFontStyle. The writing commands turn a world point or a line number into pixels,
 * prepare the text, and end in WriteBoxedText, which lays a white box under it while TextBoxed is
 * set.
 */
#include "script/commands/textcmds.h"

#include <climits>
#include <stdexcept>

#include "formula/intconv.h"
#include "formula/texthelpers.h"
#include "script/args.h"
#include "script/commands/common.h"
#include "script/dispatch.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

void SetBoldOnBoth(bool bold) {
  HostCanvas().font.bold = bold;
  ShowCanvas().font.bold = bold;
}

// Underscores stand for blanks in the name, so COURIER_NEW matches the second comparison. The
// three names listed are set bold, other fonts take the weight last saved.
void Txn(const std::string& args) {
  std::string name = args;
  for (char& c : name)
    if (c == '_') c = ' ';
  HostCanvas().font.name = name;
  ShowCanvas().font.name = name;
  const bool monospaced = name == "COURIER" || name == "COURIER NEW" || name == "MS LINEDRAW";
  SetBoldOnBoth(monospaced ? true : store.SavedFontStyle);
}

void Txf(const std::string& args) {
  if (!Check(Numbers(args) == 1 && InRange(store.ArgValue[1], 0, 1), true)) return;
  // 0.5 rounds to the even 0 and switches bold off. The value 1 gives bold only while
  // GraphFontBold is set.
  if (RoundEven(store.ArgValue[1]) == 0) SetBoldOnBoth(false);
  else SetBoldOnBoth(store.GraphFontBold);
}

// The number is an offset from the standard size: -2 means two below it. The current weight is
// saved even when the argument is then refused.
void Txg(const std::string& args) {
  platform::Canvas& host = HostCanvas();
  store.SavedFontStyle = host.font.bold;
  if (!Check(Numbers(args) == 1)) return;
  const double r = RoundEven(store.ArgValue[1]);
  // A size beyond the integer range is a conversion fault.
  if (!(r >= INT_MIN / 2 && r <= INT_MAX / 2)) throw std::range_error("TXG: size out of range");
  const int p = static_cast<int>(r);
  host.font.size = StandardTextSize() + p;
  bool bold = store.SavedFontStyle;
  // Smaller text takes GraphFontBold, the standard size does so only off the big screen, and
  // larger text keeps its weight. The choice is saved for a later TXN.
  if (p < 0) bold = store.GraphFontBold;
  else if (p == 0) bold = !BigScreen() && store.GraphFontBold;
  store.SavedFontStyle = bold;
  host.font.bold = bold;
  platform::Canvas& show = ShowCanvas();
  show.font.bold = bold;
  show.font.size = host.font.size;
}

void Txr(const std::string& args) { store.TextBoxed = formula::TrimText(args) != "0"; }

// TXT and TEX: the point from the first two parts, the text from the third.
// TEX fills in its values before the point is checked.
void TextAtPoint(const std::string& args, bool values) {
  const int parts = SplitArgs(args);
  const int count = NumbersOfParts(1, 2);
  // Without a third part there is nothing to write (not a text left behind
  // by an earlier command).
  std::string text = parts >= 3 ? Part(3) : std::string();
  if (values && !text.empty()) {
    SubstituteOutputText(text);
    // Text that still holds a bracket after the substitution keeps its capitals.
    if (text.find('(') == std::string::npos) text = formula::LowerText(text);
  }
  if (!Check(count == 2)) return;
  if (text.empty()) return;
  if (!values) text = QuotedText(text);
  const PixelPoint p = WorldToPixel(store.ArgValue[1], store.ArgValue[2]);
  DrawBoth([&](platform::Canvas& c) { WriteGraphicText(c, p.x, p.y, text); });
}

// TXZ and TXV, on the argument text as written.
void TextInLine(bool values) {
  // Only the first comma separates, so further commas belong to the text. The stored argument text
  // is used in place of the handler's parameter.
  const std::string& written = store.CurrentArgs;
  const size_t comma = written.find(',');
  if (comma == std::string::npos) {
    ReportEvalError();
    return;
  }
  const std::string linePart = formula::TrimText(written.substr(0, comma));
  const std::string text = written.substr(comma + 1);
  if (!store.ScriptRunning && linePart.empty() && text.empty()) {
    ReportEvalError();
    return;
  }
  const formula::IntResult read = formula::IntegerConversion(formula::SubstituteVars(linePart));
  const int n = read.ok() && read.value >= 1 && read.value <= 25 ? read.value : 1;

  std::string shown;
  if (values) {
    shown = text + " ";
    SubstituteOutputText(shown);
  } else {
    const std::string lower = formula::LowerText(text);
    // The bare name, in any letter case, shows the stored function text; with anything added, even
    // a blank, it is ordinary text.
    if (lower == "funtex1") shown = "y = " + formula::vars.Funtex1;
    else if (lower == "funtex2") shown = "y = " + store.Funtex2;
    else shown = text + " ";
  }
  const PixelPoint p = TextLinePosition(n);
  WriteGraphicText(HostCanvas(), p.x, p.y, shown);
  store.KeepLineText = true;
  platform::Canvas& show = ShowCanvas();
  // The show canvas may carry another size on the big screen, so it is set to the standard before
  // writing.
  if (BigScreen()) show.font.size = StandardTextSize();
  WriteGraphicText(show, p.x, p.y, shown);
  ShowPictureChanged();
}

}  // namespace

PixelPoint TextLinePosition(int n) {
  const QImage& host = HostImage().picture;
  return {host.width() / 46 + TextLineLeft, host.height() / TextLineRows * n - TextLineRaise};
}

void WriteGraphicText(platform::Canvas& c, int x, int y, const std::string& text) {
  c.font.color = store.PointColor;
  WriteBoxedText(c, x, y, text);
}

void WriteBoxedText(platform::Canvas& c, int x, int y, const std::string& text) {
  if (store.TextBoxed) {
    // This overwrites the shared SavedPenColor, so a caller cannot keep its own value there across
    // the call. Pen and brush are both white to give a box without an outline, and the brush goes
    // back to clear.
    store.SavedPenColor = c.pen.color;
    c.pen.color = platform::kWhite;
    c.brush.color = platform::kWhite;
    c.brush.style = platform::BrushStyle::Solid;
    c.Rectangle(x, y, x + c.TextWidth(text), y + c.TextHeight(text));
    c.brush.style = platform::BrushStyle::Clear;
    c.pen.color = store.SavedPenColor;
  }
  c.TextOut(x, y, text);
}

std::string QuotedText(const std::string& text) {
  // Lower case comes first, or it would undo the capitals. In the "haus the quote turns into "_"
  // and h into H, then "_" into a blank, and the two blanks collapse: the Haus. Only a to z are
  // raised.
  std::string t = formula::LowerText(text);
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '"') continue;
    t[i] = '_';
    if (i + 1 < t.size() && t[i + 1] >= 'a' && t[i + 1] <= 'z') t[i + 1] = char(t[i + 1] - 32);
  }
  for (char& c : t)
    if (c == '_') c = ' ';
  formula::CollapseBlanks(t);
  return t;
}

void RegisterTextCommands() {
  SetCommandHandler("TXN", [](const std::string& a, int) { Txn(a); });
  SetCommandHandler("TXF", [](const std::string& a, int) { Txf(a); });
  SetCommandHandler("TXG", [](const std::string& a, int) { Txg(a); });
  SetCommandHandler("TXR", [](const std::string& a, int) { Txr(a); });
  SetCommandHandler("TXT", [](const std::string& a, int) { TextAtPoint(a, false); });
  SetCommandHandler("TEX", [](const std::string& a, int) { TextAtPoint(a, true); });
  SetCommandHandler("TXZ", [](const std::string&, int) { TextInLine(false); });
  SetCommandHandler("TXV", [](const std::string&, int) { TextInLine(true); });
}

}  // namespace script
