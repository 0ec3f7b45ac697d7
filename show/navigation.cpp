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
#include "show/showcalls.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/state.h"

namespace show {
namespace {

// --- Deferred input ---
int g_depth = 0;
std::deque<std::pair<std::string, std::function<void()>>> g_deferred;

struct DepthGuard {
  DepthGuard() { ++g_depth; }
  ~DepthGuard() { --g_depth; }
};

void Message(const std::string& text) { platform::dialogs().Message(text); }

std::string PageFileAt(int index) {
  if (index < 0 || index >= static_cast<int>(PageFiles.size())) return {};
  return PageFiles[static_cast<std::size_t>(index)];
}

// Page rules that move the index by fixed steps must still name a page.
void ClampPageIndex() {
  if (PageCount <= 0) {
    PageIndex = 0;
    return;
  }
  if (PageIndex >= PageCount) PageIndex = PageCount - 1;
  if (PageIndex < 0) PageIndex = 0;
}

void ShowPage() {
  ClampPageIndex();
  if (PageCount <= 0) return;
  LoadPage();
}

void RandomTransitionStep() {
  if (RandomTransition && PageIndex % 3 == 1) TransitionKind = 1 + platform::Random(8);
}

// Steps 3 and 4 of paging.
void BeforePageChange() {
  RandomTransitionStep();
  // A test never outlives its page text: when the text is already gone, its
  // answer fields and the answer panel go with it instead of floating over
  // the next page.
  if (Form1 && ClozePage && Form1->RichEdit2->isHidden()) ClosePageTest();
  if (Form1 && Form1->Panel7->isVisible()) {
    Form1->Panel7->hide();
    Form1->Panel7->lower();
  }
  PicPanelShown = false;
  FunPage = PageClicksUsed = PageEvaluated = false;
}

// Step 6 of paging: the page text closes, or the picture joins the side panel.
void AfterPageChange() {
  if (SlideshowOn || (TitlePage && TitleRtfExists)) return;
  if (NormalMode) {
    ClosePageText();
    OverlayShown = false;
  } else if (PageEntry != "media.jpg") {
    ShowPagePicture();
  }
}

void HideManualAndPanel2() {
  if (!Form1) return;
  Form1->Memo7->hide();
  Form1->Panel2->hide();
}

}  // namespace

bool JumpPrepare() {
  if (NormalMode) BackAllowed = false;
  if (ExamMode) {
    Message(ExamModeMessage());
    return false;
  }
  if (SlideshowOn) {
    Message(SlideshowMessage);
    return false;
  }
  if (ShowBusy || AnimRunning || ExtPlayerRunning) return false;
  if (!AtPage) {
    if ((!BackAllowed && !NormalMode) || (SettingsLocked && ClozePage) ||
        (ClozePage || FunPage || ClickTestShow)) {
      Message(LockMessage);
      return false;
    }
  }
  if (AtPage && AskShow) {
    if (PageIndex == 0 || PageIndex == PageCount) return false;
    ClozePage = true;
  }
  MediaPanelShown = ManualShown = false;
  if (Form1) Form1->Memo7->hide();
  if (OverlayShown) {
    ClosePageText();
    OverlayShown = false;
  }
  if (!NormalMode) {
    NormalMode = true;
    ExtraLocked = false;
    TextMode = false;
  }
  TextBlockRepeat = AtPage && !ClozePage;
  return true;
}

namespace {

// Steps 7 to 9 of a jump.
void JumpFinish() {
  if (AtPage || BackAllowed || TextBlockRepeat) JumpToQuestionBlock(true);
  JumpLoad();
}

}  // namespace

void JumpToQuestionBlock(bool offLastPage) {
  if (PageIndex < 2) PageIndex = 1;
  if (offLastPage && PageIndex == PageCount - 1) PageIndex = PageCount - 2;
  ClampPageIndex();
  TextBlockNo = PageIndex - 1;
  NormalMode = false;
  if (Form1) {
    Form1->Panel6->hide();
    Form1->Panel7->hide();
  }
}

void JumpLoad() {
  ClampPageIndex();
  PagePicture = PageFileAt(PageIndex);
  if (FitPicture != PictureOversize) {
    FitPicture = PictureOversize;
    if (Form1) FitAndCenter(Form1->Image1, FitPicture);
  }
  if (Form1) Form1->Panel2->hide();
  FunPage = PageClicksUsed = PageEvaluated = MediaContinues = false;
  ShowPage();
  if (SlideshowOn || (TitlePage && TitleRtfExists)) return;
  if (NormalMode) {
    if (AtPage && !ClozePage) NormalMode = false;
    ClosePageText();
    OverlayShown = false;
  }
  if (!NormalMode) {
    if (PageEntry != "media.jpg") ShowPagePicture();
    if (AtPage && !ClozePage) NormalMode = false;
  }
}

namespace {

std::string PadRight(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string Banner(const std::vector<std::string>& lines, std::size_t width) {
  const std::string title = "  KORVANA 19.8";
  std::string text = title;
  for (const std::string& l : lines) text += "\r" + PadRight(l, width);
  text += "\r" + title;
  return text;
}

}  // namespace

void DispatchInput(const std::function<void()>& action, const std::string& key) {
  if (g_depth > 0) {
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
    auto next = std::move(g_deferred.front());
    g_deferred.pop_front();
    DepthGuard guard;
    next.second();
  }
}

bool InputBusy() { return g_depth > 0; }

void ResetNavigation() {
  g_deferred.clear();
  g_depth = 0;
}

void AssignBanners() {
  BannerPictures = Banner(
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
  BannerAuto = Banner({" ", "       Slideshow automatisch gestartet", "       [ > ]  Eine Bildseite weiter",
                       "       [ T ]  Optionaler Text ein/aus", "       [ ~ ]  Slideshow unterbrechen", " "},
                      39);
  BannerText = Banner(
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

void StartShow() {
  if (Form1) Form1->Memo1->hide();
  showArchive.ArchiveAutoMode = true;
  if (Form8) Form8->ShowModal();
  bool cancel = showArchive.ArchiveIoError == 1;
  // A list without pages has nothing to show.
  if (!cancel && Form1 && Form1->RichEdit1->document()->isEmpty()) cancel = true;
  if (cancel) {
    showArchive.ArchiveIoError = 0;
    showArchive.ArchiveAutoMode = false;
    ShowDir = LaunchDir;
    Message(CancelMessage);
    return;
  }
  ShowDir = showArchive.ShowTargetFolder;
  PrepareShow();
  ShowPage();
}

void ShowNextPage() {
  if (AskShow || ClickTestShow) {
    if (PageIndex == PageCount - 2) LastPageReached = true;
    if (PageIndex >= PageCount - 1) {
      FinishShow(true);
      return;
    }
  }
  ManualShown = false;
  ++PageIndex;
  if (PageIndex >= PageCount) PageIndex = 0;
  BeforePageChange();
  ShowPage();
  AfterPageChange();
}

void ShowPreviousPage() {
  if (LastPageReached) {
    FinishShow(false);
    return;
  }
  ManualShown = false;
  --PageIndex;
  if (PageIndex < 0) PageIndex = AtPage ? 1 : PageCount - 1;
  BeforePageChange();
  if (ForceExtra) ExtraMode = true;
  if (ExtraMode && TextBlockNo > 1) TextBlockNo -= 2;
  ShowPage();
  AfterPageChange();
}

void JumpToPage() {
  if (!JumpPrepare()) return;
  JumpFinish();
}

void ControlSlideshow() {
  if (Form1) Form1->Panel2->hide();
  if (SlideshowOn) {
    if (!ClozePage) TextBlockRepeat = true;
    std::string answer = platform::dialogs().InputBox(
        "Darbietungszeit (3 bis 10 Sekunden)",
        "Automatische Slideshow steuern\rmit verschiebbarer Navigatorleiste.\r ", "5");
    formula::IntResult r = formula::IntegerConversion(env::Trim(answer));
    int seconds = (r.ok() && r.value >= 3 && r.value <= 10) ? r.value : 5;
    SlideTime = seconds * 1000;
    PagePicture = PageFileAt(PageIndex);
    ShowPage();
    if (Form1) {
      Form1->Timer1->SetInterval(SlideTime);
      Form1->Timer1->SetEnabled(true);
    }
  } else {
    if (Form1) Form1->Timer1->SetEnabled(false);
    Message("Slideshow angehalten .....");
  }
}

// --- The show window's handlers ---

void TForm1::WireHandlers() {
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
  Timer1->OnTimer = [this] { DispatchInput([this] { Timer1Timer(); }, "Timer1"); };
}

void TForm1::Button1Click() {
  // A second click queued behind the first start finds the show running.
  if (ShowActive) return;
  StartShow();
}

void TForm1::Timer1Timer() {
  if (!SlideshowOn) {
    Timer1->SetEnabled(false);
    return;
  }
  const bool playing = MediaPlaying();
  if (ExtPlayerRunning && !MediaIsWmv && !PageHasSound) return;
  if (ExtPlayerMode && (MediaIsMp3 || ExtPlayerRunning) && !PageHasSound) return;
  if (playing && (PageHasSound || MediaIsWmv)) return;
  if (BacksoundExists && !playing) PlayMedia(platform::ResolveNoCase(ShowDir, BacksoundFile));
  if (OverlayShown) {
    ClosePageText();
    OverlayShown = false;
  }
  ++PageIndex;
  if (PageIndex >= PageCount) PageIndex = 0;
  RandomTransitionStep();
  ShowPage();
}

void TForm1::Label4Click() {
  CloseInfotext();
  if (ExamMode && ClozePage && !PageEvaluated) {
    Message(GradingMessage);
    return;
  }
  if (ShowBusy || AnimRunning) return;
  MediaPanelShown = false;
  HideManualAndPanel2();
  ShowNextPage();
  if (!ShowActive) return;
  if (AskShow && (AtPage || BackAllowed) && PageIndex < 2 && !StartJumpDone) {
    JumpToPage();
    StartJumpDone = true;
  }
}

void TForm1::Label5Click() {
  CloseInfotext();
  if (SlideshowOn) {
    Message(SlideshowMessage);
    return;
  }
  if (ShowBusy || AnimRunning) return;
  if (ExamMode || (!BackAllowed && !AtPage) || (SettingsLocked && ClozePage && !AtPage) ||
      ((ClozePage || FunPage) && !AtPage)) {
    Message(LockMessage);
    return;
  }
  if (ExtraMode && PageIndex == 1) return;
  MediaPanelShown = false;
  HideManualAndPanel2();
  MediaContinues = false;
  ShowPreviousPage();
}

void TForm1::Label26Click() {
  CloseInfotext();
  if (!JumpPrepare()) return;
  std::string range;
  if (AskShow || PageLinkJump) {
    PageIndex = 1;
    range = "Sprung zur Bildnummer 2 bis " + std::to_string(PageCount - 1);
  } else {
    range = "Sprung zur Bildnummer 1 bis " + std::to_string(PageCount);
  }
  const std::string n = std::to_string(PageIndex + 1);
  const std::string size = std::to_string(PageJpeg.Width()) + " x " + std::to_string(PageJpeg.Height());
  const std::string prompt = "Nummer (" + n + "),  Abmessungen (" + size + ")\r" + range + "\r ";
  PageLinkJump = false;
  std::string answer =
      platform::dialogs().InputBox(formula::LowerText(env::Trim(PageFileAt(PageIndex))), prompt, n);
  int page = formula::IntegerValue(answer);
  if (page < 1) page = 1;
  if (page > PageCount) page = PageCount;
  PageIndex = page - 1;
  JumpFinish();
}

void TForm1::Label12Click() {
  if (script::store.ShowScriptPage || ClozeShow) {
    if (Panel7->isVisible()) {
      Panel7->hide();
      PanelPage = PageIndex;
    } else if (PanelPage == PageIndex) {
      Panel7->show();
    }
    return;
  }
  if (SlideshowOn) {
    Message(SlideshowMessage);
    return;
  }
  if (!NormalMode) {
    Message(LockMessage);
    return;
  }
  if (ShowBusy || AnimRunning || ExtPlayerRunning || TitlePage) return;
  OverlayShown = !OverlayShown;
  if (OverlayShown) {
    ShowPageText();
    PreparePageTest();
  } else {
    ClosePageText();
  }
  // The info block goes with the text: InfotextShown says whether a block
  // is shown (a page may have none), so it is set by showing one.
  if (InfotextExists) {
    if (OverlayShown)
      ShowInfotext();
    else
      CloseInfotext();
  }
  if (ZoomFactor > 1) ShowPage();
}

void TForm1::Label27Click() {
  if (ZoomFactor > 1 || ExtPlayerMode) return;
  if (SlideshowOn) {
    Message(SlideshowMessage);
    return;
  }
  if (!MediaIsMp3 && !ExtPlayerRunning) return;
  if (FileExt == ".wmv" && env::IsWindowsVersion5()) return;
  ToggleMediaPanel();
}

void TForm1::Label7Click() {
  if (ZoomFactor > 1) return;
  if (SlideshowOn) {
    Message(SlideshowMessage);
    return;
  }
  if (ShowBusy || AnimRunning) return;
  ShowRecorder();
}

void TForm1::Label8Click() {
  if (ZoomFactor > 1) {
    Image1->hide();
    FitAndCenter(Image1, true);
    Image1->show();
    ZoomFactor = 1.0;
    return;
  }
  ZoomFactor = 1.0;
  if (ExamMode) {
    Message(LockMessage);
    return;
  }
  if (ScriptAltRun) {
    // After the alternative run the editor gets its saved text back.
    RichEdit2->clear();
    RichEdit3->setAcceptRichText(false);
    CopyRichText(RichEdit3, RichEdit2);
    Panel7->move(SidePanelLeft, SidePanelTop);
    Panel7->hide();
    Image5->picture.fill(palette().color(QPalette::Button));
    Image5->update();
    RichEdit2->show();
    RichEdit2->setFocus();
    ScriptAltRun = false;
    return;
  }
  if (SlideshowOn) {
    Message(SlideshowMessage);
    return;
  }
  if (PageClicksUsed || ScriptMode || FunPage || (ClozePage && !StarTaskPage && !PlusTaskPage) ||
      (PicPanelShown && !StarTaskPage && !PlusTaskPage && !PageLinkUsed)) {
    Message(LockMessage);
    return;
  }
  Panel2->hide();
  PagePicture = PageFileAt(PageIndex);
  if (FitPicture != PictureOversize) {
    FitPicture = PictureOversize;
    FitAndCenter(Image1, FitPicture);
  }
  PageEvaluated = false;
  if (ExtraMode) --TextBlockNo;
  ShowPage();
  if (Panel7->isVisible()) Panel7->raise();
}

void TForm1::Label28Click() {
  if (SlideshowOn || TitlePage || ExtPlayerRunning || PageEntry == "backgraph.jpg" || ClickPageActive) return;
  if (PagePicture.empty() || !platform::FindNoCase(ShowDir, PagePicture)) return;
  if (AskShow && !FunPage) {
    ZoomFactor += 0.2;
    if (ZoomFactor <= 1.2 + 1e-9) {
      if (!SidePictureFile.empty())
        ShowPanelPicture(SidePictureFile);
      else
        ShowPagePicture();
      ResizePicture(Image5, Image2, ZoomFactor);
      Panel7->resize(Image5->width() + 20, Image5->height() + 20);
      if (!script::store.ShowScriptPage) ZoomFactor = 1.0;
    }
    return;
  }
  ZoomFactor += 0.1;
  Image1->hide();
  Image1->SetPicture(PageJpeg.Picture());
  ResizePicture(Image1, Image2, ZoomFactor);
  FitAndCenter(Image1, false);
  Image1->show();
  for (QScrollBar* bar : {ScrollBox1->horizontalScrollBar(), ScrollBox1->verticalScrollBar()}) {
    int middle = (bar->maximum() - bar->minimum()) / 2;
    bar->setValue(middle > 0 ? bar->minimum() + middle : 0);
  }
}

void TForm1::Label9Click() {
  if (ZoomFactor > 1) return;
  if (SettingsMenuRefused()) return;
  OpenSettingsMenu();
}

void TForm1::Label23Click() {
  BannerEditor = EditorBanner();
  if (ScriptMode) {
    ManualShown = false;
    Memo7->hide();
    Message(BannerEditor);
  } else if (ShowActive) {
    Message(AskShow ? BannerText : BannerPictures);
  }
}

void TForm1::Label10Click() {
  ManualShown = false;
  Memo7->hide();
  if (ShowBusy || AnimRunning) return;
  FinishShow(true);
}

}  // namespace show
