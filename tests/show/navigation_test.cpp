/*
 * Plays packed shows through the show window's own click, key and timer handlers and checks where
 * each one leaves the show. A test writes an archive into the start folder, queues the answers for
 * the boxes it expects, starts the show and then reads the page index, the flags, the recorded
 * messages and the files on disk. Handlers and tests meet in global state (showState, formState,
 * showArchive), so the fixture resets it before and after each test. Answers and window hooks have
 * to be in place before the click that uses them, because the handlers run to their end inside the
 * call.
 */
#include "show/navigation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <filesystem>

#include "environment/tempfolder.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "show/archive.h"
#include "show/form1.h"
#include "show/form8.h"
#include "show/form30.h"
#include "show/pageengine.h"
#include "show/pictures.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/state.h"
#include "support/hide_counter.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"
#include "tools/packshow.h"
#include "show_fixture.h"

namespace {

// value() throws when the encoder gives no result, so a failed encoding stops the test here and
// can't turn up later as a page without a picture.
std::string SmallJpeg(int w, int h, QRgb color) {
  QImage img(w, h, QImage::Format_RGB888);
  img.fill(color);
  return platform::EncodeJpeg(img, 90).value();
}

struct Ended : std::exception {};

// Reads the flag the window asks for, not the real stacking on the screen, so the result doesn't
// depend on the window manager.
bool OnTop(const QWidget& w) { return w.windowFlags() & Qt::WindowStaysOnTopHint; }

// sendEvent delivers at once and does not take the event over, so it can live on the stack and its
// effect can be checked on the next line.
void SendKey(QWidget* to, QEvent::Type type, int key) {
  QKeyEvent e(type, key, Qt::NoModifier);
  QApplication::sendEvent(to, &e);
}

// Notes, while each box is open, whether the show window is on the screen
// and kept on top.
class WatchingDialogs : public platform::ScriptedDialogs {
 public:
  struct Seen {
    bool visible, onTop;
  };
  // One entry per message or input box, in the order they opened. Boxes of other kinds, such as
  // the slideshow menu, leave none.
  std::vector<Seen> seen;
  void Message(const std::string& text, const std::string& caption, platform::MessageIcon icon) override {
    // Noted before the base class answers, so the entry shows the window as it was when the box
    // came up.
    Note();
    ScriptedDialogs::Message(text, caption, icon);
  }
  std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& preset) override {
    Note();
    return ScriptedDialogs::InputBox(caption, prompt, preset);
  }

 private:
  // Reads the global Form1, so boxes may only be raised while the show window exists.
  void Note() { seen.push_back({show::Form1->isVisible(), OnTop(*show::Form1)}); }
};

using testsupport::HideCounter;

// The show window and the archive window on a packed show in the start folder.
class NavigationTest : public showtest::ShowWindowFixture {
 protected:
  void SetUp() override {
    Prepare();
    // The hook only counts and returns. The handler that ended the program therefore runs on, and
    // a test can still look at the state it leaves behind.
    platform::SetEndProgramHook([this](int) { ++endCalls; });
    show::ResetShowState();
    show::ResetArchiveState();
    show::ResetNavigation();
    OpenForm1();
    OpenForm8();
    // Stands in for opening a document page: the path is recorded and a fixed result returned, so
    // no viewer is started.
    show::OpenPageDocument = [this](const std::string& path) {
      opened.push_back(path);
      return 33;
    };
  }
  void TearDown() override {
    // This hook and the end hook capture the fixture, so both must be cleared before it is
    // destroyed. The end hook goes after CloseForm1, so an end of program raised by the closing
    // would still be counted.
    show::OpenPageDocument = nullptr;
    CloseForm1();
    platform::SetEndProgramHook(nullptr);
    show::ResetShowState();
    show::ResetArchiveState();
    show::ResetNavigation();
  }

