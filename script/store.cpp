/*
 * Resets the interpreter's state in widening steps: the points, then also the number variables,
 * and finally graphic, store and command handlers.
 */
#include "script/store.h"

#include <algorithm>

#include "script/dispatch.h"
#include "script/graphic.h"

namespace script {

void ClearPoints() {
  std::fill(std::begin(store.Points2D), std::end(store.Points2D), Point2D{});
  std::fill(std::begin(store.Points3D), std::end(store.Points3D), Point3D{});
}

void ClearVarsAndPoints() {
  formula::ResetNumVars();
  ClearPoints();
}

void ResetScriptState() {
  ResetGraphic();
  store = {};
  ResetCommandHandlers();
}

}  // namespace script
