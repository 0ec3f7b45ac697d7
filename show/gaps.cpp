/*
 * Turns the bracketed parts of a page text into input fields, grades what is entered and shows the
 * results. ParseTasks collects the expected answers through ScanPageText, ParseGaps measures where
 * the gaps sit, and PlaceGapEdits puts the fields there; Button2Click then runs GradePage and
 * MarkAnswers. The steps share gapTest, where answers and results count from 1 but geometry and
 * the form's Edits from 0. Text is handled as code page 1252 with one byte per document position,
 * so string indexes serve directly as cursor positions. A word picked in the page text waits in
 * gapTest.PickedWord until FormClick puts it into a field.
 */
#include "show/gaps.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

#include "environment/tempfolder.h"
#include "formula/numvars.h"
#include "formula/texthelpers.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/richtext.h"
#include "platform/widgets.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show/tasks.h"

namespace show {

void ResetGapState() { gapTest = {}; }

namespace {

std::string IntText(int v) { return std::to_string(v); }

}  // namespace

// --- Pure logic -----------------------------------------------------------

std::vector<int> FindAllPositions(const std::string& text, const std::string& what) {
  std::vector<int> out;
  if (what.empty()) return out;
  // The search goes on one byte after each hit, so overlapping hits count too: "aa" in "aaa" gives
  // 0 and 1.
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
    out.push_back(static_cast<int>(p));
  return out;
}

std::vector<std::string> ScanClozeGaps(const std::string& input) {
  // Each round replaces the first "[" ... "]" by its content, which removes
  // one "]", so the loop ends.
  std::string text = input;
  std::vector<std::string> out;
  while (static_cast<int>(out.size()) < kMaxPageBrackets) {
    // The search restarts at the beginning because the inserted content may itself hold a "[". For
    // "[a[b]c]" the first round yields "a[b" and leaves "a[bc]", the second yields "bc".
    std::size_t open = text.find('[');
    if (open == std::string::npos) break;
    // A "]" before the first "[" pairs with nothing; the gap ends at the
    // first "]" after it.
    std::size_t close = text.find(']', open + 1);
    if (close == std::string::npos) break;
    std::string content = text.substr(open + 1, close - open - 1);
    out.push_back(content);
    text.replace(open, close - open + 1, content);
  }
  return out;
}

GapSpans LocateGaps(const std::string& text) {
  GapSpans r;
  std::vector<int> opens = FindAllPositions(text, "[");
  std::vector<int> closes = FindAllPositions(text, "]");
  if (static_cast<int>(opens.size()) > kMaxGapFields) {
    // The literal is split after \xFC because a hex escape takes in all hex digits that follow,
    // and the "c" of the next letters is one.
    r.error = "L\xFC" "ckenfehler: Anzahl der L\xFC" "cken > 20 !";
    return r;
  }
  // Equal counts are checked first, so closes[i] exists in the loop. Nesting is refused although
  // the counts match: "[a[b]]" has opens 0 and 2 and closes 4 and 5, and the second "[" at 2 lies
  // before the first "]" at 4. On error spans stays empty.
  bool paired = opens.size() == closes.size();
  // The i-th "[" must come before the i-th "]" and after the (i-1)-th "]",
  // or a field would span from one gap into another.
  for (std::size_t i = 0; paired && i < opens.size(); ++i) {
    if (closes[i] < opens[i]) paired = false;
    if (i > 0 && opens[i] < closes[i - 1]) paired = false;
  }
  if (!paired) {
    r.error = "L\xFC" "ckenfehler: Eckige Klammern fehlen !";
    return r;
  }
  for (std::size_t i = 0; i < opens.size(); ++i) r.spans.push_back({opens[i], closes[i]});
  return r;
}

bool ScanPageText(PageTextBuffer& buf) {
  std::string text = buf.Text();
  if (text.find('\xA7') != std::string::npos) return false;
  gapTest.CapsPage = !text.empty() && text[0] == '.';
  SetLockKey(0, gapTest.CapsPage);
  gapTest.PageGaps = 0;
  // Entry 0 is a placeholder, so the k-th gap is found at index k, as in GapResults and
  // ExpectedTexts.
  gapTest.TaskVarNames.assign(1, std::string());
  if (!script::store.ShowScriptPage) formula::ResetNumVars();
  showState.StarTaskPage = !text.empty() && text[0] == '*';
  showState.PlusTaskPage = !text.empty() && text[0] == '+';
  if (showState.StarTaskPage || showState.PlusTaskPage) {
    ScanTaskText(buf);
  } else {
    std::vector<std::string> gaps = ScanClozeGaps(text);
    gapTest.TaskVarNames.insert(gapTest.TaskVarNames.end(), gaps.begin(), gaps.end());
    gapTest.PageGaps = static_cast<int>(gaps.size());
  }
  // A page that has already been graded was counted before; adding its gaps again would raise the
  // total without new answers.
  if (!showState.PageEvaluated) showState.TotalGaps += gapTest.PageGaps;
  return true;
}

// The blank belongs to a word, so an entry such as "New York" is picked whole, while a comma or
// bracket ends it. The listed codes are the German umlauts and sharp s. The parameter is unsigned
// because a signed char would be negative for them and match no case.
bool IsWordChar(unsigned char c) {
  if (c == ' ' || c == '+' || c == '-' || c == '?' || c == '_') return true;
  if (c >= '0' && c <= '9') return true;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  switch (c) {
    case 0xC4: case 0xD6: case 0xDC: case 0xDF: case 0xE4: case 0xF6: case 0xFC:
      return true;
    default:
      return false;
  }
}

WordPick PickWordInText(const std::string& line, int column, const std::string& text, int index) {
  WordPick pick;
  std::size_t q1 = line.find("(("), q2 = line.find("))");
  int p1 = q1 == std::string::npos ? 0 : static_cast<int>(q1) + 1;
  int p2 = q2 == std::string::npos ? 0 : static_cast<int>(q2) + 1;
  if (p1 == 0 && p2 == 0) return pick;
  // With "((" in the line the caret must stand between the marks, which also rules out a line
  // lacking "))", as p2 is then 0. A line with just "))" is accepted without a look at the column.
  if (p1 > 0 && !(p1 < column && column < p2)) return pick;
  if (index <= 0 || index > static_cast<int>(text.size())) return pick;
  // Walks back to the start of the word, then forward to its end. In "((Haus, Baum))" index 9 runs
  // back to 7, just after the comma, and forward to 12: the selection covers " Baum" with its
  // blank, the word is trimmed to "Baum".
  int start = index;
  while (start > 0 && IsWordChar(static_cast<unsigned char>(text[start - 1]))) --start;
  int end = start;
  const int last = static_cast<int>(text.size()) - 1;
  while (end < last && IsWordChar(static_cast<unsigned char>(text[end]))) ++end;
  pick.start = start;
  pick.length = end - start;
  pick.word = env::Trim(text.substr(start, end - start));
  return pick;
}

std::vector<std::string> DeleteEmptyLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (!env::Trim(l).empty()) out.push_back(l);
  return out;
}

