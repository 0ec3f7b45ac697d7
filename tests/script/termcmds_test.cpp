// Complex and vector commands by hand (a failed check shows its message, a
// failure inside a command only sets the flag) and in a run, where most
// count checks are skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace {

// The points are chosen for easy results: in space A, B and C are the unit vectors and E is twice
// H, which makes those two parallel. O is never set here and serves as the zero point.
class TermCommandsTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    Set2D('A', 3, 4);
    Set2D('B', 1, 2);
    Set2D('C', 1, 1);
    Set3D('A', 1, 0, 0);
    Set3D('B', 0, 1, 0);
    Set3D('C', 0, 0, 1);
    Set3D('H', 1, 2, 3);
    Set3D('E', 2, 4, 6);
  }
  void Set2D(char n, double x, double y) { script::store.Points2D[script::PointIndex(n)] = {x, y}; }
  void Set3D(char n, double x, double y, double z) {
    script::store.Points3D[script::PointIndex(n)] = {x, y, z};
  }
  // Clears the error flag before each case, since a flag left by one failing command would be
  // taken for the result of the next. The mode decides whether the plane or the space points are
  // used.
  void ByHand(const std::vector<ByHandCase>& cases, bool space) {
    for (const ByHandCase& c : cases) {
      script::store.Point3DMode = space;
      formula::vars.ScriptError = false;
      ExpectByHand(c);
    }
  }
};

// Of the two marks in a row the first stands for a message, the second for the error flag. A wrong
// count gives only the message, a failing calculation only the flag, and a bad term in KPX gives
// both. DIV by the zero point still writes a result line beside the flag. The last row is the good
// case: (3+1, 4+2).
TEST_F(TermCommandsTest, ComplexFailuresByHand) {
  ByHand({
             {"ADD(A)", {}, true, false},
             {"POL(A,B)", {}, true, false},
             {"POT(A)", {}, true, false},
             {"DIV(A,O)", {"    = Z(0.00,0.00)"}, false, true},
             {"POT(O,-1)", {}, false, true},
             {"WUR(A,0)", {}, false, true},
             {"WUR(A,1/0)", {}, false, true},  // the exponent fails: read as 0
             {"POT(A,1000)", {}, false, true},  // no finite power
             {"KPX(A*-B)", {}, true, true},
             {"KPX(SQRT(A))", {}, true, true},
             {"KPX(A/O)", {}, true, true},
             {"KPX()", {}, true, true},
             {"KPX(A+B)", {"    = Z(4.00,6.00)"}, false, false},
         },
         false);
}

// A zero vector as such is no failure: A-A writes it without a flag. The first block works in the
// plane, where VOL does nothing at all, not even report.
TEST_F(TermCommandsTest, VectorFailuresByHand) {
  ByHand({
             {"VSU(A)", {}, true, false},
             {"VLE(A,B)", {}, true, false},
             {"VNV()", {}, false, true},  // no argument at all: a failure inside
             {"VEK(A*0)", {}, true, true},
             {"VEK(A+3)", {}, true, true},
             {"VEK(A#B)", {}, true, true},  // no cross product in the plane
             {"VEK(A-A)", {"    = Z(0.00,0.00)"}, false, false},
             {"VOL(A,B,C)", {}, false, false},  // only in space
         },
         false);
  // H and E are parallel, so their product is (2*6-3*4, 3*2-1*6, 1*4-2*2) = (0,0,0): it is written
  // and flagged. The term A#B, refused in the plane, gives the third unit vector here.
  ByHand({
             {"VPR(A)", {}, true, false},
             {"VOL(A,B)", {}, true, false},
             {"VPR(H,E)", {"    = Z(0.00,0.00,0.00)"}, false, true},
             {"VEK(A#B)", {"    = Z(0.00,0.00,1.00)"}, false, false},
         },
         true);
}

