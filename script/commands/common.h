#pragma once
// What every command body shares: reading number arguments, the
// argument-count check, the failure rule and rounding.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "script/store.h"

namespace script::cmd {

// Number arguments: variable letters become their values, then the list goes
// into ArgValue; the count (0 when a piece is not a number).
int Numbers(const std::string& args);

// One number with variables put in; false (v = 0) when it is none.
bool OneNumber(const std::string& args, double& v);

// Point arguments: split into ArgText, the parts numbered in withVars
// (from 1) get their variable letters replaced, then ArgValue takes a
// point's coordinates for a part led by a letter and the number of any
// other part. The count of values.
int PointArgs(const std::string& args, std::initializer_list<int> withVars = {});
int PointArgs3D(const std::string& args, std::initializer_list<int> withVars = {});
// The space points while Point3DMode is set, the plane points otherwise.
int ModePointArgs(const std::string& args, std::initializer_list<int> withVars = {});

// ArgValue as a span, entry 0 the count.
inline std::span<const double> Values() { return std::span<const double>(store.ArgValue); }

// A failed count or range check: false when the command is to stop. Outside
// a run the message shows; inside one a check that is not "always" lets the
// command go on with the buffers as they are, an "always" check stops and
// sets the flag.
bool Check(bool ok, bool always = false);

// After a numeric method: outside a run a failure shows the message and no
// line is written; in a run the line is written and the flag stays set.
bool MethodOk();

// A failure the command detects itself (division by zero, an invalid
// operation): no result line and the flag set, as for a failure inside any
// command; no message, also by hand.
void Fault();

// A term argument of KPX and VEK: "FUNTEX1" and "FUNTEX2" stand for that
// text variable, which is left in upper case; any other text is itself.
std::string TermArgument(const std::string& args);

// All values are numbers (no infinity, no NaN): C++ arithmetic gives those
// where the original faulted, and none may reach a result line.
bool Finite(std::initializer_list<double> values);

// The graphic-in-use flag on and the show window's caption panel visible.
void ShowGraphic();

// Nearest integer, a half to the even neighbour (the default rounding mode).
inline double RoundEven(double v) { return std::nearbyint(v); }

inline bool InRange(double v, double lo, double hi) { return v >= lo && v <= hi; }

// The value as a 64-bit integer; throws std::range_error outside that range
// (the line executor turns it into ScriptError).
std::int64_t CheckedInt64(double r);

// --- Split arguments and point arguments ---

// Part i of the last SplitArgs, or an empty text past its count (an earlier
// command's parts are never read as this one's).
std::string Part(int i);

// Parts from..to of the last split, each with its variables put in, joined
// with "," and read into ArgValue; the count (0 when there is no part or a
// piece is not a number).
int NumbersOfParts(int from, int to);

}  // namespace script::cmd
