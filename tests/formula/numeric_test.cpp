/*
 * Checks the numerical routines that work on formula text, shared matrices and plain numbers
 * against results known in closed form. Formulas are passed as text and evaluated with X stored in
 * the shared variable table, so calls leave traces in global state that the tests read back.
 * Failures come back as a fixed return value plus a flag: ScriptError for the plain routines,
 * CalcError for their Calc twins. A flag assertion therefore refers to the latest call of its own
 * set, and the order of calls inside a test matters.
 */
#include "formula/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "formula/numvars.h"
#include "formula/shared.h"

namespace formula {
namespace {

// The routines share global state, so the reset runs on both sides of each test. Resetting before
// it removes what other suites left behind; resetting after it keeps values set here, such as
// DecimalPlaces = 0, from reaching them.
class NumericTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFormulaState(); }
  void TearDown() override { ResetFormulaState(); }
};

// Slots count from 1 for A, so X is slot 24.
constexpr int kX = VarIndex('X');

// The same product shows both limits: 1E20 is cut to 1e16 in the plain set but passes unchanged in
// the Calc set, which cuts 1E40 to 1e36. Clamping is no failure and leaves the flag clear.
TEST_F(NumericTest, EvalAtXWritesXAndClampsToTheSetsLimit) {
  EXPECT_EQ(EvalAtX("X*2", 4), 8);
  EXPECT_EQ(vars.NumVars[kX], 4);
  EXPECT_EQ(EvalAtX("X*1E20", 1), 1e16);
  EXPECT_EQ(EvalAtX("-X*1E20", 1), -1e16);
  EXPECT_EQ(CalcEvalAtX("X*1E20", 1), 1e20);
  EXPECT_EQ(CalcEvalAtX("X*1E40", 1), 1e36);
  EXPECT_FALSE(vars.ScriptError);
  // X = 1 makes the divisor 0, so the value is 0 and only the flag and EvalCode tell this apart
  // from a true zero result.
  EXPECT_EQ(EvalAtX("1/(X-1)", 1), 0);
  EXPECT_TRUE(vars.ScriptError);
  EXPECT_EQ(vars.EvalCode, 6);
  // The next outermost call starts with a clear flag.
  EvalAtX("X", 1);
  EXPECT_FALSE(vars.ScriptError);
}

TEST_F(NumericTest, TheTwoSetsHaveTheirOwnFlags) {
  // Set by hand, so that a Calc call which cleared or wrote the wrong flag would be noticed.
  vars.ScriptError = true;
  CalcEvalAtX("1/0", 0);
  EXPECT_TRUE(vars.CalcError);
  EXPECT_TRUE(vars.ScriptError);  // untouched
  EvalAtX("X", 0);
  EXPECT_FALSE(vars.ScriptError);
  EXPECT_TRUE(vars.CalcError);
}

// The second argument is the order and the third the place. X^2 at 3 has slope 2*3 = 6 and second
// derivative 2; orders 0 and -1 both give the function value, 2^3 = 8. The second derivative gets
// a looser tolerance because dividing by the squared step magnifies rounding errors.
TEST_F(NumericTest, Derivatives) {
  EXPECT_NEAR(NthDerivative("X^2", 1, 3), 6, 1e-6);
  EXPECT_NEAR(NthDerivative("X^2", 2, 3), 2, 1e-3);
  EXPECT_NEAR(NthDerivative("X^3", 0, 2), 8, 1e-12);
  EXPECT_NEAR(NthDerivative("X^3", -1, 2), 8, 1e-12);
  EXPECT_NEAR(Derivative("X^3", 2), 12, 1e-6);
  EXPECT_NEAR(Derivative("sin(X)", 0), M_PI / 180, 1e-9);  // degrees
  EXPECT_NEAR(CalcNthDerivative("X^2", 1, 3), 6, 1e-6);
  EXPECT_FALSE(vars.ScriptError);
  // The stencil's last evaluation is at x + 0.002.
  EXPECT_NEAR(vars.NumVars[kX], 3.002, 1e-12);
}

// 1e18 is the value returned on failure, so callers must look at the flag as well.
TEST_F(NumericTest, DerivativeWhereTheFunctionIsUndefinedNearby) {
  // Undefined left of 0: the check at -1e-6 fails although the later ones pass.
  EXPECT_EQ(NthDerivative("SQRT(X)", 1, 0), 1e18);
  EXPECT_TRUE(vars.ScriptError);
  EXPECT_EQ(CalcNthDerivative("SQRT(X)", 1, 0), 1e18);
  EXPECT_TRUE(vars.CalcError);
  // At 4 the whole stencil lies where the root is defined, and the flag left by the failure at 0
  // is cleared again.
  EXPECT_NE(NthDerivative("SQRT(X)", 1, 4), 1e18);
  EXPECT_FALSE(vars.ScriptError);
}

