/*
 * Pins down how RTF is read, written and carried into a QTextDocument and back. ReadRtf turns
 * bytes into paragraphs of runs, and small helpers look up formats and paragraphs in the result.
 * The write tests go through WriteRtf and ReadRtf again, the rich text tests through
 * LoadRtfDocument and ToRtfDocument, and ExpectSameDocument compares both ends character by
 * character. Rtf() wraps a body in a fixed header, so expected fonts and colours refer to that
 * header's tables. Fixtures are .rtf files with the expected text in a .txt of the same name.
 */
#include "platform/rtf.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/richtext.h"

namespace {

using platform::ReadRtf;
using platform::RtfAlign;
using platform::RtfCharFormat;
using platform::RtfDocument;
using platform::RtfParagraph;
using platform::WriteRtf;

// The body follows a complete header: \f0 is Arial and the default font, \f1 Courier New, \cf1 the
// colour 0xC80000 and \cf2 0x0000FF. The colour table opens with an empty entry, so index 0 is the
// automatic colour.
std::string Rtf(const std::string& body) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
         "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue255;}" +
         body + "}";
}

// Binary mode keeps CR LF and 1252 bytes as they are, which the comparisons with the expected
// texts depend on.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::filesystem::path kFixtures = RTF_FIXTURE_DIR;

// One character with the format it carries.
struct Char {
  // The Windows-1252 byte, with a question mark where that code page lacks the character; code
  // keeps the real one. For the euro sign these are 0x80 and U+20AC, for alpha 0x3F and U+03B1.
  unsigned char byte;
  char32_t code;
  RtfCharFormat format;
  bool operator==(const Char&) const = default;
};

// Flattens the runs of each paragraph, so two documents that split the same text into different
// runs still compare equal. Paragraph ends stay visible through the outer vector.
std::vector<std::vector<Char>> Chars(const RtfDocument& doc) {
  std::vector<std::vector<Char>> out;
  for (const RtfParagraph& p : doc.paragraphs) {
    out.emplace_back();
    for (const auto& run : p.runs) {
      EXPECT_EQ(run.unicode.size(), run.text.size());
      for (std::size_t i = 0; i < run.text.size(); ++i)
        out.back().push_back({static_cast<unsigned char>(run.text[i]), run.unicode[i], run.format});
    }
  }
  return out;
}

// The format of the first character of the first occurrence of text.
RtfCharFormat FormatOf(const RtfDocument& doc, const std::string& text) {
  for (const RtfParagraph& p : doc.paragraphs) {
    std::string plain;
    // One pointer per character, so a match that spans several runs still leads to the run of its
    // first character. The pointers lead into doc, but the result is a copy.
    std::vector<const RtfCharFormat*> formats;
    for (const auto& run : p.runs)
      for (char c : run.text) {
        plain.push_back(c);
        formats.push_back(&run.format);
      }
    std::size_t at = plain.find(text);
    if (at != std::string::npos) return *formats[at];
  }
  ADD_FAILURE() << "text not found: " << text;
  return {};
}

// Returns a pointer into doc, so the document has to outlive it. Without a match a failure is
// recorded and the result is null.
const RtfParagraph* ParagraphWith(const RtfDocument& doc, const std::string& text) {
  for (const RtfParagraph& p : doc.paragraphs)
    if (p.PlainText().find(text) != std::string::npos) return &p;
  ADD_FAILURE() << "paragraph not found: " << text;
  return nullptr;
}

// --- Reading ---------------------------------------------------------------

struct TextCase {
  const char* what;
  std::string rtf;
  std::string plain;
};

