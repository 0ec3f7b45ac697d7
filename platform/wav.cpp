/*
 * Builds WAV files as byte strings and turns device samples into 8-bit unsigned mono. Feed cuts
 * each chunk into frames, Frame averages a frame's channels into one value, and Emit interpolates
 * between those values and quantizes the result. The cut frame, the pending values and the read
 * position carry over between calls, so a converter serves one recording: its chunks in order,
 * then Finish once.
 */
#include "platform/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Low byte first, as WAV requires, whatever the byte order of the machine.
void Put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::size_t SampleBytes(SampleType type) {
  switch (type) {
    case SampleType::UInt8: return 1;
    case SampleType::Int16: return 2;
    case SampleType::Int32:
    case SampleType::Float: return 4;
  }
  return 1;
}

char Quantize(double x) {
  // Silence is 128 and 0.5 gives 192; 1.0 would give 256 and is clamped to 255.
  const long v = std::lround(x * 128.0) + 128;
  return static_cast<char>(static_cast<unsigned char>(std::clamp(v, 0L, 255L)));
}

}  // namespace

std::string WaveHeader(const WaveFormat& format, std::uint32_t dataBytes) {
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(format.channels * format.bitsPerSample / 8);
  std::string h;
  h.reserve(44);
  h += "RIFF";
  // 36 is the header without its first 8 bytes, which the RIFF size leaves out. Three sample bytes
  // give 36 + 3 + 1 = 40.
  Put32(h, 36 + dataBytes + (dataBytes & 1));
  h += "WAVEfmt ";
  Put32(h, 16);
  Put16(h, 1);  // PCM
  Put16(h, static_cast<std::uint16_t>(format.channels));
  Put32(h, static_cast<std::uint32_t>(format.sampleRate));
  Put32(h, static_cast<std::uint32_t>(format.sampleRate) * blockAlign);
  Put16(h, blockAlign);
  Put16(h, static_cast<std::uint16_t>(format.bitsPerSample));
  h += "data";
  // The data size leaves out the pad byte.
  Put32(h, dataBytes);
  return h;
}

std::string WaveFileBytes(const WaveFormat& format, const std::string& samples) {
  std::string file = WaveHeader(format, static_cast<std::uint32_t>(samples.size()));
  file += samples;
  if (samples.size() & 1) file.push_back('\0');
  return file;
}

// The lower limits of 1 keep the frame size and the divisor from being zero. From 48000 to 22050
// Hz step_ is about 2.177 input frames per output sample.
VoiceConverter::VoiceConverter(SampleType type, int channels, int sampleRate, int targetRate)
    : type_(type),
      channels_(std::max(channels, 1)),
      sampleBytes_(SampleBytes(type)),
      step_(static_cast<double>(std::max(sampleRate, 1)) / std::max(targetRate, 1)),
      identity_(type == SampleType::UInt8 && channels_ == 1 && sampleRate == targetRate) {}

float VoiceConverter::Frame(const char* frame) const {
  double sum = 0;
  for (int c = 0; c < channels_; ++c) {
    const char* p = frame + c * sampleBytes_;
    switch (type_) {
      case SampleType::UInt8:
        sum += (static_cast<unsigned char>(*p) - 128) / 128.0;
        break;
      case SampleType::Int16: {
        std::int16_t v;
        // Copied because p need not be aligned for the type.
        std::memcpy(&v, p, sizeof v);
        sum += v / 32768.0;
        break;
      }
      case SampleType::Int32: {
        std::int32_t v;
        std::memcpy(&v, p, sizeof v);
        sum += v / 2147483648.0;
        break;
      }
      case SampleType::Float: {
        float v;
        std::memcpy(&v, p, sizeof v);
        // A NaN or infinity counts as silence; it would otherwise spoil the sum and reach lround.
        sum += std::isfinite(v) ? v : 0.0f;
        break;
      }
    }
  }
  return static_cast<float>(sum / channels_);
}

void VoiceConverter::Feed(const char* data, std::size_t bytes, std::string& out) {
  if (identity_) {
    out.append(data, bytes);
    return;
  }
  const std::size_t frameBytes = sampleBytes_ * static_cast<std::size_t>(channels_);
  std::size_t at = 0;
  if (!partial_.empty()) {
    // Completes the frame cut by the last chunk: with 4-byte frames and 3 bytes kept, it takes 1.
    // A chunk too short for that is only added to partial_.
    const std::size_t take = std::min(frameBytes - partial_.size(), bytes);
    partial_.append(data, take);
    at = take;
    if (partial_.size() < frameBytes) return;
    pending_.push_back(Frame(partial_.data()));
    partial_.clear();
  }
  for (; at + frameBytes <= bytes; at += frameBytes) pending_.push_back(Frame(data + at));
  partial_.assign(data + at, bytes - at);
  Emit(out, false);
}

void VoiceConverter::Finish(std::string& out) {
  // An incomplete frame left in partial_ is dropped. The identity case holds nothing back.
  if (!identity_) Emit(out, true);
}

void VoiceConverter::Emit(std::string& out, bool last) {
  for (;;) {
    // With step_ 0.5 and pending values 0 and 1, this gives 0, 0.5 and 1, then stops at position
    // 1.5 until the next value arrives. On the last call the final value stands in for the missing
    // neighbour.
    const auto i = static_cast<std::size_t>(pos_);
    if (i >= pending_.size()) break;
    const double frac = pos_ - static_cast<double>(i);
    const float a = pending_[i];
    float b = a;
    if (i + 1 < pending_.size()) b = pending_[i + 1];
    else if (!last && frac > 0) break;  // the next chunk brings the other side
    out.push_back(Quantize(a + (b - a) * frac));
    pos_ += step_;
  }
  // A step above 1 can pass the end: at position 3 with 2 values pending, both are erased and pos_
  // becomes 1, so the next chunk's first frame is skipped.
  const auto used = std::min(static_cast<std::size_t>(pos_), pending_.size());
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
  pos_ -= static_cast<double>(used);
}

}  // namespace platform
