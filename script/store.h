#pragma once
// The interpreter's global stores: points, text variables, argument buffers
// and run flags. One instance each for the whole program; the show's page
// scripts rely on the text variables carrying over from run to run.
#include <array>
#include <string>

#include "formula/numvars.h"
#include "formula/shared.h"

namespace script {

struct Point2D {
  double X = 0;
  double Y = 0;
};
struct Point3D {
  double X = 0;
  double Y = 0;
  double Z = 0;
};

inline constexpr int kPointEntries = 101;
// Entry of a point name: its first character's code minus 64, no case
// folding; -1 when that is outside the store.
constexpr int PointIndex(char first) {
  int i = static_cast<unsigned char>(first) - 64;
  return (i >= 0 && i < kPointEntries) ? i : -1;
}

inline Point2D Points2D[kPointEntries] = {};
inline Point3D Points3D[kPointEntries] = {};
// The last point defined by a line or an input statement was 3D.
inline bool Point3DMode = false;

// Text variables. Funtex1 is shared with the numeric methods.
using formula::Funtex1;
inline std::string Funtex2;
inline std::string Funtex3;
inline std::string Funtex4;
inline std::string Funtex5;
inline std::string StoredFuntex1;
inline std::string StoredFuntex2;
inline std::string LastIntex1;
inline std::string LastIntex2;
inline int FuntexCycle = 0;

// Argument buffers handed from the dispatcher to its commands.
inline constexpr int kArgTextEntries = 101;
inline constexpr int kArgValueEntries = 1001;
inline std::string ArgText[kArgTextEntries];
inline double ArgValue[kArgValueEntries] = {};
using formula::EqMatrix;
using formula::ResultValue;
// Argument text of the command line being executed, as the user wrote it.
inline std::string CurrentArgs;

// Run flags and counters.
using formula::ScriptError;
inline bool ScriptRunning = false;
inline bool ScriptAbort = false;
inline bool InputCancelled = false;
inline bool KeepLineText = false;
inline bool RepeatFlag = false;
inline bool PageMarksPresent = false;
inline constexpr int kMaxPageLines = 100;
inline std::array<int, kMaxPageLines> PageLines = {};
inline int PageLineCount = 0;
inline int GraphicPrintCount = 0;

// Set by the show player for each question block: while either is set, a run
// keeps the number variables and points.
inline bool ShowScriptPage = false;
inline bool ShowFuntexPage = false;

void ClearPoints();
// The 26 number variables to 0, then ClearPoints.
void ClearVarsAndPoints();

// Everything above back to its start-up value (for tests); the formula
// state (NumVars, output settings) is left to formula::ResetFormulaState.
void ResetScriptStore();

}  // namespace script
