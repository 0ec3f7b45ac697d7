#pragma once
// The code page 1252 table, without Qt, for the pure parsers.

namespace platform {

// Unicode code point of a 1252 byte. The five bytes 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value,
// so every byte survives a round trip.
char32_t Cp1252ToUnicode(unsigned char byte);

// The 1252 byte of a code point, or '?' when 1252 has none.
unsigned char UnicodeToCp1252(char32_t code);

}  // namespace platform
