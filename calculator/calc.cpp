#include "calculator/calc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "environment/paths.h"
#include "formula/evaluator.h"
#include "formula/intconv.h"
#include "formula/numeric.h"
#include "formula/numvars.h"
#include "formula/shared.h"
#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/shell.h"

namespace calculator {

using formula::vars;

void ResetCalculatorState() { state = {}; }

namespace {

// Room for the 100 arguments a list can hold, entry 0 the count.
constexpr std::size_t kArgEntries = 101;

bool Ok(int code) { return code >= 1 && code <= 3; }

// A value as the calculator writes it.
std::string S(double v) {
  return formula::TrimText(formula::FixedText(v, vars.NumberWidth, vars.DecimalPlaces));
}

// A computed value in the input line: trailing zeros and "." dropped.
std::string Trimmed(double v) {
  std::string t = formula::NormalizeNumber(S(v));
  return t.empty() ? "0" : t;
}

// The numbers of a comma list; the count, 0 when a piece is no number or
// the list is empty.
int Numbers(const std::string& list, double (&values)[kArgEntries]) {
  std::fill(std::begin(values), std::end(values), 0.0);
  try {
    return formula::ParseNumberList(list, ',', values);
  } catch (const formula::ArgumentError&) {
    return 0;
  }
}

// The text between the first "(" and the first ")" after it.
bool ArgsUpToClose(const std::string& t, std::string& args) {
  const std::size_t open = t.find('(');
  if (open == std::string::npos) return false;
  const std::size_t close = t.find(')', open);
  if (close == std::string::npos) return false;
  args = t.substr(open + 1, close - open - 1);
  return true;
}

// From the first "(" to the last character, which must be ")": the formula
// may hold parentheses of its own.
bool ArgsToEnd(const std::string& t, std::string& args) {
  const std::size_t open = t.find('(');
  if (open == std::string::npos || t.size() < open + 2 || t.back() != ')') return false;
  args = t.substr(open + 1, t.size() - open - 2);
  return true;
}

// The arguments of dif, int and nul, "f,n,a": the formula as written, then
// the numbers after it with the variables put in.
struct FormulaArgs {
  bool ok = false;  // the parentheses are there
  std::string f;
  std::string numbers;
  int count = 0;
  double v[kArgEntries] = {};
};

FormulaArgs ReadFormulaArgs(const std::string& t) {
  FormulaArgs a;
  std::string args;
  if (!ArgsToEnd(t, args)) return a;
  a.ok = true;
  const std::size_t comma = args.find(',');
  a.f = formula::TrimText(args.substr(0, comma));
  if (comma != std::string::npos) a.numbers = formula::SubstituteVars(args.substr(comma + 1));
  a.count = Numbers(a.numbers, a.v);
  return a;
}

bool RoundToInt(double v, int& out) {
  const double r = std::nearbyint(v);  // a half goes to the even neighbour
  if (!(r >= INT32_MIN && r <= INT32_MAX)) return false;
  out = static_cast<int>(r);
  return true;
}

// The derivative order of dif and nul: 0, 1 or 2.
bool Order(double v, int& n) { return RoundToInt(v, n) && n >= 0 && n <= 2; }

std::string Pfz(const std::string& t) {
  std::string args;
  if (!ArgsUpToClose(t, args)) return kErrorText;
  const formula::IntResult a = formula::IntegerConversion(formula::TrimText(formula::SubstituteVars(args)));
  // 0 has the factor list "0", which is no factorisation.
  if (!a.ok() || a.value == 0) return kErrorText;
  // An Escape pressed before Enter does not stop this search.
  platform::ResetKeys();
  std::vector<double> list;
  const int count = formula::CalcPrimeFactors(list, a.value);
  if (vars.CalcError || count == 0) return kErrorText;
  std::string out = "z = ";
  for (int i = 1; i <= count; ++i) out += std::to_string(static_cast<long long>(list[std::size_t(i)])) + "*";
  return out + "1";
}

std::string Qua(const std::string& t) {
  std::string args;
  if (!ArgsUpToClose(t, args)) return kErrorText;
  double v[kArgEntries];
  if (Numbers(formula::SubstituteVars(args), v) != 3) return kErrorText;
  std::string text = formula::CalcQuadratic(v[1], v[2], v[3]);
  // No solution text for 0 = c, nor for roots beyond the Double range.
  if (vars.CalcError) return kErrorText;
  return text;
}

std::string Dif(const std::string& t) {
  const FormulaArgs a = ReadFormulaArgs(t);
  int n = 0;
  if (!a.ok || a.count != 2 || !Order(a.v[1], n)) return kErrorText;
  const double d = formula::CalcNthDerivative(a.f, n, a.v[2]);
  if (vars.CalcError) return kErrorText;
  return "z = " + S(d);
}

std::string Int(const std::string& t) {
  const FormulaArgs a = ReadFormulaArgs(t);
  if (!a.ok) return kErrorText;
  if (a.count != 2 || !(a.v[2] > a.v[1])) {
    platform::dialogs().Message(a.numbers + "..." + std::to_string(a.count));
    return kErrorText;
  }
  const double area = formula::CalcSimpsonIntegral(a.f, a.v[1], a.v[2]);
  // A sign change between two nodes.
  if (vars.CalcError) return kErrorText;
  return "z = " + S(area);
}

std::string Nul(const std::string& t) {
  const FormulaArgs a = ReadFormulaArgs(t);
  int n = 0;
  if (!a.ok || a.count != 3 || !Order(a.v[1], n)) return kErrorText;
  // Only an Escape pressed during the search stops it.
  platform::ResetKeys();
  const double z = formula::CalcFindZero(a.f, n, a.v[2], a.v[3]);
  if (vars.CalcError) return kErrorText;
  return "z = " + S(z);
}

std::string Kom(const std::string& t) {
  std::string args;
  if (!ArgsUpToClose(t, args)) return kErrorText;
  double v[kArgEntries];
  int n = 0, k = 0;
  if (Numbers(formula::SubstituteVars(args), v) != 2 || !RoundToInt(v[1], n) || !RoundToInt(v[2], k))
    return kErrorText;
  if (n == 0 || k == 0 || k > n) return kErrorText;
  // A factorial the evaluator refuses (outside 0..150) would count 0 and
  // give a wrong number.
  bool failed = false;
  auto fak = [&](long long m) {
    const double f = formula::EvalFormula("fak(" + std::to_string(m) + ")", vars.EvalCode);
    if (!Ok(vars.EvalCode)) failed = true;
    return f;
  };
  const double fn = fak(n);
  const double fk = fak(k);
  const double fnk = fak(static_cast<long long>(n) - k);
  const double r = fn / (fk * fnk);
  if (failed || !std::isfinite(r)) return kErrorText;
  return "z = " + S(r);
}

std::string Gau(const std::string& t) {
  std::string args;
  if (!ArgsUpToClose(t, args)) return kErrorText;
  double z = 0;
  if (!formula::ReadNumber(formula::TrimText(formula::SubstituteVars(args)), z)) return kErrorText;
  const double w = formula::CalcNormalDistribution(z);
  if (vars.CalcError) return kErrorText;
  return "w = " + S(w);
}

struct Command {
  const char* name;
  std::string (*run)(const std::string&);
};
// In this order: the first that stands anywhere in the line decides.
const Command kCommands[] = {{"pfz", Pfz}, {"qua", Qua}, {"dif", Dif}, {"int", Int},
                             {"nul", Nul}, {"kom", Kom}, {"gau", Gau}};

int LetterIndex(const std::string& letter) { return formula::VarIndex(letter[0]) - 1; }

LineResult Assign(const std::string& t) {
  const std::size_t eq = t.find('=');
  std::string left = formula::TrimText(t.substr(0, eq));
  std::string right = formula::TrimText(t.substr(eq + 1));
  if (left.empty()) left = "0";
  if (right.empty()) right = "0";
  int target = -1;
  double v = formula::EvalFormula(right, vars.EvalCode);
  if (IsSingleLetter(left) && Ok(vars.EvalCode)) {
    target = LetterIndex(left);
  } else {
    // "5 = a" assigns too.
    v = formula::EvalFormula(left, vars.EvalCode);
    if (!IsSingleLetter(right) || !Ok(vars.EvalCode)) return {kAssignErrorText, -1};
    target = LetterIndex(right);
  }
  vars.NumVars[target + 1] = v;
  return {Trimmed(v), target};
}

LineResult Evaluate(const std::string& t) {
  const double v = formula::EvalFormula(t, vars.EvalCode);
  if (!Ok(vars.EvalCode)) return {kErrorText, -1};
  return {Trimmed(v), -1};
}

// Rounded to 15 significant digits, so a value handed on reads as computed.
double Round15(double v) {
  if (v == 0 || !std::isfinite(v)) return v;
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr;
  double r = v;
  std::from_chars(buf, end, r);
  return r;
}

}  // namespace

std::string KeyText(const std::string& line) {
  std::string t = formula::TrimText(line);
  formula::ReplaceAll(t, "^^", "^");
  return t;
}

bool IsSingleLetter(const std::string& text) { return text.size() == 1 && formula::VarIndex(text[0]) != 0; }

LineResult EnterLine(const std::string& keyText) {
  if (IsSingleLetter(keyText)) return {"", -1};
  std::string t = formula::LowerText(keyText);
  // One comma is a decimal comma, except in kom(n,k).
  if (std::count(t.begin(), t.end(), ',') == 1 && !formula::ContainsText(t, "kom")) {
    std::replace(t.begin(), t.end(), ',', '.');
  }
  for (const Command& c : kCommands) {
    if (!formula::ContainsText(t, c.name)) continue;
    vars.CalcError = true;
    return {c.run(t), -1};
  }
  if (formula::ContainsText(t, "=")) return Assign(t);
  return Evaluate(t);
}

std::vector<std::string> VariableLines() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 26; ++i) {
    lines.push_back(std::string(" ") + static_cast<char>('a' + i - 1) + " = " + S(vars.NumVars[i]));
  }
  return lines;
}

