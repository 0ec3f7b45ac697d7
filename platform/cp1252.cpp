/*
 * Carries the 1252 byte conversions over to QString, one character at a time.
 */
#include "platform/cp1252.h"

#include <QList>

namespace platform {

QString FromCp1252(const std::string& text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (unsigned char c : text) out.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(c))));
  return out;
}

std::string ToCp1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  // toUcs4 joins surrogate pairs first, so such a character gives one '?' and not two.
  for (char32_t code : text.toUcs4()) out.push_back(static_cast<char>(UnicodeToCp1252(code)));
  return out;
}

QString UpperCp1252(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    const unsigned char byte = UnicodeToCp1252(c.unicode());
    // A character 1252 lacks comes back as '?' and fails this test.
    if (Cp1252ToUnicode(byte) == c.unicode()) c = QChar(static_cast<char16_t>(Cp1252ToUnicode(UpperCp1252(byte))));
  }
  return out;
}

}  // namespace platform
