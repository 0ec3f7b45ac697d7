// The voice recorder window driven through its buttons and timer, on the
// sound double: what it records, plays, says and deletes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "environment/paths.h"
#include "environment/systools.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "show/form30.h"
#include "support/form_fixture.h"
#include "support/temp_dir.h"

namespace {

using Log = std::vector<std::string>;

class RecorderWindow : public testsupport::FormTest<show::TForm30> {
 protected:
  std::string Folder() const { return tmpdir_.DataHome() + "/korvana/QELDATA"; }
  std::string File() const { return Folder() + "/sound.wav"; }
  bool FileThere() const { return std::filesystem::exists(File()); }
  std::string Counter() const { return form_->Panel2->text().toStdString(); }
  // Where the recorder's boxes go: the middle of the window.
  std::string Middle() const {
    const QRect f = form_->frameGeometry();
    return std::to_string(f.x() + f.width() / 2) + "," + std::to_string(f.y() + f.height() / 2);
  }
  static int MiddleX(const QWidget* w) { return w->mapToGlobal(QPoint(w->width() / 2, 0)).x(); }
  std::vector<platform::ShownDialog> Boxes() const { return dialogs_.shown; }
  // The processes this program started, once those that were ended are gone.
  static int StillRunning() {
    for (int i = 0; i < 100 && platform::RunningStartedProcesses() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return platform::RunningStartedProcesses();
  }

  testsupport::TempDir temp_;
  testsupport::ScopedTmpdir tmpdir_{temp_.path()};
  platform::ScriptedSound sound_;
};

TEST_F(RecorderWindow, WindowIsSizedByItsQuitButtonAndScaledToTheScreen) {
  struct Case {
    platform::ScreenInfo screen;
    double factor;
  };
  // Taller than 16:10 by the width, wider by the height; then by the density.
  const Case cases[] = {{{1024, 768, 96}, 1.0},
                        {{1280, 1024, 96}, 1.25},
                        {{1920, 1080, 96}, 1080 / 768.0},
                        {{1280, 1024, 120}, 1.0},
                        {{1680, 1050, 96}, 1050 / 768.0}};
  for (const Case& c : cases) {
    platform::SetScreen(c.screen);
    show::TForm30 form;
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    EXPECT_NEAR(form.Button3->width(), 75 * c.factor, 1);
    const QRect quit = form.Button3->geometry();
    EXPECT_EQ(form.width(), quit.x() + quit.width() + 10);
    EXPECT_EQ(form.height(), quit.y() + quit.height() + 10);
  }
}

TEST_F(RecorderWindow, CreationPreparesItsFolderAmongTheUsersData) {
  Open();
  EXPECT_EQ(form_->windowTitle(), "QelSound");
  EXPECT_EQ(form_->Button1->text(), "Rec");
  EXPECT_EQ(form_->Button2->text(), "Play/Stop");
  EXPECT_EQ(form_->Button3->text(), "Quit");
  EXPECT_EQ(Counter(), "0");
  EXPECT_EQ(form_->palette().color(QPalette::Window), QColor(128, 128, 128));
  EXPECT_EQ(show::recorder.RecorderFolder, Folder());
  EXPECT_TRUE(std::filesystem::is_directory(Folder()));
  EXPECT_EQ(show::recorder.RecordingFile, File());
  EXPECT_FALSE(form_->Timer1->Enabled());
  EXPECT_EQ(form_->Timer1->Interval(), 1000);
}

TEST_F(RecorderWindow, RecordCountSecondsThenPlayAndStop) {
  Open();
  platform::MovePointer(5, 7);
  form_->Button1->click();  // Rec
  EXPECT_TRUE(form_->Timer1->Enabled());
  EXPECT_EQ(QApplication::focusWidget(), form_->Button2);
  EXPECT_EQ(platform::PointerPos(), QPoint(MiddleX(form_->Button2), 7)) << "across to Play/Stop";
  for (const char* shown : {"1", "2", "3"}) {
    form_->Timer1->Fire();
    EXPECT_EQ(Counter(), shown);
  }
  form_->Button2->click();  // Play/Stop: the recording ends and plays
  EXPECT_FALSE(form_->Timer1->Enabled());
  EXPECT_EQ(Counter(), "0");
  EXPECT_EQ(show::recorder.RecordSeconds, 0);
  EXPECT_TRUE(show::recorder.RecorderPlaying);
  EXPECT_TRUE(FileThere());
  EXPECT_EQ(sound_.log, (Log{"stop", "record", "stop", "save " + File(), "play " + File()}));

  // A second press during the playback stops it; the next plays the recording again.
  sound_.log.clear();
  form_->Button2->click();
  EXPECT_FALSE(show::recorder.RecorderPlaying);
  EXPECT_FALSE(sound_.playing);
  form_->Button2->click();
  EXPECT_TRUE(show::recorder.RecorderPlaying);
  EXPECT_EQ(sound_.log, (Log{"stop", "stop", "play " + File()}));
  EXPECT_TRUE(Boxes().empty());
}

// Minimised and restored is no new opening: the recording goes on.
TEST_F(RecorderWindow, ARecordingSurvivesTheWindowBeingMinimised) {
  Open();
  form_->Button1->click();
  form_->Timer1->Fire();
  form_->showMinimized();
  QApplication::processEvents();
  form_->showNormal();
  QApplication::processEvents();
  EXPECT_TRUE(form_->Timer1->Enabled());
  EXPECT_EQ(Counter(), "1");
  form_->Button2->click();
  EXPECT_EQ(sound_.log, (Log{"stop", "record", "stop", "save " + File(), "play " + File()}));
  EXPECT_TRUE(FileThere());
}

TEST_F(RecorderWindow, RecTwiceAsksForPlayAndKeepsTheRecording) {
  Open();
  form_->Button1->click();
  form_->Timer1->Fire();
  form_->Button3->setFocus();
  platform::MovePointer(0, 40);
  form_->Button1->click();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Zuerst PLAY dr\xFC" "cken !");
  EXPECT_EQ(Boxes()[0].preset, Middle());
  EXPECT_EQ(QApplication::focusWidget(), form_->Button2);
  EXPECT_EQ(platform::PointerPos(), QPoint(MiddleX(form_->Button2), 40));
  // Still the first recording, still counting.
  EXPECT_EQ(sound_.log, (Log{"stop", "record"}));
  EXPECT_TRUE(form_->Timer1->Enabled());
  EXPECT_EQ(Counter(), "1");
}

TEST_F(RecorderWindow, PlayOnAFreshWindowAsksForRec) {
  Open();
  platform::MovePointer(300, 9);
  form_->Button2->click();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Zuerst REC dr\xFC" "cken !");
  EXPECT_EQ(Boxes()[0].preset, Middle());
  EXPECT_EQ(QApplication::focusWidget(), form_->Button1);
  EXPECT_EQ(platform::PointerPos(), QPoint(MiddleX(form_->Button1), 9));
  EXPECT_FALSE(show::recorder.RecorderPlaying);
  EXPECT_FALSE(FileThere());
}

// No input, or one that would not open: a message where the other boxes go,
// no counter, no file; Play/Stop then asks for Rec.
TEST_F(RecorderWindow, ARecordingThatCannotStartSaysSoAndLeavesNoFile) {
  struct Case {
    platform::RecordStart result;
    const char* message;
  };
  for (const Case& c : {Case{platform::RecordStart::NoDevice, "Kein Aufnahmeger\xE4t gefunden !"},
                        Case{platform::RecordStart::Refused, "Die Aufnahme ist nicht m\xF6glich !"}}) {
    dialogs_.shown.clear();
    sound_.startResult = c.result;
    Open();
    form_->Button1->click();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, c.message);
    EXPECT_EQ(Boxes()[0].preset, Middle());
    EXPECT_FALSE(form_->Timer1->Enabled());
    EXPECT_EQ(Counter(), "0");
    form_->Button2->click();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, "Zuerst REC dr\xFC" "cken !");
    EXPECT_FALSE(FileThere());
    EXPECT_FALSE(show::recorder.RecorderPlaying);
    form_->close();
  }
}

