/*
 * Parses RTF or plain text into paragraphs of equally formatted runs, and writes such paragraphs
 * back out as RTF. Reading is one forward pass: Run splits the bytes into braces, control words
 * and characters, handlers change the current group state, and Char sends each character to the
 * text, the font table or the colour table, depending on that state. Opening braces save the state
 * and closing braces restore it, so formatting is undone by leaving the group. Font and colour
 * numbers are looked up only when a character needs them. The writer first collects the fonts and
 * colours in use, then emits the tables and the paragraphs, relying on the reader's defaults for
 * whatever it leaves out.
 */
#include "platform/rtf.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <map>
#include <string_view>
#include <unordered_map>

#include "platform/codepage.h"

namespace platform {
namespace {

constexpr double kDefaultSize = 12;  // \fs24
constexpr double kMaxSize = 1638;    // what rich-edit controls accept
// Bounds the memory spent on nested groups, since each kept level holds a full copy of GroupState
// including its tab stops.
constexpr std::size_t kMaxDepth = 2000;

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

enum class Dest { Text, Skip, FontTable, ColorTable };

struct ParaFormat {
  RtfAlign align = RtfAlign::Left;
  int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
  std::vector<int> tabStops;
};

// Applied when reading and when writing; stops beyond the 64th are dropped. The list is copied
// with each saved group and each finished paragraph, so its length matters.
constexpr std::size_t kMaxTabStops = 64;

// What a group inherits from its parent and gets back at its closing brace.
struct GroupState {
  Dest dest = Dest::Text;
  int fontNo = -1;   // -1: the document's default font (\deff)
  int colorNo = 0;   // 0: automatic
  bool resolved = false;  // format.font and format.color match fontNo and colorNo
  // The font and color members are a cache filled by Resolve and may be stale while resolved is
  // false. Size and the style flags are set directly by their control words and are always
  // current.
  RtfCharFormat format{"", kDefaultSize};
  ParaFormat para;
  int uc = 1;  // fallback characters after \uN
};

struct Reader;
using Handler = void (*)(Reader&, bool hasParam, int param);

struct Reader {
  explicit Reader(const std::string& bytes) : in(bytes) {}

  // A reference, not a copy: the string must outlive the Reader.
  const std::string& in;
  std::size_t pos = 0;
  std::vector<GroupState> stack;
  std::size_t overflow = 0;  // groups beyond kMaxDepth, counted but not kept
  GroupState st;

  int defaultFont = 0;
  // Keyed by the number the document assigns, which need not start at 0 or be contiguous.
  std::map<int, std::string> fonts;
  std::map<int, int> fontCharsets;
  int tableFont = -1;
  std::string fontName;
  // True from an \fN in the font table until its name is stored; only then do characters add to
  // fontName.
  bool fontPending = false;

  std::vector<RtfColor> colors;
  // Components of the colour table entry being read; the ';' that ends the entry stores them and
  // sets them back to 0.
  int red = 0, green = 0, blue = 0;

  int skip = 0;             // fallback characters still to drop after \uN
  char32_t highSurrogate = 0;

  RtfDocument doc;
  RtfParagraph current;
  bool ended = false;

