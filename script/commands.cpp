/*
 * Joins the command families into one table of handlers: each header declares one family's
 * Register function, and the single function here calls them in turn. A new family needs both its
 * include and its call, otherwise its words are accepted but do nothing.
 */
#include "script/commands.h"

#include "script/commands/circlecmds.h"
#include "script/commands/complexcmds.h"
#include "script/commands/conicscmds.h"
#include "script/commands/constructcmds.h"
#include "script/commands/coordcmds.h"
#include "script/commands/datalistcmds.h"
#include "script/commands/intersectcmds.h"
#include "script/commands/linearcmds.h"
#include "script/commands/linecmds.h"
#include "script/commands/numbercmds.h"
#include "script/commands/planecmds.h"
#include "script/commands/pointcmds.h"
#include "script/commands/polycmds.h"
#include "script/commands/spacecmds.h"
#include "script/commands/textcmds.h"
#include "script/commands/vectorcmds.h"
#include "script/dispatch.h"

namespace script {

void RegisterBuiltinCommands() {
  RegisterNumberCommands();
  RegisterCoordinateCommands();
  RegisterTextCommands();
  RegisterPolylineCommands();
  RegisterPointCommands();
  RegisterLineCommands();
  RegisterLinearCommands();
  RegisterIntersectionCommands();
  RegisterConicCommands();
  // Installs the rectangle, circle, arc and regular polygon words: REC, KRS, KRU, KRI, KSE, KBO,
  // EBO, BOG and RVE.
  RegisterFigureCommands();
  RegisterSpaceCommands();
  RegisterDataListCommands();
  RegisterComplexCommands();
  RegisterVectorCommands();
  RegisterPlaneCommands();
  RegisterConstructionCommands();
  // A listed word without a body is accepted and does nothing.
}

}  // namespace script
