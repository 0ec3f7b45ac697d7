#include "show/form8.h"

#include "environment/systools.h"
#include "environment/tempfolder.h"
#include "platform/files.h"
#include "platform/scaling.h"
#include "platform/widgets.h"

namespace show {

TForm8::TForm8(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Form8"));
  setWindowTitle(QStringLiteral("PACK und UNPACK von RSD-Dateien, Version 19.8"));
  resize(1024, 768);
  ListBox1 = new QListWidget(this);
  ListBox1->setGeometry(40, 80, 600, 560);
  Edit1 = new QLineEdit(this);
  Edit1->setGeometry(40, 40, 600, 28);
  Edit1->setReadOnly(true);
  Edit1->hide();
  Button2 = new QPushButton(QStringLiteral("Weiter zur SHOW"), this);
  Button2->setGeometry(680, 600, 200, 40);
  HelpMemo = new QPlainTextEdit(this);
  HelpMemo->setGeometry(680, 80, 300, 480);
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
  ArchiveStartDir = platform::CurrentDir();
  std::string temp;
  env::GetTempFolder(temp);
  ShowFolder = platform::JoinPath(env::TempFolder, "SHOW");
  try {
    env::WriteFolderFile(ShowFolder, "averz.stm", ArchiveStartDir);
  } catch (const env::FolderFileError&) {
    // Without a show folder there is nothing to remember the start folder in.
  }
}

}  // namespace show
