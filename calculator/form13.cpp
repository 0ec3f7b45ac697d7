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

constexpr int kLineLeft = 16;
constexpr int kLineWidth = 484;
constexpr int kLineHeight = 15;

QLabel* HelpLabel(QWidget* parent, const char* text, int top) {
  auto* l = new QLabel(platform::FromCp1252(text), parent);
  // "<Enter>" and the like are text, not markup.
  l->setTextFormat(Qt::PlainText);
  l->setGeometry(kLineLeft, top, kLineWidth, kLineHeight);
  return l;
}

QFrame* Bevel(QWidget* parent, int top, int lines) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::Box);
  f->setFrameShadow(QFrame::Sunken);
  f->setGeometry(8, top, 496, lines * kLineHeight + 12);
  return f;
}

}  // namespace

TForm13::TForm13(QWidget* parent) : QDialog(parent) {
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

  // Keys, operations and functions, commands.
  int top = 78;
  Bevel1 = Bevel(this, top, 7);
  Label1 = HelpLabel(this, "Formel eingeben und <Enter> oder <F1> dr\xFC" "cken.", top += 6);
  Label2 = HelpLabel(this, "Formel/Daten speichern mit <F3>,  Einf\xFCgen mit <F4>", top += kLineHeight);
  Label3 = HelpLabel(this, "Mit <F7> die Anzahl der Dezimalstellen festlegen.", top += kLineHeight);
  Label16 = HelpLabel(this, "Mit <F8> Zahlen summieren. Mit <F9>,<Shift F9> und", top += kLineHeight);
  Label17 = HelpLabel(this, "<Strg F9>  Anzahl,Summe,Quadratsumme anzeigen.", top += kLineHeight);
  Label10 = HelpLabel(this, "<F11> = Sqrt, <F12> = ^2  und  <F2> = <Schlie\xDF" "en>", top += kLineHeight);
  Label18 = HelpLabel(this, "Externen Taschenrechner aufrufen mit <F10>", top += kLineHeight);

  top = 78 + 7 * kLineHeight + 16;
  Bevel2 = Bevel(this, top, 5);
  Label4 = HelpLabel(this, "Operationen:  + , - , * ,  / , ^ , ( , )    ...mit Dezimalpunkt...", top += 6);
  Label5 = HelpLabel(this, "Funktionen:  pi, abs, acos, asin, atan, cos, deg, exp,", top += kLineHeight);
  Label6 = HelpLabel(this, "fak, gau, log, ln, rad, round, sin, sqr, sqrt, tan, trunc.", top += kLineHeight);
  Label8 = HelpLabel(this, "Ver\xE4nderbare Variablenspeicher: ", top += kLineHeight);
  Label9 = HelpLabel(this, "Speicherung mit <Variable=Wert> und <Enter>", top += kLineHeight);

  top = 78 + 12 * kLineHeight + 32;
  Bevel3 = Bevel(this, top, 6);
  Label7 = HelpLabel(this, "Befehle:  pfz (a),  Primfaktorenzerlegung der Zahl a", top += 6);
  Label11 = HelpLabel(this, "qua (a,b,c),  Quadratische Gleichung  ax\xB2+bx+c = 0", top += kLineHeight);
  Label13 = HelpLabel(this, "dif (f(x),n,a),  n-te Ableitung von f(x) in a (n = 0,1,2)", top += kLineHeight);
  Label14 = HelpLabel(this, "int (f(x),a,b),  bestimtes Integral von f(x) auf [a,b]", top += kLineHeight);
  Label12 = HelpLabel(this, "nul (f(x),n,a,b), Nullst. der n-ten Abl. von f(x) auf [a,b]", top += kLineHeight);
  Label15 = HelpLabel(this, "kom (n,k), Kombinationen von k aus n Elementen", top += kLineHeight);

  // The variable list lies over the three groups.
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setReadOnly(true);
  RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
  RichEdit1->setGeometry(8, 78, 496, Bevel3->geometry().bottom() + 1 - 78);
  RichEdit1->viewport()->installEventFilter(this);
  RichEdit1->hide();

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

void TForm13::ShowCalcVariables(int line) {
  QString text;
  for (const std::string& l : VariableLines()) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += platform::FromCp1252(l);
  }
  RichEdit1->setPlainText(text);
  QTextCursor c(RichEdit1->document()->findBlockByNumber(line < 1 ? 0 : std::min(line, 25)));
  RichEdit1->setTextCursor(c);
  RichEdit1->ensureCursorVisible();
  FocusLine();
}

std::string TForm13::Text() const { return platform::ToCp1252(Edit1->text()); }

void TForm13::SetText(const std::string& text) { Edit1->setText(platform::FromCp1252(text)); }

void TForm13::FocusLine() {
  Edit1->setFocus();
  Edit1->selectAll();
}

bool TForm13::Edit1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // Shift and Ctrl count alone: Shift+F9 is not Ctrl+Shift+F9.
  const Qt::KeyboardModifiers mods =
      modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool shift = mods == Qt::ShiftModifier;
  const bool ctrl = mods == Qt::ControlModifier;
  const std::string t = KeyText(Text());
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F1: {
      if (t.empty()) return true;
      const LineResult r = EnterLine(t);
      SetText(r.text);
      if (r.variable >= 0) ShowCalcVariables(r.variable);
      FocusLine();
      return true;
    }
    case Qt::Key_F3:
      if (!t.empty()) state.StoredText = t;
      return true;
    case Qt::Key_F4:
      Edit1->insert(platform::FromCp1252(state.StoredText));
      return true;
    case Qt::Key_F6:
      if (shift) {
        for (QLabel* l : {Label7, Label11, Label12, Label13, Label14, Label15}) l->setVisible(l->isHidden());
      }
      return true;
    case Qt::Key_F7:
      if (!ctrl) {
        const std::string answer = platform::dialogs().InputBox(
            " Dezimalstellen (0...14) ", "g\xFCltig nur f\xFCr den aktuellen Aufruf des Rechners",
            std::to_string(formula::vars.DecimalPlaces));
        formula::vars.DecimalPlaces = DecimalsFromAnswer(answer);
        ShowCalcVariables(1);
        SetText(LineWithDecimals(Text(), formula::vars.DecimalPlaces));
      }
      FocusLine();
      return true;
    case Qt::Key_F8:
      if (!AddToStatistics(Text())) SetText(kErrorText);
      FocusLine();
      return true;
    case Qt::Key_F9:
      SetText(shift ? SumText() : ctrl ? SumSquaresText() : CountText());
      FocusLine();
      return true;
    case Qt::Key_F10:
      if (!StartDesktopCalculator()) platform::dialogs().Message(kNoCalculatorText);
      FocusLine();
      return true;
    case Qt::Key_F11:
      if (shift) {
        state.VariablesUnlocked = !state.VariablesUnlocked;
      } else if (!ctrl) {
        Edit1->insert(QStringLiteral("sqrt()"));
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

void TForm13::FormClose() {
  const CloseResult r = CloseLine(Text());
  if (r.emptyLine) Edit1->clear();
  formula::vars.CalcResult = r.value;
}

void TForm13::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

void TForm13::done(int r) {
  if (!closing_) {
    closing_ = true;
    FormClose();
    closing_ = false;
  }
  QDialog::done(r);
}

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
  if (watched == RichEdit1->viewport() && e->type() == QEvent::MouseButtonRelease) RichEdit1Click();
  return QDialog::eventFilter(watched, e);
}

void ShowCalculator() {
  if (Form13) Form13->exec();
}

}  // namespace calculator
