/*
 * Asks for the presentation settings in input boxes and writes the answers into showState,
 * settings, pictureState and formState. The Ask functions for pictures and transitions first test
 * SettingsRefused, then chain the boxes for kind, speed and format. A refused speed or format ends
 * the chain, but values accepted before it stay set. ReloadPage comes last, so that the page is
 * loaded with the new values. OpenSettingsMenu maps a popup index to a click handler of TForm1,
 * and the handlers test for a busy show before they go on.
 */
#include "show/settings.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "environment/tempfolder.h"
#include "formula/intconv.h"
#include "platform/timer.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "show/form1.h"
#include "show/navigation.h"
#include "show/pageengine.h"
#include "show/pictures.h"
#include "show/showstate.h"
#include "show/state.h"

namespace show {
namespace {

void Message(const std::string& text) { platform::dialogs().Message(text); }

std::string Input(const std::string& caption, const std::string& prompt, const std::string& preset) {
  return platform::dialogs().InputBox(caption, prompt, preset);
}

// The answer as an integer when it is one entirely (after trimming) and lies in lo..hi.
bool IntegerIn(const std::string& answer, int lo, int hi, int& value) {
  const formula::IntResult r = formula::IntegerConversion(env::Trim(answer));
  // value is written only on success, so after false the caller still has its own preset.
  if (!r.ok() || r.value < lo || r.value > hi) return false;
  value = r.value;
  return true;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r" : "") + lines[i];
  return text;
}

std::string Padded(std::string s, std::size_t width) {
  // Without this test the unsigned difference would wrap for a text longer than width; such a text
  // is returned uncut.
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// Settings refuse while locked; on a document or media page they do nothing.
bool SettingsRefused() {
  if (showState.SettingsLocked) {
    Message(LockMessage);
    return true;
  }
  return showState.ExtPlayerRunning;
}

void ReloadPage() {
  if (showState.PageCount > 0) LoadPage();
}

void ApplySpeed(int speed) {
  showState.TransitionSpeed = speed;
  // BlendStep is derived from the speed, so the two are set together; changing TransitionSpeed
  // alone would leave the old step in force.
  showState.BlendStep = BlendStepForSpeed(speed);
}

// False when the answer was refused (the chain ends). The accepted speed in *accepted.
bool SpeedBox(int* accepted = nullptr) {
  int speed = 0;
  if (!IntegerIn(Input("Blenden-Geschwindikeit (1 bis 9)", "", std::to_string(showState.TransitionSpeed)), 1, 9, speed)) {
    Message("Abbruch: Blenden-Geschwindigkeit NICHT ver\xE4ndert !");
    return false;
  }
  if (accepted) *accepted = speed;
  ApplySpeed(speed);
  return true;
}

void KindBox() {
  static const char* const kinds[] = {"  0 = einfache Schnittblende",       "  1 = Gleitblende von links",
                                      "  2 = Gleitblende von rechts",       "  3 = Wechselblende links/rechts",
                                      "  4 = Gleitblende von unten",        "  5 = Gleitblende von oben",
                                      "  6 = Wechselblende unten/oben",     "  7 = doppelte Schwarzblende",
                                      "  8 = transparente Kreuzblende",     "  9 = zuf\xE4llige Blende"};
  std::vector<std::string> lines;
  for (const char* k : kinds) lines.push_back(Padded(k, 35));
  lines.push_back(" ");
  int kind = 0;
  // Nothing is refused here: "12", a word or an empty answer count as kind 0. Kind 9 is stored as
  // RandomTransition true with TransitionKind 0, so the next box proposes "0".
  if (!IntegerIn(Input("Bildwechsel", Lines(lines), std::to_string(showState.TransitionKind)), 0, 9, kind)) kind = 0;
  showState.RandomTransition = kind == 9;
  showState.TransitionKind = kind == 9 ? 0 : kind;
}

// False when the answer was refused.
bool FormatBox() {
  int choice = 0;
  const std::string prompt = Lines({" [0] = Standard-Bildgr\xF6\xDF" "e ", " [1] = Mittlere Bildgr\xF6\xDF" "e ",
                                    " [2] = Maximale Bildgr\xF6\xDF" "e ", " "});
  const std::string answer = Input("Bildformat", prompt, settings.PicFormatText);
  if (!IntegerIn(answer, 0, 2, choice)) {
    Message("Abbruch: Ung\xFCltige Bildbreite !");
    return false;
  }
  settings.PicFormatText = std::to_string(choice);
  pictureState.PicFormat = choice;
  pictureState.EnlargeSmall = choice != 0;
  // Choice 0 keeps the standard size, 1 and 2 replace it. For "2", PicFormat becomes 2,
  // EnlargeSmall true and the format the maximum size. A refused answer has returned before any of
  // this is stored.
  Size format{formState.StandardFormatWidth, formState.StandardFormatHeight};
  if (choice == 1) format = formState.PictureSizes.medium;
  if (choice == 2) format = formState.PictureSizes.maximum;
  formState.FormatWidth = format.width;
  formState.FormatHeight = format.height;
  if (choice != 0) showState.TransitionsOn = true;
  return true;
}

}  // namespace

void AskSlideTime() {
  int seconds = 5;
  // The box works in seconds, SlideTime and the timer in milliseconds: 7 is stored as 7000 and
  // proposed as 7 next time. Answers such as 2, 11 or a word give 5 seconds.
  if (!IntegerIn(Input("Darbietungszeit (3 bis 10 Sekunden)", "der Bilder einer Slideshow\r ",
                       std::to_string(showState.SlideTime / 1000)),
                 3, 10, seconds))
    seconds = 5;
  showState.SlideTime = seconds * 1000;
  if (Form1) Form1->Timer1->SetInterval(showState.SlideTime);
}

void AskAllParameters() {
  if (SettingsRefused()) return;
  const std::string answer = Input("Bildwechsel", "0 = Bildwechsel ohne Blenden \r1 = Bildwechsel mit Blenden  \r ",
                                   showState.TransitionsOn ? "1" : "0");
  if (env::Trim(answer) != "1") {
    pictureState.PicFormat = 0;
    showState.TransitionsOn = false;
    return;
  }
  showState.TransitionsOn = true;
  KindBox();
  if (!SpeedBox()) return;
  // Brings the preset in line with PicFormat, which the branch above sets to 0 without touching
  // the text. After format 2 and then transitions off, the text still says "2"; here it becomes
  // "0".
  settings.PicFormatText = std::to_string(pictureState.PicFormat);
  if (!FormatBox()) return;
  showState.TransitionsOnPrev = false;
  ReloadPage();
}

void AskPictureFormat() {
  if (SettingsRefused()) return;
  if (!FormatBox()) return;
  showState.TransitionKind = settings.ChosenTransitionKind;
  showState.TransitionsOnPrev = false;
  ReloadPage();
}

void AskTransition() {
  if (SettingsRefused()) return;
  showState.TransitionsOn = true;
  KindBox();
  // Noted before the speed box, so the kind stays chosen even if the speed is refused.
  // AskPictureFormat sets TransitionKind back to this value.
  settings.ChosenTransitionKind = showState.TransitionKind;
  if (!SpeedBox()) return;
  ReloadPage();
}

void AskTransitionSpeed() {
  if (SettingsRefused()) return;
  if (!showState.TransitionsOn) {
    Message("Abbruch, weil keine Blenden eingestellt sind !");
    return;
  }
  int speed = 0;
  if (!SpeedBox(&speed)) return;
  // The speed the user chose now rules the pages that set their own.
  showState.UserTransitionSpeed = speed;
  ReloadPage();
}

void ShowTextFontSizeDialog() {
  std::vector<std::string> lines;
  for (const char* l : {" Ver\xE4nderung der Gr\xF6\xDF" "e der Schrift in allen", " Seitentexten um den eingegebenen Wert,",
                        " welcher zwischen -6 und +6 liegen muss.", " Die Eingabe von 0 bewirkt keine \xC4nderung.", "",
                        " Um z.B. die Schrift\xE4nderung +2 r\xFC" "ckg\xE4ngig", " zu machen, muss -2 eingegeben werden.",
                        "", " Hinweis: Die Schrift\xE4nderungen werden erst", " beim n\xE4" "chsten Seitenaufruf wirksam !"})
    lines.push_back(*l ? Padded(l, 46) : std::string(4, ' '));
  lines.push_back("  ");
  std::string answer = env::Trim(Input("Schriftgr\xF6\xDF" "en-\xC4nderung", Lines(lines),
                                       std::to_string(settings.FontSizeDelta)));
  if (answer.empty()) answer = "0";
  int value = formula::IntegerValue(answer);
  // A value outside -6..6 becomes 0, as does an empty answer. That changes no text and leaves the
  // total alone, but it resets FontSizeDelta and FontSizeChanged.
  if (value < -6 || value > 6) value = 0;
  settings.FontSizeDelta = value;
  settings.FontSizeChanged = value != 0;
  if (!settings.FontSizeChanged) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  settings.FontSizeDeltaTotal += value;
  if (Form1) ChangeFontSizeBy(Form1->RichEdit4, value);
  QApplication::restoreOverrideCursor();
}

void ChangeFontSizeBy(QTextEdit* edit, int delta) {
  if (!edit || delta == 0) return;
  QTextDocument* doc = edit->document();
  const qreal fallback = doc->defaultFont().pointSizeF() > 0 ? doc->defaultFont().pointSizeF() : 10.0;
  struct Run {
    int start, length;
    qreal size;
  };
  // Every run of equal format, then the change: a change merges runs.
  std::vector<Run> runs;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.isValid()) continue;
      const QTextCharFormat cf = f.charFormat();
      qreal size = cf.fontPointSize();
      // fontPointSize() is 0 when the fragment has no point size of its own. The size then comes
      // from the fragment's font, next from the document's default font, and at last is 10 points.
      if (size <= 0) size = cf.font().pointSizeF() > 0 ? cf.font().pointSizeF() : fallback;
      runs.push_back({f.position(), f.length(), size});
    }
  QTextCursor cursor(doc);
  // The edit block makes the whole change a single undo step. The stored positions stay valid
  // throughout the loop, because a format change alters no text length.
  cursor.beginEditBlock();
  for (const Run& r : runs) {
    cursor.setPosition(r.start);
    cursor.setPosition(r.start + r.length, QTextCursor::KeepAnchor);
    QTextCharFormat change;
    // Size 3 with delta -6 would be -3 and is raised to 1. A later +6 then gives 7, not 3, so the
    // opposite value does not undo a change that was cut off here.
    change.setFontPointSize(std::max<qreal>(1.0, r.size + delta));
    cursor.mergeCharFormat(change);
  }
  cursor.endEditBlock();
  QTextCursor none = edit->textCursor();
  none.clearSelection();
  edit->setTextCursor(none);
}

