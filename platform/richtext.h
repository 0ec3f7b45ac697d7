#pragma once
// Rich text in a QTextDocument: loading RTF (or plain text) into a document
// or text edit, saving a document as RTF, reading its text as 1252 lines, and
// moving formatted passages between editors without the system clipboard.
//
// Fonts are drawn with the free metric-compatible families (Arial ->
// Liberation Sans, Courier New -> Liberation Mono, see FontFamilyFor), while
// the name the document asked for stays on each character (RichFontName), so
// the program's rules that depend on "Courier New" see that name.
#include <QTextCharFormat>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <string>
#include <vector>

#include "platform/rtf.h"

class QTextDocument;
class QTextEdit;

namespace platform {

// Character-format property holding the font name as the document wrote it
// (a QString of the 1252 name).
inline constexpr int kRichFontNameProperty = QTextFormat::UserProperty + 0x5254;

// Replaces the document's content. Runs without a font or size (plain text)
// take the document's default font.
void LoadRtfDocument(QTextDocument* document, const RtfDocument& rtf);
// RTF or, when the bytes do not start with "{\rtf", plain text.
void LoadRichText(QTextDocument* document, const std::string& bytes);
void LoadRichText(QTextEdit* edit, const std::string& bytes);

// The document as the RTF model: each character's font name, size, style and
// colour, each paragraph's alignment and indents.
RtfDocument ToRtfDocument(const QTextDocument* document);
std::string SaveRichText(const QTextDocument* document);

// The font name of a character format: the name the document asked for, or
// for text typed with the default font the program's name of that family
// ("Liberation Mono" -> "Courier New").
std::string RichFontName(const QTextCharFormat& format, const QTextDocument* document);
// Sets the drawn family and the kept name together; every change of a
// character's font goes through here so the two never disagree.
void SetRichFontName(QTextCharFormat& format, const std::string& name);
// Point size of a character format, the document's default when unset.
double RichFontSize(const QTextCharFormat& format, const QTextDocument* document);
// The character format at a caret position (of the character before it, as
// the caret takes over when typing).
QTextCharFormat RichFormatAt(const QTextDocument* document, int position);

// Lines of the document in 1252: paragraphs and line breaks each end a line;
// an empty document has none. Characters 1252 lacks read as '?'.
std::vector<std::string> RichPlainLines(const QTextDocument* document);
// The same lines joined by "\r\n".
std::string RichPlainText(const QTextDocument* document);

// The formatted passage from start to end (document positions, clamped).
QTextDocumentFragment RichRange(const QTextDocument* document, int start, int end);
// Inserts a passage at the edit's caret, also into a read-only edit; the
// caret ends behind it.
void InsertRichFragment(QTextEdit* target, const QTextDocumentFragment& fragment);
// Copies the passage start..end of source to target's caret. Never touches
// the system clipboard.
void CopyRichRange(const QTextEdit* source, int start, int end, QTextEdit* target);

}  // namespace platform
