/*
 * Fills the side panel with a picture and prints what a page shows. Both panel loaders go through
 * LoadSidePicture, fit the picture if needed and finish in ShowInSidePanel. Label6Click drives the
 * printing: it checks the modes, sets up the printer, calls BeginPrintDocuments and then sends
 * picture, panel and text as separate documents. Each of these starts in BeginDocument, which
 * counts them in g_job. Text pages are first rebuilt in a buffer edit and then laid out from a
 * clone, so the shown text isn't altered.
 */
#include "show/sidepicture.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <algorithm>
#include <cmath>
#include <memory>

#include "formula/texthelpers.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/jpeg.h"
#include "platform/richtext.h"
#include "platform/system.h"
#include "platform/widgets.h"
#include "script/store.h"
#include "show/finish.h"
#include "show/form1.h"
#include "show/navigation.h"
#include "show/pagetext.h"
#include "show/pictures.h"
#include "show/showstate.h"
#include "show/state.h"

namespace show {
namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 becomes 2, 3.5 becomes 4.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// Linked pictures up to this size are shown as they are.
constexpr int kUnscaledPanelPicture = 600;

// The printable area of the printer in its device pixels; the painter's
// origin is its top-left corner.
Size PageSize(QPrinter& printer) {
  const QRect r = printer.pageLayout().paintRectPixels(printer.resolution());
  return {r.width(), r.height()};
}

// The output file of document number n of one [D]: the chosen file for the
// first, "-n" before the ending for the later ones.
std::string DocumentFile(const std::string& first, int n) {
  // For n = 2, "Out.PDF" becomes "Out-2.PDF" and "out" becomes "out-2": the ending is compared in
  // lower case but kept as written.
  if (n <= 1) return first;
  const std::string suffix = "-" + std::to_string(n);
  if (first.size() > 4 && formula::LowerText(first.substr(first.size() - 4)) == ".pdf")
    return first.substr(0, first.size() - 4) + suffix + first.substr(first.size() - 4);
  return first + suffix;
}

// The documents of one [D].
struct PrintJob {
  // Raised before a document starts, so the first one is number 1; a failed start uses up a number
  // too.
  int document = 0;
  std::string firstFile;
};
// Shared by the print functions between two calls of BeginPrintDocuments; without that call the
// numbering would run on from the job before.
PrintJob g_job;

// Starts the next document on the printer; false (after the message) when
// there is nothing to print on.
bool BeginDocument(QPrinter& printer, QPainter& painter) {
  ++g_job.document;
  // The name has to be set before the painter begins, as that opens the output. Without a name of
  // its own, each later PDF document would overwrite the one before.
  if (printer.outputFormat() == QPrinter::PdfFormat && !g_job.firstFile.empty())
    printer.setOutputFileName(QString::fromLocal8Bit(DocumentFile(g_job.firstFile, g_job.document)));
  if (!printer.isValid() || !painter.begin(&printer)) {
    platform::dialogs().Message(" KEIN Druckerzugriff ! ", "Problem", platform::MessageIcon::Error);
    return false;
  }
  return true;
}

// Every character's size changed by delta points (at least 1 point).
void ChangeFontSizes(QTextDocument* doc, int delta) {
  // Working fragment by fragment keeps the differences between sizes, and merging a format that
  // holds only the size keeps bold, colour and the rest. With delta -2, 12 points become 10, and 2
  // points stop at 1.
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.isValid()) continue;
      QTextCursor c(doc);
      c.setPosition(f.position());
      c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
      QTextCharFormat fmt;
      fmt.setFontPointSize(std::max(1.0, platform::RichFontSize(f.charFormat(), doc) + delta));
      c.mergeCharFormat(fmt);
    }
  }
}

// The document laid out for the printer inside rect (device pixels from the
// printable area's corner), page after page, as one document.
void PrintDocumentInto(QPrinter& printer, const QTextDocument* source, const QRect& rect) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  QPainter painter;
  if (!BeginDocument(printer, painter)) return;
  // The margins, page size and paint device set below would otherwise change the layout of the
  // edit that owns the source.
  std::unique_ptr<QTextDocument> doc(source->clone());
  // Fonts must be measured at the printer's resolution, or line breaks and page count would be
  // worked out for the screen.
  doc->documentLayout()->setPaintDevice(&printer);
  QTextFrameFormat frame = doc->rootFrame()->frameFormat();
  frame.setMargin(0);
  frame.setPadding(0);
  doc->rootFrame()->setFrameFormat(frame);
  doc->setDocumentMargin(0);
  doc->setPageSize(rect.size());
  // An empty document still prints one page.
  const int pages = std::max(1, doc->pageCount());
  for (int i = 0; i < pages; ++i) {
    if (i > 0) printer.newPage();
    painter.save();
    // Moves slice i of the document onto the page. With a top of 40 and a height of 1000, page 1
    // is shifted by 40 - 1000 = -960, so the document's y of 1000 lands at 40. The clip keeps
    // neighbouring slices out, and restore stops the shifts from adding up.
    painter.translate(rect.left(), rect.top() - i * rect.height());
    const QRectF view(0, i * rect.height(), rect.width(), rect.height());
    painter.setClipRect(view);
    doc->drawContents(&painter, view);
    painter.restore();
  }
  painter.end();
}

