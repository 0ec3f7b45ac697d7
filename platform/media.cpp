#include "platform/media.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPainter>
#include <QThread>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>

#include "platform/files.h"

namespace platform {

VideoView::VideoView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void VideoView::SetFrame(const QImage& frame) {
  frame_ = frame;
  update();
}

void VideoView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (frame_.isNull())
    p.fillRect(rect(), Qt::black);
  else
    p.drawImage(rect(), frame_);
}

namespace {

// Long enough for a loaded machine to open a file, short enough that a file
// the back end chokes on does not stop the show.
constexpr int kOpenWaitMs = 4000;

// Pumps what the back end reports (no user input) until done() or the wait is over.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > kOpenWaitMs) return false;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

class QtMediaPlayer : public MediaPlayer {
 public:
  ~QtMediaPlayer() override {
    Close();
    delete view_.data();
  }

  MediaOpen Open(const std::string& file) override {
    Close();
    if (!FileExists(file)) return MediaOpen::Missing;
    if (!HasAudioOutput()) return MediaOpen::NoDevice;
    player_ = std::make_unique<QMediaPlayer>();
    output_ = std::make_unique<QAudioOutput>();
    sink_ = std::make_unique<QVideoSink>();
    player_->setAudioOutput(output_.get());
    failed_ = false;
    // Frames may come from the back end's thread: the sink as context queues them here.
    // The last picture is kept, so a display named after the first picture shows it at once.
    QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, sink_.get(), [this](const QVideoFrame& f) {
      if (!f.isValid()) return;
      lastFrame_ = f.toImage();
      if (view_) view_->SetFrame(lastFrame_);
    });
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                     [this](QMediaPlayer::Error e, const QString&) {
                       if (e == QMediaPlayer::NoError) return;
                       failed_ = true;
                       if (mode_ != MediaMode::NotOpen) mode_ = MediaMode::Stopped;
                     });
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                     [this](QMediaPlayer::MediaStatus s) {
                       if (s != QMediaPlayer::EndOfMedia || mode_ != MediaMode::Playing) return;
                       mode_ = MediaMode::Stopped;
                       if (onEnd) onEnd();
                     });
    player_->setSource(QUrl::fromLocalFile(QFile::decodeName(file.c_str())));
    const bool loaded = WaitFor([this] {
      const QMediaPlayer::MediaStatus s = player_->mediaStatus();
      return failed_ || s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia;
    });
    if (!loaded || failed_ || player_->mediaStatus() == QMediaPlayer::InvalidMedia) {
      Close();
      return MediaOpen::Unplayable;
    }
    // Only media with pictures get a picture sink: with one, sound files end at once.
    if (player_->hasVideo()) player_->setVideoSink(sink_.get());
    // Pausing prepares the first picture, and MP3 files tell their length
    // only then (playing would tell it after a second or two).
    player_->pause();
    if (!WaitFor([this] { return failed_ || player_->duration() > 0; }) || failed_) {
      Close();
      return MediaOpen::Unplayable;
    }
    // Played straight after that, an MP3 stream ends at once; a seek first
    // sets it going (a seek to where it stands is none). Videos play well
    // without, and a seek of theirs waits for the sound device.
    if (!player_->hasVideo()) {
      player_->setPosition(1);
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      player_->setPosition(0);
    }
    videoSize_ = player_->hasVideo() ? player_->metaData().value(QMediaMetaData::Resolution).toSize() : QSize();
    if (!videoSize_.isValid()) videoSize_ = QSize(0, 0);
    mode_ = MediaMode::Stopped;
    return MediaOpen::Opened;
  }

  void Close() override {
    mode_ = MediaMode::NotOpen;
    videoSize_ = QSize(0, 0);
    lastFrame_ = QImage();
    if (view_) view_->SetFrame(QImage());
    if (!player_) return;
    player_->stop();
    player_.reset();
    sink_.reset();
    output_.reset();
  }

  std::int64_t Length() const override { return player_ && mode_ != MediaMode::NotOpen ? player_->duration() : 0; }

  void Play() override {
    if (!Open_()) return;
    // Sound streams may end at once when played on from a halt (see Open);
    // a seek by a millisecond sets them going.
    const std::int64_t at = player_->position();
    if (!player_->hasVideo() && player_->playbackState() == QMediaPlayer::PausedState && at + 1 < Length())
      player_->setPosition(at + 1);
    player_->play();
    mode_ = MediaMode::Playing;
  }
  void Pause() override {
    if (!Open_()) return;
    player_->pause();
    mode_ = MediaMode::Paused;
  }
  void Stop() override {
    if (!Open_()) return;
    player_->pause();
    mode_ = MediaMode::Stopped;
  }
  void Seek(std::int64_t ms) override {
    if (!Open_()) return;
    player_->setPosition(std::clamp<std::int64_t>(ms, 0, Length()));
  }
  std::int64_t Position() const override { return Open_() ? player_->position() : 0; }
  MediaMode Mode() const override { return mode_; }
  QSize VideoSize() const override { return videoSize_; }

  void SetDisplay(QWidget* panel, const QRect& rect) override {
    if (!panel) {
      delete view_.data();
      return;
    }
    if (view_ && view_->parentWidget() != panel) delete view_.data();
    if (!view_) view_ = new VideoView(panel);
    view_->SetFrame(lastFrame_);
    view_->setGeometry(rect);
    view_->show();
  }

 private:
  bool Open_() const { return player_ && mode_ != MediaMode::NotOpen; }

  std::unique_ptr<QMediaPlayer> player_;
  std::unique_ptr<QAudioOutput> output_;
  std::unique_ptr<QVideoSink> sink_;
  QPointer<VideoView> view_;
  QImage lastFrame_;
  MediaMode mode_ = MediaMode::NotOpen;
  QSize videoSize_{0, 0};
  bool failed_ = false;
};

