// WAV headers and the conversion of device samples into the recorder's
// 8-bit unsigned mono samples.
#include "platform/wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/little_endian.h"

namespace {

using platform::SampleType;
using platform::VoiceConverter;
using platform::WaveFormat;

using testsupport::Le16;
using testsupport::Le32;

// Copies the samples' memory as it lies, so multi-byte values reach the converter in the host's
// byte order and without a frame count or header.
template <typename T>
std::string Raw(const std::vector<T>& samples) {
  std::string s(samples.size() * sizeof(T), '\0');
  std::memcpy(s.data(), samples.data(), s.size());
  return s;
}

// Takes ints so that values above 127 can be listed; the cast keeps the low eight bits, so 200 is
// stored as the byte 0xC8.
std::string Bytes(const std::vector<int>& values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Converts a whole input in one go. Feed and Finish append to the same string, and Finish has to
// come last because it ends the stream.
std::string Convert(SampleType type, int channels, int rate, const std::string& in) {
  VoiceConverter c(type, channels, rate);
  std::string out;
  c.Feed(in.data(), in.size(), out);
  c.Finish(out);
  return out;
}

TEST(WaveHeader, VoiceFormatIsPinnedByteForByte) {
  // 22050 is 0x5622, stored low byte first as 22 56; the RIFF size 22086 is 0x5646, hence 46 56.
  const std::string h = platform::WaveHeader(platform::kVoiceFormat, 22050);
  const std::string expected =
      std::string("RIFF") + Bytes({0x46, 0x56, 0x00, 0x00}) +  // 36 + 22050
      "WAVEfmt " + Bytes({16, 0, 0, 0}) +                      // fmt chunk of 16 bytes
      Bytes({1, 0, 1, 0}) +                                    // PCM, one channel
      Bytes({0x22, 0x56, 0, 0}) + Bytes({0x22, 0x56, 0, 0}) +  // 22050 samples and bytes per second
      Bytes({1, 0, 8, 0}) +                                    // one byte a frame, 8 bits
      "data" + Bytes({0x22, 0x56, 0, 0});
  ASSERT_EQ(h.size(), 44u);
  EXPECT_EQ(h, expected);
}

TEST(WaveHeader, RatesAndSizesFollowTheFormat) {
  struct Case {
    WaveFormat format;
    std::uint32_t byteRate;
    std::uint16_t blockAlign;
  };
  // Byte rate is rate times block align, and block align is channels times bytes per sample: 44100
  // * 2 * 2 = 176400, with 4 bytes a frame.
  for (const Case& c : {Case{{44100, 2, 16}, 176400, 4}, Case{{8000, 1, 16}, 16000, 2}, Case{{48000, 2, 8}, 96000, 2}}) {
    const std::string h = platform::WaveHeader(c.format, 1000);
    SCOPED_TRACE(c.format.sampleRate);
    EXPECT_EQ(Le16(h, 22), c.format.channels);
    EXPECT_EQ(Le32(h, 24), static_cast<std::uint32_t>(c.format.sampleRate));
    EXPECT_EQ(Le32(h, 28), c.byteRate);
    EXPECT_EQ(Le16(h, 32), c.blockAlign);
    EXPECT_EQ(Le16(h, 34), c.format.bitsPerSample);
  }
}

TEST(WaveFile, AnOddNumberOfSamplesGetsAPadByteThatOnlyTheRiffSizeCounts) {
  struct Case {
    std::string samples;
    std::size_t fileSize;
    std::uint32_t riffSize;
  };
  // Three samples take 44 + 3 + 1 = 48 bytes and the RIFF size is 36 + 3 + 1 = 40, while the data
  // size stays 3. Two samples or none need no pad.
  for (const Case& c : {Case{"", 44, 36}, Case{"\x80\x81\x7f", 48, 40}, Case{"\x80\x81", 46, 38}}) {
    const std::string f = platform::WaveFileBytes(platform::kVoiceFormat, c.samples);
    SCOPED_TRACE(c.samples.size());
    // Fatal on a mismatch, so the fixed offsets below are read only from a file of the expected
    // length.
    ASSERT_EQ(f.size(), c.fileSize);
    EXPECT_EQ(Le32(f, 4), c.riffSize);
    EXPECT_EQ(Le32(f, 40), c.samples.size());
    EXPECT_EQ(f.substr(44, c.samples.size()), c.samples);
  }
}

TEST(VoiceConverter, SamplesOfEveryDeviceFormatBecomeUnsignedBytes) {
  struct Case {
    const char* name;
    SampleType type;
    int channels;
    std::string in;
    std::string out;
  };
  // Signed 16-bit values map to v / 256 + 128: 16384 gives 192, and 32767 gives 255 because the
  // fraction is dropped. Stereo is averaged first: -32768 and 0 make -16384, so 64. Float 0.25
  // gives 128 + 32 = 160; 1.0 would reach 256 and is held at 255, and NaN becomes the midpoint
  // 128.
  const Case cases[] = {
      {"8-bit mono passes unchanged", SampleType::UInt8, 1, Bytes({0, 1, 127, 128, 200, 255}),
       Bytes({0, 1, 127, 128, 200, 255})},
      {"16-bit mono", SampleType::Int16, 1, Raw<std::int16_t>({0, 16384, -16384, -32768, 32767, 256}),
       Bytes({128, 192, 64, 0, 255, 129})},
      {"16-bit stereo is averaged", SampleType::Int16, 2, Raw<std::int16_t>({16384, -16384, 16384, 16384, -32768, 0}),
       Bytes({128, 192, 64})},
      {"32-bit", SampleType::Int32, 1, Raw<std::int32_t>({1 << 30, -(1 << 30), 0}), Bytes({192, 64, 128})},
      {"float, out of range and not a number", SampleType::Float, 1,
       Raw<float>({0.25f, -1.0f, 1.0f, 2.0f, -3.0f, NAN}), Bytes({160, 0, 255, 255, 0, 128})},
      {"8-bit stereo", SampleType::UInt8, 2, Bytes({28, 228, 100, 100}), Bytes({128, 100})},
  };
  // 22050 is also the output rate, so each frame yields one byte and no interpolation blurs the
  // expected values.
  for (const Case& c : cases) EXPECT_EQ(Convert(c.type, c.channels, 22050, c.in), c.out) << c.name;
}

// Output sample i lies at input position i * rate / 22050. At 11025 that is 0, 0.5, 1 and so on;
// position 2.5 has no frame after it, so 140 repeats.
TEST(VoiceConverter, OtherRatesAreInterpolated) {
  // Twice the rate: every other frame.
  EXPECT_EQ(Convert(SampleType::UInt8, 1, 44100, Bytes({10, 20, 30, 40, 50, 60})), Bytes({10, 30, 50}));
  // Half the rate: the midpoints between, the last frame held at the end.
  EXPECT_EQ(Convert(SampleType::UInt8, 1, 11025, Bytes({100, 120, 140})), Bytes({100, 110, 120, 130, 140, 140}));
}

TEST(VoiceConverter, ChunksCutInsideFramesGiveWhatTheWholeGives) {
  // A second of a 440 Hz tone as a 48 kHz stereo device delivers it.
  std::vector<std::int16_t> tone;
  for (int i = 0; i < 48000; ++i) {
    const auto v = static_cast<std::int16_t>(std::lround(12000 * std::sin(2 * M_PI * 440 * i / 48000.0)));
    tone.push_back(v);
    tone.push_back(v);
  }
  const std::string raw = Raw(tone);
  const std::string whole = Convert(SampleType::Int16, 2, 48000, raw);
  EXPECT_NEAR(static_cast<double>(whole.size()), 22050, 1);

  VoiceConverter c(SampleType::Int16, 2, 48000);
  std::string chunked;
  // A frame is 4 bytes and 1001 = 250 * 4 + 1, so the cuts move through every offset within a
  // frame and the converter must carry partial frames over. The last chunk is shorter, which the
  // min allows for.
  for (std::size_t at = 0; at < raw.size(); at += 1001) c.Feed(raw.data() + at, std::min<std::size_t>(1001, raw.size() - at), chunked);
  c.Finish(chunked);
  EXPECT_EQ(chunked, whole);
  // 12000 / 32768 of full scale: 128 +- 47.
  unsigned char lo = 255, hi = 0;
  for (char s : whole) {
    // Plain char may be signed, and then samples from 128 up would compare as negative.
    lo = std::min(lo, static_cast<unsigned char>(s));
    hi = std::max(hi, static_cast<unsigned char>(s));
  }
  EXPECT_NEAR(lo, 81, 1);
  EXPECT_NEAR(hi, 175, 1);
}

}  // namespace
