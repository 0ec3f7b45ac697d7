#pragma once
// Sound and video of the show window: the player control MediaPlayer1 on
// the media panel Panel3 (buttons, position bar ScrollBar1, position text
// Label24, position timer Timer2), the video display Panel4, and starting
// and stopping a medium. Which file plays when is the page engine's.
#include <QSize>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/media.h"

class QToolButton;

namespace show {

struct MediaState {
  // Length of the open medium in ms, 0 when nothing is open; the step of
  // the step and back buttons is a tenth of it.
  std::int64_t MediaLength = 0;
  std::int64_t MediaStep = 0;
  // Background music wanted (F5), and its switched-off twin.
  bool BackmusicOn = true;
  bool BackmusicMuted = false;
  // Failures already told: a missing audio output once a run; a file that
  // will not play once, and it is not tried again.
  bool NoDeviceReported = false;
  std::set<std::string> UnplayableReported;
};
inline MediaState media;

inline const std::string NoAudioDeviceMessage =
    "Kein Audio-Ausgabeger\xE4t gefunden !\rMusik und Videos werden nicht abgespielt.";
// name: the file's name without its folder.
std::string UnplayableMessage(const std::string& name);

enum class MediaButton : int { Play, Pause, Stop, Next, Prev, Step, Back };

// The player control: its buttons and one playback device at a time (each
// Open makes a new one and so closes the previous).
class MediaPlayerControl : public QWidget {
 public:
  explicit MediaPlayerControl(QWidget* parent);
  ~MediaPlayerControl() override;

  // Buttons enabled by the mode when on; all enabled when off.
  void SetAutoEnable(bool on);
  bool AutoEnable() const { return autoEnable_; }
  std::string FileName;
  // Step and back frame count (the handler's seek is the one carried out).
  std::int64_t Frames = 0;

  platform::MediaOpen Open();
  void Close();
  void Play();
  void Pause();
  void Stop();
  std::int64_t Length() const;
  std::int64_t Position() const;
  void SetPosition(std::int64_t ms);
  platform::MediaMode Mode() const;
  QSize NativeSize() const;
  // Where the pictures go (nullptr detaches).
  void SetDisplay(QWidget* panel, const QRect& rect);

  // A press of a button: OnClick first, then, unless it cleared doDefault,
  // the control's own play, pause or stop.
  std::function<void(MediaButton, bool& doDefault)> OnClick;
  void Press(MediaButton b);
  QToolButton* Button(MediaButton b) const { return buttons_[static_cast<int>(b)]; }

 private:
  // A command to the device, then the buttons by the new mode.
  void Act(void (platform::MediaPlayer::*command)());
  void UpdateButtons();
  std::unique_ptr<platform::MediaPlayer> player_;
  std::array<QToolButton*, 7> buttons_{};
  bool autoEnable_ = true;
};

// Size and place of the video panel for a picture of w0 x h0 on a screen of
// screenW x screenH; sizeMode 1 = own size, 2 = 920 wide. A picture wider
// than 4/5 of the screen forces mode 2, which stays.
struct VideoPlacement {
  int width = 0, height = 0, left = 0, top = 0;
  int sizeMode = 2;
};
VideoPlacement PlaceVideo(int w0, int h0, int sizeMode, int screenW, int screenH);

// Position bar (0..100) and position text for a position of a medium.
int MediaBarPosition(std::int64_t position, std::int64_t length);
std::string MediaPositionText(std::int64_t position, std::int64_t length);

// Opens and plays a file as audio or as video (the page engine's flags say
// which); names without folder are looked up in the show folder.
void PlayMedia(const std::string& file);
// Stops and closes the medium and hides the media surfaces, unless it is paused.
void StopMedia();
bool MediaPlaying();

// F7 and [M] after their checks: the media panel shown or hidden.
void ToggleMediaPanel();
// F5 after its checks: the background music off, or on again from its start.
void ToggleBackgroundMusic();

}  // namespace show
