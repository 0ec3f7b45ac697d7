// Fuzz target for the interpreter: every line of the input goes through
// ExecuteLine inside a run (nothing may crash, throw or show a message but
// that of a failed search), then
// the whole text runs through RunScript (Escape after 300 lines), which must
// always end with its end state restored.
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formula/numvars.h"
#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "script/executor.h"
#include "script/graphic.h"
#include "script/hostwindow.h"
#include "script/lines.h"
#include "script/runner.h"
#include "script/store.h"
#include "tests/fuzz/script/script_host.h"

namespace {

// Every script window is left with Escape, so no statement asks for ever.
class EscapingDialogs : public platform::ScriptedDialogs {
 public:
  std::vector<std::string> DataEntry(const platform::DataEntryRequest& r) override {
    Escape();
    return ScriptedDialogs::DataEntry(r);
  }
  int Select(const platform::SelectRequest& r) override {
    Escape();
    return ScriptedDialogs::Select(r);
  }
  std::optional<std::string> ScriptInput(const std::string& c, const std::string& p,
                                         const std::string& preset) override {
    Escape();
    return ScriptedDialogs::ScriptInput(c, p, preset);
  }

 private:
  static void Escape() {
    platform::FeedKeyDown(platform::LatchKey::Escape);
    platform::FeedKeyUp(platform::LatchKey::Escape);
  }
};

EscapingDialogs* g_dialogs = nullptr;
script::PlainLineStore* g_buffer = nullptr;
std::uint64_t g_clock = 0;

void ResetState() {
  formula::ResetNumVars();
  formula::vars.DecimalPlaces = 2;
  formula::vars.NumberWidth = 12;
  formula::vars.Funtex1.clear();
  formula::vars.ScriptError = false;
  fuzzhost::FreshStore();
  platform::ResetKeys();
  g_dialogs->answers.clear();
  g_dialogs->shown.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  g_dialogs = new EscapingDialogs;
  g_buffer = fuzzhost::StartScriptHost(argc, argv, 64, g_dialogs);
  platform::SetTickSource([] { return g_clock; });
  // Long waits pass quickly.
  platform::SetWaitHook([](int ms) { g_clock += static_cast<std::uint64_t>(ms) * 100000 + 1; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);

  ResetState();
  g_buffer->SetText(text);
  script::store.ScriptRunning = true;
  for (int i = 0; i < g_buffer->LineCount() && i < 200; ++i)
    script::ExecuteLine(i, formula::TrimText(g_buffer->Line(i)));
  // A running script shows no messages but the one the searches name for a
  // stopped or failed search.
  for (const auto& s : g_dialogs->shown)
    if (s.kind == "message" && s.text != "Prozess abgebrochen !") __builtin_trap();
  script::store.ScriptRunning = false;

  ResetState();
  g_buffer->SetText(text);
  g_buffer->SetCaretLine(0);
  script::SetRunLineHook([](long long done) {
    if (done == 300) platform::FeedKeyDown(platform::LatchKey::Escape);
  });
  script::RunScript(1);
  script::SetRunLineHook(nullptr);
  if (script::store.ScriptRunning || formula::vars.ScriptError || script::RunActive()) __builtin_trap();
  return 0;
}
