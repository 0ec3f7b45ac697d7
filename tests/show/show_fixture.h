#pragma once
// Set-up shared by the tests of the show window: answers from a dialog queue,
// a 1280x1024 screen at 96 ppi, fresh environment and window state, private
// TMPDIR, start and show folders, and TForm1 as show::Form1.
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
    show::ShowDir = show_.path();
  }
  // Closes the window and gives back the screen and the dialogs.
  void CloseForm1() {
    show::Form1 = nullptr;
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

// A new show window (show::Form1) laid out for gap pages, with fresh
// environment and window state: the page text at a fixed place, and the
// window shown so that fields can be placed.
inline show::TForm1* OpenGapWindow() {
  env::paths = {};
  show::ResetWindowState();
  auto* form = new show::TForm1;
  show::Form1 = form;
  show::InitGapEdits(*form);
  form->resize(1100, 800);
  form->RichEdit2->setGeometry(40, 30, 900, 600);
  form->RichEdit2->show();
  form->show();
  QApplication::processEvents();
  return form;
}

inline void CloseGapWindow(show::TForm1*& form) {
  show::Form1 = nullptr;
  delete form;
  form = nullptr;
}

}  // namespace showtest
