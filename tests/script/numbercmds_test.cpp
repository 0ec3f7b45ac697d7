// The rounding, digit, random, number and analysis commands executed by hand
// (no run: failed checks show the message) and their random numbers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "formula/numvars.h"
#include "formula/texthelpers.h"
#include "script/executor.h"
#include "script/commands/roundcmds.h"

namespace {

// The blanks at both ends belong to the text, because the tests compare whole messages.
constexpr const char* kEvalError = " Auswertungsfehler ! ";

using Case = ByHandCase;

class NumberCommandsTest : public ScriptFixture {
 protected:
  void TearDown() override {
    // The hook lives outside the fixture, and one test installs a lambda that holds a reference to
    // its own local counter. It must be gone before the next test executes ZUF.
    script::SetRandomReseedHook(nullptr);
    ScriptFixture::TearDown();
  }
  std::vector<std::string> Messages() const { return dialogs.Messages(); }
  // Each case from fresh number variables and output settings.
  void RunCases(const std::vector<Case>& cases);
};

void NumberCommandsTest::RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Without this reset a case would depend on the ones above it: MAX(1,x) counts on x being 0,
    // and the two-decimal results count on the default format.
    formula::ResetFormulaState();
    ExpectByHand(c);
  }
}

TEST_F(NumberCommandsTest, RoundingDigitsAndTermsByHand) {
  // After the command come the lines it inserts, whether a message is shown, and whether
  // ScriptError is set. A refused argument list gives the message alone, a failed calculation the
  // flag alone. KAL(1/0) still writes its 0.00 line. ROU sends halves to the even neighbour, so
  // 2.5 becomes 2, while CUT drops digits towards zero: -2.789 is -27.89 tenths, cut to -27,
  // giving -2.70. HZF yields the exponent of the leading digit, 3 for 1234, but 0 for 0.5.
  const std::vector<Case> cases = {
      {"ROU(2.345,1)", {"    z = 2.30"}, false, false},
      {"CUT(-2.789,1)", {"    z = -2.70"}, false, false},
      {"rou(2.5, 0)", {"    z = 2.00"}, false, false},
      {"ROU(2.345)", {}, true, false},
      {"ROU(2.345,1,2)", {}, true, false},
      {"CUT(-x,1)", {}, true, false},    // neither a variable nor a number
      {"ROU(5,19)", {}, false, true},    // 10^19 is beyond the integer range
      {"ZZF(1234.5,0)", {"    z = 4.00"}, false, false},
      {"ZZF(1234.5,-1)", {"    z = 5.00"}, false, false},
      {"ZZF(19.9996,0)", {"    z = 0.00"}, false, false},  // 20.00: no digit 10
      {"ZZF(12)", {}, true, false},
      {"HZF(1234)", {"    z = 3"}, false, false},
      {"HZF(0.5)", {"    z = 0"}, false, false},
      {"HZF(1,2)", {}, true, false},
      {"DEZ(15)", {}, true, false},
      {"DEZ(-0.5)", {}, true, false},
      {"ZUF(1)", {}, true, false},
      {"ZUF(4,4)", {"    z = 4"}, false, false},
      {"KAL(1/0)", {"    z = 0.00"}, false, true},
      {"KAL(2+3)", {"    z = 5.00"}, false, false},
      {"IND(0)", {"    z = 0"}, false, false},
      {"PAG(0)", {}, false, false},
  };
  RunCases(cases);
}

