#include "formula/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "formula/numvars.h"
#include "formula/shared.h"

namespace formula {
namespace {

class EvaluatorTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFormulaState(); }
  void TearDown() override { ResetFormulaState(); }
};

struct Case {
  const char* text;
  int code;
  double value;
  double tolerance;  // 0: exact
};

// Variables used by the table: A = 3, X = 2, E = 7.
void SetTableVars() {
  vars.NumVars[VarIndex('A')] = 3;
  vars.NumVars[VarIndex('X')] = 2;
  vars.NumVars[VarIndex('E')] = 7;
}

const Case kCases[] = {
    // Empty texts and the basic grammar.
    {"", 0, 0, 0},
    {"   ", 0, 0, 0},
    {"2+3*4", 1, 14, 0},
    {"a*2", 2, 6, 0},
    {"(2", 0, 0, 0},
    {"2)", 0, 0, 0},
    {"2 3", 1, 23, 0},
    {"2\t3", 0, 0, 0},
    {"8/2/2", 1, 2, 0},
    {"2-3-4", 1, -5, 0},
    {"x+", 0, 0, 0},
    {"e", 2, 7, 0},
    {"E5", 0, 0, 0},
    // Division by zero.
    {"1/0", 5, 0, 0},
    {"x/0", 6, 0, 0},
    {"x/(x-2)", 6, 0, 0},
    {"1/0+", 0, 0, 0},  // a syntax error wins over a math error
    // Signs and powers.
    {"-2^2", 1, -4, 1e-12},
    {"+-2^2", 1, 4, 1e-12},  // the dropped "+" leaves a sign the parser binds to the base
    {"(-2)^2", 1, 4, 1e-12},
    {"(+3)", 1, 3, 0},
    {"-x^2", 2, -4, 1e-12},
    {"2^-1", 1, 0.5, 1e-15},
    {"2^-2", 1, 0.25, 1e-15},
    {"3*-2^2", 1, 12, 1e-12},
    {"2^3^2", 1, 512, 1e-9},
    {"(-8)^3", 1, -512, 1e-9},
    {"(-8)^(1/3)", 5, 0, 0},
    {"(-8)^(-0.5)", 5, 0, 0},
    {"(-1)^0.5", 5, 0, 0},
    {"0^0", 1, 1, 0},
    {"0^2", 1, 0, 0},
    {"0^-1", 5, 0, 0},
    {"10^-200", 5, 0, 0},
    {"2^1000", 5, 0, 0},
    {"2*--3", 0, 0, 0},
    {"2*+3", 0, 0, 0},
    {"2X", 0, 0, 0},
    {"2(3)", 0, 0, 0},
    // Functions in degrees and their range checks.
    {"sin(90)", 1, 1, 0},
    {"sin(30)", 1, 0.5, 1e-15},
    {"cos(90)", 1, 0, 0},
    {"tan(90)", 5, 0, 0},
    {"tan(45)", 1, 1, 1e-15},
    {"atan(-1)", 1, 135, 1e-12},
    {"atan(1)", 1, 45, 1e-12},
    {"acos(-1)", 1, 180, 0},
    {"acos(0.5)", 1, 60, 1e-12},
    {"acos(-0.5)", 1, 120, 1e-12},
    {"asin(1)", 1, 90, 0},
    {"asin(-0.5)", 1, -30, 1e-12},
    {"asin(2)", 5, 0, 0},
    {"acos(-1.5)", 5, 0, 0},
    {"sin(180)", 1, 0, 0},
    {"sinx", 0, 0, 0},
    {"sin(x*15)", 2, 0.5, 1e-15},
    {"ABSOLUT", 0, 0, 0},
    {"abs(-2.5)", 1, 2.5, 0},
    {"swi(4)", 1, 4, 0},
    {"deg(rad(45))", 1, 45, 1e-12},
    {"deg(1e308)", 5, 0, 0},
    {"rad(1e308)", 1, 1.7453292519943295e306, 1e292},
    {"log(1000)", 1, 3, 1e-15},
    {"log(0)", 5, 0, 0},
    {"ln(1e-13)", 5, 0, 0},  // the argument is snapped to 0 first
    {"ln(-1)", 5, 0, 0},
    {"exp(450)", 1, 2.7071782767869983e195, 1e181},
    {"exp(451)", 5, 0, 0},
    {"exp(-451)", 5, 0, 0},
    {"fak(150)", 1, 0, -1},  // valid; value checked below
    {"fak(151)", 5, 0, 0},
    {"fak(-1)", 5, 0, 0},
    {"fak(0)", 1, 1, 0},
    {"fak(0.5)", 1, 1, 0},
    {"fak(3.7)", 1, 6, 0},
    {"round(2.5)", 1, 2, 0},
    {"round(3.5)", 1, 4, 0},
    {"round(-2.5)", 1, -2, 0},
    {"round(2.6)", 1, 3, 0},
    {"round(1e18)", 1, 1e18, 0},
    {"round(1.1e18)", 5, 0, 0},
    {"trunc(-3.7)", 1, -3, 0},
    {"trunc(1.1e18)", 5, 0, 0},
    {"sqr(1e150)", 1, 1e300, 1e286},
    {"sqr(1.1e150)", 5, 0, 0},
    {"sqrt(16)", 1, 4, 0},
    {"sqrt(-1)", 5, 0, 0},
    {"sqrt(x-3)", 6, 0, 0},
    // Numbers.
    {".5+1", 1, 1.5, 0},
    {"5.", 1, 5, 0},
    {".", 0, 0, 0},
    {"1.2.3", 0, 0, 0},
    {"2E", 5, 0, 0},
    {"1E+", 5, 0, 0},
    {"1E5", 1, 100000, 0},
    {"1E+5", 1, 100000, 0},
    {"1E-3", 1, 0.001, 0},
    {"1E1234", 0, 0, 0},  // at most three exponent digits, then a second number
    {"1E400", 5, 0, 0},
    {"1E-400", 1, 0, 0},
    {"1E-13", 1, 0, 0},  // snapped
    {"0.000000000001", 1, 1e-12, 0},
    // Overflow in the arithmetic is a math error, never an infinity.
    {"1E308*10", 5, 0, 0},
    {"1E308+1E308", 5, 0, 0},
    {"-1E308-1E308", 5, 0, 0},
    {"1E308/1E-10", 5, 0, 0},
    {"1E-300/1E300", 1, 0, 0},
    {"fak(150)*fak(150)", 5, 0, 0},
    // PI is replaced as text.
    {"PI", 1, 3.14159265358979, 0},
    {"2pi", 1, 23.14159265358979, 0},
    {"pix", 0, 0, 0},
    {"2*\x01", 1, 6.28318530717958, 0},  // the placeholder character also becomes PI
    // The colon form is rejected.
    {"A:B", 0, 0, 0},
    {"2*(A:B)", 0, 0, 0},
};

