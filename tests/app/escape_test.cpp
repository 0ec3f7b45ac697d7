// Escape as a user presses it: the program on an X server of the test's
// own, keys pressed with xdotool through the X server while a script runs
// without reading messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "formula/numvars.h"
#include "platform/cp1252.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "script/runner.h"
#include "script/store.h"
#include "support/virtual_display.h"

namespace {

using apptest::StartShow;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Why the tests cannot run here; empty when they can.
std::string g_skipReason;

double Var(char c) { return formula::vars.NumVars[formula::VarIndex(c)]; }

// Presses a key through the X server after a delay, from a thread of its
// own: the program's thread is inside the run and reads no messages.
class KeyLater {
 public:
  KeyLater(milliseconds delay, std::string key)
      : thread_([this, delay, key] {
          std::this_thread::sleep_for(delay);
          started_ = Clock::now().time_since_epoch().count();
          ok_ = testsupport::Xdotool({"key", key});
          done_ = true;
        }) {}
  ~KeyLater() { Wait(); }
  // xdotool has been started; whether it failed, and how long ago it started.
  bool started() const { return started_ != 0; }
  bool failed() const { return done_ && !ok_; }
  milliseconds SinceStarted() const { return Since(started_); }
  // Waits for xdotool; the time from its start (the key is pressed a little
  // later) to end, nothing when end came before it started.
  std::optional<milliseconds> KeyTo(Clock::time_point end) {
    Wait();
    if (end.time_since_epoch().count() < started_) return std::nullopt;
    return std::chrono::duration_cast<milliseconds>(end - Clock::time_point(Clock::duration(started_.load())));
  }

 private:
  static milliseconds Since(Clock::rep t) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - Clock::time_point(Clock::duration(t)));
  }
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<Clock::rep> started_{0};
  std::atomic<bool> ok_{false}, done_{false};
  std::thread thread_;
};

// Processes messages until done() holds or the time is up.
bool ProcessUntil(const std::function<bool()>& done, milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

// The X server reports a key to Qt and to the latch's own connection: it
// counts once, whichever report comes first, pressed and released or held.
TEST(KeyLatchOnADisplay, AKeyCountsOnceWhicheverWayReportsIt) {
  if (!g_skipReason.empty()) GTEST_SKIP() << g_skipReason;
  using platform::LatchKey;
  using platform::PollKey;
  platform::InstallKeyLatch(QApplication::instance());
  QWidget window;
  window.resize(300, 200);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(ProcessUntil([&] { return QGuiApplication::focusWindow() == window.windowHandle(); },
                           milliseconds(5000)));
  platform::ResetKeys();
  const auto settle = [] { std::this_thread::sleep_for(milliseconds(50)); };

  // Read while no messages are processed, then reported again by Qt.
  ASSERT_TRUE(testsupport::Xdotool({"key", "Escape"}));
  settle();
  EXPECT_TRUE(PollKey(LatchKey::Escape));
  ProcessUntil([] { return false; }, milliseconds(100));
  settle();
  EXPECT_FALSE(PollKey(LatchKey::Escape));

  // Reported by Qt first, then read from the latch's own connection.
  ASSERT_TRUE(testsupport::Xdotool({"key", "F5"}));
  ProcessUntil([] { return false; }, milliseconds(100));
  EXPECT_TRUE(PollKey(LatchKey::F5));
  settle();
  EXPECT_FALSE(PollKey(LatchKey::F5));

  // Held, then released while no messages are processed.
  ASSERT_TRUE(testsupport::Xdotool({"keydown", "F2"}));
  settle();
  EXPECT_TRUE(PollKey(LatchKey::F2));
  settle();
  EXPECT_TRUE(PollKey(LatchKey::F2));
  ASSERT_TRUE(testsupport::Xdotool({"keyup", "F2"}));
  settle();
  EXPECT_FALSE(PollKey(LatchKey::F2));
  ProcessUntil([] { return false; }, milliseconds(100));
  settle();
  EXPECT_FALSE(PollKey(LatchKey::F2));
  EXPECT_FALSE(PollKey(LatchKey::Escape));
}

// The endless loop of the issue: the counter line is rewritten with its
// value round after round.
const char* const kEndlessLines[] = {"begin", "_start", "n = n+1", "goto(start)"};

std::string RtfLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\\par\r\n";
  return s;
}

