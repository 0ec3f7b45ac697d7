#include "show/scriptmode.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>

#include "environment/tempfolder.h"
#include "formula/numvars.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/richtext.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "script/lines.h"
#include "script/runner.h"
#include "script/store.h"
#include "show/form1.h"
#include "show/gaps.h"
#include "show/pagetext.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show/tasks.h"
#include "show/textops.h"
#include "show_fixture.h"
#include "support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

std::string Rtf(const std::string& body) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs28 " + body + "}";
}

double Var(char c) { return formula::vars.NumVars[formula::VarIndex(c)]; }
void SetVar(char c, double v) { formula::vars.NumVars[formula::VarIndex(c)] = v; }

class ScriptModeTest : public showtest::ShowWindowFixture {
 protected:
  void SetUp() override {
    Prepare();
    showtest::ResetGapPageState();
    show::ResetPageTextState();
    show::ResetScriptModeState();
    script::SetScriptBuffer(nullptr);
    script::ScriptBuffer().SetText("");
    OpenForm1();
    show::formState.ShowDir = show_.path();
    show::showState.ShowActive = true;
    show::showState.PageCount = 3;
    show::showState.PageFiles.assign(3, "bild1.jpg");
    show::showState.PageTexts.assign(3, "");
  }
  void TearDown() override {
    script::SetRunLineHook(nullptr);
    CloseForm1();
    showtest::ResetGapPageState();
  }

  QTextEdit* Editor() { return form_->RichEdit2; }
  Lines EditorLines() { return platform::RichPlainLines(Editor()->document()); }
  // A rich page text whose first line holds "$", as the page engine shows it.
  void ShowScriptPage(const std::string& body) {
    show_.Write("bild1.rtf", Rtf("$ Editor\\par " + body));
    show::showState.PageTxtFile = "bild1.txt";
    show::showState.PageRtfFile = "bild1.rtf";
    show::ShowPageText(*form_);
    show::PreparePageTest(*form_);
    ASSERT_TRUE(show::showState.ScriptMode);
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { form_->FormKeyUp(key, mods); }
  void CaretToLine(int line) { show::RichEditLines(Editor()).SetCaretLine(line); }

};

// --- Running the editor ---------------------------------------------------------

TEST_F(ScriptModeTest, F11RunsTheEditorAndWritesTheResultsBack) {
  ShowScriptPage("begin\\par a = 5\\par \\par    b = a*2   \\par end.\\par c = 1");
  form_->Panel5->show();
  const QTextFrameFormat frame = Editor()->document()->rootFrame()->frameFormat();
  Key(Qt::Key_F11);
  // Trimmed, the empty line gone, the result written into the line; the run
  // stops at "end.".
  EXPECT_EQ(EditorLines(), (Lines{"begin", "a = 5", "b = a*2 = 10.00", "end.", "c = 1"}));
  EXPECT_EQ(Var('B'), 10);
  EXPECT_EQ(Var('C'), 0);
  EXPECT_FALSE(show::showState.ScriptAltRun);
  EXPECT_TRUE(form_->Panel5->isHidden());
  // The host buffer holds the copy of the run.
  EXPECT_EQ(script::ScriptBuffer().Line(2), "b = a*2 = 10.00");
  // The text comes back in the page's look, inside the page-text inset.
  QTextDocument* doc = Editor()->document();
  const QTextCharFormat last = platform::RichFormatAt(doc, doc->characterCount() - 1);
  EXPECT_EQ(platform::RichFontName(last, doc), "Arial");
  EXPECT_EQ(platform::RichFontSize(last, doc), 14);
  EXPECT_EQ(doc->rootFrame()->frameFormat().leftMargin(), frame.leftMargin());
  EXPECT_GT(frame.leftMargin(), 0);

  // A run started by the user begins with cleared variables.
  SetVar('Z', 3);
  Key(Qt::Key_F11);
  EXPECT_EQ(Var('Z'), 0);
}

TEST_F(ScriptModeTest, AKeyReleasedInTheEditorReachesTheWindowsHandler) {
  ShowScriptPage("q = 3*3");
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F11, Qt::NoModifier);
  QCoreApplication::sendEvent(Editor(), &press);
  QCoreApplication::sendEvent(Editor(), &release);
  EXPECT_EQ(EditorLines(), (Lines{"q = 3*3 = 9.00"}));
}

