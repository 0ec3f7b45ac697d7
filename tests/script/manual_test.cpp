// The language manual: every command that has a body and every statement
// of the run with an example of its own, and each command example does
// what the manual says without an evaluation error.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "resources/resources.h"
#include "script/dispatch.h"

namespace {

std::vector<std::string> ManualLines() {
  const auto text = resources::ReadResource("veldrix/manual.txt");
  EXPECT_TRUE(text);
  return text ? script::SplitLines(*text) : std::vector<std::string>{};
}

// The example at the start of a manual line: "KOR(10,1)" of " KOR(10,1)   Grafik ...".
std::vector<std::string> CommandExamples() {
  static const std::regex example(R"(^ ([A-Z][A-Z0-9]{2}\([^ ]*\)))");
  std::vector<std::string> out;
  for (const std::string& line : ManualLines()) {
    std::smatch m;
    if (std::regex_search(line, m, example)) out.push_back(m[1]);
  }
  return out;
}

std::set<std::string> WordsWithABody() {
  std::set<std::string> words;
  for (const char* p = script::CommandList; *p == ','; p += 4) {
    const std::string word(p + 1, 3);
    if (script::HasCommandBody(word)) words.insert(word);
  }
  return words;
}

TEST(Manual, HasAnExampleForEveryCommandWithABodyAndNoOther) {
  std::set<std::string> described;
  for (const std::string& e : CommandExamples()) described.insert(e.substr(0, 3));
  const std::set<std::string> bodies = WordsWithABody();
  std::vector<std::string> missing, extra;
  for (const std::string& w : bodies)
    if (!described.count(w)) missing.push_back(w);
  for (const std::string& w : described)
    if (!bodies.count(w)) extra.push_back(w);
  EXPECT_EQ(missing, std::vector<std::string>{});
  EXPECT_EQ(extra, std::vector<std::string>{});
  EXPECT_EQ(WordsWithABody().size(), 139u);  // every listed word but PIX
  EXPECT_FALSE(script::HasCommandBody("PIX"));
}

TEST(Manual, HasAnExampleForEveryStatement) {
  const char* statements[] = {
      "compress", "pause",  "select", "invar",  "input2", "input3",  "intex1",   "intex2",   "setfun1",
      "setfun2",  "setfun3", "setfun4", "setfun5", "stofun1", "stofun2", "getfun1",  "getfun2",  "zufun0",
      "zufun1",   "zufun2", "fun1q",  "fun1x",  "fun1m",  "fun1bo",  "fun1bx",   "fun1by",   "ifle",
      "ifls",     "ifge",   "ifgr",   "ifeq",   "ifne",   "ifrep",   "setrep",   "delrep",   "iferror",
      "seterror", "delerror", "goto", "exit",   "wait",   "end."};
  const std::vector<std::string> lines = ManualLines();
  for (const char* s : statements) {
    bool found = false;
    for (const std::string& line : lines) {
      const std::string head = " " + std::string(s);
      if (line.rfind(head, 0) != 0) continue;
      const char next = line.size() > head.size() ? line[head.size()] : ' ';
      found = found || next == '(' || next == ' ';
    }
    EXPECT_TRUE(found) << s;
  }
}

class ManualExamples : public ScriptFixture {
 protected:
  void SetVars(const std::string& letters, const std::vector<double>& values) {
    for (size_t i = 0; i < letters.size(); ++i) SetVar(letters[i], values[i]);
  }
};

// Each example by hand, with a few points in the plane and in space and a
// function in funtex1: no evaluation error. The ones that read a file or
// only show a text are left out.
TEST_F(ManualExamples, EveryCommandExampleRunsByHand) {
  const std::set<std::string> skipped = {"LPC", "RXY", "WXY", "MLD"};
  const std::set<std::string> inSpace = {"VPR", "VOL", "VGG", "VEG"};
  const std::vector<std::string> examples = CommandExamples();
  ASSERT_FALSE(examples.empty());
  for (const std::string& e : examples) {
    const std::string word = e.substr(0, 3);
    if (skipped.count(word)) continue;
    testsupport::ResetModules();
    script::SetScriptBuffer(&buffer);
    const double coordinates[][3] = {{1, 2, 3}, {3, 4, 1}, {5, 1, 2}};
    for (int i = 0; i < 3; ++i) {
      script::store.Points2D[script::PointIndex(char('A' + i))] = {coordinates[i][0], coordinates[i][1]};
      script::store.Points3D[script::PointIndex(char('A' + i))] = {coordinates[i][0], coordinates[i][1],
                                                                  coordinates[i][2]};
    }
    for (char c : {'P', 'Q', 'Z', 'N'}) {
      script::store.Points2D[script::PointIndex(c)] = {2, c == 'Q' ? -1.0 : 3.0};
      script::store.Points3D[script::PointIndex(c)] = {2, 3, 1};
    }
    script::store.Point3DMode = inSpace.count(word) > 0;
    formula::vars.Funtex1 = "x^2";
    SetVar('a', 2);
    // The systems take their coefficients from the variables: solvable ones.
    if (word == "LG2") SetVars("abcdef", {1, 1, 3, 1, -1, 1});
    if (word == "LG3") SetVars("abcdefghijkl", {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3});
    if (word == "LG4") SetVars("abcdefghijklmnopqrst", {1, 0, 0, 0, 1, 0, 1, 0, 0, 2, 0, 0, 1, 0, 3, 0, 0, 0, 1, 4});
    dialogs.shown.clear();
    Exec("KOR(10,1)");
    Exec("LIN(A,B,C,A)");  // for the polyline maps
    Exec(e);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{}) << e;
    EXPECT_FALSE(formula::vars.ScriptError) << e;
  }
}

}  // namespace
