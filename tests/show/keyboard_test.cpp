/*
 * Checks what single keys do in a running show: in a picture show, in a question show, and in
 * situations that need a sequence of events. Most cases are table rows, and KeyTable::Run takes
 * each one through the same steps: prepare the state, queue the answers for the input boxes, press
 * the key, then compare the boxes and the effect. The separate tests after the tables cover press
 * and release pairing, keys during a page command, locking, the volume mixer and the exam
 * protocol. State lives in globals such as show::showState, show::media and script::store, while
 * the window and the recorded dialogs come from StartedShow.
 */
#include "show/keyboard.h"
#include "show/media.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "environment/paths.h"
#include "script/store.h"
#include "show/effects.h"
#include "show/finish.h"
#include "show/settings.h"
#include "show/showlist.h"
#include "show_fixture.h"

namespace {

using showtest::PressKey;
using showtest::StartedShow;

constexpr auto kPlain = Qt::NoModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;

// Expected boxes are written as the kind of box, a colon and a text. For a message that is the
// message itself, for an input box its caption, so the same lock text appears without the prefix
// where dialogs.Messages() is compared.
const std::string kLock = "message: Funktion gesperrt !";
const std::string kSlideshow = "message: Zuerst die Slideshow mit [~] anhalten ...";

// isHidden() tells whether the widget itself was hidden, whereas isVisible() would also be false
// while one of its parents is not on the screen.
bool Shown(const QWidget* w) { return !w->isHidden(); }

// One table row. The rows are filled by position, so the order of the fields is part of every row;
// a new field belongs at the end with a default value, as scanCode has, or the existing rows stop
// matching.
struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers mods;
  // May be left empty with {}; Run then presses the key in the state the fixture prepared.
  std::function<void(show::TForm1&)> setup;
  // Replies for the input boxes and the popup menu, used up in this order. Run fails a row whose
  // answers are not all taken.
  std::vector<std::string> answers;
  // An empty list is a check too: the key must not open any box.
  std::vector<std::string> boxes;  // every box the key opened, in order
  // Evaluated after the key has been handled. Unlike setup it is called without a test for
  // emptiness, and an empty std::function throws, so a row has to supply one.
  std::function<bool(show::TForm1&)> effect;
  // Needed where the key code alone does not decide: Shift with the apostrophe key counts as "#"
  // with platform::GermanHashScanCode, but not with scan code 48.
  quint32 scanCode = 0;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of KeyCase. Without
// it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Builds a setup step that turns on one flag. The lambda keeps a reference, and the tables that
// hold it are static, so the flag must be a member of a global object such as show::showState; a
// local variable would be gone by the time the row runs.
auto Set(bool& flag) {
  return [&flag](show::TForm1&) { flag = true; };
}

// Rows for a picture show. A row without setup relies on the state StartedShow leaves behind: the
// first of three pages (index 0), brightness panel hidden, subtitles and background music switched
// on, VideoSizeMode 2. Changing that start changes what many rows prove; Ctrl+F2, for example,
// reaches index 2 only because it wraps round from index 0 of three pages.
const std::vector<KeyCase>& PictureShowCases() {
  using show::TForm1;
  // Page numbers typed by the user start at 1, PageIndex at 0: with F9 the answer "3" gives index
  // 2 and "2. Bild" gives index 1, while "0" and "999" leave the page alone. Umlauts are written
  // as single bytes in hex. A literal is split after such a byte when the next letter is itself a
  // hex digit, as in "\xDF" "e", because the escape would otherwise swallow that letter.
  static const std::vector<KeyCase> cases = {
      // "#": the brightness panel, by the German key with and without Shift or by the character.
      {"HashOpensTheBrightnessPanel", Qt::Key_NumberSign, kPlain,
       [](TForm1& f) {
         // Starts away from zero, in the value and in its label, so that the row can see the
         // opening panel put both back to 0.
         show::pictureState.Brightness = 15;
         f.Label14->setText("15");
       },
       {}, {},
       [](TForm1& f) {
         // Opening the panel is more than showing it: the stored brightness and both labels have
         // to agree on 0.
         return Shown(f.Panel2) && show::pictureState.Brightness == 0 && f.Label14->text() == "0" && f.Label18->text() == "0";
       }},
      {"ShiftHashOnTheGermanKey", Qt::Key_Apostrophe, kShift, {}, {}, {},
       [](TForm1& f) { return Shown(f.Panel2); }, platform::GermanHashScanCode},
      {"ApostropheElsewhereIsNoHash", Qt::Key_Apostrophe, kShift, {}, {}, {},
       [](TForm1& f) { return !Shown(f.Panel2); }, 48},
      {"HashClosesAnOpenPanel", Qt::Key_NumberSign, kShift, [](TForm1& f) { f.Panel2->show(); }, {}, {},
       [](TForm1& f) { return !Shown(f.Panel2); }},
      {"HashLocked", Qt::Key_NumberSign, kPlain, Set(show::showState.SettingsLocked), {}, {kLock},
       [](TForm1& f) { return !Shown(f.Panel2); }},
      {"HashClosesThePageTextThenWaitsForABusyPage", Qt::Key_NumberSign, kPlain,
       [](TForm1&) { show::showState.OverlayShown = show::showState.ShowBusy = true; }, {}, {},
       [](TForm1& f) { return !Shown(f.Panel2) && !show::showState.OverlayShown; }},
      {"HashInAnotherFormat", Qt::Key_NumberSign, kPlain, [](TForm1&) { show::pictureState.PicFormat = 1; }, {}, {
           "message: Zuerst Standard-Format setzen ... "}, [](TForm1& f) { return !Shown(f.Panel2); }},
      {"HashWithTransitions", Qt::Key_NumberSign, kPlain, Set(show::showState.TransitionsOn), {},
       {"message: Zuerst die Blenden ausschalten ... "}, [](TForm1& f) { return !Shown(f.Panel2); }},
      {"HashDuringASlideshow", Qt::Key_NumberSign, kPlain, Set(show::showState.SlideshowOn), {}, {kSlideshow},
       [](TForm1& f) { return !Shown(f.Panel2); }},

      {"AltOriginalSize", Qt::Key_Alt, Qt::AltModifier, {}, {}, {"message: Originale, interne Videogr\xF6\xDF" "e"},
       [](TForm1&) { return show::showState.VideoSizeMode == 1; }},
      {"AltAlternativeSize", Qt::Key_Alt, Qt::AltModifier, [](TForm1&) { show::showState.VideoSizeMode = 1; }, {},
       {"message: Alternative, interne Videogr\xF6\xDF" "e"}, [](TForm1&) { return show::showState.VideoSizeMode == 2; }},
      {"AltWithTheExternalPlayer", Qt::Key_Alt, Qt::AltModifier, Set(show::showState.ExtPlayerMode), {}, {},
       [](TForm1&) { return show::showState.VideoSizeMode == 2; }},
      {"VFrameOn", Qt::Key_V, kPlain, {}, {}, {"message: Interner Videoplayer MIT Rahmen"},
       [](TForm1&) { return show::showState.VideoFrame; }},
      {"VFrameOff", Qt::Key_V, kShift, Set(show::showState.VideoFrame), {}, {"message: Interner Videoplayer OHNE Rahmen"},
       [](TForm1&) { return !show::showState.VideoFrame; }},
      {"VInAClozeShow", Qt::Key_V, kPlain, Set(show::showState.ClozeShow), {}, {}, [](TForm1&) { return !show::showState.VideoFrame; }},

      {"EscapeEndsTheShow", Qt::Key_Escape, kPlain, [](TForm1& f) { f.Panel2->show(); }, {}, {},
       [](TForm1& f) { return !show::showState.ShowActive && !Shown(f.Panel2) && Shown(f.Button1); }},
      {"EscapeInAPageScript", Qt::Key_Escape, kPlain, Set(script::store.ShowScriptPage), {},
       {"message: Prozess abgebrochen !"}, [](TForm1&) { return show::showState.ShowActive; }},

      {"CtrlHFullScreen", Qt::Key_H, kCtrl, {}, {}, {},
       [](TForm1& f) { return bool(f.windowFlags() & Qt::FramelessWindowHint); }},
      {"PlainHNothing", Qt::Key_H, kPlain, [](TForm1& f) { f.SetShowWindowMode(true); }, {}, {},
       [](TForm1& f) { return !(f.windowFlags() & Qt::FramelessWindowHint); }},
      {"CtrlTFramed", Qt::Key_T, kCtrl, [](TForm1& f) { f.SetShowWindowMode(false); }, {}, {},
       [](TForm1& f) { return !(f.windowFlags() & Qt::FramelessWindowHint); }},

      {"CtrlF1NextPage", Qt::Key_F1, kCtrl, [](TForm1& f) { f.Panel2->show(); }, {}, {},
       [](TForm1& f) { return show::showState.PageIndex == 1 && !Shown(f.Panel2); }},
      {"CtrlF1UngradedExam", Qt::Key_F1, kCtrl, [](TForm1&) { show::showState.ExamMode = show::showState.ClozePage = true; }, {},
       {"message: Zuerst <<Bewerten>> ausf\xFChren!"}, [](TForm1&) { return show::showState.PageIndex == 0; }},
      {"CtrlF1BusyPage", Qt::Key_F1, kCtrl, Set(show::showState.AnimRunning), {}, {},
       [](TForm1&) { return show::showState.PageIndex == 0; }},
      {"CtrlF2PreviousPageWraps", Qt::Key_F2, kCtrl, {}, {}, {}, [](TForm1&) { return show::showState.PageIndex == 2; }},
      {"CtrlF2InExamMode", Qt::Key_F2, kCtrl, Set(show::showState.ExamMode), {}, {kLock},
       [](TForm1&) { return show::showState.PageIndex == 0; }},
      {"CtrlF2DuringASlideshow", Qt::Key_F2, kCtrl, Set(show::showState.SlideshowOn), {}, {kSlideshow},
       [](TForm1&) { return show::showState.PageIndex == 0; }},
      {"CtrlF2OnAClozePage", Qt::Key_F2, kCtrl, Set(show::showState.ClozePage), {}, {kLock},
       [](TForm1&) { return show::showState.PageIndex == 0; }},
      {"CtrlF2ExtraModeOnPageTwo", Qt::Key_F2, kCtrl,
       [](TForm1&) {
         // Index 1 is the second page, from which Ctrl+F2 would normally go back to index 0. With
         // ExtraMode on the row expects to stay at 1, and without a box.
         show::showState.ExtraMode = true;
         show::showState.PageIndex = 1;
       },
       {}, {}, [](TForm1&) { return show::showState.PageIndex == 1; }},
      {"CtrlF3EndsTheShow", Qt::Key_F3, kCtrl, {}, {}, {}, [](TForm1&) { return !show::showState.ShowActive; }},
      {"CtrlF3Locked", Qt::Key_F3, kCtrl, Set(show::showState.SettingsLocked), {}, {kLock},
       [](TForm1&) { return show::showState.ShowActive; }},

      {"F1PictureFormat", Qt::Key_F1, kPlain, {}, {"1"}, {"input: Bildformat"},
       [](TForm1&) { return show::pictureState.PicFormat == 1; }},
      // Ctrl+Shift is neither exactly Ctrl nor exactly Shift.
      {"CtrlShiftF1IsPlain", Qt::Key_F1, kCtrl | kShift, {}, {"2"}, {"input: Bildformat"},
       [](TForm1&) { return show::pictureState.PicFormat == 2 && show::showState.PageIndex == 0; }},
      {"ShiftF1Fits", Qt::Key_F1, kShift, {}, {}, {}, [](TForm1&) { return show::showState.FitPicture; }},
      {"ShiftF1Locked", Qt::Key_F1, kShift, Set(show::showState.SettingsLocked), {}, {kLock},
       [](TForm1&) { return !show::showState.FitPicture; }},
      {"ShiftF1WithTransitions", Qt::Key_F1, kShift, Set(show::showState.TransitionsOn), {},
       {"message: Zuerst Blenden [F2] ausschalten ..."}, [](TForm1&) { return !show::showState.FitPicture; }},
      {"ShiftF1DuringASlideshow", Qt::Key_F1, kShift, Set(show::showState.SlideshowOn), {},
       {"message: Zuerst die Show mit [~] anhalten ..."}, [](TForm1&) { return !show::showState.FitPicture; }},
      {"F2AllParameters", Qt::Key_F2, kPlain, {}, {"0"}, {"input: Bildwechsel"},
       [](TForm1&) { return !show::showState.TransitionsOn; }},
      {"ShiftF2Transition", Qt::Key_F2, kShift, {}, {"3", "4"},
       {"input: Bildwechsel", "input: Blenden-Geschwindikeit (1 bis 9)"},
       [](TForm1&) { return show::showState.TransitionKind == 3 && show::showState.TransitionSpeed == 4; }},
      {"F3MenuThenSlideshowBox", Qt::Key_F3, kPlain, {}, {"8"}, {"popup", "message: Slideshow angehalten ....."},
       [](TForm1&) { return !show::showState.SlideshowOn; }},
      {"F3AtPage", Qt::Key_F3, kPlain, Set(show::showState.AtPage), {}, {kLock}, [](TForm1&) { return true; }},
      {"F3ClickTestShow", Qt::Key_F3, kPlain, Set(show::showState.ClickTestShow), {}, {kLock}, [](TForm1&) { return true; }},
      {"F3LockedOutsideAnAutomaticSlideshow", Qt::Key_F3, kPlain, Set(show::showState.SettingsLocked), {}, {kLock},
       [](TForm1&) { return true; }},
      {"F3LockedInAnAutomaticSlideshow", Qt::Key_F3, kPlain,
       [](TForm1&) { show::showState.SettingsLocked = show::showState.AutoSlideshow = true; }, {"8"},
       {"popup", "message: Slideshow angehalten ....."}, [](TForm1&) { return true; }},
      {"F3BusyPage", Qt::Key_F3, kPlain, Set(show::showState.ShowBusy), {}, {kLock}, [](TForm1&) { return true; }},
      {"ShiftF3SlideTime", Qt::Key_F3, kShift, {}, {"9"}, {"input: Darbietungszeit (3 bis 10 Sekunden)"},
       [](TForm1&) { return show::showState.SlideTime == 9000 && !show::showState.SlideshowOn; }},
      {"ShiftF3Locked", Qt::Key_F3, kShift, Set(show::showState.SettingsLocked), {}, {kLock},
       [](TForm1&) { return show::showState.SlideTime == 0; }},
      {"F4SubtitlesOff", Qt::Key_F4, kPlain, {}, {},
       {"message: Ab n\xE4" "chstem Bild sind etwaige Untertitel ausgeblendet !"},
       [](TForm1&) { return !show::showState.SubtitlesOn; }},
      {"F4SubtitlesOn", Qt::Key_F4, kPlain, [](TForm1&) { show::showState.SubtitlesOn = false; }, {},
       {"message: Ab n\xE4" "chstem Bild sind etwaige Untertitel eingeblendet !"},
       [](TForm1&) { return show::showState.SubtitlesOn; }},
      {"F4Locked", Qt::Key_F4, kPlain, Set(show::showState.SettingsLocked), {}, {kLock},
       [](TForm1&) { return show::showState.SubtitlesOn; }},
      {"ShiftF4HidesTheNavigator", Qt::Key_F4, kShift, {}, {}, {}, [](TForm1& f) { return !Shown(f.Panel1); }},
      {"ShiftF4Locked", Qt::Key_F4, kShift, Set(show::showState.SettingsLocked), {}, {kLock},
       [](TForm1& f) { return Shown(f.Panel1); }},
      {"F5MusicOff", Qt::Key_F5, kPlain, Set(show::showState.BacksoundExists), {},
       {"message: Etwaige Hintergrundmusik ausgeschaltet !"},
       [](TForm1&) { return !show::media.BackmusicOn && show::media.BackmusicMuted; }},
      {"F5MusicOnAgain", Qt::Key_F5, kPlain,
       [](TForm1&) {
         // The state that the F5 row before this one ends in: BackmusicMuted on and BackmusicOn
         // off. The two flags change in opposite directions, and the effect checks both.
         show::showState.BacksoundExists = show::media.BackmusicMuted = true;
         show::media.BackmusicOn = false;
       },
       {}, {"message: Etwaige Hintergrundmusik eingeschaltet !"},
       [](TForm1&) { return show::media.BackmusicOn && !show::media.BackmusicMuted; }},
      {"F5WithAPageSound", Qt::Key_F5, kPlain, [](TForm1&) { show::showState.BacksoundExists = show::showState.MediaIsMp3 = true; }, {},
       {}, [](TForm1&) { return show::media.BackmusicOn; }},
      {"F5WithoutMusic", Qt::Key_F5, kPlain, {}, {}, {}, [](TForm1&) { return show::media.BackmusicOn; }},
      {"F7ShowsTheMediaPanel", Qt::Key_F7, kPlain, Set(show::showState.MediaIsMp3), {}, {},
       [](TForm1& f) { return show::showState.MediaPanelShown && Shown(f.Panel3); }},
      {"F7HidesIt", Qt::Key_F7, kPlain,
       [](TForm1& f) {
         // The flag and the widget are set together, as F7 itself leaves them, so the effect can
         // show that both are taken back. ExtPlayerRunning stands in here for MediaIsMp3 of the
         // row before: either one lets F7 act.
         show::showState.ExtPlayerRunning = show::showState.MediaPanelShown = true;
         f.Panel3->show();
       },
       {}, {}, [](TForm1& f) { return !show::showState.MediaPanelShown && !Shown(f.Panel3); }},
      {"F7WithoutMedia", Qt::Key_F7, kPlain, {}, {}, {}, [](TForm1&) { return !show::showState.MediaPanelShown; }},
      {"F7DuringASlideshow", Qt::Key_F7, kPlain, [](TForm1&) { show::showState.MediaIsMp3 = show::showState.SlideshowOn = true; }, {},
       {}, [](TForm1&) { return !show::showState.MediaPanelShown; }},
      {"F7WithTheExternalPlayer", Qt::Key_F7, kPlain, [](TForm1&) { show::showState.MediaIsMp3 = show::showState.ExtPlayerMode = true; },
       {}, {}, [](TForm1&) { return !show::showState.MediaPanelShown; }},
      {"F8ExternalPlayer", Qt::Key_F8, kPlain, {}, {},
       {"message: EXTERNER Mediaplayer eingeschaltet\rnur f\xFCr Video-Dateien."},
       [](TForm1&) { return show::showState.ExtPlayerMode; }},
      {"F8InternalPlayer", Qt::Key_F8, kPlain, Set(show::showState.ExtPlayerMode), {},
       {"message: INTERNER Mediaplayer eingeschaltet\rnur f\xFCr MP3-Dateien und WMV-Dateien."},
       [](TForm1&) { return !show::showState.ExtPlayerMode; }},
      {"F9GoesToPageThree", Qt::Key_F9, kPlain, {}, {"3"}, {"input: bild1.jpg"},
       [](TForm1&) { return show::showState.PageIndex == 2; }},
      {"F9TextAfterTheNumber", Qt::Key_F9, kPlain, {}, {"2. Bild"}, {"input: bild1.jpg"},
       [](TForm1&) { return show::showState.PageIndex == 1; }},
      {"F9ZeroStays", Qt::Key_F9, kPlain, [](TForm1&) { show::showState.PageIndex = 1; }, {"0"}, {"input: bild2.jpg"},
       [](TForm1&) { return show::showState.PageIndex == 1 && show::showState.PageEntry == "bild2.jpg"; }},
      {"F9AboveTheCountStays", Qt::Key_F9, kPlain, {}, {"999"}, {"input: bild1.jpg"},
       [](TForm1&) { return show::showState.PageIndex == 0; }},
      // With "@" the first page is never a block's page.
      {"F9AtPageGoesToABlock", Qt::Key_F9, kPlain, Set(show::showState.AtPage), {"1"}, {"input: bild1.jpg"},
       [](TForm1&) { return show::showState.PageIndex == 1 && show::showState.TextBlockNo == 0 && !show::showState.NormalMode; }},
      {"F9InExamMode", Qt::Key_F9, kPlain, Set(show::showState.ExamMode), {},
       {"message: Im \"Pr\xFC" "fungsmodus\" ist nur Vorw\xE4rtsbl\xE4ttern [>] m\xF6glich!"},
       [](TForm1&) { return show::showState.PageIndex == 0; }},
      {"F9DuringASlideshow", Qt::Key_F9, kPlain, Set(show::showState.SlideshowOn), {}, {kSlideshow},
       [](TForm1&) { return show::showState.PageIndex == 0; }},
      {"F9OnAClozePage", Qt::Key_F9, kPlain, Set(show::showState.ClozePage), {}, {kLock},
       [](TForm1&) { return show::showState.PageIndex == 0; }},
      {"F9OnAMediaPage", Qt::Key_F9, kPlain, Set(show::showState.ExtPlayerRunning), {}, {},
       [](TForm1&) { return show::showState.PageIndex == 0; }},
      {"F11Unlocks", Qt::Key_F11, kPlain, Set(show::showState.SettingsLocked), {}, {},
       [](TForm1&) { return !show::showState.SettingsLocked; }},
      {"ShiftF11ZoomTime", Qt::Key_F11, kShift, {}, {"250"}, {"input:  Zoomzeit eingeben (Millisekunden) "},
       [](TForm1&) { return show::pictureEffects.ZoomTime == 250; }},
      {"ShiftF11ZoomTimeOutOfRange", Qt::Key_F11, kShift, {}, {"1001"}, {"input:  Zoomzeit eingeben (Millisekunden) "},
       [](TForm1&) { return show::pictureEffects.ZoomTime == 10; }},
      {"ShiftF11ZoomTimeWordIsZero", Qt::Key_F11, kShift, {}, {"schnell"},
       {"input:  Zoomzeit eingeben (Millisekunden) "}, [](TForm1&) { return show::pictureEffects.ZoomTime == 0; }},
      {"CtrlF11Acceleration", Qt::Key_F11, kCtrl, {}, {" 3 "}, {"input:  Blenden-Beschleunigung "},
       [](TForm1&) { return show::showState.TransitionAccel == 3; }},
      {"CtrlF11AccelerationOutOfRange", Qt::Key_F11, kCtrl, {}, {"0"}, {"input:  Blenden-Beschleunigung "},
       [](TForm1&) { return show::showState.TransitionAccel == 1; }},
      // No row: nothing.
      {"F10InAPictureShow", Qt::Key_F10, kPlain, {}, {}, {},
       [](TForm1&) { return script::store.BigScreenHeight == 1024; }},
  };
  // The caller gets a reference to the static table, which is built once on the first call;
  // ValuesIn makes its own copy of the rows.
  return cases;
}

// The same keys in a question show, which has a short table of its own.
const std::vector<KeyCase>& TextShowCases() {
  using show::TForm1;
  // For keys that have no effect in a question show: still running, still on the first page, no
  // brightness panel. It captures nothing, so the copies stored in the static table do not depend
  // on this local variable.
  auto unchanged = [](TForm1& f) { return show::showState.ShowActive && show::showState.PageIndex == 0 && !Shown(f.Panel2); };
  // F11 has its own effect instead of the shared one, because the point is that the lock stays on
  // here, whereas in a picture show the same key removes it.
  static const std::vector<KeyCase> cases = {
      {"F10NormalFonts", Qt::Key_F10, kPlain,
       [](TForm1&) {
         // These are the values that Ctrl+F10 sets in the next row. Plain F10 must bring them back
         // to 1024 and 2, so a start with the normal values would prove nothing.
         script::store.BigScreenHeight = 512;
         script::store.BigScreenFontPlus = 4;
       },
       {}, {"message: Grafik-Fontsize normal !"},
       [](TForm1&) { return script::store.BigScreenHeight == 1024 && script::store.BigScreenFontPlus == 2; }},
      {"CtrlF10LargerFonts", Qt::Key_F10, kCtrl, {}, {}, {"message: Grafik-Fontsize gr\xF6\xDF" "er !"},
       [](TForm1&) { return script::store.BigScreenHeight == 512 && script::store.BigScreenFontPlus == 4; }},
      {"CtrlF11TextSize", Qt::Key_F11, kCtrl, {}, {"2"}, {"input: Schriftgr\xF6\xDF" "en-\xC4nderung"},
       [](TForm1&) { return show::settings.FontSizeDelta == 2; }},
      {"F1", Qt::Key_F1, kPlain, {}, {}, {}, unchanged},
      {"CtrlF1", Qt::Key_F1, kCtrl, {}, {}, {}, unchanged},
      {"F3", Qt::Key_F3, kPlain, {}, {}, {}, unchanged},
      {"F9", Qt::Key_F9, kPlain, {}, {}, {}, unchanged},
      {"Escape", Qt::Key_Escape, kPlain, {}, {}, {}, unchanged},
      {"Hash", Qt::Key_NumberSign, kPlain, {}, {}, {}, unchanged},
      {"F11", Qt::Key_F11, kPlain, Set(show::showState.SettingsLocked), {}, {}, [](TForm1&) { return show::showState.SettingsLocked; }},
      {"ShiftF11", Qt::Key_F11, kShift, {}, {}, {}, unchanged},
  };
  return cases;
}

// Joins the started show with a table row as the test parameter. The tests are not defined on this
// class but on one subclass for each table.
class KeyTable : public StartedShow, public ::testing::WithParamInterface<KeyCase> {
 protected:
  // The order matters: the setup must come before the key, and the answers must be queued before
  // it too, because the boxes are answered while the key is being handled.
  void Run(const KeyCase& c) {
    if (c.setup) c.setup(*form1);
    // Appended one by one, so the queue keeps the row's order; the row for Shift+F2 needs "3" for
    // the transition and then "4" for its speed.
    for (const auto& a : c.answers) dialogs.answers.push_back(a);
    PressKey(form1.get(), c.key, c.mods, c.scanCode);
    // Compares the whole list, so a missing box, an additional one or a different order fails the
    // row.
    EXPECT_EQ(Boxes(), c.boxes);
    // An answer left over means that the key asked fewer questions than the row expects.
    EXPECT_TRUE(dialogs.answers.empty());
    EXPECT_TRUE(c.effect(*form1));
  }
};

// GoogleTest runs each TEST_P of a suite with every table instantiated for that suite, so each
// table has a class of its own. With a shared class the picture rows would also run as a question
// show.
class PictureShowKeys : public KeyTable {};
TEST_P(PictureShowKeys, DoWhatTheirRowSays) { Run(GetParam()); }
// The row names become part of the test names. They have to be unique within a table and may hold
// only letters, digits and underscores; without this function the rows would merely be numbered.
INSTANTIATE_TEST_SUITE_P(Table, PictureShowKeys, ::testing::ValuesIn(PictureShowCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class TextShowKeys : public KeyTable {};
TEST_P(TextShowKeys, DoWhatTheirRowSays) {
  // Set before Run, so that it already holds when the row's setup and the key are handled. This
  // flag alone turns the fixture's picture show into a question show.
  show::showState.AskShow = true;
  Run(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Table, TextShowKeys, ::testing::ValuesIn(TextShowCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The tables compare only the captions of input boxes; here the text and the preset value are
// checked as well.
TEST_F(StartedShow, TheGoToPageBoxNamesThePageItsSizeAndTheRange) {
  PressKey(form1.get(), Qt::Key_F9);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, "bild1.jpg");
  // The fixture is on index 0 of three pages, which the box gives as number 1 and the range 1 to
  // 3. The lines of the text are separated by "\r".
  EXPECT_EQ(dialogs.shown[0].text, "Nummer (1),  Abmessungen (40 x 30)\rSprung zur Bildnummer 1 bis 3\r ");
  EXPECT_EQ(dialogs.shown[0].preset, "1");
  PressKey(form1.get(), Qt::Key_F11, kShift);
  PressKey(form1.get(), Qt::Key_F11, kCtrl);
  // dialogs.shown keeps growing, so the zoom time is entry 1 and the acceleration entry 2. The
  // size is asserted because the lines below index into the list.
  ASSERT_EQ(dialogs.shown.size(), 3u);
  // Both ends belong to the range: the table expects 1001 to leave the zoom time at 10, while a
  // word that is no number is taken as 0 and accepted.
  EXPECT_EQ(dialogs.shown[1].text, " 0 bis 1000 (Standard = 10) ");
  EXPECT_EQ(dialogs.shown[1].preset, "10");
  EXPECT_EQ(dialogs.shown[2].text, " 1,2,3 (Standard = 1) ");
  EXPECT_EQ(dialogs.shown[2].preset, "1");
}

TEST_F(StartedShow, AKeyActsOnceWhenItIsLetGoAndOnlyAfterItsPressInTheWindow) {
  // Held down: the keyboard repeats press and release; only the last release counts.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier);
  // The last argument marks the event as an automatic repeat, which is how a release in the middle
  // of holding differs from the real one.
  QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_V, Qt::NoModifier, QString(), true);
  QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier, QString(), true);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::NoModifier);
  // The repeat events are sent twice each, which is possible because sendEvent neither deletes nor
  // takes over the event. The sequence holds three releases; if each of them acted, there would be
  // three messages instead of one.
  for (QKeyEvent* e : {&press, &repeatRelease, &repeatPress, &repeatRelease, &repeatPress, &release})
    QApplication::sendEvent(form1.get(), e);
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"Interner Videoplayer MIT Rahmen"});
  // A release whose press the window did not see does nothing.
  QApplication::sendEvent(form1.get(), &release);
  // Still the one message from before, so the single release added nothing.
  EXPECT_EQ(dialogs.Messages().size(), 1u);
  // "#" pressed, Shift pressed meanwhile: its release comes as "'" and is the same key.
  QKeyEvent hash(QEvent::KeyPress, Qt::Key_NumberSign, Qt::NoModifier, platform::GermanHashScanCode, 0x23, 0);
  // The key code has changed from "#" to "'" between press and release, and only the scan code is
  // the same. A comparison by key code would drop this release and the panel would stay closed.
  QKeyEvent shifted(QEvent::KeyRelease, Qt::Key_Apostrophe, Qt::ShiftModifier, platform::GermanHashScanCode, 0x27, 0);
  QApplication::sendEvent(form1.get(), &hash);
  QApplication::sendEvent(form1.get(), &shifted);
  EXPECT_TRUE(Shown(form1->Panel2));
  // Where "#" is Shift+3 and Shift is let go first, its release comes as "3": the same key.
  constexpr quint32 kThreeScanCode = 12;
  // The panel is open from the step before, so this "#" has to close it. The release arrives with
  // another key code and without Shift, and again only the scan code links the two.
  QKeyEvent shiftHash(QEvent::KeyPress, Qt::Key_NumberSign, Qt::ShiftModifier, kThreeScanCode, 0x23, 0);
  QKeyEvent three(QEvent::KeyRelease, Qt::Key_3, Qt::NoModifier, kThreeScanCode, 0x33, 0);
  QApplication::sendEvent(form1.get(), &shiftHash);
  QApplication::sendEvent(form1.get(), &three);
  // Closed only if the release of "3" was taken as the end of "#"; had it been ignored, the panel
  // would still be open.
  EXPECT_FALSE(Shown(form1->Panel2));
}

