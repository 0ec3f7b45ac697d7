// The 30 demonstration scripts of the script mode run headless to their
// "end." with their choices answered: no line sets the error flag, none
// hangs (Escape after a bound of lines would stop it short of its end), and
// each leaves a drawing in the graphic beyond the frame and the axes.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "formula/shared.h"
#include "platform/system.h"
#include "resources/resources.h"
#include "script/graphic.h"
#include "script/store.h"
#include "support/reset_modules.h"
#include "support/temp_dir.h"
#include "tools/veldrixrun.h"

namespace {

struct Demo {
  int number;
  std::vector<std::string> answers;  // dialogs in order: select numbers, invar cells joined by "|"
};

// Each option once, then the option "Ende", so the last picture stays.
const std::vector<Demo> kDemos = {
    {1, {"12|4", "1", "2", "3", "4", "5"}},
    {2, {"84|36", "1", "2", "3", "4", "5"}},
    {3, {"-4", "1", "2", "3", "4", "6", "5"}},
    {4, {"4|-7", "1", "2", "3", "4"}},
    {5, {"360", "1", "2", "3"}},
    {6, {"3|4|1|6", "1", "2", "3", "4"}},
    {7, {"3.14159", "1", "2", "3", "4"}},
    {8, {"2.5|1.5", "1", "2", "3"}},
    {9, {"1", "4|10|6", "2", "3|12|4", "3"}},
    {10, {"80|15", "1", "2", "3", "4"}},
    {11, {"6|4", "1", "2", "3", "4"}},
    {12, {"1", "8|6|3|2", "2", "8|6|1", "3"}},
    {13, {"-6|-4|7|-2|1|6", "1", "2", "3", "4"}},
    {14, {"5|6|7", "1", "2", "3", "4"}},
    {15, {"5", "1", "2", "120", "3"}},
    {16, {"1", "8|4", "2", "6", "3"}},
    {17, {"3|4", "1", "2", "3", "4"}},
    {18, {"8|6", "1", "2", "3", "4"}},
    {19, {"1", "4", "2", "3|6", "3", "5", "4"}},
    {20, {"6|4|3", "1", "2", "3", "4"}},
    {21, {"3|4|5|-2", "1", "2", "3", "4", "5"}},
    {22, {"-6|-4|7|-2|1|6", "1", "2", "3", "4", "5"}},
    {23, {"1", "2", "3", "4", "5", "6", "x^3/20-x", "7"}},
    {24, {"1", "2", "3", "4", "5", "3", "6"}},
    {25, {"-3|2", "1", "2", "3"}},
    {26, {"1", "6|4", "2", "3|2", "3", "2", "4", "5"}},
    {27, {"1", "3", "2", "6", "3", "4"}},
    {28, {"1", "6|4", "2", "2", "3", "3|2", "4"}},
    {29, {"1", "1.96", "2", "1", "3"}},
    {30, {"1", "3", "4", "regression", "5", "regression", "3", "6"}},
};

// Pixels inside the frame that are neither white nor the blue of the axes,
// grid and labels.
int FigurePixels(const QImage& picture) {
  int n = 0;
  for (int y = 4; y < picture.height() - 4; ++y)
    for (int x = 4; x < picture.width() - 4; ++x) {
      const unsigned rgb = picture.pixel(x, y) & 0xFFFFFF;
      n += rgb != platform::kWhite && rgb != script::kAxisBlue;
    }
  return n;
}

class DemoScript : public ::testing::TestWithParam<Demo> {
 protected:
  void SetUp() override {
    testsupport::ResetModules();
    platform::SetScreen(platform::ScreenInfo{1280, 1024, 96});
  }
  void TearDown() override {
    platform::SetScreen(std::nullopt);
    testsupport::ResetModules();
  }
};

TEST_P(DemoScript, RunsToItsEndWithoutErrorAndDraws) {
  const Demo& demo = GetParam();
  const auto text = resources::ReadResource("veldrix/" + std::to_string(1000 + demo.number) + ".txt");
  ASSERT_TRUE(text);
  // The files a demonstration writes land in a folder of its own.
  testsupport::TempDir work;
  testsupport::ScopedCwd inside(work.path());
  tools::VeldrixOptions options;
  options.answers = demo.answers;
  options.escapeAfter = 100000;
  const tools::VeldrixResult r = tools::RunVeldrix(*text, options);
  EXPECT_TRUE(r.endReached) << r.text;
  EXPECT_EQ(r.errorLines, std::vector<std::string>{}) << r.text;
  EXPECT_GT(FigurePixels(script::HostImage().picture), 50);
}

// The checks above see what they look for.
TEST_F(DemoScript, TheRunShowsErrorsAndWhereItStopped) {
  tools::VeldrixOptions options;
  options.escapeAfter = 1000;
  struct Case {
    const char* script;
    bool end;
    std::vector<std::string> errors;
  } cases[] = {
      // A flag still set is not newly set.
      {"begin\na = 1\nkpx(A*-B)\nb = 2\ndiv(1,0,0,0)\nend.\n", true, {"kpx(A*-B)"}},
      {"begin\nkpx(A*-B)\ndelerror\nkpx(A*-B)\nend.\n", true, {"kpx(A*-B)", "kpx(A*-B)"}},
      {"begin\na = 1\n", false, {}},              // no end line
      {"begin\n_los\ngoto(los)\nend.\n", false, {}},  // stopped by Escape
      {"begin\nexit\nend.\n", false, {}},
  };
  for (const Case& c : cases) {
    const tools::VeldrixResult r = tools::RunVeldrix(c.script, options);
    EXPECT_EQ(r.endReached, c.end) << c.script;
    EXPECT_EQ(r.errorLines, c.errors) << c.script;
  }
}

INSTANTIATE_TEST_SUITE_P(All, DemoScript, ::testing::ValuesIn(kDemos),
                         [](const auto& info) { return "Demo" + std::to_string(info.param.number); });

}  // namespace
