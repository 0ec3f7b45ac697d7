/*
 * Checks how a show is read from its list and its companion text files. The small parsers come
 * first, fed from tables: list lines into page files and texts, comma lists into counted arrays,
 * numbered blocks out of a text, file presence into show flags. PrepareShowTest then runs
 * PrepareShow and ResetShow on a real window, where the list comes from RichEdit1 and the other
 * files from the show folder. The results land in the global show state and the window's memos, so
 * tests that read that state reset or refill it first.
 */
#include "show/showlist.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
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

// The line is cut at its first semicolon and both halves are trimmed. Later semicolons belong to
// the text, so "a;b;c" gives "a" and "b;c". Without a semicolon the whole line is the file name.
TEST(ShowListLine, Splitting) {
  struct Case {
    const char* line;
    const char* file;
    const char* text;
  } cases[] = {
      {"bild3.jpg ; Am Strand,gc,8,5", "bild3.jpg", "Am Strand,gc,8,5"},
      {"  bild1.jpg  ", "bild1.jpg", ""},
      {"a;b;c", "a", "b;c"},
      {"", "", ""},
      {" ; nur Text ", "", "nur Text"},
      {"titel1.jpg; 0,24", "titel1.jpg", "0,24"},
  };
  for (const Case& c : cases) {
    show::ShowListLine s = show::SplitShowListLine(c.line);
    EXPECT_EQ(s.pageFile, c.file) << c.line;
    EXPECT_EQ(s.pageText, c.text) << c.line;
  }
}

// The blank middle line keeps its slot in both lists, so one index fits PageFiles and PageTexts
// alike. The second call shows that old entries are replaced, not appended to.
TEST(ShowListLine, EveryLineIsAPageEvenAnEmptyOne) {
  show::BuildPageLists({"a.jpg; A", "", "b.pdf"});
  EXPECT_EQ(show::showState.PageCount, 3);
  EXPECT_EQ(show::showState.PageFiles, (std::vector<std::string>{"a.jpg", "", "b.pdf"}));
  EXPECT_EQ(show::showState.PageTexts, (std::vector<std::string>{"A", "", ""}));
  show::BuildPageLists({});
  EXPECT_EQ(show::showState.PageCount, 0);
  EXPECT_TRUE(show::showState.PageFiles.empty());
}

