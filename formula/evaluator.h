// The formula evaluator: a formula text becomes a Double and a status code.
#pragma once

#include <string>
#include <string_view>

namespace formula {

// Status codes written by EvalFormula; callers accept 1..3 as success.
enum EvalStatus : int {
  kSyntaxError = 0,
  kValid = 1,
  kValidWithVars = 2,
  kMathError = 5,          // kValid + 4
  kMathErrorWithVars = 6,  // kValidWithVars + 4
};

inline constexpr const char* PiText = "3.14159265358979";
inline constexpr int kMaxFormulaLength = 159;
inline constexpr int kParserStackSize = 30;

// Evaluates text with the letters A..Z read from NumVars. The value is 0
// whenever code is 0, 5 or 6; a magnitude below 1e-12 is returned as 0.
// Not re-entrant.
double EvalFormula(std::string_view text, int& code);

// Every blank " " removed; other white space stays.
std::string StripBlanks(std::string_view text);

// Replaces every occurrence of find through the placeholder character 1, so a
// replacement is never searched again; a character 1 already in the text
// becomes repl as well. Returns the number of occurrences of find; an empty
// find replaces nothing.
int ReplaceAllMarked(std::string& text, std::string_view find, std::string_view repl,
                     bool ignoreCase = false);

// ASCII upper case, then every "PI" replaced by PiText.
std::string PrepareFormulaText(std::string_view text);

// The text the parser reads: prepared, signs after "(" and at the start
// rewritten, cut to 159 characters.
std::string ParserInputText(std::string_view text);

// Parsed texts are kept so that a text evaluated again skips the parse; the
// results are the same either way.
void ClearFormulaCache();

namespace detail {
// EvalFormula without the cache of parsed texts, through the tree a text
// gets when it comes again: what the cache is tested against.
double EvalFormulaUncached(std::string_view text, int& code);
// A new text: evaluated while it is parsed, without a tree.
double EvalFormulaOnce(std::string_view text, int& code);
// ParserInputText as the evaluator writes it, in one pass.
std::string ParserInputTextOnePass(std::string_view text);
// The table-driven parser's reductions evaluated one by one as it makes
// them, without the cache and without folding constants and operands: the
// yardstick the fast path (a recursive-descent parser of the same grammar)
// is tested against.
double EvalFormulaReference(std::string_view text, int& code);
}  // namespace detail

}  // namespace formula
