#pragma once
// Texts in the coordinate-system graphic and how they look: TXN (font), TXF
// (bold), TXG (size), TXR (white box behind texts), TXT and TEX (at a world
// point) and TXZ and TXV (in one of 25 text lines). None writes result lines.
#include <string>

#include "platform/canvas.h"
#include "script/graphic.h"

namespace script {

// The text-line layout: x = width div 46 + TextLineLeft, y = height div
// TextLineRows * n - TextLineRaise.
inline constexpr int TextLineLeft = 10;
inline constexpr int TextLineRaise = 2;
inline constexpr int TextLineRows = 26;

// Top-left corner of text line n on the host image.
PixelPoint TextLinePosition(int n);

// The text with its top-left corner at (x, y) in the point colour, on a
// white box of its extent while TextBoxed.
void WriteGraphicText(platform::Canvas& canvas, int x, int y, const std::string& text);
// The same in the canvas's own font colour.
void WriteBoxedText(platform::Canvas& canvas, int x, int y, const std::string& text);

// TXT's marks: lower case, a double quote gives a blank and a capital
// after it, "_" a blank, runs of blanks one blank.
std::string QuotedText(const std::string& text);

// Installs TXN, TXF, TXG, TXR, TXT, TEX, TXZ and TXV with SetCommandHandler.
void RegisterTextCommands();

}  // namespace script