// Commands that by hand would stop at the count write a bare "= Z" or 0.00 here, and vnv(A,B) adds
// no line.
TEST_F(TermCommandsTest, InARunWrongCountsWriteWhatTheyHave) {
  Run({"A(3,4)", "B(1,2)", "vsu(A)", "vev(1,2,3,4)", "vsk(A)", "vwi(A)", "vfl(A)", "vnv(A,B)", "vfa(A)",
       "vng(A)", "iferror(2)", "e = 1", "end."});
  // VNG has no coefficients to write: no line, and the flag for iferror.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A(3,4)", "B(1,2)", "vsu(A)", "    = Z", "vev(1,2,3,4)",
                                               "    = Z", "vsk(A)", "    z = 0.00", "vwi(A)", "    z = 0.00",
                                               "vfl(A)", "    z = 0.00", "vnv(A,B)", "vfa(A)", "    = Z",
                                               "vng(A)", "iferror(2)", "e = 1", "end."}));
  // The jump of 2 from iferror lands on "end.", so e was never assigned.
  EXPECT_EQ(Var('e'), 0);
}

// The commands read the term out of the text variable: a - b is (3-1, 4-2), and a+b*(1/2) is
// (3+0.5, 4+1). A bracket of plain numbers works as a factor. Evaluation changes the stored text
// to upper case but keeps its blanks.
TEST_F(TermCommandsTest, TheTextVariablesAreTermsAndLeftInUpperCase) {
  Run({"A(3,4)", "B(1,2)", "setfun1(a - b)", "kpx(funtex1)", "setfun2(a+b*(1/2))", "vek(funtex2)", "end."});
  EXPECT_EQ(Line(4), "    = Z(2.00,2.00)");
  EXPECT_EQ(Line(7), "    = Z(3.50,5.00)");
  EXPECT_EQ(formula::vars.Funtex1, "A - B");
  EXPECT_EQ(script::store.Funtex2, "A+B*(1/2)");
}

// Both shapes must hit the bound: 5000 nested brackets, and a flat sum of 3000 further terms that
// needs no bracket at all. The result is the usual message and no output line. If the bound is
// changed, 100 brackets still have to work.
TEST_F(TermCommandsTest, DeepTermsFailInsteadOfExhaustingTheStack) {
  const std::string nested = std::string(5000, '(') + "A" + std::string(5000, ')');
  std::string chain = "A";
  for (int i = 0; i < 3000; ++i) chain += "+A";
  for (const std::string& term : {nested, chain}) {
    for (const char* word : {"KPX", "VEK"}) {
      // Each pass must see exactly its own single message.
      dialogs.shown.clear();
      EXPECT_TRUE(Exec(std::string(word) + "(" + term + ")").empty()) << word;
      EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{" Auswertungsfehler ! "}) << word;
    }
  }
  // Within the bound a term keeps its meaning.
  EXPECT_EQ(Exec("KPX(" + std::string(100, '(') + "A" + std::string(100, ')') + ")"),
            std::vector<std::string>{"    = Z(3.00,4.00)"});
}

// The plane through the three points is x + y + z = 2, a single equation, so Funtex2 keeps its
// "x". A line in space needs two: for (1,2,3) the first gives -1+2 = 1 and the second -1-2+3 = 0,
// and (2,3,5) fulfils both as well.
TEST_F(TermCommandsTest, EquationsGoToTheTextVariablesOnlyInARun) {
  Run({"setfun2(x)", "A(2,0,0)", "B(0,2,0)", "C(0,0,2)", "veg(A,B,C)", "end."});
  EXPECT_EQ(formula::vars.Funtex1, "1.00 * x + 1.00 * y + 1.00 * z  =  2.00");
  EXPECT_EQ(script::store.Funtex2, "x");
  Run({"A(1,2,3)", "B(2,3,5)", "vgg(A,B)", "end."});
  EXPECT_EQ(formula::vars.Funtex1, "-1.00 * x + 1.00 * y + 0.00 * z  =  1.00");
  EXPECT_EQ(script::store.Funtex2, "-1.00 * x + -1.00 * y + 1.00 * z  =  0.00");
  // By hand they stay; without the space mode VGG and VEG do nothing.
  formula::vars.Funtex1 = "x^2";
  script::store.Point3DMode = true;
  EXPECT_EQ(Exec("VEG(A,B,C)").size(), 3u);
  EXPECT_EQ(Exec("VNG(A,B)").size(), 3u);
  EXPECT_EQ(formula::vars.Funtex1, "x^2");
  script::store.Point3DMode = false;
  EXPECT_TRUE(Exec("VGG(A,B)").empty());
  EXPECT_TRUE(Exec("VEG(A,B,C)").empty());
  EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
