/*
 * Checks how a task page is rewritten and graded: bracket forms in a text that opens with "*" or
 * "+" turn into drawn numbers, computed values or answer gaps. TaskTest runs the scanner and
 * GradePage on plain text buffers, while TaskWindowTest goes through the form and its answer
 * fields. Both work on global stores for variables, gaps and the show, so every test is framed by
 * ResetAll. An ordinary scan clears the variables and grading evaluates the formulas anew, so a
 * test sets its variables between the two.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <regex>
#include <set>

#include "environment/tempfolder.h"
#include "formula/numvars.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/gaps.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show/tasks.h"
#include "support/temp_dir.h"
#include "show_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The calculator hook goes too, because tests put lambdas there that refer to their own locals and
// must not be called once those are gone.
void ResetAll() {
  showtest::ResetGapPageState();
  show::ShowCalculatorHook = nullptr;
  formula::vars.CalcResult.clear();
}

double Var(char c) { return formula::vars.NumVars[formula::VarIndex(c)]; }

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    platform::SetDialogs(&dialogs_);
    platform::SetRandomSeed(1234);
  }
  void TearDown() override {
    platform::SetDialogs(nullptr);
    ResetAll();
  }
  std::string Scan(const std::string& text) {
    show::StringTextBuffer buf(text);
    EXPECT_TRUE(show::ScanPageText(buf));
    return buf.Text();
  }
  platform::ScriptedDialogs dialogs_;
};

// Two items make an answer gap, four a draw, one a computed value; three or five stay as typed. A
// draw with hi below lo gives lo, so "*[x, 3, 1, 0]+[x+1]" draws 3, stores it and computes 3 + 1 =
// 4. Gaps print with two decimals unless a digit follows the sign; a lone value uses those of the
// last draw, or none, so 7/2 prints as 4.
TEST_F(TaskTest, BracketFormsRewriteThePage) {
  struct Case {
    std::string name, text, result;
    int answers;
  } cases[] = {
      {"hi equal to lo draws lo", "*[x, 5, 5, 0] und [y, x*2]", "*5 und [10.00 ]", 1},
      {"hi below lo draws lo", "*[x, 3, 1, 0]+[x+1]", "*3+4", 0},
      {"value without a draw has 0 decimals", "*[7/2]", "*4", 0},
      {"digit after * sets the decimals", "*3 [n, 1/3]", "*3 [0.333 ]", 1},
      {"letter after * keeps 2", "*x [n, 1/3]", "*x [0.33 ]", 1},
      {"+0 gives integers", "+0 [n, 7/2]", "+0 [4 ]", 1},
      {"three items stay, the scan goes on", "*[a, b, c] [2+3] [a,1,2,3,4]", "*[a, b, c] 5 [a,1,2,3,4]", 0},
      {"braces become gaps too", "*Menge {x} [n, 2*3]", "*Menge [x ] [6.00 ]", 1},
      {"unevaluable value prints 0", "*[x, 4, 4, 0] [1+]", "*4 0", 0},
      {"answer gap formula error still prints", "*[n, 1/0]", "*[0.00 ]", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAll();
    EXPECT_EQ(Scan(c.text), c.result);
    EXPECT_EQ(show::gapTest.PageGaps, c.answers);
    EXPECT_EQ(show::showState.TotalGaps, c.answers);
  }
  ResetAll();
  Scan("*[x, 5, 5, 0] [y, x*2]");
  EXPECT_EQ(Var('X'), 5);
  EXPECT_EQ(Var('Y'), 0);  // an answer gap stores nothing without a page script
  // Formulas are kept as text from index 1 up, to be evaluated again at grading; slot 0 stays
  // empty.
  EXPECT_EQ(show::taskTest.TaskFormulas, (Lines{"", "x*2"}));
  EXPECT_TRUE(show::showState.StarTaskPage);
  EXPECT_FALSE(show::showState.PlusTaskPage);
}

TEST_F(TaskTest, RandomDrawsAreInRangeStoredAndRepeatable) {
  const std::string page = "+2 Preis [p, 1, 10, 2] Euro, Menge [m, 1, 10, 0]: [s, p*m] Euro; doppelt [p*2]";
  // The upper bound is left out: 1 to 10 with two decimals gives 1.00 to 9.99, so one digit before
  // the point is enough. The last value prints without decimals although the page asks for 2,
  // because the draw of m before it had 0.
  std::regex shape(R"(\+2 Preis ([1-9]\.\d\d) Euro, Menge ([1-9]): \[(\d+\.\d\d) \] Euro; doppelt (\d+))");
  std::string first;
  for (int seed : {1, 2, 3, 99, 1234}) {
    ResetAll();
    platform::SetRandomSeed(seed);
    std::string out = Scan(page);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(out, m, shape)) << out;
    double p = std::stod(m[1]), q = std::stod(m[2]);
    // The variable must hold the rounded number the page prints; an unrounded one would make
    // products differ from what the reader can work out.
    EXPECT_DOUBLE_EQ(Var('P'), p);
    EXPECT_DOUBLE_EQ(Var('M'), q);
    EXPECT_EQ(m[3].str(), env::Trim(formula::FixedText(p * q, 10, 2)));
    EXPECT_EQ(m[4].str(), env::Trim(formula::FixedText(p * 2, 10, 0)));  // decimals of the last draw
    EXPECT_EQ(show::gapTest.PageGaps, 1);
    if (seed == 1) first = out;
  }
  ResetAll();
  platform::SetRandomSeed(1);
  EXPECT_EQ(Scan(page), first);

  // Every value 1..9 turns up; 10 never does.
  std::set<std::string> seen;
  // ResetAll leaves the random sequence running, so the 300 scans do not repeat one draw.
  for (int i = 0; i < 300; ++i) {
    ResetAll();
    seen.insert(Scan("*[k, 1, 10, 0]"));
  }
  EXPECT_EQ(seen, (std::set<std::string>{"*1", "*2", "*3", "*4", "*5", "*6", "*7", "*8", "*9"}));
}

TEST_F(TaskTest, PageScriptKeepsVariablesAndFuntexPagesUseTaskDecimals) {
  formula::vars.NumVars[formula::VarIndex('A')] = 3;
  Scan("*[b, a+1]");
  EXPECT_EQ(Var('A'), 0);  // cleared by the scan

  ResetAll();
  // A script page keeps the variables through the scan, so b = 3 + 1 = 4 shows as "[4.00 ]". Here
  // the gap also stores its value, which the next bracket doubles to 8.
  script::store.ShowScriptPage = true;
  formula::vars.NumVars[formula::VarIndex('A')] = 3;
  EXPECT_EQ(Scan("*[b, a+1] [b*2]"), "*[4.00 ] 8");
  EXPECT_EQ(Var('B'), 4);

  ResetAll();
  // With this flag a lone value takes the decimals of the page, 3 here; an ordinary page without a
  // draw would print none.
  script::store.ShowFuntexPage = true;
  EXPECT_EQ(Scan("*3 [1/3]"), "*3 0.333");
}

// A formula that fails leaves the old 6 in place and shows a message. A name that is no letter
// must touch none of the 26 slots, which count from 1.
TEST_F(TaskTest, SetFormulaVar) {
  show::SetFormulaVar('C', "2*3");
  EXPECT_EQ(Var('C'), 6);
  show::SetFormulaVar('C', "2*");
  EXPECT_EQ(Var('C'), 6);
  EXPECT_EQ(dialogs_.Messages(), (Lines{"Auswertungs-Fehler !"}));
  show::SetFormulaVar('1', "5");
  for (int i = 1; i <= 26; ++i)
    if (i != formula::VarIndex('C')) {
      EXPECT_EQ(formula::vars.NumVars[i], 0) << i;
    }
}

// One answer gap with formula f graded against the answer.
struct Graded {
  bool right;
  std::string expected;
};
// Scans a page with a single gap, such as "+2 [r, a+5.5]", and grades it with A = 7, so 12.5 is
// expected. ClozePage and GapCount are set by hand because no window does it here. Fields count
// from 0 but expected texts from 1.
Graded GradeOne(char kind, int decimals, const std::string& f, const std::string& answer) {
  ResetAll();
  formula::vars.NumVars[formula::VarIndex('A')] = 7;
  std::string text = std::string(1, kind) + std::to_string(decimals) + " [r, " + f + "]";
  show::StringTextBuffer buf(text);
  show::ScanPageText(buf);
  formula::vars.NumVars[formula::VarIndex('A')] = 7;  // the scan cleared it
  show::showState.ClozePage = true;
  show::gapTest.GapCount = 1;
  std::array<std::string, show::kMaxGapFields> fields;
  fields[0] = answer;
  auto r = show::GradePage(fields, {});
  return {r.message == "Richtige Antworten: 1 von 1", show::gapTest.ExpectedTexts[1]};
}

// On "+" pages the answer counts as a number, so 7, 7.0 and 7e0 all match 7.00; on "*" pages the
// decimals must be there, so 7 fails while +7.00 passes. With 0 decimals a/2 = 3.5 is listed as 4,
// and a "+" page takes either 4 or 3.5. The value a-6.999 = 0.001 prints as 0.00 but is not zero,
// so it is not shortened to "0".
TEST_F(TaskTest, NumericGrading) {
  struct Case {
    char kind;
    int decimals;
    std::string formula, answer;
    bool right;
    std::string expected;  // as listed, without " *"
  } cases[] = {
      {'+', 2, "3+4", "7", true, "7.00"},
      {'+', 2, "3+4", "7.00", true, "7.00"},
      {'+', 2, "3+4", "+7.00", true, "7.00"},
      {'+', 2, "3+4", " 7.0 ", true, "7.00"},
      {'+', 2, "3+4", "7,0", false, "7.00"},
      {'+', 2, "3+4", "3+4", false, "7.00"},  // a formula is no answer
      {'+', 2, "3+4", "7e0", true, "7.00"},
      {'*', 2, "3+4", "7", false, "7.00"},
      {'*', 2, "3+4", "7.00", true, "7.00"},
      {'*', 2, "3+4", "+7.00", true, "7.00"},
      {'*', 2, "3+4", "7,0", false, "7.00"},
      {'+', 2, "a+5.5", "12.5", true, "12.50"},
      {'+', 2, "a+5.5", "12.500", true, "12.50"},
      {'*', 2, "a+5.5", "12.5", false, "12.50"},
      {'*', 2, "a+5.5", "12.50", true, "12.50"},
      // Zero with variables reads "0"; a constant zero only on "+" pages,
      // where every given zero does; on "*" pages it keeps its decimals.
      {'+', 2, "a-7", "0", true, "0"},
      {'+', 2, "a-7", "0.00", true, "0"},
      {'*', 2, "a-7", "0", true, "0"},
      {'*', 2, "a-7", "0.00", false, "0"},
      {'+', 2, "3-3", "0", true, "0"},
      {'+', 2, "3-3", "0.00", true, "0"},
      {'*', 2, "5-5", "0.00", true, "0.00"},
      {'*', 2, "5-5", "0", false, "0.00"},
      {'*', 0, "5-5", "0", true, "0"},
      {'*', 2, "a-6.999", "0.00", true, "0.00"},  // not quite zero
      // No value: "ue" is the answer; empty or other text never counts.
      {'+', 2, "1/(a-7)", "ue", true, "ue"},
      {'+', 2, "1/(a-7)", "", false, "ue"},
      {'+', 2, "1/(a-7)", "abc", false, "ue"},
      {'+', 2, "3+4", "", false, "7.00"},
      {'+', 0, "a/2", "4", true, "4"},
      {'+', 0, "a/2", "3.5", true, "4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + std::to_string(c.decimals) + " " + c.formula + " <- '" + c.answer + "'");
    Graded g = GradeOne(c.kind, c.decimals, c.formula, c.answer);
    EXPECT_EQ(g.right, c.right);
    EXPECT_EQ(g.expected, c.expected + (c.right ? " *" : ""));
  }
}

// The page prints 20.00 for x = 2, but grading works out x*10 with x = 3, so the typed 20 is wrong
// and 30.00 is listed.
TEST_F(TaskTest, ExpectedValuesFollowTheVariablesAtGradingTime) {
  show::StringTextBuffer buf("+2 [x, 2, 2, 0] [y, x*10]");
  show::ScanPageText(buf);
  EXPECT_EQ(buf.Text(), "+2 2 [20.00 ]");
  formula::vars.NumVars[formula::VarIndex('X')] = 3;  // e.g. assigned in the calculator
  show::showState.ClozePage = true;
  show::gapTest.GapCount = 1;
  std::array<std::string, show::kMaxGapFields> fields;
  fields[0] = "20";
  auto r = show::GradePage(fields, {});
  EXPECT_EQ(r.memo, (Lines{"20", "-------------------", "=> 0 von 1", "-------------------", "> 30.00"}));
  // Takes its marks from what GradePage left in the shared state, so it must follow that call.
  auto marks = show::ComputeFieldMarks();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_TRUE(marks[0].wrong);
  EXPECT_EQ(marks[0].text, "30.00");
}

// --- The show window -------------------------------------------------------

class TaskWindowTest : public showtest::GapWindowFixture {
 protected:
  void SetUp() override {
    ResetAll();
    platform::SetRandomSeed(1234);
    GapWindowFixture::SetUp();
  }
  void TearDown() override {
    GapWindowFixture::TearDown();
    ResetAll();
  }
  // Hides the base method of the same name, hence the qualified call. The page is loaded first,
  // since the base step works on the text in the window.
  void SetUpTest(const QString& html) {
    LoadPage(html);
    GapWindowFixture::SetUpTest();
  }
};

TEST_F(TaskWindowTest, TaskPageKeepsFormattingAndGetsFieldsOverItsAnswers) {
  SetUpTest(QStringLiteral("<p style=\"font-family:Arial; font-size:16pt\">+2 Ein Heft kostet <b>[h, 2, 2, 0]</b> Euro. "
                           "Drei Hefte: [d, 3*h] Euro, vier: [v, 4*h] Euro.</p>"));
  std::string text = platform::ToCp1252(form_->RichEdit2->toPlainText());
  EXPECT_EQ(text, "+2 Ein Heft kostet 2 Euro. Drei Hefte: [6.00 ] Euro, vier: [8.00 ] Euro.");
  // The drawn value keeps the bold of its bracket.
  QTextCursor c(form_->RichEdit2->document());
  // In cp1252 one character is one byte, so find() gives a document position. A cursor reports the
  // format of the character before it, hence the + 1.
  c.setPosition(static_cast<int>(text.find("2 Euro")) + 1);
  EXPECT_TRUE(c.charFormat().font().bold());
  c.setPosition(static_cast<int>(text.find("Drei")) + 1);
  EXPECT_FALSE(c.charFormat().font().bold());
  ASSERT_EQ(show::gapTest.GapCount, 2);
  EXPECT_EQ(show::gapTest.GapAnswers[1], "6.00");
  EXPECT_TRUE(form_->Edits[1]->isVisible());

  form_->Edits[0]->setText("6");
  form_->Edits[1]->setText("7,5");
  form_->Button2Click();
  EXPECT_EQ(dialogs_.Messages(), (Lines{"Richtige Antworten: 1 von 2"}));
  EXPECT_EQ(form_->Edits[0]->text(), "6");
  EXPECT_EQ(form_->Edits[1]->text(), "8.00");
  EXPECT_EQ(form_->Edits[1]->property("korvanaBackground").toUInt(), show::formState.WrongColor);
}

TEST_F(TaskWindowTest, DoubleClickOpensTheCalculatorOnlyOnPlusPages) {
  SetUpTest(QStringLiteral("<p>+2 [x, 1, 1, 0] [y, x/4]</p>"));
  int shown = 0;
  show::ShowCalculatorHook = [&] {
    ++shown;
    formula::vars.CalcResult = "0.25";
  };
  form_->FormDblClick(form_->Edits[0]);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(form_->Edits[0]->text(), "0.25");
  // The sender matters as well: a double click on the form itself opens nothing and shows the
  // locked message, even on a "+" page.
  form_->FormDblClick(form_.get());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(dialogs_.Messages(), (Lines{" Taschenrechner gesperrt ! "}));

  // A calculator that hands back nothing leaves the typed answer, as does
  // a program without a calculator window.
  form_->Edits[0]->setText("0.3");
  formula::vars.CalcResult.clear();
  show::ShowCalculatorHook = [&] { ++shown; };
  form_->FormDblClick(form_->Edits[0]);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(form_->Edits[0]->text(), "0.3");
  show::ShowCalculatorHook = nullptr;
  form_->FormDblClick(form_->Edits[0]);
  EXPECT_EQ(form_->Edits[0]->text(), "0.3");

  ResetAll();
  shown = 1;
  show::ShowCalculatorHook = [&] { ++shown; };
  SetUpTest(QStringLiteral("<p>*2 [y, 1/4]</p>"));
  form_->FormDblClick(form_->Edits[0]);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(dialogs_.Messages().back(), " Taschenrechner gesperrt ! ");
}

}  // namespace
