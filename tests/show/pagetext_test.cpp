/*
 * Checks how a slide show finds, bounds and shows the text that belongs to a page: a page's own
 * text file, an info block or a question block, which all end up in the control RichEdit2. The
 * first tests work on strings and parsed RTF without a window. The window tests open the form,
 * fill global state such as PageIndex or TextBlockNo, call a show function and read back the
 * control, the flags, the gap fields and the recorded messages. PreparePageTest comes after
 * ShowPageText and turns the markers in the shown text into a test, while ShowAskBlock does both
 * steps itself. As the state is global, the fixture resets it before a test, and a test with
 * several cases resets or closes what the case before it left.
 */
#include "show/pagetext.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>
#include <chrono>
#include <filesystem>

#include "environment/tempfolder.h"
#include "platform/dialogs.h"
#include "platform/richtext.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/gaps.h"
#include "show/navigation.h"
#include "show/pageengine.h"
#include "show/showlist.h"
#include "platform/jpeg.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show/textops.h"
#include "support/temp_dir.h"
#include "show_fixture.h"

namespace {

using show::TextRange;

// --- Block search -----------------------------------------------------------

std::string Cut(const std::string& text, TextRange r) { return r.found() ? text.substr(r.start, r.end - r.start) : "<none>"; }

// The marker has two digits, so page 1 looks for "#01" and is not misled by "#12". A range starts
// at the marker and stops before the line break in front of the next marker, so block 8, with
// "#12" right below it, is just "#08".
TEST(FindInfoBlock, UsesTwoDigitMarkersAndKeepsTheMarkerLine) {
  const std::string text = "Vorwort\n#06 sechs\nA\n#07 Seite sieben\nB\nC\n#08\n#12 zw\xF6lf\nD\n#13\nE";
  struct Case {
    int page;
    const char* want;
  } cases[] = {
      {7, "#07 Seite sieben\nB\nC"},  // up to the line break before "#08"
      {12, "#12 zw\xF6lf\nD"},
      {13, "#13\nE"},                 // the last block runs to the end
      {8, "#08"},
      {1, "<none>"},
      {9, "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Cut(text, show::FindInfoBlock(text, c.page)), c.want) << c.page;
  EXPECT_EQ(show::InfoMarker(7), "#07");
  EXPECT_EQ(show::InfoMarker(10), "#10");
}

// Unlike an info block, a question block keeps its last line break, because it ends exactly where
// the next number starts. Only the following number ends it: for block 3 that is "#4", so the "#0"
// in the text is no boundary.
TEST(FindAskBlock, RunsToTheNextNumberOrTheEnd) {
  const std::string text = "#1\nEins\n#2\nZwei\n#3\nDrei\n#0 Rest";
  EXPECT_EQ(Cut(text, show::FindAskBlock(text, 1)), "#1\nEins\n");
  EXPECT_EQ(Cut(text, show::FindAskBlock(text, 2)), "#2\nZwei\n");
  // No "#4": block 3 takes the rest of the file.
  EXPECT_EQ(Cut(text, show::FindAskBlock(text, 3)), "#3\nDrei\n#0 Rest");
  EXPECT_FALSE(show::FindAskBlock(text, 5).found());
  // "#1" is found at "#12" when nothing comes before it.
  EXPECT_EQ(Cut("x\n#12\nA\n#13\n", show::FindAskBlock("x\n#12\nA\n#13\n", 1)), "#12\nA\n#13\n");
}

// --- The show window --------------------------------------------------------

std::string Rtf(const std::string& body) {
  // The body must already be RTF, with umlauts as \'xx and line ends as \par. The size \fs28
  // counts half points, so text without its own size is 14 point Arial. The result ends in the
  // closing brace, which some tests take off to append more.
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}\\f0\\fs28 " + body + "}";
}

// n times the same piece of RTF: a long block.
std::string Repeat(const std::string& piece, int n) {
  std::string out;
  // The longest input here is a million pieces of five characters, so the space is taken once
  // instead of growing step by step.
  out.reserve(piece.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// The one message about a text cut from file.
std::vector<std::string> CutMessage(const std::string& file) {
  // Texts are compared as single bytes, so the umlaut is written as \xFC. The list holds exactly
  // one entry, so a message shown twice fails the comparison as well.
  return {"Seitentext \"" + file + "\" ist zu lang und wird gek\xFCrzt angezeigt !"};
}

class PageTextTest : public showtest::ShowWindowFixture {
 protected:
  void SetUp() override {
    Prepare();
    // These resets come before the form opens, so that nothing an earlier test left in the globals
    // reaches it.
    show::ResetShowState();
    show::ResetGapState();
    show::ResetPageTextState();
    script::store.ShowScriptPage = script::store.ShowFuntexPage = false;
    OpenForm1();
    show::formState.ShowDir = show_.path();
    show::showState.ShowActive = true;
    show::showState.PageCount = 12;
    // Both lists have as many entries as PageCount, so page indexes 0 to 11 are valid; the info
    // block test uses 11 for page 12.
    show::showState.PageFiles.assign(12, "bild1.jpg");
    show::showState.PageTexts.assign(12, "");
  }
  void TearDown() override {
    // A test may install a hook that refers to one of its local variables. That variable is gone
    // by now, so the hook is removed before closing the form could call it.
    platform::SetEndProgramHook(nullptr);
    CloseForm1();
    show::ResetShowState();
    show::ResetGapState();
  }
  QTextEdit* PageText() { return form_->RichEdit2; }
  // An empty text gives an empty list, not one empty line. That is why many tests read with at(0),
  // which throws where [0] would read past the end.
  std::vector<std::string> Lines() { return platform::RichPlainLines(PageText()->document()); }
  // isHidden() asks for the field's own state, so the count does not depend on the form being on
  // screen.
  int VisibleFields() {
    int n = 0;
    for (QLineEdit* e : form_->Edits) n += !e->isHidden();
    return n;
  }
  // A rich page text as the page engine leaves it before PreparePageTest.
  void ShowRich(const std::string& body) {
    show_.Write("bild1.rtf", Rtf(body));
    // The plain text file is named but not written here. A plain text is preferred when it exists,
    // so a test that wrote bild1.txt before would see that file and not this one.
    show::showState.PageTxtFile = "bild1.txt";
    show::showState.PageRtfFile = "bild1.rtf";
    show::ShowPageText(*form_);
  }
};

TEST_F(PageTextTest, PlainTextFileComesFirstInArial14) {
  show_.Write("bild1.txt", "Erste Zeile\r\nZweite \xFC Zeile\r\n");
  // Both files exist, so the test would show "Reich" if the rich text were preferred.
  show_.Write("bild1.rtf", Rtf("Reich"));
  show::showState.PageTxtFile = "BILD1.TXT";  // found without regard to case
  show::showState.PageRtfFile = "bild1.rtf";
  show::ShowPageText(*form_);
  EXPECT_FALSE(PageText()->isHidden());
  EXPECT_FALSE(PageText()->acceptRichText());
  EXPECT_TRUE(PageText()->isReadOnly());
  EXPECT_EQ(Lines()[0], "Erste Zeile");
  EXPECT_EQ(Lines()[1], "Zweite \xFC Zeile");
  // Position 3 lies inside "Erste"; the file carries no format, so font and size come from the
  // show code.
  const QTextCharFormat f = platform::RichFormatAt(PageText()->document(), 3);
  EXPECT_EQ(platform::RichFontName(f, PageText()->document()), "Arial");
  EXPECT_EQ(platform::RichFontSize(f, PageText()->document()), 14);
  // The control lies over the canvas of a text page.
  EXPECT_EQ(PageText()->size(), QSize(1240, 930));
  EXPECT_EQ(form_->Image1->size(), QSize(1240, 930));

  // A plain text is never examined for markers.
  show::PreparePageTest(*form_);
  EXPECT_FALSE(show::showState.ClozePage);
  EXPECT_EQ(show::gapTest.GapCount, 0);
}

TEST(PageTextBounds, LinesLineLengthAndTotalAreCut) {
  // The cases reach the last three limits: 3 lines, 4 characters a line and 10 characters in all.
  // Line breaks do not count towards the total: "abcd", "efgh" and "ij" make exactly ten.
  const show::PageTextLimits small{100, 3, 4, 10};
  struct Case {
    std::string text, kept;
    bool cut;
  };
  const Case cases[] = {
      {"abcd\nef\ngh", "abcd\nef\ngh", false},
      {"abcdefgh\nij", "abcd\nij", true},          // the rest of a long line
      {"a\nb\nc\nd\ne", "a\nb\nc", true},        // lines past the count
      {"abcd\nefgh\nijkl", "abcd\nefgh\nij", true},  // ten characters in all
      {"", "", false},
  };
  for (const Case& c : cases) {
    // The text is cut in place and the return value only tells whether something was lost, so each
    // case works on a copy and checks both.
    std::string plain = c.text;
    EXPECT_EQ(show::BoundPlainText(plain, small), c.cut) << c.text;
    EXPECT_EQ(plain, c.kept) << c.text;
  }
  // The same counts in a rich text, where paragraphs and \line both start
  // lines; formats and the Unicode of what is kept stay.
  platform::RtfDocument doc = platform::ReadRtf(Rtf("ab{\\b cdef}gh\\line \\u945?xy\\par z\\par w"));
  // The first line "abcdefgh" is cut to "abcd", whose "cd" comes from the bold run. \line starts
  // the second line and \par the third, "z". The "w" would be a fourth line and is dropped with
  // its paragraph, which leaves two paragraphs.
  EXPECT_TRUE(show::BoundRichText(doc, small));
  ASSERT_EQ(doc.paragraphs.size(), 2u);
  EXPECT_EQ(doc.PlainText(), "abcd\r\n?xy\r\nz");
  EXPECT_TRUE(doc.paragraphs[0].runs[1].format.bold);
  // The line break of \line stays in the run as \v. The alpha survives only in the Unicode text,
  // while the plain text shows its substitute "?".
  EXPECT_EQ(doc.paragraphs[0].runs[2].unicode, U"\v\u03B1xy");
  // In a holder the same counts run over one block, as document positions.
  bool cut = false;
  // The block is positions 2 to 16, "ab\nabcdefgh\nij". Its second line is too long, so "efgh" at
  // 9 to 13 is left out and two ranges remain, 2 to 9 and 13 to 16. The second begins with the
  // line break, so joining the parts gives proper lines again.
  const std::vector<TextRange> parts = show::BoundedRanges("#1ab\nabcdefgh\nij#2", {2, 16}, cut, small);
  EXPECT_TRUE(cut);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(Cut("#1ab\nabcdefgh\nij#2", parts[0]), "ab\nabcd");
  EXPECT_EQ(Cut("#1ab\nabcdefgh\nij#2", parts[1]), "\nij");
  platform::RtfDocument many = platform::ReadRtf(Rtf("a\\par b"));
  // A document within the limits reports no cut and stays as it was.
  EXPECT_FALSE(show::BoundRichText(many, small));
  EXPECT_EQ(many.PlainText(), "a\r\nb");
}

TEST_F(PageTextTest, OverlongTextsAreCutWithAMessageAndStillShown) {
  // Each of these kept the window busy for minutes in the text layout.
  struct Case {
    const char* file;
    std::string bytes;
  };
  std::string cells = Rtf("");
  // The closing brace is taken off so that the pieces can be appended straight to the document,
  // and is put back after the loop.
  cells.pop_back();
  for (int i = 0; i < 250000; ++i) cells += "\\tab\\line\\cell\\row ";
  cells += "}";
  std::string pars = Rtf("");
  pars.pop_back();
  for (int i = 0; i < 1000000; ++i) pars += "\\par ";
  pars += "}";
  const Case cases[] = {
      {"bild1.txt", std::string(1 << 20, 'x')},
      {"bild1.rtf", pars},
      {"bild1.rtf", cells},
  };
  for (const Case& c : cases) {
    // Plain text wins over rich text, so the file of the first case has to go or the two RTF cases
    // would show it again.
    std::filesystem::remove(show_.Join("bild1.txt"));
    show_.Write(c.file, c.bytes);
    show::showState.PageTxtFile = "bild1.txt";
    show::showState.PageRtfFile = "bild1.rtf";
    dialogs_.shown.clear();
    const auto start = std::chrono::steady_clock::now();
    show::ShowPageText(*form_);
    QApplication::processEvents();
    PageText()->document()->size();  // the layout, where the time went
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 20) << c.file;
    EXPECT_FALSE(PageText()->isHidden()) << c.file;
    // Comparing the whole list also proves that the message appears only once for each text,
    // however many limits it breaks.
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{
                                       "Seitentext \"" + std::string(c.file) + "\" ist zu lang und wird gek\xFCrzt angezeigt !"})
        << c.file;
    EXPECT_LE(PageText()->document()->blockCount(), 5000) << c.file;
    // Qt counts the paragraph separators as characters too, so the bound is 200000 characters of
    // text plus one for each of up to 5000 blocks.
    EXPECT_LE(PageText()->document()->characterCount(), 200000 + 5000) << c.file;
  }
  // A text within the bounds shows without a message.
  std::filesystem::remove(show_.Join("bild1.rtf"));
  // A line of 1000 characters is exactly the longest that is kept whole; the question block test
  // below cuts one of 1200 to that length.
  show_.Write("bild1.txt", std::string(1000, 'y') + "\r\n" + std::string(10, 'z'));
  dialogs_.shown.clear();
  show::ShowPageText(*form_);
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(Lines(), (std::vector<std::string>{std::string(1000, 'y'), std::string(10, 'z')}));
}

TEST_F(PageTextTest, WithoutTextFilesNothingIsShown) {
  // Both names are set but neither file is in the show folder. That is a normal case, and the
  // control simply stays hidden.
  show::showState.PageTxtFile = "bild1.txt";
  show::showState.PageRtfFile = "bild1.rtf";
  show::ShowPageText(*form_);
  EXPECT_TRUE(PageText()->isHidden());
}

TEST_F(PageTextTest, GapsMakeATestPageAndClosingEndsIt) {
  ShowRich("Die Hauptstadt von \\'d6sterreich ist [Wien].\\par Der Rhein flie\\'dft durch [K\\'f6ln].");
  ASSERT_TRUE(PageText()->acceptRichText());
  // This step reads the text now in the control, so it has to follow ShowPageText. Each bracket
  // pair becomes one gap with an input field over it.
  show::PreparePageTest(*form_);
  EXPECT_TRUE(show::showState.ClozePage);
  EXPECT_TRUE(show::showState.ClozeShow);
  EXPECT_TRUE(show::showState.SettingsLocked);
  EXPECT_FALSE(form_->Panel6->isHidden());
  EXPECT_TRUE(form_->Panel8->isHidden());  // the cover is gone again
  EXPECT_EQ(show::gapTest.GapCount, 2);
  EXPECT_EQ(VisibleFields(), 2);
  // Gaps count from 1, so entry 2 is the second gap. The answer is the text between the brackets,
  // without them.
  EXPECT_EQ(show::gapTest.GapAnswers[2], "K\xF6ln");
  EXPECT_EQ(PageText()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // The brackets are still shown under the fields.
  EXPECT_EQ(Lines()[0], "Die Hauptstadt von \xD6sterreich ist [Wien].");

  // Closing ends the test of this page and hides its fields and answer panel, so the next page
  // starts without them.
  show::ClosePageText(*form_);
  EXPECT_TRUE(PageText()->isHidden());
  EXPECT_FALSE(show::showState.ClozePage);
  EXPECT_TRUE(show::showState.ClozeShow);  // stays for the rest of the run
  EXPECT_TRUE(form_->Panel6->isHidden());
  EXPECT_EQ(VisibleFields(), 0);
}

// A "~" anywhere suppresses the test even with two bracket pairs. A "$" selects script mode only
// as the first character after blanks, and its line is then removed from the text; further down it
// leaves a cloze page a cloze page. A bracket that is never closed makes no gap.
TEST_F(PageTextTest, MarkersDecideWhatThePageIs) {
  struct Case {
    const char* name;
    const char* body;
    bool noTest, script, cloze, atPage;
    int fields;
    const char* firstLine;
  } cases[] = {
      {"tilde", "Kein Test ~ hier [Wien] und [Graz]", true, false, false, false, 0,
       "Kein Test ~ hier [Wien] und [Graz]"},
      {"dollar first", "  $ Editor\\par a = 3", false, true, false, false, 0, "a = 3"},
      {"dollar later", "Preis [5] Euro\\par $ kostet es", false, false, true, false, 1, "Preis [5] Euro"},
      {"at", "Siehe @ Seite", false, false, false, true, 0, "Siehe @ Seite"},
      {"one bracket", "Nur [ offen", false, false, false, false, 0, "Nur [ offen"},
  };
  for (const Case& c : cases) {
    // The flags of the previous case would otherwise stay set and be read as results of this one.
    // Page 0 then needs its entry in PageTexts again.
    show::ResetShowState();
    show::showState.PageIndex = 0;
    show::showState.PageTexts.assign(1, "");
    ShowRich(c.body);
    show::PreparePageTest(*form_);
    EXPECT_EQ(show::showState.NoTestPage, c.noTest) << c.name;
    EXPECT_EQ(show::showState.ScriptMode, c.script) << c.name;
    EXPECT_EQ(show::showState.ClozePage, c.cloze) << c.name;
    EXPECT_EQ(show::showState.AtPage, c.atPage) << c.name;
    EXPECT_EQ(show::gapTest.GapCount, c.fields) << c.name;
    EXPECT_EQ(VisibleFields(), c.fields) << c.name;
    EXPECT_EQ(form_->Panel6->isHidden(), !c.cloze) << c.name;
    EXPECT_EQ(Lines().at(0), c.firstLine) << c.name;
    // A page text of the page engine stays read-only, also in script mode.
    EXPECT_TRUE(PageText()->isReadOnly()) << c.name;
    show::ClosePageText(*form_);
  }
}

// The info text is loaded straight into RichEdit6, the control ShowInfotext takes its blocks from,
// so no file is needed.
TEST_F(PageTextTest, InfoBlockOfPageSevenShowsItsMarkerLine) {
  platform::LoadRichText(form_->RichEdit6,
                         Rtf("#06 Hafen\\par Schiffe\\par #07 Die Berge\\par Im {\\b Sommer} warm\\par "
                             "#08 Strand\\par Sand\\par #12 Zw\\'f6lf\\par Ende"));
  // PageIndex counts from 0 and the markers from 1, so index 6 asks for "#07".
  show::showState.PageIndex = 6;
  show::ShowInfotext(*form_);
  EXPECT_TRUE(show::showState.InfotextShown);
  EXPECT_FALSE(PageText()->isHidden());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"#07 Die Berge", "Im Sommer warm"}));
  // The block keeps its formatting.
  const QTextBlock second = PageText()->document()->findBlockByNumber(1);
  // In "Im Sommer warm" offset 5 lies inside the bold word and offset 2 before it, so the two
  // checks show that bold covers the word and not the whole line.
  EXPECT_EQ(platform::RichFormatAt(PageText()->document(), second.position() + 5).fontWeight(), QFont::Bold);
  EXPECT_EQ(platform::RichFormatAt(PageText()->document(), second.position() + 2).fontWeight(), QFont::Normal);
  EXPECT_TRUE(PageText()->isReadOnly());
  const QRect image(form_->Image1->pos(), form_->Image1->size());
  EXPECT_EQ(PageText()->width(), image.width() - 40);
  EXPECT_EQ(PageText()->height(), image.height() - 80);

  show::showState.PageIndex = 11;
  // The block is exchanged without closing the first one. "#12" is the last marker, so its block
  // runs to the end of the text.
  show::ShowInfotext(*form_);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"#12 Zw\xF6lf", "Ende"}));

  show::CloseInfotext(*form_);
  EXPECT_FALSE(show::showState.InfotextShown);
  EXPECT_TRUE(PageText()->isHidden());

  // A page without a block leaves the page as it is.
  show::showState.PageIndex = 2;
  show::ShowInfotext(*form_);
  EXPECT_FALSE(show::showState.InfotextShown);
  EXPECT_TRUE(PageText()->isHidden());
}