std::string ClickedLineText(const std::string& listLine) {
  return formula::TrimText(std::string_view(listLine).substr(0, 5)) + " ";
}

int DecimalsFromAnswer(const std::string& answer) {
  const formula::IntResult r = formula::IntegerConversion(formula::UpperText(formula::TrimText(answer)));
  return (r.ok() && r.value >= 0 && r.value <= 14) ? r.value : 2;
}

std::string LineWithDecimals(const std::string& line, int decimals) {
  double v = 0;
  if (!formula::ReadNumber(formula::TrimText(line), v)) return line;
  return formula::TrimText(formula::FixedText(v, 20, decimals));
}

bool AddToStatistics(const std::string& line) {
  double v = 0;
  if (!formula::ReadNumber(formula::TrimText(line), v)) return false;
  state.StatCount += 1;
  state.StatSum += v;
  state.StatSumSquares += v * v;
  return true;
}

std::string CountText() { return "n = " + std::to_string(state.StatCount); }
std::string SumText() { return "x = " + S(state.StatSum); }
std::string SumSquaresText() { return "y = " + S(state.StatSumSquares); }

bool StartDesktopCalculator() {
  for (const std::string& program : env::paths.CalculatorPrograms) {
    if (platform::StartProgram(program, {}) > 0) return true;
  }
  return false;
}

CloseResult CloseLine(const std::string& line) {
  const std::string t = formula::TrimText(line);
  if (IsSingleLetter(t)) return {"0", true};
  double v = 0;
  // A plain number goes back as typed, "." the decimal mark whatever the locale.
  if (t.empty() || formula::ReadNumber(t, v)) return {t, false};
  v = formula::EvalFormula(t, vars.EvalCode);
  // An error text or a formula that fails hands back nothing rather than 0.
  if (!Ok(vars.EvalCode)) return {"", false};
  return {formula::TrimText(formula::FixedText(Round15(v), 12, vars.DecimalPlaces)), false};
}

}  // namespace calculator
