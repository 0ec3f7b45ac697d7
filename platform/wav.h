#pragma once
// PCM WAV files and the samples that go into them: the 44-byte header and
// the conversion of whatever a sound device delivers into the recorder's
// 8-bit unsigned mono samples. No Qt.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct WaveFormat {
  int sampleRate = 22050;
  int channels = 1;
  int bitsPerSample = 8;
};
// What the voice recorder writes: 8-bit unsigned mono at 22050 samples per second.
inline constexpr WaveFormat kVoiceFormat{};

// The 44-byte header of a PCM file with dataBytes bytes of samples. A chunk
// of odd size is followed by a pad byte, which the RIFF size counts.
std::string WaveHeader(const WaveFormat& format, std::uint32_t dataBytes);
// Header, samples and the pad byte when there is one.
std::string WaveFileBytes(const WaveFormat& format, const std::string& samples);

// How a device encodes one sample.
enum class SampleType { UInt8, Int16, Int32, Float };

// Interleaved device samples in, 8-bit unsigned mono samples at targetRate
// out: the channels are averaged and the rate converted by linear
// interpolation, also across the chunks a device delivers.
class VoiceConverter {
 public:
  VoiceConverter(SampleType type, int channels, int sampleRate, int targetRate = kVoiceFormat.sampleRate);
  // Appends the samples of one chunk; a frame cut at its end is completed
  // by the next chunk.
  void Feed(const char* data, std::size_t bytes, std::string& out);
  // Appends what the last frames still give, at the end of a recording.
  void Finish(std::string& out);

 private:
  float Frame(const char* frame) const;
  void Emit(std::string& out, bool last);

  SampleType type_;
  int channels_;
  std::size_t sampleBytes_;
  double step_;  // input frames per output sample
  bool identity_;
  std::string partial_;         // the start of a cut frame
  std::vector<float> pending_;  // mono frames not yet passed
  double pos_ = 0;              // the next output sample, in frames of pending_
};

}  // namespace platform
