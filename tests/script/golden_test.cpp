// Golden files: cases/NAME.txt runs headless and must print NAME.expected.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formula/shared.h"
#include "script/graphic.h"
#include "script/store.h"
#include "support/reset_modules.h"
#include "support/temp_dir.h"
#include "tools/veldrixrun.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(SCRIPT_CASES_DIR))
    if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The options a case file may carry, as the command line would take them.
void ApplyOptions(const std::string& text, tools::VeldrixOptions& o) {
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    if (word == "--dump") o.dump = true;
    else if (word == "--by-hand") o.byHand = true;
    else if (word == "--escape-after") in >> o.escapeAfter;
    else ADD_FAILURE() << "unknown option " << word;
  }
}

class GoldenFile : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenFile, PrintsExpectedText) {
  const fs::path dir(SCRIPT_CASES_DIR);
  const std::string name = GetParam();
  // Each case starts from a fresh program state, as after start-up, in a
  // folder of its own for the files it writes.
  testsupport::ResetModules();
  testsupport::TempDir work;
  testsupport::ScopedCwd inside(work.path());
  tools::VeldrixOptions options;
  if (fs::exists(dir / (name + ".answers")))
    options.answers = tools::ReadAnswers(Read(dir / (name + ".answers")));
  if (fs::exists(dir / (name + ".options"))) ApplyOptions(Read(dir / (name + ".options")), options);
  tools::VeldrixResult r = tools::RunVeldrix(Read(dir / (name + ".txt")), options);
  ASSERT_TRUE(fs::exists(dir / (name + ".expected"))) << "missing " << name << ".expected";
  EXPECT_EQ(r.text + r.dump, Read(dir / (name + ".expected")));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenFile, ::testing::ValuesIn(CaseNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