TEST_F(EvaluatorTest, TableOfCases) {
  for (const Case& c : kCases) {
    SetTableVars();
    int code = -1;
    double v = EvalFormula(c.text, code);
    SCOPED_TRACE(std::string("formula: \"") + c.text + "\"");
    EXPECT_EQ(code, c.code);
    if (c.tolerance < 0) continue;
    if (c.tolerance == 0) {
      EXPECT_EQ(v, c.value);
    } else {
      EXPECT_NEAR(v, c.value, c.tolerance);
    }
    if (code == 0 || code == 5 || code == 6) {
      EXPECT_EQ(v, 0.0);
    }
  }
}

TEST_F(EvaluatorTest, FactorialIsTheProductInOrder) {
  // 1 * 2 * ... * 150 rounded at every step; the double nearest to 150! is
  // 0x1.d07da7ecb62ccp+872, six units further.
  int code = 0;
  EXPECT_EQ(EvalFormula("fak(150)", code), 0x1.d07da7ecb62c6p+872);
  EXPECT_EQ(code, 1);
}

TEST_F(EvaluatorTest, PowersGoThroughExpAndLn) {
  int code = 0;
  // exp(3 * ln 2) is 7.999999999999998, one unit below 8.
  EXPECT_EQ(EvalFormula("2^3", code), 0x1.ffffffffffffep+2);
  EXPECT_EQ(EvalFormula("(-2)^3", code), -0x1.ffffffffffffep+2);
  EXPECT_EQ(code, 1);
}