// A recording that cannot be written is reported as such, and the one
// made before it in the same opening does not play in its place.
TEST_F(RecorderWindow, ARecordingThatCannotBeSavedIsReportedAndNothingPlays) {
  Open();
  form_->Button1->click();
  form_->Button2->click();
  ASSERT_TRUE(FileThere());
  form_->Button2->click();  // stops the playback
  sound_.saveFails = true;
  sound_.log.clear();
  form_->Button1->click();
  form_->Button2->click();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Die Aufnahme konnte nicht gespeichert werden !");
  EXPECT_EQ(Boxes()[0].preset, Middle());
  EXPECT_FALSE(show::recorder.RecorderPlaying);
  EXPECT_FALSE(FileThere());
  EXPECT_EQ(sound_.log, (Log{"stop", "record", "stop", "save " + File()}));
}

// Every opening starts without a recording, and no way of leaving the
// window leaves one behind, nor a recording still running.
TEST_F(RecorderWindow, TheRecordingIsDeletedOnOpeningAndOnEveryWayOut) {
  std::filesystem::create_directories(Folder());
  temp_.Write("user-data/korvana/QELDATA/sound.wav", "an old recording");
  Open();
  EXPECT_FALSE(FileThere()) << "a recording of an earlier run";

  struct Way {
    const char* name;
    std::function<void(show::TForm30&)> leave;
  };
  const Way ways[] = {
      {"Quit", [](show::TForm30& f) { f.Button3->click(); }},
      {"closed from outside", [](show::TForm30& f) { f.close(); }},
      {"Escape", [](show::TForm30& f) {
         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(&f, &esc);
       }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    Open();
    form_->Button1->click();
    form_->Button2->click();
    ASSERT_TRUE(FileThere());
    form_->Button1->click();  // a second recording, still running
    ASSERT_TRUE(form_->Timer1->Enabled());
    sound_.log.clear();
    w.leave(*form_);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(FileThere());
    EXPECT_FALSE(form_->Timer1->Enabled());
    EXPECT_NE(std::find(sound_.log.begin(), sound_.log.end(), "cancel"), sound_.log.end());
  }
  // Played, closed, opened again: gone.
  Open();
  form_->Button1->click();
  form_->Button2->click();
  ASSERT_TRUE(FileThere());
  form_->hide();
  Open();
  EXPECT_FALSE(FileThere());
  EXPECT_FALSE(show::recorder.RecorderPlaying);
}

// Opening and closing end the volume mixer, but only one this program
// started; the user's own stays.
TEST_F(RecorderWindow, OnlyAMixerThisProgramStartedIsEnded) {
  env::paths.MixerProgram = "sleep";
  const long long ours = platform::StartProgram("sleep", {"30"});
  ASSERT_GT(ours, 0);
  const pid_t users = ::fork();
  ASSERT_GE(users, 0);
  if (users == 0) {
    ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Open();
  EXPECT_EQ(StillRunning(), 0) << "our mixer ends when the recorder opens";
  EXPECT_EQ(::waitpid(users, nullptr, WNOHANG), 0) << "the user's program runs on";

  ASSERT_GT(platform::StartProgram("sleep", {"30"}), 0);
  form_->Button3->click();
  EXPECT_EQ(StillRunning(), 0) << "and when it closes";
  EXPECT_EQ(::waitpid(users, nullptr, WNOHANG), 0);
  ::kill(users, SIGTERM);
  ::waitpid(users, nullptr, 0);
}

}  // namespace
