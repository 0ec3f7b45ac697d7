#include "script/store.h"

#include <algorithm>

namespace script {

void ClearPoints() {
  std::fill(std::begin(Points2D), std::end(Points2D), Point2D{});
  std::fill(std::begin(Points3D), std::end(Points3D), Point3D{});
}

void ClearVarsAndPoints() {
  formula::ResetNumVars();
  ClearPoints();
}

void ResetScriptStore() {
  ClearPoints();
  Point3DMode = false;
  Funtex1.clear();
  Funtex2.clear();
  Funtex3.clear();
  Funtex4.clear();
  Funtex5.clear();
  StoredFuntex1.clear();
  StoredFuntex2.clear();
  LastIntex1.clear();
  LastIntex2.clear();
  FuntexCycle = 0;
  for (auto& t : ArgText) t.clear();
  std::fill(std::begin(ArgValue), std::end(ArgValue), 0.0);
  CurrentArgs.clear();
  ScriptError = false;
  ScriptRunning = false;
  ScriptAbort = false;
  InputCancelled = false;
  KeepLineText = false;
  RepeatFlag = false;
  PageMarksPresent = false;
  PageLines = {};
  PageLineCount = 0;
  GraphicPrintCount = 0;
  ShowScriptPage = false;
  ShowFuntexPage = false;
}

}  // namespace script
