#pragma once
// Integer conversion of typed and file texts (page numbers, settings,
// answers): leading blanks, an optional sign, decimal digits, or "$" / "0x"
// followed by hexadecimal digits.
#include <cstddef>
#include <cstdint>
#include <string>

namespace formula {

struct IntResult {
  std::int32_t value = 0;
  // 0 when the whole text was a number, else the 1-based position of the
  // first character that does not belong to it.
  std::size_t errorPos = 0;
  bool ok() const { return errorPos == 0; }
};

// On failure the value is what was read up to the bad character, without
// its sign; a text without digits gives 0.
IntResult IntegerConversion(const std::string& text);

// The value of IntegerConversion, ignoring the report.
inline std::int32_t IntegerValue(const std::string& text) { return IntegerConversion(text).value; }

}  // namespace formula
