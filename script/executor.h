#pragma once
// Executes one line of the script buffer: commands, point definitions,
// assignments and evaluations, with the outcome written back into the text.
#include <string>

namespace script {

// lineText is the caller's copy of the line (the run passes it trimmed); it
// only serves as the left part of a rewritten assignment. The line itself is
// read from the script buffer. Never throws: a failure inside a command
// becomes ScriptError.
void ExecuteLine(int lineIndex, const std::string& lineText);

}  // namespace script
