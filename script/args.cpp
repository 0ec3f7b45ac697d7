/*
 * Turns the argument text of commands into numbers and fills the placeholders of output texts.
 * Parts and values share one layout: the count in entry 0, the items from entry 1. The overloads
 * without buffers work on the store's ArgText and ArgValue, so SplitArgs has to run before them
 * and each call overwrites the former result. Point placeholders are evaluated in local arrays
 * instead.
 */
#include "script/args.h"

#include <charconv>
#include <cmath>

#include "formula/numvars.h"
#include "platform/dialogs.h"
#include "script/store.h"

namespace script {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The count stands as text in parts[0]; unreadable text counts as 0. Holding it to the entries
// that exist keeps the caller's loop inside the span: five entries with the count "9" give 4.
int PartCount(std::span<const std::string> parts) {
  if (parts.empty()) return 0;
  int n = 0;
  const std::string& t = parts[0];
  std::from_chars(t.data(), t.data() + t.size(), n);
  if (n < 0) n = 0;
  int max = static_cast<int>(parts.size()) - 1;
  return n > max ? max : n;
}

// With Dim 2, the parts {"2", "A", "5"} and point A at (1, 2) give the values {3, 1, 2, 5}. Values
// that no longer fit are dropped and not counted.
template <int Dim>
int ArgsToValues(std::span<const std::string> parts, std::span<double> values) {
  const int n = PartCount(parts);
  const int cap = values.empty() ? 0 : static_cast<int>(values.size()) - 1;
  int count = 0;
  auto put = [&](double v) {
    if (count < cap) values[static_cast<size_t>(++count)] = v;
  };
  for (int i = 1; i <= n; ++i) {
    const std::string& part = parts[static_cast<size_t>(i)];
    if (part.empty()) throw formula::ArgumentError("empty argument");
    if (IsLetter(part[0])) {
      int idx = PointIndex(part[0]);
      if (Dim == 2) {
        put(store.Points2D[idx].X);
        put(store.Points2D[idx].Y);
      } else {
        put(store.Points3D[idx].X);
        put(store.Points3D[idx].Y);
        put(store.Points3D[idx].Z);
      }
    } else {
      double v = 0;
      if (!formula::ReadNumber(part, v)) v = 0;
      put(v);
    }
  }
  // Written last, so after a throw the old count still stands although some values may be new; the
  // buffer is not to be read then.
  if (!values.empty()) values[0] = count;
  return count;
}

// Number for an output text: trimmed and normalised.
std::string OutNumber(double v) {
  std::string t = formula::TrimText(formula::FixedText(v, formula::vars.NumberWidth,
                                                       formula::vars.DecimalPlaces));
  std::string n = formula::NormalizeNumber(t);
  return n.empty() ? t : n;
}

std::string AngleReplacement(const std::string& name) {
  std::string upper = formula::UpperText(name);
  if (upper.find("FUNTEX") != std::string::npos) {
    std::string lower = formula::LowerText(name);
    if (lower == "funtex1") return formula::vars.Funtex1;
    if (lower == "funtex2") return store.Funtex2;
    // Any other name containing funtex loses only its brackets: "<funtex3>" becomes "funtex3".
    return name;
  }
  std::string value = formula::NormalizeNumber(formula::SubstituteVars(name));
  if (value.find('.') == std::string::npos) return value;
  double v = 0;
  if (!formula::ReadNumber(value, v)) return value;
  if (formula::vars.DecimalPlaces == 0) {
    // In the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
    return formula::TrimText(formula::FixedText(std::nearbyint(v), 1, 0));
  }
  return formula::TrimText(formula::FixedText(v, formula::vars.NumberWidth, formula::vars.DecimalPlaces));
}

// Point replacement; false when the name does not give Dim values.
template <int Dim>
bool PointReplacement(const std::string& name, std::string& out) {
  std::string parts[kArgTextEntries];
  double values[kArgValueEntries];
  int got = 0;
  try {
    formula::SplitArgs(name, parts);
    got = ArgsToValues<Dim>(parts, values);
  } catch (const formula::ArgumentError&) {
    return false;
  }
  if (got != Dim) return false;
  std::string shown = name;
  // Only the shown name is lowered; the point was looked up with the letter as written.
  if (!shown.empty() && shown.back() == VectorMark) shown = formula::LowerText(shown);
  out = std::move(shown);
  out += '(';
  out += OutNumber(values[1]);
  out += '/';
  out += OutNumber(values[2]);
  if (Dim == 3) {
    out += '/';
    out += OutNumber(values[3]);
  }
  out += ')';
  return true;
}

// One kind of placeholder. Returns false when a point failed.
bool SubstituteKind(std::string& text, char open, char close) {
  size_t from = 0;
  for (;;) {
    size_t a = text.find(open, from);
    if (a == std::string::npos) return true;
    size_t b = text.find(close, from);
    // Both searches start at the same place, so a stray closing bracket ends the pass: "x > <a>"
    // stays unchanged.
    if (b == std::string::npos || b < a) return true;
    std::string name = text.substr(a + 1, b - a - 1);
    std::string repl;
    if (open == '<') {
      repl = AngleReplacement(name);
    } else if (open == '[') {
      if (!PointReplacement<2>(name, repl)) return false;
    } else {
      if (!PointReplacement<3>(name, repl)) return false;
    }
    text.replace(a, b - a + 1, repl);
    // Going on behind the inserted text keeps this pass from reading it again; the next kind of
    // bracket starts at the beginning of the text.
    from = a + repl.size();
  }
}

}  // namespace

