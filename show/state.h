#pragma once
// State of the show window that lives from start to end of the program. One
// instance (formState), reset by assigning a fresh value (ResetWindowState).
#include <cstdint>
#include <string>
#include <vector>

#include "show/layout.h"

namespace show {

constexpr int TextCanvasHeightLimits[2] = {1024, 1400};
constexpr Size TextCanvasSizes[3] = {{960, 720}, {1240, 930}, {1720, 1290}};
constexpr int DesignWidth = 1024, DesignHeight = 768, DesignPPI = 96;

struct FormState {
  std::string ProgramName;
  std::string StartTime;
  std::string ShowDir;
  std::string LaunchDir;

  PictureSizeTable PictureSizes;
  int FormatWidth = 1200, FormatHeight = 900;
  int StandardFormatWidth = 1200, StandardFormatHeight = 900;

  int StartPPI = 96;

  int SidePanelWidth = 0, SidePanelHeight = 0, SidePanelLeft = 0, SidePanelTop = 0;

  // RGB as 0x00RRGGBB.
  std::uint32_t WrongColor = 0xDCDCDC;
  int PlotRange = 10;
  // Program that shows the current page file; set and cleared within a page change.
  std::string PlayerExe;
};
inline FormState formState;

// Back to the start-up values (tests).
void ResetWindowState();

}  // namespace show
