#include "show/pageengine.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cstdint>

#include "environment/systools.h"
#include "environment/tempfolder.h"
#include "formula/intconv.h"
#include "formula/texthelpers.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "platform/widgets.h"
#include "show/form1.h"
#include "show/media.h"
#include "show/pagecommands.h"
#include "show/pictures.h"
#include "show/showcalls.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/state.h"

namespace show {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr int kCanvasWidth = 1000, kCanvasHeight = 750;

bool ShowFileExists(const std::string& name) { return FindShowFile(name).has_value(); }

// Whatever way the load leaves, nothing stays marked busy and the page's
// own switch-off of the transitions ends with it.
class LoadGuard {
 public:
  LoadGuard() { PageLoading = true; }
  ~LoadGuard() {
    ShowBusy = false;
    AnimRunning = false;
    TransitionsOn = TransitionsOnSaved;
    PageLoading = false;
  }
  LoadGuard(const LoadGuard&) = delete;
  LoadGuard& operator=(const LoadGuard&) = delete;
};

QLabel* CaptionLabel(TForm1& f) {
  auto* label = f.Panel5->findChild<QLabel*>(QStringLiteral("Panel5Caption"), Qt::FindDirectChildrenOnly);
  if (!label) {
    QFont font = f.Panel5->font();
    font.setPointSize(12);
    font.setBold(true);
    f.Panel5->setFont(font);
    platform::SetBackground(f.Panel5, 0xFFFFE1);
    label = new QLabel(f.Panel5);
    label->setObjectName(QStringLiteral("Panel5Caption"));
    label->setAlignment(Qt::AlignCenter);
  }
  return label;
}

void BlankCanvas(TForm1& f) { PrepareCanvas(f.Image1, kBlack, kCanvasWidth, kCanvasHeight); }

// A page without a picture of its own: closing a page text brings back
// Image2, which must then hold this page and not the picture before it.
void KeepPageCanvas(TForm1& f) { CopyImageBox(f.Image1, f.Image2); }

// The item lists of a title page: its page file is item 1, so the command
// after colour code and font size moves to item 2.
void ReadTitleCommandItems(const std::string& pageText) {
  SplitPageArgs(PageEntry + "," + pageText, PageArgs);
  for (int i = 4; i <= 10; ++i) PageArgs[i - 2] = PageArgs[i];
  PageArgs[9].clear();
  PageArgs[10].clear();
  PageArgs[0] = "8";
}

void RunPendingCommand() {
  if (AnimRunning) {
    RunAnimation();
    ShowBusy = false;
    AnimRunning = false;
  }
  if (ShowBusy) RunPageCommand();
  ShowBusy = false;
}

// Steps 2 and 3 of the picture road: the decoded picture onto Image1.
void ShowDecodedPicture(TForm1& f, const QImage& picture) {
  const bool showImage = !TextMode;
  if (!TransitionsOn) {
    f.Image2->stretch = false;
    f.Image2->autoSize = true;
    SetDecodedPicture(f.Image2, picture);
    const platform::ScreenInfo screen = platform::Screen();
    const QSize natural = NaturalPictureSize(picture);
    FitPicture = natural.width() > screen.width || natural.height() > screen.height;
    PictureOversize = FitPicture;
    FitAndCenter(f.Image2, FitPicture);
    f.Image1->hide();
    CopyImageBox(f.Image2, f.Image1);
    CenterOnScreen(f.Image1);
    if (showImage) f.Image1->show();
    return;
  }
  f.Image3->stretch = false;
  f.Image3->autoSize = true;
  SetDecodedPicture(f.Image3, picture);
  f.Image2->autoSize = false;
  f.Image2->resize(FormatWidth, FormatHeight);
  FitIntoFormat(f.Image3, f.Image2, FormatWidth, FormatHeight);
  const QSize natural = NaturalPictureSize(picture);
  FitPicture = natural.width() > FormatWidth || natural.height() > FormatHeight;
  PictureOversize = FitPicture;
  const bool settingChanged = TransitionsOnPrev != TransitionsOn;
  if (settingChanged) f.Image1->hide();
  f.Image1->resize(f.Image2->size());
  f.Image1->autoSize = true;
  RunTransition();
  CopyImageBox(f.Image2, f.Image1);
  CenterOnScreen(f.Image1);
  if (settingChanged && showImage) f.Image1->show();
}

void StartPageSound(const std::string& file) {
  MediaIsMp3 = true;
  PageHasSound = true;
  if (!MediaContinues) {
    StopMedia();
    PlayMedia(file);
  }
}

}  // namespace

