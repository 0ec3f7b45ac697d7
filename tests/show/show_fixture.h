#pragma once
// Set-up shared by the tests of the show window: answers from a dialog queue,
// a 1280x1024 screen at 96 ppi, fresh environment and window state, private
// TMPDIR, start and show folders, TForm1 as show::Form1 and, when asked for,
// TForm8 as show::Form8; StartedShow plays a packed show from its first page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTextEdit>
#include <memory>
#include <string>
#include <vector>

#include "environment/tempfolder.h"
#include "formula/numvars.h"
#include "platform/dialogs.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/form8.h"
#include "show/archive.h"
#include "show/gaps.h"
#include "show/navigation.h"
#include "show/pageengine.h"
#include "show/pictures.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show/tasks.h"
#include "support/reset_modules.h"
#include "support/temp_dir.h"
#include "tools/packshow.h"

namespace showtest {

class ShowWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Prepare();
    OpenForm1();
  }
  void TearDown() override { CloseForm1(); }

  // Everything but the window; a fixture resets its own module state after this.
  void Prepare() {
    platform::SetDialogs(&dialogs_);
    platform::SetScreen(platform::ScreenInfo{1280, 1024, 96});
    env::paths = {};
    show::ResetWindowState();
  }
  void OpenForm1() {
    form_ = std::make_unique<show::TForm1>();
    show::Form1 = form_.get();
  }
  // Form1 of w x h with its scroll box filling it, fresh show and picture
  // state, and show_ as the show folder.
  void OpenPictureWindow(int w, int h) {
    Prepare();
    show::ResetShowState();
    show::ResetPictureState();
    OpenForm1();
    form_->resize(w, h);
    form_->ScrollBox1->setGeometry(0, 0, w, h);
    show::formState.ShowDir = show_.path();
  }
  // The archive window as show::Form8; its modal showing does nothing.
  void OpenForm8() {
    form8_ = std::make_unique<show::TForm8>();
    show::Form8 = form8_.get();
    show::TForm8::ModalHook = [](show::TForm8&) {};
  }
  // Closes the windows and gives back the screen and the dialogs.
  void CloseForm1() {
    show::TForm8::ModalHook = nullptr;
    show::Form8 = nullptr;
    show::Form1 = nullptr;
    form8_.reset();
    form_.reset();
    platform::SetScreen(std::nullopt);
    platform::SetDialogs(nullptr);
  }

  // The folders exist before TMPDIR points at temp_, so they lie outside it.
  testsupport::TempDir temp_;
  testsupport::TempDir start_;
  testsupport::TempDir show_;
  testsupport::ScopedTmpdir tmpdir_{temp_.path()};
  testsupport::ScopedCwd cwd_{start_.path()};
  platform::ScriptedDialogs dialogs_;
  std::unique_ptr<show::TForm1> form_;
  std::unique_ptr<show::TForm8> form8_;
};

// Show, gap and task state as at start, the variables zero, no script page.
inline void ResetGapPageState() {
  show::ResetShowState();
  show::ResetGapState();
  show::ResetTaskState();
  formula::ResetNumVars();
  script::store.ShowScriptPage = false;
  script::store.ShowFuntexPage = false;
}

// The show window laid out for gap pages, with show, gap and task state
// fresh: the page text at a fixed place, and the window shown so that fields
// can be placed.
class GapWindowFixture : public ShowWindowFixture {
 protected:
  void SetUp() override {
    ResetGapPageState();
    Prepare();
    OpenForm1();
    show::InitGapEdits(*form_);
    form_->resize(1100, 800);
    form_->RichEdit2->setGeometry(40, 30, 900, 600);
    form_->RichEdit2->show();
    form_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    CloseForm1();
    ResetGapPageState();
  }
  void LoadPage(const QString& html) {
    form_->RichEdit2->setHtml(html);
    QApplication::processEvents();
  }
  // What PreparePageTest does for a page with brackets.
  void SetUpTest() {
    show::showState.ClozePage = true;
    show::ParseTasks(*form_);
    show::ResetGapEdits(*form_);
    show::ParseGaps(*form_, form_->RichEdit2);
    show::PlaceGapEdits(*form_, form_->RichEdit2);
  }
};

inline std::string PageJpegBytes(int w, int h, QRgb color) {
  QImage img(w, h, QImage::Format_RGB888);
  img.fill(color);
  return platform::EncodeJpeg(img, 90).value();
}

// A key pressed and released in the window, as the keyboard gives it.
inline void PressKey(QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, quint32 scanCode = 0) {
  QKeyEvent press(QEvent::KeyPress, key, mods, scanCode, 0, 0);
  QKeyEvent release(QEvent::KeyRelease, key, mods, scanCode, 0, 0);
  QApplication::sendEvent(to, &press);
  QApplication::sendEvent(to, &release);
}

// A picture show of three pages packed into the start folder and started
// through "Start SHOW" and the archive window, as the program plays it;
// every module fresh.
class StartedShow : public ShowWindowFixture {
 protected:
  void SetUp() override {
    testsupport::ResetModules();
    Prepare();
    platform::SetEndProgramHook([this](int) { ++endCalls; });
    OpenForm1();
    OpenForm8();
    start_.Write("show.rsd", tools::BuildArchive({{"bild1.jpg", "Eins", PageJpegBytes(40, 30, 0xFF0000)},
                                                  {"bild2.jpg", "Zwei", PageJpegBytes(40, 30, 0x00FF00)},
                                                  {"bild3.jpg", "Drei", PageJpegBytes(40, 30, 0x0000FF)}}));
    form_->Button1Click();
    ASSERT_TRUE(show::showState.ShowActive);
    dialogs_.shown.clear();
  }
  void TearDown() override {
    CloseForm1();
    platform::SetEndProgramHook(nullptr);
    testsupport::ResetModules();
  }

  // Every box shown since the start, as "kind: caption" (a message as
  // "message: text", the menu as "popup").
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& d : dialogs_.shown) {
      if (d.kind == "message") out.push_back("message: " + d.text);
      else if (d.kind == "popup") out.push_back("popup");
      else out.push_back(d.kind + ": " + d.caption);
    }
    return out;
  }
  // A marker the page engine overwrites: reloaded when it is gone.
  void MarkPage() { show::showState.PageEntry = "stale"; }
  bool Reloaded() const { return show::showState.PageEntry != "stale"; }

  // The names the key and settings tests use.
  platform::ScriptedDialogs& dialogs{dialogs_};
  std::unique_ptr<show::TForm1>& form1{form_};
  testsupport::TempDir& temp{temp_};
  int endCalls = 0;
};

}  // namespace showtest
