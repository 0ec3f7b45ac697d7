#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/cp1252.h"
#include "platform/keys.h"

namespace platform {
namespace {

QPointer<QWidget> g_parent;

// A CR alone is the line break of message texts.
QString MessageText(const std::string& text) {
  QString s = FromCp1252(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

QString Title(const std::string& caption) {
  return caption.empty() ? QApplication::applicationName() : FromCp1252(caption);
}

class QtDialogs : public Dialogs {
 public:
  void Message(const std::string& text, const std::string& caption, MessageIcon icon) override {
    QMessageBox box(g_parent);
    box.setWindowTitle(Title(caption));
    box.setText(MessageText(text));
    switch (icon) {
      case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
      case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
      case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
      case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
  }

  bool Question(const std::string& text) override {
    QMessageBox box(g_parent);
    box.setWindowTitle(QStringLiteral("Frage"));
    box.setText(MessageText(text));
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  }

  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& preset) override {
    bool ok = false;
    QString answer = QInputDialog::getText(g_parent, Title(caption), MessageText(prompt),
                                           QLineEdit::Normal, FromCp1252(preset), &ok);
    return ok ? ToCp1252(answer) : preset;
  }

  std::optional<std::string> OpenFile(const std::string& title, const std::string& folder,
                                      const std::string& filter) override {
    QString f = QFileDialog::getOpenFileName(g_parent, FromCp1252(title), FromCp1252(folder),
                                             FromCp1252(filter));
    if (f.isEmpty()) return std::nullopt;
    return ToCp1252(f);
  }

  std::optional<std::string> SaveFile(const std::string& title, const std::string& folder,
                                      const std::string& filter) override {
    QString f = QFileDialog::getSaveFileName(g_parent, FromCp1252(title), FromCp1252(folder),
                                             FromCp1252(filter));
    if (f.isEmpty()) return std::nullopt;
    return ToCp1252(f);
  }

  bool PrinterSetup() override {
    QPrinter printer;
    QPrintDialog dlg(&printer, g_parent);
    return dlg.exec() == QDialog::Accepted;
  }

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
};

QtDialogs& QtInstance() {
  static QtDialogs d;
  return d;
}

Dialogs* g_current = nullptr;
ScriptForms* g_scriptForms = nullptr;

// Leading key marks of a scripted answer press their keys; the rest is returned.
std::string PressKeyMarks(std::string answer) {
  static const struct {
    const char* mark;
    LatchKey key;
  } marks[] = {{"<esc>", LatchKey::Escape}, {"<f2>", LatchKey::F2}, {"<f5>", LatchKey::F5}};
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

bool StartsWithKeyMark(const std::string& a) {
  for (const char* m : {"<esc>", "<f2>", "<f5>"})
    if (a.compare(0, std::string(m).size(), m) == 0) return true;
  return false;
}

}  // namespace

void SetScriptForms(ScriptForms* forms) { g_scriptForms = forms; }

std::vector<std::string> Dialogs::DataEntry(const DataEntryRequest& request) {
  if (g_scriptForms) return g_scriptForms->DataEntry(request);
  return request.cells;
}

int Dialogs::Select(const SelectRequest& request) {
  return g_scriptForms ? g_scriptForms->Select(request) : 0;
}

bool Dialogs::Notice(const std::string& caption, const std::string& text) {
  if (g_scriptForms) return g_scriptForms->Notice(caption, text);
  Message(text, caption);
  return true;
}

std::optional<std::string> Dialogs::ScriptInput(const std::string& caption,
                                                const std::string& prompt,
                                                const std::string& preset) {
  if (g_scriptForms) return g_scriptForms->Input(caption, prompt, preset);
  return InputBox(caption, prompt, preset);
}

Dialogs& dialogs() { return g_current ? *g_current : QtInstance(); }
void SetDialogs(Dialogs* d) { g_current = d; }
void SetDialogParent(QWidget* parent) { g_parent = parent; }

std::optional<std::string> ScriptedDialogs::Next() {
  if (answers.empty()) return std::nullopt;
  std::string a = answers.front();
  answers.pop_front();
  return a;
}

void ScriptedDialogs::Message(const std::string& text, const std::string& caption, MessageIcon) {
  shown.push_back({"message", text, caption, {}});
}

bool ScriptedDialogs::Question(const std::string& text) {
  shown.push_back({"question", text, "Frage", {}});
  auto a = Next();
  return a && (*a == "yes" || *a == "Yes" || *a == "y" || *a == "1" || *a == "ja" || *a == "Ja");
}

std::string ScriptedDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& preset) {
  shown.push_back({"input", prompt, caption, preset});
  return Next().value_or(preset);
}

std::optional<std::string> ScriptedDialogs::OpenFile(const std::string& title, const std::string&,
                                                     const std::string&) {
  shown.push_back({"open", title, {}, {}});
  auto a = Next();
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

bool ScriptedDialogs::PrinterSetup() {
  shown.push_back({"printer", {}, {}, {}});
  auto a = Next();
  return a && (*a == "ok" || *a == "yes" || *a == "1");
}

int ScriptedDialogs::PopupMenu(const std::vector<std::string>& items, int, int) {
  std::string all;
  for (const auto& i : items) all += i + "\n";
  shown.push_back({"popup", all, {}, {}});
  auto a = Next();
  if (!a || a->empty()) return -1;
  int n = 0;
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
  const std::string& front = answers.front();
  if (front == "<ok>") {
    answers.pop_front();
    return true;
  }
  if (front == "<close>") {
    answers.pop_front();
    return false;
  }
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
  std::string rest = PressKeyMarks(*a);
  if (rest == "<cancel>") return std::nullopt;
  return rest;
}

std::vector<std::string> ScriptedDialogs::Messages() const {
  std::vector<std::string> out;
  for (const auto& s : shown)
    if (s.kind == "message") out.push_back(s.text);
  return out;
}

}  // namespace platform
