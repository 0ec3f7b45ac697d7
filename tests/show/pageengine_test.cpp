#include "show/pageengine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <QLabel>
#include <QTextCursor>
#include <QTextEdit>

#include "environment/tempfolder.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/jpeg.h"
#include "platform/media.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "platform/widgets.h"
#include "show/form1.h"
#include "show/pictures.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/state.h"
#include "support/temp_dir.h"
#include "show_fixture.h"

namespace {

QImage Filled(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGB888);
  img.fill(c);
  return img;
}

class PageEngineTest : public showtest::ShowWindowFixture {
 protected:
  void SetUp() override {
    OpenPictureWindow(1280, 1024);
    show::showState.ShowActive = true;
    show::OpenPageDocument = [this](const std::string& path) {
      opened_.push_back(path);
      return openResult_;
    };
  }
  void TearDown() override {
    show::OpenPageDocument = nullptr;
    CloseForm1();
  }

  void Picture(const std::string& name, int w, int h, QColor c = QColor(30, 120, 200)) {
    ASSERT_TRUE(platform::SaveJpegFile(Filled(w, h, c), show_.Join(name), 90));
  }
  void Pages(const std::vector<std::string>& lines) {
    show::BuildPageLists(lines);
  }
  void Load(int index) {
    show::showState.PageIndex = index;
    show::LoadPage();
  }
  QColor Shown(int x, int y) const { return form_->Image1->picture.pixelColor(x, y); }
  QString Caption() const {
    auto* l = form_->Panel5->findChild<QLabel*>(QStringLiteral("Panel5Caption"));
    return l ? l->text() : QString();
  }
  void ExpectNothingBusy() const {
    EXPECT_FALSE(show::showState.ShowBusy);
    EXPECT_FALSE(show::showState.AnimRunning);
    EXPECT_FALSE(show::PageLoading);
    EXPECT_EQ(show::showState.TransitionsOn, show::showState.TransitionsOnSaved);
  }

  std::vector<std::string> opened_;
  int openResult_ = 33;
};

TEST(PageEngineText, TitleStyleBlockNumberAndCaption) {
  struct Case {
    const char* text;
    int color, size;
  } cases[] = {
      {"1,20", 1, 20}, {"0,36", 0, 36}, {"2,8", 0, 8}, {"x,7", 0, 16},
      {",40", 0, 16},  {"1", 1, 16},    {"", 0, 16},   {"1,2x", 1, 16},
  };
  for (const Case& c : cases) {
    show::TitleStyle s = show::ParseTitleStyle(c.text);
    EXPECT_EQ(s.colorCode, c.color) << c.text;
    EXPECT_EQ(s.fontSize, c.size) << c.text;
  }
  EXPECT_EQ(show::TitleBlockNumber("titel12.jpg"), "12");
  EXPECT_EQ(show::TitleBlockNumber("titel2.jpg"), "2");
  EXPECT_EQ(show::TitleBlockNumber("titel.jpg"), "");
  EXPECT_EQ(show::TitleRtfName("titel2.jpg"), "titel2.rtf");
  EXPECT_EQ(show::PageCaption(" Hafen ,img,1,2,3,4"), "Hafen ");
  EXPECT_EQ(show::PageCaption("Am Strand;mehr,gc,8,5"), "Am Strand");

  for (const char* ok : {"folie.pdf", "film.wmv", "film.mp4", "film.avi", "notiz.txt", "brief.rtf", "lied.mp3",
                         "x.tar.PDF"})
    EXPECT_TRUE(show::IsOpenablePageFile(ok)) << ok;
  for (const char* no : {"start.sh", "setup.exe", "seite.html", "folie.pdf.desktop", "ohne", "bild.jpg"})
    EXPECT_FALSE(show::IsOpenablePageFile(no)) << no;

  EXPECT_EQ(show::BlendStepForSpeed(1), 256);
  EXPECT_EQ(show::BlendStepForSpeed(5), 64);
  EXPECT_EQ(show::BlendStepForSpeed(9), 16);
  EXPECT_EQ(show::BlendStepForSpeed(0), -1);
}

