#pragma once
// The archive window: unpacks the show archive into the temporary show folder.
#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/widgets.h"
#include "show/archive.h"

namespace show {

class TForm8 : public QWidget {
 public:
  explicit TForm8(QWidget* parent = nullptr);
  void FormCreate();
  void FitToScreen();
  // Runs once each time the window is shown; in automatic mode it unpacks.
  void FormActivate();
  void FormClose();
  void Button2Click();
  void UnpackShowArchive();
  // F1: prints the names of the extracted files.
  void PrintArchiveList();
  // Shows the window modally and returns when it is closed. Tests replace
  // the waiting with ModalHook (it gets the window, already activated).
  void ShowModal();
  static inline std::function<void(TForm8&)> ModalHook;
  // True while the archive is being unpacked; closing waits for its end.
  bool Unpacking() const { return unpacking_; }

  QListWidget* ListBox1;
  QLineEdit* Edit1;  // status line
  QPushButton* Button2;  // "Weiter zur SHOW"
  QPlainTextEdit* HelpMemo;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  bool unpacking_ = false;
  platform::KeyPressWatch* keyPresses_ = nullptr;
  bool closeRequested_ = false;
};

inline TForm8* Form8 = nullptr;

}  // namespace show
