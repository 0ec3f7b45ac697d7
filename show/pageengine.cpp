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
#include "show/clicktest.h"
#include "show/form1.h"
#include "show/media.h"
#include "show/pagecommands.h"
#include "show/pagetext.h"
#include "show/pictures.h"
#include "show/finish.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show/transitions.h"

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
    showState.ShowBusy = false;
    showState.AnimRunning = false;
    showState.TransitionsOn = showState.TransitionsOnSaved;
    PageLoading = false;
  }
  LoadGuard(const LoadGuard&) = delete;
  LoadGuard& operator=(const LoadGuard&) = delete;
};

QLabel* CaptionLabel(TForm1& f) {
  // The label is made at the first caption and found again by its name afterwards, so the panel's
  // font and colour are set just once. The panel owns it as its Qt parent.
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
  SplitPageArgs(showState.PageEntry + "," + pageText, showState.PageArgs);
  for (int i = 4; i <= 10; ++i) showState.PageArgs[i - 2] = showState.PageArgs[i];
  showState.PageArgs[9].clear();
  showState.PageArgs[10].clear();
  showState.PageArgs[0] = "8";
}

void RunPendingCommand() {
  if (showState.AnimRunning) {
    RunAnimation();
    showState.ShowBusy = false;
    showState.AnimRunning = false;
  }
  if (showState.ShowBusy) RunPageCommand();
  showState.ShowBusy = false;
}