TEST_F(NumberCommandsTest, RoundAndCutChangeAVariableInPlace) {
  SetVar('a', 2.125);
  SetVar('b', -7.777);
  // With a variable as first argument the result goes back into it and no line is inserted.
  EXPECT_TRUE(Exec("ROU(a,2)").empty());
  EXPECT_DOUBLE_EQ(Var('a'), 2.12);  // 212.5 goes to the even 212
  // The capital B reaches the same variable as 'b'. Cutting goes towards zero here too: -77.77
  // tenths become -77.
  EXPECT_TRUE(Exec("CUT(B,1)").empty());
  EXPECT_DOUBLE_EQ(Var('b'), -7.7);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(NumberCommandsTest, DezSetsDecimalsAndWidth) {
  Exec("DEZ(3)");
  EXPECT_EQ(formula::vars.DecimalPlaces, 3);
  // The width follows the decimals with three added: 3 gives 6, and 0 gives 3 further down.
  EXPECT_EQ(formula::vars.NumberWidth, 6);
  // Rounding and display are separate steps: the value is first rounded to 2.35, then written with
  // the three decimals DEZ set.
  EXPECT_EQ(Exec("ROU(2.3456,2)"), (std::vector<std::string>{"    z = 2.350"}));
  // A fraction is accepted and becomes a whole count, here 0, whereas the table above has -0.5
  // refused.
  SetVar('d', 0.4);
  Exec("DEZ(d)");
  EXPECT_EQ(formula::vars.DecimalPlaces, 0);
  EXPECT_EQ(formula::vars.NumberWidth, 3);
  Exec("DEZ(15)");  // refused: the format stays
  EXPECT_EQ(formula::vars.DecimalPlaces, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{kEvalError});
}

TEST_F(NumberCommandsTest, FailedChecksInARunSetTheFlagOnlyWhereAlways) {
  // DEZ, ZZF and HZF report also in a run; ZUF and ROU go on with the buffers.
  Run({"begin", "dez(20)", "iferror(2)", "a = 1", "zzf(5)", "iferror(2)", "b = 1", "end."});
  // iferror(2) with the flag set goes on two lines further down, so exactly the assignment below
  // it is skipped. A value of 0 therefore proves that the command before it failed.
  EXPECT_EQ(Var('a'), 0);
  EXPECT_EQ(Var('b'), 0);
  EXPECT_EQ(formula::vars.DecimalPlaces, 2);  // the run's own, DEZ(20) refused
  // Equal bounds make the draw predictable, so the 6 of the one-argument call can only come from
  // the bound kept earlier.
  Run({"begin", "zuf(6,6)", "zuf(6)", "iferror(2)", "c = 1", "end."});
  EXPECT_EQ(Line(2), "    z = 6");
  EXPECT_EQ(Line(4), "    z = 6");  // the second bound left by the first ZUF
  EXPECT_EQ(Var('c'), 1);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(NumberCommandsTest, RandomNumbersCoverTheirRangeAndNothingElse) {
  platform::SetRandomSeed(1234);
  // The empty hook takes the place of the reseeding, which would otherwise override the fixed seed
  // at each ZUF.
  script::SetRandomReseedHook([] {});
  std::set<std::string> dice, signs;
  for (int i = 0; i < 300; ++i) {
    dice.insert(Exec("ZUF(1,6)").at(0));
    signs.insert(Exec("ZUF(-1,1)").at(0));
  }
  EXPECT_EQ(dice, (std::set<std::string>{"    z = 1", "    z = 2", "    z = 3", "    z = 4",
                                         "    z = 5", "    z = 6"}));
  // Bounds of -1 and 1 are a special case that draws only a sign; 0 must not turn up.
  EXPECT_EQ(signs, (std::set<std::string>{"    z = -1", "    z = 1"}));
  // 0..1 is a real number with the current decimals.
  std::set<std::string> reals;
  for (int i = 0; i < 50; ++i) {
    std::string l = Exec("ZUF(0,1)").at(0);
    ASSERT_EQ(l.substr(0, 8), "    z = ") << l;
    // Starting outside 0..1 makes the range check fail if the reader leaves v untouched.
    double v = -1;
    ASSERT_TRUE(formula::ReadNumber(l.substr(8), v)) << l;
    EXPECT_TRUE(v >= 0 && v <= 1) << l;  // 0.996 and up show as 1.00
    EXPECT_EQ(l.size(), std::string("    z = 0.00").size()) << l;
    reals.insert(l);
  }
  EXPECT_GT(reals.size(), 10u);
  // The same seed gives the same numbers.
  platform::SetRandomSeed(99);
  std::vector<std::string> a, b;
  for (int i = 0; i < 10; ++i) a.push_back(Exec("ZUF(1,1000)").at(0));
  // Seeding again restarts the sequence. Without it the second ten draws would continue the first
  // ten.
  platform::SetRandomSeed(99);
  for (int i = 0; i < 10; ++i) b.push_back(Exec("ZUF(1,1000)").at(0));
  EXPECT_EQ(a, b);
}

TEST_F(NumberCommandsTest, EachZufReseedsFromTheClock) {
  int reseeds = 0;
  script::SetRandomReseedHook([&] { ++reseeds; });
  Exec("ZUF(1,6)");
  Exec("ZUF(0,1)");
  Exec("ZUF(1)");  // refused before it draws
  // Both the integer and the real draw reseed once.
  EXPECT_EQ(reseeds, 2);
}

TEST_F(NumberCommandsTest, KalReadsTheTextVariables) {
  SetVar('x', 3);
  formula::vars.Funtex1 = "2*x";
  script::store.Funtex2 = "x^2";
  EXPECT_EQ(Exec("KAL(FUNTEX1)"), (std::vector<std::string>{"    z = 6.00"}));
  EXPECT_EQ(Exec("kal(funtex2)"), (std::vector<std::string>{"    z = 9.00"}));
  // IND writes this counter as a whole number, without the decimals KAL uses.
  script::store.FuntexCycle = 3;
  EXPECT_EQ(Exec("IND(0)"), (std::vector<std::string>{"    z = 3"}));
}

TEST_F(NumberCommandsTest, NumberAndAnalysisCommandsByHand) {
  // The columns are those of the first table. MOD keeps the sign of the dividend, so -7 by 3 gives
  // -1. DIF takes the order, then the place: the first derivative of x^2 at 3 is 6. INT wants its
  // lower bound first. QUA writes the number of real roots into z; for complex roots x and y are
  // the real and imaginary parts, as in -1 and 2 for 1,2,5. The s after \xF6 is no hex digit, so
  // the escape ends where it should.
  const std::vector<Case> cases = {
      {"MIN(3,1,2)", {"    z = 1.00"}, false, false},
      {"MIN(3)", {}, true, false},
      {"MAX(1,x)", {"    z = 1.00"}, false, false},  // x puts in its value 0
      {"MAX(1,2+3)", {}, true, false},              // numbers, not formulas
      {"ABS(-2)", {"    z = 2.00"}, false, false},
      {"ABS(1,2)", {}, true, false},
      {"MOD(7,-3)", {"    z = 1"}, false, false},
      {"MOD(-7,3)", {"    z = -1"}, false, false},
      {"MOD(0,5)", {}, true, false},
      {"MOD(5,0)", {}, true, false},
      {"MOD(5)", {}, true, false},
      {"KOM(5,2)", {"    z = 10"}, false, false},
      {"KOM(5,0)", {}, true, false},
      {"KOM(2,5)", {}, true, false},
      {"KOM(200,2)", {}, false, true},  // the factorials fail: no line, no message
      {"GAU(1)", {"    f = 0.34", "    y = exp(-z*z/2)/sqrt(2*pi)"}, false, false},
      {"GAU(1,2)", {}, true, false},
      {"GGT(12,18)", {"    z = 6"}, false, false},
      {"KGV(4,6)", {"    z = 12"}, false, false},
      {"KGV(0,0)", {}, false, true},
      {"GGT(1)", {}, true, false},
      {"PFT(2)", {"    z = 1"}, false, false},
      {"PFT(1)", {"    z = 0"}, false, false},
      {"PFT(9)", {"    z = 0"}, false, false},
      {"PFT(-3)", {}, false, true},
      {"PFT(q)", {"    z = 0"}, false, false},  // a variable is a number
      {"PFT(a,b)", {}, true, false},
      {"PFZ(12)", {"    z = 2 * 2 * 3 * 1"}, false, false},
      {"PFZ(7)", {"    z = 7 * 1"}, false, false},
      {"PFZ(1e6)", {"    z = 2 * 2 * 2 * 2 * 2 * 2 * 5 * 5 * 5 * 5 * 5 * 5 * 1"}, false, false},
      {"DIF(x^2,1,3)", {"    z = 6.00"}, false, false},
      {"DIF(x^2,3,3)", {}, true, false},
      {"DIF(x^2,-1,3)", {}, true, false},
      {"DIF(x^2,1)", {}, true, false},
      {"DIF(sqrt(x),1,0)", {}, true, true},
      {"DIF(sqrt(x),0,-1)", {}, true, true},
      {"INT(x^2,0,3)", {"    z = 9.00"}, false, false},
      {"INT(x^2,3,0)", {}, true, false},
      {"INT(x,-1,2)", {}, true, true},
      {"IBO(0)", {}, true, false},
      {"QUA(1,-3,2)",
       {"    =  Reelle L\xF6sungen: 2.00 / 1.00", "    z = 2", "    x = 2.00", "    y = 1.00"},
       false, false},
      {"QUA(1,2,5)",
       {"    =  Komplexe L\xF6sungen: -1.00 + i*2.00 / -1.00 - i*2.00", "    z = 0",
        "    x = -1.00", "    y = 2.00"},
       false, false},
      {"QUA(0,0,1)", {}, false, true},
      {"QUA(1,2)", {}, true, false},
      {"DZN(10,2)", {"    = 1010"}, false, false},
      {"DZN(255,16)", {"    = FF"}, false, false},
      {"DZN(5,37)", {"    = 0"}, false, true},
      {"DZN(-5,2)", {"    = "}, false, false},
      {"DZN(10)", {}, true, false},
      {"NZD(FF,16)", {"    z = 255"}, false, false},
      {"nzd(ff,16)", {"    z = 255"}, false, false},
      {"NZD(G,16)", {"    z = 0"}, false, true},
      {"NZD(1010)", {}, true, false},
      {"NZD(1010,2,3)", {}, true, false},
  };
  RunCases(cases);
}

TEST_F(NumberCommandsTest, ByHandTheCommandsLeaveTextVariablesAlone) {
  // This formula also feeds the checks below: its arc length from 0 to 1 is about 1.479, shown as
  // 1.48, and its slope at 2 is 4.
  formula::vars.Funtex1 = "x^2";
  Exec("PFZ(12)");
  Exec("DZN(10,2)");
  Exec("QUA(1,-3,2)");
  EXPECT_EQ(formula::vars.Funtex1, "x^2");
  // The arc integrals and formula arguments read them.
  EXPECT_EQ(Exec("IBO(0,1)"), std::vector<std::string>{"    z = 1.48"});
  script::store.Funtex2 = "3*x";
  EXPECT_EQ(Exec("INT(FUNTEX2,0,2)"), std::vector<std::string>{"    z = 6.00"});
  EXPECT_EQ(Exec("DIF(funtex1,1,2)"), std::vector<std::string>{"    z = 4.00"});
}

TEST_F(NumberCommandsTest, EscapeStopsTheFactorisationWithItsMessage) {
  // Answering true at once stops the factorisation at its first poll, so no partial product is
  // written.
  formula::EscapeHook = [] { return true; };
  EXPECT_TRUE(Exec("PFZ(360)").empty());
  EXPECT_TRUE(formula::vars.ScriptError);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Prozess abgebrochen !"});
  // Also during a run, where the script can test the flag.
  dialogs.shown.clear();
  Run({"begin", "pfz(360)", "iferror(2)", "a = 1", "b = 1", "end."});
  EXPECT_EQ(Messages(), std::vector<std::string>{"Prozess abgebrochen !"});
  // The run itself survives the interruption: iferror jumps over a = 1 and b = 1 is still
  // executed.
  EXPECT_EQ(Var('a'), 0);
  EXPECT_EQ(Var('b'), 1);
  EXPECT_EQ(Line(2), "iferror(2)");
}

TEST_F(NumberCommandsTest, ArgumentsBeyondTheIntegerRangeFailQuietly) {
  // The limits differ by command: 3e9 is already too large for MOD, which fits a 32-bit integer,
  // while 1e19 also exceeds the signed 64-bit maximum of about 9.22e18.
  for (const char* line : {"MOD(3e9,7)", "DZN(1e10,2)", "GGT(1e19,3)", "ROU(1e300,2)",
                           "ZUF(-1e19,1)", "PFZ(1e19)", "KOM(1e10,1)"}) {
    // Cleared by hand for each line, since a flag left by the previous one would let the last
    // check pass for nothing.
    formula::vars.ScriptError = false;
    EXPECT_TRUE(Exec(line).empty()) << line;
    EXPECT_TRUE(formula::vars.ScriptError) << line;
  }
}

}  // namespace