TEST(PageEngineText, ReplaceAllGoesOnAfterTheReplacement) {
  struct Case {
    const char *text, *search, *replacement, *result;
    int count;
  } cases[] = {
      {"aaaa", "aa", "b", "bb", 2},            // neighbours are all replaced
      {"aXa", "a", "aa", "aaXaa", 2},          // a replacement holding the search text ends
      {"Lücke [1] und [1]", "[1]", "", "Lücke  und ", 2},
      {"nichts", "xy", "z", "nichts", 0},
      {"abc", "", "z", "abc", 0},
  };
  for (const Case& c : cases) {
    QTextEdit edit;
    edit.setPlainText(QString::fromUtf8(c.text));
    EXPECT_EQ(show::ReplaceAllInPageText(&edit, platform::ToCp1252(QString::fromUtf8(c.search)),
                                         platform::ToCp1252(QString::fromUtf8(c.replacement))),
              c.count)
        << c.text;
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8(c.result)) << c.text;
  }
  // The formatting around a replaced word stays.
  QTextEdit edit;
  edit.setHtml(QStringLiteral("<p>eins <b>zwei</b> drei</p>"));
  show::ReplaceAllInPageText(&edit, "zwei", "ZWEI");
  EXPECT_EQ(edit.toPlainText(), "eins ZWEI drei");
  QTextCursor c(edit.document());
  c.setPosition(7);
  EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
  c.setPosition(2);
  EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(PageEngineTest, TitlePageDrawsItsBlock) {
  show::TForm1::SetMemoLines(form_->Memo2, {"#1", "Willkommen", "zur Show", "#2", "Zweiter", "#"});
  Pages({"titel1.jpg;0,20", "titel2.jpg;1,40", "titel7.jpg;1,20"});
  show::showState.SlideshowOn = true;
  Load(0);
  EXPECT_TRUE(show::showState.TitlePage);
  EXPECT_EQ(show::TForm1::MemoLines(form_->Memo3), (std::vector<std::string>{"Willkommen", "zur Show"}));
  const QImage& img = form_->Image1->picture;
  ASSERT_EQ(img.size(), QSize(1000, 750));
  // White frame along the border, grey inside.
  for (QPoint p : {QPoint(0, 0), QPoint(999, 0), QPoint(0, 749), QPoint(999, 749), QPoint(500, 749)})
    EXPECT_EQ(Shown(p.x(), p.y()), QColor(Qt::white)) << p.x() << "," << p.y();
  EXPECT_EQ(Shown(500, 700), QColor(64, 64, 64));

  // Line i at x = 2 w, y = (i + 1) h of the letter "A" in Arial 20.
  QImage probe = platform::NewBitmap(10, 10);
  platform::Canvas measure(&probe);
  measure.font.name = "Arial";
  measure.font.size = 20;
  const int h = measure.TextHeight("A"), w = measure.TextWidth("A");
  auto whiteIn = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (img.pixelColor(x, y) == QColor(Qt::white)) return true;
    return false;
  };
  EXPECT_FALSE(whiteIn(1, 1, 999, h));           // nothing above the first line
  EXPECT_FALSE(whiteIn(1, h, 2 * w, 3 * h));     // nothing left of the text
  EXPECT_TRUE(whiteIn(2 * w, h, 400, 2 * h));    // first line
  EXPECT_TRUE(whiteIn(2 * w, 2 * h, 400, 3 * h)); // second line
  EXPECT_FALSE(whiteIn(1, 3 * h, 999, 749));     // no third line
  EXPECT_EQ(form_->Timer1->Interval(), 800);     // 400 ms per line
  EXPECT_TRUE(form_->Timer1->Enabled());

  // Colour code 1: navy text on the tool-tip colour; size 40 is out of range (16).
  Load(1);
  EXPECT_EQ(show::TForm1::MemoLines(form_->Memo3), (std::vector<std::string>{"Zweiter"}));
  const QColor back = Shown(500, 700);
  EXPECT_NE(back, QColor(64, 64, 64));
  bool navy = false;
  for (int y = 0; y < 60 && !navy; ++y)
    for (int x = 0; x < 300 && !navy; ++x) navy = Shown(x, y) == QColor(0, 0, 128);
  EXPECT_TRUE(navy);
  EXPECT_EQ(form_->Timer1->Interval(), 400);

  // A block that does not exist draws nothing: the canvas stays as it was.
  const QImage before = form_->Image1->picture;
  Load(2);
  EXPECT_EQ(form_->Image1->picture, before);
  ExpectNothingBusy();
}

