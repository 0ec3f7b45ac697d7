// Fuzz target for the RTF reader: any bytes must read without a fault, every
// run must keep its Unicode side channel in step with its 1252 text, and what
// the writer makes of the result must read back to the same characters and
// formats (and write identically a second time).
// Seed corpus: tests/platform/fixtures/rtf/*.rtf.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/rtf.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckRuns(const platform::RtfDocument& doc) {
  for (const auto& p : doc.paragraphs)
    for (const auto& run : p.runs) {
      Check(!run.text.empty());
      Check(run.unicode.size() == run.text.size());
    }
}

bool SameParagraphs(const platform::RtfDocument& a, const platform::RtfDocument& b, bool formats) {
  if (a.paragraphs.size() != b.paragraphs.size()) return false;
  if (formats && a.defaultTab != b.defaultTab) return false;
  for (std::size_t i = 0; i < a.paragraphs.size(); ++i) {
    const auto& x = a.paragraphs[i];
    const auto& y = b.paragraphs[i];
    if (x.PlainText() != y.PlainText()) return false;
    if (!formats) continue;
    if (x.align != y.align || x.leftIndent != y.leftIndent || x.rightIndent != y.rightIndent ||
        x.firstIndent != y.firstIndent || x.spaceBefore != y.spaceBefore || x.spaceAfter != y.spaceAfter ||
        x.tabStops != y.tabStops)
      return false;
    if (x.runs.size() != y.runs.size()) return false;
    for (std::size_t r = 0; r < x.runs.size(); ++r)
      if (x.runs[r].text != y.runs[r].text || x.runs[r].unicode != y.runs[r].unicode ||
          !(x.runs[r].format == y.runs[r].format))
        return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  platform::RtfDocument doc = platform::ReadRtf(bytes);
  CheckRuns(doc);
  std::string written = platform::WriteRtf(doc);
  platform::RtfDocument back = platform::ReadRtf(written);
  Check(back.isRtf);
  CheckRuns(back);
  // Plain-text input has no formats of its own (the control's defaults).
  Check(SameParagraphs(doc, back, doc.isRtf));
  Check(platform::WriteRtf(back) == written || !doc.isRtf);
  return 0;
}
