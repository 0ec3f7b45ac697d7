// The whole program on a show packed by pack-show: start, unpack through the
// archive window, page through, end.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <chrono>
#include <filesystem>

#include "formula/shared.h"
#include "platform/cp1252.h"
#include "platform/sound.h"
#include "show/form30.h"
#include "show/funplots.h"
#include "program_fixture.h"

namespace {

using apptest::Click;
using apptest::Jpeg;
using apptest::StartShow;

// Plays packed shows through the real windows and checks page, message and file state after each
// step. A test writes its files into source, Launch packs them and creates the windows, and
// StartShow comes back once the archive window is closed; only then do the page labels and
// showState describe the running show. Modal windows block the call that opens them, so a QTimer
// started beforehand works their controls from inside that nested loop and leaves results in
// captured locals. Messages land in dialogs and a request to end the program in endCode, so
// neither interrupts the test.
QRgb CentrePixel(const show::TForm1& f) {
  const QImage& p = f.Image1->picture;
  // A null picture reads as black, so it cannot pass for the red or green page. The mask drops the
  // alpha byte, which QImage::pixel sets to FF for an opaque picture; without it a comparison with
  // 0xFF0000-style literals would fail.
  return p.isNull() ? 0 : p.pixel(p.width() / 2, p.height() / 2) & 0xFFFFFF;
}

// JPEG is lossy, so colours are compared per channel with a difference of at most 23: for 0xC00000
// a red of 169 to 215 passes, with green and blue up to 23.
bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 && std::abs(qBlue(a) - qBlue(b)) < 24;
}

class EndToEnd : public apptest::ProgramTest {
 protected:
  // A title page and two pictures.
  void WriteHarbourShow() {
    source.Write("bild1.jpg", Jpeg(64, 48, 0xC00000));
    source.Write("bild2.jpg", Jpeg(64, 48, 0x00A000));
    source.Write("titel.txt", "#1\r\nWillkommen\r\nzur Show\r\n#\r\n");
    // Four entries, of which the three before titel.txt become pages: hence 4 from StartShow but
    // "1/3" in the page label. No picture is written for titel1.jpg; its page is the title page.
    source.Write("show.list", "titel1.jpg;0,24\r\nbild1.jpg;Der Hafen\r\nbild2.jpg;Die Berge\r\ntitel.txt;#\r\n");
  }
};

TEST_F(EndToEnd, PlaysAPackedShow) {
  WriteHarbourShow();
  // An ASSERT inside Launch leaves only Launch. The wrapper ends the test too, before the form
  // pointer is dereferenced.
  ASSERT_NO_FATAL_FAILURE(Launch());
  show::TForm1& f = *show::Form1;
  EXPECT_EQ(StartShow(f), 4);
  EXPECT_FALSE(show::Form8->isVisible());

  // The page checks below mean nothing without a running show, so this one is fatal. On failure it
  // prints the program's first message, if there is one, as the likely reason.
  ASSERT_TRUE(show::showState.ShowActive) << (dialogs.Messages().empty() ? "" : dialogs.Messages()[0]);
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(show::showState.PageCount, 3);
  EXPECT_EQ(show::formState.ShowDir, temp.Join("SHOW"));
  EXPECT_TRUE(std::filesystem::exists(temp.Join("SHOW/archiv.txt")));
  EXPECT_EQ(f.Label11->text(), "1/3");
  EXPECT_TRUE(show::showState.TitlePage);
  EXPECT_TRUE(f.Panel1->isVisible());

  Click(f.Label4);  // [>]
  EXPECT_EQ(f.Label11->text(), "2/3");
  EXPECT_TRUE(Near(CentrePixel(f), 0xC00000)) << std::hex << CentrePixel(f);
  Click(f.Label4);
  EXPECT_TRUE(Near(CentrePixel(f), 0x00A000)) << std::hex << CentrePixel(f);
  Click(f.Label4);  // wraps to the title page
  EXPECT_EQ(show::showState.PageIndex, 0);
  Click(f.Label5);  // [<] wraps back to the last page
  EXPECT_EQ(f.Label11->text(), "3/3");

  Click(f.Label10);  // [E]
  // The fixture's hook stores the code instead of ending the process. endCode starts at -1, so 0
  // proves that the end was requested.
  EXPECT_EQ(endCode, 0);
  EXPECT_FALSE(show::showState.ShowActive);
  // Ending the show also removes the pictures it unpacked into the temp folder.
  EXPECT_FALSE(std::filesystem::exists(temp.Join("SHOW/bild1.jpg")));
}

