// The window mechanisms every window of the program shares: modal windows in
// front of the window they belong to, the main window's topmost state, key
// releases that belong to a window, and Enter on a focused push button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <filesystem>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/widgets.h"
#include "support/hide_counter.h"
#include "support/temp_dir.h"

namespace {

bool OnTop(const QWidget& w) {
  return (w.windowFlags() & Qt::WindowStaysOnTopHint) &&
         (!w.windowHandle() || (w.windowHandle()->flags() & Qt::WindowStaysOnTopHint));
}

using testsupport::HideCounter;

void Key(QWidget* to, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
         bool autoRepeat = false) {
  QKeyEvent e(type, key, mods, QString(), autoRepeat);
  QApplication::sendEvent(to, &e);
}

// A shown main window kept on top, as the program's show window is.
class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    main_.resize(400, 300);
    main_.show();
    platform::SetStaysOnTop(&main_, true);
    platform::SetDialogParent(&main_);
    QApplication::processEvents();
  }
  void TearDown() override {
    platform::SetDialogParent(nullptr);
    platform::ModalWindowHook = nullptr;
  }
  QWidget main_;
};

TEST_F(MainWindow, TopmostChangesLeaveAShownWindowOnTheScreen) {
  HideCounter counter;
  main_.installEventFilter(&counter);
  ASSERT_TRUE(OnTop(main_));
  platform::SetStaysOnTop(&main_, false);
  EXPECT_FALSE(OnTop(main_));
  platform::SetStaysOnTop(&main_, true);
  EXPECT_TRUE(OnTop(main_));
  EXPECT_EQ(counter.hides, 0);
  EXPECT_TRUE(main_.isVisible());

  // Lifted while modal windows are open, nested; back when the last closes.
  platform::LiftStaysOnTop(true);
  platform::LiftStaysOnTop(true);
  EXPECT_FALSE(OnTop(main_));
  platform::LiftStaysOnTop(false);
  EXPECT_FALSE(OnTop(main_));
  platform::LiftStaysOnTop(false);
  EXPECT_TRUE(OnTop(main_));
  // A window let go (slideshow) is not put on top by the end of a lift.
  platform::SetStaysOnTop(&main_, false);
  platform::LiftStaysOnTop(true);
  platform::LiftStaysOnTop(false);
  EXPECT_FALSE(OnTop(main_));
  EXPECT_EQ(counter.hides, 0);
  main_.removeEventFilter(&counter);
}

TEST_F(MainWindow, AMessageBoxOpensInFrontOfTheMainWindowWithTheFocus) {
  bool checked = false;
  int polls = 0;
  QTimer poll;
  // The window system activates the box a moment after it is shown.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || (QApplication::activeWindow() != box && ++polls < 100)) return;
    poll.stop();
    EXPECT_EQ(box->parentWidget(), &main_);
    EXPECT_EQ(QApplication::activeWindow(), box);
    EXPECT_FALSE(OnTop(main_));
    EXPECT_TRUE(main_.isVisible());
    checked = true;
    box->accept();
  });
  poll.start(10);
  platform::dialogs().Message("Hallo");
  EXPECT_TRUE(checked);
  EXPECT_TRUE(OnTop(main_));
}

TEST_F(MainWindow, APlacedMessageBoxHasItsTopLeftCornerAtItsPoint) {
  bool checked = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    poll.stop();
    EXPECT_EQ(box->frameGeometry().topLeft(), QPoint(150, 120));
    EXPECT_EQ(box->text(), "Zuerst REC dr\u00fccken !");
    EXPECT_EQ(box->parentWidget(), &main_);
    checked = true;
    box->accept();
  });
  poll.start(10);
  platform::dialogs().MessageAt("Zuerst REC dr\xFC" "cken !", 150, 120);
  EXPECT_TRUE(checked);
}

TEST_F(MainWindow, AWindowWithoutParentIsShownModallyInFrontUntilItIsClosed) {
  QWidget recorder(nullptr, Qt::Window);
  bool seen = false;
  platform::ModalWindowHook = [&](QWidget& w) {
    EXPECT_EQ(&w, &recorder);
    EXPECT_EQ(QApplication::activeModalWidget(), &recorder);
    ASSERT_NE(recorder.windowHandle(), nullptr);
    EXPECT_EQ(recorder.windowHandle()->transientParent(), main_.windowHandle());
    EXPECT_FALSE(OnTop(main_));
    // A box opened from it belongs to it.
    EXPECT_EQ(platform::ModalOwner(), &recorder);
    seen = true;
  };
  platform::ExecModalWindow(&recorder);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(recorder.isVisible());
  EXPECT_TRUE(OnTop(main_));

  // For real the call waits until the window is closed.
  platform::ModalWindowHook = nullptr;
  bool closed = false;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(recorder.isVisible());
    closed = recorder.close();
  });
  platform::ExecModalWindow(&recorder);
  EXPECT_TRUE(closed);
  // With no modal window open a new one belongs to the main window, even
  // before the window system has given the focus back.
  EXPECT_EQ(platform::ModalOwner(), &main_);
}