// Simpson's rule is exact for polynomials up to degree three, which permits the tight tolerances:
// X^2 over 0..3 is 27/3 = 9. Swapping the limits negates the result.
TEST_F(NumericTest, SimpsonIntegral) {
  EXPECT_NEAR(SimpsonIntegral("X^2", 0, 3), 9, 1e-9);
  EXPECT_FALSE(vars.ScriptError);
  EXPECT_NEAR(SimpsonIntegral("X^2", 3, 0), -9, 1e-9);
  EXPECT_NEAR(SimpsonIntegral("X", 0, 2), 2, 1e-12);
  EXPECT_NEAR(CalcSimpsonIntegral("X^2", 0, 3), 9, 1e-9);
  // A sign change between neighbouring nodes fails.
  EXPECT_EQ(SimpsonIntegral("X", -1, 2), 0);
  // The zero of X lies a third of the way along -1..2, between two nodes. The call gives 0 with
  // the flag, although the integral itself would be 1.5.
  EXPECT_TRUE(vars.ScriptError);
  EXPECT_EQ(CalcSimpsonIntegral("X", -1, 2), 0);
  EXPECT_TRUE(vars.CalcError);
  // A node exactly on the zero is no sign change.
  EXPECT_NEAR(SimpsonIntegral("X", -1, 1), 0, 1e-12);
  EXPECT_FALSE(vars.ScriptError);
  // The pole at 1 lies outside 2..3, so this is an ordinary integral: ln(3-1) - ln(2-1) = ln 2.
  EXPECT_NEAR(SimpsonIntegral("1/(X-1)", 2, 3), std::log(2.0), 1e-9);
  EXPECT_FALSE(vars.ScriptError);
  // A failing evaluation fails the integral.
  EXPECT_EQ(SimpsonIntegral("LN(X)", -1, 3), 0);
  EXPECT_TRUE(vars.ScriptError);
}

