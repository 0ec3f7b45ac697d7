#pragma once
// A picture show of three pages packed into the start folder and started
// through "Start SHOW" and the archive window, as the program plays it;
// every module fresh, dialogs answered from a queue.
#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "show/archive.h"
#include "show/form1.h"
#include "show/form8.h"
#include "show/navigation.h"
#include "show/pageengine.h"
#include "show/pictures.h"
#include "show/showstate.h"
#include "show/state.h"
#include "support/reset_modules.h"
#include "support/temp_dir.h"
#include "tools/packshow.h"

namespace showtest {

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

class StartedShow : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModules();
    platform::SetDialogs(&dialogs);
    platform::SetScreen(platform::ScreenInfo{1280, 1024, 96});
    platform::SetEndProgramHook([this](int) { ++endCalls; });
    show::ResetWindowState();
    show::ResetShowState();
    show::ResetPictureState();
    show::ResetArchiveState();
    show::ResetNavigation();
    form1 = std::make_unique<show::TForm1>();
    show::Form1 = form1.get();
    form8 = std::make_unique<show::TForm8>();
    show::Form8 = form8.get();
    show::TForm8::ModalHook = [](show::TForm8&) {};
    start.Write("show.rsd", tools::BuildArchive({{"bild1.jpg", "Eins", PageJpegBytes(40, 30, 0xFF0000)},
                                                 {"bild2.jpg", "Zwei", PageJpegBytes(40, 30, 0x00FF00)},
                                                 {"bild3.jpg", "Drei", PageJpegBytes(40, 30, 0x0000FF)}}));
    form1->Button1Click();
    ASSERT_TRUE(show::showState.ShowActive);
    dialogs.shown.clear();
  }
  void TearDown() override {
    show::TForm8::ModalHook = nullptr;
    show::Form8 = nullptr;
    show::Form1 = nullptr;
    form8.reset();
    form1.reset();
    platform::SetEndProgramHook(nullptr);
    platform::SetScreen(std::nullopt);
    platform::SetDialogs(nullptr);
    show::ResetShowState();
    show::ResetArchiveState();
    show::ResetNavigation();
    testsupport::ResetModules();
  }

  // Every box shown since the start, as "kind: caption" (a message as
  // "message: text", the menu as "popup").
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& d : dialogs.shown) {
      if (d.kind == "message") out.push_back("message: " + d.text);
      else if (d.kind == "popup") out.push_back("popup");
      else out.push_back(d.kind + ": " + d.caption);
    }
    return out;
  }
  // A marker the page engine overwrites: reloaded when it is gone.
  void MarkPage() { show::showState.PageEntry = "stale"; }
  bool Reloaded() const { return show::showState.PageEntry != "stale"; }

  testsupport::TempDir temp, start;
  testsupport::ScopedTmpdir tmpdir{temp.path()};
  testsupport::ScopedCwd cwd{start.path()};
  platform::ScriptedDialogs dialogs;
  std::unique_ptr<show::TForm1> form1;
  std::unique_ptr<show::TForm8> form8;
  int endCalls = 0;
};

}  // namespace showtest
