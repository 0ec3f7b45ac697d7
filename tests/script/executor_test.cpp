// The line executor and the command frame.
#include <gtest/gtest.h>

#include <stdexcept>

#include "fixture.h"
#include "formula/numvars.h"
#include "script/args.h"
#include "script/executor.h"

namespace {

using script::ExecuteLine;

// Feeds single lines to the executor and checks the rewritten text, the variables, the point
// stores and the dialogs. The fixture resets the modules around each test, but within one test
// variables, points and handlers carry over from one Exec to the next, and several cases build on
// that.
class ExecutorTest : public ScriptFixture {
 protected:
  // Executes line 0 holding text, as F1 does (the line passed unchanged).
  std::string Exec(const std::string& text) {
    SetLines({text});
    ExecuteLine(0, text);
    return Line(0);
  }
};

TEST_F(ExecutorTest, AssignmentsAreRewrittenUnlessPlainNumbers) {
  SetVar('b', 4);
  struct Case {
    const char* line;
    const char* after;
    char var;
    double value;
  } cases[] = {
      {"a = 2*3", "a = 2*3 = 6.00", 'a', 6},
      {"a = 2*3 = 6.00", "a = 2*3 = 6.00", 'a', 6},
      {"a = 5", "a = 5", 'a', 5},
      {"a = -5", "a = -5", 'a', -5},
      {"x = 1.50", "x = 1.50", 'x', 1.5},
      {"a = b", "a = b = 4.00", 'a', 4},
      {"A=SIN(30)", "a=sin(30) = 0.50", 'a', 0.5},
      {".a = 3+4", ".a = 3+4 = 7.00", 'a', 7},
      {"    z = 4.77", "    z = 4.77", 'z', 4.77},
  };
  // The second case feeds in the output of the first: a line that already ends in its result comes
  // back unchanged instead of gaining another "= 6.00".
  for (const auto& c : cases) {
    EXPECT_EQ(Exec(c.line), c.after) << c.line;
    EXPECT_DOUBLE_EQ(Var(c.var), c.value) << c.line;
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ExecutorTest, EvaluationsAppendTheirValue) {
  SetVar('x', 1.5);
  EXPECT_EQ(Exec("x ="), "x = 1.50");
  EXPECT_EQ(Exec("2 * pi ="), "2*pi = 6.28");
  EXPECT_EQ(Exec("x = 7.25"), "x = 7.25");  // an assignment of a plain number
  EXPECT_EQ(Var('x'), 7.25);
  formula::vars.DecimalPlaces = 4;
  // The assignment above left x at 7.25, so 1.5 has to be put back before the evaluation reads it.
  SetVar('x', 1.5);
  EXPECT_EQ(Exec("x = = 3"), "x = 1.5000");  // nothing between the "=": an evaluation
}

TEST_F(ExecutorTest, FailuresShowTheirMessageOnlyWithoutARun) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"begin", "Auswertungs-Fehler !"},
      {"= 5", "Auswertungs-Fehler !"},
      {"a = 2*", "Auswertungs-Fehler !"},
      {"2* =", " Auswertungs-Fehler "},
      {"A(1,2,3,4)", " Auswertungsfehler ! "},
      {"A(1)x", " Auswertungsfehler ! "},
      {".= S(1,2)", "Auswertungs-Fehler !"},
      {"XYZ(1)", " Auswertungsfehler ! "},
  };
  for (const auto& c : cases) {
    dialogs.shown.clear();
    // Set anew for each case, so the check below shows that a failed assignment such as "a = 2*"
    // leaves the old value alone.
    SetVar('a', 3);
    Exec(c.line);
    // Compares the whole list, so exactly one dialog may appear. The texts differ in hyphen and
    // blanks by kind of line: "a = 2*", "2* =" and "A(1,2,3,4)" each give another one.
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{c.message}) << c.line;
    EXPECT_EQ(Var('a'), 3) << c.line;
  }
  script::store.ScriptRunning = true;
  dialogs.shown.clear();
  for (const auto& c : cases) {
    EXPECT_EQ(Exec(c.line), c.line);
    // These failures leave the flag unset as well, so a false flag does not prove that a line
    // could be evaluated.
    EXPECT_FALSE(formula::vars.ScriptError) << c.line;
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ExecutorTest, PointLinesFillTheStores) {
  Exec("B(1,2)");
  Exec("b(3,4)");
  EXPECT_EQ(script::store.Points2D[2].X, 3);
  EXPECT_EQ(script::store.Points2D[2].Y, 4);
  // B is character 66 and fills entry 2; with the same offset of 64 a lower-case b (98) would land
  // in entry 34. Its zero shows that both spellings share one point.
  EXPECT_EQ(script::store.Points2D[34].X, 0);
  EXPECT_FALSE(script::store.Point3DMode);
  SetVar('x', 2);
  EXPECT_EQ(Exec("Q(x+1, 2*x) // Punkt"), "Q(x+1, 2*x) // Punkt");
  EXPECT_EQ(script::store.Points2D[script::PointIndex('Q')].X, 3);
  EXPECT_EQ(script::store.Points2D[script::PointIndex('Q')].Y, 4);
  Exec("    = S(1.50,2.00)");
  EXPECT_EQ(script::store.Points2D[script::PointIndex('S')].X, 1.5);
  Exec("P(1,2,3)");
  EXPECT_TRUE(script::store.Point3DMode);
  EXPECT_EQ(script::store.Points3D[script::PointIndex('P')].Z, 3);
  // Three coordinates go to the space store only; the plane point of the same name keeps its zero.
  EXPECT_EQ(script::store.Points2D[script::PointIndex('P')].X, 0);
  Exec("R(2E1,1)");  // an exponent is a number, not the variable e
  EXPECT_EQ(script::store.Points2D[script::PointIndex('R')].X, 20);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ExecutorTest, PointMarksAppearOnlyWhileTheGraphicIsInUse) {
  script::SetGraphicSize(100);
  script::ClearImage(script::HostImage());
  Exec("A(0,0)");
  // Held by reference so that both counts see the current picture; a QImage copy would keep the
  // pixels from before the second Exec.
  const QImage& img = script::HostImage().picture;
  auto darkPixels = [&img] {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
  };
  EXPECT_EQ(darkPixels(), 0);
  script::SetGraphicInUse();
  Exec("A(0,0)");
  EXPECT_GT(darkPixels(), 0);
}

