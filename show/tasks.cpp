/*
 * Turns the brackets of a computed page text into drawn numbers, printed values and answer gaps,
 * and later grades what was typed into those gaps. ScanTaskText runs first: it fills taskTest and
 * the gap count, and stores drawn numbers as formula variables. GradeTaskAnswers then evaluates
 * the kept formulas with those variables and compares texts, not numbers. Both sides of the
 * comparison are formatted by PrintedValue with the same TaskDecimals, so that setting and the
 * variables must stay unchanged between scan and grading.
 */
#include "show/tasks.h"

#include <QLineEdit>
#include <algorithm>
#include <charconv>
#include <cstdint>

#include "calculator/form13.h"
#include "environment/tempfolder.h"
#include "formula/evaluator.h"
#include "formula/intconv.h"
#include "formula/numvars.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/showstate.h"

namespace show {

void ResetTaskState() { taskTest = {}; }

void ShowCalculator() {
  if (ShowCalculatorHook) {
    ShowCalculatorHook();
    return;
  }
  calculator::ShowCalculator();
}

// The text is evaluated even when the letter has no variable, so a bad formula still raises the
// message.
void SetFormulaVar(char letter, const std::string& text) {
  int code = 0;
  double v = formula::EvalFormula(text, code);
  if (code < 1 || code > 3) {
    platform::dialogs().Message("Auswertungs-Fehler !");
    return;
  }
  if (letter >= 'A' && letter <= 'Z') formula::vars.NumVars[formula::VarIndex(letter)] = v;
}

namespace {

// Yields one item more than there are commas, empty ones included: "a, 1" gives "a" and "1", while
// empty content gives one empty item. ScanTaskText picks the bracket's form by this count.
std::vector<std::string> SplitItems(const std::string& content) {
  std::vector<std::string> items;
  std::size_t from = 0;
  while (true) {
    std::size_t comma = content.find(',', from);
    items.push_back(env::Trim(content.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return items;
}

char VarLetter(const std::string& item) {
  // Code 0 lies outside A..Z, so SetFormulaVar stores nothing for an empty item.
  if (item.empty()) return 0;
  char c = item[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return c;
}

std::string PrintedValue(double v, int decimals) {
  return env::Trim(formula::FixedText(v, TaskWidth + decimals, decimals));
}

bool IsPrintedZero(const std::string& t) { return t.find_first_not_of("-0.") == std::string::npos; }

int ClampDecimals(int d) { return std::clamp(d, 0, 14); }

}  // namespace

// Works from left to right, so a bracket can use variables set by earlier ones. With "*1 [A,1,5,0]
// [X,A*2]" and 3 drawn for A, the second bracket becomes "{6.0}" and finally "[6.0 ]".
void ScanTaskText(PageTextBuffer& buf) {
  std::string text = buf.Text();
  showState.StarTaskPage = !text.empty() && text[0] == '*';
  showState.PlusTaskPage = !text.empty() && text[0] == '+';
  taskTest.TaskDecimals = formula::DefaultTaskDecimals;
  if (text.size() > 1 && text[1] >= '0' && text[1] <= '9') taskTest.TaskDecimals = text[1] - '0';
  // The placeholder at entry 0 makes the k-th answer gap land at index k.
  taskTest.TaskFormulas.assign(1, std::string());
  int answers = 0;
  int drawDecimals = 0;
  std::size_t from = 0;
  while (true) {
    std::size_t open = text.find('[', from);
    if (open == std::string::npos) break;
    std::size_t close = text.find(']', open + 1);
    // An opening bracket without a closing one ends the scan; the rest stays as written.
    if (close == std::string::npos) break;
    std::vector<std::string> items = SplitItems(text.substr(open + 1, close - open - 1));
    std::string repl;
    if (items.size() == 4) {
      char x = VarLetter(items[0]);
      std::int64_t lo = formula::IntegerValue(items[1]);
      std::int64_t hi = formula::IntegerValue(items[2]);
      int d = ClampDecimals(formula::IntegerValue(items[3]));
      // Limited to what the int argument of Random can hold; an upper bound not above the lower
      // one always gives the lower.
      std::int64_t range = std::min<std::int64_t>(hi - lo, INT32_MAX);
      std::int64_t r = lo + (range > 0 ? platform::Random(static_cast<int>(range)) : 0);
      std::string drawn = std::to_string(r);
      if (d > 0) {
        drawn += '.';
        // Decimals are drawn digit by digit: 3 with the digits 4 and 7 becomes "3.47".
        for (int i = 0; i < d; ++i) drawn += static_cast<char>('0' + platform::Random(10));
      }
      double value = 0;
      std::from_chars(drawn.data(), drawn.data() + drawn.size(), value);
      repl = PrintedValue(value, d);
      // The variable is set from the printed text, so later formulas calculate with exactly the
      // number the reader sees.
      SetFormulaVar(x, repl);
      drawDecimals = d;
    } else if (items.size() == 2) {
      ++answers;
      taskTest.TaskFormulas.push_back(items[1]);
      int code = 0;
      double v = formula::EvalFormula(items[1], code);
      std::string s = PrintedValue(v, taskTest.TaskDecimals);
      if (script::store.ShowScriptPage) SetFormulaVar(VarLetter(items[0]), s);
      // Braces mark the gap for now, because a "[" here would look like a bracket still to be
      // evaluated.
      repl = "{" + s + "}";
    } else if (items.size() == 1) {
      int code = 0;
      double v = formula::EvalFormula(items[0], code);
      // Outside a funtex page the decimals are those of the latest draw, or 0 before the first
      // one.
      repl = PrintedValue(v, script::store.ShowFuntexPage ? taskTest.TaskDecimals : drawDecimals);
    } else {
      // Three or more than four items: no form; the bracket stays as written.
      from = close + 1;
      continue;
    }
    // Both copies get the same replacement, since positions found in text are used to address buf.
    buf.Replace(static_cast<int>(open), static_cast<int>(close - open + 1), repl);
    text.replace(open, close - open + 1, repl);
    from = open + repl.size();
  }
  gapTest.PageGaps = answers;
  // Answer gaps (and any braces of the text) become "[" value " ]"; from the
  // end, so earlier positions stay valid.
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == '{') buf.Replace(static_cast<int>(i), 1, "[");
    else if (text[i] == '}') buf.Replace(static_cast<int>(i), 1, " ]");
  }
}

std::string TaskExpectedText(const std::string& formulaText, bool plusPage) {
  int code = 0;
  double v = formula::EvalFormula(formulaText, code);
  // A formula without a result expects the literal answer "ue", which TaskGivenText lets through.
  if (code == formula::kMathError || code == formula::kMathErrorWithVars) return "ue";
  const std::string t = PrintedValue(v, taskTest.TaskDecimals);
  // A zero computed from variables reads "0"; on a "+" page every zero does,
  // as the given zero does there, so a constant zero can be answered.
  if (IsPrintedZero(t) && (plusPage || (code == formula::kValidWithVars && v == 0))) return "0";
  return t;
}

std::string TaskGivenText(const std::string& answer, bool plusPage, bool& invalid) {
  invalid = false;
  std::string t = env::Trim(answer);
  // Besides matching the expected text, which has no plus sign, this is needed because from_chars
  // rejects a leading "+".
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  // Without the calculator the typed text itself counts: with two decimals, "3.5" does not match
  // "3.50". On a "+" page it is reprinted as "3.50" and does.
  if (!plusPage) return t;
  // "ue" is how a value without result is written; it may be the answer.
  if (t == "ue") return t;
  if (!formula::IsNumberText(t)) {
    invalid = true;
    return t;
  }
  double v = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  if (res.ec != std::errc()) {
    invalid = true;
    return t;
  }
  const std::string printed = PrintedValue(v, taskTest.TaskDecimals);
  return IsPrintedZero(printed) ? "0" : printed;
}

void GradeTaskAnswers(const std::vector<std::string>& memo) {
  taskTest.TaskValues.assign(gapTest.PageGaps + 1, std::string());
  taskTest.TaskAnswerInvalid.assign(gapTest.PageGaps + 1, false);
  const std::size_t entries = static_cast<std::size_t>(gapTest.PageGaps) + 1;
  if (taskTest.TaskFormulas.size() < entries) taskTest.TaskFormulas.resize(entries);
  if (gapTest.ExpectedTexts.size() < entries) gapTest.ExpectedTexts.resize(entries);
  for (int k = 1; k <= gapTest.PageGaps; ++k) {
    std::string expected = TaskExpectedText(taskTest.TaskFormulas[k], showState.PlusTaskPage);
    // Overwrites the formula, so a second grading would evaluate the result text; ScanTaskText has
    // to refill the list first.
    taskTest.TaskFormulas[k] = expected;
    gapTest.ExpectedTexts[k] = expected;
  }
  for (int k = 1; k <= gapTest.PageGaps; ++k) {
    // The memo counts from 0 and the gaps from 1. A missing entry becomes "?", which is no number.
    std::string given = k <= static_cast<int>(memo.size()) ? env::Trim(memo[k - 1]) : "?";
    bool invalid = false;
    std::string g = TaskGivenText(given, showState.PlusTaskPage, invalid);
    taskTest.TaskValues[k] = g;
    taskTest.TaskAnswerInvalid[k] = invalid;
    if (!invalid && g == taskTest.TaskFormulas[k]) {
      ++showState.TotalRight;
      ++gapTest.PageRight;
      // The mark goes only into the displayed copy; the comparison reads TaskFormulas.
      gapTest.ExpectedTexts[k] += " *";
      gapTest.GapResults[k] = "1";
    }
  }
}

void TForm1::FormDblClick(QWidget* sender) {
  // Only a double click on one of the answer fields of a "+" page opens the calculator; other
  // calls reaching this handler get the message below.
  auto it = std::find(Edits.begin(), Edits.end(), sender);
  if (showState.PlusTaskPage && it != Edits.end()) {
    ShowCalculator();
    // A calculator that hands back nothing leaves the typed answer.
    if (!formula::vars.CalcResult.empty()) (*it)->setText(platform::FromCp1252(formula::vars.CalcResult));
    return;
  }
  platform::dialogs().Message(" Taschenrechner gesperrt ! ");
}

}  // namespace show
