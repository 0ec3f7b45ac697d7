// The whole program on a show packed by pack-show: start, unpack through the
// archive window, page through, end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "app/startup.h"
#include "platform/dialogs.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "show/archive.h"
#include "show/form1.h"
#include "show/form8.h"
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

TEST(EndToEnd, PlaysAPackedShow) {
  testsupport::TempDir temp, start, source;
  testsupport::ScopedTmpdir tmpdir(temp.path());
  testsupport::ScopedCwd cwd(start.path());
  source.Write("bild1.jpg", Jpeg(64, 48, 0xC00000));
  source.Write("bild2.jpg", Jpeg(64, 48, 0x00A000));
  source.Write("titel.txt", "#1\r\nWillkommen\r\nzur Show\r\n#\r\n");
  source.Write("show.list", "titel1.jpg;0,24\r\nbild1.jpg;Der Hafen\r\nbild2.jpg;Die Berge\r\ntitel.txt;#\r\n");
  const std::string pack = std::string(PACK_SHOW_EXE) + " '" + start.Join("show.rsd") + "' '" + source.path() +
                           "' '" + source.Join("show.list") + "'";
  ASSERT_EQ(std::system(pack.c_str()), 0);

  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogs scoped(dialogs);
  int endCode = -1;
  platform::SetEndProgramHook([&](int code) { endCode = code; });
  show::OpenPageDocument = [](const std::string&) { return 33; };

  app::InitialiseModules();
  app::CreateWindows();
  show::TForm1& f = *show::Form1;
  f.show();
  QApplication::processEvents();
  ASSERT_TRUE(f.Button1->isVisible());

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

  platform::SetEndProgramHook(nullptr);
  show::OpenPageDocument = nullptr;
}

}  // namespace
