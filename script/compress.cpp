/*
 * Strips old results from the lines of an editor in two passes. The first rewrites or empties
 * lines in place, so line numbers hold; the second deletes surplus empty lines and squeezes
 * blanks. CompressText and CompressScript share one routine, while CompressResultLines runs its
 * own pair of passes below a single command line.
 */
#include "script/compress.h"

#include <string>

#include "formula/texthelpers.h"
#include "script/args.h"
#include "script/dispatch.h"

namespace script {
namespace {

const char* const kExemptWords[] = {"select",  "invar",   "input2",  "input3",  "intex1",
                                    "intex2",  "pause",   "txt",     "tex",     "txz",
                                    "txv",     "setfun1", "setfun2", "setfun3", "setfun4",
                                    "setfun5", "zufun0",  "zufun1",  "zufun2"};

// A plain, case-sensitive substring search: "tex" also exempts a line holding "text", while "TXT"
// in capitals exempts nothing.
bool HasExemptWord(const std::string& t) {
  for (const char* w : kExemptWords)
    if (t.find(w) != std::string::npos) return true;
  return false;
}

std::string Trimmed(const LineEditor& e, int i) { return formula::TrimText(e.Line(i)); }

void Compress(LineEditor& editor, int startLine, bool collapse, bool stopAtEnd) {
  if (startLine < 0) startLine = 0;
  for (int a = startLine; a < editor.LineCount(); ++a) {
    std::string t = Trimmed(editor, a);
    if (stopAtEnd && formula::LowerText(t) == "end.") break;
    if (t.empty() || HasExemptWord(t)) continue;
    if (t[0] == '.') {
      size_t eq = t.find('=');
      if (eq != std::string::npos) {
        // The text from the second "=" on is dropped: ".a=3+4=7" becomes ".a=3+4", while ".a=3"
        // stays whole.
        size_t eq2 = t.find('=', eq + 1);
        t = t.substr(0, eq2 == std::string::npos ? std::string::npos : eq2);
      }
      editor.SetLine(a, t);
    } else if (t.find('=') != std::string::npos) {
      // Emptied, not deleted, so the index a still fits the next line; the second pass closes the
      // gaps.
      editor.SetLine(a, std::string());
    } else {
      editor.SetLine(a, t);
    }
  }
  int n = startLine;
  while (n < editor.LineCount()) {
    std::string t = Trimmed(editor, n);
    // Of several empty lines in a row the last one stays. n does not advance after a deletion,
    // because the next line has moved up to n.
    if (t.empty() && Trimmed(editor, n + 1).empty()) {
      editor.DeleteLine(n);
      continue;
    }
    if (collapse && !t.empty()) {
      std::string c = editor.Line(n);
      formula::CollapseBlanks(c);
      editor.SetLine(n, c);
    }
    bool end = formula::LowerText(t) == "end";
    ++n;
    if (end) break;
  }
  GotoTextPos(editor, 1, startLine + 1);
}

std::string FirstThreeUpper(const std::string& t) { return formula::UpperText(t.substr(0, 3)); }

}  // namespace

void CompressText(LineEditor& editor, int startLine, bool collapseBlanks) {
  Compress(editor, startLine, collapseBlanks, false);
}

void CompressScript(LineEditor& editor, int startLine, bool collapseBlanks) {
  Compress(editor, startLine, collapseBlanks, true);
}

void CompressResultLines(LineEditor& editor, int lineIndex) {
  for (int i = lineIndex + 1; i < editor.LineCount(); ++i) {
    std::string t = formula::RemoveBlanks(Trimmed(editor, i));
    std::string w = FirstThreeUpper(t);
    // A protected line ends the pass before anything in it is changed; the second pass stops at
    // the same place.
    if (!w.empty() && w[0] == '.') break;
    if (!t.empty()) editor.SetLine(i, t.find('=') != std::string::npos ? std::string() : t);
    if (IsListedCommand(w)) break;
  }
  int i = lineIndex + 1;
  while (i < editor.LineCount()) {
    std::string t = Trimmed(editor, i);
    std::string w = FirstThreeUpper(t);
    if (!w.empty() && w[0] == '.') break;
    if (!t.empty()) {
      formula::CollapseBlanks(t);
      editor.SetLine(i, t);
    } else if (Trimmed(editor, i + 1).empty()) {
      editor.DeleteLine(i);
      continue;
    }
    if (IsListedCommand(w)) break;
    ++i;
  }
  GotoTextPos(editor, 1, lineIndex + 1);
}

}  // namespace script