TEST(RtfRead, ControlWordsGiveTheirCharacters) {
  // Literals such as "a\xA0" "b" are split because a C++ hex escape takes in every hex digit that
  // follows and would swallow the b. In the half hex case only the 4 is a digit, so the byte is
  // 0x04 and the x remains text. Each cell gives a tab and the row a line end.
  const std::vector<TextCase> cases = {
      {"par ends a paragraph", Rtf("a\\par b"), "a\r\nb"},
      {"final par adds no empty paragraph", Rtf("a\\par "), "a"},
      {"empty paragraphs count", Rtf("a\\par\\par b\\par"), "a\r\n\r\nb"},
      {"backslash-newline is a par", Rtf("a\\\r\nb"), "a\r\nb"},
      {"line is a line break", Rtf("a\\line b"), "a\r\nb"},
      {"tab", Rtf("a\\tab b"), "a\tb"},
      {"raw newlines are not text", Rtf("a\r\nb\nc"), "abc"},
      {"one blank after a word is its delimiter", Rtf("\\b  x"), " x"},
      {"hex in 1252", Rtf("\\'e4\\'DF\\'80\\'b5"), "\xE4\xDF\x80\xB5"},
      {"half a hex escape stops at the non-digit", Rtf("\\'4x"), "\x04x"},
      {"non-breaking space, optional and non-breaking hyphen", Rtf("a\\~b\\-c\\_d"), "a\xA0" "b\xAD" "c-d"},
      {"quotes and dashes", Rtf("\\lquote\\rquote\\ldblquote\\rdblquote\\endash\\emdash\\bullet"),
       "\x91\x92\x93\x94\x96\x97\x95"},
      {"escaped braces and backslash are plain characters", Rtf("\\{bild1\\} C:\\\\x"), "{bild1} C:\\x"},
      {"table cells and rows", Rtf("a\\cell b\\cell\\row c"), "a\tb\t\r\nc"},
      {"unknown words are ignored, their text kept", Rtf("{\\foo keep}\\bar1 me"), "keepme"},
      {"text after the document's group is not read", Rtf("in") + "out", "in"},
      {"an unterminated file keeps what it has", "{\\rtf1 abc{\\b def", "abcdef"},
      {"the document's closing brace ends reading", "{\\rtf1 abc}}def", "abc"},
      {"a backslash at the very end", "{\\rtf1 abc\\", "abc"},
  };
  for (const auto& c : cases) {
    RtfDocument doc = ReadRtf(c.rtf);
    EXPECT_TRUE(doc.isRtf) << c.what;
    EXPECT_EQ(doc.PlainText(), c.plain) << c.what;
  }
}