// Keys let go while a page command waits: the page-changing ones are
// ignored, the others run when the page is done.
TEST_F(StartedShow, ABusyPageIgnoresThePageKeysAndTheOthersWait) {
  // The function passed in plays the part of a page command. Keys pressed inside it are not
  // handled until it has returned.
  show::DispatchInput([&] {
    show::showState.ShowBusy = true;
    PressKey(form1.get(), Qt::Key_F1, kCtrl);
    PressKey(form1.get(), Qt::Key_F9);
    PressKey(form1.get(), Qt::Key_NumberSign);
    PressKey(form1.get(), Qt::Key_F8);
    // Not even F8 has opened its box yet, although the busy page does not make it drop the key.
    EXPECT_TRUE(dialogs.shown.empty());
    // Cleared before the command ends. The page keys must still have no effect afterwards, which
    // shows that they were dropped when they arrived and not just delayed until the page was free.
    show::showState.ShowBusy = false;
  });
  EXPECT_EQ(show::showState.PageIndex, 0);
  EXPECT_FALSE(Shown(form1->Panel2));
  EXPECT_TRUE(show::showState.ExtPlayerMode);
  // The one box is the message of F8. F9 would have added an input box.
  EXPECT_EQ(dialogs.shown.size(), 1u);
  // Not busy, a key that arrives meanwhile is only held back.
  show::DispatchInput([&] { PressKey(form1.get(), Qt::Key_F1, kCtrl); });
  // Ctrl+F1 has moved on from index 0, after the command returned.
  EXPECT_EQ(show::showState.PageIndex, 1);
}

