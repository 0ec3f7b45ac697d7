#include "tools/veldrixrun.h"

#include <cstdint>
#include <sstream>

#include "formula/numvars.h"
#include "formula/shared.h"
#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "script/executor.h"
#include "script/graphic.h"
#include "script/lines.h"
#include "script/linestore.h"
#include "script/runner.h"
#include "script/store.h"

namespace tools {
namespace {

// Answers from the list (with the key marks of ScriptedDialogs). A script
// window that asks when the answers have run out is left with Escape, so a
// statement that keeps asking cannot hold the run for ever.
class AnswerDialogs : public platform::ScriptedDialogs {
 public:
  std::vector<std::string> DataEntry(const platform::DataEntryRequest& request) override {
    EscapeWhenOut();
    return ScriptedDialogs::DataEntry(request);
  }
  int Select(const platform::SelectRequest& request) override {
    EscapeWhenOut();
    return ScriptedDialogs::Select(request);
  }
  std::optional<std::string> ScriptInput(const std::string& caption, const std::string& prompt,
                                         const std::string& preset) override {
    EscapeWhenOut();
    return ScriptedDialogs::ScriptInput(caption, prompt, preset);
  }

 private:
  void EscapeWhenOut() {
    if (answers.empty()) {
      platform::FeedKeyDown(platform::LatchKey::Escape);
      platform::FeedKeyUp(platform::LatchKey::Escape);
    }
  }
};

// Twelve decimals, trimmed: enough to tell values apart, free of binary noise.
std::string Num(double v) {
  std::string t = formula::NormalizeNumber(formula::TrimText(formula::FixedText(v, 1, 12)));
  return t.empty() ? formula::TrimText(formula::FixedText(v, 1, 12)) : t;
}

std::string DumpState(const AnswerDialogs& d) {
  std::ostringstream out;
  out << "--- state\n";
  for (char c = 'a'; c <= 'z'; ++c) {
    double v = formula::vars.NumVars[formula::VarIndex(c)];
    if (v != 0) out << c << " = " << Num(v) << "\n";
  }
  for (char c = 'A'; c <= 'Z'; ++c) {
    const script::Point2D& p = script::store.Points2D[script::PointIndex(c)];
    if (p.X != 0 || p.Y != 0)
      out << c << " = (" << Num(p.X) << "," << Num(p.Y)
          << ")\n";
    const script::Point3D& q = script::store.Points3D[script::PointIndex(c)];
    if (q.X != 0 || q.Y != 0 || q.Z != 0)
      out << c << " = (" << Num(q.X) << "," << Num(q.Y)
          << "," << Num(q.Z) << ")\n";
  }
  const std::string* texts[] = {&formula::vars.Funtex1, &script::store.Funtex2, &script::store.Funtex3,
                                &script::store.Funtex4, &script::store.Funtex5};
  for (int i = 0; i < 5; ++i)
    if (!texts[i]->empty()) out << "funtex" << (i + 1) << " = " << *texts[i] << "\n";
  if (script::store.Point3DMode) out << "Point3DMode\n";
  if (script::store.RepeatFlag) out << "RepeatFlag\n";
  if (script::store.ScriptAbort) out << "ScriptAbort\n";
  if (script::store.InputCancelled) out << "InputCancelled\n";
  for (const auto& s : d.shown) {
    std::string text = s.text;
    for (char& c : text)
      if (c == '\r') c = '|';
    out << "shown " << s.kind;
    if (!s.caption.empty()) out << " [" << s.caption << "]";
    out << ": " << text;
    if (!s.preset.empty()) out << " {" << s.preset << "}";
    out << "\n";
  }
  return out.str();
}

}  // namespace

std::vector<std::string> ReadAnswers(const std::string& text) {
  std::vector<std::string> lines = script::SplitLines(text);
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

VeldrixResult RunVeldrix(const std::string& scriptText, const VeldrixOptions& options) {
  AnswerDialogs dialogs;
  for (const auto& a : options.answers) dialogs.answers.push_back(a);
  platform::ScopedDialogs scoped(dialogs);
  platform::ResetKeys();
  // As in the program: the long numeric searches stop on Escape too.
  auto escapeHook = formula::EscapeHook;
  formula::EscapeHook = [] { return platform::PollKey(platform::LatchKey::Escape); };

  std::uint64_t clock = 0;
  if (!options.realWaits) {
    platform::SetTickSource([&clock] { return clock; });
    platform::SetWaitHook([&clock](int ms) { clock += static_cast<std::uint64_t>(ms < 1 ? 1 : ms); });
  }
  // Before every line of the run: the line before it set the error flag,
  // and Escape once the lines are used up.
  VeldrixResult result;
  script::LineEditor& buffer = script::ScriptBuffer();
  int previousLine = -1;
  bool flagged = false;
  script::SetRunLineHook([&, k = options.escapeAfter](long long done) {
    const bool error = formula::vars.ScriptError;
    if (error && !flagged && previousLine >= 0) result.errorLines.push_back(buffer.Line(previousLine));
    flagged = error;
    previousLine = buffer.CaretLine();
    if (k >= 0 && done == k) platform::FeedKeyDown(platform::LatchKey::Escape);
  });

  // As the script mode hands a script over: trimmed lines, no empty ones.
  std::vector<std::string> lines;
  for (const std::string& l : script::SplitLines(scriptText)) {
    std::string t = formula::TrimText(l);
    if (!t.empty()) lines.push_back(t);
  }
  buffer.SetText(script::JoinLines(lines));
  buffer.SetCaretLine(0);
  if (options.byHand) {
    // The lines handed over are trimmed, so an indented line is a result.
    for (int i = 0; i < buffer.LineCount(); ++i) {
      const std::string line = buffer.Line(i);
      if (line.rfind(script::ResultIndent, 0) == 0) continue;
      script::ExecuteLine(i, line);
    }
  } else {
    script::RunScript(1);
    result.endReached = !script::store.ScriptAbort && script::IsEndLine(buffer.Line(buffer.CaretLine()));
  }

  for (int i = 0; i < buffer.LineCount(); ++i) {
    result.text += buffer.Line(i);
    result.text += "\n";
  }
  if (options.dump) result.dump = DumpState(dialogs);
  if (!options.graphicOut.empty())
    result.graphicWritten = script::HostImage().picture.save(
        QString::fromLocal8Bit(options.graphicOut.c_str()), "PNG");

  script::SetRunLineHook(nullptr);
  platform::SetTickSource(nullptr);
  platform::SetWaitHook(nullptr);
  platform::ResetKeys();
  formula::EscapeHook = escapeHook;
  return result;
}

}  // namespace tools
