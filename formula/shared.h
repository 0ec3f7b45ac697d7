// State the numeric methods share with the interpreter and the calculator,
// and the hooks the program installs.
#pragma once

#include <functional>
#include <string>

namespace formula {

// Error flags of the two method sets: the script's and the calculator's.
inline bool ScriptError = false;
inline bool CalcError = false;

inline constexpr double ValueLimit = 1e16;      // script set
inline constexpr double CalcValueLimit = 1e36;  // calculator set

// The function term the arc integrals work on.
inline std::string Funtex1;

// The further result vector of the commands, indices 0..1000.
inline double ResultValue[1001] = {};

// The matrix of the linear solvers: rows and columns 1..1000, cell [i][j] at
// flat position 1001*i + j, so EqMatrix[i][j] reads as written on paper.
struct EqMatrixStore {
  static constexpr int kStride = 1001;
  double cells[kStride * kStride] = {};
  double* operator[](int row) { return cells + kStride * row; }
  const double* operator[](int row) const { return cells + kStride * row; }
};
inline EqMatrixStore EqMatrix;

// Polled by the long searches; the program sets it to its Escape latch.
inline std::function<bool()> EscapeHook;
// Called with true when the calculator's zero search starts and false on
// every way out (the hourglass cursor).
inline std::function<void(bool)> BusyHook;

inline bool EscapeDown() { return EscapeHook && EscapeHook(); }

// Back to the start-up values: number variables, output settings, flags,
// Funtex1, ResultValue, EqMatrix, the formula cache and the hooks (for tests).
void ResetFormulaState();

}  // namespace formula