// Buffer emptied, with the source's font and default text attributes.
void PrepareBuffer(QTextEdit* source, QTextEdit* buffer) {
  buffer->clear();
  buffer->setAcceptRichText(true);
  buffer->setFont(source->font());
  buffer->document()->setDefaultFont(source->document()->defaultFont());
  buffer->setCurrentCharFormat(source->currentCharFormat());
}

// Prints characters start to end of the source as one document, two points smaller than on screen.
// The buffer is scratch space: its former content is lost, and padding and shrinking happen there.
void PrintPart(QPrinter& printer, QTextEdit* source, QTextEdit* buffer, int start, int end, bool blankFirstLine,
               const QRect& rect) {
  PrepareBuffer(source, buffer);
  platform::CopyRichRange(source, start, end, buffer);
  // Must come before PadLineStarts, which skips the first block. With the blank line in front, the
  // first line of text is the second block and gets its space like the others.
  if (blankFirstLine) {
    QTextCursor c(buffer->document());
    c.movePosition(QTextCursor::Start);
    c.insertText(QStringLiteral(" "));
    c.insertBlock();
  }
  PadLineStarts(buffer);
  ChangeFontSizes(buffer->document(), -2);
  PrintDocumentInto(printer, buffer->document(), rect);
}

// The side picture shown in the side panel at the size it was fitted to.
void ShowInSidePanel(TForm1& form) {
  // The picture must have its final size by now, because the panel is built around it with 10
  // pixels on each side: 300 x 200 gives a panel of 320 x 220. The screen check comes last as it
  // needs the panel's size.
  platform::ImageBox* image = form.Image5;
  image->move(10, 10);
  image->show();
  form.Panel7->resize(image->width() + 20, image->height() + 20);
  form.Panel7->raise();
  form.Panel7->show();
  KeepSidePanelOnScreen(form);
}

// Steps shared by the page picture and a linked picture: the panel at its
// laid-out size, hidden, and the picture at its natural size, 32 bits.
void LoadSidePicture(TForm1& form, const QImage& picture) {
  showState.PicPanelShown = true;
  form.Panel7->resize(formState.SidePanelWidth, formState.SidePanelHeight);
  // Stays hidden until ShowInSidePanel, so the natural size before fitting isn't seen.
  form.Panel7->hide();
  platform::ImageBox* image = form.Image5;
  image->stretch = false;
  image->autoSize = true;
  image->SetPicture(picture.convertToFormat(QImage::Format_RGB32));
}

// Asks whether the widget is shown within the form, so the answer doesn't depend on the form
// itself being on screen.
bool IsVisibleInWindow(const TForm1& form, QWidget* w) { return w->isVisibleTo(&form); }

}  // namespace

// --- Sizes and parts ---

Size PrintedSize(Size picture, Size page, double fraction) {
  // The width is tried first, then the height if the result is too tall. A 300 x 600 picture at
  // 0.8 on a 1000 x 1500 page would be 800 x 1600, so the height becomes 1200 and the width 600.
  // The sign of the fraction is ignored, and an empty picture or page gives an empty size.
  if (picture.width <= 0 || picture.height <= 0 || page.width <= 0 || page.height <= 0) return {};
  const double f = std::fabs(fraction);
  const double ratio = double(picture.height) / double(picture.width);
  int w = Round(f * page.width);
  int h = Round(w * ratio);
  if (h > page.height) {
    h = Round(f * page.height);
    w = Round(h / ratio);
  }
  return {w, h};
}

// A square picture counts as landscape, since the ratio has to exceed 1. The width test also keeps
// a zero out of the division.
bool PrintsPortrait(Size picture) {
  return picture.width > 0 && double(picture.height) / double(picture.width) > 1;
}

// End is exclusive, and n separators give n + 1 parts. With P as the separator, "ab\nPcd" gives
// {0, 2} and {4, 6}. PrintTextPages uses these offsets as positions in the edit.
std::vector<TextPart> SplitPrintParts(const std::string& text) {
  std::vector<TextPart> parts;
  int start = 0;
  for (size_t at = text.find(PageBreakChar); at != std::string::npos; at = text.find(PageBreakChar, at + 1)) {
    // The part stops before the line break in front of the separator.
    const int end = std::max(start, static_cast<int>(at) - 1);
    parts.push_back({start, end});
    start = static_cast<int>(at) + 1;
  }
  parts.push_back({start, static_cast<int>(text.size())});
  return parts;
}