TEST_F(PageTextTest, OverlongInfoBlocksAndFilesAreCutWithAMessage) {
  // RichEdit1 holds the show list, one page to a line, from which PrepareShow builds the two pages
  // used below.
  form_->RichEdit1->setPlainText(QStringLiteral("bild1.jpg;eins\nbild1.jpg;zwei"));
  const std::string manyLines = Repeat("Zeile\\par ", 20000), manyPars = Repeat("\\par ", 1000000);
  struct Case {
    const char* what;
    std::string infotext;
    // Counts from 1 like the markers. In the first case block 1 itself is too long and block 2
    // must appear without a message; in the second it is the other way round.
    int cutPage;
  };
  const Case cases[] = {
      {"block", Rtf("#01\\par " + manyLines + "#02 zwei\\par Ende"), 1},
      {"file", Rtf("#01 eins\\par Ende\\par #02\\par " + manyPars + "#03"), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    show_.Write("infotext.rtf", c.infotext);
    // Reads infotext.rtf into the holder and sets InfotextExists, so the file has to be written
    // before.
    show::PrepareShow();
    ASSERT_TRUE(show::showState.InfotextExists);
    for (int page = 1; page <= 2; ++page) {
      // Cleared for every page, so that a message counts for the page that caused it.
      dialogs_.shown.clear();
      show::showState.PageIndex = page - 1;
      const auto start = std::chrono::steady_clock::now();
      show::ShowInfotext(*form_);
      PageText()->document()->size();
      EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20) << page;
      EXPECT_TRUE(show::showState.InfotextShown) << page;
      EXPECT_LE(PageText()->document()->blockCount(), 5000) << page;
      EXPECT_EQ(dialogs_.Messages(), page == c.cutPage ? CutMessage("infotext.rtf") : std::vector<std::string>{})
          << page;
      show::CloseInfotext(*form_);
    }
  }
}

