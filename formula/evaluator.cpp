#include "formula/evaluator.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <utility>

#include "formula/numvars.h"

namespace formula {

// ---------------------------------------------------------------------------
// Text helpers

std::string StripBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

namespace {

constexpr char kPlaceholder = '\x01';

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool MatchesAt(const std::string& text, size_t pos, std::string_view find, bool ignoreCase) {
  if (pos + find.size() > text.size()) return false;
  for (size_t i = 0; i < find.size(); ++i) {
    char a = text[pos + i], b = find[i];
    if (ignoreCase) {
      a = UpperAscii(a);
      b = UpperAscii(b);
    }
    if (a != b) return false;
  }
  return true;
}

}  // namespace

int ReplaceAllMarked(std::string& text, std::string_view find, std::string_view repl,
                     bool ignoreCase) {
  if (find.empty()) return 0;
  std::string marked;
  marked.reserve(text.size());
  int count = 0;
  for (size_t i = 0; i < text.size();) {
    if (MatchesAt(text, i, find, ignoreCase)) {
      marked.push_back(kPlaceholder);
      i += find.size();
      ++count;
    } else {
      marked.push_back(text[i++]);
    }
  }
  std::string out;
  out.reserve(marked.size() + count * repl.size());
  for (char c : marked) {
    if (c == kPlaceholder)
      out.append(repl);
    else
      out.push_back(c);
  }
  text = std::move(out);
  return count;
}

std::string PrepareFormulaText(std::string_view text) {
  std::string t(text);
  for (char& c : t) c = UpperAscii(c);
  ReplaceAllMarked(t, "PI", PiText);
  return t;
}

// ---------------------------------------------------------------------------
// Preparation of the parser input into fixed buffers.
//
// Every rewriting step only looks one character ahead and never shortens the
// text except for the single leading "+", so the first 159 characters of the
// result depend only on a short prefix of each stage; the stages keep
// kStageCap characters, enough to fill the parser input exactly.

namespace {

constexpr int kStageCap = 200;
constexpr int kPiLen = 16;

struct StageBuf {
  char c[kStageCap];
  int n = 0;
  bool Put(char ch) {
    if (n >= kStageCap) return false;
    c[n++] = ch;
    return true;
  }
  bool Put(const char* s, int len) {
    for (int i = 0; i < len; ++i)
      if (!Put(s[i])) return false;
    return true;
  }
};

// Blanks removed, ASCII upper case, "PI" (and a stray placeholder, as the
// marked replacement does) turned into PiText. Out takes a character or a
// text (Put) and answers false once it is full.
template <class Out>
void StageUpperPi(std::string_view in, Out& out) {
  bool pendingP = false;
  for (char ch : in) {
    if (ch == ' ') continue;
    ch = UpperAscii(ch);
    if (pendingP) {
      pendingP = false;
      if (ch == 'I') {
        if (!out.Put(PiText, kPiLen)) return;
        continue;
      }
      if (!out.Put('P')) return;
    }
    if (ch == 'P') {
      pendingP = true;
    } else if (ch == kPlaceholder) {
      if (!out.Put(PiText, kPiLen)) return;
    } else if (!out.Put(ch)) {
      return;
    }
  }
  if (pendingP) out.Put('P');
}

// "(-" becomes "((0-1)*" and "(+" becomes "((0+1)*".
void StageParenSigns(const StageBuf& in, StageBuf& out) {
  for (int i = 0; i < in.n; ++i) {
    char ch = in.c[i];
    if (ch == '(' && i + 1 < in.n && (in.c[i + 1] == '-' || in.c[i + 1] == '+')) {
      const char* rep = in.c[i + 1] == '-' ? "((0-1)*" : "((0+1)*";
      if (!out.Put(rep, 7)) return;
      ++i;
    } else if (!out.Put(ch)) {
      return;
    }
  }
}

// Writes the parser input (at most 159 characters) into dst, returns its length.
int PrepareInput(std::string_view text, char* dst) {
  StageBuf a, b;
  StageUpperPi(text, a);
  StageParenSigns(a, b);
  const char* src = b.c;
  int len = b.n;
  int n = 0;
  auto put = [&](char ch) {
    if (n < kMaxFormulaLength) dst[n++] = ch;
  };
  if (len > 0 && src[0] == '-') {
    for (char ch : std::string_view("(-1)*")) put(ch);
    ++src;
    --len;
  } else if (len > 0 && src[0] == '+') {
    ++src;
    --len;
  }
  for (int i = 0; i < len && n < kMaxFormulaLength; ++i) put(src[i]);
  return n;
}

// The same in one pass, stopping when the parser input is full: what the
// evaluator does with every new text. The stages above stay as the
// yardstick the tests and the fuzzer compare this with.
class InputWriter {
 public:
  explicit InputWriter(char* dst) : dst_(dst) {}

  void Run(std::string_view in) {
    StageUpperPi(in, *this);
    if (pendingParen_ && n_ < kMaxFormulaLength) Final('(');
  }

  int Length() const { return n_; }

  // The first stage's output: "(-" and "(+" rewritten; false once the
  // input is full.
  bool Put(char ch) {
    if (pendingParen_) {
      pendingParen_ = false;
      if (ch == '-' || ch == '+') return Final(ch == '-' ? "((0-1)*" : "((0+1)*", 7);
      if (!Final('(')) return false;
    }
    if (ch == '(') {
      pendingParen_ = true;
      return true;
    }
    return Final(ch);
  }
  bool Put(const char* s, int len) {
    for (int i = 0; i < len; ++i)
      if (!Put(s[i])) return false;
    return true;
  }

 private:

  // A leading "-" as "(-1)*", a leading "+" dropped; the first 159 kept.
  bool Final(char ch) {
    if (atStart_) {
      atStart_ = false;
      if (ch == '-') return Final("(-1)*", 5);
      if (ch == '+') return true;
    }
    if (n_ < kMaxFormulaLength) dst_[n_++] = ch;
    return n_ < kMaxFormulaLength;
  }
  bool Final(const char* s, int len) {
    for (int i = 0; i < len; ++i)
      if (!Final(s[i])) return false;
    return true;
  }

