/*
 * Builds the calculator window in code and connects it to the logic in calc.cpp. The constructor
 * places the controls at design coordinates and then calls FormCreate, which scales them to the
 * screen and sets the fonts; FormActivate empties the line and locks the variable list at each
 * showing. Keys typed in Edit1 pass through eventFilter to Edit1KeyDown, which hands the text to
 * functions such as EnterLine and writes their answer back. Variables and decimals live in
 * formula::vars, the lock, stored text and sums in state, so clearing the line does not touch
 * them. FormClose leaves the result in formula::vars.CalcResult.
 */
#include "calculator/form13.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <cmath>
#include <span>

#include "calculator/calc.h"
#include "formula/shared.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/scaling.h"
#include "platform/system.h"

namespace calculator {

namespace {

// The window as designed for a 1024-pixel-wide screen; its controls take
// the top left 512 x 400, the part a 1024 screen shows (see FormCreate).
constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 500;

// Pitch of the help lines; a group is 15 per line plus 12 for its frame, so seven lines take 117.
constexpr int kLineHeight = 15;

}  // namespace

TForm13::TForm13(QWidget* parent) : platform::FormDialog(parent) {
  setObjectName(QStringLiteral("Form13"));
  setWindowTitle(QStringLiteral("IXO - Taschenrechner"));
  resize(kDesignWidth, kDesignHeight);

  Edit1 = new QLineEdit(this);
  Edit1->setGeometry(8, 8, 496, 30);
  Edit1->installEventFilter(this);
  Button1 = new QPushButton(platform::FromCp1252("L\xF6schen"), this);
  Button1->setGeometry(8, 44, 110, 26);
  Button3 = new QPushButton(QStringLiteral("Variable/Hilfe"), this);
  Button3->setGeometry(126, 44, 150, 26);
  // Split in two because a hex escape takes every hex digit after it: written in one piece, the
  // "e" of "en" would join \xDF.
  Button2 = new QPushButton(platform::FromCp1252("Schlie\xDF" "en"), this);
  Button2->setGeometry(394, 44, 110, 26);
  for (QPushButton* b : {Button1, Button2, Button3}) {
    // No default button: Enter belongs to the input line.
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

  // Three framed groups of help lines: keys, operations and functions, commands.
  struct Line {
    // Address of the member that receives the new label, so one table gives both the text and the
    // place to store the widget.
    QLabel** label;
    const char* text;
  };
  const Line keys[] = {
      {&Label1, "Formel eingeben und <Enter> oder <F1> dr\xFC" "cken."},
      {&Label2, "Formel/Daten speichern mit <F3>,  Einf\xFCgen mit <F4>"},
      {&Label3, "Mit <F7> die Anzahl der Dezimalstellen festlegen."},
      {&Label16, "Mit <F8> Zahlen summieren. Mit <F9>,<Shift F9> und"},
      {&Label17, "<Strg F9>  Anzahl,Summe,Quadratsumme anzeigen."},
      {&Label10, "<F11> = Sqrt, <F12> = ^2  und  <F2> = <Schlie\xDF" "en>"},
      {&Label18, "Externen Taschenrechner aufrufen mit <F10>"},
  };
  const Line operations[] = {
      {&Label4, "Operationen:  + , - , * ,  / , ^ , ( , )    ...mit Dezimalpunkt..."},
      {&Label5, "Funktionen:  pi, abs, acos, asin, atan, cos, deg, exp,"},
      {&Label6, "fak, gau, log, ln, rad, round, sin, sqr, sqrt, tan, trunc."},
      {&Label8, "Ver\xE4nderbare Variablenspeicher: "},
      {&Label9, "Speicherung mit <Variable=Wert> und <Enter>"},
  };
  const Line commands[] = {
      {&Label7, "Befehle:  pfz (a),  Primfaktorenzerlegung der Zahl a"},
      {&Label11, "qua (a,b,c),  Quadratische Gleichung  ax\xB2+bx+c = 0"},
      {&Label13, "dif (f(x),n,a),  n-te Ableitung von f(x) in a (n = 0,1,2)"},
      {&Label14, "int (f(x),a,b),  bestimtes Integral von f(x) auf [a,b]"},
      {&Label12, "nul (f(x),n,a,b), Nullst. der n-ten Abl. von f(x) auf [a,b]"},
      {&Label15, "kom (n,k), Kombinationen von k aus n Elementen"},
  };
  // Moves down as the groups are laid out: they start at 78, 199 (78 + 117 + 4) and 290, and the
  // last ends at 392, inside the 400 the controls may use.
  int top = 78;
  auto group = [&](std::span<const Line> lines) {
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    const int height = static_cast<int>(lines.size()) * kLineHeight + 12;
    bevel->setGeometry(8, top, 496, height);
    int y = top + 6;
    for (const Line& l : lines) {
      *l.label = new QLabel(platform::FromCp1252(l.text), this);
      // "<Enter>" and the like are text, not markup.
      (*l.label)->setTextFormat(Qt::PlainText);
      (*l.label)->setGeometry(16, y, 484, kLineHeight);
      y += kLineHeight;
    }
    top += height + 4;
    return bevel;
  };
  Bevel1 = group(keys);
  Bevel2 = group(operations);
  Bevel3 = group(commands);

  // The variable list lies over the three groups.
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setReadOnly(true);
  RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
  // QRect::bottom() is the last row inside the frame, 391, hence the + 1: the height is 392 - 78 =
  // 314.
  RichEdit1->setGeometry(8, 78, 496, Bevel3->geometry().bottom() + 1 - 78);
  // Mouse events of a text edit arrive at its viewport, so a filter on RichEdit1 itself would miss
  // the clicks.
  RichEdit1->viewport()->installEventFilter(this);
  RichEdit1->hide();

  // Must stay last: it scales the widget tree and sets fonts on Edit1 and RichEdit1, so the
  // controls have to exist by now.
  FormCreate();
}

void TForm13::FormCreate() {
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(220, 220, 240));
  setPalette(p);
  setAutoFillBackground(true);
  QFont f = font();
  f.setPointSize(8);
  f.setBold(true);
  setFont(f);

  const platform::ScreenInfo screen = platform::Screen();
  const double r = static_cast<double>(screen.height) / screen.width;
  const int ppi = screen.ppi;
  // At 96 ppi, 1024 x 768 (r = 0.75) keeps factor 1, 1280 x 1024 (r = 0.8) gets 1280 / 1024 =
  // 1.25, and 1920 x 1080 (r = 0.5625) gets 120 / 96 = 1.25 whatever its width.
  double factor = 1;
  if (ppi != 96 && r > 0.625) factor *= 96.0 / ppi;
  if (ppi == 96 && r <= 0.625) factor *= 120.0 / ppi;
  if (r > 0.625) factor *= screen.width / 1024.0;
  platform::ScaleWidgetTree(this, factor);
  // On screens as tall as 16:10 or taller the window follows the screen
  // width alone, so the controls exactly fill it on every such screen.
  if (r > 0.625) {
    resize(static_cast<int>(std::nearbyint(screen.width * kDesignWidth / 1280.0)),
           static_cast<int>(std::nearbyint(screen.width * kDesignHeight / 1280.0)));
  }

  // Read after the scaling, so the two fonts below are sized relative to the font the form has by
  // then.
  const double base = font().pointSizeF();
  const bool narrow = screen.width < 1280;
  QFont line(QStringLiteral("Arial"));
  line.setPointSizeF(base + (narrow ? 6 : 4));
  Edit1->setFont(line);
  QFont list(QStringLiteral("Courier New"));
  list.setStyleHint(QFont::Monospace);
  list.setBold(true);
  list.setPointSizeF(base + (narrow ? 2 : 0));
  RichEdit1->setFont(list);
  Edit1->setText(QStringLiteral("0"));
  Edit1->selectAll();
}

// Relocking here keeps an unlock from carrying over to the next showing. Statistics and the F3
// text are left alone.
void TForm13::FormActivate() {
  Label8->setText(QStringLiteral("Speicher mit 26 Variable: < a bis z >"));
  QPalette p = Label8->palette();
  p.setColor(QPalette::WindowText, Qt::blue);
  Label8->setPalette(p);
  state.VariablesUnlocked = false;
  ShowCalcVariables(0);
  RichEdit1->hide();
  Edit1->clear();
  Edit1->setFocus();
}

// `line` counts from 0 like LineResult::variable: after "c=5" it is 2 and the caret lands on the
// "c" line.
void TForm13::ShowCalcVariables(int line) {
  QString text;
  for (const std::string& l : VariableLines()) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += platform::FromCp1252(l);
  }
  RichEdit1->setPlainText(text);
  // Each variable is one text block, numbered 0 to 25; the limits keep the lookup from returning
  // an invalid block. The caret is set after the refill because setPlainText resets it.
  QTextCursor c(RichEdit1->document()->findBlockByNumber(line < 1 ? 0 : std::min(line, 25)));
  RichEdit1->setTextCursor(c);
  RichEdit1->ensureCursorVisible();
  FocusLine();
}

