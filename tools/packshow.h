#pragma once
// Writes show archives ("show.rsd") for tests and the demo show.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools {

constexpr std::size_t kArchiveRecordSize = 234;
constexpr std::size_t kArchiveRecordCount = 3001;
// The index area a reader takes: 2872 whole records and 176 bytes of the next.
constexpr std::size_t kArchiveIndexSize = 672224;
// Entries an archive can hold in whole records.
constexpr std::size_t kArchiveMaxEntries = 2872;

struct PackEntry {
  std::string name;
  std::string description;
  // The body; nullopt reads it from the source folder.
  std::optional<std::string> body;
};

// One raw index record; tests use it to write damaged indexes.
struct RawRecord {
  std::string name;
  std::string description;
  std::int64_t size = 0;
  std::int64_t offset = 0;
  // Length bytes as stored; -1 writes the text's own length.
  int nameLength = -1;
  int descriptionLength = -1;
};

// Title and background pictures are not stored, only a placeholder.
bool IsTitleOrBackgroundImage(const std::string& name);

// The 234 bytes of a record.
std::string EncodeRecord(const RawRecord& r);
// An index area (kArchiveIndexSize bytes) of the given records, the rest free.
std::string EncodeIndex(const std::vector<RawRecord>& records);

// A whole archive: index, then the bodies one after another in entry order.
// Throws std::runtime_error for names or descriptions that do not fit.
std::string BuildArchive(const std::vector<PackEntry>& entries);

// Reads bodies from folder where an entry has none and writes out.
// False with error set when a file is missing or out cannot be written.
bool PackShow(const std::string& folder, const std::vector<PackEntry>& entries,
              const std::string& out, std::string& error);

// A list file: one entry a line, "name" or "name;description" (CR LF or LF).
std::vector<PackEntry> ReadPackList(const std::string& text);

}  // namespace tools
