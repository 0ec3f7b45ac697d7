#pragma once
// Every modal question the program asks goes through Dialogs, so tests can
// answer from a queue and no test ever blocks on a window.
#include <deque>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform {

enum class MessageIcon { None, Information, Warning, Error };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Plain message box; a CR in the text is a line break.
  virtual void Message(const std::string& text, const std::string& caption = {},
                       MessageIcon icon = MessageIcon::None) = 0;
  // Caption "Frage", buttons Yes and No; true for Yes.
  virtual bool Question(const std::string& text) = 0;
  // One-line input box; cancel returns the preset.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                               const std::string& preset) = 0;
  // File dialogs; nullopt when cancelled. Filter in Qt's "Text (*.txt)" form.
  virtual std::optional<std::string> OpenFile(const std::string& title, const std::string& folder,
                                              const std::string& filter) = 0;
  virtual std::optional<std::string> SaveFile(const std::string& title, const std::string& folder,
                                              const std::string& filter) = 0;
  // Printer set-up; false when cancelled.
  virtual bool PrinterSetup() = 0;
  // Pop-up menu at a screen point; the index of the chosen item, -1 for none.
  virtual int PopupMenu(const std::vector<std::string>& items, int x, int y) = 0;
};

// The dialogs in force (the Qt ones unless a test or tool installed others).
Dialogs& dialogs();
// Installs d (not owned); nullptr restores the Qt dialogs.
void SetDialogs(Dialogs* d);
// Parent window of the Qt dialogs.
void SetDialogParent(QWidget* parent);

// What a ScriptedDialogs was asked, in order.
struct ShownDialog {
  std::string kind;  // "message", "question", "input", "open", "save", "printer", "popup"
  std::string text;  // message text, question text, input prompt, dialog title
  std::string caption;
  std::string preset;
};

// Test double: answers from a queue (one text per dialog) and records what
// was shown. An empty queue answers as a cancel would: No, the preset,
// nullopt, false, -1.
class ScriptedDialogs : public Dialogs {
 public:
  std::deque<std::string> answers;
  std::vector<ShownDialog> shown;

  void Message(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool Question(const std::string& text) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& preset) override;
  std::optional<std::string> OpenFile(const std::string& title, const std::string& folder,
                                      const std::string& filter) override;
  std::optional<std::string> SaveFile(const std::string& title, const std::string& folder,
                                      const std::string& filter) override;
  bool PrinterSetup() override;
  int PopupMenu(const std::vector<std::string>& items, int x, int y) override;

  // The texts of all messages shown so far.
  std::vector<std::string> Messages() const;

 private:
  std::optional<std::string> Next();
};

// Installs a ScriptedDialogs for the lifetime of the guard.
class ScopedDialogs {
 public:
  explicit ScopedDialogs(Dialogs& d) { SetDialogs(&d); }
  ~ScopedDialogs() { SetDialogs(nullptr); }
  ScopedDialogs(const ScopedDialogs&) = delete;
  ScopedDialogs& operator=(const ScopedDialogs&) = delete;
};

}  // namespace platform
