#pragma once
// The script mode of the show window: a page text with "$" in its first
// line becomes a small editor for Veldrix scripts, driven by the function
// keys (TForm1::RichEdit2KeyUp). Scripts never run in the editor itself: the
// text goes into the host's script buffer, runs there and comes back with
// its result lines. Also the page scripts of question blocks ("@@", "@@@").
#include <optional>
#include <string>

class QTextEdit;

namespace show {

class TForm1;

// One instance (scriptEditor), reset by assigning a fresh value
// (ResetScriptModeState).
struct ScriptModeState {
  // F4 has shown the side panel.
  bool GraphicPanelShown = false;
  // A file dialog of the script mode has succeeded once.
  bool EditorDirChosen = false;
  // The editor file last loaded or saved, and its lower-case extension with
  // the dot (the page engine's FileExt is a different thing).
  std::string EditorFileName;
  std::string EditorFileExt;
};
inline ScriptModeState scriptEditor;

// Back to the start-up values (tests).
void ResetScriptModeState();

// Number of the built-in demonstration scripts and their menu titles.
inline constexpr int DemoScriptCount = 30;
std::string DemoScriptTitle(int n);
// The prompt of the demonstration input box.
std::string DemoScriptPrompt();
// The text of demonstration script n (1..30), nullopt when missing.
std::optional<std::string> DemoScriptText(int n);
// Fills Memo7 (language manual) and Memo8 (example script) from the bundle.
void LoadScriptModeTexts(TForm1& form);

// Caption panel hidden, " " appended, the text in Courier New 12 bold.
void FormatScriptEditor(TForm1& form);
// The file dialogs of F8 and F7, starting in WorkDir.
void LoadEditorFile(QTextEdit* edit);
void SaveEditorFile(QTextEdit* edit);

// F1: the caret line executed in the script buffer, the result copied back.
void ExecuteEditorLine(TForm1& form);
// F11 (alternative false) and F10 (true): the whole editor text run.
void RunEditorScript(TForm1& form, bool alternative);
// F9: a demonstration script chosen by number into the editor; false when
// refused (read-only editor) or the number was wrong.
bool LoadDemoScript(TForm1& form);
// Shift+F11: the example script of Memo8 into the editor.
void LoadExampleScript(TForm1& form);

// The page-script file of page number n (from 1): "_" + n + "mskript.txt".
std::string PageScriptFileName(int pageNumber);

}  // namespace show
