#pragma once
// Reading back what the program printed into a PDF file.
#include <string>
#include <vector>

namespace testsupport {

// The text of the file as "pdftotext -layout" gives it (pages separated by
// form feeds); "<pdftotext failed>" when it cannot be read.
std::string PdfText(const std::string& pdf);

// What "pdfinfo" says of the file ("Pages:", "Page size:" lines);
// "<pdfinfo failed>" when it cannot be read.
std::string PdfInfo(const std::string& pdf);

// The first page rendered at dpi as a binary PPM ("pdftoppm -r dpi -f 1 -l 1");
// empty when it fails.
std::string PdfFirstPagePpm(const std::string& pdf, int dpi);

// The standard output of a program started with an argument vector; nothing
// when it cannot be started or does not end with status 0.
bool RunTool(std::vector<std::string> argv, std::string& out);

}  // namespace testsupport
