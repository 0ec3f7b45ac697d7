// Number variables, the evaluation status and the number output shared by
// the calculator, the scripts and the show.
#pragma once

#include <string>
#include <string_view>

namespace formula {

// A..Z are entries 1..26; entry 0 is unused so a letter's index is its position.
inline double NumVars[27] = {};
inline int EvalCode = 0;
inline int NumberWidth = 10;
inline int DecimalPlaces = 2;
inline constexpr int DefaultTaskDecimals = 2;
inline std::string CalcResult;

// Index of a letter A..Z / a..z in NumVars, 0 for anything else.
constexpr int VarIndex(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  return 0;
}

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
