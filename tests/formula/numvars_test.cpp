/*
 * Pins down how numbers become text and what the shared formula state starts with. FixedText
 * writes a double with a minimum width and a number of decimals, and NormalizeNumber shortens such
 * a text or rejects it by returning an empty one. The expected strings are compared character by
 * character, so padding, sign and the last rounded digit all count. The state test resets the
 * globals itself, as there is no fixture here.
 */
#include "formula/numvars.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "formula/shared.h"

namespace formula {
namespace {

// The width is a minimum: shorter texts are padded with blanks on the left, longer ones are never
// cut.
struct FixedCase {
  double value;
  int width;
  int decimals;
  const char* text;
};

// A negative zero loses its sign, but a negative value that rounds to zero keeps it: -0.001 gives
// -0.00. In the scientific rows the first column is a blank or the minus; width 12 leaves 12 - 8 =
// 4 digits, hence 1.000.
const FixedCase kFixed[] = {
    {3.14159, 10, 2, "      3.14"},
    {-0.005, 10, 2, "     -0.01"},
    {2, 10, 0, "         2"},
    {1e20, 10, 2, "100000000000000000000.00"},
    {0, 10, 2, "      0.00"},
    {0, 0, 0, "0"},
    {-0.0, 10, 2, "      0.00"},
    {-0.001, 10, 2, "     -0.00"},
    {-1e-300, 0, 2, "-0.00"},
    {1.5, 0, 1, "1.5"},
    // Half up in magnitude, carries included.
    {0.125, 10, 2, "      0.13"},
    {-2.5, 10, 0, "        -3"},
    {0.5, 0, 0, "1"},
    {1.5, 0, 0, "2"},
    {2.5, 0, 0, "3"},
    {-0.5, 0, 0, "-1"},
    {99.5, 0, 0, "100"},
    {999.9996, 0, 3, "1000.000"},
    // The binary value decides, not its shortest decimal text.
    {0.045, 0, 2, "0.04"},
    {9.995, 0, 2, "9.99"},
    {1.005, 0, 2, "1.00"},
    // Cut to 18 significant digits, rounded at the last written digit.
    {0.045, 0, 18, "0.044999999999999998"},
    {0.045, 0, 19, "0.0449999999999999983"},
    {0.045, 0, 20, "0.04499999999999999830"},
    {0.1, 0, 17, "0.10000000000000001"},
    {0.045, 0, 17, "0.04500000000000000"},
    {0.1, 0, 20, "0.10000000000000000500"},
    {1180591620717411303424.0, 0, 0, "1180591620717411300000"},  // 2^70
    {1180591620717411303424.0, 0, 2, "1180591620717411300000.00"},
    {123456789.123456789, 0, 12, "123456789.123456791000"},
    // Whole numbers around the 17-digit boundary, signs and widths.
    {-0.0, 4, 1, " 0.0"},
    {-42, 2, 0, "-42"},
    {-42, 8, 3, " -42.000"},
    {99999999999999984.0, 0, 1, "99999999999999984.0"},  // the largest double below 1e17
    {1e17, 0, 1, "100000000000000000.0"},
    {123456789012345678.0, 0, 0, "123456789012345680"},  // 18 digits: the 18th is exact, no cut
    {1234567890123456789.0, 0, 1, "1234567890123456760.0"},  // the 19th digit is cut to 0
    // Scientific form from 1e36, n = width - 8 digits within 2..18.
    {1e40, 12, 2, " 1.000E+0040"},
    {1e40, 10, 2, " 1.0E+0040"},
    {1e40, 0, 2, " 1.0E+0040"},
    {-1e36, 10, 2, "-1.0E+0036"},
    {9.96e40, 10, 2, " 1.0E+0041"},
    {1e40, 26, 2, " 1.00000000000000003E+0040"},
    {1e40, 40, 2, " 1.00000000000000003E+0040"},  // 18 digits at most: longer width pads
    {1.7976931348623157e308, 12, 0, " 1.798E+0308"},
    {9.99999e35, 0, 0, "999999000000000047000000000000000000"},
};

TEST(FixedTextTest, TableOfCases) {
  for (const FixedCase& c : kFixed) {
    std::string expected = c.text;
    // The table text for this width has 26 characters, so 14 more blanks are put in front here.
    if (c.width == 40) expected.insert(0, 40 - expected.size(), ' ');
    EXPECT_EQ(FixedText(c.value, c.width, c.decimals), expected)
        << c.value << " width " << c.width << " decimals " << c.decimals;
  }
}

// A request for 300 decimals yields 216. One third shows the digit limit at work: 18 significant
// digits, then two zeros to fill the 20 places.
TEST(FixedTextTest, DecimalsAreClampedAndTinyValuesGiveZeros) {
  std::string t = FixedText(5e-324, 0, 300);
  EXPECT_EQ(t, "0." + std::string(216, '0'));
  EXPECT_EQ(FixedText(7, 0, 300), "7." + std::string(216, '0'));
  EXPECT_EQ(FixedText(1.0 / 3, 0, 20), "0.33333333333333331400");
}

// German uses a comma as decimal separator, so formatting that followed the C locale would give
// 1,50.
TEST(FixedTextTest, IgnoresTheLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned.
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
  EXPECT_EQ(FixedText(1.5, 0, 2), "1.50");
  std::setlocale(LC_ALL, saved.c_str());
}

struct TrimCase {
  const char* in;
  const char* out;
};

TEST(NormalizeNumberTest, TrimmingRule) {
  const TrimCase cases[] = {
      {"0.50", "0.5"},      {"10", "10"},      {"+7.000", "7"},         {"-0.00", "-0"},
      {"abc", ""},          {"3.50", "3.5"},   {"2.00", "2"},           {"120", "120"},
      {"1.0E+0040", "1.0E+0040"}, {"  3.50 ", "3.5"}, {"1.", "1"},     {"", ""},
      {"1.2.3", ""},        {"1E", ""},        {"-", ""},               {"1,5", ""},
      {"1.50e3", "1.50e3"}, {"+-2.50", "-2.5"}, {".50", ".5"},
  };
  for (const TrimCase& c : cases) EXPECT_EQ(NormalizeNumber(c.in), c.out) << c.in;
}

TEST(NumVarsTest, StartValuesAndReset) {
  ResetFormulaState();
  EXPECT_EQ(vars.NumberWidth, 10);
  EXPECT_EQ(vars.DecimalPlaces, 2);
  EXPECT_EQ(DefaultTaskDecimals, 2);
  EXPECT_TRUE(vars.CalcResult.empty());
  vars.NumVars[1] = 5;
  vars.NumVars[26] = 7;
  ResetNumVars();
  // Covers slot 0 as well, the one VarIndex gives for a character such as '@' that is no letter.
  // Letters map to 1..26 regardless of case.
  for (double v : vars.NumVars) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(VarIndex('A'), 1);
  EXPECT_EQ(VarIndex('z'), 26);
  EXPECT_EQ(VarIndex('@'), 0);
}

}  // namespace
}  // namespace formula