TEST_F(ExecutorTest, CommandLinesAreRewrittenWithoutBlanksAndComment) {
  std::string seenArgs, seenCurrent;
  // No valid line has this number, so the later check for 0 also proves that the handler ran.
  int seenLine = -1;
  script::SetCommandHandler("KOR", [&](const std::string& args, int line) {
    seenArgs = args;
    seenCurrent = script::store.CurrentArgs;
    seenLine = line;
  });
  EXPECT_EQ(Exec("kor( 10 , 1 ) // Achsen"), "kor(10,1)");
  EXPECT_EQ(seenArgs, "10,1");
  // The handler receives its arguments without blanks, while the store keeps them as typed.
  EXPECT_EQ(seenCurrent, " 10 , 1 ");
  EXPECT_EQ(seenLine, 0);
  // The flag is set inside the handler, so the line can only be rewritten after the handler
  // returns. With it set, case and comment still change but the blanks stay, even the one before
  // the comment.
  script::SetCommandHandler("TXT", [](const std::string&, int) { script::store.KeepLineText = true; });
  EXPECT_EQ(Exec("txt(1, 2, Hallo Welt) // Text"), "txt(1, 2, Hallo Welt) ");
  EXPECT_EQ(script::store.CurrentArgs, "1, 2, Hallo Welt");
  EXPECT_EQ(Exec("PIX(1)"), "PIX(1)");
  EXPECT_EQ(Exec("ABS(X) ="), "abs(x) = 0.00");  // an evaluation, not a command
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ExecutorTest, AFailingCommandSetsTheErrorFlagAndKeepsItsLine) {
  script::SetCommandHandler("ZUF", [](const std::string&, int line) {
    // Written before the throw, to show that results already in the buffer stay when the command
    // then fails.
    script::ResultWriter(line).Value('z', 1);
    throw std::runtime_error("no number");
  });
  // Directly below the command, "a = 1" counts as an old result and is tidied away. In the next
  // test it stands behind another command and survives.
  SetLines({"zuf( 1 )", "a = 1"});
  ExecuteLine(0, "zuf( 1 )");
  EXPECT_TRUE(formula::vars.ScriptError);
  // Without a run the old results below the line were tidied first.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"zuf(1)", "    z = 1.00"}));
  EXPECT_TRUE(dialogs.shown.empty());
  // An empty argument list fails inside the argument routines the same way.
  formula::vars.ScriptError = false;
  script::SetCommandHandler("DEZ", [](const std::string& args, int) { script::ParseNumberList(args); });
  Exec("DEZ()");
  EXPECT_TRUE(formula::vars.ScriptError);
}