GradeOutcome GradePage(const std::array<std::string, kMaxGapFields>& fieldTexts,
                       const std::vector<std::string>& memoLines) {
  GradeOutcome out;
  out.memo = memoLines;
  if (showState.NoTestPage) return out;
  if (showState.PageEvaluated) {
    out.message = "Eine neue Bewertung ist NICHT m\xF6glich !";
    return out;
  }
  // The answers: a blank field answers "?".
  for (int i = 1; i <= kMaxGapFields; ++i) {
    const std::string& t = fieldTexts[i - 1];
    gapTest.UserAnswers[i] = env::Trim(t).empty() ? "?" : t;
  }
  gapTest.GapResults.assign(gapTest.PageGaps + 1, "0");
  gapTest.GapResults[0].clear();
  // Gaps past the twentieth have no field: their answer is "?".
  for (int k = 1; k <= gapTest.PageGaps; ++k) out.memo.push_back(k <= kMaxGapFields ? gapTest.UserAnswers[k] : "?");
  // From here on the k-th remaining line is the answer to gap k. Lines that stood in the memo
  // before count first, ahead of those added from the fields.
  out.memo = DeleteEmptyLines(out.memo);

  if (showState.ClozePage) {
    gapTest.PageRight = 0;
    gapTest.ExpectedTexts.assign(gapTest.PageGaps + 1, std::string());
    if (showState.StarTaskPage || showState.PlusTaskPage) {
      GradeTaskAnswers(out.memo);
    } else {
      for (int k = 1; k <= gapTest.PageGaps; ++k) {
        std::string expected =
            k < static_cast<int>(gapTest.TaskVarNames.size()) ? env::Trim(gapTest.TaskVarNames[k]) : "";
        gapTest.ExpectedTexts[k] = expected;
        std::string answer = k <= static_cast<int>(out.memo.size()) ? env::Trim(out.memo[k - 1]) : "?";
        // The same capitals the fields type on a "." page.
        if (gapTest.CapsPage) {
          // Just the copies used for the comparison are capitalised; ExpectedTexts keeps the
          // spelling of the page for the solution list. Without a "." page, upper and lower case
          // must match.
          expected = platform::UpperCp1252(expected);
          answer = platform::UpperCp1252(answer);
        }
        if (expected == answer) {
          ++showState.TotalRight;
          ++gapTest.PageRight;
          gapTest.ExpectedTexts[k] += " *";
          gapTest.GapResults[k] = "1";
        }
      }
    }
    out.memo.push_back("-------------------");
    out.memo.push_back("=> " + IntText(gapTest.PageRight) + " von " + IntText(gapTest.PageGaps));
    out.memo.push_back("-------------------");
    for (int k = 1; k <= gapTest.PageGaps; ++k) out.memo.push_back("> " + gapTest.ExpectedTexts[k]);
  }
  // Blocks a second grading, which would add to TotalRight again, and keeps ScanPageText from
  // counting the gaps anew.
  showState.PageEvaluated = true;
  gapTest.CapsPage = false;
  SetLockKey(0, false);
  out.graded = true;
  out.message = "Richtige Antworten: " + IntText(gapTest.PageRight) + " von " + IntText(gapTest.PageGaps);
  out.protocolLine = IntText(showState.PageIndex) + ". Aufgabe, " + out.message;
  return out;
}