TEST(RtfRead, UnicodeSkipsItsFallback) {
  const std::vector<TextCase> cases = {
      {"default uc1", Rtf("\\u8364?x"), "\x80x"},
      {"fallback as a hex escape", Rtf("K\\u246\\'f6ln"), "K\xF6ln"},
      {"uc2 drops two characters", Rtf("\\uc2\\u228 aeb"), "\xE4" "b"},
      {"uc0 drops nothing", Rtf("\\uc0\\u228 b"), "\xE4" "b"},
      {"a control word counts as one fallback character", Rtf("\\uc1\\u228\\tab b"), "\xE4" "b"},
      {"a closing brace ends the fallback", Rtf("{\\uc3\\u228 a}bc"), "\xE4" "bc"},
      {"uc is scoped to its group", Rtf("{\\uc2 x}\\u228 ab"), "x\xE4" "b"},
      {"negative values are above 32767", Rtf("\\u-3913?"), "?"},
      {"characters 1252 lacks become a question mark", Rtf("\\u945?\\u8211-"), "?\x96"},
      {"a surrogate pair is one character", Rtf("\\u-10179?\\u-8704?!"), "?!"},
      {"a lone high surrogate is one character", Rtf("\\u-10179?x"), "?x"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadRtf(c.rtf).PlainText(), c.plain) << c.what;

  // The byte text holds two question marks and 0x80 here; only unicode tells alpha and the emoji
  // apart.
  RtfDocument doc = ReadRtf(Rtf("\\u945?\\u-10179?\\u-8704?\\u8364?"));
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  EXPECT_EQ(doc.paragraphs[0].runs[0].unicode, std::u32string(U"\u03B1\U0001F600\u20AC"));
}

TEST(RtfRead, SkippedDestinationsAndBinaryData) {
  // A \* marks a group that a reader may drop when it does not know it. For \bin6 the six bytes
  // after the blank are }{\\x} and none of them opens or closes a group; the brace after them ends
  // the picture, and b is text again.
  const std::vector<TextCase> cases = {
      {"starred destination", Rtf("a{\\*\\generator Writer;}b{\\*\\unknownthing {x}y}c"), "abc"},
      {"info", Rtf("{\\info{\\title Titel}{\\author X}}text"), "text"},
      {"stylesheet", Rtf("{\\stylesheet{\\s0 Normal;}{\\s1 Heading;}}text"), "text"},
      {"picture hex data", Rtf("a{\\pict\\pngblip\\picw4 89504e470d0a}b"), "ab"},
      {"field instruction skipped, result kept",
       Rtf("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Link}}"), "Link"},
      {"header and footnote", Rtf("{\\header Kopf}a{\\footnote Fuss}b"), "ab"},
      {"bin skips its bytes, braces included", Rtf("a{\\pict\\bin6 }{\\\\x}}b"), "ab"},
      {"bin in the text skips its bytes too", Rtf("a\\bin3 xyzb"), "ab"},
      {"bin longer than the file", Rtf("a\\bin99999 xyz"), "a"},
      {"bin counts as one fallback character", Rtf("\\u228\\bin2 xyb"), "\xE4" "b"},
      {"list text is kept", Rtf("{\\listtext\\pard\\plain \\u8226\\'95\\tab}Punkt"), "\x95\tPunkt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadRtf(c.rtf).PlainText(), c.plain) << c.what;
}

TEST(RtfRead, NotRtfReadsAsPlainText) {
  // The RTF header must stand at the very first byte; one blank before it makes the whole input
  // text, braces and all. CR LF, CR and LF each end a line, and a line end at the very end adds no
  // empty paragraph.
  const std::vector<TextCase> cases = {
      {"CR LF lines", "Zeile 1\r\n{\\b Zeile} 2\r\n", "Zeile 1\r\n{\\b Zeile} 2"},
      {"LF and CR lines", "a\nb\rc", "a\r\nb\r\nc"},
      {"empty lines stay", "a\r\n\r\nb", "a\r\n\r\nb"},
      {"leading blank before the header", " {\\rtf1 x}", " {\\rtf1 x}"},
      {"other header", "{\\urtf1 x}", "{\\urtf1 x}"},
      {"1252 bytes untouched", "\xE4\x80\t\xA0", "\xE4\x80\t\xA0"},
  };
  for (const auto& c : cases) {
    RtfDocument doc = ReadRtf(c.rtf);
    EXPECT_FALSE(doc.isRtf) << c.what;
    EXPECT_EQ(doc.PlainText(), c.plain) << c.what;
    for (const auto& p : doc.paragraphs)
      for (const auto& run : p.runs) EXPECT_EQ(run.format, RtfCharFormat{}) << c.what;
  }
  EXPECT_TRUE(ReadRtf("").paragraphs.empty());
}

TEST(RtfRead, MarkerSplitAcrossGroupsIsOneStretchOfText) {
  RtfDocument doc = ReadRtf(Rtf("x{\\b \\\\}{\\i \\{}bild{\\b \\\\}{\\i \\}}y"));
  EXPECT_EQ(doc.PlainText(), "x\\{bild\\}y");
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  // Five formats alternate, yet the search sees "\{" and "\}" unbroken.
  EXPECT_TRUE(FormatOf(doc, "\\{").bold);
  // FormatOf answers for the first character of its match, so {b asks about the italic brace and
  // not about the b.
  EXPECT_TRUE(FormatOf(doc, "{b").italic);
  EXPECT_FALSE(FormatOf(doc, "bild").bold);
}

TEST(RtfRead, CharacterFormats) {
  // \fs counts half points, so 28 is 14 pt and 21 is 10.5 pt. After \b0 the first blank is the
  // delimiter and the second is text.
  RtfDocument doc = ReadRtf(Rtf(
      "\\f0\\fs28 normal {\\b fett\\b0  nicht} {\\i kursiv} {\\ul unter\\ulnone  aus} {\\uldb doppelt} "
      "{\\strike durch} {\\f1\\fs21 courier} {\\cf1 rot} {\\cf2\\b blau} {\\cf9 ohne} "
      "{\\b\\i\\plain schlicht} {\\fs0 null} {\\f7 fehlt} {\\b1 eins}"));
  RtfCharFormat base{"Arial", 14};
  EXPECT_EQ(FormatOf(doc, "normal"), base);
  // Starts from base and changes only the named fields, so each comparison also proves that the
  // other fields stayed as they were.
  auto with = [&](auto change) {
    RtfCharFormat f = base;
    change(f);
    return f;
  };
  EXPECT_EQ(FormatOf(doc, "fett"), with([](auto& f) { f.bold = true; }));
  EXPECT_EQ(FormatOf(doc, "nicht"), base);
  EXPECT_EQ(FormatOf(doc, "kursiv"), with([](auto& f) { f.italic = true; }));
  EXPECT_EQ(FormatOf(doc, "unter"), with([](auto& f) { f.underline = true; }));
  EXPECT_EQ(FormatOf(doc, "aus"), base);
  EXPECT_EQ(FormatOf(doc, "doppelt"), with([](auto& f) { f.underline = true; }));
  EXPECT_EQ(FormatOf(doc, "durch"), with([](auto& f) { f.strikeOut = true; }));
  EXPECT_EQ(FormatOf(doc, "courier"), with([](auto& f) {
              f.font = "Courier New";
              f.size = 10.5;
            }));
  EXPECT_EQ(FormatOf(doc, "rot"), with([](auto& f) { f.color = 0xC80000; }));
  EXPECT_EQ(FormatOf(doc, "blau"), with([](auto& f) {
              f.color = 0x0000FF;
              f.bold = true;
            }));
  EXPECT_EQ(FormatOf(doc, "ohne"), base) << "a colour past the table is automatic";
  EXPECT_EQ(FormatOf(doc, "schlicht"), (RtfCharFormat{"Arial", 12})) << "\\plain: default font, 12 pt";
  EXPECT_EQ(FormatOf(doc, "null"), with([](auto& f) { f.size = 12; })) << "\\fs0 is the default size";
  // A font number missing from the table gives an empty name and not the default font.
  EXPECT_EQ(FormatOf(doc, "fehlt"), with([](auto& f) { f.font = ""; }));
  EXPECT_EQ(FormatOf(doc, "eins"), with([](auto& f) { f.bold = true; }));
  EXPECT_EQ(FormatOf(doc, " "), base) << "group ends restore the format";
}

TEST(RtfRead, FontTablesKeepNamesExactly) {
  // Ungrouped entries, a name that is never terminated, alternative names and
  // escapes inside names, and the default font chosen by \deff.
  RtfDocument doc = ReadRtf(
      "{\\rtf1\\deff2{\\fonttbl\\f0\\fswiss Helvetica;\\f1 Courier New ;"
      "{\\f2\\froman{\\*\\panose 02020603}Times New Roman{\\*\\falt Liberation Serif};}"
      "{\\f3 Caf\\'e9 Sans}{\\f4\\fcharset2 Symbol;}}"
      "a{\\f1 b}{\\f0 c}{\\f3 d}{\\f4 e\\u61505 x}}");
  // \deff2 selects the entry numbered 2, whose nested \panose and \falt groups must leave no trace
  // in the name.
  EXPECT_EQ(FormatOf(doc, "a").font, "Times New Roman");
  EXPECT_EQ(FormatOf(doc, "b").font, "Courier New");
  EXPECT_EQ(FormatOf(doc, "c").font, "Helvetica");
  EXPECT_EQ(FormatOf(doc, "d").font, "Caf\xE9 Sans");
  // Symbol fonts write their own byte as a private-use code point.
  EXPECT_EQ(doc.PlainText(), "abcdeA");
}

TEST(RtfRead, ParagraphFormats) {
  // Paragraph settings carry over to the next paragraph until \pard or another word replaces them,
  // and the end of a group undoes what the group set. That is why the \qc inside the braces has no
  // effect: its group is closed before the \par comes.
  RtfDocument doc = ReadRtf(Rtf(
      "\\qc mitte\\par \\pard\\qr rechts\\par \\qj\\li720\\ri360\\fi-283\\sb120\\sa240 block\\par "
      "\\pard links\\par {\\qc in der Gruppe}\\par \\tx1134\\tqr\\tx5670 tabs\\par\\pard\\qc offen"));
  auto align = [&](const char* text) { return ParagraphWith(doc, text)->align; };
  EXPECT_EQ(align("mitte"), RtfAlign::Center);
  EXPECT_EQ(align("rechts"), RtfAlign::Right);
  EXPECT_EQ(align("block"), RtfAlign::Justify);
  EXPECT_EQ(align("links"), RtfAlign::Left);
  // The format in force at the paragraph's end counts.
  EXPECT_EQ(align("in der Gruppe"), RtfAlign::Left);
  EXPECT_EQ(align("offen"), RtfAlign::Center) << "the last paragraph without \\par";
  // Indents and spacing stay in the file's unit, twips, 1440 to the inch: 720 is half an inch, and
  // the negative first indent lets the first line hang out to the left.
  const RtfParagraph* block = ParagraphWith(doc, "block");
  EXPECT_EQ(block->leftIndent, 720);
  EXPECT_EQ(block->rightIndent, 360);
  EXPECT_EQ(block->firstIndent, -283);
  EXPECT_EQ(block->spaceBefore, 120);
  EXPECT_EQ(block->spaceAfter, 240);
  EXPECT_EQ(ParagraphWith(doc, "links")->leftIndent, 0) << "\\pard resets";
  // \tqr asks for a right-aligned stop; only the positions are kept.
  EXPECT_EQ(ParagraphWith(doc, "tabs")->tabStops, (std::vector<int>{1134, 5670}));
  EXPECT_TRUE(ParagraphWith(doc, "offen")->tabStops.empty());
  EXPECT_EQ(doc.defaultTab, 720);
  EXPECT_EQ(ReadRtf(ReadFile(kFixtures / "libreoffice-block.rtf")).defaultTab, 709);
}

TEST(RtfRead, HostileInputStaysBounded) {
  // Deep nesting beyond the kept depth, huge numbers and counts.
  std::string deep = "{\\rtf1 " + std::string(100000, '{') + "\\b x" + std::string(100000, '}') + "y}";
  // Groups beyond the kept depth still have to be counted. Otherwise the closing braces would end
  // the document too early, and the y after them would be lost.
  RtfDocument doc = ReadRtf(deep);
  EXPECT_EQ(doc.PlainText(), "xy");
  EXPECT_EQ(ReadRtf(Rtf("\\fs99999999999999999999 a\\li-99999999999999 b\\uc99999999 \\u65 c d")).PlainText(),
            "ab" "A");
  EXPECT_EQ(ReadRtf(Rtf("\\fs99999999999999 a")).paragraphs[0].runs[0].format.size, 1638);
}

// --- Fixtures written by real word processors --------------------------------

TEST(RtfFixtures, PlainTextMatchesExpected) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
    if (entry.path().extension() != ".rtf") continue;
    ++count;
    std::filesystem::path expected = entry.path();
    expected.replace_extension(".txt");
    RtfDocument doc = ReadRtf(ReadFile(entry.path()));
    EXPECT_TRUE(doc.isRtf) << entry.path();
    EXPECT_EQ(doc.PlainText(), ReadFile(expected)) << entry.path();
  }
  // Keeps the test from passing without any work when the folder holds no fixtures.
  EXPECT_GE(count, 4);
}

TEST(RtfFixtures, LibreOfficeFormatsAreRead) {
  RtfDocument doc = ReadRtf(ReadFile(kFixtures / "libreoffice-block.rtf"));
  EXPECT_EQ(FormatOf(doc, "#1"), (RtfCharFormat{"Arial", 14}));
  EXPECT_TRUE(FormatOf(doc, "Rhein").bold);
  EXPECT_EQ(FormatOf(doc, "[D\xFC").color, 0xC80000u);
  EXPECT_EQ(FormatOf(doc, "x = [3]"), (RtfCharFormat{"Courier New", 20}));
  EXPECT_EQ(FormatOf(doc, "[4]"), (RtfCharFormat{"Courier New", 20, false, true}));
  EXPECT_TRUE(FormatOf(doc, "Mitte").underline);
  EXPECT_EQ(FormatOf(doc, "Mitte").font, "Times New Roman");
  EXPECT_EQ(ParagraphWith(doc, "Mitte")->align, RtfAlign::Center);
  EXPECT_EQ(ParagraphWith(doc, "Rhein")->spaceAfter, 140);
  EXPECT_EQ(FormatOf(doc, "$ Skript").size, 10);

  RtfDocument list = ReadRtf(ReadFile(kFixtures / "libreoffice-list.rtf"));
  EXPECT_EQ(ParagraphWith(list, "pfel")->leftIndent, 709);
  // The first line begins 283 twips left of the indent, at 709 - 283 = 426, which leaves the
  // bullet hanging.
  EXPECT_EQ(ParagraphWith(list, "pfel")->firstIndent, -283);

  RtfDocument page = ReadRtf(ReadFile(kFixtures / "pandoc-page.rtf"));
  EXPECT_EQ(FormatOf(page, "[x=1").font, "Courier");
  EXPECT_EQ(FormatOf(page, "Hauptstadt"), (RtfCharFormat{"Helvetica", 12, true}));
  EXPECT_EQ(page.paragraphs[1].runs[1].unicode.size(), page.paragraphs[1].runs[1].text.size());
}

// --- Writing -----------------------------------------------------------------

RtfDocument Sample() {
  // Holds what gets lost easily: half points, markup characters in text and in a font name,
  // control bytes, characters outside 1252, an empty paragraph and a run without a font. In the
  // formats, font and size are followed by four flags and the colour.
  RtfDocument doc;
  doc.isRtf = true;
  doc.defaultTab = 709;
  RtfParagraph p1;
  p1.align = RtfAlign::Center;
  p1.leftIndent = 720;
  p1.firstIndent = -360;
  p1.spaceAfter = 140;
  p1.Append("#1 ", {"Arial", 14});
  p1.Append("fett", {"Arial", 14, true});
  p1.Append(" [K\xF6ln]", {"Courier New", 20.5, false, false, false, false, 0xC80000});
  RtfParagraph p2;
  p2.align = RtfAlign::Right;
  p2.rightIndent = 100;
  p2.spaceBefore = 60;
  p2.tabStops = {567, 2835};
  p2.Append("\\{bild\\} {x} ; \\\\", {"Times New Roman", 9, false, true, true, true, 0x0000FF});
  // The CR and LF are characters inside a run here. Raw newlines are dropped on reading, so the
  // writer has to put them in another form.
  p2.Append("\t\v\xA0\xAD\x80\x01\r\n", {"Arial", 12, true, true});
  // Byte and code point are given separately: 0x3F is the question mark 1252 falls back to, and
  // alpha must come back from the second value.
  p2.Append(0x3F, U'\u03B1', {"Arial", 12});
  p2.Append(0x3F, U'\U0001F600', {"Arial", 12});
  RtfParagraph empty;
  RtfParagraph p4;
  p4.Append("ohne Schrift", {"", 11});
  RtfParagraph p5;
  // Braces and a backslash in the name would break the font table unless they are escaped there
  // too.
  p5.Append("Schrift mit {Klammer} und \\", {"Od{d} \\Font", 8});
  doc.paragraphs = {p1, p2, empty, p4, p5};
  return doc;
}

void ExpectSameDocument(const RtfDocument& a, const RtfDocument& b) {
  // The assertion ends only this helper, before a shorter b could be indexed out of range; the
  // calling test goes on.
  ASSERT_EQ(a.paragraphs.size(), b.paragraphs.size());
  EXPECT_EQ(Chars(a), Chars(b));
  for (std::size_t i = 0; i < a.paragraphs.size(); ++i) {
    const RtfParagraph& x = a.paragraphs[i];
    const RtfParagraph& y = b.paragraphs[i];
    EXPECT_EQ(x.align, y.align) << i;
    EXPECT_EQ(x.leftIndent, y.leftIndent) << i;
    EXPECT_EQ(x.rightIndent, y.rightIndent) << i;
    EXPECT_EQ(x.firstIndent, y.firstIndent) << i;
    EXPECT_EQ(x.spaceBefore, y.spaceBefore) << i;
    EXPECT_EQ(x.spaceAfter, y.spaceAfter) << i;
    EXPECT_EQ(x.tabStops, y.tabStops) << i;
  }
  EXPECT_EQ(a.defaultTab, b.defaultTab);
}

TEST(RtfWrite, RoundTripKeepsTextAndEveryCharactersFormat) {
  RtfDocument doc = Sample();
  std::string rtf = WriteRtf(doc);
  RtfDocument back = ReadRtf(rtf);
  EXPECT_TRUE(back.isRtf);
  ExpectSameDocument(doc, back);
  EXPECT_EQ(WriteRtf(back), rtf) << "writing is stable";
  // Plain 7-bit output with the markers escaped.
  for (unsigned char c : rtf) EXPECT_LT(c, 0x80);
  // In the file each marker is a doubled backslash followed by an escaped brace.
  EXPECT_NE(rtf.find("\\\\\\{bild\\\\\\}"), std::string::npos);
}

TEST(RtfWrite, EveryByteSurvives) {
  RtfDocument doc;
  RtfParagraph p;
  // std::string(1, c) also carries the byte 0, where a C string would end. The range includes CR,
  // LF, braces, the backslash and bytes that 1252 leaves undefined, such as 0x81.
  for (int b = 0; b < 256; ++b) p.Append(std::string(1, static_cast<char>(b)), {"Arial", 12});
  doc.paragraphs = {p};
  ExpectSameDocument(doc, ReadRtf(WriteRtf(doc)));
}

TEST(RtfWrite, FixturesRoundTrip) {
  for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
    if (entry.path().extension() != ".rtf") continue;
    RtfDocument doc = ReadRtf(ReadFile(entry.path()));
    ExpectSameDocument(doc, ReadRtf(WriteRtf(doc)));
  }
}