TEST_F(EvaluatorTest, NoInfinityOrNaNFromVariables) {
  vars.NumVars[VarIndex('X')] = std::numeric_limits<double>::quiet_NaN();
  vars.NumVars[VarIndex('Y')] = std::numeric_limits<double>::infinity();
  vars.NumVars[VarIndex('Z')] = 1e308;
  int code = 0;
  for (const char* t : {"x", "round(x)", "y*0", "z*z", "trunc(y)", "z+z", "1/y", "2/y+1", "y/2", "y-y", "0*y",
                        "x*2+1", "1-x", "(y+1)*2", "2/(x+1)", "sqrt(y)", "-y", "y^0", "1^y", "y*y-1"}) {
    EXPECT_EQ(EvalFormula(t, code), 0.0) << t;
    EXPECT_EQ(code, 6) << t;
  }
}

TEST_F(EvaluatorTest, NegativeZeroComesBackAsPlainZero) {
  int code = 0;
  double v = EvalFormula("-0", code);
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(std::signbit(v));
}

std::string Nested(int levels, const std::string& inner) {
  return std::string(size_t(levels), '(') + inner + std::string(size_t(levels), ')');
}

TEST_F(EvaluatorTest, ParserStackHoldsThirtyEntries) {
  int code = -1;
  EXPECT_EQ(EvalFormula(Nested(27, "5"), code), 5);
  EXPECT_EQ(code, 1);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(EvalFormula(Nested(28, "5"), code), 0);
  EXPECT_EQ(code, 0);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\n STACK-\xDC" "BERLAUF BEI DER FORMELAUSWERTUNG ! \n\n");
  // Pending operators take stack entries too.
  EXPECT_EQ(EvalFormula("1+" + Nested(25, "2"), code), 3);
  EXPECT_EQ(code, 1);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(EvalFormula("1+" + Nested(26, "2"), code), 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
}

TEST_F(EvaluatorTest, OnlyTheFirst159CharactersAreRead) {
  // "1+1+...": 159 characters hold 80 ones.
  std::string ones = "1";
  while (ones.size() < 200) ones += "+1";
  ASSERT_EQ(ones.size(), 201u);
  int code = 0;
  EXPECT_EQ(EvalFormula(ones, code), 80);
  EXPECT_EQ(code, 1);
  // A valid text whose 159th character is an operator: the cut leaves a syntax error.
  std::string elevens;
  for (int i = 0; i < 53; ++i) elevens += "11+";
  elevens += "1";
  ASSERT_EQ(elevens.size(), 160u);
  EXPECT_EQ(EvalFormula(elevens, code), 0);
  EXPECT_EQ(code, 0);
  elevens.pop_back();
  elevens.pop_back();
  EXPECT_EQ(EvalFormula(elevens, code), 11 * 53);
  EXPECT_EQ(code, 1);
}

TEST_F(EvaluatorTest, CutAppliesAfterTheRewriting) {
  // 151 characters of ones, then "+PI": the expansion of PI is cut.
  std::string t = "1";
  while (t.size() < 151) t += "+1";
  t += "+PI";
  int code = 0;
  EXPECT_NEAR(EvalFormula(t, code), 76 + 3.14159, 1e-12);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(ParserInputText(t).size(), 159u);
  // Blanks do not count: they are removed before the cut.
  std::string spaced;
  for (char ch : std::string(t, 0, 151)) {
    spaced += ch;
    spaced += "   ";
  }
  EXPECT_EQ(EvalFormula(spaced, code), 76);
}

TEST_F(EvaluatorTest, RewritingOfTheText) {
  struct R {
    const char* in;
    const char* out;
  } rs[] = {
      {"-x^2", "(-1)*X^2"},
      {"+x", "X"},
      {"(-2^2)", "((0-1)*2^2)"},
      {"((+3)", "(((0+1)*3)"},
      {"2pi", "23.14159265358979"},
      {"ppii", "P3.14159265358979I"},
      {"sin ( x )", "SIN(X)"},
      {"\xE4x", "\xE4X"},  // ASCII upper case only
      {"--3", "(-1)*-3"},
  };
  for (const R& r : rs) EXPECT_EQ(ParserInputText(r.in), r.out) << r.in;
  EXPECT_EQ(PrepareFormulaText("a pi"), "A 3.14159265358979");
  EXPECT_EQ(StripBlanks(" a \t b "), "a\tb");
}

TEST_F(EvaluatorTest, ReplaceAllMarkedNeverSearchesAReplacement) {
  std::string t = "aXa";
  EXPECT_EQ(ReplaceAllMarked(t, "a", "aa"), 2);
  EXPECT_EQ(t, "aaXaa");
  t = "Pi pI";
  EXPECT_EQ(ReplaceAllMarked(t, "PI", "<PI>", true), 2);
  EXPECT_EQ(t, "<PI> <PI>");
  t = "abc";
  EXPECT_EQ(ReplaceAllMarked(t, "", "x"), 0);
  EXPECT_EQ(t, "abc");
}

TEST_F(EvaluatorTest, ResetNumVarsClearsEveryLetter) {
  for (int i = 1; i <= 26; ++i) vars.NumVars[i] = i;
  ResetNumVars();
  for (char c = 'a'; c <= 'z'; ++c) {
    int code = 0;
    EXPECT_EQ(EvalFormula(std::string(1, c), code), 0.0) << c;
    EXPECT_EQ(code, 2);
  }
}

// --- the cache of parsed texts and the folded tree must not change any result ---

uint64_t Bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

std::vector<std::string> CacheFormulas() {
  std::vector<std::string> f;
  for (const Case& c : kCases) f.push_back(c.text);
  for (const char* t : {"a+5", "(a+5)*2", "1/(a+1)+2/(a+2)+3/(a+3)", "sqrt(a*a+b*b)+sin(a)*cos(b)",
                        "a*a*a-2*a*a+a-7", "x/(y-1)", "ln(x)", "(x-2)^y", "tan(x*45)", "round(x/3)"})
    f.push_back(t);
  // Random formulas from the same alphabet, more than the cache has slots.
  std::mt19937 rng(12345);
  const std::string parts[] = {"x", "y", "a", "b", "2", "0", "0.5", "1E3", "+", "-", "*", "/", "^",
                               "(", ")", "sin(", "sqrt(", "ln(", "fak(", "pi", "-(", " "};
  for (int i = 0; i < 400; ++i) {
    std::string t;
    int n = int(rng() % 12) + 1;
    for (int k = 0; k < n; ++k) t += parts[rng() % std::size(parts)];
    f.push_back(t);
  }
  return f;
}

TEST_F(EvaluatorTest, FastPathGivesBitIdenticalResults) {
  const std::vector<std::string> formulas = CacheFormulas();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double values[][3] = {{0, 0, 0},   {1, 2, 3},        {-2.5, 0.5, 1e300},    {1, 1, -1},
                              {3, -7, 0.001}, {kInf, kNaN, -kInf}, {1e308, -1e308, 5e-324}};
  for (const auto& vals : values) {
    vars.NumVars[VarIndex('X')] = vals[0];
    vars.NumVars[VarIndex('Y')] = vals[1];
    vars.NumVars[VarIndex('A')] = vals[2];
    vars.NumVars[VarIndex('B')] = vals[0] - vals[2];
    // The yardstick: every reduction evaluated in the parser's order.
    std::vector<std::pair<uint64_t, int>> plain;
    ::testing::internal::CaptureStdout();
    for (const std::string& t : formulas) {
      int code = -1;
      double v = detail::EvalFormulaReference(t, code);
      plain.emplace_back(Bits(v), code);
    }
    // Without the cache: through the tree, and evaluated while parsed.
    for (size_t i = 0; i < formulas.size(); ++i) {
      int code = -1;
      double v = detail::EvalFormulaUncached(formulas[i], code);
      ASSERT_EQ(Bits(v), plain[i].first) << "\"" << formulas[i] << "\" without cache";
      ASSERT_EQ(code, plain[i].second) << "\"" << formulas[i] << "\" without cache";
      v = detail::EvalFormulaOnce(formulas[i], code);
      ASSERT_EQ(Bits(v), plain[i].first) << "\"" << formulas[i] << "\" once";
      ASSERT_EQ(code, plain[i].second) << "\"" << formulas[i] << "\" once";
      ASSERT_EQ(detail::ParserInputTextOnePass(formulas[i]), ParserInputText(formulas[i])) << formulas[i];
    }
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::CaptureStdout();
    // Three rounds: misses, hash hits, then each text twice (the last-hit path).
    for (int round = 0; round < 3; ++round) {
      for (size_t i = 0; i < formulas.size(); ++i) {
        for (int rep = 0; rep < (round == 2 ? 2 : 1); ++rep) {
          int code = -1;
          double v = EvalFormula(formulas[i], code);
          ASSERT_EQ(Bits(v), plain[i].first) << "\"" << formulas[i] << "\" round " << round;
          ASSERT_EQ(code, plain[i].second) << "\"" << formulas[i] << "\" round " << round;
        }
      }
    }
    ::testing::internal::GetCapturedStdout();
  }
}

// Texts that fill the parser stack in different ways, at every depth around
// its limit: the fast path must fail at exactly the same depth as the
// table-driven parser, with the same message, and agree on every text below.
TEST_F(EvaluatorTest, FastPathOverflowsWhereTheTablesDo) {
  struct Shape {
    const char* open;   // repeated n times before the core
    const char* core;
    const char* close;  // repeated n times after it
  };
  const Shape shapes[] = {
      {"(", "5", ")"},            // one entry per parenthesis
      {"sin(", "30", ")"},        // a function holds two
      {"2^", "1", ""},            // pending powers, right-associative
      {"2^-", "1", ""},           // a sign after each power
      {"1+2*(", "3", ")"},        // a sum and a product pending at each level
      {"x-(", "y", ")"},          // variables
      {"(", "a:b", ")"},          // the refused colon form, read to its end
      {"2*-(", "1", ")"},
  };
  vars.NumVars[VarIndex('X')] = 2;
  vars.NumVars[VarIndex('Y')] = 0.5;
  struct Outcome {
    int code = -1;
    uint64_t bits = 0;
    std::string out;  // what went to standard output
  };
  auto outcome = [](double (*eval)(std::string_view, int&), const std::string& text) {
    Outcome o;
    ::testing::internal::CaptureStdout();
    o.bits = Bits(eval(text, o.code));
    o.out = ::testing::internal::GetCapturedStdout();
    return o;
  };
  auto expectSame = [&](const std::string& text) {
    const Outcome ref = outcome(&detail::EvalFormulaReference, text);
    bool same = true;
    for (auto eval : {&detail::EvalFormulaUncached, &detail::EvalFormulaOnce}) {
      const Outcome o = outcome(eval, text);
      EXPECT_EQ(o.code, ref.code) << text;
      EXPECT_EQ(o.bits, ref.bits) << text;
      EXPECT_EQ(o.out, ref.out) << text;
      same = same && o.code == ref.code && o.out == ref.out;
    }
    return same;
  };
  for (const Shape& sh : shapes) {
    std::string text;
    for (int n = 1; n <= 30; ++n) {
      text.clear();
      for (int k = 0; k < n; ++k) text += sh.open;
      text += sh.core;
      for (int k = 0; k < n; ++k) text += sh.close;
      if (!expectSame(text)) break;
    }
    // Every cut of the deepest text: the stack may fill on any token.
    for (size_t len = 1; len < text.size(); ++len)
      if (!expectSame(text.substr(0, len))) break;
  }
}

TEST_F(EvaluatorTest, CachedTextReadsTheCurrentVariables) {
  int code = 0;
  vars.NumVars[VarIndex('A')] = 1;
  EXPECT_EQ(EvalFormula("a+5", code), 6);
  vars.NumVars[VarIndex('A')] = 2;
  EXPECT_EQ(EvalFormula("a+5", code), 7);
  vars.NumVars[VarIndex('A')] = -5;
  EXPECT_EQ(EvalFormula("1/(a+5)", code), 0);
  EXPECT_EQ(code, 6);
  vars.NumVars[VarIndex('A')] = -4;
  EXPECT_EQ(EvalFormula("1/(a+5)", code), 1);
  EXPECT_EQ(code, 2);
}

TEST_F(EvaluatorTest, CacheKeepsTheStackOverflowMessage) {
  int code = 0;
  for (int i = 0; i < 2; ++i) {
    ::testing::internal::CaptureStdout();
    EvalFormula(Nested(28, "1"), code);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("FORMELAUSWERTUNG"), std::string::npos);
  }
}

}  // namespace
}  // namespace formula
