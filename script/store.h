#pragma once
// The interpreter's state: points, text variables, argument buffers, run
// flags, the graphic's settings, the dialogs' exchange values, the data
// folders and the plot interval. One instance, script::store, for the whole
// program; the show's page scripts rely on the text variables carrying over
// from run to run. The state it shares with the numeric methods (Funtex1,
// ScriptError, ResultValue, EqMatrix) is formula::vars.
#include <array>
#include <string>
#include <vector>

#include "formula/numvars.h"
#include "platform/rgb.h"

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

inline constexpr int kArgTextEntries = 101;
inline constexpr int kArgValueEntries = 1001;
inline constexpr int kMaxPageLines = 100;
// The data list: entries 0..100, entry 0 the count by the scripts' convention.
inline constexpr int kDataListEntries = 101;

struct Store {
  // --- Points ---
  Point2D Points2D[kPointEntries];
  Point3D Points3D[kPointEntries];
  // The last point defined by a line or an input statement was 3D.
  bool Point3DMode = false;
  // LIN kept its polyline in ResultValue; the next polyline map uses it up.
  bool PolygonStored = false;

  // --- Text variables (Funtex1 is formula::vars.Funtex1) ---
  std::string Funtex2;
  std::string Funtex3;
  std::string Funtex4;
  std::string Funtex5;
  std::string StoredFuntex1;
  std::string StoredFuntex2;
  std::string LastIntex1;
  std::string LastIntex2;
  int FuntexCycle = 0;

  // --- Argument buffers handed from the dispatcher to its commands ---
  std::string ArgText[kArgTextEntries];
  double ArgValue[kArgValueEntries] = {};
  // Argument text of the command line being executed, as the user wrote it.
  std::string CurrentArgs;

  // --- Run flags and counters ---
  bool ScriptRunning = false;
  bool ScriptAbort = false;
  bool InputCancelled = false;
  bool KeepLineText = false;
  bool RepeatFlag = false;
  bool PageMarksPresent = false;
  std::array<int, kMaxPageLines> PageLines = {};
  int PageLineCount = 0;
  int GraphicPrintCount = 0;
  // Set by the show player for each question block: while either is set, a
  // run keeps the number variables and points.
  bool ShowScriptPage = false;
  bool ShowFuntexPage = false;

  // --- The graphic ---
  int GraphSize = 0;
  int GraphW = 0;
  int GraphH = 0;
  int CoordHalf = 10;
  // The half-width of the last KOR; the show maps clicks in its side picture with it.
  int ShowCoordHalf = 10;
  int OriginX = 0;
  int OriginY = 0;
  int PenWidth = 0;
  platform::Rgb PenColor = platform::kBlack;
  platform::Rgb PointColor = platform::kBlack;
  bool PointsHidden = false;
  platform::Rgb FillColor = platform::kBlack;
  platform::Rgb FillBorderColor = platform::kWhite;
  // The remembered font style: bold or not.
  bool SavedFontStyle = false;
  bool TextBoxed = false;
  platform::Rgb SavedPenColor = platform::kBlack;
  platform::Rgb SavedFontColor = platform::kBlack;
  int GraphFontSize = 12;
  int GraphFontStd = 12;
  int BigScreenHeight = 1024;
  int BigScreenFontPlus = 2;
  bool GraphFontBold = false;
  double ObliqueFactor = 0.5;
  double ObliqueAngle = 45;

  // --- The data list (DXY SXY LXY WXY RXY); a run does not clear it ---
  double DatX[kDataListEntries] = {};
  double DatY[kDataListEntries] = {};

  // --- The interval of FUN(F(x),a,b) and FNA(F(x),a,b) ---
  // While set, only segments whose right end lies in [PlotFrom, PlotTo] are
  // drawn. Set for one plot.
  bool PlotRangeSet = false;
  double PlotFrom = 0;
  double PlotTo = 0;

  // --- The dialogs ---
  // Screen position at which the script dialogs open; each dialog writes its
  // own position back when it closes.
  int DialogLeft = 0;
  int DialogTop = 0;
  // Data-entry grid (Form27).
  int DataEntryCols = 0;
  std::string DataEntryCaption;
  // Entry 0 the count as text, 1..200 the preset values.
  std::vector<std::string> DataEntryValues;
  std::string DataEntryResult;
  bool CalcOnDblClick = false;
  // Selection box (Form28).
  std::string SelectText;
  int SelectMode = 0;
  int SelectCount = 1;
  int SelectResult = 0;
  bool SelectCancelled = false;

  // --- The data folders ---
  // The folder current at set-up, without a final "/".
  std::string StartDir;
  // The data root ".../QELDATA" and its folders.
  std::string DataRoot;
  std::string DataSysDir;
  std::string DataKolDir;
  std::string DataSndDir;
  std::string DataCopyDir;
  std::string DataShowDir;
  std::string DataTextDir;
  std::string DataMathDir;
  std::string DataLogDir;
  std::string DataLanguageDir;
};
inline Store store;

void ClearPoints();
// The 26 number variables to 0, then ClearPoints.
void ClearVarsAndPoints();

// The whole module as at start-up (tests): store = {}, the implicitly
// created host window gone, the pictures emptied, the command bodies the
// built-in ones. formula::vars is left to formula::ResetFormulaState.
void ResetScriptState();

}  // namespace script