// Enter on the focused "Start SHOW" unpacks the show in the archive window,
// which opens in front; the keypad Enter on "Weiter zur SHOW" shows the first page.
TEST_F(EndToEnd, EnterStartsTheShowAndLeavesTheArchiveWindow) {
  WriteHarbourShow();
  ASSERT_NO_FATAL_FAILURE(Launch());
  show::TForm1& f = *show::Form1;
  // The key event below is sent straight to Button1 and would arrive without focus as well, so the
  // focus a real user depends on is checked here.
  ASSERT_EQ(QApplication::focusWidget(), f.Button1);
  bool inFront = false;
  int ticks = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* w = show::Form8;
    if (!w->isVisible() || show::Form8->Unpacking()) return;
    // At 20 ms a tick, 250 ticks give the window about 5 seconds to get the focus before it is
    // clicked shut. inFront then stays false and the test fails.
    if (QApplication::focusWidget() != show::Form8->Button2) {
      // Never active: close it anyway, so the test fails instead of waiting.
      if (++ticks > 250) show::Form8->Button2->click();
      return;
    }
    closer.stop();
    // Recorded before the Enter below closes the window, as none of this can be seen afterwards.
    // The show window must give up its stay-on-top flag meanwhile; the last check of the test
    // expects it back.
    inFront = QApplication::activeModalWidget() == w && QApplication::activeWindow() == w &&
              !(f.windowFlags() & Qt::WindowStaysOnTopHint);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::sendEvent(show::Form8->Button2, &enter);
  });
  closer.start(20);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Returns only after the archive window has closed, so closer has to be running already.
  QApplication::sendEvent(f.Button1, &enter);
  closer.stop();
  EXPECT_TRUE(inFront);
  EXPECT_FALSE(show::Form8->isVisible());
  ASSERT_TRUE(show::showState.ShowActive) << (dialogs.Messages().empty() ? "" : dialogs.Messages()[0]);
  EXPECT_EQ(f.Label11->text(), "1/3");
  EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
}