// Needs the results GradePage has stored. Result i belongs to mark i - 1; a wrong field gets the
// task formula on task pages, else the bracket content noted by ParseGaps.
std::vector<FieldMark> ComputeFieldMarks() {
  std::vector<FieldMark> marks(gapTest.GapCount);
  const bool task = showState.StarTaskPage || showState.PlusTaskPage;
  for (int i = 1; i <= gapTest.GapCount; ++i) {
    // Every field shows its graded result; fields past the page's answer
    // gaps (braces on task pages) have none and stay as they are.
    if (i >= static_cast<int>(gapTest.GapResults.size()) || gapTest.GapResults[i] != "0") continue;
    std::string expected;
    if (task)
      expected = i < static_cast<int>(taskTest.TaskFormulas.size()) ? taskTest.TaskFormulas[i] : "";
    else
      expected = gapTest.GapAnswers[i];
    marks[i - 1].wrong = true;
    marks[i - 1].text = env::Trim(expected);
  }
  return marks;
}

void SetLockKey(int kind, bool on) {
  // Sets a flag for the fields' textEdited handler, which does the capitalising; the keyboard
  // state itself is not changed. Kinds other than 0 have no effect.
  if (kind == 0) gapTest.CapsLockOn = on;
}

// --- The show window --------------------------------------------------------

namespace {

// The document's plain text, one byte per position (a character outside code
// page 1252, even a surrogate half, becomes one "?").
std::string DocumentText(const QTextDocument* doc) {
  QString t = doc->toPlainText();
  std::string out;
  out.reserve(t.size());
  for (QChar c : t) out.push_back(static_cast<char>(platform::UnicodeToCp1252(c.unicode())));
  return out;
}

QString FieldStyle(std::uint32_t bg) {
  // The padding to six hex digits matters: 0x0000FF must give "0000ff", as "#ff" would be no valid
  // colour.
  return QStringLiteral("QLineEdit { border: 1px solid black; padding: 0px; margin: 0px; background: #%1; color: #%2; }")
      .arg(bg, 6, 16, QChar('0'))
      .arg(kFieldTextColor, 6, 16, QChar('0'));
}

void SetFieldColour(QLineEdit* e, std::uint32_t bg) {
  e->setStyleSheet(FieldStyle(bg));
  e->setProperty("korvanaBackground", static_cast<uint>(bg));
}

}  // namespace

