/*
 * Plays the sounds and videos of a show and runs the panel with buttons, position bar and time
 * label. PlayMedia resolves the file, opens it through MediaPlayerControl and continues in
 * PlayAudio or PlayVideo; StopMedia closes the device and returns the controls to rest.
 * MediaPlayerControl wraps one platform player and keeps its buttons matched to the player's mode.
 * While a medium runs, Timer2 moves the bar and label, and the button and bar handlers seek. They
 * share media.MediaLength, which has to be set before steps or positions are computed from it.
 */
#include "show/media.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "platform/widgets.h"
#include "show/form1.h"
#include "show/navigation.h"
#include "show/pictures.h"
#include "show/showstate.h"

namespace show {

using platform::MediaMode;
using platform::MediaOpen;

std::string UnplayableMessage(const std::string& name) {
  return "\"" + name + "\" kann nicht abgespielt werden !";
}

// --- The player control ---

MediaPlayerControl::MediaPlayerControl(QWidget* parent) : QWidget(parent) {
  // The order is a contract: UpdateButtons lists its conditions by the same index, and
  // BuildMediaPanel casts that index to MediaButton. A change here has to be made in all three
  // places.
  static const QStyle::StandardPixmap icons[] = {
      QStyle::SP_MediaPlay,         QStyle::SP_MediaPause,        QStyle::SP_MediaStop,
      QStyle::SP_MediaSkipForward,  QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekForward,
      QStyle::SP_MediaSeekBackward};
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  for (int i = 0; i < 7; ++i) {
    auto* b = new QToolButton(this);
    b->setIcon(style()->standardIcon(icons[i]));
    b->setFixedSize(28, 26);
    // A click on a button leaves the keyboard focus where it was, so the show's keys keep working.
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
    buttons_[i] = b;
  }
  UpdateButtons();
  // The device closes before the libraries are taken down at the program's end.
  if (QCoreApplication::instance())
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
      // Afterwards player_ is null. Mode then reports NotOpen, which UpdateButtons handles like
      // any other mode.
      player_.reset();
      UpdateButtons();
    });
}

MediaPlayerControl::~MediaPlayerControl() = default;

// With on = false all seven buttons are enabled whatever the mode; with true they follow the
// player again.
void MediaPlayerControl::SetAutoEnable(bool on) {
  autoEnable_ = on;
  UpdateButtons();
}

// FileName has to be set beforehand. The buttons are refreshed after success and failure alike,
// and the result tells the caller which it was.
MediaOpen MediaPlayerControl::Open() {
  // A new device for every file: the previous one closes with it.
  player_ = platform::NewMediaPlayer();
  player_->onEnd = [this] { UpdateButtons(); };
  const MediaOpen result = player_->Open(FileName);
  UpdateButtons();
  return result;
}

// Common path of the four commands below: without a device the command is dropped, but the buttons
// are still brought up to date.
void MediaPlayerControl::Act(void (platform::MediaPlayer::*command)()) {
  if (player_) (player_.get()->*command)();
  UpdateButtons();
}

void MediaPlayerControl::Close() { Act(&platform::MediaPlayer::Close); }
void MediaPlayerControl::Play() { Act(&platform::MediaPlayer::Play); }
void MediaPlayerControl::Pause() { Act(&platform::MediaPlayer::Pause); }
void MediaPlayerControl::Stop() { Act(&platform::MediaPlayer::Stop); }

// The queries answer without a device too: 0 for times, NotOpen for the mode and an empty size for
// the picture.
std::int64_t MediaPlayerControl::Length() const { return player_ ? player_->Length() : 0; }
std::int64_t MediaPlayerControl::Position() const { return player_ ? player_->Position() : 0; }
void MediaPlayerControl::SetPosition(std::int64_t ms) {
  if (player_) player_->Seek(ms);
}
MediaMode MediaPlayerControl::Mode() const { return player_ ? player_->Mode() : MediaMode::NotOpen; }
QSize MediaPlayerControl::NativeSize() const { return player_ ? player_->VideoSize() : QSize(0, 0); }
void MediaPlayerControl::SetDisplay(QWidget* panel, const QRect& rect) {
  if (player_) player_->SetDisplay(panel, rect);
}

