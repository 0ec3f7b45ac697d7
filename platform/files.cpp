/*
 * Path, folder and whole-file helpers on POSIX calls, with lookups that ignore the case of names.
 * Writing goes through NewFile, which fills a temporary file in the target folder and renames it
 * over the target, so readers find the old content or the new but no half-written file. Commit
 * must follow successful writes; without it the destructor removes the temporary file. Failures
 * are reported by return value.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace platform {
namespace {
// Folds ASCII letters only; bytes above 0x7F must match exactly in EqualNoCase.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}
}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectory(const std::string& path) {
  if (DirectoryExists(path)) return true;
  // The second check covers a folder that someone else created in between. Parent folders are not
  // created.
  return ::mkdir(path.c_str(), 0777) == 0 || DirectoryExists(path);
}

std::string CurrentDir() {
  std::string buf(4096, '\0');
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    buf.resize(buf.size() * 2);
  }
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  return buf;
}

bool SetCurrentDir(const std::string& path) { return ::chdir(path.c_str()) == 0; }

std::string FileNamePart(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtensionPart(const std::string& path) {
  std::string name = FileNamePart(path);
  std::size_t dot = name.find_last_of('.');
  // The dot belongs to the result: "a.tar.gz" gives ".gz", and a name without a dot gives an empty
  // text.
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> out;
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") out.push_back(n);
  }
  ::closedir(d);
  return out;
}

std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name) {
  std::string exact = JoinPath(folder, name);
  struct stat st {};
  // The exact spelling wins over other spellings. lstat does not follow links, so a link whose
  // target is gone is found as well.
  if (::lstat(exact.c_str(), &st) == 0) return exact;
  for (const std::string& entry : ListFolder(folder))
    if (EqualNoCase(entry, name)) return JoinPath(folder, entry);
  return std::nullopt;
}

std::string ResolveNoCase(const std::string& folder, const std::string& name) {
  // When nothing matches, the path comes back as asked for, so the caller can still create the
  // file.
  return FindNoCase(folder, name).value_or(JoinPath(folder, name));
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

namespace {
// 16 letters and digits from the kernel's random source.
std::string RandomPart() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[16];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    // The call may deliver fewer bytes than asked or be interrupted, hence the loop; an empty
    // result tells NewFile that it failed.
    ssize_t r = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return {};
    got += static_cast<std::size_t>(r);
  }
  std::string out;
  for (unsigned char b : bytes) out.push_back(kChars[b % 36]);
  return out;
}
}  // namespace

NewFile::NewFile(const std::string& folder, const std::string& name, bool noFollowFolder, int mode) : name_(name) {
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (noFollowFolder ? O_NOFOLLOW : 0);
  // The open folder is kept, so creating, renaming and removing all act on the same folder even if
  // its path changes meanwhile.
  folder_ = ::open(folder.empty() ? "." : folder.c_str(), flags);
  if (folder_ < 0) return;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const std::string random = RandomPart();
    if (random.empty()) return;
    temp_ = "." + random + ".tmp~";
    fd_ = ::openat(folder_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   static_cast<mode_t>(mode));
    // Only a name already taken is worth another random one. After other errors fd_ stays
    // negative, and Write and Commit return false.
    if (fd_ < 0 && errno != EEXIST) return;
  }
}

NewFile::~NewFile() {
  // Comes before the folder is closed, because removing the temporary file needs its descriptor.
  Discard();
  if (folder_ >= 0) ::close(folder_);
}

void NewFile::Discard() {
  // After Commit fd_ is -1, so the destructor leaves the finished file alone.
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlinkat(folder_, temp_.c_str(), 0);
}

bool NewFile::Write(const char* data, std::size_t size) {
  if (fd_ < 0) return false;
  while (size > 0) {
    ssize_t w = ::write(fd_, data, size);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    // write may take only part of the data; the loop goes on with the rest.
    data += w;
    size -= static_cast<std::size_t>(w);
  }
  return true;
}

bool NewFile::Commit() {
  if (fd_ < 0) return false;
  // Some write errors show only at close, so its result decides whether the old file is replaced.
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (closed && ::renameat(folder_, temp_.c_str(), folder_, name_.c_str()) == 0) return true;
  ::unlinkat(folder_, temp_.c_str(), 0);
  return false;
}

bool WriteFileNoFollow(const std::string& folder, const std::string& name, const std::string& bytes) {
  NewFile file(folder, name);
  // A failed Write skips Commit, and the old file stays as it was.
  return file.Write(bytes.data(), bytes.size()) && file.Commit();
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
  // The user's own folders may well be links; the file itself is new.
  const std::size_t slash = path.find_last_of('/');
  // "/a.txt" needs its own case: the part before the slash is empty, which NewFile takes for the
  // current folder.
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  NewFile file(folder, FileNamePart(path), false);
  return file.Write(bytes.data(), bytes.size()) && file.Commit();
}

}  // namespace platform