TEST_F(PageEngineTest, TitleFontIsTwoPointsSmallerOnDenseScreens) {
  show::TForm1::SetMemoLines(form_->Memo2, {"#1", "Gro\xDF und klein", "#"});
  Pages({"titel1.jpg;0,36", "titel1.jpg;0,34"});
  platform::SetScreen(platform::ScreenInfo{1280, 1024, 120});
  Load(0);
  const QImage dense = form_->Image1->picture;
  platform::SetScreen(platform::ScreenInfo{1280, 1024, 96});
  Load(0);
  EXPECT_NE(form_->Image1->picture, dense);
  Load(1);
  EXPECT_EQ(form_->Image1->picture, dense);  // 36 on a dense screen is drawn as 34
}

TEST_F(PageEngineTest, LastBlockWithoutEndMarkGivesAnEmptyFramedCanvas) {
  show::TForm1::SetMemoLines(form_->Memo2, {"#1", "Nur eine Zeile"});
  Pages({"titel1.jpg;0,20"});
  show::showState.SlideshowOn = true;
  Load(0);
  EXPECT_TRUE(show::TForm1::MemoLines(form_->Memo3).empty());
  EXPECT_EQ(Shown(0, 0), QColor(Qt::white));
  EXPECT_EQ(Shown(100, 40), QColor(64, 64, 64));
  EXPECT_EQ(form_->Timer1->Interval(), 0);  // the slideshow stays on this page
}

TEST_F(PageEngineTest, BlankCanvasForMissingFilesWithCaption) {
  show_.Write("backgraph.jpg", "not even a picture");
  Pages({"fehlt.jpg;Unterschrift,gq", "backgraph.jpg;Hafen ,img,1,2,3,4"});
  Load(0);
  EXPECT_EQ(form_->Image1->picture.size(), QSize(1000, 750));
  EXPECT_EQ(Shown(500, 375), QColor(Qt::black));
  EXPECT_TRUE(show::showState.TitlePage);
  EXPECT_TRUE(show::showState.ClickPageActive);
  EXPECT_TRUE(form_->Panel5->isVisibleTo(form_.get()));
  EXPECT_EQ(Caption(), "Unterschrift");
  EXPECT_EQ(form_->Label11->text(), "1/2");

  // "backgraph.jpg" is a canvas even though the file exists, and keeps its
  // caption with subtitles off.
  show::showState.SubtitlesOn = false;
  Load(1);
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_EQ(Caption(), "Hafen ");
  EXPECT_EQ(form_->Panel5->width(), 6 * form_->Panel5->font().pointSize());
  EXPECT_EQ(form_->Label11->text(), "2/2");
  ExpectNothingBusy();
}

