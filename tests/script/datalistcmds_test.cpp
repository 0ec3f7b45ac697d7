// The data list and its files: what WXY writes byte by byte, what RXY takes
// back and what it refuses, the index argument of DXY, SXY and LXY.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/paths.h"
#include "fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kEvalError = " Auswertungsfehler ! ";

class DataListTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    env::paths.WorkDir = dir.path();
  }
  // Entries 1 and 2 and the count 2, stored by a run.
  void StoreTwo() {
    Run({"dxy(0)", "x = 2", "y = 2", "sxy(0)", "x = 1", "y = 4", "sxy(1)", "x = 2", "y = 5", "sxy(2)",
         "end."});
  }
  double X(int i) const { return script::store.DatX[i]; }
  double Y(int i) const { return script::store.DatY[i]; }
  // Runs the line and reports whether it left the error flag set.
  bool RunFails(const std::string& line) {
    Run({line, "iferror(2)", "a = 1", "b = 2", "end."});
    return Var('a') == 0;
  }

  testsupport::TempDir dir;
};

TEST_F(DataListTest, WrittenFileHoldsTheCountLineAndEveryEntryAndReadsBack) {
  StoreTwo();
  dialogs.answers = {"  messung "};
  Exec("WXY(0)");
  EXPECT_EQ(dir.Read("messung.txt"), "2.00;2.00\r\n1.00;4.00\r\n2.00;5.00\r\n");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, "Speichern eines Textfiles");
  EXPECT_EQ(dialogs.shown[0].text, "xyfile*.txt (* = beliebige Nummer)\rmit den Zahlenwerten  X; Y  ......\r ");
  EXPECT_EQ(dialogs.shown[0].preset, "xyfile");

  // An extension of its own stays; the decimals in force decide the digits.
  Run({"dez(0)", "wxy(0)", "end."});
  dialogs.answers = {"messung.csv"};
  Run({"dez(0)", "wxy(0)", "end."});
  EXPECT_EQ(dir.Read("messung.csv"), "2;2\r\n1;4\r\n2;5\r\n");

  Exec("DXY(0)");
  EXPECT_EQ(X(1), 0);
  dialogs.answers = {"messung"};
  Exec("RXY(1)");
  EXPECT_EQ(dialogs.shown.back().caption, "Laden eines Textfiles");
  EXPECT_EQ((std::vector<double>{X(0), Y(0), X(1), Y(1), X(2), Y(2)}),
            (std::vector<double>{2, 2, 1, 4, 2, 5}));
  EXPECT_FALSE(formula::vars.ScriptError);
  // LXY gives an entry back as assignments, the numbers in their field width.
  formula::vars.NumberWidth = 12;
  formula::vars.DecimalPlaces = 2;
  EXPECT_EQ(Exec("LXY(1)"), (std::vector<std::string>{"    x =         1.00", "    y =         4.00"}));
  Run({"lxy(2)", "end."});
  EXPECT_EQ(Var('x'), 2);
  EXPECT_EQ(Var('y'), 5);
}

TEST_F(DataListTest, ACancelledOrEmptyNameWritesNothing) {
  StoreTwo();
  dir.Write("xyfile.txt", "keep");
  for (const char* answer : {"<cancel>", "   "}) {
    dialogs.answers = {answer};
    Exec("WXY(0)");
    EXPECT_EQ(dir.Read("xyfile.txt"), "keep") << answer;
  }
  // The proposed name, confirmed, is written over.
  dialogs.answers = {"xyfile"};
  Exec("WXY(0)");
  EXPECT_EQ(dir.Read("xyfile.txt"), "2.00;2.00\r\n1.00;4.00\r\n2.00;5.00\r\n");
}

TEST_F(DataListTest, TheCountDecidesHowManyLinesAreWritten) {
  // After DXY(0) the count entry 0 still writes line 0.
  Exec("DXY(0)");
  dialogs.answers = {"leer"};
  Exec("WXY(0)");
  EXPECT_EQ(dir.Read("leer.txt"), "0.00;0.00\r\n");
  // A negative count writes an empty file, which reads as no entries.
  script::store.DatX[0] = -1;
  script::store.DatX[1] = 7;
  dialogs.answers = {"leer", "leer"};
  Exec("WXY(0)");
  EXPECT_EQ(dir.Read("leer.txt"), "");
  Exec("RXY(0)");
  EXPECT_EQ(X(1), 7);
  EXPECT_TRUE(dialogs.Messages().empty());
  // A count beyond the 101 entries is refused before any box is asked.
  script::store.DatX[0] = 100.6;
  dialogs.shown.clear();
  Exec("WXY(0)");
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kEvalError});
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_TRUE(RunFails("wxy(0)"));
  // 100 is the last entry there is: 101 lines.
  script::store.DatX[0] = 100;
  dialogs.answers = {"voll"};
  Exec("WXY(0)");
  const std::string full = dir.Read("voll.txt");
  EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), 101);
}

