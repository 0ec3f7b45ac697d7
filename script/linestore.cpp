/*
 * Keeps a script as a vector of lines, with a caret and a running count of page-marked lines.
 * Edits adjust that count by testing just the lines they touch, while SetText recounts from
 * scratch. Character positions treat each line break as two characters, matching the CR LF that
 * JoinLines puts between lines.
 */
#include "script/linestore.h"

#include <algorithm>

namespace script {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      // Skips the LF of a pair, which would otherwise add an empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current.push_back(c);
    }
  }
  // The rest after the last break is a line even when empty: "a\r\n" gives "a" and "", which join
  // back to the same text.
  lines.push_back(current);
  return lines;
}

bool HasPageMark(std::string_view line) {
  const size_t n = line.size();
  if (n < 6) return false;
  const char* d = line.data();
  for (size_t i = 0; i + 6 <= n; ++i) {
    // Letters are compared with bit 0x20 set, the other characters exactly, so "PAG(0)" matches
    // but "pag( 0)" does not.
    if ((d[i] | 0x20) != 'p') continue;
    if ((d[i + 1] | 0x20) == 'a' && (d[i + 2] | 0x20) == 'g' && d[i + 3] == '(' && d[i + 4] == '0' &&
        d[i + 5] == ')')
      return true;
  }
  return false;
}

int LineEditor::PageMarkLines() const {
  int count = 0;
  for (int i = 0, n = LineCount(); i < n; ++i)
    if (HasPageMark(Line(i))) ++count;
  return count;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  out.reserve(total);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "\r\n";
    out += lines[i];
  }
  return out;
}

std::string PlainLineStore::Line(int index) const {
  if (index < 0 || index >= LineCount()) return std::string();
  return lines_[static_cast<size_t>(index)];
}

void PlainLineStore::ReadLine(int index, std::string& out) const {
  if (index < 0 || index >= LineCount()) {
    out.clear();
    return;
  }
  // Assigning into out lets its existing capacity be reused.
  out.assign(lines_[static_cast<size_t>(index)]);
}

void PlainLineStore::SetLine(int index, const std::string& text) {
  if (index < 0 || index >= LineCount()) return;
  std::string& line = lines_[static_cast<size_t>(index)];
  // Must run before the assignment, while line still holds the old text: replacing "pag(0)" by "x"
  // adds 0 - 1 = -1.
  page_marks_ += int(HasPageMark(text)) - int(HasPageMark(line));
  line = text;
  ClampCaret();
}

void PlainLineStore::InsertLine(int index, const std::string& text) {
  if (index < 0 || index > LineCount()) return;
  page_marks_ += int(HasPageMark(text));
  lines_.insert(lines_.begin() + index, text);
}

void PlainLineStore::DeleteLine(int index) {
  if (index < 0 || index >= LineCount()) return;
  // The mark has to be tested before the erase removes the text.
  page_marks_ -= int(HasPageMark(lines_[static_cast<size_t>(index)]));
  lines_.erase(lines_.begin() + index);
  ClampCaret();
}

void PlainLineStore::SetCaretLine(int index) {
  caret_line_ = index;
  caret_col_ = 0;
  ClampCaret();
}

// With lines "ab" and "c", the caret at the start of "c" is at 2 + 2 = 4.
int PlainLineStore::CaretPos() const {
  int pos = 0;
  for (int i = 0; i < caret_line_ && i < LineCount(); ++i)
    pos += static_cast<int>(lines_[static_cast<size_t>(i)].size()) + 2;
  return pos + caret_col_;
}

void PlainLineStore::SetCaretPos(int pos) {
  if (pos < 0) pos = 0;
  int line = 0;
  const int n = LineCount();
  while (line < n) {
    int len = static_cast<int>(lines_[static_cast<size_t>(line)].size());
    // The last line takes whatever is left, cut to its length, so a position past the end lands at
    // the end of the text.
    if (pos <= len || line == n - 1) {
      caret_line_ = line;
      caret_col_ = std::min(pos, len);
      return;
    }
    // A position on the LF of a CR LF pair stays at the end of the line.
    if (pos < len + 2) {
      caret_line_ = line;
      caret_col_ = len;
      return;
    }
    pos -= len + 2;
    ++line;
  }
  // Reached only when there are no lines, as the last line returns from the loop.
  caret_line_ = 0;
  caret_col_ = 0;
}

void PlainLineStore::SetText(const std::string& text) {
  lines_ = SplitLines(text);
  page_marks_ = 0;
  for (const std::string& line : lines_) page_marks_ += int(HasPageMark(line));
  caret_line_ = 0;
  caret_col_ = 0;
  sel_length_ = 0;
}

// Brings the caret back inside the text after an edit or move. The empty store returns early
// because std::clamp needs a lower bound not above the upper, and n - 1 would be -1.
void PlainLineStore::ClampCaret() {
  const int n = LineCount();
  if (n == 0) {
    caret_line_ = 0;
    caret_col_ = 0;
    return;
  }
  caret_line_ = std::clamp(caret_line_, 0, n - 1);
  int len = static_cast<int>(lines_[static_cast<size_t>(caret_line_)].size());
  caret_col_ = std::clamp(caret_col_, 0, len);
}

}  // namespace script
