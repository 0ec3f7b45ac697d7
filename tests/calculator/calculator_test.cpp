// The calculator window driven as a user drives it: text in the input line,
// keys sent to the line, clicks on its buttons and its variable list.
#include "calculator/form13.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <chrono>
#include <clocale>
#include <filesystem>
#include <memory>
#include <thread>

#include "calculator/calc.h"
#include "environment/paths.h"
#include "formula/numvars.h"
#include "formula/shared.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "support/form_fixture.h"
#include "support/reset_modules.h"
#include "support/temp_dir.h"

namespace {

using formula::vars;
using formula::VarIndex;
using Lines = std::vector<std::string>;

// Reads the shared variable table directly, so a test can compare the stored number itself, where
// the window shows it rounded to the set decimals.
double Var(char c) { return vars.NumVars[VarIndex(c)]; }

// Opens the window for each test and drives it with events sent straight to the input line.
// sendEvent returns only after the handler has run, so a result can be read at once without an
// event loop. form_ is the window under test; dialogs_ supplies the answers for its boxes and
// records each box shown.
class CalculatorWindow : public testsupport::FormTest<calculator::TForm13> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // Every test begins with one showing behind it. A test that needs a fresh showing calls Open()
    // again, which also locks and hides the variable list.
    Open();
  }
  // A key as the keyboard sends it to the input line; the line's text after it.
  std::string Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The event carries no text, so this suits keys the window acts on, not characters; Type sends
    // those.
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(form_->Edit1, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(form_->Edit1, &release);
    return form_->Text();
  }
  // Sends each character as a key press with text but no key code, so the line edit inserts it at
  // the caret or over a selection. SetText, by contrast, replaces the whole line.
  void Type(const std::string& text) {
    for (char c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QLatin1Char(c)));
      QApplication::sendEvent(form_->Edit1, &press);
    }
  }
  // Replaces the line, presses Return and gives back what the line then shows: the result or an
  // error text.
  std::string Enter(const std::string& line) {
    form_->SetText(line);
    return Press(Qt::Key_Return);
  }
};

