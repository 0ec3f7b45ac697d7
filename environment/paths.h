#pragma once
// The environment's state: one instance, env::paths, reset by assigning a
// fresh value.
#include <string>
#include <vector>

namespace env {

struct Paths {
  // The temp folder without a final separator; empty when there is none.
  std::string TempDir;
  // Work folder of the script mode and of data lists; empty at start.
  std::string WorkDir;
  // The show folder that SetupTempShowFolder chose (and created).
  std::string TempShowFolder;
  // The last result of GetTempFolder (empty at start).
  std::string TempFolder;
  // The volume mixer program; a setting (KORVANA_MIXER), "pavucontrol" by default.
  std::string MixerProgram;
  // The desktop calculators the calculator's F10 tries in this order; a
  // setting (KORVANA_CALCULATOR, names or paths separated by ":").
  std::vector<std::string> CalculatorPrograms;
};
inline Paths paths;

}  // namespace env
