/*
 * Converts between the RTF model and QTextDocument in both directions and copies text or formatted
 * ranges out of documents. Loading parses bytes with ReadRtf and builds blocks through a cursor;
 * saving walks blocks and fragments back into the model and hands it to WriteRtf. The two
 * directions must mirror each other: lengths are twips in the model and pixels in Qt, a line break
 * is '\\v' on one side and a line separator on the other, and the font name travels in a property
 * beside the drawn family.
 */
#include "platform/richtext.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/cp1252.h"

namespace platform {
namespace {

// Twips at 96 pixels per inch: 1440 twips are 96 pixels.
constexpr double kTwipsPerPixel = 15.0;

// Uses the run's Unicode codes only when there is exactly one per byte; otherwise each byte is
// translated from the code page.
QString RunText(const RtfRun& run) {
  const bool withUnicode = run.unicode.size() == run.text.size();
  std::u32string codes;
  codes.reserve(run.text.size());
  for (std::size_t i = 0; i < run.text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(run.text[i]);
    char32_t code = withUnicode ? run.unicode[i] : Cp1252ToUnicode(byte);
    // Qt would turn CR and LF into paragraph ends; inside a paragraph they
    // can only be line breaks.
    if (code == '\v' || code == '\r' || code == '\n') code = QChar::LineSeparator;
    codes.push_back(code);
  }
  // Codes above U+FFFF become two QChars, so the result can be longer than the run.
  return QString::fromUcs4(codes.data(), static_cast<qsizetype>(codes.size()));
}

// An empty font name or a size of 0 stays unset, so the document's default font shows through.
// Weight and the other styles are set even when off, which overrides a default font that has them
// on. The colour gets an opaque alpha: 0x112233 becomes 0xFF112233.
QTextCharFormat CharFormatOf(const RtfCharFormat& f) {
  QTextCharFormat format;
  if (!f.font.empty()) SetRichFontName(format, f.font);
  if (f.size > 0) format.setFontPointSize(f.size);
  format.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(f.italic);
  format.setFontUnderline(f.underline);
  format.setFontStrikeOut(f.strikeOut);
  format.setForeground(QColor::fromRgb(static_cast<QRgb>(0xFF000000u | f.color)));
  return format;
}

QTextBlockFormat BlockFormatOf(const RtfParagraph& p) {
  QTextBlockFormat format;
  switch (p.align) {
    case RtfAlign::Left: format.setAlignment(Qt::AlignLeft); break;
    case RtfAlign::Center: format.setAlignment(Qt::AlignHCenter); break;
    case RtfAlign::Right: format.setAlignment(Qt::AlignRight); break;
    case RtfAlign::Justify: format.setAlignment(Qt::AlignJustify); break;
  }
  // 720 twips become 48 pixels. A negative first indent stays negative and gives a hanging indent.
  format.setLeftMargin(p.leftIndent / kTwipsPerPixel);
  format.setRightMargin(p.rightIndent / kTwipsPerPixel);
  format.setTextIndent(p.firstIndent / kTwipsPerPixel);
  format.setTopMargin(p.spaceBefore / kTwipsPerPixel);
  format.setBottomMargin(p.spaceAfter / kTwipsPerPixel);
  if (!p.tabStops.empty()) {
    QList<QTextOption::Tab> tabs;
    for (int t : p.tabStops) tabs.append(QTextOption::Tab(t / kTwipsPerPixel, QTextOption::LeftTab));
    format.setTabPositions(tabs);
  }
  return format;
}

// Rounds to the nearest twip, because a value such as 100 / 15 has no exact binary form and
// truncating the product could lose a twip on each load and save.
int Twips(qreal pixels) { return static_cast<int>(std::lround(pixels * kTwipsPerPixel)); }

// The program's name of a drawn family, for text without a kept name.
std::string ProgramFontName(const std::string& family) {
  // The order decides: when several names are drawn with the same family, the first one listed is
  // the answer. An unlisted family is returned as it is.
  for (const char* name : {"Arial", "Courier New", "Times New Roman", "Arial Narrow", "MS LineDraw"})
    if (FontFamilyFor(name) == family) return name;
  return family;
}

RtfCharFormat ModelFormat(const QTextCharFormat& format, const QTextDocument* document) {
  RtfCharFormat f;
  f.font = RichFontName(format, document);
  f.size = RichFontSize(format, document);
  // Fills whatever the format leaves open from the default font, so the model gets the styles as
  // they are drawn.
  QFont font = format.font().resolve(document->defaultFont());
  // Qt has many weights, the model only bold or not: DemiBold and heavier count as bold, Medium
  // does not.
  f.bold = font.weight() >= QFont::DemiBold;
  f.italic = font.italic();
  f.underline = font.underline();
  f.strikeOut = font.strikeOut();
  // Without a brush of its own the text keeps the model's default colour. The mask strips the
  // alpha, so 0xFF112233 becomes 0x112233.
  if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
    f.color = format.foreground().color().rgb() & 0xFFFFFF;
  return f;
}

}  // namespace

// Stores two names: the family Qt draws with, and the name as given, which RichFontName returns so
// that substituting a font does not change what is saved.
void SetRichFontName(QTextCharFormat& format, const std::string& name) {
  QString family = QString::fromStdString(FontFamilyFor(name));
  format.setFontFamilies(QStringList{family});
  format.setProperty(kRichFontNameProperty, FromCp1252(name));
}

// The kept name comes first, then the format's first family, then the default font's; the last two
// are mapped back to a program name.
std::string RichFontName(const QTextCharFormat& format, const QTextDocument* document) {
  if (format.hasProperty(kRichFontNameProperty))
    return ToCp1252(format.property(kRichFontNameProperty).toString());
  QStringList families = format.fontFamilies().toStringList();
  QString family = !families.isEmpty() ? families.front()
                   : document           ? document->defaultFont().family()
                                        : QString();
  return ProgramFontName(ToCp1252(family));
}

// The format's own size wins; without it and without a document the answer is 0. A default font
// set in pixels has no point size and is converted at 96 pixels per inch: 16 pixels are 12 points.
double RichFontSize(const QTextCharFormat& format, const QTextDocument* document) {
  if (format.hasProperty(QTextFormat::FontPointSize)) return format.fontPointSize();
  if (!document) return 0;
  QFont font = document->defaultFont();
  if (font.pointSizeF() > 0) return font.pointSizeF();
  return font.pixelSize() * 72.0 / 96.0;
}

// At a position inside a paragraph Qt answers with the format of the character before it. The
// count includes the final paragraph end, so an empty document has count 1 and every position
// clamps to 0.
QTextCharFormat RichFormatAt(const QTextDocument* document, int position) {
  QTextCursor cursor(const_cast<QTextDocument*>(document));
  cursor.setPosition(std::clamp(position, 0, document->characterCount() - 1));
  return cursor.charFormat();
}

void LoadRtfDocument(QTextDocument* document, const RtfDocument& rtf) {
  const bool undo = document->isUndoRedoEnabled();
  // Switching undo off also empties the undo history, so a user cannot step back into the previous
  // text. The caller's setting is restored at the end.
  document->setUndoRedoEnabled(false);
  document->clear();
  QTextOption option = document->defaultTextOption();
  option.setTabStopDistance(rtf.defaultTab / kTwipsPerPixel);
  document->setDefaultTextOption(option);
  QTextCursor cursor(document);
  cursor.beginEditBlock();
  QTextCharFormat lastFormat;
  for (std::size_t i = 0; i < rtf.paragraphs.size(); ++i) {
    const RtfParagraph& p = rtf.paragraphs[i];
    // An empty paragraph takes the format of the last text before it, so a blank line after 24
    // point text is as tall as that text.
    QTextCharFormat blockChars = p.runs.empty() ? lastFormat : CharFormatOf(p.runs.front().format);
    // A cleared document still has one block. The first paragraph reuses it; inserting a block
    // here would leave an empty paragraph on top.
    if (i == 0) {
      cursor.setBlockFormat(BlockFormatOf(p));
      cursor.setBlockCharFormat(blockChars);
    } else {
      cursor.insertBlock(BlockFormatOf(p), blockChars);
    }
    for (const RtfRun& run : p.runs) {
      if (run.text.empty()) continue;
      lastFormat = CharFormatOf(run.format);
      cursor.insertText(RunText(run), lastFormat);
    }
  }
  cursor.endEditBlock();
  document->setUndoRedoEnabled(undo);
}

void LoadRichText(QTextDocument* document, const std::string& bytes) {
  LoadRtfDocument(document, ReadRtf(bytes));
}

void LoadRichText(QTextEdit* edit, const std::string& bytes) {
  LoadRichText(edit->document(), bytes);
  // A new cursor stands at position 0 with no selection, so the edit starts at the top of the
  // loaded text.
  QTextCursor cursor(edit->document());
  edit->setTextCursor(cursor);
}

RtfDocument ToRtfDocument(const QTextDocument* document) {
  RtfDocument rtf;
  rtf.isRtf = true;
  rtf.defaultTab = Twips(document->defaultTextOption().tabStopDistance());
  // Falls back to 720 twips, half an inch, so the model never carries a zero or negative tab
  // distance.
  if (rtf.defaultTab <= 0) rtf.defaultTab = 720;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    RtfParagraph p;
    QTextBlockFormat bf = block.blockFormat();
    // Anything other than centre, right or justify, including an alignment never set, is written
    // as left.
    Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    p.align = (a & Qt::AlignHCenter)   ? RtfAlign::Center
              : (a & Qt::AlignRight)   ? RtfAlign::Right
              : (a & Qt::AlignJustify) ? RtfAlign::Justify
                                       : RtfAlign::Left;
    p.leftIndent = Twips(bf.leftMargin());
    p.rightIndent = Twips(bf.rightMargin());
    p.firstIndent = Twips(bf.textIndent());
    p.spaceBefore = Twips(bf.topMargin());
    p.spaceAfter = Twips(bf.bottomMargin());
    for (const QTextOption::Tab& tab : bf.tabPositions()) p.tabStops.push_back(Twips(tab.position));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      RtfCharFormat f = ModelFormat(fragment.charFormat(), document);
      // Going through UCS-4 makes a surrogate pair one code, so each character is passed on as one
      // byte with one code, the pairing RunText looks for when loading.
      for (char32_t code : fragment.text().toUcs4()) {
        if (code == QChar::LineSeparator) p.Append('\v', '\v', f);
        else p.Append(UnicodeToCp1252(code), code, f);
      }
    }
    rtf.paragraphs.push_back(std::move(p));
  }
  // An empty document has no paragraph, as reading an empty file gives.
  if (rtf.paragraphs.size() == 1 && rtf.paragraphs.front().runs.empty()) rtf.paragraphs.clear();
  return rtf;
}

