/*
 * Turns key releases in the show window into actions. FormKeyUp hands a key to the script editor,
 * to the short table of question shows, or to the tables of picture shows in PictureShowKey.
 * Handlers with preconditions test the flags in showState before their main action and either
 * answer with a message or return silently, so the order of the tests decides which message
 * appears. The input boxes at the end take a number and store it when it lies in range.
 */
#include "show/keyboard.h"

#include "environment/systools.h"
#include "environment/tempfolder.h"
#include "formula/intconv.h"
#include "formula/texthelpers.h"
#include "platform/widgets.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "script/store.h"
#include "show/effects.h"
#include "show/finish.h"
#include "show/media.h"
#include "show/form1.h"
#include "show/navigation.h"
#include "show/pagetext.h"
#include "show/pictures.h"
#include "show/settings.h"
#include "show/showlist.h"
#include "show/showstate.h"

namespace show {
namespace {

void Message(const std::string& text) { platform::dialogs().Message(text); }

// The modifier states of the key tables: exactly Ctrl, exactly Shift, or neither.
enum class Mods { Plain, Ctrl, Shift };

// The keypad bit is removed first, so a key of the numeric block counts like its twin. The
// comparison is exact: Ctrl+Shift or Alt together with a key equals neither value and comes out as
// Plain.
Mods ModsOf(Qt::KeyboardModifiers m) {
  m &= ~Qt::KeypadModifier;
  if (m == Qt::ControlModifier) return Mods::Ctrl;
  if (m == Qt::ShiftModifier) return Mods::Shift;
  return Mods::Plain;
}

// The trimmed answer's leading integer, or nothing when outside lo..hi.
bool LeadingIn(const std::string& answer, int lo, int hi, int& value) {
  // value is written on success alone, so the caller's variable keeps its content when the number
  // is refused. With 0..1000, "1500" gives false and "250" stores 250.
  const int v = formula::IntegerValue(env::Trim(answer));
  if (v < lo || v > hi) return false;
  value = v;
  return true;
}

// The mixer is a program: started, never opened as a document (a path to it
// would reach the desktop's viewer for its file type).
void StartMixer() {
  env::SelectMixerProgram();
  // Without the mixer the key would do nothing at all.
  if (platform::StartProgram(env::paths.MixerProgram, {}) <= 0)
    Message("\"" + env::paths.MixerProgram + "\" nicht gefunden !");
}

// "#": the brightness and contrast panel.
void BrightnessKey(TForm1& f) {
  // The lock is tested before anything is touched, so a locked show also keeps its overlay text.
  if (showState.SettingsLocked) {
    Message(LockMessage);
    return;
  }
  // The overlay closes before the remaining tests. It is gone even when the panel is then refused,
  // for example because transitions are on.
  if (showState.OverlayShown) {
    ClosePageText(f);
    showState.OverlayShown = false;
  }
  if (showState.ShowBusy || showState.AnimRunning) return;
  if (pictureState.PicFormat != 0) {
    Message("Zuerst Standard-Format setzen ... ");
    return;
  }
  if (showState.TransitionsOn) {
    Message("Zuerst die Blenden ausschalten ... ");
    return;
  }
  if (showState.SlideshowOn) {
    Message(SlideshowMessage);
    return;
  }
  f.Panel2->raise();
  // Toggles on the panel's own hidden flag. Values and labels go back to 0 on closing as well as
  // on opening, so both stay in step with each other.
  f.Panel2->setVisible(f.Panel2->isHidden());
  pictureState.Brightness = pictureState.Contrast = 0;
  f.Label14->setText(QStringLiteral("0"));
  f.Label18->setText(QStringLiteral("0"));
}

void EscapeKey(TForm1& f) {
  // While a script page is shown, Esc ends here with the message; the show itself is not reset.
  if (script::store.ShowScriptPage) {
    Message("Prozess abgebrochen !");
    return;
  }
  f.Panel2->hide();
  // An exam must not lose the pupil's result when the show is left early.
  if (showState.ExamMode && (showState.AskShow || showState.ClickTestShow)) KeepUnprintedProtocol(CompleteTestProtocol());
  // Comes last, so the exam protocol is built while the show has not yet been reset.
  ResetShow();
}

void PreviousPageKey(TForm1& f) {
  // An exam refuses going back in every case. Otherwise one of the two flags, BackAllowed or
  // AtPage, is enough to pass.
  if (showState.ExamMode || (!showState.BackAllowed && !showState.AtPage)) {
    Message(LockMessage);
    return;
  }
  if (showState.SlideshowOn) {
    Message(SlideshowMessage);
    return;
  }
  // Cloze and fun pages can be left backwards only while AtPage is set, whether or not the
  // settings are locked.
  if ((showState.SettingsLocked && showState.ClozePage && !showState.AtPage) || ((showState.ClozePage || showState.FunPage) && !showState.AtPage)) {
    Message(LockMessage);
    return;
  }
  if (showState.ShowBusy || showState.AnimRunning) return;
  // PageIndex counts from 0, so in extra mode this silently stops the step from the second page to
  // the first.
  if (showState.ExtraMode && showState.PageIndex == 1) return;
  showState.MediaPanelShown = showState.ManualShown = false;
  HideManualAndPanel2(f);
  ShowPreviousPage(f);
}

void NextPageKey(TForm1& f) {
  // In an exam a cloze page has to be graded before it can be left forwards.
  if (showState.ExamMode && showState.ClozePage && !showState.PageEvaluated) {
    Message(GradingMessage);
    return;
  }
  if (showState.ShowBusy || showState.AnimRunning) return;
  showState.MediaPanelShown = false;
  HideManualAndPanel2(f);
  ShowNextPage(f);
}

void FitKey(TForm1& f) {
  if (showState.SettingsLocked) {
    Message(LockMessage);
    return;
  }
  if (showState.TransitionsOn) {
    Message("Zuerst Blenden [F2] ausschalten ...");
    return;
  }
  if (showState.SlideshowOn) {
    Message("Zuerst die Show mit [~] anhalten ...");
    return;
  }
  // The flag is flipped before the call, which applies the new state to the current picture at
  // once.
  showState.FitPicture = !showState.FitPicture;
  FitAndCenter(f.Image1, showState.FitPicture);
}

void BackgroundMusicKey() {
  if (!showState.BacksoundExists || showState.MediaIsMp3 || showState.ExtPlayerRunning) return;
  ToggleBackgroundMusic();
  // Read after the toggle, so the text names the new state.
  Message(media.BackmusicOn ? "Etwaige Hintergrundmusik eingeschaltet !" : "Etwaige Hintergrundmusik ausgeschaltet !");
}

void MediaPanelKey() {
  // The panel needs a running medium of the internal player: an MP3 page or a video marked by
  // ExtPlayerRunning, with neither external player mode nor slideshow on.
  if (showState.ExtPlayerMode || showState.SlideshowOn || !(showState.MediaIsMp3 || showState.ExtPlayerRunning)) return;
  if (env::IsWindowsVersion5() && showState.FileExt == ".wmv") return;
  ToggleMediaPanel();
}

// Works in two stages. The first switch takes keys whose modifiers do not matter, plus Ctrl+H and
// Ctrl+T; the rest goes to one table per modifier state. The Ctrl and Shift tables return for
// every key, so such a key cannot fall through to the plain table.
void PictureShowKey(TForm1& f, int key, Mods mods) {
  const bool plain = mods == Mods::Plain, ctrl = mods == Mods::Ctrl, shift = mods == Mods::Shift;
  switch (key) {
    // Tested without modifiers, because some keyboard layouts need Shift to type this character.
    case Qt::Key_NumberSign: BrightnessKey(f); return;
    case Qt::Key_Alt:
      if (showState.ExtPlayerMode) return;
      // Alternates between 1 and 2. PlaceVideo reads the mode when a video starts and may itself
      // switch it to 2 for a wide one.
      showState.VideoSizeMode = showState.VideoSizeMode == 1 ? 2 : 1;
      // The literal is split before the "e" because that letter is a hex digit and would otherwise
      // be read as part of the \xDF escape.
      Message(showState.VideoSizeMode == 2 ? "Alternative, interne Videogr\xF6\xDF" "e" : "Originale, interne Videogr\xF6\xDF" "e");
      return;
    case Qt::Key_V:
      if (showState.ClozeShow || showState.ExtPlayerMode) return;
      showState.VideoFrame = !showState.VideoFrame;
      Message(showState.VideoFrame ? "Interner Videoplayer MIT Rahmen" : "Interner Videoplayer OHNE Rahmen");
      return;
    case Qt::Key_Escape: EscapeKey(f); return;
    case Qt::Key_H:
      if (ctrl) f.SetShowWindowMode(false);
      return;
    case Qt::Key_T:
      if (ctrl) f.SetShowWindowMode(true);
      return;
    default: break;
  }
  if (ctrl) {
    switch (key) {
      case Qt::Key_F1: NextPageKey(f); return;
      case Qt::Key_F2: PreviousPageKey(f); return;
      case Qt::Key_F3:
        if (showState.SettingsLocked) {
          Message(LockMessage);
          return;
        }
        f.Panel2->hide();
        ResetShow();
        return;
      case Qt::Key_F11: AskTransitionAccel(); return;
      default: return;
    }
  }
  if (shift) {
    switch (key) {
      case Qt::Key_F1: FitKey(f); return;
      case Qt::Key_F2: AskTransition(); return;
      case Qt::Key_F3:
        if (showState.SettingsLocked)
          Message(LockMessage);
        else
          AskSlideTime();
        return;
      case Qt::Key_F4:
        if (showState.SettingsLocked)
          Message(LockMessage);
        else
          f.Panel1->setVisible(f.Panel1->isHidden());
        return;
      case Qt::Key_F11: AskZoomTime(); return;
      default: return;
    }
  }
  if (!plain) return;
  switch (key) {
    case Qt::Key_F1: AskPictureFormat(); return;
    case Qt::Key_F2: AskAllParameters(); return;
    case Qt::Key_F3:
      if (!SettingsMenuRefused()) OpenSettingsMenu(true);
      return;
    case Qt::Key_F4:
      if (showState.SettingsLocked) {
        Message(LockMessage);
        return;
      }
      showState.SubtitlesOn = !showState.SubtitlesOn;
      Message(showState.SubtitlesOn ? "Ab n\xE4" "chstem Bild sind etwaige Untertitel eingeblendet !"
                          : "Ab n\xE4" "chstem Bild sind etwaige Untertitel ausgeblendet !");
      return;
    case Qt::Key_F5: BackgroundMusicKey(); return;
    case Qt::Key_F6: StartMixer(); return;
    case Qt::Key_F7: MediaPanelKey(); return;
    case Qt::Key_F8:
      showState.ExtPlayerMode = !showState.ExtPlayerMode;
      Message(showState.ExtPlayerMode ? "EXTERNER Mediaplayer eingeschaltet\rnur f\xFCr Video-Dateien."
                            : "INTERNER Mediaplayer eingeschaltet\rnur f\xFCr MP3-Dateien und WMV-Dateien.");
      return;
    case Qt::Key_F9: GoToPage(f); return;
    // Releases the lock for the handlers above; no key in these tables sets it again.
    case Qt::Key_F11: showState.SettingsLocked = false; return;
    default: return;
  }
}

// Keys of question shows. F10 changes height and font plus as a pair, 1024 with 2 or 512 with 4,
// so both assignments belong together.
void TextShowKey(int key, Mods mods) {
  if (key == Qt::Key_F6 && mods == Mods::Plain) {
    StartMixer();
  } else if (key == Qt::Key_F10 && mods == Mods::Plain) {
    script::store.BigScreenHeight = 1024;
    script::store.BigScreenFontPlus = 2;
    Message("Grafik-Fontsize normal !");
  } else if (key == Qt::Key_F10 && mods == Mods::Ctrl) {
    script::store.BigScreenHeight = 512;
    script::store.BigScreenFontPlus = 4;
    Message("Grafik-Fontsize gr\xF6\xDF" "er !");
  } else if (key == Qt::Key_F11 && mods == Mods::Ctrl) {
    ShowTextFontSizeDialog();
  }
}

}  // namespace

// Has to agree with PictureShowKey about keys and modifiers. Ctrl+F2 gives true because it goes
// back a page, while Shift+F2 opens the transition box and gives false. Question shows and script
// mode do not use that table, hence the early false.
bool KeyChangesPage(int key, Qt::KeyboardModifiers modifiers) {
  if (showState.AskShow || showState.ScriptMode) return false;
  const Mods mods = ModsOf(modifiers);
  switch (key) {
    case Qt::Key_NumberSign: return true;
    case Qt::Key_F1:
    case Qt::Key_F2: return mods == Mods::Ctrl;
    case Qt::Key_F3:
    case Qt::Key_F9: return mods == Mods::Plain;
    default: return false;
  }
}

void TForm1::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
  // In the script mode the keys belong to the editor.
  if (showState.ScriptMode) {
    RichEdit2KeyUp(key, modifiers);
    return;
  }
  // Tested after the script mode, so the editor receives its keys even when no show is active.
  if (!showState.ShowActive) return;
  if (showState.AskShow)
    TextShowKey(key, ModsOf(modifiers));
  else
    PictureShowKey(*this, key, ModsOf(modifiers));
}

