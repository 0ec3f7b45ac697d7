#pragma once
// Colours as plain numbers, so state that holds them needs no Qt.
#include <cstdint>

namespace platform {

// 0x00RRGGBB, as the rest of the platform layer writes colours.
using Rgb = std::uint32_t;
constexpr Rgb MakeRgb(int r, int g, int b) {
  return (static_cast<Rgb>(r & 0xFF) << 16) | (static_cast<Rgb>(g & 0xFF) << 8) |
         static_cast<Rgb>(b & 0xFF);
}
constexpr Rgb kBlack = 0x000000;
constexpr Rgb kWhite = 0xFFFFFF;

}  // namespace platform
