// The whole program on a show packed by pack-show: start, unpack through the
// archive window, page through, end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "app/startup.h"
#include "calculator/form13.h"
#include "platform/dialogs.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "script/forms.h"
#include "script/graphic.h"
#include "script/hostwindow.h"
#include "show/archive.h"
#include "show/form1.h"
#include "show/form8.h"
#include "show/otherforms.h"
#include "show/pageengine.h"
#include "show/showstate.h"
#include "show/state.h"
#include "support/temp_dir.h"

namespace {

std::string Jpeg(int w, int h, QRgb color) {
  QImage img(w, h, QImage::Format_RGB888);
  img.fill(color);
  return platform::EncodeJpeg(img, 90).value();
}

// A click as the mouse gives it.
void Click(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  const QPointF global = w->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
  QApplication::processEvents();
}

QRgb CentrePixel(const show::TForm1& f) {
  const QImage& p = f.Image1->picture;
  return p.isNull() ? 0 : p.pixel(p.width() / 2, p.height() / 2) & 0xFFFFFF;
}

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 && std::abs(qBlue(a) - qBlue(b)) < 24;
}

// The program started in a folder with a packed show of a title page and two pictures.
class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    source.Write("bild1.jpg", Jpeg(64, 48, 0xC00000));
    source.Write("bild2.jpg", Jpeg(64, 48, 0x00A000));
    source.Write("titel.txt", "#1\r\nWillkommen\r\nzur Show\r\n#\r\n");
    source.Write("show.list", "titel1.jpg;0,24\r\nbild1.jpg;Der Hafen\r\nbild2.jpg;Die Berge\r\ntitel.txt;#\r\n");
    const std::string pack = std::string(PACK_SHOW_EXE) + " '" + start.Join("show.rsd") + "' '" + source.path() +
                             "' '" + source.Join("show.list") + "'";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    platform::SetEndProgramHook([&](int code) { endCode = code; });
    show::OpenPageDocument = [](const std::string&) { return 33; };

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

TEST_F(EndToEnd, PlaysAPackedShow) {
  show::TForm1& f = *show::Form1;

  // The archive window is modal: leave it with "Weiter zur SHOW" once it shows its list.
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
  EXPECT_EQ(listed, 4);
  EXPECT_FALSE(show::Form8->isVisible());

  ASSERT_TRUE(show::ShowActive) << (dialogs.Messages().empty() ? "" : dialogs.Messages()[0]);
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(show::PageCount, 3);
  EXPECT_EQ(show::ShowDir, temp.Join("SHOW"));
  EXPECT_TRUE(std::filesystem::exists(temp.Join("SHOW/archiv.txt")));
  EXPECT_EQ(f.Label11->text(), "1/3");
  EXPECT_TRUE(show::TitlePage);
  EXPECT_TRUE(f.Panel1->isVisible());

  Click(f.Label4);  // [>]
  EXPECT_EQ(f.Label11->text(), "2/3");
  EXPECT_TRUE(Near(CentrePixel(f), 0xC00000)) << std::hex << CentrePixel(f);
  Click(f.Label4);
  EXPECT_TRUE(Near(CentrePixel(f), 0x00A000)) << std::hex << CentrePixel(f);
  Click(f.Label4);  // wraps to the title page
  EXPECT_EQ(show::PageIndex, 0);
  Click(f.Label5);  // [<] wraps back to the last page
  EXPECT_EQ(f.Label11->text(), "3/3");

  Click(f.Label10);  // [E]
  EXPECT_EQ(endCode, 0);
  EXPECT_FALSE(show::ShowActive);
  EXPECT_FALSE(std::filesystem::exists(temp.Join("SHOW/bild1.jpg")));
}

// Enter on the focused "Start SHOW" unpacks the show in the archive window,
// which opens in front; the keypad Enter on "Weiter zur SHOW" shows the first page.
TEST_F(EndToEnd, EnterStartsTheShowAndLeavesTheArchiveWindow) {
  show::TForm1& f = *show::Form1;
  ASSERT_EQ(QApplication::focusWidget(), f.Button1);
  bool inFront = false;
  int ticks = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* w = show::Form8;
    if (!w->isVisible() || show::Form8->Unpacking()) return;
    if (QApplication::focusWidget() != show::Form8->Button2) {
      // Never active: close it anyway, so the test fails instead of waiting.
      if (++ticks > 250) show::Form8->Button2->click();
      return;
    }
    closer.stop();
    inFront = QApplication::activeModalWidget() == w && QApplication::activeWindow() == w &&
              !(f.windowFlags() & Qt::WindowStaysOnTopHint);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::sendEvent(show::Form8->Button2, &enter);
  });
  closer.start(20);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(f.Button1, &enter);
  closer.stop();
  EXPECT_TRUE(inFront);
  EXPECT_FALSE(show::Form8->isVisible());
  ASSERT_TRUE(show::ShowActive) << (dialogs.Messages().empty() ? "" : dialogs.Messages()[0]);
  EXPECT_EQ(f.Label11->text(), "1/3");
  EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace
