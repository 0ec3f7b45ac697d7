// Fuzz target for the plotting commands: the first line of the input is the
// formula, the second the count of FNT and the third the half-width of the
// square; FUN, FNA and FNT run on it inside a script run.
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formula/numvars.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "script/executor.h"
#include "script/graphic.h"
#include "script/hostwindow.h"
#include "script/lines.h"
#include "script/linestore.h"
#include "script/store.h"
#include "tests/fuzz/script/script_host.h"

namespace {

std::string LineOf(const std::string& text, std::size_t& pos) {
  const std::size_t end = text.find('\n', pos);
  std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
  pos = end == std::string::npos ? text.size() : end + 1;
  for (char& c : line)
    if (c == '\r' || c == '\0') c = ' ';
  return line;
}

script::PlainLineStore* g_buffer = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // A graphic as wide as a small screen's, so a bound by its columns counts.
  g_buffer = fuzzhost::StartScriptHost(argc, argv, 400, new platform::ScriptedDialogs);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 512) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t pos = 0;
  const std::string f = LineOf(text, pos);
  const std::string count = LineOf(text, pos);
  const std::string half = LineOf(text, pos);

  formula::ResetNumVars();
  formula::vars.ScriptError = false;
  fuzzhost::FreshStore();
  platform::ResetKeys();
  script::store.ScriptRunning = true;
  const std::string lines[] = {
      "KOR(" + (half.empty() ? std::string("10") : half) + ",1)",
      "FUN(" + f + ")",
      "FNA(" + f + ",-1,1)",
      "FNT(" + f + (count.empty() ? std::string() : "," + count) + ")",
      "FNT(" + f + ",-" + count + ")",
  };
  // The executor reads its line from the script text too.
  g_buffer->SetText(lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3] + "\n" + lines[4]);
  for (int i = 0; i < 5; ++i) {
    formula::vars.ScriptError = false;
    script::ExecuteLine(i, lines[i]);
  }
  script::store.ScriptRunning = false;
  return 0;
}
