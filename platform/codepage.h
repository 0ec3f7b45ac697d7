#pragma once
// The code page 1252 table, without Qt, for the pure parsers.
#include <string>
#include <string_view>

namespace platform {

// Unicode code point of a 1252 byte. The five bytes 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value,
// so every byte survives a round trip.
char32_t Cp1252ToUnicode(unsigned char byte);

// The 1252 byte of a code point, or '?' when 1252 has none.
unsigned char UnicodeToCp1252(char32_t code);

// The capital of a 1252 letter, byte for byte: a..z, \xE0..\xFE but the
// division sign (so ä ö ü become Ä Ö Ü), and the four letters whose capital
// lies in 0x80..0x9F; ß and µ have no capital of their own and stay.
unsigned char UpperCp1252(unsigned char byte);
std::string UpperCp1252(std::string_view text);

}  // namespace platform
