#pragma once
// Page texts over the page canvas: the page's own text file, the info
// blocks of "infotext.rtf" and the question blocks of "asktext.rtf", and the
// markers of a rich page text that decide whether the page is a reading
// text, a test page or the script editor.
//
// The block searches work on the plain text of a document, one character
// per document position, so their positions cut formatted passages directly.
#include <cstdint>
#include <string>

class QTextEdit;

namespace show {

// Inner margin in pixels of the page-text control on every side.
inline int TextMargin = 10;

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

// --- The show window ---
// The current page's own text file (plain first, then rich) over the canvas.
void ShowPageText();
// Removes the page text and its test; back to the page picture.
void ClosePageText();
// The info block of the current page from RichEdit6.
void ShowInfotext();
void CloseInfotext();
// Question block TextBlockNo from RichEdit4, then its page scripts and test.
void ShowAskBlock();
// The markers of the shown rich text; sets up its test.
void PreparePageTest();
void ClosePageTest();
// Moves the four edges of the control's formatting rectangle inwards by the
// given pixels (negative: outwards, never past the control's edge).
void SetPageTextMargins(QTextEdit* edit, int left, int right, int top, int bottom);
// The white Panel8 over the page text, or hidden; Panel7 stays in front.
void ShowTextCover(bool visible);

// The page scripts of a question block ("@@" runs after, "@@@" before the
// test set-up) with PreparePageTest at its place (show/scriptmode.cpp).
void RunAskBlockScripts(const std::string& blockText);

}  // namespace show
