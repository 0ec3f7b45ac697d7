#include "formula/intconv.h"

#include <gtest/gtest.h>

namespace {

TEST(IntegerConversion, Table) {
  struct Case {
    const char* text;
    int value;
    std::size_t errorPos;
  };
  const Case cases[] = {
      {"8", 8, 0},
      {"  12", 12, 0},
      {"-7", -7, 0},
      {"+7", 7, 0},
      {"$1F", 31, 0},
      {"0x10", 16, 0},
      {"-$10", -16, 0},
      {"8x", 8, 2},
      {"-5x", 5, 3},   // the value read so far, without its sign
      {"12 ", 12, 3},  // a trailing blank does not belong to the number
      {"", 0, 1},
      {"abc", 0, 1},
      {"-", 0, 2},
      {"2147483647", 2147483647, 0},
      {"-2147483648", -2147483647 - 1, 0},
      {"2147483648", 214748364, 10},
      {"7.5", 7, 2},
  };
  for (const Case& c : cases) {
    formula::IntResult r = formula::IntegerConversion(c.text);
    EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(r.errorPos, c.errorPos) << '"' << c.text << '"';
  }
}

}  // namespace
