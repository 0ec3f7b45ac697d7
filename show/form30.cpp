/*
 * Runs a small modal sound recorder around a single recording file. The shared recorder state
 * holds the folder, the file's path, the second count and the playing flag, while the window owns
 * its recorder and player objects only from FormActivate until CleanUp. The constructor builds the
 * controls at design coordinates, and FormCreate then scales them and prepares the folder. Rec
 * starts the capture and the timer, Play/Stop saves and plays the file, and both ways of closing
 * end in CleanUp, which deletes it.
 */
#include "show/form30.h"

#include <QLabel>
#include <QPushButton>
#include <cstdio>

#include "environment/systools.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/scaling.h"
#include "platform/system.h"
#include "script/datafolders.h"

namespace show {

// Has to run before FormActivate, which builds the recording's path from RecorderFolder.
void PrepareSoundFolder() {
  const std::string home = env::UserDataFolder();
  if (!home.empty()) {
    recorder.RecorderFolder = platform::JoinPath(home, "QELDATA");
    env::MakeUserFolder(recorder.RecorderFolder);
  } else {
    recorder.RecorderFolder = platform::JoinPath(script::DriveFolder('C'), "QELDATA");
    platform::MakeDirectory(recorder.RecorderFolder);
  }
}

TForm30::TForm30(QWidget* parent) : platform::FormDialog(parent) {
  setObjectName(QStringLiteral("Form30"));
  setWindowTitle(QStringLiteral("QelSound"));

  // As designed for a 1024 x 768 screen; the window's size follows from "Quit".
  Panel2 = new QLabel(QStringLiteral("0"), this);
  Panel2->setGeometry(10, 10, 60, 30);
  Panel2->setFrameShape(QFrame::Panel);
  Panel2->setFrameShadow(QFrame::Raised);
  Panel2->setAlignment(Qt::AlignCenter);
  Panel2->setAutoFillBackground(true);
  platform::SetBackground(Panel2, 0xF0F0F0);
  Button1 = new QPushButton(QStringLiteral("Rec"), this);
  Button1->setGeometry(80, 10, 75, 30);
  Button2 = new QPushButton(QStringLiteral("Play/Stop"), this);
  Button2->setGeometry(163, 10, 75, 30);
  Button3 = new QPushButton(QStringLiteral("Quit"), this);
  Button3->setGeometry(246, 10, 75, 30);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

  Timer1 = new platform::Timer(this);
  Timer1->SetInterval(1000);
  Timer1->SetEnabled(false);
  Timer1->OnTimer = [this] { Timer1Timer(); };

  // Comes last because FormCreate scales the finished controls and reads the place of Button3.
  FormCreate();
}

TForm30::~TForm30() = default;

void TForm30::FormCreate() {
  QFont f = font();
  f.setPointSize(8);
  f.setBold(true);
  setFont(f);
  FitToScreen();
  // Measured after scaling, so the window fits the scaled buttons. At factor 1 this gives 246 + 75
  // + 10 = 331 by 10 + 30 + 10 = 50.
  const QRect quit = Button3->geometry();
  setFixedSize(quit.x() + quit.width() + 10, quit.y() + quit.height() + 10);
  platform::SetBackground(this, 0x808080);
  setAutoFillBackground(true);
  recorder.RecorderMixer = env::paths.MixerProgram;
  PrepareSoundFolder();
}

void TForm30::FitToScreen() {
  const platform::ScreenInfo screen = platform::Screen();
  double factor = static_cast<double>(screen.height) / screen.width > 0.625 ? screen.width / 1024.0
                                                                             : screen.height / 768.0;
  if (screen.ppi != 96) factor *= 96.0 / screen.ppi;
  platform::ScaleWidgetTree(this, factor);
}

void TForm30::FormActivate() {
  EndMixer();
  // A fresh recorder and player for every opening.
  recorder_ = platform::NewSoundRecorder();
  player_ = platform::NewSoundPlayer();
  recorder.RecordingFile = platform::JoinPath(recorder.RecorderFolder, kRecordingName);
  // Button2Click takes the mere existence of this file as something to play, so a leftover must
  // go. A missing file just makes the call fail, which is ignored.
  std::remove(recorder.RecordingFile.c_str());
  recorder.RecordSeconds = 0;
  Panel2->setText(QStringLiteral("0"));
  Timer1->SetEnabled(false);
  recorder.RecorderPlaying = false;
}

void TForm30::Timer1Timer() {
  ++recorder.RecordSeconds;
  Panel2->setText(QString::number(recorder.RecordSeconds));
}

void TForm30::Button1Click() {
  recorder.RecorderPlaying = false;
  // The running timer stands for a recording in progress. A second press leaves that recording
  // alone and points to Play/Stop.
  if (Timer1->Enabled()) {
    PlacedMessage(kPressPlayText);
    PointTo(Button2);
    return;
  }
  StopSound();
  // A missing recorder object is reported like a missing device. After a failed start the timer
  // stays off, so Rec can be tried again.
  const platform::RecordStart started = recorder_ ? recorder_->Start() : platform::RecordStart::NoDevice;
  if (started != platform::RecordStart::Started) {
    PlacedMessage(started == platform::RecordStart::NoDevice ? kNoInputText : kRefusedText);
    return;
  }
  PointTo(Button2);
  recorder.RecordSeconds = 0;
  Timer1->SetEnabled(true);
}

void TForm30::Button2Click() {
  if (recorder.RecorderPlaying) {
    StopSound();
    recorder.RecorderPlaying = false;
    return;
  }
  Timer1->SetEnabled(false);
  recorder.RecordSeconds = 0;
  Panel2->setText(QStringLiteral("0"));
  StopSound();
  // Stop() is called only while a recording runs. Otherwise the code goes on to the file, so a
  // further press replays the last recording.
  if (recorder_ && recorder_->Recording() && !recorder_->Stop(recorder.RecordingFile)) {
    // An older recording of this opening must not play in its place.
    std::remove(recorder.RecordingFile.c_str());
    PlacedMessage(kNotSavedText);
    return;
  }
  if (platform::FileExists(recorder.RecordingFile)) {
    // The flag stays false when playing could not start, so the next press tries again instead of
    // stopping.
    recorder.RecorderPlaying = player_ && player_->Play(recorder.RecordingFile);
  } else {
    PlacedMessage(kPressRecText);
    PointTo(Button1);
  }
}

void TForm30::Button3Click() {
  CleanUp();
  close();
}

void TForm30::FormClose() { CleanUp(); }

// May run twice for one closing, from "Quit" and from FormClose. The null tests and the ignored
// failure of a missing file make the second run harmless.
void TForm30::CleanUp() {
  Timer1->SetEnabled(false);
  StopSound();
  if (recorder_) recorder_->Cancel();
  // The next opening makes its own; nothing holds the sound device meanwhile.
  recorder_.reset();
  player_.reset();
  // Done after both sound objects are released, since some systems refuse to delete a file that is
  // still open.
  if (!recorder.RecordingFile.empty()) std::remove(recorder.RecordingFile.c_str());
  EndMixer();
}

void TForm30::EndMixer() {
  // Only a mixer this program started; the user's own programs stay.
  if (!recorder.RecorderMixer.empty()) env::KillProcessByName(recorder.RecorderMixer);
}

void TForm30::StopSound() {
  if (player_) player_->Stop();
}

void TForm30::PlacedMessage(const std::string& text) {
  const QRect frame = frameGeometry();
  platform::dialogs().MessageAt(text, frame.x() + frame.width() / 2, frame.y() + frame.height() / 2);
}

void TForm30::PointTo(QPushButton* button) {
  button->setFocus();
  // Only the horizontal position changes. The buttons share one row, so after a click on one of
  // them the pointer lands on the other.
  platform::MovePointer(button->mapToGlobal(QPoint(button->width() / 2, 0)).x(), platform::PointerPos().y());
}

void ShowRecorder() {
  if (Form30) platform::ExecModalWindow(Form30);
}

}  // namespace show