// While a field has the focus the key events go to it first, so the window must get hold of them
// on the way.
TEST_F(StartedShow, KeysTypedIntoAFieldReachTheWindow) {
  QLineEdit* field = form1->Edits[0];
  field->show();
  PressKey(field, Qt::Key_V);
  EXPECT_TRUE(show::showState.VideoFrame);
  // In a cloze show V belongs to the answer.
  show::showState.ClozeShow = true;
  // Plain V only ever switches the frame on, and it is on already, so VideoFrame would be true in
  // either case. The message count below is what shows that this second V did nothing.
  PressKey(field, Qt::Key_V);
  EXPECT_TRUE(show::showState.VideoFrame);
  EXPECT_EQ(dialogs.Messages().size(), 1u);
}

TEST_F(StartedShow, WithoutAShowNoKeyActs) {
  // Ends the show but leaves the window open. F8 suits the check because in a running picture show
  // it works without any preparation and leaves two traces, a flag and a message.
  show::ResetShow();
  PressKey(form1.get(), Qt::Key_F8);
  EXPECT_FALSE(show::showState.ExtPlayerMode);
  EXPECT_TRUE(dialogs.shown.empty());
}

// The same key is pressed before and after F11: first it is refused, then it works. F11 itself
// opens no box, so exactly two messages are expected.
TEST_F(StartedShow, F11UnlocksTheSettingsOfALockedPageUntilTheNextPage) {
  show::showState.SettingsLocked = true;
  PressKey(form1.get(), Qt::Key_F4);
  PressKey(form1.get(), Qt::Key_F11);
  PressKey(form1.get(), Qt::Key_F4);
  EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{"Funktion gesperrt !",
                                                          "Ab n\xE4" "chstem Bild sind etwaige Untertitel ausgeblendet !"}));
  // A page with "gc" numbers locks them again.
  show::showState.PageTexts[1] = "Zwei,gc,1,5";
  // Goes from index 0 to index 1, so the text of that page has to be in place before the key is
  // pressed. F11 had cleared the lock, therefore it can only come from the new page.
  PressKey(form1.get(), Qt::Key_F1, kCtrl);
  EXPECT_TRUE(show::showState.SettingsLocked);
}

