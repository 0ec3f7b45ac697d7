/*
 * Computes pixel sizes and positions from the screen size and a few measured control sizes,
 * without touching a window. Both compute functions start from defaults and overwrite them by
 * screen height, so the thresholds alone decide the result. A rectangle ending in two zeros
 * carries a position, and its size is left to the control.
 */
#include "show/layout.h"

#include <cmath>

namespace show {
namespace {
// Halves go to the even neighbour, as every conversion of lengths does.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

// A 1920 x 1080 screen keeps the default standard format, while 1600 x 900 falls to 960 x 720.
PictureSizeTable MakePictureSizes(int screenWidth, int screenHeight) {
  PictureSizeTable t;
  if (screenHeight <= 1000) t.standard = {960, 720};
  t.maximum = {screenWidth, screenHeight};
  return t;
}

ActivationLayout ComputeActivationLayout(const LayoutInput& in) {
  const int W = in.screenWidth, H = in.screenHeight;
  ActivationLayout l;
  l.memo7 = {10, 10, Round(W * 55 / 100.0), Round(H * 85 / 100.0)};
  l.panel1 = {(W - in.panel1.width) / 2, H - 2 * in.panel1.height, in.panel1.width, in.panel1.height};
  l.panel2Pos = {10, 10, 0, 0};
  l.panel3 = {(W - in.panel3.width) / 2, 10, in.panel3.width, in.panel3.height};

  // The later rule wins where two apply.
  int panelHeight = 720, panelWidth = W / 7;
  l.canvas = {960, 720};
  if (H >= 1024) {
    l.canvas = {1240, 930};
    panelHeight = 930;
    panelWidth = W / 8;
  }
  // Tested after the 1024 rule and not as its alternative: a height of 1440 passes both, and these
  // values replace the earlier ones.
  if (H > 1400) {
    l.canvas = {1720, 1290};
    panelHeight = 1290;
    panelWidth = W / 9;
    l.largeFonts = true;
  }
  l.panel6 = {10, 10, panelWidth, panelHeight};
  l.label25Pos = {10, 15, 0, 0};
  l.button2Pos = {20, panelHeight - in.button2Height - 30, 0, 0};
  l.memo6 = {15, l.label25Pos.top + in.label25Height + 15, panelWidth - 35,
             panelHeight - in.label25Height - 2 * in.button2Height - 30};

  int sideWidth = Round(W * 37 / 100.0);
  l.panel7 = {W - sideWidth - 30, 10, sideWidth, sideWidth};
  l.image5 = {10, 10, sideWidth - 20, sideWidth - 20};
  return l;
}

// The literal is split after \xFC because the following "c" is a hex digit and would be read into
// the escape.
const char* AnswerPanelHelp() {
  return "   \r  Editor, Bilder, Media-\r  player und Rechner\r  mit Maus verschiebbar.\r"
         "  ------------------------------\r  Die Antworten in die\r  L\xFC" "cken schreiben und\r"
         "  dann <<Bewerten>>.";
}

}  // namespace show