void MediaPlayerControl::Press(MediaButton b) {
  // The handler runs first and may clear doDefault to suppress the button's own command.
  // MediaPlayer1Click leaves it set, so Play starts the player after that handler has stopped it.
  bool doDefault = true;
  if (OnClick) OnClick(b, doDefault);
  if (!doDefault) return;
  switch (b) {
    case MediaButton::Play: Play(); break;
    case MediaButton::Pause: Pause(); break;
    case MediaButton::Stop: Stop(); break;
    default: break;  // next, previous, step, back: the handler's seek only
  }
}

void MediaPlayerControl::UpdateButtons() {
  const MediaMode m = Mode();
  const bool open = m != MediaMode::NotOpen;
  const bool running = m == MediaMode::Playing || m == MediaMode::Paused;
  // Same order as the icons: play, pause, stop, then the four seeks. While playing, play is off
  // and the rest on; when open but neither playing nor paused, play and the seeks are on, pause
  // and stop off.
  const bool allowed[] = {open && m != MediaMode::Playing, running, running, open, open, open, open};
  for (int i = 0; i < 7; ++i) buttons_[i]->setEnabled(!autoEnable_ || allowed[i]);
}

// --- Pure parts ---

VideoPlacement PlaceVideo(int w0, int h0, int sizeMode, int screenW, int screenH) {
  VideoPlacement v;
  // Forces mode 2 when the video is wider than four fifths of the screen. On a 1920 screen the
  // limit is 1536: a width of 1600 gives 8000 > 7680. The 64-bit products cannot overflow.
  v.sizeMode = static_cast<std::int64_t>(w0) * 5 > static_cast<std::int64_t>(screenW) * 4 ? 2 : sizeMode;
  // A width of 0 or less takes this branch in mode 2 as well, which keeps the division below from
  // dividing by zero.
  if (v.sizeMode == 1 || w0 <= 0) {
    v.width = w0;
    v.height = h0;
  } else {
    v.width = 920;
    // Keeps the aspect ratio at the fixed width: 1600 x 900 becomes 920 x 518, from 517.5.
    v.height = static_cast<int>(std::nearbyint(h0 * 920.0 / w0));
  }
  // Centred when it fits, otherwise flush with the edge so that left and top do not become
  // negative. A width of 920 on a 1920 screen gives 500.
  v.left = v.width < screenW ? (screenW - v.width) / 2 : 0;
  v.top = v.height < screenH ? (screenH - v.height) / 2 : 0;
  return v;
}

int MediaBarPosition(std::int64_t position, std::int64_t length) {
  // Covers an unknown or cleared length, which would otherwise be a division by zero.
  if (length <= 0) return 0;
  // Percent for the bar's 0..100 range: 45000 of 180000 gives 25.
  return static_cast<int>(std::nearbyint(std::fabs(static_cast<double>(position) * 100.0 / length)));
}

std::string MediaPositionText(std::int64_t position, std::int64_t length) {
  return std::to_string(position) + ":" + std::to_string(length);
}

// --- Starting and stopping ---

