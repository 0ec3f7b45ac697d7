#pragma once
// Caret, line and side-panel operations of the show window's text controls.
#include <string>

#include "script/linestore.h"

class QTextEdit;

namespace show {

// The lines of a QTextEdit (one per paragraph; the page-text control does
// not wrap) behind the interpreter's line-editing interface. Positions count
// two characters per line break. Editing keeps the formatting of the
// characters that stay: SetLine changes only the part that differs.
class RichEditLines : public script::LineEditor {
 public:
  explicit RichEditLines(QTextEdit* edit) : edit_(edit) {}

  int LineCount() const override;
  std::string Line(int index) const override;
  void SetLine(int index, const std::string& text) override;
  void InsertLine(int index, const std::string& text) override;
  void DeleteLine(int index) override;

  int CaretLine() const override;
  int CaretColumn() const override;
  void SetCaretLine(int index) override;
  int CaretPos() const override;
  void SetCaretPos(int pos) override;
  int SelLength() const override;
  void SetSelLength(int length) override;

  std::string Text() const override;
  void SetText(const std::string& text) override;

  // Document position of a position counted with two characters per break.
  int DocumentPos(int pos) const;

 private:
  QTextEdit* edit_;
};

// Character position (two per line break) of a 1-based column and line;
// the line is clamped to 1..LineCount().
int PageTextPosition(const script::LineEditor& lines, int column, int line);

// Caret to the 1-based column and line, nothing selected; the view then
// shows the first line.
void GotoPageTextPos(QTextEdit* edit, int column, int line);
void GotoPageTextPos(script::LineEditor& lines, int column, int line);

// Every line trimmed; lines that are then empty are removed.
void TrimEditorLines(QTextEdit* edit);
void TrimEditorLines(script::LineEditor& lines);

// Every run of ch becomes a single ch.
std::string CollapseRuns(const std::string& text, char ch);

// Panel7 to the middle of the screen, 20 pixels below the top of the page
// text; and back to its remembered place.
void CenterSidePanel();
void RestoreSidePanel();

}  // namespace show