TEST_F(PageTextTest, CloseInfotextLeavesEveryOtherPageText) {
  // A cloze text is no info block: refused paging must not take it away.
  ShowRich("Die Hauptstadt von Frankreich ist [Paris].");
  show::PreparePageTest(*form_);
  ASSERT_EQ(VisibleFields(), 1);
  // CloseInfotext acts only while InfotextShown is set. Here the control shows a page text, so
  // text and gap field must both stay.
  show::CloseInfotext(*form_);
  EXPECT_FALSE(PageText()->isHidden());
  EXPECT_EQ(Lines().at(0), "Die Hauptstadt von Frankreich ist [Paris].");
  EXPECT_EQ(VisibleFields(), 1);
  show::ClosePageText(*form_);

  // The info block itself is closed; showing another text ends it too.
  platform::LoadRichText(form_->RichEdit6, Rtf("#01 Hafen\\par Schiffe"));
  show::showState.PageIndex = 0;
  show::ShowInfotext(*form_);
  ASSERT_TRUE(show::showState.InfotextShown);
  show::CloseInfotext(*form_);
  EXPECT_TRUE(PageText()->isHidden());
  show::ShowInfotext(*form_);
  // Showing a page text clears InfotextShown although the info block was never closed. Without
  // that, the CloseInfotext below would take away "Lesetext".
  ShowRich("Lesetext");
  EXPECT_FALSE(show::showState.InfotextShown);
  show::CloseInfotext(*form_);
  EXPECT_EQ(Lines().at(0), "Lesetext");
}

