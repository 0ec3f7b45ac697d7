/*
 * Checks the script statements that ask the user something: which window they show, what they
 * store from the answer, and which flags they leave in script::store. Most tests put a
 * ScriptedDialogs in place of the windows; its answers queue plays the user and its shown list
 * records the requests. Others call the handlers of Form27 and Form28 directly, or open real
 * windows and let a timer, started before the blocking call, press the buttons. The flags, number
 * variables and form pointers are global, so a test clears a flag before it checks the same flag
 * again.
 */
#include "script/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdlib>
#include <optional>

#include "calculator/form13.h"
#include "formula/numvars.h"
#include "formula/shared.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "script/forms.h"
#include "script/graphic.h"
#include "script/hostwindow.h"
#include "script/store.h"
#include "support/reset_modules.h"

namespace {

using formula::vars;
using formula::VarIndex;

double Var(char c) { return vars.NumVars[VarIndex(c)]; }

// Puts the shared state into a known condition for every test and lets the statements be called
// with plain literals. The wrappers pass on the statement's result: true when the answer was
// taken, false when it was refused or the run is to end.
class Dialogs : public ::testing::Test {
 protected:
  platform::ScriptedDialogs d;
  // Optional, so that SetUp can install d last and a test can swap in other dialogs. Declared
  // after d, it is also destroyed before the object it was built from.
  std::optional<platform::ScopedDialogs> scoped;
  void SetUp() override {
    testsupport::ResetModules();
    platform::SetScreen(platform::ScreenInfo{1024, 768, 96});
    script::Host();
    // A graphic of 30 by 30 pixels keeps the pixel loops short and puts the origin at (15, 15).
    script::SetGraphicSize(30);
    script::store.ScriptRunning = true;
    formula::vars.NumberWidth = 12;
    formula::vars.DecimalPlaces = 2;
    scoped.emplace(d);
  }
  void TearDown() override {
    // The scripted dialogs go first, then the forms a test may have left in the global pointers.
    // The hook is cleared because a test's lambda holds references to locals that are gone by now.
    scoped.reset();
    delete script::Form27;
    script::Form27 = nullptr;
    delete script::Form28;
    script::Form28 = nullptr;
    script::ShowCalculatorHook = nullptr;
    testsupport::ResetModules();
    platform::SetScreen(std::nullopt);
  }
  bool Select(std::string text) { return script::SelectStatement(text); }
  bool Invar(std::string text) { return script::InvarStatement(text); }
  bool Input2(std::string text) { return script::Input2Statement(text); }
  bool Input3(std::string text) { return script::Input3Statement(text); }
  // Marks one pixel in a colour other than white; Cleared() looks at the same pixel, so it is true
  // only after the graphic was wiped.
  void Dirty() { script::HostCanvas().SetPixel(1, 1, 0xFF0000); }
  bool Cleared() { return script::HostCanvas().Pixel(1, 1) == platform::kWhite; }
  // Needs at least one shown window: back() on an empty list is undefined.
  const platform::ShownDialog& Last() { return d.shown.back(); }
};

TEST_F(Dialogs, SelectSetsTheVariableAndZeroClearsTheGraphic) {
  // The column count is what the box must be given, not what the text says: "s,12" and "s,1" both
  // give 1. The answer "0" clears the graphic in the first case, with count 4, but not in the
  // third, where the count fell back to 1.
  struct Case {
    const char* text;
    const char* answer;
    char var;
    double value;
    int count;
    bool cleared;
  } cases[] = {
      {" Add    Sub    Mul    Div    End: w,4", "0", 'w', 0, 4, true},
      {" Add    Sub    Mul    Div    End: w,4", "3", 'w', 3, 4, false},
      {"Text: s,12", "0", 's', 0, 1, false},  // outside 2..9: one button and "0"
      {"Text: s,1", "1", 's', 1, 1, false},
      {"Nur: 1,3", "2", 0, 0, 3, false},       // not a letter: nothing stored
  };
  for (const Case& c : cases) {
    // Every entry (the unused 0 too) set apart, so any write shows.
    for (int i = 0; i < 27; ++i) vars.NumVars[i] = 9 + i;
    // Marked anew in each round, because the first case wipes the graphic and Cleared() would then
    // be true for the cases after it.
    Dirty();
    d.answers = {c.answer};
    ASSERT_TRUE(Select(c.text)) << c.text;
    EXPECT_EQ(Last().kind, "select");
    EXPECT_EQ(Last().caption, "Auswahlbox");
    EXPECT_EQ(Last().text, std::string(c.text).substr(0, std::string(c.text).find(':')));
    EXPECT_EQ(Last().preset, std::to_string(c.count));
    // The named letter takes the choice; nothing else is written.
    for (int i = 0; i < 27; ++i) {
      // A var of 0 stands for "nothing stored"; testing it first also keeps VarIndex from being
      // called with a character that is no letter.
      const bool chosen = c.var && i == VarIndex(c.var);
      EXPECT_EQ(vars.NumVars[i], chosen ? c.value : 9 + i) << c.text << ", entry " << i;
    }
    EXPECT_EQ(Cleared(), c.cleared) << c.text;
    EXPECT_FALSE(script::store.ScriptAbort);
  }
}

TEST_F(Dialogs, SelectEscapeAndMalformedTexts) {
  d.answers = {"<esc>"};
  EXPECT_FALSE(Select("Wahl: a,3"));
  EXPECT_TRUE(script::store.ScriptAbort);
  EXPECT_EQ(script::store.SelectResult, -1);
  EXPECT_TRUE(script::store.SelectCancelled);

  // Without ":" or "," nothing is shown and the run must end rather than ask for ever.
  for (const char* text : {"Wahl a,3", "Wahl: a 3"}) {
    // Cleared in each round, since the flag is still set from the Escape or the text before and
    // the check below would pass without the statement doing anything.
    script::store.ScriptAbort = false;
    d.shown.clear();
    EXPECT_FALSE(Select(text));
    EXPECT_TRUE(d.shown.empty());
    EXPECT_TRUE(script::store.ScriptAbort);
  }
  // A count that is no integer: the standard message, and the run ends.
  script::store.ScriptAbort = false;
  EXPECT_FALSE(Select("Wahl: a,drei"));
  // The text is Latin-1, one byte for the umlaut. The escape \xFC ends by itself because the l
  // after it is no hex digit.
  EXPECT_EQ(d.Messages().back(), "'drei' ist kein g\xFCltiger Integerwert");
  EXPECT_TRUE(script::store.ScriptAbort);
}

TEST_F(Dialogs, InvarPresetsAnswersAndPiShortcuts) {
  vars.NumVars[VarIndex('a')] = 2.5;
  vars.NumVars[VarIndex('b')] = 3;
  // The bar separates the cells. The first gives 6.2832, twice the four-decimal 3.1416 and not
  // 6.283185; in the second the comma is a decimal point, so b becomes 1.5.
  d.answers = {"2*PI|1,5"};
  ASSERT_TRUE(Invar("\"Werte eingeben: a, b"));
  EXPECT_EQ(Last().kind, "dataentry");
  EXPECT_EQ(Last().caption, "Dateneingabe (Tab/Ret/Esc/Ok)");
  EXPECT_EQ(Last().text, "Werte eingeben");
  // 2.5 is written with the two decimals in force, while the whole number 3 stays without any.
  EXPECT_EQ(Last().preset, "2.50|3");
  EXPECT_DOUBLE_EQ(Var('a'), 6.2832);
  EXPECT_DOUBLE_EQ(Var('b'), 1.5);
  // The prompt has no "?", so a double click in the grid would not open the calculator; the prompt
  // "c?" further down sets the flag.
  EXPECT_FALSE(script::store.CalcOnDblClick);

  const std::pair<const char*, double> shortcuts[] = {
      {"pi/1", 3.1416}, {"PI/2", 1.5708}, {"pi/3", 1.0472}, {"pi/4", 0.7854}, {"pi/6", 0.5236}};
  for (auto [answer, value] : shortcuts) {
    d.answers = {answer};
    ASSERT_TRUE(Invar("x")) << answer;
    EXPECT_DOUBLE_EQ(Var('x'), value) << answer;
  }
  // A digit after the shortcut makes it another number: refused, not 1.57082.
  d.answers = {"pi/12"};
  // A known value beforehand shows that the refused answer leaves x alone.
  vars.NumVars[VarIndex('x')] = 7;
  EXPECT_FALSE(Invar("x"));
  EXPECT_EQ(Var('x'), 7);
  EXPECT_EQ(d.shown.back().kind, "notice");
  EXPECT_EQ(d.shown.back().text, "Falsche Eingabe");
  d.answers = {"PI/2|pi/4"};
  ASSERT_TRUE(Invar("x,y"));
  EXPECT_DOUBLE_EQ(Var('x'), 1.5708);
  EXPECT_DOUBLE_EQ(Var('y'), 0.7854);
  // Without ":" the text is prompt and names; with 0 decimals presets are whole.
  formula::vars.DecimalPlaces = 0;
  vars.NumVars[VarIndex('c')] = 2.6;
  d.answers = {"7"};
  ASSERT_TRUE(Invar("c?"));
  EXPECT_EQ(Last().text, "c?");
  EXPECT_EQ(Last().preset, "");  // "c?" is no number
  EXPECT_TRUE(script::store.CalcOnDblClick);
  // Set again so that the preset below comes from 2.6, rounded to 3 with no decimals, whatever the
  // call before stored in c.
  vars.NumVars[VarIndex('c')] = 2.6;
  d.answers = {"7"};
  ASSERT_TRUE(Invar("c"));
  EXPECT_EQ(Last().preset, "3");
  EXPECT_EQ(Var('c'), 7);
}

TEST_F(Dialogs, InvarRefusesWrongAnswers) {
  const char* bad[] = {"pi", "1| ", "1/2|3", "abc|1", " | "};
  for (const char* answer : bad) {
    d.shown.clear();
    d.answers = {answer};
    EXPECT_FALSE(Invar("Zwei: a,b")) << answer;
    // Two windows: the grid at index 0, then the notice at index 1.
    ASSERT_EQ(d.shown.size(), 2u) << answer;
    EXPECT_EQ(d.shown[1].kind, "notice");
    EXPECT_EQ(d.shown[1].text, "Falsche Eingabe");
    EXPECT_EQ(d.shown[1].caption, "<Esc><ok>");
    // A wrong answer does not end the run, so the statement can be asked again; Escape and a text
    // that can never succeed do set the flag.
    EXPECT_FALSE(script::store.ScriptAbort);
  }
  // Escape in the grid aborts.
  d.answers = {"<esc>1|2"};
  EXPECT_FALSE(Invar("Zwei: a,b"));
  EXPECT_TRUE(script::store.ScriptAbort);
  // An empty text can never succeed: notice and the run ends.
  script::store.ScriptAbort = false;
  d.shown.clear();
  EXPECT_FALSE(Invar(""));
  EXPECT_EQ(d.shown.at(0).text, "Falsche Eingabe");
  EXPECT_TRUE(script::store.ScriptAbort);
}

TEST_F(Dialogs, Input2And3EnterPoints) {
  // Points are stored by the place of their letter, counted from A = 1: P is 16, and R further
  // down is 18.
  script::store.Points2D[16] = {1, 2.25};  // P
  d.answers = {"3/4| "};  // both coordinates in the first cell
  // The quote, the blank and the small letter do not matter: the window names the point P.
  ASSERT_TRUE(Input2("\"p "));
  EXPECT_EQ(Last().text, "Koordinaten von Punkt (Vektor) P");
  EXPECT_EQ(Last().preset, "1|2.25");
  EXPECT_EQ(script::store.Points2D[16].X, 3);
  EXPECT_EQ(script::store.Points2D[16].Y, 4);
  EXPECT_FALSE(script::store.Point3DMode);
  // No mark while the graphic is not in use.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(script::HostCanvas().Pixel(x, y), platform::kWhite);

  // From here on an entered point is marked. The canvas was just found white all over, so a
  // coloured pixel at (15, 14), one above the centre, must come from the mark for Q at the origin.
  script::SetGraphicInUse();
  d.answers = {"0|0"};
  ASSERT_TRUE(Input2("Q"));
  EXPECT_NE(script::HostCanvas().Pixel(15, 14), platform::kWhite);  // the cross at (15, 15)

  d.answers = {"1|2|3,5"};
  ASSERT_TRUE(Input3("R"));
  EXPECT_EQ(Last().preset, "0|0|0");
  EXPECT_EQ(script::store.Points3D[18].Z, 3.5);
  EXPECT_TRUE(script::store.Point3DMode);
}

TEST_F(Dialogs, Input2Failures) {
  d.answers = {"1| "};
  EXPECT_FALSE(Input2("P"));
  EXPECT_EQ(Last().text, "Falsche Eingabe");
  EXPECT_FALSE(script::store.ScriptAbort);

  // A name that does not give two values: an evaluation error, and the run ends.
  formula::vars.ScriptError = false;
  d.shown.clear();
  // "1" evaluates to a single number where a point needs two, so the failure comes before any
  // window opens.
  EXPECT_FALSE(Input2("1"));
  EXPECT_TRUE(d.shown.empty());
  EXPECT_TRUE(formula::vars.ScriptError);
  EXPECT_TRUE(script::store.ScriptAbort);

  script::store.ScriptAbort = false;
  EXPECT_FALSE(Input3(""));
  EXPECT_EQ(Last().text, "Falsche Eingabe");
  EXPECT_TRUE(script::store.ScriptAbort);

  script::store.ScriptAbort = false;
  d.answers = {"<esc>"};
  EXPECT_FALSE(Input2("P"));
  EXPECT_TRUE(script::store.ScriptAbort);
}

TEST_F(Dialogs, IntexAnswers) {
  formula::vars.Funtex1 = "x^2";
  d.answers = {"  sin(x) "};
  // A blank prompt is replaced by "Formel", the current formula is the preset, and the answer is
  // stored without its outer blanks.
  script::Intex1Statement("  ");
  EXPECT_EQ(Last().caption, "Text eingeben");
  EXPECT_EQ(Last().text, "Formel");
  EXPECT_EQ(Last().preset, "x^2");
  EXPECT_EQ(formula::vars.Funtex1, "sin(x)");
  EXPECT_EQ(script::store.LastIntex1, "sin(x)");
  EXPECT_FALSE(script::store.RepeatFlag);

  // The capital W is an ordinary formula text; only the small w below calls back the last one.
  d.answers = {"W"};
  script::Intex1Statement("f(x) =");
  EXPECT_EQ(Last().text, "f(x) =");
  EXPECT_EQ(formula::vars.Funtex1, "W");
  EXPECT_EQ(script::store.LastIntex1, "W");

  // Made different from Funtex1, which still holds "W", so the x+1 found afterwards can only come
  // from the recall.
  script::store.LastIntex1 = "x+1";
  d.answers = {"w"};
  script::Intex1Statement("f");
  EXPECT_EQ(formula::vars.Funtex1, "x+1");
  EXPECT_TRUE(script::store.RepeatFlag);

  // Closing without the button keeps the preset as the answer.
  d.answers = {"<cancel>"};
  script::Intex1Statement("f");
  EXPECT_EQ(formula::vars.Funtex1, "x+1");
  EXPECT_FALSE(script::store.InputCancelled);

  d.answers = {" "};
  script::Intex2Statement("g");
  EXPECT_TRUE(script::store.InputCancelled);

  script::store.InputCancelled = false;
  d.answers = {"<esc>cos(x)"};
  script::Intex2Statement("g");
  EXPECT_TRUE(script::store.ScriptAbort);
  EXPECT_FALSE(script::store.ScriptRunning);
  EXPECT_EQ(script::store.Funtex2, "");

  // Only the abort flag is cleared. ScriptRunning is still false from the Escape, and the
  // statement takes the answer all the same.
  script::store.ScriptAbort = false;
  d.answers = {"cos(x)"};
  script::Intex2Statement("g");
  EXPECT_EQ(script::store.Funtex2, "cos(x)");
  EXPECT_EQ(script::store.LastIntex2, "cos(x)");
}

TEST_F(Dialogs, NoticeAndMessageWidth) {
  script::ShowNotice("Weiter");
  EXPECT_EQ(Last().kind, "notice");
  EXPECT_EQ(Last().caption, "<Esc><ok>");
  // A notice takes only answers meant for it.
  d.answers = {"x^2"};
  EXPECT_TRUE(script::MessageDialog("c", "t"));
  // The formula is still in the queue: the notice was confirmed without using it up.
  EXPECT_EQ(d.answers.size(), 1u);
  d.answers = {"<close>"};
  EXPECT_FALSE(script::MessageDialog("c", "t"));
  d.answers = {"<f2>"};
  // This answer confirms the notice and also leaves F2 pressed for the next PollKey, as a real key
  // would.
  EXPECT_TRUE(script::MessageDialog("c", "t"));
  EXPECT_TRUE(platform::PollKey(platform::LatchKey::F2));
  EXPECT_FALSE(platform::PollKey(platform::LatchKey::Escape));

  EXPECT_EQ(script::MessageWidthChars("0123456789"), 16);
  EXPECT_EQ(script::MessageWidthChars(std::string(30, 'x')), 30);
  // A line counts with the CR that ends it: 20 + 1 = 21.
  EXPECT_EQ(script::MessageWidthChars(std::string(20, 'x') + "\rab"), 21);
  // Here the whole text counts: 2 + 1 + 30 = 33.
  EXPECT_EQ(script::MessageWidthChars("ab\r" + std::string(30, 'x')), 33);  // no long line ends with CR
}

// --- The two windows driven through their handlers ---

TEST_F(Dialogs, DataEntryGridEnterAndCollect) {
  script::Form27 = new script::TForm27;
  script::TForm27& f = *script::Form27;
  // In the preset list the comma separates cells, so "1,,x" leaves the middle one empty; within a
  // cell it is a decimal point.
  script::PrepareDataEntry(1, 3, "a,b,c", "Drei Werte", "1,,x");
  EXPECT_EQ(f.CellCount(), 3);
  EXPECT_EQ(f.Cell(0), "1");
  EXPECT_EQ(f.Cell(2), "x");
  f.FormActivate();
  EXPECT_EQ(f.CurrentCol(), 0);

  f.SetCell(0, "1,5");
  // Enter checks the current cell. A number is rewritten with a point and the next cell becomes
  // current; other text is wiped and the cell stays current. After the last cell the button gets
  // the focus and the column goes back to 0.
  f.StringGrid1KeyPress('\r');
  EXPECT_EQ(f.Cell(0), "1.5");
  EXPECT_EQ(f.CurrentCol(), 1);
  f.SetCell(1, "abc");
  f.StringGrid1KeyPress('\r');
  EXPECT_EQ(f.Cell(1), "");
  EXPECT_EQ(f.CurrentCol(), 1);
  f.SetCell(1, "-2e1");
  f.StringGrid1KeyPress('\r');
  f.SetCell(2, "3");
  f.StringGrid1KeyPress('\r');
  EXPECT_TRUE(f.ButtonFocused());
  EXPECT_EQ(f.CurrentCol(), 0);

  // A double click without "?" pastes the calculator's value and opens nothing.
  int opened = 0;
  // Plays the calculator: counts its openings and leaves a result. That tells a paste of the old
  // value (7.5) from one after opening (42).
  script::ShowCalculatorHook = [&] {
    ++opened;
    formula::vars.CalcResult = "42";
  };
  formula::vars.CalcResult = "7.5";
  script::store.CalcOnDblClick = false;
  f.SetCurrentCol(2);
  f.StringGrid1DblClick();
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(f.Cell(2), "7.5");
  script::store.CalcOnDblClick = true;
  f.StringGrid1DblClick();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(f.Cell(2), "42");

  f.SetCell(1, " 2,5 ");
  // Collects the cells into one text joined by commas, which is why 2,5 must become 2.5 first. The
  // cells are then set to a blank.
  f.Button1Click();
  EXPECT_EQ(script::store.DataEntryResult, "1.5,2.5,42");
  EXPECT_EQ(f.Cell(0), " ");
}

// The real grid and the real calculator, as an invar with "?" shows them.
TEST_F(Dialogs, GridDoubleClickHandsTheCalculatorsValueToTheCell) {
  // The program's own grid; every other window still answers from a queue.
  struct RealGrid : platform::ScriptedDialogs {
    std::vector<std::string> DataEntry(const platform::DataEntryRequest& r) override {
      // The qualified call skips the scripted answer and runs the base class's own grid.
      return platform::Dialogs::DataEntry(r);
    }
  } dialogs;
  // emplace ends the fixture's dialogs before it installs these. They are a local of this test,
  // hence the reset at its end, before TearDown could do it.
  scoped.emplace(dialogs);
  script::Form27 = new script::TForm27;
  script::RegisterScriptForms();
  calculator::TForm13 calc;
  calculator::Form13 = &calc;
  // Runs step once w is shown; the steps run inside the windows' own loops.
  auto whenShown = [](QWidget* w, std::function<void()> step) {
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, w, step] {
      if (!w->isVisible()) return;
      // Stopped before the step runs: the step may open another window with its own event loop, in
      // which this timer would fire again.
      t->stop();
      t->deleteLater();
      step();
    });
    t->start(10);
  };
  auto calculate = [&](const std::string& line) {
    // Arranged before the double click, because sendEvent returns only after the calculator has
    // closed; the cell read afterwards holds the result.
    whenShown(&calc, [&calc, line] {
      calc.SetText(line);
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(calc.Edit1, &enter);
      calc.Button2->click();
    });
    QWidget* cell = script::Form27->StringGrid1->cellWidget(0, 0);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), cell->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cell, &dbl);
    return script::Form27->Cell(0);
  };
  std::vector<std::string> cells;
  // Set up ahead of Invar, which blocks until the click on Button1 closes the grid.
  whenShown(script::Form27, [&] {
    cells.push_back(calculate("3*4"));
    // Closed on an error text: nothing comes back and the cell keeps its value.
    cells.push_back(calculate("1/0"));
    script::Form27->Button1->click();
  });
  EXPECT_TRUE(Invar("Preis? : a"));
  EXPECT_EQ(cells, (std::vector<std::string>{"12", "12"}));
  EXPECT_EQ(Var('a'), 12);
  // No request reached the queue, so there was no notice about a wrong entry either.
  EXPECT_TRUE(dialogs.shown.empty());
  // calc lives on this test's stack, so the global pointer must not outlive it.
  calculator::Form13 = nullptr;
  platform::SetScriptForms(nullptr);
  scoped.reset();
}

