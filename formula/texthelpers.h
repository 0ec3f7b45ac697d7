// Text routines shared by the script interpreter and the calculator:
// argument lists, number lists, variable substitution, replace and search.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace formula {

// Raised by the argument routines on input they cannot split (an empty
// list, an empty point name). The script's line executor turns it into
// ScriptError.
class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Surrounding characters up to and including the blank removed (tabs and
// control characters too).
std::string TrimText(std::string_view text);
// The same as a view into text, without a copy.
std::string_view TrimView(std::string_view text);
// ASCII only.
std::string UpperText(std::string_view text);
std::string LowerText(std::string_view text);
// True when part stands anywhere in text.
inline bool ContainsText(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// A decimal number with "." as decimal mark, optional sign (also "+") and
// optional exponent; nothing else around it. Values beyond the Double range
// are not numbers.
bool ReadNumber(std::string_view text, double& value);

// Splits at the separator into parts[1..n], each trimmed; parts[0] := n as
// text. A separator is appended first when the text does not end with one,
// so "1,,2" gives three parts and "1,2," two. Pieces beyond parts.size() - 1
// are dropped. Returns n. Throws ArgumentError on an empty text.
int SplitArgs(std::string_view text, std::span<std::string> parts, char separator = ',');

// Splits like SplitArgs and reads every piece with ReadNumber into
// values[1..n]; values[0] := n, or 0 when any piece is not a number. Pieces
// beyond values.size() - 1 are dropped. Returns values[0]. Throws
// ArgumentError on an empty text.
int ParseNumberList(std::string_view text, char separator, std::span<double> values);

// Every variable letter (either case) replaced by the value of its number
// variable: FixedText(value, 20, 16), trimmed and normalised. One pass, so a
// value that was put in is never read again, and the exponent mark of a
// number written in the text ("1E36", "2.5e-3") stays a mark.
std::string SubstituteVars(std::string_view text);

// The value text SubstituteVars puts in for a number.
std::string VarValueText(double value);

// Replaces every occurrence of search; the count is returned. Nothing happens
// (0) when text, search or replacement is empty. Replacements are never
// searched again.
int ReplaceAll(std::string& text, std::string_view search, std::string_view replacement,
               bool ignoreCase = false);

// 1-based position of the n-th occurrence of ch, 0 when there are fewer.
int NthCharPos(std::string_view text, char ch, int n);

// A copy without any blank " ".
std::string RemoveBlanks(std::string_view text);

// Every run of two or more blanks becomes one blank.
void CollapseBlanks(std::string& text);

// 1-based position of the first occurrence of search at or after the 1-based
// position from (values below 1 count as 1); upper-cased copies are compared
// unless matchCase. 0 when there is none or search is empty.
int FindFrom(std::string_view text, std::string_view search, int from, bool matchCase);

}  // namespace formula
