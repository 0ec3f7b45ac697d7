/*
 * Closes a show: it puts the totals in showState into words, completes and prints the test
 * protocol, and tears the show down. FinishShow sets the order: results and protocol come before
 * ResetShow because they read the show's state, then the unpacked folder is removed, and the
 * program ends last. PrintTestProtocol goes to the PDF target or the printer chosen in the dialog,
 * and falls back to a text file when nothing was printed. The text functions only read state, so
 * they can be called in any order before the reset.
 */
#include "show/finish.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFont>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdlib>

#include "environment/systools.h"
#include "environment/tempfolder.h"
#include "formula/numvars.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "script/datafolders.h"
#include "script/store.h"
#include "show/archive.h"
#include "show/form1.h"
#include "show/pagetext.h"
#include "show/showlist.h"
#include "show/showstate.h"
#include "show/state.h"

namespace show {
namespace {

// whole must not be 0; the callers test for that. Multiplying by 100.0 first makes the division a
// floating-point one: 7 of 9 gives 77.78.
std::string Percent(int part, int whole) {
  double p = part * 100.0 / whole;
  return "Ergebnis: " + env::Trim(formula::FixedText(p, 10, 2)) + " %";
}

// "21.12.2026 17:58:14" -> "20261221_175814"; anything else as "protokoll".
std::string StampFromNow() {
  std::string now = platform::NowText();
  // The length is tested first, so the fixed positions read here exist. An empty result makes
  // SaveProtocolFile use the plain name.
  if (now.size() >= 19 && now[2] == '.' && now[5] == '.' && now[10] == ' ')
    return now.substr(6, 4) + now.substr(3, 2) + now.substr(0, 2) + "_" + now.substr(11, 2) +
           now.substr(14, 2) + now.substr(17, 2);
  return {};
}

}  // namespace

bool UsePdfTarget(QPrinter& printer) {
  const char* pdf = std::getenv("KORVANA_PRINT_PDF");
  // A variable that is set but empty counts as not set.
  if (!pdf || !*pdf) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromLocal8Bit(pdf));
  return true;
}

std::string ClozeCountsText() {
  if (!showState.ClozeShow) return {};
  // The literal is split because a hex escape takes in every hex digit that follows; unsplit, the
  // "c" of "cken" would become part of the character code.
  return "Richtige L\xFC" "cken-Antworten: " + std::to_string(showState.TotalRight) + " von " + std::to_string(showState.TotalGaps);
}

std::string ClickCountsText() {
  if (!showState.ClickTestShow) return {};
  return "Richtige Grafik-Klicks: " + std::to_string(showState.TotalHits) + " von " + std::to_string(showState.TotalTargets);
}

std::string ShowCountsText() {
  std::string t = ClozeCountsText();
  if (showState.ClickTestShow) t = ClickCountsText();
  return t;
}

std::string ClozeResultText() { return showState.TotalGaps > 0 ? Percent(showState.TotalRight, showState.TotalGaps) : std::string(); }
std::string ClickResultText() { return showState.TotalTargets > 0 ? Percent(showState.TotalHits, showState.TotalTargets) : std::string(); }

// Goes by the totals and not by the show flags; where both totals are above 0, the click result
// replaces the cloze result.
std::string ShowResultText() {
  std::string t = " ";
  if (showState.TotalGaps > 0) t = ClozeResultText();
  if (showState.TotalTargets > 0) t = ClickResultText();
  return t;
}

std::string EndOfShowMessage() { return "ENDE der SHOW\r" + ShowCountsText() + "\r" + ShowResultText(); }

std::vector<std::string> ProtocolTail(const std::string& name) {
  std::vector<std::string> lines{" "};
  // Each pair of result lines is added only when its kind of test is the only one in the show; the
  // name and time lines below follow in any case.
  if (showState.AskShow && !showState.ClickTestShow) {
    lines.push_back(ClozeCountsText());
    lines.push_back(ClozeResultText());
  }
  if (showState.ClickTestShow && !showState.AskShow) {
    lines.push_back(ClickCountsText());
    lines.push_back(ClickResultText());
  }
  for (const std::string& l : {std::string(" "), formState.ProgramName, formState.StartTime, std::string(" "), "Name: " + name,
                               std::string(" ")})
    lines.push_back(l);
  return lines;
}

std::string ProtocolFolder() {
  if (!script::store.DataLogDir.empty()) return script::store.DataLogDir;
  // Data folders not set up (a show started without the host window):
  // the same place the set-up would choose for the "?" root.
  const std::string home = env::UserDataFolder();
  // An empty path stands for no usable folder; KeepUnprintedProtocol then goes on to the start
  // folder.
  if (home.empty()) return {};
  const std::string folder = platform::JoinPath(platform::JoinPath(home, "QELDATA"), "DATALOG");
  return env::MakeUserFolder(folder) ? folder : std::string();
}

std::string SaveProtocolFile(const std::string& folder, const std::vector<std::string>& lines) {
  if (!platform::MakeDirectory(folder)) return {};
  std::string stamp = StampFromNow();
  std::string base = stamp.empty() ? "protokoll" : "protokoll_" + stamp;
  std::string path = platform::JoinPath(folder, base + ".txt");
  // Counts up until the name is free, so an earlier protocol is not overwritten:
  // protokoll_20261221_175814.txt, then the same with _2, then _3. A folder of that name counts as
  // taken too.
  for (int n = 2; platform::FileExists(path) || platform::DirectoryExists(path); ++n)
    path = platform::JoinPath(folder, base + "_" + std::to_string(n) + ".txt");
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  return platform::WriteFileAtomic(path, bytes) ? path : std::string();
}

