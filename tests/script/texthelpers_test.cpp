// The argument and text helpers, and the output substitution.
#include <gtest/gtest.h>

#include "fixture.h"
#include "formula/numvars.h"
#include "formula/texthelpers.h"
#include "script/args.h"

namespace {

using formula::ParseNumberList;
using formula::SplitArgs;
using formula::SubstituteVars;

// Entry 0 of the array receives the count as text and the pieces start at 1, so n + 1 entries are
// returned and the expected lists begin with the count. The size 101 leaves room for 100 pieces.
std::vector<std::string> Split(const std::string& text) {
  std::string parts[101];
  int n = SplitArgs(text, parts);
  return std::vector<std::string>(parts, parts + n + 1);
}

// A comma at the end opens no further piece, so "x," is one piece, but an empty piece between
// commas counts. A lone comma gives one empty piece, while an empty text is an error and throws.
TEST(SplitArgs, PiecesAreTrimmedAndCounted) {
  EXPECT_EQ(Split(" a , b "), (std::vector<std::string>{"2", "a", "b"}));
  EXPECT_EQ(Split("x,"), (std::vector<std::string>{"1", "x"}));
  EXPECT_EQ(Split("1,,2"), (std::vector<std::string>{"3", "1", "", "2"}));
  EXPECT_EQ(Split(","), (std::vector<std::string>{"1", ""}));
  std::string parts[101];
  EXPECT_THROW(SplitArgs("", parts), formula::ArgumentError);
}

// The limit follows from the size of the array passed in, less entry 0: 150 pieces fill 100
// places, the last being "99", and an array of 3 takes 2.
TEST(SplitArgs, ExtraPiecesAreDroppedNotWrittenPastTheBuffer) {
  std::string many;
  for (int i = 0; i < 150; ++i) many += std::to_string(i) + ",";
  std::string parts[101];
  EXPECT_EQ(SplitArgs(many, parts), 100);
  EXPECT_EQ(parts[100], "99");
  std::string small[3];
  EXPECT_EQ(SplitArgs("a,b,c,d", small), 2);
}

// The numbers land from index 1 on. One bad piece voids the whole list: an empty piece, a word,
// "inf" or "nan", or a value too large for a double. Signs and a missing digit on one side of the
// point are allowed. An empty text throws instead of giving 0.
TEST(ParseNumberList, CountIsZeroWhenAPieceIsNoNumber) {
  double v[1001] = {};
  EXPECT_EQ(ParseNumberList("1.5, 2e3,-4", ',', v), 3);
  EXPECT_EQ(v[1], 1.5);
  EXPECT_EQ(v[2], 2000);
  EXPECT_EQ(v[3], -4);
  EXPECT_EQ(ParseNumberList("1,a", ',', v), 0);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(ParseNumberList("+3,.5,7.", ',', v), 3);
  EXPECT_EQ(v[2], 0.5);
  EXPECT_EQ(ParseNumberList("1,,2", ',', v), 0);
  EXPECT_EQ(ParseNumberList("inf,nan", ',', v), 0);
  EXPECT_EQ(ParseNumberList("1e999", ',', v), 0);
  EXPECT_THROW(ParseNumberList("", ',', v), formula::ArgumentError);
}

class SubstituteTest : public ScriptFixture {};

// Names match in both cases, and an unset variable gives 0. A negative value is put in without
// brackets, so "2*a" becomes "2*-0.125".
TEST_F(SubstituteTest, VariablesBecomeTheirValues) {
  SetVar('a', 2.5);
  EXPECT_EQ(SubstituteVars("a*2"), "2.5*2");
  EXPECT_EQ(SubstituteVars("A+b"), "2.5+0");
  SetVar('a', -0.125);
  EXPECT_EQ(SubstituteVars("2*a"), "2*-0.125");
}

// The 7 in e acts as a marker: if the "E" in the written value of a were replaced in turn, a 7
// would turn up in the text.
TEST_F(SubstituteTest, ExponentsAndPutInValuesAreNotReadAsVariables) {
  SetVar('e', 7);
  SetVar('a', 1e36);
  // The value of a is written with an exponent; its "E" stays.
  std::string t = SubstituteVars("a");
  EXPECT_NE(t.find('E'), std::string::npos) << t;
  EXPECT_EQ(t.find('7'), std::string::npos) << t;
  // A number written in the text keeps its exponent mark.
  EXPECT_EQ(SubstituteVars("1E3+e"), "1E3+7");
  EXPECT_EQ(SubstituteVars("2.5e-3"), "2.5e-3");
  EXPECT_EQ(SubstituteVars("2.e+1"), "2.e+1");
  // Without a digit on both sides it is the variable.
  EXPECT_EQ(SubstituteVars("2*e"), "2*7");
  EXPECT_EQ(SubstituteVars("e2"), "72");
}

// Searching the inserted "aa" again would never end. The result is the number of replacements, and
// the last argument makes the search ignore case. An empty replacement deletes nothing: like an
// empty search text it changes nothing and returns 0.
TEST(ReplaceAll, ReplacementsAreNotSearchedAgain) {
  std::string t = "aXa";
  EXPECT_EQ(formula::ReplaceAll(t, "a", "aa"), 2);
  EXPECT_EQ(t, "aaXaa");
  std::string u = "Pi/2 pi/2";
  EXPECT_EQ(formula::ReplaceAll(u, "PI/2", "1.57", true), 2);
  EXPECT_EQ(u, "1.57 1.57");
  std::string v = "abc";
  EXPECT_EQ(formula::ReplaceAll(v, "b", ""), 0);
  EXPECT_EQ(formula::ReplaceAll(v, "", "x"), 0);
  EXPECT_EQ(v, "abc");
}

// Positions count from 1 and 0 means not found. In "xPAG(0)pag(0)" the search without regard to
// case stops at 2, the exact one at 8. A start behind the end of the text finds nothing.
TEST(TextPrimitives, SearchAndBlanks) {
  EXPECT_EQ(formula::NthCharPos("a,b,c", ',', 2), 4);
  EXPECT_EQ(formula::NthCharPos("a,b", ',', 2), 0);
  EXPECT_EQ(formula::FindFrom("xPAG(0)pag(0)", "pag(0)", 1, false), 2);
  EXPECT_EQ(formula::FindFrom("xPAG(0)pag(0)", "pag(0)", 1, true), 8);
  EXPECT_EQ(formula::FindFrom("abc", "c", 4, true), 0);
  EXPECT_EQ(formula::RemoveBlanks(" a b  c "), "abc");
  std::string t = "a   b  c d";
  formula::CollapseBlanks(t);
  EXPECT_EQ(t, "a b c d");
}

// The decimals are an upper limit, so 3 stays "3" with two places. The value 2.5 without decimals
// becomes "2", not "3".
TEST_F(SubstituteTest, OutputTextNumbersAndPoints) {
  struct Case {
    double b;
    int decimals;
    const char* expected;
  } cases[] = {{3, 2, "b=3"}, {3.14159, 2, "b=3.14"}, {3.14159, 0, "b=3"}, {2.5, 0, "b=2"}};
  for (const auto& c : cases) {
    SetVar('b', c.b);
    formula::vars.DecimalPlaces = c.decimals;
    std::string t = "b=<b>";
    script::SubstituteOutputText(t);
    EXPECT_EQ(t, c.expected) << c.b << " " << c.decimals;
  }
  formula::vars.DecimalPlaces = 2;
  script::store.Points2D[script::PointIndex('A')] = {3, 1.5};
  script::store.Points3D[script::PointIndex('B')] = {1, 2, 3};
  // A name with the mark \xB4 is written in lower case and takes the plane point of A. The sum in
  // angle brackets is no single variable and leaves nothing behind.
  std::string t = "[A] [A\xB4] {B} <a+b>";
  script::SubstituteOutputText(t);
  EXPECT_EQ(t, "A(3/1.5) a\xB4(3/1.5) B(1/2/3) ");
}

// The content of Funtex1 names itself, so filling it in again and again would not end. An unknown
// name loses its angle brackets and stays as text.
TEST_F(SubstituteTest, TextVariablesAreFilledOnceEvenWhenTheyNameThemselves) {
  formula::vars.Funtex1 = "<funtex1>*2";
  script::store.Funtex2 = "x";
  std::string t = "f = <funtex1>, g = <FUNTEX2>, <funtex3>";
  script::SubstituteOutputText(t);
  EXPECT_EQ(t, "f = <funtex1>*2, g = x, funtex3");
}

// Unpaired brackets leave the whole text as it was, even the good "<a>" in it. A bad point stays
// as written and is reported according to the state: during a run only the error flag is set,
// otherwise the message appears. The single message at the end therefore comes from "[,A]".
TEST_F(SubstituteTest, UnpairedBracketsAndBadPointsStopTheSubstitution) {
  SetVar('a', 1);
  std::string t = "x> <a> <a";
  script::SubstituteOutputText(t);
  EXPECT_EQ(t, "x> <a> <a");  // the first ">" stands before "<"
  std::string u = "<a> [3] <a>";
  script::store.ScriptRunning = true;
  script::SubstituteOutputText(u);
  EXPECT_EQ(u, "1 [3] 1");
  EXPECT_TRUE(formula::vars.ScriptError);
  script::store.ScriptRunning = false;
  formula::vars.ScriptError = false;
  std::string v = "[,A]";
  script::SubstituteOutputText(v);
  EXPECT_EQ(v, "[,A]");
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{" Auswertungsfehler ! "});
}