TEST_F(PageEngineTest, PicturesNaturalFittedAndLetterboxed) {
  Picture("klein.jpg", 800, 600);
  Picture("Genau.JPG", 1280, 1024);
  Picture("breit.jpg", 1281, 1024);
  Picture("gross.jpg", 2560, 2048, QColor(200, 30, 30));
  Pages({"klein.jpg;Klein", "genau.jpg", "breit.jpg", "gross.jpg;Gross,gc,0,5", "gross.jpg;Wieder"});

  Load(0);
  EXPECT_FALSE(show::showState.FitPicture);
  EXPECT_EQ(form_->Image1->size(), QSize(800, 600));
  EXPECT_FALSE(form_->Image1->stretch);
  EXPECT_DOUBLE_EQ(show::pictureState.PictureScale, 1.0);
  EXPECT_EQ(show::showState.PagePicture, "klein.jpg");
  EXPECT_EQ(show::showState.PageTxtFile, "klein.txt");
  EXPECT_EQ(Caption(), "Klein");

  Load(1);  // exactly the screen: natural size (found ignoring case)
  EXPECT_FALSE(show::showState.FitPicture);
  EXPECT_EQ(form_->Image1->size(), QSize(1280, 1024));

  Load(2);  // one pixel wider: fitted, 20 pixels less than the scaled size
  EXPECT_TRUE(show::showState.FitPicture);
  EXPECT_TRUE(show::showState.PictureOversize);
  EXPECT_DOUBLE_EQ(show::pictureState.PictureScale, 1280.0 / 1281);
  EXPECT_EQ(form_->Image1->size(), QSize(1260, 1003));
  EXPECT_TRUE(form_->Image1->stretch);
  EXPECT_EQ(form_->Image1->view.size(), QSize(1260, 1003));
  EXPECT_EQ(form_->Image1->picture.size(), QSize(1281, 1024));
  EXPECT_FALSE(show::showState.TransitionsOnPrev);

  // "gc" switches transitions on. As item 2 it is also the page's command
  // item, so this page itself is still shown without them.
  show::showState.BlendStep = 16;
  Load(3);
  EXPECT_TRUE(show::showState.TransitionsOn);
  EXPECT_TRUE(show::showState.SettingsLocked);
  EXPECT_EQ(show::showState.TransitionKind, 0);
  EXPECT_EQ(show::showState.BlendStep, 64);
  EXPECT_FALSE(show::showState.TransitionsOnPrev);
  EXPECT_EQ(form_->Image1->picture.size(), QSize(2560, 2048));
  // The next picture is letterboxed into the format.
  Load(4);
  EXPECT_TRUE(show::showState.TransitionsOn);
  EXPECT_TRUE(show::showState.TransitionsOnPrev);
  ASSERT_EQ(form_->Image1->picture.size(), QSize(show::formState.FormatWidth, show::formState.FormatHeight));
  EXPECT_EQ(form_->Image1->size(), QSize(1200, 900));
  EXPECT_FALSE(form_->Image1->stretch);
  // 2560 x 2048 into 1200 x 900: 1125 x 900, bars left and right.
  EXPECT_EQ(Shown(36, 450), QColor(Qt::black));
  EXPECT_NEAR(Shown(37, 450).red(), 200, 6);
  EXPECT_NEAR(Shown(1161, 450).red(), 200, 6);
  EXPECT_EQ(Shown(1162, 450), QColor(Qt::black));
  EXPECT_TRUE(show::showState.FitPicture);
  ExpectNothingBusy();
}

// Smooth shading with fine stripes and grain, as a photo has.
QImage PhotoLike(int w, int h) {
  QImage img(w, h, QImage::Format_RGB888);
  std::uint32_t seed = 7;
  for (int y = 0; y < h; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = static_cast<int>((seed >> 24) & 15) - 8;
      const int stripe = ((x / 3 + y / 5) % 2) * 40;
      row[3 * x] = static_cast<uchar>(std::clamp(x * 200 / w + stripe + grain, 0, 255));
      row[3 * x + 1] = static_cast<uchar>(std::clamp(y * 220 / h + grain, 0, 255));
      row[3 * x + 2] = static_cast<uchar>(std::clamp(90 + stripe + grain, 0, 255));
    }
  }
  return img;
}

