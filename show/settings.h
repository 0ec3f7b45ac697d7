#pragma once
// The presentation settings of a show in small input boxes: picture format,
// transitions, their kind and speed, the slideshow interval, the text size
// of question shows, and the settings menu of [~] and F3.
#include <string>
#include <vector>

class QTextEdit;

namespace show {

struct SettingsState {
  int ChosenTransitionKind = 0;  // the kind last accepted in AskTransition
  std::string PicFormatText = "0";  // last accepted format answer, the format box's default
  int FontSizeDelta = 0;            // last text size change, -6..6
  int FontSizeDeltaTotal = 0;
  bool FontSizeChanged = false;
};
inline SettingsState settings;

// Shift+F3: the slideshow interval, 3..10 s (5 s for anything else).
void AskSlideTime();
// F2: transitions on or off, then kind, speed and format in one chain.
void AskAllParameters();
// F1: the picture format.
void AskPictureFormat();
// Shift+F2: kind and speed of the transitions.
void AskTransition();
// The speed alone; the speed chosen also rules later "gc" pages.
void AskTransitionSpeed();
// Ctrl+F11 in a question show: every character of the question texts
// grows or shrinks by -6..6 points.
void ShowTextFontSizeDialog();
// Adds delta to the size of every character of edit; never below 1 point.
void ChangeFontSizeBy(QTextEdit* edit, int delta);

// The items of the settings menu, "-" a separator, in their order.
enum SettingsMenuItem { kAllParameters, kPictureFormat, kTransitions, kSpeed, kSeparator1,
                        kSlideshowOn, kSlideshowOff, kSeparator2, kExit };
const std::vector<std::string>& SettingsMenuItems();
// The tests of [~] and F3 before the menu opens: true, after the lock
// message, when it stays closed.
bool SettingsMenuRefused();
// The settings menu at the middle of [~] and of the navigator bar; the item
// chosen runs when the menu has closed. With slideshowAfter (F3)
// ControlSlideshow runs first and the item while its box is open.
void OpenSettingsMenu(bool slideshowAfter = false);

}  // namespace show