  // Each entry is a name, a page text and a body. Must run before Start, which reads show.rsd from
  // the start folder.
  void Pack(const std::vector<tools::PackEntry>& entries) { start_.Write("show.rsd", tools::BuildArchive(entries)); }
  // Three picture pages.
  void PackPlain(const std::string& firstText = "Eins") {
    // The first text can be replaced because a page text may carry slideshow settings, as
    // AutomaticSlideshowOnTheFirstPage does.
    Pack({{"bild1.jpg", firstText, SmallJpeg(40, 30, 0xFF0000)},
          {"bild2.jpg", "Zwei", SmallJpeg(40, 30, 0x00FF00)},
          {"bild3.jpg", "Drei", SmallJpeg(40, 30, 0x0000FF)}});
  }
  // Unpacking and the archive window both happen inside this call; when it returns, the first page
  // is up or the start was cancelled.
  void Start() { form_->Button1Click(); }
  // The label counts from 1 while PageIndex counts from 0: index 2 of three pages reads "3/3".
  std::string Counter() const { return form_->Label11->text().toStdString(); }

  int endCalls = 0;
  std::vector<std::string> opened;
};

TEST_F(NavigationTest, MissingArchiveCancelsAndStaysIdle) {
  Start();
  EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{
                                    "Datei \"" + start_.Join("show.rsd") + "\" nicht gefunden !",
                                    "SHOW wurde abgebrochen!"}));
  EXPECT_FALSE(show::showState.ShowActive);
  // The failed open must not leave its error code behind, and ShowDir has to be back at the launch
  // folder.
  EXPECT_EQ(show::showArchive.ArchiveIoError, 0);
  EXPECT_FALSE(show::showArchive.ArchiveAutoMode);
  EXPECT_EQ(show::formState.ShowDir, show::formState.LaunchDir);
  // isVisibleTo asks whether the button would show if the form did, so the check holds whether or
  // not the form is on the screen.
  EXPECT_TRUE(form_->Button1->isVisibleTo(form_.get()));
  EXPECT_FALSE(form_->Panel1->isVisibleTo(form_.get()));
}

TEST_F(NavigationTest, ArchiveWithoutPagesCancels) {
  // The archive itself can be read, so the "nicht gefunden" message is absent. A sound file is no
  // page, and without pages only the cancel message follows.
  Pack({{"musik.mp3", "", std::string("ID3")}});
  Start();
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"SHOW wurde abgebrochen!"});
  EXPECT_FALSE(show::showState.ShowActive);
  EXPECT_EQ(show::showState.PageIndex, 0);
}

TEST_F(NavigationTest, StartShowsTheFirstPage) {
  PackPlain();
  Start();
  EXPECT_TRUE(show::showState.ShowActive);
  EXPECT_EQ(show::formState.ShowDir, temp_.Join("SHOW"));
  EXPECT_EQ(show::showState.PageCount, 3);
  EXPECT_EQ(show::showState.PageIndex, 0);
  EXPECT_EQ(Counter(), "1/3");
  EXPECT_EQ(show::showState.PageFiles[2], "bild3.jpg");
  EXPECT_TRUE(form_->Panel1->isVisibleTo(form_.get()));
  // The streamed part is evaluated only when the check fails, and then there is at least one
  // message, so index 0 is valid.
  EXPECT_TRUE(dialogs_.Messages().empty()) << dialogs_.Messages()[0];
}

TEST_F(NavigationTest, PlainShowWrapsAroundBothWays) {
  PackPlain();
  Start();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    form_->Label4Click();
    seen.push_back(show::showState.PageIndex);
  }
  // Forward from 0 gives 1, 2, then 0 again, then 1. The two steps back go 1 to 0 and 0 to 2, so
  // both ends wrap and the show never ends by itself.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  form_->Label5Click();
  form_->Label5Click();
  EXPECT_EQ(show::showState.PageIndex, 2);
  EXPECT_EQ(Counter(), "3/3");
  EXPECT_EQ(endCalls, 0);
}

