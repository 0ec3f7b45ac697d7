/*
 * Puts page texts into RichEdit2 over a black canvas and takes them away again. A text comes from
 * the page's own file or from a block cut out of the holders RichEdit6 and RichEdit4. It is
 * bounded by a TextBudget, given its margins and then raised in front of the page. EditorText ties
 * searching to editing: an offset found in its string is used directly as a document position.
 * PreparePageTest then reads the markers in the shown text and sets the modes in showState. The
 * close methods bring the picture and the slideshow timer back, so each shown text needs its
 * matching close.
 */
#include "show/pagetext.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <algorithm>
#include <fstream>

#include "formula/texthelpers.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/richtext.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "platform/widgets.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/gaps.h"
#include "show/media.h"
#include "show/pageengine.h"
#include "show/pictures.h"
#include "show/finish.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show/textops.h"

namespace show {

namespace {

// Cuts blanks and control characters, every byte up to the space, from both ends. The unsigned
// cast keeps 1252 letters above 127, such as umlauts, from counting as negative and being trimmed.
// A text of blanks only gives "".
std::string TrimText(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}

// The page file's path when it exists in the show folder.
std::optional<std::string> ExistingShowFile(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const std::string path = ShowFilePath(name);
  if (!platform::FileExists(path)) return std::nullopt;
  return path;
}

// Image1's rectangle in the window's coordinates (it sits in the scroll box).
QRect Image1Rect(TForm1& form) {
  QWidget* image = form.Image1;
  QPoint origin = image->pos();
  // mapTo needs a parent that lies inside the form, so this is checked first. Without such a
  // parent the plain position is used.
  if (QWidget* parent = image->parentWidget(); parent && (parent == &form || form.isAncestorOf(parent)))
    origin = parent->mapTo(&form, origin);
  return QRect(origin, image->size());
}

// Slideshow timer stopped while a text lies over the page, and the black
// canvas of a text page for this screen.
void PrepareTextCanvas(TForm1& form) {
  // RestorePagePicture restarts the timer under the same condition, so a show without a running
  // slideshow does not get one by closing a text.
  if (showState.SlideshowOn) form.Timer1->SetEnabled(false);
  int width = 0, height = 0;
  TextCanvasSize(platform::Screen().height, width, height);
  PrepareCanvas(form.Image1, 0x000000, width, height);
}

// Widened, then narrowed: one inset of TextMargin whatever was set before.
void ApplyTextMargins(QTextEdit* edit) {
  // The first call takes any inset down to 0, because SetPageTextMargins stops there, and the
  // second sets it. With TextMargin 10, an inset of 4 goes to 0 and then 10, and an inset of 10
  // also goes to 0 and then 10. A single call would add up with each text shown.
  SetPageTextMargins(edit, -pageTextState.TextMargin, -pageTextState.TextMargin, -pageTextState.TextMargin, -pageTextState.TextMargin);
  SetPageTextMargins(edit, pageTextState.TextMargin, pageTextState.TextMargin, pageTextState.TextMargin, pageTextState.TextMargin);
}

void ClearSelection(QTextEdit* edit) {
  // textCursor returns a copy, so the change only takes effect once it is set back.
  QTextCursor c = edit->textCursor();
  c.clearSelection();
  edit->setTextCursor(c);
}

void ShowScrollBars(QTextEdit* edit, bool on) {
  const Qt::ScrollBarPolicy p = on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  edit->setVerticalScrollBarPolicy(p);
  edit->setHorizontalScrollBarPolicy(p);
}

// Plain page texts: Arial 14, black, no style.
void LoadPlainPageText(QTextEdit* edit, const std::string& bytes, bool& cut) {
  std::string text;
  text.reserve(bytes.size());
  // BoundPlainText counts only "\n" as a line break, so "\r\n" and a lone "\r" are both turned
  // into it first: "a\r\nb\rc" becomes "a\nb\nc".
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      text += '\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      text += bytes[i];
    }
  }
  // The flag is only ever raised here, since ReadPageTextFile may already have set it for a file
  // over the size.
  if (BoundPlainText(text)) cut = true;
  QTextCharFormat fmt;
  platform::SetRichFontName(fmt, "Arial");
  fmt.setFontPointSize(14);
  fmt.setFontWeight(QFont::Normal);
  fmt.setFontItalic(false);
  fmt.setFontUnderline(false);
  fmt.setFontStrikeOut(false);
  fmt.setForeground(Qt::black);
  edit->setPlainText(platform::FromCp1252(text));
  QTextCursor c(edit->document());
  c.select(QTextCursor::Document);
  c.setCharFormat(fmt);
  c.clearSelection();
  c.movePosition(QTextCursor::Start);
  edit->setTextCursor(c);
  edit->setCurrentCharFormat(fmt);
}