// Lets the page scan read and rewrite a QTextDocument through the PageTextBuffer interface. The
// document is not owned and must outlive the buffer; ParseTasks creates one on the stack for a
// single scan.
class DocumentTextBuffer : public PageTextBuffer {
 public:
  explicit DocumentTextBuffer(QTextDocument* doc) : doc_(doc) {}
  std::string Text() const override { return DocumentText(doc_); }
  void Replace(int pos, int len, const std::string& with) override {
    QTextCursor c(doc_);
    // The new text takes the format of the first replaced character.
    c.setPosition(std::min(pos + 1, doc_->characterCount() - 1));
    QTextCharFormat fmt = c.charFormat();
    c.setPosition(pos);
    c.setPosition(pos + len, QTextCursor::KeepAnchor);
    c.insertText(platform::FromCp1252(with), fmt);
  }

 private:
  QTextDocument* doc_;
};

namespace {
// The caret rectangle of c, its top-left in window coordinates for RichEdit2
// (wherever the page-text control sits in the window), else in client coordinates.
QRect CaretRect(TForm1& form, QTextEdit* edit, const QTextCursor& c) {
  QRect r = edit->cursorRect(c);
  if (edit == form.RichEdit2) {
    // cursorRect gives viewport coordinates. mapTo requires the form to be an ancestor of the
    // viewport; if the control sits in another window, the way leads over global coordinates.
    QPoint p = form.isAncestorOf(edit) ? edit->viewport()->mapTo(&form, r.topLeft())
                                       : form.mapFromGlobal(edit->viewport()->mapToGlobal(r.topLeft()));
    r.moveTopLeft(p);
  }
  return r;
}
}  // namespace

// Belongs before ParseGaps: the scan receives a buffer that can rewrite the page, and places
// measured earlier would no longer fit the text.
void ParseTasks(TForm1& form) {
  DocumentTextBuffer buf(form.RichEdit2->document());
  form.Memo6->clear();
  ScanPageText(buf);
}

void ParseGaps(TForm1& form, QTextEdit* edit) {
  edit->setFocus();
  edit->setReadOnly(false);
  std::string text = DocumentText(edit->document());
  GapSpans gaps = LocateGaps(text);
  if (!gaps.error.empty()) {
    platform::dialogs().Message(gaps.error);
    return;
  }
  gapTest.GapCount = static_cast<int>(gaps.spans.size());
  // The caret rectangles are read without moving the caret, so the control
  // never scrolls while the gaps are measured.
  for (int i = 0; i < gapTest.GapCount; ++i) {
    const GapSpan& s = gaps.spans[i];
    QTextCursor c(edit->document());
    // Both positions lie just behind a bracket. In "a[bc]d" the brackets are at 1 and 4, so the
    // caret is measured at 2 and 5 and the width covers "bc]". If the gap wraps to the next line
    // the width can be negative; PlaceGapEdit limits it.
    c.setPosition(s.open + 1);
    QRect r1 = CaretRect(form, edit, c);
    gapTest.GapAnswers[i + 1] = env::Trim(text.substr(s.open + 1, s.close - s.open - 1));
    c.setPosition(s.close + 1);
    QRect r2 = CaretRect(form, edit, c);
    QTextCharFormat fmt = platform::RichFormatAt(edit->document(), s.close + 1);
    GapPlace& g = gapTest.GapGeometry[i];
    g.x = r1.left();
    g.y = r1.top();
    g.width = r2.left() - r1.left();
    g.height = r1.height();
    g.fontName = platform::RichFontName(fmt, edit->document());
    g.fontSize = static_cast<int>(std::lround(platform::RichFontSize(fmt, edit->document())));
    if (g.fontSize <= 0) g.fontSize = 12;
  }
  edit->setReadOnly(true);
}

