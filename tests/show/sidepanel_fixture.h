#pragma once
// The show window laid out on its 1280 x 1024 screen, a picture show of its
// own and a rich page text over the page: what the side panel, its links
// and [D] work on.
#include <QApplication>
#include <QImage>
#include <string>

#include "formula/numvars.h"
#include "platform/jpeg.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/funplots.h"
#include "show/pageengine.h"
#include "show/pagetext.h"
#include "show/pictures.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show_fixture.h"

namespace showtest {

inline std::string PageRtf(const std::string& body) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs28 " + body + "}";
}

class SidePanelFixture : public ShowWindowFixture {
 protected:
  void SetUp() override {
    Prepare();
    show::ResetShowState();
    show::ResetPictureState();
    show::ResetPageTextState();
    show::plots = {};
    formula::ResetNumVars();
    script::store.ShowScriptPage = false;
    script::store.ShowCoordHalf = 10;
    OpenForm1();
    form_->FormActivate();
    show::formState.ShowDir = show_.path();
  }
  void TearDown() override {
    script::store.ShowCoordHalf = 10;
    CloseForm1();
  }

  void Picture(const std::string& name, int w, int h, QColor c = QColor(30, 120, 200)) {
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(c);
    ASSERT_TRUE(platform::SaveJpegFile(img, show_.Join(name), 90));
  }
  // A picture show of the given list lines, on its first page.
  void Start(const std::string& list) {
    form_->RichEdit1->setPlainText(QString::fromLatin1(list.c_str()));
    show::PrepareShow();
    show::showState.PageIndex = 0;
    show::LoadPage();
  }
  // The page's own rich text over the page, lines separated by "\\par ".
  void ShowText(const std::string& rtfBody) {
    show_.Write("bild1.rtf", PageRtf(rtfBody));
    show::showState.PageRtfFile = "bild1.rtf";
    show::showState.PageTxtFile = "bild1.txt";
    show::ShowPageText(*form_);
    show::PreparePageTest(*form_);
    QApplication::processEvents();
  }
};

}  // namespace showtest
