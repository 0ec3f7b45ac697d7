// The include arrows between the folders, as the README's architecture table
// states them: each row names the folders a folder may include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tree is read at run time through this path, so the sources and the README must still be
// there when the test runs.
const fs::path kRoot = KORVANA_SOURCE_DIR;

// Reads the whole file in one go; a file that cannot be opened gives empty text, not an error.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One table row. The names in the allowed set carry no trailing slash, and a folder need not list
// itself, because the check accepts its own name anyway.
struct Row {
  bool any = false;           // "any": not checked
  bool standardOnly = false;  // no headers but the standard library's
  std::set<std::string> allowed;
};

// The names between backticks that end in "/" ("`script/`" gives "script").
std::vector<std::string> Folders(const std::string& text) {
  std::vector<std::string> out;
  for (size_t a = text.find('`'); a != std::string::npos; a = text.find('`', a + 1)) {
    const size_t b = text.find('`', a + 1);
    // A backtick without a partner ends the scan, and the names found so far are kept.
    if (b == std::string::npos) break;
    const std::string name = text.substr(a + 1, b - a - 1);
    // Only lower-case letters and slashes pass, so `README.md` or a code snippet in the same cell
    // is not taken for a folder.
    if (name.size() > 1 && name.back() == '/' && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz/") == std::string::npos)
      out.push_back(name.substr(0, name.size() - 1));
    // Continue after the closing backtick; otherwise it would count as an opening one and the text
    // between two names would be tested as a name.
    a = b;
  }
  return out;
}

// The rows of the table under "## Architecture": "| `dir/` | includes | ... |".
std::map<std::string, Row> ArchitectureTable() {
  const std::string readme = Read(kRoot / "README.md");
  const size_t from = readme.find("## Architecture");
  // The blank after the two signs matters: a "### " heading does not end the section. If this is
  // the last section, the end is npos and substr stops at the end of the text.
  const size_t to = readme.find("\n## ", from + 1);
  std::istringstream section(readme.substr(from, to - from));
  std::map<std::string, Row> table;
  for (std::string line; std::getline(section, line);) {
    // This drops the header row and the dashes below it, which have no backtick after the first
    // bar.
    if (line.rfind("| `", 0) != 0) continue;
    const size_t bar1 = line.find('|', 1);
    // Adding 1 to npos would wrap to 0 and find the first bar again, hence the test.
    const size_t bar2 = bar1 == std::string::npos ? bar1 : line.find('|', bar1 + 1);
    if (bar2 == std::string::npos) continue;
    // In "| `script/` | `formula/` | x |" the second bar is at 12, so characters 1 to 11 give
    // "script" and the next cell gives "formula".
    const std::vector<std::string> dir = Folders(line.substr(1, bar1 - 1));
    if (dir.size() != 1) continue;
    const std::string cell = line.substr(bar1 + 1, bar2 - bar1 - 1);
    Row r;
    // Both phrases are matched literally, so rewording them in the README changes what is checked.
    r.any = cell.find("any") != std::string::npos;
    r.standardOnly = cell.find("standard library only") != std::string::npos;
    for (const std::string& f : Folders(cell)) r.allowed.insert(f);
    table[dir[0]] = r;
  }
  return table;
}

struct Include {
  fs::path file;
  int line;
  std::string target;  // text between the quotes or angle brackets
  bool angle;
};

// "#include <x>" or "#include "x"" at the start of a line (blanks allowed).
bool ParseInclude(const std::string& line, std::string& target, bool& angle) {
  // Blanks may also stand after the "#", so `#  include "script/lines.h"` gives script/lines.h
  // with angle false. A line starting with "//" fails here. The outputs count only when the result
  // is true.
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return false;
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || (line[i] != '<' && line[i] != '"')) return false;
  angle = line[i] == '<';
  const size_t end = line.find(angle ? '>' : '"', i + 1);
  if (end == std::string::npos) return false;
  target = line.substr(i + 1, end - i - 1);
  return true;
}