class EscapeOnADisplay : public apptest::ProgramTest {
 protected:
  void SetUp() override {
    if (!g_skipReason.empty()) GTEST_SKIP() << g_skipReason;
    ProgramTest::SetUp();
  }
  void TearDown() override {
    script::SetRunLineHook(nullptr);
    ProgramTest::TearDown();
  }

  // A question show: bild1.jpg shows block 1, bild2.jpg block 2, bild3.jpg block 3.
  void WriteShow(const std::string& blocks) {
    source.Write("bild1.jpg", apptest::Jpeg(64, 48, 0x808080));
    source.Write("bild2.jpg", apptest::Jpeg(64, 48, 0x808080));
    source.Write("bild3.jpg", apptest::Jpeg(64, 48, 0x808080));
    source.Write("asktext.rtf", "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n\\pard\\f0\\fs28 " +
                                    blocks + "}\r\n");
    list_ += "bild1.jpg;Frage 1,,extra\r\nbild2.jpg;Frage 2\r\nbild3.jpg;Ende\r\nasktext.rtf;#\r\n";
    source.Write("show.list", list_);
  }
  void AddPageScript(int page, const std::string& text) {
    const std::string name = "_" + std::to_string(page) + "mskript.txt";
    source.Write(name, text);
    list_ += name + ";#\r\n";
  }

  // The show window in front with the keyboard's focus, as a user has it.
  void Activate() {
    show::Form1->activateWindow();
    ASSERT_TRUE(ProcessUntil([] { return QGuiApplication::focusWindow() == show::Form1->windowHandle(); },
                             milliseconds(5000)))
        << "the show window never got the focus";
  }

  // Counts the lines of runs while escape lives; a run that Escape did not
  // stop within 3 s is stopped here, so the test fails instead of hanging.
  void WatchRuns(KeyLater& escape) {
    rescued_ = false;
    script::SetRunLineHook([this, &escape](long long n) {
      lines_ = n;
      if (!rescued_ && ((escape.started() && escape.SinceStarted() > milliseconds(3000)) || escape.failed())) {
        rescued_ = true;
        platform::FeedKeyDown(platform::LatchKey::Escape);
        platform::FeedKeyUp(platform::LatchKey::Escape);
      }
    });
  }

  // The show started on a script editor page holding lines, with the focus.
  void OpenEditorPage(const std::vector<std::string>& lines) {
    std::vector<std::string> editor = {"$ Editor"};
    editor.insert(editor.end(), lines.begin(), lines.end());
    WriteShow("#1\\par\r\n" + RtfLines(editor) + "#2\\par\r\nZwei\\par\r\n#3\\par\r\nEnde\\par\r\n");
    ASSERT_NO_FATAL_FAILURE(Launch());
    show::TForm1& f = *show::Form1;
    ASSERT_NO_FATAL_FAILURE(Activate());
    ASSERT_GT(StartShow(f), 0);
    ASSERT_TRUE(show::showState.ScriptMode) << platform::ToCp1252(f.RichEdit2->toPlainText());
    ASSERT_NO_FATAL_FAILURE(Activate());
    f.RichEdit2->setFocus();
  }

  // Starts a run with key in the script editor and presses Escape after
  // delay; the time from Escape to the program's return to its messages.
  milliseconds RunAndEscape(const char* key, milliseconds delay) {
    lines_ = 0;
    KeyLater escape(delay, "Escape");
    WatchRuns(escape);
    EXPECT_TRUE(testsupport::Xdotool({"key", key}));
    EXPECT_TRUE(ProcessUntil([&] { return lines_ > 0 && !script::RunActive(); }, milliseconds(10000)));
    const std::optional<milliseconds> took = escape.KeyTo(Clock::now());
    script::SetRunLineHook(nullptr);
    EXPECT_TRUE(took) << "the run ended by itself";
    EXPECT_FALSE(rescued_) << "Escape did not stop the run";
    RecordProperty(std::string("escape_to_end_ms_") + key, static_cast<int>(took.value_or(milliseconds(0)).count()));
    return took.value_or(milliseconds(0));
  }

  std::string list_;
  long long lines_ = 0;
  bool rescued_ = false;
};

