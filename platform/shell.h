#pragma once
// Starting other programs. Always with an argument vector, never through a
// shell command line; only processes started here are tracked and ended.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The program the desktop associates with the file's type (from the desktop
// entry xdg-mime names), as an absolute path; nullopt when none is known.
std::optional<std::string> AssociatedProgram(const std::string& file);

// Starts program with args in dir; returns its process id, or -1.
long long StartProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::string& dir = {});

// Opens file with its associated program (tracked), or through xdg-open when
// no program is known. False when nothing could be started.
bool OpenWithDesktop(const std::string& file, const std::string& dir = {});

// Ends the still-running processes started here whose program file name, or
// whole program path, equals name ignoring case. True when the last ending
// succeeded, false when none matched.
bool EndStartedProcesses(const std::string& name);

// Number of tracked processes still running (for tests).
int RunningStartedProcesses();

// A setting from the environment, or its default.
std::string Setting(const char* variable, const std::string& fallback);

}  // namespace platform