  char* dst_;
  int n_ = 0;
  bool atStart_ = true;
  bool pendingParen_ = false;
};

int PrepareInputFused(std::string_view text, char* dst) {
  InputWriter w(dst);
  w.Run(text);
  return w.Length();
}

}  // namespace

std::string ParserInputText(std::string_view text) {
  char buf[kMaxFormulaLength];
  int n = PrepareInput(text, buf);
  return std::string(buf, n);
}

// ---------------------------------------------------------------------------
// Lexer

namespace {

enum Tok : int8_t {
  kPlus, kMinus, kTimes, kDivide, kPower, kColon, kLParen, kRParen,
  kNum, kVar, kFunc, kEol, kBad, kTokCount
};

enum Fn : uint8_t {
  kDeg, kRad, kTan, kAsin, kAcos, kLog, kFak, kAbs, kAtan, kSwi, kCos, kExp,
  kLn, kRound, kSin, kSqrt, kSqr, kTrunc, kFnCount
};

struct FnName {
  const char* name;
  uint8_t len;
};
// Tried in this order as prefixes; the first match wins ("SQRT" before "SQR").
constexpr FnName kFnNames[kFnCount] = {
    {"DEG", 3},  {"RAD", 3},   {"TAN", 3}, {"ASIN", 4}, {"ACOS", 4},  {"LOG", 3},
    {"FAK", 3},  {"ABS", 3},   {"ATAN", 4}, {"SWI", 3}, {"COS", 3},   {"EXP", 3},
    {"LN", 2},   {"ROUND", 5}, {"SIN", 3}, {"SQRT", 4}, {"SQR", 3},   {"TRUNC", 5},
};

// The names by first letter, each group in the order above.
struct FnGroup {
  uint8_t count = 0;
  uint8_t fn[4] = {};
};
constexpr std::array<FnGroup, 26> MakeFnByLetter() {
  std::array<FnGroup, 26> g{};
  for (int f = 0; f < kFnCount; ++f) {
    FnGroup& e = g[size_t(kFnNames[f].name[0] - 'A')];
    e.fn[e.count++] = uint8_t(f);
  }
  return g;
}
constexpr std::array<FnGroup, 26> kFnByLetter = MakeFnByLetter();

struct Token {
  Tok kind = kEol;
  uint8_t index = 0;  // function or variable index
  double value = 0;
  bool badNumber = false;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
  return loc;
}

// Converts a decimal literal; false when it does not convert or lies beyond
// the double range. A literal below the smallest double reads as 0.
bool ConvertNumber(const char* s, int len, double& out) {
  // Up to 15 digits and no exponent: the digits as an integer are exact, and
  // one division by an exact power of ten rounds as the full conversion does.
  static constexpr double kTens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                     1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (len <= 16) {
    uint64_t m = 0;
    int digits = 0, scale = -1;
    bool plain = true;
    for (int i = 0; i < len; ++i) {
      char c = s[i];
      if (IsDigit(c)) {
        m = m * 10 + uint64_t(c - '0');
        ++digits;
        if (scale >= 0) ++scale;
      } else if (c == '.' && scale < 0) {
        scale = 0;
      } else {
        plain = false;
        break;
      }
    }
    if (plain && digits > 0 && digits <= 15) {
      double v = double(m);
      out = scale > 0 ? v / kTens[scale] : v;
      return true;
    }
  }
  char buf[kMaxFormulaLength + 2];
  int n = 0;
  if (s[0] == '.') buf[n++] = '0';
  std::memcpy(buf + n, s, len);
  n += len;
  buf[n] = 0;
  double v = 0;
  auto r = std::from_chars(buf, buf + n, v, std::chars_format::general);
  if (r.ec == std::errc() && r.ptr == buf + n) {
    out = v;
    return true;
  }
  if (r.ec != std::errc::result_out_of_range || r.ptr != buf + n) return false;
  char* end = nullptr;
  v = strtod_l(buf, &end, CLocale());
  if (end != buf + n || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// The current token lies in the lexer's own fields: parsers read them in
// place instead of copying a token around.
struct Lexer {
  const char* p;
  const char* end;
  bool varUsed = false;
  Tok kind = kEol;
  uint8_t index = 0;  // function or variable index
  double value = 0;
  bool badNumber = false;

  Lexer(const char* begin, const char* stop) : p(begin), end(stop) {}

  Token Current() const {
    Token t;
    t.kind = kind;
    t.index = index;
    t.value = value;
    t.badNumber = badNumber;
    return t;
  }

  void Next() {
    while (p < end && *p == ' ') ++p;
    if (p >= end) {
      kind = kEol;
      return;
    }
    char c = *p;
    if (IsDigit(c) || c == '.') {
      const char* s = p;
      const char* q = p;
      bool dot = false;
      while (q < end && (IsDigit(*q) || (*q == '.' && !dot))) {
        if (*q == '.') dot = true;
        ++q;
      }
      if (q - s == 1 && *s == '.') {
        kind = kBad;
        return;
      }
      if (q < end && *q == 'E') {
        ++q;
        if (q < end && (*q == '+' || *q == '-')) ++q;
        for (int k = 0; k < 3 && q < end && IsDigit(*q); ++k) ++q;
      }
      p = q;
      kind = kNum;
      badNumber = !ConvertNumber(s, int(q - s), value);
      if (badNumber) value = 0;
      return;
    }
    if (c >= 'A' && c <= 'Z') {
      const FnGroup& g = kFnByLetter[c - 'A'];
      for (int k = 0; k < g.count; ++k) {
        const FnName& fn = kFnNames[g.fn[k]];
        if (end - p >= fn.len && SameRest(fn)) {
          p += fn.len;
          kind = kFunc;
          index = g.fn[k];
          return;
        }
      }
    }
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      kind = kVar;
      index = uint8_t(VarIndex(c));
      varUsed = true;
      ++p;
      return;
    }
    ++p;
    switch (c) {
      case '+': kind = kPlus; break;
      case '-': kind = kMinus; break;
      case '*': kind = kTimes; break;
      case '/': kind = kDivide; break;
      case '^': kind = kPower; break;
      case ':': kind = kColon; break;
      case '(': kind = kLParen; break;
      case ')': kind = kRParen; break;
      default: kind = kBad; break;
    }
  }

 private:
  // The name's letters after the first one follow at p.
  bool SameRest(const FnName& fn) const {
    for (int i = 1; i < fn.len; ++i)
      if (p[i] != fn.name[i]) return false;
    return true;
  }
};

// ---------------------------------------------------------------------------
// Parser tables. Action: 0 error, 1..30 shift to (value - 1), -1..-16 reduce
// by that rule, kAccept accept.
//
// The grammar of the tables, rules numbered as in kRules and in Compile
// (E is the whole formula; num, var and func are the lexer's tokens):
//
//    1  E -> E "+" T          9  F -> "-" G
//    2  E -> E "-" T         10  F -> G
//    3  E -> T               11  G -> var ":" var       (then refused)
//    4  T -> T "*" S         12  G -> H
//    5  T -> T "/" S         13  H -> var
//    6  T -> S               14  H -> "(" E ")"
//    7  S -> F "^" S         15  H -> num
//    8  S -> F               16  H -> func "(" E ")"
//
// So "+" "-" "*" "/" group to the left and "^" to the right; a minus sign
// stands only at the start, after "(" or after an operator, directly before
// an operand, and binds tighter than "^" ("2^-1" is 0.5, "3*-2^2" is 12,
// "2*--3" is an error). The parser reads the text as ParserInputText
// rewrites it: a leading sign and a sign after "(" are gone by then ("-2^2"
// is read as "(-1)*2^2", so it is -4).
//
// The states of the tables, by what was last shifted or reduced:
//    0 start        1 E             2 T           3 S           4 F
//    5 "-"          6 G             7 var         8 H           9 "("
//   10 num         11 func         12 E "+"      13 E "-"      14 T "*"
//   15 T "/"       16 F "^"        17 "-" G      18 var ":"    19 "(" E
//   20 func "("    21 E "+" T      22 E "-" T    23 T "*" S    24 T "/" S
//   25 F "^" S     26 var ":" var  27 "(" E ")"  28 func "(" E 29 func "(" E ")"

constexpr int8_t kAccept = 100;
enum Nt { kE = 1, kT, kS, kF, kG, kH };

struct Tables {
  int8_t act[kParserStackSize][kTokCount] = {};
  int8_t go[kParserStackSize][7] = {};
};

constexpr Tables MakeTables() {
  Tables t;
  auto shift = [&](int s, int tok, int to) { t.act[s][tok] = int8_t(to + 1); };
  auto reduceAll = [&](int s, int rule) {
    for (int k = 0; k < kTokCount; ++k)
      if (t.act[s][k] == 0) t.act[s][k] = int8_t(-rule);
  };
  for (int s : {0, 9, 12, 13, 14, 15, 16, 20}) {
    shift(s, kNum, 10);
    shift(s, kVar, 7);
    shift(s, kFunc, 11);
    shift(s, kMinus, 5);
    shift(s, kLParen, 9);
  }
  t.act[1][kEol] = kAccept;
  shift(1, kPlus, 12);
  shift(1, kMinus, 13);
  shift(2, kTimes, 14);
  shift(2, kDivide, 15);
  reduceAll(2, 3);
  reduceAll(3, 6);
  shift(4, kPower, 16);
  reduceAll(4, 8);
  shift(5, kNum, 10);
  shift(5, kVar, 7);
  shift(5, kFunc, 11);
  shift(5, kLParen, 9);
  reduceAll(6, 10);
  shift(7, kColon, 18);
  reduceAll(7, 13);
  reduceAll(8, 12);
  reduceAll(10, 15);
  shift(11, kLParen, 20);
  reduceAll(17, 9);
  shift(18, kVar, 26);
  shift(19, kPlus, 12);
  shift(19, kMinus, 13);
  shift(19, kRParen, 27);
  shift(21, kTimes, 14);
  shift(21, kDivide, 15);
  reduceAll(21, 1);
  shift(22, kTimes, 14);
  shift(22, kDivide, 15);
  reduceAll(22, 2);
  reduceAll(23, 4);
  reduceAll(24, 5);
  reduceAll(25, 7);
  reduceAll(26, 11);
  reduceAll(27, 14);
  shift(28, kPlus, 12);
  shift(28, kMinus, 13);
  shift(28, kRParen, 29);
  reduceAll(29, 16);

  t.go[0][kE] = 1;
  t.go[9][kE] = 19;
  t.go[20][kE] = 28;
  for (int s : {0, 9, 20}) t.go[s][kT] = 2;
  t.go[12][kT] = 21;
  t.go[13][kT] = 22;
  for (int s : {0, 9, 12, 13, 20}) t.go[s][kS] = 3;
  t.go[14][kS] = 23;
  t.go[15][kS] = 24;
  t.go[16][kS] = 25;
  for (int s : {0, 9, 12, 13, 14, 15, 16, 20}) {
    t.go[s][kF] = 4;
    t.go[s][kG] = 6;
  }
  t.go[5][kG] = 17;
  for (int s : {0, 5, 9, 12, 13, 14, 15, 16, 20}) t.go[s][kH] = 8;
  return t;
}

constexpr Tables kTables = MakeTables();

struct RuleInfo {
  int8_t length;
  int8_t lhs;
};
constexpr RuleInfo kRules[17] = {
    {0, 0},  {3, kE}, {3, kE}, {1, kE}, {3, kT}, {3, kT}, {1, kT}, {3, kS}, {1, kS},
    {2, kF}, {1, kF}, {3, kG}, {1, kG}, {1, kH}, {3, kH}, {1, kH}, {4, kH},
};

// ---------------------------------------------------------------------------
// Compiled form: the reductions in the order the parser makes them, as a
// postfix program over a value stack, run afterwards with the same arithmetic.

enum Bin : uint8_t { kAdd, kSub, kMul, kDiv, kPow };

constexpr uint8_t kOpNum = 0, kOpVar = 1, kOpNeg = 2, kOpFunc = 3;
constexpr uint8_t BinOp(Bin b) { return uint8_t(4 + int(b)); }

struct Instr {
  uint8_t op;
  uint8_t arg;  // variable or function index
  double num;
};

// Operands of a tree node's operator, left and right: S a subtree, K a
// constant, V a variable.
enum Form : uint8_t { kSS, kSK, kSV, kKS, kVS, kVK, kKV, kVV, kFormCount };

constexpr int kMaxCode = kMaxFormulaLength + 1;

// The optimised form: a tree of nodes, each evaluated by its own small
// function. Every node calls its children from its own code, so a formula run
// again and again keeps each call's target the same for the branch predictor.
struct CNode;
using CFn = double (*)(const CNode*);
struct CNode {
  CFn fn;
  const CNode* a;  // left (or only) operand
  const CNode* b;  // right operand
  double k;        // constant operand
  double k2;       // constant operand of a folded-in child
  uint8_t v1, v2;  // variable operands
};

// The reductions of the table-driven parser, for the plain evaluation.
struct Postfix {
  bool syntaxError = false;
  bool stackOverflow = false;
  bool varUsed = false;
  bool mathError = false;  // a number that does not convert
  uint16_t size = 0;
  Instr code[kMaxCode];
};

// What the cache keeps of a text: the tree and how a run of it ends.
struct Program {
  bool syntaxError = false;
  bool stackOverflow = false;
  uint8_t okCode = kValid;
  CNode tree[kMaxCode];  // tree[0] is the root; a failing node after a syntax or constant math error
};

void Compile(std::string_view text, Postfix& prog) {
  char input[kMaxFormulaLength];
  int len = PrepareInput(text, input);
  prog.syntaxError = prog.stackOverflow = prog.varUsed = prog.mathError = false;
  prog.size = 0;

  Lexer lex{input, input + len};
  uint8_t stack[kParserStackSize];
  int top = 0;
  stack[top++] = 0;
  lex.Next();
  Token look = lex.Current();

  auto emit = [&](uint8_t op, uint8_t arg, double num) {
    if (prog.size < kMaxCode) prog.code[prog.size++] = Instr{op, arg, num};
  };
  // Tokens whose value a later reduction needs (numbers, variables,
  // functions), kept beside the parser stack.
  Token held[kParserStackSize];

  for (;;) {
    int8_t a = kTables.act[stack[top - 1]][look.kind];
    if (a == kAccept) break;
    if (a == 0) {
      prog.syntaxError = true;
      break;
    }
    if (a > 0) {
      if (top == kParserStackSize) {
        prog.syntaxError = true;
        prog.stackOverflow = true;
        break;
      }
      held[top] = look;
      stack[top++] = uint8_t(a - 1);
      lex.Next();
      look = lex.Current();
      continue;
    }
    int rule = -a;
    if (rule == 11) {  // "A:B" has no meaning here
      prog.syntaxError = true;
      break;
    }
    const RuleInfo& r = kRules[rule];
    int base = top - r.length;
    switch (rule) {
      case 1: emit(BinOp(kAdd), 0, 0); break;
      case 2: emit(BinOp(kSub), 0, 0); break;
      case 4: emit(BinOp(kMul), 0, 0); break;
      case 5: emit(BinOp(kDiv), 0, 0); break;
      case 7: emit(BinOp(kPow), 0, 0); break;
      case 9: emit(kOpNeg, 0, 0); break;
      case 13: emit(kOpVar, held[base].index, 0); break;
      case 15:
        if (held[base].badNumber) prog.mathError = true;
        emit(kOpNum, 0, held[base].value);
        break;
      case 16: emit(kOpFunc, held[base].index, 0); break;
      default: break;
    }
    top = base;
    int8_t to = kTables.go[stack[top - 1]][r.lhs];
    if (to == 0) {
      prog.syntaxError = true;
      break;
    }
    stack[top++] = uint8_t(to);
  }
  prog.varUsed = lex.varUsed;
}

// ---------------------------------------------------------------------------
// Arithmetic

constexpr double kPi = 3.14159265358979323846;
constexpr double kSnap = 1e-12;

inline double Finite(double v, bool& err) {
  if (!std::isfinite(v)) {
    err = true;
    return 0;
  }
  return v;
}

// Degrees to radians as x*pi/180, without overflowing for huge x.
inline double ToRadians(double x) {
  double t = x * kPi;
  if (!std::isfinite(t)) return x * (kPi / 180);
  return t / 180;
}

inline double ToDegrees(double x) {
  double t = x * 180;
  if (!std::isfinite(t)) return x * (180 / kPi);
  return t / kPi;
}

double Power(double b, double e, bool& err) {
  double s = 1;
  if (b < 0) {
    b = -b;
    s = -1;
  }
  if (s == -1) {
    if (e == std::trunc(e))
      s = std::fmod(e, 2.0) != 0 ? -1 : 1;
    else
      s = 0;
  }
  if (b == 0) {
    if (e < 0) err = true;
    return e == 0 ? 1 : 0;
  }
  double l = e * std::log(b);
  if (l < -450 || l > 450 || s == 0) {
    err = true;
    return 0;
  }
  return s * std::exp(l);
}

double RoundHalfEven(double x) {
  double f = std::floor(x);
  double d = x - f;
  if (d > 0.5) return f + 1;
  if (d < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

double Function(int fn, double x, bool& err) {
  if (std::fabs(x) < kSnap) x = 0;
  auto fail = [&] {
    err = true;
    return 0.0;
  };
  switch (fn) {
    case kDeg: return Finite(ToDegrees(x), err);
    case kRad: return ToRadians(x);
    case kTan: {
      double r = ToRadians(x);
      double c = std::cos(r);
      if (std::fabs(c) < kSnap) return fail();
      return std::sin(r) / c;
    }
    case kAsin:
      if (std::fabs(x) > 1) return fail();
      if (x == 0) return 0;
      if (x == 1) return 90;
      if (x == -1) return -90;
      return ToDegrees(std::atan(x / std::sqrt(1 - x * x)));
    case kAcos: {
      if (std::fabs(x) > 1) return fail();
      if (x == 0) return 90;
      if (x == 1) return 0;
      if (x == -1) return 180;
      double a = ToDegrees(std::atan(std::sqrt(1 - x * x) / x));
      return a < 0 ? a + 180 : a;
    }
    case kLog:
      if (x <= 0) return fail();
      return std::log(x) / std::log(10.0);
    case kFak: {
      if (x < 0 || x > 150) return fail();
      if (x == 0) return 1;
      int n = int(x);
      double p = 1;
      for (int i = 1; i <= n; ++i) p *= i;
      return p;
    }
    case kAbs: return std::fabs(x);
    case kAtan: {
      double a = ToDegrees(std::atan(x));
      return a < 0 ? a + 180 : a;
    }
    case kSwi: return x;
    case kCos: {
      double c = std::cos(ToRadians(x));
      return std::fabs(c) < kSnap ? 0 : c;
    }
    case kExp:
      if (x < -450 || x > 450) return fail();
      return std::exp(x);
    case kLn:
      if (x <= 0) return fail();
      return std::log(x);
    case kRound:
      if (x < -1e18 || x > 1e18) return fail();
      return double(static_cast<int64_t>(RoundHalfEven(x)));
    case kSin: return std::sin(ToRadians(x));
    case kSqrt:
      if (x < 0) return fail();
      return std::sqrt(x);
    case kSqr:
      if (x < -1e150 || x > 1e150) return fail();
      return x * x;
    case kTrunc:
      if (x < -1e18 || x > 1e18) return fail();
      return double(static_cast<int64_t>(x));
  }
  return fail();
}

void ReportStackOverflow() {
  // Only when there is a standard output to write to.
  if (std::fputs("\n STACK-\xDC" "BERLAUF BEI DER FORMELAUSWERTUNG ! \n\n", stdout) >= 0)
    std::fflush(stdout);
}

inline double Apply(Bin b, double l, double r, bool& err) {
  switch (b) {
    case kAdd: return Finite(l + r, err);
    case kSub: return Finite(l - r, err);
    case kMul: return Finite(l * r, err);
    case kDiv:
      if (r == 0) {
        err = true;
        return 0;
      }
      return Finite(l / r, err);
    case kPow: return Power(l, r, err);
  }
  return 0;
}

inline double ReadVar(uint8_t index, bool& err) { return Finite(vars.NumVars[index], err); }

// The postfix program as the parser reduced it, one step per reduction. A
// math error does not stop the run; the value carried on does not matter.
double RunReductions(const Postfix& prog, int& code) {
  if (prog.syntaxError) {
    if (prog.stackOverflow) ReportStackOverflow();
    code = kSyntaxError;
    return 0;
  }
  double st[kParserStackSize + 1];
  int sp = 0;
  bool err = prog.mathError;
  for (int i = 0; i < prog.size; ++i) {
    const Instr& in = prog.code[i];
    switch (in.op) {
      case kOpNum: st[sp++] = in.num; break;
      case kOpVar: st[sp++] = ReadVar(in.arg, err); break;
      case kOpNeg: st[sp - 1] = -st[sp - 1]; break;
      case kOpFunc: st[sp - 1] = Function(in.arg, st[sp - 1], err); break;
      default:
        --sp;
        st[sp - 1] = Apply(Bin(in.op - 4), st[sp - 1], st[sp], err);
        break;
    }
  }
  int c = prog.varUsed ? kValidWithVars : kValid;
  if (err || sp != 1) {
    code = c + 4;
    return 0;
  }
  code = c;
  return std::fabs(st[0]) < kSnap ? 0.0 : st[0];
}

// The tree form. Failing operations set g_treeError (sticky for one run).
bool g_treeError = false;

template <Bin B>
inline double TreeApply(double l, double r) {
  bool e = false;
  double v = Apply(B, l, r, e);
  if (e) g_treeError = true;
  return v;
}

inline double TreeVar(uint8_t i) {
  double v = vars.NumVars[i];
  if (!std::isfinite(v)) {
    g_treeError = true;
    return 0;
  }
  return v;
}

inline double Eval(const CNode* n) { return n->fn(n); }

double NumFn(const CNode* n) { return n->k; }
// The whole tree of a formula that failed while compiling.
double FailFn(const CNode*) {
  g_treeError = true;
  return 0;
}
double VarFn(const CNode* n) { return TreeVar(n->v1); }
double NegFn(const CNode* n) { return -Eval(n->a); }

template <int F>
double FuncFn(const CNode* n) {
  bool e = false;
  double v = Function(F, Eval(n->a), e);
  if (e) g_treeError = true;
  return v;
}

// A variable operand of B. For +, - and * a non-finite operand always makes
// the result non-finite, which the result check reports as the same error, so
// the operand needs no check of its own; division needs it for the divisor
// (x/inf is 0), powers for both.
template <Bin B, bool kRight>
inline double Operand(uint8_t i) {
  if constexpr (B == kAdd || B == kSub || B == kMul || (B == kDiv && !kRight))
    return vars.NumVars[i];
  else
    return TreeVar(i);
}

template <Bin B, Form F>
double BinFn(const CNode* n) {
  if constexpr (F == kSS) {
    double l = Eval(n->a);
    return TreeApply<B>(l, Eval(n->b));
  } else if constexpr (F == kSK) {
    return TreeApply<B>(Eval(n->a), n->k);
  } else if constexpr (F == kSV) {
    double l = Eval(n->a);
    return TreeApply<B>(l, Operand<B, true>(n->v1));
  } else if constexpr (F == kKS) {
    return TreeApply<B>(n->k, Eval(n->a));
  } else if constexpr (F == kVS) {
    double l = Operand<B, false>(n->v1);
    return TreeApply<B>(l, Eval(n->a));
  } else if constexpr (F == kVK) {
    return TreeApply<B>(Operand<B, false>(n->v1), n->k);
  } else if constexpr (F == kKV) {
    return TreeApply<B>(n->k, Operand<B, true>(n->v1));
  } else {
    double l = Operand<B, false>(n->v1);
    return TreeApply<B>(l, Operand<B, true>(n->v2));
  }
}

// A constant applied to an operator whose operands are leaves, as in
// "(x+5)*2", "2*x+1" or "1/(x+1)": one node instead of two.
template <Bin B2, Form CF>
inline double LeafPair(const CNode* n) {
  if constexpr (CF == kVK) {
    return TreeApply<B2>(Operand<B2, false>(n->v1), n->k2);
  } else if constexpr (CF == kKV) {
    return TreeApply<B2>(n->k2, Operand<B2, true>(n->v1));
  } else {
    double l = Operand<B2, false>(n->v1);
    return TreeApply<B2>(l, Operand<B2, true>(n->v2));
  }
}

template <Bin B1, Form PF, Bin B2, Form CF>
double FusedFn(const CNode* n) {
  if constexpr (PF == kSK)
    return TreeApply<B1>(LeafPair<B2, CF>(n), n->k);
  else
    return TreeApply<B1>(n->k, LeafPair<B2, CF>(n));
}

// Indexed [B1][parent form SK/KS][B2][child form VK/KV/VV].
using FusedRow = std::array<CFn, 3>;
template <Bin B1, Form PF, Bin B2>
constexpr FusedRow FusedChildForms() {
  return {&FusedFn<B1, PF, B2, kVK>, &FusedFn<B1, PF, B2, kKV>, &FusedFn<B1, PF, B2, kVV>};
}
template <Bin B1, Form PF>
constexpr std::array<FusedRow, 5> FusedChildBins() {
  return {FusedChildForms<B1, PF, kAdd>(), FusedChildForms<B1, PF, kSub>(), FusedChildForms<B1, PF, kMul>(),
          FusedChildForms<B1, PF, kDiv>(), FusedChildForms<B1, PF, kPow>()};
}
template <Bin B1>
constexpr std::array<std::array<FusedRow, 5>, 2> FusedParentForms() {
  return {FusedChildBins<B1, kSK>(), FusedChildBins<B1, kKS>()};
}
constexpr std::array<std::array<std::array<FusedRow, 5>, 2>, 5> kFusedFns = {
    FusedParentForms<kAdd>(), FusedParentForms<kSub>(), FusedParentForms<kMul>(), FusedParentForms<kDiv>(),
    FusedParentForms<kPow>()};

template <int... F>
constexpr std::array<CFn, sizeof...(F)> FuncTable(std::integer_sequence<int, F...>) {
  return {&FuncFn<F>...};
}
constexpr auto kFuncFns = FuncTable(std::make_integer_sequence<int, kFnCount>{});

template <Bin B>
constexpr std::array<CFn, kFormCount> FormTable() {
  return {&BinFn<B, kSS>, &BinFn<B, kSK>, &BinFn<B, kSV>, &BinFn<B, kKS>,
          &BinFn<B, kVS>, &BinFn<B, kVK>, &BinFn<B, kKV>, &BinFn<B, kVV>};
}
constexpr std::array<std::array<CFn, kFormCount>, 5> kBinFns = {
    FormTable<kAdd>(), FormTable<kSub>(), FormTable<kMul>(), FormTable<kDiv>(), FormTable<kPow>()};

[[gnu::noinline]] double RunTreeFailed(const Program& prog, int& code) {
  if (prog.syntaxError) {
    if (prog.stackOverflow) ReportStackOverflow();
    code = kSyntaxError;
    return 0;
  }
  code = prog.okCode + 4;
  return 0;
}

inline double RunTree(const Program& prog, int& code) {
  g_treeError = false;
  double v = Eval(&prog.tree[0]);
  if (g_treeError) [[unlikely]]
    return RunTreeFailed(prog, code);
  code = prog.okCode;
  return std::fabs(v) < kSnap ? 0.0 : v;
}

// Builds the tree as the parser reduces: constant parts are computed once (a
// failing one makes the whole formula a math error, as it would be at every
// run) and operands that are constants or variables are folded into their
// operator. Values and statuses stay bit for bit those of the postfix program
// of the table-driven parser: the same operations run on the same operands,
// and the error flag does not depend on the order in which parts fail.
class TreeBuilder {
 public:
  using Value = int;  // index of a node
  explicit TreeBuilder(Program& prog) : prog_(prog) {}

  int Num(double v, bool badNumber) {
    if (badNumber) mathError_ = true;
    return Put(kNumNode, kAdd, 0, v, 0, 0);
  }
  int Var(uint8_t index) { return Put(kVarNode, kAdd, index, 0, 0, 0); }
  int Neg(int operand) {
    if (nodes_[operand].kind == kNumNode) return Num(-nodes_[operand].num, false);
    return Put(kNegNode, kAdd, 0, 0, operand, 0);
  }
  int Func(uint8_t fn, int operand) {
    if (nodes_[operand].kind == kNumNode) return Folded(Function(fn, nodes_[operand].num, mathError_));
    return Put(kFuncNode, kAdd, fn, 0, operand, 0);
  }
  int Binary(Bin b, int left, int right) {
    if (nodes_[left].kind == kNumNode && nodes_[right].kind == kNumNode)
      return Folded(Apply(b, nodes_[left].num, nodes_[right].num, mathError_));
    return Put(kBinNode, b, 0, 0, left, right);
  }

  // The program of the whole text: the tree of root, or a failing root.
  bool Finish(int root, bool syntaxError, bool stackOverflow, bool varUsed) {
    prog_.syntaxError = syntaxError;
    prog_.stackOverflow = stackOverflow;
    prog_.okCode = varUsed ? kValidWithVars : kValid;
    prog_.tree[0] = CNode{&FailFn, nullptr, nullptr, 0, 0, 0, 0};
    if (syntaxError || mathError_) return false;
    Build(root);  // the root comes first: tree[0]
    return true;
  }

 private:
  enum Kind : uint8_t { kNumNode, kVarNode, kNegNode, kFuncNode, kBinNode };
  struct Node {  // trivial, so the node array costs nothing to set up
    Kind kind;
    Bin bin;
    uint8_t arg;
    double num;
    int left, right;
  };

  // Field by field: a node built elsewhere and copied in would cost a
  // stalled load per node.
  int Put(Kind kind, Bin bin, uint8_t arg, double num, int left, int right) {
    Node& n = nodes_[count_];
    n.kind = kind;
    n.bin = bin;
    n.arg = arg;
    n.num = num;
    n.left = left;
    n.right = right;
    return count_++;
  }

  // A constant part computed now; its failure stays with the formula.
  int Folded(double v) { return Put(kNumNode, kAdd, 0, v, 0, 0); }

  CNode* New(CFn fn) {
    CNode* c = &prog_.tree[used_++];
    *c = CNode{fn, nullptr, nullptr, 0, 0, 0, 0};
    return c;
  }

  // A binary node with two leaf operands (not both constants: those are
  // folded): its form and operands, for fusing it into its parent.
  bool LeafPairForm(const Node& n, Form& form) const {
    if (n.kind != kBinNode) return false;
    Kind l = nodes_[n.left].kind, r = nodes_[n.right].kind;
    if (l == kVarNode && r == kNumNode) form = kVK;
    else if (l == kNumNode && r == kVarNode) form = kKV;
    else if (l == kVarNode && r == kVarNode) form = kVV;
    else return false;
    return true;
  }

  // Parent with a constant on one side and a leaf pair on the other.
  CNode* TryFuse(const Node& n, const Node& konst, const Node& pair, Form parentForm) {
    Form cf;
    if (konst.kind != kNumNode || !LeafPairForm(pair, cf)) return nullptr;
    CNode* c = New(kFusedFns[n.bin][parentForm == kSK ? 0 : 1][pair.bin][cf - kVK]);
    c->k = konst.num;
    const Node& pl = nodes_[pair.left];
    const Node& pr = nodes_[pair.right];
    if (cf == kVK) {
      c->v1 = pl.arg;
      c->k2 = pr.num;
    } else if (cf == kKV) {
      c->k2 = pl.num;
      c->v1 = pr.arg;
    } else {
      c->v1 = pl.arg;
      c->v2 = pr.arg;
    }
    return c;
  }

  const CNode* Build(int i) {
    const Node& n = nodes_[i];
    CNode* c;
    switch (n.kind) {
      case kNumNode:
        c = New(&NumFn);
        c->k = n.num;
        return c;
      case kVarNode:
        c = New(&VarFn);
        c->v1 = n.arg;
        return c;
      case kNegNode:
        c = New(&NegFn);
        c->a = Build(n.left);
        return c;
      case kFuncNode:
        c = New(kFuncFns[n.arg]);
        c->a = Build(n.left);
        return c;
      case kBinNode: break;
    }
    const Node& l = nodes_[n.left];
    const Node& r = nodes_[n.right];
    const auto& fns = kBinFns[n.bin];
    if (CNode* f = TryFuse(n, r, l, kSK)) return f;
    if (CNode* f = TryFuse(n, l, r, kKS)) return f;
    if (l.kind == kVarNode && r.kind == kNumNode) {
      c = New(fns[kVK]);
      c->v1 = l.arg;
      c->k = r.num;
    } else if (l.kind == kNumNode && r.kind == kVarNode) {
      c = New(fns[kKV]);
      c->k = l.num;
      c->v1 = r.arg;
    } else if (l.kind == kVarNode && r.kind == kVarNode) {
      c = New(fns[kVV]);
      c->v1 = l.arg;
      c->v2 = r.arg;
    } else if (r.kind == kNumNode) {
      c = New(fns[kSK]);
      c->k = r.num;
      c->a = Build(n.left);
    } else if (r.kind == kVarNode) {
      c = New(fns[kSV]);
      c->v1 = r.arg;
      c->a = Build(n.left);
    } else if (l.kind == kNumNode) {
      c = New(fns[kKS]);
      c->k = l.num;
      c->a = Build(n.right);
    } else if (l.kind == kVarNode) {
      c = New(fns[kVS]);
      c->v1 = l.arg;
      c->a = Build(n.right);
    } else {
      c = New(fns[kSS]);
      c->a = Build(n.left);
      c->b = Build(n.right);
    }
    return c;
  }

  Program& prog_;
  Node nodes_[kMaxCode];
  int count_ = 0;
  int used_ = 0;
  bool mathError_ = false;
};

// The same grammar as the tables, by recursive descent in one pass. Each
// function is told how many entries the table-driven parser would have on
// its stack below the symbol it reads, so a text overflows that stack here
// exactly where it would there; a token it cannot take is the same syntax
// error, found at the same token.
// Out makes the values of the reductions: tree nodes (TreeBuilder) or the
// numbers themselves (Evaluator), each of type Out::Value.
template <class Out>
class Parser {
 public:
  using V = typename Out::Value;

  Parser(const char* input, int len, Out& out) : lex_(input, input + len), out_(out) { lex_.Next(); }

  auto Run() {
    V root = E(1);  // the start entry lies below the whole formula
    if (!failed_ && lex_.kind != kEol) failed_ = true;
    return out_.Finish(root, failed_, overflow_, lex_.varUsed);
  }

 private:
  // Takes the lookahead as the tables shift it onto `height` entries.
  bool Shift(int height) {
    if (height >= kParserStackSize) {
      failed_ = overflow_ = true;
      return false;
    }
    lex_.Next();
    return true;
  }

  V Fail() {
    failed_ = true;
    return V{};
  }

  // X -> X a Y | X b Y | Y, grouping to the left: the left side is reduced
  // before the next operator is shifted, so the stack does not grow.
  template <V (Parser::*Y)(int), Tok A, Bin OpA, Tok B, Bin OpB>
  V LeftChain(int below) {
    V left = (this->*Y)(below);
    while (!failed_ && (lex_.kind == A || lex_.kind == B)) {
      Bin op = lex_.kind == A ? OpA : OpB;
      if (!Shift(below + 1)) return V{};
      V right = (this->*Y)(below + 2);
      if (failed_) return V{};
      left = out_.Binary(op, left, right);
    }
    return left;
  }

  // E -> E "+" T | E "-" T | T
  V E(int below) { return LeftChain<&Parser::T, kPlus, kAdd, kMinus, kSub>(below); }
  // T -> T "*" S | T "/" S | S
  V T(int below) { return LeftChain<&Parser::S, kTimes, kMul, kDivide, kDiv>(below); }

  // S -> F "^" S | F
  V S(int below) {
    V base = F(below);
    if (failed_ || lex_.kind != kPower) return base;
    if (!Shift(below + 1)) return V{};
    V exponent = S(below + 2);
    if (failed_) return V{};
    return out_.Binary(kPow, base, exponent);
  }

  // F -> "-" G | G
  V F(int below) {
    if (lex_.kind != kMinus) return G(below);
    if (!Shift(below)) return V{};
    V operand = G(below + 1);
    if (failed_) return V{};
    return out_.Neg(operand);
  }

  // G -> var ":" var | H;  H -> var | "(" E ")" | num | func "(" E ")"
  V G(int below) {
    const uint8_t index = lex_.index;
    switch (lex_.kind) {
      case kNum: {
        const double value = lex_.value;
        const bool bad = lex_.badNumber;
        if (!Shift(below)) return V{};
        return out_.Num(value, bad);
      }
      case kVar:
        if (!Shift(below)) return V{};
        if (lex_.kind != kColon) return out_.Var(index);
        // "A:B" has no meaning here: refused once it is read.
        if (!Shift(below + 1)) return V{};
        if (lex_.kind != kVar) return Fail();
        if (!Shift(below + 2)) return V{};
        return Fail();
      case kLParen: {
        if (!Shift(below)) return V{};
        V inner = E(below + 1);
        if (failed_) return V{};
        if (lex_.kind != kRParen) return Fail();
        if (!Shift(below + 2)) return V{};
        return inner;
      }
      case kFunc: {
        if (!Shift(below)) return V{};
        if (lex_.kind != kLParen) return Fail();
        if (!Shift(below + 1)) return V{};
        V arg = E(below + 2);
        if (failed_) return V{};
        if (lex_.kind != kRParen) return Fail();
        if (!Shift(below + 3)) return V{};
        return out_.Func(index, arg);
      }
      default: return Fail();
    }
  }

  Lexer lex_;
  Out& out_;
  bool failed_ = false;
  bool overflow_ = false;
};

// The reductions computed as the parser makes them, for a text evaluated
// once: the operations of the postfix program in its order, so the same
// values and statuses.
class Evaluator {
 public:
  using Value = double;

  double Num(double v, bool badNumber) {
    if (badNumber) err_ = true;
    return v;
  }
  double Var(uint8_t index) { return ReadVar(index, err_); }
  double Neg(double x) { return -x; }
  double Func(uint8_t fn, double x) { return Function(fn, x, err_); }
  double Binary(Bin b, double l, double r) { return Apply(b, l, r, err_); }

  struct Result {
    double value;
    int code;
  };
  Result Finish(double v, bool syntaxError, bool stackOverflow, bool varUsed) {
    if (syntaxError) {
      if (stackOverflow) ReportStackOverflow();
      return {0, kSyntaxError};
    }
    const int c = varUsed ? kValidWithVars : kValid;
    if (err_) return {0, c + 4};
    return {std::fabs(v) < kSnap ? 0.0 : v, c};
  }

 private:
  bool err_ = false;
};

void CompileOptimized(std::string_view text, Program& prog) {
  char input[kMaxFormulaLength];
  int len = PrepareInputFused(text, input);
  TreeBuilder builder(prog);
  Parser<TreeBuilder>(input, len, builder).Run();
}

double EvalOnce(std::string_view text, int& code) {
  char input[kMaxFormulaLength];
  int len = PrepareInputFused(text, input);
  Evaluator eval;
  const Evaluator::Result r = Parser<Evaluator>(input, len, eval).Run();
  code = r.code;
  return r.value;
}

// ---------------------------------------------------------------------------
// Cache of compiled texts: direct-mapped by a hash of the raw text, with the
// most recent hit checked first (the same formula in a loop).

constexpr int kSlots = 64;
constexpr size_t kMaxCachedText = 512;

struct Slot {
  bool used = false;
  bool compiled = false;  // a text seen once is only evaluated
  uint32_t keyLen = 0;
  uint64_t hash = 0;
  char key[kMaxCachedText];  // kept in the slot: one memory access less per lookup
  Program prog;
};

struct Cache {
  std::unique_ptr<Slot[]> slots;
  Slot* mru = nullptr;
};

Cache g_cache;
Program g_scratch;
Postfix g_postfix;

inline uint64_t Load8(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

inline uint32_t Load4(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Short texts are compared with a few overlapping loads, without a loop.
inline bool SameText(const Slot& slot, std::string_view t) {
  size_t n = t.size();
  if (slot.keyLen != n) return false;
  const char* a = slot.key;
  const char* b = t.data();
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8)
      if (Load8(a + i) != Load8(b + i)) return false;
    return Load8(a + n - 8) == Load8(b + n - 8);
  }
  if (n >= 4) return Load4(a) == Load4(b) && Load4(a + n - 4) == Load4(b + n - 4);
  if (n == 0) return true;
  return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
}

inline uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

uint64_t HashText(std::string_view s) {
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ s.size();
  const char* p = s.data();
  size_t n = s.size();
  while (n >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 29;
    p += 8;
    n -= 8;
  }
  if (n) {
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    h = (h ^ w) * 0xc4ceb9fe1a85ec53ULL;
  }
  return Mix(h);
}

// A text seen before runs its tree, built the second time it comes; a new
// text is evaluated while it is parsed (most texts of a script come once:
// values are substituted into them).
[[gnu::noinline]] double RunSlot(Slot& s, std::string_view text, int& code) {
  if (!s.compiled) {
    CompileOptimized(text, s.prog);
    s.compiled = true;
  }
  return RunTree(s.prog, code);
}

[[gnu::noinline]] double EvalCached(std::string_view text, int& code) {
  Cache& cache = g_cache;
  if (!cache.slots) cache.slots = std::make_unique<Slot[]>(kSlots);
  uint64_t h = HashText(text);
  Slot& s = cache.slots[h & (kSlots - 1)];
  cache.mru = &s;
  if (s.used && s.hash == h && SameText(s, text)) return RunSlot(s, text, code);
  std::memcpy(s.key, text.data(), text.size());
  s.keyLen = uint32_t(text.size());
  s.hash = h;
  s.used = true;
  s.compiled = false;
  return EvalOnce(text, code);
}

}  // namespace

double EvalFormula(std::string_view text, int& code) {
  // The last text again.
  Slot* m = g_cache.mru;
  if (m && SameText(*m, text)) {
    if (m->compiled) [[likely]]
      return RunTree(m->prog, code);
    return RunSlot(*m, text, code);
  }
  if (text.size() <= kMaxCachedText) return EvalCached(text, code);
  return EvalOnce(text, code);
}

namespace detail {

double EvalFormulaUncached(std::string_view text, int& code) {
  CompileOptimized(text, g_scratch);
  return RunTree(g_scratch, code);
}

double EvalFormulaOnce(std::string_view text, int& code) { return EvalOnce(text, code); }

std::string ParserInputTextOnePass(std::string_view text) {
  char buf[kMaxFormulaLength];
  int n = PrepareInputFused(text, buf);
  return std::string(buf, n);
}

double EvalFormulaReference(std::string_view text, int& code) {
  Compile(text, g_postfix);
  return RunReductions(g_postfix, code);
}

}  // namespace detail

void ClearFormulaCache() {
  g_cache.mru = nullptr;
  if (g_cache.slots)
    for (int i = 0; i < kSlots; ++i) {
      g_cache.slots[i].used = false;
      g_cache.slots[i].compiled = false;
      g_cache.slots[i].keyLen = 0;
    }
}

}  // namespace formula
