#pragma once
// Computed tasks: page texts beginning with "*" or "+" whose brackets draw
// random numbers, print computed values and hold numeric answer gaps.
#include <functional>
#include <string>
#include <vector>

#include "formula/numvars.h"
#include "show/gaps.h"

namespace show {

// One instance (taskTest), reset by assigning a fresh value (ResetTaskState).
struct TaskTestState {
  int TaskDecimals = formula::DefaultTaskDecimals;
  // Entries 1..PageGaps (answer gaps only); entry 0 unused. At grading the
  // formulas are replaced by their expected value texts.
  std::vector<std::string> TaskFormulas;
  std::vector<std::string> TaskValues;
  // Per answer gap: the given answer was no number (never counts right on "+" pages).
  std::vector<bool> TaskAnswerInvalid;
};
inline TaskTestState taskTest;
constexpr int TaskWidth = 8;

// Shows the calculator window modally; tests and the program may replace it.
// The default shows calculator::Form13 when it exists.
inline std::function<void()> ShowCalculatorHook;
void ShowCalculator();

void ResetTaskState();

// Evaluates text; status 1..3 stores the value in NumVars[letter] (A..Z, any
// other letter stores nothing), otherwise the message "Auswertungs-Fehler !".
void SetFormulaVar(char letter, const std::string& text);

// The task scan of a "*" or "+" page: rewrites the text in buf (values
// printed, answer gaps as "[" value " ]"), fills TaskFormulas and sets
// PageGaps, StarTaskPage, PlusTaskPage and TaskDecimals. The number variables
// are not cleared here.
void ScanTaskText(PageTextBuffer& buf);

// The expected value text of an answer formula with the variables as they
// are now; plusPage: the page allows the calculator ("+").
std::string TaskExpectedText(const std::string& formulaText, bool plusPage);
// The given answer as compared: "+" removed; on a "+" page read as a number
// and printed with TaskDecimals. invalid is set when it is no number.
std::string TaskGivenText(const std::string& answer, bool plusPage, bool& invalid);

// The comparison step of the grading on a task page: memo is the answer memo
// (blank lines removed); updates ExpectedTexts, GapResults, PageRight, TotalRight.
void GradeTaskAnswers(const std::vector<std::string>& memo);

}  // namespace show
