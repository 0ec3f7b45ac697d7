#include "script/commands/common.h"

#include <charconv>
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
  if (!(r >= -kInt64Bound && r < kInt64Bound)) throw std::range_error("integer out of range");
  return static_cast<std::int64_t>(r);
}

std::string Part(int i) {
  const std::string& n = store.ArgText[0];
  int count = 0;
  std::from_chars(n.data(), n.data() + n.size(), count);
  if (i < 1 || i > count || i >= kArgTextEntries) return {};
  return store.ArgText[i];
}

int NumbersOfParts(int from, int to) {
  if (from < 1) from = 1;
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

namespace {
int PointArgsIn(const std::string& args, std::initializer_list<int> variableParts, bool space) {
  const int n = SplitArgs(args);
  for (int i : variableParts)
    if (i >= 1 && i <= n) store.ArgText[i] = formula::SubstituteVars(store.ArgText[i]);
  return space ? ArgsToValues3D() : ArgsToValues2D();
}
}  // namespace

int PointArgs(const std::string& args, std::initializer_list<int> variableParts) {
  return PointArgsIn(args, variableParts, false);
}

int SpacePointArgs(const std::string& args, std::initializer_list<int> variableParts) {
  return PointArgsIn(args, variableParts, true);
}

int ModePointArgs(const std::string& args, std::initializer_list<int> variableParts) {
  return PointArgsIn(args, variableParts, store.Point3DMode);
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

}  // namespace script::cmd