TEST(RtfWrite, PlainTextDocumentKeepsItsLines) {
  // Read as plain text, the braces and the backslash are ordinary characters. WriteRtf has to
  // escape them, or the second reading would take them as markup.
  RtfDocument plain = ReadRtf("a{b}\r\n\r\nc\\d\t");
  EXPECT_EQ(ReadRtf(WriteRtf(plain)).PlainText(), "a{b}\r\n\r\nc\\d\t");
}

// --- Rich text in QTextDocument ----------------------------------------------

TEST(RichText, LoadsFixtureWithKeptFontNames) {
  QTextEdit edit;
  platform::LoadRichText(&edit, ReadFile(kFixtures / "libreoffice-block.rtf"));
  QTextDocument* doc = edit.document();
  EXPECT_EQ(platform::RichPlainText(doc), ReadFile(kFixtures / "libreoffice-block.txt"));
  EXPECT_EQ(edit.textCursor().position(), 0);
  // Twips become pixels at 96 per inch: 1440 / 96 = 15 twips to a pixel, so 709 give about 47.27.
  EXPECT_NEAR(doc->defaultTextOption().tabStopDistance(), 709 / 15.0, 1e-9);

  int at = doc->find("[3]").selectionStart();
  QTextCharFormat f = platform::RichFormatAt(doc, at + 1);
  EXPECT_EQ(platform::RichFontName(f, doc), "Courier New");
  // Two names go with the text: the one from the file, which RichFontName returns, and the family
  // from FontFamilyFor, which Qt draws with.
  EXPECT_EQ(f.fontFamilies().toStringList().value(0).toStdString(), platform::FontFamilyFor("Courier New"));
  EXPECT_EQ(platform::RichFontSize(f, doc), 20);
  QTextCharFormat red = platform::RichFormatAt(doc, doc->find("sseldorf").selectionStart());
  EXPECT_EQ(red.foreground().color(), QColor(200, 0, 0));
  EXPECT_EQ(doc->find("Mitte").block().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);

  std::vector<std::string> lines = platform::RichPlainLines(doc);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[3], "Mitte \x96 20 \x80 \\{ und \\} und \\\\") << "\\line ends a line too";
  EXPECT_EQ(lines[4], "zweite Zeile");
}

