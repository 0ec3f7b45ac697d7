#pragma once
// The show window with a picture page shown, a clock that only the waits
// move, and every repaint of the page picture recorded as a frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QScrollArea>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/keys.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "show/effects.h"
#include "show/form1.h"
#include "show/pagecommands.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show_fixture.h"

namespace showtest {

// Records the page picture at every paint of the control.
class FrameRecorder : public QObject {
 public:
  explicit FrameRecorder(platform::ImageBox* box) : box_(box) { box->installEventFilter(this); }
  std::vector<QImage> frames;
  std::function<void(int frame)> onFrame;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box_ && event->type() == QEvent::Paint) {
      frames.push_back(box_->picture.copy());
      if (onFrame) onFrame(static_cast<int>(frames.size()));
    }
    return false;
  }

 private:
  platform::ImageBox* box_;
};

class PictureCommandFixture : public ShowWindowFixture {
 protected:
  void SetUp() override {
    OpenPictureWindow(800, 600);
    show::pageCommands = {};
    show::pictureEffects = {};
    show::PlayCommandMusic = nullptr;
    platform::ResetKeys();
    platform::SetRandomSeed(platform::kStartSeed);
    platform::SetTickSource([this] { return clock_; });
    platform::SetSleepHook([this](int ms) {
      if (ms > 0) clock_ += static_cast<std::uint64_t>(ms);
      if (onSleep) onSleep(ms);
    });
    platform::SetWaitHook([this](int) { ++messagePasses_; });
    // As a show shows it.
    form_->ScrollBox1->show();
    form_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    delete recorder_;
    recorder_ = nullptr;
    platform::SetKeyPollHook(nullptr);
    platform::SetSleepHook(nullptr);
    platform::SetWaitHook(nullptr);
    platform::SetTickSource(nullptr);
    platform::ResetKeys();
    show::PlayCommandMusic = nullptr;
    show::pageCommands = {};
    show::pictureEffects = {};
    CloseForm1();
  }

  // The page picture, shown at its natural size; frames recorded from now on.
  void Picture(const QImage& picture) {
    delete recorder_;
    recorder_ = nullptr;
    platform::ImageBox* box = form_->Image1;
    box->stretch = false;
    box->autoSize = true;
    box->SetPicture(picture);
    box->show();
    QApplication::processEvents();
    recorder_ = new FrameRecorder(box);
  }
  // The page text's command, run as the page engine runs it.
  void Run(const std::string& pageText) {
    show::showState.AnimLine.clear();
    show::SplitPageArgs(pageText, show::showState.PageArgs);
    show::RunPageCommand();
  }
  // Escape pressed and let go while a wait sleeps after that many frames.
  void TapEscapeAfterFrame(std::size_t frames) {
    onSleep = [this, frames](int) {
      if (Frames() == frames) {
        platform::FeedKeyDown(platform::LatchKey::Escape);
        platform::FeedKeyUp(platform::LatchKey::Escape);
      }
    };
  }
  const QImage& Shown() const { return form_->Image1->picture; }
  std::size_t Frames() const { return recorder_ ? recorder_->frames.size() : 0; }

  std::uint64_t clock_ = 0;
  int messagePasses_ = 0;
  std::function<void(int)> onSleep;
  FrameRecorder* recorder_ = nullptr;
};

inline QImage Uniform(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGB888);
  img.fill(c);
  return img;
}

}  // namespace showtest
