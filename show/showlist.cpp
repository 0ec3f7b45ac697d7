/*
 * Brings a show into the window and out again, and cuts the texts that describe it. PrepareShow
 * clears the flags in showState, builds the parallel page lists from the lines in RichEdit1, loads
 * the show-wide files into the form's memos and rich edits, and lets SetShowFlags decide from the
 * files found what kind of show it is. ResetShow stops the media, empties the lists and restores
 * the idle window. The helpers for comma lists and "#" blocks work on strings handed to them and
 * leave showState alone.
 */
#include "show/showlist.h"

#include <QApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextEdit>

#include "environment/tempfolder.h"
#include "formula/intconv.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/richtext.h"
#include "platform/widgets.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/media.h"
#include "show/pagetext.h"
#include "show/pictures.h"
#include "show/finish.h"
#include "show/state.h"

namespace show {
namespace {

std::string Trim(const std::string& s) { return env::Trim(s); }

// Comma items of a list as SplitPageArgs cuts them: a final "," is added
// when missing, then every part before a "," is an item.
std::vector<std::string> CommaItems(std::string text) {
  // The added comma lets the loop treat the last item like the others: "a, b" and "a,b," both give
  // "a" and "b". An empty text becomes "," and so yields one empty item, not none.
  if (text.empty() || text.back() != ',') text += ',';
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    items.push_back(Trim(text.substr(start, comma - start)));
    start = comma + 1;
  }
  return items;
}

// Lines of a text file as a string list reads them (CR LF or LF; a final
// line break adds no line).
std::vector<std::string> FileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The CR is dropped from a last line without LF as well. Blank lines are kept: "a\r\n\r\nb"
    // gives "a", "" and "b".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// A missing file is a normal case: PrepareShow takes nullopt to mean that the show does without
// that feature.
std::optional<std::string> ShowFile(const std::string& name) {
  auto path = platform::FindNoCase(formState.ShowDir, name);
  if (!path || !platform::FileExists(*path)) return std::nullopt;
  return path;
}

// Clearing comes before reading, so a file that can't be read leaves an empty memo and not the
// text of the show before.
void LoadMemo(QPlainTextEdit* memo, const std::string& path) {
  memo->clear();
  auto bytes = platform::ReadFileBytes(path);
  if (bytes) TForm1::SetMemoLines(memo, FileLines(*bytes));
}

// The rich-text holders keep the file's text with its formatting: the page
// texts copy formatted blocks out of them. The file is read up to the size
// of a page text: a huge one would hold up the start of the show.
void LoadRich(QTextEdit* edit, const std::string& path, bool& cut) {
  // The flag is reset along with the text, so a cut noted for an earlier show doesn't stick to
  // this one.
  edit->clear();
  cut = false;
  platform::LoadRichText(edit, ReadPageTextFile(path, cut));
}

// One entry per text block, converted to the one-byte strings that the page lists hold.
std::vector<std::string> RichLines(const QTextEdit* edit) {
  std::vector<std::string> out;
  const QTextDocument* doc = edit->document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) out.push_back(platform::ToCp1252(b.text()));
  // An empty document has no lines.
  if (out.size() == 1 && out[0].empty()) out.clear();
  return out;
}

}  // namespace

// Later semicolons belong to the page text: " a.jpg ; x;y " gives "a.jpg" and "x;y". A line
// without one is all page file.
ShowListLine SplitShowListLine(const std::string& line) {
  std::string t = Trim(line);
  std::size_t semi = t.find(';');
  if (semi == std::string::npos) return {t, std::string()};
  return {Trim(t.substr(0, semi)), Trim(t.substr(semi + 1))};
}

// Blank lines make pages too, so entry i of both lists stays line i of the show list and PageCount
// matches their length.
void BuildPageLists(const std::vector<std::string>& lines) {
  showState.PageCount = static_cast<int>(lines.size());
  showState.PageFiles.clear();
  showState.PageTexts.clear();
  for (const std::string& l : lines) {
    ShowListLine s = SplitShowListLine(l);
    showState.PageFiles.push_back(s.pageFile);
    showState.PageTexts.push_back(s.pageText);
  }
}

// The old items are wiped first, so slots behind the last item are empty. Since n is capped at
// 100, element 0 tells how many slots were filled; an empty text counts as one empty item.
void SplitPageArgs(const std::string& text, std::array<std::string, kPageListSize>& args) {
  args.fill(std::string());
  std::vector<std::string> items = CommaItems(text);
  std::size_t n = std::min(items.size(), static_cast<std::size_t>(kPageListSize - 1));
  for (std::size_t i = 0; i < n; ++i) args[i + 1] = items[i];
  args[0] = std::to_string(n);
}