std::string SaveRichText(const QTextDocument* document) { return WriteRtf(ToRtfDocument(document)); }

// A line break inside a paragraph splits lines just as a paragraph end does. An empty document
// gives no lines, but two empty paragraphs give two empty ones.
std::vector<std::string> RichPlainLines(const QTextDocument* document) {
  std::vector<std::string> lines;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    std::string line;
    for (char32_t code : block.text().toUcs4()) {
      if (code == QChar::LineSeparator) {
        lines.push_back(std::move(line));
        // A moved-from string has unspecified content, so it is emptied before reuse.
        line.clear();
      } else {
        line.push_back(static_cast<char>(UnicodeToCp1252(code)));
      }
    }
    lines.push_back(std::move(line));
  }
  if (lines.size() == 1 && lines.front().empty()) lines.clear();
  return lines;
}

// The separator stands between lines only, with none after the last: "a", "" and "b" give
// "a\\r\\n\\r\\nb".
std::string RichPlainText(const QTextDocument* document) {
  std::string out;
  std::vector<std::string> lines = RichPlainLines(document);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += lines[i];
  }
  return out;
}

// Out-of-range ends are clamped, as Qt refuses positions beyond the last. "Hello" has positions 0
// to 5, so 2 to 99 yields "llo". A start after the end selects the same text.
QTextDocumentFragment RichRange(const QTextDocument* document, int start, int end) {
  const int last = document->characterCount() - 1;
  QTextCursor cursor(const_cast<QTextDocument*>(document));
  cursor.setPosition(std::clamp(start, 0, last));
  cursor.setPosition(std::clamp(end, 0, last), QTextCursor::KeepAnchor);
  return cursor.selection();
}

void InsertRichFragment(QTextEdit* target, const QTextDocumentFragment& fragment) {
  // textCursor() returns a copy, so the moved cursor has to be set back for the caret to end up
  // behind the inserted text.
  QTextCursor cursor = target->textCursor();
  cursor.insertFragment(fragment);
  target->setTextCursor(cursor);
}

// The fragment is a finished copy before anything is inserted, so source and target may be the
// same edit.
void CopyRichRange(const QTextEdit* source, int start, int end, QTextEdit* target) {
  InsertRichFragment(target, RichRange(source->document(), start, end));
}

}  // namespace platform
