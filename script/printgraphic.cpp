/*
 * Prints the script graphic with a numbered caption, on the default printer or into a PDF file.
 * The picture is converted first and the target chosen next. Once painting has begun, the size
 * follows from the page area and the picture's proportions.
 */
#include "script/printgraphic.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <cstdlib>
#include <string>

#include "script/store.h"

namespace script {

void PrintGraphicScaled(GraphicImage& image, double fraction) {
  // Counted before the early returns, so a call that prints nothing still uses up a number.
  ++store.GraphicPrintCount;
  const std::string caption = "Grafik " + std::to_string(store.GraphicPrintCount);
  if (fraction == 0) return;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QImage bitmap = image.picture.convertToFormat(QImage::Format_RGB888);
  if (bitmap.isNull() || bitmap.width() == 0) return;
  const double ratio = double(bitmap.height()) / double(bitmap.width());

  const char* pdf = std::getenv("KORVANA_PRINT_PDF");
  const bool toPdf = pdf && *pdf;
  // Without a printer there is nothing to print on (and no job to fail).
  if (!toPdf && QPrinterInfo::defaultPrinter().isNull()) return;
  QPrinter printer(QPrinter::HighResolution);
  if (toPdf) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(pdf));
  }
  QPainter painter;
  if (!painter.begin(&printer)) return;
  const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
  const double f = std::fabs(fraction);
  int width = static_cast<int>(std::nearbyint(area.width() * f));
  int height = static_cast<int>(std::nearbyint(width * ratio));
  // Too tall at this width, so the height leads: on a 4000 by 6000 area with fraction 1 and ratio
  // 2, height 8000 becomes 6000 and the width 3000.
  if (height > area.height()) {
    height = static_cast<int>(std::nearbyint(f * area.height()));
    width = static_cast<int>(std::nearbyint(height / ratio));
  }
  painter.drawImage(QRect(500, 500, width, height), bitmap);
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(14);
  painter.setFont(font);
  painter.drawText(QPoint(500, height + 650 + painter.fontMetrics().ascent()),
                   QString::fromLatin1(caption.c_str()));
  painter.end();
}

}  // namespace script
