/*
 * Unpacks a show archive in a window of its own and lists the file names while it runs. ShowModal
 * activates the window, which lays it out and, in automatic mode, starts the unpacking; the
 * resulting lines go into the main window's RichEdit1. Progress and busy hooks keep the window
 * responsive meanwhile, so a close request can arrive in the middle and is postponed until the
 * work has ended. Folders and the error code are shared through showArchive. F1 prints the listed
 * names.
 */
#include "show/form8.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cstdlib>

#include "environment/systools.h"
#include "environment/tempfolder.h"
#include "platform/files.h"
#include "platform/scaling.h"
#include "platform/system.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "show/form1.h"

namespace show {
namespace {

// The list box as the unpacking's list of names. Names reach the box when
// the window is next repainted, the last one selected: one layout of the
// list per repaint instead of one per name.
class ListBoxSink : public ArchiveListSink {
 public:
  // The box is not owned and has to outlive the sink.
  explicit ListBoxSink(QListWidget* box) : box_(box) {}
  // Waiting names are dropped too; otherwise the next Flush would put them into the freshly
  // cleared box.
  void Clear() override {
    pending_.clear();
    box_->clear();
  }
  void Add(const std::string& name) override { pending_.push_back(platform::FromCp1252(name)); }
  void Hide() override { box_->hide(); }
  // Returns early without new names, so the user's selection is left alone. With 5 rows present
  // and 3 waiting, the box grows to 8 and row 7 is selected.
  void Flush() {
    if (pending_.isEmpty()) return;
    box_->addItems(pending_);
    pending_.clear();
    box_->setCurrentRow(box_->count() - 1);
  }

