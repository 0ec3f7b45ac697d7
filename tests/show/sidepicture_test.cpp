/*
 * Covers the picture panel beside the page text and the printing started by Label6Click. Size and
 * text-splitting helpers are checked on plain values, the panel by its geometry in the window. For
 * printing, a test points KORVANA_PRINT_PDF at a file, clicks, counts the documents written and
 * reads them back as page size, rendered picture or text. Several documents of one click get
 * numbered names, which the fixture's helpers follow. Dialog answers are queued before the click
 * that needs them.
 */
#include "show/sidepicture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTextCursor>
#include <QTextEdit>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "show/form1.h"
#include "show/funplots.h"
#include "show/pageengine.h"
#include "show/pagetext.h"
#include "show/pictures.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/state.h"
#include "sidepanel_fixture.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

using show::Size;
using testsupport::ScopedEnv;

// Page size in points from pdfinfo, and the box of what is drawn on the
// first page, in pixels of a rendering at kDpi.
constexpr int kDpi = 30;
struct PrintedPage {
  double width = 0, height = 0;  // points
  int pages = 0;
  QImage picture;
  QRect drawn;  // non-white pixels
};

// The page size and count are taken from the info text, the drawn box from a rendering of the
// first page. An entry that isn't found in the info leaves its field at 0.
PrintedPage ReadPrinted(const std::string& pdf) {
  PrintedPage p;
  const std::string info = testsupport::PdfInfo(pdf);
  std::smatch m;
  if (std::regex_search(info, m, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"))) {
    p.width = std::stod(m[1]);
    p.height = std::stod(m[2]);
  }
  if (std::regex_search(info, m, std::regex(R"(Pages:\s+([0-9]+))"))) p.pages = std::stoi(m[1]);
  const std::string ppm = testsupport::PdfFirstPagePpm(pdf, kDpi);
  p.picture = QImage::fromData(reinterpret_cast<const uchar*>(ppm.data()), int(ppm.size()), "PPM");
  // A pixel counts as drawn when its gray value is below 200, so test pictures must be dark enough
  // to be seen. At 30 dpi one pixel is 2.4 points, which is why the tests below allow a few pixels
  // of difference.
  for (int y = 0; y < p.picture.height(); ++y)
    for (int x = 0; x < p.picture.width(); ++x)
      if (qGray(p.picture.pixel(x, y)) < 200) p.drawn |= QRect(x, y, 1, 1);
  return p;
}

class SidePictureTest : public showtest::SidePanelFixture {
 protected:
  // The first document carries the plain name and later ones a number from 2 on, so Pdf(3) is
  // "druck-3.pdf".
  std::string Pdf(int n = 1) const {
    return temp_.Join(n == 1 ? "druck.pdf" : "druck-" + std::to_string(n) + ".pdf");
  }
  // Counting stops at the first missing name. A test that prints twice therefore removes the first
  // document in between, or the old one would be counted again.
  int Documents() const {
    int n = 0;
    while (std::filesystem::exists(Pdf(n + 1))) ++n;
    return n;
  }
  QRect Side() const { return form_->Panel7->geometry(); }
};

// --- Sizes and parts ---

TEST(PrintSizes, FractionOfThePageOrOfItsHeight) {
  // The width is tried first: 400 x 500 on a page 1000 wide becomes 1000 x 1250. 300 x 600 would
  // become 2000 high, more than 1400, so the height sets the size and the width is 1400 * 300 /
  // 600 = 700. For the square picture a negative fraction gives the same size as the positive one.
  struct Case {
    Size picture, page;
    double fraction;
    Size printed;
  } cases[] = {
      {{400, 500}, {1000, 1400}, 1, {1000, 1250}},  // fits the width
      {{300, 600}, {1000, 1400}, 1, {700, 1400}},   // too high: the height decides
      {{600, 300}, {1400, 1000}, 1, {1400, 700}},
      {{500, 500}, {1000, 1400}, 0.8, {800, 800}},
      {{500, 500}, {1000, 1400}, -0.8, {800, 800}},
      {{0, 300}, {1000, 1400}, 1, {0, 0}},  // no area: nothing, never a division by 0
      {{300, 0}, {1000, 1400}, 1, {0, 0}},
      {{300, 300}, {0, 0}, 1, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.picture.width) + "x" + std::to_string(c.picture.height));
    EXPECT_EQ(show::PrintedSize(c.picture, c.page, c.fraction), c.printed);
  }
  // Portrait needs a height greater than the width; a square picture counts as landscape, and so
  // does one without width.
  EXPECT_TRUE(show::PrintsPortrait({400, 401}));
  EXPECT_FALSE(show::PrintsPortrait({400, 400}));
  EXPECT_FALSE(show::PrintsPortrait({0, 400}));
}

