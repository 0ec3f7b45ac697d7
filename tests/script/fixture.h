#pragma once
// Fresh interpreter state per test, the script buffer filled from lines, and
// dialogs answered from a queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/shared.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "script/dispatch.h"
#include "script/graphic.h"
#include "script/lines.h"
#include "script/runner.h"
#include "script/store.h"

class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    formula::ResetFormulaState();
    script::ResetScriptStore();
    script::ResetGraphic();
    script::ResetCommandHandlers();
    script::SetScriptBuffer(&buffer);
    platform::SetDialogs(&dialogs);
    platform::ResetKeys();
    platform::SetTickSource([this] { return clock; });
    platform::SetWaitHook([this](int ms) { clock += static_cast<std::uint64_t>(ms); });
  }
  void TearDown() override {
    script::SetRunLineHook(nullptr);
    platform::SetKeyPollHook(nullptr);
    platform::SetTickSource(nullptr);
    platform::SetWaitHook(nullptr);
    platform::SetDialogs(nullptr);
    script::SetScriptBuffer(nullptr);
    script::ResetCommandHandlers();
    platform::ResetKeys();
  }

  void SetLines(const std::vector<std::string>& lines) {
    buffer.SetText(script::JoinLines(lines));
    buffer.SetCaretLine(0);
  }
  std::vector<std::string> Lines() const { return buffer.Lines(); }
  std::string Line(int i) const { return buffer.Line(i); }
  double Var(char c) const { return formula::NumVars[formula::VarIndex(c)]; }
  void SetVar(char c, double v) { formula::NumVars[formula::VarIndex(c)] = v; }

  // Runs the buffer from its first line.
  void Run(const std::vector<std::string>& lines) {
    SetLines(lines);
    script::RunScript(1);
  }

  script::PlainLineStore buffer;
  platform::ScriptedDialogs dialogs;
  std::uint64_t clock = 0;
};