TEST_F(NavigationTest, ClickTestShowEndsFromTheLastPage) {
  // search.txt turns the picture show into a click test, which has an end: with three pages the
  // second click reaches index 2 and sets LastPageReached, and the third ends the program where a
  // plain show would wrap to 0.
  Pack({{"bild1.jpg", "", SmallJpeg(40, 30, 0xFF0000)},
        {"bild2.jpg", "", SmallJpeg(40, 30, 0x00FF00)},
        {"bild3.jpg", "", SmallJpeg(40, 30, 0x0000FF)},
        {"search.txt", "#", std::string("#1\r\n1,1,1\r\n#")}});
  Start();
  ASSERT_TRUE(show::showState.ClickTestShow);
  form_->Label4Click();
  // This check can fail without any message having been shown, hence the test for an empty list
  // before index 0 is used.
  EXPECT_EQ(show::showState.PageIndex, 1) << (dialogs_.Messages().empty() ? "" : dialogs_.Messages()[0]);
  EXPECT_FALSE(show::showState.LastPageReached);
  form_->Label4Click();
  EXPECT_TRUE(show::showState.LastPageReached);
  EXPECT_EQ(show::showState.PageIndex, 2);
  form_->Label4Click();
  EXPECT_EQ(endCalls, 1);
  // Even after the end the index must stay inside the three pages.
  EXPECT_LT(show::showState.PageIndex, 3);
  // The unpacked show is gone with the end of the show.
  EXPECT_FALSE(std::filesystem::exists(temp_.Join("SHOW/bild1.jpg")));
}

TEST_F(NavigationTest, ClickTestShowEndsOnPagingBackAfterTheLastPage) {
  Pack({{"bild1.jpg", "", SmallJpeg(40, 30, 0xFF0000)},
        {"bild2.jpg", "", SmallJpeg(40, 30, 0x00FF00)},
        {"search.txt", "#", std::string("#1\r\n1,1,1\r\n#")}});
  Start();
  // With two pages a single step already reaches the last one. From then on paging back ends the
  // show too.
  form_->Label4Click();
  ASSERT_TRUE(show::showState.LastPageReached);
  show::ShowPreviousPage(*form_);
  EXPECT_EQ(endCalls, 1);
}

TEST_F(NavigationTest, QuestionShowWithOnePageStaysInside) {
  // asktext.rtf makes this a question show but is not a page itself, so PageCount stays 1.
  Pack({{"bild1.jpg", "", SmallJpeg(40, 30, 0xFF0000)},
        {"asktext.rtf", "#", std::string("{\\rtf1 #1 Frage #2}")}});
  Start();
  ASSERT_TRUE(show::showState.AskShow);
  ASSERT_EQ(show::showState.PageCount, 1);
  // Jumps move question shows to page 2 and on; with one page they stay on it.
  show::showState.AtPage = true;
  show::showState.BackAllowed = true;
  show::showState.PageIndex = 0;
  dialogs_.answers.push_back("1");
  form_->Label26Click();
  EXPECT_EQ(show::showState.PageIndex, 0);
  show::ShowPreviousPage(*form_);
  EXPECT_EQ(show::showState.PageIndex, 0);
  // Paging on from the only page ends the question show; it does not wrap to the same page.
  show::ShowNextPage(*form_);
  EXPECT_EQ(endCalls, 1);
}

TEST_F(NavigationTest, JumpAnswersAreClampedToTheShow) {
  PackPlain();
  Start();
  struct Case {
    const char* answer;
    // Answers count from 1, the expected indexes from 0: "2" gives 1, "999" is cut to the last
    // index 2. The order matters as well: "-2" comes after " 3", so it has to move the show from
    // index 2 back to 0.
    int page;
  } cases[] = {{"0", 0}, {"abc", 0}, {"999", 2}, {"2", 1}, {" 3", 2}, {"-2", 0}};
  for (const Case& c : cases) {
    // Emptied for each case, and later before the prompt check, so that shown[0] is the box of the
    // jump under test.
    dialogs_.shown.clear();
    dialogs_.answers.push_back(c.answer);
    form_->Label26Click();
    EXPECT_EQ(show::showState.PageIndex, c.page) << c.answer;
  }
  // The prompt names the page and the size of the last decoded picture.
  show::showState.PageIndex = 0;
  // Decodes the first picture again, so the 40 x 30 in the prompt belongs to bild1.jpg and not to
  // the page of the last jump.
  show::LoadPage();
  dialogs_.shown.clear();
  dialogs_.answers.push_back("");
  form_->Label26Click();
  ASSERT_FALSE(dialogs_.shown.empty());
  EXPECT_EQ(dialogs_.shown[0].kind, "input");
  EXPECT_EQ(dialogs_.shown[0].caption, "bild1.jpg");
  EXPECT_EQ(dialogs_.shown[0].text, "Nummer (1),  Abmessungen (40 x 30)\rSprung zur Bildnummer 1 bis 3\r ");
  EXPECT_EQ(dialogs_.shown[0].preset, "1");
}

