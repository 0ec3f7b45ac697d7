#pragma once
// The end of a show with its results, and the test protocol (TForm1.Memo9).
#include <string>
#include <vector>

class QFont;
class QPrinter;
class QPlainTextEdit;

namespace show {

// End of a show: results (shows with tests), reset, the unpacked show
// folder emptied and removed, and the program ends at once.
// closePageText is false when paging back ends the show.
void FinishShow(bool closePageText = true);

// "Richtige Lücken-Antworten: R von G" for a show with cloze pages, then
// "Richtige Grafik-Klicks: H von T" for a click-test show; else empty.
std::string ClozeCountsText();  // empty when the show had no cloze pages
std::string ClickCountsText();  // empty when it is no click-test show
std::string ShowCountsText();   // the later of the two that applies
// "Ergebnis: p %" (p with 2 decimals) over the gaps or the targets; " " when
// neither has any.
std::string ClozeResultText();  // empty without gaps
std::string ClickResultText();  // empty without targets
std::string ShowResultText();
// "ENDE der SHOW" CR counts CR result.
std::string EndOfShowMessage();

// The lines PrintTestProtocol appends to the protocol for the given name.
std::vector<std::string> ProtocolTail(const std::string& name);

// Name dialog, result lines appended to Memo9, print. A protocol that is not
// printed (no printer, dialog cancelled) is saved into the data root's
// "DATALOG" folder instead; the message names the file.
void PrintTestProtocol();
// The name dialog and the result lines appended to the protocol; its lines.
std::vector<std::string> CompleteTestProtocol();
// Keeps a protocol that was not printed as a file in "DATALOG" (else in the
// start folder); the message names the file.
void KeepUnprintedProtocol(const std::vector<std::string>& protocol);

// Prints lines as a text document in font at size 10: two lines of four
// blanks, then each line behind four blanks; a line beginning with "#"
// starts a new page instead. KORVANA_PRINT_PDF names a PDF file to print
// into. False, after the message " KEIN Druckerzugriff ! ", without a printer.
bool PrintMemoLines(const std::vector<std::string>& lines, const QFont& font);
bool PrintMemoLines(const QPlainTextEdit* memo);
// The same on a printer already set up (the printer dialog's choice).
bool PrintMemoLines(QPrinter& printer, const std::vector<std::string>& lines, const QFont& font);

// KORVANA_PRINT_PDF names a PDF file every print goes to instead of a
// printer: the printer is set to write it; false without it.
bool UsePdfTarget(QPrinter& printer);

// Writes lines (CR LF, code page 1252) into a new file in folder; the path
// written, or empty when that failed.
std::string SaveProtocolFile(const std::string& folder, const std::vector<std::string>& lines);
// The folder a protocol that could not be printed goes to.
std::string ProtocolFolder();

}  // namespace show