// Keys as the keyboard sends them to a line: the text, then Enter.
void TypeLine(QWidget* line, const std::string& text) {
  for (char c : text) {
    // Key code 0 with a text: the line edit inserts the text, and no key code is needed for it.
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
  // Opening a modal window from this event keeps sendEvent from returning until that window
  // closes.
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
  ASSERT_TRUE(show::showState.PlusTaskPage) << platform::ToCp1252(f.RichEdit2->toPlainText());
  QLineEdit* field = f.Edits[0];
  ASSERT_TRUE(field->isVisible());
  // A value other than the result, so the 15 found later can only have come from the calculator.
  field->setText("1");

  // In the calculator a = 5 changes the task, and 3*a is its answer.
  calculator::TForm13& calc = *calculator::Form13;
  std::vector<std::string> lines;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (!calc.isVisible()) return;
    // Stopped first, because Click processes events and a further tick could type the lines a
    // second time.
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
  // The text before typing, after a = 5 and after 3*a, that is 3*5 = 15. If the calculator never
  // opened, the list is empty and the comparison fails.
  EXPECT_EQ(lines, (std::vector<std::string>{"", "5", "15"}));
  EXPECT_FALSE(calc.isVisible());
  EXPECT_EQ(formula::vars.CalcResult, "15");
  EXPECT_EQ(field->text(), "15");

  Click(f.Button2);  // "Bewerten"
  EXPECT_EQ(dialogs.Messages().back(), "Richtige Antworten: 1 von 1");
}

// A question file of a million empty paragraphs: the show starts at once,
// pages on, and the block that runs past what was read says so once.
TEST_F(EndToEnd, HugeQuestionFileStillPlays) {
  for (const char* name : {"bild1.jpg", "bild2.jpg", "bild3.jpg"}) source.Write(name, Jpeg(64, 48, 0x808080));
  std::string asktext = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n\\pard\\f0\\fs28 #1\\par\r\n"
                        "Erste Frage [eins]\\par\r\n#2\\par\r\n";
  // Five bytes a paragraph, so about 5 MB of text between block 2 and block 3.
  for (int i = 0; i < 1000000; ++i) asktext += "\\par ";
  asktext += "#3\\par\r\nEnde\\par\r\n}\r\n";
  source.Write("asktext.rtf", asktext);
  source.Write("show.list", "bild1.jpg;Frage 1,,extra\r\nbild2.jpg;Frage 2\r\nbild3.jpg;Ende\r\nasktext.rtf;#\r\n");
  ASSERT_NO_FATAL_FAILURE(Launch());
  show::TForm1& f = *show::Form1;
  // Taken after Launch, so packing does not count. Both limits run from here: 30 s for unpacking
  // and the first page, 60 s with the two page turns added.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(StartShow(f), 4);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30);
  // The 13 characters end at the bracket, which leaves the gap's own content out of the
  // comparison.
  EXPECT_EQ(platform::ToCp1252(f.RichEdit2->toPlainText()).substr(0, 13), "Erste Frage [");
  EXPECT_TRUE(dialogs.Messages().empty());
  Click(f.Label4);  // [>]
  EXPECT_EQ(show::showState.TextBlockNo, 2);
  // Far below the million paragraphs in the file: the page must hold a shortened text, not the
  // whole block.
  EXPECT_LE(f.RichEdit2->document()->blockCount(), 5000);
  Click(f.Label4);
  EXPECT_EQ(show::showState.TextBlockNo, 3);
  // Comparing the whole list also proves that the message came once. \xFC is the code page 1252
  // byte for ü; the escape ends there because r is no hex digit.
  EXPECT_EQ(dialogs.Messages(),
            std::vector<std::string>{"Seitentext \"asktext.rtf\" ist zu lang und wird gek\xFCrzt angezeigt !"});
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 60);
  EXPECT_EQ(endCode, -1);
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
    // Fires the timer by hand, so the counter reaches 1 without waiting for real time to pass.
    rec.Timer1->Fire();
    counter.push_back(rec.Panel2->text().toStdString());
    Click(rec.Button2);  // Play/Stop
    counter.push_back(rec.Panel2->text().toStdString());
    // Has to be read before Quit, after which the sound is expected to be silent and the recording
    // deleted.
    played = sound.playing && std::filesystem::exists(show::recorder.RecordingFile);
    Click(rec.Button3);  // Quit
  });
  driver.start(20);
  // Blocks while the recorder is open; the driver started above operates it and closes it.
  Click(f.Label7);  // [V]
  driver.stop();
  EXPECT_EQ(counter, (std::vector<std::string>{"1", "0"}));
  EXPECT_TRUE(played);
  EXPECT_FALSE(rec.isVisible());
  EXPECT_FALSE(sound.playing);
  EXPECT_FALSE(std::filesystem::exists(show::recorder.RecordingFile));
  EXPECT_EQ(show::recorder.RecordingFile, tmpdir.DataHome() + "/korvana/QELDATA/sound.wav");
  EXPECT_TRUE(show::showState.ShowActive);
  EXPECT_EQ(f.Label11->text(), "2/3");
  EXPECT_TRUE(dialogs.Messages().empty());
}

