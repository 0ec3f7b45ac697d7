/*
 * Number commands that read their arguments into the shared store, compute in double or 64-bit
 * integers, and mostly write one "z = " result line. DEZ instead changes the number format that
 * later output uses, and ROU and CUT can overwrite a number variable. Rounding and cutting go
 * through the conversions at the end, which throw when a value does not fit, so a handler can be
 * left before it has stored or written its result. ZUF draws only after Reseed, which prefers an
 * installed hook to the clock.
 */
#include "script/commands/roundcmds.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "formula/evaluator.h"
#include "formula/numvars.h"
#include "formula/texthelpers.h"
#include "platform/system.h"
#include "script/args.h"
#include "script/dispatch.h"
#include "script/lines.h"
#include "script/commands/common.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

std::function<void()> g_reseed;

void Reseed() {
  if (g_reseed)
    g_reseed();
  else
    platform::Randomize();
}

// The range is tested before rounding, so 14.3 is refused, and the negated test refuses a NaN as
// well. 2.5 becomes 2 places, a half going to the even neighbour, and the width is then 5.
void Dez(const std::string& args, int) {
  int n = Numbers(args);
  double d = store.ArgValue[1];
  if (n != 1 || !(d >= 0 && d <= 14)) {
    ReportEvalError();
    return;
  }
  formula::vars.DecimalPlaces = static_cast<int>(RoundToInt64(d));
  formula::vars.NumberWidth = formula::vars.DecimalPlaces + 3;
}

// ROU and CUT: a variable is changed in place, a number gives a "z = " line.
void RoundOrCut(const std::string& args, int line, bool cut) {
  int parts = SplitArgs(args);
  // Asked before the second part is read, so a missing part gets the message
  // rather than a silent failure on an empty buffer.
  if (!Check(parts == 2, false)) return;
  const std::string first = store.ArgText[1];
  // The number of places goes into ArgValue[1], although it is the second argument.
  ParseNumberList(formula::SubstituteVars(store.ArgText[2]));
  const double d = std::fabs(store.ArgValue[1]);
  // With 1 place f is 10, so 2.75 scales to 27.5: ROU gives 28 and then 2.8, CUT gives 27 and then
  // 2.7. The sign of the places is dropped above, so f is at least 1 and the division cannot be by
  // zero.
  const std::int64_t f = RoundToInt64(std::pow(10.0, d));
  auto apply = [&](double v) {
    double scaled = static_cast<double>(f) * v;
    std::int64_t i = cut ? CutToInt64(scaled) : RoundToInt64(scaled);
    return static_cast<double>(i) / static_cast<double>(f);
  };
  if (first.empty()) throw formula::ArgumentError("empty argument");
  // Only the first character decides, and index 0 means that it names no variable. A variable is
  // changed without a result line.
  if (int var = formula::VarIndex(first[0])) {
    formula::vars.NumVars[var] = apply(formula::vars.NumVars[var]);
    return;
  }
  double a = 0;
  if (!formula::ReadNumber(first, a)) {
    ReportEvalError();
    return;
  }
  ResultWriter(line).Value('z', apply(a));
}

void Zzf(const std::string& args, int line) {
  if (Numbers(args) != 2) {
    ReportEvalError();
    return;
  }
  // The wanted digit is moved to the first place after the point. For 347 and place 1, q is 3.47,
  // its fraction 0.47, and 10 times that cut to a whole is 4, the tens digit. Rounding to
  // thousandths first keeps a fraction such as 0.29999999 from giving 2 instead of 3.
  const double a = std::fabs(store.ArgValue[1]);
  const double e = store.ArgValue[2] + 1;
  const double q = a / std::pow(10.0, e);
  const double g = static_cast<double>(RoundToInt64(1000 * (q - std::trunc(q)))) / 1000;
  std::int64_t digit = CutToInt64(10 * g);
  // A fraction that rounds up to a whole carried into the next place: the
  // digit there is 0, not 10.
  if (digit == 10) digit = 0;
  ResultWriter(line).Value('z', static_cast<double>(digit));
}

