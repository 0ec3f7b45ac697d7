#pragma once
// The calculator's logic behind its window: what Enter makes of the input
// line (formulas, assignments to a..z, the commands pfz qua dif int nul kom
// gau), the texts of its keys, the running statistics and what closing
// hands back. Texts are code page 1252.
#include <string>
#include <vector>

namespace calculator {

// What the calculator keeps for the whole run: one instance, reset by
// assigning a fresh value (ResetCalculatorState).
struct State {
  // The memory of F3 and F4.
  std::string StoredText;
  // Running statistics of F8.
  int StatCount = 0;
  double StatSum = 0;
  double StatSumSquares = 0;
  // Shift+F11 unlocks the variable list; locked again at every showing.
  bool VariablesUnlocked = false;
};
inline State state;
void ResetCalculatorState();

inline constexpr const char* kErrorText = " Fehler ";
// A failed assignment has no blank after the word.
inline constexpr const char* kAssignErrorText = " Fehler";
inline constexpr const char* kLockedText = "Variablenspeicher gesperrt !";
inline constexpr const char* kNoCalculatorText = "Calculator nicht gefunden";

// The input line as every key reads it: trimmed, "^^" taken as "^".
std::string KeyText(const std::string& line);

// One of the letters "A".."Z", "a".."z" alone.
bool IsSingleLetter(const std::string& text);

struct LineResult {
  // The new text of the input line.
  std::string text;
  // 0..25 after an assignment: the variable whose list line is selected.
  int variable = -1;
};
// Enter or F1 on a key text that is not empty. int's failed check shows its
// message box here.
LineResult EnterLine(const std::string& keyText);

// The 26 lines of the variable list, " a = 2.00" .. " z = 0.00".
std::vector<std::string> VariableLines();
// What a click on a list line puts into the input line ("c = ").
std::string ClickedLineText(const std::string& listLine);

// F7: the answer as a number of decimals 0..14; anything else is 2.
int DecimalsFromAnswer(const std::string& answer);
// F7: a line holding a number, written again with the new decimals; any
// other line unchanged.
std::string LineWithDecimals(const std::string& line, int decimals);

// F8: adds the number in the line to the statistics; false when it is none.
bool AddToStatistics(const std::string& line);
// F9, Shift+F9, Ctrl+F9.
std::string CountText();
std::string SumText();
std::string SumSquaresText();

// F10: starts the first desktop calculator of env::paths.CalculatorPrograms
// that can be started; false when none could.
bool StartDesktopCalculator();

struct CloseResult {
  // The value handed back (CalcResult); empty when there is none.
  std::string value;
  // The input line is emptied (a single letter in it).
  bool emptyLine = false;
};
// What closing the window makes of the text in its input line.
CloseResult CloseLine(const std::string& line);

}  // namespace calculator