TEST(PrintParts, CutAtSeparatorsBeforeTheirLineBreak) {
  using Parts = std::vector<std::pair<int, int>>;
  auto parts = [](const std::string& text) {
    Parts out;
    for (const show::TextPart& p : show::SplitPrintParts(text)) out.emplace_back(p.start, p.end);
    return out;
  };
  EXPECT_EQ(parts("ohne"), (Parts{{0, 4}}));
  // "a" | "\nb" | "\nc": the separator lines and the breaks in front of them go.
  EXPECT_EQ(parts("a\n\xB5\nb\n\xB5\nc"), (Parts{{0, 1}, {3, 5}, {7, 9}}));
  // A separator at the very start yields an empty first part instead of being skipped.
  EXPECT_EQ(parts("\xB5x"), (Parts{{0, 0}, {1, 2}}));
  // Matches don't overlap: without regard to case "aAaa" holds "aa" twice, at 0 and 2, not three
  // times. The last argument turns case sensitivity on, and an empty search text counts 0 rather
  // than looping.
  EXPECT_EQ(show::CountTextOccurrences("a\xB5 b\xB5", "\xB5", true), 2);
  EXPECT_EQ(show::CountTextOccurrences("aAaa", "aa", true), 1);
  EXPECT_EQ(show::CountTextOccurrences("aAaa", "aa", false), 2);
  EXPECT_EQ(show::CountTextOccurrences("abc", "", false), 0);
}

// --- The side panel ---

TEST_F(SidePictureTest, PagePictureBesideTheTextFitsTheLaidOutBox) {
  Picture("bild1.jpg", 800, 600);
  Picture("media.jpg", 300, 200);
  Start("bild1.jpg;eins\nmedia.jpg;zwei\n");
  // The sizes below rest on this width: 600 * 474 / 800 = 355.5, rounded up to 356.
  ASSERT_EQ(show::formState.SidePanelWidth, 474);
  // A linked picture left from before; showing the page's own picture must clear its name.
  show::showState.SidePictureFile = "alt.jpg";
  show::ShowPagePicture(*form_);
  EXPECT_TRUE(show::showState.SidePictureFile.empty());
  EXPECT_TRUE(show::showState.PicPanelShown);
  EXPECT_FALSE(form_->Panel7->isHidden());
  // 800 x 600 into 474 x 474, the aspect kept; the panel 20 pixels larger.
  EXPECT_EQ(form_->Image5->size(), QSize(474, 356));
  EXPECT_EQ(Side().size(), QSize(494, 376));
  EXPECT_EQ(form_->Image5->pos(), QPoint(10, 10));
  EXPECT_EQ(form_->Image5->picture.format(), QImage::Format_RGB32);

  // "media.jpg" and a missing page file show nothing.
  for (const char* entry : {"media.jpg", "fehlt.jpg"}) {
    // Hidden again for each entry, because the panel is still open from the call before and would
    // hide a wrong result.
    form_->Panel7->hide();
    show::showState.PicPanelShown = false;
    show::showState.PageEntry = entry;
    show::ShowPagePicture(*form_);
    EXPECT_TRUE(form_->Panel7->isHidden()) << entry;
    EXPECT_FALSE(show::showState.PicPanelShown) << entry;
  }
}