bool PrintMemoLines(const std::vector<std::string>& lines, const QFont& memoFont) {
  QPrinter printer;
  UsePdfTarget(printer);
  return PrintMemoLines(printer, lines, memoFont);
}

bool PrintMemoLines(QPrinter& printer, const std::vector<std::string>& lines, const QFont& memoFont) {
  QPainter painter;
  const bool file = printer.outputFormat() == QPrinter::PdfFormat;
  // A PDF file needs no installed printer, so the printer list matters only for real printing.
  // begin stands last because it opens the output, which should happen only after the other tests
  // have passed.
  bool open = (file || !QPrinterInfo::availablePrinters().isEmpty()) && printer.isValid() && painter.begin(&printer);
  if (!open) {
    platform::dialogs().Message(" KEIN Druckerzugriff ! ", "Problem", platform::MessageIcon::Error);
    return false;
  }
  QFont font = memoFont;
  font.setPointSize(10);
  // Plain characters as a text printer puts them (no "fi" ligatures).
  font.setStyleStrategy(QFont::PreferNoShaping);
  painter.setFont(font);
  const int lineHeight = painter.fontMetrics().lineSpacing();
  const int pageHeight = painter.viewport().height();
  // drawText takes y as the baseline, so the first line starts one line height down; at 0 it would
  // lie above the page.
  int y = lineHeight;
  auto put = [&](const std::string& text) {
    // Tested before drawing, so a page is started only when there is a line for it. With line
    // height 100 and page height 250, lines go to 100 and 200, and the third opens a new page at
    // 100.
    if (y > pageHeight) {
      printer.newPage();
      y = lineHeight;
    }
    painter.drawText(0, y, platform::FromCp1252(text));
    y += lineHeight;
  };
  put("    ");
  put("    ");
  for (const std::string& line : lines) {
    // Blanks before the "#" are ignored, and the line's own text is not printed.
    if (env::Trim(line).rfind('#', 0) == 0) {
      // A form feed on a text printer: the next line starts a new page.
      printer.newPage();
      // Has to go with every newPage, or the next line would be drawn at the old height of the new
      // page.
      y = lineHeight;
      put("    ");
    } else {
      put("    " + line);
    }
  }
  painter.end();
  return true;
}

bool PrintMemoLines(const QPlainTextEdit* memo) { return PrintMemoLines(TForm1::MemoLines(memo), memo->font()); }

std::vector<std::string> CompleteTestProtocol() {
  std::string name;
  // Asks again until the name holds something other than blanks, so the protocol never gets an
  // empty one.
  do {
    name = env::Trim(platform::dialogs().InputBox("Test", " Familienname, Vorname eingeben ", "xxx, yyy"));
  } while (name.empty());
  if (!Form1) return {};
  for (const auto& l : ProtocolTail(name)) Form1->Memo9->appendPlainText(platform::FromCp1252(l));
  return TForm1::MemoLines(Form1->Memo9);
}

void KeepUnprintedProtocol(const std::vector<std::string>& protocol) {
  std::string path = SaveProtocolFile(ProtocolFolder(), protocol);
  // Second attempt, in the start folder or, if none is recorded, in the current one.
  if (path.empty()) path = SaveProtocolFile(formState.LaunchDir.empty() ? platform::CurrentDir() : formState.LaunchDir, protocol);
  if (!path.empty())
    platform::dialogs().Message("Das Testprotokoll wurde nicht gedruckt.\rEs ist gespeichert in:\r" + path);
  else
    platform::dialogs().Message("Das Testprotokoll konnte weder gedruckt noch gespeichert werden !", "Problem",
                                platform::MessageIcon::Error);
}

void PrintTestProtocol() {
  // Completed once, before a printer is chosen, so the printout and the text file hold the same
  // lines and the name is asked for only once.
  const std::vector<std::string> protocol = CompleteTestProtocol();
  // With a PDF target the print goes there without asking; otherwise to
  // what the user picks in the printer dialog.
  QPrinter printer;
  // The dialog opens only when no PDF target is set. If it is cancelled, chosen is false and the
  // protocol goes straight to the file.
  const bool chosen = UsePdfTarget(printer) || platform::dialogs().PrinterSetup(printer);
  if (chosen && PrintMemoLines(printer, protocol, Form1 ? Form1->Memo9->font() : QFont())) return;
  // Never lose the protocol: keep it as a text file.
  KeepUnprintedProtocol(protocol);
}

void FinishShow(bool closePageText) {
  if (showState.AskShow || showState.ClickTestShow) platform::dialogs().Message(EndOfShowMessage());
  if (showState.ExamMode) PrintTestProtocol();
  if (closePageText && Form1) ClosePageText(*Form1);
  // The folder the show was unpacked into, taken before anything is reset.
  const std::string unpacked = showArchive.ShowTargetFolder;
  ResetShow();
  formState.ShowDir = formState.LaunchDir;
  // The process leaves the show's folder before that folder is emptied and removed below.
  platform::SetCurrentDir(formState.LaunchDir);
  if (Form1) Form1->RichEdit1->clear();
  // Only the temporary show folder itself is emptied and removed: never a
  // folder the show was started from, nor a link to somewhere else.
  struct stat st {};
  // lstat describes a link itself and not what it points to, so S_ISDIR is false for a link to a
  // folder.
  if (!unpacked.empty() && unpacked == showArchive.ShowFolder && unpacked != formState.LaunchDir &&
      ::lstat(unpacked.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    // Has to come first, since rmdir removes only an empty folder; if something is left inside,
    // the folder stays.
    env::CleanFolder(unpacked);
    ::rmdir(unpacked.c_str());
  }
  platform::EndProgramNow(0);
}

}  // namespace show