int ArgsToValues2D(std::span<const std::string> parts, std::span<double> values) {
  return ArgsToValues<2>(parts, values);
}

int ArgsToValues3D(std::span<const std::string> parts, std::span<double> values) {
  return ArgsToValues<3>(parts, values);
}

int SplitArgs(std::string_view text) { return formula::SplitArgs(text, store.ArgText); }

int ParseNumberList(std::string_view text) {
  return formula::ParseNumberList(text, ',', store.ArgValue);
}

int ArgsToValues2D() { return ArgsToValues<2>(store.ArgText, store.ArgValue); }

int ArgsToValues3D() { return ArgsToValues<3>(store.ArgText, store.ArgValue); }

void SubstituteOutputText(std::string& text) {
  if (!SubstituteKind(text, '<', '>')) return;  // cannot fail, kept for symmetry
  if (!SubstituteKind(text, '[', ']')) {
    ReportEvalError();
    return;
  }
  if (!SubstituteKind(text, '{', '}')) ReportEvalError();
}

int CountOccurrences(const LineEditor& editor, std::string_view search, bool matchCase) {
  // An empty search text would never move the position forward. Otherwise each step skips the
  // whole match, so "aa" is found twice in "aaaa".
  if (search.empty()) return 0;
  std::string text = editor.Text();
  int count = 0;
  int from = 1;
  for (;;) {
    int p = formula::FindFrom(text, search, from, matchCase);
    if (p == 0) return count;
    ++count;
    from = p + static_cast<int>(search.size());
  }
}

void GotoTextPos(LineEditor& editor, int column, int line) {
  const int n = editor.LineCount();
  if (line > n) line = n;
  if (line < 1) line = 1;
  if (column == 1) {
    editor.SetCaretLine(line - 1);
  } else {
    int pos = 0;
    for (int i = 0; i < line - 1; ++i) pos += static_cast<int>(editor.Line(i).size()) + 2;
    editor.SetCaretPos(pos + column - 1);
  }
  editor.SetSelLength(0);
}

void ReportEvalError() {
  if (store.ScriptRunning) {
    formula::vars.ScriptError = true;
    return;
  }
  platform::dialogs().Message(" Auswertungsfehler ! ");
}

}  // namespace script