// --- Pure parts ---

TitleStyle ParseTitleStyle(const std::string& pageText) {
  TitleStyle s;
  std::array<std::string, kPageListSize> items{};
  if (!pageText.empty()) SplitPageArgs(pageText, items);
  auto number = [](const std::string& item, int& out) {
    if (item.empty()) return false;
    formula::IntResult r = formula::IntegerConversion(item);
    if (!r.ok()) return false;
    out = r.value;
    return true;
  };
  int v = 0;
  if (number(items[1], v) && v >= 0 && v <= 1) s.colorCode = v;
  if (number(items[2], v) && v >= 8 && v <= 36) s.fontSize = v;
  return s;
}

std::string TitleBlockNumber(const std::string& entry) {
  std::string name = entry.substr(0, entry.find(".jpg"));
  return name.size() > 5 ? name.substr(5) : std::string();
}

std::string TitleRtfName(const std::string& entry) {
  const std::size_t dot = entry.find('.');
  return (dot == std::string::npos ? entry + "." : entry.substr(0, dot + 1)) + "rtf";
}

std::string PageCaption(const std::string& pageText) {
  std::string c = env::Trim(pageText);
  c = c.substr(0, c.find(';'));
  return c.substr(0, c.find(','));
}

bool IsOpenablePageFile(const std::string& name) {
  const std::string ext = formula::LowerText(platform::ExtensionPart(name));
  static const char* const kinds[] = {".pdf", ".avi", ".wmv", ".mpg", ".mp4", ".mov",
                                      ".flv", ".txt", ".rtf", ".mp3"};
  for (const char* k : kinds)
    if (ext == k) return true;
  return false;
}

int BlendStepForSpeed(int speed) {
  static const int steps[] = {256, 256, 128, 128, 64, 64, 32, 32, 16};
  return speed >= 1 && speed <= 9 ? steps[speed - 1] : -1;
}

void TextCanvasSize(int screenHeight, int& width, int& height) {
  int i = 0;
  if (screenHeight > TextCanvasHeightLimits[1]) i = 2;
  else if (screenHeight >= TextCanvasHeightLimits[0]) i = 1;
  width = TextCanvasSizes[i].width;
  height = TextCanvasSizes[i].height;
}

std::string NotFoundMessage(const std::string& entry) { return "\"" + entry + "\" nicht gefunden !"; }

std::string UndecodableMessage(const std::string& entry) {
  return "\"" + entry + "\" ist kein lesbares JPEG-Bild !";
}

// --- Calls into the other parts ---
// RunAnimation, RunPageCommand: show/pagecommands.cpp; LoadClickTargets:
// show/clicktest.cpp; ShowAskBlock: show/pagetext.cpp; RunTransition:
// show/transitions.cpp.

bool IsMp3File(const std::string& name) {
  MediaIsMp3 = formula::ContainsText(name, ".mp3");
  return MediaIsMp3;
}

bool IsWmvFile(const std::string& name) {
  MediaIsWmv = formula::ContainsText(name, ".wmv");
  return MediaIsWmv;
}

// --- Caption and title page ---

void ShowPageCaption(const std::string& entry, const std::string& pageText) {
  if (!Form1) return;
  TForm1& f = *Form1;
  if (pageText.empty() || (!SubtitlesOn && entry != "backgraph.jpg")) {
    f.Panel5->hide();
    return;
  }
  const std::string caption = PageCaption(pageText);
  QLabel* label = CaptionLabel(f);
  const int width = f.Panel5->font().pointSize() * static_cast<int>(caption.size());
  f.Panel5->resize(width, f.Panel5->height());
  label->setGeometry(0, 0, width, f.Panel5->height());
  label->setText(platform::FromCp1252(caption));
  f.Panel5->raise();
  f.Panel5->show();
}

