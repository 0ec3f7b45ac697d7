#pragma once
// Native paths, code page 1252 text. Files in a show folder are found
// without regard to letter case, as on the file system shows are made on.
#include <optional>
#include <string>
#include <vector>

namespace platform {

std::string JoinPath(const std::string& folder, const std::string& name);
bool FileExists(const std::string& path);      // a regular file
bool DirectoryExists(const std::string& path);
bool MakeDirectory(const std::string& path);   // true when it exists afterwards
std::string CurrentDir();
bool SetCurrentDir(const std::string& path);
// Base name and extension helpers ("a/b.JPG" -> "b.JPG", ".JPG").
std::string FileNamePart(const std::string& path);
std::string ExtensionPart(const std::string& path);

// The path of the entry of folder whose name equals name ignoring ASCII case;
// an exact match wins. nullopt when there is none.
std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name);
// folder/name as found ignoring case, or folder/name itself when nothing matches
// (so a later create uses the name as written).
std::string ResolveNoCase(const std::string& folder, const std::string& name);

// Whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path);
// Writes through a temporary file and a rename, so a failed write leaves the old file.
bool WriteFileAtomic(const std::string& path, const std::string& bytes);

// Names of the entries directly in folder (no "." and "..").
std::vector<std::string> ListFolder(const std::string& folder);

}  // namespace platform
