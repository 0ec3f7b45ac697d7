#pragma once
// Argument preparation for the commands, output-text substitution, caret
// placement and the one evaluation-error report of the interpreter.
#include <span>
#include <string>
#include <string_view>

#include "formula/texthelpers.h"
#include "script/linestore.h"

namespace script {

// Converts split parts (parts[0] the count, as SplitArgs writes it) into
// values: a part led by a letter gives the coordinates of the point of its
// first character (no case folding), any other part its number (0 when it is
// none). values[0] := the number of values. Throws formula::ArgumentError on
// an empty part.
int ArgsToValues2D(std::span<const std::string> parts, std::span<double> values);
int ArgsToValues3D(std::span<const std::string> parts, std::span<double> values);

// The same on the shared buffers: text into ArgText, numbers into ArgValue.
int SplitArgs(std::string_view text);
int ParseNumberList(std::string_view text);
int ArgsToValues2D();
int ArgsToValues3D();

// Fills "<v>", "<funtex1>", "<funtex2>", "[P]" and "{P}" in an output text.
// A bracket without its partner, or a point that does not give its values,
// leaves the rest of the text as it is (the latter reported through
// ReportEvalError). Inserted values are never searched again.
void SubstituteOutputText(std::string& text);

// Non-overlapping occurrences in the editor's text.
int CountOccurrences(const LineEditor& editor, std::string_view search, bool matchCase);

// Caret to the 1-based column of the 1-based line (clamped to the text),
// selection empty.
void GotoTextPos(LineEditor& editor, int column, int line);

// While a script runs: ScriptError := true; otherwise the message
// " Auswertungsfehler ! ".
void ReportEvalError();

// Marks a point name as a vector when it ends with it: "´".
inline constexpr char VectorMark = '\xB4';

}  // namespace script
