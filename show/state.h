#pragma once
// State of the show window that lives from start to end of the program.
#include <cstdint>
#include <string>
#include <vector>

#include "show/layout.h"

namespace show {

inline std::string ProgramName;
inline std::string StartTime;
inline std::string ShowDir;
inline std::string LaunchDir;

inline PictureSizeTable PictureSizes;
inline int FormatWidth = 1200, FormatHeight = 900;
inline int StandardFormatWidth = 1200, StandardFormatHeight = 900;

constexpr int TextCanvasHeightLimits[2] = {1024, 1400};
constexpr Size TextCanvasSizes[3] = {{960, 720}, {1240, 930}, {1720, 1290}};

constexpr int DesignWidth = 1024, DesignHeight = 768, DesignPPI = 96;
inline int StartPPI = 96;

inline int SidePanelWidth = 0, SidePanelHeight = 0, SidePanelLeft = 0, SidePanelTop = 0;

// RGB as 0x00RRGGBB.
inline std::uint32_t WrongColor = 0xDCDCDC;
inline int PlotRange = 10;
// Program that shows the current page file; set and cleared within a page change.
inline std::string PlayerExe;

// Back to the start-up values (tests).
void ResetWindowState();

}  // namespace show