void PlaceGapEdit(int i, QLineEdit* field, QTextEdit*, std::uint32_t colour) {
  const GapPlace& g = gapTest.GapGeometry[i];
  int dx = 1;
  // Other fonts are shifted right by 1 pixel, Courier New by its size: 18 points gives 0, 24 gives
  // -4 and 30 gives -8.
  if (g.fontName == "Courier New") dx = g.fontSize <= 18 ? 0 : (g.fontSize <= 26 ? -4 : -8);
  QTextCharFormat named;
  platform::SetRichFontName(named, g.fontName);
  QFont f = named.font();
  f.setPointSize(std::max(1, g.fontSize - 1));
  f.setBold(true);
  field->setFont(f);
  field->setTextMargins(0, 0, 0, 0);
  // Keeps the sizes usable: a measured width of -20 gives 0 instead of -13, and a height of 5
  // gives 8.
  field->setGeometry(g.x + dx, g.y + 1, std::max(0, g.width + 7), std::max(8, g.height - 1));
  field->setText(QString());
  SetFieldColour(field, colour);
  field->show();
  field->raise();
  if (i == 0) field->setFocus();
}

void PlaceGapEdits(TForm1& form, QTextEdit* edit) {
  for (int i = 0; i < gapTest.GapCount && i < kMaxGapFields; ++i) PlaceGapEdit(i, form.Edits[i], edit, kInfoBkColor);
}

void ResetGapEdits(TForm1& form) {
  gapTest.GapCount = 0;
  gapTest.GapGeometry = {};
  for (QLineEdit* e : form.Edits) {
    e->hide();
    SetFieldColour(e, 0xFFFFFF);
    e->clear();
  }
}

namespace {

// Clicks, double clicks and Enter of the fields and the window, the word
// picks of the page text, and upper-casing on "." pages.
class GapEventFilter : public QObject {
 public:
  explicit GapEventFilter(TForm1& form) : QObject(&form), form_(form) {}
  bool eventFilter(QObject* watched, QEvent* ev) override {
    switch (ev->type()) {
      case QEvent::MouseButtonPress:
        if (watched == form_.RichEdit2->viewport()) {
          auto* me = static_cast<QMouseEvent*>(ev);
          QPoint p = me->position().toPoint();
          // The caret goes to the click first: the pick and the links read its line.
          form_.RichEdit2->setTextCursor(form_.RichEdit2->cursorForPosition(p));
          return form_.RichEdit2MouseDown(me->button(), p.x(), p.y());  // true keeps the highlight
        }
        break;
      case QEvent::MouseButtonRelease:
        if (watched == &form_ || IsField(watched)) form_.FormClick(static_cast<QWidget*>(watched));
        break;
      case QEvent::MouseButtonDblClick:
        if (watched == &form_ || IsField(watched)) {
          form_.FormDblClick(static_cast<QWidget*>(watched));
          // The double click is consumed here, so a field does not also select a word by itself.
          return true;
        }
        break;
      case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(ev);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
          return form_.FormKeyDown(static_cast<QWidget*>(watched), ke->key());
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  bool IsField(QObject* o) const {
    return std::find(form_.Edits.begin(), form_.Edits.end(), o) != form_.Edits.end();
  }
  TForm1& form_;
};

void InstallGapHandlers(TForm1& form) {
  // The property makes repeated calls harmless. A second connection would run Button2Click twice
  // per click, and the second run would report that no new grading is possible.
  if (form.property("korvanaGapHandlers").toBool()) return;
  form.setProperty("korvanaGapHandlers", true);
  auto* filter = new GapEventFilter(form);
  form.installEventFilter(filter);
  form.Memo6->installEventFilter(filter);
  form.RichEdit2->viewport()->installEventFilter(filter);
  // Keys reach the page-text control itself, mouse presses its viewport.
  form.RichEdit2->installEventFilter(filter);
  for (QLineEdit* e : form.Edits) {
    e->installEventFilter(filter);
    // textEdited reports user input and not setText, so the setText below does not call this
    // handler again. As setText moves the cursor to the end, the position is saved and restored;
    // otherwise typing in the middle of a word would jump.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
      if (!gapTest.CapsLockOn) return;
      QString u = platform::UpperCp1252(t);
      if (u == t) return;
      int pos = e->cursorPosition();
      e->setText(u);
      e->setCursorPosition(pos);
    });
  }
  QObject::connect(form.Button2, &QPushButton::clicked, &form, [&form] { form.Button2Click(); });
}

}  // namespace

