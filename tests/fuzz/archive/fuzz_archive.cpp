// Fuzz target for the archive unpacking. The input is laid over the start of
// the index area (the rest of it zero) and also follows it as the bodies, so
// short inputs reach records, lengths, sizes and offsets. Checks: nothing is
// written outside the show folder, every file there is a plain file named by
// a listed record, and "archiv.txt" has one line per entry without "#" and no
// control character.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "platform/dialogs.h"
#include "show/archive.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string g_root, g_start, g_show;

void RemoveFiles(const std::string& folder) {
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") ::unlink((folder + "/" + n).c_str());
    }
    ::closedir(d);
  }
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> out;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") out.insert(n);
    }
    ::closedir(d);
  }
  return out;
}

void Setup() {
  if (!g_root.empty()) return;
  char tmpl[] = "/tmp/fuzz-archive-XXXXXX";
  g_root = ::mkdtemp(tmpl);
  g_start = g_root + "/start";
  g_show = g_root + "/SHOW";
  ::mkdir(g_start.c_str(), 0700);
  ::mkdir(g_show.c_str(), 0700);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup();
  static platform::ScriptedDialogs dialogs;
  platform::SetDialogs(&dialogs);
  dialogs.shown.clear();
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string index = input.substr(0, std::min(size, show::kIndexSize));
  index.resize(show::kIndexSize, '\0');
  {
    std::ofstream out(g_start + "/show.rsd", std::ios::binary | std::ios::trunc);
    out << index << input;
  }
  RemoveFiles(g_show);
  show::ResetArchiveState();
  show::showArchive.ArchiveStartDir = g_start;
  show::showArchive.ShowFolder = g_show;
  show::VectorListSink sink;
  std::vector<std::string> lines = show::UnpackShowArchiveTo(sink);

  Check(Names(g_start) == std::set<std::string>{"show.rsd"});
  Check(Names(g_root) == (std::set<std::string>{"start", "SHOW"}));
  std::set<std::string> listed(sink.items.begin(), sink.items.end());
  for (const std::string& n : Names(g_show)) {
    struct stat st {};
    Check(::lstat((g_show + "/" + n).c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) == 0);
    // The sink is cleared when a body fails; then only the count is known.
    if (n != "archiv.txt" && show::showArchive.ArchiveFailedFiles.empty()) Check(listed.count(n) == 1);
  }
  if (show::showArchive.ArchiveIoError == 0) {
    int expected = 0;
    for (int i = 1; i <= show::showArchive.ArchiveEntryCount; ++i)
      if (show::showArchive.ArchiveDescriptions[i].find('#') == std::string::npos) ++expected;
    Check(static_cast<int>(lines.size()) == expected);
    for (const std::string& l : lines)
      for (char c : l) Check(static_cast<unsigned char>(c) >= 0x20);
  }
  ::chdir("/");
  return 0;
}
