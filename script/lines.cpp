/*
 * Reduces a raw script line to a comment-free, blank-free form, sorts it into a kind of statement,
 * and writes results back below the command. Classification goes by character positions in the
 * upper-cased form, so normalising has to come first; ClassifyLine chains the two. Results are
 * inserted into whichever editor ScriptBuffer() currently yields.
 */
#include "script/lines.h"

#include "formula/numvars.h"
#include "formula/texthelpers.h"
#include "script/hostwindow.h"

namespace script {
namespace {

// Not owned: an installed editor must be taken out with nullptr before it is destroyed.
LineEditor* g_buffer = nullptr;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

LineEditor& ScriptBuffer() { return g_buffer ? *g_buffer : Host().RichEdit1; }

void SetScriptBuffer(LineEditor* editor) { g_buffer = editor; }

NormalizedLine NormalizeScriptLine(std::string_view line) {
  return NormalizeScriptLine(std::string(line));
}

NormalizedLine NormalizeScriptLine(std::string&& line) {
  NormalizedLine n;
  n.current = std::move(line);
  // The comment goes; both forms are built in the same pass.
  const size_t len = n.current.size();
  // Both strings get the full input length up front so the loop can write through raw pointers; k
  // counts the characters kept and cuts them afterwards.
  n.kept.resize(len);
  n.u.resize(len);
  const char* in = n.current.data();
  char* kept = n.kept.data();
  char* u = n.u.data();
  size_t k = 0;
  for (size_t i = 0; i < len; ++i) {
    const char ch = in[i];
    if (ch == '/' && i + 1 < len && in[i + 1] == '/') {
      // Shrinking keeps the storage, so in stays valid.
      n.current.resize(i);
      break;
    }
    // Blanks go but tabs stay.
    if (ch == ' ') continue;
    kept[k] = ch;
    u[k++] = (ch >= 'a' && ch <= 'z') ? char(ch - 32) : ch;
  }
  n.kept.resize(k);
  n.u.resize(k);
  // A written point result such as "= P(1,2)" thereby reads as the point P(1,2) again. kept still
  // has the "=".
  if (n.u.size() >= 3 && n.u[0] == '=' && IsLetter(n.u[1]) && n.u[2] == '(') n.u.erase(0, 1);
  if (!n.u.empty() && n.u[0] == '.') n.u.erase(0, 1);
  return n;
}

ScriptLine ClassifyNormalized(const std::string& u) {
  if (u.empty()) return ScriptLine::Empty;
  // The three characters before the bracket are not checked, and this test precedes the point
  // test.
  if (u.size() >= 4 && u[3] == '(' && u.back() == ')') return ScriptLine::Command;
  if (u.size() >= 2 && IsLetter(u[0]) && u[1] == '(') {
    if (u.find(',') == std::string::npos || u.back() != ')') return ScriptLine::Other;
    // A comma and a final ")" make u at least four characters long, so size() - 3 cannot wrap.
    std::string_view inner(u);
    inner = inner.substr(2, inner.size() - 3);
    int parts = 1;
    for (char ch : inner)
      if (ch == ',') ++parts;
    // One trailing comma adds no part: "P(1,2,)" counts 3, then 2, and is a Point2D.
    if (!inner.empty() && inner.back() == ',') --parts;
    if (parts == 2) return ScriptLine::Point2D;
    if (parts == 3) return ScriptLine::Point3D;
    return ScriptLine::Other;
  }
  size_t eq = u.find('=');
  if (eq == std::string::npos || eq == 0) return ScriptLine::Other;
  if (IsLetter(u[0]) && eq == 1) {
    size_t eq2 = u.find('=', 2);
    // Length of the text between the first "=" and the next one or the end: "A=5" gives 1, an
    // Assignment; "A=" and "A==5" give 0 and fall to Evaluation.
    size_t rlen = (eq2 == std::string::npos ? u.size() : eq2) - 2;
    if (rlen > 0) return ScriptLine::Assignment;
  }
  return ScriptLine::Evaluation;
}

ScriptLine ClassifyLine(std::string_view line) {
  return ClassifyNormalized(NormalizeScriptLine(line).u);
}

bool IsEndLine(std::string_view line) {
  std::string_view t = formula::TrimView(line);
  // Setting bit 0x20 lower-cases a letter. The line is not normalised here, so "end. // x" does
  // not match.
  return t.size() == 4 && (t[0] | 0x20) == 'e' && (t[1] | 0x20) == 'n' && (t[2] | 0x20) == 'd' &&
         t[3] == '.';
}

std::string NumberText(double value) {
  return NumberText(value, formula::vars.NumberWidth, formula::vars.DecimalPlaces);
}

std::string NumberText(double value, int width, int decimals) {
  return formula::TrimText(formula::FixedText(value, width, decimals));
}

// next_ is a plain line index: lines added or removed above it between two calls would shift where
// the following result lands.
void ResultWriter::Add(const std::string& body) {
  ScriptBuffer().InsertLine(next_, std::string(ResultIndent) + body);
  ++next_;
  ++count_;
}

void ResultWriter::Value(char var, double value) { ValueText(var, NumberText(value)); }

void ResultWriter::ValueText(char var, const std::string& text) {
  std::string body(1, var);
  body += " = ";
  body += text;
  Add(body);
}

void ResultWriter::Point(char name, double x, double y) {
  Add(std::string("= ") + name + "(" + NumberText(x) + "," + NumberText(y) + ")");
}

void ResultWriter::Point(char name, double x, double y, double z) {
  Add(std::string("= ") + name + "(" + NumberText(x) + "," + NumberText(y) + "," +
      NumberText(z) + ")");
}

void ResultWriter::StraightLine(double k, double d) {
  Equation(k, d);
  SlopeIntercept(k, d);
}

void ResultWriter::VerticalLine(double x0) {
  VerticalEquation(x0);
  VerticalSlopeIntercept();
}

// The plus sign is fixed, so a negative d is written after it, as in "+ -3".
void ResultWriter::Equation(double k, double d, char x) {
  Add("y = " + NumberText(k) + " * " + x + " + " + NumberText(d));
}

void ResultWriter::SlopeIntercept(double k, double d) {
  Value('k', k);
  Value('d', d);
}

void ResultWriter::VerticalEquation(double x0, char x) { ValueText(x, NumberText(x0)); }

// The literal bypasses NumberText, so the width and decimals settings do not alter it.
void ResultWriter::VerticalSlopeIntercept() {
  ValueText('k', VerticalLineLiteral);
  ValueText('d', VerticalLineLiteral);
}

}  // namespace script