void Hzf(const std::string& args, int line) {
  if (Numbers(args) != 1) {
    ReportEvalError();
    return;
  }
  // Counts the divisions by ten until the value is below 10: 4500 goes to 450, 45 and 4.5, so k is
  // 3. Values below 10, fractions included, give 0.
  double a = std::fabs(store.ArgValue[1]);
  int k = 0;
  while (a >= 10) {
    ++k;
    a /= 10;
  }
  ResultWriter(line).ValueText('z', NumberText(k, formula::vars.NumberWidth, 0));
}

void Zuf(const std::string& args, int line) {
  if (!Check(Numbers(args) == 2, false)) return;
  const std::int64_t lo = RoundToInt64(store.ArgValue[1]);
  const std::int64_t hi = RoundToInt64(store.ArgValue[2]);
  Reseed();
  std::string text;
  // The bounds 0 and 1 ask for a real number, not for one of the two integers.
  if (lo == 0 && hi == 1) {
    text = NumberText(platform::RandomReal());
  } else {
    // hi < lo leaves lo; a span beyond the int range is drawn from a real.
    const long double span = static_cast<long double>(hi) - static_cast<long double>(lo) + 1;
    std::int64_t r = lo;
    // The span counts both ends, so 3 to 7 gives 5. It is formed in long double because the
    // difference of two 64-bit bounds can overflow their own type.
    if (span >= 1 && span <= 2147483647.0L)
      r = lo + platform::Random(static_cast<int>(span));
    else if (span > 1)
      r = lo + static_cast<std::int64_t>(std::floor(platform::RandomReal() * span));
    text = std::to_string(r);
  }
  // Replaces the number drawn above, so these bounds give -1 or 1 and never 0.
  if (lo == -1 && hi == 1) text = platform::Random(2) == 0 ? "-1" : "1";
  ResultWriter(line).ValueText('z', text);
}

void Ind(const std::string&, int line) {
  ResultWriter(line).ValueText('z', std::to_string(store.FuntexCycle));
}

void Kal(const std::string& args, int line) {
  std::string term = args;
  if (args == "FUNTEX1")
    term = formula::UpperText(formula::vars.Funtex1);
  else if (args == "FUNTEX2")
    term = formula::UpperText(store.Funtex2);
  double v = formula::EvalFormula(term, formula::vars.EvalCode);
  // Codes 1 to 3 mark a term that was evaluated. After a failure the line is still written, with
  // 0, and ScriptError tells the caller.
  if (formula::vars.EvalCode < 1 || formula::vars.EvalCode > 3) {
    formula::vars.ScriptError = true;
    v = 0;
  }
  ResultWriter(line).Value('z', v);
}

}  // namespace

std::int64_t RoundToInt64(double v) { return CheckedInt64(std::nearbyint(v)); }

// Goes through 64 bits first, so the narrowing cast sees only values already known to fit.
std::int32_t RoundToInt32(double v) {
  std::int64_t r = RoundToInt64(v);
  if (r < INT32_MIN || r > INT32_MAX) throw std::range_error("integer out of range");
  return static_cast<std::int32_t>(r);
}

std::int64_t CutToInt64(double v) { return CheckedInt64(std::trunc(v)); }

void SetRandomReseedHook(std::function<void()> hook) { g_reseed = std::move(hook); }

void RegisterRoundCommands() {
  SetCommandHandler("DEZ", Dez);
  SetCommandHandler("ROU", [](const std::string& a, int l) { RoundOrCut(a, l, false); });
  SetCommandHandler("CUT", [](const std::string& a, int l) { RoundOrCut(a, l, true); });
  SetCommandHandler("ZZF", Zzf);
  SetCommandHandler("HZF", Hzf);
  SetCommandHandler("ZUF", Zuf);
  SetCommandHandler("IND", Ind);
  SetCommandHandler("KAL", Kal);
  // PAG(0) only marks a page for the run loop; executed, it does nothing.
  SetCommandHandler("PAG", [](const std::string&, int) {});
}

}  // namespace script
