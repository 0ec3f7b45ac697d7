#pragma once
// The commands that set up the coordinate-system graphic and the drawing
// state the other drawing commands use: KOR, RAS, CLR, SCS, SCR, LPC, PEN,
// PFA and FIL. None of them writes result lines.
#include <string>

namespace script {

// Installs the bodies of the words above and of the plotting commands
// (plotcmds.h) with SetCommandHandler.
void RegisterCoordinateCommands();

// The bodies, each taking the argument text as the dispatcher hands it
// (upper case, no blanks).
void KorCommand(const std::string& args);
void RasCommand(const std::string& args);
void ClrCommand(const std::string& args);
void ScsCommand(const std::string& args);
void ScrCommand(const std::string& args);
void LpcCommand(const std::string& args);
void PenCommand(const std::string& args);
void PfaCommand(const std::string& args);
void FilCommand(const std::string& args);

// The hint of scripts with page marks, bottom right on the host image.
inline constexpr const char* kPageBackHint = "<F2=Back>";

}  // namespace script