// The page-text control in front of the page, the navigator in front of it.
void ShowOverPage(TForm1& form, QTextEdit* edit) {
  edit->raise();
  edit->show();
  form.Panel1->raise();
}

void RestorePagePicture(TForm1& form) {
  if (showState.SlideshowOn) form.Timer1->SetEnabled(true);
  CopyImageBox(form.Image2, form.Image1);
  CenterOnScreen(form.Image1);
}

// A block of a holder (sourceText its EditorText) at target's caret, as much
// of it as a page text may hold; true when something was left out.
bool CopyBoundedBlock(const QTextEdit* source, const std::string& sourceText, TextRange block,
                      QTextEdit* target) {
  bool cut = false;
  const std::vector<TextRange> parts = BoundedRanges(sourceText, block, cut);
  // One edit for all parts: the layout runs once.
  QTextCursor edit(target->document());
  // The block belongs to the document, so it also encloses the edits CopyRichRange makes in
  // target. The parts are positions in source, which stays unchanged, so they remain valid from
  // one copy to the next.
  edit.beginEditBlock();
  for (const TextRange& part : parts) platform::CopyRichRange(source, part.start, part.end, target);
  edit.endEditBlock();
  return cut;
}

void ReplaceFirst(QTextEdit* edit, const std::string& what, const std::string& with) {
  // The offset serves as the cursor position because EditorText gives one character per document
  // position. Inserting over the selection removes the found text.
  const size_t at = EditorText(edit).find(what);
  if (at == std::string::npos) return;
  QTextCursor c(edit->document());
  c.setPosition(static_cast<int>(at));
  c.setPosition(static_cast<int>(at + what.size()), QTextCursor::KeepAnchor);
  c.insertText(platform::FromCp1252(with));
}

}  // namespace

void ResetPageTextState() { pageTextState = {}; }

// --- Block search ---

std::string InfoMarker(int pageNumber) {
  return std::string("#") + (pageNumber < 10 ? "0" : "") + std::to_string(pageNumber);
}

TextRange FindInfoBlock(const std::string& text, int pageNumber) {
  const size_t start = text.find(InfoMarker(pageNumber));
  if (start == std::string::npos) return {};
  // The search starts behind the marker's own "#". In "#01 a\n#02 b", page 1 starts at 0, the next
  // "#" is at 6 and the end is 5, which leaves "#01 a". Any "#" ends the block, whether or not a
  // number follows.
  const size_t next = text.find('#', start + 2);
  // The block stops before the line break in front of the next marker.
  const size_t end = next == std::string::npos ? text.size() : next - 1;
  return {static_cast<int>(start), static_cast<int>(end)};
}

TextRange FindAskBlock(const std::string& text, int blockNo) {
  const size_t start = text.find("#" + std::to_string(blockNo));
  if (start == std::string::npos) return {};
  // Only the following number ends a block, so other "#" marks may stand inside it, and numbers
  // must run without a gap: if n + 1 is absent, the block runs to the end of the text. In
  // "#1\nA\n#2\nB", block 1 is 0 to 5, with its last line break.
  const size_t next = text.find("#" + std::to_string(blockNo + 1), start + 1);
  return {static_cast<int>(start), static_cast<int>(next == std::string::npos ? text.size() : next)};
}

// Without a line break the search gives npos, and substr then returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

