/*
 * Turns the RichEdit2 page text into a script editor and runs what it holds, as well as the
 * scripts that belong to question pages. RichEdit2KeyUp receives the function keys and passes them
 * to the load, save, format and run functions. A run copies the text into script::ScriptBuffer(),
 * executes it there and, for the editor, writes the buffer back, so the editor text is replaced as
 * a whole. Runs first ask script::RunActive(), because a running script still lets key events
 * through. scriptEditor keeps the last file name and the panel and folder flags between calls.
 */
#include "show/scriptmode.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

#include "environment/tempfolder.h"
#include "formula/intconv.h"
#include "formula/texthelpers.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/richtext.h"
#include "platform/widgets.h"
#include "resources/resources.h"
#include "script/compress.h"
#include "script/executor.h"
#include "script/lines.h"
#include "script/runner.h"
#include "script/store.h"
#include "show/finish.h"
#include "show/form1.h"
#include "show/gaps.h"
#include "show/pageengine.h"
#include "show/pagetext.h"
#include "show/showstate.h"
#include "show/state.h"
#include "show/textops.h"

namespace show {

namespace {

// The titles are cp1252 bytes in the order of the script numbers, so entry 0 belongs to script 1.
// A literal is split after an escape when the next letter is itself a hex digit, as the c of "che"
// would otherwise be read into the escape.
const char* const kDemoTitles[DemoScriptCount] = {
    "Die vier Grundrechenarten",
    "Rechnen mit nat\xFCrlichen Zahlen",
    "Die ganzen Zahlen (Theorie)",
    "Rechnen mit ganzen Zahlen",
    "Teilbarkeit der ganzen Zahlen",
    "Rechnen mit Bruchzahlen",
    "Die Dezimalzahlen (Theorie)",
    "Rechnen mit Dezimalzahlen",
    "Schlussrechnungen",
    "Prozentrechnungen",
    "Umfang und Fl\xE4" "che des Rechtecks",
    "Einfache Rechtecksfl\xE4" "chen",
    "Umfang und Fl\xE4" "che des Dreiecks",
    "Konstruktion/Berechnung von Dreiecken",
    "Umfang und Fl\xE4" "che des Kreises",
    "Zusammengesetzte Fl\xE4" "chen",
    "Rechtwinkelige Dreiecke",
    "Rechteck und Umkreis",
    "Volumen und Oberfl\xE4" "che von K\xF6rpern",
    "Volumen und Oberfl\xE4" "che des Quaders",
    "Rechnen mit Vektoren in der Ebene",
    "Vier merkw\xFCrdige Punkte in Dreiecken",
    "Darstellung von reellen Funktionen",
    "Darstellung und Diskussion von Kurven",
    "Inhalt und Schwerpunkt von Fl\xE4" "chen",
    "Ellipse - Hyperbel - Parabel",
    "Tangenten der Kegeschnittslinien",
    "Schmiegkreise der Kegelschnittslinien",
    "Statistik - die Normalverteilung",
    "Statistik - die lineare Regression",
};

const char* const kFileFilter =
    "ANSI-Textdateien (*.txt);;RTF-Textdateien (*.rtf);;HTML-Textdateien (*.html);;"
    "CSS-Textdateien (*.css);;JS-Textdateien (*.js);;Alle Dateien (*)";
const char* const kDataError = "Daten-Fehler";
const char* const kDataErrorCaption = "Problem";

std::string Trim(const std::string& s) { return env::Trim(s); }

// The folder of a chosen file with its final separator.
std::string FolderWithSeparator(const std::string& path) {
  // "/a/b/x.txt" gives "/a/b/". A path without a slash gives an empty string.
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The whole text of the edit in one character format (merged, so other
// properties stay).
void SetWholeFont(QTextEdit* edit, const std::string& family, int points, bool bold) {
  QTextCharFormat f;
  platform::SetRichFontName(f, family);
  f.setFontPointSize(points);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  QTextCursor c(edit->document());
  c.select(QTextCursor::Document);
  c.mergeCharFormat(f);
  // What is typed next looks the same.
  QTextCursor caret = edit->textCursor();
  caret.mergeCharFormat(f);
  QTextCharFormat current = edit->currentCharFormat();
  current.merge(f);
  edit->setCurrentCharFormat(current);
}

// The editor's plain text as lines of the program's code page.
std::string EditorPlainText(QTextEdit* edit) { return RichEditLines(edit).Text(); }

// Clearing a document drops its formatting rectangle; the editor keeps the
// page text's inset while its text is replaced.
class KeepMargins {
 public:
  explicit KeepMargins(QTextEdit* edit)
      : doc_(edit->document()), frame_(doc_->rootFrame()->frameFormat()), margin_(doc_->documentMargin()) {}
  // The order matters: setDocumentMargin writes its one value to all margins of the root frame,
  // and setFrameFormat then puts the saved frame back. The other way round, margins that differ
  // from side to side would be lost.
  ~KeepMargins() {
    doc_->setDocumentMargin(margin_);
    doc_->rootFrame()->setFrameFormat(frame_);
  }
  KeepMargins(const KeepMargins&) = delete;
  KeepMargins& operator=(const KeepMargins&) = delete;

 private:
  // Must stay declared first: frame_ and margin_ are initialised through doc_, and members are
  // initialised in the order of declaration.
  QTextDocument* doc_;
  QTextFrameFormat frame_;
  double margin_;
};

// Text into the editor as plain lines in the look of its first character
// (Courier New in the control's size when it is empty).
void SetEditorPlainText(QTextEdit* edit, const std::string& text) {
  KeepMargins keep(edit);
  QTextCharFormat f;
  // The look has to be read before SetText below replaces the text that carries it.
  if (!edit->document()->isEmpty()) {
    const QTextCharFormat first = platform::RichFormatAt(edit->document(), 1);
    platform::SetRichFontName(f, platform::RichFontName(first, edit->document()));
    f.setFontPointSize(platform::RichFontSize(first, edit->document()));
    f.setFontWeight(first.fontWeight());
    f.setForeground(first.foreground());
  } else {
    const QFont font = edit->font();
    platform::SetRichFontName(f, "Courier New");
    // pointSizeF() is -1 for a font set in pixels; 12 points are used then.
    f.setFontPointSize(font.pointSizeF() > 0 ? font.pointSizeF() : 12);
    f.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
  }
  RichEditLines(edit).SetText(text);
  QTextCursor c(edit->document());
  c.select(QTextCursor::Document);
  c.mergeCharFormat(f);
  edit->setCurrentCharFormat(f);
}

void ClearSidePicture(TForm1& form) {
  form.Panel7->hide();
  platform::ImageBox* image = form.Image5;
  // Filling blanks the picture in the panel colour and keeps its size; a null picture has nothing
  // to fill.
  if (!image->picture.isNull()) image->picture.fill(form.palette().color(QPalette::Button));
  image->update();
}

// The editor into the script buffer, the caret there on line startLine.
void CopyToScriptBuffer(const std::string& text, int startLine) {
  script::LineEditor& buffer = script::ScriptBuffer();
  buffer.SetText(text);
  buffer.SetSelLength(0);
  buffer.SetCaretLine(startLine);
}

// Escape, F2 and F5 pressed before the run (closing the demo box with
// Escape, showing the manual with F5) must not abort it, turn its pages or
// print its graphic at the first pause.
void RunFromFirstLine() {
  platform::ResetKeys();
  script::RunScript(1);
}

}  // namespace

void ResetScriptModeState() { scriptEditor = {}; }

std::string DemoScriptTitle(int n) {
  if (n < 1 || n > DemoScriptCount) return {};
  return kDemoTitles[n - 1];
}

// Builds one line per script, ended by \r. The number is padded to 6 characters and the entry to
// 46, so "[7]" gets three blanks and "[12]" two, and the titles line up. resize counts bytes,
// which fits because a cp1252 umlaut is a single byte; it would also cut a title longer than 39
// characters.
std::string DemoScriptPrompt() {
  std::string p = " Verschiedene VELDRIX-Skripts ausw\xE4hlen:     \r\r";
  for (int n = 1; n <= DemoScriptCount; ++n) {
    std::string number = "[" + std::to_string(n) + "]";
    number.resize(6, ' ');
    std::string entry = " " + number + DemoScriptTitle(n);
    entry.resize(46, ' ');
    p += entry + "\r";
    if (n == 20) p += "\r";
  }
  p += "\r Ausgew\xE4hltes Skript mit [F10] ausf\xFChren!    ";
  return p;
}

// Script 7 is read from "veldrix/1007.txt". A number out of range and a missing resource both give
// nullopt, so LoadDemoScript needs one test for the two.
std::optional<std::string> DemoScriptText(int n) {
  if (n < 1 || n > DemoScriptCount) return std::nullopt;
  return resources::ReadResource("veldrix/" + std::to_string(1000 + n) + ".txt");
}

void LoadScriptModeTexts(TForm1& form) {
  // A missing resource empties the memo. The bytes are cp1252 and Qt holds Unicode, hence the
  // conversion; LoadExampleScript converts Memo8 back.
  auto put = [](QPlainTextEdit* memo, const char* name) {
    const auto text = resources::ReadResource(name);
    memo->setPlainText(text ? platform::FromCp1252(*text) : QString());
  };
  put(form.Memo7, "veldrix/manual.txt");
  // The manual is laid out in columns.
  QFont mono(QString::fromStdString(platform::FontFamilyFor("Courier New")));
  mono.setPointSize(10);
  form.Memo7->setFont(mono);
  put(form.Memo8, "veldrix/example.txt");
}

std::string PageScriptFileName(int pageNumber) { return "_" + std::to_string(pageNumber) + "mskript.txt"; }

void FormatScriptEditor(TForm1& form) {
  QTextEdit* edit = form.RichEdit2;
  form.Panel5->hide();
  QTextCursor end(edit->document());
  end.movePosition(QTextCursor::End);
  // Each call on a non-empty text adds another line holding a blank; in an empty document the
  // blank goes into the existing block. Callers that also use script::CompressText call it
  // afterwards, so that it works on the added line too.
  if (!edit->document()->isEmpty()) end.insertBlock();
  end.insertText(QStringLiteral(" "));
  SetWholeFont(edit, "Courier New", 12, true);
  QTextCursor c = edit->textCursor();
  c.clearSelection();
  edit->setTextCursor(c);
  // The control's own font is set besides the character format, because SetEditorPlainText takes
  // size and weight from it when the document is empty.
  QFont f = edit->font();
  f.setPointSize(12);
  f.setBold(true);
  edit->setFont(f);
}

void LoadEditorFile(QTextEdit* edit) {
  std::string start = env::paths.WorkDir;
  if (!scriptEditor.EditorDirChosen)
    platform::dialogs().Message(" Klicken Sie zuerst auf den gew\xFCnschten Ordner \r"
                                " und dann auf gew\xFCnschte Datei (html,txt,rtf). ");
  const auto chosen = platform::dialogs().OpenFile("\xD6" "ffnen", start, kFileFilter);
  if (!chosen || chosen->empty()) return;
  // Folder, extension and name are stored before the file is read. After a failed read they
  // already refer to the chosen file, while the editor keeps its old text.
  scriptEditor.EditorDirChosen = true;
  env::paths.WorkDir = FolderWithSeparator(*chosen);
  scriptEditor.EditorFileExt = formula::LowerText(platform::ExtensionPart(*chosen));
  scriptEditor.EditorFileName = *chosen;
  const auto bytes = platform::ReadFileBytes(*chosen);
  if (!bytes) {
    platform::dialogs().Message(kDataError, kDataErrorCaption, platform::MessageIcon::Error);
    return;
  }
  KeepMargins keep(edit);
  if (scriptEditor.EditorFileExt == ".rtf") {
    platform::LoadRichText(edit, *bytes);
  } else {
    RichEditLines(edit).SetText(*bytes);
    SetWholeFont(edit, "Courier New", 10, true);
  }
}

void SaveEditorFile(QTextEdit* edit) {
  if (Trim(EditorPlainText(edit)).empty()) return;
  // WorkDir may already end in a slash, since FolderWithSeparator keeps it: "/d/" + "/" +
  // "mskript.txt" would contain "//", which CollapseRuns reduces. Only the name part of the last
  // file is reused, the folder is the current WorkDir.
  scriptEditor.EditorFileName =
      CollapseRuns(env::paths.WorkDir + "/" + platform::FileNamePart(scriptEditor.EditorFileName), '/');
  const auto chosen = platform::dialogs().SaveFile("Speichern unter", scriptEditor.EditorFileName, kFileFilter);
  if (!chosen || chosen->empty()) return;
  // The path must be complete before the state is updated, as its extension selects the format
  // below. With ".rtf" as the last extension, "/d/test" becomes "/d/test.rtf"; a name with its own
  // extension stays.
  std::string path = *chosen;
  // The default extension: the one of the last file, else ".txt".
  if (platform::ExtensionPart(platform::FileNamePart(path)).empty())
    path += scriptEditor.EditorFileExt.empty() ? std::string(".txt") : scriptEditor.EditorFileExt;
  scriptEditor.EditorDirChosen = true;
  env::paths.WorkDir = FolderWithSeparator(path);
  scriptEditor.EditorFileExt = formula::LowerText(platform::ExtensionPart(path));
  scriptEditor.EditorFileName = path;
  // ".rtf" keeps the character formats; any other extension, ".html" included, gets the plain text
  // with a closing line break.
  const std::string bytes = scriptEditor.EditorFileExt == ".rtf" ? platform::SaveRichText(edit->document())
                                                    : platform::RichPlainText(edit->document()) + "\r\n";
  if (!platform::WriteFileAtomic(path, bytes))
    platform::dialogs().Message(kDataError, kDataErrorCaption, platform::MessageIcon::Error);
}

void ExecuteEditorLine(TForm1& form) {
  if (script::RunActive()) return;
  QTextEdit* edit = form.RichEdit2;
  RichEditLines editor(edit);
  const int line = editor.CaretLine();
  CopyToScriptBuffer(editor.Text(), line);
  script::ExecuteLine(line, editor.Line(line));
  script::LineEditor& buffer = script::ScriptBuffer();
  // The caret stays on the same script line once the empty lines are gone.
  int caretLine = 0;
  const int upTo = std::min(buffer.CaretLine(), buffer.LineCount());
  for (int i = 0; i < upTo; ++i) caretLine += !Trim(buffer.Line(i)).empty();
  SetEditorPlainText(edit, buffer.Text());
  editor.InsertLine(editor.LineCount(), std::string());
  TrimEditorLines(editor);
  editor.SetCaretLine(caretLine);
}

void RunEditorScript(TForm1& form, bool alternative) {
  if (script::RunActive()) return;
  QTextEdit* edit = form.RichEdit2;
  RichEditLines editor(edit);
  // Set for both kinds of run, so that the value of an earlier F10 does not carry over into F11.
  showState.ScriptAltRun = alternative;
  if (alternative) {
    CenterSidePanel();
    ResetGapEdits(form);
    edit->hide();
  }
  TrimEditorLines(editor);
  // Taken after trimming and before the run: the copy in RichEdit3 holds the bare script, while
  // RichEdit2 later gets the buffer as the run left it.
  const std::string text = editor.Text();
  if (alternative) {
    // [W] brings this copy back.
    form.RichEdit3->clear();
    form.RichEdit3->setAcceptRichText(false);
    RichEditLines(form.RichEdit3).SetText(text);
  }
  CopyToScriptBuffer(text, 0);
  RunFromFirstLine();
  SetEditorPlainText(edit, script::ScriptBuffer().Text());
  if (alternative) {
    // Panel7 stays up until Message has returned. The editor hidden at the start of an alternative
    // run is not shown again here.
    platform::dialogs().Message("Schalter [<W>] anklicken!");
    form.Panel7->hide();
    RestoreSidePanel();
  }
}

bool LoadDemoScript(TForm1& form) {
  QTextEdit* edit = form.RichEdit2;
  // Refused before the box opens. F2, F3, F7 and F8 are the keys that make the editor writable.
  if (edit->isReadOnly()) return false;
  const std::string answer = platform::dialogs().InputBox("Demoskripts", DemoScriptPrompt(), "1");
  const formula::IntResult n = formula::IntegerConversion(Trim(answer));
  std::optional<std::string> text;
  // For an empty answer, 0, 31 or a missing resource, text stays nullopt and the same message
  // follows.
  if (n.ok() && !Trim(answer).empty() && n.value >= 1 && n.value <= DemoScriptCount)
    text = DemoScriptText(n.value);
  if (!text) {
    platform::dialogs().Message("Falsche Skript-Nummer !");
    return false;
  }
  {
    KeepMargins keep(edit);
    edit->clear();
    RichEditLines(edit).SetText(*text);
  }
  FormatScriptEditor(form);
  GotoPageTextPos(edit, 1, 1);
  edit->setFocus();
  return true;
}

void LoadExampleScript(TForm1& form) {
  QTextEdit* edit = form.RichEdit2;
  {
    KeepMargins keep(edit);
    edit->clear();
    RichEditLines(edit).SetText(platform::ToCp1252(form.Memo8->toPlainText()));
  }
  form.Panel7->hide();
  FormatScriptEditor(form);
  RichEditLines lines(edit);
  script::CompressText(lines, 0, false);
}

void TForm1::RichEdit2KeyUp(int key, Qt::KeyboardModifiers modifiers) {
  if (!showState.ScriptMode) return;
  // Masking drops flags such as the keypad's, which would make the comparison with a single
  // modifier fail.
  const Qt::KeyboardModifiers mods =
      modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (mods == Qt::ShiftModifier && key == Qt::Key_F11) {
    LoadExampleScript(*this);
    Panel5->hide();
    return;
  }
  if (mods == Qt::ShiftModifier || mods == Qt::ControlModifier) return;
  // Keys that reach the editor while a script runs (its waits and dialogs
  // process messages) start nothing.
  if (script::RunActive()) return;

  RichEditLines editor(RichEdit2);
  switch (key) {
    case Qt::Key_F1:
      ExecuteEditorLine(*this);
      break;
    case Qt::Key_F2:
      if (!platform::dialogs().Question(" Mathematik-Editor wirklich l\xF6schen ?        ")) return;
      FormatScriptEditor(*this);
      {
        KeepMargins keep(RichEdit2);
        RichEdit2->clear();
      }
      RichEdit2->setReadOnly(false);
      ClearSidePicture(*this);
      break;
    case Qt::Key_F3:
      FormatScriptEditor(*this);
      script::CompressText(editor, 0, false);
      RichEdit2->setReadOnly(false);
      ClearSidePicture(*this);
      break;
    case Qt::Key_F4:
      scriptEditor.GraphicPanelShown = !scriptEditor.GraphicPanelShown;
      if (scriptEditor.GraphicPanelShown) {
        Panel7->raise();
        Panel7->show();
      } else {
        Panel7->hide();
      }
      break;
    case Qt::Key_F5:
      // The flag also governs F6, which prints the manual only while it is set.
      showState.ManualShown = !showState.ManualShown;
      if (showState.ManualShown) {
        Memo7->raise();
        Memo7->show();
      } else {
        Memo7->hide();
      }
      RichEdit2->setFocus();
      break;
    case Qt::Key_F6:
      if (showState.ManualShown) PrintMemoLines(Memo7);
      break;
    case Qt::Key_F7:
      // ForceExtra spans the whole dialog. SaveEditorFile simply returns after a cancel or a write
      // error, so the flag is cleared in those cases too.
      showState.ForceExtra = true;
      Panel7->hide();
      // Each F7 proposes mskript.txt in WorkDir. The name of the last file is overwritten here,
      // while its extension remains the default for a name typed without one.
      scriptEditor.EditorFileName = env::paths.WorkDir + "/mskript.txt";
      SaveEditorFile(RichEdit2);
      RichEdit2->setReadOnly(false);
      showState.ForceExtra = false;
      break;
    case Qt::Key_F8:
      showState.ForceExtra = true;
      Panel7->hide();
      LoadEditorFile(RichEdit2);
      // These steps also run after a cancelled dialog, then on the text that was already there.
      FormatScriptEditor(*this);
      script::CompressText(editor, 0, false);
      RichEdit2->setReadOnly(false);
      showState.ForceExtra = false;
      break;
    case Qt::Key_F9:
      if (!LoadDemoScript(*this)) return;
      break;
    case Qt::Key_F10:
      RunEditorScript(*this, true);
      break;
    case Qt::Key_F11:
      RunEditorScript(*this, false);
      break;
    default:
      break;
  }
  Panel5->hide();
}

// --- Page scripts of question blocks ---

void RunAskBlockScripts(TForm1& form, const std::string& blockText) {
  script::store.ShowScriptPage = false;
  // "@@@" contains "@@", so a funtex block passes this test as well and gets its script loaded
  // here; the condition at the end of the function keeps it from running a second time.
  const bool scriptBlock = formula::ContainsText(blockText, "@@");
  if (scriptBlock) {
    script::store.ShowScriptPage = true;
    // PageIndex counts from 0 and the file names from 1: index 2 looks for "_3mskript.txt".
    // ShowScriptPage stays true only if that file could be read.
    const auto file = platform::FindNoCase(formState.ShowDir, PageScriptFileName(showState.PageIndex + 1));
    const auto bytes = file ? platform::ReadFileBytes(*file) : std::nullopt;
    if (bytes) {
      QTextEdit* holder = form.RichEdit5;
      holder->clear();
      holder->setAcceptRichText(false);
      RichEditLines lines(holder);
      lines.SetText(*bytes);
      TrimEditorLines(lines);
      GotoPageTextPos(lines, 1, 1);
      form.RichEdit3->clear();
      form.RichEdit3->setAcceptRichText(false);
      RichEditLines(form.RichEdit3).SetText(lines.Text());
    } else {
      script::store.ShowScriptPage = false;
    }
  }
  script::store.ShowFuntexPage = formula::ContainsText(blockText, "@@@");

  // A page script reached while a script runs (a wait of that run let the
  // page change through) is not started inside it.
  const auto runPageScript = [&form] {
    if (script::RunActive()) return false;
    showState.ScriptAltRun = false;
    CopyToScriptBuffer(RichEditLines(form.RichEdit5).Text(), 0);
    RunFromFirstLine();
    return true;
  };

  // A "@@@" script runs before PreparePageTest, so its results already stand in place of [funtex1]
  // and [funtex2] when the test is prepared. If the run is refused, the placeholders stay in the
  // text.
  if (script::store.ShowFuntexPage) {
    form.Memo6->clear();
    if (runPageScript()) {
      ReplaceAllInPageText(form.RichEdit2, "[funtex1]", formula::vars.Funtex1);
      ReplaceAllInPageText(form.RichEdit2, "[funtex2]", script::store.Funtex2);
    }
  }
  PreparePageTest(form);
  // A plain "@@" script fills no placeholders and runs after the page test has been prepared.
  if (script::store.ShowScriptPage && !script::store.ShowFuntexPage) runPageScript();
}

}  // namespace show