TEST_F(EscapeOnADisplay, EscapeStopsAnEndlessRunOfTheScriptEditor) {
  ASSERT_NO_FATAL_FAILURE(OpenEditorPage({std::begin(kEndlessLines), std::end(kEndlessLines)}));
  // F11 runs in the editor, F10 with the editor hidden and ends with its message.
  for (const char* key : {"F11", "F10"}) {
    SCOPED_TRACE(key);
    dialogs.shown.clear();
    EXPECT_LT(RunAndEscape(key, milliseconds(400)).count(), 500);
    EXPECT_GT(lines_, 1000) << "the run did not get going before Escape";
    EXPECT_GT(Var('N'), 100);
    EXPECT_FALSE(script::store.ScriptRunning);
  }
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"Schalter [<W>] anklicken!"});
}

TEST_F(EscapeOnADisplay, EscapeStopsAnEndlessPageScriptAndNotTheNextOne) {
  std::string endless;
  for (const char* l : kEndlessLines) endless += std::string(l) + "\r\n";
  AddPageScript(1, endless);
  AddPageScript(2, "begin\r\np = 5\r\nend.\r\n");
  WriteShow("#1\\par\r\n@@ Seite mit Skript\\par\r\n#2\\par\r\n@@ Noch ein Skript\\par\r\n#3\\par\r\nEnde\\par\r\n");
  ASSERT_NO_FATAL_FAILURE(Launch());
  show::TForm1& f = *show::Form1;
  ASSERT_NO_FATAL_FAILURE(Activate());

  // The first page's script runs as the show starts.
  {
    KeyLater escape(milliseconds(800), "Escape");
    WatchRuns(escape);
    ASSERT_GT(StartShow(f), 0);
    const std::optional<milliseconds> took = escape.KeyTo(Clock::now());
    ASSERT_TRUE(took) << "the page script ended by itself";
    EXPECT_FALSE(rescued_) << "Escape did not stop the page script";
    EXPECT_LT(took->count(), 500);
    RecordProperty("escape_to_end_ms", static_cast<int>(took->count()));
    EXPECT_GT(lines_, 1000);
    script::SetRunLineHook(nullptr);
  }
  EXPECT_TRUE(show::showState.ShowActive);
  EXPECT_EQ(show::showState.PageIndex, 0);
  // The key's own messages reach the window afterwards: in a question show
  // Escape does nothing more.
  ProcessUntil([] { return false; }, milliseconds(200));
  EXPECT_TRUE(show::showState.ShowActive);
  EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages()[0];

  // The Escape that stopped the first script does not stop the next one.
  apptest::Click(f.Label4);  // [>]
  EXPECT_EQ(show::showState.PageIndex, 1);
  EXPECT_EQ(Var('P'), 5);
}

// The search for the factors of the largest prime below 2^53 takes seconds.
TEST_F(EscapeOnADisplay, EscapeStopsALongPrimeFactorSearch) {
  ASSERT_NO_FATAL_FAILURE(OpenEditorPage({"begin", "pfz(9007199254740881)", "end."}));
  show::TForm1& f = *show::Form1;
  EXPECT_LT(RunAndEscape("F11", milliseconds(250)).count(), 500);
  // The search ends with its message and writes no result.
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"Prozess abgebrochen !"});
  EXPECT_EQ(platform::ToCp1252(f.RichEdit2->toPlainText()).find("z ="), std::string::npos);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  std::unique_ptr<testsupport::VirtualDisplay> display;
  if (!GTEST_FLAG_GET(list_tests)) {
    display = std::make_unique<testsupport::VirtualDisplay>();
    if (!display->ok()) g_skipReason = display->reason();
    else if (!testsupport::HaveProgram("xdotool"))
      g_skipReason = "xdotool is not installed (scripts/install-deps.sh --test installs it)";
  }
  if (display && g_skipReason.empty()) {
    setenv("DISPLAY", display->name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  } else {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  testsupport::TempDir user;
  testsupport::ScopedEnv data("XDG_DATA_HOME", user.Join("data"));
  testsupport::ScopedEnv config("XDG_CONFIG_HOME", user.Join("config"));
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korvana"));
  return RUN_ALL_TESTS();
}
