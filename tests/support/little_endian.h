#pragma once
// Little-endian numbers read out of file bytes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport {

inline std::uint16_t Le16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

inline std::uint32_t Le32(const std::string& s, std::size_t at) {
  return Le16(s, at) | static_cast<std::uint32_t>(Le16(s, at + 2)) << 16;
}

}  // namespace testsupport
