#include <gtest/gtest.h>

#include "script/linestore.h"

using script::JoinLines;
using script::PlainLineStore;
using script::SplitLines;

TEST(SplitLines, EveryBreakKindStartsALine) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\r\n", {"a", ""}},
      {"\r\n\r\n", {"", "", ""}},
      {"a\r\rb", {"a", "", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(PlainLineStore, TextRoundTripsThroughCrLf) {
  PlainLineStore s("begin\r\n  a = 5\r\n\r\nend.");
  EXPECT_EQ(s.LineCount(), 4);
  EXPECT_EQ(s.Text(), "begin\r\n  a = 5\r\n\r\nend.");
  PlainLineStore t(s.Text());
  EXPECT_EQ(t.Lines(), s.Lines());
  EXPECT_EQ(JoinLines({"x", "y"}), "x\r\ny");
}

TEST(PlainLineStore, OutOfRangeEditsAreIgnored) {
  PlainLineStore s("a\r\nb");
  EXPECT_EQ(s.Line(-1), "");
  EXPECT_EQ(s.Line(2), "");
  s.SetLine(5, "x");
  s.DeleteLine(-1);
  s.InsertLine(3, "x");
  EXPECT_EQ(s.Text(), "a\r\nb");
  s.InsertLine(2, "c");  // appending is allowed
  s.InsertLine(0, "z");
  s.DeleteLine(1);
  EXPECT_EQ(s.Text(), "z\r\nb\r\nc");
}

TEST(PlainLineStore, CaretPositionsCountTwoPerBreak) {
  PlainLineStore s("abc\r\nde\r\nf");
  s.SetCaretLine(2);
  EXPECT_EQ(s.CaretPos(), 9);
  s.SetCaretPos(6);  // "e"
  EXPECT_EQ(s.CaretLine(), 1);
  EXPECT_EQ(s.CaretColumn(), 1);
  s.SetCaretPos(4);  // inside the break after "abc"
  EXPECT_EQ(s.CaretLine(), 0);
  EXPECT_EQ(s.CaretColumn(), 3);
  s.SetCaretPos(1000);
  EXPECT_EQ(s.CaretLine(), 2);
  EXPECT_EQ(s.CaretColumn(), 1);
  s.SetCaretLine(99);
  EXPECT_EQ(s.CaretLine(), 2);
  // Deleting the caret's line keeps the caret inside the text.
  s.DeleteLine(2);
  EXPECT_EQ(s.CaretLine(), 1);
}
