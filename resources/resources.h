#pragma once
// The files bundled into the program (fonts, scripts, the manual).
#include <optional>
#include <string>

namespace resources {

// Makes sure the bundle is registered (static libraries may drop it otherwise).
void InitResources();
// The bytes of a bundled file, e.g. "fonts/linedraw.ttf"; nullopt when missing.
std::optional<std::string> ReadResource(const std::string& name);

// The line-drawing font, registered under "MS LineDraw".
inline constexpr const char* kLineDrawFont = "fonts/linedraw.ttf";

}  // namespace resources