  void Run();
  void Push();
  void Pop();
  void ControlWord(std::string_view word, bool hasParam, int param);
  void ControlSymbol(unsigned char c);
  void Char(unsigned char byte, char32_t code);
  void Byte(unsigned char byte) { Char(byte, Cp1252ToUnicode(byte)); }
  void Unicode(char32_t code);
  // A high surrogate without its low half stands for one unknown character.
  void FlushSurrogate() {
    if (!highSurrogate) return;
    // Cleared before the call because Char itself starts with FlushSurrogate; the other order
    // would recurse without end.
    highSurrogate = 0;
    Char('?', 0xFFFD);
  }
  void Paragraph();
  void Finish();
  void CommitFont();
  void SkipBinary(int count);
  void Resolve();
  void Plain() {
    st.fontNo = -1;
    st.colorNo = 0;
    st.resolved = false;
    st.format = RtfCharFormat{"", kDefaultSize};
  }
  // Uses the same fallback to \deff as Resolve, so the charset belongs to the font the text will
  // get. A font without \fcharset counts as 0.
  int Charset() const {
    int no = st.fontNo < 0 ? defaultFont : st.fontNo;
    auto it = fontCharsets.find(no);
    return it == fontCharsets.end() ? 0 : it->second;
  }
};

// Moves into a table only from normal text, while Skip can be entered from anywhere. Once in Skip,
// a nested table word cannot switch reading back on; only the closing brace ends it, by restoring
// the parent's state.
void SetDest(Reader& r, Dest d) {
  if (r.st.dest == Dest::Text || d == Dest::Skip) r.st.dest = d;
}
void Skipped(Reader& r, bool, int) { SetDest(r, Dest::Skip); }
void Ignored(Reader&, bool, int) {}
// A toggle word without a number switches on: \b and \b1 give bold, \b0 ends it.
bool On(bool hasParam, int param) { return !hasParam || param != 0; }

// Inserts a fixed 1252 byte as if it had been read as text, so it obeys the current destination.
// '\v' stands for a line break inside a paragraph: PlainText turns it into "\r\n" and
// AppendEscaped into \line.
template <unsigned char kByte>
void Insert(Reader& r, bool, int) {
  r.Byte(kByte);
}

void Underline(Reader& r, bool has, int p) { r.st.format.underline = On(has, p); }

// Built once on first use. The keys are views of string literals, which live as long as the
// program, so no copies are needed. Words not listed have no effect, and their text is still read.
const std::unordered_map<std::string_view, Handler>& Handlers() {
  static const std::unordered_map<std::string_view, Handler> table = {
      // Destinations whose text is not part of the document.
      {"info", Skipped}, {"stylesheet", Skipped}, {"pict", Skipped}, {"header", Skipped},
      {"headerl", Skipped}, {"headerr", Skipped}, {"headerf", Skipped}, {"footer", Skipped},
      {"footerl", Skipped}, {"footerr", Skipped}, {"footerf", Skipped}, {"footnote", Skipped},
      {"annotation", Skipped}, {"fldinst", Skipped}, {"xe", Skipped}, {"tc", Skipped},
      {"txe", Skipped}, {"rxe", Skipped}, {"bkmkstart", Skipped}, {"bkmkend", Skipped},
      {"object", Skipped}, {"objdata", Skipped}, {"nonshppict", Skipped}, {"shppict", Skipped},
      {"listtable", Skipped}, {"listoverridetable", Skipped}, {"revtbl", Skipped},
      {"rsidtbl", Skipped}, {"filetbl", Skipped}, {"generator", Skipped}, {"themedata", Skipped},
      {"colorschememapping", Skipped}, {"latentstyles", Skipped}, {"datastore", Skipped},
      {"xmlnstbl", Skipped}, {"pgdsctbl", Skipped}, {"pn", Skipped}, {"pntxta", Skipped},
      {"pntxtb", Skipped}, {"fchars", Skipped}, {"lchars", Skipped}, {"ftnsep", Skipped},
      {"ftnsepc", Skipped}, {"ftncn", Skipped}, {"aftnsep", Skipped}, {"aftnsepc", Skipped},
      {"aftncn", Skipped}, {"docvar", Skipped}, {"userprops", Skipped}, {"template", Skipped},
      {"private", Skipped}, {"background", Skipped}, {"mmathPr", Skipped},
      {"fonttbl", [](Reader& r, bool, int) { SetDest(r, Dest::FontTable); }},
      {"colortbl",
       [](Reader& r, bool, int) {
         SetDest(r, Dest::ColorTable);
         r.red = r.green = r.blue = 0;
       }},
      // Font and colour tables.
      {"f",
       [](Reader& r, bool, int p) {
         // \fN has two meanings: in the font table it starts entry N, first storing a name that
         // was not closed by ';'; elsewhere it selects font N for the text that follows.
         if (r.st.dest == Dest::FontTable) {
           r.CommitFont();
           r.tableFont = p;
           r.fontPending = true;
         } else {
           r.st.fontNo = p;
           r.st.resolved = false;
         }
       }},
      {"fcharset",
       [](Reader& r, bool, int p) {
         if (r.st.dest == Dest::FontTable) r.fontCharsets[r.tableFont] = p;
       }},
      {"deff", [](Reader& r, bool, int p) { r.defaultFont = p; }},
      {"red", [](Reader& r, bool, int p) { r.red = std::clamp(p, 0, 255); }},
      {"green", [](Reader& r, bool, int p) { r.green = std::clamp(p, 0, 255); }},
      {"blue", [](Reader& r, bool, int p) { r.blue = std::clamp(p, 0, 255); }},
      // Character format.
      {"plain", [](Reader& r, bool, int) { r.Plain(); }},
      {"fs",
       [](Reader& r, bool, int p) {
         // The parameter counts half points: \fs21 is 10.5 points. A missing, zero or negative
         // number gives the default of 12.
         r.st.format.size = p <= 0 ? kDefaultSize : std::min(p / 2.0, kMaxSize);
       }},
      {"b", [](Reader& r, bool h, int p) { r.st.format.bold = On(h, p); }},
      {"i", [](Reader& r, bool h, int p) { r.st.format.italic = On(h, p); }},
      {"strike", [](Reader& r, bool h, int p) { r.st.format.strikeOut = On(h, p); }},
      {"striked", [](Reader& r, bool h, int p) { r.st.format.strikeOut = On(h, p); }},
      {"ul", Underline}, {"uld", Underline}, {"uldash", Underline}, {"uldashd", Underline},
      {"uldashdd", Underline}, {"uldb", Underline}, {"ulhwave", Underline},
      {"ulldash", Underline}, {"ulth", Underline}, {"ulthd", Underline},
      {"ulthdash", Underline}, {"ulthdashd", Underline}, {"ulthdashdd", Underline},
      {"ulthldash", Underline}, {"ululdbwave", Underline}, {"ulw", Underline},
      {"ulwave", Underline},
      {"ulnone", [](Reader& r, bool, int) { r.st.format.underline = false; }},
      {"cf",
       [](Reader& r, bool, int p) {
         r.st.colorNo = p;
         r.st.resolved = false;
       }},
      // Paragraph format.
      {"pard", [](Reader& r, bool, int) { r.st.para = ParaFormat{}; }},
      {"ql", [](Reader& r, bool, int) { r.st.para.align = RtfAlign::Left; }},
      {"qc", [](Reader& r, bool, int) { r.st.para.align = RtfAlign::Center; }},
      {"qr", [](Reader& r, bool, int) { r.st.para.align = RtfAlign::Right; }},
      {"qj", [](Reader& r, bool, int) { r.st.para.align = RtfAlign::Justify; }},
      {"li", [](Reader& r, bool, int p) { r.st.para.leftIndent = p; }},
      {"ri", [](Reader& r, bool, int p) { r.st.para.rightIndent = p; }},
      {"fi", [](Reader& r, bool, int p) { r.st.para.firstIndent = p; }},
      {"sb", [](Reader& r, bool, int p) { r.st.para.spaceBefore = p; }},
      {"sa", [](Reader& r, bool, int p) { r.st.para.spaceAfter = p; }},
      {"tx",
       [](Reader& r, bool, int p) {
         if (r.st.para.tabStops.size() < kMaxTabStops) r.st.para.tabStops.push_back(p);
       }},
      {"deftab", [](Reader& r, bool, int p) { r.doc.defaultTab = p > 0 ? p : 720; }},
      // Breaks and special characters.
      {"par", [](Reader& r, bool, int) { r.Paragraph(); }},
      {"page", [](Reader& r, bool, int) { r.Paragraph(); }},
      {"row", [](Reader& r, bool, int) { r.Paragraph(); }},
      {"nestrow", [](Reader& r, bool, int) { r.Paragraph(); }},
      {"line", Insert<'\v'>}, {"tab", Insert<'\t'>}, {"cell", Insert<'\t'>},
      {"nestcell", Insert<'\t'>}, {"emdash", Insert<0x97>}, {"endash", Insert<0x96>},
      {"lquote", Insert<0x91>}, {"rquote", Insert<0x92>}, {"ldblquote", Insert<0x93>},
      {"rdblquote", Insert<0x94>}, {"bullet", Insert<0x95>}, {"emspace", Insert<' '>},
      {"enspace", Insert<' '>}, {"qmspace", Insert<' '>},
      {"u",
       [](Reader& r, bool, int p) {
         r.Unicode(static_cast<char32_t>(p < 0 ? p + 65536 : p) & 0xFFFF);
         r.skip = r.st.uc;
       }},
      {"uc", [](Reader& r, bool, int p) { r.st.uc = std::clamp(p, 0, 16); }},
      {"rtf", Ignored},
  };
  return table;
}

void Reader::Run() {
  const std::size_t n = in.size();
  while (pos < n && !ended) {
    unsigned char c = static_cast<unsigned char>(in[pos]);
    if (c == '{') {
      ++pos;
      skip = 0;
      Push();
    } else if (c == '}') {
      ++pos;
      skip = 0;
      Pop();
    } else if (c == '\\') {
      ++pos;
      if (pos >= n) break;
      unsigned char d = static_cast<unsigned char>(in[pos]);
      if (!IsLetter(d)) {
        ++pos;
        ControlSymbol(d);
        continue;
      }
      std::size_t start = pos;
      while (pos < n && IsLetter(static_cast<unsigned char>(in[pos]))) ++pos;
      std::string_view word(in.data() + start, std::min<std::size_t>(pos - start, 32));
      bool negative = false, hasParam = false;
      long long value = 0;
      // The hyphen is a sign only when a digit follows; otherwise it stays in the input and is
      // read as text.
      if (pos < n && in[pos] == '-' && pos + 1 < n && IsDigit(static_cast<unsigned char>(in[pos + 1]))) {
        negative = true;
        ++pos;
      }
      while (pos < n && IsDigit(static_cast<unsigned char>(in[pos]))) {
        hasParam = true;
        // Stops accumulating once past the int range but still consumes the digits, so they do not
        // turn into text. For 99999999999 the value stays at 9999999999, far from overflowing long
        // long, and the clamp makes it 2147483647.
        if (value <= 2147483648LL) value = value * 10 + (in[pos] - '0');
        ++pos;
      }
      if (negative) value = -value;
      int param = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
      // One space only ends the control word and is swallowed; a second one is text.
      if (pos < n && in[pos] == ' ') ++pos;
      ControlWord(word, hasParam, param);
    } else {
      ++pos;
      // Raw line breaks only wrap the file. They are tested before the fallback count so that they
      // do not use it up.
      if (c == '\r' || c == '\n') continue;
      if (skip > 0) {
        --skip;
        continue;
      }
      Byte(c);
    }
  }
  // Covers input that ends before the outer group is closed; after a normal end it does nothing,
  // because Pop has already called it.
  Finish();
}

// Saves the state but leaves st unchanged, so the new group starts with its parent's formatting.
void Reader::Push() {
  if (stack.size() >= kMaxDepth) {
    ++overflow;
    return;
  }
  stack.push_back(st);
}

void Reader::Pop() {
  // Groups that were only counted are the innermost ones, so their braces must be used up before
  // the stack is touched.
  if (overflow > 0) {
    --overflow;
    return;
  }
  if (stack.empty()) return;
  if (stack.size() == 1) {
    // The document's own group: what is left belongs to the last paragraph,
    // with the paragraph format in force at its end.
    Finish();
    return;
  }
  // Stores a name whose group closes without ';'. This has to happen before st is replaced, as the
  // test needs the inner destination. A skipped group inside an entry, as in {\f0 Arial{\*\falt
  // X};}, leaves the name pending.
  if (st.dest == Dest::FontTable && fontPending) CommitFont();
  st = stack.back();
  stack.pop_back();
}

void Reader::ControlWord(std::string_view word, bool hasParam, int param) {
  // Handled before the Skip test: the raw bytes after \bin may contain braces or backslashes,
  // which would upset the group nesting if parsed, even in a skipped picture. The whole block
  // counts as one fallback character.
  if (word == "bin") {
    if (skip > 0) --skip;
    SkipBinary(hasParam ? param : 0);
    return;
  }
  if (st.dest == Dest::Skip) return;
  if (skip > 0) {
    --skip;
    return;
  }
  const auto& table = Handlers();
  auto it = table.find(word);
  if (it != table.end()) it->second(*this, hasParam, param);
}

void Reader::ControlSymbol(unsigned char c) {
  if (c == '\'') {
    // Accepts one digit if the second is not hexadecimal: \'4g gives byte 4 followed by the text
    // g.
    int value = 0, digits = 0;
    while (digits < 2 && pos < in.size()) {
      int h = HexValue(static_cast<unsigned char>(in[pos]));
      if (h < 0) break;
      value = value * 16 + h;
      ++digits;
      ++pos;
    }
    if (digits == 0) return;
    if (skip > 0) {
      --skip;
      return;
    }
    Byte(static_cast<unsigned char>(value));
    return;
  }
  if (st.dest == Dest::Skip) return;
  if (c == '*') {
    // A destination that readers may ignore; we need none of them.
    SetDest(*this, Dest::Skip);
    return;
  }
  if (skip > 0) {
    --skip;
    return;
  }
  switch (c) {
    case '\\': case '{': case '}': Byte(c); break;
    case '~': Byte(0xA0); break;
    case '-': Byte(0xAD); break;
    case '_': Byte('-'); break;
    // A backslash before a line break means \par. With "\r\n" the '\r' ends the paragraph and Run
    // drops the '\n', so only one paragraph results.
    case '\r': case '\n': Paragraph(); break;
    default: break;
  }
}

void Reader::Unicode(char32_t code) {
  if (st.dest == Dest::Skip) return;
  if (code >= 0xD800 && code < 0xDC00) {
    FlushSurrogate();
    highSurrogate = code;
    return;
  }
  if (code >= 0xDC00 && code < 0xE000) {
    if (!highSurrogate) {
      Char('?', 0xFFFD);
      return;
    }
    // Joins the two halves: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The stored
    // half is cleared before Char, which would otherwise report it as unpaired.
    char32_t full = 0x10000 + ((highSurrogate - 0xD800) << 10) + (code - 0xDC00);
    highSurrogate = 0;
    Char('?', full);
    return;
  }
  if (code >= 0xF000 && code <= 0xF0FF && Charset() == 2) {
    // Symbol fonts: the private-use code carries the font's own byte.
    Byte(static_cast<unsigned char>(code & 0xFF));
    return;
  }
  Char(UnicodeToCp1252(code), code);
}

void Reader::Char(unsigned char byte, char32_t code) {
  // An unpaired high surrogate must be emitted before this character to keep the text in order.
  FlushSurrogate();
  switch (st.dest) {
    case Dest::Text:
      Resolve();
      current.Append(byte, code, st.format);
      break;
    case Dest::FontTable:
      if (byte == ';') CommitFont();
      else if (fontPending) fontName.push_back(static_cast<char>(byte));
      break;
    case Dest::ColorTable:
      if (byte == ';') {
        colors.push_back((static_cast<RtfColor>(red) << 16) | (static_cast<RtfColor>(green) << 8) |
                         static_cast<RtfColor>(blue));
        red = green = blue = 0;
      }
      break;
    case Dest::Skip:
      break;
  }
}

void Reader::Resolve() {
  if (st.resolved) return;
  auto it = fonts.find(st.fontNo < 0 ? defaultFont : st.fontNo);
  // An unknown font number gives an empty name, meaning the default font; WriteRtf relies on this
  // with its \deff. Colour 0 or a number outside the table gives 0, automatic.
  st.format.font = it == fonts.end() ? std::string() : it->second;
  st.format.color = st.colorNo > 0 && static_cast<std::size_t>(st.colorNo) < colors.size()
                        ? colors[static_cast<std::size_t>(st.colorNo)]
                        : 0;
  st.resolved = true;
}

void Reader::CommitFont() {
  if (!fontPending) return;
  fonts[tableFont] = Trim(fontName);
  fontName.clear();
  fontPending = false;
}

void Reader::SkipBinary(int count) {
  if (count <= 0) return;
  std::size_t left = in.size() - pos;
  pos += std::min<std::size_t>(left, static_cast<std::size_t>(count));
}

void Reader::Paragraph() {
  // Paragraph marks inside tables or skipped groups must not split the text. The paragraph format
  // stays in st afterwards, so the next paragraph inherits it until \pard.
  if (st.dest != Dest::Text) return;
  FlushSurrogate();
  current.align = st.para.align;
  current.leftIndent = st.para.leftIndent;
  current.rightIndent = st.para.rightIndent;
  current.firstIndent = st.para.firstIndent;
  current.spaceBefore = st.para.spaceBefore;
  current.spaceAfter = st.para.spaceAfter;
  current.tabStops = st.para.tabStops;
  doc.paragraphs.push_back(std::move(current));
  current = RtfParagraph{};
}

void Reader::Finish() {
  if (ended) return;
  // Flushed before the check for runs, since the replacement character may be the only content
  // left.
  if (st.dest == Dest::Text) FlushSurrogate();
  highSurrogate = 0;
  // Text after the last \par is a paragraph of its own; an empty rest is not.
  if (!current.runs.empty()) {
    GroupState saved = st;
    // Input may end inside a skipped group or a table, where Paragraph would refuse to store the
    // pending text.
    st.dest = Dest::Text;
    Paragraph();
    st = saved;
  }
  ended = true;
}

RtfDocument ReadPlain(const std::string& bytes) {
  RtfDocument doc;
  RtfCharFormat none;
  // Size 0 together with an empty font name marks text without formatting of its own.
  none.size = 0;
  std::size_t start = 0;
  const std::size_t n = bytes.size();
  while (start < n) {
    std::size_t end = start;
    while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    RtfParagraph p;
    p.Append(bytes.substr(start, end - start), none);
    doc.paragraphs.push_back(std::move(p));
    // Takes "\r\n" as one break, while a lone '\r' or '\n' also ends a line. "a\n\nb" gives three
    // paragraphs, "a\n" only one, and empty input none.
    if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return doc;
}

// Writer.

void AppendInt(std::string& out, long long v) {
  char buf[24];
  int len = std::snprintf(buf, sizeof buf, "%lld", v);
  out.append(buf, static_cast<std::size_t>(len));
}

void AppendHex(std::string& out, unsigned char byte) {
  static const char kDigits[] = "0123456789abcdef";
  out += "\\'";
  out.push_back(kDigits[byte >> 4]);
  out.push_back(kDigits[byte & 15]);
}

void AppendEscaped(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\\': out += "\\\\"; return;
    case '{': out += "\\{"; return;
    case '}': out += "\\}"; return;
    // The trailing space ends the control word, so letters or digits that follow in the text
    // cannot become part of it.
    case '\t': out += "\\tab "; return;
    case '\v': out += "\\line "; return;
    case 0xA0: out += "\\~"; return;
    case 0xAD: out += "\\-"; return;
    default: break;
  }
  // This includes '\r' and '\n', which the reader would drop if they were written raw.
  if (byte < 0x20 || byte >= 0x80) AppendHex(out, byte);
  else out.push_back(static_cast<char>(byte));
}

void AppendUnicodeUnit(std::string& out, char32_t unit) {
  out += "\\u";
  AppendInt(out, unit >= 0x8000 ? static_cast<long long>(unit) - 65536 : static_cast<long long>(unit));
}

void AppendRunText(std::string& out, const RtfRun& run) {
  // The code points are used only if there is one per byte; otherwise they are derived from the
  // 1252 text.
  const bool withUnicode = run.unicode.size() == run.text.size();
  for (std::size_t i = 0; i < run.text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(run.text[i]);
    char32_t code = withUnicode ? run.unicode[i] : Cp1252ToUnicode(byte);
    if (code == Cp1252ToUnicode(byte) || (byte == '\v' && code == '\v')) {
      AppendEscaped(out, byte);
      continue;
    }
    // A character 1252 lacks: \uN with the 1252 text as its fallback.
    if (code > 0xFFFF && code <= 0x10FFFF) {
      char32_t v = code - 0x10000;
      AppendUnicodeUnit(out, 0xD800 + (v >> 10));
      out.push_back('?');
      AppendUnicodeUnit(out, 0xDC00 + (v & 0x3FF));
    } else {
      AppendUnicodeUnit(out, code > 0x10FFFF ? 0xFFFD : code);
    }
    AppendEscaped(out, byte);
  }
}

}  // namespace

void RtfParagraph::Append(unsigned char byte, char32_t code, const RtfCharFormat& format) {
  if (runs.empty() || !(runs.back().format == format)) {
    runs.push_back(RtfRun{{}, {}, format});
  }
  RtfRun& run = runs.back();
  // Restores one code point per byte for a run that was filled with text only, before the new
  // character is added to both.
  if (run.unicode.size() != run.text.size()) {
    run.unicode.clear();
    for (unsigned char b : run.text) run.unicode.push_back(Cp1252ToUnicode(b));
  }
  run.text.push_back(static_cast<char>(byte));
  run.unicode.push_back(code);
}

void RtfParagraph::Append(const std::string& text1252, const RtfCharFormat& format) {
  for (unsigned char b : text1252) Append(b, Cp1252ToUnicode(b), format);
}

std::string RtfParagraph::PlainText() const {
  std::string out;
  for (const RtfRun& run : runs)
    for (char c : run.text) {
      if (c == '\v') out += "\r\n";
      else out.push_back(c);
    }
  return out;
}

std::string RtfDocument::PlainText() const {
  std::string out;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += paragraphs[i].PlainText();
  }
  return out;
}

