#pragma once
// Script lines: the buffer the interpreter works on, how a line is
// normalised and classified, and how result lines are written.
#include <string>
#include <string_view>

#include "script/linestore.h"

namespace script {

// Begins every result line a command inserts.
inline constexpr const char* ResultIndent = "    ";
// Slope and intercept written for a vertical straight line.
inline constexpr const char* VerticalLineLiteral = "10000000000";

// The script buffer: the host window's RichEdit1 (Host() creates the
// window when there is none), unless another editor was installed.
LineEditor& ScriptBuffer();
// nullptr puts the host window's buffer back.
void SetScriptBuffer(LineEditor* editor);

enum class ScriptLine { Empty, Command, Point2D, Point3D, Assignment, Evaluation, Other };

// The forms of a line the executor works with.
struct NormalizedLine {
  std::string current;  // the line without its first "//" and the rest
  std::string kept;     // current without blanks, letter case unchanged
  std::string u;        // kept upper-cased; "=" before a point name and one "." dropped
};
NormalizedLine NormalizeScriptLine(std::string_view line);
NormalizedLine NormalizeScriptLine(std::string&& line);

// Classifies a line as the line executor does (u from NormalizeScriptLine).
ScriptLine ClassifyNormalized(const std::string& u);
ScriptLine ClassifyLine(std::string_view line);

// The line, trimmed and lower-cased, is "end.".
bool IsEndLine(std::string_view line);

// FixedText(value, NumberWidth, DecimalPlaces) without surrounding blanks.
std::string NumberText(double value);
std::string NumberText(double value, int width, int decimals);

// Inserts the result lines of the command on line commandLine: the first at
// commandLine + 1, the next below it.
class ResultWriter {
 public:
  explicit ResultWriter(int commandLine) : next_(commandLine + 1) {}
  // ResultIndent + body.
  void Add(const std::string& body);
  // "v = " value.
  void Value(char var, double value);
  void ValueText(char var, const std::string& text);
  // "= P(x,y)" and "= P(x,y,z)".
  void Point(char name, double x, double y);
  void Point(char name, double x, double y, double z);
  // "y = k * x + d", "k = ", "d = "; a vertical line: "x = x0" with the literal.
  void StraightLine(double k, double d);
  void VerticalLine(double x0);
  // The pieces, for commands that write other lines between them; x is the
  // letter the equation is written with.
  void Equation(double k, double d, char x = 'x');
  void SlopeIntercept(double k, double d);
  void VerticalEquation(double x0, char x = 'x');
  void VerticalSlopeIntercept();
  int Count() const { return count_; }

 private:
  int next_;
  int count_ = 0;
};

}  // namespace script
