#pragma once
// The temporary show folder and the folder file "averz.stm" that carries the
// start folder of the previous run.
#include <cstdint>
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
// Longer is no folder path: such a file counts as damaged.
inline constexpr std::int32_t kMaxFolderPath = 32767;
// Throws FolderFileError when the file is missing, shorter than its count
// announces, or announces a negative count or one over kMaxFolderPath.
std::string ReadFolderFile(const std::string& folder, const std::string& name);
// Throws FolderFileError when the file cannot be created or written; never
// writes through a link, and refuses a folder that is a link.
void WriteFolderFile(const std::string& folder, const std::string& name, const std::string& text);

}  // namespace env
