// The whole program on a show packed by pack-show: start, unpack through the
// archive window, page through, end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "app/startup.h"
#include "calculator/form13.h"
#include "formula/shared.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/jpeg.h"
#include "platform/sound.h"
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

// Packs source's files by its show.list into start/show.rsd.
bool Pack(const testsupport::TempDir& start, const testsupport::TempDir& source) {
  const std::string pack = std::string(PACK_SHOW_EXE) + " '" + start.Join("show.rsd") + "' '" + source.path() +
                           "' '" + source.Join("show.list") + "'";
  return std::system(pack.c_str()) == 0;
}

// "Start SHOW", and the archive window, which is modal, left with "Weiter
// zur SHOW" once it shows its list; the number of files it listed.
int StartShow(show::TForm1& f) {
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
class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // A test after another in the same process starts from a fresh program.
    show::ResetWindowState();
    show::ResetShowState();
    show::ResetArchiveState();
    show::ResetPictureState();
    show::ResetPageTextState();
    show::ResetGapState();
    show::ResetTaskState();
    show::ResetClickState();
    show::ResetScriptModeState();
    platform::SetEndProgramHook([&](int code) { endCode = code; });
    show::OpenPageDocument = [](const std::string&) { return 33; };
  }
  // A title page and two pictures.
  void WriteHarbourShow() {
    source.Write("bild1.jpg", Jpeg(64, 48, 0xC00000));
    source.Write("bild2.jpg", Jpeg(64, 48, 0x00A000));
    source.Write("titel.txt", "#1\r\nWillkommen\r\nzur Show\r\n#\r\n");
    source.Write("show.list", "titel1.jpg;0,24\r\nbild1.jpg;Der Hafen\r\nbild2.jpg;Die Berge\r\ntitel.txt;#\r\n");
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

TEST_F(EndToEnd, PlaysAPackedShow) {
  WriteHarbourShow();
  ASSERT_NO_FATAL_FAILURE(Launch());
  show::TForm1& f = *show::Form1;
  EXPECT_EQ(StartShow(f), 4);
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
  WriteHarbourShow();
  ASSERT_NO_FATAL_FAILURE(Launch());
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

// Keys as the keyboard sends them to a line: the text, then Enter.
void TypeLine(QWidget* line, const std::string& text) {
  for (char c : text) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QLatin1Char(c)));
    QApplication::sendEvent(line, &key);
  }
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(line, &enter);
}

void DoubleClick(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent e(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST_F(EndToEnd, CalculatorHandsItsValueToAPlusTaskField) {
  source.Write("bild1.jpg", Jpeg(64, 48, 0x808080));
  source.Write("bild2.jpg", Jpeg(64, 48, 0x808080));
  source.Write("asktext.rtf",
               "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
               "\\pard\\f0\\fs28 #1\\par\r\n"
               "+2 Ein Heft kostet [a,4,4,0] Euro.\\par\r\n"
               "Drei Hefte kosten [x,3*a] Euro.\\par\r\n"
               "#2\\par\r\nEnde\\par\r\n}\r\n");
  source.Write("show.list", "bild1.jpg;Frage 1,,extra\r\nbild2.jpg;Ende\r\nasktext.rtf;#\r\n");
  ASSERT_NO_FATAL_FAILURE(Launch());
  show::TForm1& f = *show::Form1;
  ASSERT_EQ(StartShow(f), 3);
  ASSERT_TRUE(show::PlusTaskPage) << platform::ToCp1252(f.RichEdit2->toPlainText());
  QLineEdit* field = f.Edits[0];
  ASSERT_TRUE(field->isVisible());
  field->setText("1");

  // In the calculator a = 5 changes the task, and 3*a is its answer.
  calculator::TForm13& calc = *calculator::Form13;
  std::vector<std::string> lines;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (!calc.isVisible()) return;
    driver.stop();
    lines.push_back(calc.Text());
    TypeLine(calc.Edit1, "a = 5");
    lines.push_back(calc.Text());
    TypeLine(calc.Edit1, "3*a");
    lines.push_back(calc.Text());
    Click(calc.Button2);
  });
  driver.start(20);
  DoubleClick(field);
  driver.stop();
  EXPECT_EQ(lines, (std::vector<std::string>{"", "5", "15"}));
  EXPECT_FALSE(calc.isVisible());
  EXPECT_EQ(formula::vars.CalcResult, "15");
  EXPECT_EQ(field->text(), "15");

  Click(f.Button2);  // "Bewerten"
  EXPECT_EQ(dialogs.Messages().back(), "Richtige Antworten: 1 von 1");
}

// [V] during a show: the recorder opens in front, records, plays and
// closes with Quit; the show goes on where it was.
TEST_F(EndToEnd, VOpensTheRecorderFromARunningShow) {
  WriteHarbourShow();
  ASSERT_NO_FATAL_FAILURE(Launch());
  show::TForm1& f = *show::Form1;
  ASSERT_EQ(StartShow(f), 4);
  Click(f.Label4);  // [>] to the harbour picture
  platform::ScriptedSound sound;
  show::TForm30& rec = *show::Form30;
  std::vector<std::string> counter;
  bool played = false;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (!rec.isVisible()) return;
    driver.stop();
    EXPECT_EQ(QApplication::activeModalWidget(), &rec);
    Click(rec.Button1);  // Rec
    rec.Timer1->Fire();
    counter.push_back(rec.Panel2->text().toStdString());
    Click(rec.Button2);  // Play/Stop
    counter.push_back(rec.Panel2->text().toStdString());
    played = sound.playing && std::filesystem::exists(show::recorder.RecordingFile);
    Click(rec.Button3);  // Quit
  });
  driver.start(20);
  Click(f.Label7);  // [V]
  driver.stop();
  EXPECT_EQ(counter, (std::vector<std::string>{"1", "0"}));
  EXPECT_TRUE(played);
  EXPECT_FALSE(rec.isVisible());
  EXPECT_FALSE(sound.playing);
  EXPECT_FALSE(std::filesystem::exists(show::recorder.RecordingFile));
  EXPECT_EQ(show::recorder.RecordingFile, tmpdir.DataHome() + "/korvana/QELDATA/sound.wav");
  EXPECT_TRUE(show::ShowActive);
  EXPECT_EQ(f.Label11->text(), "2/3");
  EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