// A point name expands to its coordinates, so "A,3" gives 2 + 1 = 3 values in the plane and 3 + 1
// = 4 in space. An empty argument between others throws.
TEST_F(SubstituteTest, ArgsToValuesReadsPointsAndNumbers) {
  script::store.Points2D[script::PointIndex('A')] = {1, 2};
  script::store.Points3D[script::PointIndex('A')] = {1, 2, 3};
  script::SplitArgs("A,3");
  EXPECT_EQ(script::ArgsToValues2D(), 3);
  EXPECT_EQ(script::store.ArgValue[1], 1);
  EXPECT_EQ(script::store.ArgValue[2], 2);
  EXPECT_EQ(script::store.ArgValue[3], 3);
  EXPECT_EQ(script::ArgsToValues3D(), 4);
  // Lower-case names read the untouched entries 33..58.
  script::SplitArgs("a");
  EXPECT_EQ(script::ArgsToValues2D(), 2);
  EXPECT_EQ(script::store.ArgValue[1], 0);
  script::SplitArgs("A,,1");
  EXPECT_THROW(script::ArgsToValues2D(), formula::ArgumentError);
}

TEST_F(SubstituteTest, GotoTextPosClampsAndCountsBreaks) {
  SetLines({"abc", "de", "f"});
  script::GotoTextPos(buffer, 2, 2);
  EXPECT_EQ(buffer.CaretPos(), 6);
  script::GotoTextPos(buffer, 1, 0);
  EXPECT_EQ(buffer.CaretLine(), 0);
  script::GotoTextPos(buffer, 1, 9);
  EXPECT_EQ(buffer.CaretLine(), 2);
  EXPECT_EQ(script::CountOccurrences(buffer, "D", false), 1);
  SetLines({"PAG(0)", "pag(0) pag(0)"});
  EXPECT_EQ(script::CountOccurrences(buffer, "pag(0)", false), 3);
  EXPECT_EQ(script::CountOccurrences(buffer, "pag(0)", true), 2);
}

}  // namespace
