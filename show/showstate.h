#pragma once
// The state of a running show: page lists, flags, modes and counters that
// the show list, the page engine, navigation and the tests share. One
// instance for the whole program; ResetShowState() restores the start-up
// values (tests).
#include <array>
#include <string>
#include <vector>

namespace show {

// --- Page lists ---
// Page file and page text of every line of the show list, in order.
inline std::vector<std::string> PageFiles;
inline std::vector<std::string> PageTexts;
inline int PageCount = 0;
// The shown page, 0-based.
inline int PageIndex = 0;

// Element 0 the count (as decimal text / as number), elements 1..100 the items.
constexpr int kPageListSize = 101;
inline std::array<std::string, kPageListSize> PageArgs{};
inline std::array<int, kPageListSize> PageNumbers{};

// --- Show-wide files, looked up in ShowDir ---
// The background music; the picture command "sc" replaces it.
inline std::string BacksoundFile = "backsound.mp3";
inline const std::string TitleFileName = "titel.txt";
inline const std::string InfotextFileName = "infotext.rtf";
inline const std::string ScriptFileName = "script.txt";
inline const std::string AsktextFileName = "asktext.rtf";
inline const std::string SearchFileName = "search.txt";

// --- Kind of show ---
inline bool ShowActive = false;      // a show is loaded
inline bool AskShow = false;         // question show ("asktext.rtf")
inline bool ClickTestShow = false;   // click-test show ("search.txt")
inline bool ExamMode = false;        // only paging forward
inline bool SettingsLocked = false;  // settings answer "Funktion gesperrt !"
inline bool BackAllowed = false;
inline bool LastPageReached = false;
inline bool AtPage = false;          // a page text held "@"
inline bool TitleTextExists = false;
inline bool BacksoundExists = false;
inline bool InfotextExists = false;
inline bool InfotextShown = false;
inline bool TextBlockRepeat = false;
inline bool PageLinkUsed = false;
inline bool PageLinkJump = false;
inline bool AnswerPanelPlace = true;
inline bool SubtitlesOn = true;      // the caption is shown

// --- Pictures and transitions ---
inline bool TransitionsOn = false;
inline bool TransitionsOnPrev = false;
inline bool TransitionsOnSaved = false;
inline bool FitPicture = false;
inline bool PictureOversize = false;
inline int TransitionKind = 8;        // 0..8
inline int TransitionSpeed = 5;       // 1..9
inline int BlendStep = 64;
inline int TransitionAccel = 1;       // 1..3, acceleration of the wipes (Ctrl+F11)
inline int UserTransitionSpeed = 0;   // > 0 when the user chose a speed
inline bool RandomTransition = false;
inline double ZoomFactor = 1.0;
inline std::string SidePictureFile;
inline std::string PagePicture;       // file the current picture came from

// --- Media ---
inline bool MediaIsMp3 = false;
inline bool MediaIsWmv = false;
inline bool PageHasSound = false;
inline bool ExtPlayerMode = false;    // F8: media through the desktop
inline bool ExtPlayerRunning = false; // the page is a document or media page
inline bool MediaContinues = false;
inline bool MediaPanelShown = false;
inline bool VideoFrame = false;
inline int VideoSizeMode = 2;
inline std::string MediaFile;

// --- The current page ---
inline std::string PageEntry;   // page file, lower-cased and trimmed
inline std::string FileExt;     // its extension from the last ".", lower-cased
inline std::string PageTxtFile;
inline std::string PageRtfFile;
inline bool TitlePage = false;        // title page or blank canvas
inline bool TitleRtfExists = false;
inline bool ShowBusy = false;         // a picture command or animation is pending or running
inline bool AnimRunning = false;
inline std::string AnimLine;
inline bool OverlayShown = false;     // the page text is shown over the canvas

// --- Modes of question shows ---
inline bool ForceExtra = false;
inline bool ExtraMode = false;
inline bool TextMode = false;
inline bool NormalMode = true;
inline bool ExtraLocked = false;
inline bool ScriptMode = false;
inline bool ScriptAltRun = false;
inline bool ManualShown = false;
inline int TextBlockNo = 0;
inline int NormPage = 0;

// --- Slideshow ---
inline bool SlideshowOn = false;
inline bool AutoSlideshow = false;    // started by the page word "gc"
inline int SlideTime = 0;             // ms; 0 until a dialog or "gc" sets it
constexpr int TitleLineTime = 400;    // slideshow ms per line of a title page
inline bool StartJumpDone = false;    // never cleared
inline int PanelPage = 0;

// --- Tests on pages ---
inline bool ClozePage = false;
inline bool NoTestPage = false;  // the page text holds "~"
inline bool ClozeShow = false;
inline bool PageEvaluated = false;
inline bool StarTaskPage = false;
inline bool PlusTaskPage = false;
inline bool FunPage = false;
inline bool PicPanelShown = false;
inline bool ClickPageActive = false;
inline bool PageClicksUsed = false;
inline int ClickCount = 0;
inline int PageTargetCount = 0;
inline int PageHitCount = 0;
// Totals over the show, read at its end.
inline int TotalTargets = 0;
inline int TotalHits = 0;
inline int TotalGaps = 0;
inline int TotalRight = 0;

// --- Help texts (filled at start-up) ---
inline std::string BannerPictures;
inline std::string BannerAuto;
inline std::string BannerText;
inline std::string BannerEditor;

// Back to the start-up values (tests). Leaves the banners alone.
void ResetShowState();

}  // namespace show
