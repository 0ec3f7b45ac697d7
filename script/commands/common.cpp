/*
 * Turns a command's argument text into numbers in store.ArgValue and decides what a failed check
 * does. The split parts stay in store.ArgText, and both buffers are shared, so a command has to
 * take its values out before another list is parsed. Check and MethodOk tell a command given by
 * hand, where an error is reported at once, from a running script, which may carry on.
 */
#include "script/commands/common.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "formula/texthelpers.h"
#include "script/args.h"
#include "script/graphic.h"

namespace script::cmd {

int Numbers(const std::string& args) { return ParseNumberList(formula::SubstituteVars(args)); }

bool OneNumber(const std::string& args, double& v) {
  if (formula::ReadNumber(formula::SubstituteVars(args), v)) return true;
  v = 0;
  return false;
}

namespace {
// Parts not listed keep their letters, so a point name is not replaced by a variable's value.
// Indexes past the count are skipped.
void PutVars(std::initializer_list<int> withVars, int parts) {
  for (int i : withVars)
    if (i >= 1 && i <= parts) store.ArgText[i] = formula::SubstituteVars(store.ArgText[i]);
}
}  // namespace

int PointArgs(const std::string& args, std::initializer_list<int> withVars) {
  PutVars(withVars, SplitArgs(args));
  return ArgsToValues2D();
}

int PointArgs3D(const std::string& args, std::initializer_list<int> withVars) {
  PutVars(withVars, SplitArgs(args));
  return ArgsToValues3D();
}

int ModePointArgs(const std::string& args, std::initializer_list<int> withVars) {
  return store.Point3DMode ? PointArgs3D(args, withVars) : PointArgs(args, withVars);
}

std::string TermArgument(const std::string& args) {
  std::string* variable = args == "FUNTEX1"   ? &formula::vars.Funtex1
                          : args == "FUNTEX2" ? &store.Funtex2
                                              : nullptr;
  if (!variable) return args;
  *variable = formula::UpperText(*variable);
  return *variable;
}

bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

void ShowGraphic() {
  SetGraphicInUse();
  ShowCaptionPanel();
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

void Fault() { formula::vars.ScriptError = true; }

std::int64_t CheckedInt64(double r) {
  constexpr double kInt64Bound = 9223372036854775808.0;  // 2^63
  // Written as a negation so that NaN is refused too. 2^63 itself does not fit, while -2^63 does.
  if (!(r >= -kInt64Bound && r < kInt64Bound)) throw std::range_error("integer out of range");
  return static_cast<std::int64_t>(r);
}

std::string Part(int i) {
  const std::string& n = store.ArgText[0];
  int count = 0;
  // Entry 0 holds the count as text; if it does not start with a number, count stays 0 and the
  // result is empty.
  std::from_chars(n.data(), n.data() + n.size(), count);
  if (i < 1 || i > count || i >= kArgTextEntries) return {};
  return store.ArgText[i];
}

int NumbersOfParts(int from, int to) {
  if (from < 1) from = 1;
  // With no parts left, as in from 3 to 2, the count entry is cleared too, so an earlier list is
  // not taken for this one.
  if (to < from) {
    store.ArgValue[0] = 0;
    return 0;
  }
  std::string joined;
  for (int i = from; i <= to; ++i) {
    if (i > from) joined += ',';
    joined += formula::SubstituteVars(Part(i));
  }
  if (joined.empty()) {
    store.ArgValue[0] = 0;
    return 0;
  }
  return ParseNumberList(joined);
}

}  // namespace script::cmd
