#pragma once
// The data list of number pairs: DXY clears it, SXY stores x and y as one
// entry, LXY writes an entry back as two assignments, WXY and RXY write and
// read it as a data list file (lines "x;y", line 0 the count entry).
#include <string>

namespace script {

// The name the file boxes propose.
inline constexpr const char* XYFileName = "xyfile";

// The file of a typed name: in WorkDir (the current folder when that is no
// folder), ".txt" added when the name has no ".".
std::string DataListPath(const std::string& name);

// Installs DXY, SXY, LXY, WXY and RXY with SetCommandHandler.
void RegisterDataListCommands();

}  // namespace script
