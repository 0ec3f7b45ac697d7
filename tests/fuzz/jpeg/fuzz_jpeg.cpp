// Any bytes: a 24-bit picture of the header's size, or a null picture with a
// reason; decoded at a scale, a picture of the scaled size.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const QImage img = platform::DecodeJpeg(bytes, &error);
  if (img.isNull()) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (img.format() != QImage::Format_RGB888) std::abort();
  const auto header = platform::JpegSize(bytes);
  if (!header || *header != img.size()) std::abort();
  // At a scale of eighths, the header's size times eighths / 8 rounded up.
  const int eighths = 1 + static_cast<int>(data[size / 2] % 8);
  const QImage part = platform::DecodeJpegScaled(bytes, eighths, &error);
  const QSize want((img.width() * eighths + 7) / 8, (img.height() * eighths + 7) / 8);
  if (part.isNull() ? error.empty() : part.size() != want) std::abort();
  // Small pictures go round once more through the encoder.
  if (static_cast<long long>(img.width()) * img.height() <= 4096) {
    auto again = platform::EncodeJpeg(img, 90, &error);
    if (!again || platform::DecodeJpeg(*again).size() != img.size()) std::abort();
  }
  return 0;
}