// The values are stored even if one item fails, so callers must look at element 0 first: "3,x,5"
// leaves 3 and 5 in slots 1 and 3, but a count of 0.
void ParsePageNumbers(const std::string& text, std::array<int, kPageListSize>& numbers) {
  numbers.fill(0);
  std::vector<std::string> items = CommaItems(text);
  std::size_t n = std::min(items.size(), static_cast<std::size_t>(kPageListSize - 1));
  bool allNumbers = true;
  for (std::size_t i = 0; i < n; ++i) {
    formula::IntResult r = formula::IntegerConversion(items[i]);
    numbers[i + 1] = r.value;
    if (!r.ok()) allNumbers = false;
  }
  // Items beyond the last slot are still checked: a bad 101st item also turns the count to 0.
  for (std::size_t i = n; i < items.size(); ++i)
    if (!formula::IntegerConversion(items[i]).ok()) allNumbers = false;
  numbers[0] = allNumbers ? static_cast<int>(n) : 0;
}

bool FindBlock(const std::string& fileText, const std::string& number, std::string& block) {
  block.clear();
  if (fileText.empty()) return false;
  std::size_t at = fileText.find("#" + number);
  if (at == std::string::npos) return false;
  // Skips the "#", the number and the CR LF behind it. In "#2\r\nabc#3" the marker is at 0, so
  // start is 0 + 1 + 1 + 2 = 4, end is 7 and the block is "abc".
  std::size_t start = at + 1 + number.size() + 2;
  // A marker at the very end of the text counts as found, with an empty block.
  if (start >= fileText.size()) return true;
  std::size_t end = fileText.find('#', start);
  // Without a later "#" the block is empty.
  if (end == std::string::npos) return true;
  block = fileText.substr(start, end - start);
  return true;
}

// The last line gets its CR LF too, so a marker standing there is still followed by the two
// characters FindBlock skips.
std::string MemoText(const QPlainTextEdit* memo) {
  std::string text;
  for (const std::string& l : TForm1::MemoLines(memo)) text += l + "\r\n";
  return text;
}

// The source is turned into a string before the target is cleared, so the two edits share no
// document and could even be the same one.
void CopyRichText(const QTextEdit* source, QTextEdit* target) {
  if (source->acceptRichText()) {
    const std::string rtf = platform::SaveRichText(source->document());
    target->clear();
    platform::LoadRichText(target, rtf);
  } else {
    target->setPlainText(source->toPlainText());
  }
}

std::string ExamModeMessage() {
  // The umlauts are CP1252 bytes. The literal is split after \xFC because the "f" that follows is
  // a hex digit and would be read as part of the escape.
  return "Im \"Pr\xFC" "fungsmodus\" ist nur Vorw\xE4rtsbl\xE4ttern [>] m\xF6glich!";
}

// Info text wins over question text, and a question show wins over a click test; info text and
// click test can go together. The three click-test flags are only raised here, not cleared, so
// they must be false beforehand, as PrepareShow sees to.
void SetShowFlags(const ShowFiles& files, const std::string& searchText) {
  showState.BacksoundExists = files.backsound;
  showState.TitleTextExists = files.title;
  showState.InfotextExists = files.infotext;
  showState.AskShow = files.asktext && !showState.InfotextExists;
  if (files.search && !showState.AskShow) {
    showState.ClickTestShow = true;
    showState.SettingsLocked = true;
    showState.ExamMode = searchText.find("??") != std::string::npos;
  }
}