// The mixer is replaced by a small script that leaves a marker file, so the test can see that a
// program was really started and not just that its path was set.
TEST_F(StartedShow, F6StartsTheVolumeMixer) {
  const std::string marker = temp.Join("mixer-ran");
  const std::string script = temp.Join("mixer.sh");
  {
    // The inner block closes the file before the script is run; otherwise its text might still be
    // in the buffer.
    std::ofstream s(script);
    s << "#!/bin/sh\ntouch '" << marker << "'\n";
  }
  // A newly written file is not executable, and the script is started as a program.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  ::setenv("KORVANA_MIXER", script.c_str(), 1);
  PressKey(form1.get(), Qt::Key_F6);
  ::unsetenv("KORVANA_MIXER");
  // The path is taken from the environment variable when F6 is pressed, since the variable was set
  // only just before.
  EXPECT_EQ(env::paths.MixerProgram, script);
  // The script runs as a process of its own and may finish after the key has been handled. The
  // loop waits up to 200 times 10 ms, about two seconds, and stops as soon as the marker is there.
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_TRUE(dialogs.shown.empty());
  // A mixer that is not there is named, in both key tables.
  const std::string missing = temp.Join("kein-mixer");
  ::setenv("KORVANA_MIXER", missing.c_str(), 1);
  PressKey(form1.get(), Qt::Key_F6);
  // The same press now goes through the key table of the question show, which must report the
  // missing program in the same words.
  show::showState.AskShow = true;
  PressKey(form1.get(), Qt::Key_F6);
  ::unsetenv("KORVANA_MIXER");
  const std::string told = "\"" + missing + "\" nicht gefunden !";
  // One message for each press. The successful start before them left no box, so nothing else is
  // in the list.
  EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{told, told}));
}