// Error texts are compared to the last blank: a failed formula or command shows " Fehler " with a
// blank at both ends, a failed assignment " Fehler" with the leading one only. Plain results lose
// trailing zeros (14), command results keep their decimals (z = 9.00).
TEST_F(CalculatorWindow, EnterComputesFormulasAssignmentsAndCommands) {
  struct Case {
    const char* setup;  // entered first, on fresh variables
    const char* input;
    const char* shown;
  } cases[] = {
      // Formulas: trimmed values, the decimal comma, "^^" as "^".
      {"", "2+3*4", "14"},
      {"", "1/3", "0.33"},
      {"", "2,5*2", "5"},
      {"", "  2^^3 ", "8"},
      {"", "sqrt(2)", "1.41"},
      {"", "-0.001", "-0"},
      {"", "1/0", " Fehler "},
      {"", "2+", " Fehler "},
      {"a = 4", "A*a", "16"},
      // A single letter empties the line; blanks alone are left as they are.
      {"", "b", ""},
      {"", "   ", "   "},
      // Assignments both ways.
      {"", "a = 2", "2"},
      {"", "7 = b", "7"},
      {"", "C = 1/3", "0.33"},
      {"", "d =", "0"},
      {"", "ab = 3", " Fehler"},
      {"", "e = 1/0", " Fehler"},
      {"", "1 = 2", " Fehler"},
      // pfz: the factors, then "*1".
      {"", "pfz(360)", "z = 2*2*2*3*3*5*1"},
      {"", "pfz(101)", "z = 101*1"},
      {"", "pfz(-12)", "z = 2*2*3*1"},
      {"a = 12", "pfz(a)", "z = 2*2*3*1"},
      {"", "pfz(0)", " Fehler "},
      {"", "pfz(1.5)", " Fehler "},
      {"", "pfz(12", " Fehler "},
      {"", "pfz 12", " Fehler "},
      // qua: the calculator's own texts.
      {"", "qua(1,-3,2)", " x = 2.00, y = 1.00"},
      {"", "qua(1,2,5)", "z = -1.00 +/- i*2.00"},
      {"", "qua(0,2,-4)", "x = 2.00, y = 2.00"},
      {"", "qua(1,-2,1)", "x = 1.00, y = 1.00"},
      {"b = -3", "qua(1,b,2)", " x = 2.00, y = 1.00"},
      {"", "qua(0,0,1)", " Fehler "},
      {"", "qua(1,2)", " Fehler "},
      {"", "qua(1e-300,1e300,1)", " Fehler "},  // roots beyond the Double range
      // dif: n = 0, 1, 2 only.
      {"", "dif(x^2,1,3)", "z = 6.00"},
      {"", "dif(x^2,2,3)", "z = 2.00"},
      {"", "dif(sqrt(x),0,9)", "z = 3.00"},
      {"", "dif(x^2,2.4,3)", "z = 2.00"},
      {"", "dif(x^2,3,3)", " Fehler "},
      {"", "dif(sqrt(x),1,0)", " Fehler "},
      {"", "dif(x^2,1)", " Fehler "},
      {"", "dif(x^2,1,3", " Fehler "},
      // int: b > a; a sign change between nodes fails.
      {"", "int(x^2,0,3)", "z = 9.00"},
      {"a = 3", "int(x^2,0,a)", "z = 9.00"},
      {"", "int(x,-1,2)", " Fehler "},
      // nul: the zero of the n-th derivative; no zero ends in an error.
      {"", "nul(x^2-2,0,0,2)", "z = 1.41"},
      {"", "nul(x^3-3*x,1,0,2)", "z = 1.00"},
      {"", "nul(x^2+1,0,0,2)", " Fehler "},
      {"", "nul(x^2-2,3,0,2)", " Fehler "},
      {"", "nul(x^2-2,0,0)", " Fehler "},
      // kom: no comma is a decimal comma here.
      {"", "kom(5,2)", "z = 10.00"},
      {"", "kom(5,5)", "z = 1.00"},
      {"", "kom(5.4,2)", "z = 10.00"},
      {"", "kom(5,0)", " Fehler "},
      {"", "kom(2,5)", " Fehler "},
      {"", "kom(5,2,1)", " Fehler "},
      {"", "kom(3e9,1)", " Fehler "},
      {"", "kom(151,150)", " Fehler "},  // 151! is refused: no "z = 0.00"
      {"", "kom(200,1)", " Fehler "},
      // gau: one number; one comma is a decimal comma.
      {"", "gau(1,5)", "w = 0.43"},
      {"", "gau(-1.96)", "w = 0.48"},
      {"", "gau()", " Fehler "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setup) + " | " + c.input);
    // The reset comes before the setup, so neither a row's "a = 12" nor the X that a command
    // leaves behind can reach the next row.
    formula::ResetNumVars();
    if (*c.setup) Enter(c.setup);
    EXPECT_EQ(Enter(c.input), c.shown);
    // A failure in this table shows in the line only and opens no box. The streamed text is
    // evaluated only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.front().text;
    EXPECT_TRUE(form_->isVisible());
  }
}

TEST_F(CalculatorWindow, AssignmentsStoreUnroundedAndSelectTheirListLine) {
  Enter("c = 1/3");
  // Exact comparison is right here: the line shows 0.33, but the stored value must be the same
  // double as 1.0 / 3.
  EXPECT_EQ(Var('C'), 1.0 / 3);
  // Block numbers count from 0, so a is 0, c is 2 and z is 25.
  EXPECT_EQ(form_->RichEdit1->textCursor().blockNumber(), 2);
  EXPECT_EQ(form_->RichEdit1->document()->findBlockByNumber(2).text(), " c = 0.33");
  EXPECT_TRUE(form_->Edit1->hasSelectedText());
  Enter("5 = z");
  EXPECT_EQ(Var('Z'), 5);
  EXPECT_EQ(form_->RichEdit1->textCursor().blockNumber(), 25);
  // A failed assignment stores nothing.
  Enter("c = 1/0");
  EXPECT_EQ(Var('C'), 1.0 / 3);
  // The commands evaluate at points through X.
  Enter("dif(x^2,0,4)");
  // The command leaves its evaluation point in X, so a value the user had stored there is lost.
  EXPECT_EQ(Var('X'), 4);
}