namespace {

// The file a name means: a path as it is, a bare name in the show folder.
std::optional<std::string> MediaPath(const std::string& name) {
  // A name containing a slash is not looked up in the show folder, even when no file exists at
  // that path.
  if (name.find('/') != std::string::npos)
    return platform::FileExists(name) ? std::optional<std::string>(name) : std::nullopt;
  return FindShowFile(name);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsBacksound(const std::string& name) {
  // Compares without regard to case and ignores the folder of name, so a full path to the
  // background music matches too.
  return formula::LowerText(BaseName(name)) == formula::LowerText(showState.BacksoundFile);
}

// Opens the control's file; a failure is told once (the show goes on).
bool OpenMedium(MediaPlayerControl& mp) {
  switch (mp.Open()) {
    case MediaOpen::Opened: return true;
    case MediaOpen::NoDevice:
      if (!media.NoDeviceReported) {
        // One flag for the whole device: later files fail silently after the first message.
        media.NoDeviceReported = true;
        platform::dialogs().Message(NoAudioDeviceMessage);
      }
      return false;
    case MediaOpen::Unplayable: {
      const std::string name = BaseName(mp.FileName);
      // insert reports true for a new name only, so each file is told once, whatever its case.
      // PlayMedia looks up the same lower-case base name and skips the file from then on.
      if (media.UnplayableReported.insert(formula::LowerText(name)).second)
        platform::dialogs().Message(UnplayableMessage(name));
      return false;
    }
    case MediaOpen::Missing: return false;
  }
  return false;
}

// A missing label counts as no caption, like an empty one.
bool CaptionShown(TForm1& f) {
  const auto* label = f.Panel5->findChild<QLabel*>(QStringLiteral("Panel5Caption"), Qt::FindDirectChildrenOnly);
  return label && !label->text().isEmpty();
}

void SetMediaStep(TForm1& f) {
  // A tenth of the length, so 180000 gives steps of 18000. MediaLength has to be current when this
  // is called.
  media.MediaStep = media.MediaLength / 10;
  f.MediaPlayer1->Frames = media.MediaStep;
}

// Applies the choice ToggleMediaPanel stores, so it carries over from one medium to the next.
void ShowPanel3ByChoice(TForm1& f) {
  if (showState.MediaPanelShown) {
    f.Panel3->raise();
    f.Panel3->show();
  } else {
    f.Panel3->hide();
  }
}

void StartPositionDisplay(TForm1& f) {
  f.Timer2->SetInterval(1000);
  f.Label24->setText(QStringLiteral("0:0"));
  f.Label24->show();
  ShowPanel3ByChoice(f);
  // During a slideshow the timer is not started here, and the label remains at its starting text.
  if (!showState.SlideshowOn) f.Timer2->SetEnabled(true);
}

void PlayAudio(TForm1& f) {
  MediaPlayerControl& mp = *f.MediaPlayer1;
  media.MediaLength = mp.Length();
  // A medium without length is treated as unplayable and closed instead of started.
  if (media.MediaLength == 0) {
    StopMedia();
    return;
  }
  // A sound has no pictures: no video panel of an earlier medium stays.
  f.Panel4->hide();
  SetMediaStep(f);
  StartPositionDisplay(f);
  // Lets the panel changes be painted before playback begins.
  QApplication::processEvents();
  mp.Play();
}

void PlayVideo(TForm1& f) {
  MediaPlayerControl& mp = *f.MediaPlayer1;
  media.MediaLength = mp.Length();
  if (media.MediaLength == 0) {
    StopMedia();
    return;
  }
  // The display is detached first; it gets Panel4 only once the medium has reported a picture
  // size.
  mp.SetDisplay(nullptr, {});
  const QSize native = mp.NativeSize();
  // A medium without pictures (an MP3 page) plays without the video panel.
  if (native.width() > 0 && native.height() > 0) {
    const platform::ScreenInfo screen = platform::Screen();
    const VideoPlacement v = PlaceVideo(native.width(), native.height(), showState.VideoSizeMode, screen.width, screen.height);
    // PlaceVideo may have forced mode 2, and storing it makes that the mode for the following
    // videos until Alt changes it.
    showState.VideoSizeMode = v.sizeMode;
    f.Panel4->setFrameStyle(showState.VideoFrame ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    f.Panel4->setLineWidth(1);
    f.Panel4->setGeometry(v.left, v.top, v.width, v.height);
    f.Panel4->raise();
    f.Panel4->show();
    mp.SetDisplay(f.Panel4, QRect(0, 0, v.width, v.height));
  } else {
    f.Panel4->hide();
  }
  SetMediaStep(f);
  StartPositionDisplay(f);
  // Raised after Panel4, so that the navigator and, if it has text, the caption lie above the
  // video.
  f.Panel1->raise();
  if (CaptionShown(f)) {
    f.Panel5->raise();
    f.Panel5->show();
  }
  QApplication::processEvents();
  mp.Play();
}

}  // namespace

void PlayMedia(const std::string& file) {
  if (!Form1) return;
  TForm1& f = *Form1;
  const std::optional<std::string> path = MediaPath(file);
  // An unresolved file and switched-off background music both end here without a message.
  if (!path || (IsBacksound(file) && !media.BackmusicOn)) return;
  // A file that would not play is not waited for again.
  if (media.UnplayableReported.count(formula::LowerText(BaseName(*path)))) return;
  MediaPlayerControl& mp = *f.MediaPlayer1;
  // ExtPlayerRunning separates the two ways: this one needs it off, the video branch below needs
  // it on.
  if ((showState.MediaIsMp3 || showState.BacksoundExists) && !showState.ExtPlayerRunning) {
    // StopMedia ignores a disabled control, so it is enabled before the medium opens; otherwise
    // the medium could not be closed again there.
    mp.setEnabled(true);
    mp.SetAutoEnable(false);
    mp.FileName = *path;
    if (OpenMedium(mp)) {
      PlayAudio(f);
      return;
    }
    StopMedia();
  }
  if (showState.ExtPlayerRunning && showState.MediaIsWmv) {
    mp.setEnabled(true);
    f.ScrollBar1->setEnabled(true);
    mp.SetAutoEnable(false);
    mp.FileName = *path;
    if (OpenMedium(mp))
      PlayVideo(f);
    else
      StopMedia();
  }
}

void StopMedia() {
  if (!Form1) return;
  TForm1& f = *Form1;
  MediaPlayerControl& mp = *f.MediaPlayer1;
  const MediaMode mode = mp.Mode();
  // A second call in a row ends here, because the first one disables the control.
  if (!mp.isEnabled() || (mode != MediaMode::Playing && mode != MediaMode::Stopped)) return;
  mp.SetAutoEnable(true);
  mp.Stop();
  mp.Close();
  mp.setEnabled(false);
  f.Timer2->SetEnabled(false);
  // Timer2Timer and the seek handlers read this value; 0 stands for no medium and keeps their
  // positions at 0.
  media.MediaLength = 0;
  f.Label24->setText(QStringLiteral("0:0"));
  f.ScrollBar1->setValue(0);
  f.ScrollBar1->setEnabled(false);
  f.Panel3->hide();
  f.Panel4->hide();
  f.Panel4->lower();
}

bool MediaPlaying() { return Form1 && Form1->MediaPlayer1->Mode() == MediaMode::Playing; }

void ToggleMediaPanel() {
  if (!Form1) return;
  showState.MediaPanelShown = !showState.MediaPanelShown;
  if (showState.MediaPanelShown) {
    Form1->Panel3->raise();
    Form1->Panel3->show();
  } else {
    Form1->Panel3->lower();
    Form1->Panel3->hide();
  }
}

void ToggleBackgroundMusic() {
  // Both flags change before either call, since PlayMedia refuses the background music while
  // BackmusicOn is false. This relies on the two flags being opposites.
  media.BackmusicMuted = !media.BackmusicMuted;
  media.BackmusicOn = !media.BackmusicOn;
  if (media.BackmusicMuted)
    StopMedia();
  else
    PlayMedia(showState.BacksoundFile);
}

// --- The window's media controls ---

namespace {
// The position bar's focus, as an enter event.
class FocusWatch : public QObject {
 public:
  // The watched widget becomes the parent and deletes the watcher with itself, so the creator
  // keeps no pointer.
  FocusWatch(QWidget* w, std::function<void()> onEnter) : QObject(w), onEnter_(std::move(onEnter)) {
    w->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) onEnter_();
    // The event is passed on, so the widget still handles its focus itself.
    return false;
  }

 private:
  std::function<void()> onEnter_;
};
}  // namespace

void TForm1::BuildMediaPanel() {
  Panel3->SetColor(0xD4D0C8);
  Panel4->SetColor(0x000000);
  MediaPlayer1 = new MediaPlayerControl(Panel3);
  MediaPlayer1->setGeometry(8, 8, 7 * 29, 26);
  ScrollBar1 = new QScrollBar(Qt::Horizontal, Panel3);
  // Starts 8 pixels behind the 203 pixel wide button row and ends 8 pixels before the panel's
  // right edge.
  ScrollBar1->setGeometry(8 + 7 * 29 + 8, 12, Panel3->width() - 7 * 29 - 24, 18);
  ScrollBar1->setRange(0, 100);
  ScrollBar1->setPageStep(10);
  MediaPlayer1->OnClick = [this](MediaButton b, bool& doDefault) { MediaPlayer1Click(b, doDefault); };
  for (int i = 0; i < 7; ++i) {
    const auto b = static_cast<MediaButton>(i);
    QObject::connect(MediaPlayer1->Button(b), &QToolButton::clicked, this,
                     [this, b] { DispatchInput([this, b] { MediaPlayer1->Press(b); }); });
  }
  new FocusWatch(ScrollBar1, [this] { DispatchInput([this] { ScrollBar1Enter(); }); });
  // The bar's slider already stands where the action takes it.
  QObject::connect(ScrollBar1, &QScrollBar::actionTriggered, this, [this](int action) {
    // Read at once and captured by value, so the handler works with the position of this very
    // action.
    const int pos = ScrollBar1->sliderPosition();
    DispatchInput([this, action, pos] { ScrollBar1Scroll(action, pos); });
  });
  Timer2->OnTimer = [this] { DispatchInput([this] { Timer2Timer(); }, "Timer2"); };
}

void TForm1::Timer2Timer() {
  if (!showState.MediaIsMp3 && !showState.MediaIsWmv) return;
  const std::int64_t position = MediaPlayer1->Position();
  // setValue does not emit actionTriggered, so moving the bar from here does not cause a seek.
  if (media.MediaLength > 0) ScrollBar1->setValue(MediaBarPosition(position, media.MediaLength));
  Label24->setText(QString::fromStdString(MediaPositionText(position, media.MediaLength)));
  if (!Panel3->isHidden()) QApplication::processEvents();
}

void TForm1::MediaPlayer1Click(MediaButton button, bool&) {
  // Stops before every action, including Play; Press carries out the button's own command once
  // this handler returns.
  MediaPlayer1->Stop();
  const std::int64_t length = media.MediaLength;
  // Seeks stay inside the medium.
  auto seek = [&](std::int64_t to) { MediaPlayer1->SetPosition(std::clamp<std::int64_t>(to, 0, length)); };
  switch (button) {
    case MediaButton::Play: Timer2->SetEnabled(true); break;
    case MediaButton::Next: seek(length - 1); break;
    case MediaButton::Prev: seek(0); break;
    case MediaButton::Step: seek(MediaPlayer1->Position() + media.MediaStep); break;
    case MediaButton::Back: seek(MediaPlayer1->Position() - media.MediaStep); break;
    case MediaButton::Pause:
    case MediaButton::Stop: break;
  }
  const std::int64_t position = MediaPlayer1->Position();
  Label24->setText(QString::fromStdString(MediaPositionText(position, length)));
  ScrollBar1->setValue(MediaBarPosition(position, length));
  if (!ScrollBar1->isHidden()) QApplication::processEvents();
}

void TForm1::ScrollBar1Enter() {
  if (ScrollBar1->isHidden()) return;
  // Without this the next tick would move the slider while the user holds it. The Play button
  // starts the timer again.
  Timer2->SetEnabled(false);
  if (MediaPlayer1->Mode() == MediaMode::Playing) MediaPlayer1->Pause();
}

void TForm1::ScrollBar1Scroll(int, int scrollPos) {
  if (ScrollBar1->isHidden() || (!showState.MediaIsMp3 && !showState.MediaIsWmv)) return;
  Timer2->SetEnabled(false);
  if (MediaPlayer1->Mode() == MediaMode::Playing) MediaPlayer1->Pause();
  const std::int64_t length = media.MediaLength;
  // Reverses MediaBarPosition: 25 on the bar at a length of 180000 gives 45000. A length of 0
  // gives 0.
  const auto p = std::clamp<std::int64_t>(
      static_cast<std::int64_t>(std::nearbyint(std::fabs(scrollPos * static_cast<double>(length) / 100.0))), 0, length);
  // The medium was paused above if it was playing and is not resumed here, so it waits at the new
  // position.
  MediaPlayer1->SetPosition(p);
  Label24->setText(QString::fromStdString(MediaPositionText(p, length)));
  QApplication::processEvents();
}

}  // namespace show