TEST(RichText, DocumentRoundTripKeepsEachCharacter) {
  RtfDocument doc = Sample();
  QTextDocument qdoc;
  platform::LoadRtfDocument(&qdoc, doc);
  RtfDocument back = platform::ToRtfDocument(&qdoc);
  // Runs without a font take the document's default font.
  std::string fallback = platform::RichFontName(QTextCharFormat(), &qdoc);
  // The expected document is changed here, not the result: Sample's run without a font must come
  // back under the name that an empty format has in this document.
  for (auto& p : doc.paragraphs)
    for (auto& run : p.runs)
      if (run.format.font.empty()) run.format.font = fallback;
  // Qt keeps CR and LF inside a paragraph only as line breaks.
  for (auto& p : doc.paragraphs)
    for (auto& run : p.runs)
      for (std::size_t i = 0; i < run.text.size(); ++i)
        if (run.text[i] == '\r' || run.text[i] == '\n') run.text[i] = '\v', run.unicode[i] = '\v';
  ExpectSameDocument(doc, back);
  ExpectSameDocument(back, ReadRtf(platform::SaveRichText(&qdoc)));
}

TEST(RichText, TypedTextGetsTheProgramsFontName) {
  QTextEdit edit;
  QFont font(QString::fromStdString(platform::FontFamilyFor("Courier New")));
  font.setPointSize(14);
  edit.document()->setDefaultFont(font);
  platform::LoadRichText(&edit, "Zeile\r\nzwei \x80");
  EXPECT_EQ(platform::RichPlainLines(edit.document()), (std::vector<std::string>{"Zeile", "zwei \x80"}));
  RtfDocument back = platform::ToRtfDocument(edit.document());
  EXPECT_EQ(FormatOf(back, "zwei"), (RtfCharFormat{"Courier New", 14}));

  // A new QTextDocument already has one empty block; it has to count as no text and not as one
  // empty line.
  QTextDocument empty;
  EXPECT_TRUE(platform::RichPlainLines(&empty).empty());
  EXPECT_TRUE(platform::ToRtfDocument(&empty).paragraphs.empty());
}