void DrawTitlePage(const std::string& line) {
  if (!Form1) return;
  TForm1& f = *Form1;
  const std::size_t semi = line.find(';');
  const std::string entry = line.substr(0, semi);
  const std::string pageText = semi == std::string::npos ? std::string() : env::Trim(line.substr(semi + 1));
  const TitleStyle style = ParseTitleStyle(pageText);
  const std::string number = TitleBlockNumber(entry);

  std::string block;
  if (!FindBlock(MemoText(f.Memo2), number, block)) return;
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < block.size();) {
    std::size_t end = block.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(block.substr(start));
      break;
    }
    lines.push_back(block.substr(start, end - start));
    start = end + 2;
  }
  TForm1::SetMemoLines(f.Memo3, lines);

  std::uint32_t background = 0x404040, text = platform::kWhite;
  if (style.colorCode == 1) {
    const QColor tip = QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipBase);
    background = platform::MakeRgb(tip.red(), tip.green(), tip.blue());
    text = platform::MakeRgb(0, 0, 128);
  }
  PrepareCanvas(f.Image1, background, kCanvasWidth, kCanvasHeight);
  platform::Canvas canvas(&f.Image1->picture);
  canvas.brush.style = platform::BrushStyle::Clear;
  canvas.pen.color = platform::kWhite;
  canvas.pen.width = 1;
  canvas.Rectangle(0, 0, kCanvasWidth, kCanvasHeight);
  canvas.font.name = "Arial";
  canvas.font.size = platform::Screen().ppi >= 120 ? style.fontSize - 2 : style.fontSize;
  canvas.font.color = text;
  const int h = canvas.TextHeight("A"), w = canvas.TextWidth("A");
  for (std::size_t i = 0; i < lines.size(); ++i)
    canvas.TextOut(2 * w, static_cast<int>(i + 1) * h, lines[i]);
  canvas.pen.color = platform::kBlack;
  f.Image1->update();
  if (SlideshowOn) f.Timer1->SetInterval(TitleLineTime * static_cast<int>(lines.size()));
}

// --- Replacing in a rich text ---

int ReplaceAllInPageText(QTextEdit* edit, const std::string& search, const std::string& replacement) {
  if (!edit || search.empty()) return 0;
  const QString what = platform::FromCp1252(search);
  const QString with = platform::FromCp1252(replacement);
  QTextDocument* doc = edit->document();
  const bool updates = edit->updatesEnabled();
  edit->setUpdatesEnabled(false);
  QTextCursor batch(doc);
  batch.beginEditBlock();
  int count = 0, from = 0;
  for (;;) {
    QTextCursor hit = doc->find(what, from, QTextDocument::FindCaseSensitively);
    if (hit.isNull()) break;
    hit.insertText(with);  // takes the format of the replaced text
    from = hit.position();  // after the replacement: it is never searched again
    ++count;
  }
  batch.endEditBlock();
  edit->setUpdatesEnabled(updates);
  return count;
}

// --- LoadPage ---

namespace {
bool g_reloadPending = false;
void LoadPageOnce();
}  // namespace

void LoadPage() {
  // A load pumps messages (transitions, commands, page scripts, message
  // boxes); a page change asked for meanwhile runs after this load, never
  // inside it.
  if (PageLoading) {
    g_reloadPending = true;
    return;
  }
  do {
    g_reloadPending = false;
    LoadPageOnce();
  } while (g_reloadPending);
}

