/*
 * Checks how text in square brackets becomes gaps, entry fields and a graded result, first on
 * plain strings and then through the show window. The plain tests follow one path: scanning counts
 * the gaps, locating finds the bracket positions, grading compares the entries with the answers,
 * and the field marks are then worked out from that grading. These steps pass their results on
 * through the global show::gapTest and show::showState, so their order matters and the state has
 * to be reset between pages. The window tests run the same path with real widgets and also cover
 * field placement, word picking, typed capitals and the Enter key.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "environment/tempfolder.h"
#include "formula/numvars.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/richtext.h"
#include "platform/system.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/gaps.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show/tasks.h"
#include "support/temp_dir.h"
#include "show_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using Fields = std::array<std::string, show::kMaxGapFields>;

const std::string kUe = "\xFC";

// The gap state is global, so it outlives a single test. Tests that run several pages in one body
// call this again before each new page; otherwise the evaluated flag and the totals of the page
// before would carry over.
void ResetAll() { showtest::ResetGapPageState(); }

// A plain cloze page scanned from text and ready for grading.
void PreparePlainPage(const std::string& text, int fieldsPlaced) {
  // The scan has to come first, because it sets the gap count and the capitals flags that grading
  // reads later.
  show::StringTextBuffer buf(text);
  ASSERT_TRUE(show::ScanPageText(buf));
  show::showState.ClozePage = true;
  // The number of fields is set by hand, independently of the brackets in the text. A test can
  // thus have 23 counted gaps and no field at all.
  show::gapTest.GapCount = fieldsPlaced;
  // On a bracket error the span list is empty, so the loop below stores no answers.
  auto spans = show::LocateGaps(text);
  for (int i = 0; i < fieldsPlaced && i < static_cast<int>(spans.spans.size()); ++i) {
    const auto& s = spans.spans[i];
    // Answers are stored from index 1, spans from 0. The substring leaves out both brackets: in
    // "ab [cd]" they stand at 3 and 6, so two characters are taken from position 4, which gives
    // "cd".
    show::gapTest.GapAnswers[i + 1] = env::Trim(text.substr(s.open + 1, s.close - s.open - 1));
  }
}

// Fields that are not given stay empty strings. The list must not be longer than
// show::kMaxGapFields, as nothing here checks the index.
Fields MakeFields(std::initializer_list<std::string> given) {
  Fields f;
  int i = 0;
  for (const auto& g : given) f[i++] = g;
  return f;
}

// Tests on this fixture need no window. The state is reset before and after each of them, so
// neither an earlier test nor a later one is affected.
class GapLogicTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
};

// The scan is lenient where LocateGaps reports an error: an open bracket without an end is
// dropped, and overlapping pairs still count. In "[a[b] c]" the first "[" pairs with the first "]"
// and gives "a[b". The second gap then reads "b c", without the "]" that the first pair has used
// up.
TEST_F(GapLogicTest, ScanRecordsBracketContentsUntrimmed) {
  struct Case {
    std::string text;
    Lines gaps;
  } cases[] = {
      {"Der [Hund] bellt, die [ Katze ] miaut.", {"Hund", " Katze "}},
      {"kein Test", {}},
      {"offen [ohne Ende", {}},
      // A stray "]" before the first "[" pairs with nothing.
      {"a ] b [c] d", {"c"}},
      // The content of the first pair may hold a "[" of its own.
      {"[a[b] c]", {"a[b", "b c"}},
      {"[]", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(show::ScanClozeGaps(c.text), c.gaps);
  }
}

TEST_F(GapLogicTest, ScanPageTextSetsCountsAndSkipsPlotPages) {
  show::StringTextBuffer plain(".Die [Sonne] und der [Mond]");
  ASSERT_TRUE(show::ScanPageText(plain));
  EXPECT_EQ(show::gapTest.PageGaps, 2);
  EXPECT_EQ(show::showState.TotalGaps, 2);
  EXPECT_TRUE(show::gapTest.CapsPage);
  EXPECT_TRUE(show::gapTest.CapsLockOn);
  EXPECT_EQ(plain.Text(), ".Die [Sonne] und der [Mond]");  // a plain page keeps its brackets

  // Shown again after grading: no second count.
  show::showState.PageEvaluated = true;
  ASSERT_TRUE(show::ScanPageText(plain));
  EXPECT_EQ(show::showState.TotalGaps, 2);

  // Cleared again so that the unchanged total below is due to the "§" (0xA7 in Windows-1252) and
  // not to the page counting as evaluated.
  show::showState.PageEvaluated = false;
  show::StringTextBuffer plot("f(x) \xA7 [a]");
  EXPECT_FALSE(show::ScanPageText(plot));
  EXPECT_EQ(show::showState.TotalGaps, 2);
}

TEST_F(GapLogicTest, BracketErrorsLeaveNoGaps) {
  std::string twenty, twentyOne;
  for (int i = 0; i < 20; ++i) twenty += "[x] ";
  twentyOne = twenty + "[y]";
  // The literal is split after \xFC because a hex escape takes in all hex digits that follow, and
  // the "c" of "cken" is one.
  const std::string tooMany = "L\xFC" "ckenfehler: Anzahl der L\xFC" "cken > 20 !";
  const std::string missing = "L\xFC" "ckenfehler: Eckige Klammern fehlen !";
  struct Case {
    std::string text;
    std::string error;
    size_t spans;
  } cases[] = {
      {twenty, "", 20},
      {twentyOne, tooMany, 0},
      {"[a] b]", missing, 0},
      {"[a [b]", missing, 0},
      {"] a [", missing, 0},      // same counts, wrong order
      {"[a [b] c]", missing, 0},  // nested
      {"keine", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = show::LocateGaps(c.text);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.spans.size(), c.spans);
  }
  // Open and close are the 0-based positions of the brackets themselves, not of the text between
  // them: in "ab [cd] e [f]" the pairs stand at 3 and 6 and at 10 and 12.
  auto r = show::LocateGaps("ab [cd] e [f]");
  ASSERT_EQ(r.spans.size(), 2u);
  EXPECT_EQ(r.spans[0].open, 3);
  EXPECT_EQ(r.spans[0].close, 6);
  EXPECT_EQ(r.spans[1].open, 10);
  EXPECT_EQ(r.spans[1].close, 12);
}

// Entries are compared without their outer blanks but with letter case, so "  Hund " is right and
// "katze" is wrong. A blank entry is wrong too and appears in the memo as "?". The number in the
// protocol line is PageIndex as it stands, here 4.
TEST_F(GapLogicTest, ClozePageGradesRightWrongAndEmpty) {
  show::showState.PageIndex = 4;
  PreparePlainPage("Der [Hund] bellt, die [Katze] miaut, die [Maus] piepst.", 3);
  show::GradeOutcome r = show::GradePage(MakeFields({"  Hund ", "katze", " "}), {});
  ASSERT_TRUE(r.graded);
  // The memo holds the entries as typed, then the score between two rules, then the solutions,
  // where a trailing "*" marks those that were answered correctly.
  EXPECT_EQ(r.memo, (Lines{"  Hund ", "katze", "?", "-------------------", "=> 1 von 3",
                           "-------------------", "> Hund *", "> Katze", "> Maus"}));
  EXPECT_EQ(r.message, "Richtige Antworten: 1 von 3");
  EXPECT_EQ(r.protocolLine, "4. Aufgabe, Richtige Antworten: 1 von 3");
  EXPECT_EQ(show::showState.TotalRight, 1);
  EXPECT_EQ(show::gapTest.PageRight, 1);
  EXPECT_TRUE(show::showState.PageEvaluated);

  // The marks take no entries as arguments, so they rest on what GradePage left in the shared
  // state. A wrong mark carries the right answer, which the window then puts into the field.
  auto marks = show::ComputeFieldMarks();
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_FALSE(marks[0].wrong);
  EXPECT_TRUE(marks[1].wrong);
  EXPECT_EQ(marks[1].text, "Katze");
  EXPECT_TRUE(marks[2].wrong);
  EXPECT_EQ(marks[2].text, "Maus");

  // A second grading changes nothing.
  show::GradeOutcome again = show::GradePage(MakeFields({"Hund", "Katze", "Maus"}), r.memo);
  EXPECT_FALSE(again.graded);
  EXPECT_EQ(again.message, "Eine neue Bewertung ist NICHT m\xF6glich !");
  EXPECT_EQ(again.memo, r.memo);
  EXPECT_EQ(show::showState.TotalRight, 1);
}

TEST_F(GapLogicTest, TwoOfThreeAndTextTypedIntoTheMemo) {
  PreparePlainPage("[rot] [gelb] [blau]", 3);
  auto r = show::GradePage(MakeFields({"rot", "gelb", "gruen"}), {});
  EXPECT_EQ(r.message, "Richtige Antworten: 2 von 3");
  auto marks = show::ComputeFieldMarks();
  EXPECT_TRUE(marks[2].wrong);
  EXPECT_EQ(marks[2].text, "blau");

  // A line typed into the memo comes first and shifts the pairing: the
  // fields are marked by that same graded result.
  ResetAll();
  PreparePlainPage("[rot] [gelb] [blau]", 3);
  // Blank memo lines are dropped, so the graded list is rot, rot, gelb, blau. Against the gaps
  // rot, gelb, blau only the first pair matches, which makes 1 of 3 although all three fields were
  // filled in correctly.
  r = show::GradePage(MakeFields({"rot", "gelb", "blau"}), {"", "rot", "  "});
  EXPECT_EQ(r.memo[0], "rot");
  EXPECT_EQ(r.message, "Richtige Antworten: 1 von 3");
  marks = show::ComputeFieldMarks();
  EXPECT_FALSE(marks[0].wrong);
  EXPECT_TRUE(marks[1].wrong);
  EXPECT_TRUE(marks[2].wrong);
}

TEST_F(GapLogicTest, CapitalsPageComparesUpperCase) {
  // The leading "." makes this a capitals page. Both sides are raised to upper case before they
  // are compared, so "BERLIN" matches "Berlin" and "spree" matches "Spree". Grading then switches
  // the capitals mode off, so the flags must be read before it.
  PreparePlainPage(".Hauptstadt: [Berlin], Fluss: [Spree]", 2);
  EXPECT_TRUE(show::gapTest.CapsLockOn);
  auto r = show::GradePage(MakeFields({"BERLIN", "spree"}), {});
  EXPECT_EQ(r.message, "Richtige Antworten: 2 von 2");
  EXPECT_FALSE(show::gapTest.CapsPage);
  EXPECT_FALSE(show::gapTest.CapsLockOn);
  // Without "." letter case counts.
  ResetAll();
  PreparePlainPage("Hauptstadt: [Berlin]", 1);
  EXPECT_FALSE(show::gapTest.CapsLockOn);
  r = show::GradePage(MakeFields({"BERLIN"}), {});
  EXPECT_EQ(r.message, "Richtige Antworten: 0 von 1");
}

TEST_F(GapLogicTest, FieldMarkFollowsTheCountInEveryField) {
  // Twelve against 12.00 is wrong, and every field shows it, the first seven too.
  std::string text;
  for (int i = 0; i < 9; ++i) text += "[12.00] ";
  PreparePlainPage(text, 9);
  Fields f;
  for (int i = 0; i < 9; ++i) f[i] = "12";
  // Entries are compared as text, not as numbers, so only the field that repeats "12.00" exactly
  // is right.
  f[0] = "12.00";
  auto r = show::GradePage(f, {});
  EXPECT_EQ(r.message, "Richtige Antworten: 1 von 9");
  auto marks = show::ComputeFieldMarks();
  EXPECT_FALSE(marks[0].wrong);
  for (int i = 1; i < 9; ++i) {
    EXPECT_TRUE(marks[i].wrong) << i;
    EXPECT_EQ(marks[i].text, "12.00");
  }
}

TEST_F(GapLogicTest, MoreThanTwentyGapsNeverReadPastTheFields) {
  std::string text;
  for (int i = 0; i < 23; ++i) text += "[w] ";
  PreparePlainPage(text, 0);  // LocateGaps refused: no fields
  EXPECT_EQ(show::gapTest.PageGaps, 23);
  auto r = show::GradePage(Fields{}, {});
  EXPECT_EQ(r.message, "Richtige Antworten: 0 von 23");
  ASSERT_GE(r.memo.size(), 23u);
  // The memo gets one "?" for each counted gap, even beyond the number of fields. The marks below
  // follow the number of placed fields instead and are therefore empty.
  for (int i = 0; i < 23; ++i) EXPECT_EQ(r.memo[i], "?");
  EXPECT_TRUE(show::ComputeFieldMarks().empty());
}

// On such a page grading ends silently: there is no message, and the page stays unevaluated.
TEST_F(GapLogicTest, NoTestPageIsNotGraded) {
  PreparePlainPage("[a]", 1);
  show::showState.NoTestPage = true;
  auto r = show::GradePage(MakeFields({"a"}), {});
  EXPECT_FALSE(r.graded);
  EXPECT_TRUE(r.message.empty());
  EXPECT_FALSE(show::showState.PageEvaluated);
}

TEST_F(GapLogicTest, WordListPicks) {
  const std::string line = "St\xE4" "dte: ((Berlin, Paris, New York)) Ende";
  const std::string text = "Erste Zeile\n" + line + "\n";
  // "Erste Zeile" and its line break take 12 characters. The column counts within the line, the
  // index within the whole text: "York" begins at column 29, so its index is 41, and the first
  // case passes 42 to land inside the word.
  const int lineStart = 12;
  auto at = [&](const std::string& what) { return lineStart + static_cast<int>(line.find(what)); };
  struct Case {
    std::string name;
    std::string line;
    int column;
    int index;
    std::string word;
  } cases[] = {
      {"item with a blank", line, at("York") - lineStart, at("York") + 1, "New York"},
      {"first item", line, at("Ber") - lineStart, at("Ber") + 2, "Berlin"},
      {"umlaut word before the list is outside", line, 2, lineStart + 2, ""},
      {"after the list", line, at("Ende") - lineStart, at("Ende"), ""},
      {"no list in the line", "Erste Zeile", 3, 3, ""},
      {"index 0", line, at("Ber") - lineStart, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(show::PickWordInText(c.line, c.column, text, c.index).word, c.word);
  }
  // A line with only "))" accepts any column.
  const std::string tail = "Hund, Katze))";
  auto p = show::PickWordInText(tail, 0, tail + "\n", 1);
  EXPECT_EQ(p.word, "Hund");
  EXPECT_EQ(p.start, 0);
  EXPECT_EQ(p.length, 4);
  // The loop variable is unsigned so that bytes from 0x80 up do not turn negative where char is
  // signed. Umlauts, sharp s, blank and a few signs belong to a word, while other accented letters
  // such as 0xE9 end it.
  for (unsigned char c : std::string("\xC4\xD6\xDC\xDF\xE4\xF6\xFC +-?_09azAZ")) EXPECT_TRUE(show::IsWordChar(c)) << int(c);
  for (unsigned char c : std::string(",/;.()\xE9")) EXPECT_FALSE(show::IsWordChar(c)) << int(c);
}

// --- The show window -------------------------------------------------------

class GapWindowTest : public showtest::GapWindowFixture {
 protected:
  // cursorRect answers in coordinates of the viewport, but the fields are compared by their place
  // in the window, so the corner is mapped across. The size needs no mapping.
  QRect CaretRectInWindow(int pos) {
    QTextCursor c(form_->RichEdit2->document());
    c.setPosition(pos);
    QRect r = form_->RichEdit2->cursorRect(c);
    return QRect(form_->RichEdit2->viewport()->mapTo(form_.get(), r.topLeft()), r.size());
  }
  // The colour is read from a dynamic property of the field, not from its painted pixels. A
  // property that was never set reads as 0.
  std::uint32_t Background(int field) { return form_->Edits[field]->property("korvanaBackground").toUInt(); }
};

TEST_F(GapWindowTest, FieldsLieOverTheirGapsInArialAndCourierNew) {
  struct Case {
    QString family;
    int size;
    QString resolved;
    int dx;
  } cases[] = {
      {"Arial", 14, "Liberation Sans", 1},
      {"Courier New", 14, "Liberation Mono", 0},
      {"Courier New", 22, "Liberation Mono", -4},
      {"Arial", 28, "Liberation Sans", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family.toStdString() + " " + std::to_string(c.size));
    ResetAll();
    // RTF gives font sizes in half points, hence twice the size: 14 points become \fs28.
    platform::LoadRichText(form_->RichEdit2,
                           "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}\\pard\\f" +
                               std::string(c.family == "Arial" ? "0" : "1") + "\\fs" + std::to_string(2 * c.size) +
                               " Die Katze [jagt] die Maus.\\par Sie [frisst] sie [nicht].}");
    // Pending events are handled first so that the text is laid out before the fields are placed
    // by its caret positions.
    QApplication::processEvents();
    SetUpTest();
    ASSERT_EQ(show::gapTest.GapCount, 3);
    // Windows-1252 uses one byte per character, so the offsets that LocateGaps finds in this
    // string serve directly as caret positions in the document.
    std::string text = platform::ToCp1252(form_->RichEdit2->toPlainText());
    auto spans = show::LocateGaps(text).spans;
    for (int i = 0; i < 3; ++i) {
      QLineEdit* e = form_->Edits[i];
      ASSERT_TRUE(e->isVisible());
      // The caret position after a character is its index plus one, so these two carets stand just
      // behind "[" and just behind "]". For "Die Katze [jagt]" the brackets are at 10 and 15 and
      // the carets at 11 and 16.
      QRect open = CaretRectInWindow(spans[i].open + 1);
      QRect close = CaretRectInWindow(spans[i].close + 1);
      QRect g = e->geometry();
      EXPECT_EQ(g.left(), open.left() + c.dx);
      EXPECT_EQ(g.top(), open.top() + 1);
      EXPECT_EQ(g.width(), close.left() - open.left() + 7);
      // Inside the line, covering the gap's text up to its "]".
      EXPECT_LE(g.bottom(), open.bottom() + 1);
      EXPECT_GE(g.right(), close.left());
      EXPECT_EQ(show::gapTest.GapGeometry[i].fontName, c.family.toStdString());
      // The field's font is one point smaller than the page's, so 14-point text gets a 13-point
      // field.
      EXPECT_EQ(e->font().pointSize(), c.size - 1);
      EXPECT_TRUE(e->font().bold());
      // font() only repeats the family that was asked for, while QFontInfo names the one really
      // used. These expectations therefore need the Liberation fonts to stand in for Arial and
      // Courier New on the test machine.
      EXPECT_EQ(QFontInfo(e->font()).family(), c.resolved);
      EXPECT_EQ(Background(i), show::kInfoBkColor);
    }
    EXPECT_FALSE(form_->Edits[3]->isVisible());
    // KORVANA_LOOK_SECONDS keeps the window up to be looked at (by hand, under Xvfb).
    if (const char* look = std::getenv("KORVANA_LOOK_SECONDS")) {
      form_->Edits[0]->setText("jagt");
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < std::atoi(look) * 1000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(show::gapTest.GapAnswers[2], "frisst");
    EXPECT_TRUE(form_->RichEdit2->isReadOnly());
    // The page keeps its brackets.
    EXPECT_EQ(text, "Die Katze [jagt] die Maus.\nSie [frisst] sie [nicht].");
  }
}

TEST_F(GapWindowTest, BewertenMarksFieldsFillsMemoAndProtocol) {
  show::showState.PageIndex = 2;
  LoadPage(QStringLiteral("<p style=\"font-family:Arial; font-size:14pt\">[eins] [zwei] [drei]</p>"));
  SetUpTest();
  ASSERT_EQ(show::gapTest.GapCount, 3);
  form_->Edits[0]->setText("eins");
  form_->Edits[1]->setText("zwei ");
  form_->Edits[2]->setText("vier");
  // The protocol may already hold lines, so the test compares its growth, one line per grading,
  // rather than its full content.
  auto protocolBefore = show::TForm1::MemoLines(form_->Memo9);
  form_->Button2Click();
  EXPECT_EQ(dialogs_.Messages(), (Lines{"Richtige Antworten: 2 von 3"}));
  auto protocol = show::TForm1::MemoLines(form_->Memo9);
  ASSERT_EQ(protocol.size(), protocolBefore.size() + 1);
  EXPECT_EQ(protocol.back(), "2. Aufgabe, Richtige Antworten: 2 von 3");
  EXPECT_EQ(show::TForm1::MemoLines(form_->Memo6),
            (Lines{"eins", "zwei ", "vier", "-------------------", "=> 2 von 3", "-------------------",
                   "> eins *", "> zwei *", "> drei"}));
  EXPECT_TRUE(form_->Memo6->isReadOnly());
  EXPECT_EQ(Background(0), show::kInfoBkColor);
  EXPECT_EQ(Background(1), show::kInfoBkColor);
  EXPECT_EQ(Background(2), show::formState.WrongColor);
  // A wrong field shows the right answer after grading, so the typed "vier" is gone from it and
  // remains only in Memo6. A right field keeps its text as typed, including the trailing blank of
  // "zwei ".
  EXPECT_EQ(form_->Edits[2]->text(), "drei");
  EXPECT_EQ(form_->Edits[1]->text(), "zwei ");

  form_->Button2Click();
  EXPECT_EQ(dialogs_.Messages().back(), "Eine neue Bewertung ist NICHT m\xF6glich !");
  EXPECT_EQ(show::TForm1::MemoLines(form_->Memo9).size(), protocol.size());
}

TEST_F(GapWindowTest, BracketErrorShowsMessageAndPlacesNoField) {
  LoadPage(QStringLiteral("<p>Eine [L\u00fccke ohne Ende und [noch] eine</p>"));
  SetUpTest();
  EXPECT_EQ(dialogs_.Messages(), (Lines{"L\xFC" "ckenfehler: Eckige Klammern fehlen !"}));
  EXPECT_EQ(show::gapTest.GapCount, 0);
  for (QLineEdit* e : form_->Edits) EXPECT_FALSE(e->isVisible());
}

TEST_F(GapWindowTest, WordPickFillsTheClickedField) {
  LoadPage(QStringLiteral("<p style=\"font-family:Arial; font-size:14pt\">St\u00e4dte: ((Berlin, Paris, New York))</p>"
                          "<p style=\"font-family:Arial; font-size:14pt\">Die Hauptstadt der USA ist nicht [New York].</p>"));
  SetUpTest();
  ASSERT_EQ(show::gapTest.GapCount, 1);
  // A click on a field with no word picked leaves it alone.
  form_->Edits[0]->setText("x");
  form_->FormClick(form_->Edits[0]);
  EXPECT_EQ(form_->Edits[0]->text(), "x");

  std::string text = platform::ToCp1252(form_->RichEdit2->toPlainText());
  // This finds the first "York", the one in the word list. The gap in the second paragraph holds
  // the same words but comes later.
  int york = static_cast<int>(text.find("York"));
  QTextCursor c(form_->RichEdit2->document());
  c.setPosition(york + 1);
  QRect r = form_->RichEdit2->cursorRect(c);
  form_->RichEdit2->setTextCursor(c);
  std::string word;
  show::PickWordAt(form_->RichEdit2, r.center().x(), r.center().y(), word);
  EXPECT_EQ(word, "New York");
  // The selection in the text takes in the blank after the comma, but the picked word comes back
  // without it.
  EXPECT_EQ(form_->RichEdit2->textCursor().selectedText(), " New York");
  // PickWordAt was called directly and only filled the local string, so the word is handed over
  // here. FormClick uses it up: it fills the field and leaves PickedWord empty, so the next click
  // on a field would not insert it again.
  show::gapTest.PickedWord = word;
  form_->FormClick(form_->Edits[0]);
  EXPECT_EQ(form_->Edits[0]->text(), "New York");
  EXPECT_TRUE(show::gapTest.PickedWord.empty());
}

TEST_F(GapWindowTest, CapitalsPageUpperCasesTypedTextAsItIsGraded) {
  struct Case {
    QString gap, typed, shown;
  } cases[] = {
      {"Peru", "peru", "PERU"},
      {QString::fromUtf8("Zürich"), QString::fromUtf8("zürich"), QString::fromUtf8("ZÜRICH")},
      // No capital sharp s: the text keeps its length and the caret its place.
      {QString::fromUtf8("Straße"), QString::fromUtf8("straße"), QString::fromUtf8("STRAßE")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    ResetAll();
    LoadPage("<p>.Ort: [" + c.gap + "]</p>");
    SetUpTest();
    ASSERT_EQ(show::gapTest.GapCount, 1);
    EXPECT_TRUE(show::gapTest.CapsLockOn);
    for (QChar ch : c.typed) {
      // The key code is 0 and only the text is set, so the field has to work from the typed
      // character. One event per letter lets each one be raised to upper case as it arrives.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(form_->Edits[0], &press);
    }
    EXPECT_EQ(form_->Edits[0]->text(), c.shown);
    EXPECT_EQ(form_->Edits[0]->cursorPosition(), c.shown.size());
    dialogs_.shown.clear();
    form_->Button2Click();
    EXPECT_EQ(dialogs_.Messages().back(), "Richtige Antworten: 1 von 1");
    EXPECT_FALSE(show::gapTest.CapsLockOn);
  }
}

TEST_F(GapWindowTest, TextTypedIntoTheMemoBeforeGradingComesFirst) {
  LoadPage(QStringLiteral("<p>[eins] [zwei]</p>"));
  SetUpTest();
  ASSERT_FALSE(form_->Memo6->isReadOnly());
  for (QChar ch : QStringLiteral("eins")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(form_->Memo6, &press);
  }
  form_->Edits[0]->setText("zwei");
  form_->Edits[1]->setText("drei");
  form_->Button2Click();
  // The typed line pairs with the first gap, the first field with the second.
  EXPECT_EQ(dialogs_.Messages().back(), "Richtige Antworten: 2 von 2");
  EXPECT_EQ(show::TForm1::MemoLines(form_->Memo6).at(0), "eins");
  EXPECT_TRUE(form_->Memo6->isReadOnly());
}

// The return value tells whether the key was used up. Enter counts as used even when the focus
// cannot move on, while other keys return false.
TEST_F(GapWindowTest, EnterMovesToTheNextVisibleField) {
  LoadPage(QStringLiteral("<p>[a] [b]</p>"));
  SetUpTest();
  // The window's own focus widget: the one that gets the keys when it is active.
  ASSERT_EQ(form_->focusWidget(), form_->Edits[0]);
  EXPECT_TRUE(form_->FormKeyDown(form_->Edits[0], Qt::Key_Return));
  EXPECT_EQ(form_->focusWidget(), form_->Edits[1]);
  // The third field is hidden: the focus stays.
  EXPECT_TRUE(form_->FormKeyDown(form_->Edits[1], Qt::Key_Enter));
  EXPECT_EQ(form_->focusWidget(), form_->Edits[1]);
  // From the last field on to the first.
  EXPECT_TRUE(form_->FormKeyDown(form_->Edits[19], Qt::Key_Return));
  EXPECT_EQ(form_->focusWidget(), form_->Edits[0]);
  // Other keys are left to the field.
  EXPECT_FALSE(form_->FormKeyDown(form_->Edits[0], Qt::Key_Tab));
  EXPECT_EQ(form_->focusWidget(), form_->Edits[0]);
}

}  // namespace