TEST_F(SidePictureTest, LinkedPicturesUpTo600PixelsAreShownUnscaled) {
  Picture("klein.jpg", 500, 400);
  Picture("gross.jpg", 800, 600);
  // 500 pixels are wider than the panel's 474 and still stay unscaled, while 800 x 600 is past the
  // limit and is fitted to the panel width like a page picture.
  show::ShowPanelPicture(*form_, show_.Join("klein.jpg"));
  EXPECT_EQ(show::showState.SidePictureFile, show_.Join("klein.jpg"));
  EXPECT_EQ(form_->Image5->size(), QSize(500, 400));
  EXPECT_EQ(Side().size(), QSize(520, 420));
  show::ShowPanelPicture(*form_, show_.Join("gross.jpg"));
  EXPECT_EQ(form_->Image5->size(), QSize(474, 356));
  // Wherever the panel was laid out, it stays on the 1280 x 1024 screen.
  EXPECT_LE(Side().right() + 1, 1280);
  EXPECT_GE(Side().left(), 0);
}

TEST_F(SidePictureTest, APanelReachingPastTheScreenComesBack) {
  // 943 + 706 reaches 1649, so the panel moves left to 574 and keeps its top. Each direction is
  // corrected by itself, and the 1400 wide panel further down stops at 0 instead of going to -120.
  form_->Panel7->setGeometry(943, 27, 706, 706);
  show::KeepSidePanelOnScreen(*form_);
  EXPECT_EQ(Side(), QRect(1280 - 706, 27, 706, 706));
  form_->Panel7->setGeometry(10, 500, 706, 706);
  show::KeepSidePanelOnScreen(*form_);
  EXPECT_EQ(Side(), QRect(10, 1024 - 706, 706, 706));
  // Larger than the screen: its top-left corner on it.
  form_->Panel7->setGeometry(300, 300, 1400, 1100);
  show::KeepSidePanelOnScreen(*form_);
  EXPECT_EQ(Side().topLeft(), QPoint(0, 0));
}

// --- [D] ---

TEST_F(SidePictureTest, RefusalsLeaveEverythingAsItWas) {
  Picture("bild1.jpg", 400, 300);
  Start("bild1.jpg;eins\n");
  // With a file named here a print needs no printer dialog, so a refusal that failed would show up
  // as a document.
  ScopedEnv pdf("KORVANA_PRINT_PDF", Pdf());
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas capture nothing and change only global
    // state.
    void (*set)();
    std::string message;  // empty: silently nothing
  } cases[] = {
      {"zoom", [] { show::showState.ZoomFactor = 1.2; }, ""},
      {"exam", [] { show::showState.ExamMode = true; }, "Funktion gesperrt !"},
      {"slideshow", [] { show::showState.SlideshowOn = true; }, "Zuerst die Slideshow mit [~] anhalten ..."},
      {"format", [] { show::pictureState.PicFormat = 1; }, "Zuerst Standard-Format setzen ... "},
      {"blends", [] { show::showState.TransitionsOn = true; }, "Zuerst die Blenden ausschalten ... "},
      {"effect", [] { show::showState.ShowBusy = true; }, ""},
      {"animation", [] { show::showState.AnimRunning = true; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_.shown.clear();
    c.set();
    form_->Label6Click();
    if (c.message.empty())
      EXPECT_TRUE(dialogs_.shown.empty());
    else
      EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(Documents(), 0);
    // Every state a case may have set is put back, or the next case could be refused for the
    // reason of this one.
    show::showState.ZoomFactor = 1.0;
    show::showState.ExamMode = show::showState.SlideshowOn = show::showState.TransitionsOn = show::showState.ShowBusy = show::showState.AnimRunning = false;
    show::pictureState.PicFormat = 0;
  }
}

TEST_F(SidePictureTest, PrinterDialogCancelledPrintsNothing) {
  Picture("bild1.jpg", 400, 300);
  Start("bild1.jpg;eins\n");
  // An empty value leads to the printer dialog. No answer is queued for it, which stands for
  // cancelling.
  ScopedEnv pdf("KORVANA_PRINT_PDF", "");
  form_->Label6Click();
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].kind, "printer");
  // Confirmed with the file printer: the picture goes there.
  dialogs_.shown.clear();
  dialogs_.answers = {"pdf:" + Pdf()};
  form_->Label6Click();
  EXPECT_EQ(Documents(), 1);
}