ScriptedMedia* g_scripted = nullptr;

// Acts only while the ScriptedMedia that made it is installed.
class ScriptedPlayer : public MediaPlayer {
 public:
  explicit ScriptedPlayer(ScriptedMedia* owner) : owner_(owner) { owner_->live = this; }
  ~ScriptedPlayer() override {
    if (Live()) owner_->live = nullptr;
  }
  MediaOpen Open(const std::string& file) override {
    if (!Live()) return MediaOpen::NoDevice;
    Close();
    if (!FileExists(file)) return MediaOpen::Missing;
    owner_->log.push_back("open " + file);
    if (owner_->openResult != MediaOpen::Opened) return owner_->openResult;
    open_ = true;
    owner_->mode = MediaMode::Stopped;
    owner_->position = 0;
    return MediaOpen::Opened;
  }
  void Close() override {
    if (!Live() || !open_) return;
    open_ = false;
    owner_->mode = MediaMode::NotOpen;
    owner_->log.push_back("close");
  }
  std::int64_t Length() const override { return Active() ? owner_->length : 0; }
  void Play() override { Set(MediaMode::Playing, "play"); }
  void Pause() override { Set(MediaMode::Paused, "pause"); }
  void Stop() override { Set(MediaMode::Stopped, "stop"); }
  void Seek(std::int64_t ms) override {
    if (!Active()) return;
    owner_->position = std::clamp<std::int64_t>(ms, 0, owner_->length);
    owner_->log.push_back("seek " + std::to_string(owner_->position));
  }
  std::int64_t Position() const override { return Active() ? owner_->position : 0; }
  MediaMode Mode() const override { return Active() ? owner_->mode : MediaMode::NotOpen; }
  QSize VideoSize() const override { return Active() ? owner_->videoSize : QSize(0, 0); }
  void SetDisplay(QWidget* panel, const QRect& rect) override {
    if (!Live()) return;
    owner_->log.push_back(panel ? "display " + std::to_string(rect.width()) + " x " + std::to_string(rect.height())
                                : std::string("display off"));
  }

 private:
  bool Live() const { return g_scripted == owner_ && owner_->live == this; }
  bool Active() const { return Live() && open_; }
  void Set(MediaMode m, const char* what) {
    if (!Active()) return;
    owner_->mode = m;
    owner_->log.push_back(what);
  }
  ScriptedMedia* owner_;
  bool open_ = false;
};

}  // namespace

bool HasAudioOutput() { return !QMediaDevices::audioOutputs().isEmpty(); }

std::unique_ptr<MediaPlayer> NewQtMediaPlayer() { return std::make_unique<QtMediaPlayer>(); }

std::unique_ptr<MediaPlayer> NewMediaPlayer() {
  if (g_scripted) return std::make_unique<ScriptedPlayer>(g_scripted);
  return NewQtMediaPlayer();
}

ScriptedMedia::ScriptedMedia() { g_scripted = this; }

ScriptedMedia::~ScriptedMedia() {
  if (g_scripted == this) g_scripted = nullptr;
}

void ScriptedMedia::Finish() {
  if (!live || mode != MediaMode::Playing) return;
  mode = MediaMode::Stopped;
  position = length;
  if (live->onEnd) live->onEnd();
}

}  // namespace platform