void InitGapEdits(TForm1& form) {
  InstallGapHandlers(form);
  // The answer memo reads black on white whatever the window's colours are.
  {
    QPalette p = form.Memo6->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    form.Memo6->setPalette(p);
  }
  for (QLineEdit* e : form.Edits) {
    e->setFrame(true);
    SetFieldColour(e, kInfoBkColor);
    e->setText(QStringLiteral(" "));
    e->hide();
  }
}

void MarkAnswers(TForm1& form) {
  std::vector<FieldMark> marks = ComputeFieldMarks();
  for (int i = 0; i < gapTest.GapCount && i < kMaxGapFields; ++i) {
    QLineEdit* e = form.Edits[i];
    // The vector has GapCount entries, so the index is valid. A wrong answer is overwritten with
    // the expected one, while a right answer or a field without a result keeps its text.
    if (marks[i].wrong) {
      e->setText(platform::FromCp1252(marks[i].text));
      SetFieldColour(e, formState.WrongColor);
    } else {
      SetFieldColour(e, kInfoBkColor);
    }
  }
}

void PickWordAt(QTextEdit* edit, int x, int y, std::string& word) {
  word.clear();
  QTextCursor caret = edit->textCursor();
  QTextBlock block = caret.block();
  std::string line = platform::ToCp1252(block.text());
  // Column and line come from the caret, the index from x and y in viewport coordinates. They fit
  // together because the event filter moves the caret to the click before this is called.
  int column = caret.position() - block.position();
  int index = edit->cursorForPosition(QPoint(x, y)).position();
  WordPick pick = PickWordInText(line, column, DocumentText(edit->document()), index);
  if (pick.start < 0) return;
  QTextCursor sel(edit->document());
  sel.setPosition(pick.start);
  sel.setPosition(pick.start + pick.length, QTextCursor::KeepAnchor);
  edit->setTextCursor(sel);
  word = pick.word;
}

// --- TForm1 handlers ----------------------------------------------------------

void TForm1::Button2Click() {
  if (showState.NoTestPage) {
    Panel6->hide();
    return;
  }
  std::array<std::string, kMaxGapFields> fields;
  for (int i = 0; i < kMaxGapFields; ++i) fields[i] = platform::ToCp1252(Edits[i]->text());
  GradeOutcome r = GradePage(fields, MemoLines(Memo6));
  if (!r.graded) {
    if (!r.message.empty()) platform::dialogs().Message(r.message);
    return;
  }
  SetMemoLines(Memo6, r.memo);
  Memo6->setReadOnly(true);
  // Must follow GradePage, whose results decide which fields are marked. The field texts were read
  // before, so overwriting them here does not affect the grading.
  MarkAnswers(*this);
  platform::dialogs().Message(r.message);
  Memo9->appendPlainText(platform::FromCp1252(r.protocolLine));
}

void TForm1::FormClick(QWidget* sender) {
  auto it = std::find(Edits.begin(), Edits.end(), sender);
  if (it != Edits.end() && (*it)->isVisible() && !gapTest.PickedWord.empty())
    (*it)->setText(platform::FromCp1252(gapTest.PickedWord));
  // Cleared even when no field was hit, so a click elsewhere in the window discards the picked
  // word and it goes into one field at most.
  gapTest.PickedWord.clear();
}

bool TForm1::FormKeyDown(QWidget* sender, int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  auto it = std::find(Edits.begin(), Edits.end(), sender);
  if (it != Edits.end()) {
    // The last field leads back to the first. If the next field is hidden the focus stays: with
    // three gaps, Enter in the third finds the fourth invisible and does not return to the first.
    QLineEdit* next = (it + 1 == Edits.end()) ? Edits.front() : *(it + 1);
    if (next->isVisible()) next->setFocus();
  }
  // Outside the script mode no control receives Enter as a character.
  return !showState.ScriptMode;
}

}  // namespace show