TEST_F(DataListTest, AMissingFileIsNamedAndTheListKept) {
  script::store.DatX[1] = 3;
  dialogs.answers = {" gibtsnicht "};
  Exec("RXY(0)");
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"\"gibtsnicht\"nicht gefunden !"});
  EXPECT_EQ(X(1), 3);
  // Also in a run, with the flag for iferror; a cancelled box looks for the proposed name.
  dialogs.shown.clear();
  dialogs.answers = {};
  EXPECT_TRUE(RunFails("rxy(0)"));
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"\"xyfile\"nicht gefunden !"});
}

TEST_F(DataListTest, ReadsWhatAListFileMayHoldAndRefusesTheRest) {
  std::string lines101;
  for (int i = 0; i <= 100; ++i) lines101 += std::to_string(i == 0 ? 100 : i) + ";" + std::to_string(2 * i) + "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    bool taken;
    double x1, y1;
  };
  const std::vector<Case> cases = {
      {"whole numbers", "3;3\r\n1;4\r\n", true, 1, 4},
      {"more decimals than in force", "1;1\r\n1.2345;-2.5e1\r\n", true, 1.2345, -25},
      {"blanks around values, lines ended by LF", " 1 ; 1 \n 0.5 ; 7 \n", true, 0.5, 7},
      {"empty lines at the end", "1;1\r\n6;8\r\n\r\n\r\n", true, 6, 8},
      {"a third value", "1;1;9\r\n6;8;9\r\n", true, 6, 8},
      {"101 lines", lines101, true, 1, 2},
      {"102 lines", lines101 + "101;202\r\n", false, 0, 0},
      {"a count beyond the list", "101;101\r\n6;8\r\n", false, 0, 0},
      {"one number on a line", "1;1\r\n6\r\n", false, 0, 0},
      {"text on a line", "1;1\r\nsechs;8\r\n", false, 0, 0},
      {"an empty line between", "2;2\r\n\r\n6;8\r\n", false, 0, 0},
  };
  for (const Case& c : cases) {
    script::store = {};
    script::store.DatX[1] = -9;
    script::store.DatY[1] = -9;
    dir.Write("liste.txt", c.bytes);
    dialogs.shown.clear();
    dialogs.answers = {"liste"};
    Exec("RXY(0)");
    if (c.taken) {
      EXPECT_TRUE(dialogs.Messages().empty()) << c.what;
      EXPECT_EQ(X(1), c.x1) << c.what;
      EXPECT_EQ(Y(1), c.y1) << c.what;
      EXPECT_FALSE(formula::vars.ScriptError) << c.what;
    } else {
      EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"\"liste\" ist keine g\xFCltige Datenliste !"})
          << c.what;
      EXPECT_EQ(X(1), -9) << c.what;  // nothing taken
      EXPECT_TRUE(formula::vars.ScriptError) << c.what;
    }
  }
  EXPECT_EQ(X(100), 0);
}

TEST_F(DataListTest, ReadingKeepsTheEntriesBeyondTheFile) {
  for (int i = 0; i <= 5; ++i) script::store.DatX[i] = 50 + i;
  dir.Write("kurz.txt", "1;1\r\n2;3\r\n");
  dialogs.answers = {"kurz"};
  Exec("RXY(0)");
  EXPECT_EQ(X(1), 2);
  EXPECT_EQ(X(2), 52);
}

TEST_F(DataListTest, TheIndexIsRoundedAndOutsideTheListNothingHappens) {
  SetVar('x', 1.5);
  SetVar('y', -2);
  SetVar('n', 3);
  Exec("SXY(n)");
  EXPECT_EQ(X(3), 1.5);
  Exec("SXY(2.6)");
  EXPECT_EQ(Y(3), -2);
  EXPECT_EQ(X(2), 0);
  Exec("SXY(0.5)");  // a half goes to the even neighbour
  EXPECT_EQ(X(0), 1.5);
  for (const char* line : {"SXY(101)", "SXY(-0.6)", "DXY(1)"}) {
    Exec(line);
    EXPECT_EQ(X(3), 1.5) << line;
  }
  EXPECT_TRUE(Exec("LXY(-1)").empty());
  EXPECT_TRUE(Exec("LXY(101)").empty());
  EXPECT_TRUE(dialogs.Messages().empty());
  Exec("DXY(0.4)");
  EXPECT_EQ(X(3), 0);
  EXPECT_EQ(X(0), 0);
  // An index that is no number is an evaluation error, also in a run.
  Exec("SXY(n+1)");
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kEvalError});
  EXPECT_EQ(X(4), 0);
  EXPECT_TRUE(RunFails("lxy(1,2)"));
}

TEST_F(DataListTest, WithoutAWorkFolderTheCurrentFolderHoldsTheFiles) {
  testsupport::TempDir cwd;
  testsupport::ScopedCwd inside(cwd.path());
  env::paths.WorkDir = dir.Join("fehlt");
  StoreTwo();
  dialogs.answers = {"hier"};
  Exec("WXY(0)");
  EXPECT_TRUE(cwd.Exists("hier.txt"));
  EXPECT_FALSE(dir.Exists("hier.txt"));
}

}  // namespace
