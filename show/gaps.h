#pragma once
// Cloze gaps: the gap scan of a page text, the answer fields laid over the
// gaps, word lists, and the grading of "Bewerten".
//
// The scans and the grading work on code page 1252 text and the state below;
// the functions at the end connect them to the show window's controls.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QLineEdit;
class QTextEdit;

namespace show {

class TForm1;

constexpr int kMaxGapFields = 20;      // Edit1 .. Edit20
constexpr int kMaxPageBrackets = 1000; // bracket pairs one page text may hold

// RGB 0x00RRGGBB of a field that is placed or marked right (the tooltip
// background of the original system).
constexpr std::uint32_t kInfoBkColor = 0xFFFFE1;
constexpr std::uint32_t kFieldTextColor = 0xC80000;  // RGB(200, 0, 0)

struct GapPlace {
  int x = 0, y = 0, width = 0;  // window coordinates of the gap (after its "[")
  int height = 0;               // line height at the gap
  std::string fontName;
  int fontSize = 0;             // points
};

// --- State of the page's test ---
// One instance (gapTest), reset by assigning a fresh value (ResetGapState).
struct GapTestState {
  int GapCount = 0;  // answer fields placed on the page (0..20)
  std::array<GapPlace, kMaxGapFields> GapGeometry{};
  // Entries 1..20; entry 0 unused.
  std::array<std::string, kMaxGapFields + 1> GapAnswers{};
  std::array<std::string, kMaxGapFields + 1> UserAnswers{};
  // Entries 1..PageGaps; entry 0 unused.
  std::vector<std::string> GapResults;     // "1" right, "0" wrong
  std::vector<std::string> TaskVarNames;   // bracket contents of the scan
  std::vector<std::string> ExpectedTexts;  // " *" behind the right ones
  int PageGaps = 0;
  int PageRight = 0;
  bool CapsPage = false;
  // Caps Lock as the fields see it: typed text is upper-cased while it is on.
  bool CapsLockOn = false;
  std::string PickedWord;
};
inline GapTestState gapTest;

// Back to the start-up values (tests).
void ResetGapState();

// --- Text the scans rewrite ---
// Plain text with one byte per position (positions from 0); Replace keeps the
// formatting of the replaced part where the buffer has any.
class PageTextBuffer {
 public:
  virtual ~PageTextBuffer() = default;
  virtual std::string Text() const = 0;
  virtual void Replace(int pos, int len, const std::string& with) = 0;
};
class StringTextBuffer : public PageTextBuffer {
 public:
  explicit StringTextBuffer(std::string text = {}) : text_(std::move(text)) {}
  std::string Text() const override { return text_; }
  void Replace(int pos, int len, const std::string& with) override { text_.replace(pos, len, with); }

 private:
  std::string text_;
};

// --- Pure logic ---
// Positions (from 0) of every occurrence of what in text, case-sensitive.
std::vector<int> FindAllPositions(const std::string& text, const std::string& what);

// The plain gap scan (no "§" check, no state outside): the bracket contents,
// untrimmed, in order; at most kMaxPageBrackets.
std::vector<std::string> ScanClozeGaps(const std::string& text);

// Gap pairs of ParseGaps: the i-th "[" with the i-th "]". Empty message when
// the text is fine, else the "Lückenfehler: ..." message (no pairs then).
struct GapSpan {
  int open = 0;   // position of "["
  int close = 0;  // position of "]"
};
struct GapSpans {
  std::vector<GapSpan> spans;
  std::string error;
};
GapSpans LocateGaps(const std::string& text);

// The whole gap scan of a page text (ParseTasks without the controls): sets
// CapsPage (and Caps Lock), clears the number variables unless a page script
// keeps them, records TaskVarNames / PageGaps, on "*" and "+" pages rewrites
// buf (show/tasks.h), and adds PageGaps to TotalGaps unless the page is
// graded. False, and nothing changed, on a function-plot page ("§").
bool ScanPageText(PageTextBuffer& buf);

// Word lists "((" ... "))".
bool IsWordChar(unsigned char c);
struct WordPick {
  int start = -1;  // position in the whole text, -1 when nothing is picked
  int length = 0;
  std::string word;  // trimmed
};
// line: the clicked line; column: the caret column in it (from 0); text: the
// whole text; index: the character index under the mouse.
WordPick PickWordInText(const std::string& line, int column, const std::string& text, int index);

// Lines without the blank ones (blank: empty or only spaces and controls).
std::vector<std::string> DeleteEmptyLines(const std::vector<std::string>& lines);

// Outcome of grading a page (TForm1.Button2Click without the controls).
struct GradeOutcome {
  bool graded = false;               // false: no test page or already graded
  std::string message;               // the message shown
  std::vector<std::string> memo;     // the answer memo afterwards
  std::string protocolLine;          // appended to Memo9 (empty when not graded)
};
// fieldTexts: the texts of Edit1..Edit20; memoLines: the answer memo before
// grading. Uses and updates the state above, the show counters and, on task
// pages, the task state of show/tasks.h.
GradeOutcome GradePage(const std::array<std::string, kMaxGapFields>& fieldTexts,
                       const std::vector<std::string>& memoLines);

// How field i (1..GapCount) is marked after grading.
struct FieldMark {
  bool wrong = false;
  std::string text;  // the expected text for a wrong field, else empty (field unchanged)
};
std::vector<FieldMark> ComputeFieldMarks();  // entries 0..GapCount-1

// --- The show window ---
// Gap scan of TForm1.RichEdit2 (plain pages here, task pages in tasks.cpp).
void ParseTasks(TForm1& form);
void ParseGaps(TForm1& form, QTextEdit* edit);
void PlaceGapEdits(TForm1& form, QTextEdit* edit);
void PlaceGapEdit(int i, QLineEdit* field, QTextEdit* edit, std::uint32_t colour);
void ResetGapEdits(TForm1& form);
void InitGapEdits(TForm1& form);
void MarkAnswers(TForm1& form);
// Kind 0 Caps Lock, 1 Num Lock, 2 Scroll Lock. Only Caps Lock has an effect:
// the fields upper-case what is typed while it is on.
void SetLockKey(int kind, bool on);
// The word under (x, y) of a word-list line of edit (viewport coordinates),
// highlighted; empty when the point is not on a list item.
void PickWordAt(QTextEdit* edit, int x, int y, std::string& word);

}  // namespace show
