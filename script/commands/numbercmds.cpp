/*
 * Computes number results from argument text: divisibility, primes, derivatives, integrals,
 * quadratics and number bases. A handler parses into store.ArgValue, tests the input, calls a
 * formula routine and writes the result, usually as z. Many of those routines report failure
 * through formula::vars.ScriptError, which has to be looked at before a result is written. During
 * a run Funtex1 links commands: factorisation, quadratic and base conversion leave their text
 * there, and the conversion back to decimal reads its digits from it, so the order of commands
 * matters.
 */
#include "script/commands/numbercmds.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "formula/numeric.h"
#include "formula/numvars.h"
#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "script/args.h"
#include "script/commands/common.h"
#include "script/dispatch.h"
#include "script/lines.h"
#include "script/commands/roundcmds.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

using formula::SubstituteVars;

// A formula and two numbers: the formula as written (FUNTEX1 / FUNTEX2 for
// the text variables), the numbers into ArgValue.
// A missing part counts as empty (not what an earlier command left in the
// buffer), so "DIF(x^2,1)" is refused instead of using a stale point.
std::string FormulaAndNumbers(const std::string& args) {
  const int parts = SplitArgs(args);
  std::string f = store.ArgText[1];
  // Upper case serves the comparison only; a formula that is no such name keeps its spelling.
  const std::string u = formula::UpperText(f);
  if (u == "FUNTEX1")
    f = formula::vars.Funtex1;
  else if (u == "FUNTEX2")
    f = store.Funtex2;
  const std::string p2 = parts >= 2 ? store.ArgText[2] : std::string();
  const std::string p3 = parts >= 3 ? store.ArgText[3] : std::string();
  // The count of numbers lands in ArgValue[0], which Dif and Int test instead of a return value.
  ParseNumberList(SubstituteVars(p2) + "," + SubstituteVars(p3));
  return f;
}

std::string IntText(std::int64_t v) { return std::to_string(v); }

// Integer-valued doubles without decimals (factors, counts).
std::string WholeText(double v) {
  // The bound lies just under 2^63, so the cast cannot overflow. Larger, fractional or non-finite
  // values take the NumberText path.
  if (std::fabs(v) < 9.2e18 && v == std::trunc(v)) return IntText(static_cast<std::int64_t>(v));
  return NumberText(v, 1, 0);
}

// The kind is 1 for the smallest and 2 for the largest value, as the registrations below pass it.
void MinMax(const std::string& args, int line, int kind) {
  int n = Numbers(args);
  if (!Check(n >= 2)) return;
  ResultWriter(line).Value('z', formula::MinMaxValue(kind, n, Values()));
}

void Abs(const std::string& args, int line) {
  if (!Check(Numbers(args) == 1)) return;
  ResultWriter(line).Value('z', std::fabs(store.ArgValue[1]));
}

void Mod(const std::string& args, int line) {
  if (!Check(Numbers(args) == 2)) return;
  // Held in 64 bits, so the smallest 32-bit number modulo -1 cannot overflow.
  const std::int64_t a = RoundToInt32(store.ArgValue[1]);
  const std::int64_t b = RoundToInt32(store.ArgValue[2]);
  if (!Check(a != 0 && b != 0)) return;
  // Needed although Check has tested b: in a run a failed check does not stop the command, and %
  // by zero is undefined.
  if (b == 0) return Fault();
  // Division truncates toward zero: -7 and 3 give -1, 7 and -3 give 1.
  ResultWriter(line).ValueText('z', IntText(a % b));  // the sign of a
}

void Kom(const std::string& args, int line) {
  if (!Check(Numbers(args) == 2)) return;
  const std::int64_t n = RoundToInt32(store.ArgValue[1]);
  const std::int64_t k = RoundToInt32(store.ArgValue[2]);
  if (!Check(n != 0 && k != 0 && n >= k)) return;
  // FAK takes 0..150; a factorial that fails counts 0.
  auto fak = [](std::int64_t m) {
    return formula::EvalFormula("fak(" + IntText(m) + ")", formula::vars.EvalCode);
  };
  // n! / (k! * (n-k)!): 5 and 2 give 120 / (2 * 6) = 10.
  const double fn = fak(n);
  const double fk = fak(k);
  const double fnk = fak(n - k);
  const double den = fk * fnk;
  // In a run k > n can get this far; the factorial of the negative difference counts 0 and is
  // caught here.
  if (den == 0 || !std::isfinite(den)) return Fault();
  ResultWriter(line).ValueText('z', NumberText(fn / den, 24, 0));
}