namespace {
void LoadPageOnce() {
  if (!Form1) return;
  TForm1& f = *Form1;
  // A page number past either end (a question show of one page) shows the
  // nearest page instead of reading outside the lists.
  if (PageCount > 0) PageIndex = std::clamp(PageIndex, 0, PageCount - 1);
  const std::string pageText =
      PageIndex >= 0 && PageIndex < static_cast<int>(PageTexts.size()) ? PageTexts[PageIndex] : std::string();
  const std::string pageFile =
      PageIndex >= 0 && PageIndex < static_cast<int>(PageFiles.size()) ? PageFiles[PageIndex] : std::string();
  const std::string T = env::Trim(pageText);

  // Fresh page state; the show folder is the current folder while a page loads.
  SidePictureFile.clear();
  ZoomFactor = 1.0;
  TransitionsOnSaved = TransitionsOn;
  LoadGuard guard;
  if (!ShowDir.empty()) platform::SetCurrentDir(ShowDir);
  f.Panel5->hide();
  CaptionLabel(f)->clear();
  if (SlideshowOn) f.Timer1->SetInterval(SlideTime);
  // Page counter, entry and extension.
  f.Label11->setText(QStringLiteral("%1/%2").arg(PageIndex + 1).arg(PageCount));
  PageEntry = formula::LowerText(env::Trim(pageFile));
  {
    const std::size_t dot = PageEntry.rfind('.');
    FileExt = dot == std::string::npos ? std::string() : PageEntry.substr(dot);
  }
  // Modes of question shows.
  if (ForceExtra) {
    ExtraMode = true;
  } else {
    if (formula::ContainsText(T, "extra") && AskShow) {
      ExtraLocked = true;
      NormalMode = false;
      ExtraMode = true;
      TextBlockNo = 0;
      TextMode = true;
      SettingsLocked = true;
    }
    if (formula::ContainsText(T, "norm")) {
      NormPage = PageIndex;
      f.Image5->hide();
      NormalMode = true;
      ExtraMode = false;
      TextBlockNo = 0;
      ScriptMode = false;
      TextMode = false;
      SettingsLocked = false;
    }
  }
  // Paging back, and the lock that only "extra" keeps.
  if (!AskShow) BackAllowed = true;
  SettingsLocked = ExtraLocked;
  // The automatic slideshow starts on the first page and stops on the last.
  if (PageIndex == 0 && !ClickTestShow && !AutoSlideshow && formula::ContainsText(T, "gc")) {
    platform::dialogs().Message(BannerAuto);
    AutoSlideshow = true;
    SlideshowOn = true;
    SlideTime = 3000;
    f.Timer1->SetInterval(SlideTime);
    f.Timer1->SetEnabled(true);
  }
  if (PageIndex == PageCount - 1 && AutoSlideshow) {
    SlideshowOn = false;
    f.Timer1->SetEnabled(false);
  }
  // The page's command, animation and click test.
  ShowBusy = false;
  AnimRunning = false;
  ClickPageActive = false;
  AnimLine.clear();
  if (!T.empty()) {
    SplitPageArgs(T, PageArgs);
    if (!PageArgs[2].empty()) ShowBusy = true;
    if (formula::ContainsText(T, "gq")) {
      ClickPageActive = true;
      ClickCount = 0;
      PageTargetCount = 0;
      PageHitCount = 0;
      LoadClickTargets();
    }
    const std::size_t anim = PageArgs[2].find("anim");
    if (anim != std::string::npos) {
      PageArgs[2] = PageArgs[2].substr(0, std::min(PageArgs[2].size(), anim + 5));
      AnimRunning = true;
      ShowBusy = true;
    }
  }
  // The previous document or media page ends.
  if (ExtPlayerRunning) {
    if (!MediaIsWmv) {
      env::FindExecutableFor(ShowFilePath(MediaFile), PlayerExe, 0);
      env::KillProcessByName(PlayerExe);
    } else if (!MediaFile.empty()) {
      StopMedia();
    }
  }
  ExtPlayerRunning = false;
  MediaIsWmv = false;
  MediaFile.clear();
  PlayerExe.clear();
  // Background music and the previous page's sound.
  if (BacksoundExists && !MediaPlaying()) PlayMedia(BacksoundFile);
  if (MediaIsMp3 && !MediaContinues) {
    StopMedia();
    if (BacksoundExists) PlayMedia(BacksoundFile);
  }
  MediaIsMp3 = false;
  PageHasSound = false;
  // Page sound and texts.
  const std::size_t jpg = PageEntry.find(".jpg");
  if (jpg != std::string::npos) {
    const std::string base = PageEntry.substr(0, jpg);
    PageTxtFile = base + ".txt";
    PageRtfFile = base + ".rtf";
    if (ShowFileExists(base + ".mp3")) StartPageSound(base + ".mp3");
  }
  {
    const std::string n = std::to_string(PageIndex + 1);
    if (ShowFileExists("text" + n + ".txt")) PageTxtFile = "text" + n + ".txt";
    if (ShowFileExists("text" + n + ".rtf")) PageRtfFile = "text" + n + ".rtf";
    if (ShowFileExists("snd" + n + ".mp3")) StartPageSound("snd" + n + ".mp3");
  }
  // With its own sound the slideshow checks every second whether it ended.
  f.Timer1->SetInterval(PageHasSound ? 1000 : SlideTime);
  // Page transition ("gc", kind, speed).
  const std::size_t gc = T.find("gc");
  if (gc != std::string::npos) {
    const std::string rest = gc + 3 <= T.size() ? env::Trim(T.substr(gc + 3)) : std::string();
    std::array<int, kPageListSize> numbers{};
    if (!rest.empty()) ParsePageNumbers(rest, numbers);
    if (numbers[0] == 2) {
      TransitionKind = numbers[1];
      TransitionSpeed = numbers[2];
      const int step = BlendStepForSpeed(TransitionSpeed);
      if (step > 0) BlendStep = step;
      if (UserTransitionSpeed > 0) TransitionSpeed = UserTransitionSpeed;
      TransitionsOn = true;
      TransitionsOnSaved = true;
      SettingsLocked = true;
    }
  }
  // Page kind.
  TitlePage = false;
  TitleRtfExists = false;
  const bool exists = ShowFileExists(PageEntry);

  if (formula::ContainsText(PageEntry, "titel")) {  // A. title page
    TitlePage = true;
    PageRtfFile.clear();
    const std::string rtf = TitleRtfName(PageEntry);
    if (ShowFileExists(rtf)) {
      TitleRtfExists = true;
      BlankCanvas(f);
      PageRtfFile = rtf;
      OverlayShown = true;
      ShowPageText();
    } else {
      DrawTitlePage(PageEntry + ";" + pageText);
    }
    KeepPageCanvas(f);
    if (!TextMode) f.Image1->show();
    if (TransitionsOn) TransitionsOnPrev = false;
    ReadTitleCommandItems(pageText);
    RunPendingCommand();
    if (TextMode) {
      OverlayShown = true;
      ShowPageText();
      PreparePageTest();
    }
  } else if (!exists || PageEntry == "backgraph.jpg") {  // B. blank canvas
    BlankCanvas(f);
    if (!TextMode) f.Image1->show();
    ShowPageCaption(PageEntry, pageText);
    if (TransitionsOn) TransitionsOnPrev = false;
    TitlePage = true;
    RunPendingCommand();
    KeepPageCanvas(f);
    TransitionsOn = TransitionsOnSaved;
  } else if (jpg == std::string::npos) {  // C. document or media page
    int cw = 0, ch = 0;
    TextCanvasSize(platform::Screen().height, cw, ch);
    PrepareCanvas(f.Image1, kBlack, cw, ch);
    KeepPageCanvas(f);
    if (!TextMode) f.Image1->show();
    ShowPageCaption(PageEntry, pageText);
    if (FileExt != ".pdf") StopMedia();
    ExtPlayerRunning = true;
    MediaFile = PageEntry;
    const bool media = IsMp3File(PageEntry) || IsWmvFile(PageEntry);
    if (media && !ExtPlayerMode) {
      StopMedia();
      MediaIsWmv = true;
      PlayMedia(PageEntry);
    } else {
      MediaIsWmv = false;
      // Only the kinds of page files go to the desktop; anything else could
      // start whatever program the desktop has for it.
      int result = 2;
      if (IsOpenablePageFile(PageEntry)) {
        const std::string path = ShowFilePath(PageEntry);
        result = OpenPageDocument ? OpenPageDocument(path) : env::ShellExec(path, "", ShowDir, 1);
      }
      if (result < 32) platform::dialogs().Message(NotFoundMessage(PageEntry));
    }
    if (TransitionsOn) TransitionsOnPrev = false;
    return;  // no command, no page text, no slideshow step
  } else {  // D. picture page
    PagePicture = PageEntry;
    // A picture that will be shown smaller is decoded only as far as needed;
    // a picture command works on all its pixels.
    if (!PageJpeg.LoadFromFile(ShowFilePath(PageEntry), ShowBusy ? nullptr : ShownPictureSize)) {
      // The page becomes a blank canvas; the show goes on.
      BlankCanvas(f);
      KeepPageCanvas(f);
      if (!TextMode) f.Image1->show();
      if (TransitionsOn) TransitionsOnPrev = false;
      ShowPageCaption(PageEntry, pageText);
      platform::dialogs().Message(UndecodableMessage(PageEntry));
      if (SlideshowOn) f.Timer1->SetEnabled(true);
      return;
    }
    if (ShowBusy) TransitionsOn = false;
    ShowDecodedPicture(f, PageJpeg.ShownPicture());
    TransitionsOnPrev = TransitionsOn;
    ShowPageCaption(PageEntry, pageText);
    RunPendingCommand();
    TransitionsOn = TransitionsOnSaved;
    if (!ExtraMode && TextMode) {
      OverlayShown = true;
      ShowPageText();
      PreparePageTest();
    }
    if (ExtraMode) {
      ++TextBlockNo;
      ShowAskBlock();
    }
  }
  // The slideshow goes on.
  if (SlideshowOn) f.Timer1->SetEnabled(true);
}
}  // namespace

}  // namespace show
