/*
 * Turns mouse presses on the page picture into message texts and keeps the score of the click test
 * in showState. LoadClickTargets cuts the current page's block out of Memo4 and stores it in
 * Memo5; every press reads Memo5 back, and ClickCount picks the line to judge. The judging opens
 * no dialog itself: it returns its messages, and Image1MouseDown shows them. Memo5 must hold the
 * page's lines before the first counted click, because the target totals are taken then.
 */
#include "show/clicktest.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <cmath>

#include "platform/dialogs.h"
#include "show/form1.h"
#include "show/pictures.h"
#include "show/showlist.h"

namespace show {

namespace {
const std::string kRepeatMessage = "Eine Wiederholung ist NICHT m\xF6glich !";
const std::string kUsedUpMessage = "Alle Klicks dieser Bildseite sind verbraucht.";

std::string CoordText(int x, int y) { return "X = " + std::to_string(x) + " / Y = " + std::to_string(y); }

std::string CountsText() {
  return std::to_string(showState.PageHitCount) + " Treffer von " + std::to_string(showState.PageTargetCount) + " erreicht !";
}

bool TitleOrBlankEntry() { return showState.PageEntry.find("titel") != std::string::npos || showState.PageEntry == "backgraph.jpg"; }
}  // namespace

void ResetClickState() {
  ClickPoint = {};
  TargetNumbers.fill(0);
}

std::vector<std::string> MemoLinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    line += c;
    ++i;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> ClickTargetLines(const std::string& searchText, int pageNumber) {
  const std::string marker = "#" + std::to_string(pageNumber);
  const size_t at = searchText.find(marker);
  // Without the marker the text from its start stands in for the block.
  const std::string rest = at == std::string::npos ? searchText : searchText.substr(at + 1);
  // The copy starts behind the marker's own "#", so this finds the next one. "#1\na\n#2" gives
  // "1\na\n", and dropping the line "1" leaves "a".
  const size_t end = rest.find('#');
  if (end == std::string::npos) return {};
  std::vector<std::string> lines = MemoLinesOf(rest.substr(0, end));
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

PicturePos PicturePoint(int x, int y, double scale) {
  // scale must be above 0. At scale 0.5 a click at x = 100 gives 200 + 24 = 224.
  const double offset = scale < 1 ? 12.0 : 0.0;
  // Each quotient rounds on its own, halves to even (the default rounding mode).
  const int o = static_cast<int>(std::nearbyint(offset / scale));
  return {static_cast<int>(std::nearbyint(x / scale)) + o, static_cast<int>(std::nearbyint(y / scale)) + o};
}

bool InsideTarget(int x1, int y1, int x2, int y2, PicturePos p) {
  return x1 < p.x && p.x < x2 && y1 < p.y && p.y < y2;
}

std::vector<std::string> JudgePictureClick(bool leftButton, int x, int y,
                                           const std::vector<std::string>& targetLines) {
  if (showState.SlideshowOn) return {};
  if (TitleOrBlankEntry()) {
    if (leftButton && showState.ClickPageActive) return {CoordText(x, y)};
    return {};
  }
  // Tested before ClickPageActive, which the last target clears; otherwise a further click would
  // show coordinates instead of the refusal.
  if (showState.PageClicksUsed) return {kRepeatMessage};
  if (pictureState.PictureScale <= 0) return {};
  ClickPoint = PicturePoint(x, y, pictureState.PictureScale);
  if (!showState.ClickPageActive) {
    if (leftButton) return {CoordText(ClickPoint.x, ClickPoint.y)};
    return {};
  }

  std::vector<std::string> messages;
  // From here on either mouse button uses up a target.
  ++showState.ClickCount;
  const int t = static_cast<int>(targetLines.size());
  // Added at the first click only, or each further click would count the page's targets again.
  if (showState.ClickCount == 1) {
    showState.PageTargetCount = t;
    showState.TotalTargets += t;
  }
  const std::string line = showState.ClickCount <= t ? targetLines[showState.ClickCount - 1] : std::string();
  ParsePageNumbers(line, TargetNumbers);
  // A line without exactly four numbers gives no verdict, yet its click is spent and it stays in
  // the target total.
  if (TargetNumbers[0] == 4) {
    if (InsideTarget(TargetNumbers[1], TargetNumbers[2], TargetNumbers[3], TargetNumbers[4], ClickPoint)) {
      ++showState.PageHitCount;
      ++showState.TotalHits;
      messages.push_back("RICHTIG - " + CountsText());
    } else {
      messages.push_back("FALSCH - " + CountsText());
    }
  }
  // With two targets the second click returns its verdict and then this message. A page without
  // targets is never marked as used up here.
  if (t > 0 && showState.ClickCount >= t) {
    messages.push_back(kUsedUpMessage + "\r" + CountsText());
    showState.ClickPageActive = false;
    showState.PageClicksUsed = true;
  }
  return messages;
}

void LoadClickTargets() {
  // PageIndex counts from 0, the markers from 1.
  if (!Form1) return;
  TForm1::SetMemoLines(Form1->Memo5, ClickTargetLines(MemoText(Form1->Memo4), showState.PageIndex + 1));
}

void TForm1::Image1MouseDown(Qt::MouseButton button, int x, int y) {
  const std::vector<std::string> messages =
      JudgePictureClick(button == Qt::LeftButton, x, y, MemoLines(Memo5));
  for (const std::string& m : messages) platform::dialogs().Message(m);
}

}  // namespace show