TEST(RichText, CopiesFormattedPassagesWithoutTheClipboard) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // A copy made through the clipboard would replace this text.
  clipboard->setText("the user's own clipboard");

  QTextEdit source;
  platform::LoadRichText(&source, Rtf("\\f0\\fs28 #1\\par \\qc\\f1\\fs40\\b [Wien]\\par\\pard\\f0 #2 rest"));
  QTextEdit target;
  target.setReadOnly(true);
  int from = source.document()->find("#1").selectionStart();
  // One less leaves out the paragraph break before #2. Positions 0 and 1 hold #1, 2 is a break, 3
  // to 8 hold [Wien], 9 is the next break and #2 starts at 10, so the range ends at 9 and no empty
  // line follows.
  int to = source.document()->find("#2").selectionStart() - 1;
  platform::CopyRichRange(&source, from, to, &target);

  EXPECT_EQ(clipboard->text().toStdString(), "the user's own clipboard");
  QTextDocument* doc = target.document();
  EXPECT_EQ(platform::RichPlainText(doc), "#1\r\n[Wien]");
  QTextCharFormat f = platform::RichFormatAt(doc, doc->find("Wien").selectionStart());
  EXPECT_EQ(platform::RichFontName(f, doc), "Courier New");
  EXPECT_EQ(platform::RichFontSize(f, doc), 20);
  EXPECT_EQ(f.fontWeight(), QFont::Bold);
  EXPECT_EQ(doc->find("Wien").block().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  // The count includes the block end Qt keeps at the end of a document, here 9 + 1 = 10, so the
  // last cursor position is 9.
  EXPECT_EQ(target.textCursor().position(), doc->characterCount() - 1);

  // Out-of-range positions are clamped, not a crash.
  QTextEdit whole;
  platform::CopyRichRange(&source, -5, 1 << 20, &whole);
  EXPECT_EQ(platform::RichPlainText(whole.document()), "#1\r\n[Wien]\r\n#2 rest");
}

}  // namespace