// The arc routines take only the limits and read the curve from Funtex1, which must be set first.
// For f = X the length element is sqrt(1 + 1), so the length over 0..1 is sqrt(2) and both moments
// are half of that. For X^2 the closed form is sqrt(5)/2 + asinh(2)/4, about 1.47894.
TEST_F(NumericTest, ArcIntegralsOverFuntex1) {
  vars.Funtex1 = "X";
  EXPECT_NEAR(ArcLength(0, 1), std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(ArcMomentX(0, 1), std::sqrt(2.0) / 2, 1e-9);
  EXPECT_NEAR(ArcMomentY(0, 1), std::sqrt(2.0) / 2, 1e-9);
  EXPECT_FALSE(vars.ScriptError);
  // The integrand has the sign of x, so the sign-change rule of the Simpson integral shows up here
  // as well.
  EXPECT_EQ(ArcMomentX(-1, 2), 0);  // x changes sign inside
  EXPECT_TRUE(vars.ScriptError);
  EXPECT_EQ(ArcMomentY(-1, 2), 0);  // f changes sign inside
  EXPECT_TRUE(vars.ScriptError);
  vars.Funtex1 = "X^2";
  EXPECT_NEAR(ArcLength(0, 1), 1.4789428575445975, 1e-6);
  EXPECT_FALSE(vars.ScriptError);
  vars.Funtex1 = "SQRT(X)";
  EXPECT_EQ(ArcLength(0, 1), 0);  // the derivative at 0 fails
  EXPECT_TRUE(vars.ScriptError);
}

// The value is the area under the standard normal curve between 0 and the argument, not the area
// from minus infinity. That is why 0 gives 0 and -1.96 gives the same positive area as 1.96.
TEST_F(NumericTest, NormalDistribution) {
  double p = NormalDistribution(1.96);
  EXPECT_NEAR(p, 0.4750021048517795, 1e-7);
  EXPECT_NEAR(NormalDistribution(-1.96), p, 1e-15);
  EXPECT_EQ(NormalDistribution(0), 0);
  EXPECT_NEAR(CalcNormalDistribution(1.96), p, 1e-15);
  EXPECT_FALSE(vars.ScriptError);
  EXPECT_FALSE(vars.CalcError);
}

// The second argument selects the derivative whose zero is wanted, 0 being the function itself.
// For X^2-2*X with order 1 that is 2x - 2 = 0, so x = 1, although the function has its own zeros
// at 0 and 2.
TEST_F(NumericTest, FindZero) {
  double z = FindZero("X^2-2", 0, 0, 2);
  EXPECT_NEAR(z, std::sqrt(2.0), 1e-8);
  EXPECT_LT(std::fabs(z * z - 2), 1e-8);
  EXPECT_FALSE(vars.ScriptError);
  EXPECT_EQ(FindZero("X-1", 0, 1, 5), 1);          // the start is a zero
  EXPECT_NEAR(FindZero("X^2-2*X", 1, 0, 3), 1, 1e-6);  // zero of the derivative
  // A failing first half is skipped round by round.
  EXPECT_NEAR(FindZero("SQRT(X)-1", 0, -1, 1.5), 1, 1e-7);
  // Evaluations left of 0 failed during the search, yet a search that ends with a zero reports
  // success.
  EXPECT_FALSE(vars.ScriptError);
  EXPECT_NEAR(CalcFindZero("X^2-2", 0, 0, 2), std::sqrt(2.0), 1e-8);
  EXPECT_FALSE(vars.CalcError);
}

// A return of 0 is ambiguous, since 0 can also be a genuine zero; the flag decides. The cases are
// a function that stays at 1 or above, a constant, and a pole.
TEST_F(NumericTest, FindZeroWithoutAZeroEndsWithTheFlag) {
  EXPECT_EQ(FindZero("X^2+1", 0, 0, 2), 0);
  EXPECT_TRUE(vars.ScriptError);
  EXPECT_EQ(CalcFindZero("1", 0, -1, 1), 0);
  EXPECT_TRUE(vars.CalcError);
  // A sign change without a zero: the interval closes in on the pole.
  EXPECT_EQ(FindZero("1/X", 0, -1, 2), 0);
  EXPECT_TRUE(vars.ScriptError);
}

TEST_F(NumericTest, EscapeStopsTheSearches) {
  int polls = 0;
  // Answers false three times and true from the fourth poll on. The count of exactly 4 below shows
  // that the search stops at the first true and does not ask again.
  EscapeHook = [&] { return ++polls > 3; };
  EXPECT_EQ(FindZero("X^2+1", 0, 0, 2), 0);
  EXPECT_TRUE(vars.ScriptError);
  EXPECT_EQ(polls, 4);
  polls = 0;
  // A tangent of x^2 + 1 touching at t meets the y axis at 1 - t^2, which is never 5. The search
  // cannot succeed early, so it is the hook that ends it.
  Point p = FindTangentPoint("X^2+1", 0, 5, 0, 1);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_TRUE(vars.ScriptError);
  EscapeHook = [] { return true; };
  std::vector<double> list;
  EXPECT_EQ(PrimeFactors(list, 360), 0);
  EXPECT_TRUE(vars.ScriptError);
  EXPECT_EQ(CalcPrimeFactors(list, 360), 0);
  EXPECT_TRUE(vars.CalcError);
}

// Each call must switch the cursor on and off in a pair. The second call runs with Escape already
// reported, so an early end must not leave the cursor busy.
TEST_F(NumericTest, CalcFindZeroShowsTheBusyCursor) {
  std::vector<bool> calls;
  BusyHook = [&](bool busy) { calls.push_back(busy); };
  CalcFindZero("X-1", 0, 0, 3);
  EscapeHook = [] { return true; };
  CalcFindZero("X-1", 0, 0, 3);
  EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));
}

// The arguments are the formula, the outside point and the interval to search. The tangent of x^2
// at t meets the y axis at -t^2, so through (0, -1) t is 1 or -1, and 0.5..3 selects 1. Through
// (0, 1) there is no real t.
TEST_F(NumericTest, FindTangentPoint) {
  // Tangents of x^2 through (0, -1) touch at x = 1 and x = -1.
  Point p = FindTangentPoint("X^2", 0, -1, 0.5, 3);
  EXPECT_NEAR(p.x, 1, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);
  EXPECT_FALSE(vars.ScriptError);
  // A failing evaluation at a gives (a, f(a)).
  p = FindTangentPoint("SQRT(X)", 0, -1, -1, 3);
  EXPECT_TRUE(vars.ScriptError);
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(p.y, 0);
  // No touching point in the interval: the search ends with the flag.
  p = FindTangentPoint("X^2", 0, 1, 0.5, 3);
  EXPECT_TRUE(vars.ScriptError);
}