const std::vector<std::string>& SettingsMenuItems() {
  // The positions must match enum SettingsMenuItem, with which OpenSettingsMenu compares the
  // popup's result. Separators count too: "Slideshow EIN" is index 5, kSlideshowOn.
  static const std::vector<std::string> items = {"Alle Parameter", "Bildformat",    "Blenden", "Geschwindigkeit", "-",
                                                 "Slideshow EIN",  "Slideshow AUS", "-",       "Exit"};
  return items;
}

bool SettingsMenuRefused() {
  // A lock does not keep the menu shut during an AutoSlideshow; the Ask functions behind the first
  // four items then still refuse through SettingsRefused.
  if (showState.AtPage || !showState.BackAllowed || showState.ClozePage || showState.FunPage || showState.ClickTestShow ||
      (showState.SettingsLocked && !showState.AtPage && !showState.AutoSlideshow) || showState.ShowBusy || showState.AnimRunning) {
    Message(LockMessage);
    return true;
  }
  return false;
}

void OpenSettingsMenu(bool slideshowAfter) {
  int chosen = -1;
  if (Form1) {
    const TForm1& f = *Form1;
    const QPoint at = f.Panel1->mapToGlobal(QPoint(f.Label9->x() + f.Label9->width() / 2, f.Panel1->height() / 2));
    chosen = platform::dialogs().PopupMenu(SettingsMenuItems(), at.x(), at.y());
  }
  // The choice is kept as a callable because with slideshowAfter it has to wait for a box. The
  // lambdas copy the form pointer, so they need no local of this function when they run later.
  // Without a form, item stays empty.
  std::function<void()> item;
  if (Form1) {
    TForm1* f = Form1;
    switch (chosen) {
      case kAllParameters: item = [f] { f->AlleParameter1Click(); }; break;
      case kPictureFormat: item = [f] { f->Bildformat1Click(); }; break;
      case kTransitions: item = [f] { f->Blenden1Click(); }; break;
      case kSpeed: item = [f] { f->Geschwindigkeit1Click(); }; break;
      case kSlideshowOn: item = [f] { f->SlideshowEIN1Click(); }; break;
      case kSlideshowOff: item = [f] { f->SlideshowAUS1Click(); }; break;
      case kExit: item = [f] { f->Exit2Click(); }; break;
      default: break;
    }
  }
  if (!slideshowAfter) {
    if (item) item();
    return;
  }
  // The chosen item waits as an event: the box that ControlSlideshow opens
  // handles it.
  if (item) platform::QueueForNextBox(item);
  if (Form1) ControlSlideshow(*Form1);
  platform::RunQueuedForBox();
}

