#pragma once
// The show window's sizes and places, computed from the screen alone so the
// table can be checked without a window.

namespace show {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// Standard, medium and maximum picture format.
struct PictureSizeTable {
  Size standard{1200, 900};
  Size medium{800, 600};
  Size maximum{0, 0};
};
PictureSizeTable MakePictureSizes(int screenWidth, int screenHeight);

// What the first activation lays out. Inputs are the controls' sizes after
// the window was scaled.
struct LayoutInput {
  int screenWidth = 0, screenHeight = 0;
  Size panel1;       // navigator
  Size panel3;       // media player panel
  int label25Height = 0;
  int button2Height = 0;
};
struct ActivationLayout {
  Rect memo7;
  Rect panel1;
  Rect panel2Pos;     // left/top only
  Rect panel3;
  Size canvas;
  Rect panel6;
  bool largeFonts = false;  // answer panel fonts 9 / 10 bold / 12 bold
  Rect label25Pos;    // left/top only
  Rect button2Pos;    // left/top only
  Rect memo6;
  Rect panel7;
  Rect image5;
};
ActivationLayout ComputeActivationLayout(const LayoutInput& in);

// The eight lines of the answer panel's label.
const char* AnswerPanelHelp();

}  // namespace show