// The total is tested before the line length, so a full text stops even in an overlong line.
// Refused characters are not counted: what is skipped at the end of a long line uses up none of
// the total. A text that exactly fills the limits does not set cut_.
TextBudget::Take TextBudget::Char() {
  if (chars_ >= limits_.chars) {
    cut_ = true;
    return Take::Stop;
  }
  if (lineLength_ >= limits_.lineLength) {
    cut_ = true;
    return Take::Skip;
  }
  ++lineLength_;
  ++chars_;
  return Take::Keep;
}

// lines_ starts at 1 because a text without breaks is already one line. With a limit of 5000, 4999
// breaks are kept and the next one stops.
TextBudget::Take TextBudget::Break() {
  if (lines_ >= limits_.lines) {
    cut_ = true;
    return Take::Stop;
  }
  ++lines_;
  lineLength_ = 0;
  return Take::Keep;
}

std::vector<TextRange> BoundedRanges(const std::string& text, TextRange range, bool& cut,
                                     const PageTextLimits& limits) {
  std::vector<TextRange> kept;
  TextBudget budget(limits);
  // A range that was not found (-1, -1) leaves the loop without a pass and gives no parts.
  const int end = std::min(range.end, static_cast<int>(text.size()));
  for (int i = std::max(range.start, 0); i < end; ++i) {
    const TextBudget::Take t = text[i] == '\n' ? budget.Break() : budget.Char();
    if (t == TextBudget::Take::Stop) break;
    if (t == TextBudget::Take::Skip) continue;
    // Neighbouring characters grow one part, and a new part begins only after a skipped stretch.
    // With a line length of 3, "abcdef\ngh" gives 0 to 3 and 6 to 9, which is "abc\ngh".
    if (!kept.empty() && kept.back().end == i)
      ++kept.back().end;
    else
      kept.push_back({i, i + 1});
  }
  if (budget.cut()) cut = true;
  return kept;
}

bool BoundPlainText(std::string& text, const PageTextLimits& limits) {
  bool cut = false;
  std::string kept;
  for (const TextRange& r : BoundedRanges(text, {0, static_cast<int>(text.size())}, cut, limits))
    kept.append(text, static_cast<std::size_t>(r.start), static_cast<std::size_t>(r.end - r.start));
  // The ranges index the old text, so it is replaced only after all parts are copied.
  text = std::move(kept);
  return cut;
}

bool BoundRichText(platform::RtfDocument& document, const PageTextLimits& limits) {
  TextBudget budget(limits);
  auto& paragraphs = document.paragraphs;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    // Each paragraph after the first counts as a line break, as "\n" does in a plain text. When no
    // more lines fit, this paragraph and all later ones go.
    if (p > 0 && budget.Break() == TextBudget::Take::Stop) {
      paragraphs.resize(p);
      break;
    }
    auto& runs = paragraphs[p].runs;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      platform::RtfRun& run = runs[r];
      // The Unicode characters run parallel to the 1252 text only when both have the same length.
      // Then they must be thinned out in step, or they would belong to the wrong letters.
      const bool withUnicode = run.unicode.size() == run.text.size();
      std::size_t out = 0;
      bool stop = false;
      for (std::size_t i = 0; i < run.text.size() && !stop; ++i) {
        const TextBudget::Take t = run.text[i] == '\v' ? budget.Break() : budget.Char();
        stop = t == TextBudget::Take::Stop;
        if (t != TextBudget::Take::Keep) continue;
        // Kept characters move forward within the same run; out never passes i, so no unread
        // character is overwritten.
        run.text[out] = run.text[i];
        if (withUnicode) run.unicode[out] = run.unicode[i];
        ++out;
      }
      run.text.resize(out);
      if (withUnicode) run.unicode.resize(out);
      if (stop) {
        // The run in which the text became full stays with its kept part; the runs and paragraphs
        // behind it are dropped. Stop always means something was left out, hence true.
        runs.resize(r + 1);
        paragraphs.resize(p + 1);
        return true;
      }
    }
  }
  return budget.cut();
}