// Steps 2 and 3 of the picture road: the decoded picture onto Image1.
void ShowDecodedPicture(TForm1& f, const QImage& picture) {
  const bool showImage = !showState.TextMode;
  if (!showState.TransitionsOn) {
    f.Image2->stretch = false;
    f.Image2->autoSize = true;
    SetDecodedPicture(f.Image2, picture);
    const platform::ScreenInfo screen = platform::Screen();
    const QSize natural = NaturalPictureSize(picture);
    showState.FitPicture = natural.width() > screen.width || natural.height() > screen.height;
    showState.PictureOversize = showState.FitPicture;
    FitAndCenter(f.Image2, showState.FitPicture);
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
  f.Image2->resize(formState.FormatWidth, formState.FormatHeight);
  FitIntoFormat(f.Image3, f.Image2, formState.FormatWidth, formState.FormatHeight);
  const QSize natural = NaturalPictureSize(picture);
  showState.FitPicture = natural.width() > formState.FormatWidth || natural.height() > formState.FormatHeight;
  showState.PictureOversize = showState.FitPicture;
  const bool settingChanged = showState.TransitionsOnPrev != showState.TransitionsOn;
  if (settingChanged) f.Image1->hide();
  f.Image1->resize(f.Image2->size());
  f.Image1->autoSize = true;
  RunTransition(f);
  CopyImageBox(f.Image2, f.Image1);
  CenterOnScreen(f.Image1);
  if (settingChanged && showImage) f.Image1->show();
}

void StartPageSound(const std::string& file) {
  showState.MediaIsMp3 = true;
  showState.PageHasSound = true;
  if (!showState.MediaContinues) {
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
  // Leaves out untouched for an empty or non-integer item, so the style keeps its default. With
  // "1,40" the colour code 1 is taken, while 40 lies outside 8 to 36 and the default size stays.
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

// Skips the five letters of "titel": "titel12.jpg" gives "12", and "titel.jpg" gives an empty
// number. Without ".jpg" the whole rest of the name counts.
std::string TitleBlockNumber(const std::string& entry) {
  std::string name = entry.substr(0, entry.find(".jpg"));
  return name.size() > 5 ? name.substr(5) : std::string();
}

// Cuts at the first dot: "titel2.jpg" gives "titel2.rtf". A name without a dot gets the ending
// appended.
std::string TitleRtfName(const std::string& entry) {
  const std::size_t dot = entry.find('.');
  return (dot == std::string::npos ? entry + "." : entry.substr(0, dot + 1)) + "rtf";
}

// The caption is what stands before the first ";" or ",": "Berg,zoom,2,50" gives "Berg". Text with
// neither is used whole.
std::string PageCaption(const std::string& pageText) {
  std::string c = env::Trim(pageText);
  c = c.substr(0, c.find(';'));
  return c.substr(0, c.find(','));
}

// A fixed list decides which files may be handed to the desktop. The comparison is with the
// lower-cased ending, dot included, so a new kind must be added in that form.
bool IsOpenablePageFile(const std::string& name) {
  const std::string ext = formula::LowerText(platform::ExtensionPart(name));
  static const char* const kinds[] = {".pdf", ".avi", ".wmv", ".mpg", ".mp4", ".mov",
                                      ".flv", ".txt", ".rtf", ".mp3"};
  for (const char* k : kinds)
    if (ext == k) return true;
  return false;
}

// Speed 1 gives 256, 5 gives 64 and 9 gives 16. Any other speed gives -1, on which the caller
// keeps the step it had.
int BlendStepForSpeed(int speed) {
  static const int steps[] = {256, 256, 128, 128, 64, 64, 32, 32, 16};
  return speed >= 1 && speed <= 9 ? steps[speed - 1] : -1;
}

// Heights below the first limit take size 0, those from the first up to and including the second
// take size 1, and greater ones size 2.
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
  showState.MediaIsMp3 = formula::ContainsText(name, ".mp3");
  return showState.MediaIsMp3;
}

bool IsWmvFile(const std::string& name) {
  showState.MediaIsWmv = formula::ContainsText(name, ".wmv");
  return showState.MediaIsWmv;
}

// --- Caption and title page ---

void ShowPageCaption(const std::string& entry, const std::string& pageText) {
  if (!Form1) return;
  TForm1& f = *Form1;
  if (pageText.empty() || (!showState.SubtitlesOn && entry != "backgraph.jpg")) {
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
  if (showState.SlideshowOn) f.Timer1->SetInterval(TitleLineTime * static_cast<int>(lines.size()));
}

// --- Replacing in a rich text ---

int ReplaceAllInPageText(QTextEdit* edit, const std::string& search, const std::string& replacement) {
  if (!edit || search.empty()) return 0;
  const QString what = platform::FromCp1252(search);
  const QString with = platform::FromCp1252(replacement);
  QTextDocument* doc = edit->document();
  // The former setting is remembered rather than assumed, so a caller that had already switched
  // updates off finds them still off.
  const bool updates = edit->updatesEnabled();
  edit->setUpdatesEnabled(false);
  QTextCursor batch(doc);
  // The edit block joins all replacements into one undo step. Each path from here on must reach
  // endEditBlock.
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
// One flag is enough, as a request carries no page of its own: several changes during a load lead
// to one more load, of whatever page PageIndex names by then.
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
    // Cleared before the load, not after it, or a request made during the load would be lost.
    g_reloadPending = false;
    LoadPageOnce();
  } while (g_reloadPending);
}

namespace {

// Fresh state of the page: no side picture, no zoom, the transitions as set.
void ResetPageState() {
  showState.SidePictureFile.clear();
  showState.ZoomFactor = 1.0;
  showState.TransitionsOnSaved = showState.TransitionsOn;
}

// The page counter, the page entry and its extension; the show folder is the
// current folder while a page loads.
void EnterPage(TForm1& f, const std::string& pageFile) {
  if (!formState.ShowDir.empty()) platform::SetCurrentDir(formState.ShowDir);
  f.Panel5->hide();
  CaptionLabel(f)->clear();
  if (showState.SlideshowOn) f.Timer1->SetInterval(showState.SlideTime);
  f.Label11->setText(QStringLiteral("%1/%2").arg(showState.PageIndex + 1).arg(showState.PageCount));
  showState.PageEntry = formula::LowerText(env::Trim(pageFile));
  const std::size_t dot = showState.PageEntry.rfind('.');
  showState.FileExt = dot == std::string::npos ? std::string() : showState.PageEntry.substr(dot);
}

// The modes of question shows ("extra", "norm"), paging back, and the lock
// that only "extra" keeps.
void ApplyPageModes(TForm1& f, const std::string& T) {
  if (showState.ForceExtra) {
    showState.ExtraMode = true;
  } else {
    if (formula::ContainsText(T, "extra") && showState.AskShow) {
      showState.ExtraLocked = true;
      showState.NormalMode = false;
      showState.ExtraMode = true;
      showState.TextBlockNo = 0;
      showState.TextMode = true;
      showState.SettingsLocked = true;
    }
    if (formula::ContainsText(T, "norm")) {
      showState.NormPage = showState.PageIndex;
      f.Image5->hide();
      showState.NormalMode = true;
      showState.ExtraMode = false;
      showState.TextBlockNo = 0;
      showState.ScriptMode = false;
      showState.TextMode = false;
      showState.SettingsLocked = false;
    }
  }
  if (!showState.AskShow) showState.BackAllowed = true;
  showState.SettingsLocked = showState.ExtraLocked;
}

// The automatic slideshow starts on the first page and stops on the last.
void StepAutoSlideshow(TForm1& f, const std::string& T) {
  if (showState.PageIndex == 0 && !showState.ClickTestShow && !showState.AutoSlideshow && formula::ContainsText(T, "gc")) {
    platform::dialogs().Message(banners.BannerAuto);
    showState.AutoSlideshow = true;
    showState.SlideshowOn = true;
    showState.SlideTime = 3000;
    f.Timer1->SetInterval(showState.SlideTime);
    f.Timer1->SetEnabled(true);
  }
  if (showState.PageIndex == showState.PageCount - 1 && showState.AutoSlideshow) {
    showState.SlideshowOn = false;
    f.Timer1->SetEnabled(false);
  }
}

// The page's command, animation and click test.
void PreparePageCommand(const std::string& T) {
  showState.ShowBusy = false;
  showState.AnimRunning = false;
  showState.ClickPageActive = false;
  showState.AnimLine.clear();
  if (T.empty()) return;
  SplitPageArgs(T, showState.PageArgs);
  if (!showState.PageArgs[2].empty()) showState.ShowBusy = true;
  if (formula::ContainsText(T, "gq")) {
    showState.ClickPageActive = true;
    showState.ClickCount = 0;
    showState.PageTargetCount = 0;
    showState.PageHitCount = 0;
    LoadClickTargets();
  }
  const std::size_t anim = showState.PageArgs[2].find("anim");
  if (anim != std::string::npos) {
    showState.PageArgs[2] = showState.PageArgs[2].substr(0, std::min(showState.PageArgs[2].size(), anim + 5));
    showState.AnimRunning = true;
    showState.ShowBusy = true;
  }
}

// The previous document or media page ends; the background music plays on,
// or again after the previous page's sound.
void HandOverMedia() {
  if (showState.ExtPlayerRunning) {
    if (!showState.MediaIsWmv) {
      env::FindExecutableFor(ShowFilePath(showState.MediaFile), formState.PlayerExe, 0);
      env::KillProcessByName(formState.PlayerExe);
    } else if (!showState.MediaFile.empty()) {
      StopMedia();
    }
  }
  showState.ExtPlayerRunning = false;
  showState.MediaIsWmv = false;
  showState.MediaFile.clear();
  formState.PlayerExe.clear();
  if (showState.BacksoundExists && !MediaPlaying()) PlayMedia(showState.BacksoundFile);
  if (showState.MediaIsMp3 && !showState.MediaContinues) {
    StopMedia();
    if (showState.BacksoundExists) PlayMedia(showState.BacksoundFile);
  }
  showState.MediaIsMp3 = false;
  showState.PageHasSound = false;
}

// The page's sound and text files, by the picture's name and by the page
// number; with its own sound the slideshow checks every second whether it ended.
void StartPageSoundsAndTexts(TForm1& f) {
  const std::size_t jpg = showState.PageEntry.find(".jpg");
  if (jpg != std::string::npos) {
    const std::string base = showState.PageEntry.substr(0, jpg);
    showState.PageTxtFile = base + ".txt";
    showState.PageRtfFile = base + ".rtf";
    if (ShowFileExists(base + ".mp3")) StartPageSound(base + ".mp3");
  }
  const std::string n = std::to_string(showState.PageIndex + 1);
  if (ShowFileExists("text" + n + ".txt")) showState.PageTxtFile = "text" + n + ".txt";
  if (ShowFileExists("text" + n + ".rtf")) showState.PageRtfFile = "text" + n + ".rtf";
  if (ShowFileExists("snd" + n + ".mp3")) StartPageSound("snd" + n + ".mp3");
  f.Timer1->SetInterval(showState.PageHasSound ? 1000 : showState.SlideTime);
}

// The page's transition word ("gc", kind, speed).
void ApplyTransitionWord(const std::string& T) {
  const std::size_t gc = T.find("gc");
  if (gc == std::string::npos) return;
  const std::string rest = gc + 3 <= T.size() ? env::Trim(T.substr(gc + 3)) : std::string();
  std::array<int, kPageListSize> numbers{};
  if (!rest.empty()) ParsePageNumbers(rest, numbers);
  if (numbers[0] != 2) return;
  showState.TransitionKind = numbers[1];
  showState.TransitionSpeed = numbers[2];
  const int step = BlendStepForSpeed(showState.TransitionSpeed);
  if (step > 0) showState.BlendStep = step;
  if (showState.UserTransitionSpeed > 0) showState.TransitionSpeed = showState.UserTransitionSpeed;
  showState.TransitionsOn = true;
  showState.TransitionsOnSaved = true;
  showState.SettingsLocked = true;
}

// --- The four kinds of page ---

// A title page: its rich text over a blank canvas, or the drawn title lines.
void ShowTitlePage(TForm1& f, const std::string& pageText) {
  showState.TitlePage = true;
  showState.PageRtfFile.clear();
  const std::string rtf = TitleRtfName(showState.PageEntry);
  if (ShowFileExists(rtf)) {
    showState.TitleRtfExists = true;
    BlankCanvas(f);
    showState.PageRtfFile = rtf;
    showState.OverlayShown = true;
    ShowPageText(f);
  } else {
    DrawTitlePage(showState.PageEntry + ";" + pageText);
  }
  KeepPageCanvas(f);
  if (!showState.TextMode) f.Image1->show();
  if (showState.TransitionsOn) showState.TransitionsOnPrev = false;
  ReadTitleCommandItems(pageText);
  RunPendingCommand();
  if (showState.TextMode) {
    showState.OverlayShown = true;
    ShowPageText(f);
    PreparePageTest(f);
  }
}

// A page whose file is missing, or "backgraph.jpg": a blank canvas.
void ShowBlankCanvasPage(TForm1& f, const std::string& pageText) {
  BlankCanvas(f);
  if (!showState.TextMode) f.Image1->show();
  ShowPageCaption(showState.PageEntry, pageText);
  if (showState.TransitionsOn) showState.TransitionsOnPrev = false;
  showState.TitlePage = true;
  RunPendingCommand();
  KeepPageCanvas(f);
  showState.TransitionsOn = showState.TransitionsOnSaved;
}

// A document or media page: the medium plays here, a document opens with the
// desktop. Such a page has no command, no page text and no slideshow step.
void OpenDocumentPage(TForm1& f, const std::string& pageText) {
  int cw = 0, ch = 0;
  TextCanvasSize(platform::Screen().height, cw, ch);
  PrepareCanvas(f.Image1, kBlack, cw, ch);
  KeepPageCanvas(f);
  if (!showState.TextMode) f.Image1->show();
  ShowPageCaption(showState.PageEntry, pageText);
  if (showState.FileExt != ".pdf") StopMedia();
  showState.ExtPlayerRunning = true;
  showState.MediaFile = showState.PageEntry;
  const bool media = IsMp3File(showState.PageEntry) || IsWmvFile(showState.PageEntry);
  if (media && !showState.ExtPlayerMode) {
    StopMedia();
    showState.MediaIsWmv = true;
    PlayMedia(showState.PageEntry);
  } else {
    showState.MediaIsWmv = false;
    // Only the kinds of page files go to the desktop; anything else could
    // start whatever program the desktop has for it.
    int result = 2;
    if (IsOpenablePageFile(showState.PageEntry)) {
      const std::string path = ShowFilePath(showState.PageEntry);
      result = OpenPageDocument ? OpenPageDocument(path) : env::ShellExec(path, "", formState.ShowDir, 1);
    }
    if (result < 32) platform::dialogs().Message(NotFoundMessage(showState.PageEntry));
  }
  if (showState.TransitionsOn) showState.TransitionsOnPrev = false;
}

// A picture page with its command, page text or question block. False when
// the picture cannot be decoded: the page became a blank canvas and the
// slideshow went on already.
bool ShowPicturePage(TForm1& f, const std::string& pageText) {
  showState.PagePicture = showState.PageEntry;
  // A picture that will be shown smaller is decoded only as far as needed;
  // a picture command works on all its pixels.
  if (!pictureState.PageJpeg.LoadFromFile(ShowFilePath(showState.PageEntry), showState.ShowBusy ? nullptr : ShownPictureSize)) {
    // The show goes on.
    BlankCanvas(f);
    KeepPageCanvas(f);
    if (!showState.TextMode) f.Image1->show();
    if (showState.TransitionsOn) showState.TransitionsOnPrev = false;
    ShowPageCaption(showState.PageEntry, pageText);
    platform::dialogs().Message(UndecodableMessage(showState.PageEntry));
    if (showState.SlideshowOn) f.Timer1->SetEnabled(true);
    return false;
  }
  if (showState.ShowBusy) showState.TransitionsOn = false;
  ShowDecodedPicture(f, pictureState.PageJpeg.ShownPicture());
  showState.TransitionsOnPrev = showState.TransitionsOn;
  ShowPageCaption(showState.PageEntry, pageText);
  RunPendingCommand();
  showState.TransitionsOn = showState.TransitionsOnSaved;
  if (!showState.ExtraMode && showState.TextMode) {
    showState.OverlayShown = true;
    ShowPageText(f);
    PreparePageTest(f);
  }
  if (showState.ExtraMode) {
    ++showState.TextBlockNo;
    ShowAskBlock(f);
  }
  return true;
}

void LoadPageOnce() {
  if (!Form1) return;
  TForm1& f = *Form1;
  // A page number past either end (a question show of one page) shows the
  // nearest page instead of reading outside the lists.
  if (showState.PageCount > 0) showState.PageIndex = std::clamp(showState.PageIndex, 0, showState.PageCount - 1);
  const std::string pageText =
      showState.PageIndex >= 0 && showState.PageIndex < static_cast<int>(showState.PageTexts.size()) ? showState.PageTexts[showState.PageIndex] : std::string();
  const std::string pageFile =
      showState.PageIndex >= 0 && showState.PageIndex < static_cast<int>(showState.PageFiles.size()) ? showState.PageFiles[showState.PageIndex] : std::string();
  const std::string T = env::Trim(pageText);

  ResetPageState();
  LoadGuard guard;
  EnterPage(f, pageFile);
  ApplyPageModes(f, T);
  StepAutoSlideshow(f, T);
  PreparePageCommand(T);
  HandOverMedia();
  StartPageSoundsAndTexts(f);
  ApplyTransitionWord(T);

  showState.TitlePage = false;
  showState.TitleRtfExists = false;
  if (formula::ContainsText(showState.PageEntry, "titel")) {
    ShowTitlePage(f, pageText);
  } else if (!ShowFileExists(showState.PageEntry) || showState.PageEntry == "backgraph.jpg") {
    ShowBlankCanvasPage(f, pageText);
  } else if (showState.PageEntry.find(".jpg") == std::string::npos) {
    OpenDocumentPage(f, pageText);
    return;
  } else if (!ShowPicturePage(f, pageText)) {
    return;
  }
  // The slideshow goes on.
  if (showState.SlideshowOn) f.Timer1->SetEnabled(true);
}
}  // namespace

}  // namespace show