RtfDocument ReadRtf(const std::string& bytes) {
  // The signature must be at the very first byte; shorter input simply compares unequal and is
  // read as plain text.
  if (bytes.compare(0, 5, "{\\rtf") != 0) return ReadPlain(bytes);
  Reader reader(bytes);
  reader.Run();
  reader.doc.isRtf = true;
  return std::move(reader.doc);
}

std::string WriteRtf(const RtfDocument& document) {
  // Font and colour tables in order of first use.
  std::vector<std::string> fonts;
  std::vector<RtfColor> colors;
  bool defaultFontUsed = false;
  for (const RtfParagraph& p : document.paragraphs)
    for (const RtfRun& run : p.runs) {
      const RtfCharFormat& f = run.format;
      if (f.font.empty()) defaultFontUsed = true;
      else if (std::find(fonts.begin(), fonts.end(), f.font) == fonts.end()) fonts.push_back(f.font);
      // Colour 0 means automatic and gets no table entry.
      if (f.color != 0 && std::find(colors.begin(), colors.end(), f.color) == colors.end())
        colors.push_back(f.color);
    }
  auto fontIndex = [&](const std::string& name) {
    return static_cast<long long>(std::find(fonts.begin(), fonts.end(), name) - fonts.begin());
  };
  auto colorIndex = [&](RtfColor c) {
    // Entry 0 of the table is the empty one written by "\colortbl;", so the first collected colour
    // is \cf1.
    return static_cast<long long>(std::find(colors.begin(), colors.end(), c) - colors.begin()) + 1;
  };

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff";
  // Runs in the control's default font name none: the default points past the table.
  AppendInt(out, defaultFontUsed ? static_cast<long long>(fonts.size()) : 0);
  out += "\\deftab";
  AppendInt(out, document.defaultTab > 0 ? document.defaultTab : 720);
  out += "{\\fonttbl";
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    out += "{\\f";
    AppendInt(out, static_cast<long long>(i));
    out += "\\fnil\\fcharset0 ";
    for (unsigned char c : fonts[i]) {
      if (c == ';') AppendHex(out, c);  // would end the name early
      else AppendEscaped(out, c);
    }
    out += ";}";
  }
  out += "}\r\n{\\colortbl;";
  for (RtfColor c : colors) {
    out += "\\red";
    AppendInt(out, (c >> 16) & 0xFF);
    out += "\\green";
    AppendInt(out, (c >> 8) & 0xFF);
    out += "\\blue";
    AppendInt(out, c & 0xFF);
    out += ";";
  }
  out += "}\r\n\\uc1";

  bool first = true;
  RtfCharFormat last;
  for (const RtfParagraph& p : document.paragraphs) {
    // Resets the paragraph format, so only values other than the defaults have to be written.
    out += "\\pard";
    switch (p.align) {
      case RtfAlign::Left: break;
      case RtfAlign::Center: out += "\\qc"; break;
      case RtfAlign::Right: out += "\\qr"; break;
      case RtfAlign::Justify: out += "\\qj"; break;
    }
    auto value = [&](const char* word, int v) {
      if (v == 0) return;
      out += word;
      AppendInt(out, v);
    };
    value("\\li", p.leftIndent);
    value("\\ri", p.rightIndent);
    value("\\fi", p.firstIndent);
    value("\\sb", p.spaceBefore);
    value("\\sa", p.spaceAfter);
    for (std::size_t t = 0; t < p.tabStops.size() && t < kMaxTabStops; ++t) {
      out += "\\tx";
      AppendInt(out, p.tabStops[t]);
    }
    // Separates the paragraph's control words from text that may follow directly when the run
    // continues the previous format.
    out += ' ';
    for (const RtfRun& run : p.runs) {
      if (run.text.empty()) continue;
      const RtfCharFormat& f = run.format;
      // The format carries over from one paragraph to the next, as \pard leaves character
      // formatting alone. The first run is always written out, because its format could equal the
      // initial value of last.
      if (first || !(f == last)) {
        out += "\\plain";
        if (!f.font.empty()) {
          out += "\\f";
          AppendInt(out, fontIndex(f.font));
        }
        if (f.size > 0) {
          out += "\\fs";
          // Rounds to whole half points: 10.3 becomes 21.1 and is written as \fs21. A run without
          // a size gets no \fs and reads back as 12.
          AppendInt(out, static_cast<long long>(std::min(f.size, kMaxSize) * 2 + 0.5));
        }
        if (f.bold) out += "\\b";
        if (f.italic) out += "\\i";
        if (f.underline) out += "\\ul";
        if (f.strikeOut) out += "\\strike";
        if (f.color != 0) {
          out += "\\cf";
          AppendInt(out, colorIndex(f.color));
        }
        out += ' ';
        last = f;
        first = false;
      }
      AppendRunText(out, run);
    }
    out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

}  // namespace platform
