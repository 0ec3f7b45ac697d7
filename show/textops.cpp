/*
 * Presents a QTextEdit as numbered lines and character positions, and builds the caret, trimming
 * and side-panel helpers on top. Spans cuts the document into lines, and nearly all of
 * RichEditLines works from that list, rebuilt on each call because an edit shifts the offsets. Qt
 * counts one position per break and callers count two, so CrlfPos converts outward and DocumentPos
 * inward. The caret has to be placed before a selection length is set, as the length extends from
 * the current selection start.
 */
#include "show/textops.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <vector>

#include "environment/tempfolder.h"
#include "platform/cp1252.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "show/form1.h"
#include "show/state.h"

namespace show {

namespace {
// Line breaks count two characters (CR LF) in the positions the callers use.
constexpr int kBreak = 2;

// A line of the document: a paragraph, or the part of one up to a line
// break (U+2028), as the page text shows it.
struct LineSpan {
  int start = 0;  // document position
  // Excludes the break, so a blank line has length 0.
  int length = 0;
};

// A paragraph "ab", U+2028, "c" at position 0 gives the spans {0, 2} and {3, 1}.
std::vector<LineSpan> Spans(const QTextDocument* doc) {
  std::vector<LineSpan> spans;
  // An empty document still holds one final paragraph mark; it counts as no lines, not as one
  // blank line.
  if (doc->characterCount() <= 1) return spans;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    const QString text = b.text();
    int from = 0;
    for (int i = 0; i < text.size(); ++i) {
      if (text[i] == QChar::LineSeparator) {
        spans.push_back({b.position() + from, i - from});
        from = i + 1;
      }
    }
    spans.push_back({b.position() + from, static_cast<int>(text.size()) - from});
  }
  return spans;
}

QString SpanText(const QTextDocument* doc, const LineSpan& span) {
  // The span must come from the document's present state, since its start is used to find the
  // paragraph.
  QTextBlock b = doc->findBlock(span.start);
  return b.text().mid(span.start - b.position(), span.length);
}

// Position counted with two characters per break of a document position.
int CrlfPos(const QTextDocument* doc, int docPos) {
  int pos = 0;
  for (const LineSpan& s : Spans(doc)) {
    // With the lines "ab" and "c", document position 3 is past the first line, so 2 + 2 is added
    // and the result is 4, the index of "c" in "ab\r\nc".
    if (docPos <= s.start + s.length) return pos + std::max(0, docPos - s.start);
    pos += s.length + kBreak;
  }
  return 0;
}
}  // namespace

int RichEditLines::LineCount() const { return static_cast<int>(Spans(edit_->document()).size()); }

// An index out of range gives an empty text, the same as a blank line; compare with LineCount to
// tell them apart.
std::string RichEditLines::Line(int index) const {
  const auto spans = Spans(edit_->document());
  if (index < 0 || index >= static_cast<int>(spans.size())) return {};
  return platform::ToCp1252(SpanText(edit_->document(), spans[index]));
}

