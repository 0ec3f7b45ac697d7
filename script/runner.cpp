/*
 * Runs the script text line by line, starting at the caret line. RunScript admits one run at a
 * time, and a guard resets the shared flags when it ends, also after an exception. For each line
 * the loop looks for control words near its start, carries them out in a fixed order and then,
 * unless the line held a wait, passes the line to ExecuteLine. Statements steer the loop through
 * flags in the store, through the line index, which a jump overwrites, and through a false result
 * that ends the run.
 */
#include "script/runner.h"

#include <QCoreApplication>
#include <QEvent>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>

#include "formula/evaluator.h"
#include "formula/intconv.h"
#include "formula/numvars.h"
#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "script/args.h"
#include "script/compress.h"
#include "script/dialogs.h"
#include "script/executor.h"
#include "script/graphic.h"
#include "script/lines.h"
#include "script/printgraphic.h"
#include "script/store.h"
#include "script/textvars.h"

namespace script {
namespace {

bool g_runActive = false;
std::function<void(long long)> g_lineHook;

// Statement words in the order the loop tests them.
enum Word : int {
  // The order matters three times: it is the order of execution within a line, the index into
  // kWords, and the source of numbers such as w - kIfle + 1. The setfun words and kIfle to kIfne
  // must therefore stay consecutive. The 41 words fit into the 64-bit mask of FindWords.
  kCompress, kPause, kSelect, kInvar, kInput2, kInput3, kIntex1, kIntex2,
  kSetfun1, kSetfun2, kSetfun3, kSetfun4, kSetfun5, kStofun1, kStofun2, kGetfun1, kGetfun2,
  kZufun0, kZufun1, kZufun2, kFun1q, kFun1x, kFun1m, kFun1bo, kFun1bx, kFun1by,
  kIfle, kIfls, kIfge, kIfgr, kIfeq, kIfne, kIfrep, kSetrep, kDelrep,
  kIferror, kSeterror, kDelerror, kGoto, kExit, kWait, kWordCount
};

constexpr const char* kWords[kWordCount] = {
    "compress", "pause",  "select", "invar",  "input2",   "input3",   "intex1",   "intex2",
    "setfun1",  "setfun2", "setfun3", "setfun4", "setfun5", "stofun1", "stofun2", "getfun1",
    "getfun2",  "zufun0", "zufun1", "zufun2", "fun1q",    "fun1x",    "fun1m",    "fun1bo",
    "fun1bx",   "fun1by", "ifle",   "ifls",   "ifge",     "ifgr",     "ifeq",     "ifne",
    "ifrep",    "setrep", "delrep", "iferror", "seterror", "delerror", "goto",    "exit",
    "wait"};

// Words grouped by their first letter, so a field is scanned once.
struct WordIndex {
  std::array<std::array<signed char, 12>, 26> byFirst{};
  std::array<unsigned char, 26> count{};
  std::array<unsigned char, kWordCount> length{};
  WordIndex() {
    for (int w = 0; w < kWordCount; ++w) {
      length[w] = static_cast<unsigned char>(std::strlen(kWords[w]));
      int f = kWords[w][0] - 'a';
      byFirst[f][count[f]++] = static_cast<signed char>(w);
    }
  }
};
const WordIndex& Index() {
  static const WordIndex idx;
  return idx;
}

// Words are a few letters: compared in place, without a library call.
bool SameChars(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Bit w set when word w occurs in the lower-cased field.
std::uint64_t FindWords(const char* field, size_t len) {
  const WordIndex& idx = Index();
  std::uint64_t found = 0;
  for (size_t p = 0; p < len; ++p) {
    char c = field[p];
    if (c < 'a' || c > 'z') continue;
    int f = c - 'a';
    for (int k = 0; k < idx.count[f]; ++k) {
      int w = idx.byFirst[f][k];
      size_t wl = idx.length[w];
      if (p + wl <= len && SameChars(field + p, kWords[w], wl)) found |= std::uint64_t{1} << w;
    }
  }
  return found;
}

char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// The statement argument: after the first "(" without the last character.
std::string StatementArg(const std::string& t) {
  // For "goto(3)" the bracket is at 4 and the size is 7, so one character from index 5 is taken:
  // "3". The last character is dropped whatever it is; without a bracket, or with nothing behind
  // it, the argument is empty.
  size_t open = t.find('(');
  if (open == std::string::npos) return {};
  if (t.size() < open + 2) return {};
  return t.substr(open + 1, t.size() - open - 2);
}

bool ReadDecimal(std::string_view text, double& v) {
  return formula::ReadNumber(formula::TrimView(formula::SubstituteVars(text)), v);
}

// Clamp of a jump target: far before the text reads like the line before
// the first one, far beyond it like the end.
int ClampTarget(long long t) {
  const long long n = ScriptBuffer().LineCount();
  if (t < -1) return -1;
  if (t > n) return static_cast<int>(n);
  return static_cast<int>(t);
}

// State of one run. i_ is the line being worked on, and current_ is its trimmed text as read
// before the statements ran; a jump or a compress can make the two differ until the next line is
// read.
class Run {
 public:
  Run() : buffer_(ScriptBuffer()) {}

  void Execute() {
    CollectPageMarks();
    // A ScriptAbort or InputCancelled left over from earlier would end this run at its first line.
    // RepeatFlag is not reset here and keeps its value.
    store.ScriptAbort = false;
    store.InputCancelled = false;
    formula::vars.ScriptError = false;
    formula::vars.NumberWidth = 12;
    formula::vars.DecimalPlaces = 2;
    store.ScriptRunning = true;
    ResetGraphicForRun();
    store.GraphicPrintCount = 0;

    buffer_.SetSelLength(0);
    // Remembered because jumps and line steps move the caret. Label searches of this run begin at
    // this position, so a label above it is not found.
    labelStart_ = buffer_.CaretPos();
    startLine_ = buffer_.CaretLine();
    i_ = startLine_;
    current_ = TrimmedLine(i_);
    if (!store.ShowScriptPage && !store.ShowFuntexPage) ClearVarsAndPoints();
    FlushKeyMessages();

    long long done = 0;
    while (store.ScriptRunning && i_ < buffer_.LineCount()) {
      if (g_lineHook) g_lineHook(done++);
      if (platform::PollKey(platform::LatchKey::Escape)) return;
      // The store keeps the count of page-mark lines as the text changes.
      store.PageMarksPresent = buffer_.PageMarkLines() > 0;
      waitLine_ = false;
      if (IsEndLine(current_)) {
        GotoTextPos(buffer_, 1, i_ + 1);
        return;
      }
      const int lineBefore = i_;
      textChanged_ = false;
      if (!Statements()) return;
      if (store.ScriptAbort) return;
      if (store.InputCancelled) {
        ShowNotice("Abbruch: Fehler 1");
        return;
      }
      if (!waitLine_) {
        // The line's text is still current_ unless a statement jumped or
        // changed the text.
        if (i_ == lineBefore && !textChanged_) ExecuteLine(i_, current_);
        else ExecuteLine(i_, TrimmedLine(i_));
      } else {
        store.ScriptRunning = true;
      }
      ++i_;
      ReadTrimmed(i_, current_);  // reuses the storage of the line before
      GotoTextPos(buffer_, 1, i_ + 1);
    }
  }

 private:
  // Runs the statements of the current line; false ends the run.
  bool Statements() {
    // Only the first 8 characters count, the length of the longest words such as compress; a word
    // that ends later is not seen.
    char field[8];
    size_t len = current_.size() < 8 ? current_.size() : 8;
    for (size_t k = 0; k < len; ++k) field[k] = LowerChar(current_[k]);
    std::uint64_t found = FindWords(field, len);
    if (!found) return true;
    const std::string arg = StatementArg(current_);
    // The enum order decides, not the place in the text: "waitexit" contains both words, but exit
    // is tested first and ends the run, so wait is not reached.
    for (int w = 0; w < kWordCount; ++w) {
      if (!(found & (std::uint64_t{1} << w))) continue;
      if (!Statement(static_cast<Word>(w), arg)) return false;
    }
    return true;
  }

  // The abort sequence of the input statements.
  bool AbortInput() {
    // The false result is passed on by the caller, so an aborted input ends the run with picture,
    // variables and points cleared.
    ClearImage(HostImage());
    ClearVarsAndPoints();
    return false;
  }

  void PrintOnF5() {
    if (platform::PollKey(platform::LatchKey::F5)) PrintGraphicScaled(HostImage(), 0.6);
  }

  // 0 stands for no jump, so a failed condition or a missing label lets the run carry on from the
  // current line.
  void Jump(int target) {
    if (target != 0) i_ = target;
  }

  bool Statement(Word w, const std::string& arg) {
    switch (w) {
      case kCompress:
        CompressScript(buffer_, i_, false);
        textChanged_ = true;
        return true;
      case kPause: return Pause(arg);
      case kSelect: {
        std::string text = arg;
        for (;;) {
          FlushMouseMessages();
          if (SelectStatement(text) || store.ScriptAbort) break;
        }
        if (store.ScriptAbort) return true;  // the loop ends the run
        PrintOnF5();
        return true;
      }
      case kInvar: {
        std::string text = arg;
        while (!InvarStatement(text) && !store.ScriptAbort) {
        }
        if (store.ScriptAbort) return AbortInput();
        PrintOnF5();
        return true;
      }
      case kInput2:
      case kInput3: {
        int dim = w == kInput2 ? 2 : 3;
        std::string text = arg;
        for (;;) {
          bool ok = dim == 2 ? Input2Statement(text) : Input3Statement(text);
          if (ok || store.ScriptAbort) break;
        }
        if (store.ScriptAbort) return AbortInput();
        return true;
      }
      case kIntex1:
      case kIntex2:
        if (w == kIntex1) Intex1Statement(arg);
        else Intex2Statement(arg);
        if (store.ScriptAbort) return AbortInput();
        return true;
      case kSetfun1: case kSetfun2: case kSetfun3: case kSetfun4: case kSetfun5:
        SetFunStatement(w - kSetfun1 + 1, arg);
        return true;
      case kStofun1: StoreFuntex(1); return true;
      case kStofun2: StoreFuntex(2); return true;
      case kGetfun1: RestoreFuntex(1); return true;
      case kGetfun2: RestoreFuntex(2); return true;
      case kZufun0: NextFuntexItems(); return true;
      case kZufun1: RandomFuntex(1); return true;
      case kZufun2: RandomFuntex(2); return true;
      case kFun1q: case kFun1x: case kFun1m: case kFun1bo: case kFun1bx: case kFun1by:
        TransformFuntex1(kWords[w]);
        return true;
      case kIfle: case kIfls: case kIfge: case kIfgr: case kIfeq: case kIfne:
        Jump(IfJumpTarget(w - kIfle + 1, labelStart_, i_, arg));
        return true;
      case kIfrep:
        if (store.RepeatFlag) Jump(GotoTarget(labelStart_, i_, arg));
        return true;
      case kSetrep: store.RepeatFlag = true; return true;
      case kDelrep: store.RepeatFlag = false; return true;
      case kIferror:
        if (formula::vars.ScriptError) Jump(GotoTarget(labelStart_, i_, arg));
        return true;
      case kSeterror: formula::vars.ScriptError = true; return true;
      case kDelerror: formula::vars.ScriptError = false; return true;
      case kGoto: Jump(GotoTarget(labelStart_, i_, arg)); return true;
      case kExit:
        store.ScriptRunning = false;
        formula::vars.ScriptError = false;
        // exit puts the caret back on the line the run began with, whereas an end line leaves it
        // where the run stopped.
        GotoTextPos(buffer_, 1, startLine_ + 1);
        return false;
      case kWait: return Wait(arg);
      case kWordCount: break;
    }
    return true;
  }

  bool Pause(const std::string& arg) {
    std::string text = arg;
    // Done before the substitution, so an & that comes in with a substituted text stays as it is.
    for (char& c : text)
      if (c == '&') c = '\r';
    store.ScriptRunning = true;
    SubstituteOutputText(text);
    ShowNotice(text);
    PrintOnF5();
    if (platform::PollKey(platform::LatchKey::Escape)) store.ScriptAbort = true;
    // Works like a jump: the line of the page mark is executed next, and the run continues after
    // it.
    if (platform::PollKey(platform::LatchKey::F2) && store.PageMarksPresent) i_ = PageBack(i_);
    return true;
  }

  bool Wait(const std::string& arg) {
    waitLine_ = true;
    // A wait without an argument ends the run, since false goes back to the loop.
    if (current_.find('(') == std::string::npos || arg.empty()) return false;
    formula::IntResult r = formula::IntegerConversion(arg);
    if (r.ok() && r.value >= 0) {
      WaitMilliseconds(r.value);
      if (store.ScriptAbort) {
        // Escape during the wait ends the run through the false result; the abort flag is cleared
        // first and the caret put on the wait line.
        store.ScriptAbort = false;
        GotoTextPos(buffer_, 1, i_ + 1);
        return false;
      }
    }
    return true;
  }

  // Line i without surrounding blanks and control characters, into t.
  void ReadTrimmed(int i, std::string& t) const {
    // Bytes are compared as unsigned, since where char is signed, bytes above 127 would be
    // negative and be cut off like blanks. The end is cut first, so erasing the front moves fewer
    // characters.
    buffer_.ReadLine(i, t);
    size_t e = t.size();
    while (e > 0 && static_cast<unsigned char>(t[e - 1]) <= ' ') --e;
    t.resize(e);
    size_t b = 0;
    while (b < t.size() && static_cast<unsigned char>(t[b]) <= ' ') ++b;
    if (b) t.erase(0, b);
  }

  std::string TrimmedLine(int i) const {
    std::string t;
    ReadTrimmed(i, t);
    return t;
  }

  LineEditor& buffer_;
  bool textChanged_ = false;
  int labelStart_ = 0;
  int startLine_ = 0;
  int i_ = 0;
  std::string current_;
  bool waitLine_ = false;
};

// Restores the end state of a run on every way out.
struct RunGuard {
  RunGuard() { g_runActive = true; }
  ~RunGuard() {
    store.ScriptRunning = false;
    formula::vars.ScriptError = false;
    g_runActive = false;
  }
};

}  // namespace

bool RunActive() { return g_runActive; }

void SetRunLineHook(std::function<void(long long)> hook) { g_lineHook = std::move(hook); }

void RunScript(int /*mode*/) {
  if (g_runActive) return;
  // Lives until RunScript returns, so it also covers the message after an exception: a run started
  // while that is showing is still refused.
  RunGuard guard;
  Run run;
  try {
    run.Execute();
  } catch (const std::exception& e) {
    // A statement that cannot go on (an invalid number in a selection)
    // ends the run with its message.
    std::string what = e.what();
    if (!what.empty()) platform::dialogs().Message(what);
  } catch (...) {
  }
}

// Keeps in pos the character position at which each line starts, counting a line break as 2: after
// a first line "ab" the next one starts at 4. This must match the caret positions passed in as
// from. The search is for plain text and the first hit wins, so "_ab" also answers to the name
// "a".
int FindLabelLine(int from, const std::string& name) {
  LineEditor& buffer = ScriptBuffer();
  const std::string needle = "_" + name;
  const int n = buffer.LineCount();
  if (from < 0) from = 0;
  int pos = 0;
  // Kept from search to search: a loop's jump then reads its lines without
  // allocating.
  static std::string text;
  for (int line = 0; line < n; ++line) {
    buffer.ReadLine(line, text);
    const int len = static_cast<int>(text.size());
    if (pos + len + 2 > from) {
      // In the line that contains from, the search begins in mid-line. When from lies in the line
      // break, col exceeds len and the line is passed over.
      int col = from > pos ? from - pos : 0;
      if (col <= len) {
        size_t hit = text.find(needle, static_cast<size_t>(col));
        if (hit != std::string::npos) {
          buffer.SetCaretPos(pos + static_cast<int>(hit));
          return line;
        }
      }
    }
    pos += len + 2;
  }
  return -1;
}

int IfJumpTarget(int kind, int labelSearchStart, int line, const std::string& text) {
  size_t c1 = text.find(',');
  if (c1 == std::string::npos) return 0;
  size_t c2 = text.find(',', c1 + 1);
  if (c2 == std::string::npos) return 0;
  const std::string_view all(text);
  std::string_view var = formula::TrimView(all.substr(0, c1));
  std::string_view wtext = formula::TrimView(all.substr(c1 + 1, c2 - c1 - 1));
  std::string target = formula::TrimText(all.substr(c2 + 1));
  double a = 0, w = 0;
  if (!ReadDecimal(var, a) || !ReadDecimal(wtext, w)) return 0;
  int t = 0;
  formula::IntResult rel = formula::IntegerConversion(target);
  if (!target.empty() && rel.ok()) {
    t = ClampTarget(static_cast<long long>(line) + rel.value);
  } else {
    // Searched before the comparison, so the caret moves to the label even when the condition then
    // fails.
    int found = FindLabelLine(labelSearchStart, target);
    if (found < 0) return 0;
    t = found;
  }
  bool holds = false;
  switch (kind) {
    case 1: holds = a <= w; break;
    case 2: holds = a < w; break;
    case 3: holds = a >= w; break;
    case 4: holds = a > w; break;
    case 5: holds = a == w; break;
    case 6: holds = a != w; break;
    default: break;
  }
  return holds ? t : 0;
}

// The formula is tried first, so a target that can be calculated is taken as an offset from line
// and not as a label.
int GotoTarget(int labelSearchStart, int line, const std::string& target) {
  int code = 0;
  double v = formula::EvalFormula(target, code);
  if (code >= 1 && code <= 3) {
    double r = std::nearbyint(v);
    // Must come before the limits, because a NaN would pass both comparisons, and converting it to
    // an integer is undefined.
    if (!std::isfinite(r)) return 0;
    if (r > 1e9) r = 1e9;
    if (r < -1e9) r = -1e9;
    return ClampTarget(static_cast<long long>(line) + static_cast<long long>(r));
  }
  int found = FindLabelLine(labelSearchStart, target);
  return found < 0 ? 0 : found;
}

int PageBack(int line) {
  const int k_count = store.PageLineCount;
  if (k_count == 0) return line;
  int k = k_count;
  for (int m = 1; m < k_count; ++m) {
    if (store.PageLines[static_cast<size_t>(m)] >= line) {
      k = m;
      break;
    }
  }
  if (k <= 1) return store.PageLines[0];
  return store.PageLines[static_cast<size_t>(k - 2)];
}

void CollectPageMarks() {
  LineEditor& buffer = ScriptBuffer();
  store.PageLineCount = 0;
  store.PageLines = {};
  for (int i = 0; i < buffer.LineCount() && store.PageLineCount < kMaxPageLines; ++i)
    if (HasPageMark(buffer.Line(i))) store.PageLines[static_cast<size_t>(store.PageLineCount++)] = i;
}

bool TextHasPageMark() { return ScriptBuffer().PageMarkLines() > 0; }

void WaitMilliseconds(int ms) {
  const std::uint64_t start = platform::TickCount();
  const std::uint64_t limit = static_cast<std::uint64_t>(ms < 0 ? 0 : ms);
  for (;;) {
    std::uint64_t elapsed = platform::TickCount() - start;
    if (elapsed > limit) return;
    // At least 1, because elapsed is not above limit here. Slices of at most 10 let Escape be
    // polled often: with a limit of 25 and 20 gone, the next slice is 6.
    std::uint64_t left = limit - elapsed + 1;
    platform::Wait(static_cast<int>(left < 10 ? left : 10));
    if (platform::PollKey(platform::LatchKey::Escape)) {
      store.ScriptAbort = true;
      return;
    }
  }
}

// The null receiver removes queued key events for all objects, so keys pressed before the run do
// not act during it. Without an application there is nothing to do.
void FlushKeyMessages() {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
  QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
  QCoreApplication::removePostedEvents(nullptr, QEvent::ShortcutOverride);
}

void FlushMouseMessages() {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::removePostedEvents(nullptr, QEvent::MouseButtonPress);
  QCoreApplication::removePostedEvents(nullptr, QEvent::MouseButtonRelease);
  QCoreApplication::removePostedEvents(nullptr, QEvent::MouseButtonDblClick);
  QCoreApplication::removePostedEvents(nullptr, QEvent::MouseMove);
  QCoreApplication::removePostedEvents(nullptr, QEvent::Wheel);
}

}  // namespace script