// A picture larger than the screen is decoded at the smallest libjpeg scale
// that still covers the fitted size and shrunk from there; what needs all its
// pixels gets the picture at its natural size.
TEST_F(PageEngineTest, LargePictureIsDecodedScaledYetKeptWhole) {
  ASSERT_TRUE(platform::SaveJpegFile(PhotoLike(2560, 2048), show_.Join("gross.jpg"), 90));
  Pages({"gross.jpg;Gross"});
  Load(0);
  ASSERT_TRUE(show::showState.FitPicture);
  EXPECT_DOUBLE_EQ(show::pictureState.PictureScale, 0.5);  // of the natural size
  ASSERT_EQ(form_->Image1->size(), QSize(1260, 1004));
  ASSERT_EQ(form_->Image1->view.size(), QSize(1260, 1004));
  EXPECT_EQ(form_->Image1->picture.size(), QSize(1280, 1024));  // decoded at 4/8
  EXPECT_EQ(show::pictureState.PageJpeg.Width(), 2560);
  EXPECT_EQ(show::pictureState.PageJpeg.Height(), 2048);

  // Against the full decode and the same shrink: differences a viewer does
  // not see (the scaled decode filters a little differently).
  const QImage full = platform::DecodeJpegFile(show_.Join("gross.jpg"));
  const QImage before = show::ScalePicture(full, 1260, 1004);
  const QImage& now = form_->Image1->view;
  long long sum = 0;
  int worst = 0;
  for (int y = 0; y < now.height(); ++y) {
    const uchar* a = now.constScanLine(y);
    const uchar* b = before.constScanLine(y);
    for (int i = 0; i < 3 * now.width(); ++i) {
      const int d = std::abs(a[i] - b[i]);
      sum += d;
      worst = std::max(worst, d);
    }
  }
  const double mean = static_cast<double>(sum) / (3.0 * now.width() * now.height());
  EXPECT_LT(mean, 3.0);  // measured 2.3 on this grainy picture
  EXPECT_LE(worst, 20);  // measured 14 of 255

  // Brightness changes the whole picture, so a save writes all its pixels.
  form_->Label15Click();
  EXPECT_EQ(form_->Image1->picture.size(), QSize(2560, 2048));
  EXPECT_EQ(form_->Image1->view.size(), QSize(1260, 1004));
  dialogs_.answers = {"yes"};
  form_->Label21Click();
  EXPECT_EQ(platform::DecodeJpegFile(show_.Join("gross.jpg")).size(), QSize(2560, 2048));

  // At its natural size the picture shows all its pixels.
  Load(0);
  ASSERT_EQ(form_->Image1->picture.size(), QSize(1280, 1024));
  show::FitAndCenter(form_->Image1, false);
  EXPECT_EQ(form_->Image1->size(), QSize(2560, 2048));
  EXPECT_EQ(form_->Image1->picture.size(), QSize(2560, 2048));
  EXPECT_DOUBLE_EQ(show::pictureState.PictureScale, 1.0);

  // A page with a picture command decodes all pixels for it.
  Pages({"gross.jpg;Gross,img,1,2"});
  Load(0);
  EXPECT_EQ(form_->Image1->picture.size(), QSize(2560, 2048));
  EXPECT_EQ(form_->Image1->view.size(), QSize(1260, 1004));
}

TEST_F(PageEngineTest, CommandItemSwitchesTransitionsOffForThePageOnly) {
  Picture("bild1.jpg", 400, 300);
  Pages({"bild1.jpg;Hafen,img,1,2"});
  show::showState.TransitionsOn = true;
  Load(0);
  EXPECT_EQ(form_->Image1->size(), QSize(400, 300));  // shown without letterboxing
  EXPECT_TRUE(show::showState.TransitionsOn);                   // restored after the page
  EXPECT_FALSE(show::showState.TransitionsOnPrev);
  ExpectNothingBusy();
}

