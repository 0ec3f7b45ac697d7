#pragma once
// The show list: splitting its lines into pages, the page-text item lists,
// the block files, and bringing the show window into and out of a show.
#include <array>
#include <string>
#include <vector>

#include "show/showstate.h"

class QPlainTextEdit;
class QTextEdit;

namespace show {

struct ShowListLine {
  std::string pageFile;
  std::string pageText;
};
// Trimmed; split at the first ";" into page file and page text, each trimmed.
ShowListLine SplitShowListLine(const std::string& line);
// PageFiles, PageTexts and PageCount from the lines of the show list.
void BuildPageLists(const std::vector<std::string>& lines);

// Element 0 the count as decimal text, 1..100 the trimmed comma items.
// Items past the hundredth are counted but not kept.
void SplitPageArgs(const std::string& text, std::array<std::string, kPageListSize>& args);
// Element 0 the count, or 0 when an item is not an integer; 1..100 the values.
void ParsePageNumbers(const std::string& text, std::array<int, kPageListSize>& numbers);

// The text of block number of a block file's text (lines joined with CR LF):
// after the first "#" + number and the two characters that follow it, up to
// the next "#". False when the marker does not occur; a block without a
// later "#" is empty.
bool FindBlock(const std::string& fileText, const std::string& number, std::string& block);
// The lines of a memo joined with CR LF, as the block readers expect them.
std::string MemoText(const QPlainTextEdit* memo);

// The target's text becomes the source's, through RTF with its formatting,
// or as plain text when the source takes no rich text.
void CopyRichText(const QTextEdit* source, QTextEdit* target);

// The show-wide files found in the show folder by the last PrepareShow.
struct ShowFiles {
  bool backsound = false, title = false, infotext = false, script = false, asktext = false,
       search = false;
};
// Sets the show flags from the files present (pure part of PrepareShow).
// searchText is the text of "search.txt" when present.
void SetShowFlags(const ShowFiles& files, const std::string& searchText);

// The exam-mode message.
std::string ExamModeMessage();

// Builds the pages from TForm1.RichEdit1, switches the window into its show
// form and loads the show-wide files from ShowDir.
void PrepareShow();
// Back to the idle window.
void ResetShow();

}  // namespace show
