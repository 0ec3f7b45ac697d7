#pragma once
// The archive window: unpacks the show archive into the temporary show folder.
#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "show/archive.h"

namespace show {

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