TEST_F(PageEngineTest, UndecodablePictureGivesMessageAndBlankCanvas) {
  show_.Write("kaputt.jpg", "\xFF\xD8\xFF\xE0 this is no picture");
  Picture("gut.jpg", 600, 400);
  {
    std::string whole = show_.Read("gut.jpg");
    show_.Write("halb.jpg", whole.substr(0, whole.size() / 2));
  }
  Pages({"kaputt.jpg;Kaputt,anim1", "halb.jpg;Halb,gc,8,5", "gut.jpg;Gut"});
  show::showState.SlideshowOn = true;
  show::showState.AutoSlideshow = true;  // no banner
  Load(0);
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0], "\"kaputt.jpg\" ist kein lesbares JPEG-Bild !");
  EXPECT_EQ(form_->Image1->picture.size(), QSize(1000, 750));
  EXPECT_EQ(Shown(10, 10), QColor(Qt::black));
  EXPECT_EQ(Caption(), "Kaputt");
  EXPECT_TRUE(form_->Timer1->Enabled());
  ExpectNothingBusy();

  Load(1);
  ASSERT_EQ(dialogs_.Messages().size(), 2u);
  EXPECT_EQ(dialogs_.Messages()[1], "\"halb.jpg\" ist kein lesbares JPEG-Bild !");
  EXPECT_FALSE(show::showState.TransitionsOnPrev);  // the next fade must not blend the canvas
  ExpectNothingBusy();

  show::showState.TransitionsOn = show::showState.TransitionsOnSaved = false;
  Load(2);  // the show goes on
  EXPECT_EQ(dialogs_.Messages().size(), 2u);
  EXPECT_EQ(form_->Image1->size(), QSize(600, 400));
}

TEST_F(PageEngineTest, HugePictureFileIsAnUnreadablePicture) {
  // A gigabyte named ".jpg" (a hole on disk): refused by its size, not read.
  show_.Write("riesig.jpg", "");
  ASSERT_EQ(::truncate(show_.Join("riesig.jpg").c_str(), 1LL << 30), 0);
  Picture("gut.jpg", 60, 40);
  Pages({"riesig.jpg;Riesig", "gut.jpg;Gut"});
  show::showState.TransitionsOn = show::showState.TransitionsOnSaved = false;
  Load(0);
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"\"riesig.jpg\" ist kein lesbares JPEG-Bild !"});
  EXPECT_EQ(form_->Image1->picture.size(), QSize(1000, 750));
  EXPECT_EQ(Caption(), "Riesig");
  Load(1);
  EXPECT_EQ(form_->Image1->size(), QSize(60, 40));
}

TEST_F(PageEngineTest, DocumentsOnlyOfPageKindsGoToTheDesktop) {
  show_.Write("Folie.PDF", "%PDF-1.4");
  show_.Write("start.sh", "#!/bin/sh\necho hallo\n");
  Pages({"folie.pdf;Vortrag,img,1", "start.sh;Programm", "folie.pdf"});
  Load(0);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], show_.Join("Folie.PDF"));
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_TRUE(show::showState.ExtPlayerRunning);
  EXPECT_FALSE(show::showState.MediaIsWmv);
  EXPECT_EQ(show::showState.MediaFile, "folie.pdf");
  EXPECT_EQ(form_->Image1->picture.size(), QSize(1240, 930));  // text canvas from 1024 lines
  EXPECT_EQ(Caption(), "Vortrag");
  // A command item on a document page does not leave the show busy.
  ExpectNothingBusy();

  Load(1);
  EXPECT_EQ(opened_.size(), 1u);
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0], "\"start.sh\" nicht gefunden !");

  openResult_ = 31;  // no program for it
  Load(2);
  EXPECT_EQ(opened_.size(), 2u);
  EXPECT_EQ(dialogs_.Messages().back(), "\"folie.pdf\" nicht gefunden !");
}

