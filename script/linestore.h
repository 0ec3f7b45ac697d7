#pragma once
// Line-by-line access to a script text: the interpreter reads and rewrites
// its script only through this interface, so the same code runs on the
// hidden host buffer (PlainLineStore) and on the show window's editor.
#include <string>
#include <string_view>
#include <vector>

namespace script {

// The line contains "pag(0)" in any letter case: it starts a page of the
// script.
bool HasPageMark(std::string_view line);

// Character positions count two characters per line break (CR LF), as the
// script's label search and caret placement expect.
class LineEditor {
 public:
  virtual ~LineEditor() = default;

  virtual int LineCount() const = 0;
  // A line outside 0..LineCount()-1 reads as an empty text.
  virtual std::string Line(int index) const = 0;
  // The same into out, whose storage a store may reuse: loops that read
  // line after line then allocate nothing.
  virtual void ReadLine(int index, std::string& out) const { out = Line(index); }
  // Out-of-range indices are ignored.
  virtual void SetLine(int index, const std::string& text) = 0;
  // Inserts before index; index == LineCount() appends. Out of range: ignored.
  virtual void InsertLine(int index, const std::string& text) = 0;
  virtual void DeleteLine(int index) = 0;

  // Caret as a 0-based line and column.
  virtual int CaretLine() const = 0;
  virtual int CaretColumn() const = 0;
  // Puts the caret at column 0 of the line, clamped to the text.
  virtual void SetCaretLine(int index) = 0;
  // Caret as a character position in Text(); setting clamps to the text.
  virtual int CaretPos() const = 0;
  virtual void SetCaretPos(int pos) = 0;
  virtual int SelLength() const = 0;
  virtual void SetSelLength(int length) = 0;

  // Number of lines with a page mark. This scans the text; a store that
  // keeps the count as its lines change answers at once.
  virtual int PageMarkLines() const;

  // The whole text, lines joined by CR LF (no break after the last line).
  virtual std::string Text() const = 0;
  // Splits at CR LF, lone LF or lone CR; every break starts a further line,
  // so Text() and SetText() round-trip. An empty text has no lines.
  virtual void SetText(const std::string& text) = 0;
};

// Splits a text into lines the way SetText does.
std::vector<std::string> SplitLines(const std::string& text);
// Joins lines with CR LF the way Text() does.
std::string JoinLines(const std::vector<std::string>& lines);

// The host window's script buffer: plain lines without a widget.
class PlainLineStore : public LineEditor {
 public:
  PlainLineStore() = default;
  explicit PlainLineStore(const std::string& text) { SetText(text); }

  int LineCount() const override { return static_cast<int>(lines_.size()); }
  std::string Line(int index) const override;
  void ReadLine(int index, std::string& out) const override;
  void SetLine(int index, const std::string& text) override;
  void InsertLine(int index, const std::string& text) override;
  void DeleteLine(int index) override;

  int CaretLine() const override { return caret_line_; }
  int CaretColumn() const override { return caret_col_; }
  void SetCaretLine(int index) override;
  int CaretPos() const override;
  void SetCaretPos(int pos) override;
  int SelLength() const override { return sel_length_; }
  void SetSelLength(int length) override { sel_length_ = length < 0 ? 0 : length; }

  int PageMarkLines() const override { return page_marks_; }

  std::string Text() const override { return JoinLines(lines_); }
  void SetText(const std::string& text) override;

  // Direct access for callers that hold the concrete store.
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { SetText(std::string()); }

 private:
  void ClampCaret();

  std::vector<std::string> lines_;
  // Lines with a page mark, kept up to date by every edit: a run asks for it
  // before every line it executes.
  int page_marks_ = 0;
  int caret_line_ = 0;
  int caret_col_ = 0;
  int sel_length_ = 0;
};

}  // namespace script
