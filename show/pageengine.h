#pragma once
// The page engine: every page change goes through LoadPage, which decides the
// page's modes from its page words, ends what the previous page started,
// finds the page's sound and text files and shows the page as a title page,
// a blank canvas, a document or media page, or a picture page.
#include <QImage>
#include <functional>
#include <string>

class QTextEdit;

namespace show {

class TForm1;

// --- Page state that only the engine keeps ---
// True while LoadPage runs (it may pump messages inside a transition,
// command or script; input meanwhile is deferred by the navigation).
inline bool PageLoading = false;

// Shows the page PageIndex of the prepared show.
void LoadPage();
// Draws a title page from its block of "titel.txt" (Memo2); line is the
// page file, ";" and the page text.
void DrawTitlePage(const std::string& line);
// Shows or hides the caption panel Panel5.
void ShowPageCaption(const std::string& entry, const std::string& pageText);
// Replaces every occurrence (case-sensitive) through the selection, so the
// formatting around it stays. The search goes on after each inserted
// replacement. Returns the number of replacements.
int ReplaceAllInPageText(QTextEdit* edit, const std::string& search, const std::string& replacement);

// --- Pure parts, for the engine and its tests ---
// Colour code (0 or 1) and font size (8..36, else 16) of a title page's text.
struct TitleStyle {
  int colorCode = 0;
  int fontSize = 16;
};
TitleStyle ParseTitleStyle(const std::string& pageText);
// Block number of a title entry: the name before ".jpg" from its sixth character on.
std::string TitleBlockNumber(const std::string& entry);
// The title's own rich text file: the entry up to its first "." plus "rtf".
std::string TitleRtfName(const std::string& entry);
// The caption: trimmed, cut before the first ";" and then before the first ",".
std::string PageCaption(const std::string& pageText);
// True when the file's last extension is one of the page kinds the desktop
// may open: documents, videos, texts and sounds.
bool IsOpenablePageFile(const std::string& name);
// Blending steps of a transition speed 1..9; other speeds give -1.
int BlendStepForSpeed(int speed);
// The black canvas of a document page for the screen height.
void TextCanvasSize(int screenHeight, int& width, int& height);

// Message for a page file the desktop cannot open.
std::string NotFoundMessage(const std::string& entry);
// Message for a picture that cannot be decoded.
std::string UndecodableMessage(const std::string& entry);

// Opens a document page with the desktop; returns the shell's result
// (32 or more is success). Tests replace it.
inline std::function<int(const std::string& path)> OpenPageDocument;

// Names of sounds and internal videos; set their media flag.
bool IsMp3File(const std::string& name);
bool IsWmvFile(const std::string& name);

}  // namespace show
