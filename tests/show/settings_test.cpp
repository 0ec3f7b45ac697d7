/*
 * Drives the settings dialogs, the [~] menu, the F3 slideshow box and the text size box with
 * scripted answers, and checks which boxes open and what state they leave. Answers are queued
 * before anything opens, because the boxes take them in order. Two tables feed parameterised
 * tests, one calling the dialogs directly and one going through the menu. The remaining tests
 * cover what a table row cannot express, such as exact texts, values that outlive a dialog, boxes
 * nested in each other and font sizes. The settings live in globals of the show namespace, so a
 * row starts from the state of the started show plus its own setup.
 */
#include "show/settings.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextEdit>
#include <functional>

#include "platform/timer.h"
#include "show/effects.h"
#include "show_fixture.h"

namespace {

using showtest::StartedShow;

// The expected boxes are written as Boxes() reports them: a message by its text, an input box by
// its caption. Umlauts are single bytes such as \xE4, so the comparison is made byte by byte.
const std::string kLock = "message: Funktion gesperrt !";
const std::string kSpeedRefused = "message: Abbruch: Blenden-Geschwindigkeit NICHT ver\xE4ndert !";
const std::string kFormatRefused = "message: Abbruch: Ung\xFCltige Bildbreite !";
const std::string kKind = "input: Bildwechsel";
const std::string kSpeed = "input: Blenden-Geschwindikeit (1 bis 9)";
const std::string kFormat = "input: Bildformat";
const std::string kTime = "input: Darbietungszeit (3 bis 10 Sekunden)";

// The settings a dialog may change, as one value.
struct Settings {
  // The defaulted comparison covers all of these fields, so a dialog that changes a setting its
  // row does not mention fails the test as well.
  bool transitionsOn;
  int kind;
  bool random;
  // The step follows from the accepted speed and falls as the speed rises: the rows below expect
  // 256 for speed 2, 128 for 3, 32 for 7 and 16 for 9.
  int speed, step, picFormat, formatWidth, formatHeight;
  // Held in milliseconds, while the box asks for seconds, so the answer 7 is expected as 7000.
  int slideTime;
  bool operator==(const Settings&) const = default;
};
// Lets a failed comparison print both sets of values in readable form.
std::ostream& operator<<(std::ostream& o, const Settings& s) {
  return o << "on " << s.transitionsOn << " kind " << s.kind << " random " << s.random << " speed " << s.speed
           << " step " << s.step << " format " << s.picFormat << " " << s.formatWidth << "x" << s.formatHeight
           << " slide " << s.slideTime;
}
// The values are matched to the fields by position alone. A new field needs its value at the same
// place here, as neighbouring ints could be swapped without a compile error.
Settings Current() {
  return {show::showState.TransitionsOn, show::showState.TransitionKind, show::showState.RandomTransition, show::showState.TransitionSpeed, show::showState.BlendStep,
          show::pictureState.PicFormat,     show::formState.FormatWidth,    show::formState.FormatHeight,     show::showState.SlideTime};
}

// A row holds the whole course of one dialog: the starting state, the answers in the order they
// are asked for, the boxes that must open and the settings that may change.
struct DialogCase {
  const char* name;
  void (*dialog)();
  // May be empty, in which case the dialog starts from the state of the started show.
  std::function<void()> setup;
  std::vector<std::string> answers;
  // Includes refusals and notices, so the list also shows where a chain of questions ended.
  std::vector<std::string> boxes;
  std::function<void(Settings&)> changes;  // from the values before the dialog
  // Whether the dialog loads the current page again, which in this table is not the case after a
  // refusal.
  bool reloaded;
};

// GoogleTest finds this by the argument type and shows the row's name instead of the bytes of the
// struct.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

// For rows that expect no change. The test calls changes without checking for an empty function,
// so such a row must pass this and not {}.
std::function<void(Settings&)> Same() {
  return [](Settings&) {};
}

// The slideshow box runs on the started show's window.
void ControlSlideshow() { show::ControlSlideshow(*show::Form1); }

// A wrong slide time is not refused like a wrong speed or format: 2, 11, a word or an empty answer
// all end in 5000 without a message. The speed and format boxes show a message and keep the old
// value.
const std::vector<DialogCase>& DialogCases() {
  static const std::vector<DialogCase> cases = {
      {"SlideTimeSeven", show::AskSlideTime, {}, {"7"}, {kTime}, [](Settings& s) { s.slideTime = 7000; }, false},
      {"SlideTimeTooShort", show::AskSlideTime, {}, {"2"}, {kTime}, [](Settings& s) { s.slideTime = 5000; }, false},
      {"SlideTimeTooLong", show::AskSlideTime, {}, {"11"}, {kTime}, [](Settings& s) { s.slideTime = 5000; }, false},
      {"SlideTimeWord", show::AskSlideTime, {}, {"lang"}, {kTime}, [](Settings& s) { s.slideTime = 5000; }, false},
      {"SlideTimeEmpty", show::AskSlideTime, {}, {""}, {kTime}, [](Settings& s) { s.slideTime = 5000; }, false},

      {"AllOff", show::AskAllParameters,
       [] {
         // Sets both values away from what the answer 0 produces, so that the change can be seen.
         show::showState.TransitionsOn = true;
         show::pictureState.PicFormat = 2;
       },
       {"0"}, {kKind},
       [](Settings& s) {
         // The answer 0 ends the chain after its first box. The format goes back to 0 without
         // being asked for, and the page is not loaded again.
         s.transitionsOn = false;
         s.picFormat = 0;
       },
       false},
      {"AllOnToMedium", show::AskAllParameters, {}, {"1", "3", "7", "1"}, {kKind, kKind, kSpeed, kFormat},
       [](Settings& s) {
         // The four answers go to four boxes in turn: 1 turns the transitions on, 3 is the kind, 7
         // the speed with its step of 32, and the last 1 the format of 800 by 600.
         s.transitionsOn = true;
         s.kind = 3;
         s.speed = 7;
         s.step = 32;
         s.picFormat = 1;
         s.formatWidth = 800;
         s.formatHeight = 600;
       },
       true},
      {"AllRandomThenSpeedRefused", show::AskAllParameters, {}, {"1", "9", "10"}, {kKind, kKind, kSpeed, kSpeedRefused},
       [](Settings& s) {
         // The answer 9 is no kind of its own but sets the random flag and leaves the kind at 0.
         // The speed 10 is then refused, and the format box never opens.
         s.transitionsOn = true;
         s.kind = 0;
         s.random = true;
       },
       false},
      {"AllFormatRefused", show::AskAllParameters, {}, {"1", "4", "2", "3"}, {kKind, kKind, kSpeed, kFormat, kFormatRefused},
       [](Settings& s) {
         // A refusal in the last box does not take back the earlier answers: kind 4 and speed 2
         // stay, only the format keeps its old value.
         s.transitionsOn = true;
         s.kind = 4;
         s.speed = 2;
         s.step = 256;
       },
       false},
      {"AllLocked", show::AskAllParameters, [] { show::showState.SettingsLocked = true; }, {}, {kLock}, Same(), false},
      {"AllOnAMediaPage", show::AskAllParameters, [] { show::showState.ExtPlayerRunning = true; }, {}, {}, Same(), false},

      // A fresh run has chosen no kind yet: the format switches to the cut.
      {"FormatMedium", show::AskPictureFormat, {}, {"1"}, {kFormat},
       [](Settings& s) {
         s.transitionsOn = true;
         s.kind = 0;
         s.picFormat = 1;
         s.formatWidth = 800;
         s.formatHeight = 600;
       },
       true},
      {"FormatMaximumIsTheScreen", show::AskPictureFormat, {}, {" 2 "}, {kFormat},
       [](Settings& s) {
         // The blanks around the 2 are ignored. The size is not a fixed pair like 800 by 600 but
         // that of the screen, 1280 by 1024 in this test.
         s.transitionsOn = true;
         s.kind = 0;
         s.picFormat = 2;
         s.formatWidth = 1280;
         s.formatHeight = 1024;
       },
       true},
      {"FormatStandardLeavesTransitionsOff", show::AskPictureFormat,
       [] {
         // Starts from the medium format, as the standard size would otherwise be no visible
         // change.
         show::pictureState.PicFormat = 1;
         show::formState.FormatWidth = 800;
         show::formState.FormatHeight = 600;
       },
       {"0"}, {kFormat},
       [](Settings& s) {
         // Unlike formats 1 and 2, the standard format does not turn the transitions on, so
         // transitionsOn is left out here.
         s.kind = 0;
         s.picFormat = 0;
         s.formatWidth = 1200;
         s.formatHeight = 900;
       },
       true},
      {"FormatRefused", show::AskPictureFormat, {}, {"3"}, {kFormat, kFormatRefused}, Same(), false},
      {"FormatLocked", show::AskPictureFormat, [] { show::showState.SettingsLocked = true; }, {}, {kLock}, Same(), false},

      {"TransitionKindAndSpeed", show::AskTransition, {}, {"5", "3"}, {kKind, kSpeed},
       [](Settings& s) {
         s.transitionsOn = true;
         s.kind = 5;
         s.speed = 3;
         s.step = 128;
       },
       true},
      {"TransitionKindOutOfRangeIsTheCut", show::AskTransition, [] { show::showState.RandomTransition = true; }, {"12", "9"},
       {kKind, kSpeed},
       [](Settings& s) {
         // An unknown kind such as 12 is not refused but taken as 0, and it also clears the random
         // flag set in the setup. The chain then goes on to the speed.
         s.transitionsOn = true;
         s.kind = 0;
         s.random = false;
         s.speed = 9;
         s.step = 16;
       },
       true},
      {"TransitionSpeedRefusedKeepsTheKind", show::AskTransition, {}, {"2", "0"}, {kKind, kSpeed, kSpeedRefused},
       [](Settings& s) {
         // The kind is stored before the speed is asked for, so it survives the refused 0. Speed
         // and step keep their values, and the page is not loaded again.
         s.transitionsOn = true;
         s.kind = 2;
       },
       false},
      {"TransitionOnAMediaPage", show::AskTransition, [] { show::showState.ExtPlayerRunning = true; }, {}, {}, Same(), false},

      {"SpeedWithoutTransitions", show::AskTransitionSpeed, {}, {},
       {"message: Abbruch, weil keine Blenden eingestellt sind !"}, Same(), false},
      {"SpeedNine", show::AskTransitionSpeed, [] { show::showState.TransitionsOn = true; }, {"9"}, {kSpeed},
       [](Settings& s) {
         s.transitionsOn = true;
         s.speed = 9;
         s.step = 16;
       },
       true},
      {"SpeedTen", show::AskTransitionSpeed, [] { show::showState.TransitionsOn = true; }, {"10"}, {kSpeed, kSpeedRefused},
       [](Settings& s) { s.transitionsOn = true; }, false},
      {"SpeedLocked", show::AskTransitionSpeed, [] { show::showState.SettingsLocked = true; }, {}, {kLock}, Same(), false},

      {"SlideshowStops", ControlSlideshow, {}, {}, {"message: Slideshow angehalten ....."}, Same(), false},
      {"SlideshowRuns", ControlSlideshow, [] { show::showState.SlideshowOn = true; }, {"8"}, {kTime},
       [](Settings& s) { s.slideTime = 8000; }, true},
      {"SlideshowRunsWithFiveForAWrongAnswer", ControlSlideshow, [] { show::showState.SlideshowOn = true; }, {"12"},
       {kTime}, [](Settings& s) { s.slideTime = 5000; }, true},
  };
  return cases;
}

class SettingsDialog : public StartedShow, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(SettingsDialog, AnswersChangeWhatTheyAcceptAndStopAtARefusal) {
  const DialogCase& c = GetParam();
  // The setup has to run before the values are read, so that the expected settings contain it and
  // the row only names what the dialog itself changes.
  if (c.setup) c.setup();
  // The values before the dialog, with what the case expects changed.
  Settings expected = Current();
  c.changes(expected);
  // Has to come right before the dialog, as Reloaded() tells by this mark whether the page was
  // loaded since.
  MarkPage();
  for (const auto& a : c.answers) dialogs.answers.push_back(a);
  c.dialog();
  EXPECT_EQ(Boxes(), c.boxes);
  // An answer left over means that a box the row counted on never asked.
  EXPECT_TRUE(dialogs.answers.empty());
  EXPECT_EQ(Current(), expected);
  EXPECT_EQ(Reloaded(), c.reloaded);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsDialog, ::testing::ValuesIn(DialogCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// No answers are queued, so each box returns its preset. The calls open two, one, one and four
// boxes, which makes the eight expected below.
TEST_F(StartedShow, TheBoxesAskWithTheirExactTextsAndPresets) {
  show::showState.TransitionKind = 4;
  show::showState.TransitionSpeed = 6;
  show::showState.SlideTime = 7000;
  show::settings.PicFormatText = "1";
  show::AskTransition();  // kind, then speed (answers: presets)
  show::AskPictureFormat();
  show::AskSlideTime();
  show::AskAllParameters();  // transitions on now: preset "1", the chain to its end
  ASSERT_EQ(dialogs.shown.size(), 8u);
  const std::string kinds =
      "  0 = einfache Schnittblende       \r  1 = Gleitblende von links        \r"
      "  2 = Gleitblende von rechts       \r  3 = Wechselblende links/rechts   \r"
      "  4 = Gleitblende von unten        \r  5 = Gleitblende von oben         \r"
      "  6 = Wechselblende unten/oben     \r  7 = doppelte Schwarzblende       \r"
      "  8 = transparente Kreuzblende     \r  9 = zuf\xE4llige Blende             \r ";
  // The literals are split after \xDF because a hex escape takes in every hex digit that follows,
  // and the e would become part of it.
  const std::string formats =
      " [0] = Standard-Bildgr\xF6\xDF" "e \r [1] = Mittlere Bildgr\xF6\xDF" "e \r [2] = Maximale Bildgr\xF6\xDF" "e \r ";
  const struct {
    std::string caption, prompt, preset;
  } expected[] = {
      {"Bildwechsel", kinds, "4"},
      {"Blenden-Geschwindikeit (1 bis 9)", "", "6"},
      {"Bildformat", formats, "1"},
      {"Darbietungszeit (3 bis 10 Sekunden)", "der Bilder einer Slideshow\r ", "7"},
      {"Bildwechsel", "0 = Bildwechsel ohne Blenden \r1 = Bildwechsel mit Blenden  \r ", "1"},
      {"Bildwechsel", kinds, "4"},
      {"Blenden-Geschwindikeit (1 bis 9)", "", "6"},
      // The chain's format box proposes the format in use.
      {"Bildformat", formats, "1"},
  };
  // The size was asserted above, so the index stays inside both lists.
  for (std::size_t i = 0; i < dialogs.shown.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dialogs.shown[i].kind, "input");
    EXPECT_EQ(dialogs.shown[i].caption, expected[i].caption);
    EXPECT_EQ(dialogs.shown[i].text, expected[i].prompt);
    EXPECT_EQ(dialogs.shown[i].preset, expected[i].preset);
  }
}

TEST_F(StartedShow, TheChosenKindIsTheOneTheFormatDialogRestores) {
  // The first two answers are the kind and the speed for AskTransition, the third is the format.
  dialogs.answers = {"6", "5", "1"};
  show::AskTransition();
  show::showState.TransitionKind = 2;  // a "gc" page set its own
  show::AskPictureFormat();
  // The kind chosen by the user is kept apart from TransitionKind, so the format dialog can bring
  // back the 6 although a page has put a 2 there.
  EXPECT_EQ(show::showState.TransitionKind, 6);
  EXPECT_EQ(show::settings.PicFormatText, "1");
}

TEST_F(StartedShow, TheSpeedChosenAloneRulesLaterPagesWithTheirOwnTransition) {
  show::showState.TransitionsOn = true;
  show::showState.TransitionSpeed = 4;
  dialogs.answers = {"8"};
  show::AskTransitionSpeed();
  EXPECT_EQ(show::showState.UserTransitionSpeed, 8);
  // A page with "gc,3,2" takes its kind and step, but the chosen speed.
  show::showState.PageTexts[1] = "Zwei,gc,3,2";
  show::showState.PageIndex = 1;
  show::LoadPage();
  EXPECT_EQ(show::showState.TransitionKind, 3);
  EXPECT_EQ(show::showState.TransitionSpeed, 8);
  // This is the step of the page's own speed 2, not of the chosen 8. The chosen speed replaces
  // only TransitionSpeed.
  EXPECT_EQ(show::showState.BlendStep, 256);
}

// --- The menu ---

TEST_F(StartedShow, TheMenuListsItsItemsInOrder) {
  // The separators count as entries, so "Slideshow EIN" has index 5, "Slideshow AUS" 6 and "Exit"
  // 8. The menu rows below rely on these numbers.
  form1->Label9Click();
  ASSERT_EQ(Boxes(), std::vector<std::string>{"popup"});
  EXPECT_EQ(dialogs.shown[0].text,
            "Alle Parameter\nBildformat\nBlenden\nGeschwindigkeit\n-\nSlideshow EIN\nSlideshow AUS\n-\nExit\n");
}

struct MenuCase {
  const char* name;
  std::function<void()> setup;
  std::string item;  // index in the menu
  std::vector<std::string> answers;
  std::vector<std::string> boxes;  // after the menu
  bool slideshowOn;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class SettingsMenu : public StartedShow, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(SettingsMenu, AnItemRunsItsDialogUnlessItIsHeldOff) {
  const MenuCase& c = GetParam();
  if (c.setup) c.setup();
  // The menu takes the first answer, so the item has to be queued ahead of those for its dialog.
  dialogs.answers.push_back(c.item);
  for (const auto& a : c.answers) dialogs.answers.push_back(a);
  form1->Label9Click();  // [~]
  std::vector<std::string> boxes = {"popup"};
  boxes.insert(boxes.end(), c.boxes.begin(), c.boxes.end());
  EXPECT_EQ(Boxes(), boxes);
  EXPECT_EQ(show::showState.SlideshowOn, c.slideshowOn);
}

// Copies the box strings during static initialisation, so it has to stay below their definitions
// in this file. An empty item stands for a menu closed without a choice.
const MenuCase kMenuCases[] = {
    {"AllParameters", {}, "0", {"0"}, {kKind}, false},
    {"AllParametersNotDuringASlideshow", [] { show::showState.SlideshowOn = true; }, "0", {}, {}, true},
    {"PictureFormat", {}, "1", {"0"}, {kFormat}, false},
    {"Transitions", {}, "2", {"1", "1"}, {kKind, kSpeed}, false},
    // The speed alone may change during a slideshow.
    {"SpeedDuringASlideshow",
     [] {
       show::showState.SlideshowOn = true;
       show::showState.TransitionsOn = true;
     },
     "3", {"4"}, {kSpeed}, true},
    {"SlideshowOn", {}, "5", {"6"}, {kTime}, true},
    {"SlideshowOnTwice", [] { show::showState.SlideshowOn = true; }, "5", {}, {}, true},
    {"SlideshowOff", [] { show::showState.SlideshowOn = true; }, "6", {}, {"message: Slideshow angehalten ....."}, false},
    {"SlideshowOffWithoutASlideshow", {}, "6", {}, {}, false},
    {"Exit", {}, "8", {}, {}, false},
    {"Nothing", {}, "", {}, {}, false},
};
INSTANTIATE_TEST_SUITE_P(Table, SettingsMenu, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

bool OnTop(const QWidget& w) { return w.windowFlags() & Qt::WindowStaysOnTopHint; }

TEST_F(StartedShow, TheSlideshowItemsLetTheWindowGoAndTakeItBack) {
  // The 5 picks "Slideshow EIN" and the 4 answers its interval box, which gives the timer 4000
  // milliseconds.
  dialogs.answers = {"5", "4"};
  form1->Label9Click();
  EXPECT_FALSE(OnTop(*form1));
  EXPECT_TRUE(form1->Timer1->Enabled());
  EXPECT_EQ(form1->Timer1->Interval(), 4000);
  dialogs.answers = {"6"};
  form1->Label9Click();
  EXPECT_TRUE(OnTop(*form1));
  // "Slideshow AUS" without a slideshow still takes the window back on top.
  platform::SetStaysOnTop(form1.get(), false);
  dialogs.answers = {"6"};
  form1->Label9Click();
  EXPECT_TRUE(OnTop(*form1));
}

// Notes for every box whether a message box is open below it.
class NestingDialogs : public platform::ScriptedDialogs {
 public:
  // Only messages and input boxes are noted. The popup menu is not overridden and so does not
  // appear here.
  std::vector<std::string> order;
  void Message(const std::string& text, const std::string& caption, platform::MessageIcon icon) override {
    // The depth is read before the counter goes up, so a box on its own gets no mark and one
    // opened during the base call gets one ">".
    order.push_back(Depth() + "message " + text);
    ++open_;
    ScriptedDialogs::Message(text, caption, icon);
    --open_;
  }
  std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& preset) override {
    order.push_back(Depth() + "input " + caption);
    ++open_;
    std::string a = ScriptedDialogs::InputBox(caption, prompt, preset);
    --open_;
    return a;
  }

 private:
  std::string Depth() const { return std::string(static_cast<std::size_t>(open_), '>'); }
  int open_ = 0;
};

TEST_F(StartedShow, TheItemChosenInTheF3MenuRunsWhileTheSlideshowBoxIsOpen) {
  NestingDialogs nesting;
  // The fixture's own dialogs are put back at the end, because this object is gone once the test
  // returns.
  platform::SetDialogs(&nesting);
  // Stopped slideshow: its message opens, and "Slideshow EIN" runs inside it.
  nesting.answers = {"5", "6"};
  showtest::PressKey(form1.get(), Qt::Key_F3);
  EXPECT_EQ(nesting.order, (std::vector<std::string>{"message Slideshow angehalten .....",
                                                     ">input Darbietungszeit (3 bis 10 Sekunden)"}));
  EXPECT_TRUE(show::showState.SlideshowOn);
  EXPECT_EQ(show::showState.SlideTime, 6000);
  EXPECT_TRUE(form1->Timer1->Enabled());
  // Running slideshow: its interval box opens first, "Slideshow AUS" inside it.
  nesting.order.clear();
  // The 6 picks "Slideshow AUS" and the 9 answers the interval box. The stop runs while that box
  // is still open, so its answer is applied afterwards: the time becomes 9000 although the
  // slideshow is already off.
  nesting.answers = {"6", "9"};
  showtest::PressKey(form1.get(), Qt::Key_F3);
  EXPECT_EQ(nesting.order, (std::vector<std::string>{"input Darbietungszeit (3 bis 10 Sekunden)",
                                                     ">message Slideshow angehalten ....."}));
  EXPECT_FALSE(show::showState.SlideshowOn);
  EXPECT_EQ(show::showState.SlideTime, 9000);
  // The timer the box restarted stops at its first tick.
  form1->Timer1->Fire();
  EXPECT_FALSE(form1->Timer1->Enabled());
  // The tick finds the slideshow off and only stops the timer, without turning the page.
  EXPECT_EQ(show::showState.PageIndex, 0);
  // Without a choice the slideshow box alone.
  nesting.order.clear();
  nesting.answers = {""};
  showtest::PressKey(form1.get(), Qt::Key_F3);
  EXPECT_EQ(nesting.order, std::vector<std::string>{"message Slideshow angehalten ....."});
  platform::SetDialogs(&dialogs);
}

// --- Text size of question shows ---

QTextEdit* QuestionTexts(show::TForm1& f, const std::vector<int>& sizes) {
  // Each size becomes a run of two characters with a format of its own, so three sizes give six
  // characters. The text edit still belongs to the form.
  f.RichEdit4->clear();
  QTextCursor c(f.RichEdit4->document());
  for (int s : sizes) {
    QTextCharFormat cf;
    cf.setFontPointSize(s);
    c.insertText(QStringLiteral("ab"), cf);
  }
  return f.RichEdit4;
}

std::vector<int> SizesOf(QTextEdit* e) {
  std::vector<int> out;
  QTextCursor c(e->document());
  // A cursor reports the format of the character before it, so the positions start at 1. The count
  // includes the closing paragraph mark, which is left out: six letters count as 7 and give
  // positions 1 to 6.
  for (int i = 1; i <= e->document()->characterCount() - 1; ++i) {
    c.setPosition(i);
    out.push_back(static_cast<int>(c.charFormat().fontPointSize()));
  }
  return out;
}

TEST_F(StartedShow, TextSizeAnswersChangeEveryCharacterOfTheQuestionTexts) {
  QTextEdit* texts = QuestionTexts(*form1, {12, 20, 2});
  const struct {
    const char* answer;
    int delta;
    std::vector<int> sizes;  // two characters per run
  } steps[] = {
      {"+2", 2, {14, 14, 22, 22, 4, 4}},
      {"8", 0, {14, 14, 22, 22, 4, 4}},     // out of range counts as 0
      {"", 0, {14, 14, 22, 22, 4, 4}},      // empty counts as 0
      {"-6", -6, {8, 8, 16, 16, 1, 1}},     // never below 1 point
      {" 3 Punkte", 3, {11, 11, 19, 19, 4, 4}},  // its leading number
  };
  int total = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.answer);
    dialogs.answers = {s.answer};
    dialogs.shown.clear();
    show::ShowTextFontSizeDialog();
    // The total adds up the accepted changes, not what the characters really went through: 2, 2,
    // 2, -4 and -1, even where a run was stopped at 1 point.
    total += s.delta;
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(show::settings.FontSizeDelta, s.delta);
    EXPECT_EQ(show::settings.FontSizeChanged, s.delta != 0);
    EXPECT_EQ(show::settings.FontSizeDeltaTotal, total);
    EXPECT_EQ(SizesOf(texts), s.sizes);
    EXPECT_FALSE(texts->textCursor().hasSelection());
  }
}

TEST_F(StartedShow, TheTextSizeBoxAsksWithItsExactText) {
  // The box proposes the last change again, so this value must come back as the preset.
  show::settings.FontSizeDelta = -2;
  show::ShowTextFontSizeDialog();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, "Schriftgr\xF6\xDF" "en-\xC4nderung");
  EXPECT_EQ(dialogs.shown[0].preset, "-2");
  EXPECT_EQ(dialogs.shown[0].text,
            " Ver\xE4nderung der Gr\xF6\xDF" "e der Schrift in allen   \r"
            " Seitentexten um den eingegebenen Wert,       \r"
            " welcher zwischen -6 und +6 liegen muss.      \r"
            " Die Eingabe von 0 bewirkt keine \xC4nderung.    \r"
            "    \r"
            " Um z.B. die Schrift\xE4nderung +2 r\xFC" "ckg\xE4ngig    \r"
            " zu machen, muss -2 eingegeben werden.        \r"
            "    \r"
            " Hinweis: Die Schrift\xE4nderungen werden erst   \r"
            " beim n\xE4" "chsten Seitenaufruf wirksam !         \r"
            "  ");
}

}  // namespace
