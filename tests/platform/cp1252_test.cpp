#include "platform/cp1252.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// glibc's own table of the code page, as the reference.
std::u32string IconvDecode(unsigned char byte, bool& defined) {
  iconv_t cd = iconv_open("UTF-32LE", "CP1252");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* ip = in;
  char* op = out;
  size_t il = 1, ol = sizeof out;
  defined = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!defined) return {};
  char32_t c = static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8) |
               (static_cast<unsigned char>(out[2]) << 16) | (static_cast<unsigned char>(out[3]) << 24);
  return std::u32string(1, c);
}

TEST(Cp1252, EveryDefinedByteMatchesIconv) {
  int undefined = 0;
  for (int b = 0; b < 256; ++b) {
    bool defined = false;
    std::u32string ref = IconvDecode(static_cast<unsigned char>(b), defined);
    if (!defined) {
      ++undefined;
      // The holes keep their byte value, so nothing is lost on a round trip.
      EXPECT_EQ(platform::Cp1252ToUnicode(static_cast<unsigned char>(b)), static_cast<char32_t>(b));
      continue;
    }
    EXPECT_EQ(platform::Cp1252ToUnicode(static_cast<unsigned char>(b)), ref[0]) << "byte " << b;
  }
  EXPECT_EQ(undefined, 5);
}

TEST(Cp1252, RoundTripOfAllBytes) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(platform::ToCp1252(platform::FromCp1252(all)), all);
}

TEST(Cp1252, KnownCharacters) {
  EXPECT_EQ(platform::FromCp1252("L\xFC" "cke \x80"), QString::fromUtf8("Lücke €"));
  EXPECT_EQ(platform::ToCp1252(QString::fromUtf8("„Straße“ – ok")), "\x84Stra\xDF" "e\x93 \x96 ok");
  // No 1252 form: a question mark.
  EXPECT_EQ(platform::ToCp1252(QString::fromUtf8("α")), "?");
}

TEST(Cp1252, UpperCaseIsUnicodesSimpleCapitalWhere1252HasIt) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const char32_t code = platform::Cp1252ToUnicode(byte);
    const char32_t capital = QChar::toUpper(code);
    const unsigned char back = platform::UnicodeToCp1252(capital);
    // A capital 1252 lacks (the Greek Mu of the micro sign) leaves the letter.
    const unsigned char expected = platform::Cp1252ToUnicode(back) == capital ? back : byte;
    EXPECT_EQ(platform::UpperCp1252(byte), expected) << "byte " << b;
  }
  EXPECT_EQ(platform::UpperCp1252(std::string("z\xFCrich stra\xDF" "e \xFF\x9A")), "Z\xDCRICH STRA\xDF" "E \x9F\x8A");
}

TEST(Cp1252, UpperCaseOfTypedTextKeepsItsLength) {
  // What a field shows on a "." page is what the grading compares.
  EXPECT_EQ(platform::UpperCp1252(QString::fromUtf8("straße")), QString::fromUtf8("STRAßE"));
  EXPECT_EQ(platform::UpperCp1252(QString::fromUtf8("zürich")), QString::fromUtf8("ZÜRICH"));
  EXPECT_EQ(platform::ToCp1252(platform::UpperCp1252(QString::fromUtf8("zürich"))),
            platform::UpperCp1252(std::string("z\xFCrich")));
  // Characters 1252 lacks stay as they are.
  EXPECT_EQ(platform::UpperCp1252(QString::fromUtf8("αβ x")), QString::fromUtf8("αβ X"));
}

}  // namespace