TEST_F(MainWindow, PrinterDialogHandsOverTheFilePrinterWithAFileInTheHomeFolder) {
  // During a show the show folder is current; here it lies in the home folder.
  testsupport::TempDir home;
  std::filesystem::create_directories(home.Join("SHOW"));
  testsupport::ScopedEnv homeVariable("HOME", home.path());
  testsupport::ScopedCwd showFolder(home.Join("SHOW"));
  QString proposed;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    poll.stop();
    for (QComboBox* printers : dlg->findChildren<QComboBox*>())
      if (int i = printers->findText(QStringLiteral("Print to File (PDF)")); i >= 0) printers->setCurrentIndex(i);
    // The output line names the home folder (with "print.pdf" under X11);
    // the user types a file of his own there.
    const QString folder = QString::fromStdString(home.path());
    for (QLineEdit* e : dlg->findChildren<QLineEdit*>()) {
      if (!e->text().startsWith(folder)) continue;
      proposed = e->text();
      e->setText(folder + QStringLiteral("/protokoll.pdf"));
    }
    dlg->accept();
  });
  poll.start(10);
  QPrinter printer;
  EXPECT_TRUE(platform::dialogs().PrinterSetup(printer));
  EXPECT_TRUE(proposed == QString::fromStdString(home.Join("")) ||
              proposed == QString::fromStdString(home.Join("print.pdf")))
      << proposed.toStdString();
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(printer.outputFileName().toStdString(), home.Join("protokoll.pdf"));
  EXPECT_EQ(platform::CurrentDir(), home.Join("SHOW"));
}

TEST(KeyPressWatch, AReleaseBelongsToAWindowOnlyAfterItsPress) {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  auto* watch = new platform::KeyPressWatch(&window);
  QWidget box;
  // Escape pressed in a box over the window, released after the box closed.
  Key(&box, QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_FALSE(watch->TakePress(Qt::Key_Escape));
  // Pressed in one of the window's controls: the window saw it, once.
  Key(edit, QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_TRUE(watch->TakePress(Qt::Key_Escape));
  EXPECT_FALSE(watch->TakePress(Qt::Key_Escape));
  EXPECT_FALSE(watch->TakePress(Qt::Key_F1));
}

TEST(KeyPressWatch, PreviewsTheReleasesOfTheWindowsControlsOnce) {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  std::vector<int> released;
  std::vector<Qt::KeyboardModifiers> held;
  new platform::KeyPressWatch(&window, [&](int key, Qt::KeyboardModifiers mods) {
    released.push_back(key);
    held.push_back(mods);
  });
  // Typed into the field: the release reaches the window once, also when
  // the field passes it on to the window.
  Key(edit, QEvent::KeyPress, Qt::Key_F1);
  Key(edit, QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier, true);
  Key(edit, QEvent::KeyRelease, Qt::Key_F1);
  Key(&window, QEvent::KeyRelease, Qt::Key_F1);
  // The German "#" key: "'" with Shift, the same key; the apostrophe key is not.
  const struct {
    int key;
    quint32 scanCode;
  } presses[] = {{Qt::Key_NumberSign, 0}, {Qt::Key_Apostrophe, platform::GermanHashScanCode}, {Qt::Key_Apostrophe, 48}};
  for (const auto& p : presses) {
    QKeyEvent press(QEvent::KeyPress, p.key, Qt::ShiftModifier, p.scanCode, 0, 0);
    QKeyEvent release(QEvent::KeyRelease, p.key, Qt::ShiftModifier, p.scanCode, 0, 0);
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
  }
  // Shift+F2 with Shift let go first: the key counts with the modifiers of its press.
  Key(edit, QEvent::KeyPress, Qt::Key_Shift);
  Key(edit, QEvent::KeyPress, Qt::Key_F2, Qt::ShiftModifier);
  Key(edit, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
  Key(edit, QEvent::KeyRelease, Qt::Key_F2);
  EXPECT_EQ(released, (std::vector<int>{Qt::Key_F1, Qt::Key_NumberSign, Qt::Key_NumberSign, Qt::Key_Apostrophe,
                                        Qt::Key_Shift, Qt::Key_F2}));
  EXPECT_EQ(held.back(), Qt::ShiftModifier);
  EXPECT_EQ(held[0], Qt::NoModifier);
}

TEST_F(MainWindow, InputQueuedForTheNextBoxRunsWhileItIsOpen) {
  platform::SetDialogs(nullptr);
  QWidget* openBox = nullptr;
  platform::QueueForNextBox([&] {
    openBox = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(openBox)) box->accept();
  });
  platform::dialogs().Message("Slideshow angehalten .....");
  EXPECT_NE(openBox, nullptr);
  // Taken once: the next box opens without it.
  bool again = false;
  platform::QueueForNextBox([&] { again = true; });
  platform::RunQueuedForBox();
  EXPECT_TRUE(again);
  again = false;
  platform::RunQueuedForBox();
  EXPECT_FALSE(again);
}

TEST(ButtonEnter, EnterAndKeypadEnterClickTheFocusedButton) {
  platform::InstallButtonEnter(QApplication::instance());
  QWidget window;
  auto* button = new QPushButton(QStringLiteral("Start SHOW"), &window);
  auto* edit = new QLineEdit(&window);
  edit->move(0, 40);
  int clicks = 0, returns = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  QObject::connect(edit, &QLineEdit::returnPressed, [&] { ++returns; });
  window.show();
  window.activateWindow();
  button->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(button->hasFocus());

  Key(button, QEvent::KeyPress, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  Key(button, QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(clicks, 2);
  // Held down: one click; with Ctrl: none.
  Key(button, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, true);
  Key(button, QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(clicks, 2);

  // An input line keeps its own Enter.
  edit->setFocus();
  Key(edit, QEvent::KeyPress, Qt::Key_Return);
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
