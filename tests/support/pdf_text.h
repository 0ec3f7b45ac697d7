#pragma once
// Reading back what the program printed into a PDF file.
#include <string>

namespace testsupport {

// The text of the file as "pdftotext -layout" gives it (pages separated by
// form feeds); "<pdftotext failed>" when it cannot be read.
std::string PdfText(const std::string& pdf);

}  // namespace testsupport