void RichEditLines::SetLine(int index, const std::string& text) {
  const auto spans = Spans(edit_->document());
  if (index < 0 || index >= static_cast<int>(spans.size())) return;
  const LineSpan span = spans[index];
  const QString oldText = SpanText(edit_->document(), span);
  const QString newText = platform::FromCp1252(text);
  QTextCursor c(edit_->document());
  // A part of the old line (a trim): only the rest is removed, so the
  // characters that stay keep their formatting.
  if (const int at = static_cast<int>(oldText.indexOf(newText)); at >= 0 && !newText.isEmpty()) {
    // The tail goes first, because removing the head would shift the tail's positions. For "  ab "
    // trimmed to "ab", the last blank is removed, then the two in front.
    c.setPosition(span.start + at + static_cast<int>(newText.size()));
    c.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.setPosition(span.start);
    c.setPosition(span.start + at, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    return;
  }
  // Otherwise only the differing middle is replaced.
  const int maxCommon = static_cast<int>(std::min(oldText.size(), newText.size()));
  int prefix = 0;
  while (prefix < maxCommon && oldText[prefix] == newText[prefix]) ++prefix;
  int suffix = 0;
  // The limit keeps prefix and suffix from overlapping. Changing "aa" to "aaa" gives prefix 2 and
  // suffix 0, so one "a" is inserted at the end.
  while (suffix < maxCommon - prefix &&
         oldText[oldText.size() - 1 - suffix] == newText[newText.size() - 1 - suffix])
    ++suffix;
  c.setPosition(span.start + prefix);
  // Turning "abcd" into "abXd" selects only "c", which insertText replaces. An empty new text
  // clears the line but leaves its break.
  c.setPosition(span.start + span.length - suffix, QTextCursor::KeepAnchor);
  const QString middle = newText.mid(prefix, newText.size() - prefix - suffix);
  if (middle.isEmpty())
    c.removeSelectedText();
  else
    c.insertText(middle);
}

void RichEditLines::InsertLine(int index, const std::string& text) {
  const auto spans = Spans(edit_->document());
  const int count = static_cast<int>(spans.size());
  if (index < 0 || index > count) return;
  QTextCursor c(edit_->document());
  const QString t = platform::FromCp1252(text);
  if (count == 0) {
    // The empty document already has a paragraph to write into; a new block would leave a blank
    // line.
    c.insertText(t);
  } else if (index == count) {
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.insertText(t);
  } else {
    c.setPosition(spans[index].start);
    c.insertText(t);
    // The cursor now stands between the new text and the old line, so this break separates them.
    c.insertBlock();
  }
}

void RichEditLines::DeleteLine(int index) {
  const auto spans = Spans(edit_->document());
  const int count = static_cast<int>(spans.size());
  if (index < 0 || index >= count) return;
  const LineSpan& s = spans[index];
  QTextCursor c(edit_->document());
  // Tested first, so the last branch can rely on a previous line.
  if (count == 1) {
    c.setPosition(s.start);
    c.setPosition(s.start + s.length, QTextCursor::KeepAnchor);
  } else if (index < count - 1) {
    c.setPosition(s.start);
    // Reaching to the next line's start takes this line's break along.
    c.setPosition(spans[index + 1].start, QTextCursor::KeepAnchor);
  } else {
    const LineSpan& prev = spans[index - 1];
    // The last line has no break after it, so the one before it goes instead; otherwise a blank
    // line would remain.
    c.setPosition(prev.start + prev.length);
    c.setPosition(s.start + s.length, QTextCursor::KeepAnchor);
  }
  c.removeSelectedText();
}

int RichEditLines::CaretLine() const {
  // This is the moving end of a selection, whereas CaretPos reports the selection's start; the two
  // can lie on different lines.
  const int at = edit_->textCursor().position();
  const auto spans = Spans(edit_->document());
  for (size_t i = 0; i < spans.size(); ++i)
    if (at <= spans[i].start + spans[i].length) return static_cast<int>(i);
  return 0;
}

int RichEditLines::CaretColumn() const {
  const int at = edit_->textCursor().position();
  for (const LineSpan& s : Spans(edit_->document()))
    if (at <= s.start + s.length) return std::max(0, at - s.start);
  return 0;
}

void RichEditLines::SetCaretLine(int index) {
  const auto spans = Spans(edit_->document());
  QTextCursor c(edit_->document());
  // Negative values are raised to 0 before the unsigned clamp, which would otherwise take them for
  // huge ones and pick the last line.
  if (!spans.empty()) c.setPosition(spans[std::clamp<size_t>(std::max(index, 0), 0, spans.size() - 1)].start);
  edit_->setTextCursor(c);
}

int RichEditLines::CaretPos() const {
  return CrlfPos(edit_->document(), edit_->textCursor().selectionStart());
}

// With the lines "ab" and "c", position 3 falls inside the break and gives 2, while 4 gives 3, the
// start of "c". Positions past the end give the end of the last line.
int RichEditLines::DocumentPos(int pos) const {
  if (pos <= 0) return 0;
  const auto spans = Spans(edit_->document());
  for (size_t i = 0; i < spans.size(); ++i) {
    const LineSpan& s = spans[i];
    if (pos <= s.length) return s.start + pos;
    // Inside the line break: the end of the line.
    if (pos < s.length + kBreak || i + 1 == spans.size()) return s.start + s.length;
    pos -= s.length + kBreak;
  }
  return 0;
}
void RichEditLines::SetCaretPos(int pos) {
  QTextCursor c(edit_->document());
  c.setPosition(DocumentPos(pos));
  edit_->setTextCursor(c);
}

int RichEditLines::SelLength() const {
  const QTextCursor c = edit_->textCursor();
  // Taking the difference of two converted positions counts each selected break as two characters.
  return CrlfPos(edit_->document(), c.selectionEnd()) - CrlfPos(edit_->document(), c.selectionStart());
}

void RichEditLines::SetSelLength(int length) {
  QTextCursor c = edit_->textCursor();
  const int start = c.selectionStart();
  c.setPosition(start);
  // An end inside a break falls back to the line end: from the start of "ab", length 3 selects
  // just two characters. A negative length selects nothing.
  c.setPosition(DocumentPos(CrlfPos(edit_->document(), start) + std::max(0, length)),
                QTextCursor::KeepAnchor);
  edit_->setTextCursor(c);
}

std::string RichEditLines::Text() const {
  std::string out;
  const int count = LineCount();
  for (int i = 0; i < count; ++i) {
    if (i) out += "\r\n";
    out += Line(i);
  }
  return out;
}

void RichEditLines::SetText(const std::string& text) {
  edit_->clear();
  const std::vector<std::string> lines = script::SplitLines(text);
  QTextCursor c(edit_->document());
  for (size_t i = 0; i < lines.size(); ++i) {
    // Breaks go between lines only, so no blank line is added at the end.
    if (i) c.insertBlock();
    c.insertText(platform::FromCp1252(lines[i]));
  }
}

int PageTextPosition(const script::LineEditor& lines, int column, int line) {
  const int count = lines.LineCount();
  if (line < 1) line = 1;
  if (line > count) line = count;
  int pos = 0;
  for (int i = 0; i < line - 1; ++i) pos += static_cast<int>(lines.Line(i).size()) + kBreak;
  return pos + column - 1;
}

void GotoPageTextPos(script::LineEditor& lines, int column, int line) {
  lines.SetCaretPos(std::max(0, PageTextPosition(lines, column, line)));
  lines.SetSelLength(0);
}

void GotoPageTextPos(QTextEdit* edit, int column, int line) {
  RichEditLines lines(edit);
  GotoPageTextPos(lines, column, line);
  // Comes last, because placing the caret can scroll the view.
  edit->verticalScrollBar()->setValue(0);
}

void TrimEditorLines(script::LineEditor& lines) {
  int i = 0;
  while (i < lines.LineCount()) {
    const std::string line = lines.Line(i);
    const std::string trimmed = env::Trim(line);
    if (trimmed.empty()) {
      lines.DeleteLine(i);
      // The following line has moved up to index i, so i must not advance.
      continue;
    }
    // Unchanged lines are not written, which spares the document needless edits.
    if (trimmed != line) lines.SetLine(i, trimmed);
    ++i;
  }
}

void TrimEditorLines(QTextEdit* edit) {
  RichEditLines lines(edit);
  TrimEditorLines(lines);
}

std::string CollapseRuns(const std::string& text, char ch) {
  // The scan stops at the first character of code 1, as the end marker would.
  std::string s = text;
  size_t i = 0;
  while (i < s.size() && s[i] != '\x01') {
    // Drops the first of two equal neighbours and stays at i, so "xxx" shrinks to "xx" and then
    // "x".
    if (s[i] == ch && i + 1 < s.size() && s[i + 1] == ch)
      s.erase(i, 1);
    else
      ++i;
  }
  return s;
}

void CenterSidePanel() {
  if (!Form1) return;
  QWidget* p = Form1->Panel7;
  // Does not save the old place; RestoreSidePanel depends on formState already holding it.
  p->move((platform::Screen().width - p->width()) / 2, Form1->RichEdit2->y() + 20);
}

void RestoreSidePanel() {
  if (!Form1) return;
  Form1->Panel7->move(formState.SidePanelLeft, formState.SidePanelTop);
}

}  // namespace show
