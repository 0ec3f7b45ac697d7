/*
 * Prepares the folder in which shows are unpacked and keeps single texts in small files.
 * SetupTempShowFolder leads: it gets the temp folder from GetTempFolder, sets TempDir and
 * TempShowFolder in env::paths, and only then can read WorkDir from a file in that show folder.
 * ReadFolderFile and WriteFolderFile share one format, a four-byte length with the low byte first
 * and then the text, and report failure by FolderFileError.
 */
#include "environment/tempfolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

#include "environment/systools.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace env {

// Control characters go as well: " a b\r\n" becomes "a b". Without the unsigned cast, code page
// 1252 letters above 0x7F could count as negative and be cut off.
std::string Trim(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

std::string StripTrailingBackslash(const std::string& path) {
  // Removes one separator only: "a//" becomes "a/", and "/" becomes empty, which is why
  // GetTempFolder passes on only longer texts.
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) return path.substr(0, path.size() - 1);
  return path;
}

void SetupTempShowFolder() {
  std::string temp;
  GetTempFolder(temp);
  paths.TempDir = temp;
  if (platform::DirectoryExists(paths.TempDir)) {
    paths.TempShowFolder = platform::JoinPath(paths.TempDir, "SHOW");
    // A failure is only reported; the path stays set and the read below is still tried.
    if (!MakeShowFolder(paths.TempShowFolder)) platform::dialogs().Message("Abbruch: Interner Fehler (1)");
  } else {
    paths.TempShowFolder = platform::JoinPath(StripTrailingBackslash(platform::CurrentDir()), "SHOW");
    if (!MakeShowFolder(paths.TempShowFolder)) platform::dialogs().Message("Abbruch: Externer Fehler (1)");
  }
  try {
    paths.WorkDir = ReadFolderFile(paths.TempShowFolder, "averz.stm");
  } catch (const FolderFileError&) {
    // A missing or damaged file leaves WorkDir as it is.
  }
}

bool MakeShowFolder(const std::string& path) {
  // Shows are unpacked, played and at their end deleted here: through a
  // link that would happen in another folder.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    // A link is removed without touching its target, and a real folder then takes its place; a
    // plain file is left alone and refused.
    if (!S_ISLNK(st.st_mode) || ::unlink(path.c_str()) != 0) return false;
  }
  // mkdir also fails when another process made the folder since the first lstat, so a second look
  // decides.
  return ::mkdir(path.c_str(), 0777) == 0 || (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

std::string ReadFolderFile(const std::string& folder, const std::string& name) {
  std::ifstream in(platform::JoinPath(folder, name), std::ios::binary);
  if (!in) throw FolderFileError("cannot open " + name);
  unsigned char head[4];
  if (!in.read(reinterpret_cast<char*>(head), 4)) throw FolderFileError("short " + name);
  // Bytes 05 01 00 00 give 261 on every machine; a highest byte of 0x80 or more turns the count
  // negative.
  auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(head[0]) |
                                     (static_cast<std::uint32_t>(head[1]) << 8) |
                                     (static_cast<std::uint32_t>(head[2]) << 16) |
                                     (static_cast<std::uint32_t>(head[3]) << 24));
  if (n < 0) throw FolderFileError("negative count in " + name);
  // The count is checked against the file before anything is allocated: a
  // damaged file must not cost gigabytes at every start.
  const std::streamoff start = in.tellg();
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  // In a 10-byte file 6 bytes follow the count, so 7 is refused, while surplus bytes are accepted.
  if (start < 0 || end < start || end - start < n) throw FolderFileError("short " + name);
  if (n > kMaxFolderPath) throw FolderFileError("overlong path in " + name);
  in.seekg(start);
  std::string text(static_cast<std::size_t>(n), '\0');
  if (n > 0 && !in.read(text.data(), n)) throw FolderFileError("short " + name);
  return Trim(text);
}

void WriteFolderFile(const std::string& folder, const std::string& name, const std::string& text) {
  // Trimmed before counting, so the stored length matches the bytes that follow.
  std::string t = Trim(text);
  auto n = static_cast<std::uint32_t>(t.size());
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  bytes += t;
  if (!platform::WriteFileNoFollow(folder, name, bytes)) throw FolderFileError("cannot write " + name);
}

}  // namespace env
