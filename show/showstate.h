#pragma once
// The state of a running show: page lists, flags, modes and counters that
// the show list, the page engine, navigation and the tests share. One
// instance for the whole program (showState); ResetShowState() restores the
// start-up values (tests).
#include <array>
#include <string>
#include <vector>

namespace show {

// Element 0 the count (as decimal text / as number), elements 1..100 the items.
constexpr int kPageListSize = 101;
// Show-wide files, looked up in ShowDir.
inline const std::string TitleFileName = "titel.txt";
inline const std::string InfotextFileName = "infotext.rtf";
inline const std::string ScriptFileName = "script.txt";
inline const std::string AsktextFileName = "asktext.rtf";
inline const std::string SearchFileName = "search.txt";
constexpr int TitleLineTime = 400;  // slideshow ms per line of a title page

struct ShowState {
  // --- Page lists ---
  // Page file and page text of every line of the show list, in order.
  std::vector<std::string> PageFiles;
  std::vector<std::string> PageTexts;
  int PageCount = 0;
  // The shown page, 0-based.
  int PageIndex = 0;

  // Element 0 the count, elements 1..100 the items.
  std::array<std::string, kPageListSize> PageArgs{};
  std::array<int, kPageListSize> PageNumbers{};

  // --- Show-wide files ---
  // The background music; the picture command "sc" replaces it.
  std::string BacksoundFile = "backsound.mp3";

  // --- Kind of show ---
  bool ShowActive = false;      // a show is loaded
  bool AskShow = false;         // question show ("asktext.rtf")
  bool ClickTestShow = false;   // click-test show ("search.txt")
  bool ExamMode = false;        // only paging forward
  bool SettingsLocked = false;  // settings answer "Funktion gesperrt !"
  bool BackAllowed = false;
  bool LastPageReached = false;
  bool AtPage = false;          // a page text held "@"
  bool TitleTextExists = false;
  bool BacksoundExists = false;
  bool InfotextExists = false;
  bool InfotextShown = false;
  bool TextBlockRepeat = false;
  bool PageLinkUsed = false;
  bool PageLinkJump = false;
  bool AnswerPanelPlace = true;
  bool SubtitlesOn = true;      // the caption is shown

  // --- Pictures and transitions ---
  bool TransitionsOn = false;
  bool TransitionsOnPrev = false;
  bool TransitionsOnSaved = false;
  bool FitPicture = false;
  bool PictureOversize = false;
  int TransitionKind = 8;        // 0..8
  int TransitionSpeed = 5;       // 1..9
  int BlendStep = 64;
  int TransitionAccel = 1;       // 1..3, acceleration of the wipes (Ctrl+F11)
  int UserTransitionSpeed = 0;   // > 0 when the user chose a speed
  bool RandomTransition = false;
  double ZoomFactor = 1.0;
  std::string SidePictureFile;
  std::string PagePicture;       // file the current picture came from

  // --- Media ---
  bool MediaIsMp3 = false;
  bool MediaIsWmv = false;
  bool PageHasSound = false;
  bool ExtPlayerMode = false;    // F8: media through the desktop
  bool ExtPlayerRunning = false; // the page is a document or media page
  bool MediaContinues = false;
  bool MediaPanelShown = false;
  bool VideoFrame = false;
  int VideoSizeMode = 2;
  std::string MediaFile;

  // --- The current page ---
  std::string PageEntry;   // page file, lower-cased and trimmed
  std::string FileExt;     // its extension from the last ".", lower-cased
  std::string PageTxtFile;
  std::string PageRtfFile;
  bool TitlePage = false;        // title page or blank canvas
  bool TitleRtfExists = false;
  bool ShowBusy = false;         // a picture command or animation is pending or running
  bool AnimRunning = false;
  std::string AnimLine;
  bool OverlayShown = false;     // the page text is shown over the canvas

  // --- Modes of question shows ---
  bool ForceExtra = false;
  bool ExtraMode = false;
  bool TextMode = false;
  bool NormalMode = true;
  bool ExtraLocked = false;
  bool ScriptMode = false;
  bool ScriptAltRun = false;
  bool ManualShown = false;
  int TextBlockNo = 0;
  int NormPage = 0;

  // --- Slideshow ---
  bool SlideshowOn = false;
  bool AutoSlideshow = false;    // started by the page word "gc"
  int SlideTime = 0;             // ms; 0 until a dialog or "gc" sets it
  bool StartJumpDone = false;    // never cleared
  int PanelPage = 0;

  // --- Tests on pages ---
  bool ClozePage = false;
  bool NoTestPage = false;  // the page text holds "~"
  bool ClozeShow = false;
  bool PageEvaluated = false;
  bool StarTaskPage = false;
  bool PlusTaskPage = false;
  bool FunPage = false;
  bool PicPanelShown = false;
  bool ClickPageActive = false;
  bool PageClicksUsed = false;
  int ClickCount = 0;
  int PageTargetCount = 0;
  int PageHitCount = 0;
  // Totals over the show, read at its end.
  int TotalTargets = 0;
  int TotalHits = 0;
  int TotalGaps = 0;
  int TotalRight = 0;
};
inline ShowState showState;

// Help texts, filled at start-up; a reset of the show keeps them.
struct Banners {
  std::string BannerPictures;
  std::string BannerAuto;
  std::string BannerText;
  std::string BannerEditor;
};
inline Banners banners;

// Back to the start-up values (tests). Leaves the banners alone.
void ResetShowState();

}  // namespace show
