#pragma once
// The show window: the main window of the program.
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "script/graphic.h"

// Includers that use a control include its header themselves.
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QTextEdit;

namespace platform {
class ClickLabel;
class ImageBox;
class KeyPressWatch;
class Panel;
class Timer;
}  // namespace platform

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
  void Label6Click();   // [D] (show/sidepicture.cpp)
  void Timer1Timer();
  // The settings menu (show/settings.cpp).
  void AlleParameter1Click();
  void Bildformat1Click();
  void Blenden1Click();
  void Geschwindigkeit1Click();
  void SlideshowEIN1Click();
  void SlideshowAUS1Click();
  void Exit2Click();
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
  // Function plots and links (show/funplots.cpp): a press in the page text
  // (true when it picked a word) and on the side picture.
  bool RichEdit2MouseDown(Qt::MouseButton button, int x, int y);
  void Image5MouseDown(Qt::MouseButton button, int x, int y);

  // Lines of a memo as the program's text (code page 1252).
  static std::vector<std::string> MemoLines(const QPlainTextEdit* memo);
  static void SetMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);

  QPushButton* Button1;        // "Start SHOW"
  QScrollArea* ScrollBox1;     // scrolls the page picture when it is larger than the window
  platform::ImageBox* Image1;  // the page picture on screen
  platform::ImageBox* Image2;  // the next page picture, fitted, before it is shown (transitions)
  platform::ImageBox* Image3;  // the decoded picture; the effects' copy of the shown one
  platform::ImageBox* Image4;  // work picture of the picture commands

  platform::Panel* Panel1;  // navigator
  // The navigator's buttons, in order [G] [>] [<] [T] [D] [M] [V] [W] [Z] [~] [?] [E].
  platform::ClickLabel *Label26, *Label4, *Label5, *Label12, *Label6, *Label27, *Label7, *Label8,
      *Label28, *Label9, *Label23, *Label10;
  QLabel* Label11;  // page counter

  platform::Panel* Panel2;  // brightness and contrast
  QLabel *Label14, *Label18;  // brightness and contrast counters
  // [<+>] [<->] brightness, [<+>] [<->] contrast, [Speichern], [Exit].
  platform::ClickLabel *Label15, *Label16, *Label19, *Label20, *Label21, *Label22;
  platform::Panel* Panel3;  // media player
  MediaPlayerControl* MediaPlayer1;
  QScrollBar* ScrollBar1;  // position 0..100
  QLabel* Label24;
  platform::Panel* Panel4;  // video display
  platform::Panel* Panel5;  // page caption
  platform::Panel* Panel6;  // answer panel
  platform::ClickLabel* Label25;  // the answer panel's help text (drags the panel)
  QPlainTextEdit* Memo6;          // the answers, writable until the page is graded
  QPushButton* Button2;           // "Bewerten"
  platform::Panel* Panel7;        // side picture
  platform::ImageBox* Image5;     // the script graphic's copy in the side picture

  QTextEdit* RichEdit1;  // hidden: the show list
  QTextEdit* RichEdit2;  // the page text (also the script editor)
  QTextEdit* RichEdit4;  // hidden: the question blocks of "asktext.rtf"
  QTextEdit* RichEdit6;  // hidden: the info blocks of "infotext.rtf"
  QTextEdit *RichEdit3, *RichEdit5;  // hidden: working copy and buffer, page script
  platform::Panel* Panel8;  // white cover over the page text while a test is set up
  QPlainTextEdit* Memo1;  // hidden: "script.txt", the animation blocks
  QPlainTextEdit* Memo2;  // hidden: "titel.txt", the title pages
  QPlainTextEdit* Memo3;  // hidden: the lines of the block being run or drawn
  QPlainTextEdit* Memo4;  // hidden: "search.txt", the click targets
  QPlainTextEdit* Memo5;  // hidden: the click targets of the current page
  QPlainTextEdit* Memo7;  // the Veldrix manual (F5 in the script mode)
  QPlainTextEdit* Memo8;  // hidden: the example script (Shift+F11)
  QPlainTextEdit* Memo9;  // hidden: the test protocol
  std::array<QLineEdit*, 20> Edits{};  // Edit1 .. Edit20: the gap fields
  platform::Timer* Timer1;  // slideshow
  platform::Timer* Timer2;  // media position
  QMenu* PopupMenu1;        // the window's popup menu (no entries yet)

 protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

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