// RichEdit1 must already hold the show list. Without a form the state is still reset and the files
// are still looked up, but the page lists stay empty and no text is loaded.
void PrepareShow() {
  // 1. Flags.
  showState.PageLinkUsed = showState.ExamMode = showState.SettingsLocked = showState.InfotextShown = showState.InfotextExists = showState.ClickTestShow = false;
  script::store.ShowScriptPage = false;
  showState.LastPageReached = showState.AskShow = showState.BackAllowed = showState.TextBlockRepeat = showState.AtPage = showState.SlideshowOn = false;
  showState.TransitionsOn = showState.TransitionsOnPrev = showState.FitPicture = showState.PictureOversize = showState.MediaIsMp3 = false;
  showState.TitleTextExists = showState.BacksoundExists = showState.MediaIsWmv = showState.VideoFrame = showState.PageHasSound = showState.ExtPlayerMode = false;
  showState.AnswerPanelPlace = showState.SubtitlesOn = showState.ShowActive = true;
  showState.NormPage = 0;
  showState.VideoSizeMode = 2;
  showState.ClickCount = showState.PageTargetCount = showState.PageHitCount = 0;
  showState.TotalTargets = showState.TotalHits = showState.TotalGaps = showState.TotalRight = 0;
  showState.PagePicture.clear();
  showState.MediaFile.clear();

  TForm1* f = Form1;
  // 2. Window.
  if (f) {
    f->Memo1->hide();
    platform::SetBackground(f, 0x000000);
    f->RichEdit1->hide();
    f->Button1->hide();
    f->ScrollBox1->setGeometry(0, 0, f->width(), f->height());
    f->Image1->show();
    f->ScrollBox1->raise();
    f->ScrollBox1->show();
    f->Panel1->raise();
    f->Panel1->show();
  }
  // 3. Pages.
  BuildPageLists(f ? RichLines(f->RichEdit1) : std::vector<std::string>());
  // 4.
  showState.PageIndex = 0;
  if (f) {
    f->SetShowWindowMode(false);
    f->ScrollBox1->setGeometry(0, 0, f->width(), f->height());
  }

  // 5. - 10. Show-wide files.
  ShowFiles files;
  // A show starts with its own background music, whatever "sc" chose before.
  showState.BacksoundFile = "backsound.mp3";
  if (auto p = ShowFile(showState.BacksoundFile)) {
    files.backsound = true;
    PlayMedia(*p);
  }
  if (auto p = ShowFile(TitleFileName)) {
    files.title = true;
    if (f) LoadMemo(f->Memo2, *p);
  }
  if (auto p = ShowFile(InfotextFileName)) {
    files.infotext = true;
    if (f) {
      // Only the background of RichEdit2 changes here; the info text itself goes to the holder
      // RichEdit6.
      QPalette pal = f->RichEdit2->palette();
      pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
      f->RichEdit2->setPalette(pal);
      LoadRich(f->RichEdit6, *p, pageTextState.InfotextCut);
    }
  }
  if (auto p = ShowFile(ScriptFileName)) {
    files.script = true;
    if (f) LoadMemo(f->Memo1, *p);
  }
  // With an info text present, the question text is neither loaded nor noted. A folder with
  // infotext.rtf, asktext.rtf and search.txt therefore gives a click test with info text, as
  // files.asktext stays false for the test below.
  if (auto p = ShowFile(AsktextFileName); p && !files.infotext) {
    files.asktext = true;
    if (f) {
      platform::SetBackground(f->RichEdit2, 0xFFFFFF);
      f->RichEdit4->setAcceptRichText(true);
      LoadRich(f->RichEdit4, *p, pageTextState.AsktextCut);
    }
  }
  std::string searchText;
  if (auto p = ShowFile(SearchFileName); p && !files.asktext) {
    files.search = true;
    // If reading fails the text is empty: the show is still a click test, but not in exam mode.
    searchText = platform::ReadFileBytes(*p).value_or(std::string());
    if (f) LoadMemo(f->Memo4, *p);
  }
  SetShowFlags(files, searchText);
  if (showState.ExamMode) platform::dialogs().Message(ExamModeMessage());
}

// The media stop while MediaFile and the media flags still hold the show's values. PageIndex and
// the totals are left alone until the next PrepareShow. Without a form the work ends once the
// state is reset.
void ResetShow() {
  TForm1* f = Form1;
  // 1.
  StopMedia();
  if (f) f->SetShowWindowMode(true);
  // 2.
  showState.PageLinkUsed = showState.ExamMode = showState.SettingsLocked = showState.ClickTestShow = false;
  script::store.ShowScriptPage = false;
  showState.LastPageReached = showState.AskShow = showState.BackAllowed = showState.TextBlockRepeat = showState.ShowActive = showState.SlideshowOn = false;
  showState.TransitionsOn = showState.TransitionsOnPrev = showState.FitPicture = showState.PictureOversize = showState.MediaIsMp3 = false;
  showState.BacksoundExists = showState.TitleTextExists = showState.InfotextExists = showState.InfotextShown = showState.MediaIsWmv = false;
  showState.VideoFrame = showState.PageHasSound = showState.ExtPlayerMode = false;
  showState.AnswerPanelPlace = showState.SubtitlesOn = true;
  showState.VideoSizeMode = 2;
  showState.PagePicture.clear();
  showState.MediaFile.clear();
  showState.PageCount = 0;
  showState.PageFiles.clear();
  showState.PageTexts.clear();
  if (!f) return;
  // 3.
  f->ScrollBox1->hide();
  PrepareCanvas(f->Image1, 0x000000, 1000, 750);
  // 4.
  platform::SetBackground(f, 0x96A0B4);
  for (QWidget* p : {static_cast<QWidget*>(f->Panel1), static_cast<QWidget*>(f->Panel2),
                     static_cast<QWidget*>(f->Panel3), static_cast<QWidget*>(f->Panel4),
                     static_cast<QWidget*>(f->Panel5)})
    p->hide();
  f->setWindowState(Qt::WindowNoState);
  f->move(0, 0);
  // 5.
  f->RichEdit2->clear();
  f->RichEdit2->hide();
  f->RichEdit1->hide();
  f->Button1->show();
  f->update();
}

}  // namespace show
