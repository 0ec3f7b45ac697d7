#pragma once
// The temporary show folder and the folder file "averz.stm" that carries the
// start folder of the previous run.
#include <stdexcept>
#include <string>

#include "environment/paths.h"

namespace env {

struct FolderFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Surrounding blanks and control characters removed.
std::string Trim(const std::string& text);
// Without one final "/" (or "\"); a text without one is returned unchanged.
std::string StripTrailingBackslash(const std::string& path);

void SetupTempShowFolder();
// Makes path a folder of its own: a link standing at the name is removed
// (its target untouched) and a fresh folder made. False when no folder
// can be made there (a file stands at the name).
bool MakeShowFolder(const std::string& path);
// Throws FolderFileError when the file is missing, short, or announces a negative count.
std::string ReadFolderFile(const std::string& folder, const std::string& name);
// Throws FolderFileError when the file cannot be created or written; never
// writes through a link, and refuses a folder that is a link.
void WriteFolderFile(const std::string& folder, const std::string& name, const std::string& text);

}  // namespace env