// The folder must exist, since the iterator throws otherwise; the caller checks that first.
std::vector<Include> IncludesUnder(const std::string& dir) {
  std::vector<Include> out;
  for (const auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::istringstream text(Read(e.path()));
    int n = 0;
    for (std::string line; std::getline(text, line);) {
      ++n;
      Include inc{e.path(), n, {}, false};
      if (ParseInclude(line, inc.target, inc.angle)) out.push_back(inc);
    }
  }
  return out;
}

// Folders at the top of the tree that hold program code.
std::vector<std::string> CodeFolders() {
  std::vector<std::string> dirs;
  for (const auto& e : fs::directory_iterator(kRoot)) {
    const std::string name = e.path().filename().string();
    // Hidden folders and those whose name starts with "build" need no row.
    if (!e.is_directory() || name[0] == '.' || name.rfind("build", 0) == 0) continue;
    for (const auto& f : fs::recursive_directory_iterator(e.path())) {
      if (f.path().extension() == ".cpp" || f.path().extension() == ".h") {
        dirs.push_back(name);
        break;
      }
    }
  }
  return dirs;
}

// C++ headers have no extension; the C ones are few.
bool StandardHeader(const std::string& h) {
  static const std::set<std::string> c = {"assert.h", "ctype.h",  "errno.h",  "float.h",  "limits.h",
                                          "locale.h", "math.h",   "setjmp.h", "signal.h", "stdarg.h",
                                          "stddef.h", "stdint.h", "stdio.h",  "stdlib.h", "string.h",
                                          "time.h",   "wchar.h"};
  if (c.count(h)) return true;
  // Judged by shape: "string_view" passes, while "QApplication" fails on its capitals and
  // "gtest/gtest.h" on the slash and the dot.
  return !h.empty() && h.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos;
}

TEST(Layers, EveryCodeFolderHasARow) {
  const auto table = ArchitectureTable();
  // The other test loops over the rows and would pass on an empty table, so a minimum is required
  // here.
  ASSERT_GE(table.size(), 8u) << "no architecture table in README.md";
  for (const std::string& dir : CodeFolders()) EXPECT_TRUE(table.count(dir)) << dir << "/ has no row";
}

TEST(Layers, IncludesFollowTheArrows) {
  const auto table = ArchitectureTable();
  for (const auto& [dir, row] : table) {
    // A row whose folder does not exist is skipped, not reported.
    if (row.any || !fs::exists(kRoot / dir)) continue;
    for (const Include& i : IncludesUnder(dir)) {
      const std::string where = fs::relative(i.file, kRoot).string() + ":" + std::to_string(i.line);
      if (i.angle) {
        if (row.standardOnly) {
          EXPECT_TRUE(StandardHeader(i.target)) << where << " <" << i.target << ">";
        }
        continue;
      }
      // The first path part names the folder: "formula/numvars.h" gives "formula". A path starting
      // with "../" gives "..", which no row can allow, so it fails.
      const size_t slash = i.target.find('/');
      if (slash == std::string::npos) continue;  // beside the file
      const std::string to = i.target.substr(0, slash);
      EXPECT_TRUE(to == dir || row.allowed.count(to)) << where << ": " << dir << "/ includes \"" << i.target << "\"";
    }
  }
}

// Checks the parser against known rows, so that a misread README does not quietly loosen the other
// tests. The ASSERT comes first because at() throws on a missing key.
TEST(Layers, TheTableReadsAsWritten) {
  const auto table = ArchitectureTable();
  ASSERT_TRUE(table.count("script") && table.count("formula") && table.count("tests"));
  EXPECT_FALSE(table.at("script").allowed.count("show"));
  EXPECT_TRUE(table.at("script").allowed.count("formula"));
  EXPECT_TRUE(table.at("formula").standardOnly);
  EXPECT_TRUE(table.at("formula").allowed.empty());
  EXPECT_TRUE(table.at("tests").any);
}

}  // namespace