TEST_F(ScriptModeTest, KeysPressedBeforeTheRunDoNotReachIt) {
  ShowScriptPage("a = 1+1\\par pause(weiter)\\par b = 2+2");
  // Escape closed the demonstration box, F5 showed the manual.
  for (platform::LatchKey k : {platform::LatchKey::Escape, platform::LatchKey::F5}) {
    platform::FeedKeyDown(k);
    platform::FeedKeyUp(k);
  }
  Key(Qt::Key_F11);
  EXPECT_EQ(Var('B'), 4);
  EXPECT_EQ(EditorLines().back(), "b = 2+2 = 4.00");
  // No print of the graphic after the pause.
  for (const auto& d : dialogs_.shown) EXPECT_NE(d.kind, "printer");
  EXPECT_EQ(script::store.GraphicPrintCount, 0);
}

TEST_F(ScriptModeTest, F11OnAnEmptyEditorLeavesItEmpty) {
  ShowScriptPage("");
  show::RichEditLines(Editor()).SetText("");
  Key(Qt::Key_F11);
  EXPECT_TRUE(show::RichEditLines(Editor()).Text().empty());
}

TEST_F(ScriptModeTest, F10KeepsACopyForTheNavigatorAndAsksForW) {
  ShowScriptPage("x = 2+3");
  Key(Qt::Key_F10);
  EXPECT_TRUE(show::showState.ScriptAltRun);
  EXPECT_TRUE(Editor()->isHidden());
  EXPECT_EQ(EditorLines(), (Lines{"x = 2+3 = 5.00"}));
  EXPECT_EQ(platform::RichPlainText(form_->RichEdit3->document()), "x = 2+3");
  EXPECT_EQ(dialogs_.Messages(), (Lines{"Schalter [<W>] anklicken!"}));
  // [W] brings the text from before the run back.
  form_->Label8Click();
  EXPECT_FALSE(show::showState.ScriptAltRun);
  EXPECT_FALSE(Editor()->isHidden());
  EXPECT_EQ(EditorLines(), (Lines{"x = 2+3"}));
}

TEST_F(ScriptModeTest, F1ExecutesTheCaretLineOnly) {
  ShowScriptPage("a = 1+1\\par \\par c = 2*3\\par d = 4+4");
  CaretToLine(2);
  Key(Qt::Key_F1);
  EXPECT_EQ(EditorLines(), (Lines{"a = 1+1", "c = 2*3 = 6.00", "d = 4+4"}));
  EXPECT_EQ(Var('C'), 6);
  EXPECT_EQ(Var('A'), 0);
  EXPECT_EQ(Var('D'), 0);
  // The caret stays on that script line, so F1 steps on from there.
  EXPECT_EQ(show::RichEditLines(Editor()).CaretLine(), 1);

  // Outside a run an evaluation error is shown.
  show::RichEditLines(Editor()).SetText("e = 1/");
  CaretToLine(0);
  Key(Qt::Key_F1);
  EXPECT_FALSE(dialogs_.Messages().empty());
}

TEST_F(ScriptModeTest, KeysOnlyActInTheScriptModeAndWithoutCtrlOrShift) {
  ShowScriptPage("x = 1+2");
  const Lines before = EditorLines();
  Key(Qt::Key_F11, Qt::ControlModifier);
  Key(Qt::Key_F11, Qt::ShiftModifier | Qt::KeypadModifier);  // the example, not a run
  EXPECT_NE(EditorLines(), before);
  EXPECT_EQ(Var('X'), 0);

  show::showState.ScriptMode = false;
  show::RichEditLines(Editor()).SetText("y = 1+2");
  form_->RichEdit2KeyUp(Qt::Key_F11, Qt::NoModifier);
  EXPECT_EQ(EditorLines(), (Lines{"y = 1+2"}));
}