// The box shows the bounds after the integrand, then "..." and how many there were. For
// int(x^2,1,b) the b appears as its value 0, giving "1,0...2"; with no bounds at all only "...0"
// is left.
TEST_F(CalculatorWindow, IntegralWithAFailedCheckShowsTheList) {
  struct Case {
    const char* input;
    const char* message;
  } cases[] = {
      {"int(x^2,3,1)", "3,1...2"},
      {"int(x^2,3,3)", "3,3...2"},
      {"int(x^2,1,2,3)", "1,2,3...3"},
      {"int(x^2,1,b)", "1,0...2"},
      {"int(x^2)", "...0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    dialogs_.shown.clear();
    // These failures show both the error text in the line and a box, unlike int(x,-1,2), whose
    // sign change puts only the error text in the line.
    EXPECT_EQ(Enter(c.input), " Fehler ");
    EXPECT_EQ(dialogs_.Messages(), Lines{c.message});
  }
}

TEST_F(CalculatorWindow, TypedKeysReachTheLineButEnterAndEscapeNeverClose) {
  Type("2+3");
  EXPECT_EQ(form_->Text(), "2+3");
  // Enter on the number pad arrives with KeypadModifier set, so the handler must not insist on a
  // key without modifiers.
  EXPECT_EQ(Press(Qt::Key_Enter, Qt::KeypadModifier), "5");
  Type("4*");  // the selected result is typed over
  form_->Edit1->end(false);
  Type("2");
  // F1 computes as Enter does: the line is "4*2" by now, hence 8.
  EXPECT_EQ(Press(Qt::Key_F1), "8");
  Enter("");
  EXPECT_EQ(form_->Text(), "");
  Press(Qt::Key_Escape);
  EXPECT_TRUE(form_->isVisible());
  // Nor on a button that has the focus.
  for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
    // Press sends only to the input line, so the button's events are built here.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(form_->Button3, &press);
    EXPECT_TRUE(form_->isVisible());
  }
  EXPECT_TRUE(dialogs_.shown.empty());
  // F2 does nothing, the help line notwithstanding.
  form_->SetText("7");
  EXPECT_EQ(Press(Qt::Key_F2), "7");
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(CalculatorWindow, EscapeStopsOnlyTheZeroSearchItIsPressedIn) {
  platform::InstallKeyLatch(QApplication::instance());
  // The search asks this hook whether to stop; PollKey answers from the key latch installed above.
  formula::EscapeHook = [] { return platform::PollKey(platform::LatchKey::Escape); };
  // Pressed before Enter: the search still finds its zero.
  Press(Qt::Key_Escape);
  EXPECT_EQ(Enter("nul(x^2-2,0,0,2)"), "z = 1.41");
  // Pressed while it searches.
  int polls = 0;
  // Called at each poll, so the key goes down in the middle of the search, at the third poll for
  // Escape, with no second thread or timing involved. Polls for other keys are not counted.
  platform::SetKeyPollHook([&](platform::LatchKey k) {
    if (k == platform::LatchKey::Escape && ++polls == 3) platform::FeedKeyDown(k);
  });
  EXPECT_EQ(Enter("nul(x^2-2,0,0,2)"), " Fehler ");
  // The hook refers to the local counter and must be gone before the test returns; the key is then
  // released so that the latch does not go on reporting it as held.
  platform::SetKeyPollHook(nullptr);
  platform::FeedKeyUp(platform::LatchKey::Escape);
  EXPECT_TRUE(form_->isVisible());
}

// An entry outside 0 to 14, or one that is no number, sets 2 decimals, while a cancelled box keeps
// the old value. Blanks around the number are accepted, and so is "$A", hexadecimal for 10.
TEST_F(CalculatorWindow, DecimalsBox) {
  struct Case {
    std::vector<std::string> answers;  // empty: the box is cancelled
    Qt::KeyboardModifiers mods;
    const char* line;
    int decimals;
    const char* shown;
  } cases[] = {
      {{"4"}, Qt::NoModifier, "3.14159", 4, "3.1416"},
      {{" 0 "}, Qt::ShiftModifier, "2.5", 0, "3"},
      {{"$A"}, Qt::AltModifier, "1", 10, "1.0000000000"},
      {{"14"}, Qt::NoModifier, "x", 14, "x"},
      {{"15"}, Qt::NoModifier, "1", 2, "1.00"},
      {{"-1"}, Qt::NoModifier, "1", 2, "1.00"},
      {{"drei"}, Qt::NoModifier, "1", 2, "1.00"},
      {{}, Qt::NoModifier, "1", 7, "1.0000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // 7 differs from the fallback of 2, so the rows can tell a cancelled box from a refused entry;
    // it is also the preset expected below.
    vars.DecimalPlaces = 7;
    dialogs_.shown.clear();
    dialogs_.answers.assign(c.answers.begin(), c.answers.end());
    form_->SetText(c.line);
    // The key reformats a number already in the line, 3.14159 to 3.1416 with 4 decimals, and
    // leaves other text such as "x" alone.
    EXPECT_EQ(Press(Qt::Key_F7, c.mods), c.shown);
    EXPECT_EQ(vars.DecimalPlaces, c.decimals);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].caption, " Dezimalstellen (0...14) ");
    // The text is compared as single-byte characters, \xFC being "ü". The escape ends where it
    // should because the l and r after it are not hexadecimal digits.
    EXPECT_EQ(dialogs_.shown[0].text, "g\xFCltig nur f\xFCr den aktuellen Aufruf des Rechners");
    EXPECT_EQ(dialogs_.shown[0].preset, "7");
    EXPECT_TRUE(form_->Edit1->hasSelectedText());
  }
  // The new decimals hold for the list and later results; Ctrl+F7 asks nothing.
  vars.NumVars[VarIndex('A')] = 2;
  dialogs_.shown.clear();
  dialogs_.answers = {"3"};
  Press(Qt::Key_F7);
  EXPECT_EQ(form_->RichEdit1->document()->findBlockByNumber(0).text(), " a = 2.000");
  EXPECT_EQ(form_->RichEdit1->textCursor().blockNumber(), 1);
  EXPECT_EQ(Enter("1/3"), "0.333");
  Press(Qt::Key_F7, Qt::ControlModifier);
  // Still the one box from the plain F7 above, since the list was not cleared in between.
  EXPECT_EQ(dialogs_.shown.size(), 1u);
}