// Slot 0 holds the item count as text and the items start at slot 1. A comma that ends the text
// opens no further item, but a blank after it does: "a," counts 1 while "a, " counts 2, the second
// one empty.
TEST(PageArgs, SplitTable) {
  struct Case {
    std::string text;
    std::vector<std::string> items;
  } cases[] = {
      {"a, b ,,c", {"a", "b", "", "c"}},
      {"a,", {"a"}},
      {"Herbst,gc,8,5", {"Herbst", "gc", "8", "5"}},
      {"Hafen ,img,1,2,3,4", {"Hafen", "img", "1", "2", "3", "4"}},
      {"a, ", {"a", ""}},
      {",", {""}},
      {"nur", {"nur"}},
  };
  std::array<std::string, show::kPageListSize> args;
  for (const Case& c : cases) {
    // Old content in every slot shows that the unused ones are cleared too, not just left alone.
    args.fill("stale");
    show::SplitPageArgs(c.text, args);
    EXPECT_EQ(args[0], std::to_string(c.items.size())) << c.text;
    for (std::size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(args[i + 1], c.items[i]) << c.text;
    for (std::size_t i = c.items.size() + 1; i < args.size(); ++i) EXPECT_EQ(args[i], "") << c.text;
  }
}

// 150 items are offered, and both parsers stop storing at 100, so the count in slot 0 names the
// last filled slot.
TEST(PageArgs, MoreThanAHundredItemsStayInTheArray) {
  std::string text;
  for (int i = 1; i <= 150; ++i) text += std::to_string(i) + ",";
  std::array<std::string, show::kPageListSize> args;
  show::SplitPageArgs(text, args);
  EXPECT_EQ(args[0], "100");
  EXPECT_EQ(args[100], "100");
  std::array<int, show::kPageListSize> numbers;
  show::ParsePageNumbers(text, numbers);
  EXPECT_EQ(numbers[0], 100);
  EXPECT_EQ(numbers[100], 100);
  // An item past the hundredth that is no number still spoils the list.
  show::ParsePageNumbers(text + "x", numbers);
  EXPECT_EQ(numbers[0], 0);
}

// One bad item sets the count to 0, yet the values read so far stay in their slots: "12abc,3"
// leaves 12 and 3 behind a count of 0. An empty item between commas is bad as well, while a
// trailing comma is not. Hexadecimal is read with "$" or "0x", so $1F gives 31.
TEST(PageNumbers, ParseTable) {
  struct Case {
    std::string text;
    int count;
    std::vector<int> values;
  } cases[] = {
      {"8, 5", 2, {8, 5}},
      {"8,x", 0, {8, 0}},
      {" -3 ,$1F, 0x10", 3, {-3, 31, 16}},
      {"7,", 1, {7}},
      {"4,,2", 0, {4, 0, 2}},
      {"12abc,3", 0, {12, 3}},
      {"-5x", 0, {5}},  // the value read up to the bad character, without its sign
  };
  std::array<int, show::kPageListSize> numbers;
  for (const Case& c : cases) {
    numbers.fill(99);
    show::ParsePageNumbers(c.text, numbers);
    EXPECT_EQ(numbers[0], c.count) << c.text;
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(numbers[i + 1], c.values[i]) << c.text;
    EXPECT_EQ(numbers[c.values.size() + 1], 0) << c.text;
  }
}

// The block starts two characters after the matched "#" and number, whatever they are, and runs to
// the next "#". For "#1\r\n" that skips the line break; for "#12\r\n" searched with "1" it skips
// "2\r", so the "\n" stays in the block.
TEST(BlockFile, FindBlockTable) {
  const std::string titles = "#1\r\nErste Zeile\r\nZweite\r\n#2\r\nB\r\n#";
  struct Case {
    std::string text;
    std::string number;
    bool found;
    std::string block;
  } cases[] = {
      {titles, "1", true, "Erste Zeile\r\nZweite\r\n"},
      {titles, "2", true, "B\r\n"},
      {titles, "3", false, ""},
      {"#12\r\nZwoelf\r\n#", "1", true, "\nZwoelf\r\n"},  // block 1 found at #12
      {"#1\r\nohne Ende\r\n", "1", true, ""},            // no later "#": empty
      {"", "1", false, ""},
  };
  for (const Case& c : cases) {
    // The output is emptied even when nothing is found, so a caller never sees the block of an
    // earlier search.
    std::string block = "stale";
    EXPECT_EQ(show::FindBlock(c.text, c.number, block), c.found) << c.number;
    EXPECT_EQ(block, c.block) << c.text;
  }
}

TEST(ShowFlags, WhichFilesMakeWhichShow) {
  struct Case {
    show::ShowFiles files;
    std::string search;
    bool ask, click, exam, locked, info;
  } cases[] = {
      {{}, "", false, false, false, false, false},
      {{.infotext = true, .asktext = true}, "", false, false, false, false, true},
      {{.asktext = true, .search = true}, "??", true, false, false, false, false},
      {{.search = true}, "#1\r\n100,100,20\r\n#", false, true, false, true, false},
      {{.search = true}, "// Pruefung ??\r\n#1\r\n#", false, true, true, true, false},
  };
  for (const Case& c : cases) {
    // Flags set by the case before would otherwise carry over into this one.
    show::ResetShowState();
    show::SetShowFlags(c.files, c.search);
    EXPECT_EQ(show::showState.AskShow, c.ask);
    EXPECT_EQ(show::showState.ClickTestShow, c.click);
    EXPECT_EQ(show::showState.ExamMode, c.exam);
    EXPECT_EQ(show::showState.SettingsLocked, c.locked);
    EXPECT_EQ(show::showState.InfotextExists, c.info);
  }
}

// PrepareShow and ResetShow on the real show window.
class PrepareShowTest : public showtest::ShowWindowFixture {
 protected:
  void SetUp() override {
    Prepare();
    show::ResetShowState();
    OpenForm1();
    show::formState.ShowDir = show_.path();
  }
  void TearDown() override {
    CloseForm1();
    show::ResetShowState();
  }
  // The bytes are taken as Windows-1252, the encoding in which the tests write their umlauts.
  void SetList(const std::string& text) { form_->RichEdit1->setPlainText(platform::FromCp1252(text)); }
};

TEST_F(PrepareShowTest, PagesFlagsAndHolders) {
  SetList("bild1.jpg; Der Hafen\ntitel2.jpg; 1,20\nfolie.pdf");
  show_.Write("titel.txt", "#2\r\nHallo \xFC\r\n#\r\n");
  show_.Write("Search.TXT", "#1\r\n10,10,5\r\n# ?? \r\n");
  // Leftovers of an earlier show, which PrepareShow has to set back to 0.
  show::showState.TotalGaps = 7;
  show::showState.PageIndex = 5;
  show::PrepareShow();
  EXPECT_EQ(show::showState.PageCount, 3);
  EXPECT_EQ(show::showState.PageFiles, (std::vector<std::string>{"bild1.jpg", "titel2.jpg", "folie.pdf"}));
  EXPECT_EQ(show::showState.PageTexts, (std::vector<std::string>{"Der Hafen", "1,20", ""}));
  EXPECT_EQ(show::showState.PageIndex, 0);
  EXPECT_EQ(show::showState.TotalGaps, 0);
  EXPECT_TRUE(show::showState.ShowActive);
  EXPECT_TRUE(show::showState.TitleTextExists);
  EXPECT_TRUE(show::showState.ClickTestShow);
  EXPECT_TRUE(show::showState.ExamMode);
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{show::ExamModeMessage()});
  // The literal is split after \xFC because "f" is a hex digit and would be read as part of the
  // escape.
  EXPECT_EQ(show::ExamModeMessage(),
            "Im \"Pr\xFC" "fungsmodus\" ist nur Vorw\xE4rtsbl\xE4ttern [>] m\xF6glich!");
  std::string block;
  ASSERT_TRUE(show::FindBlock(show::MemoText(form_->Memo2), "2", block));
  EXPECT_EQ(block, "Hallo \xFC\r\n");
  EXPECT_EQ(show::TForm1::MemoLines(form_->Memo4).size(), 3u);
  EXPECT_TRUE(form_->Panel1->isVisibleTo(form_.get()));
  EXPECT_TRUE(form_->ScrollBox1->isVisibleTo(form_.get()));
  EXPECT_FALSE(form_->RichEdit1->isVisibleTo(form_.get()));
  EXPECT_TRUE(form_->windowFlags() & Qt::FramelessWindowHint);

  show::ResetShow();
  EXPECT_FALSE(show::showState.ShowActive);
  EXPECT_FALSE(show::showState.ClickTestShow);
  EXPECT_FALSE(show::showState.ExamMode);
  EXPECT_EQ(show::showState.PageCount, 0);
  EXPECT_TRUE(show::showState.PageFiles.empty());
  EXPECT_FALSE(form_->Panel1->isVisibleTo(form_.get()));
  EXPECT_FALSE(form_->ScrollBox1->isVisibleTo(form_.get()));
  EXPECT_TRUE(form_->Button1->isVisibleTo(form_.get()));
  EXPECT_FALSE(form_->windowFlags() & Qt::FramelessWindowHint);
}

