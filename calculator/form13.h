#pragma once
// The pocket calculator window "IXO - Taschenrechner": one input line over
// the calculator's logic (calculator/calc.h). Shown modally from a "+" task
// page and from the data-entry grid; closing leaves its value in
// formula::vars.CalcResult.
#include <string>

#include "platform/widgets.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace calculator {

class TForm13 : public platform::FormDialog {
 public:
  explicit TForm13(QWidget* parent = nullptr);

  void FormCreate();
  // Every time the window is shown.
  void FormActivate() override;
  // A key pressed in the input line. True when the key is the calculator's
  // (Enter, Escape and the function keys); the line itself then never sees it.
  bool Edit1KeyDown(int key, Qt::KeyboardModifiers modifiers);
  // The line of the variable list under the caret goes into the input line.
  void RichEdit1Click();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  // However the window closes: CalcResult from the input line.
  void FormClose() override;
  // Refills the variable list and puts its caret on line `line` + 1 (the
  // first for values below 1); the input line gets the focus, all selected.
  void ShowCalcVariables(int line);

  // The input line's text (code page 1252).
  std::string Text() const;
  void SetText(const std::string& text);

  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;  // "Löschen"
  QPushButton* Button2 = nullptr;  // "Schließen"
  QPushButton* Button3 = nullptr;  // "Variable/Hilfe"
  QTextEdit* RichEdit1 = nullptr;  // the variable list
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* Label12 = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* Label14 = nullptr;
  QLabel* Label15 = nullptr;
  QLabel* Label16 = nullptr;
  QLabel* Label17 = nullptr;
  QLabel* Label18 = nullptr;
  QFrame* Bevel1 = nullptr;
  QFrame* Bevel2 = nullptr;
  QFrame* Bevel3 = nullptr;

 protected:
  // Enter and Escape never close the window.
  void keyPressEvent(QKeyEvent* e) override;
  // Keys of the input line and clicks in the variable list.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FocusLine();
};

inline TForm13* Form13 = nullptr;

// Shows Form13 modally when it exists; its value is then in CalcResult.
void ShowCalculator();

}  // namespace calculator
