#pragma once
// Every modal question the program asks goes through Dialogs, so tests can
// answer from a queue and no test ever blocks on a window.
#include <QPointer>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QPrinter;
class QWidget;

namespace platform {

enum class MessageIcon { None, Information, Warning, Error };

// The script's own windows: the data-entry grid, the selection box, its
// notice and its input box. The scripting module registers how they are
// shown for real (ScriptForms); tests answer them like every other dialog.
struct DataEntryRequest {
  std::string title;
  std::string prompt;
  std::vector<std::string> cells;  // preset texts, one per cell
  bool calculator = false;         // a double click opens the calculator
};
struct SelectRequest {
  std::string title;
  std::string prompt;
  int count = 1;  // buttons "1".."count" and then "0"
};
class ScriptForms {
 public:
  virtual ~ScriptForms() = default;
  // The cell texts when the grid closed.
  virtual std::vector<std::string> DataEntry(const DataEntryRequest& request) = 0;
  // The chosen number, 0 for the button "0" or a box closed without a choice, -1 after Escape.
  virtual int Select(const SelectRequest& request) = 0;
  // True when closed with its button.
  virtual bool Notice(const std::string& caption, const std::string& text) = 0;
  // The typed text, nullopt when closed without the button.
  virtual std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                           const std::string& preset) = 0;
};
// Not owned; nullptr leaves the plain message and input boxes in their place.
void SetScriptForms(ScriptForms* forms);

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Plain message box; a CR in the text is a line break.
  virtual void Message(const std::string& text, const std::string& caption = {},
                       MessageIcon icon = MessageIcon::None) = 0;
  // Plain message box with its top-left corner at the screen point (x, y).
  virtual void MessageAt(const std::string& text, int x, int y);
  // Caption "Frage", buttons Yes and No; true for Yes.
  virtual bool Question(const std::string& text) = 0;
  // One-line input box; cancel returns the preset.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                               const std::string& preset) = 0;
  // The same box for a caller that must tell a cancel apart: nullopt then.
  virtual std::optional<std::string> InputQuery(const std::string& caption,
                                                const std::string& prompt,
                                                const std::string& preset) = 0;
  // File dialogs; nullopt when cancelled. Filter in Qt's "Text (*.txt)" form.
  virtual std::optional<std::string> OpenFile(const std::string& title, const std::string& folder,
                                              const std::string& filter) = 0;
  virtual std::optional<std::string> SaveFile(const std::string& title, const std::string& folder,
                                              const std::string& filter) = 0;
  // Printer set-up of printer: what the user picks there is printed; false
  // when cancelled. A file printer proposes a file in the home folder.
  virtual bool PrinterSetup(QPrinter& printer) = 0;
  // Pop-up menu at a screen point; the index of the chosen item, -1 for none.
  virtual int PopupMenu(const std::vector<std::string>& items, int x, int y) = 0;

  // The script's windows; by default the registered ScriptForms.
  virtual std::vector<std::string> DataEntry(const DataEntryRequest& request);
  virtual int Select(const SelectRequest& request);
  virtual bool Notice(const std::string& caption, const std::string& text);
  virtual std::optional<std::string> ScriptInput(const std::string& caption,
                                                 const std::string& prompt,
                                                 const std::string& preset);
};

// The dialogs in force (the Qt ones unless a test or tool installed others).
Dialogs& dialogs();
// Installs d (not owned); nullptr restores the Qt dialogs.
void SetDialogs(Dialogs* d);
// Parent window of the Qt dialogs: the main window.
void SetDialogParent(QWidget* parent);

// The window a new modal window belongs to: the modal window that is open,
// else the main window, else the active window (nullptr when none is shown).
QWidget* ModalOwner();

// While it lives, window is a modal window in front of the window it belongs
// to: transient for it, raised and active once shown, and the windows kept on
// top lifted (platform/widgets.h), so no window manager leaves the main
// window over it. Every modal window and box of the program opens under one.
class ModalFront {
 public:
  explicit ModalFront(QWidget* window);
  ~ModalFront();
  ModalFront(const ModalFront&) = delete;
  ModalFront& operator=(const ModalFront&) = delete;

 private:
  QPointer<QWidget> window_;
  QObject* raiser_ = nullptr;
};

// QDialog::exec under a ModalFront.
int ExecModal(QDialog& dialog);

// Input queued behind a box that is about to open: action runs once the next
// modal box is open, inside its loop (as an event posted before the box is
// handled by the box), so it runs before that box is answered. A scripted box
// runs it when it is shown, before it takes its own answer.
void QueueForNextBox(std::function<void()> action);
// Runs a queued action that no box took (none opened).
void RunQueuedForBox();

// Shows window modally in front and returns when it is hidden; shown runs
// once it is on the screen. Tests replace the waiting with ModalWindowHook
// (it gets the shown window; a window still visible after it is closed).
void ExecModalWindow(QWidget* window, const std::function<void()>& shown = {});
inline std::function<void(QWidget&)> ModalWindowHook;

// What a ScriptedDialogs was asked, in order.
struct ShownDialog {
  // "message", "question", "input", "open", "save", "printer", "popup",
  // "dataentry" (preset: the cells joined by "|"), "select" (preset: the count), "notice";
  // a message placed by MessageAt has its point as preset, "x,y"
  std::string kind;
  std::string text;  // message text, question text, input prompt, dialog title
  std::string caption;
  std::string preset;
};

// Test double: answers from a queue (one text per dialog) and records what
// was shown. An empty queue answers as a cancel would: No, the preset,
// nullopt, false, -1.
// The script's windows: an answer may begin with key marks "<esc>", "<f2>",
// "<f5>", which press that key while the window is open (the key latch then
// reports it). DataEntry: the cell texts separated by "|" (cells not given
// keep their preset; empty queue: all presets). Select: the number ("<esc>"
// alone gives -1; empty queue: 0). ScriptInput and InputQuery: the text,
// "<cancel>" closes without the button. A notice takes an answer only when the next one is
// "<ok>", "<close>" (closed without its button) or starts with a key mark;
// otherwise it is closed with its button and the queue is left alone.
class ScriptedDialogs : public Dialogs {
 public:
  std::deque<std::string> answers;
  std::vector<ShownDialog> shown;

  void Message(const std::string& text, const std::string& caption, MessageIcon icon) override;
  void MessageAt(const std::string& text, int x, int y) override;
  bool Question(const std::string& text) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& preset) override;
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& preset) override;
  std::optional<std::string> OpenFile(const std::string& title, const std::string& folder,
                                      const std::string& filter) override;
  std::optional<std::string> SaveFile(const std::string& title, const std::string& folder,
                                      const std::string& filter) override;
  // "ok" confirms; "pdf:PATH" confirms with the file printer writing PATH.
  bool PrinterSetup(QPrinter& printer) override;
  int PopupMenu(const std::vector<std::string>& items, int x, int y) override;
  std::vector<std::string> DataEntry(const DataEntryRequest& request) override;
  int Select(const SelectRequest& request) override;
  bool Notice(const std::string& caption, const std::string& text) override;
  std::optional<std::string> ScriptInput(const std::string& caption, const std::string& prompt,
                                         const std::string& preset) override;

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
