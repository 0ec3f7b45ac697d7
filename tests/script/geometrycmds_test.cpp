// Linear systems, zeros and intersections executed by hand (no run: failed
// checks show their message), and the cases a golden script cannot show:
// Escape during a search and systems that are singular only up to rounding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "formula/numvars.h"
#include "formula/shared.h"
#include "script/executor.h"

namespace {

constexpr const char* kEvalError = " Auswertungsfehler ! ";
constexpr const char* kNoSolution = "    =  System nicht eindeutig l\xF6sbar !";

struct Case {
  std::vector<std::string> setup;  // lines executed first (points, variables)
  const char* line;
  std::vector<std::string> results;
  std::vector<std::string> messages;
  bool error;  // ScriptError afterwards
};

class GeometryCommandsTest : public ScriptFixture {
 protected:
  void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      testsupport::ResetModules();
      script::SetScriptBuffer(&buffer);
      for (const std::string& s : c.setup) Exec(s);
      dialogs.shown.clear();
      EXPECT_EQ(Exec(c.line), c.results) << c.line;
      EXPECT_EQ(dialogs.Messages(), c.messages) << c.line;
      EXPECT_EQ(formula::vars.ScriptError, c.error) << c.line;
    }
  }
};

TEST_F(GeometryCommandsTest, LinearSystemsByHand) {
  const std::vector<Case> cases = {
      {{"A(1,2)", "B(3,4)"}, "DET(A,B)", {"    z = -2.00"}, {}, false},
      // In 3D mode DET wants three space rows: nine values.
      {{"A(1,0,0)", "B(0,1,0)", "C(0,0,1)"}, "DET(A,B,C)", {"    z = 1.00"}, {}, false},
      {{"A(1,0,0)"}, "DET(1,2,3,4)", {}, {kEvalError}, false},
      {{}, "DET(1,2,3)", {}, {kEvalError}, false},
      {{"A(1,1)", "B(1,-1)", "C(3,1)"}, "LGS(A,B,C)", {"    = Z(2.00,1.00)"}, {}, false},
      {{"A(1,1)", "B(1,-1)"}, "LGS(A,B)", {}, {kEvalError}, false},
      // Without a run the line in the text is the only report of a system
      // without a unique solution.
      {{"A(1,1)", "C(3,1)"}, "LGS(A,A,C)", {kNoSolution}, {}, true},
      {{"A(1,0,0)", "B(0,2,0)", "C(0,0,4)", "D(1,1,1)"},
       "LGS(A,B,C,D)",
       {"    = Z(1.00,0.50,0.25)"},
       {},
       false},
      {{"a = 1", "b = 1", "c = 3", "d = 1", "e = -1", "f = 1"},
       "LG2(0)",
       {"    x = 2.00", "    y = 1.00"},
       {},
       false},
      {{}, "LG4(0)", {kNoSolution}, {}, true},
  };
  RunCases(cases);
}

TEST_F(GeometryCommandsTest, RowsDependentUpToRoundingHaveNoSolution) {
  // (0.3, 0.9) is three times (0.1, 0.3), but not in binary fractions: the
  // elimination leaves a pivot of about 1e-17 instead of 0, and the
  // "solution" would be rounding noise of the size 1e16.
  const std::vector<Case> cases = {
      {{"A(0.1,0.3)", "B(0.3,0.9)", "C(3,4)"}, "LGS(A,B,C)", {kNoSolution}, {}, true},
      {{"A(0.1,0.3)", "B(0.3,0.9)", "C(1,3)"}, "LGS(A,B,C)", {kNoSolution}, {}, true},
      // Lines whose slopes differ only by rounding are parallel.
      {{}, "SGG(0.1+0.2,0,0.3,1)", {"    = Kein Schnittpunkt"}, {}, true},
      // Rows of very different sizes are no reason to refuse.
      {{"A(0.000000001,0)", "B(0,1000000)", "C(0.000000002,3000000)"},
       "LGS(A,B,C)",
       {"    = Z(2.00,3.00)"},
       {},
       false},
  };
  RunCases(cases);
}