// F8 adds the number in the line to the statistics and leaves the line as it was; F9 shows the
// count, the sum with Shift and the sum of squares with Ctrl. For 3, 4 and -10 these are 3, -3 and
// 9 + 16 + 100 = 125. The two refused entries must not raise the count.
TEST_F(CalculatorWindow, StatisticsKeys) {
  for (const char* v : {"3", " 4 ", "-1e1"}) {
    form_->SetText(v);
    EXPECT_EQ(Press(Qt::Key_F8), v);
  }
  form_->SetText("x");
  EXPECT_EQ(Press(Qt::Key_F8), " Fehler ");
  form_->SetText("2,5");  // no decimal comma here
  EXPECT_EQ(Press(Qt::Key_F8), " Fehler ");
  struct Case {
    Qt::KeyboardModifiers mods;
    const char* shown;
  } cases[] = {
      {Qt::NoModifier, "n = 3"},
      {Qt::ShiftModifier, "x = -3.00"},
      {Qt::ControlModifier, "y = 125.00"},
      {Qt::ShiftModifier | Qt::ControlModifier, "n = 3"},
      {Qt::AltModifier, "n = 3"},
      {Qt::ShiftModifier | Qt::KeypadModifier, "x = -3.00"},
  };
  // Shift with Ctrl, and Alt, fall back to the count, while the keypad flag is ignored and leaves
  // Shift in force.
  for (const Case& c : cases) EXPECT_EQ(Press(Qt::Key_F9, c.mods), c.shown) << c.mods;
  // The statistics last for the whole run, across showings.
  form_->hide();
  Open();
  EXPECT_EQ(Press(Qt::Key_F9), "n = 3");
}

