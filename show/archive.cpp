#include "show/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "environment/systools.h"
#include "environment/tempfolder.h"
#include "formula/texthelpers.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace show {
namespace {

// Offsets are signed 32-bit positions: a larger archive cannot be read whole.
constexpr std::int64_t kMaxArchiveSize = 0x7FFFFFFF;

// Builds the value from eight bytes, lowest first, whatever the host's byte order: 01 02 and six
// zeros give 0x0201 = 513.
std::int64_t GetInt64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<std::int64_t>(v);
}

// A length byte precedes the text. It is cut to the field size, so a length of 200 in the 32-byte
// name field takes 32 bytes and does not run into the fields behind it.
std::string GetText(const unsigned char* p, std::size_t field) {
  std::size_t n = p[0];
  if (n > field) n = field;
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}

// Extension from the last ".", lower-cased; empty without a ".".
std::string LowerExtension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : formula::LowerText(name.substr(dot));
}

// Closes a descriptor on every way out.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // A copy would close the same descriptor a second time.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

// One read may deliver less than asked, so it repeats until n bytes are in; an end of file before
// that counts as failure.
bool ReadFully(int fd, char* buf, std::size_t n) {
  while (n > 0) {
    ssize_t r = ::read(fd, buf, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    buf += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// Copies n bytes from position pos of the archive; false when the archive
// ends too early or the target cannot take them.
bool CopyBlock(int archive, off_t& pos, platform::NewFile& out, std::size_t n, char* buffer) {
  while (n > 0) {
    // pread leaves the descriptor's own position alone. pos carries the progress instead, so the
    // next call goes on where this one ended.
    ssize_t r = ::pread(archive, buffer, n, pos);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    if (!out.Write(buffer, static_cast<std::size_t>(r))) return false;
    pos += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// Copies one body into a new file; a failed copy leaves no half file
// behind, and a link at the name is replaced, never written through.
bool CopyBody(int archive, const ArchiveRecord& r, const std::string& folder, const std::string& name,
              char* buffer) {
  // Only the low 32 bits of the offset count, as a signed position.
  auto position = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.offset & 0xFFFFFFFF));
  // An offset of 0x80000000 has turned negative and is refused here, while 0x100000010 counts as
  // position 16.
  if (position < 0 || r.size < 0) return false;
  off_t pos = position;
  // Plain data files: never executable.
  platform::NewFile out(folder, name, true, 0644);
  if (!out.ok()) return false;
  ::fchmod(out.fd(), 0644);
  // A size of 600000 makes 2 full blocks and a rest of 75712 bytes. Size 0 makes neither and
  // commits an empty file.
  auto blocks = static_cast<std::uint64_t>(r.size) / kCopyBlock;
  auto rest = static_cast<std::size_t>(static_cast<std::uint64_t>(r.size) % kCopyBlock);
  bool ok = true;
  for (std::uint64_t b = 0; ok && b < blocks; ++b) ok = CopyBlock(archive, pos, out, kCopyBlock, buffer);
  if (ok && rest > 0) ok = CopyBlock(archive, pos, out, rest, buffer);
  return ok && out.Commit();
}

// The program's own files in the show folder: a show carrying one of them
// would replace the work folder of the next start or the show list.
bool IsProgramFile(const std::string& name) {
  const std::string n = formula::LowerText(name);
  return n == "averz.stm" || n == "archiv.txt";
}

void AddEntry(const std::string& name, const std::string& description) {
  showArchive.ArchiveNames.push_back(name);
  showArchive.ArchiveDescriptions.push_back(description);
}

}  // namespace

std::vector<ArchiveRecord> DecodeIndex(const std::string& index) {
  // The array takes 702234 bytes, 30010 more than the index area. The zero fill gives records
  // wholly beyond the area an empty name, which ExtractArchive skips.
  std::vector<unsigned char> area(kRecordSize * kRecordCount, 0);
  std::memcpy(area.data(), index.data(), std::min(index.size(), kIndexSize));
  std::vector<ArchiveRecord> records(kRecordCount);
  for (std::size_t i = 0; i < kRecordCount; ++i) {
    const unsigned char* p = area.data() + i * kRecordSize;
    records[i].name = GetText(p, 32);
    records[i].description = GetText(p + 33, 184);
    records[i].size = GetInt64(p + 218);
    records[i].offset = GetInt64(p + 226);
  }
  return records;
}

bool IsVideoFile(const std::string& name) {
  std::string n = formula::LowerText(env::Trim(name));
  for (const char* e : {".avi", ".wmv", ".mpg", ".mp4", ".mov", ".flv"})
    if (formula::ContainsText(n, e)) return true;
  return false;
}

bool IsTitleOrBackgroundImage(const std::string& name) {
  std::string n = formula::LowerText(env::Trim(name));
  return formula::ContainsText(n, ".jpg") && (formula::ContainsText(n, "titel") || formula::ContainsText(n, "backgraph"));
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The unsigned comparison keeps bytes from 0x80 up, such as a Latin-1 umlaut, from looking
  // negative and being refused.
  for (char c : name) {
    // A control character (a NUL above all) would make the path name another file.
    if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

void ExtractArchive(const std::string& archiveName, const std::string& targetFolder,
                    ArchiveListSink& list) {
  list.Clear();
  showArchive.ArchiveFailedFiles.clear();
  const std::string folder = env::StripTrailingBackslash(showArchive.ArchiveStartDir);
  const std::string archiveFile = platform::ResolveNoCase(folder, platform::FileNamePart(archiveName));
  if (!platform::FileExists(archiveFile)) {
    platform::dialogs().Message("Datei \"" + archiveFile + "\" nicht gefunden !");
    list.Clear();
    list.Hide();
    showArchive.ArchiveIoError = 1;
    return;
  }
  if (ArchiveBusyHook) ArchiveBusyHook(true);
  struct BusyOff {
    ~BusyOff() {
      if (ArchiveBusyHook) ArchiveBusyHook(false);
    }
  } busyOff;

  Fd archive(::open(archiveFile.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (archive.fd >= 0 && ::fstat(archive.fd, &st) == 0 && st.st_size > kMaxArchiveSize) {
    // Its offsets cannot reach beyond 2 GiB: what lies there would be
    // missing from the show without a word.
    platform::dialogs().Message("Datei \"" + archiveFile +
                                "\" ist gr\xF6\xDF" "er als 2 GB und kann nicht entpackt werden !");
    list.Clear();
    list.Hide();
    showArchive.ArchiveIoError = 1;
    return;
  }
  std::string index(kIndexSize, '\0');
  if (archive.fd < 0 || !ReadFully(archive.fd, index.data(), kIndexSize)) {
    list.Clear();
    list.Hide();
    showArchive.ArchiveIoError = 1;
    return;
  }
  const std::vector<ArchiveRecord> records = DecodeIndex(index);

  showArchive.ArchiveNames.assign(1, std::string());
  showArchive.ArchiveDescriptions.assign(1, std::string());
  showArchive.ArchiveEntryCount = 0;
  int listed = 0;
  std::unique_ptr<char[]> buffer(new char[kCopyBlock]);
  for (const ArchiveRecord& r : records) {
    const std::string name = env::Trim(r.name);
    const std::string description = env::Trim(r.description);
    if (name.empty() || name == "0") continue;
    if (!IsPlainFileName(name) || IsProgramFile(name)) continue;
    list.Add(name);
    if (ArchiveProgressHook) ArchiveProgressHook();
    ++listed;

    const std::string ext = LowerExtension(name);
    if (ext == ".jpg" || ext == ".pdf" || IsVideoFile(name)) AddEntry(name, description);
    if ((ext == ".rtf" || ext == ".txt") && !formula::ContainsText(formula::LowerText(name), "titel") && !formula::ContainsText(description, "#"))
      AddEntry(name, description);

    if (IsTitleOrBackgroundImage(name)) continue;
    if (!CopyBody(archive.fd, r, targetFolder, name, buffer.get())) {
      // The show still starts with what was found up to here.
      showArchive.ArchiveFailedFiles.push_back(name);
      platform::dialogs().Message("Datei \"" + name + "\" konnte nicht extrahiert werden !");
      list.Clear();
      list.Hide();
      break;
    }
  }
  showArchive.ArchiveEntryCount = static_cast<int>(showArchive.ArchiveNames.size()) - 1;
}

std::string ArchiveListLine(const std::string& name, const std::string& description) {
  std::string d = env::Trim(description);
  // One entry is one line, whatever the description holds.
  for (char& c : d)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = ' ';
  return d.empty() ? name : name + "; " + d;
}

void WriteArchiveList(const std::string& listName) {
  showArchive.ArchiveIoError = 0;
  std::string text;
  for (int i = 1; i <= showArchive.ArchiveEntryCount && i < static_cast<int>(showArchive.ArchiveNames.size());
       ++i) {
    if (formula::ContainsText(showArchive.ArchiveDescriptions[i], "#")) continue;
    text += ArchiveListLine(showArchive.ArchiveNames[i], showArchive.ArchiveDescriptions[i]);
    text += "\r\n";
  }
  if (!platform::WriteFileNoFollow(showArchive.ShowTargetFolder, listName, text)) showArchive.ArchiveIoError = 1;
}

namespace {
// Files that a run ending without emptying the show folder left there would
// belong to the next show (another show's "asktext.rtf" makes a picture show
// a question show); only the start folder recorded for the next run stays.
// Never the start folder itself, where the archive lies.
void DropEarlierShowFiles(const std::string& folder) {
  if (folder.empty() || folder == showArchive.ArchiveStartDir) return;
  env::CleanFolder(folder, "averz.stm");
}
}  // namespace

std::vector<std::string> UnpackShowArchiveTo(ArchiveListSink& list) {
  showArchive.ArchiveIoError = 0;
  showArchive.ShowTargetFolder = showArchive.ShowFolder;
  if (env::MakeShowFolder(showArchive.ShowTargetFolder)) DropEarlierShowFiles(showArchive.ShowTargetFolder);
  ExtractArchive("show.rsd", showArchive.ShowTargetFolder, list);
  std::vector<std::string> lines;
  if (showArchive.ArchiveIoError == 0) WriteArchiveList("archiv.txt");
  platform::SetCurrentDir(showArchive.ArchiveStartDir);
  if (showArchive.ArchiveIoError != 0) return lines;
  auto bytes = platform::ReadFileBytes(platform::JoinPath(showArchive.ShowTargetFolder, "archiv.txt"));
  if (!bytes) {
    showArchive.ArchiveIoError = 1;
    return lines;
  }
  // Lines as a string list reads them: a final line break adds no line.
  std::size_t start = 0;
  const std::string& t = *bytes;
  while (start < t.size()) {
    std::size_t end = t.find('\n', start);
    std::string line = t.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void ResetArchiveState() {
  showArchive = {};
  ArchiveProgressHook = nullptr;
  ArchiveBusyHook = nullptr;
}

}  // namespace show