// --- The menu's handlers ---

void TForm1::AlleParameter1Click() {
  if (showState.ShowBusy || showState.AnimRunning || showState.SlideshowOn) return;
  AskAllParameters();
}

void TForm1::Bildformat1Click() {
  if (showState.ShowBusy || showState.AnimRunning || showState.SlideshowOn) return;
  AskPictureFormat();
}

void TForm1::Blenden1Click() {
  if (showState.ShowBusy || showState.AnimRunning || showState.SlideshowOn) return;
  AskTransition();
}

void TForm1::Geschwindigkeit1Click() {
  // SlideshowOn is not tested here, unlike in the handlers above, so the speed can be changed
  // while a slideshow runs.
  if (showState.ShowBusy || showState.AnimRunning) return;
  AskTransitionSpeed();
}

void TForm1::SlideshowEIN1Click() {
  if (showState.ShowBusy || showState.AnimRunning || showState.SlideshowOn) return;
  // ControlSlideshow is called the same way for on and off, so the flag has to be changed before
  // the call.
  showState.SlideshowOn = true;
  platform::SetStaysOnTop(this, false);
  ControlSlideshow(*this);
}

void TForm1::SlideshowAUS1Click() {
  // Comes before the test, so the window is set to stay on top even when no slideshow was running.
  platform::SetStaysOnTop(this, true);
  if (showState.ShowBusy || showState.AnimRunning || !showState.SlideshowOn) return;
  showState.SlideshowOn = false;
  ControlSlideshow(*this);
}

// Needs no action: the menu has already closed when its chosen item runs.
void TForm1::Exit2Click() {}

}  // namespace show