void Gau(const std::string& args, int line) {
  double z = 0;
  if (!Check(OneNumber(args, z))) return;
  const double f = formula::NormalDistribution(z);
  ResultWriter w(line);
  w.Value('f', f);
  w.Add("y = exp(-z*z/2)/sqrt(2*pi)");
}

void Ggt(const std::string& args, int line) {
  if (!Check(Numbers(args) == 2)) return;
  const std::int64_t g = formula::Gcd(RoundToInt64(store.ArgValue[1]), RoundToInt64(store.ArgValue[2]));
  if (formula::vars.ScriptError) return Fault();
  ResultWriter(line).ValueText('z', IntText(g));
}

void Kgv(const std::string& args, int line) {
  if (!Check(Numbers(args) == 2)) return;
  // Lcm returns a double, so the result is written by NumberText without decimals and not by
  // IntText. For 4 and 6 it is 12.
  const double v = formula::Lcm(RoundToInt64(store.ArgValue[1]), RoundToInt64(store.ArgValue[2]));
  if (formula::vars.ScriptError) return Fault();  // KGV(0,0)
  ResultWriter(line).ValueText('z', NumberText(v, 24, 0));
}

void Pft(const std::string& args, int line) {
  double a = 0;
  if (!Check(OneNumber(args, a))) return;
  // Rounded first, so 6.8 is tested as 7.
  const double x = static_cast<double>(RoundToInt64(a));
  int prime = formula::IsPrime(x);
  // The flag is looked at before the special cases below, which change only the answer and not the
  // error state.
  if (formula::vars.ScriptError) return Fault();  // a negative number
  // The prime test counts 1 and not 2; the answer here is the usual one.
  if (x == 1) prime = 0;
  if (x == 2) prime = 1;
  ResultWriter(line).ValueText('z', prime ? "1" : "0");
}

void Pfz(const std::string& args, int line) {
  double a = 0;
  if (!Check(OneNumber(args, a))) return;
  std::vector<double> list;
  const int count = formula::PrimeFactors(list, static_cast<double>(RoundToInt64(a)));
  if (formula::vars.ScriptError || count == 0) {
    // Finding no factors sets the flag as well, so both cases count as failures.
    formula::vars.ScriptError = true;
    platform::dialogs().Message("Prozess abgebrochen !");
    return;
  }
  std::string shown, joined;
  // Factors start at index 1. With 2, 2 and 3, shown becomes "2 * 2 * 3 * ", which the final "1"
  // completes, and joined becomes "2*2*3".
  for (int i = 1; i <= count && i < static_cast<int>(list.size()); ++i) {
    // Factors beyond the buffer are still written in the text, but not stored.
    if (i < kArgValueEntries) store.ArgValue[i] = list[static_cast<size_t>(i)];
    const std::string t = WholeText(list[static_cast<size_t>(i)]);
    shown += t + " * ";
    if (!joined.empty()) joined += "*";
    joined += t;
  }
  // Holds the full count, even when fewer factors fitted into the buffer.
  store.ArgValue[0] = count;
  if (store.ScriptRunning) formula::vars.Funtex1 = joined;
  ResultWriter(line).ValueText('z', shown + "1");
}

void Dif(const std::string& args, int line) {
  const std::string f = FormulaAndNumbers(args);
  const double order = store.ArgValue[1];
  // The order comes before the point: DIF(x^2,1,3) is the first derivative at 3, which is 6.
  if (!Check(store.ArgValue[0] == 2 && order >= 0 && order <= 2, true)) return;
  const double x = store.ArgValue[2];
  // Called for its error flag alone, the value is dropped: a function without a value at x stops
  // here instead of getting a derivative.
  formula::EvalAtX(f, x);
  if (!MethodOk()) return;
  // The order may be fractional within 0 to 2 and is rounded here, so 1.4 counts as 1.
  const double d = formula::NthDerivative(f, static_cast<int>(RoundToInt64(order)), x);
  if (!MethodOk()) return;
  ResultWriter(line).Value('z', d);
}

void Int(const std::string& args, int line) {
  const std::string f = FormulaAndNumbers(args);
  const double a = store.ArgValue[1], b = store.ArgValue[2];
  // An empty or reversed interval is refused, not integrated with a changed sign.
  if (!Check(store.ArgValue[0] == 2 && b > a, true)) return;
  const double v = formula::SimpsonIntegral(f, a, b);
  if (!MethodOk()) return;
  ResultWriter(line).Value('z', v);
}