std::string TForm13::Text() const { return platform::ToCp1252(Edit1->text()); }

void TForm13::SetText(const std::string& text) { Edit1->setText(platform::FromCp1252(text)); }

// With everything selected, the next typed character replaces the shown result.
void TForm13::FocusLine() {
  Edit1->setFocus();
  Edit1->selectAll();
}

bool TForm13::Edit1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // Shift and Ctrl count alone: Shift+F9 is not Ctrl+Shift+F9.
  const Qt::KeyboardModifiers mods =
      modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // The mask above drops the keypad flag, which would otherwise make these exact comparisons fail
  // for keypad keys.
  const bool shift = mods == Qt::ShiftModifier;
  const bool ctrl = mods == Qt::ControlModifier;
  const std::string t = KeyText(Text());
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F1: {
      // An empty line is left as it is, but the key still counts as handled.
      if (t.empty()) return true;
      const LineResult r = EnterLine(t);
      SetText(r.text);
      // Only an assignment returns an index from 0; formulas, commands and errors return -1 and
      // leave the list as it was.
      if (r.variable >= 0) ShowCalcVariables(r.variable);
      FocusLine();
      return true;
    }
    case Qt::Key_F3:
      // An empty line does not overwrite the stored text. What is kept is the KeyText form,
      // trimmed and with "^^" as "^".
      if (!t.empty()) state.StoredText = t;
      return true;
    case Qt::Key_F4:
      // Goes in at the caret and replaces a selection, so the stored text can become part of a
      // longer formula.
      Edit1->insert(platform::FromCp1252(state.StoredText));
      return true;
    case Qt::Key_F6:
      if (shift) {
        // Flips the command help lines. isHidden() reads each label's own flag, whereas
        // isVisible() would also depend on its parents.
        for (QLabel* l : {Label7, Label11, Label12, Label13, Label14, Label15}) l->setVisible(l->isHidden());
      }
      return true;
    case Qt::Key_F7:
      if (!ctrl) {
        const std::string answer = platform::dialogs().InputBox(
            " Dezimalstellen (0...14) ", "g\xFCltig nur f\xFCr den aktuellen Aufruf des Rechners",
            std::to_string(formula::vars.DecimalPlaces));
        // Set before the two calls below, since both write numbers with it. An answer of "3" gives
        // 3, "20" is out of range and gives 2.
        formula::vars.DecimalPlaces = DecimalsFromAnswer(answer);
        ShowCalcVariables(1);
        SetText(LineWithDecimals(Text(), formula::vars.DecimalPlaces));
      }
      FocusLine();
      return true;
    case Qt::Key_F8:
      // The line is read as a number, not evaluated: "2+3" shows the error text and leaves the
      // sums unchanged.
      if (!AddToStatistics(Text())) SetText(kErrorText);
      FocusLine();
      return true;
    case Qt::Key_F9:
      // Ctrl+Shift+F9 makes both flags false and so shows the count.
      SetText(shift ? SumText() : ctrl ? SumSquaresText() : CountText());
      FocusLine();
      return true;
    case Qt::Key_F10:
      if (!StartDesktopCalculator()) platform::dialogs().Message(kNoCalculatorText);
      FocusLine();
      return true;
    case Qt::Key_F11:
      if (shift) {
        // Changes only the flag; the list appears or disappears at the next click on Button3.
        state.VariablesUnlocked = !state.VariablesUnlocked;
      } else if (!ctrl) {
        Edit1->insert(QStringLiteral("sqrt()"));
        // Puts the caret between the parentheses: in an otherwise empty line "()" is found at 4,
        // so the caret goes to 5.
        Edit1->setCursorPosition(static_cast<int>(Edit1->text().indexOf(QStringLiteral("()"))) + 1);
      }
      return true;
    case Qt::Key_F12:
      Edit1->insert(QStringLiteral("^2"));
      return true;
    // No action of their own; Escape only stops the zero search.
    case Qt::Key_F2:
    case Qt::Key_F5:
    case Qt::Key_Escape:
      return true;
    default:
      // Ordinary typing and editing keys go on to the line edit.
      return false;
  }
}

