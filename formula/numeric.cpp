/*
 * Evaluates formula texts at points and builds derivatives, integrals, zero searches and tangents
 * on that, beside matrix, quadratic, number-base and factor routines. Formula work passes through
 * EvalAtXIn, which stores x in the shared NumVars, so X and EvalCode hold whatever the last
 * evaluation left. Workers taking a MethodSet serve both the script and the calculator functions.
 * A Call object at the top of a method counts nesting, and the outermost one clears the flag. Read
 * the flag right after a method returns, because the next outermost call resets it. The depth
 * counter and vars are plain shared state, so run one method at a time.
 */
#include "formula/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "formula/evaluator.h"
#include "formula/numvars.h"
#include "formula/shared.h"

namespace formula {

namespace {

constexpr int kX = VarIndex('X');
constexpr int kSimpsonSteps = 1000;
constexpr double kTwo53 = 9007199254740992.0;

// The two sets differ only in their flag and their value limit.
struct MethodSet {
  // A function instead of a stored reference: the member of vars is looked up at each use, so the
  // constant sets below hold no address inside vars.
  bool& (*flag)();
  double limit;
};

bool& ScriptFlag() { return vars.ScriptError; }
bool& CalcFlag() { return vars.CalcError; }

const MethodSet kScript{&ScriptFlag, ValueLimit};
const MethodSet kCalc{&CalcFlag, CalcValueLimit};

// Nesting depth of method calls: only the outermost call clears the flag, so
// a failure deep inside stays visible to the caller.
int g_depth = 0;

// Scope guard for the nesting depth. One counter serves both method sets, so a method called
// inside another leaves its own flag as it was, whichever set it belongs to. Copying is deleted
// because a copy would decrement the counter without having incremented it.
class Call {
 public:
  explicit Call(const MethodSet& s) {
    if (g_depth++ == 0) s.flag() = false;
  }
  ~Call() { --g_depth; }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  static bool Outermost() { return g_depth == 1; }
};

// A failed evaluation yields 0 and a raised flag, so 0 alone doesn't tell failure from a real
// zero. The flag is only ever set here, not cleared, which lets a loop of evaluations be checked
// once at its end.
double EvalAtXIn(const MethodSet& s, std::string_view f, double x) {
  Call call(s);
  vars.NumVars[kX] = x;
  double v = EvalFormula(f, vars.EvalCode);
  if (vars.EvalCode < 1 || vars.EvalCode > 3) {
    s.flag() = true;
    v = 0;
  }
  return std::clamp(v, -s.limit, s.limit);
}

// Recursion lowers n by one per level, and order 0 is the plain value. Each level costs three
// probes plus four calls of the level below: 7 evaluations for n = 1, 31 for n = 2, so the cost
// grows about fourfold per order.
double NthDerivativeIn(const MethodSet& s, std::string_view f, int n, double x) {
  Call call(s);
  if (n > 0) {
    EvalAtXIn(s, f, x - 1e-6);
    EvalAtXIn(s, f, x);
    EvalAtXIn(s, f, x + 1e-6);
    // The flag may also stem from an earlier sibling branch of the recursion; the remaining
    // branches then stop after their probes instead of evaluating their full stencils.
    if (s.flag()) return 1e18;
  }
  if (n <= 0) return EvalAtXIn(s, f, x);
  double d1 = NthDerivativeIn(s, f, n - 1, x - 0.001);
  double d2 = NthDerivativeIn(s, f, n - 1, x - 0.002);
  double d3 = NthDerivativeIn(s, f, n - 1, x + 0.001);
  double d4 = NthDerivativeIn(s, f, n - 1, x + 0.002);
  // The divisor is 12 * h with h = 0.001. For f = X at x = 0 the sum is -0.002 + 0.008 + 0.008 -
  // 0.002 = 0.012, giving 1.
  return (d2 - 8 * d1 + 8 * d3 - d4) / 0.012;
}

// Simpson's rule over [a, b] with the sign-change check between neighbouring
// nodes; g may set the flag.
template <class G>
double SimpsonOf(const MethodSet& s, double a, double b, G g) {
  // Negative when a > b, which gives the integral its reversed sign without a special case.
  double h = (b - a) / kSimpsonSteps;
  double ga = g(a);
  double gb = g(b);
  if (s.flag()) return 0;
  double sum = ga + gb;
  for (int i = 1; i < kSimpsonSteps; ++i) {
    double x = a + i * h;
    double gx = g(x);
    double gp = g(x - h);
    // A sign change between nodes may be a pole or an ordinary crossing; either one ends the
    // integration. A product of exactly 0 passes.
    if (gx * gp < 0) s.flag() = true;
    if (s.flag()) return 0;
    // The end nodes weigh 1, odd nodes 4, even ones 2. For a constant 1 over [0, 1] the sum is 2 +
    // 500 * 4 + 499 * 2 = 3000, and 3000 * 0.001 / 3 = 1.
    sum += (i % 2 == 1 ? 4 : 2) * gx;
  }
  return sum * h / 3;
}

double SimpsonIn(const MethodSet& s, std::string_view f, double a, double b) {
  Call call(s);
  return SimpsonOf(s, a, b, [&](double x) { return EvalAtXIn(s, f, x); });
}

// Integrates from z to 0, so a positive z gives a negative integral and a negative z a positive
// one; fabs makes both the same area.
double NormalIn(const MethodSet& s, double z) {
  Call call(s);
  return std::fabs(SimpsonIn(s, NormalDensityText, z, 0));
}

// Halves [a, b] by comparing signs at a and the midpoint; the value at b is not evaluated. For X-1
// on [0, 4] with n = 0: fa = -1 and f(2) = 1 move b to 2, then the midpoint 1 gives 0 and is
// returned.
double FindZeroIn(const MethodSet& s, std::string_view f, int n, double a, double b) {
  Call call(s);
  const bool outermost = Call::Outermost();
  for (;;) {
    // Each round judges its own evaluations.
    if (outermost) s.flag() = false;
    if (EscapeDown()) {
      s.flag() = true;
      return 0;
    }
    double fa = NthDerivativeIn(s, f, n, a);
    if (std::fabs(fa) < 1e-8 && !s.flag()) return a;
    double m = (a + b) / 2;
    // Must be computed before a or b takes the value of m. Once the ends are neighbouring doubles,
    // their midpoint rounds to one of them.
    double fm = NthDerivativeIn(s, f, n, m);
    // The interval cannot shrink any more: the next rounds would repeat this one.
    bool stuck = !std::isfinite(m) || m == a || m == b;
    // A failed evaluation has no usable sign, so the search moves a towards b and leaves the
    // undefined stretch behind.
    if (fa * fm > 0 || s.flag())
      a = m;
    else
      b = m;
    if (std::fabs(fm) < 1e-8 && !s.flag()) return m;
    if (stuck) {
      s.flag() = true;
      return 0;
    }
  }
}

// list[0] is reserved for the count from the start, so a size of 1 means that no factor was found.
// For 12 the list ends as {3, 2, 2, 3}; for 7 no divisor up to 3.5 fits and it becomes {1, 7}.
int PrimeFactorsIn(const MethodSet& s, std::vector<double>& list, double a) {
  Call call(s);
  list.assign(1, 0.0);
  if (!std::isfinite(a)) {
    s.flag() = true;
    return 0;
  }
  double limit = std::fabs(a) / 2;
  double v = std::fabs(a);
  DivideOutFactor(v, 2, list);
  for (double d = 3;; d += 2) {
    if (d > 3 && !(d <= limit)) break;
    if (EscapeDown()) {
      s.flag() = true;
      list.assign(1, 0.0);
      return 0;
    }
    // Once v is 1 nothing divides any more; once d*d exceeds an exact integer
    // v, v itself is the last factor (the remaining divisors could only find
    // v). Both end the search early with the same list.
    if (d > 3) {
      if (v == 1) break;
      if (v < kTwo53 && d * d > v) {
        // With 14 the factor 2 leaves v = 7; at d = 5, 25 > 7, so 7 is appended. While the list is
        // still empty nothing is added here, because the fallback after the loop appends a itself,
        // with its sign.
        if (list.size() > 1 && v > 1 && v == std::floor(v)) list.push_back(v);
        break;
      }
    }
    DivideOutFactor(v, d, list);
  }
  if (list.size() == 1) list.push_back(a);
  int count = int(list.size()) - 1;
  list[0] = count;
  return count;
}

struct QuadraticRoots {
  bool ok = false;
  int kind = 0;  // 2 two real, 1 one real, 0 complex
  double v1 = 0, v2 = 0;
};

// With a = 0 the equation is linear and both roots are -c / b. Example for the complex case: 1, 2,
// 5 gives d = -16, v1 = -1 and v2 = 2, meaning -1 +/- 2i. Test ok before reading kind, which can
// already be set when the result is rejected.
QuadraticRoots SolveQuadraticIn(const MethodSet& s, double a, double b, double c) {
  QuadraticRoots r;
  if (a == 0) {
    if (b == 0) {
      s.flag() = true;
      return r;
    }
    r.kind = 1;
    r.v1 = r.v2 = -c / b;
  } else {
    double d = b * b - 4 * a * c;
    if (d == 0) {
      r.kind = 1;
      r.v1 = r.v2 = -0.5 * b / a;
    } else if (d > 0) {
      r.kind = 2;
      r.v1 = (std::sqrt(d) - b) / 2 / a;
      r.v2 = (-b - std::sqrt(d)) / 2 / a;
    } else {
      r.kind = 0;
      r.v1 = -0.5 * b / a;
      r.v2 = std::sqrt(-d) / 2 / a;
    }
  }
  // Catches overflow in the discriminant or the divisions, so no infinity or NaN reaches the
  // texts.
  if (!std::isfinite(r.v1) || !std::isfinite(r.v2)) {
    s.flag() = true;
    return r;
  }
  r.ok = true;
  return r;
}

std::string S(double v) {
  std::string t = FixedText(v, vars.NumberWidth, vars.DecimalPlaces);
  size_t b = t.find_first_not_of(' ');
  size_t e = t.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
}

// Gauss elimination with partial pivoting over columns up to lastCol.
bool Eliminate(int n, int lastCol, double& sign) {
  // Row swaps flip the determinant's sign, and this records it. Entries below the diagonal are not
  // zeroed, only left stale, so callers may read just the diagonal and what lies to its right.
  sign = 1;
  for (int i = 1; i <= n - 1; ++i) {
    int pivot = i;
    for (int r = i + 1; r <= n; ++r)
      if (std::fabs(vars.EqMatrix[r][i]) > std::fabs(vars.EqMatrix[pivot][i])) pivot = r;
    if (pivot != i) {
      for (int j = i; j <= lastCol; ++j) std::swap(vars.EqMatrix[i][j], vars.EqMatrix[pivot][j]);
      sign = -sign;
    }
    for (int r = i + 1; r <= n; ++r) {
      // After pivoting, a zero here means the whole rest of the column is zero. The last diagonal
      // element is not tested in this loop, so a caller that divides by it must check it.
      if (vars.EqMatrix[i][i] == 0) return false;
      double q = vars.EqMatrix[r][i] / vars.EqMatrix[i][i];
      for (int j = i + 1; j <= lastCol; ++j) vars.EqMatrix[r][j] -= vars.EqMatrix[i][j] * q;
    }
  }
  return true;
}

// Rows and columns count from 1, which leaves index 0 of the stride unused.
constexpr int kMaxMatrix = EqMatrixStore::kStride - 1;

}  // namespace

// --- script set ---

double EvalAtX(std::string_view f, double x) { return EvalAtXIn(kScript, f, x); }

// Unlike NthDerivative there are no probes around x: a failed point enters the stencil as 0, and
// only the flag reveals it.
double Derivative(std::string_view f, double x) {
  Call call(kScript);
  double f1 = EvalAtXIn(kScript, f, x - 0.001);
  double f2 = EvalAtXIn(kScript, f, x - 0.002);
  double f3 = EvalAtXIn(kScript, f, x + 0.001);
  double f4 = EvalAtXIn(kScript, f, x + 0.002);
  return (f2 - 8 * f1 + 8 * f3 - f4) / 0.012;
}

double NthDerivative(std::string_view f, int n, double x) { return NthDerivativeIn(kScript, f, n, x); }

double SimpsonIntegral(std::string_view f, double a, double b) { return SimpsonIn(kScript, f, a, b); }

double ArcLength(double a, double b) {
  Call call(kScript);
  // A local copy, so the string_view passed to the thousands of evaluations points here and not
  // into vars.
  const std::string f = vars.Funtex1;
  return SimpsonOf(kScript, a, b, [&](double x) {
    double d = NthDerivativeIn(kScript, f, 1, x);
    return std::sqrt(1 + d * d);
  });
}

double ArcMomentX(double a, double b) {
  Call call(kScript);
  const std::string f = vars.Funtex1;
  // The integrand takes the sign of x, so an interval reaching across x = 0 can trip the
  // sign-change check.
  return SimpsonOf(kScript, a, b, [&](double x) {
    double d = NthDerivativeIn(kScript, f, 1, x);
    return x * std::sqrt(1 + d * d);
  });
}

double ArcMomentY(double a, double b) {
  Call call(kScript);
  const std::string f = vars.Funtex1;
  return SimpsonOf(kScript, a, b, [&](double x) {
    double y = NthDerivativeIn(kScript, f, 0, x);
    double d = NthDerivativeIn(kScript, f, 1, x);
    return y * std::sqrt(1 + d * d);
  });
}

double NormalDistribution(double z) { return NormalIn(kScript, z); }

double FindZero(std::string_view f, int n, double a, double b) { return FindZeroIn(kScript, f, n, a, b); }

// Bisection on the vertical gap between the tangent at u, taken at px, and py. For X*X and the
// point (0, -1) the gap is 1 - u*u; on [0, 4] it is 1 at 0 and -3 at 2, then about 0 at 1, giving
// the point (1, 1).
Point FindTangentPoint(std::string_view f, double px, double py, double a, double b) {
  Call call(kScript);
  auto t = [&](double u, double fu, double du) { return du * px + (fu - u * du) - py; };
  for (;;) {
    if (EscapeDown()) {
      vars.ScriptError = true;
      return {0, 0};
    }
    double fa = NthDerivativeIn(kScript, f, 0, a);
    double da = NthDerivativeIn(kScript, f, 1, a);
    // A failure ends this search at once, where FindZeroIn would go on. The point returned is then
    // only the place of the failure.
    if (vars.ScriptError) return {a, fa};
    double m = (a + b) / 2;
    double fm = NthDerivativeIn(kScript, f, 0, m);
    double dm = NthDerivativeIn(kScript, f, 1, m);
    if (vars.ScriptError) return {m, fm};
    double ta = t(a, fa, da);
    double tm = t(m, fm, dm);
    bool stuck = !std::isfinite(m) || m == a || m == b;
    if (ta * tm > 0)
      a = m;
    else
      b = m;
    if (std::fabs(tm) < 1e-9) return {m, fm};
    if (stuck) {
      vars.ScriptError = true;
      return {0, 0};
    }
  }
}

double Determinant(int n) {
  Call call(kScript);
  if (n < 1 || n > kMaxMatrix) {
    vars.ScriptError = true;
    return 0;
  }
  double sign;
  if (!Eliminate(n, n, sign)) {
    vars.ScriptError = true;
    return 0;
  }
  double p = sign;
  // Elimination leaves a triangular matrix, whose determinant is the product of its diagonal. For
  // rows (0, 2) and (3, 4) one swap gives sign -1, and -1 * 3 * 2 = -6.
  for (int k = n; k >= 1; --k) p *= vars.EqMatrix[k][k];
  if (!std::isfinite(p)) {
    vars.ScriptError = true;
    return 0;
  }
  return p;
}

void SolveLinearSystem(int n, std::span<double> x) {
  Call call(kScript);
  // Stricter than in Determinant: the right-hand side occupies column n + 1, which must also fit
  // the stride.
  if (n < 1 || n >= kMaxMatrix || x.size() <= size_t(n)) {
    vars.ScriptError = true;
    return;
  }
  double sign;
  if (!Eliminate(n, n + 1, sign)) {
    vars.ScriptError = true;
    return;
  }
  // Back substitution from the last row up, since row j needs x[j+1..n] already solved. On a zero
  // diagonal the entries written so far stay in x.
  for (int j = n; j >= 1; --j) {
    double c = vars.EqMatrix[j][n + 1];
    for (int k = j + 1; k <= n; ++k) c -= vars.EqMatrix[j][k] * x[size_t(k)];
    if (vars.EqMatrix[j][j] == 0) {
      vars.ScriptError = true;
      return;
    }
    x[size_t(j)] = c / vars.EqMatrix[j][j];
  }
}

std::string SolveQuadratic(double a, double b, double c) {
  Call call(kScript);
  QuadraticRoots r = SolveQuadraticIn(kScript, a, b, c);
  if (!r.ok) return {};
  // Written only on success; after a failure ResultValue still holds the values of an earlier
  // call.
  vars.ResultValue[0] = r.kind;
  vars.ResultValue[1] = r.v1;
  vars.ResultValue[2] = r.v2;
  if (r.kind == 0)
    return " Komplexe L\xF6sungen: " + S(r.v1) + " + i*" + S(r.v2) + " / " + S(r.v1) + " - i*" + S(r.v2);
  return " Reelle L\xF6sungen: " + S(r.v1) + " / " + S(r.v2);
}

std::string DecimalToBase(uint8_t base, int64_t value) {
  Call call(kScript);
  if (base < 2 || base > 36) {
    vars.ScriptError = true;
    return "0";
  }
  if (value == 0) return "0";
  std::string out;
  while (value > 0) {
    // Remainders come lowest digit first, hence the insertion at the front: 10 in base 2 yields 0,
    // 1, 0, 1 and reads "1010".
    out.insert(out.begin(), BaseDigits[value % base]);
    value /= base;
  }
  return out;
}

int64_t BaseToDecimal(std::string_view digits, uint8_t base) {
  Call call(kScript);
  if (base < 2 || base > 36) {
    vars.ScriptError = true;
    return 0;
  }
  int64_t value = 0;
  for (char ch : digits) {
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    // strchr would also find the terminating zero of BaseDigits, so a zero character is excluded
    // first. Each accepted digit then does value * base + digit: "1F" in base 16 gives 1, then 31.
    const char* p = ch ? std::strchr(BaseDigits, ch) : nullptr;
    int digit = p ? int(p - BaseDigits) : -1;
    if (digit < 0 || digit >= base || __builtin_mul_overflow(value, int64_t(base), &value) ||
        __builtin_add_overflow(value, int64_t(digit), &value)) {
      vars.ScriptError = true;
      return 0;
    }
  }
  return value;
}

double MinMaxValue(int kind, int count, std::span<const double> values) {
  Call call(kScript);
  // Element 0 is not part of the data. An empty span makes count -1, which the next line turns
  // into 0.
  count = std::min<long>(count, long(values.size()) - 1);
  if (count < 1) return 0;
  double best = values[1];
  for (int i = 2; i <= count; ++i) {
    if (kind == 1 ? values[size_t(i)] < best : values[size_t(i)] > best) best = values[size_t(i)];
  }
  return best;
}

int64_t Gcd(int64_t a, int64_t b) {
  Call call(kScript);
  while (b != 0) {
    // This remainder overflows int64_t and is undefined in C++, so it must be caught before the %
    // below.
    if (a == std::numeric_limits<int64_t>::min() && b == -1) {
      vars.ScriptError = true;
      return 0;
    }
    int64_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

double Lcm(int64_t a, int64_t b) {
  Call call(kScript);
  // Runs inside this function's Call, so Gcd doesn't clear the flag and its failure can be tested
  // here. The result is 0 only when both arguments are 0.
  int64_t g = Gcd(a, b);
  if (vars.ScriptError || g == 0) {
    vars.ScriptError = true;
    return 0;
  }
  double v = double(a) * double(b) / double(g);
  // Keeps the magnitude below 2^63, without which the cast to int64_t at the end would be
  // undefined.
  if (!(std::fabs(v) < 9.2233720368547758e18)) {
    vars.ScriptError = true;
    return 0;
  }
  double f = std::floor(v);
  double d = v - f;
  // Rounds to nearest with ties to even: 2.5 becomes 2, 3.5 becomes 4.
  double r = d > 0.5 ? f + 1 : d < 0.5 ? f : (std::fmod(f, 2.0) == 0 ? f : f + 1);
  return double(static_cast<int64_t>(r));
}

int IsPrime(double x) {
  Call call(kScript);
  if (!(x >= 0) || !std::isfinite(x)) {
    vars.ScriptError = true;
    return 0;
  }
  int r = 1;
  double root = std::sqrt(x);
  for (double d = 3;; d += 2) {
    if (d > 3 && d > root) break;
    if (x - d * std::trunc(x / d) == 0) {
      r = 0;
      break;
    }
  }
  // The order of these corrections matters. The loop tries 3 even for small x and so rejects 3
  // itself; this line restores everything below 4, and the evenness test afterwards takes 0 and 2
  // out again.
  if (x < 4) r = 1;
  if (x == 4) r = 0;
  if (std::fmod(x, 2.0) == 0) r = 0;
  return r;
}

// The test v > 1 also ends the loop for 0, which every factor divides. The factor must be greater
// than 1, or v would never shrink. With v = 12 and factor 2 it appends 2 twice and leaves 3.
void DivideOutFactor(double& v, double factor, std::vector<double>& list) {
  while (std::fmod(v, factor) == 0 && v > 1) {
    list.push_back(factor);
    v /= factor;
  }
}

int PrimeFactors(std::vector<double>& list, double a) { return PrimeFactorsIn(kScript, list, a); }

// --- calculator set ---

double CalcEvalAtX(std::string_view f, double x) { return EvalAtXIn(kCalc, f, x); }

double CalcNthDerivative(std::string_view f, int n, double x) { return NthDerivativeIn(kCalc, f, n, x); }

double CalcSimpsonIntegral(std::string_view f, double a, double b) { return SimpsonIn(kCalc, f, a, b); }

double CalcNormalDistribution(double z) { return NormalIn(kCalc, z); }

double CalcFindZero(std::string_view f, int n, double a, double b) {
  // Escape and failure come back as ordinary returns from FindZeroIn, so the closing call with
  // false still follows. The hook may be unset.
  if (BusyHook) BusyHook(true);
  double v = FindZeroIn(kCalc, f, n, a, b);
  if (BusyHook) BusyHook(false);
  return v;
}

int CalcPrimeFactors(std::vector<double>& list, double a) { return PrimeFactorsIn(kCalc, list, a); }

std::string CalcQuadratic(double a, double b, double c) {
  Call call(kCalc);
  QuadraticRoots r = SolveQuadraticIn(kCalc, a, b, c);
  if (!r.ok) return {};
  if (r.kind == 1) return "x = " + S(r.v1) + ", y = " + S(r.v2);
  if (r.kind == 2) return " x = " + S(r.v1) + ", y = " + S(r.v2);
  return "z = " + S(r.v1) + " +/- i*" + S(r.v2);
}

}  // namespace formula