TEST_F(ScriptModeTest, ExampleLoadsEvenReadOnlyAndDemosNeedAWritableEditor) {
  ShowScriptPage("alt");
  Editor()->setReadOnly(true);
  Key(Qt::Key_F11, Qt::ShiftModifier);
  const Lines example = EditorLines();
  ASSERT_FALSE(example.empty());
  EXPECT_EQ(example.front(), "begin");
  EXPECT_EQ(platform::RichFontName(platform::RichFormatAt(Editor()->document(), 1), Editor()->document()),
            "Courier New");

  // F9 is refused without a word in a read-only editor.
  form_->Panel5->show();
  Key(Qt::Key_F9);
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_FALSE(form_->Panel5->isHidden());
  EXPECT_EQ(EditorLines(), example);

  Editor()->setReadOnly(false);
  for (const char* wrong : {"31", "0", "x", "2x", ""}) {
    dialogs_.answers = {wrong};
    Key(Qt::Key_F9);
    EXPECT_EQ(EditorLines(), example) << wrong;
    EXPECT_EQ(dialogs_.Messages().back(), "Falsche Skript-Nummer !") << wrong;
  }
  EXPECT_FALSE(form_->Panel5->isHidden());
  EXPECT_EQ(dialogs_.shown.front().caption, "Demoskripts");
  EXPECT_EQ(dialogs_.shown.front().preset, "1");

  dialogs_.answers = {" 23"};
  Key(Qt::Key_F9);
  const Lines demo = EditorLines();
  EXPECT_EQ(demo.at(1), "// Darstellung von reellen Funktionen");
  EXPECT_EQ(demo.back(), " ");  // appended by the formatting
  EXPECT_EQ(show::RichEditLines(Editor()).CaretPos(), 0);
  EXPECT_TRUE(form_->Panel5->isHidden());
}

TEST_F(ScriptModeTest, EveryDemonstrationScriptIsBundledAndListed) {
  const std::string prompt = show::DemoScriptPrompt();
  for (int n = 1; n <= show::DemoScriptCount; ++n) {
    const auto text = show::DemoScriptText(n);
    ASSERT_TRUE(text) << n;
    const Lines lines = script::SplitLines(*text);
    EXPECT_EQ(lines.front(), "begin") << n;
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "end.") != lines.end()) << n;
    EXPECT_NE(prompt.find("[" + std::to_string(n) + "]"), std::string::npos) << n;
  }
  EXPECT_FALSE(show::DemoScriptText(31));
  EXPECT_EQ(prompt.substr(0, 45), " Verschiedene VELDRIX-Skripts ausw\xE4hlen:     ");
  EXPECT_NE(prompt.find("\r [30]  Statistik - die lineare Regression"), std::string::npos);
  // The manual and the example are part of the window.
  EXPECT_FALSE(form_->Memo7->toPlainText().isEmpty());
  EXPECT_FALSE(form_->Memo8->toPlainText().isEmpty());
}

TEST_F(ScriptModeTest, F2AsksF3CompressesF4AndF5Toggle) {
  ShowScriptPage("kor(10,1)\\par     k = 0.44\\par .e = 3+4 = 7.00\\par pause(a = <a>)");
  Editor()->setReadOnly(true);
  Key(Qt::Key_F3);
  // The emptied result line stays, as no second empty line follows it; the
  // appended blank line at the end goes.
  EXPECT_EQ(EditorLines(), (Lines{"kor(10,1)", "", ".e = 3+4 ", "pause(a = <a>)"}));
  EXPECT_FALSE(Editor()->isReadOnly());

  form_->Panel5->show();
  dialogs_.answers = {"no"};
  Key(Qt::Key_F2);
  EXPECT_EQ(dialogs_.shown.back().text, " Mathematik-Editor wirklich l\xF6schen ?        ");
  EXPECT_FALSE(EditorLines().empty());
  EXPECT_FALSE(form_->Panel5->isHidden());
  dialogs_.answers = {"yes"};
  Key(Qt::Key_F2);
  EXPECT_TRUE(show::RichEditLines(Editor()).Text().empty());
  EXPECT_TRUE(form_->Panel7->isHidden());

  Key(Qt::Key_F4);
  EXPECT_TRUE(show::scriptEditor.GraphicPanelShown);
  EXPECT_FALSE(form_->Panel7->isHidden());
  Key(Qt::Key_F4);
  EXPECT_TRUE(form_->Panel7->isHidden());

  Key(Qt::Key_F6);  // manual not shown: nothing printed
  EXPECT_EQ(dialogs_.shown.size(), 2u);
  Key(Qt::Key_F5);
  EXPECT_TRUE(show::showState.ManualShown);
  EXPECT_FALSE(form_->Memo7->isHidden());
  Key(Qt::Key_F5);
  EXPECT_TRUE(form_->Memo7->isHidden());
}

