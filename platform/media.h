#pragma once
// One media player for sound and video files on Qt Multimedia (GStreamer
// here). It keeps the old player device's habits: Open returns once the
// length is known, Stop keeps the position (Play resumes there), and a video
// is drawn into a rectangle of a panel that the caller names. Windows get
// players from NewMediaPlayer, which tests point at a double (ScriptedMedia).
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class MediaMode { NotOpen, Stopped, Playing, Paused };

enum class MediaOpen {
  Opened,
  Missing,     // no such file
  NoDevice,    // no audio output at all
  Unplayable,  // the back end cannot play it (or not within the wait)
};

class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  // Opens file, closing what was open; waits (bounded) until its length is
  // known. Mode Stopped at position 0 when it opened.
  virtual MediaOpen Open(const std::string& file) = 0;
  virtual void Close() = 0;
  // Milliseconds; 0 while nothing is open.
  virtual std::int64_t Length() const = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Halts and keeps the position.
  virtual void Stop() = 0;
  // Clamped to 0..Length().
  virtual void Seek(std::int64_t ms) = 0;
  virtual std::int64_t Position() const = 0;
  virtual MediaMode Mode() const = 0;
  // The picture size of the open medium; 0 x 0 without pictures.
  virtual QSize VideoSize() const = 0;
  // Shows the pictures in rect of panel (nullptr: nowhere).
  virtual void SetDisplay(QWidget* panel, const QRect& rect) = 0;
  // Called when a playing medium reaches its end (mode Stopped, position at the end).
  std::function<void()> onEnd;
};

// Plays through the default audio output.
std::unique_ptr<MediaPlayer> NewQtMediaPlayer();
// Whether the system has an audio output at all.
bool HasAudioOutput();
// The Qt one unless a test installed ScriptedMedia.
std::unique_ptr<MediaPlayer> NewMediaPlayer();

// The surface a Qt player draws its pictures on: the latest frame, scaled
// to the widget.
class VideoView : public QWidget {
 public:
  explicit VideoView(QWidget* parent);
  void SetFrame(const QImage& frame);
  const QImage& Frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage frame_;
};

// Test double: while it lives, NewMediaPlayer makes players that note what
// they were asked in log ("open FILE", "play", "pause", "stop", "seek MS",
// "close", "display W x H", "display off") and answer with the fields below.
class ScriptedMedia {
 public:
  ScriptedMedia();
  ~ScriptedMedia();
  ScriptedMedia(const ScriptedMedia&) = delete;
  ScriptedMedia& operator=(const ScriptedMedia&) = delete;

  // The next Open's answer, and the length and picture size it reports.
  MediaOpen openResult = MediaOpen::Opened;
  std::int64_t length = 1000;
  QSize videoSize{0, 0};
  // What the live player is doing; tests may move the position.
  MediaMode mode = MediaMode::NotOpen;
  std::int64_t position = 0;
  std::vector<std::string> log;
  // The playing medium reaches its end.
  void Finish();

  MediaPlayer* live = nullptr;  // the player made last
};

}  // namespace platform
