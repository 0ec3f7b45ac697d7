#pragma once
// The two script dialogs: the data-entry grid and the selection box.
#include <QDialog>
#include <string>
#include <vector>

#include "platform/widgets.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QFrame;
class QButtonGroup;
class QHBoxLayout;
class QWidget;

namespace script {

// The data-entry grid: one row of editable cells and the button "<ok>".
class TForm27 : public platform::FormDialog {
 public:
  explicit TForm27(QWidget* parent = nullptr);

  void FitToScreen();
  void FormCreate();
  void FormActivate() override;
  // Enter in the current cell: a decimal comma becomes a point; a cell that
  // is no number is emptied and keeps the focus, else the next cell (or
  // after the last the button) gets it.
  void StringGrid1KeyPress(char key);
  // Opens the calculator when the statement asked for it; the current cell
  // then receives the calculator's last value, unless it handed back none.
  void StringGrid1DblClick();
  void Button1Click();
  // Collects the cells into DataEntryResult and resets them.
  void FormClose() override;

  // Cell texts (code page 1252).
  int CellCount() const;
  std::string Cell(int col) const;
  void SetCell(int col, const std::string& text);
  int CurrentCol() const { return currentCol_; }
  void SetCurrentCol(int col);
  bool ButtonFocused() const { return buttonFocused_; }

  QTableWidget* StringGrid1 = nullptr;
  QPushButton* Button1 = nullptr;
  QLabel* Label1 = nullptr;
  QFrame* Bevel1 = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // The cells report focus and double clicks here.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  int gridWidth_ = 300;
  int currentCol_ = 0;
  bool buttonFocused_ = false;
};

// The selection box: buttons "1".."N" and "0" in one row.
class TForm28 : public platform::FormDialog {
 public:
  explicit TForm28(QWidget* parent = nullptr);

  void FitToScreen();
  void FormCreate();
  void FormActivate() override;
  // Escape closes the box as cancelled.
  void FormKeyUp(int qtKey);
  // A click on the button with index i (0-based) chooses it and closes the box.
  void RadioGroup1Click(int index);
  void FormClose() override;

  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  std::string ButtonCaption(int index) const;
  int Selected() const { return selected_; }

  QWidget* RadioGroup1 = nullptr;
  QLabel* Label1 = nullptr;

 protected:
  void keyReleaseEvent(QKeyEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::vector<QWidget*> buttons_;
  QButtonGroup* group_ = nullptr;
  QHBoxLayout* row_ = nullptr;
  int rowWidth_ = 400;
  int selected_ = -1;
};

inline TForm27* Form27 = nullptr;
inline TForm28* Form28 = nullptr;

// The real windows behind platform::dialogs() for the script's dialogs
// (registered when the two forms are created).
void RegisterScriptForms();

// The font size (points) of the script dialogs: the host window's, smaller
// on high screens (2, 3, 4 points above 1000, 1200, 1400 pixels).
int DialogFontSize();

}  // namespace script
