/*
 * Packs files into one archive: an index of fixed size followed by the bodies. ReadPackList turns
 * list text into entries, PackShow loads the bodies they lack and hands them to BuildArchive,
 * which assigns the offsets and has EncodeIndex lay out the records. The whole archive is built in
 * memory before the output is opened, so an unreadable input or an oversized name leaves an
 * existing output file untouched.
 */
#include "tools/packshow.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools {
namespace {

void PutInt64(std::string& out, std::int64_t v) {
  auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Appends 1 + field bytes whatever the text: "0" in a field of 32 gives the byte 1, '0' and 31
// zeros. A lengthByte of 0 or more is stored in place of the real length and does not affect the
// text.
void PutText(std::string& out, const std::string& text, std::size_t field, int lengthByte) {
  std::size_t n = lengthByte < 0 ? text.size() : static_cast<std::size_t>(lengthByte);
  out.push_back(static_cast<char>(n & 0xFF));
  std::string padded = text.substr(0, field);
  padded.resize(field, '\0');
  out += padded;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

}  // namespace

bool IsTitleOrBackgroundImage(const std::string& name) {
  std::string n = Lower(Trim(name));
  return n.find(".jpg") != std::string::npos &&
         (n.find("titel") != std::string::npos || n.find("backgraph") != std::string::npos);
}

std::string EncodeRecord(const RawRecord& r) {
  std::string out;
  out.reserve(kArchiveRecordSize);
  PutText(out, r.name, 32, r.nameLength);
  PutText(out, r.description, 184, r.descriptionLength);
  PutInt64(out, r.size);
  PutInt64(out, r.offset);
  return out;
}

std::string EncodeIndex(const std::vector<RawRecord>& records) {
  if (records.size() > kArchiveMaxEntries) throw std::runtime_error("too many entries");
  std::string index;
  index.reserve(kArchiveRecordSize * (kArchiveMaxEntries + 1));
  for (const RawRecord& r : records) index += EncodeRecord(r);
  // 2872 records take 672048 bytes, so one more free record is begun even in a full index; it
  // brings the string to 672282 bytes and the resize cuts it to 672224, keeping its first 176.
  RawRecord freeRecord{"0", "0", 0, 0};
  while (index.size() < kArchiveIndexSize) index += EncodeRecord(freeRecord);
  index.resize(kArchiveIndexSize);
  return index;
}

std::string BuildArchive(const std::vector<PackEntry>& entries) {
  std::vector<RawRecord> records;
  std::string bodies;
  std::int64_t offset = static_cast<std::int64_t>(kArchiveIndexSize);
  for (const PackEntry& e : entries) {
    // PutText would cut longer text silently, so both limits are checked here, in bytes.
    if (e.name.size() > 32) throw std::runtime_error("name longer than 32 characters: " + e.name);
    if (e.description.size() > 184)
      throw std::runtime_error("description longer than 184 characters: " + e.name);
    std::string body;
    if (IsTitleOrBackgroundImage(e.name)) {
      body = std::string(1, '\xE0') + std::string(223, '1');
    } else {
      body = e.body.value_or(std::string());
    }
    records.push_back({Lower(e.name), e.description, static_cast<std::int64_t>(body.size()), offset});
    offset += static_cast<std::int64_t>(body.size());
    bodies += body;
  }
  return EncodeIndex(records) + bodies;
}

bool PackShow(const std::string& folder, const std::vector<PackEntry>& entries,
              const std::string& out, std::string& error) {
  std::vector<PackEntry> filled = entries;
  for (PackEntry& e : filled) {
    // Title and background pictures need no file in the folder, since BuildArchive replaces their
    // body anyway.
    if (e.body || IsTitleOrBackgroundImage(e.name)) continue;
    // Opened in the case the list gives; only the stored name is lowered.
    std::ifstream in(folder + "/" + e.name, std::ios::binary);
    if (!in) {
      error = "cannot read " + folder + "/" + e.name;
      return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    e.body = ss.str();
  }
  std::string bytes;
  try {
    bytes = BuildArchive(filled);
  } catch (const std::exception& ex) {
    error = ex.what();
    return false;
  }
  std::ofstream o(out, std::ios::binary | std::ios::trunc);
  o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes may fail only when flushed, so the stream is tested after this.
  o.flush();
  if (!o) {
    error = "cannot write " + out;
    return false;
  }
  return true;
}

std::vector<PackEntry> ReadPackList(const std::string& text) {
  std::vector<PackEntry> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty()) continue;
    // Only the first semicolon splits: "film.wmv;Film;mit Ton" has the description "Film;mit Ton".
    // Without one, substr(0, npos) takes the whole line as the name.
    std::size_t semi = line.find(';');
    PackEntry e;
    e.name = Trim(line.substr(0, semi));
    if (semi != std::string::npos) e.description = Trim(line.substr(semi + 1));
    out.push_back(e);
  }
  return out;
}

}  // namespace tools
