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
#include "script/executor.h"
#include "script/graphic.h"
#include "script/hostwindow.h"
#include "script/lines.h"
#include "script/runner.h"
#include "script/store.h"
#include "support/reset_modules.h"

// A line executed by hand and what it must leave.
struct ByHandCase {
  const char* line;
  std::vector<std::string> results;  // the lines it writes below it
  bool message;                      // " Auswertungsfehler ! " shown
  bool error;                        // ScriptError afterwards
};

class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModules();
    script::SetScriptBuffer(&buffer);
    platform::SetDialogs(&dialogs);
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
    testsupport::ResetModules();
  }

  void SetLines(const std::vector<std::string>& lines) {
    buffer.SetText(script::JoinLines(lines));
    buffer.SetCaretLine(0);
  }
  std::vector<std::string> Lines() const { return buffer.Lines(); }
  // Executes text as F1 does (no run); the lines it wrote below it.
  std::vector<std::string> Exec(const std::string& text) {
    SetLines({text});
    script::ExecuteLine(0, text);
    std::vector<std::string> lines = Lines();
    lines.erase(lines.begin());
    return lines;
  }
  // Executes the case's line as F1 does and checks what it leaves.
  void ExpectByHand(const ByHandCase& c) {
    dialogs.shown.clear();
    EXPECT_EQ(Exec(c.line), c.results) << c.line;
    std::vector<std::string> want;
    if (c.message) want.push_back(" Auswertungsfehler ! ");
    EXPECT_EQ(dialogs.Messages(), want) << c.line;
    EXPECT_EQ(formula::vars.ScriptError, c.error) << c.line;
  }
  std::string Line(int i) const { return buffer.Line(i); }
  double Var(char c) const { return formula::vars.NumVars[formula::VarIndex(c)]; }
  void SetVar(char c, double v) { formula::vars.NumVars[formula::VarIndex(c)] = v; }

  // Runs the buffer from its first line.
  void Run(const std::vector<std::string>& lines) {
    SetLines(lines);
    script::RunScript(1);
  }

  script::PlainLineStore buffer;
  platform::ScriptedDialogs dialogs;
  std::uint64_t clock = 0;
};

// The square graphic of 200 pixels on a 1024 x 768 screen; lines executed one
// by one as F1 does it (no run, failures as messages).
class DrawingFixture : public ScriptFixture {
 protected:
  static constexpr int kSize = 200;
  void SetUp() override {
    ScriptFixture::SetUp();
    platform::SetScreen(platform::ScreenInfo{1024, 768, 96});
    script::Host();
    script::SetGraphicSize(kSize);
  }
  void TearDown() override {
    ScriptFixture::TearDown();
    platform::SetScreen(std::nullopt);
  }
  void Line(const std::string& text) {
    SetLines({text});
    script::ExecuteLine(0, text);
  }
  platform::Rgb Host(int x, int y) { return script::HostCanvas().Pixel(x, y); }
  // Both images painted over in one colour.
  void Paint(platform::Rgb color) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        script::HostCanvas().SetPixel(x, y, color);
        script::ShowCanvas().SetPixel(x, y, color);
      }
  }
  void SetPoint(char name, double x, double y) { script::store.Points2D[script::PointIndex(name)] = {x, y}; }
  script::Point2D Point(char name) const { return script::store.Points2D[script::PointIndex(name)]; }
  // Pixels of the colour in the columns x1..x2-1 and rows y1..y2-1 of the host image.
  int Count(platform::Rgb color, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) n += Host(x, y) == color;
    return n;
  }
  // A pixel of the colour within r pixels of the world point.
  bool Near(platform::Rgb color, double x, double y, int r = 1) {
    const script::PixelPoint p = script::WorldToPixel(x, y);
    return Count(color, p.x - r, p.y - r, p.x + r + 1, p.y + r + 1) > 0;
  }
  // The show window's side picture holds the same drawing.
  void ExpectShowSame() {
    const QImage& host = script::HostImage().picture;
    const QImage& show = script::ShowPicture();
    ASSERT_EQ(show.size(), host.size());
    EXPECT_EQ(show.convertToFormat(QImage::Format_RGB888), host.convertToFormat(QImage::Format_RGB888));
  }
  // Runs the line in a script; true when it set the error flag (the run
  // clears the flag at its end, so the script itself looks).
  bool RunFails(const std::string& line) {
    Run({line, "iferror(2)", "a = 1", "b = 2", "end."});
    EXPECT_EQ(Var('b'), 2) << line;
    return Var('a') == 0;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> m;
    for (const auto& s : dialogs.shown) m.push_back(s.text);
    return m;
  }
};