void GoToPage(TForm1& f) {
  // A refusal by JumpPrepare ends the jump before the box opens.
  if (!JumpPrepare(f)) return;
  const std::string n = std::to_string(showState.PageIndex + 1);
  const std::string prompt = "Nummer (" + n + "),  Abmessungen (" + std::to_string(pictureState.PageJpeg.Width()) + " x " +
                             std::to_string(pictureState.PageJpeg.Height()) + ")\rSprung zur Bildnummer 1 bis " +
                             std::to_string(showState.PageCount) + "\r ";
  // PageFiles may hold fewer entries than PageIndex expects; the title is then empty.
  const std::string file = showState.PageIndex < static_cast<int>(showState.PageFiles.size()) ? showState.PageFiles[showState.PageIndex] : std::string();
  const int page = formula::IntegerValue(platform::dialogs().InputBox(formula::LowerText(env::Trim(file)), prompt, n));
  // The box counts from 1, PageIndex from 0: with 12 pages, "5" sets index 4 and "13" leaves the
  // index as it was. JumpLoad below runs in both cases.
  if (page >= 1 && page <= showState.PageCount) showState.PageIndex = page - 1;
  if (showState.AtPage) JumpToQuestionBlock(f, false);
  JumpLoad(f);
}

// The box starts with the current time, and a number outside 0..1000 leaves ZoomTime unchanged.
void AskZoomTime() {
  int ms = 0;
  if (LeadingIn(platform::dialogs().InputBox(" Zoomzeit eingeben (Millisekunden) ", " 0 bis 1000 (Standard = 10) ",
                                             std::to_string(pictureEffects.ZoomTime)),
                0, 1000, ms))
    pictureEffects.ZoomTime = ms;
}

// Works like AskZoomTime with the range 1..3; the initial 1 is not stored unless LeadingIn
// replaces it with an accepted number.
void AskTransitionAccel() {
  int accel = 1;
  if (LeadingIn(platform::dialogs().InputBox(" Blenden-Beschleunigung ", " 1,2,3 (Standard = 1) ",
                                             std::to_string(showState.TransitionAccel)),
                1, 3, accel))
    showState.TransitionAccel = accel;
}

}  // namespace show
