#include "script/commands/common.h"

#include <stdexcept>

#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "script/args.h"

namespace script::cmd {

int Numbers(const std::string& args) { return ParseNumberList(formula::SubstituteVars(args)); }

bool OneNumber(const std::string& args, double& v) {
  if (formula::ReadNumber(formula::SubstituteVars(args), v)) return true;
  v = 0;
  return false;
}

bool Check(bool ok, bool always) {
  if (ok) return true;
  if (store.ScriptRunning && !always) return true;
  ReportEvalError();
  return false;
}

bool MethodOk() {
  if (!formula::vars.ScriptError || store.ScriptRunning) return true;
  ReportEvalError();
  return false;
}

void Fault() {
  formula::vars.ScriptError = true;
  if (!store.ScriptRunning) platform::dialogs().Message(" Auswertungsfehler ! ");
}

std::int64_t CheckedInt64(double r) {
  constexpr double kInt64Bound = 9223372036854775808.0;  // 2^63
  if (!(r >= -kInt64Bound && r < kInt64Bound)) throw std::range_error("integer out of range");
  return static_cast<std::int64_t>(r);
}

}  // namespace script::cmd