// Copies rows into the shared matrix, which is used from index 1: rows[0][0] lands in
// EqMatrix[1][1]. Cells beyond the given rows keep their old contents, so the size passed to the
// solver must match.
void SetMatrix(const std::vector<std::vector<double>>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < rows[i].size(); ++j) vars.EqMatrix[int(i) + 1][int(j) + 1] = rows[i][j];
}

// The flag marks a column without a usable pivot before the last one, not singularity as such. For
// {1,2},{2,4} elimination leaves 4 - 2*2 = 0 as the last pivot, and the product is 0 without a
// failure. For {0,1},{1,0} the rows have to be swapped, which gives -1.
TEST_F(NumericTest, Determinant) {
  struct D {
    std::vector<std::vector<double>> m;
    double det;
    bool fails;
  } cases[] = {
      {{{0, 1}, {1, 0}}, -1, false},
      {{{5}}, 5, false},
      {{{2, 0, 1}, {1, 3, 2}, {1, 1, 4}}, 18, false},
      {{{1, 2}, {2, 4}}, 0, false},  // singular, but no zero pivot on the way
      {{{0, 1}, {0, 2}}, 0, true},   // zero first column
      {{{0, 1, 2}, {0, 3, 4}, {0, 5, 7}}, 0, true},
      {{{1, 2, 3}, {2, 4, 7}, {3, 6, 1}}, 0, true},  // zero pivot in the second column
  };
  for (const D& c : cases) {
    SetMatrix(c.m);
    double d = Determinant(int(c.m.size()));
    EXPECT_NEAR(d, c.det, 1e-12) << c.m.size() << "x" << c.m.size() << " " << c.m[0][0];
    EXPECT_EQ(vars.ScriptError, c.fails) << c.m.size() << "x" << c.m.size() << " " << c.m[0][0];
  }
  // Size 0 has no determinant here, so it counts as a failure rather than as the empty product 1.
  EXPECT_EQ(Determinant(0), 0);
  EXPECT_TRUE(vars.ScriptError);
}

// Each row holds the coefficients followed by the right-hand side, so n equations fill n + 1
// columns. The solutions start at index 1 of the output array.
TEST_F(NumericTest, SolveLinearSystem) {
  SetMatrix({{1, -1, 1}, {2, 1, 5}});  // x - y = 1, 2x + y = 5
  SolveLinearSystem(2, vars.ResultValue);
  EXPECT_FALSE(vars.ScriptError);
  EXPECT_NEAR(vars.ResultValue[1], 2, 1e-12);
  EXPECT_NEAR(vars.ResultValue[2], 1, 1e-12);
  SetMatrix({{2, 1, 1, 6}, {1, 3, 2, 10}, {1, 1, 4, 14}});
  SolveLinearSystem(3, vars.ResultValue);
  EXPECT_NEAR(vars.ResultValue[1], 1, 1e-12);
  EXPECT_NEAR(vars.ResultValue[2], 1, 1e-12);
  EXPECT_NEAR(vars.ResultValue[3], 3, 1e-12);
  // Singular: the last pivot is 0; the values found so far stay.
  vars.ResultValue[1] = vars.ResultValue[2] = 42;
  SetMatrix({{1, 2, 3}, {2, 4, 6}});
  SolveLinearSystem(2, vars.ResultValue);
  EXPECT_TRUE(vars.ScriptError);
  EXPECT_EQ(vars.ResultValue[1], 42);
  EXPECT_EQ(vars.ResultValue[2], 42);
}

