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

// A new file in folder that never writes through a link: it is created under
// a name no one can predict (never an existing entry, never a link) and
// takes its own name when it is complete, replacing what stands there (a
// link is replaced, its target untouched). When noFollowFolder is set, a
// folder that is itself a link is refused. Destroyed before Commit, it
// leaves nothing behind.
class NewFile {
 public:
  NewFile(const std::string& folder, const std::string& name, bool noFollowFolder = true, int mode = 0666);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  bool Write(const char* data, std::size_t size);
  // Closes the file and gives it its name; false (and nothing left) on failure.
  bool Commit();

 private:
  void Discard();
  int folder_ = -1;
  int fd_ = -1;
  std::string name_, temp_;
};

// The whole of bytes as folder/name through a NewFile; the folder must not be a link.
bool WriteFileNoFollow(const std::string& folder, const std::string& name, const std::string& bytes);

// Names of the entries directly in folder (no "." and "..").
std::vector<std::string> ListFolder(const std::string& folder);

}  // namespace platform
