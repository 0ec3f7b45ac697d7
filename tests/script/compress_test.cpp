// Removing old results from a script text.
#include <gtest/gtest.h>

#include "fixture.h"
#include "script/compress.h"
#include "script/executor.h"

namespace {

// Fills the buffer through SetLines, runs one compress function and compares the whole text that
// remains. A start line decides where the pass begins.
class CompressTest : public ScriptFixture {};

TEST_F(CompressTest, ResultLinesGoProtectedAndStatementLinesStay) {
  SetLines({"kor(10,1)", "    k = 0.44", "", ".e = z", "pause(a = <a>)", "", "", "", "txt(1,1,x = 1)",
            "TXT(1,1,x = 1)", ".a = 3+4 = 7.00", "b = 2 = 2.00", "", ""});
  script::CompressText(buffer, 0, false);
  // The dotted line loses only "= 7.00" and keeps the blank before it. Emptied lines next to each
  // other fold into one, and those at the end vanish.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"kor(10,1)", "", ".e = z", "pause(a = <a>)", "",
                                                "txt(1,1,x = 1)", "", ".a = 3+4 "}));
  // A protected line evaluated again comes out as before.
  SetLines({".a = 3+4 "});
  script::store.ScriptRunning = false;
  script::ExecuteLine(0, ".a = 3+4");
  EXPECT_EQ(Line(0), ".a = 3+4 = 7.00");
}

TEST_F(CompressTest, TheStatementStopsAtEnd) {
  SetLines({"a = 1 = 1.00", "compress", "b = 2 = 2.00", "end.", "c = 3 = 3.00"});
  script::CompressScript(buffer, 1, false);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a = 1 = 1.00", "compress", "", "end.", "c = 3 = 3.00"}));
  EXPECT_EQ(buffer.CaretLine(), 1);
}

TEST_F(CompressTest, OldResultsBelowACommandAreTidiedUpToTheNextCommand) {
  SetLines({"swi(1)", "    z = 1.00", "  note  with   blanks  ", "", "", "kor( 10 , 1 )", "    k = 2"});
  // The next command loses its own blanks, but its result line stays.
  script::CompressResultLines(buffer, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"swi(1)", "", "notewithblanks", "", "kor(10,1)",
                                                "    k = 2"}));
}

}  // namespace
