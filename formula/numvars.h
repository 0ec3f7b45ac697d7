// The number variables (formula::vars.NumVars) and the number output.
#pragma once

#include <string>
#include <string_view>

#include "formula/shared.h"

namespace formula {

inline constexpr int DefaultTaskDecimals = 2;

// Index of a letter A..Z / a..z in NumVars, 0 for anything else.
constexpr int VarIndex(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  return 0;
}

// The 26 number variables to 0.
void ResetNumVars();

// Fixed-point text, padded on the left to Width; from 1e36 on the scientific form.
// Digits come from the exact binary value cut to 18 significant digits and are
// rounded half up in magnitude, locale-independent.
std::string FixedText(double value, int width, int decimals);

// The number-trimming rule: blanks and one leading "+" removed, empty when the
// text is not a number, trailing zeros and "." removed when there is a "." and
// no exponent.
std::string NormalizeNumber(std::string_view text);

// True for a decimal number text: optional sign, digits with at most one ".",
// at least one digit, optional exponent "E"/"e" with optional sign and digits.
bool IsNumberText(std::string_view text);

}  // namespace formula