std::string PageTextCutMessage(const std::string& fileName) {
  return "Seitentext \"" + fileName + "\" ist zu lang und wird gek\xFCrzt angezeigt !";
}

std::string ReadPageTextFile(const std::string& path, bool& cut) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The file is opened at its end, so the read position is its size. A file that cannot be opened
  // or is empty gives "" and leaves cut as it was.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  if (size <= 0) return {};
  const auto limit = static_cast<std::streamoff>(kPageTextLimits.fileBytes);
  if (size > limit) cut = true;
  std::string bytes(static_cast<std::size_t>(std::min(size, limit)), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Shortened to the bytes really read, so a short read leaves no zero bytes at the end.
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return bytes;
}

std::string EditorText(const QTextEdit* edit) {
  std::string out;
  const QTextDocument* doc = edit->document();
  // Each paragraph boundary takes one document position, hence one "\n" between blocks and none in
  // front of the first. For the paragraphs "ab" and "cd" the text is "ab\ncd", and "c" is at 3 in
  // both. Any conversion giving more or fewer bytes per character would shift every block cut.
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (b != doc->begin()) out += '\n';
    for (QChar c : b.text())
      out += c == QChar::LineSeparator ? '\n' : static_cast<char>(platform::UnicodeToCp1252(c.unicode()));
  }
  return out;
}

// --- Margins and cover ---

void SetPageTextMargins(QTextEdit* edit, int left, int right, int top, int bottom) {
  QTextDocument* doc = edit->document();
  QTextFrame* root = doc->rootFrame();
  QTextFrameFormat f = root->frameFormat();
  // The document's own margin is part of the inset being moved.
  const double base = doc->documentMargin();
  doc->setDocumentMargin(0);
  // Setting the document margin rewrites the root frame's margins, so the format is read again.
  // The old margin comes back through base: 4 with a delta of 10 gives 14, and with -10 it stops
  // at 0.
  f = root->frameFormat();
  auto moved = [base](double current, int delta) { return std::max(0.0, current + base + delta); };
  f.setLeftMargin(moved(f.leftMargin(), left));
  f.setRightMargin(moved(f.rightMargin(), right));
  f.setTopMargin(moved(f.topMargin(), top));
  f.setBottomMargin(moved(f.bottomMargin(), bottom));
  root->setFrameFormat(f);
}

void ShowTextCover(TForm1& form, bool visible) {
  const QRect r = form.RichEdit2->geometry();
  platform::Panel* cover = form.Panel8;
  // The cover starts 10 pixels inside the text and ends 20 before its right and bottom edges: over
  // a text 800 wide it is 770 wide.
  cover->setGeometry(r.left() + 10, r.top() + 10, r.width() - 30, r.height() - 30);
  cover->raise();
  cover->setVisible(visible);
  if (!form.Panel7->isHidden()) form.Panel7->raise();
}

// --- Page texts ---

void ShowPageText(TForm1& form) {
  QTextEdit* edit = form.RichEdit2;
  bool cut = false;
  std::string shownFile;
  if (auto txt = ExistingShowFile(showState.PageTxtFile)) {
    form.Panel5->hide();
    PrepareTextCanvas(form);
    edit->clear();
    // PreparePageTest reads this setting as the sign of a plain text and then looks for no
    // markers.
    edit->setAcceptRichText(false);
    shownFile = showState.PageTxtFile;
    std::string bytes = ReadPageTextFile(*txt, cut);
    LoadPlainPageText(edit, bytes, cut);
  } else if (auto rtf = ExistingShowFile(showState.PageRtfFile)) {
    form.Panel5->hide();
    PrepareTextCanvas(form);
    edit->clear();
    edit->setAcceptRichText(true);
    shownFile = showState.PageRtfFile;
    platform::RtfDocument document = platform::ReadRtf(ReadPageTextFile(*rtf, cut));
    // BoundRichText stands first on purpose: with cut in front, a file already cut by size would
    // skip the bounding and reach the layout at full length.
    cut = BoundRichText(document) || cut;
    platform::LoadRtfDocument(edit->document(), document);
    edit->setTextCursor(QTextCursor(edit->document()));
  } else {
    return;
  }
  showState.InfotextShown = false;
  ApplyTextMargins(edit);
  edit->setReadOnly(true);
  edit->setGeometry(Image1Rect(form));
  ShowOverPage(form, edit);
  // The show plays on with what could be shown.
  if (cut) platform::dialogs().Message(PageTextCutMessage(shownFile));
}