TEST_F(SidePictureTest, APictureWithoutAreaPrintsNothing) {
  Picture("bild1.jpg", 400, 300);
  Start("bild1.jpg;eins\n");
  // Both sources are emptied, the page picture and the side graphic, while the panel stays
  // visible, so the missing area alone has to stop the print.
  form_->Image1->SetPicture(QImage());
  form_->Panel7->show();
  form_->Image5->SetPicture(QImage());
  form_->Image5->resize(0, 0);
  ScopedEnv pdf("KORVANA_PRINT_PDF", Pdf());
  dialogs_.answers = {"no"};
  form_->Label6Click();
  EXPECT_EQ(Documents(), 0);
}

TEST_F(SidePictureTest, PicturesPrintInTheOrientationOfTheirShape) {
  struct Case {
    const char* name;
    int w, h;
    bool portrait;
  } cases[] = {{"hoch.jpg", 400, 500, true}, {"quer.jpg", 600, 300, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture(c.name, c.w, c.h, QColor(20, 20, 20));
    Start(std::string(c.name) + ";Seite\n");
    // The second case would otherwise find the first one's document under the same name.
    std::filesystem::remove(Pdf());
    ScopedEnv pdf("KORVANA_PRINT_PDF", Pdf());
    form_->Label6Click();
    ASSERT_EQ(Documents(), 1);
    const PrintedPage p = ReadPrinted(Pdf());
    EXPECT_EQ(p.pages, 1);
    EXPECT_EQ(p.width < p.height, c.portrait) << p.width << " x " << p.height;
    ASSERT_FALSE(p.drawn.isEmpty());
    // The full printable width (the margins are the same on both sides),
    // the height by the picture's shape.
    const int printable = p.picture.width() - 2 * p.drawn.left();
    EXPECT_NEAR(p.drawn.width(), printable, 2);
    // The drawn shape must match the picture: 500 / 400 = 1.25 for the upright one and 0.5 for the
    // wide one, with a margin for whole pixels.
    EXPECT_NEAR(double(p.drawn.height()) / p.drawn.width(), double(c.h) / c.w, 0.03);
  }
  // The printer is portrait again afterwards: no question, nothing more.
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(SidePictureTest, SideGraphicAtEightTenthsThenTheTextOnRequest) {
  Picture("bild1.jpg", 400, 300);
  Picture("hafen.jpg", 500, 500, QColor(10, 10, 10));
  Start("bild1.jpg;eins\n");
  ShowText("Der Hafen\\par \\{hafen\\}");
  show::ShowPanelPicture(*form_, show_.Join("hafen.jpg"));
  ScopedEnv pdf("KORVANA_PRINT_PDF", Pdf());

  dialogs_.answers = {"no"};
  form_->Label6Click();
  // The page text hides the picture: only the side graphic, then the question.
  ASSERT_EQ(Documents(), 1);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].kind, "question");
  EXPECT_EQ(dialogs_.shown[0].text, "Soll auch der Text gedruckt werden ?     ");
  const PrintedPage p = ReadPrinted(Pdf());
  // The graphic is square, which PrintsPortrait takes as landscape, but a side graphic is printed
  // on an upright page all the same.
  EXPECT_LT(p.width, p.height);
  // The drawing starts at the left margin, so its left edge gives the margin, and taking it off
  // twice leaves the printable width.
  const int printable = p.picture.width() - 2 * p.drawn.left();
  EXPECT_NEAR(p.drawn.width(), 0.8 * printable, 2);
  EXPECT_NEAR(p.drawn.height(), p.drawn.width(), 2);

  std::filesystem::remove(Pdf());
  dialogs_.answers = {"yes"};
  form_->Label6Click();
  // The graphic is again the first document and the text follows as the second.
  ASSERT_EQ(Documents(), 2);
  EXPECT_NE(testsupport::PdfText(Pdf(2)).find("Der Hafen"), std::string::npos);
}