TEST_F(GeometryCommandsTest, IntersectionsAndZerosByHand) {
  const std::vector<Case> cases = {
      {{}, "SGG(1,0,-1,2)", {"    = S(1.00,1.00)"}, {}, false},
      {{}, "SGG(1,0,1)", {}, {kEvalError}, false},
      {{}, "SGG(1,0,1,2)", {"    = Kein Schnittpunkt"}, {}, true},
      {{"M(0,0)"}, "SKG(M,5,0,0)", {"    = S(5.00,0.00)", "    = T(-5.00,0.00)"}, {}, false},
      {{"M(0,0)"}, "SKG(M,0,1,1)", {}, {kEvalError}, false},
      {{"M(0,0)"}, "SKG(M,5,0)", {}, {kEvalError}, false},
      {{"M(0,0)"}, "SKG(M,1,0,3)", {"    = Keine Schnittpunkte"}, {}, true},
      {{"A(0,0)", "B(6,0)"}, "SKK(A,5,B,5)", {"    = S(3.00,4.00)", "    = T(3.00,-4.00)"}, {}, false},
      {{"A(0,0)"}, "SKK(A,1,A,2)", {}, {kEvalError}, false},
      {{"A(0,0)", "B(6,0)"}, "SKK(A,0,B,5)", {}, {kEvalError}, false},
      {{"A(0,0)", "B(6,0)"}, "SKK(A,1,B,1)", {"    = Keine Schnittpunkte"}, {}, true},
      {{}, "NUL(x-2,0,0,4)", {"    = N(2.00,0.00)"}, {}, false},
      {{}, "NUL(x^2-4,1,-1,1)", {"    = E(0.00,-4.00)"}, {}, false},
      {{}, "NUL(x-2,0,4,0)", {}, {kEvalError}, false},
      {{}, "NUL(x-2,3,0,4)", {}, {kEvalError}, false},
      {{}, "NUL(x-2,0,0)", {}, {kEvalError}, false},
      // The bisection closes in on the pole, never on a zero.
      {{}, "NUL(1/(x-1),0,0,3)", {}, {"Prozess abgebrochen !"}, true},
  };
  RunCases(cases);
}

TEST_F(GeometryCommandsTest, EscapeStopsTheZeroSearch) {
  // x^2 + 1 has no zero: only Escape ends the search, polled every round.
  int polls = 0;
  formula::EscapeHook = [&polls] { return ++polls == 50; };
  EXPECT_TRUE(Exec("NUL(x^2+1,0,-1,3)").empty());
  EXPECT_EQ(polls, 50);
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"Prozess abgebrochen !"});
  EXPECT_TRUE(formula::vars.ScriptError);
  formula::EscapeHook = nullptr;
}

TEST_F(GeometryCommandsTest, NoSolutionMessageOnlyInARunWithTheFlagForTheScript) {
  Run({"begin", "A(1,1)", "C(3,1)", "lgs(A,A,C)", "iferror(2)", "a = 1", "b = 2", "end."});
  EXPECT_EQ(Line(4), kNoSolution);
  EXPECT_EQ(Var('a'), 0);
  EXPECT_EQ(Var('b'), 2);
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{" System nicht eindeutig l\xF6sbar !"});
}

TEST_F(GeometryCommandsTest, SameCentresInARunFailWithoutAResult) {
  // The check is skipped in a run; the chord would divide by zero.
  Run({"begin", "A(1,1)", "skk(A,1,A,2)", "iferror(2)", "a = 1", "b = 2", "end."});
  EXPECT_EQ(Line(3), "iferror(2)");
  EXPECT_EQ(Var('a'), 0);
  EXPECT_EQ(Var('b'), 2);
}

}  // namespace
