#pragma once
// The dialogs a running script talks to the user through, and the input
// statements built on them. Every window goes through platform::dialogs(),
// so tests answer them from a queue.
#include <functional>
#include <string>
#include <vector>

namespace script {

inline constexpr const char* kDataEntryTitle = "Dateneingabe (Tab/Ret/Esc/Ok)";
inline constexpr const char* kSelectTitle = "Auswahlbox";
inline constexpr const char* kNoticeCaption = "<Esc><ok>";
inline constexpr const char* kWrongInput = "Falsche Eingabe";

// Shows the calculator for a double click in the grid (the calculator
// window when empty); tests replace it.
inline std::function<void()> ShowCalculatorHook;

// Message box with one button; true when it was closed with the button.
bool MessageDialog(const std::string& caption, const std::string& text);
void ShowNotice(const std::string& text);
// One-line input box preset with value; on its button value := the typed text, true.
bool InputDialog(const std::string& caption, const std::string& prompt, std::string& value);
void InputText(const std::string& caption, const std::string& prompt, const std::string& preset,
               std::string& value);
// Width in average characters of a message box for text.
int MessageWidthChars(const std::string& text);

// Prepares the grid: kind 1 (invar) or 2, 3 (point coordinates).
void PrepareDataEntry(int kind, int count, const std::string& names, const std::string& caption,
                      const std::string& values);
// Shows the grid modally and leaves the joined cells in DataEntryResult.
void ShowDataEntry();
// Shows the selection box modally and leaves the choice in SelectResult.
void ShowSelectBox();

// The statements; each gets the argument of its line. True on success.
bool SelectStatement(std::string& text);
bool InvarStatement(std::string& text);
bool Input2Statement(std::string& text);
bool Input3Statement(std::string& text);
void Intex1Statement(const std::string& text);
void Intex2Statement(const std::string& text);

}  // namespace script