TEST_F(SidePictureTest, TextPrintsAsOneDocumentPerPartWithoutSeparators) {
  Picture("bild1.jpg", 400, 300);
  Start("bild1.jpg;eins\n");
  // \'b5 is the RTF escape for byte B5, the separator that SplitPrintParts cuts at; each one
  // stands on a line of its own.
  ShowText("Eins oben\\par \\'b5\\par Zwei mitten\\par \\'b5\\par Drei unten");
  ScopedEnv pdf("KORVANA_PRINT_PDF", Pdf());
  form_->Label6Click();
  ASSERT_EQ(Documents(), 3);
  const char* words[] = {"Eins", "Zwei", "Drei"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string text = testsupport::PdfText(Pdf(i + 1));
    for (int j = 0; j < 3; ++j) EXPECT_EQ(text.find(words[j]) != std::string::npos, i == j) << text;
    // The text read from the PDF is UTF-8, where the separator takes two bytes, unlike the single
    // byte in EditorText below.
    EXPECT_EQ(text.find("\xC2\xB5"), std::string::npos) << text;
  }
  // The page text itself is left as it was.
  EXPECT_EQ(show::EditorText(form_->RichEdit2), "Eins oben\n\xB5\nZwei mitten\n\xB5\nDrei unten");
  // With no side graphic open the text is printed straight away, without the question.
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(SidePictureTest, AClozePagePrintsItselfWhole) {
  Picture("bild1.jpg", 400, 300);
  Start("bild1.jpg;eins\n");
  ShowText("Die Hauptstadt ist [Paris].\\par \\'b5\\par Zweiter Teil");
  // The bracketed word makes this a cloze page, and for such a page the separator doesn't split
  // the print.
  ASSERT_TRUE(show::showState.ClozePage);
  ScopedEnv pdf("KORVANA_PRINT_PDF", Pdf());
  form_->Label6Click();
  ASSERT_EQ(Documents(), 1);
  const std::string text = testsupport::PdfText(Pdf());
  EXPECT_NE(text.find("Hauptstadt"), std::string::npos) << text;
  EXPECT_NE(text.find("Zweiter Teil"), std::string::npos) << text;
}

TEST_F(SidePictureTest, ASelectionPrintsAlone) {
  Picture("bild1.jpg", 400, 300);
  Start("bild1.jpg;eins\n");
  ShowText("Eins oben\\par \\'b5\\par Zwei mitten\\par Drei unten");
  QTextCursor c(form_->RichEdit2->document());
  // "Eins oben" takes 0 to 8, a break 9, the separator 10 and another break 11, so "Zwei mitten"
  // runs from 12 up to 23. The editor sees the selection only after setTextCursor.
  c.setPosition(12);
  c.setPosition(23, QTextCursor::KeepAnchor);  // "Zwei mitten"
  form_->RichEdit2->setTextCursor(c);
  ScopedEnv pdf("KORVANA_PRINT_PDF", Pdf());
  form_->Label6Click();
  ASSERT_EQ(Documents(), 1);
  const std::string text = testsupport::PdfText(Pdf());
  EXPECT_NE(text.find("Zwei mitten"), std::string::npos) << text;
  EXPECT_EQ(text.find("Eins"), std::string::npos) << text;
  EXPECT_EQ(text.find("Drei"), std::string::npos) << text;
}

TEST_F(SidePictureTest, PadLineStartsPutsABlankAfterEveryBreak) {
  form_->RichEdit3->setPlainText(QStringLiteral("a\nb\n\nc"));
  // The result is the number of breaks. The empty line gets its blank too, while the first line
  // has no break before it and stays as it is.
  EXPECT_EQ(show::PadLineStarts(form_->RichEdit3), 3);
  EXPECT_EQ(show::EditorText(form_->RichEdit3), "a\n b\n \n c");
}

}  // namespace