int CountTextOccurrences(const std::string& text, const std::string& part, bool caseSensitive) {
  // An empty part would keep the search at the same place. Positions count from 1, and matches
  // don't overlap: "aa" is found in "aaaa" at 1 and 3, so twice.
  if (part.empty()) return 0;
  int count = 0;
  for (int at = formula::FindFrom(text, part, 1, caseSensitive); at > 0;
       at = formula::FindFrom(text, part, at + static_cast<int>(part.size()), caseSensitive))
    ++count;
  return count;
}

// --- The side panel ---

void ShowPagePicture(TForm1& form) {
  // All three early returns leave the panel and SidePictureFile as they were. On success the name
  // is cleared, as the panel then shows the page's own picture and not a linked file.
  if (showState.PageEntry == "media.jpg") return;
  const std::optional<std::string> file = FindShowFile(showState.PageEntry);
  if (!file) return;
  if (!pictureState.PageJpeg.LoadFromFile(*file)) return;
  showState.SidePictureFile.clear();
  LoadSidePicture(form, pictureState.PageJpeg.Picture());
  FitImageInto(form.Image5, formState.SidePanelWidth, formState.SidePanelHeight);
  ShowInSidePanel(form);
}

void ShowPanelPicture(TForm1& form, const std::string& file) {
  // A decoder of its own: the page's picture stays what [G] and [Z] see.
  platform::JpegCodec jpeg;
  if (!jpeg.LoadFromFile(file)) return;
  showState.SidePictureFile = file;
  const QImage& picture = jpeg.Picture();
  LoadSidePicture(form, picture);
  // A picture of 600 x 600 keeps its natural size, while 601 x 200 is fitted to the panel.
  if (picture.width() > kUnscaledPanelPicture || picture.height() > kUnscaledPanelPicture)
    FitImageInto(form.Image5, formState.SidePanelWidth, formState.SidePanelHeight);
  ShowInSidePanel(form);
}

void KeepSidePanelOnScreen(TForm1& form) {
  const platform::ScreenInfo screen = platform::Screen();
  QWidget* panel = form.Panel7;
  // On a screen 1920 wide, a panel of 400 at x = 1700 moves to 1520. One wider than the screen
  // starts at 0 and runs over the far edge.
  int left = panel->x(), top = panel->y();
  if (left + panel->width() > screen.width) left = std::max(0, screen.width - panel->width());
  if (top + panel->height() > screen.height) top = std::max(0, screen.height - panel->height());
  if (left != panel->x() || top != panel->y()) panel->move(left, top);
}

// --- Printing ---

void BeginPrintDocuments(QPrinter& printer) {
  // Call this once the printer's target is set and before the first document. The chosen name is
  // kept apart because BeginDocument changes the printer's own: building on that would give
  // "out-2-3.pdf" for the third.
  g_job = {};
  if (printer.outputFormat() == QPrinter::PdfFormat) g_job.firstFile = printer.outputFileName().toLocal8Bit().toStdString();
}

void PrintPicture(QPrinter& printer, platform::ImageBox* image, double fraction) {
  EnsureFullPicture(image);
  const QImage& picture = image->picture;
  const Size natural{picture.width(), picture.height()};
  if (natural.width <= 0 || natural.height <= 0) return;
  // Set before the document starts and before PageSize is read, since turning the page swaps its
  // width and height.
  printer.setPageOrientation(PrintsPortrait(natural) ? QPageLayout::Portrait : QPageLayout::Landscape);
  QPainter painter;
  if (BeginDocument(printer, painter)) {
    const Size s = PrintedSize(natural, PageSize(printer), fraction);
    painter.drawImage(QRect(0, 0, s.width, s.height), picture);
    painter.end();
  }
  // Text printed after the picture in the same job takes its page size from the printer, so the
  // orientation is put back even if the document didn't start.
  printer.setPageOrientation(QPageLayout::Portrait);
}

void PrintGraphic(QPrinter& printer, platform::ImageBox* image, double fraction) {
  if (fraction == 0 || image->width() <= 0 || image->height() <= 0) return;
  // What the control shows, at its size.
  QImage bitmap(image->size(), QImage::Format_RGB888);
  // A new QImage has undefined content; white covers whatever the control doesn't paint.
  bitmap.fill(Qt::white);
  image->render(&bitmap);
  QPainter painter;
  if (!BeginDocument(printer, painter)) return;
  const Size s = PrintedSize({bitmap.width(), bitmap.height()}, PageSize(printer), fraction);
  painter.drawImage(QRect(0, 0, s.width, s.height), bitmap);
  painter.end();
}

