/*
 * Checks how text is split into lines and joined again, and how a line store keeps its lines,
 * caret and page mark count in step. Text may come in with any kind of break but goes out with CR
 * LF, so caret offsets count two per break. Edits within a test build on one another, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include "script/linestore.h"

using script::JoinLines;
using script::PlainLineStore;
using script::SplitLines;

// CR LF is one break, while two CRs are two. A break at the end leaves an empty last line, yet
// empty text has no lines at all.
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
  // With two lines, index 2 still appends; 3 would leave a gap.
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

TEST(PlainLineStore, CountsPageMarkLinesThroughEveryEdit) {
  PlainLineStore s("begin\r\npag(0)\r\nx = 1 // PAG(0)\r\nend.");
  EXPECT_EQ(s.PageMarkLines(), 2);
  enum Op { Set, Insert, Delete, Text };
  struct Edit {
    Op op;
    int index;
    const char* text;
    // Expected count after this edit, on top of all edits before it.
    int marks;
  } edits[] = {
      {Set, 1, "pag(1)", 1},
      {Set, 0, "Pag(0) pag(0)", 2},  // two marks on one line count once
      {Insert, 4, "pag(0)", 3},
      {Delete, 2, "", 2},
      {Set, 9, "pag(0)", 2},  // out of range: nothing changes
      {Delete, 9, "", 2},
      {Insert, 9, "pag(0)", 2},
      {Set, 2, "pa g(0)", 2},
      {Delete, 0, "", 1},
      {Text, 0, "pag(0)\r\nPAG(0)\npag(0", 2},
      {Text, 0, "", 0},
  };
  for (const Edit& e : edits) {
    switch (e.op) {
      case Set: s.SetLine(e.index, e.text); break;
      case Insert: s.InsertLine(e.index, e.text); break;
      case Delete: s.DeleteLine(e.index); break;
      case Text: s.SetText(e.text); break;
    }
    EXPECT_EQ(s.PageMarkLines(), e.marks) << e.op << " " << e.index << " " << e.text;
    // The count kept by the store is the count a scan finds.
    EXPECT_EQ(s.PageMarkLines(), s.script::LineEditor::PageMarkLines()) << e.text;
  }
}