TEST_F(NavigationTest, ExamModeRefusesJumpsAndPagingBack) {
  Pack({{"bild1.jpg", "", SmallJpeg(40, 30, 0xFF0000)},
        {"bild2.jpg", "", SmallJpeg(40, 30, 0x00FF00)},
        {"search.txt", "#", std::string("??")}});
  Start();
  ASSERT_TRUE(show::showState.ExamMode);
  // Drops whatever the start has shown, so exactly the two refusals remain: the jump's first, then
  // the one for paging back.
  dialogs_.shown.clear();
  form_->Label26Click();
  form_->Label5Click();
  EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{show::ExamModeMessage(), "Funktion gesperrt !"}));
  EXPECT_EQ(show::showState.PageIndex, 0);
}

TEST_F(NavigationTest, SlideshowStepAdvancesAndWraps) {
  PackPlain();
  Start();
  // Not running: the step only switches the timer off.
  form_->Timer1->SetEnabled(true);
  // Fire runs the timer's step directly, so no test has to wait for the interval.
  form_->Timer1->Fire();
  EXPECT_FALSE(form_->Timer1->Enabled());
  EXPECT_EQ(show::showState.PageIndex, 0);

  show::showState.SlideshowOn = true;
  show::showState.SlideTime = 4000;
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    form_->Timer1->Fire();
    seen.push_back(show::showState.PageIndex);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
  EXPECT_TRUE(form_->Timer1->Enabled());
  // The step sets the interval from SlideTime, so a changed time takes effect with the next tick.
  EXPECT_EQ(form_->Timer1->Interval(), 4000);
  // A document page with its own sound goes on once the sound is over.
  show::showState.PageHasSound = true;
  show::showState.ExtPlayerRunning = true;
  form_->Timer1->Fire();
  EXPECT_EQ(show::showState.PageIndex, 1);
  // A document in an external viewer without sound waits for [>].
  show::showState.PageHasSound = false;
  // The flags are set afresh, so this case doesn't depend on what the page load before it left in
  // them.
  show::showState.ExtPlayerRunning = true;
  show::showState.MediaIsWmv = false;
  form_->Timer1->Fire();
  EXPECT_EQ(show::showState.PageIndex, 1);
}

TEST_F(NavigationTest, SlideshowFromTheMenu) {
  PackPlain();
  Start();
  ASSERT_TRUE(show::showState.BackAllowed);
  // The menu and the time box take their answers in this order. The time is typed in seconds and
  // kept in milliseconds: "7" becomes 7000.
  dialogs_.answers = {"5", "7"};  // "Slideshow EIN", then 7 seconds
  form_->Label9Click();
  EXPECT_TRUE(show::showState.SlideshowOn);
  EXPECT_EQ(show::showState.SlideTime, 7000);
  EXPECT_TRUE(form_->Timer1->Enabled());
  EXPECT_EQ(form_->Timer1->Interval(), 7000);
  // Paging back is refused while it runs.
  form_->Label5Click();
  EXPECT_EQ(dialogs_.Messages().back(), "Zuerst die Slideshow mit [~] anhalten ...");
  dialogs_.answers = {"6"};  // "Slideshow AUS"
  form_->Label9Click();
  EXPECT_FALSE(show::showState.SlideshowOn);
  EXPECT_FALSE(form_->Timer1->Enabled());
  EXPECT_EQ(dialogs_.Messages().back(), "Slideshow angehalten .....");
}

TEST_F(NavigationTest, AutomaticSlideshowOnTheFirstPage) {
  // The first page's text starts the slideshow without the menu; its 3 ends up as a SlideTime of
  // 3000 ms.
  PackPlain("Strand,gc,3,5");
  Start();
  EXPECT_TRUE(show::showState.SlideshowOn);
  EXPECT_TRUE(show::showState.AutoSlideshow);
  EXPECT_EQ(show::showState.SlideTime, 3000);
  EXPECT_TRUE(form_->Timer1->Enabled());
  ASSERT_FALSE(dialogs_.Messages().empty());
  EXPECT_EQ(dialogs_.Messages()[0], show::banners.BannerAuto);
  // It stops on the last page.
  form_->Timer1->Fire();
  form_->Timer1->Fire();
  EXPECT_EQ(show::showState.PageIndex, 2);
  EXPECT_FALSE(show::showState.SlideshowOn);
}

