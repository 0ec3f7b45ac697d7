/*
 * Checks the main show window by itself: what creating it writes to global state and disk, the
 * layout of the first activation, the two window modes and the widths after a resize. One test
 * creates all the windows through app::CreateWindows, because the order in which they read and
 * write the folder file matters. Where sizes count, the screen is set before a window is built,
 * since the picture format and the layout are computed from it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <filesystem>

#include "app/startup.h"
#include "calculator/form13.h"
#include "environment/tempfolder.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "script/forms.h"
#include "script/hostwindow.h"
#include "show/form1.h"
#include "show/form8.h"
#include "show/form30.h"
#include "show/otherforms.h"
#include "show/state.h"
#include "support/temp_dir.h"
#include "show_fixture.h"

namespace {

// The tests make their own windows (the fixture's Form1 stays closed).
class ShowWindowTest : public showtest::ShowWindowFixture {
 protected:
  void SetUp() override {
    Prepare();
    // The constructor writes this time into the protocol head, so it must be fixed before a test
    // builds its window.
    platform::SetNowText("21.12.2026 08:15:00");
  }
  void TearDown() override {
    CloseForm1();
    platform::SetNowText(std::nullopt);
  }
};

TEST_F(ShowWindowTest, CreationWritesProtocolHeadAndPictureFormat) {
  platform::SetScreen(platform::ScreenInfo{1280, 1000, 96});
  show::TForm1 form;
  EXPECT_EQ(show::TForm1::MemoLines(form.Memo9),
            (std::vector<std::string>{" ", show::formState.ProgramName, "21.12.2026 08:15:00", " "}));
  EXPECT_FALSE(show::formState.ProgramName.empty());
  EXPECT_EQ(show::formState.ShowDir, start_.path());
  EXPECT_EQ(show::formState.LaunchDir, start_.path());
  // The picture format is 4:3 and smaller than the screen, while the maximum picture size takes
  // the full screen.
  EXPECT_EQ(show::formState.FormatWidth, 960);
  EXPECT_EQ(show::formState.FormatHeight, 720);
  EXPECT_EQ(show::formState.StandardFormatWidth, 960);
  EXPECT_EQ(show::formState.PictureSizes.maximum, (show::Size{1280, 1000}));
  EXPECT_TRUE(std::filesystem::is_directory(temp_.Join("SHOW")));
  EXPECT_TRUE(dialogs_.shown.empty());
  // Only the start button is visible before a show.
  EXPECT_FALSE(form.Panel1->isVisibleTo(&form));
  EXPECT_FALSE(form.Panel6->isVisibleTo(&form));
  EXPECT_FALSE(form.ScrollBox1->isVisibleTo(&form));
  EXPECT_TRUE(form.Button1->isVisibleTo(&form));
  EXPECT_EQ(form.Button1->text(), "Start SHOW");
  EXPECT_FALSE(form.Timer1->Enabled());
  EXPECT_EQ(form.Timer1->Interval(), 4000);
}

TEST_F(ShowWindowTest, FirstActivationLaysOutAndFocusesStart) {
  platform::SetScreen(platform::ScreenInfo{2560, 1440, 96});
  show::TForm1 form;
  form.show();
  QApplication::processEvents();
  // Called directly so that the layout does not depend on the window system activating the window.
  form.FormActivate();
  ASSERT_TRUE(form.Activated());
  EXPECT_EQ(form.Panel6->width(), 284);
  EXPECT_EQ(form.Panel6->height(), 1290);
  EXPECT_EQ(form.Label25->font().pointSize(), 10);
  EXPECT_TRUE(form.Label25->font().bold());
  // The picture is as tall as Panel6 and keeps 4:3: 1290 / 3 * 4 = 1720.
  EXPECT_EQ(form.Image1->picture.size(), QSize(1720, 1290));
  EXPECT_EQ(form.Image1->picture.pixelColor(5, 5), QColor(Qt::black));
  EXPECT_EQ(show::formState.SidePanelWidth, 947);  // 2560 * 0.37 = 947.2
  // This gives 1583, which leaves 30 pixels between the panel and the right edge of the screen.
  EXPECT_EQ(show::formState.SidePanelLeft, 2560 - 947 - 30);
  EXPECT_EQ(form.Panel1->x(), (2560 - form.Panel1->width()) / 2);
  EXPECT_TRUE(form.Label25->text().contains(QString::fromUtf8("Lücken schreiben und")));
  EXPECT_EQ(QApplication::focusWidget(), form.Button1);

  // A second activation does not lay out again (it would empty the canvas).
  form.Panel6->move(300, 300);
  form.FormActivate();
  EXPECT_EQ(form.Panel6->pos(), QPoint(300, 300));
}

TEST_F(ShowWindowTest, WindowsAreCreatedInOrderAndArchiveWindowRecordsStartFolder) {
  platform::SetScreen(platform::ScreenInfo{1280, 1024, 96});
  app::CreateWindows();
  ASSERT_NE(show::Form1, nullptr);
  ASSERT_NE(show::Form8, nullptr);
  ASSERT_NE(show::Form30, nullptr);
  ASSERT_NE(calculator::Form13, nullptr);
  ASSERT_NE(script::Form2, nullptr);
  ASSERT_NE(show::Form3, nullptr);
  ASSERT_NE(script::Form27, nullptr);
  ASSERT_NE(script::Form28, nullptr);
  // The show window read the folder file before the archive window wrote it.
  EXPECT_EQ(env::paths.WorkDir, "");
  EXPECT_EQ(show::showArchive.ShowFolder, temp_.Join("SHOW"));
  EXPECT_EQ(show::showArchive.ArchiveStartDir, start_.path());
  // The start folder is kept in averz.stm inside the temporary show folder, from where the next
  // start picks it up.
  EXPECT_EQ(env::ReadFolderFile(temp_.Join("SHOW"), "averz.stm"), start_.path());
  EXPECT_EQ(show::Form8->Button2->text(), "Weiter zur SHOW");
  for (QWidget* w : std::initializer_list<QWidget*>{show::Form1, show::Form8, show::Form30, show::Form3,
                                                     script::Form2})
    delete w;
  show::Form1 = nullptr;
  show::Form8 = nullptr;
  // The next start reads this start's folder.
  env::SetupTempShowFolder();
  // Setup reads the file written during the creation above, so WorkDir now holds the folder that
  // was not yet known in the first run.
  EXPECT_EQ(env::paths.WorkDir, start_.path());
}

TEST_F(ShowWindowTest, FramedAndBorderlessModes) {
  platform::SetScreen(platform::ScreenInfo{1280, 1024, 96});
  show::TForm1 form;
  // False gives the borderless show and true the framed window; the scroll box frame follows,
  // while staying on top applies to both.
  form.SetShowWindowMode(false);
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form.ScrollBox1->frameShape(), QFrame::NoFrame);
  form.SetShowWindowMode(true);
  EXPECT_FALSE(form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_NE(form.ScrollBox1->frameShape(), QFrame::NoFrame);
}

TEST_F(ShowWindowTest, ResizeSetsListWidths) {
  show::TForm1 form;
  // The widths are 75 % and 80 % of the window. 1001 is chosen because both products have a
  // fraction above one half: rounding gives 751 and 801, cutting off would give 750 and 800.
  form.FormCanResize(1001, 700);
  EXPECT_EQ(form.RichEdit1->width(), 751);  // 750.75
  EXPECT_EQ(form.Memo1->width(), 801);      // 800.8
}

}  // namespace
