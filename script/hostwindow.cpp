#include "script/hostwindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/system.h"
#include "script/datafolders.h"
#include "script/dialogs.h"
#include "script/store.h"

namespace script {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = static_cast<long long>(a) * b;
  long long q = c;
  if (q < 0) p = -p, q = -q;
  long long r = p >= 0 ? (p + q / 2) / q : -((-p + q / 2) / q);
  return static_cast<int>(r);
}

int GraphSizeFor(int screenHeight) {
  return static_cast<int>(std::nearbyint(0.67 * screenHeight));
}

TForm2::TForm2(QWidget* parent, bool runCreate) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Form2"));
  // The one instance is the global one, already while it is being created.
  if (!Form2) Form2 = this;
  if (runCreate) FormCreate();
}

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

int TForm2::Scaled(int designValue) const {
  int v = designValue;
  for (const Step& s : steps_) v = MulDiv(v, s.m, s.d);
  return v;
}

void TForm2::FitToScreen() {
  const platform::ScreenInfo scr = platform::Screen();
  const int ppi = scr.ppi > 0 ? scr.ppi : 96;
  store.GraphFontBold = scr.height <= 800;

  // Loading scales the window from its design density to the screen's; the
  // window then scales itself to the screen and once more by 110 / density.
  steps_[0] = ppi != 96 ? Step{ppi, 96} : Step{1, 1};
  const double ratio = scr.width > 0 ? static_cast<double>(scr.height) / scr.width : 0.75;
  steps_[1] = ratio > 0.625 ? Step{scr.width, HostDesign::kScreenWidth}
                            : Step{scr.height, HostDesign::kScreenHeight};
  steps_[2] = ppi != 120 ? Step{110, ppi} : Step{1, 1};

  BufferWidth = Scaled(HostDesign::kBufferWidth);
  BufferLeft = Scaled(HostDesign::kBufferLeft);
  RichEdit3Top = Scaled(HostDesign::kRichEdit3Top);
  const int fontPixels = Scaled(HostDesign::kFontPixels);
  FontSize = std::min(14, MulDiv(fontPixels, 72, ppi));
  RichEdit1FontSize = FontSize;

  if (ppi != 96) store.GraphFontSize = static_cast<int>(std::nearbyint(store.GraphFontSize * 96.0 / ppi));
  store.GraphFontStd = store.GraphFontSize;

  platform::Font& f = Image1.canvas.font;
  f.name = "Arial";
  f.size = scr.height >= store.BigScreenHeight ? store.GraphFontSize + store.BigScreenFontPlus : store.GraphFontSize;
  f.bold = f.italic = f.underline = f.strikeOut = false;
  Maximised = true;
}

namespace {

// Steps of the creation that need no data folder: the graphic's size, the
// graphic panel and the dialog position.
void LayOut(TForm2& w) {
  SetGraphicSize(GraphSizeFor(platform::Screen().height));
  w.Image1Left = 4;
  w.Image1Top = 4;
  w.Panel3.width = store.GraphSize + 12;
  w.Panel3.height = store.GraphSize + 12;
  w.Panel3.left = static_cast<int>(std::nearbyint(0.75 * w.BufferWidth)) + w.BufferLeft;
  w.Panel3.top = 16;
  store.DialogLeft = w.Panel3.left;
  store.DialogTop = w.Panel3.top + w.Panel3.height + 5 * w.RichEdit3Top;
  store.GraphW = store.GraphH = store.GraphSize;
  w.RichEdit1Margin = 10;
}

}  // namespace

void TForm2::FormCreate() {
  FitToScreen();
  // A failing set-up ends the program; with a test's end hook it returns.
  if (!SetupDataFolders()) return;
  RefreshLineDrawFont();
  LayOut(*this);
  InstallLineDrawFont();
}

TForm2& Host() {
  if (!Form2) {
    Form2 = new TForm2(nullptr, false);
    Form2->FitToScreen();
    LayOut(*Form2);
  }
  return *Form2;
}

}  // namespace script