TEST_F(CalculatorWindow, EditingKeysWithExactModifiers) {
  // F3 keeps the key text, F4 puts it over the selection.
  form_->SetText(" 2^^2+1 ");
  // Stores the line trimmed and with "^^" turned into "^", so F4 later gives back "2^2+1".
  Press(Qt::Key_F3, Qt::ShiftModifier);
  form_->SetText("");
  Press(Qt::Key_F3);  // an empty line keeps the memory
  form_->SetText("10-");
  form_->Edit1->end(false);
  EXPECT_EQ(Press(Qt::Key_F4), "10-2^2+1");
  form_->Edit1->selectAll();
  EXPECT_EQ(Press(Qt::Key_F4, Qt::ControlModifier), "2^2+1");

  // F11 and F12 replace the selection; the caret goes into the first "()".
  form_->SetText("2*");
  form_->Edit1->end(false);
  EXPECT_EQ(Press(Qt::Key_F11), "2*sqrt()");
  // Position 7 lies right behind "2*sqrt(", so the 9 typed next lands between the brackets, and
  // F12 adds "^2" behind it.
  EXPECT_EQ(form_->Edit1->cursorPosition(), 7);
  Type("9");
  EXPECT_EQ(Press(Qt::Key_F12), "2*sqrt(9^2)");
  EXPECT_EQ(Press(Qt::Key_F11, Qt::ControlModifier), "2*sqrt(9^2)");
  // Ctrl alone with F11 inserts nothing, but Shift and Ctrl together insert at the caret, which
  // still stands inside the brackets.
  EXPECT_EQ(Press(Qt::Key_F11, Qt::ShiftModifier | Qt::ControlModifier), "2*sqrt(9^2sqrt())");

  // Shift+F6 alone toggles the six command lines.
  const std::vector<QLabel*> commands = {form_->Label7,  form_->Label11, form_->Label12,
                                         form_->Label13, form_->Label14, form_->Label15};
  // isVisible() is true only while the window itself is showing, so this count depends on the
  // fixture having opened it.
  auto visible = [&] {
    int n = 0;
    for (QLabel* l : commands) n += l->isVisible();
    return n;
  };
  ASSERT_EQ(visible(), 6);
  Press(Qt::Key_F6);
  Press(Qt::Key_F6, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(visible(), 6);
  Press(Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(visible(), 0);
  // Label4 is not one of the six and must stay when they go.
  EXPECT_TRUE(form_->Label4->isVisible());
  Press(Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(visible(), 6);
}

TEST_F(CalculatorWindow, VariableListIsLockedUntilShiftF11) {
  vars.NumVars[VarIndex('C')] = 3;
  form_->Button3->click();
  EXPECT_EQ(dialogs_.Messages(), Lines{"Variablenspeicher gesperrt !"});
  EXPECT_FALSE(form_->RichEdit1->isVisible());
  form_->Button1->click();  // "Löschen" deletes nothing
  // The second box comes from "Löschen"; the first is still in the list.
  EXPECT_EQ(dialogs_.Messages().size(), 2u);
  EXPECT_EQ(Var('C'), 3);

  // This combination inserts "sqrt()" instead of unlocking, which is why the line is emptied next.
  // The check after Shift+F11 then shows that unlocking writes nothing into the line.
  Press(Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);  // not Shift alone
  form_->SetText("");
  Press(Qt::Key_F11, Qt::ShiftModifier);
  EXPECT_EQ(form_->Text(), "");
  dialogs_.shown.clear();
  form_->Button3->click();
  EXPECT_TRUE(dialogs_.shown.empty());
  ASSERT_TRUE(form_->RichEdit1->isVisible());
  EXPECT_EQ(form_->RichEdit1->document()->blockCount(), 26);
  EXPECT_EQ(form_->RichEdit1->document()->findBlockByNumber(2).text(), " c = 3.00");
  EXPECT_EQ(form_->RichEdit1->document()->findBlockByNumber(25).text(), " z = 0.00");

  // A click on a line starts an assignment to its variable.
  QTextEdit* list = form_->RichEdit1;
  // cursorRect() gives viewport coordinates, and a text edit receives its mouse events through the
  // viewport, so the click is sent there and not to the list widget.
  const QRect line = list->cursorRect(QTextCursor(list->document()->findBlockByNumber(2)));
  const QPointF at(line.center());
  QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &press);
  QApplication::sendEvent(list->viewport(), &release);
  EXPECT_EQ(form_->Text(), "c = ");
  // The caret stands behind the four characters of "c = ", so the 7 typed next completes the
  // assignment.
  EXPECT_EQ(form_->Edit1->cursorPosition(), 4);
  Type("7");
  Press(Qt::Key_Return);
  EXPECT_EQ(Var('C'), 7);

  // Every showing locks the list again and hides it.
  form_->hide();
  Open();
  EXPECT_FALSE(form_->RichEdit1->isVisible());
  EXPECT_EQ(form_->Label8->text(), "Speicher mit 26 Variable: < a bis z >");
  EXPECT_EQ(form_->Text(), "");
  dialogs_.shown.clear();
  form_->Button3->click();
  EXPECT_EQ(dialogs_.Messages(), Lines{"Variablenspeicher gesperrt !"});
}

// Closing computes the line and puts the result in CalcResult as text. Unlike Enter it keeps the
// trailing zeros, so 2*3 gives "6.00", and it leaves the formula in the line. A single letter
// gives "0" whatever its case and empties the line. For 100/3, 15 significant digits fill 13
// decimals, and the 14th is a padded zero.
TEST_F(CalculatorWindow, ClosingHandsBackTheLine) {
  struct Case {
    const char* line;
    int decimals;
    const char* result;
    const char* lineAfter;
  } cases[] = {
      {"sqrt(2)", 2, "1.41", "sqrt(2)"},
      {"1/3", 4, "0.3333", "1/3"},
      {"100/3", 14, "33.33333333333330", "100/3"},  // 15 significant digits
      {" 2.50 ", 2, "2.50", " 2.50 "},  // a plain number as typed
      {"-1e3", 2, "-1e3", "-1e3"},
      {"a", 2, "0", ""},
      {"Q", 2, "0", ""},
      {"", 2, "", ""},
      // An error text or a failing formula hands back nothing.
      {" Fehler ", 2, "", " Fehler "},
      {" Fehler", 2, "", " Fehler"},
      {"z = 2*2*3*1", 2, "", "z = 2*2*3*1"},
      {"1/0", 2, "", "1/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Open();
    vars.DecimalPlaces = c.decimals;
    // A leftover value that no row expects: where the result should be empty, the window must have
    // cleared it and not merely left it alone.
    vars.CalcResult = "alt";
    form_->SetText(c.line);
    form_->Button2->click();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(vars.CalcResult, c.result);
    EXPECT_EQ(form_->Text(), c.lineAfter);
  }
  // Closed by the window manager: the same.
  Open();
  form_->SetText("2*3");
  // Takes the way past the button, which must hand back the result too.
  form_->close();
  EXPECT_EQ(vars.CalcResult, "6.00");
}

TEST_F(CalculatorWindow, NumbersReadTheSameUnderAGermanLocale) {
  // Copied into a string because a later setlocale call may overwrite the buffer the pointer
  // refers to.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
  const QLocale qtSaved;
  // Qt keeps a default locale of its own beside the C library's, so both are switched to German.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(Enter("1.5*2"), "3");
  EXPECT_EQ(Enter("1,5*2"), "3");
  form_->SetText("2.5");
  Press(Qt::Key_F8);
  // One value was added, so the sum is that value, shown with a point despite the locale.
  EXPECT_EQ(Press(Qt::Key_F9, Qt::ShiftModifier), "x = 2.50");
  form_->SetText("2.5");
  form_->Button2->click();
  EXPECT_EQ(vars.CalcResult, "2.5");
  Open();
  form_->SetText("2,5");  // not a number with "." as its mark, and no formula
  form_->Button2->click();
  EXPECT_EQ(vars.CalcResult, "");
  // Both locales hold for the whole process and would otherwise carry over into the tests that
  // follow.
  QLocale::setDefault(qtSaved);
  std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(CalculatorWindow, DesktopCalculatorKey) {
  // A name that cannot be started, so the key must report failure, keep the line and select it.
  env::paths.CalculatorPrograms = {"korvana-no-such-calculator"};
  form_->SetText("12");
  EXPECT_EQ(Press(Qt::Key_F10), "12");
  EXPECT_EQ(dialogs_.Messages(), Lines{"Calculator nicht gefunden"});
  EXPECT_TRUE(form_->Edit1->hasSelectedText());

  // The first one that starts; its name goes to no shell.
  testsupport::TempDir dir;
  // The blank in the name would split it in two if a shell read it unquoted.
  const std::string program = dir.Join("my calc");
  // The script writes its marker next to itself, found through $0, so the check does not depend on
  // the working directory.
  dir.Write("my calc", "#!/bin/sh\necho started > \"$(dirname \"$0\")/marker\"\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  env::paths.CalculatorPrograms = {"korvana-no-such-calculator", program, "/bin/false"};
  dialogs_.shown.clear();
  Press(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_TRUE(dialogs_.shown.empty());
  // The started program runs on its own, so its marker is awaited for up to 200 times 10 ms, about
  // 2 seconds.
  for (int i = 0; i < 200 && !dir.Exists("marker"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(dir.Read("marker"), "started\n");

  // An empty list ends in the same message as a list in which nothing starts.
  env::paths.CalculatorPrograms.clear();
  Press(Qt::Key_F10);
  EXPECT_EQ(dialogs_.Messages(), Lines{"Calculator nicht gefunden"});
}

// The window is half the screen's width, at most 800, and its height is 25/32 of that: 1024 gives
// 512 by 400, while 1920 stops at 800 by 625. A higher dpi changes the line's font, 14 to 12
// points at 1280 by 1024, but not the window.
TEST(CalculatorLayout, WindowHoldsItsControlsOnEveryScreen) {
  struct Case {
    platform::ScreenInfo screen;
    QSize size;
    double lineFont;
  } cases[] = {
      {{1024, 768, 96}, {512, 400}, 14},
      {{1280, 1024, 96}, {640, 500}, 14},
      {{1600, 1200, 96}, {800, 625}, 16.5},
      {{1920, 1080, 96}, {800, 625}, 14},
      {{1280, 1024, 120}, {640, 500}, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    // Set before the form is constructed, because the size is checked without ever showing the
    // window.
    platform::SetScreen(c.screen);
    calculator::TForm13 form;
    EXPECT_EQ(form.size(), c.size);
    EXPECT_DOUBLE_EQ(form.Edit1->font().pointSizeF(), c.lineFont);
    EXPECT_EQ(form.Edit1->text(), "0");
    // Only direct children are compared: geometry() is relative to the parent, so for deeper
    // widgets it would not be in the form's coordinates.
    for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      EXPECT_TRUE(form.rect().contains(w->geometry())) << w->metaObject()->className();
    }
  }
  // Drops the screen set here, so that later tests in the process do not inherit it.
  platform::SetScreen(std::nullopt);
}

}  // namespace
