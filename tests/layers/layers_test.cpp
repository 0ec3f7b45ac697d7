// The include arrows between the folders, as the README's architecture table
// states them: each row names the folders a folder may include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = KORVANA_SOURCE_DIR;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Row {
  bool any = false;           // "any": not checked
  bool standardOnly = false;  // no headers but the standard library's
  std::set<std::string> allowed;
};

// The rows of the table under "## Architecture": "| `dir/` | includes | ... |".
std::map<std::string, Row> ArchitectureTable() {
  const std::string readme = Read(kRoot / "README.md");
  const size_t from = readme.find("## Architecture");
  const size_t to = readme.find("\n## ", from + 1);
  std::istringstream section(readme.substr(from, to - from));
  static const std::regex row(R"(^\| `([a-z]+)/` \| ([^|]*) \|)");
  static const std::regex folder("`([a-z]+)/`");
  std::map<std::string, Row> table;
  for (std::string line; std::getline(section, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    Row r;
    const std::string cell = m[2];
    r.any = cell.find("any") == 0;
    r.standardOnly = cell.find("standard library only") != std::string::npos;
    for (std::sregex_iterator it(cell.begin(), cell.end(), folder), end; it != end; ++it)
      r.allowed.insert((*it)[1]);
    table[m[1]] = r;
  }
  return table;
}

struct Include {
  fs::path file;
  int line;
  std::string target;  // text between the quotes or angle brackets
  bool angle;
};

std::vector<Include> IncludesUnder(const std::string& dir) {
  static const std::regex inc(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
  std::vector<Include> out;
  for (const auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::istringstream text(Read(e.path()));
    int n = 0;
    for (std::string line; std::getline(text, line);) {
      ++n;
      std::smatch m;
      if (std::regex_search(line, m, inc)) out.push_back({e.path(), n, m[2], m[1] == "<"});
    }
  }
  return out;
}

// Folders at the top of the tree that hold program code.
std::vector<std::string> CodeFolders() {
  std::vector<std::string> dirs;
  for (const auto& e : fs::directory_iterator(kRoot)) {
    const std::string name = e.path().filename().string();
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
  return std::regex_match(h, std::regex("[a-z_]+"));
}

TEST(Layers, EveryCodeFolderHasARow) {
  const auto table = ArchitectureTable();
  ASSERT_GE(table.size(), 8u) << "no architecture table in README.md";
  for (const std::string& dir : CodeFolders()) EXPECT_TRUE(table.count(dir)) << dir << "/ has no row";
}

TEST(Layers, IncludesFollowTheArrows) {
  const auto table = ArchitectureTable();
  for (const auto& [dir, row] : table) {
    if (row.any || !fs::exists(kRoot / dir)) continue;
    for (const Include& i : IncludesUnder(dir)) {
      const std::string where = fs::relative(i.file, kRoot).string() + ":" + std::to_string(i.line);
      if (i.angle) {
        if (row.standardOnly) {
          EXPECT_TRUE(StandardHeader(i.target)) << where << " <" << i.target << ">";
        }
        continue;
      }
      const size_t slash = i.target.find('/');
      if (slash == std::string::npos) continue;  // beside the file
      const std::string to = i.target.substr(0, slash);
      EXPECT_TRUE(to == dir || row.allowed.count(to)) << where << ": " << dir << "/ includes \"" << i.target << "\"";
    }
  }
}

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