void ClosePageText(TForm1& form) {
  // A hidden control means no text is open, so a further call changes neither timer, picture nor
  // caption.
  if (form.RichEdit2->isHidden()) return;
  RestorePagePicture(form);
  showState.InfotextShown = false;
  QTextEdit* edit = form.RichEdit2;
  edit->clear();
  edit->lower();
  edit->hide();
  form.Panel1->raise();
  // The caption was hidden when the text opened; the index is checked because it is used to reach
  // into PageTexts.
  if (showState.PageIndex >= 0 && showState.PageIndex < static_cast<int>(showState.PageTexts.size())) ShowPageCaption(showState.PageEntry, showState.PageTexts[showState.PageIndex]);
  ClosePageTest(form);
  showState.PicPanelShown = false;
  form.Panel7->hide();
  form.Panel7->lower();
}

void ShowInfotext(TForm1& form) {
  QTextEdit* source = form.RichEdit6;
  const std::string all = EditorText(source);
  // PageIndex counts from 0 and the markers from 1, so index 6 looks for "#07". A page without a
  // block returns before the timer or canvas is touched.
  const TextRange block = FindInfoBlock(all, showState.PageIndex + 1);
  if (!block.found()) return;
  showState.InfotextShown = true;
  PrepareTextCanvas(form);
  QTextEdit* edit = form.RichEdit2;
  edit->clear();
  edit->setAcceptRichText(true);
  const QRect image = Image1Rect(form);
  edit->setGeometry(image.left() + 20, image.top() + 40, image.width() - 40, image.height() - 80);
  bool cut = CopyBoundedBlock(source, all, block, edit);
  // A holder cut at the size bound only affects the block that reaches its end; earlier blocks are
  // complete and need no message.
  cut = cut || (pageTextState.InfotextCut && block.end == static_cast<int>(all.size()));
  ApplyTextMargins(edit);
  ClearSelection(edit);
  edit->setReadOnly(true);
  ShowOverPage(form, edit);
  if (cut) platform::dialogs().Message(PageTextCutMessage(InfotextFileName));
}

void CloseInfotext(TForm1& form) {
  // Only a shown info block: the page text of a cloze or question page stays.
  if (!showState.InfotextShown) return;
  showState.InfotextShown = false;
  if (form.RichEdit2->isHidden()) return;
  RestorePagePicture(form);
  QTextEdit* edit = form.RichEdit2;
  edit->clear();
  edit->lower();
  edit->hide();
}