TEST_F(NavigationTest, InputDuringAHandlerRunsAfterIt) {
  PackPlain();
  Start();
  show::showState.SlideshowOn = true;
  int insideIndex = -1;
  // Input that arrives while a handler runs is put aside until that handler is done, so the page
  // can't change underneath it. That is why the index is still 0 inside.
  show::DispatchInput([&] {
    // A page load pumps messages: a tick and a click arrive meanwhile.
    form_->Timer1->Fire();
    form_->Timer1->Fire();
    show::DispatchInput([&] { form_->Label4Click(); });
    insideIndex = show::showState.PageIndex;
    EXPECT_TRUE(show::InputBusy());
  });
  EXPECT_EQ(insideIndex, 0);
  // One tick (ticks are kept once) and one click, in their order.
  EXPECT_EQ(show::showState.PageIndex, 2);
  EXPECT_FALSE(show::InputBusy());
}

TEST_F(NavigationTest, EndByE) {
  PackPlain();
  Start();
  // [E] ends the program and empties the show folder, whereas Escape only goes back to the start
  // screen and leaves endCalls at 0.
  form_->Label10Click();
  EXPECT_EQ(endCalls, 1);
  EXPECT_FALSE(show::showState.ShowActive);
  EXPECT_EQ(show::formState.ShowDir, show::formState.LaunchDir);
  EXPECT_FALSE(std::filesystem::exists(temp_.Join("SHOW/bild2.jpg")));
}