void PrintTextPages(QPrinter& printer, QTextEdit* source, QTextEdit* buffer) {
  const Size page = PageSize(printer);
  // The left margin is 8 percent of the width and the top margin a quarter of that: a width of
  // 5000 gives 400 and 100. The second corner is inclusive, so the text area reaches the right and
  // bottom edges of the printable area.
  const int m = Round(page.width * 8 / 100.0);
  const QRect rect(QPoint(m, m / 4), QPoint(page.width - 1, page.height - 1));
  const QTextCursor selection = source->textCursor();
  // A selection is printed alone and as one document, without being split at separators.
  if (selection.hasSelection()) {
    PrintPart(printer, source, buffer, selection.selectionStart(), selection.selectionEnd(), true, rect);
    return;
  }
  // Each part becomes a document of its own, so with PDF output three parts end up in three
  // numbered files.
  const std::vector<TextPart> parts = SplitPrintParts(EditorText(source));
  for (size_t i = 0; i < parts.size(); ++i) {
    // Only the part after the last separator begins without a blank line.
    const bool blank = parts.size() == 1 || i + 1 < parts.size();
    PrintPart(printer, source, buffer, parts[i].start, parts[i].end, blank, rect);
  }
}

// Prints the edit's text as it stands, without buffer, padding or smaller type, over the whole
// printable area.
void PrintRichText(QPrinter& printer, QTextEdit* edit) {
  const Size page = PageSize(printer);
  printer.setDocName(QStringLiteral(" "));
  PrintDocumentInto(printer, edit->document(), QRect(0, 0, page.width, page.height));
}

int PadLineStarts(QTextEdit* edit) {
  QTextDocument* doc = edit->document();
  int count = 0;
  // Starts at the second block, so three lines give a count of 2. It changes the edit it is given,
  // which is why PrintPart passes the buffer.
  for (QTextBlock b = doc->begin().next(); b.isValid(); b = b.next()) {
    QTextCursor c(b);
    c.insertText(QStringLiteral(" "));
    ++count;
  }
  return count;
}

// --- The navigator's [D] ---

void TForm1::Label6Click() {
  // A zoomed picture or a running animation ends the call silently; the other modes say why
  // nothing is printed. The checks come first, so no printer is opened in vain.
  if (showState.ZoomFactor > 1) return;
  if (showState.ExamMode) {
    platform::dialogs().Message(LockMessage);
    return;
  }
  if (showState.SlideshowOn) {
    platform::dialogs().Message(SlideshowMessage);
    return;
  }
  if (pictureState.PicFormat != 0) {
    platform::dialogs().Message("Zuerst Standard-Format setzen ... ");
    return;
  }
  if (showState.TransitionsOn) {
    platform::dialogs().Message("Zuerst die Blenden ausschalten ... ");
    return;
  }
  if (showState.ShowBusy || showState.AnimRunning) return;

  QPrinter printer(QPrinter::HighResolution);
  // The setup dialog appears only if UsePdfTarget returns false, and cancelling it ends the call
  // before a document has begun.
  if (!UsePdfTarget(printer) && !platform::dialogs().PrinterSetup(printer)) return;
  BeginPrintDocuments(printer);

  // While the page text is visible, the main picture is left out and only panel and text can be
  // printed.
  const bool textShown = IsVisibleInWindow(*this, RichEdit2);
  if (IsVisibleInWindow(*this, Image1) && !textShown) PrintPicture(printer, Image1, 1);
  if (IsVisibleInWindow(*this, Panel7)) {
    // PrintGraphic draws the control at its current size, so on ordinary pages the picture is
    // first fitted to the panel's laid-out size. In the modes tested here it is printed at the
    // size it has.
    if (showState.FunPage || showState.ScriptMode || script::store.ShowScriptPage) {
      PrintGraphic(printer, Image5, 0.8);
    } else {
      FitImageInto(Image5, formState.SidePanelWidth, formState.SidePanelHeight);
      PrintGraphic(printer, Image5, 0.8);
      FitImageInto(Image5, formState.SidePanelWidth, formState.SidePanelHeight);
    }
    if (!platform::dialogs().Question("Soll auch der Text gedruckt werden ?     ")) return;
  }
  if (!textShown) return;
  // These pages are printed as one whole; other text is split at its separators or cut down to the
  // selection.
  if (showState.ClozePage || showState.FunPage)
    PrintRichText(printer, RichEdit2);
  else
    PrintTextPages(printer, RichEdit2, RichEdit3);
}

}  // namespace show