// A list without text has no lines and so gives no pages, unlike a blank line between others,
// which counts as one.
TEST_F(PrepareShowTest, EmptyListAndOldHolders) {
  form_->Memo1->setPlainText("#1\nalte Animation\n#");
  show::showState.BacksoundFile = "lied.mp3";  // chosen by "sc" in the show before
  SetList("");
  show::PrepareShow();
  EXPECT_EQ(show::showState.BacksoundFile, "backsound.mp3");
  EXPECT_EQ(show::showState.PageCount, 0);
  EXPECT_FALSE(show::showState.TitleTextExists);
  EXPECT_FALSE(show::showState.AskShow);
  // "script.txt" has no flag: old blocks stay when the file is absent.
  EXPECT_EQ(show::TForm1::MemoLines(form_->Memo1).size(), 3u);
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(PrepareShowTest, InfotextWinsOverAsktext) {
  SetList("a.jpg");
  show_.Write("infotext.rtf", "{\\rtf1 Info}");
  show_.Write("asktext.rtf", "{\\rtf1 Frage}");
  show_.Write("search.txt", "??");
  show::PrepareShow();
  EXPECT_TRUE(show::showState.InfotextExists);
  EXPECT_FALSE(show::showState.AskShow);
  EXPECT_TRUE(show::showState.ClickTestShow);  // no question show, so the click file counts
  EXPECT_TRUE(form_->RichEdit4->toPlainText().isEmpty());
}

TEST(CopyRichText, FormattingTravelsUnlessTheSourceIsPlain) {
  QTextEdit source, target;
  source.setAcceptRichText(true);
  source.setHtml("<p>normal <b>fett</b></p><p>zweite Zeile</p>");
  target.setPlainText("alt");
  show::CopyRichText(&source, &target);
  EXPECT_EQ(target.toPlainText().toStdString(), "normal fett\nzweite Zeile");
  QTextCursor c(target.document());
  // charFormat() describes the character before the cursor. "normal " fills positions 0 to 6, so
  // position 9 reads the "e" of "fett".
  c.setPosition(9);  // inside "fett"
  EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold);

  // The source still holds its bold text; the switch alone makes the copy plain, and the bold left
  // in the target by the first copy must go as well.
  source.setAcceptRichText(false);
  show::CopyRichText(&source, &target);
  c = QTextCursor(target.document());
  c.setPosition(9);
  EXPECT_LT(c.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(target.toPlainText().toStdString(), "normal fett\nzweite Zeile");
}

}  // namespace
