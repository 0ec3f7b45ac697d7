#pragma once
// The side panel Panel7 with its picture Image5 (the page picture beside a
// page text, a linked picture, a function plot or the script graphic's
// copy), and the navigator's [D]: printing the page picture, the side
// graphic and the page text.
#include <string>
#include <vector>

#include "show/layout.h"

class QPrinter;
class QTextEdit;

namespace platform {
class ImageBox;
}

namespace show {

class TForm1;

// The separator of printed parts of a page text.
inline constexpr char PageBreakChar = '\xB5';  // "µ"

// --- Sizes and parts (pure) ---
// The size a picture is printed with: fraction of the page wide, or of the
// page high when it would not fit; nothing (0 x 0) for a picture or page
// without area.
Size PrintedSize(Size picture, Size page, double fraction);
// Higher than wide: printed in portrait orientation, else in landscape.
bool PrintsPortrait(Size picture);
// The printed parts of a text: [start, end) ranges cut at every separator,
// each ending before the line break in front of its separator.
struct TextPart {
  int start = 0;
  int end = 0;
};
std::vector<TextPart> SplitPrintParts(const std::string& text);
// Non-overlapping occurrences of part in text (upper-cased copies compared
// unless caseSensitive).
int CountTextOccurrences(const std::string& text, const std::string& part, bool caseSensitive);

// --- The side panel ---
// The page picture into the side panel; nothing for a missing page file or
// "media.jpg".
void ShowPagePicture(TForm1& form);
// A picture file into the side panel, fitted only when it is wider or
// higher than 600 pixels.
void ShowPanelPicture(TForm1& form, const std::string& file);
// Moves Panel7 back inside the screen where it reaches past an edge.
void KeepSidePanelOnScreen(TForm1& form);

// --- Printing ---
// The document number of the print started by [D]; a file printer writes
// the second and later documents beside the first ("x.pdf", "x-2.pdf", ...).
void BeginPrintDocuments(QPrinter& printer);
// The picture stretched to fraction of the page (portrait or landscape by
// its shape), as one document.
void PrintPicture(QPrinter& printer, platform::ImageBox* image, double fraction);
// What the control shows, stretched to |fraction| of the printable area, as
// one document; nothing for fraction 0.
void PrintGraphic(QPrinter& printer, platform::ImageBox* image, double fraction);
// The source's selection, or its whole text cut into parts at every
// PageBreakChar, each part its own document, prepared in buffer.
void PrintTextPages(QPrinter& printer, QTextEdit* source, QTextEdit* buffer);
// The control's text as it is, as one document.
void PrintRichText(QPrinter& printer, QTextEdit* edit);
// One blank after every line break of the control's text; the count.
int PadLineStarts(QTextEdit* edit);

}  // namespace show
