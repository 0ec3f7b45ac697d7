#pragma once
// A window test: every module fresh, a 1280 x 1024 screen, dialogs answered
// by a ScriptedDialogs, and the window made as at program start.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "platform/dialogs.h"
#include "platform/system.h"
#include "support/reset_modules.h"

namespace testsupport {

template <typename Form>
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModules();
    platform::SetScreen(platform::ScreenInfo{1280, 1024, 96});
    platform::SetDialogs(&dialogs_);
  }
  void TearDown() override {
    form_.reset();
    platform::SetDialogs(nullptr);
    platform::SetScreen(std::nullopt);
    ResetModules();
  }
  // Shows the window as the modal showing does: its activation runs.
  void Open() {
    if (!form_) form_ = std::make_unique<Form>();
    form_->show();
    QApplication::processEvents();
  }

  platform::ScriptedDialogs dialogs_;
  std::unique_ptr<Form> form_;
};

}  // namespace testsupport
