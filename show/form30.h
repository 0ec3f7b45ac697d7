#pragma once
// The voice recorder "QelSound": "Rec" records the default audio input as
// "sound.wav" with a seconds counter, "Play/Stop" ends the recording and
// plays it back, "Quit" deletes it and closes. Every opening starts without
// a recording.
#include <memory>
#include <string>

#include "platform/sound.h"
#include "platform/timer.h"
#include "platform/widgets.h"

class QLabel;
class QPushButton;

namespace show {

struct RecorderState {
  // The recorder's own data folder and the recording in it.
  std::string RecorderFolder;
  std::string RecordingFile;
  // The volume mixer, ended when this program started it.
  std::string RecorderMixer;
  int RecordSeconds = 0;
  bool RecorderPlaying = false;
};
inline RecorderState recorder;

inline constexpr const char* kRecordingName = "sound.wav";
inline constexpr const char* kPressPlayText = "Zuerst PLAY dr\xFC" "cken !";
inline constexpr const char* kPressRecText = "Zuerst REC dr\xFC" "cken !";
inline constexpr const char* kNoInputText = "Kein Aufnahmeger\xE4t gefunden !";
inline constexpr const char* kRefusedText = "Die Aufnahme ist nicht m\xF6glich !";
inline constexpr const char* kNotSavedText = "Die Aufnahme konnte nicht gespeichert werden !";

// RecorderFolder: "QELDATA" in the user's data folder (env::UserDataFolder),
// where the "?" data root lies too, or on drive C without a home folder;
// created when missing (failures are ignored).
void PrepareSoundFolder();

class TForm30 : public platform::FormDialog {
 public:
  explicit TForm30(QWidget* parent = nullptr);
  ~TForm30() override;

  void FormCreate();
  void FitToScreen();
  // Every time the window is shown.
  void FormActivate() override;
  void Timer1Timer();
  void Button1Click();  // "Rec"
  void Button2Click();  // "Play/Stop"
  void Button3Click();  // "Quit"
  // However the window closes: the same clean-up as "Quit".
  void FormClose() override;

  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QLabel* Panel2 = nullptr;  // the seconds counter
  platform::Timer* Timer1 = nullptr;

 private:
  void CleanUp();
  void EndMixer();
  void StopSound();
  // A message box placed at the middle of the window.
  void PlacedMessage(const std::string& text);
  // Focus to button and the pointer across to its middle.
  void PointTo(QPushButton* button);

  std::unique_ptr<platform::SoundRecorder> recorder_;
  std::unique_ptr<platform::SoundPlayer> player_;
};

inline TForm30* Form30 = nullptr;

// [V]: the recorder, shown modally in front of the show window.
void ShowRecorder();

}  // namespace show