TEST_F(NavigationTest, EscapeReturnsToTheStartScreen) {
  PackPlain();
  Start();
  // Called directly, the handler ends the show without a press before it. The pairing of press and
  // release is checked on the way of the real key events, see
  // EscapeThatClosedABoxLeavesTheShowRunning.
  form_->FormKeyUp(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(show::showState.ShowActive);
  EXPECT_EQ(endCalls, 0);
  EXPECT_TRUE(form_->Button1->isVisibleTo(form_.get()));
  EXPECT_FALSE(form_->Panel1->isVisibleTo(form_.get()));
  // And a new start plays it again.
  Start();
  EXPECT_TRUE(show::showState.ShowActive);
  EXPECT_EQ(show::showState.PageIndex, 0);
}

// "SHOW" a link to a folder of the user's: the show is unpacked, played and
// at its end deleted in a folder of its own.
TEST_F(NavigationTest, ALinkAsShowFolderLeavesItsTargetAlone) {
  testsupport::TempDir outside;
  outside.Write("brief.txt", "privat");
  // Frees the name, since a link can't be created where something already exists.
  std::filesystem::remove_all(temp_.Join("SHOW"));
  std::filesystem::create_directory_symlink(outside.path(), temp_.Join("SHOW"));
  PackPlain();
  Start();
  EXPECT_TRUE(show::showState.ShowActive);
  EXPECT_EQ(show::showState.PageCount, 3);
  EXPECT_FALSE(std::filesystem::is_symlink(temp_.Join("SHOW")));
  EXPECT_TRUE(std::filesystem::exists(temp_.Join("SHOW/bild1.jpg")));
  form_->Label10Click();  // [E]
  EXPECT_EQ(endCalls, 1);
  // The exact listing shows that nothing was deleted from the link's target and nothing was
  // unpacked into it.
  EXPECT_EQ(platform::ListFolder(outside.path()), std::vector<std::string>{"brief.txt"});
  EXPECT_EQ(outside.Read("brief.txt"), "privat");
}

// The list box shows the names as they are extracted, the last one
// selected, however many there are.
TEST_F(NavigationTest, TheArchiveListGrowsWhileTheShowIsUnpacked) {
  std::vector<tools::PackEntry> entries;
  for (std::size_t i = 0; i < tools::kArchiveMaxEntries; ++i)
    entries.push_back({"bild" + std::to_string(i) + ".jpg", "", std::string(100, 'x')});
  Pack(entries);
  std::vector<int> seen;
  QTimer watch;
  // The timer can fire only when the unpacking lets events through, so the samples prove that the
  // list gets a chance to repaint.
  QObject::connect(&watch, &QTimer::timeout, [&] { seen.push_back(form8_->ListBox1->count()); });
  watch.start(1);
  show::TForm8::ModalHook = [&](show::TForm8& w) {
    // Stopped as soon as the archive window is up, so the samples come from the unpacking and not
    // from the finished list.
    watch.stop();
    EXPECT_EQ(w.ListBox1->count(), static_cast<int>(tools::kArchiveMaxEntries));
    EXPECT_EQ(w.ListBox1->currentRow(), w.ListBox1->count() - 1);
  };
  Start();
  EXPECT_TRUE(show::showState.ShowActive);
  // Counts only samples with some but not all names; an empty or a complete list would say nothing
  // about growth.
  const auto between = std::count_if(seen.begin(), seen.end(), [](int n) {
    return n > 0 && n < static_cast<int>(tools::kArchiveMaxEntries);
  });
  EXPECT_GE(between, 2) << "the list was not shown growing";
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(NavigationTest, HelpBanners) {
  PackPlain();
  Start();
  form_->Label23Click();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  const std::string b = dialogs_.Messages()[0];
  EXPECT_EQ(b, show::banners.BannerPictures);
  EXPECT_NE(b.find("\r [G]   Sprung zu einem Bild           \r"), std::string::npos);
  // The literal is split after \xFC because a hex escape takes every hex digit that follows, and
  // the "c" would become part of it. The row is 38 characters wide: 7 up to the text, 14 of text,
  // 17 blanks.
  EXPECT_NE(b.find("\r [<]   Bild r\xFC" "ckw\xE4rts" + std::string(17, ' ') + "\r"), std::string::npos);
  EXPECT_NE(show::banners.BannerAuto.find("\r       Slideshow automatisch gestartet \r"), std::string::npos);
  // Takes the 40 characters after the first line break: a blank row of 39 and its own break.
  EXPECT_EQ(show::banners.BannerAuto.substr(show::banners.BannerAuto.find('\r') + 1, 40), std::string(39, ' ') + "\r");
}

TEST_F(NavigationTest, BodyThatCannotBeExtractedStillStarts) {
  // Only the index is written, no bodies. The numbers for bild2.jpg reach far past the end of the
  // file, so extracting it fails, yet both pages still count because they come from the index.
  std::string a = tools::EncodeIndex({{"bild1.jpg", "Eins", 0, 0}, {"bild2.jpg", "Zwei", 50, 9999999}});
  start_.Write("show.rsd", a);
  Start();
  EXPECT_TRUE(show::showState.ShowActive);
  EXPECT_EQ(show::showState.PageCount, 2);
  ASSERT_FALSE(dialogs_.Messages().empty());
  EXPECT_NE(dialogs_.Messages()[0].find("\"bild2.jpg\""), std::string::npos);
}

TEST_F(NavigationTest, F1PrintsTheExtractedNames) {
  PackPlain();
  const std::string pdf = temp_.Join("liste.pdf");
  // Sends the printout to a PDF file. It must be set before Start, since the printing happens in
  // the hook while the archive window is open, and it is removed before the first ASSERT so that a
  // failure can't leave it to later tests.
  setenv("KORVANA_PRINT_PDF", pdf.c_str(), 1);
  show::TForm8::ModalHook = [](show::TForm8& w) { w.PrintArchiveList(); };
  Start();
  unsetenv("KORVANA_PRINT_PDF");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = testsupport::PdfText(pdf);
  for (const char* s : {"archiv.txt", "bild1.jpg", "bild2.jpg", "bild3.jpg"})
    EXPECT_NE(text.find(s), std::string::npos) << s << " in " << text;
  EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(NavigationTest, F1WithoutAShowList) {
  // No show has been started, so there is no list to print, and the message is the only result.
  form8_->PrintArchiveList();
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"Keine Archiv-Datei \"archiv.txt\" vorhanden !"});
}

TEST_F(NavigationTest, ZoomGrowsByTenthsAndRepeatFitsAgain) {
  PackPlain();
  Start();
  ASSERT_EQ(show::showState.PagePicture, "bild1.jpg");
  for (int i = 0; i < 3; ++i) form_->Label28Click();
  // Three steps of 0.1 give 1.3, which binary fractions don't hit exactly, hence the tolerance.
  // The zoom works from the picture's own size: 40 x 1.3 = 52 and 30 x 1.3 = 39.
  EXPECT_NEAR(show::showState.ZoomFactor, 1.3, 1e-9);
  EXPECT_EQ(form_->Image1->width(), 52);
  EXPECT_EQ(form_->Image1->height(), 39);
  form_->Label8Click();  // [W] ends the zoom
  EXPECT_EQ(show::showState.ZoomFactor, 1.0);
  // A factor of 1.0 here means fitted to the window, not 40 pixels wide, so the picture ends up
  // larger than it was at 1.3.
  EXPECT_GT(form_->Image1->width(), 52);
  // A title page or blank canvas is not zoomed.
  show::showState.TitlePage = true;
  form_->Label28Click();
  EXPECT_EQ(show::showState.ZoomFactor, 1.0);
}

TEST_F(NavigationTest, ArchiveWindowOpensInFrontOfTheShowWindow) {
  PackPlain();
  platform::SetDialogParent(form_.get());
  form_->show();
  // The window must really be shown before its window handle can be compared with the archive
  // window's parent.
  QApplication::processEvents();
  ASSERT_TRUE(OnTop(*form_));
  bool seen = false;
  show::TForm8::ModalHook = [&](show::TForm8& w) {
    EXPECT_EQ(QApplication::activeModalWidget(), &w);
    ASSERT_NE(w.windowHandle(), nullptr);
    EXPECT_EQ(w.windowHandle()->transientParent(), form_->windowHandle());
    // The show window kept on top would cover it.
    EXPECT_FALSE(OnTop(*form_));
    EXPECT_EQ(w.focusWidget(), w.Button2);
    // Without this flag the test would pass even if the hook, and with it every check inside,
    // never ran.
    seen = true;
  };
  Start();
  platform::SetDialogParent(nullptr);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(show::showState.ShowActive);
  // The flag was taken away only for the time the archive window was open.
  EXPECT_TRUE(OnTop(*form_));
}

TEST_F(NavigationTest, SlideshowMenuLeavesTheShowWindowOnTheScreen) {
  PackPlain();
  Start();
  WatchingDialogs watching;
  platform::SetDialogs(&watching);
  HideCounter counter;
  // Changing a Qt window's flags with setWindowFlags hides it, which would flash the desktop
  // behind the page. The counter shows that the on-top flag changes without a hide.
  form_->installEventFilter(&counter);
  ASSERT_TRUE(form_->isVisible());
  watching.answers = {"5", "7"};  // "Slideshow EIN", 7 seconds
  form_->Label9Click();
  EXPECT_TRUE(show::showState.SlideshowOn);
  EXPECT_FALSE(OnTop(*form_));
  watching.answers = {"6"};  // "Slideshow AUS"
  form_->Label9Click();
  EXPECT_FALSE(show::showState.SlideshowOn);
  EXPECT_TRUE(OnTop(*form_));
  // The time box and "Slideshow angehalten ....." lay over the page.
  ASSERT_EQ(watching.seen.size(), 2u);
  for (const auto& s : watching.seen) EXPECT_TRUE(s.visible);
  EXPECT_EQ(counter.hides, 0);
  form_->removeEventFilter(&counter);
  // Must happen before watching goes out of scope, or the platform would keep a pointer to a
  // destroyed object.
  platform::SetDialogs(&dialogs_);
}

TEST_F(NavigationTest, EscapeThatClosedABoxLeavesTheShowRunning) {
  PackPlain();
  Start();
  // Escape's press closed the [G] box; only its release reaches the window.
  form_->Label26Click();
  // A release without its press must not end the show, or closing a box with Escape would close
  // the show with it.
  SendKey(form_.get(), QEvent::KeyRelease, Qt::Key_Escape);
  EXPECT_TRUE(show::showState.ShowActive);
  // Pressed and released in the show window, it ends the show.
  SendKey(form_.get(), QEvent::KeyPress, Qt::Key_Escape);
  SendKey(form_.get(), QEvent::KeyRelease, Qt::Key_Escape);
  EXPECT_FALSE(show::showState.ShowActive);
}

TEST_F(NavigationTest, RecorderOpensModallyInFrontOfTheShowWindow) {
  PackPlain();
  Start();
  show::TForm30 recorder;
  // Form30 and the hook point to locals of this test, so both are cleared again before it returns.
  show::Form30 = &recorder;
  platform::SetDialogParent(form_.get());
  bool seen = false;
  platform::ModalWindowHook = [&](QWidget& w) {
    EXPECT_EQ(&w, &recorder);
    EXPECT_EQ(QApplication::activeModalWidget(), &recorder);
    EXPECT_EQ(recorder.windowHandle()->transientParent(), form_->windowHandle());
    EXPECT_FALSE(OnTop(*form_));
    seen = true;
  };
  form_->Label7Click();  // [V]
  platform::ModalWindowHook = nullptr;
  platform::SetDialogParent(nullptr);
  show::Form30 = nullptr;
  EXPECT_TRUE(seen);
  EXPECT_FALSE(recorder.isVisible());
  EXPECT_TRUE(OnTop(*form_));
}

TEST_F(NavigationTest, StartClickedTwiceStartsOnce) {
  PackPlain();
  int showings = 0;
  show::TForm8::ModalHook = [&](show::TForm8&) { ++showings; };
  // The second click arrives while the first is still being handled and so runs after it, when the
  // show is already active. It must not open the archive window again.
  show::DispatchInput([&] {
    form_->Button1Click();
    show::DispatchInput([&] { form_->Button1Click(); });
  });
  EXPECT_EQ(showings, 1);
  EXPECT_TRUE(show::showState.ShowActive);
}

// Paging on from a page whose text is shown: a page without a picture of
// its own stays black, never showing the picture of the page before.
TEST_F(NavigationTest, PagesWithoutAPictureStayBlackAfterAPageText) {
  // The rtf entries are texts, not pages, so the indexes are 0 bild1.jpg, 1 backgraph.jpg, 2
  // bild2.jpg and 3 info.pdf. backgraph.jpg is packed without a body.
  Pack({{"bild1.jpg", "Eins", SmallJpeg(40, 30, 0xFF0000)},
        {"bild1.rtf", "#", std::string("{\\rtf1 Ein Text}")},
        {"backgraph.jpg", "Pause", std::nullopt},
        {"bild2.jpg", "Zwei", SmallJpeg(40, 30, 0x0000FF)},
        {"bild2.rtf", "#", std::string("{\\rtf1 Noch ein Text}")},
        {"info.pdf", "Dokument", std::string("%PDF-1.4")}});
  Start();
  // The pages without a picture. Each round starts on the picture page before, opens its text and
  // pages on; the last click of a round leads to the next picture page.
  for (int page : {1, 3}) {
    SCOPED_TRACE(page);
    form_->Label12Click();  // [T]
    ASSERT_FALSE(form_->RichEdit2->isHidden());
    form_->Label4Click();  // [>]
    ASSERT_EQ(show::showState.PageIndex, page);
    EXPECT_TRUE(form_->RichEdit2->isHidden());
    const QImage& shown = form_->Image1->picture;
    ASSERT_FALSE(shown.isNull());
    // The mask drops the alpha byte, leaving 0 for black. A picture left over from the page before
    // would give red or blue in the middle.
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF, 0u);
    form_->Label4Click();
  }
}

// A run that ended without emptying the show folder (the window closed, the
// program killed) leaves its files there: a later show must not take them
// as its own, or a picture show would become a question show.
TEST_F(NavigationTest, FilesOfAnEarlierShowAreGoneWhenTheNextOneStarts) {
  std::filesystem::create_directories(temp_.Join("SHOW"));
  // Left in place, these two would set AskShow and BacksoundExists for a show that contains
  // neither file.
  temp_.Write("SHOW/asktext.rtf", "{\\rtf1 #1 Frage}");
  temp_.Write("SHOW/backsound.mp3", "ID3");
  PackPlain();
  Start();
  ASSERT_TRUE(show::showState.ShowActive);
  EXPECT_FALSE(show::showState.AskShow);
  EXPECT_FALSE(show::showState.BacksoundExists);
  EXPECT_FALSE(std::filesystem::exists(temp_.Join("SHOW/asktext.rtf")));
  EXPECT_TRUE(std::filesystem::exists(temp_.Join("SHOW/bild1.jpg")));
  // The start folder recorded for the next run stays.
  EXPECT_TRUE(std::filesystem::exists(temp_.Join("SHOW/averz.stm")));
}

}  // namespace
