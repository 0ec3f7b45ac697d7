#pragma once
// The whole program on a show packed by pack-show: the windows created as
// the program creates them, the show started through "Start SHOW" and the
// archive window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "app/startup.h"
#include "calculator/form13.h"
#include "platform/dialogs.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "script/forms.h"
#include "script/graphic.h"
#include "script/hostwindow.h"
#include "show/archive.h"
#include "show/clicktest.h"
#include "show/form1.h"
#include "show/form8.h"
#include "show/gaps.h"
#include "show/form30.h"
#include "show/otherforms.h"
#include "show/pageengine.h"
#include "show/pagetext.h"
#include "show/pictures.h"
#include "show/scriptmode.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show/tasks.h"
#include "support/reset_modules.h"
#include "support/temp_dir.h"

namespace apptest {

inline std::string Jpeg(int w, int h, QRgb color) {
  QImage img(w, h, QImage::Format_RGB888);
  img.fill(color);
  return platform::EncodeJpeg(img, 90).value();
}

// A click as the mouse gives it.
inline void Click(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  const QPointF global = w->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
  QApplication::processEvents();
}

// Packs source's files by its show.list into start/show.rsd.
inline bool Pack(const testsupport::TempDir& start, const testsupport::TempDir& source) {
  const std::string pack = std::string(PACK_SHOW_EXE) + " '" + start.Join("show.rsd") + "' '" + source.path() +
                           "' '" + source.Join("show.list") + "'";
  return std::system(pack.c_str()) == 0;
}

// "Start SHOW", and the archive window, which is modal, left with "Weiter
// zur SHOW" once it shows its list; the number of files it listed.
inline int StartShow(show::TForm1& f) {
  int listed = -1;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (show::Form8->isVisible() && !show::Form8->Unpacking()) {
      listed = show::Form8->ListBox1->count();
      Click(show::Form8->Button2);
      closer.stop();
    }
  });
  closer.start(20);
  f.Button1->click();
  closer.stop();
  return listed;
}

// A show's source folder, the start folder with its archive, and the temp
// folder; Launch packs the show and starts the program's windows.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A test after another in the same process starts from a fresh program.
    testsupport::ResetModules();
    platform::SetEndProgramHook([&](int code) { endCode = code; });
    show::OpenPageDocument = [](const std::string&) { return 33; };
  }
  void Launch() {
    ASSERT_TRUE(Pack(start, source));
    app::InitialiseModules();
    app::CreateWindows();
    show::Form1->show();
    QApplication::processEvents();
    ASSERT_TRUE(show::Form1->Button1->isVisible());
  }
  void TearDown() override {
    platform::SetEndProgramHook(nullptr);
    show::OpenPageDocument = nullptr;
    // The program keeps its windows to the end; a test that runs after this
    // one in the same process creates them anew.
    script::SetShowWindowLink(nullptr);
    platform::SetDialogParent(nullptr);
    delete script::Form28;
    delete script::Form27;
    delete show::Form3;
    delete script::Form2;
    delete calculator::Form13;
    delete show::Form30;
    delete show::Form8;
    delete show::Form1;
    script::Form28 = nullptr;
    script::Form27 = nullptr;
    show::Form3 = nullptr;
    script::Form2 = nullptr;
    calculator::Form13 = nullptr;
    show::Form30 = nullptr;
    show::Form8 = nullptr;
    show::Form1 = nullptr;
  }

  testsupport::TempDir temp, start, source;
  testsupport::ScopedTmpdir tmpdir{temp.path()};
  testsupport::ScopedCwd cwd{start.path()};
  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogs scoped{dialogs};
  int endCode = -1;
};

}  // namespace apptest
