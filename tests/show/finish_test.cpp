/*
 * Sets up the end of a show with recorded dialogs, a fixed clock and a hook in place of the
 * program end, then checks the result texts, the printed or saved protocol and what stays on disk.
 * The plain tests fill the counters in show::showState and compare the strings computed from them.
 * The window tests call the printing and finishing functions directly, or pack an archive and
 * click through it as a user would. The show state is global, so it is reset around the tests.
 * Dialog replies are taken from dialogs_.answers in order and must be queued before the call that
 * opens the boxes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "environment/tempfolder.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "script/datafolders.h"
#include "platform/jpeg.h"
#include "show/archive.h"
#include "show/finish.h"
#include "show/form8.h"
#include "show/navigation.h"
#include "show/showlist.h"
#include "show/form1.h"
#include "show/gaps.h"
#include "show/showstate.h"
#include "show/state.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"
#include "show_fixture.h"
#include "tools/packshow.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

using testsupport::PdfText;

using testsupport::ScopedEnv;

// Counters and gap data live in globals that outlast a test; without this, leftover totals would
// turn up in the next test's percentages.
void ResetAll() {
  show::ResetShowState();
  show::ResetGapState();
}

// The percentage is right answers over gaps, or hits over targets in a click test, with two
// decimals: 2 of 3 gives 66.67 and 3 of 8 gives 37.50. A total of zero yields a single space
// instead of a division.
TEST(ResultTexts, CountsAndPercentages) {
  struct Case {
    std::string name;
    bool cloze, click;
    int gaps, right, targets, hits;
    // The expected texts hold one byte per character, with \xFC for the umlaut. The literal is
    // split after it because a hex escape swallows every hex digit that follows, and the "c" of
    // "cken" is one.
    std::string counts, result;
  } cases[] = {
      {"two of three gaps", true, false, 3, 2, 0, 0, "Richtige L\xFC" "cken-Antworten: 2 von 3", "Ergebnis: 66.67 %"},
      {"question show without gaps", false, false, 0, 0, 0, 0, "", " "},
      {"cloze pages, all right", true, false, 4, 4, 0, 0, "Richtige L\xFC" "cken-Antworten: 4 von 4", "Ergebnis: 100.00 %"},
      {"click test replaces the cloze texts", true, true, 2, 1, 8, 3, "Richtige Grafik-Klicks: 3 von 8", "Ergebnis: 37.50 %"},
      {"click test without targets", false, true, 0, 0, 0, 0, "Richtige Grafik-Klicks: 0 von 0", " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAll();
    show::showState.ClozeShow = c.cloze;
    show::showState.ClickTestShow = c.click;
    show::showState.TotalGaps = c.gaps;
    show::showState.TotalRight = c.right;
    show::showState.TotalTargets = c.targets;
    show::showState.TotalHits = c.hits;
    EXPECT_EQ(show::ShowCountsText(), c.counts);
    EXPECT_EQ(show::ShowResultText(), c.result);
    // The parts are joined by a bare carriage return, not a line feed, and the last one has none
    // after it.
    EXPECT_EQ(show::EndOfShowMessage(), "ENDE der SHOW\r" + c.counts + "\r" + c.result);
  }
  ResetAll();
}

// The tail runs from result lines to program name, start time and person, with lines of one space
// between the groups. The result lines are the same two strings that ShowCountsText and
// ShowResultText give.
TEST(ResultTexts, ProtocolTailByKindOfShow) {
  ResetAll();
  show::formState.ProgramName = "korvana";
  show::formState.StartTime = "21.12.2026 08:15:00";
  show::showState.AskShow = true;
  show::showState.ClozeShow = true;
  show::showState.TotalGaps = 3;
  show::showState.TotalRight = 2;
  EXPECT_EQ(show::ProtocolTail("Muster, Max"),
            (Lines{" ", "Richtige L\xFC" "cken-Antworten: 2 von 3", "Ergebnis: 66.67 %", " ", "korvana",
                   "21.12.2026 08:15:00", " ", "Name: Muster, Max", " "}));
  show::showState.ClickTestShow = true;  // both kinds: no result lines
  EXPECT_EQ(show::ProtocolTail("A"), (Lines{" ", " ", "korvana", "21.12.2026 08:15:00", " ", "Name: A", " "}));
  // With AskShow off, the click test wins over the ClozeShow flag that is still set, so the result
  // lines return and count clicks: 1 of 4 is 25.00 %.
  show::showState.AskShow = false;
  show::showState.TotalTargets = 4;
  show::showState.TotalHits = 1;
  EXPECT_EQ(show::ProtocolTail("A"), (Lines{" ", "Richtige Grafik-Klicks: 1 von 4", "Ergebnis: 25.00 %", " ",
                                            "korvana", "21.12.2026 08:15:00", " ", "Name: A", " "}));
  ResetAll();
  // Program name and start time were set in formState, not in showState, hence the additional
  // reset.
  show::ResetWindowState();
}

// Runs the finishing functions on an open window. The hook turns the end of the program into an
// entry in endCodes_, so a test can go on and look at what a finished show left behind.
class FinishTest : public showtest::ShowWindowFixture {
 protected:
  void SetUp() override {
    ResetAll();
    Prepare();
    // Must come before OpenForm1, because a new window writes the current time into the protocol
    // head in Memo9.
    platform::SetNowText("21.12.2026 08:15:00");
    script::ResetScriptState();
    // Set after ResetScriptState so that the reset cannot undo it. The folder is not created here:
    // the tests take its absence as proof that no protocol was saved.
    script::store.DataLogDir = data_.Join("DATALOG");
    OpenForm1();
    platform::SetEndProgramHook([this](int code) { endCodes_.push_back(code); });
  }
  void TearDown() override {
    // The hook captures this fixture, so it has to go before the fixture and its endCodes_ are
    // destroyed.
    platform::SetEndProgramHook(nullptr);
    CloseForm1();
    platform::SetNowText(std::nullopt);
    script::ResetScriptState();
    // FinishShow decides from these two paths whether to delete a folder; left set, they would
    // carry this test's folders into the next one.
    show::showArchive.ShowFolder.clear();
    show::showArchive.ShowTargetFolder.clear();
    ResetAll();
  }
  // Reduces the recorded dialogs to their kinds in the order shown, so one comparison checks the
  // whole sequence, unexpected boxes included.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> k;
    for (const auto& d : dialogs_.shown) k.push_back(d.kind);
    return k;
  }
  // The data folders go into the fixture's folder outside TMPDIR.
  testsupport::TempDir& data_ = show_;
  // Gains one entry per request to end the program, so its size also tells how many times a show
  // was finished.
  std::vector<int> endCodes_;
};

// A line whose first character after leading blanks is # starts a new page and is not printed
// itself. The three lines therefore give two pages with one line of text each.
TEST_F(FinishTest, PrintMemoLinesIndentsAndStartsPagesAtHash) {
  // While this variable names a file, the output goes there and no printer dialog opens, which the
  // last check of the test relies on.
  ScopedEnv pdf("KORVANA_PRINT_PDF", temp_.Join("memo.pdf"));
  show::TForm1::SetMemoLines(form_->Memo9, {"erste Zeile", "  # neue Seite", "zweite Seite"});
  ASSERT_TRUE(show::PrintMemoLines(form_->Memo9));
  std::string text = PdfText(temp_.Join("memo.pdf"));
  // The extracted text has a form feed at the end of a page, so the first one separates page one
  // from page two.
  auto ff = text.find('\f');
  ASSERT_NE(ff, std::string::npos) << text;
  std::string page1 = text.substr(0, ff), page2 = text.substr(ff + 1);
  EXPECT_NE(page1.find("erste Zeile"), std::string::npos) << text;
  EXPECT_EQ(page1.find("neue Seite"), std::string::npos);
  EXPECT_EQ(page2.find("neue Seite"), std::string::npos);
  EXPECT_NE(page2.find("zweite Seite"), std::string::npos) << text;
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(FinishTest, ProtocolAsksTheNameAgainUntilGivenAndPrints) {
  ScopedEnv pdf("KORVANA_PRINT_PDF", temp_.Join("protokoll.pdf"));
  show::showState.AskShow = show::showState.ClozeShow = true;
  show::showState.TotalGaps = 3;
  show::showState.TotalRight = 2;
  form_->Memo9->appendPlainText("1. Aufgabe, Richtige Antworten: 2 von 3");
  // A reply of blanks does not count as a name and brings the box up again; the second reply ends
  // the loop. That makes two input boxes in all.
  dialogs_.answers = {"   ", "Muster, Max"};
  show::PrintTestProtocol();
  ASSERT_EQ(Kinds(), (Lines{"input", "input"}));
  EXPECT_EQ(dialogs_.shown[0].caption, "Test");
  EXPECT_EQ(dialogs_.shown[0].text, " Familienname, Vorname eingeben ");
  EXPECT_EQ(dialogs_.shown[0].preset, "xxx, yyy");
  auto memo = show::TForm1::MemoLines(form_->Memo9);
  // ProtocolTail closes with a line of one space, so the name is the last line but one.
  EXPECT_EQ(memo[memo.size() - 2], "Name: Muster, Max");
  std::string text = PdfText(temp_.Join("protokoll.pdf"));
  for (const char* want : {"1. Aufgabe, Richtige Antworten: 2 von 3", "Ergebnis: 66.67 %", "Name: Muster, Max"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  // Text extracted from the PDF is UTF-8, so the umlaut takes two bytes here, while the program's
  // own strings use one.
  EXPECT_NE(text.find("Richtige L\xC3\xBC" "cken-Antworten: 2 von 3"), std::string::npos) << text;
  // A protocol that was printed is not saved as well.
  EXPECT_FALSE(fs::exists(data_.Join("DATALOG")));
}

TEST_F(FinishTest, UnprintedProtocolIsSavedInDatalog) {
  ScopedEnv pdf("KORVANA_PRINT_PDF", "");
  show::showState.AskShow = show::showState.ClozeShow = true;
  show::showState.TotalGaps = 1;
  show::showState.TotalRight = 1;
  // Cancelled name box (default name), cancelled printer dialog.
  show::PrintTestProtocol();
  ASSERT_EQ(Kinds(), (Lines{"input", "printer", "message"}));
  // The file name comes from the fixed clock with the date turned round: 21.12.2026 08:15:00
  // becomes 20261221_081500. The folder is made when the first protocol is saved.
  const std::string path = data_.Join("DATALOG/protokoll_20261221_081500.txt");
  EXPECT_EQ(dialogs_.shown[2].text, "Das Testprotokoll wurde nicht gedruckt.\rEs ist gespeichert in:\r" + path);
  ASSERT_TRUE(fs::exists(path));
  std::string saved = data_.Read("DATALOG/protokoll_20261221_081500.txt");
  // A cancelled name box yields its preset text as the name, and no second box appears. The saved
  // file ends its lines with CR LF and keeps the single-byte umlauts.
  EXPECT_NE(saved.find("Name: xxx, yyy\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Richtige L\xFC" "cken-Antworten: 1 von 1\r\nErgebnis: 100.00 %\r\n"), std::string::npos);

  // A second protocol in the same second does not overwrite the first; with
  // the printer dialog confirmed but no printer there is the printer message first.
  dialogs_.shown.clear();
  dialogs_.answers = {"Zweiter", "ok"};
  show::PrintTestProtocol();
  // Four boxes mean input, printer, the missing printer message and the note about the saved file.
  // On a machine with a print queue the sequence differs and these checks are skipped.
  if (Kinds().size() == 4) {  // no printer on this machine
    EXPECT_EQ(dialogs_.shown[2].text, " KEIN Druckerzugriff ! ");
    EXPECT_EQ(dialogs_.shown[2].caption, "Problem");
    // When the name is taken, _2 is added before the extension; the first file must still hold the
    // name from the first run.
    EXPECT_TRUE(fs::exists(data_.Join("DATALOG/protokoll_20261221_081500_2.txt")));
    EXPECT_NE(data_.Read("DATALOG/protokoll_20261221_081500.txt").find("xxx, yyy"), std::string::npos);
  }
}

TEST_F(FinishTest, ProtocolGoesToThePrinterPickedInTheDialog) {
  ScopedEnv pdf("KORVANA_PRINT_PDF", "");
  show::showState.AskShow = show::showState.ClozeShow = true;
  show::showState.TotalGaps = show::showState.TotalRight = 1;
  // The dialog's file printer, the only one where there are no print queues.
  const std::string file = temp_.Join("gewaehlt.pdf");
  // A reply of "pdf:" plus a path picks the file printer and its target, so the route through the
  // dialog can be tested without a print queue.
  dialogs_.answers = {"Muster, Max", "pdf:" + file};
  show::PrintTestProtocol();
  EXPECT_EQ(Kinds(), (Lines{"input", "printer"}));
  EXPECT_NE(PdfText(file).find("Name: Muster, Max"), std::string::npos);
  EXPECT_FALSE(fs::exists(data_.Join("DATALOG")));
}

TEST_F(FinishTest, UnprintedProtocolWithoutDataFoldersGoesToTheUsersDataFolder) {
  ScopedEnv pdf("KORVANA_PRINT_PDF", "");
  // Removes the folder set in SetUp, which makes the program fall back to korvana/QELDATA/DATALOG
  // below the user's data home. The message must name that path, since the user did not choose it.
  script::store.DataLogDir.clear();
  show::PrintTestProtocol();
  const std::string path = tmpdir_.DataHome() + "/korvana/QELDATA/DATALOG/protokoll_20261221_081500.txt";
  ASSERT_EQ(Kinds(), (Lines{"input", "printer", "message"}));
  EXPECT_EQ(dialogs_.shown[2].text, "Das Testprotokoll wurde nicht gedruckt.\rEs ist gespeichert in:\r" + path);
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(FinishTest, FinishShowEndsWithResultAndRemovesOnlyTheUnpackedFolder) {
  ScopedEnv pdf("KORVANA_PRINT_PDF", temp_.Join("ende.pdf"));
  const std::string showDir = temp_.Join("SHOW");
  fs::create_directories(showDir);
  temp_.Write("SHOW/bild1.jpg", "x");
  temp_.Write("SHOW/asktext.rtf", "x");
  start_.Write("show.rsd", "archive");
  // The folder is deleted only if the target is the temporary show folder itself, so both paths
  // must be equal here.
  show::showArchive.ShowFolder = show::showArchive.ShowTargetFolder = showDir;
  show::formState.LaunchDir = start_.path();
  show::formState.ShowDir = showDir;
  show::showState.AskShow = show::showState.ClozeShow = show::showState.ExamMode = true;
  show::showState.TotalGaps = 3;
  show::showState.TotalRight = 2;
  dialogs_.answers = {"Muster, Max"};
  // Finishing first reports the result, then asks for the name and prints, then removes the
  // unpacked files and ends the program with code 0.
  show::FinishShow(true);
  ASSERT_GE(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[0].text,
            "ENDE der SHOW\rRichtige L\xFC" "cken-Antworten: 2 von 3\rErgebnis: 66.67 %");
  EXPECT_EQ(dialogs_.shown[1].kind, "input");
  EXPECT_NE(PdfText(temp_.Join("ende.pdf")).find("Name: Muster, Max"), std::string::npos);
  EXPECT_FALSE(fs::exists(showDir));
  EXPECT_TRUE(fs::exists(start_.Join("show.rsd")));
  // ShowDir and the current directory both go back to the launch folder, so the process does not
  // keep working in a folder that was just deleted.
  EXPECT_EQ(show::formState.ShowDir, start_.path());
  EXPECT_EQ(platform::CurrentDir(), start_.path());
  EXPECT_EQ(endCodes_, (std::vector<int>{0}));
  // The flag was set above, so this shows that finishing a show also clears it for the next one.
  EXPECT_FALSE(show::showState.AskShow);
}

TEST_F(FinishTest, FinishShowLeavesEveryOtherFolderAlone) {
  // An ordinary show ends without a message; a target that is not the
  // temporary show folder (here the folder the show was started from) stays.
  start_.Write("bild1.jpg", "x");
  // The two paths differ, and that alone must keep the target, here the user's own folder, from
  // being deleted.
  show::showArchive.ShowFolder = temp_.Join("SHOW");
  show::showArchive.ShowTargetFolder = start_.path();
  show::formState.LaunchDir = start_.path();
  show::FinishShow(false);
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_TRUE(fs::exists(start_.Join("bild1.jpg")));
  EXPECT_EQ(endCodes_, (std::vector<int>{0}));

  // A link in place of the show folder is not followed.
  testsupport::TempDir elsewhere;
  elsewhere.Write("keep.txt", "x");
  // Opening the window has already made a real SHOW folder, which must go before a link can take
  // its name.
  fs::remove_all(temp_.Join("SHOW"));
  fs::create_directory_symlink(elsewhere.path(), temp_.Join("SHOW"));
  // Target and show folder are equal again, so the path comparison no longer protects the files;
  // only the treatment of links does.
  show::showArchive.ShowTargetFolder = show::showArchive.ShowFolder;
  show::FinishShow(true);
  EXPECT_TRUE(fs::exists(elsewhere.Join("keep.txt")));
  EXPECT_EQ(endCodes_.size(), 2u);
}

// --- A whole exam show, from "Start SHOW" to its end ----------------------------

std::string SmallJpeg(QRgb color) {
  QImage img(40, 30, QImage::Format_RGB888);
  img.fill(color);
  return platform::EncodeJpeg(img, 90).value();
}

// Lines of a pdftotext page without the indentation.
Lines TrimmedLines(const std::string& text) {
  // Lines that are blank after trimming are dropped, so the separator lines of the protocol do not
  // appear in comparisons.
  Lines out;
  std::size_t from = 0;
  // The bound includes text.size() because text ending in a newline leaves from exactly there. For
  // "a\n" the second round finds no newline, gets an empty piece, drops it and stops.
  while (from <= text.size()) {
    std::size_t nl = text.find('\n', from);
    std::string l = env::Trim(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    if (!l.empty()) out.push_back(l);
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  return out;
}

// Prepares a complete run from the start button: both windows are open, the answer fields exist,
// and archive and navigation state start fresh.
class ExamShowTest : public showtest::ShowWindowFixture {
 protected:
  void SetUp() override {
    ResetAll();
    Prepare();
    platform::SetNowText("21.12.2026 09:00:00");
    platform::SetEndProgramHook([this](int code) { endCodes_.push_back(code); });
    // Has to precede the windows, whose creation records the show folder and start folder in this
    // state; a later reset would lose them.
    show::ResetArchiveState();
    show::ResetNavigation();
    OpenForm1();
    OpenForm8();
    show::InitGapEdits(*form_);
    // isVisible() is true only when the parents are shown too, so the checks on fields and panels
    // need the window really on screen.
    form_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    CloseForm1();
    platform::SetEndProgramHook(nullptr);
    platform::SetNowText(std::nullopt);
    show::ResetArchiveState();
    show::ResetNavigation();
    ResetAll();
  }
  std::vector<int> endCodes_;
};

TEST_F(ExamShowTest, FromStartToEndOfShowWithPrintedProtocol) {
  // A line with # and a number opens the text of one page, and square brackets mark the gaps. On
  // the second page the first bracket defines a, which comes out as 3, and is not a gap; the
  // second asks for a+4, so the answer is 7.
  const std::string asktext =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs28\n"
      "#1\\par\nPr\\'fcfung ??\\par\nDie [Sonne] scheint, der [Mond] leuchtet.\\par\n"
      "#2\\par\n+0 Es sind [a, 3, 3, 0] \\'c4pfel und 4 Birnen, zusammen [r, a+4] St\\'fcck.\\par\n"
      "#3\\par\nEnde der Pr\\'fcfung.\\par\n#4\\par\n}";
  start_.Write("show.rsd", tools::BuildArchive({{"bild1.jpg", "Frage eins,extra", SmallJpeg(0xFF0000)},
                                                 {"bild2.jpg", "Frage zwei", SmallJpeg(0x00FF00)},
                                                 {"bild3.jpg", "Schluss", SmallJpeg(0x0000FF)},
                                                 {"asktext.rtf", "#", asktext}}));
  ScopedEnv pdf("KORVANA_PRINT_PDF", temp_.Join("protokoll.pdf"));
  dialogs_.answers = {"Muster, Max"};

  form_->Button1Click();
  ASSERT_TRUE(show::showState.ShowActive);
  ASSERT_TRUE(show::showState.AskShow);
  // Exam mode is not set by hand here; it results from loading the archive.
  EXPECT_TRUE(show::showState.ExamMode);
  const std::string showFolder = temp_.Join("SHOW");
  ASSERT_TRUE(fs::exists(showFolder + "/bild1.jpg"));

  // Question 1: two gaps, one right.
  ASSERT_EQ(show::gapTest.GapCount, 2);
  EXPECT_TRUE(form_->Edits[1]->isVisible());
  form_->Edits[0]->setText("Sonne");
  form_->Edits[1]->setText("Stern");
  form_->Button2Click();
  EXPECT_EQ(dialogs_.Messages().back(), "Richtige Antworten: 1 von 2");
  // Grading replaces a wrong entry by the right answer, so "Stern" has turned into "Mond".
  EXPECT_EQ(form_->Edits[1]->text(), "Mond");

  // Question 2: a computed task.
  form_->Label4Click();
  EXPECT_EQ(show::showState.PageIndex, 1);
  ASSERT_EQ(show::gapTest.GapCount, 1);
  // GapAnswers counts from 1 while Edits counts from 0: this answer belongs to Edits[0].
  EXPECT_EQ(show::gapTest.GapAnswers[1], "7");
  form_->Edits[0]->setText("7");
  form_->Button2Click();
  EXPECT_EQ(dialogs_.Messages().back(), "Richtige Antworten: 1 von 1");

  // The last page has no test; paging on from it ends the show.
  form_->Label4Click();
  EXPECT_EQ(show::showState.PageIndex, 2);
  EXPECT_TRUE(endCodes_.empty());
  // The answer field of question 2 is gone with its page.
  EXPECT_FALSE(form_->Edits[0]->isVisible());
  EXPECT_FALSE(form_->Panel6->isVisible());
  form_->Label4Click();
  ASSERT_EQ(endCodes_, (std::vector<int>{0}));

  // The totals add up over the pages: 1 of 2 plus 1 of 1 gives 2 of 3.
  const std::string end = "ENDE der SHOW\rRichtige L\xFC" "cken-Antworten: 2 von 3\rErgebnis: 66.67 %";
  auto messages = dialogs_.Messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), end), messages.end());
  Lines text = TrimmedLines(PdfText(temp_.Join("protokoll.pdf")));
  // Program name and time occur twice, once from the head written when the window was created and
  // once from ProtocolTail. The task lines carry the page index, which starts at 0.
  Lines expected = {show::formState.ProgramName,
                    "21.12.2026 09:00:00",
                    "0. Aufgabe, Richtige Antworten: 1 von 2",
                    "1. Aufgabe, Richtige Antworten: 1 von 1",
                    "Richtige L\xC3\xBC" "cken-Antworten: 2 von 3",
                    "Ergebnis: 66.67 %",
                    show::formState.ProgramName,
                    "21.12.2026 09:00:00",
                    "Name: Muster, Max"};
  EXPECT_EQ(text, expected);
  EXPECT_FALSE(fs::exists(showFolder));
  EXPECT_TRUE(fs::exists(start_.Join("show.rsd")));
  EXPECT_EQ(platform::CurrentDir(), start_.path());
}

TEST_F(ExamShowTest, RefusedPagingLeavesTheQuestionsOnTheScreen) {
  const std::string asktext =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs28\n"
      "#1\\par\nPr\\'fcfung ??\\par\nDie [Sonne] scheint.\\par\n#2\\par\nEnde.\\par\n#3\\par\n}";
  start_.Write("show.rsd", tools::BuildArchive({{"bild1.jpg", "Frage eins,extra", SmallJpeg(0xFF0000)},
                                                 {"bild2.jpg", "Schluss", SmallJpeg(0x00FF00)},
                                                 {"asktext.rtf", "#", asktext}}));
  form_->Button1Click();
  ASSERT_TRUE(show::showState.ExamMode);
  ASSERT_EQ(show::gapTest.GapCount, 1);
  // [>] before "Bewerten", [<] and [G]: each refuses, and the question stays.
  form_->Label4Click();
  form_->Label5Click();
  form_->Label26Click();
  // Comparing the full list shows that each of the three clicks gave exactly one message, in click
  // order.
  EXPECT_EQ(dialogs_.Messages(),
            (Lines{"Zuerst <<Bewerten>> ausf\xFChren!", "Funktion gesperrt !", show::ExamModeMessage()}));
  // The page index alone would not be enough: a refusal must also come before anything of the
  // question is hidden, so text, field and panel are checked too.
  EXPECT_EQ(show::showState.PageIndex, 0);
  EXPECT_TRUE(form_->RichEdit2->isVisible());
  EXPECT_NE(form_->RichEdit2->toPlainText().indexOf(QStringLiteral("Die [Sonne] scheint.")), -1);
  EXPECT_TRUE(form_->Edits[0]->isVisible());
  EXPECT_TRUE(form_->Panel6->isVisible());
}

TEST_F(ExamShowTest, ClozePageTestClosesWithItsPage) {
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs28 Die [Sonne] scheint.\\par}";
  // The gap text shares its base name with the first picture and thereby belongs to that page;
  // there is no asktext.rtf, so this is not a question show.
  start_.Write("show.rsd", tools::BuildArchive({{"bild1.jpg", "Eins", SmallJpeg(0xFF0000)},
                                                 {"bild2.jpg", "Zwei", SmallJpeg(0x00FF00)},
                                                 {"bild1.rtf", "#", rtf}}));
  form_->Button1Click();
  ASSERT_TRUE(show::showState.ShowActive);
  form_->Label12Click();  // [T]
  ASSERT_EQ(show::gapTest.GapCount, 1);
  ASSERT_TRUE(form_->Edits[0]->isVisible());
  // Paging goes ahead although the gap was never graded, unlike in the exam show, where the same
  // click is refused.
  form_->Label4Click();  // [>]
  EXPECT_EQ(show::showState.PageIndex, 1);
  EXPECT_FALSE(form_->Edits[0]->isVisible());
  EXPECT_FALSE(form_->Panel6->isVisible());
  EXPECT_FALSE(show::showState.ClozePage);
}

}  // namespace
