/*
 * Carries the reader's input from the navigator labels, the start button and the slideshow timer
 * to a page load. The handlers run through DispatchInput, which queues input arriving while
 * another handler is busy, because they share showState and a page load can let new input in. Each
 * one first checks the modes that lock it, then changes PageIndex and calls the paging or jump
 * functions. These clear the state of the page being left, load through ShowPage and afterwards
 * settle text and side panel. That order matters, since the steps after the load read the modes
 * again.
 */
#include "show/navigation.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <deque>
#include <utility>

#include "environment/systools.h"
#include "environment/tempfolder.h"
#include "formula/intconv.h"
#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "script/store.h"
#include "show/archive.h"
#include "show/form1.h"
#include "show/form8.h"
#include "show/form30.h"
#include "show/media.h"
#include "show/pageengine.h"
#include "show/pagetext.h"
#include "show/pictures.h"
#include "show/settings.h"
#include "show/finish.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/sidepicture.h"
#include "show/state.h"

namespace show {
namespace {

// --- Deferred input ---
int g_depth = 0;
// Waiting actions in order of arrival, each with its key; an empty key marks input that is not
// merged with equal entries.
std::deque<std::pair<std::string, std::function<void()>>> g_deferred;

// Counts running handlers by scope, so g_depth falls again on an early return or an exception. A
// count left too high would make DispatchInput queue input for good.
struct DepthGuard {
  DepthGuard() { ++g_depth; }
  ~DepthGuard() { --g_depth; }
};

void Message(const std::string& text) { platform::dialogs().Message(text); }

// An index outside the list gives an empty name instead of an invalid access, so callers may ask
// before the index has been clamped.
std::string PageFileAt(int index) {
  if (index < 0 || index >= static_cast<int>(showState.PageFiles.size())) return {};
  return showState.PageFiles[static_cast<std::size_t>(index)];
}

// Page rules that move the index by fixed steps must still name a page.
void ClampPageIndex() {
  // Without pages the index is 0 although it names nothing; ShowPage therefore tests PageCount
  // again before it loads.
  if (showState.PageCount <= 0) {
    showState.PageIndex = 0;
    return;
  }
  if (showState.PageIndex >= showState.PageCount) showState.PageIndex = showState.PageCount - 1;
  if (showState.PageIndex < 0) showState.PageIndex = 0;
}

// The common way to a page load in these functions: the clamp comes first, so LoadPage is not
// reached with an index outside 0 to PageCount - 1.
void ShowPage() {
  ClampPageIndex();
  if (showState.PageCount <= 0) return;
  LoadPage();
}

// Draws a new transition at indexes 1, 4, 7 and so on; the pages between keep the last kind drawn.
// It must run after PageIndex has moved, as it looks at the page to come.
void RandomTransitionStep() {
  if (showState.RandomTransition && showState.PageIndex % 3 == 1) showState.TransitionKind = 1 + platform::Random(8);
}

// Steps 3 and 4 of paging.
void BeforePageChange(TForm1& form) {
  // The caller has already moved PageIndex, while the panels and flags handled here still belong
  // to the page being left. They must be cleared before ShowPage, or the new page would start with
  // the old page's state.
  RandomTransitionStep();
  // A test never outlives its page text: when the text is already gone, its
  // answer fields and the answer panel go with it instead of floating over
  // the next page.
  if (showState.ClozePage && form.RichEdit2->isHidden()) ClosePageTest(form);
  if (form.Panel7->isVisible()) {
    form.Panel7->hide();
    form.Panel7->lower();
  }
  showState.PicPanelShown = false;
  showState.FunPage = showState.PageClicksUsed = showState.PageEvaluated = false;
}

// Step 6 of paging: the page text closes, or the picture joins the side panel.
void AfterPageChange(TForm1& form) {
  // Slideshow pages, and a title page with its own text, stay exactly as the load left them.
  // NormalMode is read after the load, so a mode changed while loading decides which branch runs.
  if (showState.SlideshowOn || (showState.TitlePage && showState.TitleRtfExists)) return;
  if (showState.NormalMode) {
    ClosePageText(form);
    showState.OverlayShown = false;
  } else if (showState.PageEntry != "media.jpg") {
    ShowPagePicture(form);
  }
}

}  // namespace

void HideManualAndPanel2(TForm1& form) {
  form.Memo7->hide();
  form.Panel2->hide();
}

bool JumpPrepare(TForm1& form) {
  // Happens ahead of the refusals, so even a jump refused further down has withdrawn BackAllowed.
  // After a jump is accepted BackAllowed can still be set only if the jump began outside
  // NormalMode.
  if (showState.NormalMode) showState.BackAllowed = false;
  if (showState.ExamMode) {
    Message(ExamModeMessage());
    return false;
  }
  if (showState.SlideshowOn) {
    Message(SlideshowMessage);
    return false;
  }
  // Refused without a message: something is still running, and a jump now would change the page
  // underneath it.
  if (showState.ShowBusy || showState.AnimRunning || showState.ExtPlayerRunning) return false;
  if (!showState.AtPage) {
    // Away from AtPage, a page with an open task, or a question block without BackAllowed, holds
    // the reader. With AtPage set this whole test is skipped.
    if ((!showState.BackAllowed && !showState.NormalMode) || (showState.SettingsLocked && showState.ClozePage) ||
        (showState.ClozePage || showState.FunPage || showState.ClickTestShow)) {
      Message(LockMessage);
      return false;
    }
  }
  if (showState.AtPage && showState.AskShow) {
    if (showState.PageIndex == 0 || showState.PageIndex == showState.PageCount) return false;
    // Setting ClozePage also makes TextBlockRepeat come out false at the end, so in an AskShow the
    // repeat is not requested by a jump.
    showState.ClozePage = true;
  }
  showState.MediaPanelShown = showState.ManualShown = false;
  form.Memo7->hide();
  if (showState.OverlayShown) {
    ClosePageText(form);
    showState.OverlayShown = false;
  }
  // A jump starts from normal mode even when it leaves a question block; JumpToQuestionBlock
  // switches the mode off again if the target is a block.
  if (!showState.NormalMode) {
    showState.NormalMode = true;
    showState.ExtraLocked = false;
    showState.TextMode = false;
  }
  // Evaluated last because ClozePage may have been set above. JumpFinish reads the result as one
  // of its reasons to enter the question blocks.
  showState.TextBlockRepeat = showState.AtPage && !showState.ClozePage;
  return true;
}

namespace {

// Steps 7 to 9 of a jump.
void JumpFinish(TForm1& form) {
  // The block must be chosen before the load, since this step can still move PageIndex away from
  // the first or last page. Without any of the three flags the page is loaded as an ordinary one.
  if (showState.AtPage || showState.BackAllowed || showState.TextBlockRepeat) JumpToQuestionBlock(form, true);
  JumpLoad(form);
}

}  // namespace

// Turns the page index into a block number one lower. In a show of 10 pages, index 0 becomes 1 and
// gives block 0; index 9 with offLastPage becomes 8 and gives block 7. Leaving NormalMode here
// makes JumpLoad show the picture in the side panel.
void JumpToQuestionBlock(TForm1& form, bool offLastPage) {
  if (showState.PageIndex < 2) showState.PageIndex = 1;
  if (offLastPage && showState.PageIndex == showState.PageCount - 1) showState.PageIndex = showState.PageCount - 2;
  ClampPageIndex();
  showState.TextBlockNo = showState.PageIndex - 1;
  showState.NormalMode = false;
  form.Panel6->hide();
  form.Panel7->hide();
}

void JumpLoad(TForm1& form) {
  ClampPageIndex();
  showState.PagePicture = PageFileAt(showState.PageIndex);
  // The picture is fitted again only when the wanted setting differs from the one in force, which
  // a zoom or an earlier page may have left behind.
  if (showState.FitPicture != showState.PictureOversize) {
    showState.FitPicture = showState.PictureOversize;
    FitAndCenter(form.Image1, showState.FitPicture);
  }
  form.Panel2->hide();
  showState.FunPage = showState.PageClicksUsed = showState.PageEvaluated = showState.MediaContinues = false;
  ShowPage();
  // Same exception as in AfterPageChange: these pages get neither a closed text nor a side
  // picture.
  if (showState.SlideshowOn || (showState.TitlePage && showState.TitleRtfExists)) return;
  if (showState.NormalMode) {
    // Dropping the mode here lets the next block run in the same call, so at AtPage without a
    // cloze page the text is closed and the picture then shown.
    if (showState.AtPage && !showState.ClozePage) showState.NormalMode = false;
    ClosePageText(form);
    showState.OverlayShown = false;
  }
  // Deliberately a second test and not an else, because NormalMode may have changed just above.
  if (!showState.NormalMode) {
    if (showState.PageEntry != "media.jpg") ShowPagePicture(form);
    if (showState.AtPage && !showState.ClozePage) showState.NormalMode = false;
  }
}

namespace {

// Text already as long as the width is returned unchanged; the test also keeps the unsigned
// subtraction from wrapping round.
std::string PadRight(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// Joins the lines with carriage returns between a title line above and below, with none at the
// end. Width counts bytes, which equals characters here because the umlauts are written as single
// bytes.
std::string Banner(const std::vector<std::string>& lines, std::size_t width) {
  const std::string title = "  KORVANA 19.8";
  std::string text = title;
  for (const std::string& l : lines) text += "\r" + PadRight(l, width);
  text += "\r" + title;
  return text;
}

}  // namespace

// Runs the action at once when nothing else is running, and afterwards works off what was queued
// meanwhile. If an action throws, the remaining entries stay queued until a later dispatch drains
// them.
void DispatchInput(const std::function<void()>& action, const std::string& key) {
  if (g_depth > 0) {
    // Compares with waiting entries only, not with the running one: a timer tick arriving during
    // its own handler is queued once, and further ticks are dropped until that entry is taken out.
    if (!key.empty())
      for (const auto& d : g_deferred)
        if (d.first == key) return;
    g_deferred.emplace_back(key, action);
    return;
  }
  {
    DepthGuard guard;
    action();
  }
  while (!g_deferred.empty()) {
    // Taken out of the queue before it runs, because the action may itself append entries. Those
    // land at the end and are handled by this same loop, in order of arrival.
    auto next = std::move(g_deferred.front());
    g_deferred.pop_front();
    DepthGuard guard;
    next.second();
  }
}

bool InputBusy() { return g_depth > 0; }

// Must be called outside a dispatched action: a guard still alive would count down from the 0 set
// here and leave g_depth at -1.
void ResetNavigation() {
  g_deferred.clear();
  g_depth = 0;
}

void AssignBanners() {
  // Some words are split into two literals, such as the one with \xFC followed by "ckw". A hex
  // escape takes in every hex digit after it, so a following c or e would become part of the
  // character code. Keep the split when editing these texts.
  banners.BannerPictures = Banner(
      {" [G]   Sprung zu einem Bild", " [>]   Bild vorw\xE4rts", " [<]   Bild r\xFC" "ckw\xE4rts",
       " [T]   Optionaler Text ein/aus", " [R]   Rotation nach rechts", " [L]   Rotation nach links",
       " [D]   Bild/Text drucken", " [~]  Slideshow ein/aus", " [?]   Hilfstext einblenden",
       " [M]  Interner Media-Player ein/aus", " [V]   Voice-Recorder ein/aus",
       " [W]  Originale Bildseite wiederholen", " [E]   Show beenden", " ", " [F1]  Bildformat einstellen",
       " [F2]  Bildeigenschaften", " [Shift F2] Blendenauswahl", " [F3]  Slideshow ein/aus",
       " [Shift F3] Bilddarbietungszeit", " [F4]  Untertitel ein/aus", " [Shift F4] Navigator ein/aus",
       " (Navigator mit Maus verschiebbar)", " [F5]  Hintergrundsound ein/aus", " [F6]  Lautst\xE4rke regulieren",
       " [F7]  Interner Media-Player ein/aus", " [F8]  Externer Player ein/aus", " [Alt] Videogr\xF6\xDF" "e \xE4ndern",
       " [V]   Videorahmen \xE4ndern", " [#]  Helligkeit/Kontrast \xE4ndern", " [Z]   Bild vergr\xF6\xDF" "ern (Zoom)",
       " [W]  Originale Bildseite wiederholen", "        (und Zoom aufheben)", " ",
       " Hinweis: W\xE4hrend Slideshows wird bei", " externen Videos mit [>] fortgesetzt!"},
      38);
  banners.BannerAuto = Banner({" ", "       Slideshow automatisch gestartet", "       [ > ]  Eine Bildseite weiter",
                       "       [ T ]  Optionaler Text ein/aus", "       [ ~ ]  Slideshow unterbrechen", " "},
                      39);
  banners.BannerText = Banner(
      {" ", " [G]   Sprung zu einer Seite", " [>]   Seite vorw\xE4rts", " [<]   Seite r\xFC" "ckw\xE4rts",
       " [T]   Optionaler Text ein/aus", "         oder optionale Grafik ein/aus", " [D]   Grafik/Text drucken",
       " [~]   Slideshow ein/aus", " [?]    Hilfstext einblenden", " [M]   Interner Media-Player ein/aus",
       " [V]   Voice-Recorder ein/aus", " [W]  Seite wiederholen", " [Z]   Grafik zoomen", " [E]   Show beenden",
       " ", " [F10]  Grafik-Schrift normalisieren", " [Strg F10] Grafik-Schrift gr\xF6\xDF" "er",
       " [Strg F11] Text-Schriftgr\xF6\xDF" "e \xE4ndern", " ", " [F6]   Lautst\xE4rke \xE4ndern", " "},
      38);
}

namespace {
std::string EditorBanner() {
  return Banner({"    ", " [F1]  => Mathematik-Befehl ausf\xFChren", "          (Step-Modus)", "          (vorher [F2])",
                 "    ", " [F2]   Skript und Grafik l\xF6schen", " [F3]   Mathematik-Skript komprimieren",
                 " [F4]   Grafik ein-/ausblenden", "    ", " [F5]   Hilfetext ein-/ausblenden",
                 " [F6]   Hilfetext drucken", "    ", " [F7]   Mathematik-Skript speichern",
                 " [F8]   Mathematik-Skript laden", "    ", " [F9]   Demo-Skript ausw\xE4hlen", "    ",
                 " [F10] => Skript alternativ ausf\xFChren", "           (Skript-Modus)", "           (nachher [W])",
                 "    ", " [F11] => Skript direkt ausf\xFChren", "           (Skript-Modus)", "    ",
                 " [Shift F11]  Startseite anzeigen !", "    ", " Hinweis: Ein rechter Mausklick in",
                 " die Grafik zeigt die Koordinaten des", " Bildpunktes an.", "    "},
                40);
}
}  // namespace

// Form8 runs modally and hands its outcome back through showArchive, which is why the error code
// and target folder are read only after it closes. Without a Form8 the values already there
// decide.
void StartShow(TForm1& form) {
  form.Memo1->hide();
  showArchive.ArchiveAutoMode = true;
  if (Form8) Form8->ShowModal();
  bool cancel = showArchive.ArchiveIoError == 1;
  // A list without pages has nothing to show.
  if (!cancel && form.RichEdit1->document()->isEmpty()) cancel = true;
  // Undoes what the attempt set up, so another start begins without the old error and with the
  // folder back at LaunchDir.
  if (cancel) {
    showArchive.ArchiveIoError = 0;
    showArchive.ArchiveAutoMode = false;
    formState.ShowDir = formState.LaunchDir;
    Message(CancelMessage);
    return;
  }
  // Set before the show is prepared and loaded, as the handlers below look up pictures and
  // background sound in ShowDir.
  formState.ShowDir = showArchive.ShowTargetFolder;
  PrepareShow();
  ShowPage();
}

void ShowNextPage(TForm1& form) {
  // Question and click-test shows end instead of wrapping. With 10 pages, going on from index 8
  // sets LastPageReached and shows index 9; going on from index 9 finishes the show. Other shows
  // go from 9 back to 0.
  if (showState.AskShow || showState.ClickTestShow) {
    if (showState.PageIndex == showState.PageCount - 2) showState.LastPageReached = true;
    if (showState.PageIndex >= showState.PageCount - 1) {
      FinishShow(true);
      return;
    }
  }
  showState.ManualShown = false;
  ++showState.PageIndex;
  if (showState.PageIndex >= showState.PageCount) showState.PageIndex = 0;
  BeforePageChange(form);
  ShowPage();
  AfterPageChange(form);
}

void ShowPreviousPage(TForm1& form) {
  // Once the last page of a question or click-test show has been reached there is no way back: the
  // backward step finishes the show instead.
  if (showState.LastPageReached) {
    FinishShow(false);
    return;
  }
  showState.ManualShown = false;
  --showState.PageIndex;
  // Going back from the first page leads to the last one, but at AtPage to index 1.
  if (showState.PageIndex < 0) showState.PageIndex = showState.AtPage ? 1 : showState.PageCount - 1;
  BeforePageChange(form);
  if (showState.ForceExtra) showState.ExtraMode = true;
  // ForceExtra is applied first so that it counts here too. Going back takes two off the block
  // number, for example 5 to 3, while the repeat in Label8Click takes off one; 0 and 1 are left
  // alone.
  if (showState.ExtraMode && showState.TextBlockNo > 1) showState.TextBlockNo -= 2;
  ShowPage();
  AfterPageChange(form);
}

void JumpToPage(TForm1& form) {
  if (!JumpPrepare(form)) return;
  JumpFinish(form);
}

// The caller sets SlideshowOn beforehand; this function only carries the new state out.
void ControlSlideshow(TForm1& form) {
  form.Panel2->hide();
  if (showState.SlideshowOn) {
    if (!showState.ClozePage) showState.TextBlockRepeat = true;
    std::string answer = platform::dialogs().InputBox(
        "Darbietungszeit (3 bis 10 Sekunden)",
        "Automatische Slideshow steuern\rmit verschiebbarer Navigatorleiste.\r ", "5");
    formula::IntResult r = formula::IntegerConversion(env::Trim(answer));
    // Input that is no number or lies outside 3 to 10 falls back to 5 instead of being moved to
    // the nearest limit: "7" gives 7000 ms, "12" gives 5000 ms.
    int seconds = (r.ok() && r.value >= 3 && r.value <= 10) ? r.value : 5;
    showState.SlideTime = seconds * 1000;
    showState.PagePicture = PageFileAt(showState.PageIndex);
    ShowPage();
    form.Timer1->SetInterval(showState.SlideTime);
    form.Timer1->SetEnabled(true);
  } else {
    form.Timer1->SetEnabled(false);
    Message("Slideshow angehalten .....");
  }
}

// --- The show window's handlers ---

void TForm1::WireHandlers() {
  // Clicks are passed without a key, so each one is kept if it has to wait. The actions capture
  // this, so the window must outlive any entry still queued.
  QObject::connect(Button1, &QPushButton::clicked, this, [this] { DispatchInput([this] { Button1Click(); }); });
  auto wire = [this](platform::ClickLabel* label, void (TForm1::*handler)()) {
    label->onClick = [this, handler] { DispatchInput([this, handler] { (this->*handler)(); }); };
  };
  wire(Label26, &TForm1::Label26Click);
  wire(Label4, &TForm1::Label4Click);
  wire(Label5, &TForm1::Label5Click);
  wire(Label12, &TForm1::Label12Click);
  wire(Label27, &TForm1::Label27Click);
  wire(Label7, &TForm1::Label7Click);
  wire(Label8, &TForm1::Label8Click);
  wire(Label28, &TForm1::Label28Click);
  wire(Label9, &TForm1::Label9Click);
  wire(Label23, &TForm1::Label23Click);
  wire(Label10, &TForm1::Label10Click);
  wire(Label6, &TForm1::Label6Click);
  // The key keeps ticks from piling up during a long page load, which would otherwise make the
  // slideshow race through pages afterwards.
  Timer1->OnTimer = [this] { DispatchInput([this] { Timer1Timer(); }, "Timer1"); };
}

void TForm1::Button1Click() {
  // A second click queued behind the first start finds the show running.
  if (showState.ShowActive) return;
  StartShow(*this);
}

void TForm1::Timer1Timer() {
  // A tick may have been waiting in the queue when the slideshow was stopped; it switches the
  // timer off and leaves the page alone.
  if (!showState.SlideshowOn) {
    Timer1->SetEnabled(false);
    return;
  }
  const bool playing = MediaPlaying();
  // These three tests hold the page while its sound or video is still running. The timer stays on,
  // so the next tick asks again and the page can last longer than SlideTime.
  if (showState.ExtPlayerRunning && !showState.MediaIsWmv && !showState.PageHasSound) return;
  if (showState.ExtPlayerMode && (showState.MediaIsMp3 || showState.ExtPlayerRunning) && !showState.PageHasSound) return;
  if (playing && (showState.PageHasSound || showState.MediaIsWmv)) return;
  // Background sound that has run out is started again here; playing was read before, so a medium
  // still running is not interrupted.
  if (showState.BacksoundExists && !playing) PlayMedia(platform::ResolveNoCase(formState.ShowDir, showState.BacksoundFile));
  if (showState.OverlayShown) {
    ClosePageText(*this);
    showState.OverlayShown = false;
  }
  ++showState.PageIndex;
  if (showState.PageIndex >= showState.PageCount) showState.PageIndex = 0;
  RandomTransitionStep();
  ShowPage();
}

void TForm1::Label4Click() {
  // The info block closes even when the step itself is refused below.
  CloseInfotext(*this);
  if (showState.ExamMode && showState.ClozePage && !showState.PageEvaluated) {
    Message(GradingMessage);
    return;
  }
  if (showState.ShowBusy || showState.AnimRunning) return;
  showState.MediaPanelShown = false;
  HideManualAndPanel2(*this);
  ShowNextPage(*this);
  // ShowNextPage may have finished the show, and the jump below must not load a page after that.
  if (!showState.ShowActive) return;
  // Takes the reader into the question blocks once, on arriving at one of the first two pages.
  // StartJumpDone is set even if JumpPrepare refuses, so the jump is not tried again at the next
  // click.
  if (showState.AskShow && (showState.AtPage || showState.BackAllowed) && showState.PageIndex < 2 && !showState.StartJumpDone) {
    JumpToPage(*this);
    showState.StartJumpDone = true;
  }
}

void TForm1::Label5Click() {
  CloseInfotext(*this);
  if (showState.SlideshowOn) {
    Message(SlideshowMessage);
    return;
  }
  if (showState.ShowBusy || showState.AnimRunning) return;
  // Exam mode refuses in every case; the other reasons all apply only away from AtPage.
  if (showState.ExamMode || (!showState.BackAllowed && !showState.AtPage) || (showState.SettingsLocked && showState.ClozePage && !showState.AtPage) ||
      ((showState.ClozePage || showState.FunPage) && !showState.AtPage)) {
    Message(LockMessage);
    return;
  }
  // Index 1 is where the blocks begin (see JumpToQuestionBlock), so in ExtraMode going further
  // back is ignored without a message.
  if (showState.ExtraMode && showState.PageIndex == 1) return;
  showState.MediaPanelShown = false;
  HideManualAndPanel2(*this);
  showState.MediaContinues = false;
  ShowPreviousPage(*this);
}

void TForm1::Label26Click() {
  CloseInfotext(*this);
  if (!JumpPrepare(*this)) return;
  std::string range;
  // The index moves to 1 before the prompt is built, so name and suggested number belong to page
  // 2. With 12 pages the range reads 2 to 11, leaving out the first and last page.
  if (showState.AskShow || showState.PageLinkJump) {
    showState.PageIndex = 1;
    range = "Sprung zur Bildnummer 2 bis " + std::to_string(showState.PageCount - 1);
  } else {
    range = "Sprung zur Bildnummer 1 bis " + std::to_string(showState.PageCount);
  }
  const std::string n = std::to_string(showState.PageIndex + 1);
  const std::string size = std::to_string(pictureState.PageJpeg.Width()) + " x " + std::to_string(pictureState.PageJpeg.Height());
  const std::string prompt = "Nummer (" + n + "),  Abmessungen (" + size + ")\r" + range + "\r ";
  // Cleared only after the jump was accepted; a refused click leaves the request standing.
  showState.PageLinkJump = false;
  std::string answer =
      platform::dialogs().InputBox(formula::LowerText(env::Trim(PageFileAt(showState.PageIndex))), prompt, n);
  int page = formula::IntegerValue(answer);
  // Limited to the whole show, not to the narrower range in the prompt. Typing 12 of 12 pages
  // gives index 11, which JumpToQuestionBlock then lowers to 10 if JumpFinish calls it.
  if (page < 1) page = 1;
  if (page > showState.PageCount) page = showState.PageCount;
  showState.PageIndex = page - 1;
  JumpFinish(*this);
}

void TForm1::Label12Click() {
  // In script and cloze shows the label switches Panel7 instead of the page text. PanelPage
  // remembers where the panel was hidden, so it comes back only on that same page and not with old
  // content on another.
  if (script::store.ShowScriptPage || showState.ClozeShow) {
    if (Panel7->isVisible()) {
      Panel7->hide();
      showState.PanelPage = showState.PageIndex;
    } else if (showState.PanelPage == showState.PageIndex) {
      Panel7->show();
    }
    return;
  }
  if (showState.SlideshowOn) {
    Message(SlideshowMessage);
    return;
  }
  if (!showState.NormalMode) {
    Message(LockMessage);
    return;
  }
  if (showState.ShowBusy || showState.AnimRunning || showState.ExtPlayerRunning || showState.TitlePage) return;
  showState.OverlayShown = !showState.OverlayShown;
  if (showState.OverlayShown) {
    ShowPageText(*this);
    PreparePageTest(*this);
  } else {
    ClosePageText(*this);
  }
  // The info block goes with the text: InfotextShown says whether a block
  // is shown (a page may have none), so it is set by showing one.
  if (showState.InfotextExists) {
    if (showState.OverlayShown)
      ShowInfotext(*this);
    else
      CloseInfotext(*this);
  }
  // An enlarged picture is loaded anew after the text has been switched on or off.
  if (showState.ZoomFactor > 1) ShowPage();
}

void TForm1::Label27Click() {
  if (showState.ZoomFactor > 1 || showState.ExtPlayerMode) return;
  if (showState.SlideshowOn) {
    Message(SlideshowMessage);
    return;
  }
  if (!showState.MediaIsMp3 && !showState.ExtPlayerRunning) return;
  if (showState.FileExt == ".wmv" && env::IsWindowsVersion5()) return;
  ToggleMediaPanel();
}

void TForm1::Label7Click() {
  if (showState.ZoomFactor > 1) return;
  if (showState.SlideshowOn) {
    Message(SlideshowMessage);
    return;
  }
  if (showState.ShowBusy || showState.AnimRunning) return;
  ShowRecorder();
}

void TForm1::Label8Click() {
  // While zoomed, the first click only takes the zoom back; it needs a second click to repeat the
  // page.
  if (showState.ZoomFactor > 1) {
    Image1->hide();
    FitAndCenter(Image1, true);
    Image1->show();
    showState.ZoomFactor = 1.0;
    return;
  }
  showState.ZoomFactor = 1.0;
  if (showState.ExamMode) {
    Message(LockMessage);
    return;
  }
  if (showState.ScriptAltRun) {
    // After the alternative run the editor gets its saved text back.
    RichEdit2->clear();
    RichEdit3->setAcceptRichText(false);
    CopyRichText(RichEdit3, RichEdit2);
    Panel7->move(formState.SidePanelLeft, formState.SidePanelTop);
    Panel7->hide();
    // Painted over in the button colour so that the side panel does not show the last graphic when
    // it next opens.
    Image5->picture.fill(palette().color(QPalette::Button));
    Image5->update();
    RichEdit2->show();
    RichEdit2->setFocus();
    showState.ScriptAltRun = false;
    return;
  }
  if (showState.SlideshowOn) {
    Message(SlideshowMessage);
    return;
  }
  // Star and plus tasks are exempt from the cloze lock and the side-panel lock, so such a page can
  // be repeated, unless its clicks are used or it is a script or fun page.
  if (showState.PageClicksUsed || showState.ScriptMode || showState.FunPage || (showState.ClozePage && !showState.StarTaskPage && !showState.PlusTaskPage) ||
      (showState.PicPanelShown && !showState.StarTaskPage && !showState.PlusTaskPage && !showState.PageLinkUsed)) {
    Message(LockMessage);
    return;
  }
  Panel2->hide();
  showState.PagePicture = PageFileAt(showState.PageIndex);
  if (showState.FitPicture != showState.PictureOversize) {
    showState.FitPicture = showState.PictureOversize;
    FitAndCenter(Image1, showState.FitPicture);
  }
  showState.PageEvaluated = false;
  // Steps one block back so that the repeat does not move on from the block being shown.
  if (showState.ExtraMode) --showState.TextBlockNo;
  ShowPage();
  if (Panel7->isVisible()) Panel7->raise();
}

void TForm1::Label28Click() {
  if (showState.SlideshowOn || showState.TitlePage || showState.ExtPlayerRunning || showState.PageEntry == "backgraph.jpg" || showState.ClickPageActive) return;
  if (showState.PagePicture.empty() || !platform::FindNoCase(formState.ShowDir, showState.PagePicture)) return;
  // Here the side picture is enlarged, not the main one. The first click gives 1.2 and resizes it;
  // the small tolerance absorbs floating-point error. Outside a script page the factor returns to
  // 1.0, so every click starts afresh. On a script page it stays, and a second click reaches 1.4
  // without enlarging further.
  if (showState.AskShow && !showState.FunPage) {
    showState.ZoomFactor += 0.2;
    if (showState.ZoomFactor <= 1.2 + 1e-9) {
      if (!showState.SidePictureFile.empty())
        ShowPanelPicture(*this, showState.SidePictureFile);
      else
        ShowPagePicture(*this);
      ResizePicture(Image5, Image2, showState.ZoomFactor);
      Panel7->resize(Image5->width() + 20, Image5->height() + 20);
      if (!script::store.ShowScriptPage) showState.ZoomFactor = 1.0;
    }
    return;
  }
  // Each click adds a tenth, with no upper limit here. The picture is set again from PageJpeg
  // before resizing, because the factor is counted from the original and not from the previous
  // step.
  showState.ZoomFactor += 0.1;
  Image1->hide();
  Image1->SetPicture(pictureState.PageJpeg.Picture());
  ResizePicture(Image1, Image2, showState.ZoomFactor);
  FitAndCenter(Image1, false);
  Image1->show();
  for (QScrollBar* bar : {ScrollBox1->horizontalScrollBar(), ScrollBox1->verticalScrollBar()}) {
    // Scrolls to the middle so the centre of the enlarged picture is in view: a range of 0 to 300
    // gives 150, and a bar without range is set to 0.
    int middle = (bar->maximum() - bar->minimum()) / 2;
    bar->setValue(middle > 0 ? bar->minimum() + middle : 0);
  }
}

void TForm1::Label9Click() {
  if (showState.ZoomFactor > 1) return;
  if (SettingsMenuRefused()) return;
  OpenSettingsMenu();
}

void TForm1::Label23Click() {
  // Built at each click, while the other banners are set once by AssignBanners.
  banners.BannerEditor = EditorBanner();
  if (showState.ScriptMode) {
    showState.ManualShown = false;
    Memo7->hide();
    Message(banners.BannerEditor);
  } else if (showState.ShowActive) {
    Message(showState.AskShow ? banners.BannerText : banners.BannerPictures);
  }
}

void TForm1::Label10Click() {
  // The manual closes even when the show is too busy to be finished.
  showState.ManualShown = false;
  Memo7->hide();
  if (showState.ShowBusy || showState.AnimRunning) return;
  FinishShow(true);
}

}  // namespace show
