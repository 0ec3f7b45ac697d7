#pragma once
// Reading the show archive "show.rsd" and writing the show list "archiv.txt".
// Plain logic: the archive window hands in a sink for the names it lists.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace show {

// --- State of the archive unit ---
// One instance (showArchive), reset by assigning a fresh value (ResetArchiveState).
struct ArchiveState {
  bool ArchiveAutoMode = false;
  // 1 when the last unpacking failed so that the show cannot start.
  int ArchiveIoError = 0;
  // The folder current when the archive window was created (the start folder).
  std::string ArchiveStartDir;
  // The temporary show folder, the temp folder followed by "/SHOW".
  std::string ShowFolder;
  // The folder the last unpacking wrote into (always ShowFolder).
  std::string ShowTargetFolder;
  // Entries 1 .. ArchiveEntryCount are the show list in archive order; entry 0 stays empty.
  std::vector<std::string> ArchiveNames{std::string()};
  std::vector<std::string> ArchiveDescriptions{std::string()};
  int ArchiveEntryCount = 0;
  // The files that could not be extracted by the last ExtractArchive.
  std::vector<std::string> ArchiveFailedFiles;
};
inline ArchiveState showArchive;

// --- Archive format ---
constexpr std::size_t kRecordSize = 234;
constexpr std::size_t kRecordCount = 3001;
constexpr std::size_t kIndexSize = 672224;
constexpr std::size_t kCopyBlock = 262144;

struct ArchiveRecord {
  std::string name;         // as stored (first n bytes of the field)
  std::string description;
  std::int64_t size = 0;
  std::int64_t offset = 0;  // only the low 32 bits are used, as a signed position
};

// The 3001 records of an index area (exactly kIndexSize bytes); the part
// of the array beyond the area reads as zero.
std::vector<ArchiveRecord> DecodeIndex(const std::string& index);

bool IsVideoFile(const std::string& name);
bool IsTitleOrBackgroundImage(const std::string& name);
// A name that is a plain file name (no folder part, not "." or "..").
bool IsPlainFileName(const std::string& name);

// Where the names being extracted are listed (the archive window's list box).
struct ArchiveListSink {
  virtual ~ArchiveListSink() = default;
  virtual void Clear() = 0;
  virtual void Add(const std::string& name) = 0;  // added and selected
  virtual void Hide() = 0;
};
// A sink that keeps the names (tests, headless use).
struct VectorListSink : ArchiveListSink {
  std::vector<std::string> items;
  bool hidden = false;
  void Clear() override { items.clear(); }
  void Add(const std::string& name) override { items.push_back(name); }
  void Hide() override { hidden = true; }
};

// Called while the list grows (the window processes pending messages).
inline std::function<void()> ArchiveProgressHook;
// Set the hourglass cursor on and off.
inline std::function<void(bool)> ArchiveBusyHook;

// Reads the index of archiveName (its file-name part, in ArchiveStartDir) and
// writes the bodies into targetFolder; fills the entry lists and the sink.
void ExtractArchive(const std::string& archiveName, const std::string& targetFolder,
                    ArchiveListSink& list);
// Writes ShowTargetFolder/listName from the entry lists.
void WriteArchiveList(const std::string& listName);
// One line of the show list for an entry ("name" or "name; description").
std::string ArchiveListLine(const std::string& name, const std::string& description);

// The whole unpacking without a window: extract into ShowFolder and write
// "archiv.txt"; returns the lines of the list (empty on ArchiveIoError).
// The status text and the loading into the show list are the caller's.
std::vector<std::string> UnpackShowArchiveTo(ArchiveListSink& list);

// Back to the start-up values (tests).
void ResetArchiveState();

}  // namespace show