TEST_F(Dialogs, SelectionBoxButtonsAndResults) {
  script::Form28 = new script::TForm28;
  script::TForm28& f = *script::Form28;
  script::store.SelectCount = 4;
  script::store.SelectText = "Wahl";
  f.FormActivate();
  // One button for each choice and a last one for 0: index 2 gives 3, and index 4 gives 0.
  ASSERT_EQ(f.ButtonCount(), 5);
  EXPECT_EQ(f.ButtonCaption(0), "1");
  EXPECT_EQ(f.ButtonCaption(3), "4");
  EXPECT_EQ(f.ButtonCaption(4), "0");
  f.RadioGroup1Click(2);
  EXPECT_EQ(script::store.SelectResult, 3);
  f.FormActivate();
  f.RadioGroup1Click(4);
  EXPECT_EQ(script::store.SelectResult, 0);
  f.FormActivate();
  f.FormClose();  // closed without a choice
  EXPECT_EQ(script::store.SelectResult, 0);
  f.FormActivate();
  f.FormKeyUp(Qt::Key_Escape);
  EXPECT_EQ(script::store.SelectResult, -1);
  EXPECT_TRUE(script::store.SelectCancelled);
  script::store.SelectCount = 1;
  f.FormActivate();
  EXPECT_EQ(f.ButtonCount(), 2);
}

}  // namespace

