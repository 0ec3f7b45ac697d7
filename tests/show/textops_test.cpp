/*
 * Checks the line and caret helpers for page text, run on a QTextEdit through RichEditLines and in
 * part on a PlainLineStore, which must give the same results. Both present the text as lines
 * joined by "\r\n", with a break counting as two characters, while Qt counts it as one; many of
 * the expected numbers come from that difference. CollapseRuns and the placing of the side panel
 * are tested at the end.
 */
#include "show/textops.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "environment/tempfolder.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "show/form1.h"
#include "show/state.h"
#include "support/temp_dir.h"
#include "show_fixture.h"

namespace {

void SetLines(QTextEdit& edit, const std::string& crlfText) { show::RichEditLines(&edit).SetText(crlfText); }

struct CaretCase {
  const char* text;
  // Counted from 1, as GotoPageTextPos takes them; the wanted block and column below count from 0,
  // as Qt does.
  int column, line;
  int wantBlock, wantColumn;
};

TEST(GotoPageTextPos, PutsCaretAtColumnAndClampedLine) {
  const CaretCase cases[] = {
      {"abc\r\ndefg\r\nhi", 1, 0, 0, 0},    // line 0 is raised to 1
      {"abc\r\ndefg\r\nhi", 1, 1, 0, 0},
      {"abc\r\ndefg\r\nhi", 3, 2, 1, 2},
      {"abc\r\ndefg\r\nhi", 2, 99, 2, 1},   // past the end: last line
      {"abc\r\n\r\nhi", 1, 3, 2, 0},        // an empty line counts its break only
      {"abc\r\ndefg\r\nhi", 6, 1, 1, 0},    // past the line's end runs on into the next line
      {"abc\r\ndefg\r\nhi", 4, 1, 0, 3},    // just after the last character
      {"", 1, 5, 0, 0},
  };
  for (const CaretCase& c : cases) {
    QTextEdit edit;
    SetLines(edit, c.text);
    // Starts the caret on the last line, so cases that expect the first one cannot pass by doing
    // nothing.
    edit.setTextCursor(QTextCursor(edit.document()->lastBlock()));
    show::GotoPageTextPos(&edit, c.column, c.line);
    const QTextCursor cur = edit.textCursor();
    EXPECT_EQ(cur.blockNumber(), c.wantBlock) << c.text << " col " << c.column << " line " << c.line;
    EXPECT_EQ(cur.positionInBlock(), c.wantColumn) << c.text << " col " << c.column << " line " << c.line;
    EXPECT_FALSE(cur.hasSelection());
  }
}

TEST(GotoPageTextPos, ShowsFirstLineWhateverTheCaret) {
  QTextEdit edit;
  edit.resize(200, 80);
  std::string text;
  for (int i = 0; i < 60; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
  SetLines(edit, text);
  edit.show();
  // Scrolled to the end first, and checked to be so, because a view already at the top would prove
  // nothing.
  edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
  ASSERT_GT(edit.verticalScrollBar()->value(), 0);
  show::GotoPageTextPos(&edit, 1, 50);
  EXPECT_EQ(edit.textCursor().blockNumber(), 49);
  EXPECT_EQ(edit.verticalScrollBar()->value(), 0);
}

TEST(GotoPageTextPos, WorksOnThePlainStore) {
  script::PlainLineStore store("abc\r\ndefg");
  show::GotoPageTextPos(store, 2, 2);
  EXPECT_EQ(store.CaretLine(), 1);
  EXPECT_EQ(store.CaretColumn(), 1);
  EXPECT_EQ(store.CaretPos(), 6);
}

// Tabs are trimmed like spaces, and lines of blanks alone go too, so four lines become two. A
// document always keeps one block, yet the line count must read 0 when nothing is left.
TEST(TrimEditorLines, TrimsAndDropsEmptyLines) {
  const std::string input = "  a  \r\n\r\n    \r\n\tb ";
  QTextEdit edit;
  SetLines(edit, input);
  show::TrimEditorLines(&edit);
  EXPECT_EQ(edit.document()->blockCount(), 2);
  EXPECT_EQ(show::RichEditLines(&edit).Text(), "a\r\nb");

  script::PlainLineStore store(input);
  show::TrimEditorLines(store);
  EXPECT_EQ(store.Text(), "a\r\nb");

  QTextEdit blank;
  SetLines(blank, " \r\n \r\n");
  show::TrimEditorLines(&blank);
  EXPECT_EQ(show::RichEditLines(&blank).LineCount(), 0);
}

TEST(TrimEditorLines, KeepsTheFormattingOfWhatStays) {
  QTextEdit edit;
  QTextCursor c(edit.document());
  QTextCharFormat plain;
  plain.setFontFamilies({QStringLiteral("Arial")});
  QTextCharFormat bold = plain;
  bold.setFontWeight(QFont::Bold);
  bold.setFontFamilies({QStringLiteral("Courier New")});
  c.insertText(QStringLiteral("   "), plain);
  c.insertText(QStringLiteral("fett"), bold);
  c.insertText(QStringLiteral(" normal  "), plain);
  show::TrimEditorLines(&edit);
  ASSERT_EQ(edit.toPlainText(), QStringLiteral("fett normal"));
  QTextCursor at(edit.document());
  // The format comes from the character before the cursor: 2 looks at the "e" of "fett", 7 at the
  // "o" of "normal".
  at.setPosition(2);
  EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(at.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
  at.setPosition(7);
  EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
}

TEST(RichEditLines, EditsLinesLikeTheStore) {
  QTextEdit edit;
  show::RichEditLines lines(&edit);
  lines.SetText("eins\r\nzwei\r\ndrei");
  lines.DeleteLine(0);
  EXPECT_EQ(lines.Text(), "zwei\r\ndrei");
  lines.DeleteLine(1);
  EXPECT_EQ(lines.Text(), "zwei");
  lines.InsertLine(0, "null");
  lines.InsertLine(2, "ende");
  EXPECT_EQ(lines.Text(), "null\r\nzwei\r\nende");
  // The literal is split because "\xDF" followed directly by "e" would be read as one longer hex
  // escape.
  lines.SetLine(1, "Gr\xFC\xDF" "e");
  EXPECT_EQ(lines.Line(1), "Gr\xFC\xDF" "e");
  lines.DeleteLine(0);
  lines.DeleteLine(0);
  lines.DeleteLine(0);
  EXPECT_EQ(lines.LineCount(), 0);
  EXPECT_EQ(lines.Text(), "");
  lines.SetText("a\r\nbc");
  lines.SetCaretPos(4);  // "b" | "c"
  EXPECT_EQ(lines.CaretLine(), 1);
  EXPECT_EQ(lines.CaretColumn(), 1);
  EXPECT_EQ(lines.CaretPos(), 4);
  lines.SetCaretPos(0);
  // Four characters here are "a", the two of the break and "b"; Qt selects only three, with U+2029
  // for the break.
  lines.SetSelLength(4);
  EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("a\u2029b"));
  EXPECT_EQ(lines.SelLength(), 4);
}

TEST(RichEditLines, LineBreaksInsideAParagraphEndLinesToo) {
  QTextEdit edit;
  edit.setPlainText(QStringLiteral("eins"));
  QTextCursor c(edit.document());
  c.movePosition(QTextCursor::End);
  c.insertText(QString(QChar::LineSeparator) + QStringLiteral("  zwei "));
  c.insertBlock();
  c.insertText(QStringLiteral("drei"));
  show::RichEditLines lines(&edit);
  EXPECT_EQ(lines.LineCount(), 3);
  EXPECT_EQ(lines.Text(), "eins\r\n  zwei \r\ndrei");
  show::GotoPageTextPos(&edit, 2, 2);
  EXPECT_EQ(lines.CaretLine(), 1);
  EXPECT_EQ(lines.CaretColumn(), 1);
  EXPECT_EQ(edit.textCursor().position(), 6);
  show::TrimEditorLines(&edit);
  EXPECT_EQ(lines.Text(), "eins\r\nzwei\r\ndrei");
  lines.DeleteLine(0);
  EXPECT_EQ(lines.Text(), "zwei\r\ndrei");
}

struct RunCase {
  const char* in;
  char ch;
  const char* out;
};

TEST(CollapseRuns, ShrinksRunsOfOneCharacterOnly) {
  const RunCase cases[] = {
      {"C:\\\\\\daten\\\\x.txt", '\\', "C:\\daten\\x.txt"},
      {"Kaffee\\\\Tee", '\\', "Kaffee\\Tee"},
      {"\\\\", '\\', "\\"},
      {"", '\\', ""},
      {"aaa", 'a', "a"},
      {"ab\\\\\x01\\\\", '\\', "ab\\\x01\\\\"},  // the scan ends at a character of code 1
  };
  for (const RunCase& c : cases) EXPECT_EQ(show::CollapseRuns(c.in, c.ch), c.out) << c.in;
}

class SidePanelTest : public showtest::ShowWindowFixture {};

// The left edge is (1280 - 381) / 2 = 449, cut to a whole pixel. Going back uses the place held in
// formState, which must be filled in before.
TEST_F(SidePanelTest, CentresBelowThePageTextAndGoesBack) {
  form_->Panel7->resize(381, 300);
  form_->RichEdit2->move(100, 57);
  show::formState.SidePanelLeft = 700;
  show::formState.SidePanelTop = 33;
  show::CenterSidePanel();
  EXPECT_EQ(form_->Panel7->x(), (1280 - 381) / 2);
  EXPECT_EQ(form_->Panel7->y(), 77);
  show::RestoreSidePanel();
  EXPECT_EQ(form_->Panel7->pos(), QPoint(700, 33));
}

}  // namespace
