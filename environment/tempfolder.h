#pragma once
// The temporary show folder and the folder file "averz.stm" that carries the
// start folder of the previous run.
#include <stdexcept>
#include <string>

namespace env {

// The temp folder without a final separator; empty when there is none.
inline std::string TempDir;
// Work folder of the script mode and of data lists; empty at start.
inline std::string WorkDir;
// The show folder that SetupTempShowFolder chose (and created).
inline std::string TempShowFolder;

struct FolderFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Surrounding blanks and control characters removed.
std::string Trim(const std::string& text);
// Without one final "/" (or "\"); a text without one is returned unchanged.
std::string StripTrailingBackslash(const std::string& path);

void SetupTempShowFolder();
// Throws FolderFileError when the file is missing, short, or announces a negative count.
std::string ReadFolderFile(const std::string& folder, const std::string& name);
// Throws FolderFileError when the file cannot be created or written.
void WriteFolderFile(const std::string& folder, const std::string& name, const std::string& text);

// Back to the start-up values (tests).
void ResetEnvironment();

}  // namespace env
