/*
 * Runs the script statements that ask the user for values, points, formulas or a choice, and
 * supplies the Qt windows for them. A statement checks its text, fills fields of the shared store,
 * opens a dialog through platform::dialogs(), then looks at the Escape latch before it writes
 * variables or points. RegisterScriptForms must have installed the Qt side for the real windows to
 * appear. Form27 and Form28 leave their results in the store when they close, and the dialogs
 * share one remembered screen position.
 */
#include "script/dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <array>
#include <cmath>
#include <functional>

#include "calculator/form13.h"
#include "formula/intconv.h"
#include "formula/numvars.h"
#include "formula/texthelpers.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "script/args.h"
#include "script/forms.h"
#include "script/graphic.h"
#include "script/hostwindow.h"
#include "script/store.h"

namespace script {

namespace {

std::string Trim(std::string_view s) { return formula::TrimText(s); }

// The preset texts of the grid's cells.
std::vector<std::string> PresetCells() {
  // Slot 0 of DataEntryValues is a filler, so cell c takes entry c + 1. A negative column count
  // gives no cells, and a cell without a preset stays empty.
  std::vector<std::string> cells(static_cast<std::size_t>(std::max(0, store.DataEntryCols)));
  for (std::size_t c = 0; c < cells.size(); ++c)
    if (c + 1 < store.DataEntryValues.size()) cells[c] = store.DataEntryValues[c + 1];
  return cells;
}

// The cells trimmed, decimal commas made points, joined with ",".
std::string JoinCells(const std::vector<std::string>& cells, int count) {
  std::string out;
  for (int c = 0; c < count; ++c) {
    std::string v = c < static_cast<int>(cells.size()) ? Trim(cells[static_cast<std::size_t>(c)]) : "";
    // The comma separates the cells in the joined text, so a decimal comma has to go first: cells
    // "1,5" and "2" give "1.5,2".
    for (char& ch : v)
      if (ch == ',') ch = '.';
    out += v + ",";
  }
  // Takes off the last separator. One empty cell thus gives an empty text, which AskDataEntry
  // reports as wrong input; two empty cells give ",", which passes there and is left to the number
  // parser.
  if (!out.empty()) out.pop_back();
  return out;
}

// Asked after a dialog has closed: Form27 and the run-time dialogs ignore the key itself, so the
// latch is how a statement learns of it.
bool EscapePressed() { return platform::PollKey(platform::LatchKey::Escape); }

// A coordinate or preset value as the grid shows it.
std::string PresetNumber(double v) {
  // The preset is rounded to the script's decimal places. Accepting the grid unchanged therefore
  // stores the rounded number: with 2 places, 1.23456 comes back as 1.23.
  return formula::NormalizeNumber(
      Trim(formula::FixedText(v, formula::vars.NumberWidth, formula::vars.DecimalPlaces)));
}

// Returns false so that a statement can show the notice and fail in one return.
bool ShowWrongInput() {
  ShowNotice(kWrongInput);
  return false;
}

// Shows the grid prepared before. Nothing comes back when the statement ends
// here: Escape aborts the script, an empty answer is reported as wrong input.
std::optional<std::string> AskDataEntry() {
  ShowDataEntry();
  std::string answer = store.DataEntryResult;
  store.ScriptRunning = true;
  // Tested before the empty answer, so Escape on an empty grid aborts the script without the
  // wrong-input notice.
  if (EscapePressed()) {
    store.ScriptAbort = true;
    return std::nullopt;
  }
  // ScriptAbort stays as it was: a bad entry, unlike Escape, does not end the run.
  if (answer.empty()) {
    ShowWrongInput();
    return std::nullopt;
  }
  return answer;
}

// The point statements share everything but the number of coordinates.
bool InputPoint(std::string& text, int dims) {
  // dims is 2 or 3. A false result with ScriptAbort set means the statement can never succeed;
  // false without it means the typed numbers were wrong and another try may do better.
  if (text.empty()) {
    ShowWrongInput();
    // Asking again would show the same notice for ever: the run ends.
    store.ScriptAbort = true;
    return false;
  }
  std::string name = formula::UpperText(Trim(text));
  if (!name.empty() && name[0] == '"') name.erase(0, 1);

  std::array<std::string, kArgTextEntries> parts;
  std::array<double, kArgValueEntries> values{};
  int got = 0;
  try {
    formula::SplitArgs(name, parts);
    got = dims == 2 ? ArgsToValues2D(parts, values) : ArgsToValues3D(parts, values);
  } catch (const std::exception&) {
    // No valid count is -1, so a name that throws takes the same way out as one with too few or
    // too many coordinates.
    got = -1;
  }
  if (got != dims) {
    ReportEvalError();
    store.ScriptAbort = true;  // the name never gives its coordinates
    return false;
  }
  std::string presets;
  // The argument arrays are filled from index 1, here as in the coordinates read back below.
  for (int i = 1; i <= dims; ++i) presets += (i > 1 ? "," : "") + PresetNumber(values[static_cast<std::size_t>(i)]);

  // A kind other than 1 makes PrepareDataEntry build the caption from the name, so the empty
  // caption passed here is not used.
  PrepareDataEntry(dims, dims, name, "", presets);
  std::optional<std::string> asked = AskDataEntry();
  if (!asked) return false;
  std::string answer = std::move(*asked);
  // A slash separates numbers here and does not divide: cells "1/2" and "3" become "1,2,3", three
  // numbers where a point in the plane needs two.
  for (char& c : answer)
    if (c == '/') c = ',';
  std::array<double, kArgValueEntries> coords{};
  int n = 0;
  try {
    n = formula::ParseNumberList(answer, ',', coords);
  } catch (const std::exception&) {
    n = 0;
  }
  // Checked before anything is stored, so a wrong count leaves the point and Point3DMode as they
  // were.
  if (n != dims) return ShowWrongInput();

  // The first letter alone picks the slot. With a negative index no coordinates are stored, but
  // the mode is still switched and, in the plane, the mark is still drawn.
  const int idx = PointIndex(name[0]);
  if (dims == 2) {
    store.Point3DMode = false;
    if (idx >= 0) store.Points2D[idx] = {coords[1], coords[2]};
    const PixelPoint p = WorldToPixel(coords[1], coords[2]);
    if (GraphicInUse()) DrawPointMark(p, name.substr(0, 1));
  } else {
    store.Point3DMode = true;
    if (idx >= 0) store.Points3D[idx] = {coords[1], coords[2], coords[3]};
  }
  return true;
}

// funtex is both the preset and the target, and last keeps the text typed most recently for "w".
// An empty answer is handled before the Escape latch is read: it sets InputCancelled and leaves
// both texts alone.
void Intex(const std::string& text, std::string& funtex, std::string& last) {
  std::string prompt = Trim(text);
  if (prompt.empty()) prompt = "Formel";
  std::string answer;
  InputText("Text eingeben", prompt, funtex, answer);
  answer = Trim(answer);
  if (answer.empty()) {
    store.InputCancelled = true;
    return;
  }
  store.ScriptRunning = true;
  if (EscapePressed()) {
    store.ScriptAbort = true;
    store.ScriptRunning = false;
  } else if (answer == "w") {
    // The answer "w" brings back the last typed formula: after "x^2", a later "w" puts "x^2" into
    // funtex again. last is not overwritten, so "w" can be repeated.
    funtex = last;
    store.RepeatFlag = true;
  } else {
    funtex = answer;
    last = answer;
    store.RepeatFlag = false;
  }
}

}  // namespace

int MessageWidthChars(const std::string& text) {
  int w = std::max<int>(16, static_cast<int>(text.size()));
  if (text.find('\r') != std::string::npos) {
    int longest = 0;
    std::size_t start = 0;
    for (std::size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', start)) {
      // A part counts together with its CR: 29 characters before a CR measure 30. Once the longest
      // part exceeds 16, it replaces the length of the whole text as the width.
      longest = std::max(longest, static_cast<int>(cr - start) + 1);
      start = cr + 1;
    }
    if (longest > 16) w = longest;
  }
  return w;
}

bool MessageDialog(const std::string& caption, const std::string& text) {
  return platform::dialogs().Notice(caption, text);
}

void ShowNotice(const std::string& text) { MessageDialog(kNoticeCaption, text); }

// value goes in as the preset and comes out as the typed text; when the dialog is dismissed it is
// left unchanged.
bool InputDialog(const std::string& caption, const std::string& prompt, std::string& value) {
  std::optional<std::string> typed = platform::dialogs().ScriptInput(caption, prompt, value);
  if (!typed) return false;
  value = *typed;
  return true;
}

void InputText(const std::string& caption, const std::string& prompt, const std::string& preset,
               std::string& value) {
  // Set first, because a dismissed InputDialog does not touch value: dismissing then has the same
  // effect as accepting the preset.
  value = preset;
  InputDialog(caption, prompt, value);
}

void PrepareDataEntry(int kind, int count, const std::string& names, const std::string& caption,
                      const std::string& values) {
  store.DataEntryCols = std::max(0, count);
  // Fills slot 0, so that real values start at index 1 as SplitArgs delivers them. Without values
  // this is the sole entry and the cells stay blank.
  store.DataEntryValues.assign(1, "0");
  if (!values.empty()) {
    std::array<std::string, 201> parts;
    int n = formula::SplitArgs(values, parts);
    // n values take up entries 0 to n, hence n + 1 entries are copied.
    store.DataEntryValues.assign(parts.begin(), parts.begin() + n + 1);
  }
  store.DataEntryCaption = kind == 1 ? caption : "Koordinaten von Punkt (Vektor) " + names;
  // The form need not exist: the store fields set above are all that ShowDataEntry needs. When it
  // does exist, the column count has to be set first, since SetCell ignores columns outside it.
  if (Form27) {
    Form27->StringGrid1->setColumnCount(store.DataEntryCols);
    std::vector<std::string> cells = PresetCells();
    Form27->Label1->setText(platform::FromCp1252(store.DataEntryCaption));
    for (int c = 0; c < store.DataEntryCols; ++c) Form27->SetCell(c, cells[static_cast<std::size_t>(c)]);
  }
}

void ShowDataEntry() {
  platform::DataEntryRequest r;
  r.title = kDataEntryTitle;
  r.prompt = store.DataEntryCaption;
  r.cells = PresetCells();
  r.calculator = store.CalcOnDblClick;
  std::vector<std::string> cells = platform::dialogs().DataEntry(r);
  // Built from the returned cells, so the result is also right when the answering dialog is not
  // Form27 and FormClose never ran.
  store.DataEntryResult = JoinCells(cells, store.DataEntryCols);
}

void ShowSelectBox() {
  platform::SelectRequest r;
  r.title = kSelectTitle;
  r.prompt = store.SelectText;
  r.count = store.SelectCount;
  store.SelectCancelled = false;
  store.SelectResult = platform::dialogs().Select(r);
  // Any negative answer is brought to -1 and flagged as cancelled, so callers have one value to
  // test.
  if (store.SelectResult < 0) {
    store.SelectResult = -1;
    store.SelectCancelled = true;
  }
}

// Expects "prompt:variable,count". "Weiter:a,3" shows "Weiter" with the buttons 1, 2, 3 and 0, and
// a click on 2 sets A to 2. A prompt may hold commas, as the comma is looked for after the colon.
bool SelectStatement(std::string& text) {
  store.SelectMode = 0;
  const std::size_t colon = text.find(':');
  const std::size_t comma = colon == std::string::npos ? colon : text.find(',', colon + 1);
  if (colon == std::string::npos || comma == std::string::npos) {
    store.ScriptAbort = true;  // such a statement can never succeed: the run ends
    return false;
  }
  store.SelectText = text.substr(0, colon);
  const std::string var = formula::UpperText(Trim(text.substr(colon + 1, comma - colon - 1)));
  const std::string count = Trim(text.substr(comma + 1));
  const formula::IntResult n = formula::IntegerConversion(count);
  if (!n.ok() || count.empty()) {
    platform::dialogs().Message("'" + count + "' ist kein g\xFCltiger Integerwert");
    store.ScriptAbort = true;
    return false;
  }
  // A whole number outside 2 to 9 is no error; it counts as 1.
  store.SelectCount = (n.value >= 2 && n.value <= 9) ? n.value : 1;
  ShowSelectBox();
  // b is the number on the button clicked, 0 for the last button, or -1 when the box was
  // cancelled.
  const int b = store.SelectResult;
  store.ScriptRunning = true;
  if (EscapePressed()) {
    store.ScriptAbort = true;
    return false;
  }
  // The first letter alone names the variable; without a letter there the choice is dropped and
  // the statement still succeeds.
  if (!var.empty() && var[0] >= 'A' && var[0] <= 'Z') formula::vars.NumVars[formula::VarIndex(var[0])] = b;
  if (b == 0 && store.SelectCount > 1) ClearImage(HostImage());
  return true;
}

// "pi/2" stands for its value only where no digit follows: "pi/12" is no
// shortcut and must not become "1.57082".
static void ReplacePiShortcut(std::string& text, const std::string& from, const std::string& to) {
  // from has to be given in lower case: the letters of text are folded for the comparison, those
  // of from are not, so "PI/2" in the text matches "pi/2".
  std::size_t at = 0;
  while (at + from.size() <= text.size()) {
    bool match = true;
    for (std::size_t i = 0; i < from.size() && match; ++i) {
      char c = text[at + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      match = c == from[i];
    }
    std::size_t after = at + from.size();
    if (match && (after >= text.size() || text[after] < '0' || text[after] > '9')) {
      text.replace(at, from.size(), to);
      // Goes on behind the inserted value, so the replacement itself is never searched.
      at += to.size();
    } else {
      ++at;
    }
  }
}

// Expects "prompt:names", for example "Werte:a,b", which asks for two numbers and stores them in A
// and B. Without a colon the whole text serves as both prompt and names.
bool InvarStatement(std::string& text) {
  if (text.empty()) {
    ShowWrongInput();
    store.ScriptAbort = true;  // asking again would repeat the notice for ever
    return false;
  }
  // A question mark anywhere in the text lets a double click on a cell open the calculator.
  store.CalcOnDblClick = text.find('?') != std::string::npos;
  std::string prompt, names;
  const std::size_t colon = text.find(':');
  if (colon != std::string::npos) {
    prompt = Trim(text.substr(0, colon));
    names = Trim(text.substr(colon + 1));
  } else {
    prompt = names = text;
  }
  if (!prompt.empty() && prompt[0] == '"') prompt.erase(0, 1);

  std::array<std::string, kArgTextEntries> parts;
  int n = 0;
  try {
    n = formula::SplitArgs(names, parts);
  } catch (const std::exception&) {
    ShowWrongInput();
    store.ScriptAbort = true;  // no names: nothing could ever be entered
    return false;
  }
  std::string presets;
  for (int i = 1; i <= n; ++i) {
    // The name is replaced by the variable's present value, so the grid opens with what the
    // variables hold now.
    std::string v = formula::NormalizeNumber(formula::SubstituteVars(parts[static_cast<std::size_t>(i)]));
    if (v.find('.') != std::string::npos) {
      double d = 0;
      if (formula::ReadNumber(v, d)) {
        // With 0 places the value is rounded to a whole number first; nearbyint by default takes
        // halves to the even side, so 2.5 shows as 2 and 3.5 as 4. Values without a point skip
        // this formatting.
        v = formula::vars.DecimalPlaces == 0
                ? Trim(formula::FixedText(std::nearbyint(d), 1, 0))
                : Trim(formula::FixedText(d, formula::vars.NumberWidth, formula::vars.DecimalPlaces));
      }
    }
    presets += (i > 1 ? "," : "") + v;
  }

  PrepareDataEntry(1, n, names, prompt, presets);
  std::optional<std::string> asked = AskDataEntry();
  if (!asked) return false;
  std::string answer = std::move(*asked);
  // The shortcuts become fixed texts of four decimals before the numbers are parsed, so "pi/2"
  // stores 1.5708 and not a fuller value. The table below covers pi over 1, 2, 3, 4 and 6.
  formula::ReplaceAll(answer, "2*pi", "6.2832", true);
  static const std::pair<const char*, const char*> kPiParts[] = {
      {"pi/1", "3.1416"}, {"pi/2", "1.5708"}, {"pi/3", "1.0472"},
      {"pi/4", "0.7854"}, {"pi/6", "0.5236"}};
  for (const auto& [from, to] : kPiParts) ReplacePiShortcut(answer, from, to);
  std::array<double, kArgValueEntries> values{};
  int got = 0;
  try {
    got = formula::ParseNumberList(answer, ',', values);
  } catch (const std::exception&) {
    got = 0;
  }
  // One number per name is required. The test comes before the loop, so a wrong count changes no
  // variable.
  if (got != n) return ShowWrongInput();
  for (int i = 1; i <= n; ++i) {
    const std::string& name = parts[static_cast<std::size_t>(i)];
    // An empty name, or one that does not begin with a letter, uses up its value without storing
    // it; the values after it keep their places.
    if (name.empty()) continue;
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') formula::vars.NumVars[formula::VarIndex(c)] = values[static_cast<std::size_t>(i)];
  }
  return true;
}

bool Input2Statement(std::string& text) { return InputPoint(text, 2); }
bool Input3Statement(std::string& text) { return InputPoint(text, 3); }

// Each of the two statements has its own formula and its own last text, so "w" in one never brings
// back what was typed in the other.
void Intex1Statement(const std::string& text) { Intex(text, formula::vars.Funtex1, store.LastIntex1); }
void Intex2Statement(const std::string& text) { Intex(text, store.Funtex2, store.LastIntex2); }

// ---------------------------------------------------------------------------
// The windows.

int DialogFontSize() {
  int s = Host().FontSize;
  const int h = platform::Screen().height;
  // Tested from the tallest screen down, because a height of 1440 passes all three tests. A host
  // font of 16 becomes 12 at height 1440 and 14 at 1080.
  if (h > 1400) s -= 4;
  else if (h > 1200) s -= 3;
  else if (h > 1000) s -= 2;
  return std::max(1, s);
}

namespace {

QFont DialogFont(int sizeDelta, bool bold) {
  platform::Font f;
  f.name = Host().FontName;
  // The lower limit is needed again after adding sizeDelta: a dialog size of 1 with a delta of -1
  // would give 0.
  f.size = std::max(1, DialogFontSize() + sizeDelta);
  f.bold = bold;
  QFont q = platform::ToQFont(f);
  q.setStyleStrategy(QFont::PreferDefault);
  return q;
}

QSize AverageCharSize(const QFont& f) {
  QFontMetrics fm(f);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The mean width of the 52 letters and the font height are the base of the dialog units in which
  // the run-time dialogs are laid out; at least 1 keeps widths from collapsing to 0.
  return QSize(std::max(1, fm.horizontalAdvance(letters) / 52), fm.height());
}

void FitFormToScreen(QWidget* w) {
  const platform::ScreenInfo s = platform::Screen();
  // Screens squarer than 16:10 scale the width against 1024, others the height against 768. At
  // 1280 x 1024 a width of 420 becomes 525; at 1920 x 1080 a height of 130 becomes 183. The width
  // test also guards the division.
  if (s.width > 0 && static_cast<double>(s.height) / s.width > 0.625)
    w->resize(static_cast<int>(std::nearbyint(s.width * w->width() / 1024.0)), w->height());
  else
    w->resize(w->width(), static_cast<int>(std::nearbyint(s.height * w->height() / 768.0)));
  // A second step takes the screen's resolution back out: at 144 ppi both sides shrink to two
  // thirds.
  if (s.ppi != 96 && s.ppi > 0)
    w->resize(MulDiv(w->width(), 96, s.ppi), MulDiv(w->height(), 96, s.ppi));
}

// A dialog built at run time: Escape does not close it (the key latch still sees it).
class RuntimeDialog : public QDialog {
 public:
  using QDialog::QDialog;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // QDialog would reject the dialog on Escape, so the key must not reach it.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
  }
};

void SavePosition(QWidget* w) {
  store.DialogLeft = w->x();
  store.DialogTop = w->y();
}

// Grey, titled, in the dialog font; returns the font's average character size.
QSize PrepareRuntimeDialog(QDialog& d, const std::string& caption) {
  platform::SetBackground(&d, platform::MakeRgb(210, 210, 210));
  d.setWindowTitle(platform::FromCp1252(caption));
  QFont f = DialogFont(0, false);
  d.setFont(f);
  return AverageCharSize(f);
}

// Shows the dialog where the last one stood and remembers where it was left.
bool ExecAtLastPosition(QDialog& d) {
  d.move(store.DialogLeft, store.DialogTop);
  const bool ok = platform::ExecModal(d) == QDialog::Accepted;
  SavePosition(&d);
  return ok;
}

bool RunNotice(const std::string& caption, const std::string& text) {
  RuntimeDialog d(platform::ModalOwner());
  const QSize cs = PrepareRuntimeDialog(d, caption);
  const int w = MessageWidthChars(text);
  const int clientW = w * cs.width() + 16;
  auto* label = new QLabel(&d);
  QString t = platform::FromCp1252(text);
  t.replace(QChar('\r'), QChar('\n'));
  label->setText(t);
  label->setWordWrap(true);
  label->setFixedWidth(w * cs.width());
  label->move(2 * cs.width(), cs.height());
  // With text, wrapping and width fixed before, this finds the height of the wrapped text; the
  // button below is placed from it, so the order matters.
  label->adjustSize();
  auto* button = new QPushButton(QStringLiteral("<Ok>"), &d);
  button->setFont(DialogFont(0, true));
  button->setDefault(true);
  // 50 by 14 dialog units, a unit being a quarter of the character width and an eighth of its
  // height: characters of 8 x 16 pixels give a button of 100 x 28.
  button->resize(50 * cs.width() / 4, 14 * cs.height() / 8);
  button->move((clientW - button->width()) / 2, label->geometry().bottom() + 15);
  QObject::connect(button, &QPushButton::clicked, &d, &QDialog::accept);
  d.setFixedSize(clientW, button->geometry().bottom() + 12);
  return ExecAtLastPosition(d);
}

std::optional<std::string> RunInput(const std::string& caption, const std::string& prompt,
                                    const std::string& preset) {
  RuntimeDialog d(platform::ModalOwner());
  const QSize cs = PrepareRuntimeDialog(d, caption);
  const int clientW = 180 * cs.width() / 4;
  auto* label = new QLabel(&d);
  QString p = platform::FromCp1252(prompt);
  p.replace(QChar('\r'), QChar('\n'));
  label->setText(p);
  label->setWordWrap(true);
  label->setFixedWidth(164 * cs.width() / 4);
  label->move(2 * cs.width(), cs.height());
  label->adjustSize();
  auto* edit = new QLineEdit(&d);
  edit->setFont(DialogFont(2, false));
  // Set before the text, so a preset longer than 255 characters is cut as well.
  edit->setMaxLength(255);
  edit->setText(platform::FromCp1252(preset));
  edit->selectAll();
  edit->setFixedWidth(164 * cs.width() / 4);
  edit->move(label->x(), label->geometry().bottom() + 5);
  auto* button = new QPushButton(QStringLiteral("<Ok>"), &d);
  button->setFont(DialogFont(-1, true));
  button->setDefault(true);
  button->resize(50 * cs.width() / 4 - 25, 18 * cs.height() / 8 - 5);
  button->move((clientW - button->width()) / 2, edit->geometry().bottom() + 12);
  QObject::connect(button, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(edit, &QLineEdit::returnPressed, &d, &QDialog::accept);
  d.setFixedSize(clientW, button->geometry().bottom() + 12);
  edit->setFocus();
  // Closing the window by its frame gives no value at all, which differs from accepting an empty
  // field.
  if (!ExecAtLastPosition(d)) return std::nullopt;
  return platform::ToCp1252(edit->text());
}

// The real windows behind platform::dialogs().
class QtScriptForms : public platform::ScriptForms {
 public:
  std::vector<std::string> DataEntry(const platform::DataEntryRequest& r) override {
    // Without the form the presets come back unchanged, as if the user had accepted them.
    if (!Form27) return r.cells;
    Form27->setWindowTitle(platform::FromCp1252(r.title));
    Form27->Label1->setText(platform::FromCp1252(r.prompt));
    Form27->StringGrid1->setColumnCount(static_cast<int>(r.cells.size()));
    for (std::size_t c = 0; c < r.cells.size(); ++c) Form27->SetCell(static_cast<int>(c), r.cells[c]);
    store.CalcOnDblClick = r.calculator;
    platform::ExecModal(*Form27);
    // FormClose has put the typed texts here and then blanked the grid, so reading the cells at
    // this point would yield blanks.
    return lastCells;
  }
  int Select(const platform::SelectRequest& r) override {
    if (!Form28) return 0;
    store.SelectText = r.prompt;
    store.SelectCount = r.count;
    Form28->setWindowTitle(platform::FromCp1252(r.title));
    platform::ExecModal(*Form28);
    // The form's own FormClose has worked out this number from the button clicked.
    return store.SelectResult;
  }
  bool Notice(const std::string& caption, const std::string& text) override {
    return RunNotice(caption, text);
  }
  std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                   const std::string& preset) override {
    return RunInput(caption, prompt, preset);
  }
  std::vector<std::string> lastCells;
};

QtScriptForms& Forms() {
  // One instance for the whole program: the pointer handed to SetScriptForms stays valid, and
  // FormClose writes lastCells into the same object that DataEntry reads.
  static QtScriptForms f;
  return f;
}

}  // namespace

void RegisterScriptForms() { platform::SetScriptForms(&Forms()); }

// --- TForm27 ---------------------------------------------------------------

TForm27::TForm27(QWidget* parent) : platform::FormDialog(parent) {
  setObjectName(QStringLiteral("Form27"));
  setWindowTitle(QString::fromLatin1(kDataEntryTitle));
  resize(420, 130);
  StringGrid1 = new QTableWidget(1, 4, this);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setGeometry(5, 5, 300, 40);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Button1 = new QPushButton(QStringLiteral("<ok>"), this);
  Button1->resize(60, 30);
  QObject::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  Label1 = new QLabel(this);
  Bevel1 = new QFrame(this);
  Bevel1->setFrameShape(QFrame::HLine);
  // Comes last because it measures and places the widgets made above.
  FormCreate();
}

void TForm27::FitToScreen() { FitFormToScreen(this); }

void TForm27::FormCreate() {
  QFont bold = Button1->font();
  bold.setBold(true);
  Button1->setFont(bold);
  FitToScreen();
  Button1->move(StringGrid1->geometry().right() + 2, StringGrid1->y());
  resize(Button1->width() + Button1->x() + 5, height());
  Label1->move(5, StringGrid1->geometry().bottom() + 15);
  // Keeps the width meant for four columns. FormActivate scales from this value and not from the
  // current width, so repeated openings do not add up.
  gridWidth_ = StringGrid1->width();
  setFont(DialogFont(0, false));
  StringGrid1->setFont(DialogFont(3, false));
  Button1->setFont(DialogFont(0, true));
}

int TForm27::CellCount() const { return StringGrid1->columnCount(); }

std::string TForm27::Cell(int col) const {
  // A column has an editor only after its first SetCell; until then its text reads as empty.
  auto* e = qobject_cast<QLineEdit*>(StringGrid1->cellWidget(0, col));
  return e ? platform::ToCp1252(e->text()) : std::string();
}

void TForm27::SetCell(int col, const std::string& text) {
  if (col < 0 || col >= CellCount()) return;
  auto* e = qobject_cast<QLineEdit*>(StringGrid1->cellWidget(0, col));
  // The editor is made on first use and then belongs to the table. The event filter reports focus
  // and double clicks on it, and Return is passed on with the column it was made for.
  if (!e) {
    e = new QLineEdit;
    e->setFrame(false);
    e->installEventFilter(this);
    QObject::connect(e, &QLineEdit::returnPressed, this, [this, col] {
      currentCol_ = col;
      StringGrid1KeyPress('\r');
    });
    StringGrid1->setCellWidget(0, col, e);
  }
  e->setText(platform::FromCp1252(text));
}

void TForm27::SetCurrentCol(int col) {
  if (col < 0 || col >= CellCount()) return;
  currentCol_ = col;
  buttonFocused_ = false;
  StringGrid1->setCurrentCell(0, col);
  if (QWidget* e = StringGrid1->cellWidget(0, col)) e->setFocus();
}

void TForm27::FormActivate() {
  const int n = std::max(1, store.DataEntryCols);
  StringGrid1->setColumnCount(n);
  // For 2 columns, a grid of 300 and a button of 60, the grid gets 150 + 30 = 180 pixels. Each
  // column is then 180 / 3 = 60 wide, and the room of a third column is left for the button.
  const int clientW = static_cast<int>(std::nearbyint(gridWidth_ * n / 4.0)) + Button1->width() / 2;
  StringGrid1->resize(clientW + 2, StringGrid1->height());
  const int colW = n == 1 ? clientW : clientW / (n + 1);
  for (int c = 0; c < n; ++c) StringGrid1->setColumnWidth(c, colW);
  if (n == 1) {
    Button1->move(StringGrid1->geometry().right() + 2, StringGrid1->y());
  } else {
    Button1->move(StringGrid1->geometry().right() - colW + 2, StringGrid1->y());
    // With several columns the button lies over the free end of the grid, so it has to be raised
    // above it.
    Button1->raise();
  }
  Bevel1->setGeometry(StringGrid1->x(), StringGrid1->geometry().bottom() + 5,
                      Button1->geometry().right() - 2 - StringGrid1->x(), 2);
  Label1->adjustSize();
  const int w = std::max(Button1->geometry().right() + 10, Label1->geometry().right() + 10);
  setFixedSize(w, Label1->geometry().bottom() + 15);
  move(store.DialogLeft, store.DialogTop);
  SetCurrentCol(0);
}

void TForm27::StringGrid1KeyPress(char key) {
  if (key != '\r') return;
  std::string v = Cell(currentCol_);
  for (char& c : v)
    if (c == ',') c = '.';
  double d = 0;
  if (!formula::ReadNumber(Trim(v), d)) {
    // Text that is no number is wiped and the cursor stays in the cell, so Return cannot move on
    // past a bad entry.
    SetCell(currentCol_, "");
    SetCurrentCol(currentCol_);
    return;
  }
  SetCell(currentCol_, v);
  const int n = std::max(1, store.DataEntryCols);
  if (currentCol_ + 1 < n && currentCol_ + 1 < CellCount()) {
    SetCurrentCol(currentCol_ + 1);
  } else {
    // SetCurrentCol clears buttonFocused_, so the flag has to be set after this call;
    // keyPressEvent relies on it to let Return close the grid.
    SetCurrentCol(0);
    buttonFocused_ = true;
    Button1->setFocus();
  }
}

void TForm27::StringGrid1DblClick() {
  if (store.CalcOnDblClick) {
    // A hook that is set takes the calculator's place; the result is then looked for in
    // formula::vars.CalcResult as usual.
    if (ShowCalculatorHook) ShowCalculatorHook();
    else calculator::ShowCalculator();
  }
  // A calculator closed on an error hands back nothing: the cell keeps its text.
  if (!formula::vars.CalcResult.empty()) SetCell(currentCol_, formula::vars.CalcResult);
}

void TForm27::Button1Click() { done(QDialog::Accepted); }

void TForm27::FormClose() {
  // The texts are collected and stored before the cells are blanked; the other way round the
  // answer would be lost.
  std::vector<std::string> cells;
  for (int c = 0; c < CellCount(); ++c) cells.push_back(Cell(c));
  Forms().lastCells = cells;
  store.DataEntryResult = JoinCells(cells, store.DataEntryCols);
  for (int c = 0; c < store.DataEntryCols && c < CellCount(); ++c) SetCell(c, " ");
  SavePosition(this);
}

void TForm27::keyPressEvent(QKeyEvent* e) {
  // Escape does not close the grid; the statement sees the key when it has closed.
  if (e->key() == Qt::Key_Escape) return;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // Return closes the grid only when the button is marked as focused. Otherwise it stops here,
    // since QDialog would press its default button and close the grid in the middle of an entry.
    if (buttonFocused_) Button1Click();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool TForm27::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonDblClick) {
    for (int c = 0; c < CellCount(); ++c) {
      if (StringGrid1->cellWidget(0, c) != watched) continue;
      // Keeps the current column right when the user moves by mouse or Tab and not by Return;
      // StringGrid1KeyPress and the calculator write to this column.
      currentCol_ = c;
      buttonFocused_ = false;
      if (e->type() == QEvent::MouseButtonDblClick) {
        StringGrid1DblClick();
        // The double click ends here, so the editor does not also select a word; focus events go
        // on to it.
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, e);
}

// --- TForm28 ---------------------------------------------------------------

TForm28::TForm28(QWidget* parent) : platform::FormDialog(parent) {
  setObjectName(QStringLiteral("Form28"));
  setWindowTitle(QString::fromLatin1(kSelectTitle));
  resize(420, 110);
  RadioGroup1 = new QWidget(this);
  row_ = new QHBoxLayout(RadioGroup1);
  group_ = new QButtonGroup(this);
  Label1 = new QLabel(this);
  QObject::connect(group_, &QButtonGroup::idClicked, this, [this](int id) { RadioGroup1Click(id); });
  FormCreate();
}

void TForm28::FitToScreen() { FitFormToScreen(this); }

void TForm28::FormCreate() {
  move(store.DialogLeft, store.DialogTop);
  const int s = DialogFontSize();
  platform::SetBackground(this, platform::MakeRgb(210, 210, 210));
  setFont(DialogFont(0, false));
  int rowSize = s + 2, labelSize = s + 2;
  bool rowBold = true;
  if (platform::Screen().ppi > 96) rowSize = labelSize = s + 4;
  if (platform::Screen().height > 1000) {
    rowBold = false;
    labelSize = s - 2;
  }
  // DialogFont expects a difference to the dialog size, so s is taken off again: the row is 2
  // larger, or 4 above 96 ppi. On screens higher than 1000 it loses its bold type and the label
  // becomes 2 smaller.
  RadioGroup1->setFont(DialogFont(rowSize - s, rowBold));
  Label1->setFont(DialogFont(labelSize - s, false));
  FitToScreen();
  RadioGroup1->setGeometry(5, 0, width() - 10, 56);
  Label1->move(5, RadioGroup1->geometry().bottom() + 10);
  rowWidth_ = RadioGroup1->width();
}

std::string TForm28::ButtonCaption(int index) const {
  if (index < 0 || index >= ButtonCount()) return {};
  return platform::ToCp1252(static_cast<QRadioButton*>(buttons_[static_cast<std::size_t>(index)])->text());
}

void TForm28::FormActivate() {
  move(store.DialogLeft, store.DialogTop);
  // The buttons are made anew at each opening, because their number depends on SelectCount; the
  // old ones leave the group before they are deleted.
  for (QWidget* b : buttons_) {
    group_->removeButton(static_cast<QRadioButton*>(b));
    delete b;
  }
  buttons_.clear();
  const int n = std::clamp(store.SelectCount, 1, 9);
  for (int i = 0; i <= n; ++i) {
    // Captions run from 1 to n with 0 at the end: for n = 3 the ids 0, 1, 2, 3 read "1", "2", "3",
    // "0". FormClose undoes this shift.
    auto* b = new QRadioButton(QString::number(i < n ? i + 1 : 0), RadioGroup1);
    group_->addButton(b, i);
    row_->addWidget(b);
    buttons_.push_back(b);
  }
  // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
  // the buttons are cleared.
  group_->setExclusive(false);
  for (QWidget* b : buttons_) static_cast<QRadioButton*>(b)->setChecked(false);
  group_->setExclusive(true);
  selected_ = -1;
  // Each button gets an eighth of the original row width: 3 choices and the 0 fill half of it,
  // while 9 choices make the row wider than it was.
  RadioGroup1->resize((rowWidth_ / 8) * (n + 1), RadioGroup1->height());
  Label1->setText(platform::FromCp1252(store.SelectText));
  Label1->adjustSize();
  const int w = std::max(RadioGroup1->geometry().right(), Label1->geometry().right()) + 10;
  setFixedSize(w, Label1->geometry().bottom() + 15);
  RadioGroup1->setFocus();
  store.SelectCancelled = false;
}

void TForm28::FormKeyUp(int qtKey) {
  if (qtKey == Qt::Key_Escape) {
    // Set before done, since FormClose reads the flag to tell a cancelled box from one without a
    // choice.
    store.SelectCancelled = true;
    done(QDialog::Rejected);
  }
}

void TForm28::RadioGroup1Click(int index) {
  selected_ = index;
  done(QDialog::Accepted);
}

void TForm28::FormClose() {
  // For n = 3 the ids 0 to 2 give 1 to 3 and id 3 gives 0, as does closing without a click. The
  // cancel test stands last, so that -1 overrides them all.
  int r = selected_ + 1;
  if (selected_ == ButtonCount() - 1) r = 0;
  if (selected_ < 0) r = 0;
  if (store.SelectCancelled) r = -1;
  store.SelectResult = r;
  SavePosition(this);
}

void TForm28::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) return;  // handled when the key is released
  QDialog::keyPressEvent(e);
}

void TForm28::keyReleaseEvent(QKeyEvent* e) {
  FormKeyUp(e->key());
  QDialog::keyReleaseEvent(e);
}

}  // namespace script
