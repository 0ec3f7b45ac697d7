#include "show/funplots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <cmath>
#include <filesystem>

#include "formula/numvars.h"
#include "platform/dialogs.h"
#include "platform/jpeg.h"
#include "platform/media.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/media.h"
#include "show/pageengine.h"
#include "show/pagetext.h"
#include "show/pictures.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/sidepicture.h"
#include "show/state.h"
#include "sidepanel_fixture.h"
#include "support/temp_dir.h"

namespace {

// The pen pixel nearest to a point of the curve, within two pixels (a
// 2-pixel pen lies beside the exact pixel).
bool ColourNear(const QImage& img, show::PlotPixel at, QRgb colour) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint p(at.x + dx, at.y + dy);
      if (img.rect().contains(p) && (img.pixel(p) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    }
  return false;
}

int CountColour(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return n;
}

constexpr QRgb kRed = 0xFF0000, kBlue = 0x0000FF;

class FunPlotTest : public showtest::SidePanelFixture {
 protected:
  void SetUp() override {
    SidePanelFixture::SetUp();
    // Shown, so that the page text lays out its lines for the presses.
    form_->show();
  }
  // A show of pictures bild1.jpg .. bildN.jpg on its first page.
  void Start(int pages) {
    std::string list;
    for (int i = 1; i <= pages; ++i) {
      Picture("bild" + std::to_string(i) + ".jpg", 64, 48);
      list += "bild" + std::to_string(i) + ".jpg;Seite\n";
    }
    SidePanelFixture::Start(list);
  }
  // A mouse press at the end of the text's line (0-based), as the user makes it.
  void Press(int line, Qt::MouseButton button = Qt::LeftButton) {
    QTextEdit* edit = form_->RichEdit2;
    QTextBlock b = edit->document()->findBlockByNumber(line);
    ASSERT_TRUE(b.isValid());
    QTextCursor c(b);
    c.movePosition(QTextCursor::EndOfBlock);
    const QPoint at = edit->cursorRect(c).center() + QPoint(1, 0);
    QMouseEvent press(QEvent::MouseButtonPress, at, edit->viewport()->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, edit->viewport()->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &release);
  }
  void RightClickSide(int x, int y) { form_->Image5MouseDown(Qt::RightButton, x, y); }
  const QImage& Plot() const { return form_->Image5->picture; }
  std::vector<std::string> Messages() const { return dialogs_.Messages(); }
};

// --- Links (pure) ---

TEST(PageLinks, ResolveToPagesOfTheShow) {
  struct Case {
    std::string line;
    int pageCount;
    std::optional<int> index;
  } cases[] = {
      {"Weiter zu <3>", 5, 2},  {"<1>", 5, 0},       {"< 5 >", 5, 4},      {"<6>", 5, std::nullopt},
      {"<0>", 5, std::nullopt}, {"<-2>", 5, std::nullopt}, {"<2x>", 5, std::nullopt},
      {"<>", 5, std::nullopt},  {"<fun,0,10,x>", 5, std::nullopt}, {"ohne Link 3", 5, std::nullopt},
      {"<4 offen", 5, std::nullopt}, {"> 2 <3> <4>", 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<std::string> link = show::AngleLinkText(c.line);
    EXPECT_EQ(link ? show::PageLinkIndex(*link, c.pageCount) : std::nullopt, c.index);
  }
  EXPECT_EQ(show::BraceLinkText("Die {Moewe} und {Fisch}"), "Moewe");
  EXPECT_EQ(show::BraceLinkText("} {offen"), std::nullopt);
  EXPECT_EQ(show::AngleLinkText("<fun, 0 ,10, x^2>"), "fun, 0 ,10, x^2");
}

TEST(PlotMapping, WorldAndPixelsBothWays) {
  show::formState.PlotRange = 10;
  show::plots.PlotWidth = show::plots.PlotHeight = 400;
  struct Case {
    double x, y;
    int px, py;
  } cases[] = {{0, 0, 200, 200}, {-10, 10, 0, 0}, {10, -10, 400, 400}, {5, 2.5, 300, 150}};
  for (const Case& c : cases) {
    const show::PlotPixel p = show::PlotWorldToPixel(c.x, c.y);
    EXPECT_EQ(p.x, c.px);
    EXPECT_EQ(p.y, c.py);
    const show::PlotPoint w = show::PlotPixelToWorld(c.px, c.py);
    EXPECT_DOUBLE_EQ(w.x, c.x);
    EXPECT_DOUBLE_EQ(w.y, c.y);
  }
  // 515 pixels: the origin at 257.5, rounded to the even neighbour.
  show::plots.PlotWidth = show::plots.PlotHeight = 515;
  EXPECT_EQ(show::PlotWorldToPixel(0, 0).x, 258);
  // Values far outside stay in the integer range.
  EXPECT_LT(show::PlotWorldToPixel(0, -1e16).y, 10'000'000);
  show::plots = {};
  EXPECT_EQ(show::PlotPixelToWorld(5, 5).x, 0);  // no size: no division
}

// --- Plots ---

TEST_F(FunPlotTest, ParabolaIsRedAndConnectedOnlyInsideTheRange) {
  Start(2);
  ShowText("\\'a7 Funktionen\\par <fun,0,10,x^2>");
  Press(1);
  ASSERT_TRUE(Messages().empty());
  ASSERT_TRUE(show::showState.FunPage);
  EXPECT_FALSE(form_->Panel7->isHidden());
  // The image fills the laid-out panel less 10 pixels all round.
  EXPECT_EQ(form_->Image5->geometry(), QRect(10, 10, 454, 454));
  EXPECT_EQ(Plot().size(), QSize(454, 454));
  EXPECT_EQ(show::plots.PlotOriginX, 227);
  for (double x : {-3.0, -1.0, 0.0, 2.0, 3.0})
    EXPECT_TRUE(ColourNear(Plot(), show::PlotWorldToPixel(x, x * x), kRed)) << x;
  // Below the curve's ends nothing red: no line towards the points above the range.
  EXPECT_FALSE(ColourNear(Plot(), show::PlotWorldToPixel(5, 5), kRed));
  EXPECT_FALSE(ColourNear(Plot(), show::PlotWorldToPixel(-8, 2), kRed));
  // One step per pixel column; the pen moves without drawing exactly where |y| > R.
  const std::vector<show::PlotStep> path = show::PlotPath("x^2");
  ASSERT_EQ(path.size(), 455u);
  for (size_t i = 1; i < path.size(); ++i) {
    const double x = -10 + 20.0 * double(i) / 454;
    EXPECT_EQ(path[i].draw, x * x <= 10 + 1e-9) << x;
  }
  // The frame and the axes in black.
  EXPECT_EQ(Plot().pixel(0, 100) & 0xFFFFFF, 0u);
  EXPECT_EQ(Plot().pixel(100, show::plots.PlotOriginY) & 0xFFFFFF, 0u);
  // Plotting leaves X changed.
  EXPECT_NEAR(formula::vars.NumVars[formula::VarIndex('X')], 10.0, 1e-9);

  // Mode 1 adds a blue graph to the red one.
  ShowText("\\'a7 Funktionen\\par <fun,0,10,x^2>\\par <fun,1,10,x>");
  Press(2);
  EXPECT_TRUE(ColourNear(Plot(), show::PlotWorldToPixel(5, 5), kBlue));
  EXPECT_TRUE(ColourNear(Plot(), show::PlotWorldToPixel(-3, 9), kRed));
  // Mode 0 again: a new picture, the old graphs gone.
  Press(1);
  EXPECT_FALSE(ColourNear(Plot(), show::PlotWorldToPixel(5, 5), kBlue));
  EXPECT_EQ(CountColour(Plot(), kBlue), 0);
}

TEST_F(FunPlotTest, AddedGraphWithoutAPlotStartsANewOne) {
  Start(2);
  ShowText("\\'a7\\par <fun,1,5,x>");
  Press(1);
  EXPECT_TRUE(show::showState.FunPage);
  EXPECT_EQ(show::formState.PlotRange, 5);
  EXPECT_TRUE(ColourNear(Plot(), show::PlotWorldToPixel(2, 2), kRed));
  EXPECT_EQ(CountColour(Plot(), kBlue), 0);
}

TEST_F(FunPlotTest, WrongLinksAreRefusedOrIgnored) {
  Start(2);
  struct Case {
    const char* line;
    bool message;  // "Falsche Parameter !"; otherwise silently nothing
  } cases[] = {
      {"<fun,0,10>", true},        {"<fun,0,10,x,y>", true}, {"<abc,0,10,x>", true},
      {"<2>", true},               {"<fun,0,1,x>", false},   {"<fun,0,101,x>", false},
      {"<fun,2,10,x>", false},     {"<fun,-1,10,x>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    dialogs_.shown.clear();
    form_->Panel7->hide();
    show::showState.FunPage = false;
    ShowText(std::string("\\'a7\\par ") + c.line);
    Press(1);
    EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{"Falsche Parameter !"} : std::vector<std::string>{});
    EXPECT_FALSE(show::showState.FunPage);
    EXPECT_TRUE(form_->Panel7->isHidden());
  }
  // Without "§" a function link is no link at all.
  dialogs_.shown.clear();
  ShowText("Keine Funktionsseite\\par <fun,0,10,x>");
  Press(1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(show::showState.FunPage);
}

TEST_F(FunPlotTest, FormulasWithAAndBAskForTheCoefficients) {
  Start(2);
  ShowText("\\'a7\\par <fun,0,10,abs(x)>\\par <fun,0,10,a*x+b>\\par <fun,0,10,x+1>");
  struct Case {
    int line;
    std::string answer;
    double a, b;
    bool asked;
  } cases[] = {
      {1, "2,3", 2, 3, true},    // abs(x) holds "a" and "b"
      {2, "", 2, 3, true},       // empty: the coefficients stay
      {2, "x,-0.5", 1, -0.5, true},
      {2, "4", 4, 1, true},
      {3, "9,9", 4, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    dialogs_.shown.clear();
    dialogs_.answers = {c.answer};
    Press(c.line);
    if (c.asked) {
      ASSERT_EQ(dialogs_.shown.size(), 1u);
      EXPECT_EQ(dialogs_.shown[0].kind, "input");
      EXPECT_EQ(dialogs_.shown[0].caption, "Koeffizienten a,b");
      EXPECT_EQ(dialogs_.shown[0].text, "1,1");
      EXPECT_EQ(dialogs_.shown[0].preset, "1,1");
    } else {
      EXPECT_TRUE(dialogs_.shown.empty());
      dialogs_.answers.clear();
    }
    EXPECT_EQ(show::plots.CoefA, c.a);
    EXPECT_EQ(show::plots.CoefB, c.b);
  }
  // a*x+b with a = 4, b = 1 goes through (1, 5).
  dialogs_.answers = {"4,1"};
  Press(2);
  EXPECT_TRUE(ColourNear(Plot(), show::PlotWorldToPixel(1, 5), kRed));
}

// --- Right clicks on the side picture ---

TEST_F(FunPlotTest, RightClicksTellWorldCoordinates) {
  Start(2);
  Picture("quadrat.jpg", 400, 400);
  // A 400-pixel picture leaves the panel 420 pixels large: the plot fills 400.
  show::ShowPanelPicture(*form_, show_.Join("quadrat.jpg"));
  ShowText("\\'a7\\par <fun,0,10,x>");
  show::showState.PicPanelShown = false;
  Press(1);
  ASSERT_EQ(Plot().size(), QSize(400, 400));
  struct Case {
    int x, y;
    std::string shown;
  } cases[] = {{200, 200, " 0.00 / 0.00 "}, {0, 0, " -10.00 / 10.00 "}, {300, 380, " 5.00 / -9.00 "}};
  for (const Case& c : cases) {
    dialogs_.shown.clear();
    RightClickSide(c.x, c.y);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.shown});
  }
  // The left button drags the panel instead.
  dialogs_.shown.clear();
  form_->Image5MouseDown(Qt::LeftButton, 200, 200);
  EXPECT_TRUE(dialogs_.shown.empty());

  // Script pages use the half-width of the last KOR and the image's size.
  show::showState.FunPage = false;
  script::store.ShowScriptPage = true;
  script::store.ShowCoordHalf = 5;
  form_->Image5->resize(500, 500);
  RightClickSide(0, 500);
  EXPECT_EQ(Messages().back(), " -5.00 / -5.00 ");
  EXPECT_EQ(show::formState.PlotRange, 5);

  // Elsewhere a right click tells nothing.
  script::store.ShowScriptPage = false;
  dialogs_.shown.clear();
  RightClickSide(100, 100);
  EXPECT_TRUE(dialogs_.shown.empty());
}

// --- Page and name links ---

TEST_F(FunPlotTest, PageLinksJumpOnlyInQuestionShows) {
  Start(5);
  ShowText("Seiten\\par Weiter zu <4>\\par Zu weit <9>");
  Press(1);
  EXPECT_EQ(show::showState.PageIndex, 0);  // a picture show has no page links
  EXPECT_FALSE(show::showState.PageLinkUsed);

  show::showState.AskShow = true;
  ShowText("Seiten\\par Zu weit <9>\\par Weiter zu <4>");
  Press(1);
  EXPECT_EQ(show::showState.PageIndex, 0);
  EXPECT_FALSE(show::showState.PageLinkJump);
  EXPECT_FALSE(show::showState.PageLinkUsed);
  Press(2);
  EXPECT_EQ(show::showState.PageIndex, 3);
  EXPECT_TRUE(show::showState.PageLinkJump);
  EXPECT_TRUE(show::showState.PageLinkUsed);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FunPlotTest, NameLinksToggleTheirPicture) {
  Start(2);
  Picture("hafen.jpg", 300, 200);
  std::filesystem::create_directory(show_.Join("sub"));
  Picture("sub/hafen.jpg", 300, 200);
  ShowText("Bilder\\par Der \\{Hafen\\} am Morgen\\par Ohne Link\\par \\{sub/hafen\\}");
  ASSERT_FALSE(show::showState.PicPanelShown);
  Press(1);
  EXPECT_FALSE(form_->Panel7->isHidden());
  EXPECT_EQ(show::showState.SidePictureFile, show_.Join("hafen.jpg"));
  EXPECT_EQ(form_->Image5->size(), QSize(300, 200));
  Press(1);
  EXPECT_TRUE(form_->Panel7->isHidden());
  // A press elsewhere in between reverses the next switch.
  Press(2);
  Press(1);
  EXPECT_TRUE(form_->Panel7->isHidden());
  Press(1);
  EXPECT_FALSE(form_->Panel7->isHidden());
  // A name with folder parts names nothing.
  form_->Panel7->hide();
  show::showState.SidePictureFile.clear();
  show::showState.PicPanelShown = false;
  Press(3);
  EXPECT_TRUE(form_->Panel7->isHidden());
  EXPECT_TRUE(show::showState.SidePictureFile.empty());
  // While the slideshow runs nothing is shown.
  show::showState.SlideshowOn = true;
  show::showState.PicPanelShown = false;
  Press(1);
  EXPECT_TRUE(form_->Panel7->isHidden());
}

TEST_F(FunPlotTest, NameLinksPlayTheirSoundInAShowWithoutMusic) {
  platform::ScriptedMedia media;
  Start(2);
  show_.Write("moewe.mp3", "ID3");
  ShowText("Namen\\par \\{Moewe\\} ruft");
  ASSERT_FALSE(show::showState.BacksoundExists);
  Press(1);
  EXPECT_EQ(media.log, (std::vector<std::string>{"open " + show_.Join("moewe.mp3"), "play"}));
  EXPECT_EQ(form_->MediaPlayer1->Mode(), platform::MediaMode::Playing);
  // The second press stops it.
  media.log.clear();
  Press(1);
  EXPECT_EQ(media.log, (std::vector<std::string>{"stop", "close"}));
}

}  // namespace