// ResultValue[0] tells how to read the next two: 2 means two real roots, larger first; 1 means one
// root stored twice; 0 means a complex pair given as real and imaginary part. For 1, 2, 5 that is
// -1 and 2, from -1 +/- 2i. With A = 0 the linear root 4/2 = 2 counts as kind 1.
TEST_F(NumericTest, SolveQuadraticTexts) {
  struct Q {
    double a, b, c;
    int kind;
    double v1, v2;
    const char* script;
    const char* calc;
  } cases[] = {
      {1, -3, 2, 2, 2, 1, " Reelle L\xF6sungen: 2.00 / 1.00", " x = 2.00, y = 1.00"},
      {1, 2, 5, 0, -1, 2, " Komplexe L\xF6sungen: -1.00 + i*2.00 / -1.00 - i*2.00", "z = -1.00 +/- i*2.00"},
      {1, 2, 1, 1, -1, -1, " Reelle L\xF6sungen: -1.00 / -1.00", "x = -1.00, y = -1.00"},
      {0, 2, -4, 1, 2, 2, " Reelle L\xF6sungen: 2.00 / 2.00", "x = 2.00, y = 2.00"},
  };
  for (const Q& q : cases) {
    EXPECT_EQ(SolveQuadratic(q.a, q.b, q.c), q.script);
    EXPECT_FALSE(vars.ScriptError);
    EXPECT_EQ(vars.ResultValue[0], q.kind);
    EXPECT_NEAR(vars.ResultValue[1], q.v1, 1e-12);
    EXPECT_NEAR(vars.ResultValue[2], q.v2, 1e-12);
    EXPECT_EQ(CalcQuadratic(q.a, q.b, q.c), q.calc);
    EXPECT_FALSE(vars.CalcError);
  }
  // The texts follow the shared number format, so without decimals 2.00 becomes 2.
  vars.DecimalPlaces = 0;
  vars.NumberWidth = 3;
  EXPECT_EQ(SolveQuadratic(1, -3, 2), " Reelle L\xF6sungen: 2 / 1");
  // A = B = 0 has no solution to write.
  vars.ResultValue[0] = 7;
  EXPECT_EQ(SolveQuadratic(0, 0, 1), "");
  EXPECT_TRUE(vars.ScriptError);
  EXPECT_EQ(vars.ResultValue[0], 7);
  EXPECT_EQ(CalcQuadratic(0, 0, 1), "");
  EXPECT_TRUE(vars.CalcError);
}

// Bases 2 to 36 are valid. A wrong base gives "0" with the flag, whereas a negative value gives an
// empty text without it, so the two cases must not be confused.
TEST_F(NumericTest, BaseConversion) {
  struct ToBase {
    int base;
    int64_t value;
    const char* text;
    bool fails;
  } to[] = {
      {2, 10, "1010", false}, {16, 255, "FF", false}, {36, 35, "Z", false},
      {10, 0, "0", false},    {2, -5, "", false},     {37, 5, "0", true},
      {1, 5, "0", true},      {0, 0, "0", true},
      {16, std::numeric_limits<int64_t>::max(), "7FFFFFFFFFFFFFFF", false},
  };
  for (const ToBase& c : to) {
    EXPECT_EQ(DecimalToBase(uint8_t(c.base), c.value), c.text) << c.base << " " << c.value;
    EXPECT_EQ(vars.ScriptError, c.fails);
  }
  struct FromBase {
    const char* digits;
    int base;
    int64_t value;
    bool fails;
  } from[] = {
      {"FF", 16, 255, false},
      {"ff", 16, 255, false},
      {"1010", 2, 10, false},
      {"", 10, 0, false},
      {"0000000000000000000000000001", 10, 1, false},
      {"7FFFFFFFFFFFFFFF", 16, std::numeric_limits<int64_t>::max(), false},
      {"G", 16, 0, true},
      {"2", 2, 0, true},
      {"1-", 10, 0, true},
      {"12", 37, 0, true},
      {"8000000000000000", 16, 0, true},     // beyond the 64-bit range
      {"99999999999999999999", 10, 0, true},
  };
  // Digits are accepted in either case, an empty text is 0, and leading zeros do not count towards
  // overflow. Hexadecimal 8000000000000000 is 2^63, one more than int64_t can hold.
  for (const FromBase& c : from) {
    EXPECT_EQ(BaseToDecimal(c.digits, uint8_t(c.base)), c.value) << c.digits;
    EXPECT_EQ(vars.ScriptError, c.fails) << c.digits;
  }
}

// The first argument chooses minimum (1) or maximum (2), the second how many elements after the
// count to look at. With 1 only the 4 is seen, with 3 the elements 4, 1 and 9; with 0 the result
// is 0.
TEST_F(NumericTest, MinMaxValue) {
  const std::vector<double> v{3, 4, 1, 9, 1};  // element 0 is the count
  EXPECT_EQ(MinMaxValue(1, 3, v), 1);
  EXPECT_EQ(MinMaxValue(2, 3, v), 9);
  EXPECT_EQ(MinMaxValue(2, 1, v), 4);
  EXPECT_EQ(MinMaxValue(1, 0, v), 0);
  EXPECT_EQ(MinMaxValue(2, 99, v), 9);  // never reads past the vector
  const std::vector<double> z{2, 0.0, -0.0};
  EXPECT_FALSE(std::signbit(MinMaxValue(1, 2, z)));  // ties keep the first
}

