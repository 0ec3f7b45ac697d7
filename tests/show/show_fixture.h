#pragma once
// Set-up shared by the tests of the show window: answers from a dialog queue,
// a 1280x1024 screen at 96 ppi, fresh environment and window state, private
// TMPDIR, start and show folders, TForm1 as show::Form1 and, when asked for,
// TForm8 as show::Form8.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QTextEdit>
#include <memory>

#include "environment/tempfolder.h"
#include "formula/numvars.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/form8.h"
#include "show/gaps.h"
#include "show/pictures.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show/tasks.h"
#include "support/temp_dir.h"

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

}  // namespace showtest