// A question show on a 1280 x 1024 screen: the script graphic of an F11
// run stays on the screen; a function link plots into the side picture,
// where a right click tells the world coordinates.
TEST_F(EndToEnd, SidePanelOfScriptsAndFunctionPlots) {
  platform::SetScreen(platform::ScreenInfo{1280, 1024, 96});
  for (const char* name : {"bild1.jpg", "bild2.jpg", "bild3.jpg"}) source.Write(name, Jpeg(64, 48, 0x808080));
  source.Write("asktext.rtf",
               "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
               "\\pard\\f0\\fs28 #1\\par\r\n$ Editor\\par\r\nkor(10,1)\\par\r\nend.\\par\r\n"
               "#2\\par\r\n\\'a7 Funktionen\\par\r\n<fun,0,10,x^2>\\par\r\n"
               "#3\\par\r\nEnde\\par\r\n}\r\n");
  source.Write("show.list",
               "bild1.jpg;Frage 1,,extra\r\nbild2.jpg;Frage 2\r\nbild3.jpg;Ende\r\nasktext.rtf;#\r\n");
  ASSERT_NO_FATAL_FAILURE(Launch());
  show::TForm1& f = *show::Form1;
  ASSERT_EQ(StartShow(f), 4);
  ASSERT_TRUE(show::showState.ScriptMode) << platform::ToCp1252(f.RichEdit2->toPlainText());
  f.FormKeyUp(Qt::Key_F11, Qt::NoModifier);
  QApplication::processEvents();
  ASSERT_TRUE(f.Panel7->isVisible());
  // The graphic (686 pixels and the panel's rim) lies inside the screen.
  EXPECT_EQ(f.Panel7->width(), 706);
  // With a width of 706 the panel's left edge must lie between 0 and 574 to fit into 1280 pixels.
  EXPECT_LE(f.Panel7->x() + f.Panel7->width(), 1280);
  EXPECT_GE(f.Panel7->x(), 0);

  Click(f.Label4);  // [>] to the plot page
  ASSERT_FALSE(show::showState.ScriptMode);
  QTextEdit* edit = f.RichEdit2;
  // Block numbers count from 0, so this is the second paragraph, the one with the function link.
  QTextCursor line(edit->document()->findBlockByNumber(1));
  // cursorRect gives the caret at the start of the line in viewport coordinates; 2 pixels to the
  // right the point lies on the text instead of its edge.
  const QPoint at = edit->cursorRect(line).center() + QPoint(2, 0);
  QMouseEvent press(QEvent::MouseButtonPress, at, edit->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // A QTextEdit receives its mouse events through the viewport, whose coordinates the position
  // uses.
  QApplication::sendEvent(edit->viewport(), &press);
  ASSERT_TRUE(show::showState.FunPage) << (dialogs.Messages().empty() ? "" : dialogs.Messages().back());
  ASSERT_TRUE(f.Panel7->isVisible());
  EXPECT_LE(f.Panel7->x() + f.Panel7->width(), 1280);
  const QImage& plot = f.Image5->picture;
  // The middle of the picture is the world's origin, where x^2 has its vertex; the right click
  // below must report 0.00 / 0.00 there.
  const QPoint vertex(plot.width() / 2, plot.height() / 2);
  // The parabola passes (2, 4) in red.
  const show::PlotPixel p = show::PlotWorldToPixel(2, 4);
  bool red = false;
  // Searches 5 x 5 pixels around the computed point, since rounding may put the curve a pixel or
  // two beside it. The colour itself must be exactly red.
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) red = red || (plot.pixel(p.x + dx, p.y + dy) & 0xFFFFFF) == 0xFF0000;
  EXPECT_TRUE(red);
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(vertex), f.Image5->mapToGlobal(QPointF(vertex)),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(f.Image5, &right);
  EXPECT_EQ(dialogs.Messages().back(), " 0.00 / 0.00 ");
  platform::SetScreen(std::nullopt);
}

}  // namespace
