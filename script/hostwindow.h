#pragma once
// The hidden host of the script interpreter: the script buffer, the two
// graphic pictures, the graphic-in-use flag, the font the script dialogs copy
// and the place where they open. Never shown; nothing in it is a widget but
// the window itself, so scripts run fast and without a display.
#include <QWidget>
#include <string>

#include "script/graphic.h"
#include "script/linestore.h"

namespace script {

// A panel of the host window: only its place and visible flag matter.
struct HostPanel {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool visible = false;
};

// Design values of the window, scaled at creation.
struct HostDesign {
  static constexpr int kScreenWidth = 1024;
  static constexpr int kScreenHeight = 768;
  static constexpr int kFontPixels = 13;     // Arial
  static constexpr int kBufferWidth = 751;   // RichEdit1
  static constexpr int kBufferLeft = 8;
  static constexpr int kRichEdit3Top = 10;
};

class TForm2 : public QWidget {
 public:
  // runCreate false builds the window without its start-up work (tests,
  // headless tools); FormCreate can be called later.
  explicit TForm2(QWidget* parent = nullptr, bool runCreate = true);
  ~TForm2() override;

  void FormCreate();
  void FitToScreen();

  // The script buffer: plain text lines.
  PlainLineStore RichEdit1;
  // Host image of the graphic and the staging/saved picture.
  GraphicImage Image1;
  GraphicImage Image2;
  // Its visible flag is the graphic-in-use flag.
  HostPanel Panel3;
  // Place of the host image inside Panel3.
  int Image1Left = 8;
  int Image1Top = 8;

  // The window's font after scaling: the script dialogs take it.
  std::string FontName = "Arial";
  int FontSize = 10;  // points
  // The script buffer's font size (points) and margins; never visible.
  int RichEdit1FontSize = 10;
  int RichEdit1Margin = 10;

  // Scaled design values that enter the dialog position.
  int BufferLeft = HostDesign::kBufferLeft;
  int BufferWidth = HostDesign::kBufferWidth;
  int RichEdit3Top = HostDesign::kRichEdit3Top;
  bool Maximised = false;

  // Scales a design value the way the window's layout is scaled.
  int Scaled(int designValue) const;

 private:
  // The steps of the window's scaling: (multiplier, divisor) pairs.
  struct Step {
    int m;
    int d;
  };
  Step steps_[3] = {{1, 1}, {1, 1}, {1, 1}};
};

inline TForm2* Form2 = nullptr;

// Form2, created without its start-up work when there is none yet (headless
// runs and tests): then the graphic gets 0.67 of the screen height.
TForm2& Host();

// round(0.67 * screen height), a half to the even neighbour.
int GraphSizeFor(int screenHeight);
// a * b / c without overflow, a half rounded away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

}  // namespace script