void TForm13::RichEdit1Click() {
  const std::string line = platform::ToCp1252(RichEdit1->textCursor().block().text());
  SetText(ClickedLineText(line));
  // Ready for the value: the caret after "c = ".
  Edit1->setFocus();
  Edit1->setCursorPosition(static_cast<int>(Edit1->text().size()));
}

void TForm13::Button1Click() { platform::dialogs().Message(kLockedText); }

void TForm13::Button2Click() { accept(); }

// While unlocked, each click refreshes and shows the list. To hide it again, lock with Shift+F11
// and click once more.
void TForm13::Button3Click() {
  if (!state.VariablesUnlocked) {
    platform::dialogs().Message(kLockedText);
    ShowCalcVariables(0);
    RichEdit1->hide();
  } else {
    ShowCalcVariables(0);
    RichEdit1->show();
    RichEdit1->raise();
  }
  Edit1->setFocus();
}

// The text is worked out once more here, so Enter need not have been pressed: "2+3" with two
// decimals hands back "5.00".
void TForm13::FormClose() {
  const CloseResult r = CloseLine(Text());
  if (r.emptyLine) Edit1->clear();
  formula::vars.CalcResult = r.value;
}

// QDialog would reject on Escape and press a default button on Enter. These keys get here when the
// focus is outside Edit1, whose own are consumed in eventFilter.
void TForm13::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      e->accept();
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}

bool TForm13::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Edit1 && e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    if (Edit1KeyDown(ke->key(), ke->modifiers())) return true;
  }
  // By the release, the press has already moved the caret to the clicked line. The event is not
  // consumed, so the list still handles it itself.
  if (watched == RichEdit1->viewport() && e->type() == QEvent::MouseButtonRelease) RichEdit1Click();
  return QDialog::eventFilter(watched, e);
}

// Without a Form13 nothing is shown and CalcResult keeps its earlier value.
void ShowCalculator() {
  if (Form13) platform::ExecModal(*Form13);
}

}  // namespace calculator
