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

// Point arguments: split into ArgText, the listed parts (1-based, where a
// number variable may stand) with their variables put in, then into
// ArgValue, a part led by a letter giving its point's x and y. The count.
int PointArgs(const std::string& args, std::initializer_list<int> variableParts = {});
// The same with the space points (x, y and z).
int SpacePointArgs(const std::string& args, std::initializer_list<int> variableParts = {});
// Space points while Point3DMode is set, plane points otherwise.
int ModePointArgs(const std::string& args, std::initializer_list<int> variableParts = {});

// All finite: a computation that overflowed or divided by zero is a fault.
bool Finite(std::initializer_list<double> values);

// The graphic in use and the show window's caption panel visible.
void ShowGraphic();

}  // namespace script::cmd