TEST_F(ScriptModeTest, SaveAndLoadStartInTheWorkFolderThenInTheChosenOne) {
  testsupport::TempDir work;
  testsupport::TempDir other;
  env::paths.WorkDir = work.path();
  ShowScriptPage("a = 1+1 = 2.00\\par .b = 3");
  Editor()->setReadOnly(true);

  // F7 proposes "mskript.txt" in the work folder.
  const std::string target = platform::JoinPath(other.path(), "neu");
  dialogs_.answers = {target};
  Key(Qt::Key_F7);
  EXPECT_EQ(dialogs_.shown.back().kind, "save");
  EXPECT_EQ(show::scriptEditor.EditorFileName, target + ".txt");
  EXPECT_EQ(platform::ReadFileBytes(target + ".txt").value_or(""), "a = 1+1 = 2.00\r\n.b = 3\r\n");
  EXPECT_EQ(env::paths.WorkDir, other.path() + "/");
  EXPECT_TRUE(show::scriptEditor.EditorDirChosen);
  EXPECT_FALSE(Editor()->isReadOnly());

  // The next save proposes the same name in the folder chosen then.
  dialogs_.answers = {""};
  Key(Qt::Key_F7);
  EXPECT_EQ(show::scriptEditor.EditorFileName, other.path() + "/mskript.txt");

  // F8 loads, formats and compresses; the first dialog explains itself, a
  // chosen dialog later does not.
  show::scriptEditor.EditorDirChosen = false;
  const std::string script = platform::JoinPath(work.path(), "s.TXT");
  ASSERT_TRUE(platform::WriteFileAtomic(script, "x = 2*2 = 4.00\r\n.y = 5\r\n"));
  dialogs_.shown.clear();
  dialogs_.answers = {script};
  Key(Qt::Key_F8);
  ASSERT_GE(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[0].kind, "message");
  EXPECT_EQ(dialogs_.shown[1].kind, "open");
  EXPECT_EQ(EditorLines(), (Lines{"", ".y = 5"}));
  EXPECT_EQ(show::scriptEditor.EditorFileExt, ".txt");
  EXPECT_EQ(env::paths.WorkDir, work.path() + "/");

  // A file that cannot be read: "Daten-Fehler", the editor keeps its text.
  dialogs_.shown.clear();
  dialogs_.answers = {platform::JoinPath(work.path(), "fehlt.txt")};
  Key(Qt::Key_F8);
  EXPECT_EQ(dialogs_.shown.at(0).kind, "open");
  EXPECT_EQ(dialogs_.shown.at(1).text, "Daten-Fehler");
  EXPECT_EQ(dialogs_.shown.at(1).caption, "Problem");
  EXPECT_EQ(EditorLines().at(1), ".y = 5");

  // An empty editor saves nothing and asks nothing.
  show::RichEditLines(Editor()).SetText("  ");
  dialogs_.shown.clear();
  Key(Qt::Key_F7);
  EXPECT_TRUE(dialogs_.shown.empty());
}

// --- No run inside a run -------------------------------------------------------

TEST_F(ScriptModeTest, KeysDuringARunStartNothing) {
  ShowScriptPage("begin\\par a = 1+1\\par b = a+1\\par end.");
  int nested = 0;
  script::SetRunLineHook([&](long long done) {
    if (done != 1) return;
    ++nested;
    // The editor's text changes meanwhile; neither F11 nor F1 may put it
    // into the buffer the run is working on.
    show::RichEditLines(Editor()).SetText("z = 99");
    Key(Qt::Key_F11);
    Key(Qt::Key_F1);
  });
  Key(Qt::Key_F11);
  script::SetRunLineHook(nullptr);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(Var('Z'), 0);
  EXPECT_EQ(Var('B'), 3);
  EXPECT_EQ(EditorLines(), (Lines{"begin", "a = 1+1 = 2.00", "b = a+1 = 3.00", "end."}));
}

// --- Page scripts of question blocks --------------------------------------------

class PageScriptTest : public ScriptModeTest {
 protected:
  void SetUp() override {
    ScriptModeTest::SetUp();
    platform::LoadRichText(form_->RichEdit4,
                           Rtf("#1\\par *Aufgabe @@ [b, a+1] [b*2]\\par "
                               "#2\\par @@@ f(x) = [funtex1]\\par "
                               "#3\\par Ohne Datei @@\\par "
                               "#4\\par Nichts\\par "));
    show::showState.AskShow = true;
  }
};

