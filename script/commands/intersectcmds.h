#pragma once
// Special points written as point lines, without drawing: NUL (zeros,
// extrema and inflection points of a graph), SGG (two straight lines), SKG
// (a circle and a line) and SKK (two circles).

namespace script {

// Installs NUL, SGG, SKG and SKK.
void RegisterIntersectionCommands();

}  // namespace script