void ShowAskBlock(TForm1& form) {
  QTextEdit* edit = form.RichEdit2;
  form.Panel5->hide();
  PrepareTextCanvas(form);
  showState.InfotextShown = false;
  edit->clear();
  edit->setAcceptRichText(true);
  edit->setGeometry(Image1Rect(form));

  // A repeat shows the block before the current number: with TextBlockNo 4, block 3 comes up
  // again. The flag stays set until the end, where it keeps the page scripts from running.
  if (showState.TextBlockRepeat) --showState.TextBlockNo;
  const std::string all = EditorText(form.RichEdit4);
  // Both marks are looked for in the whole holder, not just in this block, so one mark anywhere
  // applies to every question.
  showState.BackAllowed = formula::ContainsText(all, "~");
  showState.ExamMode = formula::ContainsText(all, "??");

  const TextRange block = FindAskBlock(all, showState.TextBlockNo);
  bool cut = false;
  if (block.found()) {
    cut = CopyBoundedBlock(form.RichEdit4, all, block, edit);
    cut = cut || (pageTextState.AsktextCut && block.end == static_cast<int>(all.size()));
    ClearSelection(edit);
    // The first line holds the block's "#" number and is not meant for the reader. It goes before
    // shown is read, so the scripts do not see it either.
    RichEditLines(edit).DeleteLine(0);
    ReplaceFirst(edit, "#0", " ");
  }
  ApplyTextMargins(edit);

  const std::string shown = EditorText(edit);
  ShowOverPage(form, edit);
  // A "$" anywhere in the block makes the text writable; otherwise it is only read.
  edit->setReadOnly(!formula::ContainsText(shown, "$"));
  edit->setFocus();
  GotoPageTextPos(edit, 1, 1);
  if (cut) platform::dialogs().Message(PageTextCutMessage(AsktextFileName));

  if (showState.AnswerPanelPlace) {
    QWidget* answers = form.Panel6;
    QWidget* side = form.Panel7;
    // The answer panel goes to the left of the text. With the text at x 100 and a panel 150 wide,
    // left would be -55 and becomes 10.
    int left = edit->x() - 5 - answers->width();
    int top = edit->y() - 20;
    if (left < 0) left = 10;
    if (top < 0) top = 10;
    answers->move(left, top);
    // About a third of the side panel stands out past the text's right edge: of 100 pixels, 67 lie
    // over the text and 33 beside it.
    side->move(edit->x() + edit->width() - side->width() * 67 / 100, top);
    formState.SidePanelLeft = side->x();
    formState.SidePanelTop = side->y();
    // The panels are placed once per request, so later blocks leave them where they are.
    showState.AnswerPanelPlace = false;
  }

  if (showState.TextBlockRepeat) {
    showState.TextBlockRepeat = false;
    showState.NormalMode = false;
    return;
  }
  RunAskBlockScripts(form, shown);
}

// RunAskBlockScripts: show/scriptmode.cpp.

// --- The page's test ---

void PreparePageTest(TForm1& form) {
  QTextEdit* edit = form.RichEdit2;
  // A plain page text is only read.
  if (!edit->acceptRichText()) return;
  const std::string text = EditorText(edit);
  showState.NoTestPage = false;
  // The order of the tests decides the page: "~" rules out a test, then "$" in the first line
  // makes it the script editor, then brackets make it a cloze page, and anything else is a reading
  // text. "@" is noted in addition and does not end the choice.
  if (formula::ContainsText(text, "~")) {
    showState.NoTestPage = true;
    form.Panel6->hide();
  } else {
    if (formula::ContainsText(text, "@")) showState.AtPage = true;
    if (formula::ContainsText(TrimText(FirstLine(text)), "$")) {
      showState.ScriptMode = true;
      form.Panel6->hide();
      // The "$" line is only a marker and is taken out of the editor.
      RichEditLines(edit).DeleteLine(0);
      edit->setFocus();
    } else {
      showState.ScriptMode = false;
      if (formula::ContainsText(text, "[") && formula::ContainsText(text, "]")) {
        showState.ClozeShow = true;
        showState.ClozePage = true;
        // Hiding the scroll bars changes the room for the text and so its line breaks; it
        // therefore comes before the gap edits are placed. The cover lies over the text until they
        // are in position.
        ShowScrollBars(edit, false);
        ShowTextCover(form, true);
        showState.SettingsLocked = true;
        form.Panel6->show();
        form.Panel6->raise();
        ParseTasks(form);
        ResetGapEdits(form);
        ParseGaps(form, edit);
        PlaceGapEdits(form, edit);
        ShowTextCover(form, false);
      } else {
        ResetGapEdits(form);
        showState.ClozePage = false;
        form.Panel6->hide();
      }
    }
  }
  if (!showState.ClozePage) ShowScrollBars(edit, true);
}

void ClosePageTest(TForm1& form) {
  // ClozePage is cleared further down, so it has to be asked here first. Media are stopped only
  // when a cloze page is left.
  if (showState.ClozePage) StopMedia();
  if (!showState.ClozeShow) return;
  ResetGapEdits(form);
  form.Panel6->hide();
  form.Panel6->lower();
  showState.ClozePage = false;
  SetLockKey(0, false);
}

}  // namespace show
