/*
 * Every message box, input box, file or printer dialog and popup menu goes through one Dialogs
 * object, which dialogs() picks: the one set with SetDialogs, or else a Qt implementation. The Qt
 * one builds its dialogs on the stack and runs them with ExecModal, where ModalFront gives the
 * window an owner and brings it to the front. ScriptedDialogs opens no window: it records each
 * request in shown and takes its reply from the front of answers. An action left with
 * QueueForNextBox runs once while the next box is up, or, when scripted, between the record and
 * the reply. The script's forms go through g_scriptForms and have plain defaults without it.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "platform/cp1252.h"
#include "platform/keys.h"
#include "platform/widgets.h"

namespace platform {
namespace {

// A QPointer turns null when the widget is destroyed, so ModalOwner can test it at any time.
QPointer<QWidget> g_parent;

// A CR alone is the line break of message texts.
QString MessageText(const std::string& text) {
  QString s = FromCp1252(text);
  // The pair has to go first: with the single CR replaced first, "a\r\nb" would become "a\n\nb"
  // and show an empty line.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

QString Title(const std::string& caption) {
  return caption.empty() ? QApplication::applicationName() : FromCp1252(caption);
}

// Raises and activates its window each time it is shown.
class FrontRaiser : public QObject {
 public:
  using QObject::QObject;
  // The cast holds because the filter is installed on widgets alone. Returning false lets the
  // window handle the event as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* w = static_cast<QWidget*>(watched);
      w->raise();
      w->activateWindow();
    }
    return false;
  }
};

// Ends its loop when its window is hidden.
class HideQuitter : public QObject {
 public:
  // Keeps a reference, so the loop must outlive this object; ExecModalWindow declares the loop
  // first for that.
  explicit HideQuitter(QEventLoop& loop) : loop_(loop) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) loop_.quit();
    return false;
  }

 private:
  QEventLoop& loop_;
};

class QtDialogs : public Dialogs {
 public:
  void Message(const std::string& text, const std::string& caption, MessageIcon icon) override {
    QMessageBox box(ModalOwner());
    box.setWindowTitle(Title(caption));
    box.setText(MessageText(text));
    switch (icon) {
      case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
      case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
      case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
      case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    ExecModal(box);
  }

  void MessageAt(const std::string& text, int x, int y) override {
    QMessageBox box(ModalOwner());
    box.setWindowTitle(Title({}));
    box.setText(MessageText(text));
    box.setStandardButtons(QMessageBox::Ok);
    // A moved box keeps its place instead of centring over its owner.
    box.move(x, y);
    ExecModal(box);
  }

  bool Question(const std::string& text) override {
    QMessageBox box(ModalOwner());
    box.setWindowTitle(QStringLiteral("Frage"));
    box.setText(MessageText(text));
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // For a message box the result is the button's value, so anything but Yes counts as no,
    // including closing the box.
    return ExecModal(box) == QMessageBox::Yes;
  }

  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& preset) override {
    // Cancelling gives the preset here, the same as accepting it unchanged. A caller that must
    // tell the two apart needs InputQuery.
    return InputQuery(caption, prompt, preset).value_or(preset);
  }

  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& preset) override {
    QInputDialog box(ModalOwner());
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(Title(caption));
    box.setLabelText(MessageText(prompt));
    box.setTextValue(FromCp1252(preset));
    // Wide enough that the title bar shows the whole caption.
    const int captionWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
    // The larger width wins: a caption 400 pixels wide asks for 560, so a hint of 300 is widened
    // and one of 700 stays.
    box.resize(std::max(box.sizeHint().width(), captionWidth), box.sizeHint().height());
    if (ExecModal(box) != QDialog::Accepted) return std::nullopt;
    return ToCp1252(box.textValue());
  }

  std::optional<std::string> OpenFile(const std::string& title, const std::string& folder,
                                      const std::string& filter) override {
    return RunFileDialog(title, folder, filter, QFileDialog::AcceptOpen);
  }

  std::optional<std::string> SaveFile(const std::string& title, const std::string& folder,
                                      const std::string& filter) override {
    return RunFileDialog(title, folder, filter, QFileDialog::AcceptSave);
  }

  bool PrinterSetup(QPrinter& printer) override {
    // Qt proposes a file in the current folder when it lies in the home
    // folder: during a show that is the show folder, which the show's end
    // deletes. The proposal is made when the dialog is built.
    const QString current = QDir::currentPath();
    QDir::setCurrent(QDir::homePath());
    QPrintDialog dlg(&printer, ModalOwner());
    // The current folder belongs to the whole process, so it is put back before the dialog's event
    // loop runs; code called from that loop would otherwise resolve relative paths against the
    // home folder.
    QDir::setCurrent(current);
    return ExecModal(dlg) == QDialog::Accepted;
  }

  // Returns the index into items, or -1 when the menu is dismissed. Separators use up an index
  // too: with "Open", "-", "Close", choosing the last gives 2. The position is in screen
  // coordinates.
  int PopupMenu(const std::vector<std::string>& items, int x, int y) override {
    QMenu menu(g_parent);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i] == "-") {
        menu.addSeparator();
      } else {
        QAction* a = menu.addAction(FromCp1252(items[i]));
        a->setData(static_cast<int>(i));
      }
    }
    QAction* chosen = menu.exec(QPoint(x, y));
    return chosen ? chosen->data().toInt() : -1;
  }

 private:
  static std::optional<std::string> RunFileDialog(const std::string& title, const std::string& folder,
                                                  const std::string& filter, QFileDialog::AcceptMode mode) {
    QFileDialog dlg(ModalOwner(), FromCp1252(title), FromCp1252(folder), FromCp1252(filter));
    dlg.setAcceptMode(mode);
    // Opening insists on a file that is there; saving must also accept a name that does not exist
    // yet.
    dlg.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (ExecModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    const QString f = dlg.selectedFiles().constFirst();
    if (f.isEmpty()) return std::nullopt;
    return ToCp1252(f);
  }
};

QtDialogs& QtInstance() {
  // Built on the first call, so it does not depend on the order in which globals are initialised.
  static QtDialogs d;
  return d;
}

// Neither pointer owns its object: whoever sets one keeps the object alive until it is replaced.
// Null selects the built-in behaviour.
Dialogs* g_current = nullptr;
ScriptForms* g_scriptForms = nullptr;

// Leading key marks of a scripted answer press their keys; the rest is returned.
std::string PressKeyMarks(std::string answer) {
  static const struct {
    const char* mark;
    LatchKey key;
  } marks[] = {{"<esc>", LatchKey::Escape}, {"<f2>", LatchKey::F2}, {"<f5>", LatchKey::F5}};
  // Passes repeat until one strips nothing, so marks may stand in any order. "<f5><esc>abc" loses
  // "<f5>" in the first pass and "<esc>" in the second, and "abc" is returned. A mark later in the
  // text stays as text.
  for (bool found = true; found;) {
    found = false;
    for (const auto& m : marks) {
      std::string mk = m.mark;
      if (answer.compare(0, mk.size(), mk) == 0) {
        FeedKeyDown(m.key);
        FeedKeyUp(m.key);
        answer.erase(0, mk.size());
        found = true;
      }
    }
  }
  return answer;
}

// Looks without pressing a key or changing the answer, so Select and Notice can decide before
// PressKeyMarks strips the marks.
bool StartsWithKeyMark(const std::string& a) {
  for (const char* m : {"<esc>", "<f2>", "<f5>"})
    if (a.compare(0, std::string(m).size(), m) == 0) return true;
  return false;
}

}  // namespace

void SetScriptForms(ScriptForms* forms) { g_scriptForms = forms; }

// The base version drops the position; an implementation that can place a box overrides it.
void Dialogs::MessageAt(const std::string& text, int, int) { Message(text); }

// Without forms the preset cells come back unchanged, as if the entry had been confirmed at once.
std::vector<std::string> Dialogs::DataEntry(const DataEntryRequest& request) {
  if (g_scriptForms) return g_scriptForms->DataEntry(request);
  return request.cells;
}

int Dialogs::Select(const SelectRequest& request) {
  return g_scriptForms ? g_scriptForms->Select(request) : 0;
}

// The fallback box reports no way of closing, so it counts as confirmed.
bool Dialogs::Notice(const std::string& caption, const std::string& text) {
  if (g_scriptForms) return g_scriptForms->Notice(caption, text);
  Message(text, caption);
  return true;
}

std::optional<std::string> Dialogs::ScriptInput(const std::string& caption,
                                                const std::string& prompt,
                                                const std::string& preset) {
  if (g_scriptForms) return g_scriptForms->Input(caption, prompt, preset);
  // InputBox returns a plain string, so this path yields a value even after a cancel, namely what
  // InputBox gives for it.
  return InputBox(caption, prompt, preset);
}

Dialogs& dialogs() { return g_current ? *g_current : QtInstance(); }
void SetDialogs(Dialogs* d) { g_current = d; }
void SetDialogParent(QWidget* parent) { g_parent = parent; }

// The order matters: a box opened from a modal dialog must belong to that dialog, or it could end
// up behind it. The set parent counts while it is visible; the last resort may be null, which
// leaves the box without an owner.
QWidget* ModalOwner() {
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
  if (g_parent && g_parent->isVisible()) return g_parent;
  return QApplication::activeWindow();
}

ModalFront::ModalFront(QWidget* window) : window_(window) {
  // Comes before the null check because the destructor undoes it in every case, also for a null
  // window.
  LiftStaysOnTop(true);
  if (!window) return;
  QWidget* owner = ModalOwner();
  // A window without a parent widget gets no transient parent from Qt.
  if (owner && owner != window && !window->parentWidget()) {
    // Forces the native window into being; before that windowHandle() may be null and there would
    // be nothing to attach the owner to.
    window->winId();
    if (QWindow* top = owner->window()->windowHandle(); top && window->windowHandle())
      window->windowHandle()->setTransientParent(top);
  }
  // A modality chosen by the caller is kept. It has to be set before the window is shown, since Qt
  // does not apply a change to a visible window.
  if (window->windowModality() == Qt::NonModal) window->setWindowModality(Qt::ApplicationModal);
  raiser_ = new FrontRaiser(window);
  window->installEventFilter(raiser_);
  // A window already on screen sends no further Show event, so the raiser would miss it.
  if (window->isVisible()) {
    window->raise();
    window->activateWindow();
  }
}

ModalFront::~ModalFront() {
  // The raiser is a child of the window and is deleted along with it, so it is deleted here just
  // while window_ is set.
  if (window_) delete raiser_;
  LiftStaysOnTop(false);
}

namespace {
std::function<void()> g_forNextBox;
}  // namespace

// There is one slot: a second action queued before a box opens replaces the first.
void QueueForNextBox(std::function<void()> action) { g_forNextBox = std::move(action); }

void RunQueuedForBox() {
  if (!g_forNextBox) return;
  // The slot is emptied before the call, so an action that opens a box itself does not run again,
  // and one that queues a successor does not have it wiped. A moved-from function has no defined
  // content, hence the explicit null.
  std::function<void()> action = std::move(g_forNextBox);
  g_forNextBox = nullptr;
  action();
}

int ExecModal(QDialog& dialog) {
  ModalFront front(&dialog);
  // exec() blocks until the dialog closes, so the action is put on a zero timer that fires inside
  // the dialog's loop. With the dialog as context, the timer is dropped if the dialog goes first.
  if (g_forNextBox) QTimer::singleShot(0, &dialog, [] { RunQueuedForBox(); });
  return dialog.exec();
}

void ExecModalWindow(QWidget* window, const std::function<void()>& shown) {
  ModalFront front(window);
  window->show();
  if (shown) shown();
  // The callback may already have closed the window. Its Hide event would then be past, and the
  // loop below would wait for it without end.
  if (!window->isVisible()) return;
  // An installed hook stands in for the user: it works on the shown window in place of the loop,
  // and a window it leaves open is closed.
  if (ModalWindowHook) {
    ModalWindowHook(*window);
    if (window->isVisible()) window->close();
    return;
  }
  QEventLoop loop;
  HideQuitter quitter(loop);
  window->installEventFilter(&quitter);
  loop.exec();
  window->removeEventFilter(&quitter);
}

// Takes the front answer out of the queue. No value means the queue is empty, which differs from
// an empty answer; each caller picks its own default.
std::optional<std::string> ScriptedDialogs::Next() {
  if (answers.empty()) return std::nullopt;
  std::string a = answers.front();
  answers.pop_front();
  return a;
}

void ScriptedDialogs::Message(const std::string& text, const std::string& caption, MessageIcon) {
  shown.push_back({"message", text, caption, {}});
  RunQueuedForBox();
}

void ScriptedDialogs::MessageAt(const std::string& text, int x, int y) {
  shown.push_back({"message", text, {}, std::to_string(x) + "," + std::to_string(y)});
  RunQueuedForBox();
}

bool ScriptedDialogs::Question(const std::string& text) {
  shown.push_back({"question", text, "Frage", {}});
  // Runs before Next(), so a box opened by the action takes its answer from the queue ahead of
  // this question.
  RunQueuedForBox();
  auto a = Next();
  return a && (*a == "yes" || *a == "Yes" || *a == "y" || *a == "1" || *a == "ja" || *a == "Ja");
}

std::string ScriptedDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& preset) {
  shown.push_back({"input", prompt, caption, preset});
  RunQueuedForBox();
  return Next().value_or(preset);
}

std::optional<std::string> ScriptedDialogs::InputQuery(const std::string& caption,
                                                       const std::string& prompt,
                                                       const std::string& preset) {
  shown.push_back({"input", prompt, caption, preset});
  RunQueuedForBox();
  auto a = Next();
  // An exhausted queue counts as cancelled here, whereas InputBox falls back to the preset.
  if (!a || *a == "<cancel>") return std::nullopt;
  return a;
}

std::optional<std::string> ScriptedDialogs::OpenFile(const std::string& title, const std::string&,
                                                     const std::string&) {
  shown.push_back({"open", title, {}, {}});
  auto a = Next();
  // An empty answer stands for a cancelled file dialog.
  if (a && a->empty()) return std::nullopt;
  return a;
}

std::optional<std::string> ScriptedDialogs::SaveFile(const std::string& title, const std::string&,
                                                     const std::string&) {
  shown.push_back({"save", title, {}, {}});
  auto a = Next();
  if (a && a->empty()) return std::nullopt;
  return a;
}

bool ScriptedDialogs::PrinterSetup(QPrinter& printer) {
  shown.push_back({"printer", {}, {}, {}});
  auto a = Next();
  // A prefix test: "pdf:out.pdf" sends the print to the file "out.pdf". Other answers leave the
  // printer untouched and just accept or refuse.
  if (a && a->rfind("pdf:", 0) == 0) {
    // The dialog's file printer, as its set-up leaves the printer.
    printer.setPrinterName(QString());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(a->substr(4).c_str()));
    return true;
  }
  return a && (*a == "ok" || *a == "yes" || *a == "1");
}

int ScriptedDialogs::PopupMenu(const std::vector<std::string>& items, int, int) {
  std::string all;
  for (const auto& i : items) all += i + "\n";
  shown.push_back({"popup", all, {}, {}});
  auto a = Next();
  if (!a || a->empty()) return -1;
  int n = 0;
  // Builds the index digit by digit: "12" gives 1, then 1 * 10 + 2 = 12. Any other character
  // counts as a dismissed menu.
  for (char c : *a) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::vector<std::string> ScriptedDialogs::DataEntry(const DataEntryRequest& request) {
  std::string joined;
  for (std::size_t i = 0; i < request.cells.size(); ++i) joined += (i ? "|" : "") + request.cells[i];
  shown.push_back({"dataentry", request.prompt, request.title, joined});
  std::vector<std::string> cells = request.cells;
  auto a = Next();
  if (!a) return cells;
  std::string rest = PressKeyMarks(*a);
  if (rest.empty()) return cells;  // only keys pressed: the cells stay as preset
  // Pieces between bars fill the cells in order. For presets a, b, c the answer "x|y" gives x, y,
  // c, while "x||" gives x and two empty cells. Pieces beyond the last cell are dropped.
  std::size_t start = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    std::size_t bar = rest.find('|', start);
    cells[i] = rest.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return cells;
}

int ScriptedDialogs::Select(const SelectRequest& request) {
  shown.push_back({"select", request.prompt, request.title, std::to_string(request.count)});
  auto a = Next();
  if (!a) return 0;
  // Has to be read before PressKeyMarks removes the mark. "<esc>" alone gives -1, "<f2>" alone 0,
  // and "<esc>3" presses the key and gives 3.
  bool esc = StartsWithKeyMark(*a) && a->compare(0, 5, "<esc>") == 0;
  std::string rest = PressKeyMarks(*a);
  if (rest.empty()) return esc ? -1 : 0;
  int n = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool ScriptedDialogs::Notice(const std::string& caption, const std::string& text) {
  shown.push_back({"notice", text, caption, {}});
  if (answers.empty()) return true;
  // Refers into the queue, so it must not be read once the entry has been popped.
  const std::string& front = answers.front();
  if (front == "<ok>") {
    answers.pop_front();
    return true;
  }
  if (front == "<close>") {
    answers.pop_front();
    return false;
  }
  // An answer not meant for a notice, such as "42", stays in the queue for the next request, and
  // the notice counts as confirmed.
  if (!StartsWithKeyMark(front)) return true;
  std::string rest = PressKeyMarks(*Next());
  return rest != "<close>";
}

std::optional<std::string> ScriptedDialogs::ScriptInput(const std::string& caption,
                                                        const std::string& prompt,
                                                        const std::string& preset) {
  shown.push_back({"input", prompt, caption, preset});
  auto a = Next();
  if (!a) return std::nullopt;
  // Keys are pressed even when the entry is then cancelled: "<f5><cancel>" presses F5 and returns
  // no value.
  std::string rest = PressKeyMarks(*a);
  if (rest == "<cancel>") return std::nullopt;
  return rest;
}

// Texts in the order shown; questions and notices are recorded under other kinds and left out.
std::vector<std::string> ScriptedDialogs::Messages() const {
  std::vector<std::string> out;
  for (const auto& s : shown)
    if (s.kind == "message") out.push_back(s.text);
  return out;
}

}  // namespace platform
