#pragma once
// The archive window: unpacks the show archive into the temporary show folder.
#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <string>

namespace show {

// The folder current when the archive window was created (the start folder).
inline std::string ArchiveStartDir;
// The temporary show folder, the temp folder followed by "/SHOW".
inline std::string ShowFolder;

class TForm8 : public QWidget {
 public:
  explicit TForm8(QWidget* parent = nullptr);
  void FormCreate();
  void FitToScreen();

  QListWidget* ListBox1;
  QLineEdit* Edit1;  // status line
  QPushButton* Button2;  // "Weiter zur SHOW"
  QPlainTextEdit* HelpMemo;
};

inline TForm8* Form8 = nullptr;

}  // namespace show
