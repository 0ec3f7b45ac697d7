/*
 * Runs one line of the script buffer by testing its normalized text for a command, a point
 * definition, an assignment and a plain evaluation, in that order. Commands go to the dispatcher,
 * points and variables into the shared stores, and computed values back into the line. Message
 * boxes for bad lines appear only outside a run, while an exception sets ScriptError in either
 * case.
 */
#include "script/executor.h"

#include "formula/evaluator.h"
#include "formula/numvars.h"
#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "script/args.h"
#include "script/compress.h"
#include "script/dispatch.h"
#include "script/graphic.h"
#include "script/lines.h"
#include "script/store.h"

namespace script {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void Complain(const char* text) {
  if (!store.ScriptRunning) platform::dialogs().Message(text);
}

// The argument text as written: after the first "(" up to the last ")".
std::string WrittenArgs(const std::string& current) {
  size_t open = current.find('(');
  size_t close = current.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close <= open) return {};
  return current.substr(open + 1, close - open - 1);
}

void RunCommand(LineEditor& buffer, int lineIndex, const NormalizedLine& n) {
  // Cleared before the call because the command may set it to have the line kept as n.current
  // instead of n.kept.
  store.KeepLineText = false;
  {
    platform::BusyCursor busy;
    if (!store.ScriptRunning) CompressResultLines(buffer, lineIndex);
    const std::string& u = n.u;
    std::string word = u.substr(0, 3);
    // For "ZUF(1,2)", eight characters long, this takes three characters from index 4: "1,2". The
    // caller has checked both brackets, so the length cannot go below zero.
    std::string args = u.substr(4, u.size() - 5);
    store.CurrentArgs = WrittenArgs(n.current);
    try {
      ExecuteMathCommand(word, args, lineIndex);
    } catch (...) {
      formula::vars.ScriptError = true;
    }
  }
  // Reached after a failed command too, so the line is written back either way.
  buffer.SetLine(lineIndex, store.KeepLineText ? n.current : n.kept);
}

void DefinePoint(const std::string& u) {
  if (u.find(',') == std::string::npos || u.back() != ')') {
    if (!store.ScriptRunning) ReportEvalError();
    return;
  }
  // "A(3,4)" yields "3,4". The comma and bracket tests above ensure that the length is at least
  // one.
  std::string inner = formula::SubstituteVars(std::string_view(u).substr(2, u.size() - 3));
  int n = SplitArgs(inner);
  if (n != 2 && n != 3) {
    if (!store.ScriptRunning) ReportEvalError();
    return;
  }
  int code = 0;
  double x = formula::EvalFormula(store.ArgText[1], code);
  double y = formula::EvalFormula(store.ArgText[2], code);
  int idx = PointIndex(u[0]);
  store.ArgValue[1] = x;
  store.ArgValue[2] = y;
  // Two values make a plane point, marked at once if the graphic is in use; three make a space
  // point, which is only stored.
  if (n == 2) {
    store.Point3DMode = false;
    store.Points2D[idx] = {x, y};
    PixelPoint p = WorldToPixel(x, y);
    if (GraphicInUse()) DrawPointMark(p, std::string(1, u[0]));
  } else {
    double z = formula::EvalFormula(store.ArgText[3], code);
    store.ArgValue[3] = z;
    store.Point3DMode = true;
    store.Points3D[idx] = {x, y, z};
  }
}

// lineText + " = " + value, lower-cased.
std::string RewrittenLine(std::string_view left, double v) {
  const std::string fixed = formula::FixedText(v, 12, formula::vars.DecimalPlaces);
  const std::string_view value = formula::TrimView(fixed);
  std::string out;
  out.reserve(left.size() + 3 + value.size());
  out.append(left);
  out.append(" = ");
  out.append(value);
  // Only A to Z are changed; umlauts stay as they are.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return out;
}

void ExecuteLineImpl(int lineIndex, const std::string& lineTextIn) {
  LineEditor& buffer = ScriptBuffer();
  std::string_view lineText = lineTextIn;
  std::string cut;
  size_t first = lineText.find('=');
  if (first != std::string::npos) {
    size_t second = lineText.find('=', first + 1);
    // A second "=" starts the result of an earlier execution. "a=2*3 = 6" is cut to "a=2*3", so a
    // repeated run replaces the result instead of adding another. The string cut must outlive
    // lineText, which only views it.
    if (second != std::string::npos) {
      cut = formula::TrimText(lineText.substr(0, second));
      lineText = cut;
    }
  }

  if (lineIndex < 0 || lineIndex >= buffer.LineCount()) return;
  NormalizedLine n = NormalizeScriptLine(buffer.Line(lineIndex));
  const std::string& u = n.u;
  if (u.empty()) return;

  if (u.size() >= 4 && u[3] == '(' && u.back() == ')') {
    RunCommand(buffer, lineIndex, n);
    return;
  }
  if (u.size() >= 2 && IsLetter(u[0]) && u[1] == '(') {
    DefinePoint(u);
    return;
  }
  size_t eq = u.find('=');
  if (eq == std::string::npos || eq == 0) {
    Complain("Auswertungs-Fehler !");
    return;
  }
  size_t eq2 = u.find('=', eq + 1);
  std::string_view right = std::string_view(u).substr(
      eq + 1, eq2 == std::string::npos ? std::string::npos : eq2 - eq - 1);
  // One letter before "=" with something after it is an assignment. "A=" has an empty right side
  // and falls through to the evaluation below, which shows the value of A.
  if (IsLetter(u[0]) && eq == 1 && !right.empty()) {
    double v = formula::EvalFormula(right, formula::vars.EvalCode);
    int code = formula::vars.EvalCode;
    if (code < 1 || code > 3) {
      Complain("Auswertungs-Fehler !");
      return;
    }
    formula::vars.NumVars[formula::VarIndex(u[0])] = v;
    // "A=5" already shows its value and stays untouched; "A=2*3" gets the result appended.
    if (!formula::IsNumberText(right) || code != 1)
      buffer.SetLine(lineIndex, RewrittenLine(lineText, v));
    return;
  }
  std::string_view left = std::string_view(u).substr(0, eq);
  double v = formula::EvalFormula(left, formula::vars.EvalCode);
  int code = formula::vars.EvalCode;
  if (code < 1 || code > 3) {
    Complain(" Auswertungs-Fehler ");
    return;
  }
  // The left part ends at the first "=", so an old result after it is dropped here as well.
  buffer.SetLine(lineIndex, RewrittenLine(left, v));
}

}  // namespace

void ExecuteLine(int lineIndex, const std::string& lineText) {
  try {
    ExecuteLineImpl(lineIndex, lineText);
  } catch (...) {
    // Anything outside a command (a failed split, a full store) counts as
    // a failed line, never as a crash.
    formula::vars.ScriptError = true;
  }
}

}  // namespace script
