#pragma once
// The show window: the main window of the program.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "platform/timer.h"
#include "platform/widgets.h"
#include "script/graphic.h"

class QMenu;
class QScrollBar;

namespace show {

class MediaPlayerControl;
enum class MediaButton : int;

class TForm1 : public QWidget, public script::ShowWindowLink {
 public:
  explicit TForm1(QWidget* parent = nullptr);

  void FormCreate();
  // The first-activation layout; later activations do nothing.
  void FormActivate();
  void FitToScreen();
  void SetShowWindowMode(bool framed);
  void FormCanResize(int newWidth, int newHeight);
  // Entering the first gap field: nothing system-wide changes here.
  void Edit1Enter() {}
  bool Activated() const { return activated_; }

  // The script graphic's copy in the side picture (Image5 in Panel7) and the caption panel.
  QImage& SidePicture() override;
  void SidePictureChanged() override;
  void SetSidePictureDisplay(bool autoSize, bool stretch, int width, int height) override;
  void ShowSidePanel() override;
  void ShowCaptionPanel() override;
  bool CaptionPanelVisible() const override;

  // Brightness and contrast panel (pictures.cpp): [<+>] [<->] brightness,
  // [<+>] [<->] contrast, [Speichern], [Exit].
  void Label15Click();
  void Label16Click();
  void Label19Click();
  void Label20Click();
  void Label21Click();
  void Label22Click();

  // Navigation (navigation.cpp).
  void Button1Click();
  void Label26Click();  // [G]
  void Label4Click();   // [>]
  void Label5Click();   // [<]
  void Label12Click();  // [T]
  void Label27Click();  // [M]
  void Label7Click();   // [V]
  void Label8Click();   // [W]
  void Label28Click();  // [Z]
  void Label9Click();   // [~]
  void Label23Click();  // [?]
  void Label10Click();  // [E]
  void Timer1Timer();
  // A released key (the window sees keys before its controls).
  void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
  // The function keys of the script mode (show/scriptmode.cpp).
  void RichEdit2KeyUp(int key, Qt::KeyboardModifiers modifiers);

  // Media (show/media.cpp): the position timer, a button of the player
  // (before its own action), the position bar's focus and its moves (0..100).
  void Timer2Timer();
  void MediaPlayer1Click(MediaButton button, bool& doDefault);
  void ScrollBar1Enter();
  void ScrollBar1Scroll(int scrollCode, int scrollPos);

  // Test pages (show/gaps.cpp, show/tasks.cpp): "Bewerten", a click on the
  // window or a field (sender), a double click, Enter in a field.
  void Button2Click();
  void FormClick(QWidget* sender);
  void FormDblClick(QWidget* sender);
  // True when the key was handled (Enter never reaches a control).
  bool FormKeyDown(QWidget* sender, int key);

  // A mouse press on the page picture, in its own coordinates (show/clicktest.cpp).
  void Image1MouseDown(Qt::MouseButton button, int x, int y);

  // Lines of a memo as the program's text (code page 1252).
  static std::vector<std::string> MemoLines(const QPlainTextEdit* memo);
  static void SetMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);

  QPushButton* Button1;  // "Start SHOW"
  QScrollArea* ScrollBox1;
  platform::ImageBox* Image1;
  platform::ImageBox* Image2;
  platform::ImageBox* Image3;
  platform::ImageBox* Image4;  // work picture of the picture commands

  platform::Panel* Panel1;  // navigator
  platform::ClickLabel *Label26, *Label4, *Label5, *Label12, *Label6, *Label27, *Label7, *Label8,
      *Label28, *Label9, *Label23, *Label10;
  QLabel* Label11;  // page counter

  platform::Panel* Panel2;  // brightness and contrast
  QLabel *Label14, *Label18;  // brightness and contrast counters
  platform::ClickLabel *Label15, *Label16, *Label19, *Label20, *Label21, *Label22;
  platform::Panel* Panel3;  // media player
  MediaPlayerControl* MediaPlayer1;
  QScrollBar* ScrollBar1;  // position 0..100
  QLabel* Label24;
  platform::Panel* Panel4;  // video display
  platform::Panel* Panel5;  // page caption
  platform::Panel* Panel6;  // answer panel
  platform::ClickLabel* Label25;
  QPlainTextEdit* Memo6;
  QPushButton* Button2;  // "Bewerten"
  platform::Panel* Panel7;  // side picture
  platform::ImageBox* Image5;

  QTextEdit *RichEdit1, *RichEdit2, *RichEdit4, *RichEdit6;
  QTextEdit *RichEdit3, *RichEdit5;  // hidden: working copy and buffer, page script
  platform::Panel* Panel8;  // white cover over the page text while a test is set up
  QPlainTextEdit *Memo1, *Memo2, *Memo3, *Memo4, *Memo5, *Memo7, *Memo8, *Memo9;
  std::array<QLineEdit*, 20> Edits{};  // Edit1 .. Edit20
  platform::Timer* Timer1;  // slideshow
  platform::Timer* Timer2;  // media position
  QMenu* PopupMenu1;

 protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  void BuildControls();
  void BuildMediaPanel();
  // Connects the controls to the navigation handlers.
  void WireHandlers();
  bool activated_ = false;
  platform::KeyPressWatch* keyPresses_ = nullptr;
};

inline TForm1* Form1 = nullptr;

}  // namespace show
