#pragma once
// Printing the script graphic (F5 at a pause or after a selection).
#include "script/graphic.h"

namespace script {

// GraphicPrintCount + 1 and the caption "Grafik " + number; a fraction of 0
// prints nothing. The picture is printed |fraction| of the page wide (or
// high, when it would not fit) at (500, 500) device units, the caption below
// it. KORVANA_PRINT_PDF names a PDF file to print into instead of the
// printer.
void PrintGraphicScaled(GraphicImage& image, double fraction);

}  // namespace script