TEST_F(PageEngineTest, PageChangeAskedDuringALoadRunsAfterIt) {
  show_.Write("folie.pdf", "%PDF-1.4");
  Picture("bild.jpg", 300, 200);
  Pages({"folie.pdf;Vortrag", "bild.jpg;Bild"});
  std::string entryInside;
  show::OpenPageDocument = [&](const std::string&) {
    // What a click handled while the desktop starts its viewer would do.
    show::showState.PageIndex = 1;
    show::LoadPage();
    entryInside = show::showState.PageEntry;
    return 33;
  };
  Load(0);
  EXPECT_EQ(entryInside, "folie.pdf");  // not replaced in the middle of the load
  EXPECT_EQ(show::showState.PageEntry, "bild.jpg");
  EXPECT_EQ(form_->Label11->text(), "2/2");
  EXPECT_FALSE(show::showState.ExtPlayerRunning);  // the document page was ended properly
  ExpectNothingBusy();
}

TEST_F(PageEngineTest, QuestionShowOfOnePageStaysOnIt) {
  Picture("frage.jpg", 300, 200);
  Pages({"frage.jpg;Frage"});
  show::showState.AskShow = true;
  Load(1);  // what the jump rules give for a one-page question show
  EXPECT_EQ(show::showState.PageIndex, 0);
  EXPECT_EQ(form_->Label11->text(), "1/1");
  EXPECT_EQ(show::showState.PagePicture, "frage.jpg");
  EXPECT_FALSE(show::showState.BackAllowed);
  Load(-3);
  EXPECT_EQ(show::showState.PageIndex, 0);
}

TEST_F(PageEngineTest, PageWordsSoundsAndTexts) {
  platform::ScriptedMedia media;  // the sound file is no real MP3
  Picture("bild1.jpg", 300, 200);
  Picture("bild2.jpg", 300, 200);
  show_.Write("bild2.mp3", "ID3");
  show_.Write("text2.rtf", "{\\rtf1 x}");
  Pages({"bild1.jpg;Strand,gc,3,5", "bild2.jpg;Berge,gc,3", "bild1.jpg;Ende"});
  Load(0);
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0], show::banners.BannerAuto);
  EXPECT_TRUE(show::showState.AutoSlideshow);
  EXPECT_TRUE(show::showState.SlideshowOn);
  EXPECT_EQ(show::showState.SlideTime, 3000);
  EXPECT_EQ(form_->Timer1->Interval(), 3000);
  EXPECT_TRUE(form_->Timer1->Enabled());
  EXPECT_EQ(show::showState.TransitionKind, 3);
  EXPECT_EQ(show::showState.TransitionSpeed, 5);
  EXPECT_TRUE(show::showState.SettingsLocked);
  EXPECT_TRUE(show::showState.BackAllowed);

  show::showState.TransitionKind = 8;
  Load(1);  // one number: no transition change, the page's own sound and text
  EXPECT_EQ(show::showState.TransitionKind, 8);
  EXPECT_TRUE(show::showState.PageHasSound);
  EXPECT_TRUE(show::showState.MediaIsMp3);
  EXPECT_EQ(media.log, (std::vector<std::string>{"open " + show_.Join("bild2.mp3"), "play"}));
  EXPECT_EQ(form_->Timer1->Interval(), 1000);
  EXPECT_EQ(show::showState.PageTxtFile, "bild2.txt");
  EXPECT_EQ(show::showState.PageRtfFile, "text2.rtf");

  Load(2);  // the last page ends the automatic slideshow
  EXPECT_FALSE(show::showState.SlideshowOn);
  EXPECT_FALSE(form_->Timer1->Enabled());
  EXPECT_FALSE(show::showState.PageHasSound);
  EXPECT_EQ(dialogs_.Messages().size(), 1u);
}

}  // namespace