// A click-test show in exam mode left by Escape: the pupil's protocol is kept.
TEST_F(StartedShow, EscapeKeepsTheProtocolOfAnExamBeforeTheShowEnds) {
  const std::string logs = temp.Join("DATALOG");
  // Sends the protocol to the temporary directory of the test. The directory is not created here,
  // so the show has to do that itself.
  script::store.DataLogDir = logs;
  show::showState.ClickTestShow = show::showState.ExamMode = true;
  // Three hits out of four targets, which the protocol must turn into the result 75.
  show::showState.TotalTargets = 4;
  show::showState.TotalHits = 3;
  // The reply to the first box, the one with the caption "Test"; it has to turn up in the protocol
  // as the pupil's name.
  dialogs.answers = {"Muster, Max"};
  PressKey(form1.get(), Qt::Key_Escape);
  EXPECT_FALSE(show::showState.ShowActive);
  EXPECT_EQ(endCalls, 0);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].caption, "Test");
  std::vector<std::filesystem::path> files;
  // directory_iterator throws when the directory does not exist. With this check a missing
  // protocol is reported as zero files by the assertion below.
  if (std::filesystem::exists(logs))
    for (const auto& e : std::filesystem::directory_iterator(logs)) files.push_back(e.path());
  // Has to stop the test on failure, because files[0] is used from here on. It also makes sure
  // that the protocol is written once only.
  ASSERT_EQ(files.size(), 1u);
  // The message names the stored file with its full path, so it can be compared only after the
  // file has been found.
  EXPECT_EQ(dialogs.shown[1].text,
            "Das Testprotokoll wurde nicht gedruckt.\rEs ist gespeichert in:\r" + files[0].string());
  std::ifstream in(files[0]);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The lines of the protocol end in "\r\n", and the check includes that ending. On failure the
  // whole text is printed.
  EXPECT_NE(text.find("Richtige Grafik-Klicks: 3 von 4\r\n"), std::string::npos) << text;
  // 3 of 4 is 75 percent. The line is compared only up to the number.
  EXPECT_NE(text.find("Ergebnis: 75"), std::string::npos) << text;
  EXPECT_NE(text.find("Name: Muster, Max\r\n"), std::string::npos) << text;
}

}  // namespace