TEST_F(ExecutorTest, OldResultsAreTidiedOnlyWithoutARun) {
  script::SetCommandHandler("SWI", [](const std::string&, int line) {
    script::ResultWriter(line).Value('z', 45);
  });
  SetLines({"swi(1)", "    z = 12.00", "", "", "kor( 10 )", "a = 1"});
  ExecuteLine(0, "swi(1)");
  // Six lines become five: the old z and one of the two empty lines go, the new z comes in. The
  // kor line loses its blanks although it was not executed.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"swi(1)", "    z = 45.00", "", "kor(10)", "a = 1"}));
  script::store.ScriptRunning = true;
  ExecuteLine(0, "swi(1)");
  // In a run nothing is removed, so the new result joins the earlier one: five lines plus one.
  EXPECT_EQ(Lines().size(), 6u);
  EXPECT_EQ(Line(1), "    z = 45.00");
  EXPECT_EQ(Line(2), "    z = 45.00");
}

TEST_F(ExecutorTest, ResultLinesHaveTheirShapes) {
  formula::vars.NumberWidth = 12;
  SetLines({"cmd(0)"});
  // One writer serves all four calls, and each result goes below the one before.
  script::ResultWriter w(0);
  w.Point('S', 3.94, 3.64);
  w.Point('P', 1, 2, 3);
  w.StraightLine(0.44, 1.89);
  // A vertical line has no finite slope, so k and d both get 10000000000 after the x line.
  w.VerticalLine(2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"cmd(0)", "    = S(3.94,3.64)", "    = P(1.00,2.00,3.00)",
                                                "    y = 0.44 * x + 1.89", "    k = 0.44",
                                                "    d = 1.89", "    x = 2.00",
                                                "    k = 10000000000", "    d = 10000000000"}));
  EXPECT_EQ(script::ClassifyLine("    = S(3.94,3.64)"), script::ScriptLine::Point2D);
  EXPECT_EQ(script::ClassifyLine("A(1,2,3)"), script::ScriptLine::Point3D);
  EXPECT_EQ(script::ClassifyLine("ABS(X)"), script::ScriptLine::Command);
  EXPECT_EQ(script::ClassifyLine("ABS(X) ="), script::ScriptLine::Evaluation);
  EXPECT_EQ(script::ClassifyLine("a = 1 // x"), script::ScriptLine::Assignment);
  EXPECT_EQ(script::ClassifyLine("// only"), script::ScriptLine::Empty);
  EXPECT_EQ(script::ClassifyLine("begin"), script::ScriptLine::Other);
}

TEST_F(ExecutorTest, LinesOutsideTheTextDoNothing) {
  // The text is only stored, not executed, so a is still 0 when the calls below try to set it to
  // 7.
  SetLines({"a = 1"});
  ExecuteLine(5, "a = 7");
  ExecuteLine(-1, "a = 7");
  EXPECT_EQ(Var('a'), 0);
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace

namespace {

// Calls the command frame directly with a word and its arguments, without a line to parse.
class DispatchTest : public ScriptFixture {};

TEST_F(DispatchTest, EveryListedWordPassesAndOthersAreRefusedOutsideARun) {
  std::string list = script::CommandList;
  ASSERT_EQ(list.size(), 141u * 4);
  ASSERT_EQ(list.substr(0, 9), ",ZUF,DEZ,");
  ASSERT_EQ(list.substr(list.size() - 4), ",ABS");
  SetLines({"x"});
  // Each entry is a comma and three letters, so p + 1 skips the comma: p = 0 gives ZUF, p = 4
  // gives DEZ.
  for (size_t p = 0; p < list.size(); p += 4) {
    std::string word = list.substr(p + 1, 3);
    EXPECT_TRUE(script::IsListedCommand(word)) << word;
    script::SetCommandHandler(word, nullptr);  // the frame alone, without the bodies
    script::ExecuteMathCommand(word, "1", 0);
  }
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(Lines(), std::vector<std::string>{"x"});  // no body: nothing written
  script::ExecuteMathCommand("XYZ", "1", 0);
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{" Auswertungsfehler ! "});
  EXPECT_FALSE(script::SetCommandHandler("XYZ", [](const std::string&, int) {}));
  int calls = 0;
  EXPECT_TRUE(script::SetCommandHandler("SKK", [&](const std::string&, int) { ++calls; }));
  script::ExecuteMathCommand("SKK", "", 0);
  EXPECT_EQ(calls, 1);  // listed twice, one body
}

}  // namespace