// A script's notice belongs to the show window and opens in front of it,
// also when no window is active (the dialog before it has just closed).
TEST(DialogWindows, NoticeOpensInFrontOfTheMainWindow) {
  QWidget main;
  main.show();
  platform::SetStaysOnTop(&main, true);
  platform::SetDialogParent(&main);
  // The window before it was active and has just gone.
  QWidget before;
  before.show();
  before.activateWindow();
  // Lets the activation and then the hiding take effect, so that really no window is active when
  // the notice opens.
  QApplication::processEvents();
  before.hide();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  script::Host();
  script::RegisterScriptForms();
  bool checked = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* notice = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!notice) return;
    // ShowNotice blocks, so the checks run from this timer inside its loop. It stops at the first
    // hit, and accept() lets ShowNotice return.
    poll.stop();
    EXPECT_EQ(notice->parentWidget(), &main);
    EXPECT_FALSE(main.windowFlags() & Qt::WindowStaysOnTopHint);
    checked = true;
    notice->accept();
  });
  poll.start(10);
  script::ShowNotice("Pause");
  EXPECT_TRUE(checked);
  // The flag was off while the notice was open, or the main window would have covered it, and must
  // be back afterwards.
  EXPECT_TRUE(main.windowFlags() & Qt::WindowStaysOnTopHint);
  platform::SetScriptForms(nullptr);
  // main is a local, so it must not stay registered as the parent of later dialogs.
  platform::SetDialogParent(nullptr);
  delete script::Form2;
  script::Form2 = nullptr;
}

