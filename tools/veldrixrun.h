#pragma once
// Runs a Veldrix script without a window, as the show's script mode runs it
// (lines trimmed, empty lines dropped, run from the first line with the
// graphic) or line by line by hand, answering its dialogs from a list.
#include <string>
#include <vector>

namespace tools {

struct VeldrixOptions {
  // One answer per dialog, in order, in the form platform::ScriptedDialogs
  // reads (key marks "<esc>", "<f2>", "<f5>" press keys while a window is
  // open). When the answers run out, a script window that asks is left with
  // Escape.
  std::vector<std::string> answers;
  // Escape is pressed after this many lines of the run (-1: never).
  long long escapeAfter = -1;
  // Waits pass on a test clock instead of real time.
  bool realWaits = false;
  // Appends the variables, points, text variables, flags and the dialogs
  // shown after the text.
  bool dump = false;
  // Executes the lines one by one outside a run, as the script mode's F1
  // does, top to bottom; the result lines a command inserts are not executed.
  bool byHand = false;
  // Writes the host graphic as PNG when not empty.
  std::string graphicOut;
};

struct VeldrixResult {
  std::string text;         // the script text after the run, lines joined by "\n"
  std::string dump;         // the state section (empty unless asked)
  bool graphicWritten = false;
  // The run stopped at its "end." line (not at an Escape, an exit or the
  // end of the text).
  bool endReached = false;
  // The lines after which the error flag was newly set, as they read then.
  std::vector<std::string> errorLines;
};

// Needs a QGuiApplication (offscreen is fine).
VeldrixResult RunVeldrix(const std::string& scriptText, const VeldrixOptions& options);

// Reads an answers file: one answer a line (CR LF or LF).
std::vector<std::string> ReadAnswers(const std::string& text);

}  // namespace tools