TEST_F(PageScriptTest, DoubleAtRunsAfterTheTestSetUpAndKeepsTheVariables) {
  show_.Write(show::PageScriptFileName(1), "  begin\r\n\r\nc = b*10\r\n  end.\r\n");
  SetVar('A', 7);
  show::showState.PageIndex = 0;
  show::showState.TextBlockNo = 1;
  show::ShowAskBlock(*form_);
  EXPECT_TRUE(script::store.ShowScriptPage);
  EXPECT_FALSE(script::store.ShowFuntexPage);
  // The task drew b from a (kept), and the script then saw b.
  EXPECT_EQ(Var('A'), 7);
  EXPECT_EQ(Var('B'), 8);
  EXPECT_EQ(Var('C'), 80);
  EXPECT_TRUE(show::showState.ClozePage);
  // The script file, trimmed, in its holder and its plain copy.
  EXPECT_EQ(platform::RichPlainLines(form_->RichEdit5->document()), (Lines{"begin", "c = b*10", "end."}));
  EXPECT_EQ(platform::RichPlainText(form_->RichEdit3->document()), "begin\r\nc = b*10\r\nend.");
  EXPECT_EQ(script::ScriptBuffer().Line(1), "c = b*10 = 80.00");
}

TEST_F(PageScriptTest, TripleAtRunsBeforeTheSetUpAndFillsThePlaceholders) {
  show_.Write(show::PageScriptFileName(2), "begin\r\nsetfun1(x^2-1)\r\nend.\r\n");
  show::showState.PageIndex = 1;
  show::showState.TextBlockNo = 2;
  form_->Memo6->setPlainText(QStringLiteral("alt"));
  show::ShowAskBlock(*form_);
  EXPECT_TRUE(script::store.ShowScriptPage);
  EXPECT_TRUE(script::store.ShowFuntexPage);
  EXPECT_EQ(platform::RichPlainLines(Editor()->document()).at(0), "@@@ f(x) = x^2-1");
  // The placeholder was gone before the test was set up: no gap.
  EXPECT_FALSE(show::showState.ClozePage);
  EXPECT_TRUE(form_->Memo6->toPlainText().isEmpty());

  // Without a file of its own a "@@@" block runs the script loaded last.
  formula::vars.Funtex1 = "alt";
  show::showState.PageIndex = 2;
  show::ShowAskBlock(*form_);
  EXPECT_FALSE(script::store.ShowScriptPage);
  EXPECT_TRUE(script::store.ShowFuntexPage);
  EXPECT_EQ(formula::vars.Funtex1, "x^2-1");
}

TEST_F(PageScriptTest, MissingFileRunsNothing) {
  show::showState.PageIndex = 2;
  show::showState.TextBlockNo = 3;
  script::ScriptBuffer().SetText("z = 5");
  show::ShowAskBlock(*form_);
  EXPECT_FALSE(script::store.ShowScriptPage);
  EXPECT_FALSE(script::store.ShowFuntexPage);
  EXPECT_EQ(script::ScriptBuffer().Text(), "z = 5");
  EXPECT_EQ(Var('Z'), 0);

  // A block without markers clears the flags set by the one before.
  show_.Write(show::PageScriptFileName(1), "c = 1\r\n");
  show::showState.PageIndex = 0;
  show::showState.TextBlockNo = 1;
  show::ShowAskBlock(*form_);
  ASSERT_TRUE(script::store.ShowScriptPage);
  show::showState.TextBlockNo = 4;
  show::ShowAskBlock(*form_);
  EXPECT_FALSE(script::store.ShowScriptPage);
  EXPECT_FALSE(script::store.ShowFuntexPage);
}

TEST_F(PageScriptTest, NoPageScriptStartsInsideARun) {
  show_.Write(show::PageScriptFileName(1), "c = 1+1\r\n");
  script::ScriptBuffer().SetText("begin\r\nd = 2+2\r\nend.");
  script::ScriptBuffer().SetCaretLine(0);
  int nested = 0;
  script::SetRunLineHook([&](long long done) {
    if (done != 1) return;
    ++nested;
    show::showState.PageIndex = 0;
    show::showState.TextBlockNo = 1;
    show::ShowAskBlock(*form_);
  });
  script::RunScript(1);
  script::SetRunLineHook(nullptr);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(Var('C'), 0);
  EXPECT_EQ(Var('D'), 4);
  EXPECT_EQ(script::ScriptBuffer().Line(1), "d = 2+2 = 4.00");
}

}  // namespace
