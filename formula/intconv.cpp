/*
 * Scans the text once, left to right, gathering digits in a 64-bit magnitude that is checked
 * against the 32-bit range before each digit is accepted; the first misfit ends the scan and
 * becomes the error position.
 */
#include "intconv.h"

namespace formula {

IntResult IntegerConversion(const std::string& text) {
  IntResult r;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  std::int64_t magnitude = 0;
  bool digits = false;
  for (; i < n; ++i) {
    char c = text[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    std::int64_t next = magnitude * base + d;
    // Beyond 32 bits the character no longer belongs to the number.
    std::int64_t limit = (base == 16) ? 0xFFFFFFFFll : (negative ? 2147483648ll : 2147483647ll);
    if (next > limit) break;
    magnitude = next;
    digits = true;
  }
  // "12a" stops at index 2 and reports position 3 with value 12; "$" alone reports position 2 with
  // value 0.
  if (i < n || !digits) {
    r.errorPos = (i < n ? i : n) + 1;
    r.value = static_cast<std::int32_t>(magnitude > 2147483647ll ? 2147483647ll : magnitude);
    if (!digits) r.value = 0;
    return r;
  }
  std::int64_t v = negative ? -magnitude : magnitude;
  // Large hexadecimal values wrap into the signed range: "$FFFFFFFF" becomes -1.
  r.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return r;
}

}  // namespace formula
