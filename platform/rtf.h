#pragma once
// Rich text files: our own reader and writer for the RTF the show files are
// written in. Plain C++ without Qt, so the reader can be fuzzed on its own;
// platform/richtext.h moves the model in and out of a QTextDocument.
//
// Text is code page 1252: the program searches it for its markers ("#3",
// "[", "{name}", "~" ...). In RTF those braces and the backslash are written
// escaped (\{ \} \\) and read back here as the plain characters.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// 0x00RRGGBB.
using RtfColor = std::uint32_t;

struct RtfCharFormat {
  std::string font;     // font name exactly as the file has it; "" = the control's default
  double size = 0;      // points (\fs is half-points); 0 = the control's default
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  RtfColor color = 0;   // the automatic colour reads as black

  bool operator==(const RtfCharFormat&) const = default;
};

// A run of characters of one format. '\t' is a tab, '\v' a line break inside
// the paragraph (\line), 0xA0 a non-breaking space, 0xAD an optional hyphen.
struct RtfRun {
  std::string text;        // code page 1252; characters 1252 lacks are '?'
  // The same characters as Unicode code points, one per byte of text, so a
  // Greek letter from \u shows as itself although the program reads '?'.
  // Ignored unless it has exactly as many entries as text.
  std::u32string unicode;
  RtfCharFormat format;
};

enum class RtfAlign { Left, Center, Right, Justify };

struct RtfParagraph {
  std::vector<RtfRun> runs;
  RtfAlign align = RtfAlign::Left;
  // Twips (1/1440 inch); firstIndent is relative to leftIndent and may be negative.
  int leftIndent = 0;
  int rightIndent = 0;
  int firstIndent = 0;
  int spaceBefore = 0;
  int spaceAfter = 0;
  std::vector<int> tabStops;  // twips from the left edge, ascending as written

  std::string PlainText() const;
  // Appends one character, joining it to the last run when the format matches.
  void Append(unsigned char byte, char32_t code, const RtfCharFormat& format);
  void Append(const std::string& text1252, const RtfCharFormat& format);
};

struct RtfDocument {
  bool isRtf = false;  // false: the bytes were read as plain text
  int defaultTab = 720;  // twips between the default tab stops (\deftab)
  std::vector<RtfParagraph> paragraphs;

  // Paragraphs and line breaks as "\r\n"-separated text.
  std::string PlainText() const;
};

// Reads RTF; bytes that do not start with "{\rtf" are plain text whose lines
// (CR LF, LF or CR) become paragraphs of one unformatted run each. Never
// fails: damaged RTF gives whatever text could be read.
RtfDocument ReadRtf(const std::string& bytes);

// Writes RTF that ReadRtf reads back with the same paragraphs, text and
// character formats. Paragraphs end with \par.
std::string WriteRtf(const RtfDocument& document);

}  // namespace platform