TEST_F(PageTextTest, PageTextShowsTheAuthorsLinesWithBothScrollBars) {
  form_->show();
  QApplication::processEvents();
  EXPECT_EQ(PageText()->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(PageText()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(PageText()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // Both gaps of a line wider than the control lie on that line.
  std::string longLine = "[eins]";
  // Adds 640 characters between the two gaps. If the control wrapped its lines, "[zwei]" would
  // move to a lower line and the equal y positions below would fail.
  for (int i = 0; i < 40; ++i) longLine += " ein langer Satz";
  ShowRich(longLine + " [zwei].\\par [drei]");
  show::PreparePageTest(*form_);
  ASSERT_EQ(VisibleFields(), 3);
  EXPECT_EQ(form_->Edits[1]->y(), form_->Edits[0]->y());
  EXPECT_GT(form_->Edits[2]->y(), form_->Edits[0]->y());
  show::ClosePageText(*form_);
  // A page without a test gets both scroll bars back.
  ShowRich("Lesetext");
  show::PreparePageTest(*form_);
  EXPECT_EQ(PageText()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(PageText()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// Adds a question text with one block of each kind: a cloze question, a block with the "#0"
// placeholder and a script block.
class AskBlockTest : public PageTextTest {
 protected:
  void SetUp() override {
    // The base opens the form and resets the state, so it has to run first: the holder is part of
    // the form, and AskShow would be lost in the reset.
    PageTextTest::SetUp();
    platform::LoadRichText(form_->RichEdit4,
                           Rtf("#1 erste Frage\\par Wer schrieb den {\\b Faust}? [Goethe]\\par "
                               "#2\\par Pr\\'fcfung ?? Nummer #0 zwei\\par "
                               "#3\\par $ Skript\\par x = 4\\par Schluss"));
    show::showState.AskShow = true;
  }
};

TEST_F(AskBlockTest, ShowsTheBlockWithoutItsMarkerLineAndSetsUpItsTest) {
  show::showState.TextBlockNo = 1;
  // The whole line of the marker is dropped, so "erste Frage" behind "#1" is not shown either.
  // ShowAskBlock also sets up the test, so no PreparePageTest follows.
  show::ShowAskBlock(*form_);
  EXPECT_EQ(Lines().at(0), "Wer schrieb den Faust? [Goethe]");
  // "??" anywhere in the file: exam mode as soon as any block is shown.
  EXPECT_TRUE(show::showState.ExamMode);
  EXPECT_FALSE(show::showState.BackAllowed);
  EXPECT_TRUE(PageText()->isReadOnly());
  EXPECT_TRUE(show::showState.ClozePage);
  EXPECT_EQ(show::gapTest.GapCount, 1);
  EXPECT_EQ(show::gapTest.GapAnswers[1], "Goethe");
  EXPECT_EQ(PageText()->textCursor().position(), 0);
  // The answer panel sits left of the text, once per show.
  EXPECT_FALSE(show::showState.AnswerPanelPlace);
  int wantLeft = PageText()->x() - 5 - form_->Panel6->width();
  int wantTop = PageText()->y() - 20;
  // A panel that would start left of or above the form is put at 10 instead, not at 0.
  if (wantLeft < 0) wantLeft = 10;
  if (wantTop < 0) wantTop = 10;
  EXPECT_EQ(form_->Panel6->pos(), QPoint(wantLeft, wantTop));
  EXPECT_EQ(form_->Panel7->y(), wantTop);
  // The side panel overlaps the right edge of the text by 67 percent of its width. With a width of
  // 150, 100 pixels lie over the text and 50 stick out.
  EXPECT_EQ(form_->Panel7->x(), PageText()->x() + PageText()->width() - form_->Panel7->width() * 67 / 100);
  EXPECT_EQ(show::formState.SidePanelLeft, form_->Panel7->x());
  EXPECT_EQ(show::formState.SidePanelTop, form_->Panel7->y());
}

TEST_F(AskBlockTest, PlaceholderAndLastBlock) {
  show::showState.TextBlockNo = 2;
  show::ShowAskBlock(*form_);
  EXPECT_EQ(Lines().at(0), "Pr\xFC" "fung ?? Nummer   zwei");
  EXPECT_TRUE(show::showState.ExamMode);
  EXPECT_FALSE(show::showState.ClozePage);

  // No "#4": block 3 runs to the end; "$" makes it writable and the editor.
  show::showState.TextBlockNo = 3;
  show::ShowAskBlock(*form_);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"x = 4", "Schluss"}));
  EXPECT_TRUE(show::showState.ScriptMode);
  EXPECT_FALSE(PageText()->isReadOnly());

  // A block the file lacks leaves the page text empty.
  show::showState.TextBlockNo = 7;
  show::ShowAskBlock(*form_);
  // This differs from ShowInfotext, which leaves the page alone when there is no block: here the
  // text of block 3 must not stay.
  EXPECT_TRUE(Lines().empty());
}

TEST_F(AskBlockTest, RepeatShowsTheSameBlockWithoutScriptOrTest) {
  show::showState.TextBlockNo = 1;
  show::ShowAskBlock(*form_);
  // Clears the gap of the first showing, so that the zero counts below prove that the repeat set
  // up no test.
  show::ClosePageText(*form_);
  ASSERT_EQ(show::gapTest.GapCount, 0);

  // The engine has counted on to 2; repeat undoes that.
  show::showState.TextBlockNo = 2;
  show::showState.TextBlockRepeat = true;
  show::showState.NormalMode = true;
  script::store.ShowFuntexPage = true;  // would be cleared by the page-script step
  show::ShowAskBlock(*form_);
  EXPECT_EQ(show::showState.TextBlockNo, 1);
  EXPECT_EQ(Lines().at(0), "Wer schrieb den Faust? [Goethe]");
  // Both flags hold for one showing only; left set, the next block would be taken for a repeat
  // too.
  EXPECT_FALSE(show::showState.TextBlockRepeat);
  EXPECT_FALSE(show::showState.NormalMode);
  EXPECT_EQ(show::gapTest.GapCount, 0);
  EXPECT_EQ(VisibleFields(), 0);
  EXPECT_TRUE(script::store.ShowFuntexPage);
}

// A "$" in any line of the block makes the control writable, but only one at the start of the
// first line after the marker line makes it a script.
TEST_F(AskBlockTest, DollarBelowTheFirstLineMakesTheBlockWritableOnly) {
  platform::LoadRichText(form_->RichEdit4, Rtf("#1\\par Einkauf\\par Preis: 5 $ pro St\\'fcck\\par #2\\par zwei"));
  show::showState.TextBlockNo = 1;
  show::ShowAskBlock(*form_);
  EXPECT_EQ(Lines().at(1), "Preis: 5 $ pro St\xFC" "ck");
  EXPECT_FALSE(show::showState.ScriptMode);
  EXPECT_FALSE(PageText()->isReadOnly());
}

TEST_F(AskBlockTest, EnterSplitsLinesOnlyInTheScriptEditor) {
  form_->show();
  QApplication::processEvents();
  // Sends the key event straight to the control, so the test does not depend on which window has
  // the focus.
  auto enter = [this] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(PageText(), &press);
  };
  platform::LoadRichText(form_->RichEdit4, Rtf("#1\\par Einkauf\\par Preis: 5 $\\par #2\\par $\\par x = 4"));
  show::showState.TextBlockNo = 1;
  show::ShowAskBlock(*form_);
  ASSERT_FALSE(PageText()->isReadOnly());
  const auto before = Lines();
  enter();
  // The block is writable, yet Enter must not change it; being read-only is therefore not what
  // stops the key.
  EXPECT_EQ(Lines(), before);

  show::showState.TextBlockNo = 2;
  show::ShowAskBlock(*form_);
  ASSERT_TRUE(show::showState.ScriptMode);
  enter();
  // The "$" line is removed, which leaves only "x = 4". Enter splits that into two lines.
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(AskBlockTest, TildeAllowsPagingBack) {
  platform::LoadRichText(form_->RichEdit4, Rtf("#1\\par Zur\\'fcck erlaubt ~\\par #2\\par zwei"));
  show::showState.TextBlockNo = 2;
  show::ShowAskBlock(*form_);
  EXPECT_TRUE(show::showState.BackAllowed);
  EXPECT_FALSE(show::showState.ExamMode);
  EXPECT_EQ(Lines().at(0), "zwei");
}

TEST_F(AskBlockTest, OverlongLineIsCutKeepingItsFormatAndTheTest) {
  platform::LoadRichText(form_->RichEdit4, Rtf("#1\\par {\\b " + std::string(1200, 'a') + "} Ende\\par Wer? [Goethe]\\par #2"));
  show::showState.TextBlockNo = 1;
  show::ShowAskBlock(*form_);
  // The bold run alone fills the line, so 200 letters and " Ende" are lost. The cut ends with the
  // line, and the question below it keeps its gap.
  EXPECT_EQ(Lines().at(0), std::string(1000, 'a'));
  EXPECT_EQ(Lines().at(1), "Wer? [Goethe]");
  EXPECT_EQ(platform::RichFormatAt(PageText()->document(), 5).fontWeight(), QFont::Bold);
  EXPECT_EQ(show::gapTest.GapCount, 1);
  EXPECT_EQ(dialogs_.Messages(), CutMessage("asktext.rtf"));
}

TEST_F(PageTextTest, QuestionShowShowsOneBlockPerPage) {
  QImage pic(400, 300, QImage::Format_RGB888);
  pic.fill(Qt::darkGreen);
  // All three pages name this picture, so only the text differs from page to page.
  ASSERT_TRUE(platform::SaveJpegFile(pic, show_.Join("bild1.jpg"), 90));
  show_.Write("asktext.rtf", Rtf("#1\\par Die {\\b erste} Frage: [eins]\\par #2\\par Zweite Frage ohne L\\'fccke\\par #3\\par"));
  form_->RichEdit1->setPlainText(QStringLiteral("bild1.jpg;Start,,extra\nbild1.jpg;weiter\nbild1.jpg;Ende"));
  bool ended = false;
  platform::SetEndProgramHook([&ended](int) { ended = true; });
  show::PrepareShow();
  // AskShow is set because the show folder holds asktext.rtf.
  ASSERT_TRUE(show::showState.AskShow);
  show::showState.PageIndex = 0;
  show::LoadPage();
  EXPECT_EQ(show::showState.TextBlockNo, 1);
  EXPECT_EQ(Lines().at(0), "Die erste Frage: [eins]");
  // The holder kept the file's formatting, so the block has it too.
  EXPECT_EQ(platform::RichFormatAt(PageText()->document(), 6).fontWeight(), QFont::Bold);
  EXPECT_EQ(show::gapTest.GapCount, 1);
  // Paging on also counts TextBlockNo up, which is how a page gets its own question block.
  show::ShowNextPage(*form_);
  EXPECT_EQ(show::showState.TextBlockNo, 2);
  EXPECT_EQ(Lines().at(0), "Zweite Frage ohne L\xFC" "cke");
  EXPECT_EQ(show::gapTest.GapCount, 0);
  EXPECT_TRUE(form_->Panel6->isHidden());
  EXPECT_FALSE(ended);
}

TEST_F(PageTextTest, MarginsMoveTheEdgesAndStopAtTheControl) {
  QTextEdit edit;
  // Each call adds to the present margins and stops at 0. The first call therefore brings them to
  // 0 whatever they were, and the second makes them exactly 10.
  show::SetPageTextMargins(&edit, -10, -10, -10, -10);
  show::SetPageTextMargins(&edit, 10, 10, 10, 10);
  QTextFrameFormat f = edit.document()->rootFrame()->frameFormat();
  EXPECT_EQ(f.leftMargin(), 10);
  EXPECT_EQ(f.bottomMargin(), 10);
  EXPECT_EQ(edit.document()->documentMargin(), 0);
  // The order is left, right, top, bottom: from 10 each they become 10+5=15, 10-3=7, 10 and
  // 10+2=12.
  show::SetPageTextMargins(&edit, 5, -3, 0, 2);
  f = edit.document()->rootFrame()->frameFormat();
  EXPECT_EQ(f.leftMargin(), 15);
  EXPECT_EQ(f.rightMargin(), 7);
  EXPECT_EQ(f.topMargin(), 10);
  EXPECT_EQ(f.bottomMargin(), 12);
}

TEST_F(PageTextTest, CoverLiesInsideThePageText) {
  form_->RichEdit2->setGeometry(100, 50, 800, 600);
  form_->Panel7->show();
  show::ShowTextCover(*form_, true);
  // The cover starts 10 pixels inside the text at the left and top and is 30 smaller each way. It
  // ends at 880 of 900 and 630 of 650, so a strip of 20 stays free at the right and bottom.
  EXPECT_EQ(form_->Panel8->geometry(), QRect(110, 60, 770, 570));
  EXPECT_FALSE(form_->Panel8->isHidden());
  show::ShowTextCover(*form_, false);
  EXPECT_TRUE(form_->Panel8->isHidden());
}

// Question and info files beyond what a page text may hold: show
// preparation and every page stay quick, the show plays on, and the cut
// block tells its file once.
TEST_F(PageTextTest, OverlongQuestionBlocksAndFilesAreCutAndTheShowPlays) {
  QImage pic(400, 300, QImage::Format_RGB888);
  pic.fill(Qt::darkGreen);
  ASSERT_TRUE(platform::SaveJpegFile(pic, show_.Join("bild1.jpg"), 90));
  platform::SetEndProgramHook([](int) {});
  const std::string manyLines = Repeat("Zeile\\par ", 20000), manyPars = Repeat("\\par ", 1000000);
  struct Case {
    const char* what;
    std::string asktext;
    int cutBlock;  // the block shown with the message
    const char* third;  // first line of the third page
  };
  const Case cases[] = {
      {"block", Rtf("#1\\par " + manyLines + "#2\\par Frage [zwei]\\par #3\\par drei"), 1, "drei"},
      // Block 2 runs past what is read of the file; block 3 lies beyond it.
      {"file", Rtf("#1\\par Frage eins\\par #2\\par " + manyPars + "#3\\par drei"), 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The block counter is part of this state, so the second case has to start its count afresh.
    show::ResetShowState();
    show_.Write("asktext.rtf", c.asktext);
    form_->RichEdit1->setPlainText(QStringLiteral("bild1.jpg;Start,,extra\nbild1.jpg;weiter\nbild1.jpg;Ende"));
    dialogs_.shown.clear();
    auto start = std::chrono::steady_clock::now();
    // Gives the time since the last call and starts anew, so preparing the show and each page have
    // 20 seconds of their own.
    auto seconds = [&start] {
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      start = std::chrono::steady_clock::now();
      return s;
    };
    show::PrepareShow();
    QApplication::processEvents();
    EXPECT_LT(seconds(), 20);
    ASSERT_TRUE(show::showState.AskShow);
    // Preparing a text that is too long stays silent; the message comes only when the cut block is
    // shown.
    EXPECT_TRUE(dialogs_.shown.empty());
    std::vector<std::string> messages;
    for (int page = 0; page < 3; ++page) {
      if (page == 0)
        show::LoadPage();
      else
        show::ShowNextPage(*form_);
      QApplication::processEvents();
      PageText()->document()->size();  // the layout
      EXPECT_LT(seconds(), 20) << page;
      EXPECT_EQ(show::showState.TextBlockNo, page + 1);
      EXPECT_FALSE(PageText()->isHidden());
      EXPECT_LE(PageText()->document()->blockCount(), 5000);
      const auto shown = dialogs_.Messages();
      EXPECT_EQ(shown.size(), page + 1 == c.cutBlock ? 1u : 0u) << page;
      // Messages are gathered over all pages because the list is cleared after each one; the last
      // check then proves there was one in the whole show.
      messages.insert(messages.end(), shown.begin(), shown.end());
      dialogs_.shown.clear();
      // After the cut block the next one gets its test.
      if (c.cutBlock == 1 && page == 1) {
        EXPECT_EQ(show::gapTest.GapCount, 1);
      }
    }
    // In the second case block 3 was never read from the file, so the page shows an empty text and
    // the show still goes on.
    EXPECT_EQ(Lines().empty() ? "" : Lines()[0], c.third);
    EXPECT_EQ(messages, CutMessage("asktext.rtf"));
  }
}

}  // namespace