 private:
  QListWidget* box_;
  QStringList pending_;
};

}  // namespace

// The Qt::Window flag makes this a separate window even when it has a parent.
TForm8::TForm8(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Form8"));
  setWindowTitle(QStringLiteral("PACK und UNPACK von RSD-Dateien, Version 19.8"));
  resize(1024, 768);
  ListBox1 = new QListWidget(this);
  // Lets the view measure one row and reuse the result, which keeps a long, growing list cheap. It
  // relies on rows of equal size.
  ListBox1->setUniformItemSizes(true);
  ListBox1->setGeometry(40, 80, 600, 560);
  Edit1 = new QLineEdit(this);
  Edit1->setGeometry(40, 40, 600, 28);
  Edit1->setReadOnly(true);
  Edit1->hide();
  Button2 = new QPushButton(QStringLiteral("Weiter zur SHOW"), this);
  Button2->setGeometry(680, 600, 200, 40);
  HelpMemo = new QPlainTextEdit(this);
  HelpMemo->setGeometry(680, 80, 300, 480);
  QObject::connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  keyPresses_ = new platform::KeyPressWatch(this);
  FormCreate();
}

void TForm8::FitToScreen() {
  platform::ScaleWidgetTree(this, platform::WindowScaleFactor(platform::Screen(), 120));
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm8::FormCreate() {
  platform::SetBackground(this, 0x64788C);
  FitToScreen();
  HelpMemo->hide();
  // Recorded before any unpacking; FormClose makes this directory current again.
  showArchive.ArchiveStartDir = platform::CurrentDir();
  std::string temp;
  env::GetTempFolder(temp);
  showArchive.ShowFolder = platform::JoinPath(env::paths.TempFolder, "SHOW");
  try {
    env::WriteFolderFile(showArchive.ShowFolder, "averz.stm", showArchive.ArchiveStartDir);
  } catch (const env::FolderFileError&) {
    // Without a show folder there is nothing to remember the start folder in.
  }
}

}  // namespace show

namespace show {

void TForm8::FormActivate() {
  platform::SetBackground(this, 0x64788C);
  setWindowState(windowState() | Qt::WindowMaximized);
  // The scaled design may be larger than the screen: keep the list and the
  // button inside it.
  const platform::ScreenInfo screen = platform::Screen();
  setGeometry(0, 0, screen.width, screen.height);
  // Multiplying before dividing matters in integer arithmetic, as 55 / 100 alone would be 0. A
  // screen width of 1920 gives 1056.
  const int listWidth = screen.width * 55 / 100;
  Edit1->setGeometry(40, 30, listWidth, Edit1->height());
  // The list ends 100 pixels above the screen's bottom edge: with a height of 1080 and a field
  // height of 28 it starts at 88, is 892 high and ends at 980.
  ListBox1->setGeometry(40, 40 + Edit1->height() + 20, listWidth, screen.height - Edit1->height() - 160);
  // The button sits 60 pixels right of the list unless it would leave the screen. At a width of
  // 1920 and a button of 200 that is min(1156, 1700) = 1156; at 480 it is min(364, 260) = 260.
  Button2->move(std::min(40 + listWidth + 60, screen.width - Button2->width() - 20),
                screen.height - Button2->height() - 80);
  Button2->show();
  Button2->setFocus();
  if (!showArchive.ArchiveAutoMode) return;
  HelpMemo->hide();
  raise();
  UnpackShowArchive();
}

void TForm8::UnpackShowArchive() {
  Edit1->setText(QString::fromLatin1(" Die archivierten Dateien werden extrahiert . . ."));
  Edit1->show();
  ListBox1->show();
  ListBoxSink sink(ListBox1);
  // Set before the hook can process events, because from then on a click on Button2 may reach
  // closeEvent while this function is still running.
  unpacking_ = true;
  closeRequested_ = false;
  // The list grows at the screen's pace: a repaint for every name would
  // cost more than the unpacking itself.
  QElapsedTimer sincePump;
  sincePump.start();
  // The hook refers to local variables, so it has to be reset before this function returns.
  ArchiveProgressHook = [&sincePump, &sink] {
    if (sincePump.elapsed() < 15) return;
    sink.Flush();
    QApplication::processEvents();
    // Restarted after the events are handled, so their cost does not use up the next 15
    // milliseconds.
    sincePump.restart();
  };
  // Qt keeps override cursors on a stack: each call with true needs a matching call with false, or
  // the wait cursor remains.
  ArchiveBusyHook = [](bool on) {
    if (on)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  std::vector<std::string> lines = UnpackShowArchiveTo(sink);
  // Names added since the hook's last repaint are still waiting and would otherwise be missing
  // from the list.
  sink.Flush();
  ArchiveProgressHook = nullptr;
  ArchiveBusyHook = nullptr;
  // After an I/O error, or without a main window, the show list keeps its earlier text.
  if (showArchive.ArchiveIoError == 0 && Form1) {
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i) text += QChar('\n');
      text += platform::FromCp1252(lines[i]);
    }
    Form1->RichEdit1->setPlainText(text);
  }
  Button2->show();
  // Must be cleared before close() below, or closeEvent would refuse again.
  unpacking_ = false;
  // "Weiter zur SHOW" pressed while the list was growing: close now.
  if (closeRequested_) close();
}

void TForm8::FormClose() {
  Edit1->clear();
  ListBox1->clear();
  platform::SetCurrentDir(showArchive.ArchiveStartDir);
}

void TForm8::Button2Click() { close(); }

// The callback lays out and possibly unpacks first, then runs ModalHook if one is set. With a hook
// the window is closed afterwards unless it already is; without one it stays until the user closes
// it.
void TForm8::ShowModal() {
  platform::ExecModalWindow(this, [this] {
    FormActivate();
    if (!ModalHook) return;
    ModalHook(*this);
    if (isVisible()) close();
  });
}

// During unpacking the request is only noted, since closing would clear the list and change the
// current directory under the running work. UnpackShowArchive repeats the close at its end.
void TForm8::closeEvent(QCloseEvent* e) {
  if (unpacking_) {
    closeRequested_ = true;
    e->ignore();
    return;
  }
  FormClose();
  e->accept();
}

void TForm8::keyReleaseEvent(QKeyEvent* e) {
  // The key is compared first, so TakePress is not asked about other keys.
  if (e->key() == Qt::Key_F1 && keyPresses_->TakePress(e->key())) {
    PrintArchiveList();
    return;
  }
  QWidget::keyReleaseEvent(e);
}

// Prints the names in ListBox1; "archiv.txt" merely has to exist and is not read here.
void TForm8::PrintArchiveList() {
  // The list is written into the show folder; look for it there once a show was unpacked.
  const std::string folder =
      showArchive.ShowTargetFolder.empty() ? platform::CurrentDir() : showArchive.ShowTargetFolder;
  if (!platform::FindNoCase(folder, "archiv.txt")) {
    platform::dialogs().Message("Keine Archiv-Datei \"archiv.txt\" vorhanden !");
    return;
  }
  std::vector<std::string> lines = {"        ", "    archiv.txt", "        "};
  for (int i = 0; i < ListBox1->count(); ++i)
    lines.push_back("        " + platform::ToCp1252(ListBox1->item(i)->text()));

  QPrinter printer;
  // A variable that is set but empty counts as unset, and output goes to the printer.
  if (const char* pdf = std::getenv("KORVANA_PRINT_PDF"); pdf && *pdf) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(pdf));
  }
  QPainter painter;
  if (!printer.isValid() || !painter.begin(&printer)) {
    platform::dialogs().Message("Drucker nicht gefunden", "Problem", platform::MessageIcon::Error);
    return;
  }
  QFont font(QStringLiteral("Courier New"), 12);
  painter.setFont(font);
  // Measured through the painter, so the spacing is in the printer's units and not the screen's.
  const int lineHeight = painter.fontMetrics().lineSpacing();
  const int pageHeight = painter.viewport().height();
  int y = lineHeight;
  for (const std::string& line : lines) {
    // y is a baseline, and one line height stays free at the bottom. With a line height of 20 and
    // a page of 100, lines stand at 20, 40, 60 and 80; the next, at 100, opens a new page.
    if (y > pageHeight - lineHeight) {
      printer.newPage();
      y = lineHeight;
    }
    painter.drawText(0, y, platform::FromCp1252(line));
    y += lineHeight;
  }
  painter.end();
}

}  // namespace show