// The sign of the result is that of Euclid's steps with the C++ remainder: for 4 and -6 the
// remainders are 4, -2 and 0, giving -2. Lcm drops the sign.
TEST_F(NumericTest, GcdAndLcm) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct G {
    int64_t a, b, gcd;
  } gs[] = {
      {12, 18, 6}, {4, -6, -2}, {-4, 6, 2}, {-4, -6, -2}, {0, 5, 5}, {5, 0, 5}, {0, 0, 0}, {kMin, 0, kMin},
      {7, 13, 1},
  };
  for (const G& g : gs) {
    EXPECT_EQ(Gcd(g.a, g.b), g.gcd) << g.a << " " << g.b;
    EXPECT_FALSE(vars.ScriptError);
  }
  // The quotient 2^63 does not fit into int64_t, and C++ leaves the remainder undefined in that
  // case too, so this pair has to be reported as a failure.
  EXPECT_EQ(Gcd(kMin, -1), 0);
  EXPECT_TRUE(vars.ScriptError);

  EXPECT_EQ(Lcm(4, 6), 12);
  EXPECT_EQ(Lcm(4, -6), 12);
  EXPECT_EQ(Lcm(0, 5), 0);
  EXPECT_FALSE(vars.ScriptError);
  EXPECT_EQ(Lcm(0, 0), 0);
  EXPECT_TRUE(vars.ScriptError);
  // Neighbouring integers have no common factor, so the multiple is their full product, far beyond
  // 64 bits.
  EXPECT_EQ(Lcm(std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max() - 1), 0);
  EXPECT_TRUE(vars.ScriptError);
  EXPECT_EQ(Lcm(kMin, -1), 0);
  EXPECT_TRUE(vars.ScriptError);
}

// 1000001 = 101 * 9901 has no small divisor, so a trial division that stops too early would miss
// it. A negative argument is an error, not merely a non-prime.
TEST_F(NumericTest, IsPrime) {
  struct P {
    double x;
    int prime;
  } ps[] = {{1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {7, 1}, {9, 0}, {15, 0}, {25, 0}, {97, 1},
            {0, 0}, {1000003, 1}, {1000001, 0}, {7.5, 1}};
  for (const P& p : ps) {
    EXPECT_EQ(IsPrime(p.x), p.prime) << p.x;
    EXPECT_FALSE(vars.ScriptError);
  }
  EXPECT_EQ(IsPrime(-7), 0);
  EXPECT_TRUE(vars.ScriptError);
}

// Element 0 of the list holds the count and the factors follow in ascending order, repeated as
// often as they divide: 360 = 2*2*2*3*3*5. Values without a factorisation, such as 0, 1 and 7.5,
// come back as their own single entry.
TEST_F(NumericTest, PrimeFactors) {
  struct F {
    double a;
    std::vector<double> factors;
  } fs[] = {
      {360, {2, 2, 2, 3, 3, 5}},
      {7, {7}},
      {1, {1}},
      {0, {0}},
      {-12, {2, 2, 3}},
      {-7, {-7}},
      {3, {3}},
      {-3, {3}},
      {2, {2}},
      {49, {7, 7}},
      {2 * 1000003.0, {2, 1000003}},
      {600851475143.0, {71, 839, 1471, 6857}},
      {1000000007.0, {1000000007.0}},
      {7.5, {7.5}},
  };
  for (const F& f : fs) {
    std::vector<double> list;
    int n = PrimeFactors(list, f.a);
    EXPECT_FALSE(vars.ScriptError);
    // Must be an ASSERT: on a wrong count the test ends here instead of reading element 0 of a
    // list that may be empty.
    ASSERT_EQ(n, int(f.factors.size())) << f.a;
    EXPECT_EQ(list[0], n);
    EXPECT_EQ(std::vector<double>(list.begin() + 1, list.end()), f.factors) << f.a;
    std::vector<double> calc;
    EXPECT_EQ(CalcPrimeFactors(calc, f.a), n);
    EXPECT_EQ(calc, list);
  }
  std::vector<double> list;
  EXPECT_EQ(PrimeFactors(list, std::numeric_limits<double>::infinity()), 0);
  EXPECT_TRUE(vars.ScriptError);
}

}  // namespace
}  // namespace formula