// The real windows, shown and photographed when asked:
// KORVANA_DIALOG_PNG_DIR=/tmp/dlg (run under a display to look at them).
TEST(DialogWindows, LookWhenAsked) {
  const char* dir = std::getenv("KORVANA_DIALOG_PNG_DIR");
  if (!dir) GTEST_SKIP() << "set KORVANA_DIALOG_PNG_DIR to photograph the dialogs";
  script::Host();
  script::store.DialogLeft = 100;
  script::store.DialogTop = 100;
  script::Form27 = new script::TForm27;
  script::Form28 = new script::TForm28;
  script::RegisterScriptForms();
  int shot = 0;
  // Must be called before each blocking window: 400 ms later it saves the modal one under the next
  // number and accepts it, so the test goes on without a user.
  auto photographNext = [&] {
    QTimer::singleShot(400, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      w->grab().save(QString::fromStdString(std::string(dir) + "/dialog" + std::to_string(++shot) + ".png"));
      if (auto* dlg = qobject_cast<QDialog*>(w)) dlg->accept();
    });
  };
  photographNext();
  script::ShowNotice("Die Aufgabe ist gel\xF6st.\rWeiter mit <Enter>");
  photographNext();
  std::string v = "x^2";
  script::InputDialog("Text eingeben", "Formel f(x) =", v);
  photographNext();
  script::PrepareDataEntry(1, 3, "a,b,c", "Werte eingeben", "1.5,2,3");
  script::ShowDataEntry();
  photographNext();
  script::store.SelectText = " Add    Sub    Mul    Div    End";
  script::store.SelectCount = 4;
  script::ShowSelectBox();
  platform::SetScriptForms(nullptr);
  delete script::Form27;
  script::Form27 = nullptr;
  delete script::Form28;
  script::Form28 = nullptr;
  // One picture each for the notice, the text input, the grid and the selection box.
  EXPECT_EQ(shot, 4);
}