// IBO, IBX, IBY over Funtex1.
void Arc(const std::string& args, int line, double (*method)(double, double)) {
  if (!Check(Numbers(args) == 2)) return;
  // The method receives only the two numbers, so the function must be in Funtex1 beforehand.
  const double v = method(store.ArgValue[1], store.ArgValue[2]);
  if (!MethodOk()) return;
  ResultWriter(line).Value('z', v);
}

void Qua(const std::string& args, int line) {
  if (!Check(Numbers(args) == 3)) return;
  const std::string text = formula::SolveQuadratic(store.ArgValue[1], store.ArgValue[2], store.ArgValue[3]);
  if (formula::vars.ScriptError) return Fault();  // QUA(0,0,c)
  if (store.ScriptRunning) formula::vars.Funtex1 = text;
  ResultWriter w(line);
  w.Add("= " + text);
  // SolveQuadratic leaves its numbers in the shared ResultValue: entry 0 is zero when there is no
  // real solution, entries 1 and 2 are the solutions. Read them before anything else solves.
  w.ValueText('z', NumberText(formula::vars.ResultValue[0], 4, 0));
  w.Value('x', formula::vars.ResultValue[1]);
  w.Value('y', formula::vars.ResultValue[2]);
}

// The base is one byte: the rounded number modulo 256.
std::uint8_t BaseByte(double n) {
  // Going through unsigned makes negative numbers wrap: 258 becomes 2, -1 becomes 255.
  return static_cast<std::uint8_t>(static_cast<std::uint64_t>(RoundToInt64(n)) & 0xFF);
}

void Dzn(const std::string& args, int line) {
  if (!Check(Numbers(args) == 2)) return;
  // The base is the second argument: DZN(10,2) gives "1010".
  const std::string digits =
      formula::DecimalToBase(BaseByte(store.ArgValue[2]), RoundToInt32(store.ArgValue[1]));
  if (store.ScriptRunning) formula::vars.Funtex1 = digits;
  ResultWriter(line).Add("= " + digits);
}

void Nzd(const std::string& args, int line) {
  const int parts = SplitArgs(args);
  // Asked before the base is read, so a missing part gets the message.
  if (!Check(parts == 2)) return;
  // The digits stay as written; only the base has variables put in, since a letter here can be a
  // digit.
  const std::string written = store.ArgText[1];
  if (!Check(ParseNumberList(SubstituteVars(store.ArgText[2])) == 1)) return;
  // In a run the digits are those of the last DZN or setfun1.
  const std::string digits = store.ScriptRunning ? formula::UpperText(formula::vars.Funtex1) : written;
  // ArgValue[1] is the base, because only the second part was parsed. After DZN(10,2) in a run,
  // base 2 turns "1010" back into 10.
  const std::int64_t v = formula::BaseToDecimal(digits, BaseByte(store.ArgValue[1]));
  ResultWriter(line).ValueText('z', IntText(v));
}

}  // namespace

void RegisterNumberCommands() {
  // The rounding commands are installed along with these, so the caller needs no separate call for
  // them.
  RegisterRoundCommands();
  SetCommandHandler("MIN", [](const std::string& a, int l) { MinMax(a, l, 1); });
  SetCommandHandler("MAX", [](const std::string& a, int l) { MinMax(a, l, 2); });
  SetCommandHandler("ABS", Abs);
  SetCommandHandler("MOD", Mod);
  SetCommandHandler("KOM", Kom);
  SetCommandHandler("GAU", Gau);
  SetCommandHandler("GGT", Ggt);
  SetCommandHandler("KGV", Kgv);
  SetCommandHandler("PFT", Pft);
  SetCommandHandler("PFZ", Pfz);
  SetCommandHandler("DIF", Dif);
  SetCommandHandler("INT", Int);
  SetCommandHandler("IBO", [](const std::string& a, int l) { Arc(a, l, formula::ArcLength); });
  SetCommandHandler("IBX", [](const std::string& a, int l) { Arc(a, l, formula::ArcMomentX); });
  SetCommandHandler("IBY", [](const std::string& a, int l) { Arc(a, l, formula::ArcMomentY); });
  SetCommandHandler("QUA", Qua);
  SetCommandHandler("DZN", Dzn);
  SetCommandHandler("NZD", Nzd);
}

}  // namespace script
