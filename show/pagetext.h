#pragma once
// Page texts over the page canvas: the page's own text file, the info
// blocks of "infotext.rtf" and the question blocks of "asktext.rtf", and the
// markers of a rich page text that decide whether the page is a reading
// text, a test page or the script editor.
//
// The block searches work on the plain text of a document, one character
// per document position, so their positions cut formatted passages directly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtf.h"

class QTextEdit;

namespace show {

class TForm1;

// One instance (pageTextState), reset by assigning a fresh value (ResetPageTextState).
struct PageTextState {
  // Inner margin in pixels of the page-text control on every side.
  int TextMargin = 10;
  // Set when the show preparation read "asktext.rtf" or "infotext.rtf" only up
  // to the size bound: the block that runs to the end of its holder is cut.
  bool AsktextCut = false;
  bool InfotextCut = false;
};
inline PageTextState pageTextState;

// Back to the start-up values (tests).
void ResetPageTextState();

// --- Block search (pure) ---
struct TextRange {
  int start = -1;  // -1: not found
  int end = -1;    // exclusive
  bool found() const { return start >= 0; }
};
// "#07" for page 7, "#12" for page 12.
std::string InfoMarker(int pageNumber);
// The info block of a page (from 1): from its marker to just before the line
// break in front of the next "#" (to the end of the text for the last block).
TextRange FindInfoBlock(const std::string& text, int pageNumber);
// Question block n: from "#" n to "#" (n + 1), or to the end of the text.
TextRange FindAskBlock(const std::string& text, int blockNo);

// The first line of a text (up to its first line break).
std::string FirstLine(const std::string& text);

// The plain text of a page-text control, one 1252 character per document
// position (paragraph and line breaks read as "\n").
std::string EditorText(const QTextEdit* edit);

// --- Bounds of a page text ---
// What a page text may hold: more would freeze the window for minutes in the
// text layout. A file over the size is read only up to it; lines past the
// count, characters past the line length or the total are left out.
struct PageTextLimits {
  std::size_t fileBytes = 4 << 20;
  std::size_t lines = 5000;  // paragraphs and line breaks together
  std::size_t lineLength = 1000;
  std::size_t chars = 200000;
};
inline constexpr PageTextLimits kPageTextLimits{};

// Counts a text as it is laid out, line by line.
class TextBudget {
 public:
  enum class Take { Keep, Skip, Stop };
  explicit TextBudget(const PageTextLimits& limits = kPageTextLimits) : limits_(limits) {}
  // A character of the current line: Skip past the line length, Stop when
  // the text is full.
  Take Char();
  // The start of a new line: Stop when no more lines fit.
  Take Break();
  bool cut() const { return cut_; }

 private:
  PageTextLimits limits_;
  std::size_t lines_ = 1, lineLength_ = 0, chars_ = 0;
  bool cut_ = false;
};

// The parts of text[range] that fit the limits (line breaks "\n"), in
// order: what a page text keeps of it. cut is set when something was left out.
std::vector<TextRange> BoundedRanges(const std::string& text, TextRange range, bool& cut,
                                     const PageTextLimits& limits = kPageTextLimits);
// Cut to the limits (line breaks "\n"); true when something was left out.
bool BoundPlainText(std::string& text, const PageTextLimits& limits = kPageTextLimits);
bool BoundRichText(platform::RtfDocument& document, const PageTextLimits& limits = kPageTextLimits);
// The message for a page text that was cut.
std::string PageTextCutMessage(const std::string& fileName);
// A text file up to the size a page text may have; cut is set when the file
// holds more.
std::string ReadPageTextFile(const std::string& path, bool& cut);

// --- The show window ---
// The current page's own text file (plain first, then rich) over the canvas.
void ShowPageText(TForm1& form);
// Removes the page text and its test; back to the page picture.
void ClosePageText(TForm1& form);
// The info block of the current page from RichEdit6.
void ShowInfotext(TForm1& form);
void CloseInfotext(TForm1& form);
// Question block TextBlockNo from RichEdit4, then its page scripts and test.
void ShowAskBlock(TForm1& form);
// The markers of the shown rich text; sets up its test.
void PreparePageTest(TForm1& form);
void ClosePageTest(TForm1& form);
// Moves the four edges of the control's formatting rectangle inwards by the
// given pixels (negative: outwards, never past the control's edge).
void SetPageTextMargins(QTextEdit* edit, int left, int right, int top, int bottom);
// The white Panel8 over the page text, or hidden; Panel7 stays in front.
void ShowTextCover(TForm1& form, bool visible);

// The page scripts of a question block ("@@" runs after, "@@@" before the
// test set-up) with PreparePageTest at its place (show/scriptmode.cpp).
void RunAskBlockScripts(TForm1& form, const std::string& blockText);

}  // namespace show
