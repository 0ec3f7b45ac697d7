// State the numeric methods share with the interpreter, the calculator and
// the show, and the hooks the program installs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace formula {

inline constexpr double ValueLimit = 1e16;      // script set
inline constexpr double CalcValueLimit = 1e36;  // calculator set

// The matrix of the linear solvers: rows and columns 1..1000, cell [i][j] at
// flat position 1001*i + j, so EqMatrix[i][j] reads as written on paper. Its
// 8 MB live on the heap, so a fresh Vars{} fits on the stack.
struct EqMatrixStore {
  static constexpr int kStride = 1001;
  std::vector<double> cells = std::vector<double>(std::size_t(kStride) * kStride);
  double* operator[](int row) { return cells.data() + kStride * row; }
  const double* operator[](int row) const { return cells.data() + kStride * row; }
};

// The state the calculator, the scripts and the show share: one instance,
// formula::vars, reset by assigning a fresh value.
struct Vars {
  // A..Z are entries 1..26; entry 0 is unused so a letter's index is its position.
  double NumVars[27] = {};
  // The status most callers hand to EvalFormula.
  int EvalCode = 0;
  // Width and decimals of every number the calculator and the scripts write.
  int NumberWidth = 10;
  int DecimalPlaces = 2;
  // The calculator's last value as text.
  std::string CalcResult;
  // Error flags of the two method sets: the script's and the calculator's.
  bool ScriptError = false;
  bool CalcError = false;
  // The function term the arc integrals work on.
  std::string Funtex1;
  // The further result vector of the commands, indices 0..1000.
  double ResultValue[1001] = {};
  EqMatrixStore EqMatrix;
};
inline Vars vars;

// Polled by the long searches; the program sets it to its Escape latch.
inline std::function<bool()> EscapeHook;
// Called with true when the calculator's zero search starts and false on
// every way out (the hourglass cursor).
inline std::function<void(bool)> BusyHook;

inline bool EscapeDown() { return EscapeHook && EscapeHook(); }

// vars, the formula cache and the hooks back to their start-up values (tests).
void ResetFormulaState();

}  // namespace formula
